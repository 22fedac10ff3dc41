// korvane_screenshots SAMPLES OUTPUT [--translation FILE.qm]: the pictures
// of the manuals. Starts the program as the program starts (offscreen, in
// the language of the environment's locale, with the translation files
// beside it), opens the sample photographs of tools/make-samples and aligns
// them through the command line's own path, then opens the windows the
// manual describes one after the other and writes each as a PNG file into
// OUTPUT. A dialog is grabbed once it runs modally and then closed with
// "Abbrechen"; a window that is not modal is grabbed as it shows. Then it
// renders the panorama with F5 and "Berechnen", grabs the windows of the
// rendered panorama (the exports, the poster print, the projections) and
// exports it twice as an interactive web page with a tour gallery into
// OUTPUT/web/, the second page being the one tools/make-screenshots shows
// in the browser. Every window is reached as a user reaches it: commands
// triggered, buttons clicked, tabs, list rows and keys pressed; message
// boxes are answered "Nein" (no page is shown in a browser).
// --translation installs one more translation file under the program's own,
// for a translation that is not yet built beside the program.

#include <cstdio>
#include <deque>
#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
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
#include "ui/Prompt.h"
#include "support/WhenModal.h"
#include "ui/tools/ToolboxDialog.h"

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

// The answers of the next dialogs, in the order they open: each gets the
// shown dialog and returns its result.
std::deque<std::function<int(QDialog&)>> answers;

int runDialog(QDialog& dialog)
{
    if (!answers.empty()) {
        const std::function<int(QDialog&)> answer = std::move(answers.front());
        answers.pop_front();
        dialog.show();
        settle(600);
        const int result = answer(dialog);
        dialog.hide();
        return result;
    }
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


// A click of the left mouse button at `at` in the widget, as the user
// clicks.
void clickAt(QWidget& widget, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
    settle(300);
}

void pressKey(QWidget& widget, int key)
{
    widget.setFocus(Qt::OtherFocusReason);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
    settle(200);
}

// A click on the tab of that page.
void clickTab(QTabWidget& tabs, QWidget* page)
{
    const int index = tabs.indexOf(page);
    if (index < 0) {
        std::fprintf(stderr, "korvane_screenshots: a view's tab is missing\n");
        ++failures;
        return;
    }
    clickAt(*tabs.tabBar(), tabs.tabBar()->tabRect(index).center());
}

// A click on the list's row, scrolled into sight first.
void clickRow(QListWidget& list, int row)
{
    QListWidgetItem* item = list.item(row);
    if (!item)
        return;
    list.scrollToItem(item);
    settle(100);
    clickAt(*list.viewport(), list.visualItemRect(item).center());
}

template <class Widget>
Widget* childNamed(QWidget& parent, const char* name)
{
    auto* child = parent.findChild<Widget*>(QLatin1String(name));
    if (!child) {
        std::fprintf(stderr, "korvane_screenshots: %s has no %s\n", parent.metaObject()->className(), name);
        ++failures;
    }
    return child;
}

// A command of a menu, triggered as the menu opens and its entry is chosen.
void chooseFromMenu(QMenu* menu, QAction* action)
{
    QMetaObject::invokeMethod(menu, "aboutToShow");
    action->trigger();
    QMetaObject::invokeMethod(menu, "aboutToHide");
    settle(300);
}

// The row of the web export's list of settings pages that reads `page`
// (its German name) in the interface's language, or -1.
int rowOf(QListWidget& list, const char* page)
{
    const QString text = QCoreApplication::translate("interactivesettingswidget", page);
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text() == text)
            return row;
    std::fprintf(stderr, "korvane_screenshots: the web export has no page %s\n", page);
    ++failures;
    return -1;
}

// The web export's settings pages the viewer documentation shows.
struct WebExportPage {
    const char* page;
    const char* picture;
};
const WebExportPage kWebExportPages[] = {
    {"Allgemein", "web-export"},         {"Größe und Qualität", "web-export-size"},
    {"Sichtfeld", "web-export-view"},    {"Bedienelemente", "web-export-controls"},
    {"Auto-Play", "web-export-autoplay"}, {"Tour-Galerie", "web-export-gallery"},
};

// The web viewer's library runs its dialogs and message boxes in loops of
// their own: once a modal window of that class shows (within 60 s), `act`
// gets it.
void whenModal(const char* className, std::function<void(QWidget&)> act)
{
    korvane::test::whenModalShows(className, std::move(act), [className] {
        std::fprintf(stderr, "korvane_screenshots: no %s showed\n", className);
        ++failures;
    });
}

