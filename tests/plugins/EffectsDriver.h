#pragma once

// A small host of the effects plug-in for its tests and its benchmark: binds
// the staged "filters.dll", sends the commands with a host record filled the
// way the program fills it, and runs an effect over an image band by band
// with the program's two band buffers and delayed write-back. Header-only so
// that the benchmark can use it too.

#include "io/EffectsProtocol.h"
#include "platform/DynamicLibrary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace effectstest {

struct Image {
    int32_t width = 0, height = 0, type = 4;
    std::vector<uint8_t> pixels;

    static int32_t bytesPerPixel(int32_t type) { return type == 4 ? 4 : type == 0x400000 ? 16 : 8; }
    Image() = default;
    Image(int32_t w, int32_t h, int32_t t)
        : width(w), height(h), type(t), pixels(size_t(w) * size_t(h) * size_t(bytesPerPixel(t)))
    {
    }
    size_t rowBytes() const { return size_t(width) * size_t(bytesPerPixel(type)); }
    uint8_t* row(int32_t y) { return pixels.data() + size_t(y) * rowBytes(); }
};

// Gradients in every channel with a little noise and a fourth channel that
// varies; float pixels reach above 1 to stand for HDR values.
inline Image pattern(int32_t width, int32_t height, int32_t type)
{
    Image image(width, height, type);
    uint32_t seed = 7;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.row(y);
        for (int32_t x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const float noise = float(seed >> 24) / 255.0f * 0.1f;
            const float v[4] = {float(x) / float(std::max(1, width - 1)) * 0.9f + noise,
                                float(y) / float(std::max(1, height - 1)) * 0.9f + noise,
                                float((x + 2 * y) % 23) / 22.0f * 0.9f + noise, float((x + y) % 3) / 2.0f};
            for (int c = 0; c < 4; ++c) {
                const size_t i = size_t(x) * 4 + size_t(c);
                if (type == 4) {
                    row[i] = uint8_t(v[c] * 255.0f + 0.5f);
                } else if (type == 4096 || type == 8192) {
                    const uint16_t s = uint16_t(v[c] * (type == 4096 ? 65535.0f : 32767.0f) + 0.5f);
                    std::memcpy(row + 2 * i, &s, 2);
                } else {
                    const float f = c == 3 ? v[c] : v[c] * 3.0f;
                    if (type == 0x400000) {
                        std::memcpy(row + 4 * i, &f, 4);
                    } else { // a half of the value rounded to 8 mantissa bits, exact in both
                        uint32_t bits;
                        std::memcpy(&bits, &f, 4);
                        const uint32_t e = (bits >> 23) & 0xffu;
                        const uint16_t h = e < 113 ? 0 : uint16_t(((e - 112) << 10) | ((bits >> 13) & 0x3fcu));
                        std::memcpy(row + 2 * i, &h, 2);
                    }
                }
            }
        }
    }
    return image;
}

// The entries of a staged "filters.dll", in order.
inline std::vector<vdr::EffectsEntryFunction> bindEffects(const std::wstring& path)
{
    std::vector<vdr::EffectsEntryFunction> entries;
    std::string error;
    vdr::platform::DynamicLibraryLoader& loader = vdr::platform::dynamicLibraryLoader();
    void* library = loader.open(path, error);
    if (!library)
        return entries;
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? vdr::kEffectsEntryName : vdr::kEffectsEntryName + std::to_string(n);
        void* symbol = loader.symbol(library, name.c_str());
        if (!symbol)
            break;
        entries.push_back(reinterpret_cast<vdr::EffectsEntryFunction>(symbol));
    }
    return entries;
}

// What a band run saw of the plug-in.
struct RunLog {
    std::vector<int32_t> firstRows, lastRows;
    int32_t mostRowsAbove = 0;  // largest distance above a band's first row read
    bool readOutside = false;   // a row outside the image was asked for
    bool askedToWrite = false;  // a row was asked for with the write flag
    int32_t dialogScaled = 0;   // calls of the dialog scaling callback
};

class EffectsDriver {
public:
    explicit EffectsDriver(vdr::EffectsEntryFunction entry) : entry_(entry) {}

    const char16_t* menuText()
    {
        const char16_t* text = nullptr;
        fillRecord(nullptr);
        entry_(vdr::effects_command::kMenuText, &record_, &text);
        return text;
    }

    // The key of command 7; -1 without a key record.
    int32_t key()
    {
        const uint8_t* keyRecord = nullptr;
        entry_(vdr::effects_command::kKeyRecord, &record_, &keyRecord);
        if (!keyRecord)
            return -1;
        uint16_t k;
        std::memcpy(&k, keyRecord + vdr::kEffectKeyOffset, 2);
        return k;
    }

    const vdr::EffectInfoRecord* info()
    {
        const vdr::EffectInfoRecord* out = nullptr;
        entry_(vdr::effects_command::kInfo, nullptr, &out);
        return out;
    }

    // A copy of the current parameters as command 32 gives them.
    std::vector<uint8_t> parameters()
    {
        const vdr::EffectInfoRecord* record = info();
        if (!record || !record->parameters)
            return {};
        return {record->parameters, record->parameters + record->parameterLength};
    }

