#include "ui/dialogs/SavePostProcessingDialog.h"

#include <memory>

#include <QPushButton>
#include <QShowEvent>

#include "ui/ModalRun.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

SavePostProcessingDialog::SavePostProcessingDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setupUi(this);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Exposure fusion and tone mapping count like the five sections below
    // the parent box.
    connect(tonemappingBox, &QCheckBox::toggled, this, [this] { updateSectionFlags(); });
    connect(fusionBox, &QCheckBox::toggled, this, [this] { updateSectionFlags(); });
    scaleWidgetForDpi(this, false);
}

std::array<SavePostProcessingDialog::Section, 7> SavePostProcessingDialog::sections() const
{
    return {{{tonemappingBox, kPresetToneMapping},
             {fusionBox, kPresetFusion},
             {lightBox, kPresetLight},
             {colorBox, kPresetColour},
             {clarityBox, kPresetClarity},
             {curvesBox, kPresetCurves},
             {balanceBox, kPresetBalance}}};
}

void SavePostProcessingDialog::offerSections(int32_t bits)
{
    available = chosen = bits;
    for (const Section& s : sections())
        s.box->setVisible((available & s.bit) != 0);
}

QString SavePostProcessingDialog::getSettingsName(QWidget* parent, const QString& title, int32_t offered,
                                                  int32_t& chosenOut)
{
    (void)title;
    auto dialog = std::make_unique<SavePostProcessingDialog>(parent);
    dialog->offerSections(offered);
    const int result = runModal(*dialog);
    const QString name = dialog->nameEdit->text();
    if (result != QDialog::Accepted || name.isEmpty())
        return QString();
    chosenOut = dialog->chosen;
    return name;
}

void SavePostProcessingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restored from the task bar: the name typed so far stays.
    if (event->spontaneous())
        return;
    activateWindow();
    nameEdit->clear();
    on_nameEdit_textChanged(QString());
    on_selectAllButton_clicked();
    updating = false;
}

void SavePostProcessingDialog::tickAvailable(bool ticked)
{
    for (const Section& s : sections())
        if (available & s.bit)
            s.box->setChecked(ticked);
}

void SavePostProcessingDialog::on_selectAllButton_clicked()
{
    tickAvailable(true);
}

void SavePostProcessingDialog::on_selectNoneButton_clicked()
{
    tickAvailable(false);
}

void SavePostProcessingDialog::updateSectionFlags()
{
    if (updating)
        return;
    chosen &= available;
    for (const Section& s : sections()) {
        if (s.box->isChecked())
            chosen |= s.bit;
        else
            chosen &= ~s.bit;
    }
    updating = true;
    const int32_t offered = available & kPresetPostProcessing;
    const int32_t p = chosen & offered;
    if (p == offered) {
        postProcessingBox->setTristate(false);
        postProcessingBox->setCheckState(Qt::Checked);
        postProcessingBox->update();
    } else if (p == 0) {
        postProcessingBox->setTristate(false);
        postProcessingBox->setCheckState(Qt::Unchecked);
        postProcessingBox->update();
    } else {
        postProcessingBox->setCheckState(Qt::PartiallyChecked);
    }
    chosen &= available;
    on_nameEdit_textChanged(nameEdit->text());
    updating = false;
}

void SavePostProcessingDialog::on_postProcessingBox_stateChanged(int state)
{
    if (updating)
        return;
    postProcessingBox->setTristate(false);
    const bool ticked = state != Qt::Unchecked;
    updating = true;
    for (QCheckBox* box : {lightBox, colorBox, clarityBox, curvesBox, balanceBox})
        box->setChecked(ticked);
    updating = false;
    updateSectionFlags();
}

void SavePostProcessingDialog::on_lightBox_toggled(bool)
{
    updateSectionFlags();
}

void SavePostProcessingDialog::on_colorBox_toggled(bool)
{
    updateSectionFlags();
}

void SavePostProcessingDialog::on_clarityBox_toggled(bool)
{
    updateSectionFlags();
}

void SavePostProcessingDialog::on_curvesBox_toggled(bool)
{
    updateSectionFlags();
}

void SavePostProcessingDialog::on_balanceBox_toggled(bool)
{
    updateSectionFlags();
}

void SavePostProcessingDialog::on_nameEdit_textChanged(const QString& text)
{
    if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(!text.isEmpty() && chosen != 0);
}

} // namespace vdr
