#pragma once

// The horizon tool's panel: quarter and half turns of the panorama, the
// automatic horizon of a multi-row panorama, levelling an imported
// panorama image by the pose its metadata carries, and the switch that
// keeps dragging in the view to horizontal moves. Every action changes the
// orientation in the document at once and refreshes the view; re-projecting
// an imported panorama image by its new orientation is left to the tool
// window's Ready.

#include "ui/tools/ToolboxBase.h"

class AccordionButton;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QWidget;

namespace vdr {

class PanoramaBase;

class ToolboxHorizon : public ToolboxBase {
    Q_OBJECT
public:
    explicit ToolboxHorizon(ToolboxDialog* host);

    QWidget* panelWidget() override;
    void loadFromCurrent(ProjectDocument* document) override;
    void onShow() override;

    // The pitch and roll of the pose in the first image's metadata (an
    // imported photo sphere); false without an image or without the pose.
    static bool firstImagePose(PanoramaBase* panorama, double& pitch, double& roll);

    // The form.
    QWidget* widget = nullptr;
    AccordionButton* horizonAccordion = nullptr;
    QGroupBox* horizonContentWidget = nullptr;
    QWidget* horizonBox = nullptr;
    QPushButton* horRot90Item = nullptr;
    QPushButton* horRot180Item = nullptr;
    QPushButton* horRot270Item = nullptr;
    QPushButton* horRotAutoItem = nullptr;
    QPushButton* horMetadataItem = nullptr;
    QCheckBox* horMoveHorizontallyBox = nullptr;

public slots:
    void horMoveHorizontallyBoxClicked();
    void horRot90ItemClicked();
    void horRot180ItemClicked();
    void horRot270ItemClicked();
    void horRotAutoItemClicked();
    void horMetadataItemClicked();

private:
    // multiRow turns every image of a multi-row panorama about its viewing
    // axis; other documents turn their first image by firstImage.
    void rotate(double multiRow, double firstImage);
};

} // namespace vdr
