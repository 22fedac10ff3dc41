// The main window's commands that turn imported images into an aligned
// panorama: the partial and the 360-degree stitch of single-row and
// document panoramas, the alignment of multi-row panoramas with its
// questions about images that found no partner, the realignment after
// mask or image-manager changes and the presets command.

#include "ui/KorvaneQT.h"

#include <algorithm>
#include <set>

#include <QApplication>
#include <QPointer>
#include <QTabWidget>

#include "app/AppSettings.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/AlignmentCheck.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "registration/MetadataAlignment.h"
#include "ui/CommandScopes.h"
#include "ui/CommandSteps.h"
#include "ui/CustomEvents.h"
#include "ui/MDIChildWin.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/UiCallbacks.h"
#include "ui/imagemanager/ImageManageWidget.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"
#include "view/PreviewOverlay.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

// The images the alignment left out, by their files' names (by their place
// in the list where a file has none), the first few of a long list.
QString unmatchedNames(const PanoramaMultiRow& panorama)
{
    constexpr int32_t kNamed = 8;
    QStringList names;
    int32_t left = 0;
    for (size_t i = 0; i < panorama.images.size(); ++i) {
        const InputImage* image = panorama.images[i];
        if (image == nullptr || panorama.selectedImages.indexOf(image) >= 0)
            continue;
        if (++left > kNamed)
            continue;
        const std::wstring path = sourcePathOf(*image);
        const size_t slash = path.find_last_of(L'/');
        const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
        names << (name.empty() ? commandText(QT_TRANSLATE_NOOP("QObject", "Bild %1")).arg(i + 1)
                               : QString::fromStdWString(name));
    }
    if (left > kNamed)
        names << QStringLiteral("…");
    return names.join(QStringLiteral(", "));
}


// Hides the view's help box for a long run and shows it again afterwards,
// on every way out.
class HiddenHelpBox {
public:
    explicit HiddenHelpBox(MDIChildWin& window)
        : overlay_(window.renderer ? &window.renderer->overlay : nullptr), shown_(overlay_ && overlay_->enabled)
    {
        if (overlay_)
            overlay_->enabled = false;
    }
    ~HiddenHelpBox()
    {
        if (overlay_ && shown_)
            overlay_->enabled = true;
    }
    HiddenHelpBox(const HiddenHelpBox&) = delete;
    HiddenHelpBox& operator=(const HiddenHelpBox&) = delete;

    bool wasShown() const { return shown_; }

private:
    PreviewOverlay* overlay_;
    bool shown_;
};

int32_t toolModeOf(MDIChildWin& window)
{
    const DocumentModeController* controller = window.modeController();
    return controller ? controller->mode : ToolMode::None;
}

// The Exif switch from the settings, into the options and the focal panel.
void takeExifSwitch(ProjectDocument& document)
{
    document.options.layout.useExif = appSettings.useExifFocalLength ? 1 : 0;
    ToolboxFocal* focal = toolWindow ? toolWindow->focalPanel : nullptr;
    if (focal) {
        focal->exifButton->setChecked(document.options.layout.useExif != 0);
        if (focal->exifButton->isChecked())
            focal->exifButtonClicked();
    }
}

void markFocalPanelFromQuestion()
{
    if (ToolboxFocal* focal = toolWindow ? toolWindow->focalPanel : nullptr)
        focal->stitchPending = true;
}

bool askPresets(QWidget* parent, const char* text)
{
    PromptRequest request;
    request.parent = parent;
    request.icon = QMessageBox::Warning;
    request.title = commandText(QT_TRANSLATE_NOOP("QObject", "Hinweis"));
    request.text = commandText(text);
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    return prompt(request).button == QMessageBox::Yes;
}

// The question before stitching a single image: true to go on.
bool askSingleImage(QWidget* parent)
{
    PromptRequest request;
    request.parent = parent;
    request.icon = QMessageBox::Warning;
    request.title = commandText(QT_TRANSLATE_NOOP("QObject", "Hinweis"));
    request.text = commandText(
        QT_TRANSLATE_NOOP("QObject", "Ein Panorama muss aus mindestens zwei Bildern bestehen. Trotzdem fortfahren?"));
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    return prompt(request).button == QMessageBox::Yes;
}

void resetOverview(MDIChildWin& window)
{
    if (window.renderer)
        window.renderer->overview();
}

} // namespace

// ---- Single-row and document stitch ------------------------------------------------

