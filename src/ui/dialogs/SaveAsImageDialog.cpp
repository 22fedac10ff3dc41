#include "ui/dialogs/SaveAsImageDialog.h"

namespace vdr {

SaveAsImageDialog* saveAsImageDialog = nullptr;

SaveAsImageDialog::SaveAsImageDialog(QWidget* parent) : QDialog(parent)
{
    resize(480, 360);
}

void SaveAsImageDialog::selectFormats(int32_t ldr, int32_t hdr)
{
    ldrFormat = ldr;
    hdrFormat = hdr;
}

void SaveAsImageDialog::selectColorSpaces(int32_t ldr, int32_t hdr)
{
    ldrColorSpace = ldr;
    hdrColorSpace = hdr;
}

} // namespace vdr
