// The web export is whole or not at all: the page, its viewer files, the
// copies and the tile folder are made in a staging folder beside the page
// and moved over the earlier ones only once all were written. An export
// that fails (a full disk, a failed tile) or is killed leaves the earlier
// page as it was, and only the export's own entries of the folder change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QJsonObject>

#include "ExportCallbacks.h"
#include "WebtourTestFiles.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/HotspotEntry.h"
#include "io/TiledExport.h"
#include "platform/FileSystem.h"
#include "platform/StagedOutputs.h"
#include "support/BrowserCheck.h"
#include "support/ExportFaults.h"
#include "support/FolderSnapshot.h"
#include "support/StreamImageTestSupport.h"
#include "threading/ThreadPool.h"
#include "ui/Prompt.h"
#include "webtour/Entry.h"
#include "webtour/ExportParams.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace exportwholetest {

namespace {

using webtour::testing::convertWithQt;

using namespace webtour;
using korvane::test::differences;
using korvane::test::ExportFaults;
using korvane::test::snapshotOf;
using webtour::testing::readBytes;
using webtour::testing::wide;
using webtour::testing::writeBytes;

bool failingTiles = false;

int32_t realTiles(void* image, int32_t kind, const std::wstring& folder, const std::wstring& reference,
                  const std::wstring& node, QJsonObject& panorama, int32_t width, int32_t height, int32_t mode,
                  int32_t quality, double hfov, double minTilt, double maxTilt, int32_t projectFlag,
                  vdr::ColorManagement*, vdr::hdr::PostProcessTonemap*)
{
    if (failingTiles)
        return 0;
    return vdr::ttiledImageExport::exportTiledImage(image, kind, folder, reference, node, panorama, width, height,
                                                    mode, quality, hfov, minTilt, maxTilt, projectFlag, nullptr,
                                                    nullptr);
}

std::string selfPath()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, n > 0 ? size_t(n) : 0);
}

// A flat image of w x h; `seed` 0 is smooth, any other seed noise, which
// makes large JPEG files.
std::unique_ptr<KvRenderer::StreamImage> imageOf(int w, int h, uint32_t seed)
{
    auto image = std::make_unique<KvRenderer::StreamImage>(w, h, vdr::kPixelRgba8, false, 0);
    uint32_t state = seed;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = image->lockRow(y, false, vdr::ThreadPool::currentWorkerSlot());
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + size_t(x) * 4;
            if (seed == 0) {
                p[0] = uint8_t(x / 4), p[1] = uint8_t(y / 4), p[2] = 128;
            } else {
                state = state * 1664525u + 1013904223u;
                p[0] = uint8_t(state >> 24), p[1] = uint8_t(state >> 16), p[2] = uint8_t(state >> 8);
            }
            p[3] = 0;
        }
        image->unlockRow(y);
    }
    return image;
}

// A hotspot picture outside every export folder.
const std::string& spotPng()
{
    static const std::string path = [] {
        const std::string p = vdr::platform::toNativePath(vdr::platform::userTempFolder()) + "webtour-whole-spot.png";
        QImage spot(24, 24, QImage::Format_ARGB32);
        spot.fill(QColor(255, 230, 0));
        spot.save(QString::fromStdString(p), "PNG");
        return p;
    }();
    return path;
}

struct Export {
    int32_t result = -1;
    std::string failure; // what the record got back as the reason
};

