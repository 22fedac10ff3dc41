// The command-line mode: its option rules and parameter-file words in
// process, and the program itself run as a child on a fresh user, as a
// script runs it.

#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "io/ExifData.h"
#include "io/OutputMark.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "io/ProjectFormat.h"
#include "io/ProjectReader.h"
#include "io/ProjectWriter.h"
#include "io/SoftwareTexts.h"
#include "io/TiledExportTestSupport.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "platform/FileSystem.h"
#include "platform/InstallationSecret.h"
#include "support/InstalledPluginHost.h"
#include "support/PinholeViews.h"
#include "support/Sanitizers.h"
#include "support/SphereJpegViews.h"
#include "ui/CommandLine.h"
#include "ui/CommandLineValues.h"
#include "ui/export/WebExport.h"

namespace fs = std::filesystem;

namespace {

QStringList words(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* w : list)
        out << QString::fromUtf8(w);
    return out;
}

// One option with its value (when given) as the whole line: the options
// after it, and the index it left.
vdr::CommandLineOptions parsed(const QStringList& line, int* indexAfter = nullptr)
{
    vdr::CommandLineOptions options;
    int index = 0;
    vdr::parsePanoramaOption(options, line[0], line, index);
    if (indexAfter)
        *indexAfter = index;
    return options;
}

