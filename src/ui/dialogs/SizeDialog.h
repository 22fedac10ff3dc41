#pragma once

// The dialog that asks for a new pixel size of the rendered panorama, by
// pixels or by percent, optionally keeping the aspect ratio, and for its
// resolution; it shows the print size that results.

#include <QDialog>

#include "ui_SizeDialog.h"

namespace vdr {

// Kept while the program runs, not stored: the resolution last shown, the
// ratio choice (1 kept) and the unit of the print size (0 mm, 1 cm, 2 in).
extern int sizeDialogDpi;
extern int sizeDialogKeepRatio;
extern int sizeDialogUnit;

// The pixel edits' range; every size the dialog hands back lies in it.
inline constexpr int kSizeDialogMaxPixels = 300000;

class SizeDialog : public QDialog, public Ui::SizeDialog {
    Q_OBJECT
public:
    explicit SizeDialog(QWidget* parent);

    // The caller sets the four sizes (new = original) and the resolution,
    // then runs connectEdits before exec(). The new sizes may hold a
    // fraction after a percent edit; the caller scales to their integer
    // parts.
    float originalWidth = 1.0f;
    float originalHeight = 1.0f;
    float newWidth = 1.0f;
    float newHeight = 1.0f;

    // Writes the sizes and the resolution into the edits without entering
    // their slots, then the print size.
    void connectEdits();
    void deriveHeightFromWidth();
    void deriveWidthFromHeight();
    void updatePhysicalSize();

public slots:
    void on_pixelXEdit_valueChanged(int value);
    void on_pixelYEdit_valueChanged(int value);
    void on_prozXEdit_valueChanged(int value);
    void on_prozYEdit_valueChanged(int value);
    void on_ratioBox_stateChanged(int state);
    void on_dpiEdit_valueChanged(int value);
    void on_mBox_currentIndexChanged(int index);
    void on_buttonBox_accepted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reconnect(QSpinBox* edit);
};

} // namespace vdr
