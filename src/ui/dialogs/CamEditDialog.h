#pragma once

// The camera data dialog: edits one camera entry that the caller sets
// before the run and reads afterwards.
// Missing: the form with the names, EXIF texts, focal lengths and crop
// factor (camera-dialog work); until then a dialog with OK and Cancel that
// holds the entry and refuses an incomplete one.

#include <QDialog>

#include "panorama/CameraDatabase.h"

namespace vdr {

class CamEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit CamEditDialog(QWidget* parent);

    // Whether the entry may be stored: the maker and model names and both
    // EXIF texts are set and the focal lengths are finite and not negative.
    static bool acceptable(const CameraDatabaseEntry& entry);

    CameraDatabaseEntry entry;

public slots:
    // Closes with the accepted result only for an acceptable entry.
    void accept() override;
};

} // namespace vdr
