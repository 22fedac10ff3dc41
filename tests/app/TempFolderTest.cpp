#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "app/AppSettings.h"
#include "app/TempFolder.h"
#include "platform/FileSystem.h"
#include "platform/InstanceLock.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace tempfoldertest {

namespace {

using namespace vdr;

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

unsigned modeOf(const std::string& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 0777;
}

void touch(const std::string& path, const char* text = "x") { std::ofstream(path) << text; }

// Each test gets its own TMPDIR, so the default base is private to it.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = platform::toNativePath(platform::userTempFolder()) + "tempfolder-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        const char* old = std::getenv("TMPDIR");
        oldTmpdir_ = old ? old : "";
        hadTmpdir_ = old != nullptr;
        ::setenv("TMPDIR", root_.c_str(), 1);
        appSettings.temp = AppSettings::Temp();
        tempFolders = TempFolders();
    }
    void TearDown() override
    {
        if (hadTmpdir_)
            ::setenv("TMPDIR", oldTmpdir_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::system(("chmod -R u+rwx '" + root_ + "'; rm -rf '" + root_ + "'").c_str());
        appSettings.temp = AppSettings::Temp();
        tempFolders = TempFolders();
    }

    std::string defaultBase() const { return root_ + "/korvane-" + std::to_string(::geteuid()) + "/"; }

    std::string root_;
    std::string oldTmpdir_;
    bool hadTmpdir_ = false;
};

TEST_F(TempFolderTest, OwnFolderGetsBothLevelsPrivate)
{
    appSettings.temp.useWinTemp = 0;
    appSettings.temp.tempDir = platform::fromNativePath(root_ + "/Work");
    int fallback = 0;
    ASSERT_TRUE(setupTempFolder(&fallback));
    EXPECT_EQ(fallback, 0);
    EXPECT_EQ(platform::toNativePath(tempFolders.workFolder), root_ + "/Work/pano_temp/");
    EXPECT_EQ(modeOf(root_ + "/Work"), 0700u);
    EXPECT_EQ(modeOf(root_ + "/Work/pano_temp"), 0700u);
    // The default base works the same way.
    appSettings.temp.useWinTemp = 1;
    ASSERT_TRUE(setupTempFolder());
    EXPECT_EQ(platform::toNativePath(tempFolders.workFolder), defaultBase() + "pano_temp/");
    EXPECT_EQ(modeOf(defaultBase() + "pano_temp"), 0700u);
}

// At a clean quit the work folder goes when empty; another instance's
// folder in it keeps it, and the base always stays.
TEST_F(TempFolderTest, AnEmptyWorkFolderIsRemovedAndOneInUseKept)
{
    ASSERT_TRUE(setupTempFolder());
    ASSERT_EQ(::mkdir((defaultBase() + "pano_temp/work-1-1").c_str(), 0700), 0);
    removeEmptyWorkFolder();
    EXPECT_TRUE(exists(defaultBase() + "pano_temp/work-1-1"));
    ASSERT_EQ(::rmdir((defaultBase() + "pano_temp/work-1-1").c_str()), 0);
    removeEmptyWorkFolder();
    EXPECT_FALSE(exists(defaultBase() + "pano_temp"));
    EXPECT_TRUE(exists(defaultBase()));
    // The next start makes it again.
    ASSERT_TRUE(setupTempFolder());
    EXPECT_EQ(modeOf(defaultBase() + "pano_temp"), 0700u);
}

TEST_F(TempFolderTest, UnusableFoldersFallBack)
{
    const struct {
        const char* name;
        std::string tempDir;
    } cases[] = {
        {"a file in the work folder's place", root_ + "/File"},
        {"a file as the base", root_ + "/Plain"},
        {"a stored drive path", "D:\\Work"},
    };
    ::mkdir((root_ + "/File").c_str(), 0700);
    touch(root_ + "/File/pano_temp");
    touch(root_ + "/Plain");
    for (const auto& c : cases) {
        appSettings.temp.useWinTemp = 0;
        appSettings.temp.tempDir = platform::fromNativePath(c.tempDir);
        int fallback = 0;
        EXPECT_TRUE(setupTempFolder(&fallback)) << c.name;
        EXPECT_EQ(fallback, 1) << c.name;
        EXPECT_EQ(platform::toNativePath(tempFolders.workFolder), defaultBase() + "pano_temp/") << c.name;
        EXPECT_EQ(appSettings.temp.tempDir, platform::fromNativePath(c.tempDir)) << "the setting is kept";
    }
    EXPECT_FALSE(exists("D:\\Work")) << "nothing made in the current folder";
    // The default base blocked by a file too: false, the work folder still
    // names the default base.
    std::system(("rm -rf '" + defaultBase() + "'").c_str());
    touch(root_ + "/korvane-" + std::to_string(::geteuid()));
    int fallback = 0;
    EXPECT_FALSE(setupTempFolder(&fallback));
    EXPECT_EQ(fallback, 1);
    EXPECT_EQ(platform::toNativePath(tempFolders.workFolder), defaultBase() + "pano_temp/");
}

