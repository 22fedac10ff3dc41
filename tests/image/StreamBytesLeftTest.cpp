#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "image/Helpers.h"
#include "image/ImgHistory.h"
#include "matching/MatchingImgPair.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "support/NoSeekStream.h"

namespace {

TEST(StreamBytesLeft, CountsFromTheReadPositionAndKeepsIt)
{
    const std::string path = vdr::platform::toNativePath(vdr::platform::userTempFolder() + L"bytes-left-" +
                                                         std::to_wstring(vdr::platform::processId()));
    std::ofstream(path, std::ios::binary) << "0123456789";
    {
        std::ifstream file(path, std::ios::binary);
        std::istringstream text("0123456789");
        for (std::istream* in : {static_cast<std::istream*>(&file), static_cast<std::istream*>(&text)}) {
            EXPECT_EQ(vdr::streamBytesLeft(*in), 10);
            in->ignore(4);
            EXPECT_EQ(vdr::streamBytesLeft(*in), 6);
            EXPECT_EQ(in->get(), '4') << "the read position is kept";
            in->ignore(10);
            EXPECT_TRUE(in->eof());
            EXPECT_EQ(vdr::streamBytesLeft(*in), -1) << "a failed stream cannot tell";
        }
    }
    std::filesystem::remove(path);
}

TEST(StreamBytesLeft, StreamThatCannotSeekCannotTell)
{
    korvane::test::NoSeekStream in("0123");
    EXPECT_EQ(vdr::streamBytesLeft(in), -1);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(in.get(), '0');
}

// Readers that bound their counts by the bytes left still read a stream
// that cannot tell its size.
TEST(StreamBytesLeft, ReadersStillReadStreamsThatCannotSeek)
{
    vdr::ImgHistory list;
    list.addRotation(90);
    list.addScaleStep(1000, 800);
    std::ostringstream history;
    ASSERT_TRUE(list.write(&history));
    korvane::test::NoSeekStream historyIn(history.str());
    vdr::ImgHistory back;
    ASSERT_TRUE(back.read(historyIn));
    EXPECT_EQ(back.size(), 2u);

    vdr::MatchingImgPair pair;
    pair.index1 = 1;
    pair.size1 = {1000, 800};
    pair.size2 = {900, 700};
    pair.controlPoints.resize(3);
    pair.referenceCount = 3;
    std::stringstream pairOut;
    ASSERT_TRUE(pair.write(pairOut));
    korvane::test::NoSeekStream pairIn(pairOut.str());
    vdr::MatchingImgPair pairBack;
    ASSERT_TRUE(pairBack.read(pairIn, false, true, true, 2));
    EXPECT_EQ(pairBack.controlPoints.size(), 3u);
    EXPECT_EQ(pairBack.index1, 1);
}

} // namespace
