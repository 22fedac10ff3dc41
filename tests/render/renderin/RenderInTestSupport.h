#pragma once

// Fixtures of the render-in tests: a record whose sampling entries hand out
// prepared samples by column, a one-row RGBA8 destination with mask (and,
// through stream images, layers), a photometric model with known curves, and
// hand-made MappedPoint rows.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "color/InternalCMS.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "interpolation/RenderImage.h"
#include "panorama/CameraGeometry.h"
#include "registration/ExposureCorrection.h"
#include "render/MappedPoint.h"
#include "render/renderin/RenderPath.h"

namespace renderintest {

using vdr::half;
using vdr::MappedPoint;
using vdr::RenderImage;
using vdr::RenderInContext;
using vdr::KvRegistration::ExposureCorrection;

// The prepared samples: entry k is what the record's entries write for a
// point with x in [k, k + 1); 16 bytes cover every pixel type. Columns
// marked silent write nothing, as a stream entry without stream image does.
struct SampleBoard {
    std::array<std::array<uint8_t, 16>, 64> samples{};
    std::array<bool, 64> silent{};
    int calls = 0;

    template <class T>
    void set(int k, const T (&px)[4])
    {
        std::memcpy(samples[size_t(k)].data(), px, sizeof(px));
    }
};

inline thread_local SampleBoard* board = nullptr;

template <int Bytes>
void boardEntry(RenderImage*, double x, double, void* out)
{
    ++board->calls;
    const int k = int(x < 0.0 ? 0.0 : x);
    if (board->silent[size_t(k)])
        return;
    std::memcpy(out, board->samples[size_t(k)].data(), Bytes);
}

inline void bindBoard(RenderImage& r)
{
    r.entryRGBA8 = &boardEntry<4>;
    r.entryRGBA16 = &boardEntry<8>;
    r.entryHalf = &boardEntry<8>;
    r.entryFloat = &boardEntry<16>;
}

// A photometric model with an identity-like response: linearizeCurve and
// outputCurveUnit are i / 1023, vignetting off, gains 1; updateLUTs builds
// the byte tables from the default parameters first.
inline void makeLinearModel(ExposureCorrection& e)
{
    e.updateLUTs();
    for (int i = 0; i < 1024; ++i) {
        e.linearizeCurve[size_t(i)] = float(i) / 1023.0f;
        e.outputCurveUnit[size_t(i)] = float(i) / 1023.0f;
    }
    e.fillLinearizeBytes();
}

// A sample of linear light (0.2, 0.4, 0.6) x scale (red also x redScale)
// in the source's type, for the photometry tests: 8-bit samples are even
// bytes, so that half of each is a byte again.
inline void linearLightSample(int32_t source, float scale, float redScale, uint8_t* raw)
{
    const float lin[3] = {0.2f * scale, 0.4f * scale, 0.6f * scale * redScale};
    if (source == vdr::kPixelRgba8) {
        const float bytes[3] = {52.0f * scale, 102.0f * scale, 154.0f * scale * redScale};
        for (int k = 0; k < 3; ++k)
            raw[k] = uint8_t(bytes[k]);
        raw[3] = 0;
    } else if (source == vdr::kPixelRgba16) {
        uint16_t p[4];
        for (int k = 0; k < 3; ++k)
            p[k] = uint16_t(std::lround(lin[k] * 65535.0f));
        p[3] = 0;
        std::memcpy(raw, p, 8);
    } else if (source == vdr::kPixelRgbaFloat) {
        const float p[4] = {lin[0], lin[1], lin[2], 1.0f};
        std::memcpy(raw, p, 16);
    } else {
        const half p[4] = {vdr::floatToHalf(lin[0]), vdr::floatToHalf(lin[1]), vdr::floatToHalf(lin[2]),
                           vdr::kHalfOne};
        std::memcpy(raw, p, 8);
    }
}

// Points at columns 0..n-1, each at x = column + 0.5 (so the board entry of
// that column), y 0, radius not supplied.
inline std::vector<MappedPoint> pointsRow(int n)
{
    std::vector<MappedPoint> p(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        p[size_t(i)] = MappedPoint{i + 0.5, 0.0, -1.0};
    return p;
}

// A record bound to the board with a geometry of its own (the linear
// model), and a context over it. The board is this thread's while it lives.
struct BoardRecord {
    SampleBoard samples;
    vdr::CameraGeometry geometry;
    std::vector<RenderImage> records;
    RenderInContext context;

    explicit BoardRecord(vdr::RenderDestination* destination = nullptr)
    {
        records.resize(1);
        bindBoard(records[0]);
        records[0].geometry = &geometry;
        makeLinearModel(*geometry.correction());
        context.images = &records;
        context.destination = destination;
        context.colour = &vdr::globalCMS();
        board = &samples;
    }
    ~BoardRecord() { board = nullptr; }
    BoardRecord(const BoardRecord&) = delete;
    BoardRecord& operator=(const BoardRecord&) = delete;
};

// A one-row in-memory RGBA8 (or RGBA16) destination with a float mask, and
// a board record rendering into it.
template <class Channel>
struct SceneOf : BoardRecord {
    using Word = std::conditional_t<sizeof(Channel) == 1, uint32_t, uint64_t>;
    static constexpr uint32_t pixelType = sizeof(Channel) == 1 ? vdr::kPixelRgba8 : vdr::kPixelRgba16;
    static constexpr int width = 16;
    vdr::tbaseImageData target{width, 1, pixelType};
    vdr::tbaseImageData mask{width, 1, vdr::kPixelGrayFloat};
    vdr::RenderInImgData destination{&target, &mask};

    SceneOf()
    {
        context.destination = &destination;
        fill(~Word(0), 0.25f);
    }

    void fill(Word value, float weight)
    {
        for (int i = 0; i < width; ++i) {
            std::memcpy(pixel(i), &value, sizeof(Word));
            std::memcpy(mask.getRow(0) + 4 * i, &weight, 4);
        }
    }
    Channel* pixel(int c) { return reinterpret_cast<Channel*>(target.getRow(0)) + 4 * c; }
    Word word(int c)
    {
        Word w;
        std::memcpy(&w, pixel(c), sizeof(Word));
        return w;
    }
    float weight(int c)
    {
        float w;
        std::memcpy(&w, mask.getRow(0) + 4 * c, 4);
        return w;
    }
};
using Rgba8Scene = SceneOf<uint8_t>;
using Rgba16Scene = SceneOf<uint16_t>;

} // namespace renderintest

#include "image/StreamImage.h"
#include "support/StreamImageTestSupport.h"

namespace renderintest {

// Colour rows (main, layer 1, layer 2) and weight rows (mask, layer masks 1
// and 2) of a one-row destination, as plain values of its pixel type Px.
template <class Px>
struct DestRows {
    static constexpr int width = 16;
    std::array<std::array<Px, width>, 3> colour{};
    std::array<std::array<float, width>, 3> weight{};
};

// A one-row destination of pixel type Code (pixels of Px) over stream images
// (with mask, layers and layer masks) or over in-memory images (mask only;
// no layers).
template <class Px, int32_t Code>
class DestRig {
public:
    explicit DestRig(bool stream) : stream_(stream)
    {
        if (stream) {
            korvane::test::ensureImageSystem();
            for (int k = 0; k < 3; ++k) {
                streams_[k] = std::make_unique<KvRenderer::StreamImage>(w, 1, Code, true, 3);
                masks_[k] = std::make_unique<KvRenderer::StreamImage>(w, 1, vdr::kPixelGrayFloat, true, 0);
            }
            streamDest_.target = streams_[0].get();
            streamDest_.mask = masks_[0].get();
            for (int k = 1; k < 3; ++k) {
                streamDest_.layers[k] = streams_[k].get();
                streamDest_.layerMasks[k] = masks_[k].get();
            }
        } else {
            image_ = std::make_unique<vdr::tbaseImageData>(w, 1, Code);
            mask_ = std::make_unique<vdr::tbaseImageData>(w, 1, vdr::kPixelGrayFloat);
            imageDest_.target = image_.get();
            imageDest_.mask = mask_.get();
        }
    }