// "Als interaktives Panorama/Zoom Bild speichern unter..." from the File
// menu: the tour gallery added with its thumbnails shown at the start, the
// settings pages grabbed when `pictures`, the page's name typed into the
// file dialog of the name's button, then Save; the question after the
// export (whether to show the page) answered "Nein". True when the page
// was written.
bool exportWebPage(Ui::KorvaneQTClass& ui, const QString& page, bool pictures)
{
    bool shown = false;
    whenModal("MainDlg", [&shown, page, pictures](QWidget& dialog) {
        shown = true;
        settle(600);
        auto* list = childNamed<QListWidget>(dialog, "catList");
        auto* name = childNamed<QAbstractButton>(dialog, "saveFileButton");
        auto* buttons = childNamed<QDialogButtonBox>(dialog, "buttonBox");
        if (!list || !name || !buttons || !buttons->button(QDialogButtonBox::Save)) {
            static_cast<QDialog&>(dialog).reject();
            return;
        }
        clickRow(*list, rowOf(*list, "Tour-Galerie"));
        if (auto* gallery = childNamed<QGroupBox>(dialog, "addGalleryBox"); gallery && !gallery->isChecked())
            pressKey(*gallery, Qt::Key_Space);
        if (auto* thumbnails = childNamed<QAbstractButton>(dialog, "galleryThumbsVisible");
            thumbnails && !thumbnails->isChecked())
            thumbnails->click();
        // The user types the page's path into the file dialog's name field.
        whenModal("QFileDialog", [page](QWidget& files) {
            settle(300);
            if (auto* field = childNamed<QLineEdit>(files, "fileNameEdit"))
                field->setText(page);
            static_cast<QDialog&>(files).accept();
        });
        name->click();
        settle(300);
        if (pictures)
            for (const WebExportPage& entry : kWebExportPages) {
                clickRow(*list, rowOf(*list, entry.page));
                settle(300);
                save(dialog, entry.picture);
            }
        whenModal("QMessageBox", [](QWidget& box) {
            auto& question = static_cast<QMessageBox&>(box);
            std::fprintf(stderr, "korvane_screenshots: message \"%s\"\n", question.text().toLocal8Bit().constData());
            if (QAbstractButton* no = question.button(QMessageBox::No))
                no->click();
            else
                question.reject();
        });
        buttons->button(QDialogButtonBox::Save)->click();
    });
    chooseFromMenu(ui.menuFile, ui.actionSaveAsFlash);
    settle(500);
    if (!shown || !QFileInfo::exists(page)) {
        std::fprintf(stderr, "korvane_screenshots: the web export did not write %s\n", page.toLocal8Bit().constData());
        ++failures;
        return false;
    }
    std::printf("%s\n", page.toLocal8Bit().constData());
    return true;
}

// The stage of the current document (-1: none).
int stage(vdr::KorvaneQT& window)
{
    vdr::MDIChildWin* current = window.currentDocumentWindow();
    return current && current->document() ? current->document()->state.stage : -1;
}

// Every message box answered "Nein" (or closed), its text on standard
// error: no question may stop the run, and no page is shown in a browser.
vdr::PromptAnswer answerNo(const vdr::PromptRequest& request)
{
    std::fprintf(stderr, "korvane_screenshots: message \"%s\"\n", request.text.toLocal8Bit().constData());
    vdr::PromptAnswer answer;
    if (request.buttons & QMessageBox::No)
        answer.button = QMessageBox::No;
    else if (request.buttons & QMessageBox::Cancel)
        answer.button = QMessageBox::Cancel;
    else if (request.buttons & QMessageBox::Ok)
        answer.button = QMessageBox::Ok;
    return answer;
}

