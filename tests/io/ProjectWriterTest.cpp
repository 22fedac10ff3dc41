#include "io/ProjectWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GoldenBytes.h"
#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "io/HotspotBitmaps.h"
#include "io/ProjectDocument.h"
#include "io/ProjectGraphicItems.h"
#include "io/ProjectHotspots.h"
#include "io/ProjectPaths.h"
#include "io/ProjectStream.h"
#include "io/ProjectThumbnail.h"
#include "matching/MatchingImgPair.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "platform/FileSystem.h"
#include "registration/GridAlign.h"
#include "render/blend/InsertedGraphics.h"
#include "support/InstalledPluginHost.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using vdr::ProjectDocument;

using korvane::test::fileBytes;

void writeFile(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(vdr::platform::toNativePath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

template <class T>
T valueAt(const std::string& bytes, size_t offset)
{
    T value {};
    EXPECT_LE(offset + sizeof(T), bytes.size());
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The entries of a folder, by name.
std::vector<std::string> folderEntries(const std::wstring& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(vdr::platform::toNativePath(folder)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

template <class Write>
size_t sizeOf(Write write)
{
    std::ostringstream out;
    write(out);
    return out.str().size();
}

// Projects are saved into a folder of their own; bitmaps and graphics are
// read through the stand-in image plug-in, whose files are one text line.
class ProjectWriting : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The io tests' environment points the program folder at the
        // stand-in plug-in.
        host = std::make_unique<korvane::test::InstalledPluginHost>();
    }
    static void TearDownTestSuite()
    {
        host.reset();
    }

    void SetUp() override
    {
        static int counter = 0;
        folder = korvane::test::testTempFolder() + L"writer-" + std::to_wstring(++counter) + L"/";
        fs::create_directories(vdr::platform::toNativePath(folder));
        savedRelocate = vdr::coreUiCallbacks.ui.relocateMissingImage;
        savedFolder = vdr::projectImageFolder;
        vdr::coreUiCallbacks.ui.relocateMissingImage = [](const std::wstring& path, std::wstring&) {
            relocations.push_back(path);
        };
        relocations.clear();
    }
    void TearDown() override
    {
        vdr::platform::testing::setFileSystem(nullptr);
        vdr::coreUiCallbacks.ui.relocateMissingImage = savedRelocate;
        vdr::projectImageFolder = savedFolder;
        for (auto& h : readHotspots)
            vdr::releaseHotspotParts(*h);
        readHotspots.clear();
        std::error_code ignored;
        fs::remove_all(vdr::platform::toNativePath(folder), ignored);
    }

    std::unique_ptr<ProjectDocument> document(int32_t kind)
    {
        auto doc = std::make_unique<ProjectDocument>(L"test", 0, kind, nullptr);
        doc->state.modified = 1;
        return doc;
    }

    // An image of w x h whose full and work images name `name` in the folder.
    static vdr::InputImage* image(const std::wstring& path, int32_t w, int32_t h)
    {
        auto* input = new vdr::InputImage(std::make_unique<vdr::PanoImage>(w, h, 4));
        input->workImage = std::make_unique<vdr::PanoImage>(w, h, 4);
        for (vdr::PanoImage* version : {input->image.get(), input->workImage.get()}) {
            version->sourceInfo.source.path = path;
            version->sourceInfo.source.header.width = w;
            version->sourceInfo.source.header.height = h;
        }
        return input;
    }

    // A stand-in image file of w x h.
    std::wstring standInFile(const std::wstring& path, int32_t w, int32_t h)
    {
        writeFile(path, "KVTEST " + std::to_string(w) + " " + std::to_string(h) + " 4 1\n");
        return path;
    }

    // The bytes every body writes before the per-image entries, less the
    // header: format block to geometry record (single-row).
    static size_t singleRowOptionBytes(ProjectDocument& doc)
    {
        return 256 + 135 + 48 + 32 + 4 + 72 + 12 +
               sizeOf([&](std::ostream& out) { vdr::writeProjectThumbnail(out, *doc.panorama); }) +
               sizeOf([&](std::ostream& out) { doc.outputSettings.write(out); }) + 28;
    }
    static size_t toneBytes(ProjectDocument& doc)
    {
        return 4 + 4 + 4 + sizeOf([&](std::ostream& out) { doc.options.tonemap.writeTo(out); });
    }

    std::wstring projectPath() const { return folder + L"project.krv"; }

    static std::unique_ptr<korvane::test::InstalledPluginHost> host;
    static std::vector<std::wstring> relocations;
    std::wstring folder;
    vdr::RelocateMissingImageFn savedRelocate = nullptr;
    std::wstring savedFolder;
    std::vector<std::unique_ptr<vdr::HotspotEntry>> readHotspots;
};

std::unique_ptr<korvane::test::InstalledPluginHost> ProjectWriting::host;
std::vector<std::wstring> ProjectWriting::relocations;

TEST_F(ProjectWriting, MissingDocumentOrPanoramaWritesNothing)
{
    EXPECT_FALSE(vdr::saveProject(projectPath(), nullptr));
    auto doc = document(0);
    doc->panorama.reset();
    EXPECT_FALSE(vdr::saveProject(projectPath(), doc.get()));
    EXPECT_TRUE(folderEntries(folder).empty());
}

TEST_F(ProjectWriting, NewDocumentWithoutImagesEndsAfterTheToneSettings)
{
    auto doc = document(0);
    ASSERT_TRUE(vdr::saveProject(projectPath(), doc.get()));
    const std::string bytes = fileBytes(projectPath());
    EXPECT_EQ(bytes.substr(0, 4), "KRVF");
    EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 53);
    EXPECT_EQ(static_cast<uint8_t>(bytes[5]), vdr::kSaveLevelImages);
    EXPECT_EQ(valueAt<int32_t>(bytes, 12), 0);
    EXPECT_EQ(bytes.size(), 16 + singleRowOptionBytes(*doc) + toneBytes(*doc));
    EXPECT_EQ(doc->state.hasProjectFile, 1);
    EXPECT_EQ(doc->state.modified, 0);
}

// A full circle of five images, the fifth repeating the first: the stored
// image sections hold four entries, the sections over all images five.
TEST_F(ProjectWriting, FullCircleStoresFourImagesAndFiveRowPlacements)
{
    auto doc = document(0);
    auto& panorama = *doc->panorama;
    doc->options.layout.fullCircle = 1;
    doc->options.layout.layoutValid = 1;
    doc->state.stage = 10;
    const std::vector<std::wstring> names = {L"a.tif", L"b.tif", L"c.tif", L"d.tif", L"a.tif"};
    for (size_t i = 0; i < names.size(); ++i) {
        vdr::InputImage* input = image(folder + names[i], 40 + int32_t(i), 30);
        vdr::PanoImage& work = *input->workImage;
        work.overlapWidth = 10 + int32_t(i);
        work.offsetY = int32_t(i) - 2;
        work.cutLeft = int32_t(i);
        work.cutRight = 2 * int32_t(i);
        panorama.images.append(input);
    }
    ASSERT_TRUE(vdr::saveProject(projectPath(), doc.get()));
    const std::string bytes = fileBytes(projectPath());
    EXPECT_EQ(static_cast<uint8_t>(bytes[5]), vdr::kSaveLevelAligned);
    EXPECT_EQ(valueAt<int32_t>(bytes, 12), 4);

    size_t offset = 16 + singleRowOptionBytes(*doc);
    // Four entries: the bare name (the project lies in the same folder),
    // the size and a 0 byte.
    for (size_t i = 0; i < 4; ++i) {
        const std::string name = vdr::platform::toNativePath(names[i]);
        EXPECT_EQ(bytes.substr(offset, name.size() + 1), name + std::string(1, '\0')) << i;
        offset += name.size() + 1;
        EXPECT_EQ(valueAt<int32_t>(bytes, offset), 40 + int32_t(i));
        EXPECT_EQ(valueAt<int32_t>(bytes, offset + 4), 30);
        offset += 9;
    }
    offset += 4 * 32;     // source records
    offset += 4 * 4;      // empty edit-step lists
    offset += 4 * 4;      // no masks
    offset += 4 * 24;     // centres
    offset += toneBytes(*doc);
    offset += 128;        // layout block
    const int32_t expectedX[5] = {10, 11 + 0 + 1, 12 + 2 + 2, 13 + 4 + 3, 14 + 6 + 4};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(valueAt<int32_t>(bytes, offset), expectedX[i]) << i;
        EXPECT_EQ(valueAt<int32_t>(bytes, offset + 4), i - 2) << i;
        offset += 8;
    }
    // Five geometries without distortion, the exposure options, five
    // exposure parts, four pairs without tiles and their blend values, the
    // white balance and an empty graphics list, and nothing after them.
    offset += 5 * (4 + 64 + 16) + 10;
    for (size_t i = 0; i < 5; ++i)
        offset += sizeOf([&](std::ostream& out) { panorama.images[i]->geometry.writeExposure(out); });
    offset += 4 * 4 + 4 * 8 + 26 + 4;
    EXPECT_EQ(bytes.size(), offset);
    EXPECT_EQ(doc->options.layout.panExtent, panorama.angleRange.extent[1] - panorama.angleRange.extent[0]);
}

TEST_F(ProjectWriting, FullCircleWithOneImageStoresIt)
{
    auto doc = document(0);
    doc->options.layout.fullCircle = 1;
    doc->panorama->images.append(image(folder + L"one.tif", 8, 6));
    ASSERT_TRUE(vdr::saveProject(projectPath(), doc.get()));
    EXPECT_EQ(valueAt<int32_t>(fileBytes(projectPath()), 12), 1);
}

TEST_F(ProjectWriting, ImagesElsewhereKeepTheirFullPath)
{
    const std::wstring other = folder + L"raw/";
    fs::create_directories(vdr::platform::toNativePath(other));
    auto doc = document(0);
    doc->panorama->images.append(image(other + L"IMG_2.tif", 8, 6));
    ASSERT_TRUE(vdr::saveProject(projectPath(), doc.get()));
    const std::string path = vdr::platform::toNativePath(other + L"IMG_2.tif");
    const std::string bytes = fileBytes(projectPath());
    EXPECT_EQ(bytes.substr(16 + singleRowOptionBytes(*doc), path.size() + 1), path + std::string(1, '\0'));
}

TEST_F(ProjectWriting, AnImageWithoutItsSourceFailsTheSave)
{
    writeFile(projectPath(), "old project");
    auto doc = document(0);
    auto* input = new vdr::InputImage();
    doc->panorama->images.append(input);
    EXPECT_FALSE(vdr::saveProject(projectPath(), doc.get()));
    EXPECT_EQ(fileBytes(projectPath()), "old project");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string> {"project.krv"});
    EXPECT_EQ(doc->state.hasProjectFile, 0);
    EXPECT_EQ(doc->state.modified, 1);
}

