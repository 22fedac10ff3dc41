// Every action of the main window fired as a user fires it: from its menu
// (the menu's rules run first, as when it opens), through its shortcut on
// the focused window, and through its tool-bar button; each must leave the
// trace of the command it stands for (a dialog run, a question, a file
// dialog, a window shown or closed, a check or a mode changed). An action
// of the window without a row in the table fails the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QDesktopServices>
#include <QUrl>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "GuiTestSupport.h"
#include "ProgramLanguage.h"
#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "io/DocumentModeController.h"
#include "panorama/InputImage.h"
#include "ui/CommandSteps.h"
#include "ui/ModalRun.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/ProbeCalls.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/dialogs/SizeDialog.h"
#include "ui/export/WebExport.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/platform/FileDialogHost.h"
#include "ui/poster/PrintPosterDialog.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "ui/tools/ToolboxDialog.h"
#include "view/ViewState.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::finishFolding;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;

// How a row's document looks: its kind, images and stage.
struct Setup {
    int32_t kind = vdr::kPanoramaMultiRow;
    int images = 3;
    int32_t stage = 1;
    // The images in selection mode with the middle one selected and
    // current.
    bool selecting = false;
    // The flat view shown.
    bool flatView = false;
};

struct ActionRow {
    const char* name;
    Setup setup;
    // A part of the trace the command leaves (see Trace::text).
    const char* trace;
    // Runs after the document opened, before the menu's rules.
    void (*prepare)() = nullptr;
};

void whiteWorkArea()
{
    vdr::appSettings.form.workSpaceProfile = 0;
}

void blackWorkArea()
{
    vdr::appSettings.form.workSpaceProfile = 2;
}

void zoomedIn()
{
    guiMainWindow().currentDocumentWindow()->viewState->zoomStep = 3;
}

void blendedPreview()
{
    guiMainWindow().ui->previewBlendedImageLinear->setChecked(true);
}

void everyImageSelected()
{
    for (vdr::InputImage* image : guiMainWindow().currentDocumentWindow()->panorama()->images)
        image->selected = true;
}

void hdrDocument()
{
    guiMainWindow().currentDocumentWindow()->document()->options.hdrMode = 2;
}

constexpr Setup kLoaded{vdr::kPanoramaMultiRow, 3, 1};
constexpr Setup kEmpty{vdr::kPanoramaMultiRow, 0, 0};
constexpr Setup kAligned{vdr::kPanoramaMultiRow, 3, 9};
constexpr Setup kAlignedFlat{vdr::kPanoramaMultiRow, 3, 9, false, true};
constexpr Setup kRendered{vdr::kPanoramaMultiRow, 3, 12};
constexpr Setup kRenderedFlat{vdr::kPanoramaMultiRow, 3, 12, false, true};
constexpr Setup kSingleRow{vdr::kPanoramaSingleRow, 3, 1};
constexpr Setup kSingleRowAligned{vdr::kPanoramaSingleRow, 3, 9};
constexpr Setup kSelecting{vdr::kPanoramaSingleRow, 3, 1, true};

