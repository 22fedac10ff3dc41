#include <gtest/gtest.h>

#include <thread>

#include "image/Random.h"

TEST(Random, FirstValuesAfterSeedOne)
{
    vdr::crtSrand(1);
    EXPECT_EQ(vdr::crtRand(), 41);
    EXPECT_EQ(vdr::crtRand(), 18467);
    EXPECT_EQ(vdr::crtRand(), 6334);
}

TEST(Random, StateIsPerThread)
{
    vdr::crtSrand(1);
    vdr::crtRand(); // this thread moves on
    int32_t other = 0;
    std::thread t([&] { other = vdr::crtRand(); }); // a fresh thread starts at state 1
    t.join();
    EXPECT_EQ(other, 41);
    EXPECT_EQ(vdr::crtRand(), 18467); // untouched by the other thread
}
