#pragma once

// The camera data dialog "Kameradaten bearbeiten": edits one camera entry
// that the opener puts into `entry` before the run and takes from it after
// an accepted one. OK checks the input first; the camera database itself
// is never touched here.

#include <QDialog>

#include "panorama/CameraDatabase.h"
#include "ui_CamEditDialog.h"

namespace vdr {

class CamEditDialog : public QDialog, public Ui::CamEditDialog {
    Q_OBJECT
public:
    explicit CamEditDialog(QWidget* parent);

    // The entry into the controls; the input mode last, so that its page
    // change sees the focal lengths in place.
    void showRecord();

    CameraDatabaseEntry entry;

public slots:
    // Shows page 0, 1 or 2; the crop-factor page proposes min35Edit /
    // minEdit when both are usable (neither 0 nor 1).
    void inputBoxIndexChanged(int index);
    void stackedChanged(int index);
    // The checks in order; the first that fails names its field and gives
    // it the focus, and the dialog stays open. All pass: the controls into
    // the entry (tabs as spaces), then accept.
    void okQuery();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitToContents();
};

} // namespace vdr
