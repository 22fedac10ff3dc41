#pragma once

// The brightness tool's panel: automatic exposure correction of the whole
// panorama with its strength, the overall brightness, automatic matching of
// the single images with its amount, the current image's brightness and,
// for multi-row documents, the white balance of the panorama and of the
// current image; a strip below switches off the image frames of the flat
// view. Every change goes straight into the document, the exposure tables
// are rebuilt and the panel fills itself again from the document, so bar
// and box of a pair always show the same stored value.
//
// The fill leaves the value signals live on purpose: a bar set to a value
// runs its slot, which writes the value back and refills, so a bar move
// ends with the stored value equal to its two-decimal box value.

#include <functional>

#include "ui/tools/ToolboxBase.h"

class AccordionButton;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace vdr {

class InputImage;
class PanoramaOptions;

class ToolboxExposure : public ToolboxBase {
    Q_OBJECT
public:
    explicit ToolboxExposure(ToolboxDialog* host);
    ~ToolboxExposure() override;

    QWidget* panelWidget() override;
    void loadFromCurrent(ProjectDocument* document) override;
    // Opens the exposure section (closing the white-balance one) when there
    // is a current document window.
    void onShow() override;

    // The current document's current image: of the selected images for a
    // multi-row document, of all images otherwise; null without one.
    InputImage* currentImage() const;

    // The form.
    QWidget* widget = nullptr;
    AccordionButton* exposureAccordion = nullptr;
    QWidget* exposureContentWidget = nullptr;
    QGroupBox* exposureBox = nullptr;
    QCheckBox* expCorrCheck = nullptr;
    QLabel* expAmLabel2 = nullptr;
    QSlider* expCorrAmBar = nullptr;
    QSpinBox* expCorrAmBox = nullptr;
    QLabel* expAmLabel2_2 = nullptr;
    QSlider* manualOverallEVBar = nullptr;
    QDoubleSpinBox* manualOverallEVBox = nullptr;
    QGroupBox* groupBox = nullptr;
    QLabel* expImageLabel = nullptr;
    QCheckBox* expMatchCheck = nullptr;
    QLabel* expMatchLabel2 = nullptr;
    QSlider* expMatchAmBar = nullptr;
    QSpinBox* expMatchAmBox = nullptr;
    QLabel* Label2 = nullptr;
    QSlider* expMatchBrightBar = nullptr;
    QDoubleSpinBox* expMatchBrightBox = nullptr;
    AccordionButton* whiteBalanceAccordion = nullptr;
    QWidget* whiteBalanceContentWidget = nullptr;
    QGroupBox* exposureBox_2 = nullptr;
    QLabel* expAmLabel2_4 = nullptr;
    QSlider* wbGlobalRedBar = nullptr;
    QDoubleSpinBox* wbGlobalRedBox = nullptr;
    QLabel* expAmLabel2_5 = nullptr;
    QSlider* wbGlobalBlueBar = nullptr;
    QDoubleSpinBox* wbGlobalBlueBox = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QLabel* wbImageLabel = nullptr;
    QCheckBox* wbMatchCheck = nullptr;
    QLabel* Label2_3 = nullptr;
    QSlider* wbImgRedBar = nullptr;
    QDoubleSpinBox* wbImgRedBox = nullptr;
    QLabel* Label2_2 = nullptr;
    QSlider* wbImgBlueBar = nullptr;
    QDoubleSpinBox* wbImgBlueBox = nullptr;
    QWidget* exposureNoBandWidget = nullptr;
    QCheckBox* exposureNoBandBox = nullptr;
    // The strip the document window shows with the flat view and hides with
    // the 3D one (exposureNoBandWidget).
    QWidget* flatViewWidget = nullptr;

public slots:
    void expCorrCheckClicked();
    void expMatchCheckClicked();
    void exposureNoBandBoxClicked();
    void expCorrAmBarValueChanged(int value);
    void expCorrAmBoxValueChanged(int value);
    void manualOverallEVBarValueChanged(int value);
    void manualOverallEVBoxValueChanged(double value);
    void expMatchAmBarValueChanged(int value);
    void expMatchAmBoxValueChanged(int value);
    void expMatchBrightBarValueChanged(int value);
    void expMatchBrightBoxValueChanged(double value);
    void wbMatchCheckClicked();
    void wbGlobalRedBarValueChanged(int value);
    void wbGlobalRedBoxValueChanged(double value);
    void wbGlobalBlueBarValueChanged(int value);
    void wbGlobalBlueBoxValueChanged(double value);
    void wbImgRedBarValueChanged(int value);
    void wbImgRedBoxValueChanged(double value);
    void wbImgBlueBarValueChanged(int value);
    void wbImgBlueBoxValueChanged(double value);

private:
    void buildForm();
    // Options changed: every image's tables (code -1 or -2), the view at
    // `level`, the refill and the thumbnail refresh. `pairedBar` (may be
    // null) is kept quiet during the refill.
    void refreshPanorama(int code, int level, QSlider* pairedBar = nullptr);
    // One panorama value written, then the refresh.
    void writeOptions(const std::function<void(PanoramaOptions&)>& write, QSlider* pairedBar = nullptr);
    // The current image changed.
    void refreshImage(QSlider* pairedBar = nullptr);
    // The current image's brightness factor, with the partner image of a
    // closed single-row circle.
    void setImageBrightness(float factor, QSlider* pairedBar);
    // Red (channel 0) or blue (2) of the current image.
    void setImageColour(int channel, float factor, QSlider* pairedBar);
    void imageColourBarChanged(int channel, const QSlider* bar);
    void imageColourBoxChanged(int channel, QDoubleSpinBox* box, QSlider* pairedBar);
};

// Bar positions for stored values: saturated at the control's range, NaN
// at the neutral position.
int exposureBarPosition(double value, int minimum, int maximum, int neutral);

} // namespace vdr