// One export of `name` into `folder` through operations 0 and 1, as the
// program runs them: a flat zoom image with a hotspot, a logo, a gallery.
Export exportPage(const std::string& folder, const std::string& name, int w, int h, uint32_t seed,
                  const std::string& logo = "", const std::string& sound = "")
{
    static vdr::ExportParams params;
    static wchar_t pageIn[vdr::kExportPathCapacity], pageOut[vdr::kExportPathCapacity],
        failure[vdr::kExportPathCapacity];
    static std::wstring program;
    static std::vector<std::unique_ptr<vdr::HotspotEntry>> hotspots;
    exportApplet(3, &params, nullptr);
    exportApplet(5, &params, nullptr);
    entryState() = EntryState{};
    params = vdr::ExportParams{};
    program = wide(KORVANE_WEBTOUR_FIXTURES);
    auto image = imageOf(w, h, seed);
    params.pagePathInOut = pageIn;
    params.pagePathOut = pageOut;
    params.failureOut = failure;
    params.programFolder = program.c_str();
    params.noDialog = 1;
    params.winAdjust = 1;
    params.image = image.get();
    params.imageKind = 1;
    params.width = w;
    params.height = h;
    params.flatImage = 1;
    params.projectFlag = 1;
    params.jpegQuality = 90;
    params.exportTiles = realTiles;
    params.convertImageFile = convertWithQt;
    hotspots.clear();
    hotspots.push_back(std::make_unique<vdr::HotspotEntry>());
    hotspots.back()->kind = 0;
    hotspots.back()->bitmapPath = wide(spotPng());
    hotspots.back()->x = hotspots.back()->y = 0.5;
    params.hotspots = &hotspots;
    EXPECT_TRUE(vdr::copyExportPath(pageIn, wide(folder + name)));
    intptr_t slot = 0;
    exportApplet(0, &params, &slot);
    AppletSettings& s = entryState().settings;
    s.Title = L"Seite";
    s.AddGallery = true;
    s.ShortDescription = wide(name);
    if (!logo.empty())
        s.LogoImage = wide(logo);
    if (!sound.empty())
        s.Sound = wide(sound);
    entryState().view = StartView{0, 0, 90, 5, 140};
    slot = 0;
    exportApplet(1, &params, &slot);
    Export e;
    e.result = int32_t(slot);
    e.failure = vdr::platform::toNativePath(failure);
    exportApplet(3, &params, nullptr);
    exportApplet(5, &params, nullptr);
    return e;
}

class ExportWhole : public korvane::test::StreamImageTestBase {
protected:
    void SetUp() override
    {
        StreamImageTestBase::SetUp();
        std::string tmpl = vdr::platform::toNativePath(vdr::platform::userTempFolder()) + "webtour-whole-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        folder_ = tmpl + "/";
        vdr::setPromptHandler([](const vdr::PromptRequest&) { return vdr::PromptAnswer{QMessageBox::Ok}; });
    }
    void TearDown() override
    {
        vdr::setPromptHandler({});
        failingTiles = false;
        ::umount2(folder_.c_str(), MNT_DETACH);
        std::system(("rm -rf '" + folder_ + "'").c_str());
    }

    // The earlier state of the folder: another page, this page, a file of
    // the user's beside them and one inside the tile folder.
    void earlierExports()
    {
        ASSERT_EQ(exportPage(folder_, "north.html", 900, 500, 0).result, 0);
        ASSERT_EQ(exportPage(folder_, "page.html", 1200, 800, 0).result, 0);
        writeBytes(folder_ + "notes.txt", "mine");
        writeBytes(folder_ + "page_tiles/readme.txt", "mine too");
    }

    std::string folder_;
};

struct FailureCase {
    const char* name;
    ExportFaults::Fault fault;
    int allowed;
    const wchar_t* suffix;
    bool tilesFail;
    bool noSpace; // the reason is a full disk
};

