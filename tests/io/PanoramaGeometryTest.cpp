#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "io/GoldenBytes.h"
#include "io/PanoramaGeometry.h"

namespace {

using korvane::test::bytesOf;
using korvane::test::hexOf;
using korvane::test::storedForm;
using vdr::PanoramaGeometry;

TEST(PanoramaGeometry, DefaultsAreStoredAsFixedBytes)
{
    // 0, 0, 0, then 0.0, 360.0, -90.0, 90.0 as float32.
    EXPECT_EQ(hexOf(storedForm(PanoramaGeometry())), "00 00 00 00 00 00 00 00 00 00 00 00 "
                                                  "00 00 00 00 00 00 B4 43 00 00 B4 C2 00 00 B4 42");
    EXPECT_EQ(storedForm(PanoramaGeometry()).size(), size_t(PanoramaGeometry::kStoredSize));
}

TEST(PanoramaGeometry, ReadsBackWithoutTheImageCount)
{
    PanoramaGeometry g;
    g.width = 12000;
    g.height = 3000;
    g.imageCount = 9;
    g.projection = 2;
    g.panMin = 10.5;
    g.panMax = 190.25;
    g.tiltMin = -30.0;
    g.tiltMax = 45.0;
    std::istringstream in(storedForm(g));
    PanoramaGeometry back;
    back.imageCount = 4;
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(storedForm(back), storedForm(g));
    EXPECT_EQ(back.imageCount, 4);
    EXPECT_EQ(back.panMax, 190.25);
}

TEST(PanoramaGeometry, StopsAtTheFirstFailedRead)
{
    std::istringstream in(bytesOf("10 00 00 00 20 00 00 00 02 00 00 00 00 00 20 41 00 00"));
    PanoramaGeometry g;
    EXPECT_FALSE(g.read(in));
    EXPECT_EQ(g.width, 16);
    EXPECT_EQ(g.projection, 2);
    EXPECT_EQ(g.panMin, 10.0);
    EXPECT_EQ(g.panMax, 360.0) << "the field that failed keeps its value";
}

} // namespace