// Every action the main window holds, by object name. The trace names
// what the command's member leaves behind; "disabled": the menu's rules
// keep it from the user in this setup. The rows with an empty trace need a
// rendered or saved panorama to leave one (the main road's journey fires
// them on one).
const ActionRow kRows[] = {
    {"actionAbout", kLoaded, "modal vdr::AboutDialog"},
    {"actionBatchRenderer", kLoaded, "shows vdr::BatchRenderDialog"},
    {"actionCheckForUpdates", kLoaded, "call checkForUpdates (true"},
    {"actionCloseProject", kLoaded, "documents"},
    {"actionDeselectAll", kSelecting, "selected 1 -> 0"},
    {"actionDesignDark", kLoaded, "unchecks actionDesignDark"},
    {"actionDesignLight", kLoaded, "design light"},
    {"actionDesignMode", kLoaded, "design"},
    {"actionEditBlendings", kSingleRowAligned, "mode 0 -> 11"},
    {"actionEditDetails", kSingleRowAligned, "mode 0 -> 10"},
    {"actionEditExposure", kAligned, "mode 0 -> 4"},
    {"actionEditFocal", kLoaded, "shows vdr::ToolboxDialog; mode 0 -> 2"},
    {"actionEditImgAlignment", kSingleRowAligned, "mode 0 -> 3"},
    {"actionEditKeyPoints", kAligned, "modal vdr::KeypointEditorDialog"},
    {"actionEditMRHorizon", kAligned, "mode 0 -> 7"},
    {"actionEditMask", kAligned, "modal vdr::MaskDialog"},
    {"actionExportMultipageTIFF", kRendered, "file dialog \"Bilder in einem Multipage-TIFF speichern...\""},
    {"actionExportTIFFSeries", kRendered, "file dialog \"Bilder in nummerierter Folge von TIFFs speichern...\""},
    {"actionGeotag", kAligned, "modal vdr::LocationDialog"},
    {"actionHDRTonemapping", kAligned, "mode 0 -> 12"},
    {"actionHotspots", kRendered, "mode 0 -> 6"},
    {"actionImageCrop", kSelecting, "mode 1 -> 9"},
    {"actionImageProperties", kSelecting, "modal vdr::PicInfoDialog"},
    {"actionImgManage", kLoaded, "image manager 0 -> 1"},
    {"actionImgManage2", kLoaded, "image manager 0 -> 1"},
    {"actionImgPanoInfo", kSelecting, "modal vdr::PicInfoDialog"},
    {"actionImgSelectAll", kSelecting, "selected 1 -> 3"},
    {"actionImportImages", kLoaded, "file dialog \"Bilder importieren...\""},
    {"actionImportImages2", kLoaded, "file dialog \"Bilder importieren...\""},
    {"actionImportPanoImage", kEmpty, "file dialog \"Panoramabild importieren...\""},
    {"actionInputImageMask", kSelecting, "modal vdr::MaskDialog"},
    {"actionInsertGraphics", kAligned, "mode 0 -> 8"},
    {"actionMoveLeft", kSelecting, "order changed"},
    {"actionMoveRight", kSelecting, "order changed"},
    {"actionNewProject", kLoaded, "modal vdr::ProjectTypeDialog"},
    {"actionOpenContainingFolder", kSelecting, ""},
    // The manuals lie beside the program, not beside the tests: the command
    // names the file it looked for.
    {"actionOpenManual", kLoaded, "Das Handbuch wurde nicht gefunden"},
    {"actionOpenProject", kLoaded, "file dialog \"Panorama-Projekt öffnen...\""},
    {"actionOpenViewerDocu", kLoaded, "Die Dokumentation des Korvane Viewers wurde nicht gefunden"},
    {"actionOverview", kAlignedFlat, ""},
    {"actionPanoProps", kAligned, "modal vdr::PanoInfoDialog"},
    {"actionPerspectiveProjection", kRendered, ""},
    {"actionPostProcessingBasics", kRendered, "mode 0 -> 13"},
    {"actionPostProcessingColors", kRendered, "mode 0 -> 13"},
    {"actionPostProcessingCurves", kRendered, "mode 0 -> 13"},
    {"actionPostProcessingTonemap", kRendered, "mode 0 -> 13", hdrDocument},
    {"actionPreferences", kLoaded, "modal vdr::PrefsDialog"},
    {"actionPresets", kLoaded, "shows vdr::ToolboxDialog; mode 0 -> 2"},
    // The test user has no printer: printing to a PDF file stays open.
    {"actionPrintPanorama", kRendered, ""},
    {"actionQuit", kLoaded, "close"},
    {"actionRemoveSelectedImages", kSelecting, "order changed"},
    {"actionRender", kAligned, "shows vdr::ToolboxDialog; tab 0 -> 1; mode 0 -> 5"},
    {"actionReplaceImages", kSelecting, "file dialog \"1 Bild ersetzen...\""},
    {"actionResetPano", kAligned, "stage 9 -> 1"},
    {"actionRestoreOriginals", kSingleRow, "modified 0 -> 1"},
    {"actionReverseOrder", kSelecting, "order changed", everyImageSelected},
    {"actionRotate180", kSelecting, "modified 0 -> 1"},
    {"actionRotate270", kSelecting, "modified 0 -> 1"},
    {"actionRotate90", kSelecting, "modified 0 -> 1"},
    {"actionRotateArb", kSelecting, "modal vdr::RotateDialog"},
    {"actionSaveAsFlash", kRendered, ""},
    {"actionSaveAsImage", kRendered, ""},
    {"actionSaveProject", kLoaded, "call saveProject (Reise)"},
    {"actionSaveProjectAs", kLoaded, "modal QFileDialog"},
    {"actionScalePano", kRendered, ""},
    {"actionSelectedAllBracketed", kSelecting, "disabled"} /* no bracketed sets */,
    {"actionShowGrid", kAlignedFlat, "checks actionShowGrid"},
    {"actionShowHotspots", kRenderedFlat, "disabled"} /* no hotspots */,
    {"actionShowImgNumbers", kLoaded, "checks actionShowImgNumbers"},
    {"actionStitch360", kSingleRow, "prompt \"Keine Vorgaben für Brennweite und Horizont eingestellt!"},
    {"actionStitchPartial", kLoaded, "prompt \"Keine Vorgaben für die Brennweite eingestellt!"},
    {"actionWABlack", kLoaded, "checks actionWABlack"},
    {"actionWADarkGray", kLoaded, "checks actionWADarkGray", whiteWorkArea},
    {"actionWAWhite", kLoaded, "checks actionWAWhite", blackWorkArea},
    {"actionZoomIn", kAlignedFlat, "zoom 0 -> -1"},
    {"actionZoomOriginal", kAlignedFlat, "zoom 3 -> 0", zoomedIn},
    {"actionZoomOut", kAlignedFlat, "zoom 0 -> 1"},
    {"action_exportPSDLayers", kRendered, "file dialog \"Bilder in Ebenen speichern...\""},
    {"previewBlendedImageLinear", kAlignedFlat, "checks previewBlendedImageLinear"},
    {"previewBlendedImagesMB", kAlignedFlat, "checks previewBlendedImagesMB", blendedPreview},
    {"previewNonBlendedImages", kAlignedFlat, "checks previewNonBlendedImages"},
    {"windowCascadeAction", kLoaded, "maximized 1 -> 0"},
    {"windowMinimizeAction", kLoaded, ""},
    {"windowTileAction", kLoaded, "maximized 1 -> 0"},
};