TEST_F(ExportWhole, AFailedExportLeavesTheFolderAsItWas)
{
    earlierExports();
    const auto before = snapshotOf(folder_);
    const FailureCase cases[] = {
        {"a full disk at the first tile", ExportFaults::Fault::DiskFull, 0, L".jpg", false, true},
        {"a full disk after the tiles, at the preview", ExportFaults::Fault::DiskFull, 3, L".jpg", false, true},
        {"a full disk at the parameter file", ExportFaults::Fault::DiskFull, 0, L"page.js", false, true},
        {"a full disk at the gallery", ExportFaults::Fault::DiskFull, 0, L"Gallery", false, true},
        {"a tile callback that fails", ExportFaults::Fault::None, 0, L"", true, false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExportFaults faults(c.fault, c.allowed, c.suffix);
        failingTiles = c.tilesFail;
        Export e;
        {
            korvane::test::ScopedFileSystem scoped(&faults);
            e = exportPage(folder_, "page.html", 1400, 900, 7);
        }
        failingTiles = false;
        EXPECT_EQ(e.result, 2);
        EXPECT_EQ(differences(before, snapshotOf(folder_)), "");
        if (c.noSpace) {
            EXPECT_EQ(e.failure, folder_ + "page.html: No space left on device");
        }
    }
}

// A logo or a sound the page is to carry that is no image or no sound
// file, or is no file at all, fails the export with what it is.
TEST_F(ExportWhole, ALogoOrSoundOfAnotherKindFailsWithTheReason)
{
    earlierExports();
    // Beside the page's folder: a file already in it is taken as in place.
    const std::string own = folder_ + "../" + std::filesystem::path(folder_).parent_path().filename().string() +
                            "-own/";
    std::filesystem::create_directories(own + "folder.png");
    writeBytes(own + "logo.txt", "no image");
    writeBytes(own + "sound.txt", "no sound");
    writeBytes(own + "logo.png", readBytes(spotPng()));
    const auto before = snapshotOf(folder_);
    const struct {
        const char* name;
        std::string logo, sound, failure;
    } cases[] = {
        {"a text as the logo", own + "logo.txt", "", own + "logo.txt: kein Bild"},
        {"a text as the sound", own + "logo.png", own + "sound.txt",
         own + "sound.txt: keine Tondatei (MP3, Ogg, WAV, FLAC oder MP4)"},
        {"a folder as the logo", own + "folder.png", "", own + "folder.png: keine Datei"},
        {"a missing sound", "", own + "gone.ogg", own + "gone.ogg: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Export e = exportPage(folder_, "page.html", 1400, 900, 7, c.logo, c.sound);
        EXPECT_EQ(e.result, 2);
        EXPECT_EQ(e.failure, c.failure);
        EXPECT_EQ(differences(before, snapshotOf(folder_)), "");
    }
    std::filesystem::remove_all(own);
}

TEST_F(ExportWhole, ASuccessReplacesOnlyTheExportsOwnEntries)
{
    earlierExports();
    writeBytes(folder_ + "logo.png", readBytes(spotPng()));
    struct stat logoBefore {};
    ASSERT_EQ(::stat((folder_ + "logo.png").c_str(), &logoBefore), 0);
    const auto before = snapshotOf(folder_);
    const Export e = exportPage(folder_, "page.html", 1400, 900, 7, folder_ + "logo.png");
    ASSERT_EQ(e.result, 0);
    EXPECT_EQ(e.failure, "");
    const auto after = snapshotOf(folder_);
    EXPECT_EQ(korvane::test::countNamed(after, ".staging-"), 0);
    for (const char* same : {"notes.txt", "north.html", "north.js", "north_controls.js",
                             "north_tiles/north_t_1_1_1.jpg", "page_tiles/readme.txt", "logo.png"})
        EXPECT_EQ(after.at(same), before.at(same)) << same;
    EXPECT_NE(after.at("page.js"), before.at("page.js"));
    // The new tiles are named apart from the earlier ones, which are gone.
    EXPECT_EQ(after.count("page_tiles/page_t_1_1_1.jpg"), 0u);
    EXPECT_EQ(after.count("page_tiles/page-2_t_1_1_1.jpg"), 1u);
    EXPECT_NE(after.at("page.js").find("page_tiles/page-2_t_1_%y_%x.jpg"), std::string::npos);
    EXPECT_NE(after.at("page_tiles/page_thumb.jpg"), before.at("page_tiles/page_thumb.jpg"))
        << "the thumbnail keeps the page's name";
    EXPECT_NE(after.at("korvaViewerGallery.js").find("north.js"), std::string::npos)
        << "the gallery lists the folder's other page";
    struct stat logoAfter {};
    ASSERT_EQ(::stat((folder_ + "logo.png").c_str(), &logoAfter), 0);
    EXPECT_EQ(logoAfter.st_ino, logoBefore.st_ino) << "the user's logo, already in place, is not replaced by a copy";

    // A third export finds the other generation's tiles in the folder, its
    // own earlier export's, and takes the page's own names again.
    const Export third = exportPage(folder_, "page.html", 1400, 900, 8, folder_ + "logo.png");
    ASSERT_EQ(third.result, 0) << third.failure;
    const auto last = snapshotOf(folder_);
    EXPECT_EQ(last.count("page_tiles/page_t_1_1_1.jpg"), 1u);
    EXPECT_EQ(last.count("page_tiles/page-2_t_1_1_1.jpg"), 0u);
    EXPECT_EQ(last.at("page_tiles/readme.txt"), before.at("page_tiles/readme.txt"));
}

// Every file and folder the export writes beside its page that already
// exists must be an earlier export's (or, for a copy, the same content):
// one of the user's under any of those names fails the export with result
// 3, naming it, before anything is written, and operation 8 says so ahead.
TEST_F(ExportWhole, AFileOfTheUsersUnderOneOfTheExportsNamesIsNeverReplaced)
{
    const std::string spotName = std::filesystem::path(spotPng()).filename().string();
    const std::string logo = folder_ + "../webtour-whole-logo.png";
    {
        QImage other(16, 16, QImage::Format_ARGB32);
        other.fill(QColor(10, 20, 30));
        ASSERT_TRUE(other.save(QString::fromStdString(logo), "PNG"));
    }
    const struct {
        const char* name;
        const char* entry;  // the user's, in the folder
        bool folder;        // a folder holding the user's photo.jpg
        bool link;          // a link to a folder of the user's
        bool withLogo;
    } cases[] = {
        {"the page", "page.html", false, false, false},
        {"the parameter file", "page.js", false, false, false},
        {"the controls file", "page_controls.js", false, false, false},
        {"the gallery file", "korvaViewerGallery.js", false, false, false},
        {"the viewer script", "korvaViewer.js", false, false, false},
        {"the hotspot's picture", nullptr, false, false, false},
        {"the logo", "webtour-whole-logo.png", false, false, true},
        {"the tile folder as a file", "page_tiles", false, false, false},
        {"a photo in the tile folder", "page_tiles", true, false, false},
        {"the tile folder as a link", "page_tiles", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::system(("rm -rf '" + folder_ + "'*").c_str());
        const std::string entry = folder_ + (c.entry ? c.entry : spotName.c_str());
        if (c.folder) {
            ASSERT_EQ(::mkdir(entry.c_str(), 0700), 0);
            writeBytes(entry + "/photo.jpg", "the user's photo");
        } else if (c.link) {
            ASSERT_EQ(::mkdir((folder_ + "mine").c_str(), 0700), 0);
            ASSERT_EQ(::symlink((folder_ + "mine").c_str(), entry.c_str()), 0);
        } else {
            writeBytes(entry, "the user's own file");
        }
        const auto before = snapshotOf(folder_);
        const Export e = exportPage(folder_, "page.html", 640, 400, 0, c.withLogo ? logo : "");
        EXPECT_EQ(e.result, 3);
        // A folder of the user's under the tile folder's name: its files are
        // named.
        EXPECT_EQ(e.failure, c.folder ? entry + "/photo.jpg" : entry);
        EXPECT_EQ(differences(before, snapshotOf(folder_)), "") << "nothing written";
    }
    // The same files as an earlier export left them, and a logo copy of the
    // same content, are the export's own.
    std::system(("rm -rf '" + folder_ + "'*").c_str());
    ASSERT_EQ(exportPage(folder_, "page.html", 640, 400, 0, logo).result, 0);
    writeBytes(folder_ + "page_tiles/readme.txt", "the user's notes stay");
    const Export again = exportPage(folder_, "page.html", 640, 400, 5, logo);
    EXPECT_EQ(again.result, 0) << again.failure;
    EXPECT_EQ(readBytes(folder_ + "page_tiles/readme.txt"), "the user's notes stay");
    std::remove(logo.c_str());
}

// The export of a child process killed after `allowed` files were put in
// place; gtest runs this case only inside that child.
TEST_F(ExportWhole, ChildExport)
{
    const char* folder = std::getenv("KORVANE_KILLED_PAGE_FOLDER");
    if (!folder)
        GTEST_SKIP() << "runs in the child of AKilledExportLeavesTheEarlierPageOrIsFinished";
    // The child exports into its parent's folder; killed, it never tears
    // its own one down.
    std::error_code ignored;
    std::filesystem::remove(folder_, ignored);
    ExportFaults faults(ExportFaults::Fault::Kill, std::atoi(std::getenv("KORVANE_KILLED_PAGE_AFTER")),
                        wide(std::getenv("KORVANE_KILLED_PAGE_NAMES")));
    korvane::test::ScopedFileSystem scoped(&faults);
    exportPage(folder, "page.html", 1400, 900, 7);
    std::_Exit(3);
}

TEST_F(ExportWhole, AKilledExportLeavesTheEarlierPageOrIsFinished)
{
    // The export that the child runs, whole.
    earlierExports();
    ASSERT_EQ(exportPage(folder_, "page.html", 1400, 900, 7).result, 0);
    const auto whole = snapshotOf(folder_);

    // The page is put in place twice: in the staging folder when written,
    // then, last of all, over the earlier page.
    const struct {
        const char* name;
        int allowed;
        const char* names; // the files that count
        bool finished;     // after the reclaim: the killed run's export whole
    } cases[] = {
        {"after 1 tile", 1, ".jpg", false},
        {"after the tiles and the thumbnail", 3, ".jpg", false},
        {"before the page moves", 1, "page.html", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(exportPage(folder_, "page.html", 1200, 800, 0).result, 0); // the earlier page again
        const auto before = snapshotOf(folder_);
        std::vector<std::string> env = {"KORVANE_KILLED_PAGE_FOLDER=" + folder_,
                                        "KORVANE_KILLED_PAGE_AFTER=" + std::to_string(c.allowed),
                                        std::string("KORVANE_KILLED_PAGE_NAMES=") + c.names};
        const pid_t pid = korvane::test::spawnChild({selfPath(), "--gtest_filter=ExportWhole.ChildExport"}, "", -1,
                                                    env);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
        EXPECT_GT(korvane::test::countNamed(snapshotOf(folder_), ".staging-"), 0);
        // The next export into the folder begins with the reclaim.
        vdr::platform::reclaimStagedOutputs(wide(folder_));
        const auto reclaimed = snapshotOf(folder_);
        if (c.finished) {
            EXPECT_EQ(differences(whole, reclaimed), "") << "the killed run's export, whole";
        } else {
            EXPECT_EQ(differences(before, reclaimed), "") << "the earlier export, whole";
        }
        EXPECT_EQ(exportPage(folder_, "page.html", 1200, 800, 0).result, 0);
        EXPECT_EQ(korvane::test::countNamed(snapshotOf(folder_), ".staging-"), 0);
    }
}

// What a browser loading the page at this moment would find wrong: the
// page and its parameter file are those of the earlier export or of the new
// one, and every tile and the preview that parameter file's export wrote
// are there as it wrote them; empty when the page is whole.
std::string brokenPage(const korvane::test::FolderSnapshot& now, const korvane::test::FolderSnapshot& earlier,
                       const korvane::test::FolderSnapshot& later)
{
    const auto either = [&](const std::string& name) {
        const auto it = now.find(name);
        if (it == now.end())
            return name + " missing; ";
        const bool known = (earlier.count(name) && earlier.at(name) == it->second) ||
                           (later.count(name) && later.at(name) == it->second);
        return known ? std::string() : name + " of neither export; ";
    };
    std::string wrong = either("page.html") + either("page_controls.js") + either("korvaViewer.js");
    const auto params = now.find("page.js");
    if (params == now.end())
        return wrong + "page.js missing";
    const korvane::test::FolderSnapshot* own = earlier.count("page.js") && earlier.at("page.js") == params->second
                                                   ? &earlier
                                               : later.count("page.js") && later.at("page.js") == params->second
                                                   ? &later
                                                   : nullptr;
    if (!own)
        return wrong + "page.js of neither export";
    for (const auto& [name, bytes] : *own) {
        if (name.rfind("page_tiles/", 0) != 0 || name.find("_thumb.jpg") != std::string::npos ||
            name.size() < 4 || name.compare(name.size() - 4, 4, ".jpg") != 0)
            continue;
        const auto it = now.find(name);
        if (it == now.end() || it->second != bytes)
            wrong += name + (it == now.end() ? " missing; " : " of the other export; ");
    }
    return wrong;
}

// Killed after each single rename of its export (every file put in place in
// the staging folder and every step of the commit), the page a browser
// loads at that moment is the earlier one or the new one, whole: never the
// earlier parameter file with the new tiles, nor without its tile folder.
TEST_F(ExportWhole, AKillAtAnyMomentOfTheCommitLeavesAWholePage)
{
    earlierExports();
    ASSERT_EQ(exportPage(folder_, "page.html", 1200, 800, 0).result, 0);
    const auto earlier = snapshotOf(folder_);
    // The same export as the child's, whole, and how many renames it makes.
    const std::string copy = folder_.substr(0, folder_.size() - 1) + "-whole/";
    ASSERT_EQ(std::system(("rm -rf '" + copy + "' && cp -a '" + folder_ + "' '" + copy + "'").c_str()), 0);
    ExportFaults counting(ExportFaults::Fault::None, 0, L"");
    {
        korvane::test::ScopedFileSystem scoped(&counting);
        ASSERT_EQ(exportPage(copy, "page.html", 1400, 900, 7).result, 0);
    }
    const auto later = snapshotOf(copy);
    ASSERT_EQ(std::system(("rm -rf '" + copy + "'").c_str()), 0);
    const int renames = counting.placed.load();
    ASSERT_GT(renames, 10);
    ASSERT_LT(renames, 400);
    for (int allowed = 0; allowed < renames; ++allowed) {
        SCOPED_TRACE("killed after " + std::to_string(allowed) + " of " + std::to_string(renames) + " renames");
        std::vector<std::string> env = {"KORVANE_KILLED_PAGE_FOLDER=" + folder_,
                                        "KORVANE_KILLED_PAGE_AFTER=" + std::to_string(allowed),
                                        "KORVANE_KILLED_PAGE_NAMES="};
        const pid_t pid = korvane::test::spawnChild({selfPath(), "--gtest_filter=ExportWhole.ChildExport"}, "", -1,
                                                    env);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(brokenPage(snapshotOf(folder_), earlier, later), "");
        // The next export begins with the reclaim, which finishes a commit
        // or drops what never began; the earlier page again for the next kill.
        vdr::platform::reclaimStagedOutputs(wide(folder_));
        EXPECT_EQ(brokenPage(snapshotOf(folder_), earlier, later), "") << "after the reclaim";
        // Its tiles take the other names at each export: once or twice.
        for (int i = 0; i < 2 && differences(earlier, snapshotOf(folder_)) != ""; ++i)
            ASSERT_EQ(exportPage(folder_, "page.html", 1200, 800, 0).result, 0);
        ASSERT_EQ(differences(earlier, snapshotOf(folder_)), "") << "the earlier page, as it was";
    }
}

// A small file system of its own (root may mount one): an export that does
// not fit fails with the system's reason and leaves the disk as it was.
TEST_F(ExportWhole, AFullDiskFailsWithTheReasonAndLeavesTheDiskAsItWas)
{
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=2m,mode=0700") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    ASSERT_EQ(exportPage(folder_, "page.html", 600, 400, 0).result, 0) << "a small page fits";
    writeBytes(folder_ + "notes.txt", "mine");
    const auto before = snapshotOf(folder_);
    const uint64_t freeBefore = korvane::test::freeBlocks(folder_);
    const Export e = exportPage(folder_, "page.html", 2400, 1600, 11);
    EXPECT_EQ(e.result, 2) << "a large one does not";
    EXPECT_EQ(e.failure, folder_ + "page.html: No space left on device");
    EXPECT_EQ(differences(before, snapshotOf(folder_)), "");
    EXPECT_EQ(korvane::test::freeBlocks(folder_), freeBefore);
}

} // namespace

} // namespace exportwholetest
