// The program knows its own earlier outputs by the mark every image writer
// puts into its format's place for the writing software, and an output a
// project stores replaces an existing file only when the file carries it
// with a code of this installation's that names that project and that
// output: a photograph of the user's with the format's signature, a
// command-line run's output, a received or renamed file and a bitmap are
// refused, the program's own earlier output of each format is replaced.

#include "PluginDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/OutputGuard.h"
#include "io/OutputMark.h"
#include "io/SoftwareTexts.h"
#include "platform/FileSystem.h"
#include "platform/InstallationSecret.h"
#include "support/StreamImageTestSupport.h"

namespace {

using KvRenderer::StreamImage;

std::string bytesOf(const std::wstring& path)
{
    std::ifstream in(vdr::platform::toNativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(vdr::platform::toNativePath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every occurrence of `from` replaced by `to` of the same length: the file
// as another program's writer with the same layout would have made it.
std::string replaced(std::string bytes, const std::string& from, const std::string& to)
{
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
    return bytes;
}

class OutputMark : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pluginstest::installPluginHost(); }
    static void TearDownTestSuite() { vdr::setImagePluginHost(nullptr); }

    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        image_ = std::make_unique<StreamImage>(48, 32, vdr::kPixelRgba8, false, 0);
        for (int32_t r = 0; r < 32; ++r) {
            uint8_t* row = image_->lockRow(r, false, 0);
            for (size_t i = 0; i < 48 * 4; ++i)
                row[i] = i % 4 == 3 ? 255 : uint8_t(korvane::test::patternByte(r, i, 7));
            image_->unlockRow(r);
        }
    }

    std::wstring path(const char* name) const
    {
        return folder_.path().toStdWString() + L"/" + vdr::platform::fromNativePath(name);
    }

    // Saved as the project `project` renders it (none: no project).
    bool save(const std::wstring& to, int32_t format, const vdr::ProjectId& project = {})
    {
        vdr::ImagePluginHost& host = *vdr::imagePluginHost();
        return host.save(image_.get(), nullptr, -1, to, format, nullptr, vdr::kPixelRgba8, 0, nullptr, nullptr, true,
                         false, &project);
    }

    QTemporaryDir folder_;
    std::unique_ptr<StreamImage> image_;
};

TEST_F(OutputMark, EveryFormatCarriesTheMarkAndAnotherWritersFileDoesNot)
{
    const vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    const std::string software = vdr::kSoftwareText;
    const std::string other = "Othersoft" + std::string(software.size() - 9, '_');
    const std::string bmpMark(vdr::kBmpWriterMark, 4);
    const struct {
        const char* name;
        int32_t format;
    } formats[] = {
        {"out.jpg", host.jpegIndex}, {"out.tif", host.tiffIndex}, {"out-big.tif", host.bigTiffIndex},
        {"out.png", host.pngIndex},  {"out.psd", host.psdIndex},  {"out.psb", host.psbIndex},
        {"out.bmp", host.bmpIndex},  {"out.exr", host.exrIndex},  {"out.hdr", host.hdrIndex},
        {"out.jxl", host.jpegXlIndex},
    };
    // The project that renders, another one, and the same project's file
    // elsewhere (where an output of an earlier version, whose mark names no
    // project, is not its own).
    const vdr::ProjectId mine = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const vdr::ProjectId another = {16, 15, 14};
    QDir(folder_.path()).mkpath(QStringLiteral("elsewhere"));
    const vdr::OutputGuard guard(std::vector<std::wstring>{}, path("trip.krv"), mine);
    const vdr::OutputGuard received(std::vector<std::wstring>{}, path("trip.krv"), another);
    const vdr::OutputGuard away(std::vector<std::wstring>{}, path("elsewhere/trip.krv"), mine);
    using vdr::OutputRefusal;
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        ASSERT_GE(f.format, 0) << "the host's format list";
        const std::wstring written = path(f.name);
        ASSERT_TRUE(save(written, f.format, mine));
        vdr::ProjectId named{};
        EXPECT_TRUE(vdr::carriesOutputMark(written, f.format, &named)) << "the program's own output";
        // A bitmap's mark has no room for the project or its code: never
        // replaced by a stored output.
        const bool bitmap = f.format == host.bmpIndex;
        EXPECT_EQ(named, bitmap ? vdr::ProjectId{} : mine) << "the mark names the project";

        const auto variant = [&](const char* prefix, const std::string& bytes) {
            const std::wstring at = path((std::string(prefix) + f.name).c_str());
            writeBytes(at, bytes);
            return at;
        };
        // Written by a run without a project (the command line).
        const std::wstring commandLine = path((std::string("command-line-") + f.name).c_str());
        ASSERT_TRUE(save(commandLine, f.format));
        // Written under another installation's secret (a received file).
        const std::wstring otherInstallation = path((std::string("received-") + f.name).c_str());
        vdr::platform::setInstallationKey("another user's installation");
        const bool savedElsewhere = save(otherInstallation, f.format, mine);
        vdr::platform::setInstallationKey({});
        ASSERT_TRUE(savedElsewhere);
        const std::string noProject = bytesOf(commandLine);
        const std::string withCode = software + " (code ";
        const struct {
            const char* name;
            std::wstring file;
            const vdr::OutputGuard& guard;
            OutputRefusal refusal; // not a bitmap's
        } cases[] = {
            {"the project's own output", written, guard, OutputRefusal::none},
            {"the project's own output, the project file elsewhere", written, away, OutputRefusal::none},
            {"another project's output", written, received, OutputRefusal::otherProject},
            {"an output of a run without a project", commandLine, guard, OutputRefusal::noProject},
            {"the project's output under another name", variant("renamed-", bytesOf(written)), guard,
             OutputRefusal::unproven},
            {"an output made under another installation's secret", otherInstallation, guard,
             OutputRefusal::unproven},
            {"this version's mark without its code", variant("uncoded-", replaced(noProject, withCode,
                                                                                  software + " (cade ")),
             guard, OutputRefusal::unproven},
            {"an earlier version's output beside the project",
             variant("earlier-", replaced(noProject, withCode, "Korvane 4.1.0 Studio Edition (cade ")), guard,
             OutputRefusal::none},
            {"an earlier version's output away from the project", path((std::string("earlier-") + f.name).c_str()),
             away, OutputRefusal::otherProject},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string before = bytesOf(c.file);
            EXPECT_EQ(c.guard.checkStored(c.file, vdr::OutputKind::image, f.format),
                      bitmap ? OutputRefusal::bitmap : c.refusal);
            EXPECT_EQ(bytesOf(c.file), before);
        }
        // The same file by another writer: its software named otherwise.
        const std::string bytes = bytesOf(written);
        const std::string foreign = f.format == host.bmpIndex ? replaced(bytes, bmpMark, std::string(4, '\0'))
                                                              : replaced(bytes, software, other);
        ASSERT_NE(foreign, bytes);
        const std::wstring theirs = path((std::string("theirs-") + f.name).c_str());
        writeBytes(theirs, foreign);
        EXPECT_FALSE(vdr::carriesOutputMark(theirs, f.format)) << "another writer's file";
        EXPECT_EQ(guard.checkStored(theirs, vdr::OutputKind::image, f.format), vdr::OutputRefusal::foreignFile)
            << "a stored output over another writer's file";
        EXPECT_EQ(bytesOf(theirs), foreign);
    }
}