// While set, every window a fired command shows (a modal run, a file
// dialog, a window shown beside the main window) is handed to it as shown.
std::function<void(QWidget&)> lookAtWindow;

// What firing an action left behind, as one line.
class Trace : public QObject {
    Q_OBJECT
public:
    explicit Trace(vdr::KorvaneQT& window) : window_(window)
    {
        window_.installEventFilter(this);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                shownBefore_.insert(widget);
        for (QAction* action : window_.findChildren<QAction*>())
            checkedBefore_[action] = action->isChecked();
        windowsBefore_ = window_.mdiArea->subWindowList().size();
        darkBefore_ = vdr::appSettings.form.winDarkMode4;
        workAreaBefore_ = vdr::appSettings.form.workSpaceProfile;
        vdr::MDIChildWin* current = window_.currentDocumentWindow();
        document_ = current;
        if (current) {
            before_ = of(*current);
            minimizedBefore_ = current->isMinimized();
        }
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
        vdr::setFileDialogTestHook([this](vdr::FileDialogHost& dialog) {
            parts_ << QStringLiteral("file dialog \"%1\"").arg(dialog.widget()->windowTitle());
            if (lookAtWindow)
                lookAtWindow(*dialog.widget());
        });
    }
    ~Trace() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        vdr::setFileDialogTestHook({});
        window_.removeEventFilter(this);
    }

    // What the desktop's file opener is asked for.
    Q_INVOKABLE void openUrl(const QUrl& url) { parts_ << QStringLiteral("opens ") + url.fileName(); }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The quit command closes the main window: the close is seen and
        // kept from the window the other cases need.
        if (object == &window_ && event->type() == QEvent::Close) {
            parts_ << QStringLiteral("close");
            event->ignore();
            return true;
        }
        return false;
    }

    QString text()
    {
        QStringList parts = parts_;
        for (const QString& run : guiRecorder().modalRuns)
            parts << QStringLiteral("modal ") + run;
        for (const vdr::PromptRequest& prompt : guiRecorder().prompts)
            parts << QStringLiteral("prompt \"%1\"").arg(prompt.text.left(60));
        for (const QString& call : korvane::test::callsWithout(korvane::test::probeCalls, "updateWorkflowPanel"))
            parts << QStringLiteral("call ") + call;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && !shownBefore_.contains(widget) && !qobject_cast<QMenu*>(widget))
                parts << QStringLiteral("shows ") + QString::fromLatin1(widget->metaObject()->className());
        for (QAction* action : window_.findChildren<QAction*>()) {
            const auto before = checkedBefore_.find(action);
            if (before != checkedBefore_.end() && before->second != action->isChecked() &&
                !action->objectName().isEmpty())
                parts << QStringLiteral("%1 %2").arg(action->isChecked() ? "checks" : "unchecks", action->objectName());
        }
        const int windows = window_.mdiArea->subWindowList().size();
        if (windows != windowsBefore_)
            parts << QStringLiteral("documents %1 -> %2").arg(windowsBefore_).arg(windows);
        if (vdr::appSettings.form.winDarkMode4 != darkBefore_)
            parts << QStringLiteral("design %1").arg(darkBefore_ ? "light" : "dark");
        if (vdr::appSettings.form.workSpaceProfile != workAreaBefore_)
            parts << QStringLiteral("work area %1 -> %2").arg(workAreaBefore_).arg(vdr::appSettings.form.workSpaceProfile);
        if (document_) {
            const DocumentFacts after = of(*document_);
            const auto change = [&parts](const char* what, int a, int b) {
                if (a != b)
                    parts << QStringLiteral("%1 %2 -> %3").arg(QLatin1String(what)).arg(a).arg(b);
            };
            change("tab", before_.tab, after.tab);
            change("mode", before_.mode, after.mode);
            change("stage", before_.stage, after.stage);
            change("selected", before_.selected, after.selected);
            change("zoom", before_.zoom, after.zoom);
            change("image manager", before_.imageManager, after.imageManager);
            change("modified", before_.modified, after.modified);
            if (before_.order != after.order)
                parts << QStringLiteral("order changed");
            change("maximized", before_.maximized, after.maximized);
            if (document_->isMinimized() != minimizedBefore_)
                parts << QStringLiteral("minimized");
        }
        return parts.join(QStringLiteral("; "));
    }

    // The windows the command opened beside the main window, as shown.
    void lookAtShown()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && !shownBefore_.contains(widget) && !qobject_cast<QMenu*>(widget))
                lookAtWindow(*widget);
    }

    // The windows the command opened, hidden again; one that goes when
    // closed (the batch window) is closed, as its user would close it, so
    // that no hidden copy stays among the main window's children.
    void hideShown()
    {
        // A tool panel the command opened is left with its Cancel, as its
        // user leaves it: hidden alone it would stay in its tool for the
        // cases after.
        if (vdr::toolWindow && !shownBefore_.contains(vdr::toolWindow))
            vdr::cancelOpenTool();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && !shownBefore_.contains(widget)) {
                if (widget->testAttribute(Qt::WA_DeleteOnClose))
                    widget->close();
                else
                    widget->hide();
            }
    }

