#pragma once

// The popup that edits the current hotspot's transparency and, for an
// animated hotspot, its playback: frame rate, delay before each run, runs,
// playing only under the mouse, and a restart. Every change goes straight
// into the bound hotspot; the popup keeps no copy and has no OK or Cancel.
// Its binding lasts while its menu is open: an item that Delete or Cancel
// frees later is never reached through it.

#include <QWidget>

#include "ui_HsConfigWidget.h"

class QEvent;
class QShowEvent;

namespace vdr {

struct HotspotEntry;
class MDIChildWin;
class PanoramaBase;
class PopupMenu;

class HsConfigWidget : public QWidget, public Ui::hsConfigPopup {
    Q_OBJECT
public:
    explicit HsConfigWidget(QWidget* parent = nullptr);

    // Binds the window's current hotspot, its panorama and the window and
    // fills the form from the hotspot without writing anything back; false,
    // with nothing bound, without a window, document or current hotspot.
    bool bind(MDIChildWin* window);
    // Binds, hands the menu the window's canvas (moves over it reach the
    // canvas while the menu is open) and pops the menu up at the button's
    // top-left corner.
    bool open(MDIChildWin* window, PopupMenu* menu, QWidget* button);
    void unbind();
    // The link colour of the value captions for the current design.
    void applyThemeColours();

    HotspotEntry* hotspot = nullptr;
    PanoramaBase* panorama = nullptr;
    MDIChildWin* window = nullptr;
    // Set while the form is filled; the value slots ignore changes then.
    bool loading = false;

public slots:
    void on_transparencyEdit_valueChanged(int value);
    void on_hoverTransparencyEdit_valueChanged(int value);
    void on_frameRateEdit_valueChanged(double fps);
    void on_delayEdit_valueChanged(double seconds);
    void on_iterationsEdit_valueChanged(int runs);
    void on_mouseOverAnimBox_stateChanged(int state);
    void on_updateButton_clicked();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showRunRows(bool show);
    void resetPlayback();
};

// The menu that carries the popup as its only entry (the popup at least
// 405 x 257); hiding the menu clears the popup's binding and the menu's
// canvas.
PopupMenu* createHsConfigMenu(HsConfigWidget* popup, QWidget* parent);

} // namespace vdr
