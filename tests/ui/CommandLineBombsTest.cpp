// A hostile image among eight good views on the command line: a 1,080-byte
// run-length bitmap, a 437 KB 1-bit PNG and a JPEG with 500 MB of zeros
// after its end marker, each claiming 60000 x 60000 pixels. The program
// ends with exit code 1 within 10 seconds in an address space of 1 GiB,
// naming the file and its size, instead of filling memory and disk.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "io/ImagePluginHost.h"
#include "support/InstalledPluginHost.h"
#include "support/PinholeViews.h"
#include "support/ReaderBombFiles.h"
#include "support/Sanitizers.h"
#include "support/SphereJpegViews.h"

namespace {

const std::vector<korvane::test::PinholeView> kEight = {
    {0, 0, 0, 60},   {45, 0, 0, 60},  {90, 0, 0, 60},  {135, 0, 0, 60},
    {180, 0, 0, 60}, {225, 0, 0, 60}, {270, 0, 0, 60}, {315, 0, 0, 60},
};

struct HostileView {
    const char* name;
    korvane::test::Bytes (*make)();
    uint64_t tail; // zero bytes after the end, as a sparse extension
};

void PrintTo(const HostileView& view, std::ostream* out) { *out << view.name; }

const HostileView kHostile[] = {
    {"claims.bmp", [] { return korvane::test::runLengthBitmap(60000, 60000); }, 0},
    {"claims.png", [] { return korvane::test::blankPng(60000, 60000, false); }, 0},
    {"claims.jpg", [] { return korvane::test::claimingJpeg(false, 60000, 60000); }, uint64_t(500) << 20},
};

class CommandLineBombs : public ::testing::TestWithParam<HostileView> {
protected:
    static void SetUpTestSuite()
    {
        if (!vdr::imagePluginHost())
            host = std::make_unique<korvane::test::InstalledPluginHost>();
        views = std::make_unique<QTemporaryDir>();
        files = korvane::test::writeSphereJpegViews(kEight, 240, 180, 5, views->path().toStdWString() + L"/");
    }
    static void TearDownTestSuite()
    {
        views.reset();
        host.reset();
    }

    static inline std::unique_ptr<korvane::test::InstalledPluginHost> host;
    static inline std::unique_ptr<QTemporaryDir> views;
    static inline std::vector<std::wstring> files;
};

TEST_P(CommandLineBombs, EndsAtOnceNamingTheFileAndItsSize)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(KORVANE_PROGRAM));
    if (QStringLiteral(KORVANE_PROGRAM).isEmpty() || !QFile::exists(program))
        GTEST_SKIP() << "the program is not built";
    const HostileView& hostile = GetParam();
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    const QString t = user.path() + QStringLiteral("/T");
    QDir().mkpath(t);
    QStringList arguments = {QStringLiteral("-x")};
    for (const std::wstring& file : files) {
        const QString name = QFileInfo(QString::fromStdWString(file)).fileName();
        ASSERT_TRUE(QFile::copy(QString::fromStdWString(file), t + QLatin1Char('/') + name));
        arguments << name;
        if (name == QStringLiteral("view3.jpg"))
            arguments << QString::fromLatin1(hostile.name); // among the good views
    }
    const std::string bomb = (t + QLatin1Char('/') + QString::fromLatin1(hostile.name)).toStdString();
    {
        const korvane::test::Bytes bytes = hostile.make();
        std::ofstream out(bomb, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out);
    }
    if (hostile.tail > 0)
        std::filesystem::resize_file(bomb, std::filesystem::file_size(bomb) + hostile.tail);
    arguments << QStringLiteral("-o") << QStringLiteral("out.jpg");
    const QString settings = user.path() + QStringLiteral("/config/Vendrel/Korvane3");
    QDir().mkpath(settings);
    QDir().mkpath(user.path() + QStringLiteral("/home"));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), user.path() + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), user.path() + QStringLiteral("/config"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(t);
    // 1 GiB of address space, as a small machine gives; the sanitizers
    // reserve terabytes up front, so there the limit is left out.
    const QString limit = korvane::test::kSanitized ? QString() : QStringLiteral("ulimit -v 1048576; ");
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments(QStringList{QStringLiteral("-c"), limit + QStringLiteral("exec \"$0\" \"$@\""), program} +
                         arguments);
    const auto start = std::chrono::steady_clock::now();
    process.start();
    const bool finished = process.waitForFinished(korvane::test::kSanitized ? 120000 : 30000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    ASSERT_TRUE(finished) << "still running";
    const QString standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    const QString standardError = QString::fromUtf8(process.readAllStandardError());
    const QString out = standardOutput + standardError;
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(process.exitCode(), 1) << out.toStdString();
    if (!korvane::test::kSanitized) {
        EXPECT_LT(seconds, 10.0);
    }
    EXPECT_TRUE(out.contains(QString::fromLatin1(hostile.name))) << out.toStdString();
    // Said once: by the run's own report, not by the panorama's box as well
    // (standard error holds the report once more only in the user's
    // language, where that words its headline otherwise).
    EXPECT_EQ(standardOutput.count(QStringLiteral("60000 x 60000 pixels")), 1) << out.toStdString();
    EXPECT_LE(standardError.count(QStringLiteral("60000 x 60000 pixels")), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("1073741824"))) << out.toStdString();
    EXPECT_FALSE(QFile::exists(t + QStringLiteral("/out.jpg")));
}

INSTANTIATE_TEST_SUITE_P(Views, CommandLineBombs, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileView>& info) {
                             std::string name = info.param.name;
                             name[name.find('.')] = '_';
                             return name;
                         });

} // namespace