void KorvaneQT::stitchSingleRow(bool full360)
{
    if (QApplication::activeModalWidget())
        return;
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || !warnMixedFocalLengths(this, w))
        return;
    if (!full360 && pano->kind == kPanoramaMultiRow) {
        const PanoramaOptions& o = w->document()->options;
        alignPanorama(false, false, true, o.cpOptimize != 0, o.optimizeModeR, o.optimizeModeF, false, 1);
        return;
    }
    const int32_t startMode = toolModeOf(*w);
    if (startMode != ToolMode::None && startMode != ToolMode::ImageSelection) {
        const ProgressScope progress(0, nullptr);
        switchToolMode(*w, ToolMode::None, 0);
    }
    auto* singleRow = dynamic_cast<singlerow::PanoramaSingleRow*>(pano);
    if (!singleRow)
        return;
    ProjectDocument& document = *w->document();
    PanoramaOptions& options = document.options;
    if (pano->kind == kPanoramaPlanar)
        options.layout.layoutValid = 1;
    const size_t count = pano->images.size();
    if (!options.layout.layoutValid && count >= 2) {
        takeExifSwitch(document);
        if (askPresets(
                this, QT_TRANSLATE_NOOP("QObject",
                                        "Keine Vorgaben für Brennweite und Horizont eingestellt! Jetzt einstellen?"))) {
            markFocalPanelFromQuestion();
            on_actionPresets_triggered();
            if (toolWindow)
                toolWindow->showTool(ToolMode::FocalLength, full360 ? 4 : 1);
            options.layout.layoutValid = 1;
            return;
        }
    } else if (count == 1 && document.state.stage < 2 && !askSingleImage(this)) {
        return;
    }
    options.layout.layoutValid = 1;
    if (document.state.stage < 2 && !w->diskSpaceChecked && !w->checkDiskSpace())
        showPreferences(1);
    w->diskSpaceChecked = 1;
    if (toolModeOf(*w) != ToolMode::None)
        switchToolMode(*w, ToolMode::None, 0);

    const QPointer<MDIChildWin> watched = w;
    bool stitched = false;
    bool helpShown = false;
    {
        const ProgressScope progress(1, nullptr);
        const BusyScope busy(*this);
        w->invalidateView(6);
        const HiddenHelpBox help(*w);
        helpShown = help.wasShown();
        stitched = stitchProbe ? stitchProbe(*singleRow, full360)
                               : singleRow->stitch(full360, false, nullptr, nullptr, true);
    }
    if (!watched)
        return;
    applyAutoFit();
    if (!stitched)
        switchToolMode(*w, ToolMode::ImageSelection, 0);
    updateWorkflowPanel(0);
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->updateTitle();
    if (helpShown && !full360 && w->renderer)
        w->renderer->overlay.upToDate = false;
    w->invalidateView(6);
    if (w->imageManager)
        w->imageManager->setDocumentMode(toolModeOf(*w), true);
}

void KorvaneQT::on_actionStitchPartial_triggered()
{
    stitchSingleRow(false);
}

void KorvaneQT::on_actionStitch360_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (pano && pano->kind == kPanoramaSingleRow && dynamic_cast<singlerow::PanoramaSingleRow*>(pano))
        stitchSingleRow(true);
}

bool KorvaneQT::showRenderedPanorama(MDIChildWin& window)
{
    ProjectDocument* document = window.document();
    PanoramaBase* panorama = document ? document->panorama.get() : nullptr;
    if (!panorama || document->state.stage < 10)
        return false;
    if (!panorama->result || document->state.stage < 12) {
        const QPointer<MDIChildWin> watched = &window;
        beginProgress(1, this);
        panorama->renderToFile(std::wstring());
        endProgress();
        if (!watched)
            return false;
        window.updateRendererForStage();
    }
    showRenderedState(window);
    return panorama->result != nullptr;
}

void KorvaneQT::showRenderedState(MDIChildWin& window)
{
    PanoramaBase* panorama = window.panorama();
    if (DocumentModeController* controller = window.modeController();
        controller && controller->mode != ToolMode::None) {
        controller->enterMode(ToolMode::None, controller->currentIndex);
        window.setToolMode(ToolMode::None);
    }
    if (panorama && panorama->kind == kPanoramaMultiRow)
        window.zoomToFitWidth();
    else
        window.zoomToFitHeight();
    if (window.viewState)
        window.viewState->updateScrollRange();
    window.updateTitle();
    window.invalidateView(panorama && panorama->result ? 6 : 0);
    updateWorkflowPanel(0);
    sendPreviewRefreshEvent();
}

// ---- Multi-row alignment ---------------------------------------------------------

