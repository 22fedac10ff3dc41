#include <gtest/gtest.h>

#include <lcms2.h>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "color/TonemapSettings.h"
#include "image/ImageScalingEntries.h"
#include "image/ImageScalingTemplates.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/TiledExport.h"
#include "io/TiledExportTestSupport.h"

namespace {

using KvRenderer::StreamImage;
using vdr::PanoImage;
using vdr::ttiledImageExport;

class TiledExportPixels : public korvane::test::StreamImageTestBase {};

// A pixel of any RGBA type from its position: colours spread over the range,
// the fourth channel cycling through empty, half and opaque.
void fillPixel(uint32_t type, int x, int y, uint8_t* p)
{
    const float r = float(x % 17) / 16.0f, g = float(y % 13) / 12.0f, b = float((x + y) % 7) / 6.0f;
    const int k = (x + 2 * y) % 3;
    switch (type) {
    case vdr::kPixelRgba8: {
        const uint8_t v[4] = {uint8_t(b * 255), uint8_t(g * 255), uint8_t(r * 255), uint8_t(k == 0 ? 255 : k * 60)};
        std::memcpy(p, v, 4);
        break;
    }
    case vdr::kPixelRgba16: {
        const uint16_t v[4] = {uint16_t(b * 65535), uint16_t(g * 65535), uint16_t(r * 65535),
                               uint16_t(k == 0 ? 65535 : k * 9000)};
        std::memcpy(p, v, 8);
        break;
    }
    case vdr::kPixelRgbaHalf: {
        const float v[4] = {b, g, r, k == 0 ? 0.0f : k == 1 ? 1.0f : 0.5f};
        vdr::floatRgbaToHalf(v, reinterpret_cast<vdr::half*>(p));
        break;
    }
    default: {
        const float v[4] = {b * 2.0f, g, r, k == 0 ? 0.0f : k == 1 ? 1.0f : 0.5f};
        std::memcpy(p, v, 16);
        break;
    }
    }
}

std::unique_ptr<PanoImage> panoOf(int w, int h, uint32_t type)
{
    auto image = std::make_unique<PanoImage>(w, h, type);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            fillPixel(type, x, y, image->getRow(y) + size_t(x) * size_t(image->bytesPerPixel));
    return image;
}

std::vector<uint8_t> rowOf(StreamImage& image, int y)
{
    const uint8_t* p = image.lockRow(y, true, vdr::ThreadPool::currentWorkerSlot());
    std::vector<uint8_t> row(p, p + size_t(image.width) * size_t(image.bytesPerPixel));
    image.unlockRow(y);
    return row;
}

struct Transform {
    cmsHTRANSFORM handle = nullptr;
    Transform()
    {
        cmsHPROFILE adobe = vdr::createBuiltinProfile(1, false);
        cmsHPROFILE srgb = vdr::createBuiltinProfile(0, false);
        handle = cmsCreateTransform(adobe, TYPE_BGRA_8, srgb, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
        cmsCloseProfile(adobe);
        cmsCloseProfile(srgb);
    }
    ~Transform() { cmsDeleteTransform(handle); }
};

struct ToneMapper {
    vdr::TonemapSettings settings;
    int32_t mode = 2;
    std::unique_ptr<vdr::InternalCMS> cms = std::make_unique<vdr::InternalCMS>(vdr::globalCMS());
    std::unique_ptr<vdr::hdr::PostProcessTonemap> tonemap =
        std::make_unique<vdr::hdr::PostProcessTonemap>(&settings, &mode, cms.get());
};

// ---- Conversion -------------------------------------------------------------------

template <class P>
void convert(void* source, bool stream, StreamImage* destination, void* transform,
             const vdr::hdr::PostProcessTonemap* tonemap)
{
    if (stream)
        ttiledImageExport::convertPixelType_mt<StreamImage, StreamImage, P, vdr::PixelRgba8>(
            static_cast<StreamImage*>(source), destination, transform, tonemap);
    else
        ttiledImageExport::convertPixelType_mt<PanoImage, StreamImage, P, vdr::PixelRgba8>(
            static_cast<PanoImage*>(source), destination, transform, tonemap);
}

TEST_F(TiledExportPixels, ConversionToEightBitsByPixelType)
{
    Transform transform;
    ASSERT_NE(transform.handle, nullptr);
    ToneMapper tm;
    const vdr::InternalCMS* srgb = &vdr::globalCMS();
    struct Case {
        const char* name;
        uint32_t type;
        bool transform;
        bool tonemap;
        // The expected destination pixel from the source pixel.
        std::function<void(const uint8_t*, uint8_t*)> expected;
    };
    const Case cases[] = {
        {"rgba8 copied", vdr::kPixelRgba8, false, false, [](const uint8_t* s, uint8_t* d) { std::memcpy(d, s, 4); }},
        {"rgba16 high byte", vdr::kPixelRgba16, false, false,
         [](const uint8_t* s, uint8_t* d) {
             for (int c = 0; c < 4; ++c)
                 d[c] = s[2 * c + 1];
         }},
        {"rgba8 transformed, fourth byte kept", vdr::kPixelRgba8, true, false,
         [&](const uint8_t* s, uint8_t* d) {
             std::memcpy(d, s, 4);
             vdr::transformPixelsInPlace(transform.handle, d, 0, 1);
             EXPECT_EQ(d[3], s[3]);
         }},
        {"half tone mapped, not transformed", vdr::kPixelRgbaHalf, true, true,
         [&](const uint8_t* s, uint8_t* d) {
             tm.tonemap->pixelHalfToRgba8(reinterpret_cast<const uint16_t*>(s), d);
         }},
        {"float tone mapped, not transformed", vdr::kPixelRgbaFloat, true, true,
         [&](const uint8_t* s, uint8_t* d) { tm.tonemap->pixelFloatToRgba8(reinterpret_cast<const float*>(s), d); }},
        {"half through sRGB", vdr::kPixelRgbaHalf, false, false,
         [&](const uint8_t* s, uint8_t* d) { vdr::InternalCMS::pixelHalfToRgba8(srgb, s, d); }},
        {"float through sRGB", vdr::kPixelRgbaFloat, true, false,
         [&](const uint8_t* s, uint8_t* d) { vdr::InternalCMS::pixelFloatToRgba8(srgb, s, d); }},
    };
    const int w = 29, h = 11;
    for (const Case& c : cases) {
        for (bool stream : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (stream ? " stream" : " pano"));
            auto pano = panoOf(w, h, c.type);
            auto streamSource = korvane::test::makeStream(w, h, c.type, [&](int x, int y, uint8_t* p) {
                fillPixel(c.type, x, y, p);
            });
            // A larger destination keeps its extra pixels.
            auto destination = korvane::test::makeStream(w + 3, h + 2, vdr::kPixelRgba8,
                                                          [](int, int, uint8_t* p) { std::memset(p, 0xAB, 4); });
            void* source = stream ? static_cast<void*>(streamSource.get()) : static_cast<void*>(pano.get());
            void* t = c.transform ? transform.handle : nullptr;
            const vdr::hdr::PostProcessTonemap* tone = c.tonemap ? tm.tonemap.get() : nullptr;
            vdr::withRgbaPixelClass(c.type, [&](auto p) {
                convert<typename decltype(p)::type>(source, stream, destination.get(), t, tone);
            });
            int bad = 0;
            for (int y = 0; y < h + 2; ++y) {
                const std::vector<uint8_t> row = rowOf(*destination, y);
                for (int x = 0; x < w + 3; ++x) {
                    uint8_t e[4] = {0xAB, 0xAB, 0xAB, 0xAB};
                    if (x < w && y < h)
                        c.expected(pano->getRow(y) + size_t(x) * size_t(pano->bytesPerPixel), e);
                    bad += std::memcmp(e, row.data() + 4 * x, 4) != 0;
                }
            }
            EXPECT_EQ(bad, 0);
        }
    }
    // Opacity 0 becomes transparency 255, opacity 1 becomes 0.
    const float empty[4] = {0.5f, 0.5f, 0.5f, 0.0f}, opaque[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    uint8_t out[4];
    vdr::InternalCMS::pixelFloatToRgba8(srgb, empty, out);
    EXPECT_EQ(out[3], 255);
    vdr::InternalCMS::pixelFloatToRgba8(srgb, opaque, out);
    EXPECT_EQ(out[3], 0);
}

TEST_F(TiledExportPixels, ConversionOfAnEmptySourceWritesNothing)
{
    PanoImage source(0, 0, vdr::kPixelRgba8);
    auto destination =
        korvane::test::makeStream(4, 4, vdr::kPixelRgba8, [](int, int, uint8_t* p) { std::memset(p, 7, 4); });
    ttiledImageExport::convertPixelType_mt<PanoImage, StreamImage, vdr::PixelRgba8, vdr::PixelRgba8>(
        &source, destination.get(), nullptr, nullptr);
    EXPECT_EQ(rowOf(*destination, 0), std::vector<uint8_t>(16, 7));
}

// ---- Resampling -------------------------------------------------------------------

std::vector<uint8_t> pixelOf(PanoImage& image, int x, int y)
{
    const uint8_t* p = image.getRow(y) + size_t(x) * size_t(image.bytesPerPixel);
    return {p, p + image.bytesPerPixel};
}

std::vector<uint8_t> pixelOf(StreamImage& image, int x, int y)
{
    const std::vector<uint8_t> row = rowOf(image, y);
    return {row.begin() + x * image.bytesPerPixel, row.begin() + (x + 1) * image.bytesPerPixel};
}

TEST_F(TiledExportPixels, EqualSizeSamplesEverySourcePixelForEveryTypePair)
{
    const uint32_t types[] = {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat};
    for (uint32_t from : types)
        for (uint32_t to : types) {
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
            auto source = panoOf(23, 9, from);
            StreamImage destination(23, 9, to, false, 0);
            vdr::resampleImage(source.get(), &destination, vdr::Bilinear, vdr::globalCMS(), nullptr, false, {});
            int bad = 0;
            vdr::withRgbaPixelClass(from, [&](auto p) {
                vdr::withRgbaPixelClass(to, [&](auto q) {
                    using P = typename decltype(p)::type;
                    using Q = typename decltype(q)::type;
                    for (int y = 0; y < 9; ++y) {
                        const std::vector<uint8_t> row = rowOf(destination, y);
                        for (int x = 0; x < 23; ++x) {
                            alignas(16) uint8_t e[16];
                            vdr::scaling::convertSample<P, Q>(vdr::globalCMS(), nullptr,
                                                              source->getRow(y) + size_t(x) * P::bytes, e);
                            bad += std::memcmp(e, row.data() + size_t(x) * Q::bytes, Q::bytes) != 0;
                        }
                    }
                });
            });
            EXPECT_EQ(bad, 0);
        }
}

TEST_F(TiledExportPixels, WiderButLowerTakesTheRowPath)
{
    auto source = panoOf(100, 49, vdr::kPixelRgba8);
    StreamImage destination(199, 25, vdr::kPixelRgba8, false, 0);
    vdr::resampleImage(source.get(), &destination, vdr::Bilinear, vdr::globalCMS(), nullptr, false, {});
    // Factors 0.5 and 2: even columns of row y are source pixels of row 2y.
    int bad = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 100; ++x)
            bad += pixelOf(destination, 2 * x, y) != pixelOf(*source, x, 2 * y);
    EXPECT_EQ(bad, 0);
}

TEST_F(TiledExportPixels, OnePixelWideSamplesColumnZero)
{
    auto source = std::make_unique<PanoImage>(100, 50, vdr::kPixelRgba8);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const uint8_t v[4] = {uint8_t(x), uint8_t(2 * x), uint8_t(3 * x), 0};
            std::memcpy(source->getRow(y) + 4 * x, v, 4);
        }
    StreamImage destination(1, 80, vdr::kPixelRgba8, false, 0);
    vdr::resampleImage(source.get(), &destination, vdr::Bilinear, vdr::globalCMS(), nullptr, false, {});
    for (int y = 0; y < 80; ++y)
        EXPECT_EQ(pixelOf(destination, 0, y), (std::vector<uint8_t>{0, 0, 0, 0})) << y;
}

