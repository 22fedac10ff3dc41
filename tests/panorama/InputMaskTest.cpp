#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "image/BaseImage.h"
#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "panorama/InputMask.h"
#include "platform/FileSystem.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace inputmasktest {

using vdr::BitMask;
using vdr::InputMask;
using vdr::tbaseImageData;

namespace {

void ensureImageSystem()
{
    if (vdr::isImageSystemInitialized())
        return;
    const std::wstring base = vdr::platform::userTempFolder();
    ASSERT_FALSE(base.empty());
    const std::wstring folder = base + L"swap-panorama-tests/";
    ASSERT_TRUE(vdr::platform::makePrivateFolder(folder));
    vdr::initImageSystem(folder);
}

// The fourth channel of pixel x as a float, whatever the type.
float alphaOf(uint32_t type, const uint8_t* row, int32_t x)
{
    switch (type) {
    case vdr::kPixelRgba8: return row[x * 4 + 3];
    case vdr::kPixelRgba16:
    case vdr::kPixelRgba15: {
        uint16_t v;
        std::memcpy(&v, row + x * 8 + 6, 2);
        return v;
    }
    case vdr::kPixelRgbaHalf: {
        uint16_t v;
        std::memcpy(&v, row + x * 8 + 6, 2);
        return vdr::halfToFloatTable(v);
    }
    default: {
        float v;
        std::memcpy(&v, row + x * 16 + 12, 4);
        return v;
    }
    }
}

void setAlpha(uint32_t type, uint8_t* row, int32_t x, float a)
{
    switch (type) {
    case vdr::kPixelRgba8: row[x * 4 + 3] = static_cast<uint8_t>(a); break;
    case vdr::kPixelRgba16:
    case vdr::kPixelRgba15: {
        const uint16_t v = static_cast<uint16_t>(a);
        std::memcpy(row + x * 8 + 6, &v, 2);
        break;
    }
    case vdr::kPixelRgbaHalf: {
        const uint16_t v = vdr::floatToHalfTable(a);
        std::memcpy(row + x * 8 + 6, &v, 2);
        break;
    }
    default: std::memcpy(row + x * 16 + 12, &a, 4); break;
    }
}

// Opaque in each type's convention.
float opaqueOf(uint32_t type)
{
    return (type == vdr::kPixelRgbaHalf || type == vdr::kPixelRgbaFloat) ? 1.0f : 0.0f;
}

// Runs an operation on an in-memory image or on a stream image of the same
// content, and hands back the fourth channel as floats.
struct Variant {
    const char* name;
    bool stream;
};
const Variant variants[] = {{"memory", false}, {"stream", true}};

std::vector<float> run(const Variant& variant, uint32_t type, int32_t w, int32_t h,
                       const std::function<void(uint8_t* row, int32_t y)>& fill,
                       const std::function<void(tbaseImageData&)>& memoryOp,
                       const std::function<void(KvRenderer::StreamImage&)>& streamOp)
{
    std::vector<float> alpha(static_cast<size_t>(w) * h);
    if (!variant.stream) {
        tbaseImageData image(w, h, type);
        for (int32_t y = 0; y < h; ++y) {
            std::memset(image.getRow(y), 0, static_cast<size_t>(w) * image.bytesPerPixel);
            fill(image.getRow(y), y);
        }
        memoryOp(image);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                alpha[y * w + x] = alphaOf(type, image.getRow(y), x);
        return alpha;
    }
    ensureImageSystem();
    KvRenderer::StreamImage image(w, h, type, true, 0);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = image.lockRow(y, false, 0);
        std::memset(row, 0, static_cast<size_t>(w) * image.bytesPerPixel);
        fill(row, y);
        image.unlockRow(y);
    }
    streamOp(image);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = image.lockRow(y, true, 0);
        for (int32_t x = 0; x < w; ++x)
            alpha[y * w + x] = alphaOf(type, row, x);
        image.unlockRow(y);
    }
    return alpha;
}

} // namespace

TEST(InputMask, BitLayoutIsMostSignificantFirst)
{
    auto mask = vdr::bitMask(10, 3);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->stride, 2);
    mask->set(9, 1, true);
    EXPECT_EQ(mask->data[3], 0x40);
    EXPECT_TRUE(mask->get(9, 1));
    EXPECT_FALSE(mask->get(8, 1));
    mask->set(0, 2, true);
    EXPECT_EQ(mask->data[4], 0x80);
    for (int i : {0, 1, 2, 5})
        EXPECT_EQ(mask->data[i], 0) << i;

    BitMask inPlace;
    vdr::bitMask(inPlace, 17, 2);
    EXPECT_EQ(inPlace.stride, 3);
    EXPECT_EQ(inPlace.width, 17);
}

