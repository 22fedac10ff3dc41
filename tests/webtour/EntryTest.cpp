#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "webtour/Entry.h"

namespace {

using webtour::entryState;
using webtour::exportApplet;

// Each case starts as a freshly loaded library.
class WebtourEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        exportApplet(3, &params_, nullptr);
        exportApplet(5, &params_, nullptr);
        entryState() = webtour::EntryState{};
        params_.pagePathInOut = pageIn_;
        params_.pagePathOut = pageOut_;
        params_.minPan = 0;
        params_.maxPan = 360;
        params_.minTilt = -90;
        params_.maxTilt = 90;
        params_.full360 = 1;
        params_.width = 4000;
        params_.height = 2000;
    }
    void TearDown() override
    {
        exportApplet(3, &params_, nullptr);
        exportApplet(5, &params_, nullptr);
    }
    intptr_t call(int32_t operation, intptr_t slot = 0)
    {
        intptr_t inout = slot;
        EXPECT_EQ(exportApplet(operation, &params_, &inout), 0);
        return inout;
    }
    void propose(const std::wstring& path) { ASSERT_TRUE(vdr::copyExportPath(pageIn_, path)); }

    vdr::ExportParams params_;
    wchar_t pageIn_[vdr::kExportPathCapacity] = {};
    wchar_t pageOut_[vdr::kExportPathCapacity] = {};
};

TEST_F(WebtourEntry, WritingIsArmedOnlyByTheChoiceOfAPage)
{
    EXPECT_EQ(call(1, 77), 0) << "straight after load nothing is armed";
    params_.noDialog = 1;
    propose(L"/out/tour.html");
    EXPECT_EQ(call(0, 77), 0);
    EXPECT_TRUE(entryState().exportState.armed);
    EXPECT_EQ(std::wstring(pageOut_), L"/out/tour.html");
    EXPECT_EQ(pageIn_[0], L'\0');
    EXPECT_EQ(entryState().exportState.outputFolder, L"/out/");
    EXPECT_EQ(entryState().exportState.baseName, L"tour");
    EXPECT_EQ(entryState().exportState.width, 4000);
    call(1);
    EXPECT_FALSE(entryState().exportState.armed);
    EXPECT_EQ(call(1, 77), 0) << "a second write without a new choice writes nothing";
    EXPECT_EQ(call(9, 77), 0);
    EXPECT_EQ(call(-1, 77), 0);
    intptr_t* none = nullptr;
    EXPECT_EQ(exportApplet(1, &params_, none), 0);
}

TEST_F(WebtourEntry, TheDialogStartsFromTheDefaultsUnlessABlobWasLoadedJustBefore)
{
    params_.noDialog = 1;
    webtour::AppletSettings& settings = entryState().settings;
    settings.TextColor = 0x123456; // an earlier dialog changed it
    entryState().exportState.exportType = 1;
    call(0);
    EXPECT_EQ(settings.TextColor, 0xFFFFFF);
    EXPECT_EQ(entryState().exportState.exportType, 0);
    EXPECT_TRUE(settings.AddGyro) << "the image covers the full circle";

    settings.TextColor = 0x123456;
    entryState().exportState.exportType = 1;
    const auto* blob = reinterpret_cast<const uint8_t*>(call(2));
    int32_t length;
    std::memcpy(&length, blob, 4);
    const std::vector<uint8_t> copy(blob, blob + length);
    call(3);
    settings.TextColor = 0;
    call(6, reinterpret_cast<intptr_t>(copy.data()));
    EXPECT_TRUE(entryState().settingsFromBlob);
    call(0);
    EXPECT_EQ(settings.TextColor, 0x123456);
    EXPECT_EQ(entryState().exportState.exportType, 1);
    EXPECT_FALSE(entryState().settingsFromBlob);
    call(0);
    EXPECT_EQ(settings.TextColor, 0xFFFFFF) << "the blob is consumed by one dialog";

    call(6, 0);
    EXPECT_FALSE(entryState().settingsFromBlob);
}

