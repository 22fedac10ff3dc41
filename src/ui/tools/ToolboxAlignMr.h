#pragma once

// The alignment tool's panel for multi-row documents: the orientation (yaw,
// pitch, roll) and the viewpoint correction of the current selected image,
// edited by numbers. The viewpoint edits write at once; the angle edits
// write 700 ms after each change, so that typing or sliding through values
// does not re-render the view for every step. A pending write reads the
// edits when it fires, and writes only what the user changed since the
// last load of this image: an angle the edit can only show clamped, or
// rounded to its decimals, keeps its stored value.

#include <array>
#include <functional>

#include "ui/tools/ToolboxBase.h"

class AccordionButton;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace vdr {

class InputImage;
class PanoramaMultiRow;
class SliderPopupLabel;

class ToolboxAlignMr : public ToolboxBase {
    Q_OBJECT
public:
    explicit ToolboxAlignMr(ToolboxDialog* host);

    void updateStyle(bool dark) override;
    QWidget* panelWidget() override;
    void loadFromCurrent(ProjectDocument* document) override;

    // The delay of an angle write after its edit changed.
    static constexpr int kUpdateDelayMs = 700;
    // Starts one single-shot timer of kUpdateDelayMs that calls
    // intTimerUpdate; the GUI thread's event loop by default. Every change
    // starts its own; none is stopped or restarted.
    std::function<void()> startUpdateTimer;

    bool loading = true;
    // Which edits the user changed since the last load (yaw, pitch, roll;
    // viewpoint yaw, pitch, X, Y, Z), and the image that load showed.
    std::array<bool, 3> angleEdited{};
    std::array<bool, 5> viewpointEdited{};
    const InputImage* loadedImage = nullptr;

    // The form.
    QWidget* widget = nullptr;
    AccordionButton* alignMrAccordion = nullptr;
    QGroupBox* alignMrContentWidget = nullptr;
    QWidget* alignBox = nullptr;
    QLabel* alignMRLabel = nullptr;
    QLabel* positionLabel = nullptr;
    SliderPopupLabel* mrYawLabel = nullptr;
    QDoubleSpinBox* mrYawEdit = nullptr;
    SliderPopupLabel* mrPitchLabel = nullptr;
    QDoubleSpinBox* mrPitchEdit = nullptr;
    SliderPopupLabel* mrRollLabel = nullptr;
    QDoubleSpinBox* mrRollEdit = nullptr;
    QGroupBox* displacementBox = nullptr;
    SliderPopupLabel* vpYawLabel = nullptr;
    QDoubleSpinBox* vpYawEdit = nullptr;
    SliderPopupLabel* vpPitchLabel = nullptr;
    QDoubleSpinBox* vpPitchEdit = nullptr;
    SliderPopupLabel* vpXLabel = nullptr;
    QDoubleSpinBox* vpXEdit = nullptr;
    SliderPopupLabel* vpYLabel = nullptr;
    QDoubleSpinBox* vpYEdit = nullptr;
    SliderPopupLabel* vpZLabel = nullptr;
    QDoubleSpinBox* vpZEdit = nullptr;

public slots:
    void mrYawEditValueChanged(double value);
    void mrPitchEditValueChanged(double value);
    void mrRollEditValueChanged(double value);
    void valEditValueChanged(double value);
    void intTimerUpdate();
    void displacementBox_toggled(bool checked);

private:
    void angleChanged(int which);
    // The selected image at the current index of a multi-row document, or
    // null.
    InputImage* currentImage(PanoramaMultiRow** panorama = nullptr) const;
    std::array<QDoubleSpinBox*, 3> angleEdits() const;
    std::array<QDoubleSpinBox*, 5> viewpointEdits() const;
    std::array<SliderPopupLabel*, 8> valueLabels() const;
};

} // namespace vdr
