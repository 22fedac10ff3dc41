// The entry points of the project readers: the probe, the header check, the
// batch readers and the load codes of the loader.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/CoreUiCallbacks.h"
#include "io/PanoramaGeometry.h"
#include "io/ProjectDocument.h"
#include "io/ProjectPaths.h"
#include "io/ProjectReader.h"
#include "io/RenderOutputSettings.h"
#include "image/PanoImage.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"

#include "ProjectLoadFixture.h"

namespace {

using korvane::test::buildProject;
using korvane::test::ProjectBuild;
using korvane::test::ProjectLoad;
using korvane::test::smallProject;

std::string headerBytes(uint8_t version, uint8_t flags2 = 1, const char* magic = "KRVF")
{
    std::string bytes(16, '\0');
    std::memcpy(bytes.data(), magic, 4);
    bytes[4] = static_cast<char>(version);
    bytes[9] = static_cast<char>(flags2);
    return bytes;
}

// ---- Probe and header check -------------------------------------------------

TEST(ProjectProbe, AcceptsOurMagicUpToTheCurrentVersion)
{
    ProjectLoad f;
    struct Case {
        std::string bytes;
        bool project;
        int openError;
    };
    const Case cases[] = {
        {headerBytes(53), true, 0},
        {headerBytes(1), true, 0},
        {headerBytes(54), false, 2},
        {headerBytes(200), false, 2}, // the version byte compares unsigned
        {headerBytes(53, 1, "KRVX"), false, 2},
        {headerBytes(53).substr(0, 15), false, 2},
        {std::string(), false, 2},
    };
    for (const Case& c : cases) {
        const std::wstring path = f.writeFile(c.bytes, L"probe.krv");
        EXPECT_EQ(vdr::isProjectFile(path), c.project) << c.bytes.size() << " bytes, version " << int(c.bytes.size() > 4 ? uint8_t(c.bytes[4]) : 0);
        vdr::ProjectHeader header;
        int error = -1;
        auto in = vdr::openProject(path, header, error);
        EXPECT_EQ(error, c.openError);
        EXPECT_EQ(in != nullptr, c.openError == 0);
        if (in) {
            EXPECT_EQ(in->tellg(), 16);
            EXPECT_EQ(header.version, uint8_t(c.bytes[4]));
        }
    }
    const std::wstring none = f.folder + L"does-not-exist.krv";
    EXPECT_FALSE(vdr::isProjectFile(none));
    vdr::ProjectHeader header;
    int error = 0;
    EXPECT_EQ(vdr::openProject(none, header, error), nullptr);
    EXPECT_EQ(error, 1);
}

TEST(ProjectProbe, MultiRowAnswerIgnoresTheVersion)
{
    ProjectLoad f;
    EXPECT_TRUE(vdr::projectIsMultiRow(f.writeFile(headerBytes(60, 1 | 8), L"m.krv")));
    EXPECT_FALSE(vdr::projectIsMultiRow(f.writeFile(headerBytes(53, 1), L"s.krv")));
    EXPECT_FALSE(vdr::projectIsMultiRow(f.writeFile(headerBytes(53, 1 | 8, "ABCD"), L"x.krv")));
    EXPECT_FALSE(vdr::projectIsMultiRow(f.folder + L"missing.krv"));
    // A newer version is not loaded.
    EXPECT_EQ(f.load(headerBytes(60, 1 | 8)), vdr::kProjectNotAProject);
}

// ---- Batch readers ----------------------------------------------------------

struct BatchRead {
    int code = -1;
    bool rendered = true;
    vdr::RenderOutputSettings outputs;
    vdr::PanoramaGeometry geometry;
};

BatchRead readForBatch(ProjectLoad& f, const std::string& bytes)
{
    BatchRead r;
    r.outputs.imagePath = L"untouched";
    r.geometry.width = -5;
    r.code = vdr::readProjectForBatch(f.writeFile(bytes, L"batch.krv"), r.outputs, r.geometry, r.rendered);
    return r;
}

TEST(ProjectBatchReader, ReadsOutputsAndGeometryOfEveryBody)
{
    ProjectLoad f;
    for (bool multiRow : {false, true}) {
        ProjectBuild b = smallProject(multiRow, 53, 3, 3);
        const BatchRead r = readForBatch(f, buildProject(b).bytes);
        EXPECT_EQ(r.code, 0) << multiRow;
        EXPECT_TRUE(r.rendered);
        EXPECT_EQ(r.outputs.imagePath, L"/out/pano.jpg");
        EXPECT_EQ(r.outputs.resolution, 240);
        EXPECT_EQ(r.geometry.width, 800);
        EXPECT_EQ(r.geometry.panMin, 10.0);
        EXPECT_EQ(r.geometry.imageCount, 3);
    }
}

TEST(ProjectBatchReader, VersionCases)
{
    ProjectLoad f;
    // A multi-row file before 48: 0, nothing filled, not rendered.
    {
        const BatchRead r = readForBatch(f, buildProject(smallProject(true, 47, 3)).bytes);
        EXPECT_EQ(r.code, 0);
        EXPECT_FALSE(r.rendered);
        EXPECT_EQ(r.outputs.imagePath, L"untouched");
        EXPECT_EQ(r.geometry.width, -5);
        EXPECT_EQ(r.geometry.imageCount, 0);
    }
    // A v50 single-row file has no outputs yet, but says whether it is rendered.
    for (uint8_t level : {2, 3}) {
        const BatchRead r = readForBatch(f, buildProject(smallProject(false, 50, level, 3)).bytes);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.rendered, level == 3);
        EXPECT_EQ(r.outputs.imagePath, L"untouched");
        EXPECT_EQ(r.geometry.width, -5);
        EXPECT_EQ(r.geometry.imageCount, 3); // from the header before 52
    }
    // v51: outputs but no geometry record.
    {
        const BatchRead r = readForBatch(f, buildProject(smallProject(false, 51, 0, 2)).bytes);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.outputs.imagePath, L"/out/pano.jpg");
        EXPECT_EQ(r.geometry.width, -5);
        EXPECT_EQ(r.geometry.imageCount, 2);
    }
    for (uint8_t version : {54, 200}) {
        EXPECT_EQ(readForBatch(f, headerBytes(version)).code, 2);
    }
    vdr::RenderOutputSettings outputs;
    vdr::PanoramaGeometry geometry;
    bool rendered = true;
    EXPECT_EQ(vdr::readProjectForBatch(f.folder + L"nothing.krv", outputs, geometry, rendered), 1);
    EXPECT_FALSE(rendered);
}