// The system's temp folder is taken as the environment names it: one that
// is missing is neither made nor replaced by another, and the failure names
// it with the system's reason.
TEST_F(TempFolderTest, AMissingSystemTempFolderFailsNamingIt)
{
    const struct {
        const char* name;
        std::string tmpdir;
        std::string reason;
    } cases[] = {
        {"missing", root_ + "/gone", "No such file or directory"},
        {"missing below a missing folder", root_ + "/gone/deeper", "No such file or directory"},
        {"a file", root_ + "/Plain", "Not a directory"},
    };
    touch(root_ + "/Plain");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
        appSettings.temp.useWinTemp = 1;
        EXPECT_EQ(platform::toNativePath(defaultTempBase()),
                  c.tmpdir + "/korvane-" + std::to_string(::geteuid()) + "/");
        EXPECT_FALSE(setupTempFolder());
        EXPECT_EQ(platform::toNativePath(tempFolderFailureText()), c.tmpdir + "/: " + c.reason);
        EXPECT_FALSE(exists(root_ + "/gone"));
    }
    // A usable one afterwards clears the failure.
    ::setenv("TMPDIR", root_.c_str(), 1);
    EXPECT_TRUE(setupTempFolder());
    EXPECT_TRUE(tempFolderFailureText().empty());
}

TEST_F(TempFolderTest, ForeignOrWideFoldersAreRefusedOrNarrowed)
{
    ::mkdir(defaultBase().c_str(), 0755);
    ::mkdir((defaultBase() + "pano_temp").c_str(), 0777);
    ::chmod((defaultBase() + "pano_temp").c_str(), 0777);
    ASSERT_TRUE(setupTempFolder());
    EXPECT_EQ(modeOf(defaultBase()), 0700u);
    EXPECT_EQ(modeOf(defaultBase() + "pano_temp"), 0700u);
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing a folder to another user needs root";
    ASSERT_EQ(::chown((defaultBase() + "pano_temp").c_str(), 12345, 12345), 0);
    EXPECT_FALSE(setupTempFolder());
}

// A file layer whose probe steps fail one at a time.
class FailingProbe : public platform::FileSystem {
public:
    enum class Step { Create, Reopen, Content, Delete } step;
    explicit FailingProbe(Step s) : step(s) {}
    int createExclusive(const std::wstring& p) override
    {
        return step == Step::Create ? -1 : FileSystem::createExclusive(p);
    }
    int openRead(const std::wstring& p) override { return step == Step::Reopen ? -1 : FileSystem::openRead(p); }
    int64_t read(int fd, void* b, size_t n) override
    {
        const int64_t got = FileSystem::read(fd, b, n);
        if (step == Step::Content && got > 0)
            static_cast<char*>(b)[0] = 'Z';
        return got;
    }
    bool remove(const std::wstring& p) override
    {
        FileSystem::remove(p);
        return step != Step::Delete;
    }
};

TEST_F(TempFolderTest, ProbeCodes)
{
    ASSERT_TRUE(setupTempFolder());
    const std::string probe = platform::toNativePath(tempFolders.workFolder) + "KorvaneRW.txt";
    EXPECT_EQ(testTempFolderReadWrite(tempFolders.workFolder), 0);
    EXPECT_FALSE(exists(probe));
    // Without the trailing slash too.
    std::wstring bare = tempFolders.workFolder;
    bare.pop_back();
    EXPECT_EQ(testTempFolderReadWrite(bare), 0);

    const struct {
        FailingProbe::Step step;
        int code;
    } cases[] = {
        {FailingProbe::Step::Create, 1},
        {FailingProbe::Step::Reopen, 2},
        {FailingProbe::Step::Content, 3},
        {FailingProbe::Step::Delete, 4},
    };
    for (const auto& c : cases) {
        FailingProbe layer(c.step);
        platform::testing::setFileSystem(&layer);
        const int code = testTempFolderReadWrite(tempFolders.workFolder);
        platform::testing::setFileSystem(nullptr);
        EXPECT_EQ(code, c.code);
    }
    EXPECT_EQ(testTempFolderReadWrite(platform::fromNativePath(root_ + "/missing")), 1);
}

