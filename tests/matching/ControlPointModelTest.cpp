#include <gtest/gtest.h>

#include "matching/ControlPointModel.h"
#include "matching/ImageMatch.h"

using vdr::ControlPointModel;
using vdr::EditorControlPoint;
using vdr::MatchingImgPair;

namespace {

std::unique_ptr<MatchingImgPair> pairOf(int32_t a, int32_t b, int points)
{
    auto p = std::make_unique<MatchingImgPair>();
    p->index1 = a;
    p->index2 = b;
    for (int i = 0; i < points; ++i)
        p->addControlPoint(i, i, i + 1, i + 1, false, 0);
    return p;
}

} // namespace

TEST(ControlPointModel, AddsPointsInThePairsOrderAndCreatesPairsAsGiven)
{
    ControlPointModel model(nullptr, nullptr);
    model.pairs.append(pairOf(1, 3, 1));
    EditorControlPoint r;
    r.imageA = 3;
    r.imageB = 1;
    r.xA = 10;
    r.yA = 11;
    r.xB = 20;
    r.yB = 21;
    model.addPoint(r, 0, true);
    ASSERT_EQ(model.pairs.size(), 1u);
    const vdr::ControlPoint& p = model.pairs[0]->controlPoints.back();
    EXPECT_EQ(p.x1, 20);
    EXPECT_EQ(p.y2, 11);
    EXPECT_TRUE(p.manual());
    EXPECT_EQ(model.pairs[0]->rmsError, -1.0);
    EXPECT_TRUE(model.modified);

    r.imageA = 5;
    r.imageB = 2;
    model.addPoint(r, 0, true);
    ASSERT_EQ(model.pairs.size(), 2u);
    EXPECT_EQ(model.pairs[1]->index1, 5);
    EXPECT_EQ(model.pairs[1]->index2, 2);
    EXPECT_EQ(model.pointCount(1), 1);
    EXPECT_EQ(model.pointCount(-1), 0);
}

TEST(ControlPointModel, SelectionKeepsOnePointPerPair)
{
    ControlPointModel model(nullptr, nullptr);
    model.pairs.append(pairOf(0, 1, 3));
    EditorControlPoint r;
    r.pairIndex = 0;
    EXPECT_FALSE(model.selectedControlPoint(r));
    r.pointIndex = 1;
    r.selected = 1;
    model.selectControlPoint(r);
    r.pointIndex = 2;
    model.selectControlPoint(r);
    EditorControlPoint found;
    found.pairIndex = 0;
    ASSERT_TRUE(model.selectedControlPoint(found));
    EXPECT_EQ(found.pointIndex, 2);
    EXPECT_EQ(found.imageB, 1);
    EXPECT_FALSE(model.pairs[0]->controlPoints[1].flags & vdr::controlPointSelected);
    r.selected = 0;
    model.selectControlPoint(r);
    EXPECT_FALSE(model.selectedControlPoint(found));
}

TEST(ControlPointModel, RemovesEmptyPairsAndCopiesBackIntoTheMatcher)
{
    vdr::KvMatching::ImageMatch match;
    ControlPointModel model(&match, nullptr);
    match.pairs.append(pairOf(0, 1, 2));
    match.pairs.append(pairOf(1, 2, 0));
    match.pairs.append(pairOf(3, 3, 2));
    match.pairs.append(pairOf(4, 5, 1));
    model.copyImagePairs(match.pairs, model.pairs);
    EXPECT_EQ(model.pairs.size(), 4u);
    EXPECT_EQ(model.removeEmptyPairs(), 2);
    model.copyImagePairs(model.pairs, match.pairs);
    ASSERT_EQ(match.pairs.size(), 2u);
    ASSERT_EQ(match.groups.size(), 1u) << "only the largest connected group remains";
    EXPECT_EQ(match.largestGroup()->pairs.size(), 1u);
}
