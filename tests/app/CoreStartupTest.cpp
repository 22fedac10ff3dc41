#include "app/CoreStartup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "image/ImageSystem.h"
#include "io/ImagePluginHost.h"
#include "panorama/CameraDatabase.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "support/TestEnvironment.h"
#include "support/UiCallbackEntries.h"
#include "threading/ThreadPool.h"

namespace {

namespace fs = std::filesystem;

size_t threadCount()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

size_t fileCount(const std::wstring& folder)
{
    size_t count = 0;
    std::error_code error;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(vdr::platform::toNativePath(folder), error))
        ++count;
    return count;
}

// The environment's start-up is shut down for the test and restarted after.
class CoreStartupCycle : public ::testing::Test {
protected:
    void TearDown() override { korvane::test::restartCore(); }
};

TEST_F(CoreStartupCycle, TwoRunsInOneProcessLeaveNoThreadSwapFileOrHost)
{
    vdr::coreShutdown();
    const size_t threadsBefore = threadCount();
    const std::wstring folder =
        vdr::platform::userTempFolder() + L"cycle-" + std::to_wstring(vdr::platform::processId()) + L"/";
    ASSERT_TRUE(vdr::platform::makePrivateFolder(folder));

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // The plug-in host over the test binaries' folder, where the stand-in
        // plug-in is staged.
        vdr::coreStartup(folder, vdr::platform::programFolder(), korvane::test::kPoolWorkers);
        EXPECT_TRUE(vdr::isImageSystemInitialized());
        ASSERT_NE(vdr::imagePluginHost(), nullptr);
        EXPECT_GE(vdr::imagePluginHost()->entryCount, 1);
        ASSERT_NE(vdr::globalCameraDatabase(), nullptr);
        EXPECT_TRUE(vdr::globalCameraDatabase()->entries.empty()); // no camdb.dat anywhere
        // A work folder of this process inside the one it was given.
        EXPECT_EQ(vdr::uiTempFolder(), vdr::coreWorkFolder());
        EXPECT_EQ(vdr::coreWorkFolder().rfind(folder + L"work-", 0), 0u);
        EXPECT_EQ(vdr::uiCallbacks->appSettings, &vdr::appSettings);
        EXPECT_NE(vdr::uiProcessId(), 0);
        EXPECT_GT(threadCount(), threadsBefore);
        vdr::coreShutdown();
        EXPECT_EQ(vdr::imagePluginHost(), nullptr);
        EXPECT_EQ(vdr::globalCameraDatabase(), nullptr);
        EXPECT_FALSE(vdr::isImageSystemInitialized());
        EXPECT_EQ(threadCount(), threadsBefore);
        EXPECT_EQ(fileCount(folder), 0u);
    }
    vdr::platform::setProgramFolder(std::wstring());
    std::error_code ignored;
    fs::remove(vdr::platform::toNativePath(folder), ignored);
}

TEST_F(CoreStartupCycle, MovingTheWorkFolderOpensOneOfThisProcessInTheNewFolderAndKeepsFilesInUse)
{
    vdr::coreShutdown();
    const std::wstring root =
        vdr::platform::userTempFolder() + L"move-" + std::to_wstring(vdr::platform::processId()) + L"/";
    const std::wstring first = root + L"first/", second = root + L"second/", third = root + L"third/";
    for (const std::wstring& folder : {first, second, third})
        ASSERT_TRUE(vdr::platform::makePrivateFolder(folder));
    const fs::path native = vdr::platform::toNativePath(root);
    // A regular file where a folder is asked for.
    std::ofstream(native / "file").put('x');

    vdr::coreStartup(first, std::wstring(), korvane::test::kPoolWorkers);
    const std::wstring start = vdr::coreWorkFolder();
    ASSERT_EQ(start.rfind(first + L"work-", 0), 0u);
    // A file an open document still names.
    const fs::path backup = fs::path(vdr::platform::toNativePath(start)) / "pan1_oi_0";
    std::ofstream(backup).put('x');

    ASSERT_TRUE(vdr::moveWorkFolderTo(second));
    const std::wstring moved = vdr::coreWorkFolder();
    EXPECT_EQ(moved.rfind(second + L"work-", 0), 0u);
    EXPECT_EQ(vdr::swapFolder(), moved);
    EXPECT_EQ(vdr::uiTempFolder(), moved);
    EXPECT_TRUE(fs::exists(backup)); // in use: kept until shutdown

    // The same folder again keeps the work folder as it is.
    ASSERT_TRUE(vdr::moveWorkFolderTo(second.substr(0, second.size() - 1)));
    EXPECT_EQ(vdr::coreWorkFolder(), moved);

    // An empty former work folder goes at once.
    ASSERT_TRUE(vdr::moveWorkFolderTo(third));
    EXPECT_FALSE(fs::exists(vdr::platform::toNativePath(moved)));
    EXPECT_EQ(fileCount(second), 0u);
    const std::wstring last = vdr::coreWorkFolder();

    // Where no work folder can be made nothing changes.
    for (const std::wstring& bad : {root + L"file", std::wstring()}) {
        EXPECT_FALSE(vdr::moveWorkFolderTo(bad));
        EXPECT_EQ(vdr::coreWorkFolder(), last);
        EXPECT_EQ(vdr::swapFolder(), last);
        EXPECT_EQ(vdr::uiTempFolder(), last);
    }

    vdr::coreShutdown();
    for (const std::wstring& folder : {first, second, third})
        EXPECT_EQ(fileCount(folder), 0u);
    std::error_code ignored;
    fs::remove_all(native, ignored);
}

