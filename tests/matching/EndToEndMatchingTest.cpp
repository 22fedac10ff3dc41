#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "matching/DescriptorExtractor.h"
#include "matching/FeatureDetector.h"
#include "matching/FeatureMatch.h"
#include "matching/ImageMatch.h"
#include "matching/KeypointSelection.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"
#include "support/RotationFit.h"
#include "support/Sanitizers.h"
#include "support/SphereTexture.h"

namespace {

using korvane::test::Mat3;
using korvane::test::Vec3;
using korvane::test::angleBetweenDegrees;
using korvane::test::fitRotation;

// Views of 400 x 300 in the release run; under AddressSanitizer 320 x 240
// take the same stages on two thirds of the pixels, under ThreadSanitizer,
// where the stages' workers meet in the same way on any size, 256 x 192.
constexpr int32_t width = korvane::test::kThreadSanitized ? 256 : korvane::test::kSanitized ? 320 : 400;
constexpr int32_t height = width * 3 / 4;

Vec3 normalised(const vdr::Vector4& v)
{
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / n, v[1] / n, v[2] / n};
}

using korvane::test::SphereTexture;

vdr::InputImage* makeView(const SphereTexture& texture, double yaw, double pitch, double roll,
                          std::unique_ptr<vdr::GreyImage>& grey)
{
    auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(width, height, vdr::kPixelRgba8));
    image->geometry.fieldOfView = 60.0;
    image->geometry.yaw = yaw;
    image->geometry.pitch = pitch;
    image->geometry.roll = roll;
    grey = std::make_unique<vdr::GreyImage>(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const Vec3 d = normalised(image->geometry.mapPoint(*image->image, x - (width - 1) * 0.5, y - (height - 1) * 0.5));
            grey->row(y)[x] = static_cast<uint8_t>(texture(d) + 0.5);
        }
    return image;
}

} // namespace

TEST(EndToEndMatching, ControlPointsImplyTheTrueRelativeRotation)
{
    const SphereTexture texture(3);
    std::unique_ptr<vdr::GreyImage> grey1, grey2;
    vdr::InputImages images;
    images.append(makeView(texture, 0.0, 0.0, 0.0, grey1));
    images.append(makeView(texture, 18.0, 4.0, 3.0, grey2));

    vdr::_REGISTRATION_CONFIG config;
    config.setDefaults();
    // The stages of the multi-row pipeline in their order, on full-size grey images.
    const vdr::GreyImage* greys[2] = {grey1.get(), grey2.get()};
    for (int i = 0; i < 2; ++i) {
        vdr::InputImage& image = *images[static_cast<size_t>(i)];
        vdr::FeatureDetector detector(greys[i], vdr::FeatureDetectorSettings::fromConfig(config), nullptr);
        detector.detect(image.keypoints, {0, 0, width, height});
        vdr::filterKeypointsToImageCircle(image.keypoints, &image.geometry, width, height);
        vdr::markMaskedKeypoints(image.keypoints, nullptr, width, height, false);
        detector.selectKeypoints(image.keypoints, config);
        vdr::DescriptorExtractor extractor(detector.pyramid.get());
        extractor.compute(image.keypoints, nullptr);
        image.keypoints.valid = true;
        ASSERT_GT(image.keypoints.keypoints.size(), 50u) << "image " << i;
    }
    vdr::KvMatching::FeatureMatch neighbours(&config);
    neighbours.findNeighbours(images, nullptr, 0, nullptr, nullptr);
    vdr::KvMatching::ImageMatch match;
    match.images = &images;
    match.matchImages(nullptr, nullptr, config.maxPairControlPoints, false, config, nullptr, nullptr);
    ASSERT_EQ(match.pairs.size(), 1u);
    const vdr::MatchingImgPair& pair = *match.pairs[0];
    ASSERT_GE(pair.controlPoints.size(), 10u);

    // Rays in each camera's own frame come from an unrotated geometry.
    vdr::CameraGeometry camera;
    camera.fieldOfView = 60.0;
    const vdr::PanoImage& size = *images[0]->image;
    auto ray = [&](double x, double y) { return normalised(camera.mapPoint(size, x - (width - 1) * 0.5, y - (height - 1) * 0.5)); };
    std::vector<Vec3> r1, r2;
    for (const vdr::ControlPoint& p : pair.controlPoints) {
        r1.push_back(ray(p.x1, p.y1));
        r2.push_back(ray(p.x2, p.y2));
    }
    const Mat3 fitted = fitRotation(r1, r2);

    // The truth from the geometries: camera rays against world directions.
    std::vector<Vec3> c1, w1, c2, w2;
    for (int32_t y = 0; y < height; y += height / 10)
        for (int32_t x = 0; x < width; x += width / 10) {
            c1.push_back(ray(x, y));
            w1.push_back(normalised(images[0]->geometry.mapPoint(size, x - (width - 1) * 0.5, y - (height - 1) * 0.5)));
            c2.push_back(ray(x, y));
            w2.push_back(normalised(images[1]->geometry.mapPoint(size, x - (width - 1) * 0.5, y - (height - 1) * 0.5)));
        }
    const Mat3 toWorld1 = fitRotation(c1, w1), toWorld2 = fitRotation(c2, w2);
    Mat3 truth{}; // camera 1 -> camera 2: R2^T R1
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                truth[i][j] += toWorld2[k][i] * toWorld1[k][j];
    const double error = angleBetweenDegrees(fitted, truth);
    EXPECT_LT(error, 0.1) << pair.controlPoints.size() << " control points";
    RecordProperty("degrees", std::to_string(error));
    RecordProperty("controlPoints", std::to_string(pair.controlPoints.size()));
    EXPECT_GT(angleBetweenDegrees(truth, Mat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}), 15.0) << "the views really differ";
}
