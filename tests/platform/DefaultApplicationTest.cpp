// The desktop-default lookup over XDG folders of a temporary tree: which
// glob gives a file name its type, which list and which entry win, and how
// an entry's Exec line names its program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/DefaultApplication.h"
#include "platform/FileSystem.h"
#include "platform/MimeGlobs.h"
#include "support/ScopedVariable.h"

namespace {

namespace fs = std::filesystem;
using korvane::test::ScopedVariable;
using vdr::platform::DefaultApplicationStatus;
using vdr::platform::defaultApplicationFor;
using vdr::platform::defaultApplicationForType;
using vdr::platform::mimeTypeForFileName;

// config/ ($XDG_CONFIG_HOME), etc/ ($XDG_CONFIG_DIRS), data/ and share/
// ($XDG_DATA_HOME, $XDG_DATA_DIRS), bin/ ($PATH).
class DesktopDefault : public ::testing::Test {
protected:
    DesktopDefault()
        : root_(makeRoot()), configHome_("XDG_CONFIG_HOME", (root_ / "config").string()),
          configDirs_("XDG_CONFIG_DIRS", (root_ / "etc").string()),
          dataHome_("XDG_DATA_HOME", (root_ / "data").string()),
          dataDirs_("XDG_DATA_DIRS", (root_ / "share").string()), desktop_("XDG_CURRENT_DESKTOP", ""),
          path_("PATH", (root_ / "bin").string())
    {
    }
    ~DesktopDefault() override
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    static fs::path makeRoot()
    {
        std::string pattern = (fs::temp_directory_path() / "korvane-default-app-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }

    void write(const fs::path& relative, const std::string& text)
    {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A desktop entry below data/applications unless the path says more.
    void entry(const std::string& relative, const std::string& exec, const std::string& more = {})
    {
        write(relative, "[Desktop Entry]\nType=Application\nName=Reader\nExec=" + exec + "\n" + more);
    }
    std::string program(const std::string& relative)
    {
        write(relative, "#!/bin/sh\n");
        fs::permissions(root_ / relative, fs::perms::owner_all);
        return (root_ / relative).string();
    }
    std::string programOf(const std::string& type)
    {
        const vdr::platform::DefaultApplication answer = defaultApplicationForType(type);
        return answer.status == DefaultApplicationStatus::found ? vdr::platform::toNativePath(answer.program)
                                                                : std::string("-");
    }

    fs::path root_;
    ScopedVariable configHome_, configDirs_, dataHome_, dataDirs_, desktop_, path_;
};

TEST_F(DesktopDefault, AMissingFileIsNotFoundAndAnUnlistedTypeHasNoAssociation)
{
    const std::wstring missing = vdr::platform::fromNativePath((root_ / "nothing.pdf").string());
    int asked = 0;
    const auto typeOf = [&](const std::wstring&) {
        ++asked;
        return std::string("application/pdf");
    };
    EXPECT_EQ(defaultApplicationFor(missing, typeOf).status, DefaultApplicationStatus::fileNotFound);
    EXPECT_EQ(asked, 0);

    write("manual.pdf", "%PDF-1.4\n");
    const std::wstring present = vdr::platform::fromNativePath((root_ / "manual.pdf").string());
    const vdr::platform::DefaultApplication none = defaultApplicationFor(present, typeOf);
    EXPECT_EQ(none.status, DefaultApplicationStatus::noAssociation);
    EXPECT_EQ(static_cast<int>(none.status), 31);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(defaultApplicationFor(present, nullptr).status, DefaultApplicationStatus::noAssociation);
}

TEST_F(DesktopDefault, TheListsAndEntriesWinInTheirOrder)
{
    const std::string a = program("bin/reader-a");
    const std::string b = program("bin/reader-b");
    entry("data/applications/a.desktop", "reader-a %f");
    entry("share/applications/b.desktop", "reader-b %f");
    entry("data/applications/hidden.desktop", "reader-a", "Hidden=true\n");
    // A hidden entry of the user hides the system's entry of that ID.
    entry("share/applications/hidden.desktop", "reader-b");

    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        const char* currentDesktop;
        std::string expected;
    };
    const std::string none = "-";
    const std::vector<Case> cases = {
        {"the user's config folder before the system's",
         {{"config/mimeapps.list", "[Default Applications]\napplication/pdf=a.desktop\n"},
          {"etc/mimeapps.list", "[Default Applications]\napplication/pdf=b.desktop\n"}},
         "", a},
        {"config folders before data folders",
         {{"etc/mimeapps.list", "[Default Applications]\napplication/pdf=b.desktop\n"},
          {"data/applications/mimeapps.list", "[Default Applications]\napplication/pdf=a.desktop\n"}},
         "", b},
        {"a default without a desktop file gives way to the next",
         {{"config/mimeapps.list", "[Default Applications]\napplication/pdf=gone.desktop;hidden.desktop;b.desktop;\n"}},
         "", b},
        {"the desktop's own list before the plain one",
         {{"config/mimeapps.list", "[Default Applications]\napplication/pdf=a.desktop\n"},
          {"config/xfce-mimeapps.list", "[Default Applications]\napplication/pdf=b.desktop\n"}},
         "GNOME:XFCE", b},
        {"an added association without a default",
         {{"config/mimeapps.list", "[Added Associations]\napplication/pdf=a.desktop;\n"},
          {"share/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=b.desktop;\n"}},
         "", a},
        {"a removed association is skipped, down to the cache",
         {{"config/mimeapps.list", "[Removed Associations]\napplication/pdf=a.desktop;\n"},
          {"etc/mimeapps.list", "[Added Associations]\napplication/pdf=a.desktop;\n"},
          {"share/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=a.desktop;b.desktop;\n"}},
         "", b},
        {"a default is not removed",
         {{"config/mimeapps.list",
           "[Removed Associations]\napplication/pdf=a.desktop;\n[Default Applications]\napplication/pdf=a.desktop\n"}},
         "", a},
        {"a hidden entry counts as absent",
         {{"config/mimeapps.list", "[Default Applications]\napplication/pdf=hidden.desktop\n"}}, "", none},
        {"another type's entries do not count",
         {{"config/mimeapps.list", "[Default Applications]\nimage/png=a.desktop\n"}}, "", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [file, text] : c.files)
            write(file, text);
        const ScopedVariable desktop("XDG_CURRENT_DESKTOP", c.currentDesktop);
        EXPECT_EQ(programOf("application/pdf"), c.expected);
        for (const auto& [file, text] : c.files)
            fs::remove(root_ / file);
    }
}

TEST_F(DesktopDefault, AnEntrysProgramComesFromItsExecLine)
{
    const std::string spaced = program("opt/Kor vane/bin/korvane");
    const std::string inPath = program("bin/korvane");
    const std::string percent = program("bin/kor%vane");
    write("bin/plain-file", "not a program\n");
    fs::create_directories(root_ / "bin/folder");
    struct Case {
        const char* name;
        std::string exec;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"quoted path with a space", "\"" + spaced + "\" %F", spaced},
        {"a bare name through PATH", "korvane %f", inPath},
        {"%% stands for %", "kor%%vane %U", percent},
        {"a file that cannot be run", "plain-file %f", "-"},
        {"a folder", "folder", "-"},
        {"a missing program", "/nowhere/korvane %f", "-"},
        {"an open quote", "\"korvane %f", "-"},
        {"an empty line", "", "-"},
    };
    write("config/mimeapps.list", "[Default Applications]\napplication/x-korvane-project=korvane.desktop\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        entry("data/applications/korvane.desktop", c.exec);
        const vdr::platform::DefaultApplication answer = defaultApplicationForType("application/x-korvane-project");
        EXPECT_EQ(programOf("application/x-korvane-project"), c.expected);
        // The entry chosen is told also when its program cannot run.
        EXPECT_EQ(vdr::platform::toNativePath(answer.desktopEntry),
                  (root_ / "data/applications/korvane.desktop").string());
    }
}

TEST_F(DesktopDefault, ADashInAnIdMayStandForASubfolder)
{
    const std::string reader = program("bin/okular");
    entry("share/applications/kde/okular.desktop", "okular %U");
    write("config/mimeapps.list", "[Default Applications]\napplication/pdf=kde-okular.desktop\n");
    EXPECT_EQ(programOf("application/pdf"), reader);
    // An ID never leads out of the applications folders.
    write("config/mimeapps.list", "[Default Applications]\napplication/pdf=../applications/kde/okular.desktop\n");
    EXPECT_EQ(programOf("application/pdf"), "-");
}

// data/mime and share/mime hold globs2 lists, and more/mime (a further
// $XDG_DATA_DIRS folder after a relative one, which does not count).
TEST_F(DesktopDefault, TheHeaviestThenLongestThenFirstGlobGivesTheType)
{
    const ScopedVariable dataDirs("XDG_DATA_DIRS",
                                  (root_ / "share").string() + ":relative:" + (root_ / "more").string());
    struct Case {
        const char* name;
        const char* user;   // data/mime/globs2
        const char* system; // share/mime/globs2
        const char* more;   // more/mime/globs2
        const char* fileName;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"any case matches a plain glob", "", "50:application/x-korvane-project:*.krv\n", "", ".KRV",
         "application/x-korvane-project"},
        {"\"cs\" asks for the case as it stands", "", "50:a/lower:*.krv:cs\n", "", ".KRV", ""},
        {"\"cs\" among other flags", "", "50:a/upper:*.KRV:x,cs\n50:a/lower:*.krv:cs\n", "", "p.krv", "a/lower"},
        {"the heavier glob of a later folder", "50:a/user:*.krv\n", "", "80:a/more:*.krv\n", "x.krv", "a/more"},
        {"the longer glob at equal weight", "50:a/short:*.krv\n", "50:a/long:*.tar.krv\n", "", "x.tar.krv",
         "a/long"},
        {"the first folder at equal weight and length", "", "50:a/system:*.krv\n", "50:a/more:*.krv\n", "x.krv",
         "a/system"},
        {"the first line of a folder", "", "50:a/first:*.krv\n50:a/second:*.krv\n", "", "x.krv", "a/first"},
        {"a name without wildcards", "", "50:text/x-makefile:makefile\n", "", "Makefile", "text/x-makefile"},
        {"a character class", "", "50:a/numbered:*.k[0-9]\n", "", "x.K7", "a/numbered"},
        {"a type the user's list deletes loses the system's globs",
         "50:a/deleted:__NOGLOBS__\n", "50:a/deleted:*.krv\n50:a/kept:*.kr?\n", "", "x.krv", "a/kept"},
        {"the deleting folder keeps its own globs", "50:a/deleted:__NOGLOBS__\n50:a/deleted:*.krv\n",
         "90:a/deleted:*.krv\n", "", "x.krv", "a/deleted"},
        {"comments, malformed lines and line ends",
         "# glob2 file\n\nx:a/bad:*.krv\n50::*.krv\n50:a/bad\n:a/bad:*.krv\n50:a/bad:\n", "50:a/good:*.krv\r\n",
         "", "x.krv", "a/good"},
        {"no glob matches", "", "50:image/png:*.png\n", "", "x.krv", ""},
        {"an empty name", "", "50:a/any:*\n", "", "", ""},
    };
    for (const Case& c : cases) {
        fs::remove_all(root_ / "data");
        fs::remove_all(root_ / "share");
        fs::remove_all(root_ / "more");
        write("data/mime/globs2", c.user);
        write("share/mime/globs2", c.system);
        write("more/mime/globs2", c.more);
        EXPECT_EQ(mimeTypeForFileName(c.fileName), c.expected) << c.name;
    }
}

TEST_F(DesktopDefault, GlobListsOfUnsetFoldersComeFromTheHomeFolder)
{
    const ScopedVariable home("HOME", (root_ / "home").string());
    write("home/.local/share/mime/globs2", "50:a/home:*.krv\n");
    write("share/mime/globs2", "50:a/system:*.krv\n");
    {
        ScopedVariable unset("XDG_DATA_HOME", "");
        EXPECT_EQ(mimeTypeForFileName("x.krv"), "a/home");
    }
    {
        ScopedVariable relative("XDG_DATA_HOME", "data");
        EXPECT_EQ(mimeTypeForFileName("x.krv"), "a/home") << "a relative folder counts as unset";
    }
    EXPECT_EQ(mimeTypeForFileName("x.krv"), "a/system");
    // A folder in place of the list is no list.
    fs::remove_all(root_ / "share/mime");
    fs::create_directories(root_ / "share/mime/globs2");
    EXPECT_EQ(mimeTypeForFileName("x.krv"), "");
}

TEST(DesktopExecWords, FollowsTheDesktopEntryQuotingRules)
{
    struct Case {
        const char* exec;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {R"("/opt/Kor vane/bin/korvane" %F)", {"/opt/Kor vane/bin/korvane"}},
        {"korvane  --flag\t%f x", {"korvane", "--flag", "x"}},
        // \s is a space before the words are split.
        {R"(a\sb "c\sd")", {"a", "b", "c d"}},
        // The string escapes first (\\ to \), then the quoting rules.
        {R"("say \"hi\" \\\\ \$HOME")", {R"(say "hi" \ $HOME)"}},
        {"pro%%g --size=100%% %i%c", {"pro%g", "--size=100%"}},
        {R"("" x)", {"", "x"}},
        {R"("open)", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vdr::platform::desktopExecWords(c.exec), c.words) << c.exec;
}

} // namespace
