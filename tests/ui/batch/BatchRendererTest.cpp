// The batch renderer over small projects the project writer saved: two
// JPEG views of a sphere whose orientations are known (no alignment), as a
// multi-row project at the render stage, rendered to their stored outputs
// through the real plug-ins; projects without images for the stage counter;
// and panoramas whose render answers what a case needs, for the mapping of
// the render's answers.

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <chrono>

#include <QStringList>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "image/StreamImage.h"
#include "io/BatchRenderEntry.h"
#include "io/ImagePluginHost.h"
#include "io/OutputMark.h"
#include "io/PanoramaGeometry.h"
#include "io/ProjectDocument.h"
#include "io/ProjectFormat.h"
#include "io/ProjectPaths.h"
#include "io/ProjectReader.h"
#include "io/ProjectWriter.h"
#include "io/SoftwareTexts.h"
#include "io/TiledExportTestSupport.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "platform/FileSystem.h"
#include "support/FolderSnapshot.h"
#include "support/InstalledPluginHost.h"
#include "support/PinholeViews.h"
#include "support/SphereJpegViews.h"
#include "ui/batch/BatchRenderer.h"
#include "ui/export/WebExport.h"

namespace {

namespace fs = std::filesystem;
using korvane::test::fileBytes;
using vdr::BatchRenderer;
using vdr::tRenderError;
using vdr::tRenderState;

const std::vector<korvane::test::PinholeView> kViews = {{10.0, 0.0, 0.0, 60.0}, {50.0, 2.0, 0.0, 60.0}};
constexpr int32_t kViewW = 160, kViewH = 120;

// The cancel request and the boxes, as the test's progress and message
// entries see them.
bool cancelRequested = false;
bool cancelWhenProgressOpens = false;
std::vector<std::wstring> boxes;

void testBeginProgress(int32_t)
{
    if (cancelWhenProgressOpens)
        cancelRequested = true;
}
void testEndProgress() {}

std::wstring nativeCurrentFolder()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? vdr::platform::fromNativePath(buffer) : std::wstring();
}

// A panorama whose render answers `answer`, with a 4 x 4 image or without.
template <class Base>
class ScriptedPanorama : public Base {
public:
    using Base::Base;
    int32_t renderPanorama(vdr::StreamImage*& out, bool, bool) override
    {
        out = withImage ? new vdr::StreamImage(4, 4, vdr::kPixelRgba8, true, 0) : nullptr;
        return answer;
    }
    int32_t answer = 0;
    bool withImage = false;
};
using ScriptedMultiRow = ScriptedPanorama<vdr::PanoramaMultiRow>;
using ScriptedSingleRow = ScriptedPanorama<vdr::singlerow::PanoramaSingleRow>;

