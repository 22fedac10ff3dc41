#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <barrier>
#include <thread>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "image/PanoImage.h"
#include "panorama/InputImage.h"
#include "registration/ImageDistortion.h"
#include "support/InstalledPluginHost.h"
#include "support/ReaderBombFiles.h"
#include "support/Sanitizers.h"
#include "support/TestEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <sys/resource.h>

using vdr::InputImage;
using vdr::InputImages;
using vdr::PanoImage;

namespace {

constexpr uint32_t rgba8 = 4;
constexpr uint32_t rgba16 = 4096;
constexpr uint32_t rgbaHalf = 0x100000;

std::atomic<int> imagesDestroyed{0};

// Counts its destruction, so that the test sees how often an input image was deleted.
class CountingImage : public PanoImage {
public:
    CountingImage() : PanoImage(4, 4, rgba8) {}
    ~CountingImage() override { imagesDestroyed.fetch_add(1); }
};

std::unique_ptr<PanoImage> filledImage(int32_t w, int32_t h, uint32_t type)
{
    auto image = std::make_unique<PanoImage>(w, h, type);
    for (int32_t y = 0; y < h; ++y)
        std::fill_n(image->getRow(y), static_cast<size_t>(w) * image->bytesPerPixel, uint8_t(0));
    return image;
}

} // namespace

TEST(InputImage, ThumbnailSizes)
{
    struct Case {
        int32_t w, h, tw, th;
    };
    const Case cases[] = {
        {100, 300, 42, 128}, {300, 100, 128, 42}, {100, 100, 100, 100}, {1000, 3, 128, 1},
        {3, 1000, 1, 128},   {128, 128, 128, 128}, {129, 129, 128, 128}, {200, 128, 128, 81},
    };
    for (const Case& c : cases) {
        int32_t w = 0, h = 0;
        vdr::thumbnailSize(c.w, c.h, w, h);
        EXPECT_EQ(w, c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.th) << c.w << "x" << c.h;
    }
    EXPECT_EQ(vdr::createThumbnail(nullptr, nullptr), nullptr);
}

TEST(InputImage, WorkImageSizeAndType)
{
    struct Case {
        uint32_t sourceType;
        double scale;
        int32_t w, h;
        uint32_t workType;
    };
    const Case cases[] = {
        {rgba8, 0.0001, 1, 1, rgba8},
        {rgba8, 0.5, 50, 30, rgba8},
        {rgba16, 0.25, 25, 15, rgba8},
        {rgbaHalf, 0.5, 50, 30, rgbaHalf},
    };
    for (const Case& c : cases) {
        InputImage input(filledImage(100, 60, c.sourceType));
        ASSERT_TRUE(input.makeWorkImage(c.scale, nullptr)) << c.sourceType;
        ASSERT_TRUE(input.workImage);
        EXPECT_EQ(input.workImage->width, c.w) << c.sourceType;
        EXPECT_EQ(input.workImage->height, c.h) << c.sourceType;
        EXPECT_EQ(input.workImage->pixelType, c.workType) << c.sourceType;
        ASSERT_TRUE(input.thumbnail);
        EXPECT_EQ(input.thumbnail->pixelType, rgba8);
        EXPECT_EQ(input.thumbnail->width, c.w);
    }
    InputImage empty;
    EXPECT_FALSE(empty.makeWorkImage(0.5, nullptr));
}

TEST(InputImage, UnreadableFileLeavesHeaderStatus)
{
    InputImage input(L"/nonexistent/picture.jpg", nullptr, true, 0, nullptr);
    EXPECT_EQ(input.loadStatus, vdr::inputLoadHeaderFailed);
    EXPECT_FALSE(input.image);
    EXPECT_TRUE(input.geometry.exposure); // the geometry is always complete
}

