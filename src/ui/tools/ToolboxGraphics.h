#pragma once

// The graphics panel of the tool window (tool 8): inserts image files
// (logos, nadir and zenith caps) as graphics into the panorama, removes
// them, edits the placement of the current graphic in numbers, switches it
// between flat and projected placement, puts it at a pole, and for
// multi-row panoramas switches the target projection. Every change goes
// straight into the document's graphics list and repaints the view; the
// graphics tool of the view changes the same entries by mouse. A menu on
// the add button offers the four graphic files used last.

#include <array>
#include <string>

#include "ui/tools/ToolboxBase.h"

class AccordionButton;
class QAction;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

namespace vdr {

class ProjectDocument;

class ToolboxGraphics : public ToolboxBase {
    Q_OBJECT
public:
    explicit ToolboxGraphics(ToolboxDialog* host);
    ~ToolboxGraphics() override;

    QWidget* panelWidget() override;
    void loadFromCurrent(ProjectDocument* document) override;

    // Inserts the graphic of a file (an empty path asks for one) into the
    // current document, a fifth of the visible part wide at its centre, and
    // makes it current; the file goes to the top of the last-used list, or
    // out of it when it did not load.
    void addGraphicFile(const std::wstring& path);
    // The current graphic projected straight up (zenith) or down.
    void addPoleGraphic(bool zenith);

    // The form ("insertGraphicsWidget").
    QWidget* widget = nullptr;
    AccordionButton* insertGraphicsAccordion = nullptr;
    QWidget* insertGraphicsContentWidget = nullptr;
    QGroupBox* graphicsBox = nullptr;
    QToolButton* addLayerButton = nullptr;
    QToolButton* delLayerButton = nullptr;
    QLabel* grapicsNameLabel = nullptr;
    QLabel* positionLabel = nullptr;
    QLabel* mrYawLabel = nullptr;
    QDoubleSpinBox* mrYawEdit = nullptr;
    QLabel* mrPitchLabel = nullptr;
    QDoubleSpinBox* mrPitchEdit = nullptr;
    QLabel* mrRollLabel = nullptr;
    QDoubleSpinBox* mrRollEdit = nullptr;
    QLabel* mrSizeLabel = nullptr;
    QDoubleSpinBox* mrSizeEdit = nullptr;
    QToolButton* zenithButton = nullptr;
    QToolButton* nadirButton = nullptr;
    QLabel* projectionLabel = nullptr;
    QComboBox* typeBox = nullptr;
    QGroupBox* graphicsPrBox = nullptr;
    QComboBox* graphicsProjBox = nullptr;

    // "zuletzt verwendet:" and the four files.
    QMenu* lastUsedMenu = nullptr;
    std::array<QAction*, 4> lastUsedEntries{};
    // Set while loadFromCurrent fills the controls.
    bool loading = false;

public slots:
    void nadirButtonClicked();
    void zenithButtonClicked();
    void addLayerButtonClicked();
    void delLayerButtonClicked();
    void graphicsProjBoxIndexChanged(int index);
    void graphicsTypeBoxIndexChanged(int index);
    void graphicsYawEditValueChanged(double value);
    void graphicsPitchEditValueChanged(double value);
    void graphicsRollEditValueChanged(double value);
    void graphicsSizeEditValueChanged(double value);
    void lastUsedMenu_aboutToShow();
    void lastUsedClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void placeLayerButtons();
    QGridLayout* buttonRows = nullptr;
    // Ranges, suffixes and labels for a projected (degrees) or flat
    // (percent) graphic; `planarSizeMaximum` bounds the flat size.
    void setUnits(bool projected, double planarSizeMaximum);
    // One of the x/yaw, y/pitch and roll slots.
    void placementChanged(int which, double value);
};

} // namespace vdr