TEST_F(ProjectWriting, MultiRowSaveLevelsEndTheirFiles)
{
    // Stage 11: level 3, ending with the rendered range and the completion
    // colour.
    auto doc = document(2);
    auto& panorama = static_cast<vdr::PanoramaMultiRow&>(*doc->panorama);
    doc->state.stage = 11;
    doc->options.completionColor = 0x123456;
    const double range[4] = {-10.0, 250.0, -45.0, 30.5};
    for (int i = 0; i < 4; ++i)
        panorama.renderedRange.extent[i] = range[i];
    ASSERT_TRUE(vdr::saveProject(projectPath(), doc.get()));
    std::string bytes = fileBytes(projectPath());
    EXPECT_EQ(static_cast<uint8_t>(bytes[5]), vdr::kSaveLevelRendered);
    EXPECT_NE(static_cast<uint8_t>(bytes[9]) & vdr::kFlags2MultiRow, 0);
    ASSERT_GE(bytes.size(), 44u);
    const size_t end = bytes.size();
    EXPECT_EQ(valueAt<int32_t>(bytes, end - 4), 0x123456);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(valueAt<double>(bytes, end - 36 + 8 * i), range[i]) << i;
    EXPECT_EQ(valueAt<int32_t>(bytes, end - 40), 0); // resultEdited

    // One hotspot: level 4 whatever the stage; the file ends with the empty
    // result edit steps and the hotspot list.
    doc->state.stage = 1;
    auto* spot = new vdr::HotspotEntry();
    spot->kind = 2;
    spot->title = "north";
    panorama.hotspots->add(spot);
    ASSERT_TRUE(vdr::saveProject(projectPath(), doc.get()));
    bytes = fileBytes(projectPath());
    EXPECT_EQ(static_cast<uint8_t>(bytes[5]), vdr::kSaveLevelEverything);
    std::ostringstream list;
    ASSERT_TRUE(vdr::writeProjectHotspots(list, panorama.hotspots->items));
    const std::string tail = list.str();
    ASSERT_GT(bytes.size(), tail.size() + 4);
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    EXPECT_EQ(valueAt<int32_t>(bytes, bytes.size() - tail.size() - 4), 0);
}

