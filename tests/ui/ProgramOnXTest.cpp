// The program binary as a user starts it on an X server (the ui_xvfb
// case): a fresh settings folder without the update check and not
// maximised, the main window mapped at the default geometry of the screen
// with the project-type dialog over an empty panorama, a grab of the screen
// kept in test-results/screens/main-window.png, and the end by SIGTERM.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "GuiTestSupport.h"
#include "ui/KorvaneQT.h"

namespace {

// xwininfo's tree line of the first window whose name starts with `name`:
// its geometry "WxH+X+Y", empty while there is none.
QString mappedGeometry(const QString& name)
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!info.waitForFinished(5000))
        return {};
    const QString tree = QString::fromLocal8Bit(info.readAllStandardOutput());
    const QRegularExpression line(QStringLiteral("\"") + QRegularExpression::escape(name) +
                                  QStringLiteral("[^\"]*\":.*\\s(\\d+x\\d+\\+-?\\d+\\+-?\\d+)\\s"));
    const QRegularExpressionMatch match = line.match(tree);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString waitForWindow(const QString& name, QProcess& program)
{
    for (int i = 0; i < 100 && program.state() == QProcess::Running; ++i) {
        const QString geometry = mappedGeometry(name);
        if (!geometry.isEmpty())
            return geometry;
        QThread::msleep(100);
    }
    return {};
}

TEST(ProgramOnX, MapsTheMainWindowAtTheDefaultGeometryWithTheProjectTypeDialog)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    for (const char* tool : {"xwininfo", "import"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is missing (tools/install-deps.sh)";

    // The test process's own main window shows on the same server under the
    // same name: out of the way while the program runs.
    QWidget& own = korvane::test::guiMainWindow();
    own.hide();
    QApplication::processEvents();
    struct ShowAgain {
        QWidget& window;
        ~ShowAgain() { window.show(); }
    } showAgain {own};

    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    QDir root(user.path());
    for (const char* folder : {"home", "config/Vendrel/Korvane3", "data", "run", "tmp"})
        ASSERT_TRUE(root.mkpath(QLatin1String(folder)));
    QFile::setPermissions(root.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(root.filePath(QStringLiteral("config/Vendrel/Korvane3/Korvane.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Form]\nAutoUpdateCheck=0\nInitMax=0\n");
    ini.close();

    const QString binary = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(KORVANE_PROGRAM));
    if (QStringLiteral(KORVANE_PROGRAM).isEmpty() || !QFile::exists(binary))
        GTEST_SKIP() << "the program binary was not built";
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(binary, QStringList());
    ASSERT_TRUE(program.waitForStarted(5000));

    // The project-type dialog comes once the window has its geometry:
    // W/10, H/10, 4W/5 - W/10 and 4H/5 - H/10 of the 1280 x 1024 screen.
    EXPECT_FALSE(waitForWindow(QStringLiteral("Neues Projekt"), program).isEmpty());
    EXPECT_EQ(mappedGeometry(QStringLiteral("Korvane 4.2.6")), QStringLiteral("896x717+128+102"));
    EXPECT_FALSE(mappedGeometry(QStringLiteral("Korvane 4.2.6 - [Neues Panorama 1]")).isEmpty());
    QThread::msleep(300); // the last paint
    QDir().mkpath(QStringLiteral(KORVANE_TEST_RESULTS "/screens"));
    EXPECT_EQ(QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                           QStringLiteral(KORVANE_TEST_RESULTS "/screens/main-window.png")}),
              0);

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit); // ended by the signal
}

} // namespace