TEST(CommandLineOptions, ValuesOutsideTheirRangesFallBackAsTheTableSays)
{
    struct Case {
        const char* option;
        const char* value;
        double renderScale, focalLength;
        int32_t lensType, quality, interpolation;
    };
    const Case cases[] = {
        {"-ps", "0", 1.0, 0, 0, 1, 1},       {"-ps", "0.05", 0.1, 0, 0, 1, 1},
        {"-ps", "2", 1.0, 0, 0, 1, 1},       {"-ps", "-3", 0.1, 0, 0, 1, 1},
        {"-ps", "abc", 1.0, 0, 0, 1, 1},     {"-ps", "0.5", 0.5, 0, 0, 1, 1},
        {"-pf", "7.9", 1.0, 0, 0, 1, 1},     {"-pf", "1200.1", 1.0, 0, 0, 1, 1},
        {"-pf", "x", 1.0, 0, 0, 1, 1},       {"-pf", "50", 1.0, 50, 0, 1, 1},
        {"-pl", "5", 1.0, 0, 0, 1, 1},       {"-pl", "2", 1.0, 0, 2, 1, 1},
        {"-pq", "9", 1.0, 0, 0, 1, 1},       {"-pq", "3", 1.0, 0, 0, 3, 1},
        {"-pi", "Lanczos", 1.0, 0, 0, 1, 1}, {"-pi", "La8", 1.0, 0, 0, 1, 8},
        {"-pi", "Non", 1.0, 0, 0, 1, 12},    {"-pi", "CSh", 1.0, 0, 0, 1, 3},
        // The C library reads these as numbers too: "nan" is none, and an
        // integer past 32 bits is outside every range, not its low bits.
        {"-ps", "nan", 1.0, 0, 0, 1, 1},     {"-ps", "inf", 1.0, 0, 0, 1, 1},
        {"-ps", "0x1p-2", 0.25, 0, 0, 1, 1}, {"-pf", "nan", 1.0, 0, 0, 1, 1},
        {"-pf", "-nan", 1.0, 0, 0, 1, 1},    {"-pq", "4294967298", 1.0, 0, 0, 1, 1},
        {"-pl", "-4294967295", 1.0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        int index = -1;
        const vdr::CommandLineOptions o = parsed(words({c.option, c.value, "next"}), &index);
        EXPECT_EQ(index, 1) << "the value is consumed";
        EXPECT_DOUBLE_EQ(o.renderScale, c.renderScale);
        EXPECT_DOUBLE_EQ(o.focalLength, c.focalLength);
        EXPECT_EQ(o.lensType, c.lensType);
        EXPECT_EQ(o.detectionQuality, c.quality);
        EXPECT_EQ(o.interpolation, c.interpolation);
    }
}

// A value is checked and read as the user writes it: 0 for -pf asks for
// the Exif focal length, as the help says; the decimal comma is taken where
// the user's locale writes one, and nowhere else; what the C library would
// also read (hexadecimal, exponents, blanks, "inf") is no number.
TEST(CommandLineOptions, NumbersAreTakenAsTheUsersLocaleWritesThem)
{
    const QLocale before;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    struct Case {
        const char* option;
        const char* value;
        QLocale::Language language;
        bool accepted;
        double focalLength, renderScale;
    };
    const Case cases[] = {
        {"-pf", "0", QLocale::C, true, 0.0, 1.0},
        {"-pf", "35", QLocale::C, true, 35.0, 1.0},
        {"-pf", "0x20", QLocale::C, false, 0.0, 1.0},
        {"-pf", "3.5e1", QLocale::C, false, 0.0, 1.0},
        {"-pf", "inf", QLocale::C, false, 0.0, 1.0},
        {"-pf", " 35", QLocale::C, false, 0.0, 1.0},
        {"-pf", "35,5", QLocale::French, true, 35.5, 1.0},
        {"-ps", "0,5", QLocale::French, true, 0.0, 0.5},
        {"-ps", "0.5", QLocale::French, true, 0.0, 0.5},
        {"-ps", "0,5", QLocale::German, true, 0.0, 0.5},
        {"-ps", "0,5", QLocale::English, false, 0.0, 1.0},
        {"-ps", "0,5", QLocale::C, false, 0.0, 1.0},
        {"-ps", "0,5,", QLocale::French, false, 0.0, 1.0},
        {"-pq", "2", QLocale::French, true, 0.0, 1.0},
        {"-pl", "1,0", QLocale::French, false, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " '" + c.value + "' in " +
                     QLocale::languageToString(c.language).toStdString());
        QLocale::setDefault(QLocale(c.language));
        const QStringList line = words({c.option, c.value});
        EXPECT_EQ(vdr::commandLineValueAccepted(line, 0, false), c.accepted);
        if (!c.accepted)
            continue;
        const vdr::CommandLineOptions o = parsed(line);
        EXPECT_DOUBLE_EQ(o.focalLength, c.focalLength);
        EXPECT_DOUBLE_EQ(o.renderScale, c.renderScale);
    }
}

TEST(CommandLineOptions, FlagsGoByTheirThirdLetterAndAMissingValueIsIgnored)
{
    EXPECT_TRUE(parsed(words({"-pAlign"})).align);
    EXPECT_TRUE(parsed(words({"-pR"})).render);
    EXPECT_TRUE(parsed(words({"-pa"})).adaptiveBlending);
    EXPECT_TRUE(parsed(words({"-pF"})).fillGaps);
    EXPECT_TRUE(parsed(words({"-ph"})).fixedOrientation);
    EXPECT_TRUE(parsed(words({"-pE"})).fullSphere);
    EXPECT_FALSE(parsed(words({"-pr"})).render) << "case-sensitive";
    int index = -1;
    const vdr::CommandLineOptions last = parsed(words({"-ps"}), &index);
    EXPECT_EQ(index, 0);
    EXPECT_DOUBLE_EQ(last.renderScale, 1.0);
    // The next option is no value; a negative number is one.
    const vdr::CommandLineOptions beforeOption = parsed(words({"-pq", "-o", "out.jpg"}), &index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(beforeOption.detectionQuality, 1);
    parsed(words({"-pi", "-o"}), &index);
    EXPECT_EQ(index, 0);
    parsed(words({"-pl", "-1"}), &index);
    EXPECT_EQ(index, 1);
}

TEST(CommandLineOptions, ParameterFileTextSplitsAtWhiteSpaceOutsideQuotes)
{
    struct Case {
        const char* text;
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {"-pA -pR \"-o\" \"/my dir/p.jpg\"", {"-pA", "-pR", "-o", "/my dir/p.jpg"}},
        {"-pA\n-pR", {"-pA", "-pR"}},
        {"-pA -x\na.jpg\nb.jpg\n", {"-pA", "-x", "a.jpg", "b.jpg"}},
        {"-pA -x\r\na.jpg\r\n", {"-pA", "-x", "a.jpg"}},
        {"a.jpg\tb.jpg\t\t-x", {"a.jpg", "b.jpg", "-x"}},
        {"\n\n  -pR\n\n", {"-pR"}},
        {"\"/my\tdir/line\nend.jpg\"\n-x", {"/my\tdir/line\nend.jpg", "-x"}},
        {"-pA   -pR  a.jpg ", {"-pA", "-pR", "a.jpg"}},
        {"", {}},
        {"  \"\"  ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QStringList arguments{QStringLiteral("kept")};
        vdr::splitCommandLine(QString::fromUtf8(c.text), arguments);
        QStringList expected{QStringLiteral("kept")};
        for (const char* e : c.expected)
            expected << QString::fromUtf8(e);
        EXPECT_EQ(arguments, expected);
    }
}

TEST(CommandLineOptions, TheFocalRangeNarrowsWithTheExifFocalLength)
{
    struct Case {
        double exif;
        int16_t converter;
        double focal;
        int32_t range;
    };
    const Case cases[] = {{12, 0, 12, 50}, {13, 0, 13, 30}, {19, 0, 19, 30}, {20, 0, 20, 15}, {20, 1500, 30, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exif);
        vdr::PanoramaOptions o;
        o.layout.useConverter = c.converter != 0;
        o.layout.converterFactor = c.converter;
        vdr::PanoramaMetadata metadata;
        metadata.focalLength35mm = c.exif;
        vdr::applyCommandLineFocalOptions(vdr::CommandLineOptions{}, o, metadata);
        EXPECT_DOUBLE_EQ(o.focalLength, c.focal);
        EXPECT_DOUBLE_EQ(o.layout.layoutFocalLength, c.focal);
        EXPECT_EQ(o.layout.focalRange, c.range);
        EXPECT_EQ(o.layout.focalSearch, 1);
        EXPECT_EQ(o.layout.useExif, 1);
        EXPECT_EQ(o.focalNoticeShown, 1);
        EXPECT_EQ(o.layout.layoutValid, 1);
    }
    // A given focal length, a fisheye and no Exif data.
    vdr::PanoramaOptions o;
    vdr::CommandLineOptions given;
    given.focalLength = 50.0;
    given.lensType = 2;
    given.fixedOrientation = true;
    vdr::applyCommandLineFocalOptions(given, o, vdr::PanoramaMetadata{});
    EXPECT_DOUBLE_EQ(o.focalLength, 50.0);
    EXPECT_EQ(o.layout.useExif, 0);
    EXPECT_EQ(o.focalMode, 1);
    EXPECT_EQ(o.mrBarrelMode, 4);
    EXPECT_EQ(o.fixedOrientation, 1);
    vdr::PanoramaOptions none;
    vdr::applyCommandLineFocalOptions(vdr::CommandLineOptions{}, none, vdr::PanoramaMetadata{});
    EXPECT_DOUBLE_EQ(none.focalLength, 40.0);
    EXPECT_EQ(none.focalMode, 0);
    EXPECT_EQ(none.mrBarrelMode, 1);
}

TEST(CommandLineOptions, AnOutputBeyondTheLargestSideShrinksTheScale)
{
    EXPECT_DOUBLE_EQ(vdr::limitedRenderScale(1.0, 80000, 40000), 65535.0 / 80000.0);
    EXPECT_DOUBLE_EQ(vdr::limitedRenderScale(0.5, 1000, 80000), 0.5 * 65535.0 / 80000.0);
    EXPECT_DOUBLE_EQ(vdr::limitedRenderScale(1.0, 65535, 100), 1.0);
}

TEST(CommandLineOptions, TheConsoleProgressShowsNewTextsAndEachFurtherTenPercent)
{
    vdr::ConsoleProgress p;
    EXPECT_EQ(p.fraction(0.5), "") << "no text yet";
    EXPECT_EQ(p.status(L"Bilder ausrichten..."), "[  0%] Bilder ausrichten...\n");
    EXPECT_EQ(p.status(L"Bilder ausrichten..."), "");
    EXPECT_EQ(p.fraction(0.05), "");
    EXPECT_EQ(p.fraction(0.42), "[ 40%] Bilder ausrichten...\n");
    EXPECT_EQ(p.fraction(0.49), "");
    EXPECT_EQ(p.fraction(0.2), "") << "falling back shows nothing";
    EXPECT_EQ(p.fraction(-1.0), "");
    EXPECT_EQ(p.fraction(1.0), "[100%] Bilder ausrichten...\n");
    EXPECT_EQ(p.status(L"Speichern als Bild..."), "[  0%] Speichern als Bild...\n");
    EXPECT_EQ(p.fraction(0.1), "[ 10%] Speichern als Bild...\n");
}

// Loading tasks report their status from the pool's threads at once; the
// unattended run's progress line must survive that (it raced before).
TEST(CommandLineOptions, TheUnattendedProgressTakesStatusesFromManyThreads)
{
    // The lines go nowhere while the threads report.
    const int saved = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    ASSERT_GE(saved, 0);
    ASSERT_GE(null, 0);
    ::dup2(null, 2);
    {
        const vdr::UnattendedRun run;
        std::vector<std::thread> threads;
        for (int k = 0; k < 6; ++k)
            threads.emplace_back([k] {
                const std::wstring text = L"Bild " + std::wstring(size_t(40 + k), L'x') + L" laden...";
                for (int i = 0; i < 300; ++i) {
                    vdr::uiProgressStatus(text);
                    vdr::uiProgressFraction(double(i % 11) / 10.0);
                }
            });
        for (std::thread& t : threads)
            t.join();
    }
    ::dup2(saved, 2);
    ::close(saved);
    ::close(null);
}

TEST(CommandLineOptions, OnlyMinusXMakesTheRunUnattended)
{
    EXPECT_TRUE(vdr::isUnattendedCommandLine(words({"korvane", "a.jpg", "-x"})));
    EXPECT_FALSE(vdr::isUnattendedCommandLine(words({"-x"})));
    EXPECT_FALSE(vdr::isUnattendedCommandLine(words({"korvane", "-xx", "a.jpg"})));

    // A parameter file's words stand for what follows -P.
    QTemporaryDir folder;
    const QString quits = folder.path() + QStringLiteral("/quits.txt");
    const QString stays = folder.path() + QStringLiteral("/stays.txt");
    for (const auto& [path, text] : {std::pair{quits, "-pA -pR -x a.jpg"}, std::pair{stays, "-pA a.jpg"}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Over several lines, a -x at a line end as anywhere else.
    const QString lines = folder.path() + QStringLiteral("/lines.txt");
    {
        QFile file(lines);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("-pA -pR -x\r\na.jpg\r\nb.jpg\r\n");
    }
    EXPECT_TRUE(vdr::isUnattendedCommandLine(QStringList{QStringLiteral("korvane"), QStringLiteral("-P"), lines}));
    const QString missing = folder.path() + QStringLiteral("/none.txt");
    EXPECT_TRUE(vdr::isUnattendedCommandLine(QStringList{QStringLiteral("korvane"), QStringLiteral("-P"), quits}));
    EXPECT_FALSE(vdr::isUnattendedCommandLine(
        QStringList{QStringLiteral("korvane"), QStringLiteral("-P"), stays, QStringLiteral("-x")}))
        << "what follows the file is lost";
    EXPECT_TRUE(vdr::isUnattendedCommandLine(
        QStringList{QStringLiteral("korvane"), QStringLiteral("-P"), missing, QStringLiteral("-x")}))
        << "a file that does not open is ignored";
}

TEST(CommandLineOptions, HelpIsAskedForByTheFirstArgument)
{
    const struct {
        std::initializer_list<const char*> line;
        bool help;
    } cases[] = {
        {{"korvane", "-h"}, true},       {{"korvane", "-help"}, true},     {{"korvane", "--help"}, true},
        {{"korvane", "-hx", "a.jpg"}, true}, {{"korvane", "a.jpg", "-h"}, false}, {{"korvane", "--helpme"}, false},
        {{"korvane", "-"}, false},       {{"korvane"}, false},
    };
    for (const auto& c : cases) {
        const QStringList line = words(c.line);
        SCOPED_TRACE(line.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(vdr::isHelpRequest(line), c.help);
    }
}

// --- The program as a child ---------------------------------------------

const std::vector<korvane::test::PinholeView> kRing = {
    {0, 0, 0, 60}, {45, 0, 0, 60}, {90, 0, 0, 60}, {135, 0, 0, 60},
    {180, 0, 0, 60}, {225, 0, 0, 60}, {270, 0, 0, 60}, {315, 0, 0, 60},
};
// The release run stitches views of 400 x 300; under the sanitizers, where
// every run of the program is several times slower, views of 240 x 180
// take the same steps (the panorama's size follows the views').
constexpr int32_t kRingW = korvane::test::kSanitized ? 240 : 400, kRingH = kRingW * 3 / 4;

struct ProgramAnswer {
    int exitCode = -1;
    QString out, err;
};

// What the system tells this user who makes a file in a folder: first
// whether the folder takes new files from them at all, then the file's own
// creation. In /proc root hears that there is no such file, anyone else that
// the folder is not theirs.
QString creationFailure(const char* folder, const char* path)
{
    if (::access(folder, W_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(path);
        return {};
    }
    return QString::fromLocal8Bit(std::strerror(errno));
}

class CommandLineProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The application's own host stays; a suite run alone installs one.
        if (!vdr::imagePluginHost())
            host = std::make_unique<korvane::test::InstalledPluginHost>();
        views.reset(new QTemporaryDir);
        const std::wstring folder = views->path().toStdWString() + L"/";
        files = korvane::test::writeSphereJpegViews(kRing, kRingW, kRingH, 5, folder);
        // Straight up: it overlaps none of the ring's views.
        const std::wstring up = views->path().toStdWString() + L"/up/";
        QDir().mkpath(QString::fromStdWString(up));
        const std::vector<std::wstring> stray =
            korvane::test::writeSphereJpegViews({{0, 85, 0, 60}}, kRingW, kRingH, 5, up);
        QFile::rename(QString::fromStdWString(stray[0]), QString::fromStdWString(folder + L"stray.jpg"));
        files.push_back(folder + L"stray.jpg");
    }
    static void TearDownTestSuite()
    {
        alignedRing.reset();
        views.reset();
        host.reset();
    }
    void SetUp() override
    {
        program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(KORVANE_PROGRAM));
        if (QStringLiteral(KORVANE_PROGRAM).isEmpty() || !QFile::exists(program))
            GTEST_SKIP() << "the program is not built";
        ASSERT_TRUE(user.isValid());
        // A fresh folder T holding the views.
        t = user.path() + QStringLiteral("/T");
        QDir().mkpath(t);
        for (const std::wstring& file : files) {
            const QString name = QFileInfo(QString::fromStdWString(file)).fileName();
            QFile::copy(QString::fromStdWString(file), t + QLatin1Char('/') + name);
        }
        const QString settings = user.path() + QStringLiteral("/config/Vendrel/Korvane3");
        QDir().mkpath(settings);
        QDir().mkpath(user.path() + QStringLiteral("/home"));
        // The program run here is the same user's installation as this
        // process, which saves the projects it is handed.
        {
            const std::string key = vdr::platform::installationKey();
            QFile secret(settings + QLatin1Char('/') + QLatin1String(vdr::platform::kInstallationSecretName));
            ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
            secret.write(key.data(), qint64(key.size()));
            secret.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        // The settings file is UTF-16 with a byte-order mark.
        const QString ini = QStringLiteral("[Form]\r\nAutoUpdateCheck=0\r\n");
        QFile file(settings + QStringLiteral("/Korvane.INI"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const char16_t bom = 0xFEFF;
        file.write(reinterpret_cast<const char*>(&bom), 2);
        file.write(reinterpret_cast<const char*>(ini.utf16()), ini.size() * 2);
    }

    // noDisplay: no platform named and no display either. extra: further
    // variables of the environment, set last.
    ProgramAnswer run(const QStringList& arguments, bool closedOutput = false, bool noDisplay = false,
                      const std::vector<std::pair<QString, QString>>& extra = {})
    {
        QProcess process;
        start(process, arguments, closedOutput, noDisplay, extra);
        ProgramAnswer r;
        if (!process.waitForFinished(300000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "not finished within 300 s";
            return r;
        }
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    // The program started on the fresh user, as run() starts it.
    void start(QProcess& process, const QStringList& arguments, bool closedOutput = false, bool noDisplay = false,
               const std::vector<std::pair<QString, QString>>& extra = {})
    {
        process.setProcessEnvironment(environment(noDisplay, extra));
        if (!workingFolder.isEmpty())
            process.setWorkingDirectory(workingFolder);
        if (closedOutput) {
            // The output closed before the program starts.
            process.setProgram(QStringLiteral("/bin/sh"));
            process.setArguments(QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" >&-"), program} +
                                 arguments);
        } else {
            process.setProgram(program);
            process.setArguments(arguments);
        }
        process.start();
    }

    // The environment run() and start() give the program: the fresh user,
    // then the further variables.
    QProcessEnvironment environment(bool noDisplay = false,
                                    const std::vector<std::pair<QString, QString>>& extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The program's texts in the source language, whatever the caller's.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (noDisplay)
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                env.remove(QString::fromLatin1(name));
        for (const auto& [name, value] : extra)
            env.insert(name, value);
        env.insert(QStringLiteral("HOME"), user.path() + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), user.path() + QStringLiteral("/config"));
        // In sanitizer builds: the offscreen platform's screen objects are
        // Qt's and outlive the application on purpose.
        const QString suppressions = user.path() + QStringLiteral("/leaks.supp");
        if (!QFile::exists(suppressions)) {
            QFile supp(suppressions);
            if (supp.open(QIODevice::WriteOnly))
                supp.write("leak:libQt5Gui\nleak:libQt5Core\nleak:libqoffscreen\nleak:libfontconfig\n");
        }
        const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
        env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") + suppressions +
                                                       (lsan.isEmpty() ? QString() : QLatin1Char(':') + lsan));
        return env;
    }

    QStringList viewNames() const
    {
        QStringList names;
        for (size_t k = 0; k < kRing.size(); ++k)
            names << QStringLiteral("view%1.jpg").arg(k);
        return names;
    }

    // The output as a stitched full circle of the ring, rendered at scale.
    void expectRingPanorama(const QString& path, double scale = 1.0)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray start = file.read(2);
        EXPECT_EQ(start, QByteArray("\xFF\xD8", 2)) << "a JPEG";
        file.close();
        QImageReader reader(path);
        const QSize size = reader.size();
        const double f = kRingW / 2.0 / std::tan(30.0 * M_PI / 180.0);
        const double circle = 2.0 * M_PI * f * scale;
        EXPECT_NEAR(size.width(), circle, 0.01 * circle) << size.width() << " x " << size.height();
        // 230 to 283 rows for views of 300 rows.
        EXPECT_GE(size.height(), std::floor(230 * kRingH / 300 * scale)) << size.width() << " x " << size.height();
        EXPECT_LE(size.height(), std::ceil(283 * kRingH / 300 * scale)) << size.width() << " x " << size.height();
    }

    static int progressLines(const QString& err)
    {
        int lines = 0, last = -1, rises = 0;
        const QRegularExpression line(QStringLiteral("^\\[ *(\\d+)%\\] "), QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(err); it.hasNext();) {
            const int percent = it.next().captured(1).toInt();
            ++lines;
            if (percent > last)
                ++rises;
            last = percent;
        }
        return std::min(lines, rises);
    }

    // The ring aligned in this process, as a project at the render stage
    // with these stored outputs, at path. Aligning is the dearest step of
    // the cases that hand the program a project, and the ring is the same
    // in each: it is aligned once, from the suite's views, and every project
    // is saved beside those views, so that it names its photographs without
    // a folder and opens with the case's copies in T beside it.
    void storeRing(const QString& path, const QString& image = {}, const QString& html = {},
                   const std::vector<uint8_t>& viewerSettings = {})
    {
        if (!alignedRing) {
            alignedRing = std::make_unique<vdr::ProjectDocument>(L"p", 0, vdr::kPanoramaMultiRow, nullptr);
            auto& p = dynamic_cast<vdr::PanoramaMultiRow&>(*alignedRing->panorama);
            std::vector<std::wstring> images;
            for (const QString& name : viewNames())
                images.push_back(views->path().toStdWString() + L"/" + name.toStdWString());
            ASSERT_TRUE(p.loadImages(images, false, nullptr, -1, true));
            vdr::applyCommandLineFocalOptions(vdr::CommandLineOptions{}, alignedRing->options, alignedRing->metadata);
            p.alignImages(true, true, false, false, true, false, false);
            alignedRing->outputSettings.ldrFormat = vdr::imagePluginHost()->jpegIndex;
        }
        ASSERT_GE(alignedRing->state.stage, 10);
        alignedRing->outputSettings.imagePath = image.toStdWString();
        alignedRing->outputSettings.html5Path = html.toStdWString();
        alignedRing->options.viewerSettings = viewerSettings;
        const QString beside = views->path() + QStringLiteral("/ring.krv");
        ASSERT_TRUE(vdr::saveProject(beside.toStdWString(), alignedRing.get()));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(beside, path)) << path.toStdString();
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // An image's bytes with its mark's code blanked: the code names the
    // output's own file name, so two renders of one panorama under two
    // names differ there alone.
    static QByteArray withoutMarkCode(QByteArray bytes)
    {
        for (const char* part : {", code ", " (code "}) {
            const int at = bytes.indexOf(part);
            if (at > 0)
                bytes.replace(at + 7, 32, QByteArray(32, '-'));
        }
        return bytes;
    }
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    // A runtime folder of the user's own, so that the toolkit needs no temp
    // folder for one.
    QString runtimeFolder() const
    {
        const QString folder = user.path() + QStringLiteral("/run");
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return folder;
    }
    // A run that fails before any work shows no step of it: loading the
    // images, aligning and rendering each write their progress lines. A
    // project opens with its photographs, which an output over one of them
    // needs known before it is refused: in project mode their loading lines
    // are the project's, not work.
    static void expectNoWork(const ProgramAnswer& r, bool projectMode = false)
    {
        QString steps = r.err;
        if (projectMode)
            steps.remove(QRegularExpression(QStringLiteral("^\\[ *\\d+%\\] Bild [^\\n]* laden\\.\\.\\.\\n"),
                                            QRegularExpression::MultilineOption));
        EXPECT_EQ(progressLines(steps), 0) << "before any work: " << r.err.toStdString();
    }

    static std::unique_ptr<korvane::test::InstalledPluginHost> host;
    static std::unique_ptr<QTemporaryDir> views;
    static std::vector<std::wstring> files;
    static std::unique_ptr<vdr::ProjectDocument> alignedRing;
    QTemporaryDir user;
    QString program, t;
    // The folder the program runs in (empty: the test's own).
    QString workingFolder;
};

std::unique_ptr<korvane::test::InstalledPluginHost> CommandLineProgram::host;
std::unique_ptr<QTemporaryDir> CommandLineProgram::views;
std::vector<std::wstring> CommandLineProgram::files;
std::unique_ptr<vdr::ProjectDocument> CommandLineProgram::alignedRing;

// The usage text in English, line by line as the program writes it.
QString englishUsage(const QString& program)
{
    return QStringLiteral("\nKorvane command-line options:\n"
                          "------------------------------------\n"
                          "Usage: ") +
           program +
           QStringLiteral(
               " [option] ... [file(s)] ...\n\n"
               "options:\n"
               "-mm           Start in panorama mode\n"
               "-ms           Start in classic single-row mode\n"
               "-md           Start in document mode\n"
               "-i <path>     Initial path for input files\n"
               "-oi <file>    Save rendered panorama as interactive HTML5 panorama\n"
               "-o <file>     Save rendered panorama as JPG image\n"
               "-x            Quit automatically\n\n"
               "-P <file>     Provide all parameters via text file\n\n"
               "The following options are available in the panorama mode:\n"
               "-pA           Align input images\n"
               "-pR           Render panorama\n"
               "-pf <num>     Estimated focal length (otherwise use Exif focal length)\n"
               "-pl [0-2]     Lens Type: 0(regular), 1(fullframe fisheye), 2(circular fisheye)\n"
               "-pq [0-3]     Detection quality: 0(lowest), 1(normal(default)), 2(high), 3(highest)\n"
               "-pi <type>    Interpolation type\n"
               "              Lin:linear,CNo:Cubic normal,CSh:Cubic sharper,CSm:Cubic smoother,\n"
               "              La3:Lanczos3,La4:Lanczos4,La8:Lanczos8,Non:No interpolation\n"
               "-pa           Adaptive blending, static multiband blending otherwise\n"
               "-ps <num>     Render scale [0.1;1.0] (default = 1.0)\n"
               "-pF           Fill gaps with interpolation of image content\n"
               "-ph           Fixed orientation, the automatic horizon adjustment keeps the orientation of the input "
               "images\n"
               "-pE           Render full 360x180 equirectangular section also for partial panorama\n"
               "\nfile(s): one project file or a list of input images; with a project, -x, -o, -oi and the -p "
               "options apply (-pA aligns it again, -pR renders it), while -i, -mm, -ms, -md, -P and further files "
               "are ignored.\n");
}

// -h, -help and --help as the first argument print the usage in the
// program's language (German, the source language, where it has no other)
// and end with 0, also with standard output closed and without a display.
TEST_F(CommandLineProgram, HelpWritesTheUsageAndEndsWithoutAnEventLoop)
{
    const struct {
        const char* locale;
        const char* option;
        const char* start;
    } cases[] = {
        {"en_US.UTF-8", "--help", nullptr},
        {"en_US.UTF-8", "-help", nullptr},
        {"fr_FR.UTF-8", "--help", "\nOptions de ligne de commande de Korvane :\n------------------------------------\n"
                                  "Utilisation : "},
        {"C.UTF-8", "--help", "\nKorvane-Befehlszeilenoptionen:\n------------------------------------\nAufruf: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.option);
        const ProgramAnswer help = run({QString::fromLatin1(c.option)}, false, false,
                                       {{QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale)}});
        EXPECT_EQ(help.exitCode, 0);
        if (!c.start) {
            EXPECT_EQ(help.out, englishUsage(program));
        } else {
            EXPECT_TRUE(help.out.startsWith(QString::fromUtf8(c.start) + program)) << help.out.toStdString();
            EXPECT_EQ(help.out.count(QLatin1Char('\n')), englishUsage(program).count(QLatin1Char('\n')));
        }
        EXPECT_TRUE(help.err.isEmpty() || !help.err.contains(QStringLiteral("nicht beachtet")));
    }

    EXPECT_EQ(run({QStringLiteral("-h")}, true).exitCode, 0) << "standard output closed";
    for (const char* option : {"-help", "--help"})
        EXPECT_EQ(run({QString::fromLatin1(option)}, false, true).exitCode, 0) << option << ": no display";
}

// Without a display a run that shows the window ends at once with 1 and
// one line in the user's language that says so and names -x; a run with -x
// needs no display, whatever DISPLAY holds: unset, or a server that does
// not answer (a stale remote session), also where the X platform is named.
TEST_F(CommandLineProgram, AWindowRunWithoutADisplaySaysSoInOneLine)
{
    const QString missing = t + QStringLiteral("/fehlt.txt");
    const QString notRead = QStringLiteral("Error reading parameters\n") + missing +
                            QStringLiteral(": No such file or directory\n");
    const QString english = QStringLiteral("en_US.UTF-8"), french = QStringLiteral("fr_FR.UTF-8");
    const QString lost = QStringLiteral(":9999");
    const struct {
        const char* name;
        QStringList arguments;
        std::vector<std::pair<QString, QString>> extra;
        const char* line; // the one line of standard error, or none for -x
    } cases[] = {
        {"no display", {QStringLiteral("-P"), missing}, {{QStringLiteral("LC_ALL"), english}},
         "korvane: the window needs a display, and none is set (DISPLAY); a run with -x needs none\n"},
        {"no display, in French", {QStringLiteral("-P"), missing}, {{QStringLiteral("LC_ALL"), french}},
         "korvane : la fenêtre a besoin d'un affichage, et aucun n'est défini (DISPLAY) ; une exécution avec -x "
         "n'en a pas besoin\n"},
        {"a display that cannot be opened",
         {QStringLiteral("-P"), missing},
         {{QStringLiteral("DISPLAY"), lost}, {QStringLiteral("LC_ALL"), english}},
         "korvane: the window needs a display, and DISPLAY=:9999 cannot be opened; a run with -x needs none\n"},
        {"a display that cannot be opened, in French",
         {QStringLiteral("-P"), missing},
         {{QStringLiteral("DISPLAY"), lost}, {QStringLiteral("LC_ALL"), french}},
         "korvane : la fenêtre a besoin d'un affichage, et DISPLAY=:9999 ne peut pas être ouvert ; une exécution "
         "avec -x n'en a pas besoin\n"},
        // A platform that fails in the toolkit's own start.
        {"a platform that is not there, in French",
         {QStringLiteral("-P"), missing},
         {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuch")}, {QStringLiteral("LC_ALL"), french}},
         "korvane : la fenêtre a besoin d'un affichage, et aucun n'a pu être ouvert ; une exécution avec -x n'en a "
         "pas besoin\n"},
        {"-x without a display", {QStringLiteral("-P"), missing, QStringLiteral("-x")},
         {{QStringLiteral("LC_ALL"), english}}, nullptr},
        {"-x with a display that cannot be opened", {QStringLiteral("-P"), missing, QStringLiteral("-x")},
         {{QStringLiteral("DISPLAY"), lost}, {QStringLiteral("LC_ALL"), english}}, nullptr},
        {"-x with the X platform named and a display that cannot be opened",
         {QStringLiteral("-P"), missing, QStringLiteral("-x")},
         {{QStringLiteral("DISPLAY"), lost}, {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
          {QStringLiteral("LC_ALL"), english}},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramAnswer r = run(c.arguments, false, true, c.extra);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        if (c.line) {
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            // The toolkit may first say why its platform did not start.
            EXPECT_TRUE(r.err.endsWith(QString::fromUtf8(c.line))) << r.err.toStdString();
            EXPECT_EQ(r.err.count(QStringLiteral("korvane")), 1) << r.err.toStdString();
        } else {
            EXPECT_EQ(r.out, notRead);
            EXPECT_FALSE(r.err.contains(QStringLiteral("display"))) << r.err.toStdString();
        }
    }
}

// A stitch that ends by itself works where DISPLAY names a server that is
// gone: it runs offscreen, as without DISPLAY.
TEST_F(CommandLineProgram, AStitchWithMinusXWorksWhateverDisplayHolds)
{
    workingFolder = t;
    const ProgramAnswer r = run(QStringList{QStringLiteral("-pA"), QStringLiteral("-pR"), QStringLiteral("-ps"),
                                            QStringLiteral("0.5"), QStringLiteral("-o"), QStringLiteral("t.jpg"),
                                            QStringLiteral("-x")} +
                                    viewNames(),
                                false, true, {{QStringLiteral("DISPLAY"), QStringLiteral(":9")}});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    expectRingPanorama(t + QStringLiteral("/t.jpg"), 0.5);
}

// The usage is all a help run does: it writes no settings, no lock and no
// work folder, and standard error stays empty (no toolkit's lines), with a
// display or without.
TEST_F(CommandLineProgram, HelpWritesNothingButTheUsage)
{
    const QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const QString home = empty.path() + QStringLiteral("/home"), config = empty.path() + QStringLiteral("/config"),
                  temp = empty.path() + QStringLiteral("/tmp"), runtime = empty.path() + QStringLiteral("/run");
    for (const QString& folder : {home, config, temp, runtime})
        ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto listing = [&] {
        QStringList names;
        for (QDirIterator it(empty.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            names << it.next();
        names.sort();
        return names;
    };
    const QStringList before = listing();
    const struct {
        const char* name;
        bool noDisplay;
        std::vector<std::pair<QString, QString>> extra;
    } cases[] = {
        {"offscreen", false, {}},
        {"no display", true, {}},
        {"a display that cannot be opened", true, {{QStringLiteral("DISPLAY"), QStringLiteral(":9")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<QString, QString>> extra = c.extra;
        extra.insert(extra.end(), {{QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8")},
                                   {QStringLiteral("TMPDIR"), temp},
                                   {QStringLiteral("XDG_RUNTIME_DIR"), runtime}});
        // The empty folder stands for the user.
        QProcessEnvironment env = environment(c.noDisplay, extra);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        QProcess help;
        help.setProcessEnvironment(env);
        help.start(program, {QStringLiteral("--help")});
        ASSERT_TRUE(help.waitForFinished(60000));
        EXPECT_EQ(help.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(help.readAllStandardOutput()), englishUsage(program));
        EXPECT_EQ(QString::fromUtf8(help.readAllStandardError()), QString());
        EXPECT_EQ(listing(), before) << "written: " << listing().join(QLatin1Char(' ')).toStdString();
    }
}

// One stitch, its outputs checked each for what it shows: a view that
// connects to none of the others is named and left out and the ring is
// stitched; the image and the page with its files are written relative to
// the -i folder, the page with the viewer script the build staged beside the
// program; an image named for another format is written as JPEG with a
// note; and the temporary a killed write left in the output folder goes,
// while a live process's stays.
TEST_F(CommandLineProgram, StitchesTheViewsIntoAFullCircle)
{
    const QString dead = t + QStringLiteral("/.old.jpg.tmp-%1-0");
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"), QStringList());
    ASSERT_TRUE(gone.waitForFinished());
    const QString left = dead.arg(gone.processId() > 0 ? gone.processId() : 999999);
    const QString live = t + QStringLiteral("/.other.jpg.tmp-%1-3").arg(QCoreApplication::applicationPid());
    writeBytes(left, "partial");
    writeBytes(live, "in progress");

    const ProgramAnswer r = run(QStringList{QStringLiteral("-i"), t, QStringLiteral("-pA"), QStringLiteral("-pR"),
                                            QStringLiteral("-o"), QStringLiteral("out.tif"), QStringLiteral("-oi"),
                                            QStringLiteral("out.html"), QStringLiteral("-x")} +
                                viewNames() + QStringList{QStringLiteral("stray.jpg")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    expectRingPanorama(t + QStringLiteral("/out.tif"));
    EXPECT_GE(progressLines(r.err), 5) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("nicht verbunden: ") + t + QStringLiteral("/stray.jpg\n")))
        << r.err.toStdString();
    EXPECT_EQ(r.err.count(QStringLiteral("nicht verbunden: ")), 1) << r.err.toStdString();
    for (const char* name : {"/out.html", "/out.js", "/out_controls.js", "/korvaViewer.js", "/out_tiles/out_thumb.jpg"})
        EXPECT_TRUE(QFile::exists(t + QString::fromUtf8(name))) << name;
    EXPECT_TRUE(r.err.contains(t + QStringLiteral("/out.tif: als JPEG Image geschrieben"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QFile::exists(live));
}

TEST_F(CommandLineProgram, BadInputFailsWithAMessageNamingIt)
{
    {
        std::ofstream text((t + QStringLiteral("/text.jpg")).toStdString());
        text << "not a picture\n";
    }
    QStringList withText = viewNames();
    withText[3] = QStringLiteral("text.jpg");
    QStringList missing = viewNames();
    missing[2] = QStringLiteral("nowhere.jpg");
    // A photograph cut off halfway.
    QFile::copy(t + QStringLiteral("/view5.jpg"), t + QStringLiteral("/cut.jpg"));
    QFile(t + QStringLiteral("/cut.jpg")).resize(QFileInfo(t + QStringLiteral("/view5.jpg")).size() / 2);
    QStringList withCut = viewNames();
    withCut[5] = QStringLiteral("cut.jpg");
    struct Case {
        const char* name;
        QString folder;
        QStringList images;
        QString named, reason;
    };
    const Case cases[] = {
        {"missing folder", t + QStringLiteral("/none"), viewNames(), t + QStringLiteral("/none"),
         QStringLiteral("der mit -i angegebene Ordner existiert nicht")},
        {"missing image", t, missing, t + QStringLiteral("/nowhere.jpg"), QStringLiteral("keine solche Datei")},
        {"text as picture", t, withText, QStringLiteral("text.jpg"), QStringLiteral("Not a JPEG file")},
        {"cut photograph", t, withCut, t + QStringLiteral("/cut.jpg"), QStringLiteral("Premature end of JPEG file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramAnswer r = run(QStringList{QStringLiteral("-i"), c.folder, QStringLiteral("-pA"),
                                                QStringLiteral("-pR"), QStringLiteral("-o"),
                                                t + QStringLiteral("/out.jpg"), QStringLiteral("-x")} +
                                    c.images);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Error loading images\n"))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.named)) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.reason)) << r.out.toStdString();
        EXPECT_FALSE(QFile::exists(t + QStringLiteral("/out.jpg")));
    }

    // Outputs that cannot be written fail before anything loads, with the
    // system's reason.
    const struct {
        QString path, reason;
    } outputs[] = {
        {t + QStringLiteral("/text.jpg/out.jpg"), QStringLiteral("Not a directory")},
        {t + QStringLiteral("/none/out.jpg"), QStringLiteral("No such file or directory")},
        {t, QStringLiteral("Is a directory")},
    };
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.path.toStdString());
        const ProgramAnswer r = run(QStringList{QStringLiteral("-i"), t, QStringLiteral("-pA"), QStringLiteral("-pR"),
                                                QStringLiteral("-o"), o.path, QStringLiteral("-x")} +
                                    viewNames());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Error saving panorama!\n") + o.path + QStringLiteral(": ") +
                                     o.reason))
            << r.out.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("view0.jpg"))) << "nothing loaded: " << r.err.toStdString();
        expectNoWork(r);
    }

    // Parameter files that are none: one naming itself, one past the size
    // a list of options and paths needs, a device that never ends. Each
    // fails the run before any work instead of looping or filling memory.
    const QString itself = t + QStringLiteral("/itself.txt");
    writeBytes(itself, (QStringLiteral("-pA -pR -P ") + itself).toUtf8());
    const QString huge = t + QStringLiteral("/huge.txt");
    writeBytes(huge, "-pA ");
    ASSERT_TRUE(QFile(huge).resize(qint64(17) << 20));
    const struct {
        QString path, reason;
    } parameters[] = {
        {itself, QStringLiteral("Parameterdateien nennen einander mehr als 8 Stufen tief")},
        {huge, QStringLiteral("die Datei enthält mehr als 16 MB")},
        {QStringLiteral("/dev/zero"), QStringLiteral("die Datei enthält mehr als 16 MB")},
        // A parameter file that is not there is named as such, not taken
        // for an image that did not load.
        {t + QStringLiteral("/missing.txt"), QStringLiteral("No such file or directory")},
        {t, QStringLiteral("Is a directory")},
    };
    for (const auto& p : parameters) {
        SCOPED_TRACE(p.path.toStdString());
        const ProgramAnswer r = run({QStringLiteral("-x"), QStringLiteral("-i"), t, QStringLiteral("-P"), p.path});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Error reading parameters\n") + p.path + QStringLiteral(": ") +
                                     p.reason))
            << r.out.toStdString();
        expectNoWork(r);
    }

    // The single-row and document modes stitch nothing from the command
    // line: asked to, the run says so before loading anything.
    for (const QString& mode : {QStringLiteral("-ms"), QStringLiteral("-md")}) {
        SCOPED_TRACE(mode.toStdString());
        const ProgramAnswer r = run(QStringList{mode, QStringLiteral("-i"), t, QStringLiteral("-pA"),
                                                QStringLiteral("-pR"), QStringLiteral("-o"),
                                                t + QStringLiteral("/out.jpg"), QStringLiteral("-x")} +
                                    viewNames());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Error saving panorama!\n") + mode +
                                     QStringLiteral(" öffnet die Bilder, ohne sie zusammenzufügen")))
            << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("nicht ausrichten"))) << r.out.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("view0.jpg"))) << "nothing loaded: " << r.err.toStdString();
        expectNoWork(r);
        EXPECT_FALSE(QFile::exists(t + QStringLiteral("/out.jpg")));
    }

    // Two views half a circle apart connect to nothing: both are named and
    // nothing is written.
    const ProgramAnswer apart = run({QStringLiteral("-i"), t, QStringLiteral("-pA"), QStringLiteral("-pR"),
                                     QStringLiteral("-o"), t + QStringLiteral("/out.jpg"), QStringLiteral("-x"),
                                     QStringLiteral("view0.jpg"), QStringLiteral("view4.jpg")});
    EXPECT_EQ(apart.exitCode, 1);
    for (const char* name : {"/view0.jpg\n", "/view4.jpg\n"})
        EXPECT_TRUE(apart.err.contains(QStringLiteral("nicht verbunden: ") + t + QLatin1String(name)))
            << apart.err.toStdString();
    EXPECT_TRUE(apart.out.contains(QStringLiteral("weniger als zwei Bilder hängen"))) << apart.out.toStdString();
    EXPECT_FALSE(QFile::exists(t + QStringLiteral("/out.jpg")));

    const ProgramAnswer unaligned = run(QStringList{QStringLiteral("-i"), t, QStringLiteral("-pR"),
                                                    QStringLiteral("-o"), t + QStringLiteral("/out.jpg"),
                                                    QStringLiteral("-x")} +
                                        viewNames());
    EXPECT_EQ(unaligned.exitCode, 1);
    EXPECT_TRUE(unaligned.out.startsWith(QStringLiteral("Error saving panorama!"))) << unaligned.out.toStdString();
    EXPECT_FALSE(QFile::exists(t + QStringLiteral("/out.jpg")));
}

TEST_F(CommandLineProgram, RendersAStoredProjectAndKeepsItsPhotographs)
{
    const QString project = t + QStringLiteral("/p.krv");
    const std::wstring projectPath = project.toStdWString();
    storeRing(project, t + QStringLiteral("/stored.jpg"));
    if (HasFatalFailure())
        return;
    const ProgramAnswer r = run({project, QStringLiteral("-pR"), QStringLiteral("-o"), t + QStringLiteral("/x.jpg"),
                       QStringLiteral("-x")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    expectRingPanorama(t + QStringLiteral("/x.jpg"));

    // An output naming one of its photographs leaves the photograph alone.
    const QString photo = t + QStringLiteral("/view2.jpg");
    QFile before(photo);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    const ProgramAnswer over = run({project, QStringLiteral("-pR"), QStringLiteral("-o"), photo, QStringLiteral("-x")});
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_TRUE(over.out.startsWith(QStringLiteral("Error saving panorama!"))) << over.out.toStdString();
    QFile after(photo);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    after.close();

    // An -o naming the project itself is no output, and nothing is written.
    const ProgramAnswer self = run({QStringLiteral("-o"), project, QStringLiteral("-x"), project});
    EXPECT_EQ(self.exitCode, 1) << "an output asked for, nothing rendered";
    EXPECT_TRUE(vdr::isProjectFile(projectPath));

    // Its photographs moved away: no question waits for an answer.
    const QString moved = t + QStringLiteral("/moved");
    QDir().mkpath(moved);
    for (const QString& name : viewNames())
        QFile::rename(t + QLatin1Char('/') + name, moved + QLatin1Char('/') + name);
    const ProgramAnswer gone = run({project, QStringLiteral("-pR"), QStringLiteral("-o"), t + QStringLiteral("/y.jpg"),
                          QStringLiteral("-x")});
    EXPECT_EQ(gone.exitCode, 1) << gone.out.toStdString();
    EXPECT_FALSE(QFile::exists(t + QStringLiteral("/y.jpg")));
}


// A parameter file may name the project, first or last as a command line
// does: the project opens as one, with the options before -P, and is
// rendered; its name is no image that did not load.
TEST_F(CommandLineProgram, AProjectInAParameterFileOpensAsAProject)
{
    const QString project = t + QStringLiteral("/p.krv");
    storeRing(project);
    if (HasFatalFailure())
        return;
    const QString render = QStringLiteral("-pR -ps 0.25 -o ");
    const struct {
        const char* name;
        QStringList before; // the arguments before -P
        QString words;      // the file's
        QString output;
    } cases[] = {
        {"first", {}, QLatin1Char('"') + project + QStringLiteral("\" ") + render + t + QStringLiteral("/a.jpg -x"),
         t + QStringLiteral("/a.jpg")},
        {"last", {}, render + t + QStringLiteral("/b.jpg -x \"") + project + QLatin1Char('"'),
         t + QStringLiteral("/b.jpg")},
        {"with -x before -P", {QStringLiteral("-x")}, render + t + QStringLiteral("/c.jpg ") + project,
         t + QStringLiteral("/c.jpg")},
    };
    const QString file = t + QStringLiteral("/parameters.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file, c.words.toUtf8());
        const ProgramAnswer r = run(c.before + QStringList{QStringLiteral("-P"), file});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        expectRingPanorama(c.output, 0.25);
    }
}

// An output that is one of the photographs or the project is refused before
// any work, however its path names the file: plainly, relative to -i,
// absolute, through "..", through a symbolic link; in image mode and in
// project mode.
TEST_F(CommandLineProgram, NoOutputReplacesAPhotographOrTheProject)
{
    const QString photo = t + QStringLiteral("/view2.jpg");
    QDir().mkpath(t + QStringLiteral("/sub"));
    ASSERT_TRUE(QFile::link(photo, t + QStringLiteral("/photo-link.jpg")));
    const QString project = t + QStringLiteral("/p.krv");
    storeRing(project);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QFile::link(project, t + QStringLiteral("/project-link.jpg")));
    const QByteArray photoBytes = bytesOf(photo), projectBytes = bytesOf(project);
    struct Case {
        const char* name;
        QStringList arguments;
        QString reason;
    };
    const QStringList images = QStringList{QStringLiteral("-i"), t} + viewNames();
    const QString photograph = QStringLiteral("one of the panorama's photographs");
    const QString theProject = QStringLiteral("the project file");
    const Case cases[] = {
        {"image mode, relative to -i", QStringList{QStringLiteral("-o"), QStringLiteral("view2.jpg")} + images,
         photograph},
        {"image mode, absolute", QStringList{QStringLiteral("-o"), photo} + images, photograph},
        {"image mode, through ..", QStringList{QStringLiteral("-o"), t + QStringLiteral("/sub/../view2.jpg")} + images,
         photograph},
        {"image mode, through a link", QStringList{QStringLiteral("-o"), QStringLiteral("photo-link.jpg")} + images,
         photograph},
        {"image mode, the page", QStringList{QStringLiteral("-oi"), photo} + images, photograph},
        {"project mode, absolute", {project, QStringLiteral("-o"), photo}, photograph},
        {"project mode, through ..", {project, QStringLiteral("-o"), t + QStringLiteral("/sub/../view2.jpg")},
         photograph},
        {"project mode, through a link", {project, QStringLiteral("-o"), t + QStringLiteral("/photo-link.jpg")},
         photograph},
        {"project mode, the project through ..", {project, QStringLiteral("-o"), t + QStringLiteral("/sub/../p.krv")},
         theProject},
        {"project mode, the project through a link",
         {project, QStringLiteral("-oi"), t + QStringLiteral("/project-link.jpg")},
         theProject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The project first, so that its cases are in project mode.
        const ProgramAnswer r =
            run(c.arguments + QStringList{QStringLiteral("-pA"), QStringLiteral("-pR"), QStringLiteral("-x")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Error saving panorama!\n"))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.reason)) << r.out.toStdString();
        EXPECT_EQ(bytesOf(photo), photoBytes);
        EXPECT_EQ(bytesOf(project), projectBytes);
        // Image mode loads nothing; project mode only the project.
        expectNoWork(r, c.arguments[0] == project);
    }
}

// A received project chooses none of the files it writes over: the command
// line's outputs alone when it names any, the stored ones only when it
// names none, and those only where no file is or over an earlier output of
// their kind.
TEST_F(CommandLineProgram, AProjectsStoredOutputsAreConfined)
{
    const QString victim = t + QStringLiteral("/victim");
    QDir().mkpath(victim);
    const QString notes = victim + QStringLiteral("/victim.txt"), page = victim + QStringLiteral("/evil.html");
    writeBytes(notes, "the user's notes\n");
    writeBytes(page, "<p>the user's page</p>\n");
    const QString project = t + QStringLiteral("/evil.krv");
    const auto untouched = [&] {
        EXPECT_EQ(bytesOf(notes), QByteArray("the user's notes\n"));
        EXPECT_EQ(bytesOf(page), QByteArray("<p>the user's page</p>\n"));
        EXPECT_EQ(QDir(victim).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);
    };

    // The renders here are of a quarter of the ring's scale: which files a
    // run writes does not depend on their size, and a project's render at
    // full size is RendersAStoredProjectAndKeepsItsPhotographs' to check.
    const QStringList quarter{QStringLiteral("-ps"), QStringLiteral("0.25")};

    // Outputs named: only they are written.
    storeRing(project, notes, page);
    const ProgramAnswer named = run(QStringList{project, QStringLiteral("-pR"), QStringLiteral("-oi"),
                                                t + QStringLiteral("/mine.html"), QStringLiteral("-x")} +
                                    quarter);
    EXPECT_EQ(named.exitCode, 0) << named.out.toStdString() << named.err.toStdString();
    EXPECT_TRUE(QFile::exists(t + QStringLiteral("/mine.html")));
    untouched();
    const ProgramAnswer image = run(QStringList{project, QStringLiteral("-pR"), QStringLiteral("-o"),
                                                t + QStringLiteral("/mine.jpg"), QStringLiteral("-x")} +
                                    quarter);
    EXPECT_EQ(image.exitCode, 0) << image.out.toStdString() << image.err.toStdString();
    expectRingPanorama(t + QStringLiteral("/mine.jpg"), 0.25);
    untouched();

    // None named (an -o without a value): the stored ones, refused before
    // any work over files that are no earlier outputs of their kind.
    const struct {
        const char* name;
        QString image, html, refused;
    } refusals[] = {
        {"an image over a text file", notes, {}, notes},
        {"a page over a page of the user's", {}, page, page},
        {"an image over an image of another format", t + QStringLiteral("/other.jpg"), {},
         t + QStringLiteral("/other.jpg")},
    };
    writeBytes(t + QStringLiteral("/other.jpg"), QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(64, 'x'));
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        storeRing(project, c.image, c.html);
        const ProgramAnswer r = run({project, QStringLiteral("-pR"), QStringLiteral("-x"), QStringLiteral("-o")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Error saving panorama!\n") + c.refused + QStringLiteral(": ")))
            << r.out.toStdString();
        expectNoWork(r, true);
        untouched();
    }
    // Over an earlier output of the same kind, and where no file is: written.
    storeRing(project, t + QStringLiteral("/mine.jpg"), t + QStringLiteral("/stored.html"));
    const QByteArray earlier = bytesOf(t + QStringLiteral("/mine.jpg"));
    QFile(t + QStringLiteral("/mine.jpg")).resize(earlier.size() / 2);
    const ProgramAnswer stored =
        run(QStringList{project, QStringLiteral("-pR"), QStringLiteral("-x")} + quarter +
            QStringList{QStringLiteral("-o")});
    EXPECT_EQ(stored.exitCode, 0) << stored.out.toStdString() << stored.err.toStdString();
    expectRingPanorama(t + QStringLiteral("/mine.jpg"), 0.25);
    EXPECT_TRUE(QFile::exists(t + QStringLiteral("/stored.html")));
}

// A stored image output replaces an existing file only when the file is
// this program's own earlier output, known by the mark the program writes
// into every image: a photograph of the user's with the format's signature
// is refused before any work and left as it was.
TEST_F(CommandLineProgram, AStoredImageReplacesOnlyTheProgramsOwnOutput)
{
    const QString victim = t + QStringLiteral("/victim");
    QDir().mkpath(victim);
    const QString photo = victim + QStringLiteral("/IMG_0001.jpg");
    QImage camera(320, 240, QImage::Format_RGB32);
    camera.fill(QColor(90, 140, 200));
    ASSERT_TRUE(camera.save(photo, "JPEG"));
    const QByteArray photoBytes = bytesOf(photo);
    const QString project = t + QStringLiteral("/ev1.krv");
    storeRing(project, photo);
    if (HasFatalFailure())
        return;
    const ProgramAnswer r = run({project, QStringLiteral("-pR"), QStringLiteral("-x"), QStringLiteral("-o")});
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Error saving panorama!\n") + photo + QStringLiteral(": ")))
        << r.out.toStdString();
    expectNoWork(r, true);
    EXPECT_EQ(bytesOf(photo), photoBytes) << "the photograph is as it was";
    EXPECT_EQ(QDir(victim).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
}

// A relative stored output lies below the project file's folder wherever
// the program runs, a Windows-made one with "\" too; one that leaves the
// folder ("..", an absolute path elsewhere) is written but said on standard
// error, naming it and the folder, before the work.
TEST_F(CommandLineProgram, StoredRelativeOutputsResolveFromTheProjectsFolder)
{
    const QStringList quarter{QStringLiteral("-ps"), QStringLiteral("0.25")};
    const QString folder = t + QStringLiteral("/proj");
    const QString elsewhere = t + QStringLiteral("/elsewhere");
    QDir().mkpath(folder + QStringLiteral("/sub"));
    QDir().mkpath(elsewhere);
    for (const QString& name : viewNames())
        ASSERT_TRUE(QFile::copy(t + QLatin1Char('/') + name, folder + QLatin1Char('/') + name));
    const QString project = folder + QStringLiteral("/trip.krv");
    const QString outside = QStringLiteral(": the output the project stores lies outside the project's folder ");
    const struct {
        const char* name;
        QString stored, written;
        bool said;
    } cases[] = {
        {"a bare name", QStringLiteral("rel.jpg"), folder + QStringLiteral("/rel.jpg"), false},
        {"a Windows-made relative path", QStringLiteral("sub\\win.jpg"), folder + QStringLiteral("/sub/win.jpg"),
         false},
        {"a path up out of the folder", QStringLiteral("../up.jpg"), t + QStringLiteral("/up.jpg"), true},
        {"an absolute path elsewhere", elsewhere + QStringLiteral("/abs.jpg"), elsewhere + QStringLiteral("/abs.jpg"),
         true},
    };
    workingFolder = elsewhere;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeRing(project, c.stored);
        if (HasFatalFailure())
            return;
        const ProgramAnswer r = run(QStringList{project, QStringLiteral("-pR"), QStringLiteral("-x")} + quarter +
                                    QStringList{QStringLiteral("-o")});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        expectRingPanorama(c.written, 0.25);
        const QString note = QFileInfo(c.written).canonicalFilePath() + outside +
                             QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
        EXPECT_EQ(r.err.contains(note), c.said) << r.err.toStdString();
        if (c.said) {
            ProgramAnswer before = r;
            before.err = r.err.left(r.err.indexOf(note));
            expectNoWork(before, true);
        }
        QStringList left = QDir(elsewhere).entryList(QDir::Files);
        left.removeAll(QStringLiteral("abs.jpg"));
        EXPECT_TRUE(left.isEmpty()) << "nothing in the folder the program ran in: " << left.join(' ').toStdString();
    }
}

// The mark in every image names the project that rendered it, under a code
// of the user's installation: a received project whose stored output names
// the user's earlier panorama (the program's, but another project's, or a
// command-line run's that names none) is refused with the reason before any
// work, and so is a project whose id was copied from the user's project or
// written into it, and a stored output at a symbolic link, even to the
// project's own panorama; the project replaces its own output, and an
// output of an earlier version (whose mark carries no code and names no
// project) only beside the project file.
TEST_F(CommandLineProgram, AStoredOutputReplacesOnlyThatProjectsOwnOutput)
{
    const QStringList quarter{QStringLiteral("-ps"), QStringLiteral("0.25")};
    const QString mineProject = t + QStringLiteral("/mine.krv");
    const QString received = t + QStringLiteral("/received.krv");
    const QString copied = t + QStringLiteral("/copied.krv"), forged = t + QStringLiteral("/forged.krv");
    const QString pano = t + QStringLiteral("/pano.jpg");
    const auto render = [&](const QString& project) {
        // -o last: without a value it takes the stored outputs.
        return run(QStringList{project, QStringLiteral("-pR"), QStringLiteral("-x")} + quarter +
                   QStringList{QStringLiteral("-o")});
    };
    // The user's own project and its panorama.
    storeRing(mineProject, pano);
    if (HasFatalFailure())
        return;
    const vdr::ProjectId mineId = alignedRing->options.projectId;
    ASSERT_FALSE(vdr::isNoProjectId(mineId)) << "a project gets its identity when saved";
    const ProgramAnswer own = render(mineProject);
    ASSERT_EQ(own.exitCode, 0) << own.out.toStdString() << own.err.toStdString();
    const QByteArray panoBytes = bytesOf(pano);
    // An earlier version's output, whose mark names no project and carries
    // no code: the same panorama under an earlier version's name, with the
    // project its comment names made unreadable.
    QByteArray unnamed = panoBytes;
    const QByteArray mark = QByteArray(vdr::kSoftwareText) + " (project ";
    ASSERT_GT(unnamed.indexOf(mark), 0);
    unnamed.replace(mark, "Korvane 4.1.0 Studio Edition (pr0ject ");
    // The user's own panorama of the photographs, made on the command line.
    const QString commandLine = t + QStringLiteral("/trip.jpg");
    const ProgramAnswer made = run(QStringList{QStringLiteral("-i"), t, QStringLiteral("-pA"), QStringLiteral("-pR"),
                                               QStringLiteral("-o"), commandLine, QStringLiteral("-x")} +
                                   quarter + viewNames());
    ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();
    QDir().mkpath(t + QStringLiteral("/elsewhere"));
    const QString oldHere = t + QStringLiteral("/old.jpg"), oldThere = t + QStringLiteral("/elsewhere/old.jpg");
    const QString link = t + QStringLiteral("/link.jpg");
    ASSERT_TRUE(QFile::link(pano, link));

    // The project the user received: the same photographs, another project.
    const vdr::ProjectId receivedId = vdr::newProjectId();
    const struct {
        const char* name;
        QString project, stored;
        QString refused;     // empty: written
        const char* reason;  // after the path
    } cases[] = {
        {"a received project over the user's panorama", received, pano, pano,
         ": an output this program wrote for another project"},
        {"a received project over the user's command-line panorama", received, commandLine, commandLine,
         " wurde von diesem Programm ohne Projekt ausgegeben"},
        {"a project made elsewhere with the user's project's id", copied, pano, pano,
         ": an output this program wrote for another project"},
        {"a project with the user's project's id written into it", forged, pano, pano,
         ": an output this program wrote for another project"},
        {"a received project through a link", received, link, link, ": a symbolic link"},
        {"the project's own panorama through a link", mineProject, link, link, ": a symbolic link"},
        {"an earlier version's output elsewhere", mineProject, oldThere, oldThere,
         ": an output this program wrote for another project"},
        {"an earlier version's output beside the project", mineProject, oldHere, {}, ""},
        {"the project's own panorama", mineProject, pano, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(oldHere, unnamed);
        writeBytes(oldThere, unnamed);
        // Each project stores the case's output under its own identity; the
        // copied one is saved on another installation under the user's
        // project's id, the forged one there under its own, the user's id
        // then written over it.
        alignedRing->options.projectId = c.project == mineProject ? mineId : c.project == copied ? mineId : receivedId;
        if (c.project != mineProject)
            vdr::platform::setInstallationKey("the sender's installation");
        storeRing(c.project, c.stored);
        vdr::platform::setInstallationKey({});
        if (HasFatalFailure())
            return;
        if (c.project == forged) {
            QFile file(forged);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek(16 + vdr::kProjectIdOffset));
            file.write(reinterpret_cast<const char*>(mineId.data()), qint64(mineId.size()));
        }
        // An output to be replaced is cut short first: whole again once
        // rendered anew.
        if (c.refused.isEmpty())
            QFile(c.stored).resize(QFileInfo(c.stored).size() / 2);
        const QByteArray target = bytesOf(c.stored);
        const ProgramAnswer r = render(c.project);
        if (c.refused.isEmpty()) {
            EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
            EXPECT_TRUE(withoutMarkCode(bytesOf(c.stored)) == withoutMarkCode(panoBytes))
                << "the project's panorama, whole";
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Error saving panorama!\n") + c.refused +
                                     QLatin1String(c.reason)))
            << r.out.toStdString();
        expectNoWork(r, true);
        EXPECT_EQ(bytesOf(c.stored), target) << "the file is as it was";
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
}

// Before any work, every file and folder an export would write beside its
// page is missing or this program's earlier export: a page named on the
// command line or stored in the project never replaces the user's files
// that happen to carry the export's names.
TEST_F(CommandLineProgram, AnExportTouchesOnlyItsOwnFiles)
{
    const QString project = t + QStringLiteral("/ev2.krv");
    const QStringList quarter{QStringLiteral("-ps"), QStringLiteral("0.25")};
    const QByteArray mine("the user's own file\n");
    const struct {
        const char* name;
        const char* folder;     // below T
        const char* page;       // in the folder
        const char* userEntry;  // the user's, beside the page
        bool folderEntry;       // the user's entry is a folder with a photo in it
        bool stored;            // the project stores the page; else -oi names it
    } cases[] = {
        {"a named page's parameter file", "site", "index.html", "index.js", false, false},
        {"a named page's controls file", "site", "index.html", "index_controls.js", false, false},
        {"a named page's viewer script", "site", "index.html", "korvaViewer.js", false, false},
        {"a named page's tile folder", "site", "index.html", "index_tiles", true, false},
        {"a stored page's parameter file", "victim", "app.html", "app.js", false, true},
        {"a stored page's tile folder", "victim", "app.html", "app_tiles", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = t + QLatin1Char('/') + QLatin1String(c.folder);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString page = folder + QLatin1Char('/') + QLatin1String(c.page);
        const QString entry = folder + QLatin1Char('/') + QLatin1String(c.userEntry);
        const QString file = c.folderEntry ? entry + QStringLiteral("/photo.jpg") : entry;
        if (c.folderEntry)
            QDir().mkpath(entry);
        writeBytes(file, mine);
        storeRing(project, {}, c.stored ? page : QString());
        if (HasFatalFailure())
            return;
        const QStringList output = c.stored ? QStringList{QStringLiteral("-o")}
                                            : QStringList{QStringLiteral("-oi"), page};
        const ProgramAnswer r =
            run(QStringList{project, QStringLiteral("-pR"), QStringLiteral("-x")} + quarter + output);
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
        // A folder under the tile folder's name is named by its files.
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Error saving panorama!\n") + file +
                                     QStringLiteral(": exists and is no file of an earlier export")))
            << r.out.toStdString();
        expectNoWork(r, true);
        EXPECT_EQ(bytesOf(file), mine) << "the user's file is as it was";
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1)
            << "nothing else written: " << QDir(folder).entryList().join(QLatin1Char(' ')).toStdString();
    }

    // In image mode, too: the user's script beside the named page stays.
    const QString site = t + QStringLiteral("/site");
    QDir(site).removeRecursively();
    QDir().mkpath(site);
    writeBytes(site + QStringLiteral("/index.js"), mine);
    const ProgramAnswer images =
        run(QStringList{QStringLiteral("-i"), t, QStringLiteral("-pA"), QStringLiteral("-pR"), QStringLiteral("-x"),
                        QStringLiteral("-oi"), site + QStringLiteral("/index.html")} +
            quarter + viewNames());
    EXPECT_EQ(images.exitCode, 1) << images.out.toStdString();
    EXPECT_TRUE(images.out.contains(site + QStringLiteral("/index.js: exists and is no file of an earlier export")))
        << images.out.toStdString();
    EXPECT_EQ(bytesOf(site + QStringLiteral("/index.js")), mine);
    EXPECT_FALSE(QFile::exists(site + QStringLiteral("/index.html")));
    expectNoWork(images);

    // An earlier export of the page is the export's own: written again.
    const QString again = t + QStringLiteral("/again");
    QDir().mkpath(again);
    storeRing(project);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const ProgramAnswer r = run(QStringList{project, QStringLiteral("-pR"), QStringLiteral("-x"),
                                                QStringLiteral("-oi"), again + QStringLiteral("/tour.html")} +
                                    quarter);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(again + QStringLiteral("/tour.js")));
        EXPECT_TRUE(QFileInfo(again + QStringLiteral("/tour_tiles")).isDir());
    }
}

// A list in a tile folder is trusted only when this installation wrote it:
// one received with a site folder unpacked over the user's (of the earlier
// kind, or with a code of its own) leaves the user's photographs in the
// folder, which are named before any work.
TEST_F(CommandLineProgram, AForgedOutputListLeavesTheUsersPhotographs)
{
    const QStringList quarter{QStringLiteral("-ps"), QStringLiteral("0.25")};
    const QByteArray photo("\xFF\xD8\xFF\xE0 the user's holiday photograph");
    const QByteArray names("holiday.jpg\0beach.jpg\0", 23);
    const struct {
        const char* name;
        QByteArray list;
    } cases[] = {
        {"a list of the earlier kind", QByteArray("Korvane output list 1\n") + names},
        {"a list with a code of its own", QByteArray("Korvane output list 2\n") + QByteArray(64, 'a') + "\n" + names},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString site = t + QStringLiteral("/site");
        QDir(site).removeRecursively();
        QDir().mkpath(site + QStringLiteral("/app_tiles"));
        writeBytes(site + QStringLiteral("/app_tiles/holiday.jpg"), photo);
        writeBytes(site + QStringLiteral("/app_tiles/beach.jpg"), photo);
        writeBytes(site + QStringLiteral("/app_tiles/.korvane-outputs"), c.list);
        const ProgramAnswer r = run(QStringList{QStringLiteral("-i"), t, QStringLiteral("-pA"),
                                                QStringLiteral("-pR"), QStringLiteral("-x"), QStringLiteral("-oi"),
                                                site + QStringLiteral("/app.html")} +
                                    quarter + viewNames());
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(site + QStringLiteral("/app_tiles/beach.jpg, ") + site +
                                   QStringLiteral("/app_tiles/holiday.jpg: exists and is no file of an earlier export")))
            << r.out.toStdString();
        expectNoWork(r);
        EXPECT_EQ(bytesOf(site + QStringLiteral("/app_tiles/holiday.jpg")), photo);
        EXPECT_EQ(bytesOf(site + QStringLiteral("/app_tiles/beach.jpg")), photo);
        EXPECT_EQ(bytesOf(site + QStringLiteral("/app_tiles/.korvane-outputs")), c.list);
        EXPECT_FALSE(QFile::exists(site + QStringLiteral("/app.html")));
    }
}

// A folder of the user's named as the page's tile folder is refused by name
// whatever its photographs are called, a page named on the command line or
// stored in a received project; the export's own tile folder keeps a list
// of the files exports wrote there, and a later export replaces and removes
// only those: a photograph the user put among the tiles stays, and one at a
// name the next export would write is refused by name.
TEST_F(CommandLineProgram, AnExportRemovesAndReplacesOnlyTheFilesItWrote)
{
    const QString project = t + QStringLiteral("/ev3.krv");
    const QStringList quarter{QStringLiteral("-ps"), QStringLiteral("0.25")};
    const QStringList photos{QStringLiteral("app_preview.jpg"), QStringLiteral("app_t_1b_1_1.jpg"),
                             QStringLiteral("app_holiday.jpg"), QStringLiteral("app-2_beach.jpg")};
    const auto photoBytes = [](const QString& name) { return ("the user's photograph " + name).toUtf8(); };
    const auto folderNames = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    };
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "a received project's stored page" : "a page named by -oi");
        const QString folder = t + QStringLiteral("/trip");
        QDir(folder).removeRecursively();
        const QString tiles = folder + QStringLiteral("/app_tiles");
        QDir().mkpath(tiles);
        for (const QString& name : photos)
            writeBytes(tiles + QLatin1Char('/') + name, photoBytes(name));
        const QString page = folder + QStringLiteral("/app.html");
        storeRing(project, {}, stored ? page : QString());
        if (HasFatalFailure())
            return;
        const QStringList output = stored ? QStringList{QStringLiteral("-o")} : QStringList{QStringLiteral("-oi"), page};
        const ProgramAnswer r =
            run(QStringList{project, QStringLiteral("-pR"), QStringLiteral("-x")} + quarter + output);
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
        // The folder's files are named, none of them the program's.
        QStringList named = photos;
        named.sort();
        for (QString& name : named)
            name = tiles + QLatin1Char('/') + name;
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Error saving panorama!\n") + named.join(QStringLiteral(", ")) +
                                     QStringLiteral(": exists and is no file of an earlier export")))
            << r.out.toStdString();
        expectNoWork(r, true);
        EXPECT_EQ(folderNames(folder), QStringList{QStringLiteral("app_tiles")});
        EXPECT_EQ(folderNames(tiles).size(), photos.size()) << folderNames(tiles).join(' ').toStdString();
        for (const QString& name : photos)
            EXPECT_EQ(bytesOf(tiles + QLatin1Char('/') + name), photoBytes(name)) << name.toStdString();
    }

    // Into the export's own tile folder the user adds photographs; the
    // exports that follow leave them and take turns over their own tiles.
    const QString own = t + QStringLiteral("/own");
    QDir(own).removeRecursively();
    QDir().mkpath(own);
    const QString tiles = own + QStringLiteral("/app_tiles");
    storeRing(project);
    const QStringList export_ = QStringList{project, QStringLiteral("-pR"), QStringLiteral("-x"),
                                            QStringLiteral("-oi"), own + QStringLiteral("/app.html")} +
                                quarter;
    const ProgramAnswer first = run(export_);
    ASSERT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();
    const QStringList firstTiles = folderNames(tiles);
    ASSERT_FALSE(firstTiles.isEmpty());
    const QStringList mine{QStringLiteral("app_holiday.jpg"), QStringLiteral("app-2_beach.jpg")};
    for (const QString& name : mine)
        writeBytes(tiles + QLatin1Char('/') + name, photoBytes(name));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const ProgramAnswer again = run(export_);
        EXPECT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
        for (const QString& name : mine)
            EXPECT_EQ(bytesOf(tiles + QLatin1Char('/') + name), photoBytes(name)) << name.toStdString();
        EXPECT_EQ(folderNames(tiles).size(), firstTiles.size() + mine.size())
            << "one generation of tiles and the user's photographs: "
            << folderNames(tiles).join(' ').toStdString();
    }
    // After two rounds the tiles bear the first export's names again; a
    // photograph of the user's under one of the next export's names is
    // refused by name and nothing changes.
    QString taken;
    for (const QString& name : firstTiles)
        if (name.startsWith(QStringLiteral("app_t_")))
            taken = QString(name).replace(QStringLiteral("app_t_"), QStringLiteral("app-2_t_"));
    ASSERT_FALSE(taken.isEmpty()) << firstTiles.join(' ').toStdString();
    writeBytes(tiles + QLatin1Char('/') + taken, photoBytes(taken));
    const QStringList before = folderNames(tiles);
    const QByteArray params = bytesOf(own + QStringLiteral("/app.js"));
    const ProgramAnswer refused = run(export_);
    EXPECT_EQ(refused.exitCode, 1) << refused.out.toStdString() << refused.err.toStdString();
    EXPECT_TRUE(refused.out.contains(tiles + QLatin1Char('/') + taken +
                                     QStringLiteral(": exists and is no file of an earlier export")))
        << refused.out.toStdString();
    EXPECT_EQ(bytesOf(tiles + QLatin1Char('/') + taken), photoBytes(taken));
    EXPECT_EQ(folderNames(tiles), before);
    EXPECT_EQ(bytesOf(own + QStringLiteral("/app.js")), params) << "the earlier export stays whole";
}