// An aligned multi-row document: every section of level 2 in order, with the
// stack numbers in the image entries, the grid block, the pairs and the
// selected images' positions (0 for one that is not in the list).
TEST_F(ProjectWriting, MultiRowAlignedBodyHoldsEverySectionInOrder)
{
    auto doc = document(2);
    auto& panorama = static_cast<vdr::PanoramaMultiRow&>(*doc->panorama);
    doc->state.stage = 10;
    doc->state.flags = 0x55;
    doc->state.hdrKind = 2;
    doc->options.detectionQuality = 3;
    panorama.gridAlign.rows = 4;
    panorama.gridAlign.columns = 9;
    for (int32_t i = 0; i < 3; ++i) {
        vdr::InputImage* input = image(folder + L"m" + std::to_wstring(i) + L".tif", 20, 10);
        input->stackIndex = i == 2 ? -1 : 0;
        input->stackMember = i;
        input->geometry.fieldOfView = 50.0 + i;
        input->geometry.yaw = 10.0 * i;
        panorama.images.append(input);
    }
    auto pair = std::make_unique<vdr::MatchingImgPair>();
    pair->index1 = 0;
    pair->index2 = 1;
    pair->addControlPoint(1.0, 2.0, 3.0, 4.0, false, 0);
    pair->addControlPoint(5.0, 6.0, 7.0, 8.0, true, 0);
    panorama.imageMatch.pairs.append(std::move(pair));
    panorama.selectedImages.append(panorama.images[2]);
    panorama.selectedImages.append(panorama.images[0]);
    auto* stranger = new vdr::InputImage();
    panorama.selectedImages.append(stranger);
    ASSERT_TRUE(vdr::saveProject(projectPath(), doc.get()));
    const std::string bytes = fileBytes(projectPath());
    EXPECT_EQ(static_cast<uint8_t>(bytes[5]), vdr::kSaveLevelAligned);
    EXPECT_EQ(valueAt<int32_t>(bytes, 12), 3);
    EXPECT_EQ(valueAt<int32_t>(bytes, 16 + 4), 2);     // stateWordA in the format block
    EXPECT_EQ(valueAt<int32_t>(bytes, 16 + 256), 0x55); // stateWordB

    size_t offset = 16 + 256 + 4 + 135 + 48 + 32 + 4 + 72 + 12;
    uint8_t grid[vdr::kGridBlockSize];
    vdr::encodeGridBlock(panorama.gridAlign, grid);
    EXPECT_EQ(bytes.substr(offset, sizeof grid), std::string(reinterpret_cast<const char*>(grid), sizeof grid));
    offset += sizeof grid;
    offset += sizeOf([&](std::ostream& out) { vdr::writeProjectThumbnail(out, panorama); });
    offset += sizeOf([&](std::ostream& out) { doc->outputSettings.write(out); }) + 28;
    for (int32_t i = 0; i < 3; ++i) {
        offset += std::string("m0.tif").size() + 1 + 9;
        EXPECT_EQ(valueAt<int32_t>(bytes, offset), i == 2 ? -1 : 0) << i;
        EXPECT_EQ(valueAt<int32_t>(bytes, offset + 4), i) << i;
        offset += 8;
    }
    offset += 3 * 32;
    EXPECT_EQ(valueAt<int32_t>(bytes, offset), 3); // detectionQuality
    offset += 4 + 128 + 3 * 4 + 3 * 24 + toneBytes(*doc);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(valueAt<double>(bytes, offset), 50.0 + i) << i;
        EXPECT_EQ(valueAt<double>(bytes, offset + 8), 10.0 * i) << i;
        offset += 32 + 84;
    }
    EXPECT_EQ(valueAt<int32_t>(bytes, offset), 1);
    offset += 4 + sizeOf([&](std::ostream& out) { panorama.imageMatch.pairs[0]->write(out); });
    EXPECT_EQ(valueAt<int32_t>(bytes, offset), 3);
    EXPECT_EQ(valueAt<int32_t>(bytes, offset + 4), 2);
    EXPECT_EQ(valueAt<int32_t>(bytes, offset + 8), 0);
    EXPECT_EQ(valueAt<int32_t>(bytes, offset + 12), 0);
    offset += 16 + 10;
    for (int32_t i = 0; i < 3; ++i)
        offset += sizeOf([&](std::ostream& out) { panorama.images[i]->geometry.writeExposure(out); });
    offset += 26 + 4;
    EXPECT_EQ(bytes.size(), offset);
}

