// The eight effects: field tables, record checks and pixel work.

#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QtGlobal>

namespace vdr::fx {

namespace {

// Luminance weights of linear light, in pixel order B, G, R.
constexpr float kLuma[3] = {0.0722f, 0.7152f, 0.2126f};

float luma(const float* p) { return kLuma[0] * p[0] + kLuma[1] * p[1] + kLuma[2] * p[2]; }

// Applies a per-pixel function to every output row; the fourth channel is
// passed through unchanged.
template <typename PixelFn>
void eachPixel(const BandView& v, PixelFn fn)
{
    for (int32_t y = v.first; y <= v.last; ++y) {
        const float* in = v.sourceRow(y);
        float* out = v.outRow(y);
        for (int32_t x = 0; x < v.width; ++x, in += 4, out += 4) {
            fn(in, out);
            out[3] = in[3];
        }
    }
}

int32_t noRadius(const Parameters&) { return 0; }
bool alwaysConsistent(const Parameters&) { return true; }

// Levels: black point, white point, gamma.
bool levelsConsistent(const Parameters& p) { return p.real(1) - p.real(0) >= 0.01f; }

void levels(const Parameters& p, const BandView& v)
{
    const float black = p.real(0), range = p.real(1) - p.real(0), exponent = 1.0f / p.real(2);
    eachPixel(v, [&](const float* in, float* out) {
        for (int c = 0; c < 3; ++c) {
            const float t = std::max(in[c] - black, 0.0f) / range;
            out[c] = exponent == 1.0f ? t : std::pow(t, exponent);
        }
    });
}

// Curves: a count of points in use, then 16 (x, y) pairs; the inputs of the
// points in use never fall, so that points may sit on top of each other
// while the user moves them apart. The curve runs through them linearly,
// flat before the first point, and continues with slope 1 above 1 so that
// values of HDR pixels keep their order.
constexpr int kCurvePoints = 16;

bool curvesConsistent(const Parameters& p)
{
    const int32_t count = p.integer(0);
    for (int32_t i = 1; i < count; ++i)
        if (!(p.real(1 + 2 * size_t(i)) >= p.real(1 + 2 * size_t(i - 1))))
            return false;
    return true;
}

void curves(const Parameters& p, const BandView& v)
{
    const int32_t count = p.integer(0);
    float table[257];
    for (int k = 0; k <= 256; ++k) {
        const float x = float(k) / 256.0f;
        int32_t i = 0;
        while (i < count && p.real(1 + 2 * size_t(i)) < x)
            ++i;
        if (i == 0) {
            table[k] = p.real(2);
        } else if (i == count) {
            table[k] = p.real(2 * size_t(count));
        } else {
            const float x0 = p.real(2 * size_t(i) - 1), y0 = p.real(2 * size_t(i));
            const float x1 = p.real(2 * size_t(i) + 1), y1 = p.real(2 * size_t(i) + 2);
            table[k] = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
    }
    eachPixel(v, [&](const float* in, float* out) {
        for (int c = 0; c < 3; ++c) {
            const float value = in[c];
            if (!(value > 0.0f)) {
                out[c] = table[0];
            } else if (value >= 1.0f) {
                out[c] = table[256] + (value - 1.0f);
            } else {
                const float position = value * 256.0f;
                const int k = int(position);
                out[c] = table[k] + (table[k + 1] - table[k]) * (position - float(k));
            }
        }
    });
}

// Colours: brightness, contrast, saturation, each -1 .. 1.
void colours(const Parameters& p, const BandView& v)
{
    const float brightness = p.real(0), contrast = 1.0f + p.real(1), saturation = 1.0f + p.real(2);
    eachPixel(v, [&](const float* in, float* out) {
        float c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = (in[i] + brightness - 0.5f) * contrast + 0.5f;
        const float l = luma(c);
        for (int i = 0; i < 3; ++i)
            out[i] = l + (c[i] - l) * saturation;
    });
}

// Tone mapping: exposure in EV, the luminance that maps to white, and the
// saturation kept. Luminance is compressed by L (1 + L / white^2) / (1 + L);
// the colour is scaled with it, then pulled towards or away from grey.
void tonemap(const Parameters& p, const BandView& v)
{
    const float gain = std::exp2(p.real(0));
    const float inverseWhite2 = 1.0f / (p.real(1) * p.real(1));
    const float saturation = p.real(2);
    eachPixel(v, [&](const float* in, float* out) {
        float c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = std::max(in[i], 0.0f) * gain;
        const float l = luma(c);
        if (!(l > 0.0f)) {
            out[0] = out[1] = out[2] = 0.0f;
            return;
        }
        const float ratio = (1.0f + l * inverseWhite2) / (1.0f + l);
        const float mapped = l * ratio;
        for (int i = 0; i < 3; ++i)
            out[i] = std::max(mapped + (c[i] * ratio - mapped) * saturation, 0.0f);
    });
}

// Gaussian of the radius (sigma = radius / 2) over the three colour
// channels, edges repeated; rows first .. last of the view into `result`.
void gaussian(const BandView& v, int32_t radius, std::vector<float>& result)
{
    const float sigma = float(radius) / 2.0f;
    std::vector<float> weights(size_t(2 * radius + 1));
    float sum = 0.0f;
    for (int32_t k = -radius; k <= radius; ++k)
        sum += weights[size_t(k + radius)] = std::exp(-float(k * k) / (2.0f * sigma * sigma));
    for (float& w : weights)
        w /= sum;

    const size_t rowFloats = size_t(v.width) * 4;
    result.assign(size_t(v.last - v.first + 1) * rowFloats, 0.0f);
    std::vector<float> padded((size_t(v.width) + 2 * size_t(radius)) * 4);
    for (int32_t y = v.first; y <= v.last; ++y) {
        // Vertical pass into the middle of a row padded on both sides.
        float* middle = padded.data() + size_t(radius) * 4;
        std::fill(padded.begin(), padded.end(), 0.0f);
        for (int32_t k = -radius; k <= radius; ++k) {
            const float w = weights[size_t(k + radius)];
            const float* row = v.sourceRow(std::clamp(y + k, 0, v.height - 1));
            for (size_t i = 0; i < rowFloats; ++i)
                middle[i] += w * row[i];
        }
        for (int32_t k = 1; k <= radius; ++k) {
            std::memcpy(middle - 4 * k, middle, 4 * sizeof(float));
            std::memcpy(middle + rowFloats + 4 * size_t(k - 1), middle + rowFloats - 4, 4 * sizeof(float));
        }
        // Horizontal pass.
        float* out = result.data() + size_t(y - v.first) * rowFloats;
        for (int32_t x = 0; x < v.width; ++x) {
            const float* window = padded.data() + size_t(x) * 4;
            float b = 0.0f, g = 0.0f, r = 0.0f;
            for (int32_t k = 0; k <= 2 * radius; ++k) {
                const float w = weights[size_t(k)];
                b += w * window[4 * k];
                g += w * window[4 * k + 1];
                r += w * window[4 * k + 2];
            }
            out[4 * x] = b;
            out[4 * x + 1] = g;
            out[4 * x + 2] = r;
        }
    }
}

// Sharpen: amount, radius, threshold (an unsharp mask).
int32_t sharpenRadius(const Parameters& p) { return p.integer(1); }

void sharpen(const Parameters& p, const BandView& v)
{
    const float amount = p.real(0), threshold = p.real(2);
    thread_local std::vector<float> blurred;
    gaussian(v, p.integer(1), blurred);
    const float* soft = blurred.data();
    eachPixel(v, [&](const float* in, float* out) {
        for (int c = 0; c < 3; ++c) {
            const float detail = in[c] - soft[c];
            out[c] = std::abs(detail) > threshold ? in[c] + amount * detail : in[c];
        }
        soft += 4;
    });
}

// Blur: radius.
int32_t blurRadius(const Parameters& p) { return p.integer(0); }

void blur(const Parameters& p, const BandView& v)
{
    thread_local std::vector<float> blurred;
    gaussian(v, p.integer(0), blurred);
    const float* soft = blurred.data();
    eachPixel(v, [&](const float*, float* out) {
        std::memcpy(out, soft, 3 * sizeof(float));
        soft += 4;
    });
}

// Greyscale: 0 luminance, 1 mean of the channels, 2 lightness (mean of the
// largest and the smallest).
void greyscale(const Parameters& p, const BandView& v)
{
    const int32_t method = p.integer(0);
    eachPixel(v, [&](const float* in, float* out) {
        float grey;
        if (method == 0)
            grey = luma(in);
        else if (method == 1)
            grey = (in[0] + in[1] + in[2]) / 3.0f;
        else
            grey = (std::max({in[0], in[1], in[2]}) + std::min({in[0], in[1], in[2]})) / 2.0f;
        out[0] = out[1] = out[2] = grey;
    });
}

// Sepia: strength, blending the pixel with its brown-toned grey.
void sepia(const Parameters& p, const BandView& v)
{
    const float strength = p.real(0);
    constexpr float tone[3] = {0.70f, 0.95f, 1.10f}; // B, G, R of the toned grey
    eachPixel(v, [&](const float* in, float* out) {
        const float grey = luma(in);
        for (int c = 0; c < 3; ++c)
            out[c] = in[c] + (grey * tone[c] - in[c]) * strength;
    });
}

std::vector<Field> curveFields()
{
    std::vector<Field> fields{{QT_TRANSLATE_NOOP("Effects", "Punkte"), FieldKind::Integer, 2, kCurvePoints, 2, 0}};
    static const char* const labels[kCurvePoints][2] = {
        {QT_TRANSLATE_NOOP("Effects", "Punkt 1 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 1 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 2 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 2 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 3 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 3 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 4 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 4 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 5 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 5 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 6 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 6 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 7 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 7 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 8 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 8 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 9 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 9 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 10 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 10 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 11 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 11 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 12 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 12 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 13 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 13 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 14 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 14 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 15 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 15 Ausgang")},
        {QT_TRANSLATE_NOOP("Effects", "Punkt 16 Eingang"), QT_TRANSLATE_NOOP("Effects", "Punkt 16 Ausgang")}};
    // With two points in use the curve is the identity; the others wait on
    // top of the last one, so raising the count keeps the curve valid.
    for (int i = 0; i < kCurvePoints; ++i) {
        const double x = i == 0 ? 0.0 : 1.0;
        fields.push_back({labels[i][0], FieldKind::Real, 0, 1, x, 3});
        fields.push_back({labels[i][1], FieldKind::Real, 0, 1, x, 3});
    }
    return fields;
}

} // namespace

Parameters::Parameters(size_t fieldCount) : bytes_(4 + 4 * fieldCount, 0)
{
    std::memcpy(bytes_.data(), &kRecordVersion, 4);
}

float Parameters::real(size_t field) const
{
    float v;
    std::memcpy(&v, bytes_.data() + 4 + 4 * field, 4);
    return v;
}

int32_t Parameters::integer(size_t field) const
{
    int32_t v;
    std::memcpy(&v, bytes_.data() + 4 + 4 * field, 4);
    return v;
}

void Parameters::setReal(size_t field, float value) { std::memcpy(bytes_.data() + 4 + 4 * field, &value, 4); }
void Parameters::setInteger(size_t field, int32_t value) { std::memcpy(bytes_.data() + 4 + 4 * field, &value, 4); }

Parameters defaults(const EffectDefinition& effect)
{
    Parameters p(effect.fields.size());
    for (size_t i = 0; i < effect.fields.size(); ++i) {
        if (effect.fields[i].kind == FieldKind::Real)
            p.setReal(i, float(effect.fields[i].initial));
        else
            p.setInteger(i, int32_t(effect.fields[i].initial));
    }
    return p;
}

size_t recordLength(const EffectDefinition& effect) { return 4 + 4 * effect.fields.size(); }

bool validRecord(const EffectDefinition& effect, const uint8_t* bytes, size_t length)
{
    if (!bytes || length != recordLength(effect))
        return false;
    uint32_t version;
    std::memcpy(&version, bytes, 4);
    if (version != kRecordVersion)
        return false;
    Parameters p(effect.fields.size());
    std::memcpy(p.bytes().data(), bytes, length);
    for (size_t i = 0; i < effect.fields.size(); ++i) {
        const Field& f = effect.fields[i];
        // Written as negations so that a NaN fails.
        const double value = f.kind == FieldKind::Real ? double(p.real(i)) : double(p.integer(i));
        if (!(value >= f.minimum && value <= f.maximum))
            return false;
    }
    return effect.consistent(p);
}

// The texts are German; they are shown translated in the context "Effects".
const std::vector<EffectDefinition>& effectDefinitions()
{
    static const std::vector<EffectDefinition> table = {
        {101, QT_TRANSLATE_NOOP("Effects", "Tonwertkorrektur..."), QT_TRANSLATE_NOOP("Effects", "Tonwertkorrektur"),
         {{QT_TRANSLATE_NOOP("Effects", "Schwarzpunkt"), FieldKind::Real, 0, 0.99, 0, 3},
          {QT_TRANSLATE_NOOP("Effects", "Weißpunkt"), FieldKind::Real, 0.01, 1, 1, 3},
          {QT_TRANSLATE_NOOP("Effects", "Gamma"), FieldKind::Real, 0.1, 10, 1, 2}},
         levelsConsistent, noRadius, levels},
        {102, QT_TRANSLATE_NOOP("Effects", "Gradationskurve..."), QT_TRANSLATE_NOOP("Effects", "Gradationskurve"),
         curveFields(), curvesConsistent, noRadius, curves},
        {103, QT_TRANSLATE_NOOP("Effects", "Farben..."), QT_TRANSLATE_NOOP("Effects", "Farben"),
         {{QT_TRANSLATE_NOOP("Effects", "Helligkeit"), FieldKind::Real, -1, 1, 0, 2},
          {QT_TRANSLATE_NOOP("Effects", "Kontrast"), FieldKind::Real, -1, 1, 0, 2},
          {QT_TRANSLATE_NOOP("Effects", "Sättigung"), FieldKind::Real, -1, 1, 0, 2}},
         alwaysConsistent, noRadius, colours},
        {104, QT_TRANSLATE_NOOP("Effects", "Tonemapping..."), QT_TRANSLATE_NOOP("Effects", "Tonemapping"),
         {{QT_TRANSLATE_NOOP("Effects", "Belichtung (EV)"), FieldKind::Real, -8, 8, 0, 2},
          {QT_TRANSLATE_NOOP("Effects", "Weißpunkt"), FieldKind::Real, 1, 1000, 4, 1},
          {QT_TRANSLATE_NOOP("Effects", "Sättigung"), FieldKind::Real, 0, 2, 1, 2}},
         alwaysConsistent, noRadius, tonemap},
        {105, QT_TRANSLATE_NOOP("Effects", "Schärfen..."), QT_TRANSLATE_NOOP("Effects", "Schärfen"),
         {{QT_TRANSLATE_NOOP("Effects", "Stärke"), FieldKind::Real, 0, 5, 1, 2},
          {QT_TRANSLATE_NOOP("Effects", "Radius"), FieldKind::Integer, 1, kMaxRadius, 2, 0},
          {QT_TRANSLATE_NOOP("Effects", "Schwellwert"), FieldKind::Real, 0, 1, 0, 3}},
         alwaysConsistent, sharpenRadius, sharpen},
        {106, QT_TRANSLATE_NOOP("Effects", "Weichzeichnen..."), QT_TRANSLATE_NOOP("Effects", "Weichzeichnen"),
         {{QT_TRANSLATE_NOOP("Effects", "Radius"), FieldKind::Integer, 1, kMaxRadius, 3, 0}}, alwaysConsistent,
         blurRadius, blur},
        {107, QT_TRANSLATE_NOOP("Effects", "Graustufen..."), QT_TRANSLATE_NOOP("Effects", "Graustufen"),
         {{QT_TRANSLATE_NOOP("Effects", "Verfahren (0 Luminanz, 1 Mittelwert, 2 Helligkeit)"), FieldKind::Integer, 0,
           2, 0, 0}},
         alwaysConsistent, noRadius, greyscale},
        {108, QT_TRANSLATE_NOOP("Effects", "Sepia..."), QT_TRANSLATE_NOOP("Effects", "Sepia"),
         {{QT_TRANSLATE_NOOP("Effects", "Stärke"), FieldKind::Real, 0, 1, 1, 2}}, alwaysConsistent, noRadius, sepia},
    };
    return table;
}

} // namespace vdr::fx