TEST(ProjectBatchReader, FailedReadsAreFaulty)
{
    ProjectLoad f;
    for (bool multiRow : {false, true}) {
        ProjectBuild b = smallProject(multiRow, 53, 0);
        const std::string whole = buildProject(b).bytes;
        // Cut inside the leading sections (the format block), inside the
        // output settings record and inside the geometry record.
        const size_t outputs = whole.find("thumbnail bytes") + 15;
        for (size_t cut : {size_t(20), size_t(300), outputs + 10, outputs + 60 + 5}) {
            const BatchRead r = readForBatch(f, whole.substr(0, cut));
            EXPECT_EQ(r.code, 5) << multiRow << " cut " << cut;
            EXPECT_FALSE(r.rendered);
        }
        // A thumbnail longer than the file.
        b.overrideThumbnailLength = true;
        b.thumbnailLength = 1 << 30;
        EXPECT_EQ(readForBatch(f, buildProject(b).bytes).code, 5);
        b.thumbnailLength = -1;
        EXPECT_EQ(readForBatch(f, buildProject(b).bytes).code, 5);
    }
}

// ---- Load codes -------------------------------------------------------------

TEST(ProjectLoadCodes, HeaderCases)
{
    ProjectLoad f;
    int level = -7;
    std::wstring missing;
    EXPECT_EQ(vdr::loadProject(f.folder + L"x.krv", nullptr, level, &missing, {}, false), 5);
    vdr::ProjectDocument document(L"d", 0, 0, {});
    EXPECT_EQ(vdr::loadProject(f.folder + L"absent.krv", &document, level, &missing, {}, false), 1);
    EXPECT_EQ(f.load(headerBytes(54)), 2);
    EXPECT_EQ(f.load(headerBytes(53, 1, "RIFF")), 2);
    EXPECT_EQ(f.load(headerBytes(53).substr(0, 12)), 2);
    EXPECT_EQ(f.saveLevel, -7);
    EXPECT_EQ(f.loads, 0);
}