private:
    struct DocumentFacts {
        int tab = -1, mode = 0, stage = 0, selected = 0, zoom = 0, imageManager = 0, modified = 0, maximized = 0;
        std::vector<const void*> order;
    };
    static DocumentFacts of(vdr::MDIChildWin& window)
    {
        DocumentFacts f;
        f.tab = window.ui->DisplayModeTab->currentIndex();
        f.mode = window.toolMode;
        f.stage = window.document()->state.stage;
        f.modified = window.document()->state.modified;
        f.imageManager = window.imageManager != nullptr;
        f.maximized = window.isMaximized();
        if (window.viewState)
            f.zoom = window.viewState->zoomStep;
        if (const vdr::DocumentModeController* c = window.modeController())
            f.selected = c->selectedImageCount();
        if (vdr::PanoramaBase* pano = window.panorama())
            for (const vdr::InputImage* image : pano->images)
                f.order.push_back(image);
        return f;
    }

    vdr::KorvaneQT& window_;
    QStringList parts_;
    QSet<QWidget*> shownBefore_;
    std::map<QAction*, bool> checkedBefore_;
    int windowsBefore_ = 0;
    bool darkBefore_ = false;
    int workAreaBefore_ = 0;
    QPointer<vdr::MDIChildWin> document_;
    DocumentFacts before_;
    bool minimizedBefore_ = false;
};

enum class Fire { menu, shortcut, button };

const char* fireName(Fire how)
{
    switch (how) {
    case Fire::menu:
        return "menu";
    case Fire::shortcut:
        return "shortcut";
    default:
        return "button";
    }
}

