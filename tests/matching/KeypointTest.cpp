#include <gtest/gtest.h>

#include "matching/Keypoint.h"

using vdr::Keypoint;
using vdr::KeypointList;

TEST(Keypoint, CopyDuplicatesDescriptorsAndClearsCellKey)
{
    Keypoint k;
    k.x = 3;
    k.cellKey = (2 << 16) | 5;
    k.descriptor = std::make_unique<float[]>(Keypoint::descriptorLength);
    k.descriptor[63] = 0.5f;
    Keypoint other;
    k.candidates[1].match = &other;
    k.candidates[1].matchImage = 4;
    Keypoint copy(k);
    EXPECT_EQ(copy.x, 3);
    EXPECT_EQ(copy.cellKey, 0);
    ASSERT_TRUE(copy.descriptor);
    EXPECT_NE(copy.descriptor.get(), k.descriptor.get());
    EXPECT_EQ(copy.descriptor[63], 0.5f);
    EXPECT_FALSE(copy.binaryDescriptor);
    EXPECT_EQ(copy.candidates[1].match, &other);
    EXPECT_EQ(copy.candidates[1].matchImage, 4);
    EXPECT_EQ(copy.weight, 0.5f);
}

TEST(Keypoint, ListAssignAndClear)
{
    KeypointList source;
    EXPECT_EQ(source.meanGrey, -1);
    EXPECT_FALSE(source.valid);
    KeypointList empty;
    KeypointList target;
    target.assign(empty);
    EXPECT_TRUE(target.keypoints.empty());

    for (int i = 0; i < 3; ++i) {
        source.keypoints.push_back(new Keypoint);
        source.keypoints.back()->level = i;
        source.keypoints.back()->cellKey = 9;
    }
    source.meanGrey = 120;
    source.valid = true;
    target.assign(source);
    ASSERT_EQ(target.keypoints.size(), 3u);
    EXPECT_EQ(target.keypoints[2]->level, 2);
    EXPECT_EQ(target.keypoints[2]->cellKey, 0);
    EXPECT_EQ(target.meanGrey, 120);
    EXPECT_TRUE(target.valid);
    target.clear();
    EXPECT_TRUE(target.keypoints.empty());
    EXPECT_EQ(target.meanGrey, 120); // callers reset these
}
