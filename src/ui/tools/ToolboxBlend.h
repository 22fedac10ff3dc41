#pragma once

// The blend tool's panel (single-row panoramas): the blend band of the
// current overlap, its width in percent of the overlap and its position in
// the room left, and the blend method of the whole panorama. A band change
// is stored at once; the costly re-blend of the overlap waits for a 400 ms
// timer after the last change, and runs at once when the window hides the
// panel, on Ready and before the window moves to another overlap.

#include <cstdint>
#include <functional>

#include "ui/tools/ToolboxBase.h"

class AccordionButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class QTimer;

namespace vdr {

namespace singlerow {
class PairDetails;
}

// The band of a width-bar value (1..100) in an overlap W wide: at least 1,
// at most W pixels.
int32_t blendBandWidth(int32_t overlapWidth, int widthPercent);
// The band start of a position-bar value (0..100) for a band b wide.
int32_t blendBandStart(int32_t overlapWidth, int32_t bandWidth, int positionPercent);
// The bars for a stored band: width and position in percent. An overlap of
// no width shows 100 and 0; a band that fills the overlap (or more) shows
// position 0. Both saturate at their bar's range.
int blendWidthPercent(int32_t overlapWidth, int32_t start, int32_t end);
int blendPositionPercent(int32_t overlapWidth, int32_t start, int32_t end);

class ToolboxBlend : public ToolboxBase {
    Q_OBJECT
public:
    explicit ToolboxBlend(ToolboxDialog* host);
    ~ToolboxBlend() override;

    QWidget* panelWidget() override;
    void loadFromCurrent(ProjectDocument* document) override;
    void onHide() override;
    void readyClicked() override;
    void selectItem(int index, bool scroll) override;
    // Runs a pending re-blend now.
    void flushPendingBlend();

    // Blends a pair's overlap again from its kept strips; tests put their
    // own in.
    static std::function<bool(singlerow::PairDetails&)> restoreStrip;

    QWidget* widget = nullptr;
    AccordionButton* blendAccordion = nullptr;
    QWidget* blendContentWidget = nullptr;
    QGroupBox* blendBox = nullptr;
    QLabel* blendStatus = nullptr;
    QLabel* label6 = nullptr;
    QSlider* blendWidthBar = nullptr;
    QLabel* blendWidthLabel = nullptr;
    QLabel* label7 = nullptr;
    QSlider* blendPosBar = nullptr;
    QLabel* blendPosLabel = nullptr;
    QWidget* methodWidget = nullptr;
    QLabel* blendMethodLabel = nullptr;
    QComboBox* blendMultibandBox = nullptr;
    QTimer* blendTimer = nullptr;
    bool loading = false;

public slots:
    void blendMultibandBoxIndexChanged(int index);
    void blendWidthBarValueChanged(int value);
    void blendPosBarValueChanged(int value);
    void blendTimerUpdate();

private:
    void buildForm();
    // Shows the stored method without asking the method question.
    void showStoredMethod(bool adaptive);
    // The pair record of the current overlap, or null.
    singlerow::PairDetails* currentPair() const;
    // The record the bars may change: none while filling or for an overlap
    // of no width.
    singlerow::PairDetails* editablePair() const;
    // The band of the width at the position bar's place; the re-blend
    // restarts its wait.
    void storeBand(singlerow::PairDetails& pair, int32_t bandWidth);
};

} // namespace vdr
