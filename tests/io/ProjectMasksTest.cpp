#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCap.h"
#include "GoldenBytes.h"
#include "support/NoSeekStream.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/ProjectMasks.h"
#include "io/ProjectStream.h"
#include "panorama/BitMask.h"
#include "panorama/InputImage.h"

namespace {

using korvane::test::bytesOf;
using korvane::test::hexOf;

std::string packedHex(const std::string& bytes)
{
    const auto packed = vdr::packMaskBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return hexOf(std::string(packed.begin(), packed.end()));
}

// 300 bytes with no three equal bytes in a row.
std::string noRuns(size_t n)
{
    std::string bytes;
    for (size_t i = 0; i < n; ++i)
        bytes += static_cast<char>(i % 2 == 0 ? 0x11 : 0x22 + (i / 2) % 7);
    return bytes;
}

struct PackCase {
    const char* name;
    std::string bytes;
    std::string packed; // hex
};

std::vector<PackCase> packCases()
{
    std::string literals = "7F " + hexOf(noRuns(300).substr(0, 128)) + " 7F " + hexOf(noRuns(300).substr(128, 128)) +
                           " 2B " + hexOf(noRuns(300).substr(256));
    return {
        {"run of five", bytesOf("00 00 00 00 00"), "84 00"},
        {"literal of three", bytesOf("01 02 03"), "02 01 02 03"},
        {"a pair is no run", bytesOf("01 01 02"), "02 01 01 02"},
        {"129 x FF", std::string(129, '\xFF'), "FF FF 00 FF"},
        {"130 x FF", std::string(130, '\xFF'), "FF FF 01 FF FF"},
        {"131 x FF", std::string(131, '\xFF'), "FF FF 82 FF"},
        {"literal then run", bytesOf("01 01 02 03 03 03"), "02 01 01 02 82 03"},
        {"300 without runs", noRuns(300), literals},
        {"one byte", bytesOf("07"), "00 07"},
        {"nothing", std::string(), ""},
    };
}

TEST(MaskPacking, WorkedPackingsAndTheirUnpacking)
{
    for (const PackCase& c : packCases()) {
        EXPECT_EQ(packedHex(c.bytes), c.packed) << c.name;
        const std::string packed = bytesOf(c.packed);
        EXPECT_LE(static_cast<int64_t>(packed.size()), vdr::maxPackedMaskSize(static_cast<int64_t>(c.bytes.size())))
            << c.name;
        std::vector<uint8_t> out(c.bytes.size(), 0);
        vdr::unpackMaskBytes(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), out.data(), out.size());
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.name;
    }
}

