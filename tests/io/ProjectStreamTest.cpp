#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "image/Helpers.h"
#include "io/GoldenBytes.h"
#include "io/ProjectStream.h"
#include "support/NoSeekStream.h"

namespace {

using korvane::test::bytesOf;
using korvane::test::hexOf;

std::string written(const std::wstring& text)
{
    std::ostringstream out;
    EXPECT_TRUE(vdr::writeProjectString(out, text));
    return out.str();
}

TEST(ProjectString, IsTheUtf8LengthTheBytesAndOneZero)
{
    EXPECT_EQ(hexOf(written(L"")), "00 00 00 00 00");
    EXPECT_EQ(hexOf(written(L"a\u00fc")), "03 00 00 00 61 C3 BC 00");
}

TEST(ProjectString, ReadsBackWhatWasWritten)
{
    for (const std::wstring text : {L"", L"/photos/IMG_1.JPG", L"\u00c4rger \u20ac"}) {
        std::istringstream in(written(text) + "X");
        EXPECT_EQ(vdr::readProjectString(in), vdr::toUtf8(text));
        EXPECT_TRUE(in.good());
        EXPECT_EQ(in.get(), 'X') << "the terminator is consumed, nothing more";
    }
}

TEST(ProjectString, EmptyTextConsumesFiveBytes)
{
    std::istringstream in(bytesOf("00 00 00 00 00 41"));
    EXPECT_EQ(vdr::readProjectString(in), "");
    EXPECT_EQ(in.tellg(), 5);
}

TEST(ProjectString, TextEndsAtItsFirstZeroByte)
{
    std::istringstream in(bytesOf("05 00 00 00 61 62 00 63 64 00 41"));
    EXPECT_EQ(vdr::readProjectString(in), "ab");
    EXPECT_EQ(in.tellg(), 10);
}

// A damaged length fails the read at once instead of reading on from inside
// the stored text.
TEST(ProjectString, BadLengthsFailTheStreamAndReadNoFurther)
{
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"negative", "FF FF FF FF 61 62 00"},
        {"one above the limit", "00 70 9E 00 61 62 00"},
        {"one above the bytes left", "04 00 00 00 61 62 63"},
        {"no room for the terminator", "03 00 00 00 61 62 63"},
        {"a truncated length", "03 00"},
    };
    for (const auto& c : cases) {
        std::istringstream in(bytesOf(c.bytes));
        EXPECT_EQ(vdr::readProjectString(in), "") << c.name;
        EXPECT_TRUE(in.fail()) << c.name;
    }
    std::istringstream in(bytesOf("FF FF FF FF 61 62 00"));
    vdr::readProjectString(in);
    in.clear();
    EXPECT_EQ(in.tellg(), 4) << "only the length was consumed";
}

TEST(ProjectString, LengthAtTheLimitPassesTheCheck)
{
    std::string bytes = bytesOf("FF 6F 9E 00");
    bytes.append(vdr::kMaxProjectStringLength, 'x');
    bytes += '\0';
    std::istringstream in(bytes);
    EXPECT_EQ(vdr::readProjectString(in).size(), size_t(vdr::kMaxProjectStringLength));
    EXPECT_TRUE(in.good());
}

TEST(ProjectString, StreamThatCannotTellItsSizeFails)
{
    korvane::test::NoSeekStream in(bytesOf("02 00 00 00 61 62 00"));
    EXPECT_EQ(vdr::readProjectString(in), "");
    EXPECT_TRUE(in.fail());
}

TEST(ProjectString, TextTooLongForReadersIsNotWritten)
{
    std::ostringstream out;
    EXPECT_FALSE(vdr::writeProjectString(out, std::string(vdr::kMaxProjectStringLength + 1, 'x')));
    EXPECT_TRUE(out.fail());
    EXPECT_TRUE(out.str().empty());
}

TEST(ProjectValue, IsLittleEndianAndFailsOnShortInput)
{
    std::ostringstream out;
    vdr::writeProjectValue<int32_t>(out, 0x01020304);
    vdr::writeProjectValue<float>(out, 300.0f);
    EXPECT_EQ(hexOf(out.str()), "04 03 02 01 00 00 96 43");

    std::istringstream in(bytesOf("04 03 02"));
    int32_t v = 7;
    EXPECT_FALSE(vdr::readProjectValue(in, v));
    EXPECT_EQ(v, 7);
}

TEST(BlockList, ReleasesEveryBlockAndEmptiesTheList)
{
    std::vector<void*> blocks{std::malloc(16), nullptr, std::malloc(1)};
    vdr::freeBlockList(&blocks);
    EXPECT_TRUE(blocks.empty());
    vdr::freeBlockList(nullptr);
}

} // namespace