// The menus an action sits in, the innermost first.
std::vector<QMenu*> menusOf(QAction* action)
{
    std::vector<QMenu*> menus;
    for (QWidget* widget : action->associatedWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            for (QMenu* m = menu; m; m = qobject_cast<QMenu*>(m->parentWidget()))
                if (std::find(menus.begin(), menus.end(), m) == menus.end())
                    menus.push_back(m);
        }
    return menus;
}

// The tool button that shows the action in a tool bar, or null.
QToolButton* buttonOf(vdr::KorvaneQT& window, QAction* action)
{
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            if (button->isVisibleTo(&window))
                return button;
    return nullptr;
}

class ActionTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        vdr::KorvaneQT& w = guiMainWindow();
        guiRecorder().clear();
        korvane::test::probeCalls.clear();
        saved_ = vdr::appSettings;
        // The commands need no colour-managed screen: the document windows'
        // paints skip the monitor's transform, which would cost most of the
        // table's time (the views' paint tests run it).
        savedDisplay_ = vdr::displayColorManagementEnabled.exchange(false);
        // A lower main window: its maximized documents paint fewer rows,
        // and its width keeps every tool-bar button shown.
        savedSize_ = w.size();
        w.resize(w.width(), 420);
        // The workflow panel runs as in the program: it enables the tool-bar
        // and view entries the menus' rules leave alone.
        panelProbe_ = std::exchange(w.workflowPanelProbe, nullptr);
        w.alignmentProbe = [](vdr::PanoramaMultiRow&, bool) { korvane::test::recordProbeCall(QStringLiteral("align")); };
        w.metadataProbe = [](vdr::PanoramaMultiRow&) { return false; };
        w.stitchProbe = [](vdr::singlerow::PanoramaSingleRow&, bool full360) {
            korvane::test::recordProbeCall(full360 ? QStringLiteral("stitch 360") : QStringLiteral("stitch"));
            return true;
        };
    }
    void TearDown() override
    {
        vdr::KorvaneQT& w = guiMainWindow();
        w.alignmentProbe = nullptr;
        w.metadataProbe = nullptr;
        w.stitchProbe = nullptr;
        documents_.closeAll();
        w.workflowPanelProbe = panelProbe_;
        w.endBusy(true);
        w.resize(savedSize_);
        vdr::appSettings = saved_;
        vdr::displayColorManagementEnabled.store(savedDisplay_);
        guiRecorder().clear();
        korvane::test::probeCalls.clear();
    }

    // Fires the action in the document of the setup and returns its trace;
    // empty with a failure when the user could not fire it that way.
    QString fire(const ActionRow& row, QAction* action, Fire how)
    {
        vdr::KorvaneQT& w = guiMainWindow();
        vdr::MDIChildWin& document = documents_.open(row.setup.kind, row.setup.images, row.setup.stage);
        if (row.setup.selecting) {
            vdr::switchToolMode(document, vdr::ToolMode::ImageSelection, 0);
            if (vdr::DocumentModeController* c = document.modeController()) {
                c->selectOnly(1);
                c->currentIndex = 1;
            }
        }
        if (row.setup.flatView) {
            // As after an alignment: the flat view's page, current.
            document.setTabVisible(document.ui->View2DTab, true);
            document.ui->DisplayModeTab->setCurrentWidget(document.ui->View2DTab);
        }
        w.updateWorkflowPanel(0);
        if (row.prepare)
            row.prepare();
        const std::vector<QMenu*> menus = menusOf(action);
        // The menu opens: its rules run (the outer menus' first).
        for (auto m = menus.rbegin(); m != menus.rend(); ++m)
            QMetaObject::invokeMethod(*m, "aboutToShow");
        guiRecorder().clear();
        korvane::test::probeCalls.clear();
        if (lookAtWindow)
            for (int run = 0; run < 3; ++run)
                guiRecorder().modalAnswers.push_back([](QDialog& dialog) {
                    dialog.show();
                    lookAtWindow(dialog);
                    dialog.hide();
                    return int(QDialog::Rejected);
                });
        QString text;
        {
            Trace trace(w);
            if (!action->isEnabled()) {
                if (std::strcmp(row.trace, "disabled") != 0)
                    ADD_FAILURE() << row.name << " is disabled (" << fireName(how) << ")";
                text = QStringLiteral("disabled");
            } else if (how == Fire::menu) {
                action->trigger();
            } else if (how == Fire::shortcut) {
                for (QMenu* m : menus)
                    QMetaObject::invokeMethod(m, "aboutToHide");
                w.activateWindow();
                QApplication::setActiveWindow(&w);
                const QKeySequence keys = action->shortcut();
                const int combined = keys[0];
                QTest::keyClick(&w, Qt::Key(combined & ~Qt::KeyboardModifierMask),
                                Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
            } else if (QToolButton* button = buttonOf(w, action)) {
                button->click();
            }
            QApplication::processEvents();
            deliverPostedEvents();
            if (text.isEmpty())
                text = trace.text();
            if (lookAtWindow)
                trace.lookAtShown();
            trace.hideShown();
        }
        if (how == Fire::menu)
            for (QMenu* m : menus)
                QMetaObject::invokeMethod(m, "aboutToHide");
        documents_.closeAll();
        w.endBusy(true);
        deliverPostedEvents();
        guiRecorder().clear();
        korvane::test::probeCalls.clear();
        return text;
    }

    korvane::test::TestDocuments documents_;
    vdr::AppSettings saved_;
    std::function<bool(int)> panelProbe_;
    bool savedDisplay_ = true;
    QSize savedSize_;
};