// A photograph as a camera or another editor writes it: the format's
// signature, no mark. A project's stored output over it is refused; an
// output the user names is not this guard's to refuse.
TEST_F(OutputMark, AStoredOutputOverAPhotographOfTheUsersIsRefused)
{
    const vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(QColor(120, 80, 40));
    const struct {
        const char* name;
        const char* qtFormat;
        int32_t format;
    } photos[] = {
        {"IMG_0001.jpg", "JPEG", host.jpegIndex},
        {"IMG_0002.png", "PNG", host.pngIndex},
        {"IMG_0003.bmp", "BMP", host.bmpIndex},
    };
    const vdr::OutputGuard guard(std::vector<std::wstring>{}, L"");
    for (const auto& p : photos) {
        SCOPED_TRACE(p.name);
        const std::wstring file = path(p.name);
        ASSERT_TRUE(photo.save(QString::fromStdWString(file), p.qtFormat));
        ASSERT_TRUE(vdr::isImageOfFormat(file, p.format)) << "the format's signature";
        EXPECT_FALSE(vdr::carriesOutputMark(file, p.format));
        EXPECT_EQ(guard.checkStored(file, vdr::OutputKind::image, p.format), vdr::OutputRefusal::foreignFile);
        EXPECT_EQ(guard.check(file), vdr::OutputRefusal::none);
    }
    // Cut short, the program's own output still shows its mark, which comes
    // before the pixels.
    const std::wstring cut = path("cut.jpg");
    ASSERT_TRUE(save(cut, host.jpegIndex));
    const std::string bytes = bytesOf(cut);
    writeBytes(cut, bytes.substr(0, bytes.size() / 2));
    EXPECT_TRUE(vdr::carriesOutputMark(cut, host.jpegIndex));
    // Files that end inside their own structure carry no mark.
    for (const auto& p : photos) {
        SCOPED_TRACE(p.name);
        const std::wstring shortFile = path((std::string("short-") + p.name).c_str());
        writeBytes(shortFile, bytesOf(path(p.name)).substr(0, 12));
        EXPECT_FALSE(vdr::carriesOutputMark(shortFile, p.format));
    }
}