// An honest image of 400 megapixels where memory runs out (an address-space
// limit): the load fails with the reason and the size, not as a bare
// failure to load (refused at its header, or out of memory when the room
// was there at the header). In the child: exit code 0 when it does.
[[noreturn]] static void loadUnderAnAddressSpaceLimit()
{
    korvane::test::InstalledPluginHost host;
    const std::filesystem::path path = korvane::test::testTempPath("honest-20000.png");
    const korvane::test::Bytes png = korvane::test::blankPng(20000, 20000, false);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                std::streamsize(png.size()));
    std::ifstream status("/proc/self/status");
    std::string line;
    rlim_t size = 0;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            size = rlim_t(std::atoll(line.c_str() + 7)) * 1024;
    const rlim_t most = size + (rlim_t(200) << 20);
    const rlimit limit{most, most};
    setrlimit(RLIMIT_AS, &limit);
    const InputImage input(path.wstring(), nullptr, false, 0, nullptr);
    std::fprintf(stderr, "status %d: %ls\n", int(input.loadStatus), input.loadFailure.c_str());
    const bool said = input.loadFailure.find(L"20000 x 20000") != std::wstring::npos;
    std::_Exit(said ? 0 : 1);
}

TEST(InputImageDeathTest, OutOfMemorySaysSoWithTheSize)
{
    if (korvane::test::kSanitized)
        GTEST_SKIP() << "the sanitizers reserve the address space a limit would take";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(loadUnderAnAddressSpaceLimit(), ::testing::ExitedWithCode(0), "");
}

TEST(InputImage, DefaultsOfAFreshImage)
{
    InputImage input;
    EXPECT_EQ(input.optimizeFlags, 7u);
    EXPECT_EQ(input.extraFlags, 1u);
    EXPECT_EQ(input.stackIndex, -1);
    EXPECT_EQ(input.captureOrder, -1);
    EXPECT_EQ(input.refCount.load(), 0);
    EXPECT_EQ(input.keypoints.meanGrey, -1);
    EXPECT_FALSE(input.keypoints.valid);
    EXPECT_EQ(input.metadata.resolution, 72.0);
    EXPECT_FALSE(input.mask.bits);
}

TEST(InputImage, ListInsertAppendsOutOfRangeIndices)
{
    auto* a = new InputImage;
    auto* b = new InputImage;
    auto* c = new InputImage;
    auto* d = new InputImage;
    {
        InputImages list;
        list.append(a);
        EXPECT_TRUE(list.insert(b, 0));
        EXPECT_TRUE(list.insert(c, 99));
        EXPECT_TRUE(list.insert(d, -1));
        ASSERT_EQ(list.size(), 4u);
        EXPECT_EQ(list[0], b);
        EXPECT_EQ(list[1], a);
        EXPECT_EQ(list[2], c);
        EXPECT_EQ(list[3], d);
        EXPECT_EQ(list.indexOf(c), 2);
        InputImage outsider;
        EXPECT_EQ(list.indexOf(&outsider), -1);
        EXPECT_EQ(a->refCount.load(), 1);

        InputImages second(list); // a copy holds its own references
        EXPECT_EQ(a->refCount.load(), 2);
        second.removeAt(1);
        EXPECT_EQ(a->refCount.load(), 1);
    } // the list releases the last references and the images go
}

TEST(InputImage, LastReferenceReleasedOnceAcrossThreads)
{
    imagesDestroyed = 0;
    constexpr int rounds = 200;
    for (int round = 0; round < rounds; ++round) {
        auto* image = new InputImage(std::make_unique<CountingImage>());
        InputImages first, second;
        first.append(image);
        second.append(image);
        std::barrier start(2);
        std::thread t1([&] {
            start.arrive_and_wait();
            first.clear();
        });
        std::thread t2([&] {
            start.arrive_and_wait();
            second.clear();
        });
        t1.join();
        t2.join();
        ASSERT_EQ(imagesDestroyed.load(), round + 1) << "round " << round;
    }
}

