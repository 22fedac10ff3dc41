#pragma once

// The dialog in which the user confirms how a rendered panorama is written:
// an ordinary (LDR) image, an HDR image, or both, each with its file name,
// format, colour depth, colour space and the format's compression options,
// plus whether Exif data is carried over and the resolution. The formats
// are the image plug-ins' and depend on the size and pixel type of the
// image to save. One instance, made on the main window's first show and
// reused: callers prepare it (setOutputPath, setPresetPath, setSourceImage,
// the select functions), run it, and after an accept read the choices with
// outputSettings.

#include <cstdint>
#include <string>

// The slot's argument type named here rather than only through the form's
// generated header: the meta-object code then registers it in every build,
// not only where that header happened to exist when the code was generated.
#include <QAbstractButton>
#include <QDialog>
#include <QStringList>

#include "ui/dialogs/SaveDialogInitState.h"
#include "ui_SaveAsImageDialog.h"

class QComboBox;

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class ImageMetadata;
class PanoramaBase;
class PopUpNotifcation;
struct RenderOutputSettings;

class SaveAsImageDialog : public QDialog, public Ui::SaveAsImgDlg {
    Q_OBJECT
public:
    explicit SaveAsImageDialog(QWidget* parent);

    // The caller's proposed name and folder; the joined path without the
    // "_ldr"/"_hdr" tags becomes outputPath. Drops the metadata, so
    // setSourceImage follows.
    void setOutputPath(const std::wstring& name, const std::wstring& folder);
    // Full paths from the document's output settings; empty for none.
    void setPresetPath(const std::wstring& ldrPath, const std::wstring& hdrPath);
    // The image to save (null: the panorama's output size at pixelType),
    // its metadata (may be null), the settings' resolution and which
    // sections are asked for. Rebuilds both format boxes for that size.
    void setSourceImage(KvRenderer::StreamImage* image, PanoramaBase* panorama, int32_t pixelType,
                        ImageMetadata* metadata, const RenderOutputSettings& settings, tSaveDialogInitState mode);
    // Preselects the formats by plug-in entry, with fallbacks for formats
    // the current size rules out.
    void selectFormats(int32_t ldrEntry, int32_t hdrEntry);
    // Output colour-space ids (0 to 11).
    void selectColorSpaces(int32_t ldrId, int32_t hdrId);
    void selectLdrDepth(int32_t pixelType);
    void selectHdrDepth(int32_t pixelType);
    // The choices; html5Path is left alone.
    void outputSettings(RenderOutputSettings& settings) const;

    void refreshControls();
    void updateLdrFormatControls();
    void updateHdrFormatControls();
    void updateMetadataControls();
    // The DNG size notice of one section.
    void checkDngSize(bool hdrSection);

    // The plug-in entry of a section's current format; -1 without one or
    // without the plug-in host.
    int32_t ldrCurrentEntry() const;
    int32_t hdrCurrentEntry() const;
    bool ldrSectionOpen() const;
    bool hdrSectionOpen() const;

    int rangeMode = 0;
    bool hdrSource = true;
    QStringList ldrFormatFilters;
    QStringList hdrFormatFilters;
    // The current name was chosen in the file dialog, which asked about
    // replacing it already.
    bool ldrNameChosen = false;
    bool hdrNameChosen = false;
    std::wstring outputName;
    std::wstring outputPath;
    std::wstring presetLdrPath;
    std::wstring presetHdrPath;
    std::wstring outputFolder;
    PopUpNotifcation* ldrNotification = nullptr;
    PopUpNotifcation* hdrNotification = nullptr;
    float resolution = 300.0f;
    ImageMetadata* metadata = nullptr;
    int sourcePixelType = 4;
    int sourceWidth = -1;
    int sourceHeight = -1;

public slots:
    void on_buttonBox_accepted();
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_ldrFileTypeBox_currentIndexChanged(int index);
    void on_hdrFileTypeBox_currentIndexChanged(int index);
    void on_ldrColorDepthBox_currentIndexChanged(int index);
    void on_hdrColorDepthBox_currentIndexChanged(int index);
    void on_ldrCompressionButton_clicked();
    void on_hdrCompressionButton_clicked();
    void on_ldrImgDlgButton_clicked();
    void on_hdrImgDlgButton_clicked();
    void on_resolutionBox_valueChanged(int value);
    void onLdrAccordion_toggled(bool checked);
    void onHdrAccordion_toggled(bool checked);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ldrFormatChanged();
    void hdrFormatChanged();
    void chooseFileName(bool hdrSection);
    // The section's format becomes the one whose files carry the name's
    // suffix; a name with no format's suffix changes nothing.
    void typeFollowsName(bool hdrSection);
    void fillFormatBoxes();
};

// The one dialog, null until the main window's first show.
extern SaveAsImageDialog* saveAsImageDialog;

// Output names of a path (separators "/" or "\", results with "/"): the
// path without its range tags "_ldr"/"_hdr", its HDR twin and its LDR
// twin. A suffix that is no known file extension stays part of the name.
QString plainOutputName(const QString& path);
QString hdrOutputName(const QString& path);
QString ldrOutputName(const QString& path);
// The file name without its last suffix when that is a known extension
// (the plug-ins' extensions, "krv", "htm", "html", in any case), else the
// whole file name.
QString knownExtensionBaseName(const QString& path);
// The extension of a format item text with its dot: "TIFF (*.tif)" gives
// ".tif"; empty without "*".
QString extensionOfItemText(const QString& text);

// The output colour-space id of each item of the two colour-space boxes.
inline constexpr int32_t kLdrColorSpaceIds[12] = {11, 0, 5, 9, 6, 2, 3, 4, 7, 8, 1, 10};
inline constexpr int32_t kHdrColorSpaceIds[8] = {0, 5, 9, 6, 2, 7, 1, 10};

} // namespace vdr