class BatchRendering : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Absolute, so that a case can work from another folder.
        folder = vdr::uiTempFolder() + L"batch-render/";
        fs::create_directories(vdr::platform::toNativePath(folder));
        if (!vdr::imagePluginHost())
            host = std::make_unique<korvane::test::InstalledPluginHost>();
        ASSERT_GE(vdr::imagePluginHost()->jpegIndex, 0);
        views = korvane::test::writeSphereJpegViews(kViews, kViewW, kViewH, 5, folder);
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(vdr::platform::toNativePath(folder), ignored);
        host.reset();
    }
    void SetUp() override
    {
        savedUi = vdr::uiCallbacks->ui;
        savedProgress = vdr::uiCallbacks->progress;
        cancelRequested = false;
        cancelWhenProgressOpens = false;
        boxes.clear();
        vdr::uiCallbacks->progress.isCancelled = [] { return cancelRequested; };
        vdr::uiCallbacks->progress.clearCancel = [] { cancelRequested = false; };
        vdr::uiCallbacks->progress.beginProgress = &testBeginProgress;
        vdr::uiCallbacks->progress.endProgress = &testEndProgress;
        vdr::uiCallbacks->ui.criticalBox = [](const wchar_t* text, const wchar_t*) {
            boxes.emplace_back(text);
            return 0;
        };
        for (const char* name : {"out.jpg", "page.html"})
            fs::remove(vdr::platform::toNativePath(folder + vdr::platform::fromNativePath(name)));
    }
    void TearDown() override
    {
        vdr::testing::setLoadFileHook(nullptr);
        vdr::uiCallbacks->ui = savedUi;
        vdr::uiCallbacks->progress = savedProgress;
    }

    // The two views as a multi-row document at the render stage, with the
    // outputs the case names.
    static std::unique_ptr<vdr::ProjectDocument> viewsDocument(int32_t stage)
    {
        auto doc = std::make_unique<vdr::ProjectDocument>(L"job", 0, vdr::kPanoramaMultiRow, nullptr);
        doc->options.pixelType = vdr::kPixelRgba8;
        doc->options.fillGaps = 0;
        doc->options.adaptiveBlending = 0;
        doc->options.outputScale = 1.0;
        auto& p = dynamic_cast<vdr::PanoramaMultiRow&>(*doc->panorama);
        std::vector<std::wstring> files = views;
        EXPECT_TRUE(p.loadImages(files, false, nullptr, -1, true));
        for (size_t i = 0; i < p.images.size(); ++i) {
            vdr::InputImage* image = p.images[i];
            image->geometry.yaw = kViews[i].yaw;
            image->geometry.pitch = kViews[i].pitch;
            image->geometry.roll = kViews[i].roll;
            image->geometry.fieldOfView = kViews[i].fov;
            image->geometry.correction()->updateLUTs();
            image->selected = true;
            p.selectedImages.append(image);
        }
        doc->options.layout.layoutValid = 1;
        doc->options.layout.focalSearch = 2;
        p.panoramaRange.kind = vdr::kProjectionSpherical;
        p.panoramaRange.extent[0] = -15.0;
        p.panoramaRange.extent[1] = 75.0;
        p.panoramaRange.extent[2] = -25.0;
        p.panoramaRange.extent[3] = 25.0;
        p.renderedRange = p.panoramaRange;
        p.takeRenderAngles();
        doc->state.stage = stage;
        return doc;
    }
    struct Outputs {
        bool image = true;
        bool page = false;
        std::wstring imagePath{};
        std::vector<uint8_t> viewerSettings{};
    };
    static std::wstring saveViewsProject(const std::wstring& name, Outputs outputs, int32_t stage = 11,
                                         bool adaptive = false)
    {
        auto doc = viewsDocument(stage);
        doc->options.adaptiveBlending = adaptive ? 1 : 0;
        const std::wstring path = folder + name;
        if (outputs.image)
            doc->outputSettings.imagePath = outputs.imagePath.empty() ? folder + L"out.jpg" : outputs.imagePath;
        if (outputs.page)
            doc->outputSettings.html5Path = folder + L"page.html";
        doc->options.viewerSettings = outputs.viewerSettings;
        doc->outputSettings.ldrFormat = vdr::imagePluginHost()->jpegIndex;
        doc->outputSettings.ldrColorSpace = 11;
        EXPECT_TRUE(vdr::saveProject(path, doc.get()));
        return path;
    }
    // A project of no images at stage 11 naming an image output.
    static std::wstring saveEmptyProject(const std::wstring& name, int32_t kind, bool adaptive)
    {
        vdr::ProjectDocument doc(L"empty", 0, kind, nullptr);
        doc.state.stage = 11;
        doc.options.adaptiveBlending = adaptive ? 1 : 0;
        doc.outputSettings.imagePath = folder + L"empty.jpg";
        const std::wstring path = folder + name;
        EXPECT_TRUE(vdr::saveProject(path, &doc));
        return path;
    }
    // The project loaded as the batch loads it.
    static std::unique_ptr<vdr::ProjectDocument> loaded(const std::wstring& path)
    {
        auto doc = std::make_unique<vdr::ProjectDocument>(L"", 0, vdr::kPanoramaMultiRow, nullptr);
        int level = 0;
        EXPECT_EQ(vdr::loadProject(path, doc.get(), level, nullptr, {}, true), 0);
        return doc;
    }
    struct Run {
        tRenderError result;
        int stages = 0;
        double times[4] = {-1, -1, -1, -1};
    };
    static Run render(const std::wstring& path, bool skipExisting = false)
    {
        vdr::BatchRenderEntry job;
        job.fileName = path;
        Run run;
        run.result = BatchRenderer::render(job, run.stages, run.times[0], run.times[1], run.times[2], run.times[3],
                                           skipExisting);
        return run;
    }
    // saveOutputs on the document with the states it reports.
    static tRenderError save(vdr::ProjectDocument& doc, std::vector<int>& states, bool quiet = true,
                             bool skipExisting = false, const std::function<void(tRenderState)>& also = nullptr)
    {
        return BatchRenderer::saveOutputs(
            doc, 0, 0, [](vdr::tSaveDialogInitState) { return false; },
            [&](tRenderState s) {
                states.push_back(int(s));
                if (also)
                    also(s);
            },
            quiet, skipExisting);
    }

    static std::wstring folder;
    static std::vector<std::wstring> views;
    static std::unique_ptr<korvane::test::InstalledPluginHost> host;
    vdr::UiInterfaceCallbacks savedUi;
    vdr::UiProgressCallbacks savedProgress;
};

std::wstring BatchRendering::folder;
std::vector<std::wstring> BatchRendering::views;
std::unique_ptr<korvane::test::InstalledPluginHost> BatchRendering::host;

// The head of a JPEG as an earlier version of the program wrote it: a
// comment naming the writing software ahead of the pixels, without a code.
std::string earlierJpegHead()
{
    const std::string text = "Korvane 4.1.0 Studio Edition";
    std::string head = "\xFF\xD8\xFF\xFE";
    head += char((text.size() + 2) >> 8);
    head += char((text.size() + 2) & 0xFF);
    return head + text;
}