TEST(InputMask, AppliesHalfSizeMaskAndClearsEverythingElse)
{
    InputMask holder;
    holder.setBits(vdr::bitMask(4, 3)); // half of an 8 x 6 image: each bit covers 2 x 2 pixels
    holder.bits->set(1, 0, true);
    holder.bits->set(3, 1, true);
    const uint32_t types[] = {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat};
    for (const Variant& v : variants)
        for (uint32_t type : types) {
            // Every pixel starts empty-ish: applying overwrites all of them.
            auto fill = [type](uint8_t* row, int32_t) {
                for (int x = 0; x < 8; ++x)
                    setAlpha(type, row, x, type == vdr::kPixelRgba8 ? 255.0f : 0.0f);
            };
            const auto alpha = run(
                v, type, 8, 6, fill, [&](tbaseImageData& i) { holder.applyToImage(i); },
                [&](KvRenderer::StreamImage& i) { holder.applyToStreamImage(i); });
            const float empty = type == vdr::kPixelRgba8    ? 255.0f
                                : type == vdr::kPixelRgba16 ? 65535.0f
                                                            : 0.0f;
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x) {
                    const bool set = (x / 2 == 1 && y / 2 == 0) || (x / 2 == 3 && y / 2 == 1);
                    EXPECT_EQ(alpha[y * 8 + x], set ? empty : opaqueOf(type))
                        << v.name << " type " << type << " pixel " << x << "," << y;
                }
        }
}

TEST(InputMask, NoMaskLeavesImageAndOtherTypesUntouched)
{
    InputMask none;
    tbaseImageData image(4, 4, vdr::kPixelRgba8);
    for (int y = 0; y < 4; ++y)
        std::memset(image.getRow(y), 7, 16);
    none.applyToImage(image);
    EXPECT_EQ(image.getRow(2)[7], 7);

    InputMask holder;
    holder.setBits(vdr::bitMask(4, 4));
    holder.bits->set(0, 0, true);
    tbaseImageData other(4, 4, vdr::kPixelRgba15); // not written by apply
    for (int y = 0; y < 4; ++y)
        std::memset(other.getRow(y), 9, 32);
    holder.applyToImage(other);
    EXPECT_EQ(other.getRow(0)[7], 9);
}

TEST(InputMask, EmptyPixelMask)
{
    tbaseImageData image(5, 3, vdr::kPixelRgba8);
    for (int y = 0; y < 3; ++y)
        std::memset(image.getRow(y), 0, 20);
    EXPECT_EQ(vdr::maskEmptyPixels(image), nullptr);
    image.getRow(1)[4 * 4 + 3] = 255;
    auto mask = vdr::maskEmptyPixels(image);
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->get(4, 1));
    EXPECT_FALSE(mask->get(3, 1));

    // Half: zero, negative, infinite and NaN opacities are empty.
    tbaseImageData h(4, 1, vdr::kPixelRgbaHalf);
    const float values[4] = {0.0f, -1.0f, INFINITY, 0.5f};
    for (int x = 0; x < 4; ++x)
        setAlpha(vdr::kPixelRgbaHalf, h.getRow(0), x, values[x]);
    auto halfMask = vdr::maskEmptyPixels(h);
    ASSERT_TRUE(halfMask);
    EXPECT_TRUE(halfMask->get(0, 0));
    EXPECT_TRUE(halfMask->get(1, 0));
    EXPECT_TRUE(halfMask->get(2, 0));
    EXPECT_FALSE(halfMask->get(3, 0));
}

TEST(InputMask, RadialFalloffNeverEmpties)
{
    InputMask none;
    for (const Variant& v : variants) {
        const auto alpha = run(
            v, vdr::kPixelRgba8, 11, 11, [](uint8_t*, int32_t) {}, [&](tbaseImageData& i) { none.applyOrFeather(i); },
            [&](KvRenderer::StreamImage& i) { none.applyOrFeatherStream(i); });
        EXPECT_LE(alpha[5 * 11 + 6], 10.0f) << v.name; // next to the centre (5.5, 5.5)
        EXPECT_EQ(alpha[0], 254.0f) << v.name;          // corner: I = 1
        for (float a : alpha)
            EXPECT_LT(a, 255.0f) << v.name;
    }
    // Opacity types keep a floor.
    tbaseImageData f(9, 9, vdr::kPixelRgbaFloat);
    none.applyOrFeather(f);
    EXPECT_EQ(alphaOf(vdr::kPixelRgbaFloat, f.getRow(0), 0), 1.0f / 32768.0f);
    tbaseImageData h(9, 9, vdr::kPixelRgbaHalf);
    none.applyOrFeather(h);
    EXPECT_EQ(alphaOf(vdr::kPixelRgbaHalf, h.getRow(0), 0), 1.0f / 512.0f);
}