void KorvaneQT::alignPanorama(bool quiet, bool keepTab, bool alignFlag, bool cpOptimize, int modeR, int modeF,
                              bool optimiseOnly, int optimiseType)
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    auto* multiRow = dynamic_cast<PanoramaMultiRow*>(pano);
    if (!multiRow || pano->kind != kPanoramaMultiRow)
        return;
    QTabWidget* tabs = w->ui->DisplayModeTab;
    QWidget* savedTab = tabs->currentWidget();
    const int32_t startMode = toolModeOf(*w);
    if (startMode != ToolMode::None) {
        const ProgressScope progress(0, nullptr);
        w->invalidatePreview();
        switchToolMode(*w, ToolMode::None, 0);
    }
    ProjectDocument& document = *w->document();
    PanoramaOptions& options = document.options;
    const size_t count = multiRow->images.size();
    if (!options.layout.layoutValid && count >= 2) {
        takeExifSwitch(document);
        // The photos' Exif focal length, taken, answers the question.
        const bool exifAnswers = options.layout.useExif && document.metadata.focalLength35mm != 0.0;
        if (!exifAnswers && askPresets(this, QT_TRANSLATE_NOOP("QObject", "Keine Vorgaben für die Brennweite "
                                                                          "eingestellt! Jetzt einstellen?"))) {
            markFocalPanelFromQuestion();
            on_actionPresets_triggered();
            options.layout.layoutValid = 1;
            return;
        }
    } else if (count == 1 && document.state.stage < 2 && !askSingleImage(this)) {
        return;
    }
    // Very short lenses distort strongly: their first alignment starts in
    // the strong-distortion models.
    if (!options.layout.layoutValid && options.focalLength <= 15.99 && appSettings.stitch.autoStrongDistortion)
        options.mrBarrelMode = options.focalLength > 13.5 ? 3 : 4;
    options.layout.layoutValid = 1;

    enum class Answer { None, Retry, Continue, UseMetadata };
    Answer answer = Answer::None;
    const QPointer<MDIChildWin> watched = w;
    do {
        {
            const ProgressScope progress(0, nullptr);
            const BusyScope busy(*this);
            w->invalidateView(6);
            if (answer == Answer::Retry) {
                document.state.stage = 2;
                if (options.detectionQuality < 3)
                    ++options.detectionQuality;
                multiRow->presetChanged = options.registrationConfig.applyQualityPreset(options.detectionQuality);
            }
            const HiddenHelpBox help(*w);
            if (alignmentProbe) {
                alignmentProbe(*multiRow, optimiseOnly);
            } else if (optimiseOnly) {
                multiRow->optimizeAlignment(optimiseType);
            } else {
                const bool strong = options.mrBarrelMode == 3 || options.mrBarrelMode == 4;
                const bool refine = cpOptimize && (strong ? modeF == 1 : modeR == 1);
                multiRow->alignImages(alignFlag, cpOptimize, refine, false, false, false, false);
            }
        }
        if (!watched)
            return;
        updateWorkflowPanel(0);
        if (w->viewState)
            w->viewState->updateScrollRange();
        w->updateTitle();
        w->invalidatePreview();
        w->setToolMode(ToolMode::None);
        resetOverview(*w);
        if (w->imageManager)
            w->imageManager->setDocumentMode(toolModeOf(*w), true);

        const KvMatching::PairGroup* group = multiRow->imageMatch.largestGroup();
        const bool poor = group && group->rmsError > 3.0 && !quiet;
        if (keepTab) {
            if (tabs->currentWidget() != savedTab)
                tabs->setCurrentWidget(savedTab);
        } else if (poor) {
            tabs->setCurrentWidget(w->ui->InputImagesTab);
        } else if (tabs->currentWidget() != w->ui->View2DTab && tabs->currentWidget() != w->ui->View3DTab) {
            tabs->setCurrentWidget(w->ui->View2DTab);
        }
        w->mainControlChanged(tabs->currentIndex());
        if (tabs->currentWidget() == w->ui->View2DTab)
            w->zoomToFitWidth();
        w->invalidateView(1);

        const int32_t matched = int32_t(multiRow->selectedImages.size());
        const int32_t total = int32_t(multiRow->images.size());
        answer = Answer::None;

        MetadataOrGridAlign& grid = multiRow->gridAlign;
        if (grid.enabled) {
            std::set<int32_t> linked;
            if (group)
                for (const MatchingImgPair* pair : group->pairs) {
                    linked.insert(pair->index1);
                    linked.insert(pair->index2);
                }
            int32_t gridCount = 0;
            int32_t unlinked = 0;
            const int32_t end = grid.firstImage + grid.slotCount();
            for (int32_t i = std::max(grid.firstImage, 0); i < end && i < total; ++i) {
                ++gridCount;
                if (!linked.count(i))
                    ++unlinked;
            }
            if (gridCount >= 1 && double(unlinked) / gridCount > 0.66 && startMode <= ToolMode::ImageSelection &&
                !quiet && !optimiseOnly) {
                PromptRequest request;
                request.parent = this;
                request.icon = QMessageBox::Warning;
                request.title = commandText(QT_TRANSLATE_NOOP("QObject", "Achtung"));
                request.text = commandText(
                    matched >= 2
                        ? QT_TRANSLATE_NOOP(
                              "QObject",
                              "Für einen Großteil der Gitterbilder konnte kein Zusammenhang hergestellt werden. Die "
                              "Postion dieser Bilder wurde nur geschätzt.\nMöglicherweise waren die Vorgaben im "
                              "Gitter-Assistenten nicht passend oder zu streng.\nEinstellungen ändern?")
                        : QT_TRANSLATE_NOOP(
                              "QObject",
                              "Für die Bilder im Gitter konnte kein Zusammenhang hergestellt werden.\nMöglicherweise "
                              "waren die Vorgaben im Gitter-Assistenten nicht passend oder zu streng.\nEinstellungen "
                              "ändern?"));
                request.buttons = QMessageBox::NoButton;
                request.customButtons = {
                    {commandText(QT_TRANSLATE_NOOP("QObject", "Einstellungen ändern")), QMessageBox::YesRole},
                    {commandText(QT_TRANSLATE_NOOP("QObject", "Fortfahren")), QMessageBox::NoRole}};
                if (prompt(request).customButton == 0) {
                    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kGridAlignEvent)));
                    return;
                }
                answer = Answer::Continue;
            }
        }

        if (matched >= total || startMode >= ToolMode::FocalLength || quiet || optimiseOnly) {
            if (poor) {
                PromptRequest request;
                request.parent = this;
                request.icon = QMessageBox::Warning;
                request.title = commandText(QT_TRANSLATE_NOOP("QObject", "Achtung"));
                request.text = commandText(QT_TRANSLATE_NOOP(
                    "QObject",
                    "Die Bilder im Panorama stimmen nur schlecht überein.\nMögliche Ursachen sind eine falsch "
                    "bestimmte Brennweite, sehr große Linsenverzerrung\noder falsche Bildzuordnungen.\n\nSie "
                    "sollten zunächst in der Bildübersicht prüfen, ob es sich nur um einzelne Bildverknüpfungen "
                    "handelt,\ndiese können im Kontrollpunkteditor korrigiert werden,\noder ob unter \"Vorgaben\" "
                    "die Brennweite oder Linsenkorrektur geändert werden muss."));
                request.buttons = QMessageBox::Ok;
                prompt(request);
            }
            break;
        }

        // Images without a partner: the user chooses how to go on.
        const bool hasMeta = metadataProbe ? metadataProbe(*multiRow)
                                           : hasOrientationMetadata(grid, multiRow->images);
        const bool canRetry = options.detectionQuality < 3;
        QString text =
            commandText(QT_TRANSLATE_NOOP("QObject",
                                          "Es konnten nicht alle Einzelbilder im Panorama zugeordnet werden.\nFür %1 "
                                          "von %2 Bildern wurde keine Zuordnung gefunden!\nOhne Zuordnung: "
                                          "%3\n\nSie können\n"))
                .arg(total - matched)
                .arg(total)
                .arg(unmatchedNames(*multiRow));
        if (canRetry && hasMeta)
            text += commandText(QT_TRANSLATE_NOOP(
                "QObject", "  a) Die Ausrichtung mit aufwändigerer Erkennung wiederholen\n  b) Die Zuordnung "
                           "mit dem Kontrollpunkteditor bearbeiten\n  c) Die fehlenden Bilder anhand ihrer "
                           "Metadaten platzieren\n  d) Fortfahren"));
        else if (canRetry)
            text += commandText(QT_TRANSLATE_NOOP(
                "QObject", "  a) Die Ausrichtung mit aufwändigerer Erkennung wiederholen\n  b) Die Zuordnung "
                           "mit dem Kontrollpunkteditor bearbeiten\n  c) Fortfahren"));
        else if (hasMeta)
            text += commandText(QT_TRANSLATE_NOOP(
                "QObject", "  a) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten\n  b) Die fehlenden "
                           "Bilder anhand ihrer Metadaten platzieren\n  c) Fortfahren"));
        else
            text += commandText(QT_TRANSLATE_NOOP(
                "QObject", "  a) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten\n  b) Fortfahren"));
        PromptRequest request;
        request.parent = this;
        request.icon = QMessageBox::Warning;
        request.title = commandText(QT_TRANSLATE_NOOP("QObject", "Achtung"));
        request.text = text;
        request.buttons = QMessageBox::NoButton;
        enum Choice { Metadata, Retry, Edit, Continue };
        std::vector<Choice> choices;
        if (hasMeta) {
            request.customButtons.push_back(
                {commandText(QT_TRANSLATE_NOOP("QObject", "Metadaten nutzen")), QMessageBox::ActionRole});
            choices.push_back(Metadata);
        }
        if (canRetry) {
            request.customButtons.push_back(
                {commandText(QT_TRANSLATE_NOOP("QObject", "Wiederholen")), QMessageBox::YesRole});
            request.customButtons.push_back(
                {commandText(QT_TRANSLATE_NOOP("QObject", "Bearbeiten")), QMessageBox::NoRole});
            request.customButtons.push_back(
                {commandText(QT_TRANSLATE_NOOP("QObject", "Fortfahren")), QMessageBox::ApplyRole});
            choices.insert(choices.end(), {Retry, Edit, Continue});
        } else {
            request.customButtons.push_back(
                {commandText(QT_TRANSLATE_NOOP("QObject", "Bearbeiten")), QMessageBox::YesRole});
            request.customButtons.push_back(
                {commandText(QT_TRANSLATE_NOOP("QObject", "Fortfahren")), QMessageBox::NoRole});
            choices.insert(choices.end(), {Edit, Continue});
        }
        const int pressed = prompt(request).customButton;
        const Choice choice = pressed >= 0 && pressed < int(choices.size()) ? choices[size_t(pressed)] : Continue;
        if (choice == Edit) {
            on_actionEditKeyPoints_triggered();
            return;
        }
        answer = choice == Retry ? Answer::Retry : choice == Metadata ? Answer::UseMetadata : Answer::Continue;
    } while (answer == Answer::Retry);

    if (answer != Answer::UseMetadata || !watched)
        return;
    {
        const ProgressScope progress(0, nullptr);
        const BusyScope busy(*this);
        const HiddenHelpBox help(*w);
        multiRow->gridAlign.setUseOrientationMetadata(true);
        multiRow->alignByMetadataOrGrid();
        multiRow->matchExposure(options.mrFalloffMode == 1, cpOptimize);
        int32_t width = 0, height = 0;
        multiRow->canvasSize(width, height);
        resetOverview(*w);
        sendToMainWindow(*this, kThumbnailRenderEvent);
        w->invalidateView(0);
    }
}

