#pragma once

// The save-as-image options dialog: one instance, made on the main
// window's first show.
// Missing: its form and pages (file-dialog work); until then the choices
// the save command hands it are kept as they are given, and it answers
// with them (tests change `choices` before they accept it).

#include <cstdint>
#include <string>

#include <QDialog>

#include "io/RenderOutputSettings.h"

namespace vdr {

class PanoImage;

class SaveAsImageDialog : public QDialog {
public:
    explicit SaveAsImageDialog(QWidget* parent);

    void selectFormats(int32_t ldrFormat, int32_t hdrFormat);
    void selectColorSpaces(int32_t ldrSpace, int32_t hdrSpace);
    void selectDynamicRange(int32_t ldrPixelType) { ldrPixelType_ = ldrPixelType; }
    void selectHdrDepth(int32_t hdrPixelType) { hdrPixelType_ = hdrPixelType; }
    // The proposed name in the folder (a name holding a folder stands for
    // itself), and the paths the document wrote last.
    void setOutputPath(const std::wstring& name, const std::wstring& folder);
    void setPresetPath(const std::wstring& ldrPath, const std::wstring& hdrPath);
    // The image whose metadata is offered, the document's output settings
    // and the range mode (2: both pages, 0: the LDR page); the choices
    // start from the settings, the LDR path from the proposal when they
    // name none.
    void setSourceImage(const PanoImage* image, const RenderOutputSettings& settings, int32_t rangeMode);
    // The choices: paths, keep-metadata and resolution from `choices`, the
    // formats, colour spaces and pixel types as selected.
    void outputSettings(RenderOutputSettings& out) const;

    std::wstring outputPath;
    // What Save hands back (a page switched off leaves its path empty).
    RenderOutputSettings choices;
    int32_t rangeMode = 0;
    const PanoImage* sourceImage = nullptr;

    std::wstring fileName;
    std::wstring folder;
    std::wstring ldrPresetPath;
    std::wstring hdrPresetPath;
    int32_t sourcePixelType = 0;
    int32_t width = 0;
    int32_t height = 0;
    // A file was chosen through the LDR or the HDR browse button.
    bool ldrBrowsed = false;
    bool hdrBrowsed = false;
    int32_t ldrFormat = -1;
    int32_t hdrFormat = -1;
    int32_t ldrColorSpace = 0;
    int32_t hdrColorSpace = 0;

private:
    int32_t ldrPixelType_ = kPixelRgba8;
    int32_t hdrPixelType_ = kPixelRgbaHalf;
};

// The one dialog, null until the main window's first show.
extern SaveAsImageDialog* saveAsImageDialog;

} // namespace vdr
