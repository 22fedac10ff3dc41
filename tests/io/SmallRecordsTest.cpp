#include <gtest/gtest.h>

#include "io/HotspotEntry.h"
#include "io/ViewSettings.h"

namespace {

TEST(ViewSettings, DefaultsAndReset)
{
    vdr::ViewSettings v;
    v.projection = 64;
    v.hfov = 33.0;
    v.fisheyeFullFrame = true;
    v.outputWidth = 10.0;
    v.isSet = true;
    v.reset();
    const double doubles[] = {v.pan, v.tilt, v.hfov, v.yaw, v.pitch, v.roll, v.fisheyeFov, v.planetFov,
                              v.planetTilt, v.fisheyeEffect, v.paniniDistance, v.paniniTopCompression,
                              v.paniniBottomCompression, v.paniniSpare, v.paniniShiftX, v.paniniShiftY,
                              v.centreX, v.centreY, v.mapFov, v.outputWidth, v.outputHeight};
    const double expected[] = {0, 0, 120, 0, 0, 0, 180, 305, 90, 1, 1, 0, 0, 0, 1, 1, 0.5, 0.5, 360, 2400, 1500};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(doubles[i], expected[i]) << "double field " << i;
    EXPECT_EQ(v.projection, 1);
    EXPECT_EQ(v.interpolation, 1);
    EXPECT_FALSE(v.fisheyeFullFrame);
    EXPECT_FALSE(v.validArea);
    EXPECT_FALSE(v.isSet);
}

TEST(HotspotEntry, NewEntryIsEmptyWithAnchorsUnset)
{
    const vdr::HotspotEntry h;
    for (const std::string* text : {&h.title, &h.href, &h.target, &h.legacyText, &h.message, &h.extraText})
        EXPECT_TRUE(text->empty());
    EXPECT_TRUE(h.bitmapPath.empty());
    EXPECT_EQ(h.kind, 0);
    for (double v : {h.x, h.y, h.width, h.height, h.duration, h.delay, h.framePeriod, h.delayLeft, h.elapsed})
        EXPECT_EQ(v, 0.0);
    for (int32_t v : {h.lineColour, h.embedded, h.action, h.transparency, h.hoverTransparency, h.hoverColour,
                      h.transitions, h.hotspotValue, h.originalKind, h.frameWidth, h.frameHeight,
                      h.frameCount, h.iterations, h.animationValue, h.frame, h.loopsDone})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(h.embeddedWidth, 0.0f);
    EXPECT_EQ(h.rotation, 0.0f);
    EXPECT_EQ(h.bitmapLoaded, 0);
    EXPECT_EQ(h.drawing, 0);
    EXPECT_EQ(h.mouseOverAnimation, 0);
    EXPECT_EQ(h.points, nullptr);
    EXPECT_EQ(h.bitmap, nullptr);
    EXPECT_EQ(h.sheet, nullptr);
    EXPECT_TRUE(h.frames.empty());
    EXPECT_EQ(h.anchorX, -1);
    EXPECT_EQ(h.anchorY, -1);
}

} // namespace
