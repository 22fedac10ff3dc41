#pragma once

// The one tool window: a banner with the current tool's title and help
// text, the content widget of one tool panel, and the bottom buttons that
// step through items and end the tool. It is made once, on the main
// window's first show, and put on a tool by the document window
// (showTool), which then shows it; while it is visible the main window is
// busy. A panel pointer that is null (a test took the panel out) is
// skipped.

#include <functional>

#include <QDialog>

#include "ui/tools/FocalOptionsSnapshot.h"
#include "ui_ToolboxDialog.h"

class QAbstractButton;
class QColor;

namespace vdr {

class MDIChildWin;
class PanoramaBase;
class ToolboxAlign;
class ToolboxAlignMr;
class ToolboxBase;
class ToolboxBlend;
class ToolboxDetails;
class ToolPanelScrollArea;
class ToolboxExposure;
class ToolboxFocal;
class ToolboxGraphics;
class ToolboxGridAlign;
class ToolboxHDR;
class ToolboxHorizon;
class ToolboxHotspots;
class ToolboxPostProcessing;
class ToolboxRender;

class ToolboxDialog : public QDialog, public Ui::ToolboxDialog {
    Q_OBJECT
public:
    // Tool kinds: how a tool was opened (the second argument of showTool).
    enum ToolKind : int {
        KindPlain = 0,        // post-processing: no follow-up
        KindStandard = 1,     // Ready starts the partial stitch
        KindRender = 2,       // crop and render stage with the render panel
        KindCrop = 3,         // crop without render panel
        KindStitch360 = 4,    // focal tool of the 360-degree stitch
        KindHotspots = 5,     // hotspot tool
        KindImportReady = 6,  // horizon tool of an imported panorama: Ready
                              // also enters the render stage
    };

    // Centred over the main window and scaled for the display; hidden.
    explicit ToolboxDialog(QWidget* mainWindow = nullptr);
    // Deletes the panels (those built).
    ~ToolboxDialog() override;

    // Chooses panel, title and help text for the tool (a document tool
    // mode) and lays out the buttons; does not show the window. Nothing
    // without a current document window.
    void showTool(int type, int kind);
    // Makes the panel (or none) current and sets the widths for it.
    void setPanel(ToolboxBase* panel);
    // Shows, hides and places the bottom buttons for the current panel.
    void updateButtons();
    // Enables previous and next for the current item, lets the current
    // panel reload and fixes the window's size.
    void updateNavigation();
    // Makes an image or overlap current, refreshes the view and, with a
    // focus field, puts the keyboard focus into that field of the panel.
    void selectItem(int index, bool scroll, int focusField);
    void resetOkButton();
    // Moves the window up when its bottom comes closer than 31 pixels to
    // the main window's bottom, never above the screen's top.
    void keepClearOfMainWindowBottom();

    ToolboxFocal* focalPanel = nullptr;
    ToolboxBlend* blendPanel = nullptr;
    ToolboxAlign* alignPanel = nullptr;
    ToolboxAlignMr* alignMrPanel = nullptr;
    ToolboxExposure* exposurePanel = nullptr;
    ToolboxDetails* detailsPanel = nullptr;
    ToolboxHorizon* horizonPanel = nullptr;
    ToolboxGraphics* graphicsPanel = nullptr;
    ToolboxHDR* hdrPanel = nullptr;
    ToolboxPostProcessing* postProcessingPanel = nullptr;
    ToolboxHotspots* hotspotsPanel = nullptr;
    ToolboxRender* renderPanel = nullptr;
    ToolboxGridAlign* gridAlignPanel = nullptr;

    QString hotspotHelpText;
    int toolType = 0;
    int toolKind = KindPlain;
    FocalOptionsSnapshot optionsSnapshot;
    bool pendingShow = false;
    bool pendingHide = false;
    ToolboxBase* currentPanel = nullptr;
    // Holds mainLayout, the panels' layout, between the banner and the buttons.
    ToolPanelScrollArea* panelScrollArea = nullptr;

    // The available height of the application's first screen, 0 without
    // one (the HDR tool's banner rule); tests put their own in.
    static std::function<int()> firstScreenHeight;

public slots:
    void setVisible(bool visible) override;
    void on_OkButton_clicked();
    void on_ReadyButton_clicked();
    void on_CancelButton_clicked();
    void on_ResetButton_clicked();
    void on_LoadButton_clicked();
    void on_SaveButton_clicked();
    void on_prevButton_clicked();
    void on_nextButton_clicked();
    // Escape: Cancel in the focal, render, crop and hotspot tools, nothing
    // elsewhere; never hides the window by itself.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // A panel's content that grows (a section opening) keeps the window
    // clear of the main window's bottom, so that its buttons stay in reach.
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The window manager's close is ignored: the buttons end a tool.
    void closeEvent(QCloseEvent* event) override;

private:
    bool isWidePanel(const ToolboxBase* panel) const;
    bool isNavigationPanel(const ToolboxBase* panel) const;
    // The focal panel, or the grid-alignment panel while it is requested.
    ToolboxBase* focalOrGridPanel() const;
    // Leaves the document's tool mode, and enters image selection.
    void leaveTool(MDIChildWin* window);
    void enterImageSelection(MDIChildWin* window);
    // OK of the crop tool without render panel.
    void cropFirstImage(MDIChildWin* window);
    // Ready of the horizon tool of an imported panorama.
    void applyImportOrientation(PanoramaBase* panorama);
    void focusField(int field);

    // The panorama whose grid backups the last show took (null: none).
    PanoramaBase* gridBackupPanorama_ = nullptr;
};

// The one tool window, null until the main window's first show.
extern ToolboxDialog* toolWindow;

// The horizon tool's restriction to horizontal movement (the horizon
// panel's check box; read by the horizon mouse handler); every show of the
// tool window turns it off.
extern int horizonHorizontalOnly;

// Polishes the widget, activates its layout and resizes it to its size
// hint when that is valid.
void fitToSizeHint(QWidget* widget);

// The swatch of a colour button: its icon filled with the colour inside a
// one-pixel frame of 48, 48, 48.
void setColourButtonIcon(QAbstractButton* button, const QColor& colour);

} // namespace vdr