// The actions of the form and those the constructor adds, by name.
std::vector<QAction*> namedActions(vdr::KorvaneQT& window)
{
    std::vector<QAction*> actions;
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->objectName().isEmpty() || action->isSeparator() || action->menu())
            continue;
        // The tool panels' and dialogs' own actions belong to their tables.
        bool inDialog = false;
        for (QObject* o = action->parent(); o && o != &window; o = o->parent())
            if (auto* widget = qobject_cast<QWidget*>(o); widget && widget->isWindow())
                inDialog = true;
        if (!inDialog)
            actions.push_back(action);
    }
    return actions;
}

TEST(ActionTableStart, TheStartUpMakesEveryConnection)
{
    for (const QString& warning : korvane::test::connectionWarningsOutsideCases())
        ADD_FAILURE() << warning.toStdString();
}

TEST_F(ActionTable, EveryActionOfTheWindowHasARow)
{
    std::set<std::string> rows;
    for (const ActionRow& row : kRows)
        rows.insert(row.name);
    for (QAction* action : namedActions(guiMainWindow()))
        EXPECT_TRUE(rows.count(action->objectName().toStdString()))
            << action->objectName().toStdString() << " has no row: give it one with the trace of its command";
}

// The buttons the constructor adds to the main tool bar without a name of
// their own: the align button fires its command; the input-images and the
// export buttons open their menus, whose entries have rows above.
TEST_F(ActionTable, EveryToolBarButtonHasARowOrIsOneTheWindowAdds)
{
    vdr::KorvaneQT& w = guiMainWindow();
    std::set<std::string> rows;
    for (const ActionRow& row : kRows)
        rows.insert(row.name);
    const std::set<QAction*> added = {w.imagesTBAction, w.stitchTBAction, w.exportTBAction};
    for (QToolBar* bar : w.findChildren<QToolBar*>()) {
        // The tool bars of windows the main window owns (the batch window)
        // belong to their own tables.
        if (bar->window() != &w)
            continue;
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || qobject_cast<QWidgetAction*>(action) ||
                (!qobject_cast<QToolButton*>(bar->widgetForAction(action))))
                continue;
            const std::string name = action->objectName().toStdString();
            EXPECT_TRUE(rows.count(name) || added.count(action) || action->menu())
                << bar->objectName().toStdString() << ": \"" << action->text().toStdString()
                << "\" has no row: give it one with the trace of its command";
        }
    }
}

// Every command of the tool bars is in the menus too: a narrow window or a
// large interface scale moves the bar's last buttons (Export, Print) behind
// its extension button, which must never be the only way to them. A few
// buttons have twins of their own in the menus: the design switch, the
// image manager, the properties of the current image (or, once aligned, of
// the panorama) and the align button where it has no menu (a document).
void collectMenuActions(QMenu* menu, std::set<QAction*>& into)
{
    for (QAction* action : menu->actions()) {
        into.insert(action);
        if (action->menu())
            collectMenuActions(action->menu(), into);
    }
}

