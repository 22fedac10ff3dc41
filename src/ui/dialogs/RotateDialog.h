#pragma once

// The dialog that asks for the angle of a free rotation of an input image
// and whether to cut the result to the turned picture's inner box, with a
// live preview that a thread of its own draws row by row.

#include <QDialog>

#include "ui/dialogs/RotatePreview.h"
#include "ui_RotateDialog.h"

namespace vdr {

class CallbackPreview;

class RotateDialog : public QDialog, public Ui::RotateDialog {
    Q_OBJECT
public:
    explicit RotateDialog(QWidget* parent);
    ~RotateDialog() override;

    CallbackPreview* preview = nullptr;
    // Degrees, positive clockwise as displayed.
    double angleDegrees = 0.0;

    // What the caller does after an accepted run: crop only when the box is
    // both offered and ticked.
    bool autoCropChosen() const { return cropBox->isEnabled() && cropBox->isChecked(); }

public slots:
    void on_degEdit_valueChanged(double value);
    void on_degControl_valueChanged(int value);
    void on_cropBox_stateChanged(int state);
    void on_rasterBox_stateChanged(int state);
    void on_buttonBox_accepted();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void connectAngleControls();
};

} // namespace vdr