// The web export settings a project stores for a close button that runs
// the project's own script, "}&&(document.title='x')&&function(){" (a text
// that would end its click function early), as the export dialog keeps
// them: webtour's settings blob of version 18.
const std::vector<uint8_t> kCloseScriptSettings = {
    0x6f, 0x01, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x05, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x20, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x14, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x40, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00, 0x7d, 0x26, 0x26, 0x28, 0x64, 0x6f, 0x63, 0x75, 0x6d,
    0x65, 0x6e, 0x74, 0x2e, 0x74, 0x69, 0x74, 0x6c, 0x65, 0x3d, 0x27, 0x78, 0x27, 0x29, 0x26, 0x26,
    0x66, 0x75, 0x6e, 0x63, 0x74, 0x69, 0x6f, 0x6e, 0x28, 0x29, 0x7b, 0x00, 0x00, 0x00, 0x00};

// A page the command line writes with the project's own script says so on
// the console, and the script stands in the page as a string compiled on
// its click, never as code of the controls file.
TEST_F(CommandLineProgram, APagesOwnScriptIsSaidAndRunsOnlyOnItsClick)
{
    const QString project = t + QStringLiteral("/script.krv");
    storeRing(project, {}, {}, kCloseScriptSettings);
    if (HasFatalFailure())
        return;
    const QString page = t + QStringLiteral("/tour/tour.html");
    QDir().mkpath(t + QStringLiteral("/tour"));
    const ProgramAnswer r = run({project, QStringLiteral("-pR"), QStringLiteral("-x"), QStringLiteral("-ps"),
                                 QStringLiteral("0.25"), QStringLiteral("-oi"), page});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(page + QStringLiteral(": the page carries the project's own script (the close "
                                                     "button's); it runs only when clicked\n")))
        << r.out.toStdString();
    const QByteArray controls = bytesOf(t + QStringLiteral("/tour/tour_controls.js"));
    EXPECT_TRUE(controls.contains("\"onclick\": function(){ new Function('\\u007d&&(document.title=")) << controls.constData();
    EXPECT_FALSE(controls.contains("}&&(document.title")) << controls.constData();
}