TEST(ProjectLoadCodes, WrongPanoramaClassIsFaulty)
{
    ProjectLoad f;
    for (bool multiRow : {false, true}) {
        const std::wstring path = f.writeFile(buildProject(smallProject(multiRow, 53, 0)).bytes);
        vdr::ProjectDocument document(L"d", 0, multiRow ? 0 : 2, {});
        int level = -7;
        EXPECT_EQ(vdr::loadProject(path, &document, level, nullptr, {}, false), 5);
        EXPECT_EQ(f.loads, 0);
    }
}

TEST(ProjectLoadCodes, SecondOfThreeImagesMissing)
{
    for (bool multiRow : {false, true}) {
        ProjectLoad f;
        const std::wstring expected = f.folder + L"b.jpg";
        f.missing = {expected};
        EXPECT_EQ(f.load(smallProject(multiRow, 53, 0, 3)), 3);
        EXPECT_EQ(f.missingImage, expected);
        EXPECT_EQ(f.saveLevel, -7);
        EXPECT_EQ(f.loads, 0);
        EXPECT_TRUE(f.panorama().images.empty());
    }
}

TEST(ProjectLoadCodes, LoadedProjectSetsTheDocumentFlags)
{
    for (bool multiRow : {false, true}) {
        ProjectLoad f;
        EXPECT_EQ(f.load(smallProject(multiRow, 53, 1, 3)), 0);
        EXPECT_EQ(f.saveLevel, 1);
        EXPECT_EQ(f.state().hasProjectFile, 1);
        EXPECT_EQ(f.state().modified, 0);
        ASSERT_EQ(f.panorama().images.size(), 3u);
        EXPECT_EQ(f.loadedPaths.size(), 3u);
        EXPECT_EQ(f.loadedPaths[2], f.folder + L"c.jpg");
        EXPECT_EQ(f.options().layout.layoutValid, 1);
        ASSERT_EQ(f.rawOptions.size(), 3u);
        EXPECT_EQ(f.rawOptions[1].exposure, 2.5f);
        EXPECT_EQ(f.rawOptions[1].colorProfile, 7);
        EXPECT_EQ(f.document->outputSettings.imagePath, L"/out/pano.jpg");
        EXPECT_EQ(f.panorama().images[1]->geometry.circleCentreX, 1.25);
    }
}