TEST(CoreStartupDefaults, HeadlessEntriesAnswerSafely)
{
    ASSERT_NE(vdr::uiCallbacks, nullptr);
    EXPECT_EQ(vdr::uiAskHdrMode(), 1);
    EXPECT_EQ(vdr::uiQuestionBox(L"Weiter?", L"Frage"), vdr::kQuestionNo);
    EXPECT_FALSE(vdr::uiIsCancelled());
    EXPECT_EQ(vdr::uiRawEntryIndex(), -1); // no host in this folder
    EXPECT_EQ(vdr::uiDngEntryIndex(), -1);
    // Every entry is filled, the window entries with answers that need no
    // window.
    const vdr::CoreUiCallbacks& table = *vdr::uiCallbacks;
    EXPECT_EQ(korvane::test::emptyUiEntries(table), std::vector<std::string>{});
    EXPECT_FALSE(table.ui.isToolWindowVisible());
    EXPECT_EQ(table.ui.scrollBar(nullptr, 1, 1, 0), 0);
    EXPECT_EQ(table.ui.effectActionForKey(42), 0);
    EXPECT_FALSE(table.ui.effectInfo(1801, nullptr));
    std::wstring path = L"old";
    EXPECT_EQ(table.ui.chooseHotspotBitmap(path), 0);
    EXPECT_TRUE(path.empty());
    path = L"old";
    EXPECT_EQ(table.ui.chooseGraphicFile(path), 0);
    EXPECT_TRUE(path.empty());
    // The memory entries' other names; a size beyond 32 bits fails before
    // the call.
    void* block = table.allocateMemory(16);
    EXPECT_NE(block, nullptr);
    table.freeMemory(block);
    table.freeMemory(nullptr);
    EXPECT_EQ(table.allocateMemory(size_t(UINT32_MAX) + 1), nullptr);
}

TEST(CoreStartupDefaults, HdrQuestionHidesTheProgressWindowAndRestoresIt)
{
    vdr::CoreUiCallbacks saved = *vdr::uiCallbacks;
    static bool visibleDuringQuestion = true;
    vdr::uiCallbacks->ui.askHdrMode = [] {
        visibleDuringQuestion = vdr::uiProgressVisible();
        return int32_t(2);
    };
    vdr::uiSetProgressVisible(true);
    EXPECT_EQ(vdr::uiAskHdrMode(), 2);
    EXPECT_FALSE(visibleDuringQuestion);
    EXPECT_TRUE(vdr::uiProgressVisible());
    vdr::uiSetProgressVisible(false);
    *vdr::uiCallbacks = saved;
}

TEST(CoreStartupDefaults, CallsAreSafeWithoutATable)
{
    vdr::CoreUiCallbacks* saved = vdr::uiCallbacks;
    vdr::uiCallbacks = nullptr;
    vdr::uiProgressStatus(L"x");
    vdr::uiClearCancel();
    vdr::uiResetProgress();
    vdr::uiRefreshThumbnails();
    EXPECT_EQ(vdr::uiQuestionBox(L"?", L"?"), vdr::kQuestionNo);
    EXPECT_EQ(vdr::uiAskHdrMode(), 1);
    EXPECT_FALSE(vdr::uiProgressVisible());
    vdr::uiCallbacks = saved;
}

} // namespace
