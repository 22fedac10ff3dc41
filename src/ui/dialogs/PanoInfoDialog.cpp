#include "ui/dialogs/PanoInfoDialog.h"

namespace vdr {

PanoInfoDialog::PanoInfoDialog(QWidget* parent, PanoramaBase* pano, int index)
    : QDialog(parent), panorama(pano), image(index)
{
}

} // namespace vdr