// Images that share a lens record share its model; each loaded model is the
// one the record alone makes for an image of that size, in the legacy form
// (a fitted inverse) and in the current one (an inverse table).
TEST(ProjectLoadCodes, ImagesOfOneLensGetTheModelTheirRecordMakes)
{
    for (uint8_t version : {uint8_t(16), vdr::kProjectVersion}) {
        SCOPED_TRACE(int(version));
        ProjectBuild b = smallProject(true, version, 2, 5);
        for (auto& image : b.images) {
            image.width = 40;
            image.height = 30;
        }
        b.images[3].width = 60; // the same record on another size
        b.geometry.resize(5);
        for (auto& g : b.geometry) {
            g.hasDistortion = 1;
            g.distortion[0] = 0.02;
            g.distortion[1] = -0.05;
        }
        b.geometry[2].distortion[1] = -0.04; // another lens between them
        ProjectLoad f;
        ASSERT_EQ(f.load(b), 0);
        ASSERT_EQ(f.panorama().images.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const vdr::InputImage& loaded = *f.panorama().images[i];
            ASSERT_NE(loaded.geometry.distortion, nullptr);
            const auto& m = *loaded.geometry.distortion;
            EXPECT_EQ(m.b, i == 2 ? -0.04 : -0.05);
            vdr::InputImage fresh(std::make_unique<vdr::PanoImage>(loaded.image->width, loaded.image->height,
                                                                   vdr::kPixelRgba8));
            const double shifts[4] = {m.shiftX, m.shiftY, m.shiftXWide, m.shiftYWide};
            fresh.setDistortion(m.a, m.b, m.c, m.d, shifts, m.lensKind, m.oldModel);
            const auto& e = *fresh.geometry.distortion;
            EXPECT_EQ(m.oldModel, version < 17);
            EXPECT_EQ(m.validRadius, e.validRadius);
            EXPECT_EQ(m.oldInverse1, e.oldInverse1);
            EXPECT_EQ(m.oldInverse2, e.oldInverse2);
            EXPECT_EQ(m.oldInverse3, e.oldInverse3);
            EXPECT_EQ(m.oldInverse4, e.oldInverse4);
            EXPECT_EQ(m.oldNormaliser, e.oldNormaliser);
            ASSERT_EQ(m.inverseTable == nullptr, e.inverseTable == nullptr);
            if (m.inverseTable) {
                EXPECT_EQ(std::memcmp(m.inverseTable.get(), e.inverseTable.get(),
                                      sizeof(double) * vdr::KvRegistration::inverseTableSize),
                          0);
            }
        }
        // Equal records on equal sizes are one model copied, not one shared object.
        EXPECT_NE(f.panorama().images[0]->geometry.distortion.get(),
                  f.panorama().images[1]->geometry.distortion.get());
        EXPECT_EQ(f.panorama().images[0]->geometry.distortion->oldInverse1,
                  f.panorama().images[1]->geometry.distortion->oldInverse1);
    }
}

TEST(ProjectLoadCodes, ImageSizeChangedAfterLoading)
{
    for (bool multiRow : {false, true}) {
        ProjectLoad f;
        f.sizeOverride = {{4, 3}, {6, 4}};
        EXPECT_EQ(f.load(smallProject(multiRow, 53, 0)), 9);
        EXPECT_EQ(f.panorama().images.size(), 2u);
        // Before 31 the sizes are not compared.
        ProjectLoad g;
        g.sizeOverride = {{4, 3}, {6, 4}};
        EXPECT_EQ(g.load(smallProject(multiRow, 30, 0)), 0);
    }
}

TEST(ProjectLoadCodes, LoaderFailureAndCancel)
{
    for (bool multiRow : {false, true}) {
        ProjectLoad f;
        f.loaderAnswer = false;
        EXPECT_EQ(f.load(smallProject(multiRow, 53, 1)), 4);
        if (multiRow) { // the masks and centres are still read
            EXPECT_EQ(f.panorama().images[1]->geometry.circleCentreX, 1.25);
        }

        ProjectLoad g;
        auto saved = vdr::coreUiCallbacks.progress.isCancelled;
        auto* savedTable = vdr::uiCallbacks;
        vdr::uiCallbacks = &vdr::coreUiCallbacks;
        vdr::coreUiCallbacks.progress.isCancelled = [&] { return g.loads > 0; };
        EXPECT_EQ(g.load(smallProject(multiRow, 53, 2)), 6);
        vdr::coreUiCallbacks.progress.isCancelled = saved;
        vdr::uiCallbacks = savedTable;
    }
}

TEST(ProjectLoadCodes, MissingStitchCompletionIsCancel)
{
    ProjectLoad f;
    f.stitchAnswer = false;
    EXPECT_EQ(f.load(smallProject(false, 53, 2, 3)), 6);
    EXPECT_EQ(f.stitches.size(), 1u);
}

// ---- Stored names -----------------------------------------------------------