// A page path beside a file of the user's that carries one of the page's
// export names.
std::wstring besideUsersFile(const std::wstring& page, const std::wstring& users)
{
    std::ofstream(vdr::platform::toNativePath(users)) << "the user's script\n";
    return page;
}

// A page path beside a folder of the user's that carries the page's tile
// folder name, holding photographs named like tiles.
std::wstring besideUsersTiles(const std::wstring& page, const std::wstring& tiles)
{
    fs::create_directories(vdr::platform::toNativePath(tiles));
    for (const char* name : {"album_preview.jpg", "album_t_1_1_1.jpg", "album_holiday.jpg", "album-2_beach.jpg"})
        std::ofstream(vdr::platform::toNativePath(tiles) + "/" + name) << "the user's photograph\n";
    return page;
}

TEST_F(BatchRendering, ATwoImageJobWritesItsJpegWithRelativePathsFromAnyFolder)
{
    const std::wstring project = saveViewsProject(L"two.krv", {});
    // The images are stored by their bare names; the process works
    // elsewhere.
    const std::wstring before = nativeCurrentFolder();
    ASSERT_EQ(::chdir("/"), 0);
    const Run run = render(project);
    const std::wstring after = nativeCurrentFolder();
    ASSERT_EQ(::chdir(vdr::platform::toNativePath(before).c_str()), 0);
    EXPECT_EQ(after, L"/");

    ASSERT_EQ(run.result, tRenderError::noError);
    EXPECT_EQ(run.stages, 0);
    for (double t : run.times)
        EXPECT_GE(t, 0.0);
    const std::wstring out = folder + L"out.jpg";
    ASSERT_TRUE(vdr::fileExists(out));
    vdr::ImageLoadInfo info;
    ASSERT_TRUE(vdr::imagePluginHost()->load(out, nullptr, nullptr, nullptr, info, nullptr, nullptr, nullptr, true, 0,
                                             nullptr, false));
    int w = 0, h = 0;
    loaded(project)->panorama->outputSize(w, h);
    // The render's own size may exceed the answered one by a pixel.
    EXPECT_NEAR(info.width, w, 1);
    EXPECT_NEAR(info.height, h, 1);
    EXPECT_GT(w, 100);
    // Kept for a look at the result.
    std::error_code ignored;
    fs::create_directories(KORVANE_TEST_RESULTS, ignored);
    fs::copy_file(vdr::platform::toNativePath(out), std::string(KORVANE_TEST_RESULTS) + "/batch-two-views.jpg",
                  fs::copy_options::overwrite_existing, ignored);
}

TEST_F(BatchRendering, OutputsAreReportedOnlyWhenAttempted)
{
    // A page-only project: the page is written (with the viewer script the
    // build staged beside the test program); no image phase is reported.
    {
        const std::wstring project = saveViewsProject(L"page.krv", {false, true});
        EXPECT_EQ(render(project).result, tRenderError::noError);
        EXPECT_TRUE(vdr::fileExists(folder + L"page.html"));
        EXPECT_TRUE(vdr::fileExists(folder + L"korvaViewer.js"));
        auto doc = loaded(project);
        std::vector<int> states;
        EXPECT_EQ(save(*doc, states), tRenderError::noError);
        EXPECT_EQ(states, (std::vector<int>{1, 4, 5}));
    }
    // The skip flag leaves an existing image alone and reports no image.
    {
        const std::wstring out = folder + L"out.jpg";
        std::ofstream(vdr::platform::toNativePath(out)) << "older";
        auto doc = loaded(saveViewsProject(L"skip.krv", {}));
        std::vector<int> states;
        EXPECT_EQ(save(*doc, states, true, true), tRenderError::noError);
        EXPECT_EQ(states, (std::vector<int>{1, 5}));
        EXPECT_EQ(fileBytes(out), "older");
    }
}

// The encoder and quality chosen in the export window travel in the
// project's viewer settings: the batch writes the page's images with them,
// not with the program's own choice.
TEST_F(BatchRendering, APageIsWrittenWithTheJpegChoiceStoredWithTheProject)
{
    vdr::ExportParams params;
    params.jpegQuality = 0x1005A; // high quality, the higher-quality box ticked
    intptr_t slot = 0;
    vdr::exportAppletEntry(2, &params, &slot);
    const auto* blob = reinterpret_cast<const uint8_t*>(slot);
    ASSERT_NE(blob, nullptr);
    int32_t length = 0;
    std::memcpy(&length, blob, sizeof length);
    const std::vector<uint8_t> settings(blob, blob + length);
    vdr::exportAppletEntry(3, &params, nullptr);

    const int32_t own = vdr::appSettings.applet.jpegWord;
    vdr::appSettings.applet.jpegWord = 80;
    std::error_code ignored;
    fs::remove_all(vdr::platform::toNativePath(folder + L"page_tiles"), ignored);
    const std::wstring project = saveViewsProject(L"chosen.krv", {false, true, {}, settings});
    EXPECT_EQ(render(project).result, tRenderError::noError);
    vdr::appSettings.applet.jpegWord = own;
    EXPECT_EQ(korvane::test::decodeJpeg(folder + L"page_tiles/page_thumb.jpg").luma,
              korvane::test::expectedLumaTable(93, false));
}

