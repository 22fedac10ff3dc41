#include "platform/StagedOutputs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/FileSystem.h"
#include "platform/InstallationSecret.h"
#include "platform/MessageCode.h"
#include "support/FolderSnapshot.h"

namespace {

namespace fs = std::filesystem;
using vdr::platform::StagedOutputs;

class StagedOutputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        target = vdr::platform::toNativePath(vdr::platform::userTempFolder()) + "staged-" +
                 std::to_string(::getpid()) + "/";
        fs::remove_all(target);
        fs::create_directories(target);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(target, ignored);
    }
    std::wstring wide(const std::string& path = "") const { return vdr::platform::fromNativePath(target + path); }
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A folder's output list naming the files, as this installation writes
    // it: the names after the code that proves them.
    static std::string listText(std::initializer_list<const char*> names)
    {
        std::string listed;
        for (const char* name : names)
            listed += std::string(name) + '\0';
        return "Korvane output list 2\n" + hex(vdr::platform::hmacSha256(vdr::platform::installationKey(),
                                                                          std::string("Korvane output list", 20) +
                                                                              listed)) +
               "\n" + listed;
    }
    template <class Bytes>
    static std::string hex(const Bytes& bytes)
    {
        static const char digits[] = "0123456789abcdef";
        std::string text;
        for (uint8_t b : bytes) {
            text += digits[b >> 4];
            text += digits[b & 15];
        }
        return text;
    }
    // A tile as the export writes it: a JPEG whose comment is the program's
    // mark with the installation's tile code (an earlier version's mark,
    // without one, when `earlierVersion`), then `label` and its name.
    static std::string tile(const std::string& name, const char* label, bool earlierVersion = false)
    {
        const std::string mark = earlierVersion ? std::string("Korvane 4.1.0 Studio Edition")
                                                : "Korvane 4.2.6 Studio Edition (code " +
                                                      hex(vdr::platform::tileMarkCode()) + ")";
        std::string bytes = "\xFF\xD8\xFF\xFE";
        bytes += char((mark.size() + 2) >> 8);
        bytes += char((mark.size() + 2) & 0xFF);
        return bytes + mark + "\xFF\xD9" + label + " " + name;
    }
    // The earlier export: a page and a folder holding two outputs on its
    // list and a file of the user's; a file of the user's beside them.
    void earlier()
    {
        write(target + "page.html", "old page");
        fs::create_directories(target + "tiles");
        write(target + "tiles/a.jpg", tile("a.jpg", "old"));
        write(target + "tiles/b.JPG", tile("b.JPG", "old"));
        write(target + "tiles/notes.txt", "mine");
        write(target + "tiles/.korvane-outputs", listText({"a.jpg", "b.JPG"}));
        write(target + "notes.txt", "mine too");
    }
    // The new export in the staging folder.
    static void staged(const std::string& at)
    {
        write(at + "page.html", "new page");
        fs::create_directories(at + "tiles");
        write(at + "tiles/a.jpg", tile("a.jpg", "new"));
    }

    std::string target;
};

TEST_F(StagedOutputsTest, ACommitReplacesOnlyTheStagedEntriesAndKeepsTheEarlierFoldersOtherFiles)
{
    earlier();
    StagedOutputs out;
    ASSERT_TRUE(out.open(wide(), L"page"));
    const std::string at = vdr::platform::toNativePath(out.path());
    EXPECT_EQ(at.rfind(target + ".page.staging-", 0), 0u) << at;
    staged(at);
    EXPECT_EQ(out.stagedNames(), (std::vector<std::wstring>{L"page.html", L"tiles"}));
    ASSERT_TRUE(out.commit({{L"tiles"}, {L"page.html"}}));
    const auto after = korvane::test::snapshotOf(target);
    const korvane::test::FolderSnapshot expected = {
        {"notes.txt", "mine too"},      {"page.html", "new page"},
        {"tiles/", ""},                 {"tiles/.korvane-outputs", listText({"a.jpg"})},
        {"tiles/a.jpg", tile("a.jpg", "new")},    {"tiles/notes.txt", "mine"}};
    EXPECT_EQ(korvane::test::differences(expected, after), "");
}