TEST(ProjectImageNames, SeparatorsFoldersAndEncodings)
{
    struct Case {
        uint8_t version;
        std::string stored;
        std::wstring imageFolder;
        std::wstring expected; // relative to the project folder when it starts without "/"
        bool missing;          // the stored form does not exist
    };
    const Case cases[] = {
        {53, "sub/b.jpg", L"", L"sub/b.jpg", false},
        {53, "sub\\b.jpg", L"", L"sub/b.jpg", true},
        {53, "/abs/b.jpg", L"", L"/abs/b.jpg", false},
        {53, "C:\\old\\p\\b.jpg", L"/x", L"/x/b.jpg", false},
        {53, "b.jpg", L"/x/", L"/x/b.jpg", false},
        {34, "\xE4.jpg", L"", L"\u00e4.jpg", false},
        {35, "\xC3\xA4.jpg", L"", L"\u00e4.jpg", false},
    };
    for (const Case& c : cases) {
        ProjectLoad f;
        ProjectBuild b = smallProject(false, c.version, 0, 1);
        b.images[0].storedName = c.stored;
        const std::wstring full = c.expected[0] == L'/' ? c.expected : f.folder + c.expected;
        if (c.missing) // the stored form with its backslash, completed with the folder
            f.missing = {f.folder + L"sub\\b.jpg"};
        f.path = f.writeFile(buildProject(b).bytes);
        vdr::ProjectDocument document(L"d", 0, 0, {});
        int level = 0;
        std::wstring missing;
        EXPECT_EQ(vdr::loadProject(f.path, &document, level, &missing, c.imageFolder, false), 0) << c.stored;
        ASSERT_EQ(f.loadedPaths.size(), 1u);
        EXPECT_EQ(f.loadedPaths[0], full) << c.stored;
    }
}

TEST(ProjectImageNames, MissingReportsTheSlashForm)
{
    ProjectLoad f;
    ProjectBuild b = smallProject(false, 53, 0, 1);
    b.images[0].storedName = "sub\\b.jpg";
    f.missing = {f.folder + L"sub\\b.jpg", f.folder + L"sub/b.jpg"};
    EXPECT_EQ(f.load(b), 3);
    EXPECT_EQ(f.missingImage, f.folder + L"sub/b.jpg");
}

TEST(ProjectImageNames, FolderForHotspotsAndGraphics)
{
    ProjectLoad f;
    f.load(smallProject(false, 53, 0, 1));
    EXPECT_EQ(vdr::projectImageFolder, f.folder);
    vdr::ProjectDocument document(L"d", 0, 0, {});
    int level = 0;
    vdr::loadProject(f.path, &document, level, nullptr, L"/elsewhere", false);
    EXPECT_EQ(vdr::projectImageFolder, L"/elsewhere/");
}

TEST(ProjectImageNames, LongAndUnterminatedNamesAreFaulty)
{
    ProjectLoad f;
    ProjectBuild b = smallProject(false, 53, 0, 1);
    b.images[0].storedName = std::string(4095, 'n');
    EXPECT_EQ(f.load(b), 0);
    b.images[0].storedName = std::string(4096, 'n');
    EXPECT_EQ(f.load(b), 5);
    // A file that ends inside the name.
    const std::string bytes = buildProject(smallProject(false, 53, 0, 1)).bytes;
    const size_t at = bytes.find("a.jpg");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(f.load(bytes.substr(0, at + 3)), 5);
}

TEST(ProjectLegacyTone, FoldBlend)
{
    vdr::StoredToneRecord a;
    a.exposure = 8000;
    a.strength = 100;
    a.foldBlend();
    EXPECT_EQ(a.exposure, 8000);
    vdr::StoredToneRecord b;
    b.exposure = 0;
    b.strength = 50;
    b.reference = 2.0;
    b.foldBlend();
    EXPECT_EQ(b.strength, 100);
    EXPECT_EQ(b.exposure, 3320);
}

} // namespace