TEST_F(ActionTable, EveryToolBarCommandIsInTheMenusToo)
{
    vdr::KorvaneQT& w = guiMainWindow();
    std::set<QAction*> inMenus;
    for (QAction* top : w.menuBar()->actions())
        if (top->menu())
            collectMenuActions(top->menu(), inMenus);
    const std::map<QAction*, QAction*> twins = {{w.ui->actionDesignMode, w.ui->actionDesignDark},
                                                {w.ui->actionImgManage2, w.ui->actionImgManage},
                                                {w.ui->actionImgPanoInfo, w.ui->actionImageProperties},
                                                {w.stitchTBAction, w.ui->actionStitchPartial}};
    for (QToolBar* bar : w.findChildren<QToolBar*>()) {
        if (bar->window() != &w)
            continue;
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || qobject_cast<QWidgetAction*>(action) ||
                !qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                continue;
            std::vector<QAction*> commands;
            if (action->menu())
                for (QAction* entry : action->menu()->actions()) {
                    if (!entry->isSeparator())
                        commands.push_back(entry);
                }
            else
                commands.push_back(action);
            for (QAction* command : commands) {
                const auto twin = twins.find(command);
                EXPECT_TRUE(inMenus.count(twin != twins.end() ? twin->second : command))
                    << bar->objectName().toStdString() << ": \"" << command->text().toStdString()
                    << "\" is in no menu of the menu bar";
            }
        }
    }
}

TEST_F(ActionTable, TheAlignButtonTheWindowAddsStartsTheAlignment)
{
    vdr::KorvaneQT& w = guiMainWindow();
    documents_.open(vdr::kPanoramaMultiRow, 3, 1);
    w.updateWorkflowPanel(0);
    QToolButton* button = buttonOf(w, w.stitchTBAction);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(w.stitchTBAction->isEnabled());
    guiRecorder().clear();
    QString text;
    {
        Trace trace(w);
        button->click();
        QApplication::processEvents();
        deliverPostedEvents();
        text = trace.text();
        trace.hideShown();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("prompt \"Keine Vorgaben für die Brennweite eingestellt!"))) << text.toStdString();
}

TEST_F(ActionTable, EveryActionReachesItsCommandFromItsMenuItsShortcutAndItsButton)
{
    vdr::KorvaneQT& w = guiMainWindow();
    for (const ActionRow& row : kRows) {
        SCOPED_TRACE(row.name);
        auto* action = w.findChild<QAction*>(QLatin1String(row.name));
        ASSERT_NE(action, nullptr) << "the table names an action the window does not have";
        std::vector<Fire> ways;
        if (!menusOf(action).empty())
            ways.push_back(Fire::menu);
        if (!action->shortcut().isEmpty())
            ways.push_back(Fire::shortcut);
        if (buttonOf(w, action))
            ways.push_back(Fire::button);
        if (ways.empty())
            ways.push_back(Fire::menu);
        for (Fire how : ways) {
            const QString trace = fire(row, action, how);
            if (std::getenv("KORVANE_PRINT_TRACES"))
                std::printf("TRACE %s %s: %s\n", row.name, fireName(how), qPrintable(trace));
            EXPECT_TRUE(trace.contains(QString::fromUtf8(row.trace)))
                << fireName(how) << " left \"" << trace.toStdString() << "\", not \"" << row.trace << "\"";
        }
    }
}