TEST_F(ProjectWriting, SingleRowResultGeometryIsFixedPoint)
{
    auto doc = document(0);
    auto& panorama = static_cast<vdr::singlerow::PanoramaSingleRow&>(*doc->panorama);
    doc->state.stage = 11;
    doc->options.completionColor = 0x445566;
    const double values[8] = {1.999, -0.7, 10.0, 0.0, 20.25, 5.5, -3.0, 7.0};
    for (int c = 0; c < 4; ++c) {
        panorama.renderedCropQuad[c].x = values[2 * c];
        panorama.renderedCropQuad[c].y = values[2 * c + 1];
    }
    panorama.renderedShift = 17;
    ASSERT_TRUE(vdr::saveProject(projectPath(), doc.get()));
    const std::string bytes = fileBytes(projectPath());
    ASSERT_EQ(static_cast<uint8_t>(bytes[5]), vdr::kSaveLevelRendered);
    const size_t end = bytes.size();
    const int32_t expected[8] = {511, -179, 2560, 0, 5184, 1408, -768, 1792};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(valueAt<int32_t>(bytes, end - 40 + 4 * i), expected[i]) << i;
    EXPECT_EQ(valueAt<int32_t>(bytes, end - 8), 17);
    EXPECT_EQ(valueAt<int32_t>(bytes, end - 4), 0x445566);
    EXPECT_EQ(valueAt<int32_t>(bytes, end - 44), 0); // resultEdited
}