TEST_F(BatchRendering, ACancelSkippingAnOutputMakesTheJobAborted)
{
    // During the render: nothing is written.
    const std::wstring project = saveViewsProject(L"cancel.krv", {true, true});
    cancelWhenProgressOpens = true;
    EXPECT_EQ(render(project).result, tRenderError::userAbort);
    EXPECT_FALSE(vdr::fileExists(folder + L"out.jpg"));

    // After the image was written: the page is skipped, the image stays,
    // and the job must be rendered again.
    cancelWhenProgressOpens = false;
    cancelRequested = false;
    auto doc = loaded(project);
    std::vector<int> states;
    EXPECT_EQ(save(*doc, states, true, false,
                   [](tRenderState s) {
                       if (s == tRenderState::imageSaved)
                           cancelRequested = true;
                   }),
              tRenderError::userAbort);
    EXPECT_EQ(states, (std::vector<int>{1, 2, 5}));
    EXPECT_TRUE(vdr::fileExists(folder + L"out.jpg"));
}

TEST_F(BatchRendering, ProjectsThatCannotRenderAreToldApart)
{
    const std::wstring aligned = saveViewsProject(L"aligned.krv", {}, 10);
    int loads = 0;
    vdr::testing::setLoadFileHook([&](int32_t, const std::wstring&) { ++loads; });
    EXPECT_EQ(render(aligned).result, tRenderError::notReadyToRender);
    EXPECT_EQ(loads, 0);
    vdr::testing::setLoadFileHook(nullptr);

    // The project moved away from its images.
    const std::wstring moved = folder + L"moved/";
    fs::create_directories(vdr::platform::toNativePath(moved));
    fs::copy_file(vdr::platform::toNativePath(saveViewsProject(L"moving.krv", {})),
                  vdr::platform::toNativePath(moved + L"moving.krv"));
    EXPECT_EQ(render(moved + L"moving.krv").result, tRenderError::inptuImagesMissing);

    EXPECT_EQ(render(folder + L"none.krv").result, tRenderError::noValidPanorama);
    // A cancel already requested: nothing is loaded.
    cancelRequested = true;
    EXPECT_EQ(render(saveViewsProject(L"early.krv", {})).result, tRenderError::userAbort);
}

TEST_F(BatchRendering, TheStageCounterWeighsTheKindOfProject)
{
    struct Case {
        const char* name;
        int32_t kind;
        bool adaptive;
        int stages;
    };
    const Case cases[] = {
        {"single-row", vdr::kPanoramaSingleRow, false, 3},
        {"multi-row, adaptive blending", vdr::kPanoramaMultiRow, true, 1},
        {"multi-row", vdr::kPanoramaMultiRow, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = render(saveEmptyProject(L"empty.krv", c.kind, c.adaptive));
        EXPECT_EQ(run.stages, c.stages);
    }
}

TEST_F(BatchRendering, AProjectWithoutImagesIsNoValidPanorama)
{
    for (int32_t kind : {vdr::kPanoramaSingleRow, vdr::kPanoramaMultiRow}) {
        SCOPED_TRACE(kind);
        const Run run = render(saveEmptyProject(L"no-images.krv", kind, false));
        EXPECT_EQ(run.result, tRenderError::noValidPanorama);
    }
}

TEST_F(BatchRendering, RenderAnswersMapToResultsAndBoxesOnlyWhenNotQuiet)
{
    struct Case {
        const char* name;
        bool singleRow;
        int32_t answer;
        bool withImage;
        bool cancel;
        tRenderError result;
        bool box;
    };
    const Case cases[] = {
        {"out of memory", false, 1, false, false, tRenderError::outOfMemory, true},
        {"out of disk", false, 2, false, false, tRenderError::outOfTempDiskSpace, true},
        {"cancelled", false, 3, false, false, tRenderError::userAbort, false},
        {"failed", false, 4, false, false, tRenderError::unspecifiedError, false},
        {"no image", false, 0, false, false, tRenderError::unspecifiedError, false},
        {"single-row failure", true, -1, false, false, tRenderError::unspecifiedError, false},
        {"single-row cancel", true, -1, false, true, tRenderError::userAbort, false},
    };
    for (bool quiet : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (quiet ? " quiet" : ""));
            vdr::ProjectDocument doc(L"", 0, c.singleRow ? vdr::kPanoramaSingleRow : vdr::kPanoramaMultiRow, nullptr);
            doc.modeController.reset();
            if (c.singleRow) {
                auto p = std::make_unique<ScriptedSingleRow>(L"", 0, &doc.state, &doc.options, &doc.metadata);
                p->answer = c.answer;
                p->withImage = c.withImage;
                doc.panorama = std::move(p);
            } else {
                auto p = std::make_unique<ScriptedMultiRow>(L"", 0, &doc.state, &doc.options, &doc.metadata, nullptr);
                p->answer = c.answer;
                p->withImage = c.withImage;
                doc.panorama = std::move(p);
            }
            doc.outputSettings.imagePath = folder + L"scripted.jpg";
            doc.outputSettings.ldrFormat = vdr::imagePluginHost()->jpegIndex;
            boxes.clear();
            cancelRequested = c.cancel;
            std::vector<int> states;
            EXPECT_EQ(save(doc, states, quiet), c.result);
            EXPECT_EQ(states, (std::vector<int>{1, 5}));
            EXPECT_EQ(boxes.size(), !quiet && c.box ? 1u : 0u);
            EXPECT_FALSE(vdr::fileExists(folder + L"scripted.jpg"));
        }
    }
}

