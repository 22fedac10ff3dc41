#pragma once

// The dialog that edits the panorama's geotag. Missing: its map and fields
// (geotag-and-information-dialogs work); until then it shows empty and
// answers with the record below, which starts as the command hands it in.

#include <QDialog>

#include "io/GeoLocation.h"

namespace vdr {

class LocationDialog : public QDialog {
    Q_OBJECT
public:
    LocationDialog(QWidget* parent, const GeoLocation& location);

    GeoLocation location;
};

} // namespace vdr