TEST_F(ProjectWriting, ImportedPanoramaStoresItsOrientation)
{
    auto doc = document(0);
    auto& panorama = static_cast<vdr::singlerow::PanoramaSingleRow&>(*doc->panorama);
    panorama.importedPanorama = true;
    panorama.panoramaAngle = 240.0;
    panorama.horizon = 0.4;
    doc->options.layout.layoutValid = 1;
    vdr::InputImage* input = image(folder + L"pano.tif", 80, 20);
    input->geometry.fieldOfView = 240.0;
    panorama.images.append(input);
    ASSERT_TRUE(vdr::saveProject(projectPath(), doc.get()));
    const std::string bytes = fileBytes(projectPath());
    EXPECT_NE(static_cast<uint8_t>(bytes[8]) & vdr::kFlags1PanoramaAngle, 0);
    ASSERT_EQ(static_cast<uint8_t>(bytes[5]), vdr::kSaveLevelLayout);
    // Level 1 ends with the orientation: angle, its value, the first
    // image's field of view and the identity's yaw, pitch and roll.
    const size_t end = bytes.size();
    const double expected[6] = {240.0, 0.4, 240.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(valueAt<double>(bytes, end - 48 + 8 * i), expected[i]) << i;
}

// A file layer that fails one step of the save: a write once `limit` bytes
// have gone through, or the mode, sync, close or rename call.
class FailingFiles : public vdr::platform::FileSystem {
public:
    enum class Step { None, Write, Mode, Sync, Rename, Create };
    explicit FailingFiles(Step step, int64_t limit = 0) : step_(step), limit_(limit) {}

    int createExclusive(const std::wstring& path) override
    {
        if (step_ == Step::Create) {
            errno = EACCES;
            return -1;
        }
        return FileSystem::createExclusive(path);
    }
    int64_t write(int fd, const void* buffer, size_t size) override
    {
        if (step_ == Step::Write && written_ + static_cast<int64_t>(size) > limit_) {
            // The part below the limit reaches the file, as on a full disk.
            const int64_t part = limit_ - written_;
            if (part <= 0)
                return -1;
            written_ += part;
            return FileSystem::write(fd, buffer, static_cast<size_t>(part));
        }
        written_ += static_cast<int64_t>(size);
        return FileSystem::write(fd, buffer, size);
    }
    bool setMode(int fd, uint32_t mode) override
    {
        return step_ != Step::Mode && FileSystem::setMode(fd, mode);
    }
    bool sync(int fd) override { return step_ != Step::Sync && FileSystem::sync(fd); }
    bool rename(const std::wstring& from, const std::wstring& to) override
    {
        return step_ != Step::Rename && FileSystem::rename(from, to);
    }

private:
    Step step_;
    int64_t limit_;
    int64_t written_ = 0;
};

TEST_F(ProjectWriting, AFailedStepLeavesTheOldFileAndNoTemporaryFile)
{
    using Step = FailingFiles::Step;
    const struct {
        const char* name;
        Step step;
        int64_t limit;
    } cases[] = {{"first write", Step::Write, 0},   {"write midway", Step::Write, 300},
                 {"mode", Step::Mode, 0},           {"sync", Step::Sync, 0},
                 {"rename", Step::Rename, 0},       {"create", Step::Create, 0}};
    for (const auto& c : cases) {
        writeFile(projectPath(), "old project bytes");
        auto doc = document(0);
        doc->panorama->images.append(image(folder + L"a.tif", 8, 6));
        FailingFiles layer(c.step, c.limit);
        vdr::platform::testing::setFileSystem(&layer);
        const bool saved = vdr::saveProject(projectPath(), doc.get());
        vdr::platform::testing::setFileSystem(nullptr);
        EXPECT_FALSE(saved) << c.name;
        EXPECT_EQ(fileBytes(projectPath()), "old project bytes") << c.name;
        EXPECT_EQ(folderEntries(folder), std::vector<std::string> {"project.krv"}) << c.name;
        EXPECT_EQ(doc->state.hasProjectFile, 0) << c.name;
        EXPECT_EQ(doc->state.modified, 1) << c.name;
    }
    // The same layer without a failure saves.
    FailingFiles layer(Step::None);
    vdr::platform::testing::setFileSystem(&layer);
    auto doc = document(0);
    EXPECT_TRUE(vdr::saveProject(projectPath(), doc.get()));
    vdr::platform::testing::setFileSystem(nullptr);
    EXPECT_EQ(fileBytes(projectPath()).substr(0, 4), "KRVF");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string> {"project.krv"});
}

