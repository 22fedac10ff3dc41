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

void SaveAsImageDialog::setOutputPath(const std::wstring& name, const std::wstring& dir)
{
    fileName = name;
    folder = dir;
    if (name.find(L'/') != std::wstring::npos || name.find(L'\\') != std::wstring::npos || dir.empty())
        outputPath = name;
    else
        outputPath = dir + (dir.back() == L'/' ? L"" : L"/") + name;
}

void SaveAsImageDialog::setPresetPath(const std::wstring& ldrPath, const std::wstring& hdrPath)
{
    ldrPresetPath = ldrPath;
    hdrPresetPath = hdrPath;
}

void SaveAsImageDialog::setSourceImage(const PanoImage* image, const RenderOutputSettings& settings, int32_t mode)
{
    sourceImage = image;
    choices = settings;
    rangeMode = mode;
    if (choices.imagePath.empty() && choices.hdrImagePath.empty())
        choices.imagePath = outputPath;
}

void SaveAsImageDialog::outputSettings(RenderOutputSettings& out) const
{
    out = choices;
    out.ldrFormat = ldrFormat;
    out.hdrFormat = hdrFormat;
    out.ldrColorSpace = ldrColorSpace;
    out.hdrColorSpace = hdrColorSpace;
    out.ldrPixelType = ldrPixelType_;
    out.hdrPixelType = hdrPixelType_;
}

} // namespace vdr