TEST_F(TiledExportPixels, SmallerInBothDirectionsTakesTheAreaPath)
{
    auto source = panoOf(90, 60, vdr::kPixelRgba8);
    StreamImage destination(40, 25, vdr::kPixelRgba8, false, 0);
    StreamImage expected(40, 25, vdr::kPixelRgba8, false, 0);
    vdr::resampleImage(source.get(), &destination, vdr::Bilinear, vdr::globalCMS(), nullptr, false, {});
    ASSERT_TRUE(vdr::scaling::downscalePanoToStream(source.get(), &expected, vdr::globalCMS(), nullptr, {}));
    for (int y = 0; y < 25; ++y)
        EXPECT_EQ(rowOf(destination, y), rowOf(expected, y)) << y;
}

TEST_F(TiledExportPixels, ToneMappingFollowsThePointer)
{
    ToneMapper tm;
    auto source = panoOf(31, 7, vdr::kPixelRgbaHalf);
    int differing = 0;
    for (bool withTonemap : {true, false}) {
        SCOPED_TRACE(withTonemap);
        StreamImage destination(31, 7, vdr::kPixelRgba8, false, 0);
        vdr::resampleImage(source.get(), &destination, vdr::Bilinear, vdr::globalCMS(),
                           withTonemap ? tm.tonemap.get() : nullptr, false, {});
        int bad = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 31; ++x) {
                const uint8_t* s = source->getRow(y) + size_t(x) * 8;
                uint8_t toned[4], plain[4];
                tm.tonemap->pixelHalfToRgba8(reinterpret_cast<const uint16_t*>(s), toned);
                vdr::InternalCMS::pixelHalfToRgba8(&vdr::globalCMS(), s, plain);
                differing += std::memcmp(toned, plain, 4) != 0;
                bad += pixelOf(destination, x, y) != std::vector<uint8_t>(withTonemap ? toned : plain,
                                                                          (withTonemap ? toned : plain) + 4);
            }
        EXPECT_EQ(bad, 0);
    }
    // The two conversions must differ, or the case would not tell.
    EXPECT_GT(differing, 0);
}

TEST_F(TiledExportPixels, ProgressOffNeverCallsTheFunction)
{
    for (auto [w, h] : {std::pair{300, 200}, std::pair{50, 40}}) {
        auto source = panoOf(100, 80, vdr::kPixelRgba8);
        StreamImage destination(w, h, vdr::kPixelRgba8, false, 0);
        std::atomic<int> calls{0};
        vdr::resampleImage(source.get(), &destination, vdr::Bilinear, vdr::globalCMS(), nullptr, false,
                           [&](double) { ++calls; });
        EXPECT_EQ(calls.load(), 0) << w;
    }
}

} // namespace