// The luminance table of the first JPEG file in the folder or below it.
std::vector<uint16_t> firstJpegLuma(const QString& folder)
{
    QDirIterator files(folder, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
    if (!files.hasNext())
        return {};
    return korvane::test::decodeJpeg(files.next().toStdWString()).luma;
}

// The export window's higher JPEG quality is off until the user ticks it,
// and says what it does; the encoder and quality chosen in the window go
// with the project: saved, opened again by the command line, its -oi page
// is written as the window's was.
TEST_F(CommandLineProgram, TheWindowsJpegChoiceIsOffByDefaultAndGoesWithTheProject)
{
    const QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const vdr::AppSettings kept = vdr::appSettings;
    const auto restore = qScopeGuard([&kept] { vdr::appSettings = kept; });
    // The program's own defaults, as a new user has them.
    vdr::appSettings.applet = vdr::AppSettings::Applet{};
    const auto document = korvane::test::renderedSphereDocument(out.path());
    const QString page = out.path() + QStringLiteral("/fenster.html");
    bool shown = false;
    korvane::test::whenModal("MainDlg", [&](QWidget& dialog) {
        shown = true;
        auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("jpegliBox"));
        auto* quality = dialog.findChild<QComboBox*>(QStringLiteral("jpgQualityBox"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filenameEdit"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!box || !quality || !name || !buttons) {
            ADD_FAILURE() << "the export window lacks its quality choices, the page name or its buttons";
            static_cast<QDialog&>(dialog).reject();
            return;
        }
        EXPECT_EQ(box->text(), QCoreApplication::translate("interactivesettingswidget",
                                                           "Höhere JPEG-Qualität (weniger Artefakte)"));
        EXPECT_FALSE(box->isChecked()) << "off by default";
        EXPECT_EQ(quality->currentIndex(), 1);
        box->click();
        EXPECT_TRUE(box->isChecked());
        QTest::keyClick(quality, Qt::Key_Down);
        EXPECT_EQ(quality->currentIndex(), 2) << "high quality";
        name->setText(page);
        // Written, the export asks whether to show the page: No.
        korvane::test::whenModal("QMessageBox", [](QWidget& question) {
            auto& box = static_cast<QMessageBox&>(question);
            if (QAbstractButton* no = box.button(QMessageBox::No))
                no->click();
            else
                box.reject();
        });
        buttons->button(QDialogButtonBox::Save)->click();
    });
    vdr::saveInteractivePanorama(*document);
    ASSERT_TRUE(shown) << "the export window never showed";
    korvane::test::deliverPostedEvents();
    // High quality (90) with the box ticked: 3 higher, baseline not forced.
    const std::vector<uint16_t> ticked = korvane::test::expectedLumaTable(93, false);
    EXPECT_EQ(firstJpegLuma(out.path() + QStringLiteral("/fenster_tiles")), ticked) << "the window's page";
    const std::vector<uint8_t> settings = document->options.viewerSettings;
    ASSERT_FALSE(settings.empty());

    // Saved with the ring, opened and exported by the command line.
    const QString project = t + QStringLiteral("/fenster.krv");
    storeRing(project, {}, {}, settings);
    if (HasFatalFailure())
        return;
    vdr::ProjectDocument reloaded(L"p", 0, vdr::kPanoramaMultiRow, nullptr);
    int saveLevel = 0;
    ASSERT_EQ(vdr::loadProject(project.toStdWString(), &reloaded, saveLevel, nullptr, {}, true),
              vdr::kProjectLoaded);
    EXPECT_EQ(reloaded.options.viewerSettings, settings) << "the project keeps the window's settings";
    const QString again = t + QStringLiteral("/zeile/zeile.html");
    QDir().mkpath(t + QStringLiteral("/zeile"));
    const ProgramAnswer r = run({project, QStringLiteral("-pR"), QStringLiteral("-ps"), QStringLiteral("0.25"),
                                 QStringLiteral("-oi"), again, QStringLiteral("-x")});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(firstJpegLuma(t + QStringLiteral("/zeile/zeile_tiles")), ticked) << "the command line's page";
}

// Every failure says what truly went wrong.
TEST_F(CommandLineProgram, ReasonsAreTrue)
{
    const QStringList ring = QStringList{QStringLiteral("-i"), t, QStringLiteral("-pA"), QStringLiteral("-pR")};

    // A folder as an image, an output folder that takes no file, load
    // errors: the headline as scripts read it, the rest in the program's
    // language (here the source texts).
    QDir().mkpath(t + QStringLiteral("/folder.jpg"));
    writeBytes(t + QStringLiteral("/text.jpg"), "not a picture\n");
    const struct {
        const char* name;
        QStringList arguments;
        QString expected;
        bool quick;
    } failures[] = {
        {"a folder as an image",
         QStringList{QStringLiteral("-o"), QStringLiteral("out.jpg"), QStringLiteral("view0.jpg"),
                     QStringLiteral("folder.jpg")},
         QStringLiteral("Error loading images\n") + t + QStringLiteral("/folder.jpg: ein Ordner, kein Bild\n"), true},
        {"an output in /proc", QStringList{QStringLiteral("-o"), QStringLiteral("/proc/o.jpg")} + viewNames(),
         QStringLiteral("Error saving panorama!\n/proc/o.jpg: ") + creationFailure("/proc", "/proc/o.jpg") +
             QStringLiteral("\n"),
         true},
        {"a text as an image",
         QStringList{QStringLiteral("-o"), QStringLiteral("out.jpg"), QStringLiteral("view0.jpg"),
                     QStringLiteral("text.jpg")},
         QStringLiteral("Error loading images\n") + t +
             QStringLiteral("/text.jpg: kein Bild eines bekannten Formats\nNot a JPEG file"),
         false},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        const ProgramAnswer r = run(ring + c.arguments + QStringList{QStringLiteral("-x")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.startsWith(c.expected)) << r.out.toStdString();
        if (c.quick) {
            expectNoWork(r);
        }
    }

    // A temp folder that does not exist is named, not replaced.
    const QString missing = user.path() + QStringLiteral("/no-temp");
    const ProgramAnswer noTemp =
        run(ring + QStringList{QStringLiteral("-o"), QStringLiteral("out.jpg"), QStringLiteral("-x")} + viewNames(),
            false, false, {{QStringLiteral("TMPDIR"), missing}, {QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder()}});
    EXPECT_EQ(noTemp.exitCode, 1);
    EXPECT_TRUE(noTemp.out.contains(missing + QStringLiteral("/: No such file or directory")))
        << noTemp.out.toStdString();
    EXPECT_FALSE(QFile::exists(t + QStringLiteral("/out.jpg")));
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A full temp folder: the folder and the system's reason. Needs a small
    // file system of its own.
    const QString full = user.path() + QStringLiteral("/full");
    QDir().mkpath(full);
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=256k"), QStringLiteral("tmpfs"), full});
    if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
        std::cout << "[ SKIPPED  ] the full temp folder: no tmpfs can be mounted here\n";
        return;
    }
    // Two neighbouring views fill it as surely as the ring, in the same
    // step, at a fraction of the ring's alignment. An image and a page alone
    // fail alike.
    const struct {
        const char* option;
        const char* output;
    } outputs[] = {{"-o", "full.jpg"}, {"-oi", "full.html"}};
    for (const auto& c : outputs) {
        SCOPED_TRACE(c.option);
        const ProgramAnswer noRoom =
            run(ring + QStringList{QLatin1String(c.option), QLatin1String(c.output), QStringLiteral("-x"),
                                   QStringLiteral("view0.jpg"), QStringLiteral("view1.jpg")},
                false, false,
                {{QStringLiteral("TMPDIR"), full}, {QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder()}});
        EXPECT_EQ(noRoom.exitCode, 1);
        EXPECT_TRUE(noRoom.out.startsWith(QStringLiteral("Error saving panorama!\n"))) << noRoom.out.toStdString();
        EXPECT_TRUE(noRoom.out.contains(full + QStringLiteral("/korvane-"))) << noRoom.out.toStdString();
        EXPECT_TRUE(noRoom.out.contains(QStringLiteral("No space left on device"))) << noRoom.out.toStdString();
        EXPECT_FALSE(noRoom.out.contains(QStringLiteral("could not write the file"))) << noRoom.out.toStdString();
        EXPECT_FALSE(QFile::exists(t + QLatin1Char('/') + QLatin1String(c.output)));
    }
    QProcess::execute(QStringLiteral("umount"), {full});
}

// What stands at a path that is no image file is named as what it is (a
// pipe, a device, a link to one), the -i folder that is not there by its
// name, each before any work. Standard output starts with the headline as
// scripts read it, in every language; the error follows in the user's
// language, and where that words the headline otherwise, standard error
// holds the whole error in it, as it holds the progress lines.
TEST_F(CommandLineProgram, EveryRefusalGivesItsReasonInTheUsersLanguage)
{
    const QString pipe = t + QStringLiteral("/pipe.jpg");
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0) << std::strerror(errno);
    const QString zero = t + QStringLiteral("/zero.jpg");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString dangling = t + QStringLiteral("/gone.jpg");
    ASSERT_TRUE(QFile::link(t + QStringLiteral("/nowhere.jpg"), dangling));
    const QString noFolder = QStringLiteral("/nonexist/dir");
    const QString missingParameters = t + QStringLiteral("/fehlt.txt");
    const QString english = QStringLiteral("en_US.UTF-8"), french = QStringLiteral("fr_FR.UTF-8");
    const QStringList stitch{QStringLiteral("-x"), QStringLiteral("-pA"), QStringLiteral("-pR"), QStringLiteral("-o"),
                             t + QStringLiteral("/out.jpg"), t + QStringLiteral("/view0.jpg")};
    struct Case {
        const char* name;
        QStringList arguments;
        QString locale;
        QString headline; // the first line of standard output
        QString detail;   // what follows it, in the user's language
        QString translated; // the headline in the user's language
    };
    const QString loading = QStringLiteral("Error loading images");
    // A project that starts as one and is none after its header.
    const QString damaged = t + QStringLiteral("/damaged.krv");
    writeBytes(damaged, QByteArray("KRVF\x20\0\0\0\0\0\0\0\0\0\0\0garbage", 23));
    const QStringList renderDamaged{damaged, QStringLiteral("-pR"), QStringLiteral("-o"),
                                    t + QStringLiteral("/out.jpg"), QStringLiteral("-x")};
    const Case cases[] = {
        {"a pipe", stitch + QStringList{pipe}, english, loading,
         pipe + QStringLiteral(": a named pipe (FIFO), not an image file"), {}},
        {"a pipe, in French", stitch + QStringList{pipe}, french, loading,
         pipe + QStringLiteral(" : un tube nommé (FIFO), pas un fichier image"),
         QStringLiteral("Erreur lors du chargement des images")},
        {"a device", stitch + QStringList{QStringLiteral("/dev/zero")}, english, loading,
         QStringLiteral("/dev/zero: a device, not an image file"), {}},
        {"a link to a device", stitch + QStringList{zero}, english, loading,
         zero + QStringLiteral(": a device, not an image file (a symbolic link to /dev/zero)"), {}},
        {"a link to a device, in French", stitch + QStringList{zero}, french, loading,
         zero + QStringLiteral(" : un périphérique, pas un fichier image (un lien symbolique vers /dev/zero)"),
         QStringLiteral("Erreur lors du chargement des images")},
        {"a link to nothing", stitch + QStringList{dangling}, english, loading,
         dangling + QStringLiteral(": a symbolic link whose target is missing"), {}},
        {"a missing image, in French", stitch + QStringList{t + QStringLiteral("/nowhere.jpg")}, french, loading,
         t + QStringLiteral("/nowhere.jpg : aucun fichier de ce nom"),
         QStringLiteral("Erreur lors du chargement des images")},
        {"a missing -i folder",
         {QStringLiteral("-x"), QStringLiteral("-i"), noFolder, QStringLiteral("-pA"), QStringLiteral("-pR"),
          QStringLiteral("-o"), QStringLiteral("out.jpg"), QStringLiteral("view0.jpg")},
         english, loading, noFolder + QStringLiteral(": the folder given with -i does not exist"), {}},
        {"a missing -i folder, in French",
         {QStringLiteral("-x"), QStringLiteral("-i"), noFolder, QStringLiteral("-pA"), QStringLiteral("-pR"),
          QStringLiteral("-o"), QStringLiteral("out.jpg"), QStringLiteral("view0.jpg")},
         french, loading, noFolder + QStringLiteral(" : le dossier indiqué avec -i n'existe pas"),
         QStringLiteral("Erreur lors du chargement des images")},
        {"a parameter file that is not there, in French",
         {QStringLiteral("-x"), QStringLiteral("-P"), missingParameters}, french,
         QStringLiteral("Error reading parameters"), missingParameters + QStringLiteral(" : "),
         QStringLiteral("Erreur lors de la lecture des paramètres")},
        {"an output in a missing folder, in French",
         {QStringLiteral("-x"), QStringLiteral("-pA"), QStringLiteral("-pR"), QStringLiteral("-o"),
          noFolder + QStringLiteral("/out.jpg"), t + QStringLiteral("/view0.jpg")},
         french, QStringLiteral("Error saving panorama!"),
         noFolder + QStringLiteral("/out.jpg : "),
         QStringLiteral("Erreur lors de l'enregistrement du panorama\u00a0!")},
        {"a damaged project", renderDamaged, english, QStringLiteral("Error loading project"),
         damaged + QStringLiteral(": Faulty panorama project!"), {}},
        {"a damaged project, in French", renderDamaged, french, QStringLiteral("Error loading project"),
         damaged + QStringLiteral(" : Projet de panorama défectueux\u00a0!"),
         QStringLiteral("Erreur lors du chargement du projet")},
        {"nothing to render, in French",
         {QStringLiteral("-x"), QStringLiteral("-pR"), QStringLiteral("-o"), t + QStringLiteral("/out.jpg"),
          t + QStringLiteral("/view0.jpg"), t + QStringLiteral("/view1.jpg")},
         french, QStringLiteral("Error saving panorama!"),
         QStringLiteral("rien n'a été calculé (il faut -pA et -pR)"),
         QStringLiteral("Erreur lors de l'enregistrement du panorama\u00a0!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        const ProgramAnswer r = run(c.arguments, false, false, {{QStringLiteral("LC_ALL"), c.locale}});
        EXPECT_LT(clock.elapsed(), 60000) << "no wait on what stands there";
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        // The system's own reasons follow its locale: a detail may end
        // before them.
        EXPECT_TRUE(r.out.startsWith(c.headline + QLatin1Char('\n') + c.detail)) << r.out.toStdString();
        EXPECT_EQ(r.out.count(QLatin1Char('\n')), 2) << r.out.toStdString();
        if (c.translated.isEmpty())
            EXPECT_FALSE(r.err.contains(c.detail)) << "said once: " << r.err.toStdString();
        else
            EXPECT_TRUE(r.err.contains(c.translated + QLatin1Char('\n') + c.detail))
                << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(t + QStringLiteral("/out.jpg")));
        // Each run that would align is refused before it loads anything.
        if (c.arguments.contains(QStringLiteral("-pA")))
            expectNoWork(r);
    }
}

// A project whose stored image path holds no file: the console names what
// stands there, as the window's question does, and nothing waits on a pipe.
TEST_F(CommandLineProgram, AStoredImagePathSaysWhatStandsThere)
{
    const QString project = t + QStringLiteral("/p.krv");
    storeRing(project);
    if (HasFatalFailure())
        return;
    const QString image = t + QStringLiteral("/view3.jpg");
    const struct {
        const char* name;
        void (*make)(const QString& path);
        const char* said;
        std::vector<std::pair<QString, QString>> environment;
    } cases[] = {
        {"a folder", [](const QString& path) { QDir().mkpath(path); }, "ist an seinem Speicherort ein Ordner, keine Datei: ", {}},
        {"a named pipe",
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         "ist an seinem Speicherort eine benannte Pipe (FIFO), keine Datei: ",
         {}},
        {"a device", [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path)); },
         "ist an seinem Speicherort ein Gerät, keine Datei: ",
         {}},
        {"nothing", [](const QString&) {}, "nicht mehr an seinem ursprünglichen Speicherort gefunden: ", {}},
        {"a folder, in English", [](const QString& path) { QDir().mkpath(path); }, "there is a folder, not a file: ",
         {{QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(image);
        QDir().rmdir(image);
        c.make(image);
        if (HasFatalFailure())
            return;
        QElapsedTimer clock;
        clock.start();
        const ProgramAnswer r = run({project, QStringLiteral("-x")}, false, false, c.environment);
        EXPECT_LT(clock.elapsed(), 60000) << "no wait on what stands there";
        EXPECT_NE(r.exitCode, -1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said) + image + QLatin1Char('\n'))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(image + QLatin1Char('\n')), 1) << r.err.toStdString();
    }
}

