#include "ui/dialogs/MaskDialog.h"

namespace vdr {

MaskDialog::MaskDialog(QWidget* parent, PanoramaBase* pano, int index) : QDialog(parent), panorama(pano), image(index) {}

} // namespace vdr
