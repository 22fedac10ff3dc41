#include "panorama/DetailTile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

using vdr::singlerow::DetailTile;
using vdr::singlerow::readStoredPairData;
using vdr::singlerow::StoredPairData;
using vdr::singlerow::StoredPairStatus;

// A stored block: the count (the number of tiles unless given), then the tiles.
std::vector<uint8_t> block(const std::vector<DetailTile>& tiles, int32_t count = INT32_MIN)
{
    const int32_t n = count != INT32_MIN ? count : int32_t(tiles.size());
    std::vector<uint8_t> bytes(4 + tiles.size() * sizeof(DetailTile));
    std::memcpy(bytes.data(), &n, 4);
    if (!tiles.empty())
        std::memcpy(bytes.data() + 4, tiles.data(), tiles.size() * sizeof(DetailTile));
    return bytes;
}

constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 100;

TEST(StoredPairData, HostileTilesAreRejected)
{
    const struct {
        const char* name;
        DetailTile tile;
        StoredPairStatus expected;
    } cases[] = {
        {"inside", {0, 0, 40, 100, -40, 100}, StoredPairStatus::Usable},
        {"negative x0", {-1, 0, 10, 10, 0, 0}, StoredPairStatus::Rejected},
        {"empty width", {5, 0, 5, 10, 0, 0}, StoredPairStatus::Rejected},
        {"x1 beyond the overlap", {0, 0, 41, 10, 0, 0}, StoredPairStatus::Rejected},
        {"y1 beyond the overlap", {0, 0, 10, 101, 0, 0}, StoredPairStatus::Rejected},
        {"upside down", {0, 20, 10, 10, 0, 0}, StoredPairStatus::Rejected},
        {"huge dx", {0, 0, 10, 10, 41, 0}, StoredPairStatus::Rejected},
        {"huge dy", {0, 0, 10, 10, 0, -101}, StoredPairStatus::Rejected},
        {"most negative dx", {0, 0, 10, 10, INT32_MIN, 0}, StoredPairStatus::Rejected},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = block({c.tile});
        const std::vector<const uint8_t*> offsets = {bytes.data()};
        StoredPairData out;
        EXPECT_EQ(readStoredPairData(&offsets, nullptr, 0, kWidth, kHeight, out), c.expected) << c.name;
        EXPECT_EQ(out.tiles.size(), c.expected == StoredPairStatus::Usable ? 1u : 0u) << c.name;
    }
}

TEST(StoredPairData, BlendRangesMustLieInTheOverlap)
{
    const std::vector<uint8_t> bytes = block({{0, 0, 10, 10, 1, 2}, {10, 0, 40, 10, -3, 4}});
    const std::vector<const uint8_t*> offsets = {bytes.data()};
    const struct {
        int32_t start;
        int32_t end;
        StoredPairStatus expected;
    } cases[] = {
        {0, 40, StoredPairStatus::Usable},      {12, 12, StoredPairStatus::Usable},
        {0, 41, StoredPairStatus::Rejected},    {-1, 10, StoredPairStatus::Rejected},
        {20, 10, StoredPairStatus::Rejected},
    };
    for (const auto& c : cases) {
        const int32_t range[2] = {c.start, c.end};
        const std::vector<const uint8_t*> blend = {reinterpret_cast<const uint8_t*>(range)};
        StoredPairData out;
        EXPECT_EQ(readStoredPairData(&offsets, &blend, 0, kWidth, kHeight, out), c.expected) << c.start << ".." << c.end;
        if (c.expected == StoredPairStatus::Usable) {
            ASSERT_EQ(out.tiles.size(), 2u);
            EXPECT_EQ(out.tiles[1].dx, -3);
            EXPECT_TRUE(out.hasBlendRange);
            EXPECT_EQ(out.blendEnd, c.end);
        }
    }
}

TEST(StoredPairData, MissingEntriesAreRejectedAndAbsentVectorsAreNone)
{
    const std::vector<uint8_t> bytes = block({{0, 0, 10, 10, 0, 0}});
    const std::vector<const uint8_t*> offsets = {bytes.data()};
    StoredPairData out;
    EXPECT_EQ(readStoredPairData(nullptr, nullptr, 0, kWidth, kHeight, out), StoredPairStatus::None);
    // Fewer entries than pairs.
    EXPECT_EQ(readStoredPairData(&offsets, nullptr, 1, kWidth, kHeight, out), StoredPairStatus::Rejected);
    const std::vector<const uint8_t*> noBlend;
    EXPECT_EQ(readStoredPairData(&offsets, &noBlend, 0, kWidth, kHeight, out), StoredPairStatus::Rejected);
    const std::vector<const uint8_t*> nullEntry = {nullptr};
    EXPECT_EQ(readStoredPairData(&nullEntry, nullptr, 0, kWidth, kHeight, out), StoredPairStatus::Rejected);
    const std::vector<uint8_t> negative = block({}, -5);
    const std::vector<const uint8_t*> negativeCount = {negative.data()};
    EXPECT_EQ(readStoredPairData(&negativeCount, nullptr, 0, kWidth, kHeight, out), StoredPairStatus::Rejected);
    const std::vector<uint8_t> none = block({});
    const std::vector<const uint8_t*> emptyBlock = {none.data()};
    EXPECT_EQ(readStoredPairData(&emptyBlock, nullptr, 0, kWidth, kHeight, out), StoredPairStatus::Usable);
    EXPECT_TRUE(out.tiles.empty());
}

TEST(OffsetField, OneTileOverTheWholeOverlapRampsAcrossIt)
{
    const std::vector<DetailTile> tiles = {{0, 0, 10, 6, 4, 2}};
    std::vector<float> left, right;
    vdr::singlerow::buildOffsetField(left, 10, 6, tiles, true);
    vdr::singlerow::buildOffsetField(right, 10, 6, tiles, false);
    ASSERT_EQ(left.size(), 10u * 6u * 2u);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t c = 0; c < 10; ++c) {
            const size_t i = (size_t(y) * 10 + size_t(c)) * 2;
            EXPECT_FLOAT_EQ(left[i], 4.0f * c / 10.0f) << y << "," << c;
            EXPECT_FLOAT_EQ(left[i + 1], 2.0f * c / 10.0f) << y << "," << c;
            EXPECT_FLOAT_EQ(right[i], -4.0f * (1.0f - c / 10.0f)) << y << "," << c;
        }
}

TEST(OffsetField, AnInnerTileFallsOffFromItsCentre)
{
    // A 4 x 4 tile in the middle of a 20 x 20 overlap: centre (10, 10).
    const std::vector<DetailTile> tiles = {{8, 8, 12, 12, 8, 0}};
    std::vector<float> left;
    vdr::singlerow::buildOffsetField(left, 20, 20, tiles, true);
    const auto at = [&](int32_t row, int32_t column) { return left[(size_t(row) * 20 + size_t(column)) * 2]; };
    EXPECT_FLOAT_EQ(at(10, 10), 8.0f * 10 / 20);
    EXPECT_FLOAT_EQ(at(12, 10), 8.0f * 0.5f * 10 / 20);
    EXPECT_FLOAT_EQ(at(10, 12), 8.0f * 0.5f * 12 / 20);
    EXPECT_FLOAT_EQ(at(6, 10), 0.0f); // k = -4 has weight 0
    EXPECT_FLOAT_EQ(at(14, 10), 0.0f); // beyond th - 1
    EXPECT_FLOAT_EQ(at(0, 0), 0.0f);
}

} // namespace