void KorvaneQT::realignPanorama(int optimiseType)
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || pano->kind != kPanoramaMultiRow)
        return;
    PanoramaOptions& options = w->document()->options;
    // The project's own optimisation limit instead of the program-wide one,
    // as the optimisation of type 2 takes it.
    options.layout.focalSearch = options.focalMode;
    if (w->document()->state.stage >= 12 && confirmDiscardRenderedPanorama(this, pano))
        return;
    const bool inputImages = w->ui->DisplayModeTab->currentWidget() == w->ui->InputImagesTab;
    if (!inputImages)
        w->invalidatePreview();
    switchToolMode(*w, ToolMode::Alignment, 0);
    switchToolMode(*w, ToolMode::None, 0);
    if (inputImages) {
        w->ui->DisplayModeTab->setCurrentWidget(w->ui->InputImagesTab);
        w->invalidateView(6);
    }
    w->document()->state.stage = 3;
    alignPanorama(false, true, false, false, 0, 0, true, optimiseType);
}

// ---- Presets ----------------------------------------------------------------------

void KorvaneQT::on_actionPresets_triggered()
{
    if (QApplication::activeModalWidget())
        return;
    MDIChildWin* w = currentDocumentWindow();
    if (!w || !w->panorama())
        return;
    ProjectDocument& document = *w->document();
    if (!document.options.layout.layoutValid)
        document.options.layout.useExif = appSettings.useExifFocalLength ? 1 : 0;
    if (ToolboxFocal* focal = toolWindow ? toolWindow->focalPanel : nullptr) {
        focal->exifButton->setChecked(document.options.layout.useExif != 0);
        if (focal->exifButton->isChecked())
            focal->exifButtonClicked();
    }
    switchToolMode(*w, ToolMode::FocalLength, 0);
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->updateTitle();
    w->invalidateView(6);
    updateWorkflowPanel(0);
    activateToolWindow();
}

} // namespace vdr