TEST(MaskPacking, DamagedPacketsStopWithoutOverrunning)
{
    struct Case {
        const char* name;
        std::string packed;
        size_t outSize;
        std::string expected; // hex of the output
    };
    const Case cases[] = {
        {"run longer than the mask", bytesOf("84 FF"), 3, "00 00 00"},
        {"literal cut short", bytesOf("03 01 02"), 4, "00 00 00 00"},
        {"run without its byte", bytesOf("00 05 82"), 4, "05 00 00 00"},
        {"a run beyond the rest of the mask", bytesOf("81 09 82 07"), 4, "09 09 00 00"},
        {"packed bytes left over", bytesOf("00 01 00 02"), 1, "01"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out(c.outSize, 0);
        vdr::unpackMaskBytes(reinterpret_cast<const uint8_t*>(c.packed.data()), c.packed.size(), out.data(),
                             out.size());
        EXPECT_EQ(hexOf(std::string(out.begin(), out.end())), c.expected) << c.name;
    }
}

// A list of images that own themselves; the list holds their references.
struct Images {
    explicit Images(int n)
    {
        for (int i = 0; i < n; ++i)
            list.append(new vdr::InputImage());
    }
    vdr::InputImages list;
};

std::unique_ptr<vdr::BitMask> patternMask(int32_t width, int32_t height, int seed)
{
    auto mask = vdr::bitMask(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            mask->set(x, y, ((x / 3 + y + seed) % 4) == 0 || x < seed);
    return mask;
}

TEST(ImageMasks, RoundTripWithMaskedAndUnmaskedImages)
{
    Images images(3);
    images.list[0]->mask.setBits(patternMask(10, 3, 1));
    images.list[2]->mask.setBits(patternMask(300, 20, 2));
    std::ostringstream out;
    ASSERT_TRUE(vdr::writeMasksRLE(out, images.list, 3));
    const std::string stored = out.str();
    // The unmasked image stores one int32 0; a 10 x 3 mask has stride 2.
    EXPECT_EQ(images.list[0]->mask.bits->stride, 2);

    Images back(3);
    back.list[1]->mask.setBits(patternMask(4, 4, 0)); // replaced by "no mask"
    std::istringstream in(stored);
    ASSERT_TRUE(vdr::readMasksRLE(in, back.list, 3));
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(stored.size()));
    EXPECT_EQ(back.list[1]->mask.bits, nullptr);
    for (int i : {0, 2}) {
        const vdr::BitMask& a = *images.list[i]->mask.bits;
        const vdr::BitMask& b = *back.list[i]->mask.bits;
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        EXPECT_EQ(std::memcmp(a.data.get(), b.data.get(), static_cast<size_t>(a.stride) * a.height), 0) << i;
    }
}

TEST(ImageMasks, StopsAtTheEndOfTheListAndAppliesToTheSourceImage)
{
    Images images(1);
    auto mask = vdr::bitMask(4, 2);
    mask->set(1, 0, true);
    images.list[0]->mask.setBits(std::move(mask));
    std::ostringstream out;
    ASSERT_TRUE(vdr::writeMasksRLE(out, images.list, 5)); // only one image there
    std::string stored = out.str();
    EXPECT_EQ(hexOf(stored), "03 00 00 00 04 00 00 00 02 00 00 00 01 40 00");

    Images back(1);
    back.list[0]->image = std::make_unique<vdr::PanoImage>(4, 2, vdr::kPixelRgba8);
    for (int32_t y = 0; y < 2; ++y)
        std::memset(back.list[0]->image->getRow(y), 0, 16);
    std::istringstream in(stored);
    ASSERT_TRUE(vdr::readMasksRLE(in, back.list, 5));
    const uint8_t* row = back.list[0]->image->getRow(0);
    EXPECT_EQ(row[1 * 4 + 3], 255) << "the masked pixel is empty";
    EXPECT_EQ(row[0 * 4 + 3], 0);
}

std::string maskRecord(int32_t packedLength, int32_t width, int32_t height, const std::string& data)
{
    std::ostringstream out;
    vdr::writeProjectValue(out, packedLength);
    vdr::writeProjectValue(out, width);
    vdr::writeProjectValue(out, height);
    out << data;
    return out.str();
}

TEST(ImageMasks, HostileAndCutShortRecordsAnswerFalseWithoutALargeAllocation)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"negative length", maskRecord(-5, 8, 8, std::string(8, '\0'))},
        {"length beyond the bytes left", maskRecord(0x7FFFFFFF, 8, 8, std::string(16, '\0'))},
        {"zero width", maskRecord(2, 0, 8, bytesOf("87 00"))},
        {"negative height", maskRecord(2, 8, -1, bytesOf("87 00"))},
        {"mask larger than 64 x its packed bytes", maskRecord(2, 65536, 65536, bytesOf("FF 00"))},
        {"packed bytes cut short", maskRecord(4, 8, 8, bytesOf("83 00"))},
        {"size cut short", maskRecord(2, 8, 8, "").substr(0, 6)},
        {"length cut short", bytesOf("02 00")},
    };
    for (const Case& c : cases) {
        Images images(1);
        korvane::test::ScopedAllocationCap cap(1 << 20);
        std::istringstream in(c.bytes);
        EXPECT_FALSE(vdr::readMasksRLE(in, images.list, 1)) << c.name;
        EXPECT_FALSE(cap.refused()) << c.name;
    }
    // 64-fold is the limit itself: 2 packed bytes may fill 128 mask bytes.
    Images images(1);
    std::istringstream edge(maskRecord(2, 8, 128, bytesOf("FF 00")));
    EXPECT_TRUE(vdr::readMasksRLE(edge, images.list, 1));
    std::istringstream over(maskRecord(2, 8, 129, bytesOf("FF 00")));
    EXPECT_FALSE(vdr::readMasksRLE(over, images.list, 1));

    korvane::test::NoSeekStream pipe(maskRecord(2, 8, 8, bytesOf("87 00")));
    EXPECT_FALSE(vdr::readMasksRLE(pipe, images.list, 1)) << "a stream that cannot tell its size";
}

} // namespace