// The outputs a job's project stores: never over the project or one of its
// photographs, however the path reaches them, and over an existing file
// only when it is an earlier output of the same kind. A refusal comes
// before the render and names the path.
TEST_F(BatchRendering, StoredOutputsReplaceOnlyEarlierOutputsOfTheirKind)
{
    const std::wstring project = folder + L"stored.krv";
    const std::wstring sub = folder + L"sub/";
    fs::create_directories(vdr::platform::toNativePath(sub));
    const std::wstring viewName = views[1].substr(views[1].rfind(L'/') + 1);
    const auto link = [](const std::wstring& target, const std::wstring& name) {
        std::error_code ignored;
        fs::remove(vdr::platform::toNativePath(folder + name), ignored);
        fs::create_symlink(vdr::platform::toNativePath(target), vdr::platform::toNativePath(folder + name));
        return folder + name;
    };
    const auto hardLink = [](const std::wstring& target, const std::wstring& name) {
        std::error_code ignored;
        fs::remove(vdr::platform::toNativePath(folder + name), ignored);
        fs::create_hard_link(vdr::platform::toNativePath(target), vdr::platform::toNativePath(folder + name));
        return folder + name;
    };
    const auto file = [](const std::wstring& name, const std::string& bytes) {
        std::ofstream(vdr::platform::toNativePath(folder + name), std::ios::binary) << bytes;
        return folder + name;
    };
    struct Case {
        const char* name;
        std::wstring image, page;
        bool written;
    };
    const Case cases[] = {
        {"the project", project, {}, false},
        {"the project through ..", sub + L"../stored.krv", {}, false},
        {"the project through a link", link(project, L"project-link.jpg"), {}, false},
        {"a photograph", views[1], {}, false},
        {"a photograph through ..", sub + L"../" + viewName, {}, false},
        {"a photograph through a link", link(views[1], L"photo-link.jpg"), {}, false},
        {"a photograph by another hard link", hardLink(views[1], L"photo-hard.jpg"), {}, false},
        {"a text file", file(L"notes.txt", "my notes\n"), {}, false},
        {"an image of another format", file(L"other.jpg", "\x89PNG\r\n\x1A\n...."), {}, false},
        {"a page over a text file", {}, file(L"notes.html", "<p>my page</p>\n"), false},
        {"a JPEG of another program's", file(L"camera.jpg", "\xFF\xD8\xFF\xE0 a photograph"), {}, false},
        {"an earlier image", file(L"earlier.jpg", earlierJpegHead() + " an older panorama"), {}, true},
        {"a page beside a file of the user's under the export's names", {},
         besideUsersFile(folder + L"beside.html", folder + L"beside.js"), false},
        {"a page beside a folder of the user's photographs under its tile folder's name", {},
         besideUsersTiles(folder + L"album.html", folder + L"album_tiles"), false},
        {"an earlier page", {}, file(L"earlier.html", "<!DOCTYPE HTML>\n<script src=\"korvaViewer.js\"></script>"),
         true},
        {"a new file", folder + L"new.jpg", {}, true},
    };
    const auto albumBefore = korvane::test::snapshotOf(vdr::platform::toNativePath(folder + L"album_tiles"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = viewsDocument(11);
        doc->outputSettings.imagePath = c.image;
        doc->outputSettings.html5Path = c.page;
        doc->outputSettings.ldrFormat = vdr::imagePluginHost()->jpegIndex;
        ASSERT_TRUE(vdr::saveProject(project, doc.get()));
        const std::wstring target = c.image.empty() ? c.page : c.image;
        const bool existed = vdr::fileExists(target);
        const std::string before = existed ? fileBytes(target) : std::string();
        const std::string photograph = fileBytes(views[1]);
        const std::string stored = fileBytes(project);
        boxes.clear();
        const Run run = render(project);
        EXPECT_EQ(fileBytes(views[1]), photograph);
        EXPECT_EQ(fileBytes(project), stored);
        if (c.written) {
            EXPECT_EQ(run.result, tRenderError::noError);
            EXPECT_NE(fileBytes(target), before);
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_EQ(run.result, tRenderError::saveError);
            if (existed) {
                EXPECT_EQ(fileBytes(target), before);
            }
            ASSERT_EQ(boxes.size(), 1u);
            // A page is refused for the file or folder beside it that it
            // would write into.
            const std::wstring named = c.page == folder + L"beside.html"  ? folder + L"beside.js"
                                       : c.page == folder + L"album.html" ? folder + L"album_tiles"
                                                                          : target;
            EXPECT_NE(boxes[0].find(named), std::wstring::npos) << std::string(boxes[0].begin(), boxes[0].end());
            EXPECT_EQ(run.times[2], 0.0) << "refused before the render";
        }
    }
    EXPECT_EQ(korvane::test::differences(albumBefore,
                                         korvane::test::snapshotOf(vdr::platform::toNativePath(folder + L"album_tiles"))),
              "")
        << "the user's photographs as they were";
}

// In the window, an output whose path is still the one a received project
// stored is the project's: it replaces an existing file only when the file
// is the program's own earlier output. Once the user chooses the path it is
// theirs.
TEST_F(BatchRendering, AReceivedProjectsOutputsInTheWindowReplaceOnlyTheProgramsOwn)
{
    const std::wstring photo = folder + L"IMG_0001.jpg";
    std::ofstream(vdr::platform::toNativePath(photo), std::ios::binary) << "\xFF\xD8\xFF\xE0 the user's photograph";
    const std::string original = fileBytes(photo);
    const std::wstring project = saveViewsProject(L"received.krv", {true, false, photo});
    auto doc = loaded(project);
    doc->panorama->name = project;
    ASSERT_EQ(doc->projectOutputs.imagePath, photo);
    std::vector<int> states;
    boxes.clear();
    EXPECT_EQ(save(*doc, states, false), tRenderError::saveError);
    EXPECT_EQ(fileBytes(photo), original);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(photo), std::wstring::npos);
    EXPECT_TRUE(states.empty()) << "nothing rendered";
    // The user chose that path in the dialog: written.
    doc->projectOutputs.imagePath.clear();
    boxes.clear();
    EXPECT_EQ(save(*doc, states, false), tRenderError::noError);
    EXPECT_NE(fileBytes(photo), original);
    EXPECT_TRUE(boxes.empty());
}

