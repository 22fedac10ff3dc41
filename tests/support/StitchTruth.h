#pragma once

// Checks of a stitch against the scene its views were rendered from: the
// fitted orientations against the true ones after the one rotation between
// the panorama's frame and the scene's, and the rendered spherical result
// against the scene seen in the panorama's frame; with the pieces other
// measures of a result use too: a result pixel's direction in the scene,
// the kept picture and the per-channel gain-and-offset fit.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "panorama/PanoramaBase.h"
#include "support/PinholeViews.h"
#include "support/RotationFit.h"

// Last: Qt's keyword macros must not reach the kernel headers.
#include <QImage>

namespace korvane::test {

inline Mat3 rotationMatrix(const PinholeView& v)
{
    double r[9];
    rotation(v, r);
    Mat3 m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[size_t(i)][size_t(j)] = r[3 * i + j];
    return m;
}

struct OrientationError {
    double rmsDegrees = 0.0;
    double maxDegrees = 0.0;
    Mat3 global{}; // the panorama's frame to the scene's
};

// The estimated orientations (field of view unused) against the true ones,
// view by view.
inline OrientationError compareOrientations(const std::vector<PinholeView>& estimated,
                                            const std::vector<PinholeView>& truth)
{
    std::vector<Vec3> estimatedAxes, truthAxes;
    std::vector<Mat3> est, tru;
    for (size_t k = 0; k < truth.size(); ++k) {
        est.push_back(rotationMatrix(estimated[k]));
        tru.push_back(rotationMatrix(truth[k]));
        for (size_t axis = 0; axis < 3; ++axis) {
            estimatedAxes.push_back({est[k][0][axis], est[k][1][axis], est[k][2][axis]});
            truthAxes.push_back({tru[k][0][axis], tru[k][1][axis], tru[k][2][axis]});
        }
    }
    OrientationError o;
    o.global = fitRotation(estimatedAxes, truthAxes);
    double sum = 0.0;
    for (size_t k = 0; k < truth.size(); ++k) {
        Mat3 moved{};
        for (size_t i = 0; i < 3; ++i)
            for (size_t j = 0; j < 3; ++j)
                for (size_t m = 0; m < 3; ++m)
                    moved[i][j] += o.global[i][m] * est[k][m][j];
        const double a = angleBetweenDegrees(moved, tru[k]);
        sum += a * a;
        o.maxDegrees = std::max(o.maxDegrees, a);
    }
    o.rmsDegrees = truth.empty() ? 0.0 : std::sqrt(sum / double(truth.size()));
    return o;
}

inline double srgbToLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

inline double linearToSrgb(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

// The scene's linear B, G, R in a direction of its own frame; false where
// the scene has nothing to compare with.
using SceneColour = std::function<bool(const Vec3&, std::array<double, 3>&)>;

// The scene frame's direction of pixel (x, y) of a w x h spherical result
// over the angle section e (degrees; a copy, the section record is packed),
// `global` taking the panorama's frame to the scene's. The render's pixels
// are square: rows step by the columns' angle from the section's top, and
// the height, a whole number of rows, ends up to a row short of the
// section's bottom.
inline Vec3 sceneDirection(const double* e, int32_t w, int32_t, int32_t x, int32_t y, const Mat3& global)
{
    const double step = (e[1] - e[0]) / w;
    const double yaw = (e[0] + (x + 0.5) * step) * pinholeDegree;
    const double tilt = (e[2] + (y + 0.5) * step) * pinholeDegree;
    const Vec3 dEst{std::sin(yaw) * std::cos(tilt), std::sin(tilt), std::cos(yaw) * std::cos(tilt)};
    Vec3 d{};
    for (size_t i = 0; i < 3; ++i)
        d[i] = global[i][0] * dEst[0] + global[i][1] * dEst[1] + global[i][2] * dEst[2];
    return d;
}

// The picture of a result, kept as KORVANE_TEST_PNG_DIR/png when that
// variable names a folder.
inline void keepPicture(const QImage& image, const char* png)
{
    if (const char* folder = std::getenv("KORVANE_TEST_PNG_DIR"))
        image.save(QString::fromStdString(std::string(folder) + "/" + png));
}

// One channel of result samples (value, truth) against the scene: the
// means, the least-squares line truth ~ gain x value + offset, and the
// squared errors without and with that line.
struct ChannelFit {
    double meanValue = 0, meanTruth = 0, gain = 1, offset = 0, squared = 0, squaredFitted = 0;
};
template <class Sample>
ChannelFit fitChannel(const std::vector<Sample>& samples, int c)
{
    ChannelFit fit;
    double sv = 0, st = 0, svv = 0, svt = 0;
    for (const Sample& s : samples) {
        sv += s.value[c];
        st += s.truth[c];
        svv += s.value[c] * s.value[c];
        svt += s.value[c] * s.truth[c];
        fit.squared += (s.value[c] - s.truth[c]) * (s.value[c] - s.truth[c]);
    }
    const double n = double(samples.size());
    fit.meanValue = sv / n;
    fit.meanTruth = st / n;
    fit.gain = (n * svt - sv * st) / (n * svv - sv * sv);
    fit.offset = (st - fit.gain * sv) / n;
    for (const Sample& s : samples) {
        const double r = fit.gain * s.value[c] + fit.offset - s.truth[c];
        fit.squaredFitted += r * r;
    }
    return fit;
}

// PSNR (peak 1, linear light) of the covered pixels of a spherical result
// of half-float B, G, R, A against the scene in the panorama's frame and
// range, after one gain and one offset per channel (the panorama's exposure
// is its own; no such match takes out a step between the views). 0 when
// under a quarter of the pixels could be compared. The result's picture is
// kept as png (keepPicture).
inline double psnrAgainstScene(vdr::StreamImage& result, const vdr::tFOVSection& range, const Mat3& global,
                               const SceneColour& scene, const char* png)
{
    const int32_t w = result.getWidth(), h = result.getHeight();
    const double e[4] = {range.extent[0], range.extent[1], range.extent[2], range.extent[3]};
    struct Sample {
        double value[3], truth[3];
    };
    std::vector<Sample> samples;
    QImage image(w, h, QImage::Format_RGB32);
    for (int32_t y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const vdr::half*>(result.lockRow(y, true, 0));
        for (int32_t x = 0; x < w; ++x) {
            const vdr::half* px = row + 4 * x;
            float v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = vdr::halfToFloatTable(px[c].bits);
            image.setPixel(x, y,
                           qRgb(int(255 * linearToSrgb(v[2])), int(255 * linearToSrgb(v[1])),
                                int(255 * linearToSrgb(v[0]))));
            if (!(v[3] > 0.99f))
                continue;
            std::array<double, 3> t{};
            if (scene(sceneDirection(e, w, h, x, y, global), t))
                samples.push_back({{v[0], v[1], v[2]}, {t[0], t[1], t[2]}});
        }
        result.unlockRow(y);
    }
    keepPicture(image, png);
    if (samples.size() < size_t(w) * size_t(h) / 4)
        return 0.0;
    double squared = 0.0;
    for (int c = 0; c < 3; ++c)
        squared += fitChannel(samples, c).squaredFitted;
    const double mse = squared / (3.0 * double(samples.size()));
    return 10.0 * std::log10(1.0 / mse);
}

} // namespace korvane::test
