// The tiled export is whole or not at all: a tile folder is put in place
// only when every tile was written, so that an export that fails part way
// (a full disk, a kill) leaves the earlier tiles as they were, and the
// files of the earlier folder that are no tiles stay.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QJsonObject>

#include "image/PixelTypes.h"
#include "io/TiledExport.h"
#include "io/TiledExportTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/StagedOutputs.h"
#include "support/BrowserCheck.h"
#include "support/ExportFaults.h"
#include "support/FaultyFileSystem.h"
#include "support/FolderSnapshot.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestEnvironment.h"

namespace {

using korvane::test::ExportFaults;
using korvane::test::freshFolder;
using korvane::test::makeStream;
using korvane::test::smoothPattern;
using korvane::test::snapshotOf;
using vdr::ttiledImageExport;

class TiledExportWhole : public korvane::test::StreamImageTestBase {};

using korvane::test::differences;

std::string native(const std::wstring& path) { return vdr::platform::toNativePath(path); }

// 2600 x 1300: two levels of tiles of 650, 8 + 2 tiles.
constexpr int kWidth = 2600, kHeight = 1300, kTiles = 10;

int exportWhole(const std::wstring& folder, uint8_t shade, int width = kWidth, int height = kHeight)
{
    auto image = makeStream(width, height, vdr::kPixelRgba8, [shade](int x, int y, uint8_t* p) {
        smoothPattern(x, y, p);
        p[0] = uint8_t(p[0] ^ shade);
    });
    QJsonObject params;
    params[QStringLiteral("view")] = QJsonObject();
    return ttiledImageExport::exportTiledImage(image.get(), 1, folder, L"", L"pano", params, width, height, 2, 90,
                                               360.0, -90.0, 90.0, 1, nullptr, nullptr);
}

// The export with what it reports on the error stream held back.
int runWholeExport(const std::wstring& folder, uint8_t shade, int width = kWidth, int height = kHeight)
{
    testing::internal::CaptureStderr();
    const int result = exportWhole(folder, shade, width, height);
    testing::internal::GetCapturedStderr();
    return result;
}

// An earlier export with a file of the user's inside its tile folder and
// one beside it. Every row starts from the same one: it is written once and
// copied, rather than exported again per row.
std::wstring earlierExport(const std::wstring& name)
{
    static const std::wstring written = [] {
        const std::wstring folder = freshFolder(L"whole-earlier");
        EXPECT_EQ(runWholeExport(folder, 0), 1);
        std::ofstream(native(folder + L"/pano_tiles/notes.txt")) << "mine";
        std::ofstream(native(folder + L"/pano.txt")) << "mine too";
        return folder;
    }();
    const std::wstring folder = freshFolder(name);
    std::error_code error;
    std::filesystem::copy(native(written), native(folder), std::filesystem::copy_options::recursive, error);
    EXPECT_FALSE(error) << error.message();
    return folder;
}

TEST_F(TiledExportWhole, AFailureAfterSomeTilesLeavesTheEarlierTilesAsTheyWere)
{
    // The last two refuse the thumbnail and the preview, which the page names.
    for (int allowed : {0, 3, 8, kTiles - 1, kTiles, kTiles + 1}) {
        SCOPED_TRACE(allowed);
        const std::wstring folder = earlierExport(L"whole-fail-" + std::to_wstring(allowed));
        const auto before = snapshotOf(native(folder));
        ExportFaults faults(ExportFaults::Fault::DiskFull, allowed);
        int result = -1;
        {
            korvane::test::ScopedFileSystem scoped(&faults);
            result = runWholeExport(folder, 0x55);
        }
        EXPECT_EQ(result, 0);
        EXPECT_GT(faults.refused.load(), 0);
        EXPECT_EQ(differences(before, snapshotOf(native(folder))), "") << "the earlier tiles, nothing staged left";
    }
}

// A disk that fills while a tile is written: the export fails with the
// system's reason in errno and the JPEG library's own words kept for the
// export's message, none of it only on the error stream.
TEST_F(TiledExportWhole, ADiskFullInATileGivesTheSystemsAndTheLibrarysReason)
{
    const std::wstring folder = freshFolder(L"whole-full-write");
    korvane::test::FaultyFileSystem full(korvane::test::FaultyFileSystem::Step::Write, ENOSPC, 20000);
    int result = -1, error = 0;
    testing::internal::CaptureStderr();
    {
        korvane::test::ScopedFileSystem scoped(&full);
        result = exportWhole(folder, 0x55);
        error = errno;
    }
    const std::string errorStream = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(ttiledImageExport::takeWriteFailure(), "Output file write error --- out of disk space?");
    EXPECT_EQ(ttiledImageExport::takeWriteFailure(), "") << "taken once";
    EXPECT_EQ(errorStream.find("Output file write error"), std::string::npos) << errorStream;
}

TEST_F(TiledExportWhole, ASuccessReplacesTheTilesAndKeepsTheUsersFiles)
{
    const std::wstring folder = freshFolder(L"whole-replace");
    // A larger earlier export: three levels, whose third is no tile of the new one.
    ASSERT_EQ(runWholeExport(folder, 0, 5200, 2600), 1);
    std::ofstream(native(folder + L"/pano_tiles/notes.txt")) << "mine";
    // A photograph of the user's among the tiles, named like them: no
    // export wrote it, so none removes it.
    std::ofstream(native(folder + L"/pano_tiles/pano_holiday.jpg")) << "my photograph";
    std::ofstream(native(folder + L"/pano.txt")) << "mine too";
    ASSERT_TRUE(korvane::test::exists(folder + L"/pano_tiles/pano_t_3_1_1.jpg"));
    const std::string earlierTile = korvane::test::fileBytes(folder + L"/pano_tiles/pano_t_1_1_1.jpg");

    ASSERT_EQ(runWholeExport(folder, 0x55), 1);
    const auto after = snapshotOf(native(folder));
    EXPECT_FALSE(after.count("pano_tiles/pano_t_3_1_1.jpg")) << "an earlier tile the new export has not";
    EXPECT_NE(after.at("pano_tiles/pano_t_1_1_1.jpg"), earlierTile);
    EXPECT_EQ(after.at("pano_tiles/notes.txt"), "mine");
    EXPECT_EQ(after.at("pano_tiles/pano_holiday.jpg"), "my photograph");
    EXPECT_EQ(after.at("pano.txt"), "mine too");
    EXPECT_EQ(korvane::test::countNamed(after, ".staging-"), 0);
    size_t jpegs = 0;
    for (const auto& entry : after)
        jpegs += entry.first.size() > 4 && entry.first.compare(entry.first.size() - 4, 4, ".jpg") == 0;
    EXPECT_EQ(jpegs, size_t(kTiles + 2 + 1)) << "the tiles, the thumbnail, the preview and the user's photograph";
}

// A folder of the user's that carries the tile folder's name keeps no list
// of an export's: nothing is written into it, whatever its files are named.
TEST_F(TiledExportWhole, AFolderNoExportMadeIsRefused)
{
    const std::wstring folder = freshFolder(L"whole-foreign");
    std::filesystem::create_directories(native(folder + L"/pano_tiles"));
    for (const char* name : {"pano_preview.jpg", "pano_t_1_1_1.jpg", "pano_holiday.jpg"})
        std::ofstream(native(folder + L"/pano_tiles/") + name) << "my photograph";
    const auto before = snapshotOf(native(folder));
    errno = 0;
    const int result = exportWhole(folder, 0);
    const int error = errno;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(differences(before, snapshotOf(native(folder))), "");
}

// The export run by a child process that is killed after `allowed` files
// were put in place; gtest runs this case only inside that child.
TEST_F(TiledExportWhole, ChildExport)
{
    const char* folder = std::getenv("KORVANE_KILLED_EXPORT_FOLDER");
    if (!folder)
        GTEST_SKIP() << "runs in the child of KilledExportLeavesTheEarlierTilesAndIsReclaimed";
    ExportFaults faults(ExportFaults::Fault::Kill, std::atoi(std::getenv("KORVANE_KILLED_EXPORT_AFTER")),
                        std::getenv("KORVANE_KILLED_EXPORT_ANY") ? L"" : L".jpg");
    korvane::test::ScopedFileSystem scoped(&faults);
    // Not captured: the child's error stream is already thrown away, and a
    // killed capture would leave its file behind in /tmp.
    exportWhole(vdr::platform::fromNativePath(folder), 0x55);
    std::_Exit(3); // not killed: the parent sees the wrong end
}

struct KillCase {
    const char* name;
    int allowed;
    bool anyRename;    // count every rename, the tile folder's own included
    bool newInPlace;   // after the reclaim: the killed run's tiles in place
};

TEST_F(TiledExportWhole, KilledExportLeavesTheEarlierTilesAndIsReclaimed)
{
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    // 10 tiles, the thumbnail and the preview are put in place in the
    // staging folder; then the list of moves is written, the earlier tile
    // folder steps aside, the new one moves in and the user's file moves
    // into it. Killed before the list, the earlier export stays; after it,
    // the next run finishes the moves.
    const KillCase cases[] = {
        {"after 1 tile", 1, false, false},
        {"after 5 tiles", 5, false, false},
        {"after every file, before any move", kTiles + 2, true, true},
        {"after the earlier folder stepped aside", kTiles + 3, true, true},
        {"after the new folder moved in", kTiles + 4, true, true},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring folder = earlierExport(L"whole-kill-" + std::to_wstring(c.allowed));
        const auto before = snapshotOf(native(folder));
        std::vector<std::string> env = {"KORVANE_KILLED_EXPORT_FOLDER=" + native(folder),
                                        "KORVANE_KILLED_EXPORT_AFTER=" + std::to_string(c.allowed)};
        if (c.anyRename)
            env.push_back("KORVANE_KILLED_EXPORT_ANY=1");
        const pid_t pid =
            korvane::test::spawnChild({self, "--gtest_filter=TiledExportWhole.ChildExport"}, "", -1, env);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
        auto left = snapshotOf(native(folder));
        EXPECT_GT(korvane::test::countNamed(left, ".staging-"), 0) << "the killed run's staging folder";

        vdr::platform::reclaimStagedOutputs(folder);
        const auto reclaimed = snapshotOf(native(folder));
        EXPECT_EQ(korvane::test::countNamed(reclaimed, ".staging-"), 0);
        EXPECT_EQ(reclaimed.at("pano_tiles/notes.txt"), "mine");
        EXPECT_EQ(reclaimed.at("pano.txt"), "mine too");
        if (c.newInPlace)
            EXPECT_NE(reclaimed.at("pano_tiles/pano_t_1_1_1.jpg"), before.at("pano_tiles/pano_t_1_1_1.jpg"));
        else
            EXPECT_EQ(differences(before, reclaimed), "");
    }
}

// A small file system of its own (root may mount one): an export that does
// not fit fails and leaves the disk as it was, the earlier export whole.
TEST_F(TiledExportWhole, AFullDiskLeavesTheDiskAsItWas)
{
    const std::wstring folder = freshFolder(L"whole-full");
    const std::string disk = native(folder);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m,mode=0700") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};
    ASSERT_EQ(runWholeExport(folder, 0, 1000, 600), 1) << "a small export fits";
    const auto before = snapshotOf(disk);
    const uint64_t freeBefore = korvane::test::freeBlocks(disk);
    EXPECT_EQ(runWholeExport(folder, 0x55, 6000, 3000), 0) << "a large one does not";
    EXPECT_EQ(differences(before, snapshotOf(disk)), "");
    EXPECT_EQ(korvane::test::freeBlocks(disk), freeBefore);
}

} // namespace