// Closes the program without saving anything; `code` is the run's result.
int finish(vdr::KorvaneQT& window, int code)
{
    answers.clear();
    if (vdr::MDIChildWin* current = window.currentDocumentWindow())
        if (current->document())
            current->document()->state.modified = false;
    window.close();
    vdr::appShutdown();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 5 && qstrcmp(argv[3], "--translation") == 0)) {
        std::fprintf(stderr, "usage: korvane_screenshots SAMPLES OUTPUT [--translation FILE.qm]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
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
    vdr::setPromptHandler(answerNo);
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

    // The 3D view of the aligned preview, then back to the 2D view.
    if (vdr::MDIChildWin* current = window.currentDocumentWindow()) {
        clickTab(*current->ui->DisplayModeTab, current->ui->View3DTab);
        settle(2000);
        save(window, "view-3d");
        clickTab(*current->ui->DisplayModeTab, current->ui->View2DTab);
        settle(800);
    }

    captureModal("preferences", [&] { ui.actionPreferences->trigger(); });
    // The page that holds the blending and HDR defaults, which the manual shows apart.
    captureModal(
        "preferences-render", [&] { ui.actionPreferences->trigger(); },
        [](QWidget& modal) {
            if (auto* pages = modal.findChild<QListWidget*>(QStringLiteral("catList")))
                pages->setCurrentRow(3);
        });
    captureModal("control-points", [&] { ui.actionEditKeyPoints->trigger(); });
    captureModal("mask", [&] { ui.actionInputImageMask->trigger(); });

    ui.actionPresets->trigger();
    captureWindow("tools-presets", "vdr::ToolboxDialog");
    pressToolButton(QCoreApplication::translate("ToolboxDialog", "Abbrechen"));
    ui.actionHDRTonemapping->trigger();
    captureWindow("tools-hdr", "vdr::ToolboxDialog");
    pressToolButton(QCoreApplication::translate("ToolboxDialog", "Abbrechen"));

    // F5: the render panel; its "Berechnen" renders the panorama.
    ui.actionRender->trigger();
    captureWindow("render-panel", "vdr::ToolboxDialog");
    if (vdr::toolWindow && vdr::toolWindow->isVisible())
        vdr::toolWindow->OkButton->click();
    QElapsedTimer rendering;
    rendering.start();
    while (stage(window) < 12 && rendering.elapsed() < 180000)
        settle(200);
    if (stage(window) < 12) {
        std::fprintf(stderr, "korvane_screenshots: F5 and Berechnen rendered no panorama\n");
        return finish(window, 1);
    }
    settle(1500);
    save(window, "rendered");

    captureModal("save-as-image", [&] { chooseFromMenu(ui.menuFile, ui.actionSaveAsImage); });
    // The poster print on a printer to a PDF file, chosen under
    // "Einrichten..." in a first opening (a machine without printers has no
    // pages to show), then opened again for its picture.
    answers.push_back([](QDialog& dialog) {
        const QString pdf = outputFolder + QStringLiteral("/poster.pdf");
        answers.push_back([pdf](QDialog& setup) {
            if (auto* printers = childNamed<QComboBox>(setup, "printers"))
                pressKey(*printers, Qt::Key_End);
            if (auto* file = childNamed<QLineEdit>(setup, "filename"))
                file->setText(pdf);
            setup.accept();
            return setup.result();
        });
        if (auto* printerSetup = dialog.findChild<QAction*>(QStringLiteral("printerSetupAction")))
            printerSetup->trigger();
        else {
            std::fprintf(stderr, "korvane_screenshots: the poster print has no printerSetupAction\n");
            ++failures;
        }
        return int(QDialog::Rejected);
    });
    chooseFromMenu(ui.menuFile, ui.actionPrintPanorama);
    answers.clear();
    // The dialog keeps within the offscreen platform's small screen; the
    // manual shows it at the main window's size, as it opens on a screen
    // with room.
    captureModal("print-poster", [&] { chooseFromMenu(ui.menuFile, ui.actionPrintPanorama); },
                 [](QWidget& dialog) {
                     if (const QWidget* parent = dialog.parentWidget())
                         dialog.resize(parent->window()->size());
                     // The pages fitted to the larger preview, as its tool bar's button does.
                     settle(300);
                     if (auto* fit = dialog.findChild<QAction*>(QStringLiteral("pageSizeAction")))
                         fit->trigger();
                 });
    // The projections with the perspective view chosen and computed.
    captureModal("projections", [&] { ui.actionPerspectiveProjection->trigger(); }, [](QWidget& dialog) {
        if (auto* box = childNamed<QWidget>(dialog, "projectionBox"))
            pressKey(*box, Qt::Key_Down);
        if (auto* render = childNamed<QAbstractButton>(dialog, "renderButton"))
            render->click();
        settle(1500);
    });

    // The web page, twice, so that the second one's tour gallery shows both.
    const QString web = outputFolder + QStringLiteral("/web");
    QDir().mkpath(web);
    exportWebPage(ui, web + QStringLiteral("/panorama-1.html"), false);
    exportWebPage(ui, web + QStringLiteral("/panorama-2.html"), true);

    ui.actionBatchRenderer->trigger();
    captureWindow("batch", "vdr::BatchRenderDialog");
    // The user closes the batch window again.
    if (QWidget* batch = shownWindowOf("vdr::BatchRenderDialog"))
        batch->close();
    settle(300);
    captureModal("about", [&] { ui.actionAbout->trigger(); });

    return finish(window, failures ? 1 : 0);
}