// Unrecognised options are ignored, and so are the arguments a mode has no
// use for, but never unnoticed: each is named on standard error with why,
// and a photograph whose name begins with "-" is told how it passes.
TEST_F(CommandLineProgram, IgnoredArgumentsAreNamed)
{
    ASSERT_TRUE(QFile::copy(t + QStringLiteral("/view7.jpg"), t + QStringLiteral("/-p8.jpg")));
    const QString parameters = t + QStringLiteral("/parameters.txt");
    writeBytes(parameters, "-x view0.jpg");
    const QString project = t + QStringLiteral("/ring.krv");
    storeRing(project);
    const QString unknown = QStringLiteral(": keine Option des Programms, nicht beachtet (eine Datei, deren Name mit "
                                           "\"-\" beginnt, als ./");
    struct Case {
        const char* name;
        QStringList arguments;
        std::vector<std::pair<QString, QString>> environment;
        QStringList named;
    };
    const Case cases[] = {
        {"image list",
         {QStringLiteral("-x"), QStringLiteral("-i"), t, QStringLiteral("view0.jpg"), QStringLiteral("-p8.jpg"),
          QStringLiteral("-zz"), QStringLiteral("-h")},
         {},
         {QStringLiteral("-p8.jpg") + unknown + QStringLiteral("-p8.jpg angeben)\n"),
          QStringLiteral("-zz") + unknown + QStringLiteral("-zz angeben)\n"),
          QStringLiteral("-h: nicht beachtet, die Hilfe gibt es nur als erstes Argument\n")}},
        {"in English",
         {QStringLiteral("-x"), QStringLiteral("-i"), t, QStringLiteral("view0.jpg"), QStringLiteral("-zz")},
         {{QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8")}},
         {QStringLiteral("-zz: not an option of the program, ignored (pass a file whose name begins with \"-\" as "
                         "./-zz)\n")}},
        {"the photograph passed as ./-p8.jpg",
         {QStringLiteral("-x"), QStringLiteral("-i"), t, QStringLiteral("./-p8.jpg")},
         {},
         {}},
        {"after a parameter file",
         {QStringLiteral("-i"), t, QStringLiteral("-P"), parameters, QStringLiteral("view1.jpg"),
          QStringLiteral("-mm")},
         {},
         {QStringLiteral("view1.jpg: nicht beachtet, nach -P und seiner Datei gelten nur die Wörter der Datei\n"),
          QStringLiteral("-mm: nicht beachtet, nach -P und seiner Datei gelten nur die Wörter der Datei\n")}},
        {"project",
         {project, QStringLiteral("-mm"), QStringLiteral("-i"), t, QStringLiteral("view1.jpg"), QStringLiteral("-pZ"),
          QStringLiteral("-x")},
         {},
         {QStringLiteral("-mm: gilt nur für eine Liste von Einzelbildern, mit einem Projekt nicht beachtet\n"),
          QStringLiteral("-i ") + t +
              QStringLiteral(": gilt nur für eine Liste von Einzelbildern, mit einem Projekt nicht beachtet\n"),
          QStringLiteral("view1.jpg: nicht beachtet, mit einem Projekt wird keine weitere Datei geöffnet\n"),
          QStringLiteral("-pZ") + unknown + QStringLiteral("-pZ angeben)\n")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramAnswer r = run(c.arguments, false, false, c.environment);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        for (const QString& line : c.named) {
            EXPECT_TRUE(r.err.contains(line)) << line.toStdString() << " in:\n" << r.err.toStdString();
        }
        if (c.named.isEmpty()) {
            EXPECT_FALSE(r.err.contains(QStringLiteral("nicht beachtet"))) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("-p8.jpg laden..."))) << "loaded: " << r.err.toStdString();
        }
        EXPECT_FALSE(r.err.contains(project + QStringLiteral(": "))) << "the project is no ignored file";
    }
}

// A picture that belongs to no panorama (a large blank one, without Exif
// data or a colour profile) is named as not connected wherever it stands
// in the list, and the views' panorama is the one they make alone, byte for
// byte: neither their work images' size, nor the focal length they start
// from, nor the camera, the Exif data and the profile the output carries
// come from it when it stands first.
TEST_F(CommandLineProgram, AnUnrelatedImageAnywhereLeavesThePanoramaAsTheViewsMakeIt)
{
    vdr::ExifData exif;
    exif.setTag(vdr::ExifData::tagFocalLength, "FocalLength", "31", {31, 1});
    exif.setTag(vdr::ExifData::tagFocalLength35mm, "FocalLengthIn35mmFilm", "31", {31});
    const QString folder = user.path() + QStringLiteral("/order");
    QDir().mkpath(folder);
    korvane::test::writeSphereJpegViews(kRing, kRingW, kRingH, 7, folder.toStdWString() + L"/", {}, &exif);
    QImage blank(2000, 2000, QImage::Format_RGB32);
    blank.fill(qRgb(128, 128, 128));
    ASSERT_TRUE(blank.save(folder + QStringLiteral("/blank.png")));
    // Named between two views: the capture order by name puts it between
    // them, yet they stay neighbours.
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/blank.png"), folder + QStringLiteral("/view3b.png")));
    const QStringList views = viewNames();

    const auto stitch = [&](const QStringList& images, const QString& output) {
        const ProgramAnswer r = run(QStringList{QStringLiteral("-i"), folder, QStringLiteral("-pA"),
                                                QStringLiteral("-pR"), QStringLiteral("-o"), output,
                                                QStringLiteral("-x")} +
                                    images);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        return r;
    };
    stitch(views, QStringLiteral("alone.jpg"));
    const QByteArray alone = bytesOf(folder + QStringLiteral("/alone.jpg"));
    ASSERT_FALSE(alone.isEmpty());

    const struct {
        const char* name;
        int position;
        QString file;
    } cases[] = {{"first", 0, QStringLiteral("blank.png")},
                 {"in the middle", 4, QStringLiteral("blank.png")},
                 {"last", 8, QStringLiteral("blank.png")},
                 {"named between two views", 0, QStringLiteral("view3b.png")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList images = views;
        images.insert(c.position, c.file);
        const QString output = QStringLiteral("with-%1-%2.jpg").arg(c.position).arg(c.file);
        const ProgramAnswer r = stitch(images, output);
        EXPECT_TRUE(r.err.contains(QStringLiteral("nicht verbunden: ") + folder + QLatin1Char('/') + c.file +
                                   QLatin1Char('\n')))
            << r.err.toStdString();
        EXPECT_TRUE(withoutMarkCode(bytesOf(folder + QLatin1Char('/') + output)) == withoutMarkCode(alone))
            << "the panorama of the views alone";
    }
}

// Every value an option takes is checked before any work: one that is
// missing (the next option is none), no number, outside the option's range
// or no code the option knows (the codes are case-sensitive) is named on
// standard error with the range or the codes, in the user's language, and
// the run ends with 1 having written nothing.
TEST_F(CommandLineProgram, EveryOptionValueIsCheckedBeforeAnyWork)
{
    const QString project = t + QStringLiteral("/ring.krv");
    storeRing(project);
    const QString quality = QStringLiteral("0 (niedrigste), 1 (normal), 2 (hoch) oder 3 (höchste)");
    const QString scale = QStringLiteral("eine Zahl von 0.1 bis 1.0");
    const QString focal =
        QStringLiteral("eine Brennweite in Millimetern von 8 bis 1200, oder 0 für die Exif-Brennweite");
    const QString codes =
        QStringLiteral("einer der Codes Lin, CNo, CSh, CSm, La3, La4, La8, Non (Groß- und Kleinschreibung zählt)");
    const QString english = QStringLiteral("en_US.UTF-8"), french = QStringLiteral("fr_FR.UTF-8");
    struct Case {
        QStringList arguments;
        QString named;
        QString locale = {};
        bool project = false;
    };
    const Case cases[] = {
        {{QStringLiteral("-pq"), QStringLiteral("-o"), QStringLiteral("out.jpg")},
         QStringLiteral("-pq: der Wert fehlt, erwartet wird ") + quality},
        {{QStringLiteral("-ps"), QStringLiteral("abc")},
         QStringLiteral("-ps abc: keine Zahl, erwartet wird ") + scale},
        {{QStringLiteral("-pq"), QStringLiteral("4")},
         QStringLiteral("-pq 4: außerhalb des Bereichs, erwartet wird ") + quality},
        {{QStringLiteral("-ps"), QStringLiteral("2")},
         QStringLiteral("-ps 2: außerhalb des Bereichs, erwartet wird ") + scale},
        {{QStringLiteral("-ps"), QStringLiteral("0")},
         QStringLiteral("-ps 0: außerhalb des Bereichs, erwartet wird ") + scale},
        {{QStringLiteral("-pi"), QStringLiteral("Xyz")},
         QStringLiteral("-pi Xyz: kein bekannter Code, erwartet wird ") + codes},
        {{QStringLiteral("-pi"), QStringLiteral("la3")},
         QStringLiteral("-pi la3: kein bekannter Code, erwartet wird ") + codes},
        {{QStringLiteral("-pf"), QStringLiteral("5")},
         QStringLiteral("-pf 5: außerhalb des Bereichs, erwartet wird ") + focal},
        {{QStringLiteral("-pf"), QStringLiteral("35mm")}, QStringLiteral("-pf 35mm: keine Zahl, erwartet wird ") + focal},
        // Hexadecimal and exponents are no numbers a user writes here.
        {{QStringLiteral("-pf"), QStringLiteral("0x20")},
         QStringLiteral("-pf 0x20: keine Zahl, erwartet wird ") + focal},
        {{QStringLiteral("-pf"), QStringLiteral("3.5e1")},
         QStringLiteral("-pf 3.5e1: keine Zahl, erwartet wird ") + focal},
        {{QStringLiteral("-ps"), QStringLiteral(" 0.5")},
         QStringLiteral("-ps  0.5: keine Zahl, erwartet wird ") + scale},
        // Without a language that writes one, the comma is no decimal point.
        {{QStringLiteral("-ps"), QStringLiteral("0,5")}, QStringLiteral("-ps 0,5: keine Zahl, erwartet wird ") + scale},
        {{QStringLiteral("-pf"), QStringLiteral("0x20")},
         QStringLiteral("-pf 0x20: not a number, expected is a focal length in millimetres from 8 to 1200, or 0 for "
                        "the Exif focal length"),
         english},
        {{QStringLiteral("-pf"), QStringLiteral("0x20")},
         QStringLiteral("-pf 0x20 : ce n'est pas un nombre, attendu : une focale en millimètres de 8 à 1200, ou 0 "
                        "pour la focale Exif"),
         french},
        // The range in the language's own decimals.
        {{QStringLiteral("-ps"), QStringLiteral("2")},
         QStringLiteral("-ps 2 : hors de la plage, attendu : un nombre de 0,1 à 1,0"), french},
        {{QStringLiteral("-ps"), QStringLiteral("1,5")},
         QStringLiteral("-ps 1,5 : hors de la plage, attendu : un nombre de 0,1 à 1,0"), french},
        {{QStringLiteral("-pl"), QStringLiteral("1.5")},
         QStringLiteral("-pl 1.5: keine ganze Zahl, erwartet wird 0 (normal), 1 (Vollformat-Fisheye) oder 2 "
                        "(Zirkular-Fisheye)")},
        {{QStringLiteral("-pl"), QStringLiteral("-1")},
         QStringLiteral("-pl -1: außerhalb des Bereichs, erwartet wird 0 (normal), 1 (Vollformat-Fisheye) oder 2 "
                        "(Zirkular-Fisheye)")},
        {{QStringLiteral("-oi")}, QStringLiteral("-oi: der Wert fehlt, erwartet wird der Pfad der HTML5-Seite")},
        {{QStringLiteral("-o")}, QStringLiteral("-o: der Wert fehlt, erwartet wird der Pfad der Bilddatei")},
        {{QStringLiteral("-P")}, QStringLiteral("-P: der Wert fehlt, erwartet wird der Pfad der Parameterdatei")},
        {{QStringLiteral("-i")}, QStringLiteral("-i: der Wert fehlt, erwartet wird der Pfad eines Ordners")},
        {{QStringLiteral("-ps"), QStringLiteral("abc")},
         QStringLiteral("-ps abc: not a number, expected is a number from 0.1 to 1.0"), english},
        {{QStringLiteral("-oi")}, QStringLiteral("-oi: the value is missing, expected is the path of the HTML5 page"),
         english},
        {{QStringLiteral("-pq"), QStringLiteral("9")},
         QStringLiteral("-pq 9 : hors de la plage, attendu : 0 (la plus basse), 1 (normale), 2 (haute) ou 3 (la plus "
                        "haute)"),
         french},
        {{QStringLiteral("-ps"), QStringLiteral("0"), QStringLiteral("-o"), QStringLiteral("out.jpg")},
         QStringLiteral("-ps 0: außerhalb des Bereichs, erwartet wird ") + scale, {}, true},
        {{QStringLiteral("-pi"), QStringLiteral("-o")},
         QStringLiteral("-pi: der Wert fehlt, erwartet wird ") + codes, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString() + (c.project ? " (project)" : ""));
        const QStringList start = c.project ? QStringList{project, QStringLiteral("-x"), QStringLiteral("-pR")}
                                            : QStringList{QStringLiteral("-x"), QStringLiteral("-i"), t,
                                                          QStringLiteral("view0.jpg"), QStringLiteral("view1.jpg"),
                                                          QStringLiteral("-pA"), QStringLiteral("-pR")};
        std::vector<std::pair<QString, QString>> environment;
        if (!c.locale.isEmpty())
            environment.emplace_back(QStringLiteral("LC_ALL"), c.locale);
        const ProgramAnswer r = run(start + c.arguments, false, false, environment);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.named + QLatin1Char('\n'))) << c.named.toStdString() << " in:\n"
                                                                  << r.err.toStdString();
        expectNoWork(r, c.project);
        EXPECT_FALSE(QFile::exists(t + QStringLiteral("/out.jpg")));
    }
}

// A parameter file's words may stand on several lines, with tabs and the
// line ends of other systems: the run is the one the same words on one
// line give, and a -x at a line end ends it.
TEST_F(CommandLineProgram, AParameterFileOverSeveralLinesIsTheSameRun)
{
    const QString views = viewNames().join(QLatin1Char(' '));
    const QString oneLine = t + QStringLiteral("/one.txt");
    writeBytes(oneLine, (QStringLiteral("-i \"") + t + QStringLiteral("\" -pA -pR -o one.jpg ") + views +
                         QStringLiteral(" -x"))
                            .toUtf8());
    const QString threeLines = t + QStringLiteral("/three.txt");
    writeBytes(threeLines, (QStringLiteral("-i \"") + t + QStringLiteral("\"\t-pA -pR -x\r\n") +
                            viewNames().mid(0, 4).join(QLatin1Char(' ')) + QStringLiteral("\r\n") +
                            viewNames().mid(4).join(QLatin1Char('\t')) + QStringLiteral("\t-o three.jpg\n"))
                               .toUtf8());
    const ProgramAnswer one = run({QStringLiteral("-P"), oneLine});
    const ProgramAnswer three = run({QStringLiteral("-P"), threeLines});
    EXPECT_EQ(one.exitCode, 0) << one.out.toStdString() << one.err.toStdString();
    EXPECT_EQ(three.exitCode, 0) << three.out.toStdString() << three.err.toStdString();
    expectRingPanorama(t + QStringLiteral("/three.jpg"));
    const QImage a(t + QStringLiteral("/one.jpg")), b(t + QStringLiteral("/three.jpg"));
    EXPECT_FALSE(a.isNull());
    EXPECT_TRUE(a == b) << "the same panorama";
    EXPECT_FALSE(three.err.contains(QStringLiteral("nicht beachtet"))) << three.err.toStdString();
}

// Stops the process and waits until every thread of it has stopped; false
// when it ended first.
bool holdProcess(pid_t pid)
{
    if (::kill(pid, SIGSTOP) != 0)
        return false;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (;;) {
        std::error_code error;
        bool stopped = true;
        bool any = false;
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            std::ifstream stat(task.path() / "stat");
            std::string line;
            std::getline(stat, line);
            // The state follows the command name, which ends with the
            // last ')'.
            const size_t end = line.rfind(')');
            if (end == std::string::npos || end + 2 >= line.size())
                continue;
            const char state = line[end + 2];
            if (state == 'Z' || state == 'X')
                return false;
            any = true;
            stopped = stopped && (state == 'T' || state == 't');
        }
        if (error || !any)
            return false;
        if (stopped)
            return true;
        std::this_thread::yield();
    }
}

