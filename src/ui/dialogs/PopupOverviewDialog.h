#pragma once

// The overview popup "Übersicht": a larger thumbnail of the current
// document's panorama over the main window, about 80 % of its width, placed
// on the thumbnail tool bar. Every showing builds and renders a new
// thumbnail; the popup closes when it is double-clicked, when another window
// becomes active, and from its thumbnail's own double- and right-clicks.

#include <QDialog>
#include <QSize>

namespace vdr {

class CLayout;
class PanoPreviewThumb;

class PopupOverviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PopupOverviewDialog(QWidget* mainWindow);
    ~PopupOverviewDialog() override;

    // The popup's size for a main window `mainWidth` wide and a panorama
    // of canvas width x height: 80 % of the width (at least 400) by half
    // that, no larger than the panorama, fitted to its aspect. An optimised
    // multi-row panorama is fitted as 800 x 400, and so is a canvas with a
    // side that is not positive (before the first stitch).
    static QSize popupSize(int mainWidth, int width, int height, bool optimisedMultiRow);

    // The thumbnail of the popup kind; null until the first showing with a
    // panorama that has images.
    PanoPreviewThumb* thumbnail = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    CLayout* layout_ = nullptr;
};

// The one popup, null until the main window's first show and after its
// destructor.
extern PopupOverviewDialog* overviewPopup;

} // namespace vdr
