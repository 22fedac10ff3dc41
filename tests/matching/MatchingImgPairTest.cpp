#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "matching/ControlPoint.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"

using vdr::ControlPoint;
using vdr::MatchingImgPair;
using vdr::tpoint;

namespace {

// Builds stored pair records byte by byte, as older project files hold them.
class RecordWriter {
public:
    template <class T>
    RecordWriter& put(T value)
    {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        data.append(bytes, sizeof(T));
        return *this;
    }
    RecordWriter& header(int32_t flag, int32_t i1, int32_t i2, int32_t n)
    {
        return put(flag).put(i1).put(i2).put<int32_t>(640).put<int32_t>(480).put<int32_t>(800).put<int32_t>(600)
            .put<int32_t>(17).put(n);
    }
    RecordWriter& point(const ControlPoint& p, bool longRecord)
    {
        uint8_t bytes[72];
        p.encode(bytes, longRecord);
        data.append(reinterpret_cast<const char*>(bytes), longRecord ? 72 : 64);
        return *this;
    }
    std::string data;
};

ControlPoint samplePoint(double base)
{
    ControlPoint p;
    p.x1 = base + 1;
    p.y1 = base + 2;
    p.x2 = base + 3;
    p.y2 = base + 4;
    p.angle1 = 0.25;
    p.angle2 = -0.5;
    p.error = 1.5;
    p.flags = vdr::controlPointManual;
    p.areaMark = 1;
    p.weight = 0.75;
    return p;
}

} // namespace

TEST(ControlPointRecord, KeepsTheStoredLayout)
{
    ControlPoint p = samplePoint(10);
    p.reserved[0] = 0x55; // never stored
    uint8_t bytes[72];
    std::memset(bytes, 0xEE, sizeof bytes);
    p.encode(bytes, true);
    double v;
    const std::pair<int, double> doubles[] = {{0, 11}, {8, 12}, {16, 13}, {24, 14}, {32, 0.25},
                                              {40, -0.5}, {48, 1.5}, {64, 0.75}};
    for (const auto& [offset, expected] : doubles) {
        std::memcpy(&v, bytes + offset, 8);
        EXPECT_EQ(v, expected) << "offset " << offset;
    }
    EXPECT_EQ(bytes[56], vdr::controlPointManual);
    EXPECT_EQ(bytes[57], 1);
    for (int i = 58; i < 64; ++i)
        EXPECT_EQ(bytes[i], 0) << "reserved byte " << i;

    const ControlPoint shortRecord = ControlPoint::decode(bytes, false);
    EXPECT_EQ(shortRecord.weight, 1.0);
    EXPECT_EQ(shortRecord.x1, 11);
    EXPECT_EQ(ControlPoint::decode(bytes, true).weight, 0.75);
}

struct VersionCase {
    const char* name;
    int version;
};

class PairVersionRead : public ::testing::TestWithParam<VersionCase> {};

