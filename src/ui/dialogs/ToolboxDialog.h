#pragma once

// The tool window that hosts the tool panels; one instance, made on the
// main window's first show.
// Missing: the panels' contents, titles and help texts, the presets and
// the navigation (tool-window and panel work); until then its members
// record their calls in the pending-member list.

#include <QDialog>

class QPushButton;

namespace vdr {

class ToolboxDetails;
class ToolboxExposure;
class ToolboxHotspots;

class ToolboxDialog : public QDialog {
public:
    explicit ToolboxDialog(QWidget* mainWindow = nullptr);

    // Enables the previous/next buttons for the current image or overlap.
    void updateNavigation();
    // Moves the active panel to an image or overlap and refreshes the view.
    void selectItem(int item, bool flag, int value);
    // Opens the window on the tool's panel; the context is kept for OK.
    void showTool(int toolMode, int context);
    // Shows a panel; null clears it.
    void setPanel(QWidget* panel);
    // Puts the values the current document's snapshot saved back.
    void on_ResetButton_clicked();

    // The panel shown now (null: none), the tool and context last shown.
    QWidget* currentPanel = nullptr;
    int toolMode = -1;
    int context = -1;
    QPushButton* ReadyButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ResetButton = nullptr;
    ToolboxDetails* details = nullptr;
    ToolboxHotspots* hotspots = nullptr;
    ToolboxExposure* exposure = nullptr;
};

// The one tool window, null until the main window's first show.
extern ToolboxDialog* toolWindow;

} // namespace vdr