TEST(InputImage, CopyIsDeepAndStartsUnselected)
{
    InputImage source(filledImage(20, 10, rgba8));
    source.selected = true;
    source.lensGroup = 3;
    source.captureOrder = 5;
    source.geometry.yaw = 42;
    source.keypoints.keypoints.push_back(new vdr::Keypoint);
    source.keypoints.keypoints[0]->x = 7;
    source.keypoints.valid = true;
    source.mask.setBits(vdr::bitMask(20, 10));
    source.mask.bits->set(3, 4, true);
    source.metadata.exif = std::make_unique<vdr::ExifData>();
    source.metadata.exif->setTag(vdr::ExifData::tagOrientation, "Orientation", " 6");
    source.addReference();

    InputImage copy(source);
    EXPECT_FALSE(copy.selected);
    EXPECT_EQ(copy.refCount.load(), 0);
    EXPECT_EQ(copy.lensGroup, 3);
    EXPECT_EQ(copy.captureOrder, 5);
    EXPECT_EQ(copy.geometry.yaw, 42);
    ASSERT_TRUE(copy.image);
    EXPECT_NE(copy.image.get(), source.image.get());
    EXPECT_EQ(copy.image->width, 20);
    ASSERT_EQ(copy.keypoints.keypoints.size(), 1u);
    EXPECT_NE(copy.keypoints.keypoints[0], source.keypoints.keypoints[0]);
    EXPECT_EQ(copy.keypoints.keypoints[0]->x, 7);
    EXPECT_TRUE(copy.keypoints.valid);
    ASSERT_TRUE(copy.mask.bits);
    EXPECT_TRUE(copy.mask.bits->get(3, 4));
    ASSERT_TRUE(copy.metadata.exif);
    EXPECT_NE(copy.metadata.exif.get(), source.metadata.exif.get());
    int32_t orientation = 0;
    EXPECT_TRUE(copy.metadata.exif->orientation(orientation));
    EXPECT_EQ(orientation, 6);
    source.refCount = 0;
}

TEST(InputImage, DistortionForTheImageSize)
{
    InputImage input(filledImage(400, 300, rgba8));
    const double shifts[4] = {0.01, 0.02, 0.03, 0.04};
    input.setDistortion(0.0, 0.0, 0.0, -0.6, shifts, 2, false);
    ASSERT_TRUE(input.geometry.distortion);
    const auto& lens = *input.geometry.distortion;
    EXPECT_EQ(lens.d, -0.6);
    EXPECT_EQ(lens.shiftYWide, 0.04);
    EXPECT_EQ(lens.lensKind, 2);
    EXPECT_GT(lens.validRadius, 0.0); // the table and the radius were built for 400 x 300
    ASSERT_NE(lens.inverseTableData(), nullptr);

    InputImage other;
    other.copyDistortionFrom(&input);
    ASSERT_TRUE(other.geometry.distortion);
    EXPECT_EQ(other.geometry.distortion->d, -0.6);
    EXPECT_NE(other.geometry.distortion.get(), input.geometry.distortion.get());
    other.copyDistortionFrom(nullptr);
    EXPECT_FALSE(other.geometry.distortion);
}

namespace {

// Every field and the inverse table, byte for byte.
void expectSameLens(const vdr::KvRegistration::ImageDistortion& got,
                    const vdr::KvRegistration::ImageDistortion& want, const std::string& what)
{
    const double gotValues[] = {got.a, got.b, got.c, got.d, got.shiftX, got.shiftY, got.shiftXWide,
                                got.shiftYWide, got.reserved1, got.reserved2, got.validRadius, got.oldInverse1,
                                got.oldInverse2, got.oldInverse3, got.oldInverse4, got.oldNormaliser};
    const double wantValues[] = {want.a, want.b, want.c, want.d, want.shiftX, want.shiftY, want.shiftXWide,
                                 want.shiftYWide, want.reserved1, want.reserved2, want.validRadius, want.oldInverse1,
                                 want.oldInverse2, want.oldInverse3, want.oldInverse4, want.oldNormaliser};
    EXPECT_EQ(std::memcmp(gotValues, wantValues, sizeof gotValues), 0) << what;
    EXPECT_EQ(got.lensKind, want.lensKind) << what;
    EXPECT_EQ(got.oldModel, want.oldModel) << what;
    ASSERT_EQ(got.inverseTableData() != nullptr, want.inverseTableData() != nullptr) << what;
    if (want.inverseTableData()) {
        EXPECT_EQ(std::memcmp(got.inverseTableData(), want.inverseTableData(),
                              sizeof(double) * vdr::KvRegistration::inverseTableSize),
                  0)
            << what;
    }
}

} // namespace