// In the window too, a received project's stored image replaces only its
// own project's output: the user's earlier panorama (the program's, another
// project's) and a symbolic link, even to the project's own output, are
// refused with the reason in the box before the render; the project's own
// output is written again.
TEST_F(BatchRendering, AReceivedProjectInTheWindowReplacesOnlyItsOwnProjectsOutput)
{
    const vdr::ProjectId other = vdr::newProjectId();
    const auto marked = [](const vdr::ProjectId& project, const std::wstring& path) {
        const std::string text = vdr::outputSoftwareText(project, path);
        std::string head = "\xFF\xD8\xFF\xFE";
        head += char((text.size() + 2) >> 8);
        head += char((text.size() + 2) & 0xFF);
        return head + text + " a panorama";
    };
    const std::wstring pano = folder + L"pano.jpg", own = folder + L"own.jpg", link = folder + L"link.jpg";
    const struct {
        const char* name;
        std::wstring stored;
        bool written;
        const char* reason; // in the box, after the path
    } cases[] = {
        {"the user's panorama of another project", pano, false, " wurde von diesem Programm für ein anderes Projekt"},
        {"a link to the project's own output", link, false, " ist eine symbolische Verknüpfung"},
        {"the project's own output", own, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring project = saveViewsProject(L"received.krv", {true, false, c.stored});
        auto doc = loaded(project);
        doc->panorama->name = project;
        std::ofstream(vdr::platform::toNativePath(pano), std::ios::binary) << marked(other, pano);
        std::ofstream(vdr::platform::toNativePath(own), std::ios::binary) << marked(doc->options.projectId, own);
        std::error_code ignored;
        fs::remove(vdr::platform::toNativePath(link), ignored);
        fs::create_symlink(vdr::platform::toNativePath(own), vdr::platform::toNativePath(link));
        const std::string before = fileBytes(c.stored);
        std::vector<int> states;
        boxes.clear();
        const tRenderError result = save(*doc, states, false);
        if (c.written) {
            EXPECT_EQ(result, tRenderError::noError);
            EXPECT_NE(fileBytes(c.stored), before);
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        EXPECT_EQ(result, tRenderError::saveError);
        EXPECT_EQ(fileBytes(c.stored), before);
        EXPECT_TRUE(fs::is_symlink(vdr::platform::toNativePath(link)));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.stored + vdr::platform::fromNativePath(c.reason)), std::wstring::npos)
            << vdr::platform::toNativePath(boxes[0]);
        EXPECT_TRUE(states.empty()) << "nothing rendered";
    }
}