TEST(InputMask, FeatherRampsFromBorderWithoutEmptyPixels)
{
    struct Case {
        int32_t w, h;
        int32_t outerRing, deepest;
        int32_t deepX, deepY;
    };
    // 200 x 50: U = 25 below 0.66 of the half diagonal, t = d / 25.
    // 100 x 100: U = 50 exceeds it, t = d / 70.71.
    const Case cases[] = {{200, 50, 243, 0, 100, 24}, {100, 100, 250, 74, 49, 49}};
    for (const Variant& v : variants)
        for (const Case& c : cases) {
            const auto alpha = run(
                v, vdr::kPixelRgba8, c.w, c.h, [](uint8_t*, int32_t) {},
                [](tbaseImageData& i) { vdr::featherEmptyEdges(i); },
                [](KvRenderer::StreamImage& i) { vdr::featherEmptyEdgesStream(i); });
            EXPECT_EQ(alpha[0], c.outerRing) << v.name << " " << c.w << "x" << c.h;
            EXPECT_EQ(alpha[c.h / 2 * c.w], c.outerRing) << v.name << " " << c.w << "x" << c.h;
            EXPECT_EQ(alpha[c.deepY * c.w + c.deepX], c.deepest) << v.name << " " << c.w << "x" << c.h;
        }
}

TEST(InputMask, FeatherKeepsEmptyPixelsAndRampsAwayFromThem)
{
    for (const Variant& v : variants) {
        // An all-empty image stays as it is.
        auto allEmpty = run(
            v, vdr::kPixelRgbaFloat, 6, 4, [](uint8_t*, int32_t) {},
            [](tbaseImageData& i) { vdr::featherEmptyEdges(i); },
            [](KvRenderer::StreamImage& i) { vdr::featherEmptyEdgesStream(i); });
        for (float a : allEmpty)
            EXPECT_EQ(a, 0.0f) << v.name;

        // A masked column: pixels next to it get the strongest fade.
        InputMask holder;
        holder.setBits(vdr::bitMask(20, 20));
        for (int y = 0; y < 20; ++y)
            holder.bits->set(10, y, true);
        auto fill = [](uint8_t* row, int32_t) {
            for (int x = 0; x < 20; ++x)
                setAlpha(vdr::kPixelRgbaFloat, row, x, 1.0f);
        };
        const auto alpha = run(
            v, vdr::kPixelRgbaFloat, 20, 20, fill, [&](tbaseImageData& i) { holder.applyOrFeather(i); },
            [&](KvRenderer::StreamImage& i) { holder.applyOrFeatherStream(i); });
        EXPECT_EQ(alpha[5 * 20 + 10], 0.0f) << v.name;
        EXPECT_GT(alpha[10 * 20 + 5], alpha[10 * 20 + 9]) << v.name;
        EXPECT_GT(alpha[10 * 20 + 9], 0.0f) << v.name;
        EXPECT_LE(alpha[10 * 20 + 5], 1.0f) << v.name;
    }
}

TEST(InputMask, AssignCopiesAndMoveEmpties)
{
    InputMask a;
    a.setBits(vdr::bitMask(9, 2));
    a.bits->set(8, 1, true);
    a.picture = std::make_unique<tbaseImageData>(3, 2, vdr::kPixelRgba8);
    std::memset(a.picture->getRow(1), 0x5A, 12);
    InputMask b(a);
    ASSERT_TRUE(b.bits);
    EXPECT_NE(b.bits.get(), a.bits.get());
    EXPECT_TRUE(b.bits->get(8, 1));
    ASSERT_TRUE(b.picture);
    EXPECT_EQ(b.picture->getRow(1)[5], 0x5A);

    InputMask c;
    c.setBits(vdr::bitMask(1, 1));
    a.moveTo(&c);
    EXPECT_FALSE(a.bits);
    EXPECT_FALSE(a.picture);
    ASSERT_TRUE(c.bits);
    EXPECT_EQ(c.bits->width, 9);
    a.moveTo(nullptr);
}

} // namespace inputmasktest
