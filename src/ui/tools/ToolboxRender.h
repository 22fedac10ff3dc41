#pragma once

// The render panel, the last step of a document's workflow: output size
// and field of view, interpolation, blending, crop projection, gap filling,
// tone mapping of an imported HDR panorama and the output files. Its OK
// renders the panorama now (in memory, or straight to the output files when
// it is larger than the in-memory limit) or saves the project and hands it
// to the batch renderer. The panel keeps no document: every operation works
// on the main window's current document window and does nothing without one.

#include <functional>
#include <memory>
#include <string>

#include <QIcon>

#include "io/RenderOutputSettings.h"
#include "ui/batch/BatchRenderer.h"
#include "ui/dialogs/SaveDialogInitState.h"
#include "ui/tools/ToolboxBase.h"
#include "ui_ToolboxRender.h"

class QMenu;
class QWidget;

namespace vdr {

class ColorManagement;
class InputImages;
class PanoramaBase;
struct KeptRender;
struct PanoramaBounds;

class ToolboxRender : public ToolboxBase {
    Q_OBJECT
public:
    explicit ToolboxRender(ToolboxDialog* host);
    ~ToolboxRender() override;

    QWidget* panelWidget() override;
    void loadFromCurrent(ProjectDocument* document) override;
    void onShow() override;
    void onHide() override;
    void okClicked(MDIChildWin* window) override;
    void resetClicked(MDIChildWin* window) override;
    void cancelClicked(MDIChildWin* window) override;

    // A single-row document holding an imported panorama whose first image
    // is loaded with floating-point pixels.
    static bool isImportedHdrPanorama(ProjectDocument* document);

    // The size heading, the in-memory limit notice, the output section and
    // the OK button's state; copies the batch button into the document.
    void updateOutputInfo();
    // Every option control from the document (reset and proposeSize: the
    // Reset button's road).
    void updateControls(bool reset, bool proposeSize);
    // Scale, crop projection and view: the last render's when it may be
    // restored, else the defaults.
    void updateRenderGeometry(bool reset, bool proposeSize);
    void updateScaleControls();
    void updatePixelEdits();

    // The save dialog for the document's output files; true when accepted.
    bool saveRenderedImage(tSaveDialogInitState state);
    // Saves the project and queues it; false when nothing was queued.
    bool prepareForBatchRenderer(int width, int height);

    // The callbacks handed to the batch renderer's output functions.
    BatchRenderer::FormatCheck saveCallback();
    static BatchRenderer::RenderStateReport renderStateCallback();
    static void reportProjectWriteError(QWidget* parent, const std::wstring& path);

    // The neighbours the panel hands its work to; tests put recorders in.
    struct Neighbours {
        std::function<bool(PanoramaBase&, int&, int&, const RenderOutputSettings&,
                           const BatchRenderer::FormatCheck&)>
            prepareOutputs;
        std::function<tRenderError(ProjectDocument&, int, int, const BatchRenderer::FormatCheck&,
                                   const BatchRenderer::RenderStateReport&, bool, bool)>
            saveOutputs;
        std::function<void(QWidget*, const std::wstring&)> openBatchRenderer;
        std::function<std::wstring(PanoramaBase&, int32_t, int32_t, int32_t, const std::wstring&)> fillExportParams;
        std::function<bool(const InputImages&, PanoramaBounds&, int32_t, ColorManagement*)> autoCrop;
    };
    // The real ones.
    static Neighbours defaultNeighbours();
    static Neighbours neighbours;

    // The tool window's rule: clear of the main window's bottom.
    void keepOnScreen();

    std::unique_ptr<Ui::renderWidget> form;
    QWidget* content = nullptr;
    // 0xRRGGBB; reaches the options only through OK.
    int completionColor = 0;
    int savedToneMapping = 0;
    RenderOutputSettings savedOutputSettings;
    QIcon batchIcon;
    QIcon batchIconActive;
    QMenu* editModesMenu = nullptr;
    // Set by an OK whose batch hand-over queued nothing: the tool window
    // stays open for another try.
    bool keepToolOpen = false;

    // Sets the window's rendered panorama aside before the render tool
    // drops it: Cancel brings it back, OK or leaving otherwise lets it go.
    void keepRenderedResult(MDIChildWin& window);
    void dropKeptRender();
    std::unique_ptr<KeptRender> keptRender;

public slots:
    void aspectRatioBoxChanged(int index);
    void cropProjectionBoxIndexChanged(int index);
    void completionBoxIndexChanged(int index);
    void equirectangularButtonClicked();
    void resetFOVButtonClicked();
    void editModesButtonMenu_aboutToShow();
    void cropSizeBarValueChanged(int value);
    void cropSizeEditValueChanged(int value);
    void completionColorButtonClicked();
    void pixelXEditValueChanged(int value);
    void pixelYEditValueChanged(int value);
    void renderSaveImgButtonClicked();
    void renderSaveHdrImgButtonClicked();
    void renderSaveFlashButtonClicked();
    void enableTonemappingBox_stateChanged(int state);
    void batchRenderButton_toggled(bool checked);
    void actionHDR_triggered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Content and tool window fitted to their size hints, kept on screen.
    void fitAndKeepOnScreen();
    // The scale from the percent controls, both showing the value.
    void applyPercent(int value);
    void applyToneMapping(int mode);
};

// The in-memory render limit in megapixels: the setting, at least 1000.
int internalRenderLimit();

} // namespace vdr
