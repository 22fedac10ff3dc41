#include "ui/dialogs/PicInfoDialog.h"

namespace vdr {

PicInfoDialog::PicInfoDialog(QWidget* parent, PanoramaBase* panorama, int image)
    : QDialog(parent), panorama(panorama), image(image)
{
}

} // namespace vdr
