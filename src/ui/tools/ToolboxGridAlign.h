#pragma once

// The grid assistant's panel, shown by the focal tool in place of the focal
// panel while that panel's grid button is pressed. It describes how the
// images were shot as a regular grid (rows and columns, the first grid
// image, order, direction, start corner, brackets, the horizontal and
// vertical step, centre and rotation); every edit goes straight into the
// panorama's grid layout, and while the panorama is not optimised the
// images are placed by the grid again at once.
//
// While the panel is current an optimised panorama is taken back to the
// matching stage, so that every edit re-places the images; OK and Cancel
// put the stage back before they hand over to the focal panel.

#include <array>

#include "ui/tools/ToolboxBase.h"

class AccordionButton;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vdr {

class GridAlign;
class InputImage;
class MyIconStyle;
class PanoramaBase;
class SliderPopupLabel;

class ToolboxGridAlign : public ToolboxBase {
    Q_OBJECT
public:
    explicit ToolboxGridAlign(ToolboxDialog* host);
    ~ToolboxGridAlign() override;

    void updateStyle(bool dark) override;
    QWidget* panelWidget() override;
    void loadFromCurrent(ProjectDocument* document) override;
    void onShow() override;
    // Forgets the saved stage: the next visit after the window was shown
    // again saves the stage anew.
    void onHide() override;
    void onPanelSet() override;
    void okClicked(MDIChildWin* window) override;
    void cancelClicked(MDIChildWin* window) override;

    // Places the images by the grid and refreshes the window's views while
    // the panorama is not optimised (stage below 5).
    static void updateGridPlacement(MDIChildWin* window);
    void layoutSummary(PanoramaBase* panorama);
    // type 0 overlap, 1 angle, 2 stretched over 360 degrees (horizontal only).
    void setupOverlapEdit(PanoramaBase* panorama, int type, QDoubleSpinBox* edit, SliderPopupLabel* label,
                          double overlap, double angle);
    static void imageFieldOfView(PanoramaBase* panorama, const InputImage* image, double& hfov, double& vfov);
    void updateLayoutButtonIcon(PanoramaBase* panorama);

    // The stage written back by OK and Cancel; -1 while none is saved.
    int savedStage = -1;
    bool loading = true;

    // The form.
    QWidget* widget = nullptr;
    AccordionButton* gridAccordion = nullptr;
    QGroupBox* gridEnableBox = nullptr;
    QLabel* gridSizeLabel = nullptr;
    QSpinBox* rowsEdit = nullptr;
    QLabel* rowsLabel = nullptr;
    QSpinBox* columnsEdit = nullptr;
    QLabel* columnsLabel = nullptr;
    QLabel* startImgLabel = nullptr;
    QSpinBox* startImgEdit = nullptr;
    QCheckBox* bracketedHDRBox = nullptr;
    QSpinBox* hdrEdit = nullptr;
    QCheckBox* controlPointsCheck = nullptr;
    QPushButton* layoutButton = nullptr;
    QComboBox* orderBox = nullptr;
    QComboBox* startBox = nullptr;
    QComboBox* directionBox = nullptr;
    QComboBox* horzTypeBox = nullptr;
    SliderPopupLabel* horzEditLabel = nullptr;
    QDoubleSpinBox* horzEdit = nullptr;
    SliderPopupLabel* horzCenterLabel = nullptr;
    QDoubleSpinBox* horzCenterEdit = nullptr;
    QComboBox* vertTypeBox = nullptr;
    SliderPopupLabel* vertEditLabel = nullptr;
    QDoubleSpinBox* vertEdit = nullptr;
    SliderPopupLabel* vertCenterLabel = nullptr;
    QDoubleSpinBox* vertCenterEdit = nullptr;
    SliderPopupLabel* rotateLabel = nullptr;
    QDoubleSpinBox* rotateEdit = nullptr;
    QToolButton* rotateRightButton = nullptr;
    QToolButton* rotateLeftButton = nullptr;
    AccordionButton* presetsAccordion = nullptr;

    QMenu* layoutMenu = nullptr;
    std::array<QAction*, 16> layoutActions{};
    MyIconStyle* menuStyle = nullptr;
    bool menuStyleDark = false;

public slots:
    void onLayoutButton_clicked();
    void layoutActionClicked();
    void onGridEnableBox_toggled(bool on);
    void onOrderBox_currentIndexChanged(int index);
    void onStartBox_currentIndexChanged(int index);
    void onDirectionBox_currentIndexChanged(int index);
    void onRowsEdit_valueChanged(int value);
    void onColumnsEdit_valueChanged(int value);
    void onStartImgEdit_valueChanged(int value);
    void onbracketedHDRBox_toggled(bool on);
    void onhdrEdit_valueChanged(int value);
    void onHorzEdit_valueChanged(double value);
    void onHorzTypeBox_currentIndexChanged(int index);
    void onVertEdit_valueChanged(double value);
    void onVertTypeBox_currentIndexChanged(int index);
    void onHorzCenterEdit_valueChanged(double value);
    void onVertCenterEdit_valueChanged(double value);
    void onRotateEdit_valueChanged(double value);
    void onRotateLeftButton_clicked();
    void onRotateRightButton_clicked();
    void onControlPointsCheck_toggled(bool on);
    void onPresetsButton_clicked();

private:
    void storeStep(bool horizontal, double value);
    void typeChanged(bool horizontal, int index);
    void turn(double degrees);
};

} // namespace vdr
