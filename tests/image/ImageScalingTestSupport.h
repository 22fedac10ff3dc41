#pragma once

// Small images for the scaling tests: in-memory images filled from a
// function of (x, y, channel), stream copies of them, and byte-exact
// comparisons that name the first differing pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "image/BaseImage.h"
#include "image/StreamImage.h"
#include "support/StreamImageTestSupport.h"
#include "threading/ThreadPool.h"

namespace korvane::test {

inline uint8_t* pixelAt(vdr::tbaseImageData& image, int32_t x, int32_t y)
{
    return image.getRow(y) + size_t(x) * size_t(image.bytesPerPixel);
}

template <class T>
inline T channel(vdr::tbaseImageData& image, int32_t x, int32_t y, int c)
{
    T v;
    std::memcpy(&v, pixelAt(image, x, y) + sizeof(T) * size_t(c), sizeof(T));
    return v;
}

template <class T>
inline void setPixel(vdr::tbaseImageData& image, int32_t x, int32_t y, T c0, T c1, T c2, T c3)
{
    const T v[4] = {c0, c1, c2, c3};
    std::memcpy(pixelAt(image, x, y), v, sizeof v);
}

// Every byte of the image from a seeded hash of its position.
inline void fillPattern(vdr::tbaseImageData& image, uint32_t seed)
{
    const size_t n = size_t(image.width) * size_t(image.bytesPerPixel);
    for (int32_t y = 0; y < image.height; ++y)
        for (size_t i = 0; i < n; ++i)
            image.getRow(y)[i] = patternByte(y, i, seed);
}

inline std::unique_ptr<KvRenderer::StreamImage> streamCopy(vdr::tbaseImageData& image)
{
    auto s = std::make_unique<KvRenderer::StreamImage>(image.width, image.height, image.pixelType, false, 0);
    const size_t n = size_t(image.width) * size_t(image.bytesPerPixel);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = s->lockRow(y, false, vdr::ThreadPool::currentWorkerSlot());
        std::memcpy(row, image.getRow(y), n);
        s->unlockRow(y);
    }
    return s;
}

inline std::unique_ptr<vdr::tbaseImageData> memoryCopy(KvRenderer::StreamImage& s)
{
    auto image = std::make_unique<vdr::tbaseImageData>(s.width, s.height, s.pixelType);
    const size_t n = size_t(s.width) * size_t(s.bytesPerPixel);
    for (int32_t y = 0; y < s.height; ++y) {
        const uint8_t* row = s.lockRow(y, true, vdr::ThreadPool::currentWorkerSlot());
        std::memcpy(image->getRow(y), row, n);
        s.unlockRow(y);
    }
    return image;
}

// "" when both have the same size and bytes, else where they first differ.
inline std::string firstDifference(vdr::tbaseImageData& a, vdr::tbaseImageData& b)
{
    if (a.width != b.width || a.height != b.height || a.pixelType != b.pixelType)
        return "size or type differs: " + std::to_string(a.width) + "x" + std::to_string(a.height) + " vs " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    const size_t bpp = size_t(a.bytesPerPixel);
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x)
            if (std::memcmp(pixelAt(a, x, y), pixelAt(b, x, y), bpp) != 0)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
    return "";
}

} // namespace korvane::test
