#include "ui/dialogs/SizeDialog.h"

namespace vdr {

SizeDialog::SizeDialog(QWidget* parent, int width, int height, double dpi)
    : QDialog(parent), oldWidth(width), oldHeight(height), newWidth(width), newHeight(height), resolution(dpi)
{
}

} // namespace vdr
