#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "matching/ControlPointStatistics.h"
#include "matching/ImageMatch.h"

using vdr::ControlPoint;
using vdr::MatchingImgPair;
using vdr::KvMatching::ControlPointStats;
using vdr::KvMatching::ImageMatch;
using vdr::KvMatching::PairGroup;

namespace {

// An ImageMatch whose pairs carry the given residuals; the group holds them all.
struct GroupFixture {
    ImageMatch match;
    PairGroup group;

    MatchingImgPair* addPair(const std::vector<double>& errors, bool tentative = false, int32_t i1 = 0,
                             int32_t i2 = 1)
    {
        auto pair = std::make_unique<MatchingImgPair>();
        pair->index1 = i1;
        pair->index2 = i2;
        pair->tentative = tentative ? 1 : 0;
        for (size_t k = 0; k < errors.size(); ++k) {
            ControlPoint p;
            p.x1 = static_cast<double>(k);
            p.error = errors[k];
            pair->controlPoints.push_back(p);
        }
        MatchingImgPair* raw = pair.get();
        match.pairs.append(std::move(pair));
        group.pairs.push_back(raw);
        return raw;
    }
};

} // namespace

TEST(ControlPointStatistics, MeansMediansAndSpreads)
{
    GroupFixture f;
    f.addPair({1.0, std::sqrt(2.0), std::sqrt(3.0), 2.0}); // q = 1, 2, 3, 4
    f.addPair({});
    f.addPair({3.0}); // q = 9
    ControlPointStats s;
    vdr::KvMatching::controlPointStatistics(&f.group, s);
    ASSERT_EQ(s.pairMedian.size(), 3u);
    EXPECT_NEAR(s.pairMedian[0], 3.0, 1e-12) << "upper middle value of an even count";
    EXPECT_NEAR(s.pairMean[0], 2.5, 1e-12);
    EXPECT_NEAR(s.pairSpread[0], std::sqrt(1.25), 1e-12);
    EXPECT_EQ(s.pairMean[1], 0.0);
    EXPECT_EQ(s.pairMedian[1], 0.0);
    EXPECT_NEAR(s.pairMedian[2], 9.0, 1e-12);
    EXPECT_NEAR(s.globalMean, 19.0 / 5.0, 1e-12);
    EXPECT_NEAR(s.meanOfMedians, 4.0, 1e-12) << "an empty pair counts with 0";
    double dev = 0;
    for (double q : {1.0, 2.0, 3.0, 4.0, 9.0})
        dev += (q - 3.8) * (q - 3.8);
    EXPECT_NEAR(s.globalSpread, std::sqrt(dev / 5.0), 1e-12);

    ControlPointStats empty;
    vdr::KvMatching::controlPointStatistics(nullptr, empty);
    EXPECT_EQ(empty.globalMean, 0.0);
}

TEST(RemoveBadControlPoints, NullGroupRemovesNothing)
{
    ImageMatch match;
    EXPECT_EQ(vdr::KvMatching::removeBadControlPoints(nullptr, match, false), 0);
}

TEST(RemoveBadControlPoints, EqualErrorsRemoveNothing)
{
    GroupFixture f;
    f.addPair(std::vector<double>(8, 2.0));
    f.addPair(std::vector<double>(9, 2.0));
    EXPECT_EQ(vdr::KvMatching::removeBadControlPoints(&f.group, f.match, false), 0);
    EXPECT_EQ(f.group.pairs[0]->controlPoints.size(), 8u);
}

TEST(RemoveBadControlPoints, SevenPointPairLosesItsWorstPoint)
{
    GroupFixture f;
    MatchingImgPair* p = f.addPair({1, 1, 1, 1, 1, 1, 50});
    f.addPair(std::vector<double>(20, 1.0));
    const int32_t removed = vdr::KvMatching::removeBadControlPoints(&f.group, f.match, false);
    EXPECT_EQ(removed, 1);
    ASSERT_EQ(p->controlPoints.size(), 6u);
    for (const ControlPoint& c : p->controlPoints)
        EXPECT_EQ(c.error, 1.0);
}

TEST(RemoveBadControlPoints, TiesRemoveTheFirstPointInListOrder)
{
    GroupFixture f;
    MatchingImgPair* p = f.addPair({1, 1, 1, 1, 1, 1, 1, 40, 40});
    f.addPair(std::vector<double>(30, 1.0));
    vdr::KvMatching::removeBadControlPoints(&f.group, f.match, false);
    // The group pass removes both 40s (9 -> 8 -> 7 points); the first went first.
    ASSERT_EQ(p->controlPoints.size(), 7u);
    EXPECT_EQ(p->controlPoints.back().x1, 6.0);
}

TEST(RemoveBadControlPoints, SettlesTentativePairs)
{
    struct Case {
        const char* name;
        int points;
        bool manual;
        bool kept;
    };
    const Case cases[] = {{"three points", 3, false, false},
                          {"four points", 4, false, true},
                          {"three points, one hand-made", 3, true, true}};
    for (const Case& c : cases) {
        GroupFixture f;
        f.addPair(std::vector<double>(10, 1.0));
        MatchingImgPair* t = f.addPair(std::vector<double>(static_cast<size_t>(c.points), 1.0), true, 1, 2);
        if (c.manual)
            t->controlPoints[0].flags = vdr::controlPointManual;
        f.addPair(std::vector<double>(10, 1.0), false, 2, 3);
        vdr::KvMatching::removeBadControlPoints(&f.group, f.match, false);
        EXPECT_EQ(f.group.pairs.size(), c.kept ? 3u : 2u) << c.name;
        EXPECT_EQ(f.match.pairs.size(), c.kept ? 3u : 2u) << c.name;
        if (c.kept) {
            EXPECT_EQ(t->tentative, 0) << c.name << ": stays for good";
        } else {
            EXPECT_EQ(f.group.pairs[1]->index1, 2) << c.name << ": order kept";
        }
    }
}

TEST(RemoveBadControlPoints, HandMadePointsSurvive)
{
    GroupFixture f;
    MatchingImgPair* p = f.addPair({1, 1, 1, 1, 1, 1, 1, 1, 60});
    p->controlPoints.back().flags = vdr::controlPointManual;
    f.addPair(std::vector<double>(20, 1.0));
    EXPECT_EQ(vdr::KvMatching::removeBadControlPoints(&f.group, f.match, false), 0);
    EXPECT_EQ(p->controlPoints.size(), 9u);
    EXPECT_TRUE(p->controlPoints.back().manual());
}

TEST(RemoveBadControlPoints, MarksHullPointsWhenAsked)
{
    GroupFixture f;
    MatchingImgPair* p = f.addPair({1, 1, 1, 1, 1});
    const double xy[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}};
    for (int k = 0; k < 5; ++k) {
        p->controlPoints[static_cast<size_t>(k)].x1 = xy[k][0];
        p->controlPoints[static_cast<size_t>(k)].y1 = xy[k][1];
    }
    vdr::KvMatching::removeBadControlPoints(&f.group, f.match, true);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(p->controlPoints[static_cast<size_t>(k)].areaMark, 1) << "corner " << k;
    EXPECT_EQ(p->controlPoints[4].areaMark, 0);
}
