#pragma once

// The tool window that hosts the tool panels; one instance, made on the
// main window's first show.
// Missing: the window itself, its panels and buttons (tool-window work);
// until then its members record their calls and no instance is made.

#include <QDialog>

namespace vdr {

class ToolboxDialog : public QDialog {
public:
    using QDialog::QDialog;

    // Enables the previous/next buttons for the current image or overlap.
    void updateNavigation();
    // Moves the active panel to an image or overlap and refreshes the view.
    void selectItem(int item, bool flag, int value);
};

// The one tool window, null until the main window's first show.
extern ToolboxDialog* toolWindow;

} // namespace vdr