TEST_P(PairVersionRead, ReadsTheFormOfEachVersion)
{
    const int version = GetParam().version;
    const bool referenceFromList = version < 14;
    const bool longRecords = version >= 16;
    const bool distortionBlock = version >= 20;
    RecordWriter w;
    w.header(5, 0, 2, 2).point(samplePoint(0), longRecords).point(samplePoint(100), longRecords);
    if (!referenceFromList)
        w.put<int32_t>(9);
    if (distortionBlock) {
        w.put<uint8_t>(1);
        for (int block = 0; block < 2; ++block) {
            for (double c : {0.01, 0.02, 0.03, 0.04, 0.1, 0.2, 0.3, 0.4})
                w.put(c + block);
            w.put<int32_t>(block == 0 ? 2 : 7); // 7 is no lens kind: read as 1
            w.put(block == 0 ? 500.0 : 700.0);
        }
    }
    std::istringstream in(w.data);
    MatchingImgPair pair;
    pair.tentative = 1;
    pair.matches.resize(3);
    ASSERT_TRUE(pair.read(in, referenceFromList, longRecords, distortionBlock, 3));
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(w.data.size())) << "whole record consumed";
    EXPECT_EQ(pair.flag, 1);
    EXPECT_EQ(pair.index2, 2);
    EXPECT_EQ(pair.size2.x, 800);
    EXPECT_EQ(pair.overlapCount, 17);
    ASSERT_EQ(pair.controlPoints.size(), 2u);
    EXPECT_EQ(pair.controlPoints[1].x1, 101);
    EXPECT_EQ(pair.controlPoints[0].weight, longRecords ? 0.75 : 1.0);
    EXPECT_EQ(pair.referenceCount, referenceFromList ? 2 : 9);
    EXPECT_TRUE(pair.matches.empty());
    EXPECT_EQ(pair.tentative, 0);
    if (distortionBlock) {
        ASSERT_TRUE(pair.distortion1 && pair.distortion2);
        EXPECT_EQ(pair.distortion1->a, 0.01);
        EXPECT_EQ(pair.distortion2->shiftYWide, 1.4);
        EXPECT_EQ(pair.distortion1->lensKind, 2);
        EXPECT_EQ(pair.distortion2->lensKind, 1);
        EXPECT_EQ(pair.focal1, 500.0);
        EXPECT_EQ(pair.focal2, 700.0);
    } else {
        EXPECT_FALSE(pair.distortion1 || pair.distortion2);
        EXPECT_EQ(pair.focal1, 1.0);
        EXPECT_EQ(pair.focal2, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, PairVersionRead,
                         ::testing::Values(VersionCase{"v13", 13}, VersionCase{"v15", 15}, VersionCase{"v16", 16},
                                           VersionCase{"v20", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatchingImgPairStore, RoundTripsTheNewestForm)
{
    for (bool withDistortion : {false, true}) {
        SCOPED_TRACE(withDistortion ? "with distortion copies" : "without distortion copies");
        MatchingImgPair pair;
        pair.flag = 1;
        pair.index1 = 1;
        pair.index2 = 0; // the editor keeps the order it was given
        pair.size1 = {1000, 800};
        pair.size2 = {900, 700};
        pair.focal1 = 1234.5;
        pair.focal2 = 987.25;
        pair.overlapCount = 40;
        pair.controlPoints = {samplePoint(1), samplePoint(2), samplePoint(3)};
        pair.referenceCount = 12;
        if (withDistortion) {
            pair.distortion1 = std::make_unique<vdr::KvRegistration::ImageDistortion>(false);
            pair.distortion2 = std::make_unique<vdr::KvRegistration::ImageDistortion>(false);
            pair.distortion1->b = -0.02;
            pair.distortion2->lensKind = 3;
        }
        std::stringstream stream;
        ASSERT_TRUE(pair.write(stream));
        const size_t expectedSize = 36 + 3 * 72 + 4 + 1 + (withDistortion ? 2 * 76 : 0);
        EXPECT_EQ(stream.str().size(), expectedSize);

        MatchingImgPair back;
        ASSERT_TRUE(back.read(stream, false, true, true, 2));
        EXPECT_EQ(back.index1, 1);
        EXPECT_EQ(back.index2, 0);
        EXPECT_EQ(back.size1.y, 800);
        EXPECT_EQ(back.referenceCount, 12);
        ASSERT_EQ(back.controlPoints.size(), 3u);
        EXPECT_EQ(std::memcmp(back.controlPoints.data(), pair.controlPoints.data(), 3 * sizeof(ControlPoint)), 0);
        EXPECT_EQ(bool(back.distortion1), withDistortion);
        EXPECT_EQ(bool(back.distortion2), withDistortion);
        EXPECT_EQ(back.focal1, withDistortion ? 1234.5 : 1.0);
        if (withDistortion) {
            EXPECT_EQ(back.distortion1->b, -0.02);
            EXPECT_EQ(back.distortion2->lensKind, 3);
        }
    }
}

TEST(MatchingImgPairStore, RejectsBadRecordsAndKeepsThePair)
{
    struct Case {
        const char* name;
        std::string data;
        int32_t imageCount;
    };
    std::vector<Case> cases;
    cases.push_back({"negative count", RecordWriter().header(0, 0, 1, -1).put<int32_t>(0).put<uint8_t>(0).data, 2});
    cases.push_back({"count beyond the bytes left",
                     RecordWriter().header(0, 0, 1, 0x7FFFFFFF).put<int32_t>(0).put<uint8_t>(0).data, 2});
    cases.push_back({"index outside the images",
                     RecordWriter().header(0, 0, 2, 0).put<int32_t>(0).put<uint8_t>(0).data, 2});
    cases.push_back({"negative index", RecordWriter().header(0, -1, 1, 0).put<int32_t>(0).put<uint8_t>(0).data, 2});
    cases.push_back({"truncated record", RecordWriter().header(0, 0, 1, 1).put<int32_t>(7).data, 2});
    cases.push_back({"truncated distortion block",
                     RecordWriter().header(0, 0, 1, 0).put<int32_t>(0).put<uint8_t>(1).put(1.0).data, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchingImgPair pair;
        pair.index1 = 4;
        pair.controlPoints = {samplePoint(0)};
        std::istringstream in(c.data);
        EXPECT_FALSE(pair.read(in, false, true, true, c.imageCount));
        EXPECT_EQ(pair.index1, 4);
        EXPECT_EQ(pair.controlPoints.size(), 1u);
    }
}

TEST(MatchingImgPair, AddControlPointRaisesTheReferenceCountOnlyWhenExceeded)
{
    MatchingImgPair pair;
    pair.referenceCount = 5;
    EXPECT_EQ(pair.addControlPoint(1, 2, 3, 4, true, vdr::controlPointSelected), 0);
    EXPECT_EQ(pair.referenceCount, 5);
    const ControlPoint& p = pair.controlPoints[0];
    EXPECT_EQ(p.flags, vdr::controlPointSelected | vdr::controlPointManual);
    EXPECT_EQ(p.error, -1.0);
    EXPECT_EQ(p.weight, 1.0);
    EXPECT_EQ(p.angle1, 0.0);
    pair.referenceCount = 0;
    EXPECT_EQ(pair.addControlPoint(1, 2, 3, 4, false, 0), 1);
    EXPECT_EQ(pair.referenceCount, 2);
    EXPECT_EQ(pair.controlPoints[1].flags, 0);
}

TEST(MatchingImgPair, StackTestComparesTheMeanDisplacementWithTheDiagonal)
{
    struct Case {
        const char* name;
        double shift;
        bool stack;
    };
    // Diagonal of 300 x 400 is 500; 5% is 25 pixels.
    const Case cases[] = {{"coincident", 0.0, true}, {"small shift", 24.9, true}, {"at the limit", 25.0, false},
                          {"neighbour", 200.0, false}};
    for (const Case& c : cases) {
        MatchingImgPair pair;
        pair.size1 = {300, 400};
        EXPECT_FALSE(pair.isStackPair()) << "no points";
        for (int i = 0; i < 4; ++i)
            pair.addControlPoint(10 * i, 5 * i, 10 * i + c.shift * 0.6, 5 * i + c.shift * 0.8, false, 0);
        EXPECT_EQ(pair.isStackPair(), c.stack) << c.name;
    }
}

TEST(MatchingImgPair, CloneResetsErrorsAndFlags)
{
    std::vector<ControlPoint> list = {samplePoint(0), samplePoint(5)};
    auto pair = MatchingImgPair::clone({10, 20}, {30, 40}, 5.0, 6.0, list, nullptr, nullptr);
    EXPECT_EQ(pair->index1, 0);
    EXPECT_EQ(pair->index2, 1);
    ASSERT_EQ(pair->matches.size(), 2u);
    EXPECT_EQ(pair->matches[1].error, -1.0);
    EXPECT_EQ(pair->matches[1].flags, 0);
    EXPECT_EQ(pair->matches[1].areaMark, 0);
    EXPECT_EQ(pair->matches[1].weight, 0.75);
    EXPECT_EQ(pair->matches[1].x2, 8.0);
    EXPECT_TRUE(pair->controlPoints.empty());
    EXPECT_FALSE(pair->distortion1);
}

namespace {

vdr::Keypoint* addKeypoint(vdr::InputImage& image, float x, float y, float angle, float weight)
{
    auto* k = new vdr::Keypoint();
    k->x = x;
    k->y = y;
    k->angle = angle;
    k->weight = weight;
    image.keypoints.keypoints.push_back(k);
    return k;
}

void link(vdr::Keypoint* from, int slot, vdr::Keypoint* to, int32_t image, double distance)
{
    from->candidates[slot].match = to;
    from->candidates[slot].matchImage = image;
    from->candidates[slot].distance = distance;
}

} // namespace

TEST(MatchingImgPair, BuildsOneCandidatePerLink)
{
    vdr::InputImages images;
    auto* a = new vdr::InputImage();
    auto* b = new vdr::InputImage();
    images.append(a);
    images.append(b);
    vdr::Keypoint* a0 = addKeypoint(*a, 1, 2, 0.1f, 0.5f);
    vdr::Keypoint* a1 = addKeypoint(*a, 3, 4, 0.2f, 0.5f);
    vdr::Keypoint* b0 = addKeypoint(*b, 11, 12, 0.3f, 0.06f);
    vdr::Keypoint* b1 = addKeypoint(*b, 13, 14, 0.4f, 0.5f);
    link(a0, 0, b0, 1, 0.2);
    link(b0, 1, a0, 0, 0.2); // the same link seen from B: one candidate, not two
    link(b1, 0, a1, 0, 0.3); // only B knows this one

    MatchingImgPair empty(images, 0, 1, {100, 100}, {100, 100}, 1, 1, 0, nullptr, nullptr, false);
    EXPECT_TRUE(empty.matches.empty());
    EXPECT_EQ(b0->mark, 0) << "no marks touched without links";

    MatchingImgPair pair(images, 0, 1, {100, 100}, {100, 100}, 1, 1, 2, nullptr, nullptr, true);
    EXPECT_EQ(pair.tentative, 1);
    ASSERT_EQ(pair.matches.size(), 2u);
    EXPECT_EQ(pair.matches[0].x1, 1);
    EXPECT_EQ(pair.matches[0].x2, 11);
    EXPECT_EQ(pair.matches[0].error, 0.2);
    EXPECT_EQ(pair.matches[0].weight, static_cast<double>(0.06f + 0.5f));
    EXPECT_EQ(pair.matches[1].x1, 3);
    EXPECT_EQ(pair.matches[1].y2, 14);
    EXPECT_EQ(pair.matches[1].angle1, static_cast<double>(0.2f));
    EXPECT_EQ(pair.matches[1].angle2, static_cast<double>(0.4f));
    EXPECT_EQ(pair.controlPoints.capacity() >= 2, true);
    EXPECT_EQ(b0->mark, 1);
}
