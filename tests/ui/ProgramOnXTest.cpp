// The program binary as a user starts it on an X server (the ui_xvfb
// case): a fresh settings folder without the update check and not
// maximised; without arguments the main window mapped at the default
// geometry of the screen with the project-type dialog over an empty
// panorama, with a project its document on the 2D view; grabs of the
// screen kept in test-results/screens, and the end by SIGTERM (exit code
// 143, nothing left in the temp folder).

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "GuiTestSupport.h"
#include "ui/KorvaneQT.h"

namespace {

// xwininfo's tree of every window, empty when it fails.
QString windowTree()
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!info.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(info.readAllStandardOutput());
}

// xwininfo's tree line of the first window whose name starts with `name`:
// its geometry "WxH+X+Y", empty while there is none.
QString mappedGeometry(const QString& name)
{
    const QString tree = windowTree();
    const QRegularExpression line(QStringLiteral("\"") + QRegularExpression::escape(name) +
                                  QStringLiteral("[^\"]*\":.*\\s(\\d+x\\d+\\+-?\\d+\\+-?\\d+)\\s"));
    const QRegularExpressionMatch match = line.match(tree);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The geometries of every window named exactly `name`.
QStringList exactGeometries(const QString& name)
{
    const QString tree = windowTree();
    const QRegularExpression line(QStringLiteral("\"") + QRegularExpression::escape(name) +
                                  QStringLiteral("\":.*\\s(\\d+x\\d+\\+-?\\d+\\+-?\\d+)\\s"));
    QStringList found;
    for (QRegularExpressionMatchIterator it = line.globalMatch(tree); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// Up to 30 s, as for the first window: a loaded machine maps windows late.
QString waitForWindow(const QString& name, QProcess& program)
{
    for (int i = 0; i < 300 && program.state() == QProcess::Running; ++i) {
        const QString geometry = mappedGeometry(name);
        if (!geometry.isEmpty())
            return geometry;
        QThread::msleep(100);
    }
    return {};
}

// A fresh user for the program (without the update check, not maximised,
// with further `form` settings) and the program started in it with
// `arguments` at `dpi`; skipped (false) where the
// X server, a tool or the binary is missing. The test process's own main
// window, which shows on the same server under the same name, is hidden
// until `restore` goes.
struct ProgramRun {
    QTemporaryDir user;
    QProcess program;
    struct ShowAgain {
        QWidget* window = nullptr;
        ~ShowAgain()
        {
            if (window)
                window->show();
        }
    } restore;

    static QString binary()
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(KORVANE_PROGRAM));
    }

    // An empty string when the program can run here, else why not.
    static QString unavailable()
    {
        if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
            return QStringLiteral("needs an X server: the ui_xvfb case runs it");
        for (const char* tool : {"xwininfo", "import"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QLatin1String(tool) + QStringLiteral(" is missing (tools/install-deps.sh)");
        if (QStringLiteral(KORVANE_PROGRAM).isEmpty() || !QFile::exists(binary()))
            return QStringLiteral("the program binary was not built");
        return {};
    }

    // An empty string when it runs, else why not.
    QString start(const QStringList& arguments, const QByteArray& form = {}, const QString& dpi = QStringLiteral("96"))
    {
        if (const QString why = unavailable(); !why.isEmpty())
            return why;
        QWidget& own = korvane::test::guiMainWindow();
        own.hide();
        restore.window = &own;
        QApplication::processEvents();

        if (!user.isValid())
            return QStringLiteral("no temporary folder");
        QDir root(user.path());
        for (const char* folder : {"home", "config/Vendrel/Korvane3", "data", "run", "tmp"})
            root.mkpath(QLatin1String(folder));
        QFile::setPermissions(root.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile ini(root.filePath(QStringLiteral("config/Vendrel/Korvane3/Korvane.INI")));
        if (!ini.open(QIODevice::WriteOnly))
            return QStringLiteral("no settings file");
        ini.write("[Form]\nAutoUpdateCheck=0\nInitMax=0\n" + form);
        ini.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_FONT_DPI"), dpi);
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(binary(), arguments);
        return program.waitForStarted(5000) ? QString() : QStringLiteral("the program did not start");
    }

    void grabScreen(const QString& name)
    {
        QThread::msleep(300); // the last paint
        QDir().mkpath(QStringLiteral(KORVANE_TEST_RESULTS "/screens"));
        EXPECT_EQ(QProcess::execute(QStringLiteral("import"),
                                    {QStringLiteral("-window"), QStringLiteral("root"),
                                     QStringLiteral(KORVANE_TEST_RESULTS "/screens/") + name}),
                  0);
    }

    // Ended by SIGTERM, the program takes its work folder, and the emptied
    // folder of the work folders, with it and ends with 128 + 15.
    void stop()
    {
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 143);
        const QString temp = QDir(user.path()).filePath(QStringLiteral("tmp"));
        QStringList left;
        for (QDirIterator it(temp, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            left << it.next().mid(temp.size());
        left.sort();
        const QString base = QStringLiteral("/korvane-%1").arg(::getuid());
        EXPECT_EQ(left, QStringList{base});
    }
};

TEST(ProgramOnX, MapsTheMainWindowAtTheDefaultGeometryWithTheProjectTypeDialog)
{
    ProgramRun run;
    const QString skip = run.start({});
    if (!skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();

    // The project-type dialog, titled with the product name and version,
    // 398 pixels wide, comes once the window has its geometry: W/10, H/10,
    // 4W/5 - W/10 and 4H/5 - H/10 of the 1280 x 1024 screen.
    QStringList windows;
    // Up to 30 s: a loaded machine starts the program slowly.
    for (int i = 0; i < 300 && run.program.state() == QProcess::Running; ++i) {
        windows = exactGeometries(QStringLiteral("Korvane 4.2.6")).filter(QRegularExpression(QStringLiteral("^398x")));
        if (!windows.isEmpty())
            break;
        QThread::msleep(100);
    }
    EXPECT_EQ(windows.size(), 1);
    EXPECT_EQ(mappedGeometry(QStringLiteral("Korvane 4.2.6 - [")), QStringLiteral("896x717+128+102"));
    EXPECT_FALSE(mappedGeometry(QStringLiteral("Korvane 4.2.6 - [Neues Panorama 1]")).isEmpty());
    run.grabScreen(QStringLiteral("main-window.png"));
    run.stop();
}

// The stored geometry and the default one are in screen pixels: at 144 dpi
// the window maps there as at 96, only its widgets scaled, and so never
// larger than the screen nor larger at every start. Its width may grow to
// its tool bars' minimum, the same as this process's own window has.
TEST(ProgramOnX, MapsTheMainWindowAtItsGeometryAlsoAt144Dpi)
{
    const struct {
        QByteArray form;
        QRect geometry;
    } cases[] = {
        {{}, {128, 102, 896, 717}},
        {"Left=100\nTop=80\nWidth=900\nHeight=600\n", {100, 80, 900, 600}},
    };
    const int minimumWidth = korvane::test::guiMainWindow().minimumWidth();
    const QRegularExpression parts(QStringLiteral("^(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)$"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        ProgramRun run;
        const QString skip = run.start({}, c.form, QStringLiteral("144"));
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        const QString mapped = waitForWindow(QStringLiteral("Korvane 4.2.6 - ["), run.program);
        const QRegularExpressionMatch match = parts.match(mapped);
        ASSERT_TRUE(match.hasMatch()) << mapped.toStdString();
        EXPECT_EQ(QPoint(match.captured(3).toInt(), match.captured(4).toInt()), c.geometry.topLeft());
        EXPECT_EQ(match.captured(2).toInt(), c.geometry.height());
        EXPECT_GE(match.captured(1).toInt(), c.geometry.width());
        EXPECT_LE(match.captured(1).toInt(), std::max(c.geometry.width(), minimumWidth));
        run.stop();
    }
}

TEST(ProgramOnX, OpensTheProjectItIsGivenOnItsTwoDView)
{
    // Where the program cannot run the case ends before the demo project is
    // written: its writer aligns and renders, a long wait under the
    // sanitizers.
    if (const QString skip = ProgramRun::unavailable(); !skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();
    // The demo project, written by its fixture program beside this one.
    QTemporaryDir demo;
    ASSERT_TRUE(demo.isValid());
    const QString writer = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korvane_demo_project"));
    if (!QFile::exists(writer))
        GTEST_SKIP() << "the demo project's writer was not built";
    ASSERT_EQ(QProcess::execute(writer, {demo.path()}), 0);
    const QString project = QDir(demo.path()).filePath(QStringLiteral("demo.krv"));
    ASSERT_TRUE(QFile::exists(project));

    ProgramRun run;
    const QString skip = run.start({project});
    if (!skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();
    // The aligned multi-row project opens on the 2D tab: its path, then the
    // tab's text, as the document's title.
    const QString title = QStringLiteral("Korvane 4.2.6 - [") + project + QStringLiteral(" <");
    EXPECT_FALSE(waitForWindow(title, run.program).isEmpty());
    EXPECT_FALSE(mappedGeometry(QStringLiteral("Korvane 4.2.6")).isEmpty());
    EXPECT_TRUE(exactGeometries(QStringLiteral("Korvane 4.2.6")).filter(QRegularExpression(QStringLiteral("^398x"))).isEmpty())
        << "no chooser";
    EXPECT_TRUE(mappedGeometry(QStringLiteral("Korvane 4.2.6 - [Neues Panorama")).isEmpty());
    run.grabScreen(QStringLiteral("demo-project.png"));
    run.stop();
}

} // namespace
