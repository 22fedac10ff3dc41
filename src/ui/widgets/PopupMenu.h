#pragma once

// The menu that carries a popup value label's slider. While it is open it
// passes the mouse moves over the active document's view on to that view,
// so that the view tool under the mouse keeps tracking it although the
// menu holds the mouse.

#include <functional>

#include <QMenu>

class QAbstractScrollArea;
class QSlider;

namespace vdr {

// The active document window's view and its viewport, or none.
struct DocumentView {
    QAbstractScrollArea* view = nullptr;
    QWidget* viewport = nullptr;
};
// The process-wide answer to "which document view is active". The default
// answers none; the main window installs the real lookup, tests install
// fakes; an empty function restores the default.
void setDocumentViewLookup(std::function<DocumentView()> lookup);
DocumentView activeDocumentView();

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent = nullptr);

    // Set by the owner before each opening; moves are passed on only when
    // both are set.
    QWidget* forwardViewport = nullptr;
    QAbstractScrollArea* forwardTarget = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

// What the popup value labels share. A click on a caption that closes its
// open popup must not reopen it: closing records the hide time, the same
// click the press time a moment later, and the link fires on the release.
bool popupMayReopen(double pressTime, double hideTime);
// Opens the popup with its top-left corner at the spin box's, passing
// moves on to the active document view when forward is set, and gives the
// slider the keyboard focus.
void openValuePopup(PopupMenu* popup, QWidget* spinBox, QSlider* slider, bool forward);

} // namespace vdr