    vdr::RenderDestination& destination()
    {
        return stream_ ? static_cast<vdr::RenderDestination&>(streamDest_) : imageDest_;
    }
    bool hasLayers() const { return stream_; }

    void load(const DestRows<Px>& rows)
    {
        for (int k = 0; k < (stream_ ? 3 : 1); ++k) {
            std::memcpy(colourRow(k), rows.colour[size_t(k)].data(), sizeof(Px) * w);
            std::memcpy(maskRow(k), rows.weight[size_t(k)].data(), 4 * w);
            release(k);
        }
    }
    DestRows<Px> read()
    {
        DestRows<Px> rows;
        for (int k = 0; k < (stream_ ? 3 : 1); ++k) {
            std::memcpy(rows.colour[size_t(k)].data(), colourRow(k), sizeof(Px) * w);
            std::memcpy(rows.weight[size_t(k)].data(), maskRow(k), 4 * w);
            release(k);
        }
        return rows;
    }

private:
    static constexpr int w = DestRows<Px>::width;
    uint8_t* colourRow(int k) { return stream_ ? streams_[k]->lockRow(0, false, 0) : image_->getRow(0); }
    uint8_t* maskRow(int k) { return stream_ ? masks_[k]->lockRow(0, false, 0) : mask_->getRow(0); }
    void release(int k)
    {
        if (stream_) {
            streams_[k]->unlockRow(0);
            masks_[k]->unlockRow(0);
        }
    }

    bool stream_;
    std::unique_ptr<KvRenderer::StreamImage> streams_[3];
    std::unique_ptr<KvRenderer::StreamImage> masks_[3];
    std::unique_ptr<vdr::tbaseImageData> image_;
    std::unique_ptr<vdr::tbaseImageData> mask_;
    vdr::RenderInStreamImage streamDest_;
    vdr::RenderInImgData imageDest_;
};

using Rgba8Rows = DestRows<uint32_t>;
using Rgba8Rig = DestRig<uint32_t, vdr::kPixelRgba8>;
using Rgba16Rows = DestRows<uint64_t>;
using Rgba16Rig = DestRig<uint64_t, vdr::kPixelRgba16>;

} // namespace renderintest
