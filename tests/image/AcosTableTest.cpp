#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "image/AcosTable.h"

namespace {

// Defined first so that it runs first: the two threads race for the first
// build (the thread sanitizer watches it); both must see one table.
TEST(AcosTable, TwoThreadsAskingFirstShareOneTable)
{
    const double* a = nullptr;
    const double* b = nullptr;
    std::thread first([&] { a = vdr::acosTable(); });
    std::thread second([&] { b = vdr::acosTable(); });
    first.join();
    second.join();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, vdr::acosTable());
    EXPECT_DOUBLE_EQ(a[vdr::acosTableSteps / 4], std::acos(0.25));
}

TEST(AcosTable, EndsAndMidpoint)
{
    const double* t = vdr::acosTable();
    const double pi = 3.14159265358979323846;
    EXPECT_DOUBLE_EQ(t[0], pi / 2);
    EXPECT_DOUBLE_EQ(t[vdr::acosTableSteps / 2], pi / 3);
    EXPECT_EQ(t[vdr::acosTableSteps], 0.0);
    EXPECT_DOUBLE_EQ(t[1], std::acos(1.0 / 262144.0));
}

} // namespace
