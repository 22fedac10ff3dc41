#pragma once

// The geotagging dialog "Standort bearbeiten (Geotagging)": latitude,
// longitude, altitude and the compass direction of the image centre of the
// current document's panorama. It edits a private copy of the panorama's
// location, taken at every show; the opener copies it back only when the
// dialog was accepted. Coordinates are read in every form GeoLocation
// knows (decimal, degrees with minutes and seconds, a map link); none is
// checked for its range.

#include <QDialog>

#include "io/GeoLocation.h"
#include "ui_LocationDialog.h"

namespace vdr {

class LocationDialog : public QDialog, public Ui::GeotaggingDialog {
    Q_OBJECT
public:
    explicit LocationDialog(QWidget* parent);

    // The four edits and the two coordinate labels from the working copy.
    void updateFields();

    // The working copy; its locale reads and writes the numbers.
    GeoLocation location;

public slots:
    void on_directionEdit_editingFinished();
    void on_altitudeEdit_editingFinished();
    void on_latitudeEdit_editingFinished();
    void on_longitudeEdit_editingFinished();
    void on_buttonBox_accepted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void coordinateFinished(QLineEdit* edit, bool latitude);
    // A number field: an empty text clears the value, an unreadable one
    // shows the error and changes nothing, a number passes `normalise`.
    void numberFinished(QLineEdit* edit, double& value, bool& valid, bool& changed, const char* error,
                        double (*normalise)(double));
    void showError(const char* text);
    void updateCoordinates();
    void updateDirection();

    // Set while an error box is open: the edit that lost the focus to it
    // reports editing finished once more, with the text already refused.
    bool reporting_ = false;
};

} // namespace vdr