    void setParameters(uint32_t key, const uint8_t* bytes, uint32_t length)
    {
        const vdr::EffectInfoRecord record{key, length, bytes};
        const vdr::EffectInfoRecord* in = &record;
        entry_(vdr::effects_command::kSetParameters, nullptr, &in);
    }
    void setParameters(uint32_t key, const std::vector<uint8_t>& bytes)
    {
        setParameters(key, bytes.data(), uint32_t(bytes.size()));
    }

    // Commands 2 and 1 over the image; the dialog's answer (1 applies).
    int32_t runDialog(Image& image)
    {
        int64_t go = 0;
        fillRecord(nullptr);
        entry_(vdr::effects_command::kConfirm, &record_, &go);
        if (!go)
            return 0;
        current() = this;
        image_ = &image;
        bandFirst_ = 0;
        fillRecord(&image);
        record_.lastRow = image.height;
        record_.bandIdle = nullptr;
        int32_t apply = 0;
        entry_(vdr::effects_command::kRunDialog, &record_, &apply);
        return apply;
    }

    // Command 4 over the whole image in bands of bandRows (16 as in the
    // program); bands are written back two bands later, colour channels
    // only. With a sentinel, each band buffer is filled with it before the
    // call; without, the buffers hold what they held, as in the program.
    RunLog apply(Image& image, int32_t bandRows = 16, std::optional<uint8_t> sentinel = std::nullopt)
    {
        log_ = RunLog{};
        current() = this;
        image_ = &image;
        const size_t bandBytes = image.rowBytes() * size_t(bandRows);
        std::vector<uint8_t> buffers[2] = {std::vector<uint8_t>(bandBytes), std::vector<uint8_t>(bandBytes)};
        int32_t held[2] = {-1, -1};
        for (int32_t start = 0, k = 0; start < image.height; start += bandRows, ++k) {
            const int b = k % 2;
            if (held[b] >= 0)
                copyBack(image, buffers[b], held[b], bandRows);
            if (sentinel)
                std::fill(buffers[b].begin(), buffers[b].end(), *sentinel);
            held[b] = start;
            band_ = buffers[b].data();
            bandFirst_ = start;
            fillRecord(&image);
            record_.firstRow = start;
            record_.lastRow = std::min(start + bandRows - 1, image.height - 1);
            record_.bandBase = band_ - ptrdiff_t(start) * ptrdiff_t(image.rowBytes());
            log_.firstRows.push_back(record_.firstRow);
            log_.lastRows.push_back(record_.lastRow);
            uint8_t scratch[16] = {};
            entry_(vdr::effects_command::kApplyBand, &record_, scratch);
        }
        for (int b = 0; b < 2; ++b)
            if (held[b] >= 0)
                copyBack(image, buffers[b], held[b], bandRows);
        return log_;
    }

    const RunLog& log() const { return log_; }

private:
    static EffectsDriver*& current()
    {
        static EffectsDriver* driver = nullptr;
        return driver;
    }

    void fillRecord(Image* image)
    {
        record_ = vdr::EffectsHostRecord{};
        record_.nothing144 = nothing;
        record_.zero152 = zero;
        record_.zero160 = zero;
        record_.nothing176 = nothing;
        record_.nothing184 = nothing;
        record_.uiScaleFactor = [] { return 1.0; };
        record_.scaleDialog = [](void*, int32_t) { ++current()->log_.dialogScaled; };
        if (!image)
            return;
        record_.height = image->height;
        record_.width = record_.width2 = image->width;
        record_.pixelType = image->type;
        record_.rowAccess = rowAccess;
        record_.rowRelease = [](int32_t) {};
        record_.bandRow = [](int32_t row) {
            EffectsDriver* d = current();
            return d->band_ + ptrdiff_t(row - d->bandFirst_) * ptrdiff_t(d->image_->rowBytes());
        };
        record_.bandIdle = nothing;
    }

    static void nothing() {}
    static intptr_t zero() { return 0; }

    static uint8_t* rowAccess(int32_t row, int32_t flag)
    {
        EffectsDriver* d = current();
        if (flag == 0)
            d->log_.askedToWrite = true;
        if (row < 0 || row >= d->image_->height) {
            d->log_.readOutside = true;
            return nullptr;
        }
        d->log_.mostRowsAbove = std::max(d->log_.mostRowsAbove, d->bandFirst_ - row);
        return d->image_->row(row);
    }

    static void copyBack(Image& image, const std::vector<uint8_t>& buffer, int32_t first, int32_t bandRows)
    {
        const size_t pixel = size_t(Image::bytesPerPixel(image.type));
        const size_t colour = pixel / 4 * 3;
        for (int32_t y = first; y < std::min(first + bandRows, image.height); ++y) {
            const uint8_t* from = buffer.data() + size_t(y - first) * image.rowBytes();
            uint8_t* to = image.row(y);
            for (int32_t x = 0; x < image.width; ++x)
                std::memcpy(to + size_t(x) * pixel, from + size_t(x) * pixel, colour);
        }
    }

    vdr::EffectsEntryFunction entry_;
    vdr::EffectsHostRecord record_;
    Image* image_ = nullptr;
    uint8_t* band_ = nullptr;
    int32_t bandFirst_ = 0;
    RunLog log_;
};

} // namespace effectstest
