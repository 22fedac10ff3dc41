#include "ui/dialogs/LocationDialog.h"

namespace vdr {

LocationDialog::LocationDialog(QWidget* parent, const GeoLocation& start) : QDialog(parent)
{
    location.assign(start);
}

} // namespace vdr
