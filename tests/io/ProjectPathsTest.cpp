#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "io/ProjectPaths.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"

#include <sys/stat.h>

namespace {

using vdr::platform::toNativePath;

TEST(ProjectRelativePath, StoresABareNameOnlyForTheProjectsOwnFolder)
{
    const struct {
        const wchar_t* project;
        const wchar_t* file;
        const wchar_t* stored;
    } cases[] = {
        {L"/Work/Alps.krv", L"/Work/IMG_1.JPG", L"IMG_1.JPG"},
        {L"/Work/Alps.krv", L"/Work/raw/IMG_2.JPG", L"/Work/raw/IMG_2.JPG"},
        {L"/Work/Alps.krv", L"/Workshop/IMG_3.JPG", L"/Workshop/IMG_3.JPG"},
        {L"/Work/Alps.krv", L"/work/IMG_4.JPG", L"/work/IMG_4.JPG"},
        {L"Alps.krv", L"IMG_5.JPG", L"IMG_5.JPG"},
        {L"Alps.krv", L"/IMG_6.JPG", L"/IMG_6.JPG"},
        {L"/Alps.krv", L"/IMG_7.JPG", L"IMG_7.JPG"},
        {L"C:\\Work\\Alps.krv", L"C:\\Work\\IMG_8.JPG", L"IMG_8.JPG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::projectRelativePath(c.project, c.file), c.stored) << "file " << toNativePath(c.file);
}

TEST(CompleteImagePaths, CompletesRelativePathsOnly)
{
    std::vector<std::wstring> paths{L"IMG_1.JPG", L"photos/IMG_1.JPG", L"/x/IMG_1.JPG", L"D:\\x\\IMG_1.JPG", L""};
    vdr::completeImagePaths(paths, L"/proj");
    EXPECT_EQ(paths, (std::vector<std::wstring>{L"/proj/IMG_1.JPG", L"/proj/photos/IMG_1.JPG", L"/x/IMG_1.JPG",
                                                 L"D:\\x\\IMG_1.JPG", L""}));
}

// A stored output path is the project's: relative ones (also with "\")
// below the project file's folder, absolute ones as they are.
TEST(StoredOutputPath, RelativePathsLieBelowTheProjectsFolder)
{
    const struct {
        const wchar_t* stored;
        const wchar_t* meant;
    } cases[] = {
        {L"pano.jpg", L"/proj/pano.jpg"},         {L"out/pano.jpg", L"/proj/out/pano.jpg"},
        {L"out\\pano.jpg", L"/proj/out/pano.jpg"}, {L"../pano.jpg", L"/proj/../pano.jpg"},
        {L"/else/pano.jpg", L"/else/pano.jpg"},   {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::storedOutputPath(c.stored, L"/proj/trip.krv"), c.meant) << toNativePath(c.stored);
}

// A scratch tree: <root>/proj/IMG_1.JPG, <root>/moved/IMG_2.JPG,
// <root>/moved/IMG_3.JPG, <root>/empty/ and the folder <root>/proj/dir.JPG.
class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = vdr::platform::userTempFolder() + L"project-paths-" + std::to_wstring(vdr::platform::processId()) +
               L"/";
        std::filesystem::remove_all(toNativePath(root));
        for (const wchar_t* folder : {L"proj", L"moved", L"empty", L"proj/dir.JPG"})
            std::filesystem::create_directories(toNativePath(root + folder));
        for (const wchar_t* file : {L"proj/IMG_1.JPG", L"moved/IMG_2.JPG", L"moved/IMG_3.JPG"})
            std::ofstream(toNativePath(root + file)) << "x";
        saved = vdr::coreUiCallbacks.ui.relocateMissingImage;
        vdr::coreUiCallbacks.ui.relocateMissingImage = &answer;
        answers.clear();
        asked.clear();
        vdr::projectImageFolder = root + L"proj/";
    }

    void TearDown() override
    {
        vdr::coreUiCallbacks.ui.relocateMissingImage = saved;
        vdr::projectImageFolder.clear();
        std::filesystem::remove_all(toNativePath(root));
    }

    // The user's answers, in turn; an empty answer cancels.
    static void answer(const std::wstring& path, std::wstring& folder)
    {
        asked.push_back(path);
        folder = answers.empty() ? std::wstring() : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
    }

    std::wstring root;
    vdr::RelocateMissingImageFn saved = nullptr;
    static inline std::vector<std::wstring> answers;
    static inline std::vector<std::wstring> asked;
};

// Where a stored output lands, links and ".." resolved, decides whether it
// leaves the project's folder.
TEST_F(ProjectFiles, AnOutputOutsideTheProjectsFolderIsKnownWhereverItLands)
{
    std::filesystem::create_symlink(toNativePath(root + L"moved"), toNativePath(root + L"proj/link"));
    const std::wstring project = root + L"proj/trip.krv";
    const struct {
        const wchar_t* path; // below root
        bool outside;
    } cases[] = {
        {L"proj/pano.jpg", false},          {L"proj/dir.JPG/pano.jpg", false}, {L"proj/new/pano.jpg", false},
        {L"proj/../moved/pano.jpg", true},  {L"moved/pano.jpg", true},         {L"proj/link/pano.jpg", true},
        {L"proj/link/../proj/a.jpg", false}, {L"projects/pano.jpg", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::outsideProjectFolder(root + c.path, project), c.outside) << toNativePath(c.path);
    EXPECT_FALSE(vdr::outsideProjectFolder(L"", project));
}

TEST_F(ProjectFiles, FileExistsOnlyForRegularReadableFiles)
{
    EXPECT_TRUE(vdr::fileExists(root + L"proj/IMG_1.JPG"));
    EXPECT_FALSE(vdr::fileExists(root + L"proj"));
    EXPECT_FALSE(vdr::fileExists(root + L"proj/dir.JPG"));
    EXPECT_FALSE(vdr::fileExists(root + L"proj/none.JPG"));
    EXPECT_FALSE(vdr::fileExists(L""));
}

// What stands at a path that is there but is no file: the message that asks
// for another folder says it instead of calling the image missing.
TEST_F(ProjectFiles, NamesWhatStandsWhereAFileIsExpected)
{
    const std::wstring pipe = root + L"proj/pipe.jpg";
    ASSERT_EQ(::mkfifo(toNativePath(pipe).c_str(), 0600), 0);
    const struct {
        std::wstring path;
        vdr::NonFileKind kind;
    } cases[] = {
        {root + L"proj/dir.JPG", vdr::NonFileKind::Folder},
        {pipe, vdr::NonFileKind::Pipe},
        {L"/dev/null", vdr::NonFileKind::Device},
        {root + L"proj/IMG_1.JPG", vdr::NonFileKind::None},
        {root + L"proj/none.JPG", vdr::NonFileKind::None},
        {L"", vdr::NonFileKind::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vdr::nonFileKind(c.path), c.kind) << toNativePath(c.path);
        EXPECT_FALSE(vdr::fileExists(c.path) && c.kind != vdr::NonFileKind::None);
    }
}

TEST_F(ProjectFiles, StoredPathsAreTriedAsTheyAreThenInTheProjectFolder)
{
    const std::wstring proj = root + L"proj/";
    const struct {
        std::wstring stored;
        std::wstring resolved;
    } cases[] = {
        {proj + L"IMG_1.JPG", proj + L"IMG_1.JPG"},
        {L"photos\\IMG_1.JPG", proj + L"IMG_1.JPG"},
        {L"photos/IMG_1.JPG", proj + L"IMG_1.JPG"},
        {L"C:\\Users\\me\\IMG_1.JPG", proj + L"IMG_1.JPG"},
        {root + L"proj\\IMG_1.JPG", proj + L"IMG_1.JPG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::resolveProjectFilePath(c.stored, proj), c.resolved) << toNativePath(c.stored);
    EXPECT_TRUE(asked.empty());
}

TEST_F(ProjectFiles, UserIsAskedUntilAFolderHoldsTheFile)
{
    const struct {
        const char* name;
        std::vector<std::wstring> answers;
        std::wstring resolved;
        size_t questions;
        std::wstring folderAfter;
    } cases[] = {
        {"cancel", {}, L"", 1, root + L"proj/"},
        {"a folder without the file asks again, then cancel", {root + L"empty"}, L"", 2, root + L"proj/"},
        {"found on the second answer",
         {root + L"empty/", root + L"moved"},
         root + L"moved/IMG_2.JPG",
         2,
         root + L"moved/"},
    };
    for (const auto& c : cases) {
        vdr::projectImageFolder = root + L"proj/";
        answers = c.answers;
        asked.clear();
        EXPECT_EQ(vdr::resolveProjectFilePath(L"old\\IMG_2.JPG", vdr::projectImageFolder), c.resolved) << c.name;
        EXPECT_EQ(asked.size(), c.questions) << c.name;
        EXPECT_EQ(vdr::projectImageFolder, c.folderAfter) << c.name;
    }
    EXPECT_EQ(asked.front(), root + L"proj/IMG_2.JPG") << "the user sees the last path looked at";
}

TEST_F(ProjectFiles, RelocatedFolderServesTheNextLookUp)
{
    answers = {root + L"moved"};
    EXPECT_EQ(vdr::resolveProjectFilePath(L"IMG_2.JPG", vdr::projectImageFolder), root + L"moved/IMG_2.JPG");
    asked.clear();
    EXPECT_EQ(vdr::resolveProjectFilePath(L"IMG_3.JPG", vdr::projectImageFolder), root + L"moved/IMG_3.JPG");
    EXPECT_TRUE(asked.empty());
}

TEST_F(ProjectFiles, HeadlessDefaultCancels)
{
    vdr::coreUiCallbacks.ui.relocateMissingImage = saved;
    EXPECT_EQ(vdr::resolveProjectFilePath(L"IMG_9.JPG", vdr::projectImageFolder), L"");
}

} // namespace
