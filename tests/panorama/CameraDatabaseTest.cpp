#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <chrono>

#include "panorama/CameraDatabase.h"
#include "platform/FileSystem.h"

using vdr::CameraDatabase;
using vdr::CameraDatabaseEntry;

namespace {

class CameraDatabaseFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring base = vdr::platform::userTempFolder();
        ASSERT_FALSE(base.empty());
        folder = base + L"camdb-test-" +
                 std::to_wstring(std::chrono::steady_clock::now().time_since_epoch().count()) + L"/";
        ASSERT_TRUE(vdr::platform::makePrivateFolder(folder));
    }
    void TearDown() override
    {
        vdr::setGlobalCameraDatabase(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(vdr::platform::toNativePath(folder), ignored);
    }
    std::wstring write(const std::wstring& name, const std::string& text)
    {
        const std::wstring path = folder + name;
        std::ofstream(vdr::platform::toNativePath(path), std::ios::binary) << text;
        return path;
    }
    std::string read(const std::wstring& path)
    {
        std::ifstream in(vdr::platform::toNativePath(path), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::wstring folder;
};

} // namespace

TEST(CameraDatabase, NormalisesModelNames)
{
    struct Case {
        const char* model;
        const char* make;
        const char* want;
    };
    const Case cases[] = {
        {"Canon EOS 300D DIGITAL", "Canon", "EOS 300D"},
        {"FinePix S5600", "FUJIFILM", "S5600"},
        {"FUJIFILM FinePix S5600", "FUJIFILM", "S5600"},
        {"NIKON D70", "NIKON CORPORATION", "NIKON D70"},
        {"nikon D70", "NIKON", "D70"},
        {"Digital Camera X1", "Acme", "X1"},
        {"EOS 5D", "Canon", "EOS 5D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vdr::normaliseModel(c.model, c.make), c.want) << c.model;
    const std::string longMake(128, 'A');
    EXPECT_EQ(vdr::normaliseModel(longMake + " X", longMake), longMake + " X");
}

TEST(CameraDatabase, FocalLengthLookups)
{
    CameraDatabase db;
    CameraDatabaseEntry crop{"Acme", "Crop", "ACME Corp", "Crop 1", 0, 0, 0, 0, 1.5, 1};
    CameraDatabaseEntry fixed{"Acme", "Fixed", "ACME Corp", "Fixed 2", 7.1, 7.1, 35, 35, 1.0, 0};
    CameraDatabaseEntry exif{"Acme", "Exif", "ACME Corp", "Exif 3", 0, 0, 0, 0, 1.0, 2};
    db.entries = {crop, fixed, exif};

    double focal = 20.0, focal35 = 0.0;
    ASSERT_TRUE(db.lookupFocalLength("acme", "Crop 1", &focal, &focal35, 0.0));
    EXPECT_DOUBLE_EQ(focal35, 30.0);

    focal = 0.0;
    ASSERT_TRUE(db.lookupFocalLength("ACME", "Fixed 2", &focal, &focal35, 0.0));
    EXPECT_EQ(focal, 7.1);
    EXPECT_EQ(focal35, 35.0);

    focal = 12.0;
    EXPECT_FALSE(db.lookupFocalLength("ACME", "Exif 3", &focal, &focal35, 0.0));
    EXPECT_TRUE(db.lookupFocalLength("ACME", "Exif 3", &focal, &focal35, 28.0));
    EXPECT_EQ(focal35, 28.0);

    EXPECT_FALSE(db.lookupFocalLength("", "Crop 1", &focal, &focal35, 0.0));
    EXPECT_FALSE(db.lookupFocalLength("Other", "Crop 1", &focal, &focal35, 0.0));
    EXPECT_FALSE(db.lookupFocalLength("ACME", "Crop 1", nullptr, &focal35, 0.0));

    std::string maker, model;
    ASSERT_TRUE(db.findModel("ACME", "Fixed 2", &maker, &model));
    EXPECT_EQ(model, "Fixed");
    EXPECT_EQ(db.indexOf("ACME", "Exif 3"), 2);
    EXPECT_EQ(db.indexOf("ACME", "Nope"), -1);
}

TEST(CameraDatabase, ParallelLookupsShareTheCache)
{
    CameraDatabase db;
    db.entries = {{"Acme", "A", "ACME", "A", 10, 20, 15, 30, 1.0, 0}, {"Acme", "B", "ACME", "B", 0, 0, 0, 0, 2.0, 1}};
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                double focal = 10.0, focal35 = 0.0;
                const bool ok = db.lookupFocalLength("ACME", (i + t) % 2 ? "A" : "B", &focal, &focal35, 0.0);
                if (!ok || focal35 != ((i + t) % 2 ? 15.0 : 20.0))
                    ++failures;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(CameraDatabaseFiles, LoadsBothFilesUserCopyFirst)
{
    const std::wstring program = write(L"program.dat",
                                       "Canon\tEOS 300D\tCanon\tCanon EOS 300D DIGITAL\t18.00\t55.00\t29.00\t88.00\t1.60\t1\t\t\r\n"
                                       "Seven\tFields\tSEVEN\tS7\t1.00\t2.00\t3.00\t\r\n"
                                       "Nikon\tD70\tNIKON\tD70\t0.00\t0.00\t0.00\t0.00\t0.00\t0\t\t\r\n"
                                       "Acme\tLast\tACME\tL1\t5.00\t5.00\t30.00\t30.00\t0.00\t0\t\t");
    const std::wstring user = write(L"user.dat",
                                    "Canon\tOther name\tCanon\tEOS 300D\t1.00\t1.00\t1.00\t1.00\t1.00\t0\t\t\n"
                                    "\tNoMaker\tX\tY\t1.00\t1.00\t1.00\t1.00\t1.00\t0\t\t\n"
                                    "Acme\tAlpha\tACME\tA1\t0.00\t0.00\t0.00\t0.00\t2.00\t1\t\t\n");
    CameraDatabase db(program, user);
    // Seven fields, a type-0 line without focal lengths and a line without maker are skipped.
    ASSERT_EQ(db.entries.size(), 3u);
    // Sorted by maker, then model.
    EXPECT_EQ(db.entries[0].model, "Alpha");
    EXPECT_EQ(db.entries[1].model, "Last");    // the last line had no line end
    EXPECT_EQ(db.entries[1].cropFactor, 1.0);  // 0 reads as 1
    // The user's edit of a shipped camera wins over the program copy.
    EXPECT_EQ(db.entries[2].model, "Other name");
    EXPECT_EQ(db.entries[2].minFocal35, 1.0);

    CameraDatabase missing(folder + L"none.dat", folder + L"none2.dat");
    EXPECT_TRUE(missing.entries.empty());
}

TEST_F(CameraDatabaseFiles, SaveLoadRoundTripThroughGlobalList)
{
    auto global = std::make_unique<CameraDatabase>();
    global->entries = {{"Acme", "Alpha", "ACME", "A1", 4.5, 13.25, 24.75, 72.5, 1.5, 1},
                       {"Zeta", "", "ZETA", "Z9", 10, 10, 50, 50, 1, 0}};
    vdr::setGlobalCameraDatabase(std::move(global));

    CameraDatabase other; // saving writes the global list, not this one
    other.entries = {{"Ignored", "X", "IGN", "X", 1, 1, 1, 1, 1, 0}};
    const std::wstring path = folder + L"camdb.dat";
    write(L"camdb.dat", "old content\r\n");
    ASSERT_TRUE(other.save(path));
    const std::string text = read(path);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "Acme\tAlpha\tACME\tA1\t4.50\t13.25\t24.75\t72.50\t1.50\t1\t\t\r\n");
    EXPECT_FALSE(std::filesystem::exists(vdr::platform::toNativePath(path + L"2")));

    CameraDatabase back(path, folder + L"absent.dat");
    ASSERT_EQ(back.entries.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const CameraDatabaseEntry& a = vdr::globalCameraDatabase()->entries[i];
        const CameraDatabaseEntry& b = back.entries[i];
        EXPECT_EQ(a.maker, b.maker);
        EXPECT_EQ(a.model, b.model);
        EXPECT_EQ(a.exifModel, b.exifModel);
        EXPECT_EQ(a.minFocal, b.minFocal);
        EXPECT_EQ(a.maxFocal, b.maxFocal);
        EXPECT_EQ(a.minFocal35, b.minFocal35);
        EXPECT_EQ(a.maxFocal35, b.maxFocal35);
        EXPECT_EQ(a.cropFactor, b.cropFactor);
        EXPECT_EQ(a.inputType, b.inputType);
    }

    auto copy = back.copyUserList();
    EXPECT_EQ(copy->entries.size(), 2u);
    EXPECT_EQ(copy->programPath, path);

    // An unwritable target folder: false, no temporary left behind.
    EXPECT_FALSE(back.save(folder + L"no-such-folder/camdb.dat"));
}