// The images a window renders before its document is first saved are that
// project's own once it is saved: its batch render replaces them, in TIFF
// and JPEG alike. A bitmap's mark has no room for the project: it is left,
// and named.
TEST_F(BatchRendering, TheWindowsImagesBeforeTheFirstSaveAreTheProjects)
{
    const vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    const struct {
        const char* name;
        const wchar_t* file;
        int32_t format;
        bool replaced;
    } cases[] = {
        {"a TIFF image", L"before-save.tif", host.tiffIndex, true},
        {"a JPEG image", L"before-save.jpg", host.jpegIndex, true},
        {"a bitmap", L"before-save.bmp", host.bmpIndex, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring image = folder + L"imgs/" + c.file;
        fs::create_directories(vdr::platform::toNativePath(folder + L"imgs"));
        fs::create_directories(vdr::platform::toNativePath(folder + L"projects"));
        std::error_code ignored;
        fs::remove(vdr::platform::toNativePath(image), ignored);
        // A new document, rendered in the window to a path the user chose.
        auto doc = viewsDocument(11);
        ASSERT_TRUE(vdr::isNoProjectId(doc->options.projectId));
        doc->outputSettings.imagePath = image;
        doc->outputSettings.ldrFormat = c.format;
        std::vector<int> states;
        boxes.clear();
        ASSERT_EQ(save(*doc, states, false), tRenderError::noError);
        ASSERT_TRUE(boxes.empty());
        // Then saved for the first time, elsewhere.
        const std::wstring project = folder + L"projects/p.krv";
        ASSERT_TRUE(vdr::saveProject(project, doc.get()));
        // Dated long ago: a render anew dates it now.
        const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
        fs::last_write_time(vdr::platform::toNativePath(image), longAgo);
        const std::string before = fileBytes(image);
        boxes.clear();
        const Run run = render(project);
        if (c.replaced) {
            EXPECT_EQ(run.result, tRenderError::noError);
            EXPECT_GT(fs::last_write_time(vdr::platform::toNativePath(image)), longAgo) << "rendered anew";
            for (const std::wstring& box : boxes)
                EXPECT_EQ(box.find(L"überschreibt"), std::wstring::npos) << vdr::platform::toNativePath(box);
            continue;
        }
        EXPECT_EQ(run.result, tRenderError::saveError);
        EXPECT_EQ(fileBytes(image), before);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(image + L" ist ein Bitmap"), std::wstring::npos)
            << vdr::platform::toNativePath(boxes[0]);
    }
}

// A relative stored output lies below the project file's folder wherever
// the program works; one that leaves the folder is said before anything is
// written: in the window the user is asked (No writes nothing), a batch
// job's log notes it and the job writes it.
TEST_F(BatchRendering, StoredOutputsResolveFromTheProjectsFolderAndLeavingItIsSaid)
{
    const std::wstring deep = folder + L"deep/";
    fs::create_directories(vdr::platform::toNativePath(deep));
    std::vector<std::wstring> questions;
    int answer = vdr::kQuestionNo;
    vdr::uiCallbacks->ui.questionBox = [&](const wchar_t* text, const wchar_t*) {
        questions.emplace_back(text);
        return answer;
    };
    const struct {
        const char* name;
        std::wstring stored, lands;
        bool inWindow;  // saved from the window, else rendered as a batch job
        int answer;     // to the question, when one is asked
        bool said, written;
    } cases[] = {
        {"a bare name in a batch job", L"rel.jpg", deep + L"rel.jpg", false, 0, false, true},
        {"a bare name in the window", L"rel.jpg", deep + L"rel.jpg", true, 0, false, true},
        {"up out of the folder in a batch job", L"../up.jpg", folder + L"up.jpg", false, 0, true, true},
        {"up out of the folder in the window, not wanted", L"../up.jpg", folder + L"up.jpg", true,
         vdr::kQuestionNo, true, false},
        {"up out of the folder in the window, wanted", L"../up.jpg", folder + L"up.jpg", true, vdr::kQuestionYes,
         true, true},
    };
    const std::wstring before = nativeCurrentFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove(vdr::platform::toNativePath(c.lands), ignored);
        const std::wstring project = saveViewsProject(L"deep/stored.krv", {true, false, c.stored});
        questions.clear();
        boxes.clear();
        answer = c.answer;
        // The program works elsewhere.
        ASSERT_EQ(::chdir("/"), 0);
        tRenderError result;
        if (c.inWindow) {
            auto doc = loaded(project);
            doc->panorama->name = project;
            std::vector<int> states;
            result = save(*doc, states, false);
        } else {
            result = render(project).result;
        }
        ASSERT_EQ(::chdir(vdr::platform::toNativePath(before).c_str()), 0);
        EXPECT_EQ(result, c.written ? tRenderError::noError : tRenderError::userAbort);
        EXPECT_EQ(vdr::fileExists(c.lands), c.written);
        EXPECT_FALSE(vdr::fileExists(L"/" + c.stored.substr(c.stored.rfind(L'/') + 1)));
        const std::vector<std::wstring>& said = c.inWindow ? questions : boxes;
        ASSERT_EQ(said.size(), c.said ? 1u : 0u);
        // Named where they land, links resolved.
        const auto resolved = [](const std::wstring& path) {
            return vdr::platform::fromNativePath(fs::weakly_canonical(vdr::platform::toNativePath(path)).string());
        };
        if (c.said)
            EXPECT_NE(said[0].find(resolved(c.lands) + L" liegt außerhalb des Projektordners " + resolved(folder + L"deep") + L"/"),
                      std::wstring::npos)
                << vdr::platform::toNativePath(said[0]);
        if (c.inWindow)
            EXPECT_TRUE(boxes.empty());
    }
}

