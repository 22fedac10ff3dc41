// The MIME type of a file name from the glob lists of temporary XDG data
// folders: which glob wins, and how case and the lists' marks count.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/MimeGlobs.h"
#include "support/ScopedVariable.h"

namespace {

namespace fs = std::filesystem;
using korvane::test::ScopedVariable;
using vdr::platform::mimeTypeForFileName;

// data/ ($XDG_DATA_HOME), then share/ and more/ ($XDG_DATA_DIRS).
class MimeGlobs : public ::testing::Test {
protected:
    MimeGlobs()
        : root_(makeRoot()), home_("HOME", (root_ / "home").string()),
          dataHome_("XDG_DATA_HOME", (root_ / "data").string()),
          dataDirs_("XDG_DATA_DIRS", (root_ / "share").string() + ":relative:" + (root_ / "more").string())
    {
    }
    ~MimeGlobs() override
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    static fs::path makeRoot()
    {
        std::string pattern = (fs::temp_directory_path() / "korvane-mime-globs-XXXXXX").string();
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

    fs::path root_;
    ScopedVariable home_, dataHome_, dataDirs_;
};

TEST_F(MimeGlobs, TheHeaviestThenLongestThenFirstGlobWins)
{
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

TEST_F(MimeGlobs, UnsetFoldersFallBackToTheHomeFolder)
{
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

} // namespace
