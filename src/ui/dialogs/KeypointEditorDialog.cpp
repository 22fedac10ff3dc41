#include "ui/dialogs/KeypointEditorDialog.h"

namespace vdr {

KeypointEditorDialog::KeypointEditorDialog(QWidget* parent, PanoramaMultiRow* panorama, int imageA, int imageB,
                                           int pair)
    : QDialog(parent), panorama(panorama), imageA(imageA), imageB(imageB), pair(pair)
{
}

} // namespace vdr
