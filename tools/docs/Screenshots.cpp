// korvane_screenshots SAMPLES OUTPUT [--translation FILE.qm]: the pictures
// of the manuals. Starts the program as the program starts (offscreen, in
// the language of the environment's locale, with the translation files
// beside it), opens the sample photographs of tools/make-samples and aligns
// them through the command line's own path, then opens the windows the
// manual describes one after the other and writes each as a PNG file into
// OUTPUT. A dialog is grabbed once it runs modally and then closed with
// "Abbrechen"; a window that is not modal is grabbed as it shows.
// --translation installs one more translation file under the program's own,
// for a translation that is not yet built beside the program.

#include <cstdio>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include "app/AppStartup.h"
#include "app/PanoApplication.h"
#include "io/ProjectDocument.h"
#include "ui/CommandLine.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"

namespace {

QString outputFolder;
int failures = 0;

// Lets layouts, previews and deferred paints settle.
void settle(int milliseconds = 400)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void save(QWidget& widget, const char* name)
{
    const QImage image = widget.grab().toImage();
    const QString path = outputFolder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "korvane_screenshots: could not write %s\n", path.toLocal8Bit().constData());
        ++failures;
        return;
    }
    std::printf("%s (%d x %d)\n", path.toLocal8Bit().constData(), image.width(), image.height());
}

// The dialogs run through the program's modal runner: the one a capture
// waits for is shown, grabbed and cancelled; any other (the start's
// questions) is cancelled unseen.
const char* armedName = nullptr;
std::function<void(QWidget&)> armedPrepare;
bool armedSeen = false;

int runDialog(QDialog& dialog)
{
    if (!armedName)
        return QDialog::Rejected;
    const char* name = armedName;
    armedName = nullptr;
    armedSeen = true;
    dialog.show();
    settle(600);
    if (armedPrepare) {
        armedPrepare(dialog);
        settle(300);
    }
    save(dialog, name);
    dialog.hide();
    return QDialog::Rejected;
}

// Triggers the command, waits for the modal window it opens, grabs it and
// closes it. `prepare` may arrange the window first (a page chosen).
void captureModal(const char* name, const std::function<void()>& trigger,
                  const std::function<void(QWidget&)>& prepare = {})
{
    armedName = name;
    armedPrepare = prepare;
    armedSeen = false;
    bool seen = false;
    QTimer timer;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || armedSeen)
            return;
        timer.stop();
        seen = true;
        settle(600);
        if (prepare) {
            prepare(*modal);
            settle(300);
        }
        save(*modal, name);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer.start();
    trigger();
    timer.stop();
    seen = seen || armedSeen;
    armedName = nullptr;
    settle(300);
    if (!seen) {
        std::fprintf(stderr, "korvane_screenshots: %s opened no modal window\n", name);
        ++failures;
    }
}

// The top-level window of the class that is showing, if any.
QWidget* shownWindowOf(const char* className)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->inherits(className))
            return widget;
    return nullptr;
}

void captureWindow(const char* name, const char* className)
{
    settle();
    if (QWidget* window = shownWindowOf(className))
        save(*window, name);
    else {
        std::fprintf(stderr, "korvane_screenshots: no %s shows for %s\n", className, name);
        ++failures;
    }
}

// Presses the tool window's button of that text ("Ok", "Abbrechen").
void pressToolButton(const QString& text)
{
    QWidget* tools = shownWindowOf("vdr::ToolboxDialog");
    if (!tools)
        return;
    for (QAbstractButton* button : tools->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text() == text) {
            button->click();
            settle(500);
            return;
        }
    std::fprintf(stderr, "korvane_screenshots: the tool window has no button %s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 5 && qstrcmp(argv[3], "--translation") == 0)) {
        std::fprintf(stderr, "usage: korvane_screenshots SAMPLES OUTPUT [--translation FILE.qm]\n");
        return 2;
    }
    vdr::appPrepare();
    vdr::PanoApplication application(argc, argv);
    outputFolder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outputFolder);
    // Installed first, it answers only what the program's own file leaves.
    QTranslator extra;
    if (argc == 5) {
        if (!extra.load(QString::fromLocal8Bit(argv[4]))) {
            std::fprintf(stderr, "korvane_screenshots: cannot read %s\n", argv[4]);
            return 1;
        }
        QCoreApplication::installTranslator(&extra);
    }
    vdr::setModalRunner(runDialog);
    vdr::KorvaneQT& window = vdr::appStartup(application);
    window.updateCheckProbe = [](bool, int, int, bool) { return true; };
    window.resize(1180, 760);

    QStringList arguments {QCoreApplication::applicationFilePath(), QStringLiteral("-pA")};
    const QDir samples(QString::fromLocal8Bit(argv[1]));
    for (const QString& name : samples.entryList({QStringLiteral("sample-*.jpg")}, QDir::Files, QDir::Name))
        arguments << samples.absoluteFilePath(name);
    if (arguments.size() < 4) {
        std::fprintf(stderr, "korvane_screenshots: no sample-*.jpg in %s (tools/make-samples)\n", argv[1]);
        return 1;
    }

    // The start window, before anything is loaded.
    vdr::postStartupContinuation(window);
    settle(800);
    save(window, "start");

    bool failed = false;
    {
        vdr::UnattendedRun unattended;
        vdr::runCommandLine(arguments, &failed);
    }
    if (failed) {
        std::fprintf(stderr, "korvane_screenshots: the samples did not load or align\n");
        return 1;
    }
    window.resize(1180, 760);
    settle(1500);
    save(window, "main-window");

    Ui::KorvaneQTClass& ui = *window.ui;
    ui.actionImgManage2->trigger();
    settle(800);
    save(window, "image-manager");
    ui.actionImgManage2->trigger();
    settle(500);

    captureModal("preferences", [&] { ui.actionPreferences->trigger(); });
    captureModal("control-points", [&] { ui.actionEditKeyPoints->trigger(); });
    captureModal("mask", [&] { ui.actionInputImageMask->trigger(); });

    ui.actionPresets->trigger();
    captureWindow("tools-presets", "vdr::ToolboxDialog");
    pressToolButton(QCoreApplication::translate("ToolboxDialog", "Abbrechen"));
    ui.actionHDRTonemapping->trigger();
    captureWindow("tools-hdr", "vdr::ToolboxDialog");
    pressToolButton(QCoreApplication::translate("ToolboxDialog", "Abbrechen"));
    ui.actionBatchRenderer->trigger();
    captureWindow("batch", "vdr::BatchRenderDialog");
    captureModal("about", [&] { ui.actionAbout->trigger(); });

    // Nothing is saved on the way out.
    if (vdr::MDIChildWin* current = window.currentDocumentWindow())
        if (current->document())
            current->document()->state.modified = false;
    window.close();
    vdr::appShutdown();
    return failures ? 1 : 0;
}
