#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/BaseImage.h"
#include "image/ImageScalingRotation.h"
#include "image/ImageScalingTestSupport.h"
#include "image/ImgHistory.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"

namespace {

using korvane::test::firstDifference;
using korvane::test::pixelAt;
using vdr::ImgHistory;
using vdr::tbaseImageData;
using Bytes = std::vector<uint8_t>;

void put(Bytes& b, int32_t v)
{
    const size_t at = b.size();
    b.resize(at + 4);
    std::memcpy(b.data() + at, &v, 4);
}

void putDouble(Bytes& b, double v)
{
    const size_t at = b.size();
    b.resize(at + 8);
    std::memcpy(b.data() + at, &v, 8);
}

Bytes stored(const ImgHistory& list)
{
    std::ostringstream out;
    EXPECT_TRUE(list.write(&out));
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

std::istringstream streamOf(const Bytes& b) { return std::istringstream(std::string(b.begin(), b.end())); }

// The list as "type:degrees" words, e.g. "0:180 5".
std::string describe(const ImgHistory& list)
{
    std::string s;
    for (size_t i = 0; i < list.size(); ++i) {
        int32_t type, value;
        std::memcpy(&type, list.step(i).data(), 4);
        if (!s.empty())
            s += ' ';
        s += std::to_string(type);
        if (type == vdr::EditQuarterTurn) {
            std::memcpy(&value, list.step(i).data() + 4, 4);
            s += ":" + std::to_string(value);
        }
    }
    return s;
}

TEST(ImgHistory, QuarterTurnsMergeAndMirrorsCancel)
{
    struct Case {
        std::vector<int> ops; // 1000 means mirror
        const char* expected;
    };
    const Case cases[] = {
        {{90, 90, 90, 90}, ""},           {{270, 270}, "0:180"},     {{270, 180}, "0:90"},
        {{180, 180}, ""},                 {{90, 1000, 90}, "0:90 5 0:90"}, {{1000, 1000}, ""},
        {{0}, "0:0"},                     {{360}, "0:360"},          {{90, 1000, 1000}, "0:90"},
        {{300, 300, 120}, ""},
    };
    for (const Case& c : cases) {
        ImgHistory list;
        for (int op : c.ops)
            op == 1000 ? list.toggleMirror() : list.addRotation(op);
        EXPECT_EQ(describe(list), c.expected) << "case starting " << c.ops[0] << " of " << c.ops.size();
    }
}

// Sums far above a turn reduce exactly as subtracting 360 until 360 or less
// would: a stored step may hold any int32.
TEST(ImgHistory, LargeQuarterTurnSumsReduceAsRepeatedSubtraction)
{
    const auto reduced = [](int64_t sum) {
        while (sum > 360)
            sum -= 360;
        return sum;
    };
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t low = std::numeric_limits<int32_t>::min();
    const std::pair<int32_t, int32_t> cases[] = {
        {big, big}, {big, 1}, {big - 1, 90}, {719, 1}, {720, 360}, {big, -10}, {low, big}, {361, 0},
    };
    for (const auto& [first, second] : cases) {
        ImgHistory list;
        list.addRotation(first);
        list.addRotation(second);
        const int64_t expected = reduced(int64_t(first) + second);
        EXPECT_EQ(describe(list), expected == 360 ? std::string() : "0:" + std::to_string(expected))
            << first << " + " << second;
    }
}

TEST(ImgHistory, EmptyListIsFourZeroBytes)
{
    ImgHistory list;
    EXPECT_EQ(stored(list), (Bytes{0, 0, 0, 0}));
    list.addRotation(90);
    auto in = streamOf(Bytes{0, 0, 0, 0});
    EXPECT_TRUE(list.read(in));
    EXPECT_EQ(describe(list), "0:90");
    EXPECT_FALSE(list.write(nullptr));
}

TEST(ImgHistory, RecordsAreWrittenAndReadBackByteExact)
{
    ImgHistory list;
    list.addRotation(90);
    list.addAngleRotation(0.5, true);
    const double corners[8] = {1.5, 2.0, 101.25, 2.0, 101.25, 52.0, 1.5, 52.0};
    list.addCrop(corners);
    list.addScaleStep(1000, 800);
    const uint8_t settings[3] = {7, 8, 9};
    list.addEffect(42, settings, 3);
    list.addEffect(43, nullptr, 0);
    list.toggleMirror();

    Bytes expected;
    put(expected, 7);
    put(expected, 0), put(expected, 90);
    put(expected, 1), put(expected, 0), putDouble(expected, 0.5), put(expected, 1), put(expected, 0);
    put(expected, 2);
    for (double c : corners)
        put(expected, int32_t(c * 256.0));
    put(expected, 3), put(expected, 1000), put(expected, 800);
    put(expected, 4), put(expected, 3), put(expected, 42);
    expected.insert(expected.end(), settings, settings + 3);
    put(expected, 4), put(expected, 0), put(expected, 43);
    put(expected, 5);
    const Bytes bytes = stored(list);
    EXPECT_EQ(bytes, expected);

    ImgHistory back;
    auto in = streamOf(bytes);
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(stored(back), expected);
    ImgHistory copy;
    copy.assign(back);
    EXPECT_EQ(stored(copy), expected);
}

TEST(ImgHistory, ReadingMergesIntoTheListItAppendsTo)
{
    Bytes b;
    put(b, 3), put(b, 0), put(b, 90), put(b, 0), put(b, 90), put(b, 5);
    ImgHistory fresh;
    auto in = streamOf(b);
    ASSERT_TRUE(fresh.read(in));
    EXPECT_EQ(describe(fresh), "0:180 5");

    ImgHistory ending;
    ending.addScaleStep(8, 8);
    ending.addRotation(180);
    auto again = streamOf(b);
    ASSERT_TRUE(ending.read(again));
    EXPECT_EQ(describe(ending), "3 5");
}

TEST(ImgHistory, UnknownTypeConsumesOnlyItsFourBytes)
{
    Bytes b;
    put(b, 2), put(b, 9), put(b, 5);
    ImgHistory list;
    auto in = streamOf(b);
    ASSERT_TRUE(list.read(in));
    EXPECT_EQ(describe(list), "5");
}

TEST(ImgHistory, TruncatedAndHostileRecordsLeaveTheListUnchanged)
{
    auto base = [] {
        Bytes b;
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    {
        Bytes b = base();
        put(b, 2), put(b, 0), put(b, 90), put(b, 2), put(b, 1), put(b, 2);
        cases.push_back({"ends inside a crop", b});
    }
    {
        Bytes b = base();
        put(b, 1), put(b, 4), put(b, -5), put(b, 1);
        cases.push_back({"negative settings length", b});
    }
    {
        Bytes b = base();
        put(b, 1), put(b, 4), put(b, 0x7FFFFFF0), put(b, 1), put(b, 0);
        cases.push_back({"settings longer than the stream", b});
    }
    {
        Bytes b = base();
        put(b, 0x40000000), put(b, 5);
        cases.push_back({"count beyond the bytes left", b});
    }
    {
        Bytes b = base();
        b.push_back(1);
        b.push_back(0);
        cases.push_back({"short count", b});
    }
    {
        Bytes b = base();
        put(b, 3), put(b, 5), put(b, 0);
        cases.push_back({"ends after a merge", b});
    }
    for (const Case& c : cases) {
        ImgHistory list;
        list.addRotation(180);
        list.addScaleStep(4, 5);
        const Bytes before = stored(list);
        auto in = streamOf(c.bytes);
        EXPECT_FALSE(list.read(in)) << c.name;
        EXPECT_TRUE(in.fail()) << c.name;
        EXPECT_EQ(stored(list), before) << c.name;
    }
}

TEST(ImgHistory, PercentProgressPassesOnlyOffTenPercentages)
{
    std::vector<double> seen;
    auto saved = vdr::uiCallbacks->progress.setProgressFraction;
    vdr::uiCallbacks->progress.setProgressFraction = [&](double f) { seen.push_back(f); };
    vdr::setPercentDivisor(100);
    for (double f : {0.05, 0.0, 0.10, 0.109, 1.0, 0.456})
        vdr::percentProgress(f);
    vdr::forwardProgress(0.3);
    vdr::uiCallbacks->progress.setProgressFraction = saved;
    EXPECT_EQ(seen, (std::vector<double>{0.05, 0.45, 0.3}));
}

TEST(ImgHistory, MissingProgressCallbackDoesNotThrow)
{
    vdr::CoreUiCallbacks* saved = vdr::uiCallbacks;
    vdr::uiCallbacks = nullptr;
    EXPECT_NO_THROW(vdr::percentProgress(0.05));
    EXPECT_NO_THROW(vdr::forwardProgress(0.5));
    tbaseImageData image(6, 4, vdr::kPixelRgba8);
    korvane::test::fillPattern(image, 1);
    ImgHistory list;
    list.addRotation(90);
    list.addAngleRotation(0.2, false);
    EXPECT_NO_THROW(EXPECT_TRUE(list.applyToImage(&image, nullptr, 1.0)));
    vdr::uiCallbacks = saved;
}

TEST(ImgHistory, TempFileNameIsTheProcessIdInHex)
{
    EXPECT_EQ(vdr::resizeTempFileName(7000), L"pan_resize1b58");
    EXPECT_EQ(vdr::resizeTempFileName(0), L"pan_resize0");
}

// Fakes of the services a replay calls, restored afterwards.
class ReplayServices : public korvane::test::StreamImageTestBase {
protected:
    void SetUp() override
    {
        StreamImageTestBase::SetUp();
        saved = vdr::imgHistoryServices();
    }
    void TearDown() override { vdr::imgHistoryServices() = saved; }
    vdr::ImgHistoryServices saved;
};

TEST_F(ReplayServices, ScaleAndCropFollowTheReplayScale)
{
    std::vector<double> cropCorners;
    vdr::imgHistoryServices().cropImage = [&](tbaseImageData*, tbaseImageData*, const double (&c)[8]) {
        cropCorners.assign(c, c + 8);
        return true;
    };
    tbaseImageData image(10, 10, vdr::kPixelRgba8);
    korvane::test::fillPattern(image, 2);
    image.table.setImageMode(vdr::Bilinear);
    Bytes b;
    put(b, 2);
    put(b, 2);
    for (int k = 0; k < 8; ++k)
        put(b, 25600);
    put(b, 3), put(b, 999), put(b, 3);
    ImgHistory list;
    auto in = streamOf(b);
    ASSERT_TRUE(list.read(in));
    ASSERT_TRUE(list.applyToImage(&image, nullptr, 0.5));
    ASSERT_EQ(cropCorners.size(), 8u);
    EXPECT_DOUBLE_EQ(cropCorners[0], 50.0);
    EXPECT_EQ(image.width, 500);
    EXPECT_EQ(image.height, 2);

    vdr::imgHistoryServices().cropImage = nullptr;
    EXPECT_FALSE(list.applyToImage(&image, nullptr, 1.0));
}

TEST_F(ReplayServices, StreamReplayRefusesCropsAfterMirroringOnce)
{
    tbaseImageData image(5, 3, vdr::kPixelRgba8);
    korvane::test::fillPattern(image, 3);
    auto stream = korvane::test::streamCopy(image);
    Bytes b;
    put(b, 3), put(b, 5), put(b, 2);
    for (int k = 0; k < 8; ++k)
        put(b, 256);
    put(b, 5);
    ImgHistory list;
    auto in = streamOf(b);
    ASSERT_TRUE(list.read(in));
    EXPECT_FALSE(list.applyToStreamImage(stream.get()));
    vdr::mirrorImageData(&image);
    auto back = korvane::test::memoryCopy(*stream);
    EXPECT_EQ(firstDifference(image, *back), "");
}

TEST_F(ReplayServices, StreamScaleStepUsesTheStoredSize)
{
    tbaseImageData image(20, 15, vdr::kPixelRgba16);
    korvane::test::fillPattern(image, 4);
    auto stream = korvane::test::streamCopy(image);
    ImgHistory list;
    list.addScaleStep(40, 30);
    list.addAngleRotation(0.0, true);
    ASSERT_TRUE(list.applyToStreamImage(stream.get()));
    EXPECT_EQ(stream->width, 40);
    EXPECT_EQ(stream->height, 30);
    list.clear();
    list.addScaleStep(10, 7);
    ASSERT_TRUE(list.applyToStreamImage(stream.get()));
    EXPECT_EQ(stream->width, 10);
    EXPECT_EQ(stream->height, 7);
}

TEST_F(ReplayServices, UnsupportedStreamScaleStepFailsAndLeavesTheImage)
{
    tbaseImageData image(6, 4, vdr::kPixelGray8);
    korvane::test::fillPattern(image, 6);
    auto stream = korvane::test::streamCopy(image);
    ImgHistory list;
    list.addScaleStep(12, 8);
    EXPECT_FALSE(list.applyToStreamImage(stream.get()));
    EXPECT_EQ(stream->width, 6);
    auto back = korvane::test::memoryCopy(*stream);
    EXPECT_EQ(firstDifference(image, *back), "");
}

TEST_F(ReplayServices, EffectStepRunsWithItsSettingsAndRestoresThePreviousOnes)
{
    const uint8_t previous[2] = {1, 2};
    std::vector<std::pair<int32_t, Bytes>> handed;
    std::vector<int32_t> ran;
    vdr::ImgHistoryServices& s = vdr::imgHistoryServices();
    s.effectActionForKey = [](int32_t key) { return key == 42 ? 1805 : 0; };
    s.effectInfo = [&](int32_t action, vdr::EffectSettings& out) {
        if (action != 1805)
            return false;
        out = {42, 2, previous};
        return true;
    };
    s.effectCommand33 = [&](const vdr::EffectSettings& in) {
        handed.push_back({in.key, Bytes(in.bytes, in.bytes + in.length)});
    };
    s.applyFilter = [&](KvRenderer::StreamImage*, tbaseImageData* image, int32_t action) {
        ran.push_back(action);
        if (action != 0)
            pixelAt(*image, 0, 0)[0] ^= 0xFF;
        return true;
    };
    tbaseImageData image(4, 4, vdr::kPixelRgba8);
    korvane::test::fillPattern(image, 7);
    tbaseImageData original(4, 4, vdr::kPixelRgba8);
    korvane::test::fillPattern(original, 7);
    const uint8_t mine[3] = {7, 8, 9};
    ImgHistory list;
    list.addEffect(99, mine, 3); // no effect has this key
    ASSERT_TRUE(list.applyToImage(&image, nullptr, 1.0));
    EXPECT_EQ(firstDifference(image, original), "");
    list.addEffect(42, mine, 3);
    ASSERT_TRUE(list.applyToImage(&image, nullptr, 1.0));
    EXPECT_EQ(ran, (std::vector<int32_t>{0, 0, 1805}));
    ASSERT_EQ(handed.size(), 4u);
    EXPECT_EQ(handed[2].second, (Bytes{7, 8, 9}));
    EXPECT_EQ(handed[3].first, 42);
    EXPECT_EQ(handed[3].second, (Bytes{1, 2}));
    EXPECT_NE(pixelAt(image, 0, 0)[0], pixelAt(original, 0, 0)[0]);
}

} // namespace
