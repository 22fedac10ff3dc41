#include "render/blend/StreamImageDump.h"

#include <cstring>
#include <memory>

#include "color/InternalCMS.h"
#include "image/Helpers.h"
#include "image/StreamImage.h"
#include "io/BmpWriter.h"
#include "platform/FileSystem.h"
#include "render/blend/BlendPixels.h"
#include "render/blend/LevelAccess.h"

namespace vdr {

namespace {

// B, G, R of one pixel into bytes 0 .. 2 of its 4-byte slot.
void dumpPixel(uint32_t type, const uint8_t* p, uint8_t* out)
{
    switch (type) {
    case kPixelRgba8:
        std::memcpy(out, p, 3);
        break;
    case kPixelGray8:
        out[0] = out[1] = out[2] = p[0];
        break;
    case kPixelRgba16:
        for (int c = 0; c < 3; ++c)
            out[c] = uint8_t(load16(p, c) >> 8);
        break;
    case kPixelRgba15:
        for (int c = 0; c < 3; ++c) {
            const int16_t v = int16_t(load16(p, c));
            out[c] = v < 0 ? uint8_t(0) : uint8_t(v >> 7);
        }
        break;
    case kPixelRgbaHalf:
        pixelHalfToRgba8Global(p, out);
        break;
    case kPixelRgbaFloat:
        pixelFloatToRgba8Global(p, out);
        break;
    default:
        out[0] = out[1] = out[2] = 0;
        break;
    }
    out[3] = 0;
}

} // namespace

void saveStreamImageBmp(const std::wstring& pattern, KvRenderer::StreamImage* image)
{
    if (image == nullptr)
        return;
    const int32_t w = image->getWidth();
    const int32_t h = image->getHeight();
    // A path that does not fit is not cut into another path: nothing is
    // written. vswprintfC reports a cut text as -1.
    wchar_t path[256];
    const int n = swprintfC(path, 256, pattern.c_str(), w, h, static_cast<void*>(image));
    if (n < 0 || n >= 256)
        return;
    BmpWriter writer;
    // No extra channel and 4-byte slots: the writer keeps B, G, R of each.
    if (!writer.open(w, h, path, 0, 4, false))
        return;
    const uint32_t type = image->getPixelType();
    const int32_t bytes = image->bytesPerPixel;
    auto buffer = std::make_unique<uint8_t[]>(size_t(w) * 4);
    for (int32_t y = h - 1; y >= 0; --y) {
        {
            KvRenderer::LockedRow row(image, y, true);
            for (int32_t x = 0; x < w; ++x)
                dumpPixel(type, row.get() + size_t(x) * bytes, buffer.get() + size_t(x) * 4);
        }
        if (!writer.writeRows(buffer.get(), w))
            break;
    }
    writer.close();
}

std::wstring developerDumpPath(const std::wstring& fileName)
{
    const std::wstring base = platform::userTempFolder();
    if (base.empty())
        return {};
    const std::wstring folder = base + L"debug/";
    if (!platform::makePrivateFolder(folder))
        return {};
    // The result is a printf pattern: the folder, which comes from the
    // environment, must not add conversions of its own.
    std::wstring escaped;
    escaped.reserve(folder.size() + fileName.size());
    for (wchar_t c : folder) {
        escaped.push_back(c);
        if (c == L'%')
            escaped.push_back(L'%');
    }
    return escaped + fileName;
}

} // namespace vdr
