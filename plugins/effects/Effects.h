#pragma once

// The effects of "filters.dll": their parameter records, the check of a
// record handed in from outside, and the pixel work of one band.
//
// Every parameter record is a uint32 version (1) followed by 4-byte fields,
// each a float or an int32 as the effect's field table says. The same table
// drives the defaults, the check of stored records and the dialog, so a
// value the dialog can set is exactly a value the check accepts.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vdr::fx {

inline constexpr uint32_t kRecordVersion = 1;

// The widest neighbourhood an effect may read above a band: the host writes
// a band back two bands later, so only the 16 rows above are still as they
// were before the run.
inline constexpr int kMaxRadius = 16;

enum class FieldKind { Real, Integer };

struct Field {
    const char* label; // German, UTF-8, shown in the dialog translated
    FieldKind kind;
    double minimum, maximum, initial;
    int decimals;
};

class Parameters {
public:
    Parameters() = default;
    explicit Parameters(size_t fieldCount);
    float real(size_t field) const;
    int32_t integer(size_t field) const;
    void setReal(size_t field, float value);
    void setInteger(size_t field, int32_t value);
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Pixels of one band as the effects see them: four floats B, G, R, fourth per
// pixel, integer channels scaled to [0, 1]. `source` holds the image rows
// sourceFirst .. sourceFirst + sourceRows - 1; the effect writes rows
// first .. last into `out`, one row after another.
struct BandView {
    int32_t width = 0, height = 0;
    int32_t sourceFirst = 0, sourceRows = 0;
    const float* source = nullptr;
    int32_t first = 0, last = -1;
    float* out = nullptr;
    const float* sourceRow(int32_t y) const { return source + size_t(y - sourceFirst) * size_t(width) * 4; }
    float* outRow(int32_t y) const { return out + size_t(y - first) * size_t(width) * 4; }
};

struct EffectDefinition {
    uint16_t key; // stored in projects' edit steps: never change or reuse one
    // German, UTF-8; both shown translated in the context "Effects".
    const char* menuText;
    const char* title; // of the dialog
    std::vector<Field> fields;
    // Checks beyond each field's range (orderings between fields).
    bool (*consistent)(const Parameters&);
    // Rows above and below each output row the effect reads.
    int32_t (*radius)(const Parameters&);
    void (*process)(const Parameters&, const BandView&);
};

// The effects in their menu order.
const std::vector<EffectDefinition>& effectDefinitions();

Parameters defaults(const EffectDefinition& effect);
size_t recordLength(const EffectDefinition& effect);
// True when the bytes are a complete, valid record of the effect.
bool validRecord(const EffectDefinition& effect, const uint8_t* bytes, size_t length);

// Pixel types the effects work on: 4, 4096, 8192, 0x100000, 0x400000.
// Bytes per pixel, 0 for any other type.
int32_t bytesPerPixel(int32_t pixelType);
void loadRow(const uint8_t* pixels, int32_t pixelType, int32_t count, float* out);
void storeRow(const float* values, int32_t pixelType, int32_t count, uint8_t* pixels);

// Runs the effect over band rows through the host's row callbacks: reads the
// rows it needs (clamped to the image), writes every pixel of the band.
struct RowAccess {
    const uint8_t* (*read)(void* context, int32_t row);
    void (*release)(void* context, int32_t row);
    uint8_t* (*bandRow)(void* context, int32_t row);
    void* context;
};
bool processBand(const EffectDefinition& effect, const Parameters& parameters, int32_t width, int32_t height,
                 int32_t pixelType, int32_t first, int32_t last, const RowAccess& access);

// Command 1: the effect's dialog with a preview of the image; true when the
// user applied it, with the chosen values in `parameters`.
struct DialogContext {
    void* parent = nullptr;
    int32_t width = 0, height = 0, pixelType = 0;
    const uint8_t* (*read)(void* context, int32_t row) = nullptr;
    void (*release)(void* context, int32_t row) = nullptr;
    void* context = nullptr;
    double scale = 1.0;
    void (*scaleDialog)(void* widget, int32_t flag) = nullptr;
};
bool runDialog(const EffectDefinition& effect, Parameters& parameters, const DialogContext& context);

} // namespace vdr::fx