// Interrupted at any point of a run that ends by itself (a terminal's
// Ctrl+C, a stop, a closed session), the program removes the output's
// temporary and its work files, keeps the earlier output and ends with
// 128 + the signal's number.
TEST_F(CommandLineProgram, AnInterruptedRunLeavesNoFileBehind)
{
    struct Case {
        const char* name;
        int signal, exitCode;
        // When the signal is sent: once the standard error holds a text, or
        // once the output's temporary is there (a quiet machine runs the
        // whole stitch within a second, so no time is sure to fall inside).
        const char* progress;
        bool temporaryMade;
    };
    const Case cases[] = {
        {"SIGTERM while blending", SIGTERM, 143, "Überblenden/Rendern...", false},
        {"SIGHUP while aligning", SIGHUP, 129, "Bilder ausrichten...", false},
        {"SIGINT while the output is written", SIGINT, 130, nullptr, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString temp, out;
        QProcess process;
        const auto temporaryThere = [&out] {
            return !QDir(out).entryList({QStringLiteral(".p.jpg.tmp-*")}, QDir::Files | QDir::Hidden).isEmpty();
        };
        // The run is held (stopped) once it is seen in its state, and the
        // state is looked at again while it is held: only then does it
        // still hold when the signal comes. A run whose output's temporary
        // was renamed in place before the hold took (its whole write may
        // fall between two looks on a busy machine) has left that state
        // for good and is run again, in folders of its own; a run that
        // ends before its state fails. The test's own time limit bounds the
        // wait.
        bool held = false;
        while (!held) {
            temp = user.path() + QStringLiteral("/tmp-%1").arg(n);
            out = user.path() + QStringLiteral("/out-%1").arg(n++);
            QDir().mkpath(temp);
            QDir().mkpath(out);
            writeBytes(out + QStringLiteral("/p.jpg"), "earlier output");
            start(process,
                  // The highest detection quality and the whole sphere
                  // make the run last well past the first second.
                  QStringList{QStringLiteral("-i"), t, QStringLiteral("-pA"), QStringLiteral("-pq"),
                              QStringLiteral("3"), QStringLiteral("-pR"), QStringLiteral("-pE"), QStringLiteral("-o"),
                              out + QStringLiteral("/p.jpg"), QStringLiteral("-x")} +
                      viewNames(),
                  false, false,
                  {{QStringLiteral("TMPDIR"), temp}, {QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder()}});
            ASSERT_TRUE(process.waitForStarted());
            QByteArray err;
            while (!held && process.state() == QProcess::Running) {
                err += process.readAllStandardError();
                if (c.progress ? err.contains(c.progress) : temporaryThere())
                    held = holdProcess(pid_t(process.processId()));
                else
                    process.waitForFinished(5);
            }
            ASSERT_TRUE(held) << "ended before the signal:\n" << (err + process.readAllStandardError()).toStdString();
            if (c.temporaryMade && !temporaryThere()) {
                held = false;
                process.kill();
                ASSERT_TRUE(process.waitForFinished(-1));
            }
        }
        const pid_t pid = pid_t(process.processId());
        ASSERT_EQ(::kill(pid, c.signal), 0);
        ASSERT_EQ(::kill(pid, SIGCONT), 0);
        ASSERT_TRUE(process.waitForFinished(-1));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.exitCode);

        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("p.jpg")});
        EXPECT_EQ(bytesOf(out + QStringLiteral("/p.jpg")), QByteArray("earlier output"));
        // The temp folder keeps its own folder, and nothing in it: the
        // emptied folder of the work folders goes too.
        QStringList left;
        for (QDirIterator it(temp, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            left << it.next().mid(temp.size());
        left.sort();
        const QString base = QStringLiteral("/korvane-%1").arg(::getuid());
        EXPECT_EQ(left, QStringList{base});
    }
}

// A stored project whose alignment puts a view where its control points do
// not: rendering it from the command line fails with exit code 1 and the
// check's message naming that view, and writes nothing.
TEST_F(CommandLineProgram, AStoredProjectWithAViewOutOfPlaceFailsNamingIt)
{
    const QString good = t + QStringLiteral("/good.krv");
    storeRing(good);
    if (HasFatalFailure())
        return;
    auto& p = dynamic_cast<vdr::PanoramaMultiRow&>(*alignedRing->panorama);
    vdr::CameraGeometry& moved = p.images[2]->geometry;
    moved.yaw += 105.0;
    const QString broken = t + QStringLiteral("/broken.krv");
    storeRing(broken);
    moved.yaw -= 105.0;
    if (HasFatalFailure())
        return;
    const ProgramAnswer r = run({broken, QStringLiteral("-pR"), QStringLiteral("-o"), t + QStringLiteral("/x.jpg"),
                                 QStringLiteral("-x")});
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Error stitching panorama\nDie Bilder "))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("/view2.jpg "))) << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(t + QStringLiteral("/x.jpg")));
}

} // namespace
