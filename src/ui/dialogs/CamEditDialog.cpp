#include "ui/dialogs/CamEditDialog.h"

#include <cmath>

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace vdr {

CamEditDialog::CamEditDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Kamera"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CamEditDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CamEditDialog::reject);
}

bool CamEditDialog::acceptable(const CameraDatabaseEntry& e)
{
    if (e.maker.empty() || e.model.empty() || e.exifMake.empty() || e.exifModel.empty())
        return false;
    for (double focal : {e.minFocal, e.maxFocal, e.minFocal35, e.maxFocal35, e.cropFactor})
        if (!std::isfinite(focal) || focal < 0.0)
            return false;
    return true;
}

void CamEditDialog::accept()
{
    if (acceptable(entry))
        QDialog::accept();
}

} // namespace vdr