// The screen of 1600 x 1000 pixels at 150 %: each dialog the commands open,
// the exports' and the print's on a rendered panorama included, lies on the
// screen with its title bar, and so do its buttons.
class ActionTableAt150Percent : public ActionTable {
protected:
    void SetUp() override
    {
        if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY") ||
            qgetenv("QT_SCALE_FACTOR") != "1.5")
            GTEST_SKIP() << "needs an X server of 1600 x 1000 at QT_SCALE_FACTOR 1.5: the ui_xvfb_scale150 case runs it";
        ActionTable::SetUp();
        lookAtWindow = [this](QWidget& window) { expectOnTheScreen(window); };
    }
    void TearDown() override
    {
        lookAtWindow = nullptr;
        if (!IsSkipped())
            ActionTable::TearDown();
    }

    // Without a window manager the frame is the window itself: a title bar
    // is reckoned as a window manager draws one, which then moves the
    // window down by as much as needed.
    static constexpr int kTitleBar = 20;

    void expectOnTheScreen(QWidget& window)
    {
        // Shown as the user meets it: laid out and placed by its own show,
        // its opening sections unfolded to their end (the window grows with
        // them and moves up once each step has gone through), whatever the
        // animation timer reached on a busy machine.
        QApplication::processEvents();
        finishFolding(window);
        deliverPostedEvents();
        QApplication::processEvents();
        deliverPostedEvents();
        const QString name = QString::fromLatin1(window.metaObject()->className()) + QStringLiteral(" \"") +
                             window.windowTitle() + QLatin1Char('"');
        seen_ << name;
        const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        const QRect room = screen->availableGeometry();
        const QRect frame = window.frameGeometry();
        const int title = frame == window.geometry() ? kTitleBar : 0;
        EXPECT_TRUE(room.contains(frame) && frame.height() + title <= room.height())
            << name.toStdString() << ": frame " << frame.x() << "," << frame.y() << " " << frame.width() << " x "
            << frame.height() << (title ? " and a title bar" : "") << " beyond the screen's " << room.width()
            << " x " << room.height() << " (its least size " << window.minimumSizeHint().width() << " x "
            << window.minimumSizeHint().height() << ")";
        for (QDialogButtonBox* box : window.findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons()) {
                if (!button->isVisibleTo(&window))
                    continue;
                const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
                EXPECT_TRUE(room.contains(place) && window.geometry().contains(place))
                    << name.toStdString() << ": button \"" << button->text().toStdString() << "\" at "
                    << place.x() << "," << place.y() << " not on the screen";
            }
    }

    // Fires every row of the table and opens the rendered panorama's
    // dialogs, each window looked at as it shows.
    void everyDialogFits();

    QStringList seen_;
};

void ActionTableAt150Percent::everyDialogFits()
{
    vdr::KorvaneQT& w = guiMainWindow();
    // The main window over the whole screen below its title bar, as a window
    // manager shows it maximised (without one, maximising does nothing).
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect saved = w.geometry();
    w.setGeometry(room.adjusted(0, kTitleBar, 0, 0));
    QApplication::processEvents();
    for (const ActionRow& row : kRows) {
        SCOPED_TRACE(row.name);
        if (std::strcmp(row.name, "actionQuit") == 0)
            continue;
        auto* action = w.findChild<QAction*>(QLatin1String(row.name));
        ASSERT_NE(action, nullptr);
        fire(row, action, Fire::menu);
    }
    // The dialogs of a rendered panorama, which the table's documents lack.
    KvRenderer::StreamImage image(720, 360, vdr::kPixelRgba8, true, 0);
    const auto shown = [this](QDialog& dialog) {
        dialog.show();
        expectOnTheScreen(dialog);
        dialog.hide();
    };
    {
        vdr::SaveAsImageDialog dialog(&w);
        shown(dialog);
    }
    {
        vdr::SizeDialog dialog(&w);
        shown(dialog);
    }
    {
        vdr::PrintPosterDialog dialog(&w, &image, nullptr, 2, nullptr, nullptr);
        shown(dialog);
    }
    {
        vdr::RectilinearDialog dialog(&w);
        dialog.setSourcePanorama(&image, 360.0, -90.0, 90.0, true, true, nullptr, nullptr, nullptr, nullptr);
        shown(dialog);
    }
    {
        const QTemporaryDir folder;
        const auto document = korvane::test::renderedSphereDocument(folder.path());
        bool exported = false;
        korvane::test::whenModal("MainDlg", [this, &exported](QWidget& dialog) {
            exported = true;
            expectOnTheScreen(dialog);
            static_cast<QDialog&>(dialog).reject();
        });
        vdr::saveInteractivePanorama(*document);
        EXPECT_TRUE(exported) << "the web export's dialog never showed";
        deliverPostedEvents();
    }
    w.setGeometry(saved);
    if (std::getenv("KORVANE_PRINT_TRACES"))
        for (const QString& name : seen_)
            std::printf("LOOKED AT %s\n", qPrintable(name));
    EXPECT_GE(seen_.size(), 20) << "fewer windows than the commands open";
    seen_.clear();
}

// Each language's texts give the dialogs their own sizes.
TEST_F(ActionTableAt150Percent, EveryDialogOfTheCommandsFitsTheScreenInEachLanguage)
{
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        korvane::test::ProgramLanguage program;
        program.install(language);
        everyDialogFits();
        program.restore();
    }
}

} // namespace

#include "ActionTableTest.moc"