// The blob carries the export's JPEG quality word: loading it puts the
// project's word into the record over the program's own; a blob without
// one (older than version 19) leaves the record's.
TEST_F(WebtourEntry, TheBlobKeepsTheJpegQualityOfTheExport)
{
    params_.jpegQuality = 0x1005A;
    const auto* blob = reinterpret_cast<const uint8_t*>(call(2));
    int32_t length;
    std::memcpy(&length, blob, 4);
    std::vector<uint8_t> copy(blob, blob + length);
    call(3);

    params_.jpegQuality = 80;
    call(6, reinterpret_cast<intptr_t>(copy.data()));
    EXPECT_EQ(params_.jpegQuality, 0x1005A);

    // The same blob as version 18, without the word.
    const int32_t older = 18, olderLength = length - 4;
    std::memcpy(copy.data() + 4, &older, 4);
    std::memcpy(copy.data(), &olderLength, 4);
    params_.jpegQuality = 80;
    call(6, reinterpret_cast<intptr_t>(copy.data()));
    EXPECT_TRUE(entryState().settingsFromBlob);
    EXPECT_EQ(params_.jpegQuality, 80);
    call(6, 0);
    EXPECT_EQ(params_.jpegQuality, 80);
}

TEST_F(WebtourEntry, DefaultStartView)
{
    struct Case {
        double maxPan, minTilt, maxTilt, startHfov;
        webtour::StartView expected;
    };
    const Case cases[] = {
        {360, -90, 90, 0, {180, 0, 90, 5, 140}},
        {100, -15, 15, 0, {50, 0, 45, 5, 140}},
        {360, -90, 90, 60, {11, 12, 60, 14, 15}},
    };
    for (const Case& c : cases) {
        params_.maxPan = c.maxPan;
        params_.minTilt = c.minTilt;
        params_.maxTilt = c.maxTilt;
        params_.startPan = 11;
        params_.startTilt = 12;
        params_.startHfov = c.startHfov;
        params_.startMinHfov = 14;
        params_.startMaxHfov = 15;
        call(7, 0);
        const webtour::StartView& v = entryState().view;
        EXPECT_DOUBLE_EQ(v.pan, c.expected.pan) << c.maxPan;
        EXPECT_DOUBLE_EQ(v.tilt, c.expected.tilt);
        EXPECT_DOUBLE_EQ(v.hfov, c.expected.hfov) << c.maxPan;
        EXPECT_DOUBLE_EQ(v.minHfov, c.expected.minHfov);
        EXPECT_DOUBLE_EQ(v.maxHfov, c.expected.maxHfov);
        EXPECT_FALSE(entryState().viewFromRecord);
    }
}

TEST_F(WebtourEntry, ViewRecordsOfAnotherSizeAreIgnored)
{
    vdr::ViewRecord record{48, 70, 120, 10, 33, -4};
    call(7, reinterpret_cast<intptr_t>(&record));
    EXPECT_TRUE(entryState().viewFromRecord);
    EXPECT_DOUBLE_EQ(entryState().view.hfov, 70);
    EXPECT_DOUBLE_EQ(entryState().view.pan, 33);

    for (int64_t size : {int64_t{40}, int64_t{48} | (int64_t{1} << 32)}) {
        record.size = size;
        call(7, reinterpret_cast<intptr_t>(&record));
        EXPECT_FALSE(entryState().viewFromRecord) << size;
        EXPECT_DOUBLE_EQ(entryState().view.hfov, 90) << size;
    }
    // A record of only 40 bytes, read no further than its size word.
    std::vector<uint8_t> shortRecord(40, 0);
    const int64_t forty = 40;
    std::memcpy(shortRecord.data(), &forty, 8);
    call(7, reinterpret_cast<intptr_t>(shortRecord.data()));
    EXPECT_FALSE(entryState().viewFromRecord);
}

TEST_F(WebtourEntry, TheStartViewIsHandedOutAs48Bytes)
{
    vdr::ViewRecord record{48, 70, 120, 10, 33, -4};
    call(7, reinterpret_cast<intptr_t>(&record));
    const auto* out = reinterpret_cast<const uint8_t*>(call(4));
    ASSERT_NE(out, nullptr);
    int64_t size;
    double values[5];
    std::memcpy(&size, out, 8);
    std::memcpy(values, out + 8, 40);
    EXPECT_EQ(size, 48);
    EXPECT_EQ(std::vector<double>(values, values + 5), (std::vector<double>{70, 120, 10, 33, -4}));
    call(5);
    EXPECT_EQ(entryState().lastView, nullptr);
}

TEST_F(WebtourEntry, PathParts)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* baseName;
    };
    const Case cases[] = {
        {L"/out/.html", L"/out/", L""},
        {L"/out/a.b.html", L"/out/", L"a.b"},
        {L"/out/name.longext", L"/out/", L"name.longext"},
        {L"C:\\web\\tour.htm", L"C:\\web/", L"tour"},
        {L"tour.html", L"", L"tour"},
        {L"/tour.html", L"", L"/tour"},
        {L"/a/b//c.html", L"/a/b/", L"c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(webtour::folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(webtour::baseNameOf(c.path), c.baseName) << c.path;
    }
}

} // namespace