// Files made to keep the walk busy or to point it outside themselves carry
// no mark, and the answer comes at once.
TEST_F(OutputMark, HostileStructuresEndTheWalk)
{
    const vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    const std::string software = vdr::kSoftwareText;
    const struct {
        const char* name;
        int32_t format;
        std::string bytes;
    } files[] = {
        {"a TIFF whose directory lies beyond its end", host.tiffIndex, std::string("II*\0\xFF\xFF\xFF\x7F", 8)},
        {"a TIFF of 65535 entries", host.tiffIndex, std::string("II*\0\x08\0\0\0\xFF\xFF", 10)},
        {"a PNG chunk longer than a file can be", host.pngIndex,
         std::string("\x89PNG\r\n\x1A\n\x7F\xFF\xFF\xFFtEXt", 16)},
        {"a JPEG segment of length 0", host.jpegIndex, std::string("\xFF\xD8\xFF\xFE\0\0", 6) + software},
        {"JPEG fill bytes to the end", host.jpegIndex, std::string("\xFF\xD8") + std::string(70000, '\xFF')},
        {"a JPEG XL box of size 0", host.jpegXlIndex, std::string("\0\0\0\x0CJXL \r\n\x87\n\0\0\0\0uuid", 20)},
        {"a JPEG XL box of size 4", host.jpegXlIndex, std::string("\0\0\0\x0CJXL \r\n\x87\n\0\0\0\x04uuid", 20)},
        {"a PSD whose resources run past its end", host.psdIndex,
         std::string("8BPS\0\x01", 6) + std::string(20, '\0') + std::string("\0\0\0\0\x7F\xFF\xFF\xFF", 8)},
        {"an EXR header without its end", host.exrIndex,
         std::string("\x76\x2F\x31\x01\x02\0\0\0", 8) + std::string(70000, 'a')},
        {"an EXR attribute larger than the header", host.exrIndex,
         std::string("\x76\x2F\x31\x01\x02\0\0\0name\0string\0\xFF\xFF\xFF\x7F", 24) + "software"},
        {"a Radiance header without its end", host.hdrIndex, "#?RADIANCE\n" + std::string(70000, 'x')},
        {"a bitmap of another writer", host.bmpIndex, std::string("BM\0\0\0\0\0\0\0\0", 10)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::wstring file = path("hostile");
        writeBytes(file, f.bytes);
        EXPECT_FALSE(vdr::carriesOutputMark(file, f.format));
    }
}

} // namespace
