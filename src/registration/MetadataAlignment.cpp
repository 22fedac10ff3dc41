#include "registration/MetadataAlignment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/PanoImage.h"
#include "io/ImagePluginHost.h"
#include "io/XmpReaders.h"
#include "panorama/InputImage.h"
#include "registration/GridAlign.h"
#include "registration/InitialArrangement.h"
#include "registration/LevenbergMarquardt.h"
#include "render/MatrixOps.h"
#include "render/ViewGeometry.h"

namespace vdr {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The image's XMP text: the stored packet, else the one in its source file.
std::wstring xmpText(const InputImage& image, const MetadataReader& reader)
{
    if (!image.metadata.text.empty())
        return image.metadata.text;
    std::wstring xmp;
    if (!reader.readXmp || !reader.readXmp(sourcePath(image), xmp))
        return {};
    return xmp;
}

struct Attitude {
    double yaw = 0.0, pitch = 0.0, roll = 0.0;
};

bool attitudeOf(InputImage& image, const MetadataReader& reader, Attitude& out)
{
    const std::wstring text = xmpText(image, reader);
    if (text.empty() || !reader.readAttitude)
        return false;
    return reader.readAttitude(text, out.yaw, out.pitch, out.roll);
}

void dropLargeText(InputImage& image)
{
    if (image.metadata.text.size() > largeMetadataText) {
        image.metadata.text.clear();
        image.metadata.text.shrink_to_fit();
    }
}

Vector4 centreDirection(const InputImage& image)
{
    const tbaseImageProperties* size = orientationSize(image);
    Vector4 v{0.0, 0.0, 1.0, 0.0};
    if (size)
        v = image.geometry.mapPoint(*size, 0.0, 0.0);
    normalize3(v.data());
    v[3] = 0.0;
    return v;
}

} // namespace

MetadataReader::MetadataReader()
    : readXmp([](const std::wstring& path, std::wstring& xmp) {
          const ImagePluginHost* host = imagePluginHost();
          if (!host) {
              xmp.clear();
              return false;
          }
          return host->readXmp(path, xmp);
      }),
      readAttitude(readDroneAttitude)
{
}

int32_t metadataListHash(const InputImages& images)
{
    uint64_t hash = 14695981039346656037ull;
    auto addByte = [&](uint8_t b) {
        hash ^= b;
        hash *= 1099511628211ull;
    };
    auto addUnit = [&](char16_t u) {
        addByte(static_cast<uint8_t>(u & 0xFF));
        addByte(static_cast<uint8_t>(u >> 8));
    };
    for (const InputImage* image : images) {
        if (!image)
            continue;
        for (wchar_t ch : sourcePath(*image)) {
            const uint32_t c = static_cast<uint32_t>(ch);
            if (c >= 0x10000 && c <= 0x10FFFF) {
                addUnit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                addUnit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                addUnit(static_cast<char16_t>(c));
            }
        }
    }
    return static_cast<int32_t>(static_cast<uint32_t>(hash & 0xFFFFFFFFu));
}

bool hasOrientationMetadata(MetadataOrGridAlign& grid, InputImages& images, const MetadataReader& reader)
{
    const int32_t key = metadataListHash(images);
    if (key == grid.metadataHash)
        return grid.metadataResult;
    grid.metadataHash = key;
    grid.metadataResult = true;
    for (InputImage* image : images) {
        if (!image) {
            grid.metadataResult = false;
            break;
        }
        Attitude a;
        const bool found = attitudeOf(*image, reader, a);
        dropLargeText(*image);
        if (!found) {
            grid.metadataResult = false;
            break;
        }
    }
    return grid.metadataResult;
}

namespace KvRegistration {

MinimizeMetadataAlign::MinimizeMetadataAlign(const Vector4* metadata, const Vector4* current, int32_t count)
    : metadataDirections(metadata), currentDirections(current), scratch(static_cast<size_t>(std::max(count, 0)))
{
    parameters.assign(3, 0.1);
    residualCount = std::max(count, 0);
}

void MinimizeMetadataAlign::evaluate(const double* x, double* residuals, int32_t, int32_t, const int32_t*)
{
    const double zero[3] = {0.0, 0.0, 0.0};
    const Matrix4 r = orientationTransform(zero, x[0] * kDegree, x[1] * kDegree, x[2] * kDegree);
    for (int32_t i = 0; i < residualCount; ++i) {
        double v[4];
        mat4MulVec4(r.data(), v, currentDirections[i].data());
        const double* m = metadataDirections[i].data();
        const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        const double lm = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        const double c = lv > 0.0 && lm > 0.0 ? (v[0] * m[0] + v[1] * m[1] + v[2] * m[2]) / (lv * lm) : 1.0;
        residuals[i] = std::acos(std::clamp(c, -1.0, 1.0));
    }
}

bool MinimizeMetadataAlign::align(MetadataOrGridAlign& grid, InputImages& allImages, InputImages& arranged,
                                  const MetadataReader& reader)
{
    if (!hasOrientationMetadata(grid, allImages, reader))
        return false;
    InputImage* firstArranged = arranged.empty() ? nullptr : arranged.front();

    if (arranged.size() >= 3) {
        const int32_t n = static_cast<int32_t>(arranged.size());
        std::vector<Vector4> current(static_cast<size_t>(n)), metadata(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            InputImage* image = arranged[static_cast<size_t>(i)];
            if (!image) {
                current[static_cast<size_t>(i)] = metadata[static_cast<size_t>(i)] = {0.0, 0.0, 1.0, 0.0};
                continue;
            }
            current[static_cast<size_t>(i)] = centreDirection(*image);
            metadata[static_cast<size_t>(i)] = current[static_cast<size_t>(i)];
            Attitude a;
            if (attitudeOf(*image, reader, a)) {
                CameraGeometry& g = image->geometry;
                const double saved[3] = {g.yaw, g.pitch, g.roll};
                g.yaw = a.yaw;
                g.pitch = a.pitch;
                g.roll = a.roll;
                metadata[static_cast<size_t>(i)] = centreDirection(*image);
                g.yaw = saved[0];
                g.pitch = saved[1];
                g.roll = saved[2];
            }
            dropLargeText(*image);
        }
        MinimizeMetadataAlign task(metadata.data(), current.data(), n);
        LMOptions options;
        options.maxIterations = 50;
        options.robustLoss = false;
        int32_t status = 0;
        minimizeLM(task, options, status, nullptr, {});
        const double zero[3] = {0.0, 0.0, 0.0};
        const Matrix4 r = orientationTransform(zero, task.parameters[0] * kDegree, task.parameters[1] * kDegree,
                                               task.parameters[2] * kDegree);
        InitialArrangement(arranged, allImages).applyRotation(r);
    }

    for (size_t k = 0; k < allImages.size(); ++k) {
        InputImage* image = allImages[k];
        if (!image || arranged.indexOf(image) >= 0)
            continue;
        Attitude a;
        if (!attitudeOf(*image, reader, a)) {
            grid.metadataResult = false;
            grid.metadataApplied = true;
            return true;
        }
        dropLargeText(*image);
        CameraGeometry& g = image->geometry;
        g.yaw = a.yaw;
        g.pitch = a.pitch;
        g.roll = a.roll;
        normalizeAnglesDeg(g.yaw, g.pitch, g.roll);
        if (firstArranged) {
            g.fieldOfView = firstArranged->geometry.fieldOfView;
            image->copyDistortionFrom(firstArranged);
        }
        arranged.append(image);
    }
    grid.metadataApplied = true;
    return true;
}

} // namespace KvRegistration

} // namespace vdr
