#pragma once

// The save-as-image options dialog: one instance, made on the main
// window's first show.
// Missing: its form and pages (file-dialog work); until then the choices
// the save command hands it are kept as they are given, and it answers
// with them.

#include <cstdint>
#include <string>

#include <QDialog>

namespace vdr {

class SaveAsImageDialog : public QDialog {
public:
    explicit SaveAsImageDialog(QWidget* parent);

    void selectFormats(int32_t ldrFormat, int32_t hdrFormat);
    void selectColorSpaces(int32_t ldrSpace, int32_t hdrSpace);
    void selectDynamicRange(int32_t ldrPixelType) { ldrPixelType_ = ldrPixelType; }
    void selectHdrDepth(int32_t hdrPixelType) { hdrPixelType_ = hdrPixelType; }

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
    int32_t ldrPixelType_ = 0;
    int32_t hdrPixelType_ = 0;
};

// The one dialog, null until the main window's first show.
extern SaveAsImageDialog* saveAsImageDialog;

} // namespace vdr