// The render panel's outputs are the user's own: any file but the project
// and the photographs.
TEST_F(BatchRendering, TheRenderPanelsOutputsKeepOffTheProjectAndThePhotographs)
{
    const std::wstring project = saveViewsProject(L"panel.krv", {});
    const std::wstring notes = folder + L"panel-notes.txt";
    std::ofstream(vdr::platform::toNativePath(notes)) << "mine";
    const struct {
        std::wstring path;
        tRenderError result;
    } cases[] = {{project, tRenderError::saveError},
                 {views[0], tRenderError::saveError},
                 {notes, tRenderError::noError}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        auto doc = loaded(project);
        doc->panorama->name = project;
        doc->outputSettings.imagePath = c.path;
        const std::string photograph = fileBytes(views[0]);
        const std::string stored = fileBytes(project);
        boxes.clear();
        std::vector<int> states;
        EXPECT_EQ(save(*doc, states, false), c.result);
        EXPECT_EQ(fileBytes(views[0]), photograph);
        EXPECT_EQ(fileBytes(project), stored);
        EXPECT_EQ(boxes.size(), c.result == tRenderError::noError ? 0u : 1u);
        if (c.result != tRenderError::noError) {
            EXPECT_TRUE(states.empty()) << "nothing rendered";
        }
    }
}

// The four summaries of jobs over the fixture's projects, as a rich-text
// browser shows them: the texts and the output links survive the toolkit's
// HTML reading. The picture is kept.
TEST_F(BatchRendering, SummariesShowInARichTextBrowser)
{
    vdr::BatchRenderEntry done;
    done.fileName = saveViewsProject(L"summary.krv", {true, true});
    ASSERT_TRUE(done.refresh());
    done.result = vdr::JobResult::finished;
    vdr::BatchRenderEntry failed = done;
    failed.errorCode = tRenderError::saveError;
    vdr::BatchRenderEntry planned = done;
    planned.result = vdr::JobResult::notStarted;

    const std::wstring html = L"<h3>projectInfoHtml</h3>" + done.projectInfoHtml(L"#808080", nullptr) +
                              L"<h3>statusHtml</h3>" + failed.statusHtml() + L"<h3>outputListHtml</h3>" +
                              planned.outputListHtml() + L"<h3>outputSummaryHtml</h3>" +
                              failed.outputSummaryHtml(false, L"#c04040", nullptr);
    QTextBrowser browser;
    browser.resize(640, 760);
    browser.setHtml(QString::fromStdWString(html));
    browser.show();
    const QString text = browser.toPlainText();
    for (const char* line : {"Fertig berechnet!", "Fehler aufgetreten!", "Fehler beim Schreiben!",
                             "Projekt noch nicht berechnet.", "Geplante Ausgabe:", "HTML5-Panorama:", "Anzahl Bilder:",
                             "Sph\xC3\xA4risch"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    QStringList links;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                links << it.fragment().charFormat().anchorHref();
    EXPECT_EQ(links, (QStringList{"#SDR", "#HTML5"}));
    std::error_code ignored;
    fs::create_directories(KORVANE_TEST_RESULTS, ignored);
    browser.grab().save(QString(KORVANE_TEST_RESULTS) + "/batch-summaries.png");
}

TEST(BatchPhaseTimes, APhaseNotReportedAddsItsTimeToTheNext)
{
    vdr::RenderPhaseTimes times(1000000);
    times.report(tRenderState::rendered, 4000000);   // 3 ms render
    times.report(tRenderState::html5Saved, 9000000); // 5 ms: the skipped image and the page
    times.report(tRenderState::cleanedUp, 10000000); // 1 ms
    EXPECT_DOUBLE_EQ(times.ms[0], 0.0);
    EXPECT_DOUBLE_EQ(times.ms[1], 3.0);
    EXPECT_DOUBLE_EQ(times.ms[2], 0.0);
    EXPECT_DOUBLE_EQ(times.ms[4], 5.0);
    EXPECT_DOUBLE_EQ(times.renderingMs(), 4.0);
    EXPECT_DOUBLE_EQ(times.savingMs(), 5.0);
}

} // namespace