TEST(InputImage, DistortionBuiltBeforeInTheProcessIsTheModelBuiltAfresh)
{
    // Both model forms, a coefficient that is not a number, two sizes, and
    // more records than are kept, so that the first ones are built again.
    struct Case {
        double abcd[4];
        double shifts[4];
        int32_t lensKind;
        bool oldModel;
        int32_t w, h;
    };
    std::vector<Case> cases = {
        {{0.0, 0.0, 0.0, -0.6}, {0.01, 0.02, 0.03, 0.04}, 2, false, 400, 300},
        {{0.0, 0.0, 0.0, -0.6}, {0.01, 0.02, 0.03, 0.04}, 2, false, 300, 400},
        {{0.01, -0.02, 0.03, -0.1}, {0.0, 0.0, 0.0, 0.0}, 1, true, 400, 300},
        {{0.01, -0.02, 0.03, -0.1}, {0.0, 0.0, 0.0, 0.0}, 2, true, 400, 300},
        {{0.0, std::nan(""), 0.0, -0.1}, {0.0, 0.0, 0.0, 0.0}, 1, false, 64, 48},
    };
    for (int k = 0; k < 9; ++k)
        cases.push_back({{0.0, 0.0, 0.0, -0.01 * k}, {0.0, 0.0, 0.0, 0.0}, 1, k % 2 == 0, 80, 60});
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            vdr::KvRegistration::ImageDistortion fresh(c.oldModel);
            fresh.a = c.abcd[0];
            fresh.b = c.abcd[1];
            fresh.c = c.abcd[2];
            fresh.d = c.abcd[3];
            fresh.shiftX = c.shifts[0];
            fresh.shiftY = c.shifts[1];
            fresh.shiftXWide = c.shifts[2];
            fresh.shiftYWide = c.shifts[3];
            fresh.lensKind = c.lensKind;
            fresh.validRadius = -1.0;
            if (c.oldModel)
                fresh.fitFromOldModel(c.lensKind, c.w, c.h);
            else
                fresh.buildInverseTable(c.w, c.h);
            fresh.updateValidRadius(c.w, c.h);
            for (int image = 0; image < 2; ++image) {
                InputImage input(filledImage(c.w, c.h, rgba8));
                input.setDistortion(c.abcd[0], c.abcd[1], c.abcd[2], c.abcd[3], c.shifts, c.lensKind, c.oldModel);
                ASSERT_TRUE(input.geometry.distortion);
                expectSameLens(*input.geometry.distortion, fresh,
                               "round " + std::to_string(round) + " case " + std::to_string(i) + " image " +
                                   std::to_string(image));
            }
        }
}

TEST(InputImage, FileSourceCopiesRawSettingsAndReportsProbeFailure)
{
    vdr::ImageFileSource plain;
    EXPECT_TRUE(plain.keepHighBitDepth);
    EXPECT_TRUE(plain.keepFloat);
    EXPECT_EQ(plain.header.rawOptionsGiven, 0);

    vdr::RawLoadOptions raw;
    raw.depth = 2;
    vdr::ImageFileSource source(L"/nonexistent/raw.dng", &raw, false, true, 3);
    EXPECT_EQ(source.header.rawOptionsGiven, 1);
    EXPECT_EQ(source.header.rawOptions.depth, 2);
    EXPECT_EQ(source.loadMode, 3);
    EXPECT_FALSE(source.readHeader()); // no plug-in reads it
    EXPECT_EQ(source.status, vdr::ImageFileSource::statusHeaderFailed);
}