TEST_F(ProjectWriting, AFolderThatDoesNotExistGivesNoFile)
{
    auto doc = document(0);
    EXPECT_FALSE(vdr::saveProject(folder + L"missing/project.krv", doc.get()));
    EXPECT_FALSE(fs::exists(vdr::platform::toNativePath(folder + L"missing")));
    EXPECT_EQ(doc->state.hasProjectFile, 0);
    EXPECT_EQ(doc->state.modified, 1);
}

TEST_F(ProjectWriting, ALinkStaysALinkAndModesAreKept)
{
    const std::string real = vdr::platform::toNativePath(folder + L"real.krv");
    const std::string link = vdr::platform::toNativePath(projectPath());
    writeFile(folder + L"real.krv", "old");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real.krv", link.c_str()), 0);
    auto doc = document(0);
    ASSERT_TRUE(vdr::saveProject(projectPath(), doc.get()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link).string(), "real.krv");
    EXPECT_EQ(fileBytes(folder + L"real.krv").substr(0, 4), "KRVF");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string> {"project.krv", "real.krv"}));

    // A new file gets what new files get, not the 0600 of temporary files.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const std::wstring fresh = folder + L"fresh.krv";
    ASSERT_TRUE(vdr::saveProject(fresh, doc.get()));
    ASSERT_EQ(::stat(vdr::platform::toNativePath(fresh).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
}

TEST_F(ProjectWriting, AGraphicNameLongerThanItsFieldFailsTheSave)
{
    for (const size_t length : {size_t {1023}, size_t {1024}}) {
        writeFile(projectPath(), "old project bytes");
        auto doc = document(0);
        doc->state.stage = 10;
        auto item = std::make_unique<vdr::InsertedGraphic>();
        // Two-byte characters: the limit counts UTF-8 bytes.
        item->fileName = folder + std::wstring(length / 2, L'\u00e9') + (length % 2 ? L"x" : L"");
        doc->panorama->graphics->items.push_back(std::move(item));
        const bool saved = vdr::saveProject(projectPath(), doc.get());
        if (length == 1023) {
            EXPECT_TRUE(saved);
            continue;
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(fileBytes(projectPath()), "old project bytes");
        EXPECT_EQ(folderEntries(folder), std::vector<std::string> {"project.krv"});
        EXPECT_EQ(doc->state.hasProjectFile, 0);
    }
}

TEST_F(ProjectWriting, GraphicsAreFoundNextToTheProjectByName)
{
    const std::wstring elsewhere = folder + L"elsewhere/";
    fs::create_directories(vdr::platform::toNativePath(elsewhere));
    const std::wstring original = standInFile(elsewhere + L"logo.tif", 12, 10);
    auto doc = document(0);
    doc->state.stage = 10;
    auto item = std::make_unique<vdr::InsertedGraphic>();
    item->image = vdr::InsertedGraphics::load(original);
    ASSERT_NE(item->image, nullptr);
    item->image->addReference();
    item->image->geometry.yaw = 160.0;
    item->image->geometry.pitch = -10.0;
    item->image->geometry.fieldOfView = 40.0;
    item->flag = 1;
    item->position[0] = 0.25;
    item->position[1] = 0.75;
    item->size[0] = 0.1;
    item->position2[0] = 0.3;
    item->size2[1] = 0.2;
    item->fileName = original;
    doc->panorama->graphics->items.push_back(std::move(item));
    ASSERT_TRUE(vdr::saveProject(projectPath(), doc.get()));

    // Level 2 ends with the graphics list: the count and one record.
    const std::string bytes = fileBytes(projectPath());
    ASSERT_GT(bytes.size(), 4u + 1128u);
    const std::string list = bytes.substr(bytes.size() - 4 - 1128);
    EXPECT_EQ(valueAt<int32_t>(list, 0), 1);

    fs::rename(vdr::platform::toNativePath(original), vdr::platform::toNativePath(folder + L"logo.tif"));
    vdr::projectImageFolder = folder;
    vdr::InsertedGraphics graphics;
    std::vector<vdr::GraphicRecord> records;
    std::istringstream in(list);
    ASSERT_TRUE(vdr::readProjectGraphics(in, 53, records,
                                         [&](const std::wstring& path, const vdr::GraphicRecord& record) {
                                             return vdr::appendStoredGraphic(graphics, path, record);
                                         }));
    ASSERT_EQ(graphics.items.size(), 1u);
    const vdr::InsertedGraphic& read = *graphics.items[0];
    EXPECT_EQ(read.fileName, original); // the stored name, not where it was found
    ASSERT_NE(read.image, nullptr);
    ASSERT_NE(read.image->image, nullptr);
    EXPECT_EQ(read.image->image->width, 12);
    EXPECT_EQ(read.image->geometry.yaw, 160.0);
    EXPECT_EQ(read.image->geometry.pitch, -10.0);
    EXPECT_EQ(read.image->geometry.fieldOfView, 40.0);
    EXPECT_EQ(read.flag, 1);
    EXPECT_EQ(read.position[1], 0.75);
    EXPECT_EQ(read.position2[0], 0.3);
    EXPECT_EQ(read.size2[1], 0.2);
    EXPECT_TRUE(relocations.empty());
}

std::vector<std::pair<double, double>> pointsOf(const vdr::HotspotEntry& h)
{
    std::vector<std::pair<double, double>> points;
    for (const vdr::NodeList::Node* n = h.points ? h.points->head : nullptr; n; n = n->next)
        points.emplace_back(n->x, n->y);
    return points;
}

// Hotspots saved with the project and read back through the program's own
// bitmap loaders: shapes rebuild their outline, a ":" bitmap comes from the
// resources without any lookup, a file bitmap is found next to the project,
// icons get the built-in icon and animations their frames.
TEST_F(ProjectWriting, HotspotsRoundTripThroughTheProgramsBitmapLoaders)
{
    const std::wstring elsewhere = folder + L"bitmaps/";
    fs::create_directories(vdr::platform::toNativePath(elsewhere));
    const std::wstring bitmapFile = standInFile(elsewhere + L"spot.tif", 16, 8);
    auto doc = document(0);
    vdr::HotspotSet& set = *doc->panorama->hotspots;
    auto add = [&](int32_t kind) -> vdr::HotspotEntry& {
        auto* h = new vdr::HotspotEntry();
        h->kind = kind;
        set.add(h);
        return *h;
    };
    vdr::HotspotEntry& shape = add(3);
    shape.x = 0.2;
    shape.y = 0.3;
    shape.width = 0.1;
    shape.height = 0.05;
    shape.lineColour = 0x010203;
    vdr::buildHotspotShape(shape);
    vdr::HotspotEntry& polygon = add(5);
    polygon.points = new vdr::NodeList();
    for (auto [x, y] : {std::pair {0.1, 0.2}, {0.3, 0.4}, {0.5, 0.1}}) {
        auto* node = new vdr::NodeList::Node();
        node->x = x;
        node->y = y;
        polygon.points->append(node);
    }
    vdr::HotspotEntry& resource = add(6);
    resource.bitmapPath = L":/hotspots/marker.png";
    resource.title = "resource";
    vdr::HotspotEntry& file = add(6);
    file.bitmapPath = bitmapFile;
    vdr::HotspotEntry& icon = add(7);
    icon.href = "https://example.org/";
    vdr::HotspotEntry& animation = add(14);
    animation.bitmapPath = L":/hotspots/marker.png";
    animation.frameWidth = 2;
    animation.frameHeight = 1;
    animation.frameCount = 4;
    ASSERT_TRUE(vdr::saveProject(projectPath(), doc.get()));

    std::ostringstream list;
    ASSERT_TRUE(vdr::writeProjectHotspots(list, set.items));
    const std::string bytes = fileBytes(projectPath());
    ASSERT_GE(bytes.size(), list.str().size());
    const std::string tail = bytes.substr(bytes.size() - list.str().size());
    ASSERT_EQ(tail, list.str());

    fs::rename(vdr::platform::toNativePath(bitmapFile), vdr::platform::toNativePath(folder + L"spot.tif"));
    vdr::projectImageFolder = folder;
    std::istringstream in(tail);
    ASSERT_TRUE(vdr::readProjectHotspots(in, 53, readHotspots, vdr::hotspotBitmapServices()));
    ASSERT_EQ(readHotspots.size(), 6u);

    const vdr::HotspotEntry& readShape = *readHotspots[0];
    EXPECT_EQ(readShape.x, 0.2);
    EXPECT_EQ(readShape.height, 0.05);
    EXPECT_EQ(readShape.lineColour, 0xFFA040);
    EXPECT_EQ(pointsOf(readShape), pointsOf(shape));
    EXPECT_EQ(pointsOf(*readHotspots[1]),
              (std::vector<std::pair<double, double>> {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.1}}));

    const vdr::HotspotEntry& readResource = *readHotspots[2];
    EXPECT_EQ(readResource.bitmapPath, L":/hotspots/marker.png");
    EXPECT_EQ(readResource.title, "resource");
    ASSERT_NE(readResource.bitmap, nullptr);
    const vdr::PanoImage& pixels = *readResource.bitmap->image;
    ASSERT_EQ(pixels.width, 4);
    ASSERT_EQ(pixels.height, 2);
    // B, G, R and the transparency: red, then the half-transparent white.
    EXPECT_EQ(korvane::test::hexOf(std::string(reinterpret_cast<const char*>(pixels.getRow(0)), 16)),
              "00 00 FF 00 00 FF 00 00 FF 00 00 00 FF FF FF 7F");

    const vdr::HotspotEntry& readFile = *readHotspots[3];
    EXPECT_EQ(readFile.bitmapPath, folder + L"spot.tif");
    ASSERT_NE(readFile.bitmap, nullptr);
    EXPECT_EQ(readFile.bitmap->image->width, 16);

    const vdr::HotspotEntry& readIcon = *readHotspots[4];
    ASSERT_NE(readIcon.bitmap, nullptr);
    EXPECT_EQ(readIcon.bitmap->image->width, 64);
    EXPECT_EQ(readIcon.bitmap->image->height, 64);
    EXPECT_EQ(readIcon.href, "https://example.org/");

    const vdr::HotspotEntry& readAnimation = *readHotspots[5];
    ASSERT_EQ(readAnimation.frames.size(), 4u);
    // The sheet keeps its holder; the bitmap shows the rest frame.
    ASSERT_NE(readAnimation.bitmap, nullptr);
    EXPECT_NE(readAnimation.sheet, readAnimation.bitmap);
    EXPECT_EQ(readAnimation.bitmap->image.get(),
              readAnimation.frames[size_t(readAnimation.animationValue) % readAnimation.frames.size()].get());
    EXPECT_EQ(readAnimation.frames[3]->width, 2);
    // Frames run left to right, then down: the fourth starts at the second
    // row's third pixel.
    EXPECT_EQ(readAnimation.frames[3]->getRow(0)[2], pixels.getRow(1)[4 * 2 + 2]);
    // Only the moved bitmap needed a lookup, and it was found without the user.
    EXPECT_TRUE(relocations.empty());
}

TEST(HotspotBitmaps, ResourcesThatAreMissingOrTooLargeGiveNone)
{
    EXPECT_EQ(vdr::loadHotspotBitmap(L":/hotspots/none.png"), nullptr);
    EXPECT_EQ(vdr::loadHotspotBitmap(L"marker.png"), nullptr);
    vdr::InputImage* icon = vdr::defaultHotspotIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->refCount.load(), 1);
    // Opaque in the middle, empty in the corners.
    EXPECT_EQ(icon->image->getRow(32)[4 * 32 + 3], 0);
    EXPECT_EQ(icon->image->getRow(0)[3], 255);
    vdr::InputImage::releaseReference(icon);
}

