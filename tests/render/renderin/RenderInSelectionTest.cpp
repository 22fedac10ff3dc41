// Kernel selection and the render path: render types, weight modes, pixel
// types, borrowed HDR kernels, the weight-mode-3 guard and the release of
// finished inputs.

#include <gtest/gtest.h>

#include "RenderInTestSupport.h"
#include "render/renderin/RenderInSelectors.h"

using namespace renderintest;
using vdr::RenderInKernel;
using vdr::selectRenderInKernel;

namespace {

RenderInKernel pick(int32_t source, int32_t dest, bool correct, bool range15, bool background, bool opaque,
                    bool fade, int32_t weightMode)
{
    RenderInKernel k = nullptr;
    selectRenderInKernel(&k, source, dest, correct, range15, background, opaque, fade, weightMode);
    return k;
}

TEST(RenderInSelection, PlainKernelCopiesAnRgba8SampleUnchanged)
{
    Rgba8Scene scene;
    const uint8_t px[4] = {10, 20, 30, 0};
    scene.samples.set(0, px);
    scene.context.blendMode = vdr::blendReplace;
    RenderInKernel k = pick(vdr::kPixelRgba8, vdr::kPixelRgba8, false, false, false, false, false, 0);
    ASSERT_NE(k, nullptr);
    auto points = pointsRow(1);
    k(0, 0, 0, 1, points.data(), &scene.context);
    EXPECT_EQ(0, std::memcmp(scene.pixel(0), px, 4));
}

} // namespace