TEST_F(StagedOutputsTest, ACommitThatCannotBeWholeMovesNothing)
{
    const struct {
        const char* name;
        std::function<void(const std::string&)> obstacle;
    } cases[] = {
        {"a folder where the page goes", [](const std::string& t) { fs::create_directories(t + "page.html"); }},
        {"a file where the folder goes", [](const std::string& t) { write(t + "tiles", "a file"); }},
        {"a kept file of the earlier folder named as a new one",
         [](const std::string& t) {
             fs::create_directories(t + "tiles/a.jpg");
             write(t + "tiles/.korvane-outputs", listText({}));
         }},
        {"an earlier folder without a list", [](const std::string& t) { fs::create_directories(t + "tiles"); }},
        {"a file of the user's named as a new one",
         [](const std::string& t) {
             fs::create_directories(t + "tiles");
             write(t + "tiles/a.jpg", "mine");
             write(t + "tiles/.korvane-outputs", listText({"b.jpg"}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(target);
        fs::create_directories(target);
        write(target + "notes.txt", "mine too");
        c.obstacle(target);
        const auto before = korvane::test::snapshotOf(target);
        StagedOutputs out;
        ASSERT_TRUE(out.open(wide(), L"page"));
        staged(vdr::platform::toNativePath(out.path()));
        EXPECT_FALSE(out.commit({{L"tiles"}, {L"page.html"}}));
        EXPECT_NE(out.error(), 0);
        EXPECT_EQ(korvane::test::differences(before, korvane::test::snapshotOf(target)), "");
    }
}

TEST_F(StagedOutputsTest, AnExportNotCommittedLeavesNothing)
{
    earlier();
    const auto before = korvane::test::snapshotOf(target);
    {
        StagedOutputs out;
        ASSERT_TRUE(out.open(wide(), L"page"));
        staged(vdr::platform::toNativePath(out.path()));
    }
    EXPECT_EQ(korvane::test::differences(before, korvane::test::snapshotOf(target)), "");
}

// Staging folders of a process that is gone: one killed before its list of
// moves is removed, one killed after it is finished; a live one stays.
TEST_F(StagedOutputsTest, TheNextRunFinishesOrRemovesWhatAKilledOneLeft)
{
    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "killed during its moves" : "killed before its moves");
        fs::remove_all(target);
        fs::create_directories(target);
        earlier();
        const auto before = korvane::test::snapshotOf(target);
        const pid_t child = ::fork();
        if (child == 0) {
            StagedOutputs out;
            if (!out.open(wide(), L"page"))
                ::_exit(2);
            staged(vdr::platform::toNativePath(out.path()));
            if (listed) {
                // The earlier folder steps aside, then the process dies.
                fs::create_directories(vdr::platform::toNativePath(out.path()) + ".staging-replaced");
                std::ofstream list(vdr::platform::toNativePath(out.path()) + ".staging-list");
                list << std::string("tiles\0\0page.html\0\0", 18);
                list.close();
                fs::rename(target + "tiles", vdr::platform::toNativePath(out.path()) + ".staging-replaced/tiles");
            }
            ::_exit(0); // no destructor: as a kill
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(vdr::platform::reclaimStagedOutputs(wide()), 1);
        StagedOutputs live;
        ASSERT_TRUE(live.open(wide(), L"other"));
        EXPECT_EQ(vdr::platform::reclaimStagedOutputs(wide()), 0);
        EXPECT_GT(korvane::test::countNamed(korvane::test::snapshotOf(target), ".other.staging-"), 0)
            << "a live export's folder stays";
        live.discard();
        const auto after = korvane::test::snapshotOf(target);
        if (listed) {
            EXPECT_EQ(after.at("page.html"), "new page");
            EXPECT_EQ(after.at("tiles/a.jpg"), tile("a.jpg", "new"));
            EXPECT_EQ(after.at("tiles/notes.txt"), "mine");
            EXPECT_FALSE(after.count("tiles/b.JPG"));
            EXPECT_EQ(korvane::test::countNamed(after, ".staging-"), 0);
        } else {
            EXPECT_EQ(korvane::test::differences(before, after), "");
        }
    }
}

// A merged folder never leaves its place: its new entries join the earlier
// ones (one of the same name replaced), and the earlier outputs that none of
// them replaced go only once the whole commit is in place, also when a
// killed run's commit is finished by the next run; the user's file stays.
TEST_F(StagedOutputsTest, AMergedFolderStaysInPlaceAndLosesItsEarlierOutputsLast)
{
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "finished by the next run" : "committed");
        fs::remove_all(target);
        fs::create_directories(target);
        earlier();
        const pid_t child = ::fork();
        if (child == 0) {
            StagedOutputs out;
            if (!out.open(wide(), L"page"))
                ::_exit(2);
            const std::string at = vdr::platform::toNativePath(out.path());
            staged(at);
            write(at + "tiles/c.jpg", tile("c.jpg", "new"));
            if (!killed) {
                ::_exit(out.commit({{L"tiles", true}, {L"page.html"}}) ? 0 : 3);
            }
            // The list written, one tile moved in, then the process dies.
            std::ofstream list(at + ".staging-list");
            list << std::string("tiles\0\x01\x01" "b.JPG\0page.html\0\0", 25);
            list.close();
            write(at + "tiles/.korvane-outputs", listText({"a.jpg", "b.JPG", "c.jpg"}));
            fs::rename(at + "tiles/c.jpg", target + "tiles/c.jpg");
            ::_exit(0); // no destructor: as a kill
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (killed) {
            const auto meanwhile = korvane::test::snapshotOf(target);
            EXPECT_EQ(meanwhile.at("page.html"), "old page");
            EXPECT_EQ(meanwhile.at("tiles/a.jpg"), tile("a.jpg", "old")) << "the earlier page's outputs, all there";
            EXPECT_EQ(meanwhile.at("tiles/b.JPG"), tile("b.JPG", "old"));
            EXPECT_EQ(vdr::platform::reclaimStagedOutputs(wide()), 1);
        }
        const auto after = korvane::test::snapshotOf(target);
        const korvane::test::FolderSnapshot expected = {
            {"notes.txt", "mine too"},    {"page.html", "new page"},  {"tiles/", ""},
            {"tiles/a.jpg", tile("a.jpg", "new")}, {"tiles/c.jpg", tile("c.jpg", "new")}, {"tiles/notes.txt", "mine"},
            {"tiles/.korvane-outputs", listText({"a.jpg", "c.jpg"})}};
        EXPECT_EQ(korvane::test::differences(expected, after), "");
    }
}

// Only a list this installation wrote is trusted, and of its names only the
// files that still carry the program's mark: a list someone else wrote (an
// earlier kind, a forged code) leaves the user's photographs in the folder,
// which are named; a photograph under a listed name stays. A folder whose
// every file carries the mark (an earlier version's, a lost list) is taken
// over; one more file of the user's among them, and it is not.
TEST_F(StagedOutputsTest, OnlyTheProgramsOwnFilesOfAnOutputFolderAreReplacedOrRemoved)
{
    const std::string photo = "\xFF\xD8\xFF\xE0 a holiday photograph";
    std::string forgedCode = listText({"holiday.jpg", "beach.jpg"});
    forgedCode[sizeof("Korvane output list 2\n") - 1] ^= 1;
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files; // in the earlier tile folder
        bool committed;
        std::vector<std::string> unowned; // the files named
        std::vector<std::pair<std::string, std::string>> after;
    } cases[] = {
        {"a list of the earlier kind naming the user's photographs",
         {{"holiday.jpg", photo},
          {"beach.jpg", photo},
          {".korvane-outputs", std::string("Korvane output list 1\nholiday.jpg\0beach.jpg\0", 44)}},
         false,
         {"beach.jpg", "holiday.jpg"},
         {}},
        {"a list whose code is forged",
         {{"holiday.jpg", photo}, {"beach.jpg", photo}, {".korvane-outputs", forgedCode}},
         false,
         {"beach.jpg", "holiday.jpg"},
         {}},
        {"the program's list naming a photograph put under a listed name",
         {{"a.jpg", tile("a.jpg", "old")}, {"b.JPG", photo}, {".korvane-outputs", listText({"a.jpg", "b.JPG"})}},
         true,
         {"b.JPG"},
         {{"a.jpg", tile("a.jpg", "new")}, {"b.JPG", photo}, {".korvane-outputs", listText({"a.jpg"})}}},
        {"a folder of marked tiles without a list",
         {{"a.jpg", tile("a.jpg", "old")}, {"b.JPG", tile("b.JPG", "old")}},
         true,
         {},
         {{"a.jpg", tile("a.jpg", "new")}, {".korvane-outputs", listText({"a.jpg"})}}},
        {"an earlier version's tiles under its own list",
         {{"a.jpg", tile("a.jpg", "old", true)},
          {"b.JPG", tile("b.JPG", "old", true)},
          {".korvane-outputs", std::string("Korvane output list 1\na.jpg\0b.JPG\0", 32)}},
         true,
         {},
         {{"a.jpg", tile("a.jpg", "new")}, {".korvane-outputs", listText({"a.jpg"})}}},
        {"marked tiles and a photograph of the user's",
         {{"a.jpg", tile("a.jpg", "old")}, {"holiday.jpg", photo}},
         false,
         {"holiday.jpg"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(target);
        fs::create_directories(target + "tiles");
        for (const auto& [name, bytes] : c.files)
            write(target + "tiles/" + name, bytes);
        std::vector<std::wstring> unowned;
        for (const std::string& name : c.unowned)
            unowned.push_back(wide("tiles/" + name));
        EXPECT_EQ(vdr::platform::unownedOutputEntries(wide("tiles")), unowned);
        StagedOutputs out;
        ASSERT_TRUE(out.open(wide(), L"page"));
        staged(vdr::platform::toNativePath(out.path()));
        EXPECT_EQ(out.commit({{L"tiles", true}, {L"page.html"}}), c.committed);
        korvane::test::FolderSnapshot expected = {{"tiles/", ""}};
        if (c.committed)
            expected["page.html"] = "new page";
        for (const auto& [name, bytes] : c.committed ? c.after : c.files)
            expected["tiles/" + name] = bytes;
        EXPECT_EQ(korvane::test::differences(expected, korvane::test::snapshotOf(target)), "");
    }
}

TEST_F(StagedOutputsTest, AReplacedFileKeepsItsMode)
{
    earlier();
    ASSERT_EQ(::chmod((target + "page.html").c_str(), 0640), 0);
    StagedOutputs out;
    ASSERT_TRUE(out.open(wide(), L"page"));
    staged(vdr::platform::toNativePath(out.path()));
    ASSERT_TRUE(out.commit({{L"tiles"}, {L"page.html"}}));
    struct stat st {};
    ASSERT_EQ(::stat((target + "page.html").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(read(target + "page.html"), "new page");
}

} // namespace