TEST(GridBlock, StoresTheSettingsAtTheirOffsetsAndReadsThemBack)
{
    vdr::GridAlign grid;
    grid.enabled = true;
    grid.rows = 3;
    grid.columns = 12;
    grid.horizontalOverlap = 33.5;
    grid.rollAngle = -2.25;
    grid.startCorner = 2;
    grid.metadataApplied = true;
    grid.bracketed = 1;
    grid.imagesPerCell = 5;
    grid.strictOverlaps = 1;
    grid.reserved1 = 0x0102030405060708;
    grid.reserved2 = 77;
    uint8_t block[vdr::kGridBlockSize];
    vdr::encodeGridBlock(grid, block);
    const std::string bytes(reinterpret_cast<const char*>(block), sizeof block);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 0), 1);
    EXPECT_EQ(valueAt<int32_t>(bytes, 8), 12);
    EXPECT_EQ(valueAt<double>(bytes, 24), 33.5);
    EXPECT_EQ(valueAt<double>(bytes, 72), -2.25);
    EXPECT_EQ(valueAt<int32_t>(bytes, 92), 2);
    EXPECT_EQ(valueAt<uint8_t>(bytes, 97), 1);
    EXPECT_EQ(valueAt<int32_t>(bytes, 100), 1);
    EXPECT_EQ(valueAt<int32_t>(bytes, 104), 5);
    EXPECT_EQ(valueAt<int32_t>(bytes, 120), 77);
    vdr::GridAlign back;
    vdr::decodeGridBlock(block, back);
    uint8_t again[vdr::kGridBlockSize];
    vdr::encodeGridBlock(back, again);
    EXPECT_EQ(std::memcmp(block, again, sizeof block), 0);
    EXPECT_EQ(back.reserved1, grid.reserved1);
}

} // namespace
