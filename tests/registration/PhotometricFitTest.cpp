#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "registration/Jacobi.h"
#include "registration/LevenbergMarquardt.h"
#include "registration/PhotometricFit.h"
#include "registration/ResponseCurve.h"
#include "render/ImageOverlap.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace photometricfittest {

namespace {

using namespace vdr;
using namespace vdr::KvRegistration;

TEST(PhotometricFit, StageLists)
{
    struct Case {
        bool keepResponse, fitWhiteBalance, holdExposures;
        size_t count;
    } cases[] = {{true, false, false, 2}, {false, false, false, 5}, {true, true, false, 3},
                 {false, true, false, 6}, {false, false, true, 2}, {false, true, true, 3},
                 {true, false, true, 2}};
    for (const Case& c : cases) {
        const auto stages = photometricStages(true, false, c.keepResponse, c.fitWhiteBalance, c.holdExposures);
        ASSERT_EQ(stages.size(), c.count) << c.keepResponse << c.fitWhiteBalance << c.holdExposures;
        if (c.holdExposures && !c.keepResponse) {
            EXPECT_TRUE(stages[0].globalOnly && stages[1].globalOnly) << "held exposures are no parameter";
            EXPECT_FALSE(stages[0].keepResponse);
        } else if (!c.keepResponse) {
            EXPECT_TRUE(stages[1].globalOnly);
            EXPECT_FALSE(stages[1].keepResponse);
            EXPECT_FALSE(stages[0].globalOnly);
        }
        if (c.fitWhiteBalance) {
            EXPECT_TRUE(stages.back().perChannel);
            EXPECT_TRUE(stages.back().useKnownVignetting) << "white balance stage keeps the fitted vignetting";
            EXPECT_STREQ(stages.back().afterFormat, "RMSER (WhiteBalance): %.4f");
        }
    }
}

OverlapSample sample(int a, int b, float va, float vb, double ra = 0.3, double rb = 0.3)
{
    OverlapSample s;
    s.imageA = a;
    s.imageB = b;
    s.radiusA = ra;
    s.radiusB = rb;
    for (int c = 0; c < 3; ++c) {
        s.colourA[c] = va;
        s.colourB[c] = vb;
    }
    s.colourA[3] = s.colourB[3] = 1.0f;
    return s;
}

TEST(PhotometricFit, ParameterLayoutAndBounds)
{
    std::vector<PhotometricImageParams> images(3);
    images[0].fixed = true;
    std::vector<OverlapSample> samples = {sample(0, 1, 0.4f, 0.5f), sample(1, 2, 0.3f, 0.6f)};
    MinimizeExposureTask task(3, images.data(), samples.data(), 2, false, true, false, false, true);
    EXPECT_EQ(task.globalParameterCount, 8);
    EXPECT_EQ(task.parameterCount(), 8 + 2 * 3);
    EXPECT_EQ(task.imageParameter[0], -1);
    EXPECT_EQ(task.imageParameter[1], 8);
    EXPECT_EQ(task.imageParameter[2], 11);
    const int n = task.parameterCount();
    std::vector<double> lo(static_cast<size_t>(n)), hi(static_cast<size_t>(n)), rel(static_cast<size_t>(n));
    task.parameterBounds(lo.data(), hi.data(), rel.data());
    EXPECT_EQ(lo[0], -2.0);
    EXPECT_EQ(hi[2], 2.0);
    EXPECT_EQ(lo[3], 1.5);
    EXPECT_EQ(hi[3], 5.5);
    EXPECT_EQ(lo[7], -0.175);
    EXPECT_EQ(lo[8], 0.03125);
    EXPECT_EQ(hi[8], 32.0);
    EXPECT_EQ(lo[9], 0.25);
    EXPECT_EQ(hi[10], 4.0);
    for (double r : rel)
        EXPECT_EQ(r, -1.0);
    EXPECT_EQ(task.parameters[3], 3.55);
    EXPECT_EQ(task.parameters[6], 0.1) << "fit start differs from the reset values";
    // Only float samples: the response is never a parameter.
    for (auto& s : samples)
        s.floatA = s.floatB = 1;
    MinimizeExposureTask floats(3, images.data(), samples.data(), 2, true, false, false, false, false);
    EXPECT_EQ(floats.parameterCount(), 0);
}

TEST(PhotometricFit, InvalidSampleHasZeroResidual)
{
    std::vector<PhotometricImageParams> images(2);
    std::vector<OverlapSample> samples = {sample(0, 1, 0.005f, 0.5f)};
    samples[0].floatA = samples[0].floatB = 1;  // linear values as given
    MinimizeExposureTask task(2, images.data(), samples.data(), 1, false, false, false, true, false);
    std::vector<double> r(1, 7.0);
    task.evaluate(task.parameters.data(), r.data(), -1, -1, nullptr);
    EXPECT_EQ(r[0], 0.0);
}

TEST(PhotometricFit, NormalizeExposuresFromMetadata)
{
    std::vector<PhotometricImageParams> images(3);
    images[0].metadataExposureValue = 10.0;
    images[1].metadataExposureValue = 12.0;
    normalizeExposures(images.data(), 3);
    EXPECT_FLOAT_EQ(images[0].exposure, 2.0f);
    EXPECT_FLOAT_EQ(images[1].exposure, 0.5f);
    EXPECT_FLOAT_EQ(images[2].exposure, 1.0f);
}

// A curve of 1,024 samples read at y (0..1) between its samples.
double curveAt(const std::vector<float>& curve, double y)
{
    const double p = std::clamp(y, 0.0, 1.0) * 1023.0;
    const size_t i = std::min(static_cast<size_t>(p), size_t(1022));
    return curve[i] + (curve[i + 1] - curve[i]) * (p - double(i));
}

// The system's own response model, by default at the fit's start
// coefficients: its linearising curve and its inverse.
struct ModelResponse {
    std::array<double, 5> coefficients{3.55, -0.6, 0.17, 0.1, -0.03};
    std::vector<float> lin = std::vector<float>(1024), resp = std::vector<float>(1024);
    ModelResponse() { build(); }
    explicit ModelResponse(const double* fitted)
    {
        std::copy(fitted, fitted + 5, coefficients.begin());
        build();
    }
    void build()
    {
        responseCurve(lin.data(), coefficients.data());
        inverseResponseCurve(lin.data(), resp.data(), coefficients.data());
    }
    float toPixel(double linear) const { return static_cast<float>(curveAt(resp, linear)); }
    void setOn(std::vector<PhotometricImageParams>& images) const
    {
        for (auto& image : images)
            std::copy(coefficients.begin(), coefficients.end(), image.responseCoefficients);
    }
};

// Exposures 1, 2, 0.5 and a known vignetting, pixel values made with the
// system's own response model: the fit recovers the exposures within 1 %.
TEST(PhotometricFit, RecoversExposuresWithKnownVignetting)
{
    const ModelResponse model;
    const double exposure[3] = {1.0, 2.0, 0.5};
    const float v[3] = {0.0f, 0.05f, -0.3f};
    auto vignetting = [&](double r) {
        const double r2 = r * r;
        return ((r2 * v[0] + v[1]) * r2 + v[2]) * r2 + 1.0;
    };
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<OverlapSample> samples;
    const int pairs[][2] = {{0, 1}, {1, 2}, {0, 2}};
    for (const auto& p : pairs)
        for (int k = 0; k < 300; ++k) {
            const double scene = 0.03 + 0.2 * unit(rng);
            const double ra = unit(rng), rb = unit(rng);
            const double la = scene * exposure[p[0]] * vignetting(ra);
            const double lb = scene * exposure[p[1]] * vignetting(rb);
            samples.push_back(sample(p[0], p[1], model.toPixel(la), model.toPixel(lb), ra, rb));
        }
    std::vector<PhotometricImageParams> images(3);
    model.setOn(images);
    images[0].fixed = true;
    images[0].vignettingEnabled = true;
    for (int q = 0; q < 3; ++q)
        images[0].vignetting[q] = v[q];
    optimizePhotometric(samples.data(), static_cast<int32_t>(samples.size()), images.data(), 3, true, true, true,
                        false, false, nullptr, {});
    EXPECT_EQ(images[0].exposure, 1.0f) << "the reference keeps its exposure";
    EXPECT_NEAR(images[1].exposure, 2.0, 0.02);
    EXPECT_NEAR(images[2].exposure, 0.5, 0.005);
    EXPECT_TRUE(images[1].vignettingEnabled);
}

// Colour samples of three views of one stack shot at EV -2, 0 and +2
// (exposure factors 0.25, 1 and 4): `shown(linear)` gives a camera's value,
// `scene(u)` sample u's linear B, G, R.
template <class Shown, class Scene>
std::vector<OverlapSample> bracketSamples(Shown&& shown, Scene&& scene)
{
    const double exposure[3] = {0.25, 1.0, 4.0};
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<OverlapSample> samples;
    const int pairs[][2] = {{0, 1}, {1, 2}, {0, 2}};
    for (const auto& p : pairs)
        for (int k = 0; k < 400; ++k) {
            const std::array<double, 3> colour = scene(unit(rng));
            OverlapSample s = sample(p[0], p[1], 0.0f, 0.0f);
            for (int c = 0; c < 3; ++c) {
                s.colourA[c] = shown(colour[size_t(c)] * exposure[p[0]]);
                s.colourB[c] = shown(colour[size_t(c)] * exposure[p[1]]);
            }
            samples.push_back(s);
        }
    return samples;
}

std::vector<PhotometricImageParams> bracketRecords()
{
    std::vector<PhotometricImageParams> images(3);
    const double values[3] = {14.0, 12.0, 10.0};
    for (int i = 0; i < 3; ++i)
        images[size_t(i)].metadataExposureValue = values[i];
    images[1].fixed = true;
    return images;
}

// Overlap samples cannot tell a steeper response from exposures further
// apart. Held at the ratios their exposure values give, the brackets leave
// the response to be found: the dark frame's sky brought up by its gain
// shows the middle frame's level, where a free fit moved the brackets'
// exposures and missed that level by more than a percent.
TEST(PhotometricFit, BracketsKeepTheirExposureValuesWhileTheResponseIsFitted)
{
    const std::vector<OverlapSample> samples = bracketSamples(
        [](double linear) { return static_cast<float>(std::pow(std::min(linear, 1.0), 1.0 / 2.2)); },
        [](double u) {
            const double grey = 0.005 + 0.6 * u;
            return std::array<double, 3>{grey * 1.2, grey, grey * 0.8};
        });
    std::vector<PhotometricImageParams> images = bracketRecords();
    optimizePhotometric(samples.data(), static_cast<int32_t>(samples.size()), images.data(), 3, false, false, false,
                        false, true, nullptr, {});
    EXPECT_FLOAT_EQ(images[0].exposure, 0.25f);
    EXPECT_FLOAT_EQ(images[2].exposure, 4.0f);
    const ModelResponse fitted(images[0].responseCoefficients);
    for (const double sky : {0.55, 0.7, 0.8}) {
        const double dark = std::pow(0.25 * std::pow(sky, 2.2), 1.0 / 2.2);
        const double lifted =
            fitted.toPixel(curveAt(fitted.lin, dark) * double(images[1].exposure / images[0].exposure));
        EXPECT_NEAR(lifted, sky, 0.01 * sky) << "the middle frame's level " << sky;
    }
}

// The bright frame's blue clips over a blue scene, and compression lowers
// the clipped values below white. Those samples say nothing of its gains:
// the white-balance stage, which fits the exposures again, keeps the bright
// frame's exposure and blue gain where its unclipped channels put them (a
// stage that took the clipped values in set its blue gain near 0.8).
TEST(PhotometricFit, AClippedChannelLeavesTheWhiteBalanceAlone)
{
    const ModelResponse model;
    const std::vector<OverlapSample> samples = bracketSamples(
        [&](double linear) { return linear >= 1.0 ? 0.96f : model.toPixel(linear); },
        [](double u) {
            const double grey = 0.01 + 0.3 * u;
            return std::array<double, 3>{grey * 2.5, grey, grey * 0.7};
        });
    std::vector<PhotometricImageParams> images = bracketRecords();
    model.setOn(images);
    optimizePhotometric(samples.data(), static_cast<int32_t>(samples.size()), images.data(), 3, false, false, true,
                        true, false, nullptr, {});
    ASSERT_TRUE(images[2].whiteBalanceEnabled);
    EXPECT_NEAR(images[2].exposure, 4.0, 0.04);
    EXPECT_NEAR(images[2].whiteBalance[2], 1.0, 0.01) << "blue";
    EXPECT_NEAR(images[2].whiteBalance[0], 1.0, 0.01) << "red";
    EXPECT_NEAR(images[0].exposure, 0.25, 0.0025);
    EXPECT_NEAR(images[0].whiteBalance[2], 1.0, 0.01) << "the dark frame's blue";
}

// The same task evaluated column by column, as every task without row
// passes is.
class ColumnPassTask : public MinimizeExposureTask {
public:
    using MinimizeExposureTask::MinimizeExposureTask;
    bool evaluatesRows() const override { return false; }
};

// Four images in a ring of overlaps, 8-bit samples over the whole range with
// noise, so that some residuals pass the loss's bend.
std::vector<OverlapSample> ringSamples()
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double exposure[4] = {1.0, 1.4, 0.7, 1.1};
    std::vector<OverlapSample> samples;
    for (int a = 0; a < 4; ++a) {
        const int b = (a + 1) % 4;
        for (int k = 0; k < 150; ++k) {
            const double scene = 0.05 + 0.6 * unit(rng);
            const float va = static_cast<float>(std::min(0.98, scene * exposure[a] + 0.02 * unit(rng)));
            const float vb = static_cast<float>(std::min(0.98, scene * exposure[b] + 0.02 * unit(rng)));
            OverlapSample s = sample(std::min(a, b), std::max(a, b), va, vb, unit(rng), unit(rng));
            s.colourA[0] *= 0.9f;
            s.colourB[2] *= 1.05f;
            samples.push_back(s);
        }
    }
    return samples;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// A row pass gives the residuals, Jacobian, gradient, cost and column scales
// of the column pass bit for bit, with and without the robust loss, for the
// parameter layouts of every stage; a whole minimisation then ends on the
// same parameters.
TEST(PhotometricFit, RowPassesGiveTheColumnPassBits)
{
    const std::vector<OverlapSample> samples = ringSamples();
    const int32_t m = static_cast<int32_t>(samples.size());
    struct Case {
        const char* name;
        bool globalOnly, fitVignetting, keepResponse, perChannel;
    };
    const Case cases[] = {{"exposures and vignetting", false, true, true, false},
                          {"response and vignetting", true, true, false, false},
                          {"exposures and response", false, false, false, false},
                          {"white balance", false, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PhotometricImageParams> images(4);
        images[0].fixed = true;
        images[0].vignettingEnabled = true;
        MinimizeExposureTask rows(4, images.data(), samples.data(), m, c.globalOnly, c.fitVignetting, false,
                                  c.keepResponse, c.perChannel);
        ColumnPassTask columns(4, images.data(), samples.data(), m, c.globalOnly, c.fitVignetting, false,
                               c.keepResponse, c.perChannel);
        ASSERT_GE(rows.parameterCount(), 5);
        ASSERT_TRUE(rows.sparsity());
        const size_t n = static_cast<size_t>(rows.parameterCount());
        // Away from the start, where every image looks alike.
        for (size_t j = 0; j < n; ++j)
            rows.parameters[j] = columns.parameters[j] = rows.parameters[j] * (1.0 + 0.01 * double(j % 3));
        for (bool robust : {true, false}) {
            struct Result {
                std::vector<double> residuals, gradient, values, scales;
                double cost = 0.0;
            };
            auto evaluate = [&](MinimizeTask& task) {
                JacobiWorkspace workspace(task);
                workspace.loss.delta = 1.0;
                workspace.loss.deltaSquared = 1.0;
                Result r;
                workspace.columnScales = &r.scales;
                JacobianStorage storage;
                storage.prepare(task, true);
                r.residuals.assign(static_cast<size_t>(m), 0.0);
                r.gradient.assign(n, 0.0);
                Jacobi::evaluateTask(workspace, task.parameters.data(), r.residuals.data(), r.gradient.data(),
                                     &storage, &r.cost, true, robust, true);
                r.values = storage.matrix.values;
                EXPECT_EQ(storage.rows.empty(), !task.evaluatesRows());
                return r;
            };
            const Result byRows = evaluate(rows);
            const Result byColumns = evaluate(columns);
            EXPECT_TRUE(sameBits(byRows.residuals, byColumns.residuals)) << robust;
            EXPECT_TRUE(sameBits(byRows.values, byColumns.values)) << robust;
            EXPECT_TRUE(sameBits(byRows.gradient, byColumns.gradient)) << robust;
            EXPECT_TRUE(sameBits(byRows.scales, byColumns.scales)) << robust;
            EXPECT_EQ(std::memcmp(&byRows.cost, &byColumns.cost, sizeof(double)), 0) << robust;
            EXPECT_GT(byRows.cost, 0.0);
        }
        LMOptions options;
        int32_t status = 0;
        minimizeLM(rows, options, status, nullptr, {});
        minimizeLM(columns, options, status, nullptr, {});
        EXPECT_TRUE(sameBits(rows.parameters, columns.parameters));
    }
}

} // namespace

} // namespace photometricfittest