TEST_F(TempFolderTest, PlantedProbeLinkLeavesItsTargetAlone)
{
    ASSERT_TRUE(setupTempFolder());
    const std::string target = root_ + "/victim.txt";
    touch(target, "precious");
    const std::string probe = platform::toNativePath(tempFolders.workFolder) + "KorvaneRW.txt";
    ASSERT_EQ(::symlink(target.c_str(), probe.c_str()), 0);
    EXPECT_EQ(testTempFolderReadWrite(tempFolders.workFolder), 0);
    std::ifstream in(target);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "precious");
    EXPECT_FALSE(exists(probe));
}

TEST_F(TempFolderTest, CheckReportsTheWorkFolderOnce)
{
    tempFolders.workFolder = platform::fromNativePath(root_ + "/nowhere/pano_temp/");
    for (bool openPrefs : {false, true}) {
        tempFolders.checkDone = false;
        QString title, text;
        int prefs = 0;
        checkTempFolderAccess(
            openPrefs, [&](const QString& t, const QString& m) { title = t, text = m; }, [&] { ++prefs; });
        EXPECT_TRUE(tempFolders.checkDone);
        EXPECT_EQ(title, QStringLiteral("Fehler!"));
        EXPECT_EQ(text, QString::fromStdString("Lesen/Schreiben in den temporären Ordner\n " + root_ +
                                               "/nowhere/pano_temp/ nicht möglich!\n Bitte prüfen oder anderen "
                                               "Ordner auswählen!"));
        EXPECT_EQ(prefs, openPrefs ? 1 : 0);
    }
    ASSERT_TRUE(setupTempFolder());
    int calls = 0;
    checkTempFolderAccess(true, [&](const QString&, const QString&) { ++calls; }, [&] { ++calls; });
    EXPECT_EQ(calls, 0) << "a working folder shows nothing";
}

TEST_F(TempFolderTest, OnlyTheFirstInstanceCleansUp)
{
    ASSERT_TRUE(setupTempFolder());
    const std::string work = platform::toNativePath(tempFolders.workFolder);
    const char* leftovers[] = {"a.bmp", "b.jpg", "C.JPG"};
    for (const char* name : leftovers)
        touch(work + name);
    touch(work + "keep.tif");
    ::setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
    platform::InstanceLock probeLock(L"");
    const std::string lockPath = platform::toNativePath(probeLock.path());

    // Another process holds the marker (-o: only the flock process itself,
    // so that killing it releases the marker as a crash would). It waits
    // for the marker rather than giving up at once (-w, not -n): the probes
    // below hold it for a moment each until the holder has it. Its output
    // goes nowhere: the sleep it runs would otherwise keep the test's own
    // output open, and CTest would wait for it long after the test ended.
    const std::string pidFile = root_ + "/holder.pid";
    ASSERT_EQ(std::system(("flock -w 60 -o '" + lockPath + "' sleep 60 </dev/null >/dev/null 2>&1 & echo $! > '" +
                           pidFile + "'")
                              .c_str()),
              0);
    pid_t holder = 0;
    for (int i = 0; i < 200 && holder == 0; ++i) {
        std::ifstream(pidFile) >> holder;
        if (holder == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(holder, 0);
    // Wait until the holder has the lock (the lock file appears first); on a
    // loaded machine starting it can take seconds.
    bool blocked = false;
    for (int i = 0; i < 3000 && !blocked; ++i) {
        platform::InstanceLock attempt(L"");
        blocked = exists(lockPath) && !attempt.tryAcquire();
        if (!blocked)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(blocked);
    {
        platform::InstanceLock second(L"");
        EXPECT_FALSE(claimSingleInstance(second));
        for (const char* name : leftovers)
            EXPECT_TRUE(exists(work + name)) << name;
    }
    // The holder dies without cleaning up: its marker goes with it. Its
    // sleep goes too, rather than living on for a minute.
    pid_t sleeper = 0;
    std::ifstream("/proc/" + std::to_string(holder) + "/task/" + std::to_string(holder) + "/children") >> sleeper;
    ::kill(holder, SIGKILL);
    if (sleeper > 0)
        ::kill(sleeper, SIGKILL);
    platform::InstanceLock next(L"");
    bool claimed = false;
    for (int i = 0; i < 3000 && !claimed; ++i) {
        claimed = claimSingleInstance(next);
        if (!claimed)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(claimed);
    for (const char* name : leftovers)
        EXPECT_FALSE(exists(work + name)) << name;
    EXPECT_TRUE(exists(work + "keep.tif"));
    ::unsetenv("XDG_RUNTIME_DIR");
}

} // namespace

} // namespace tempfoldertest
