#include "ui/dialogs/SizeDialog.h"

#include <algorithm>
#include <cmath>

#include "app/AppSettings.h"
#include "app/TrFormat.h"
#include "platform/Locale.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

int sizeDialogDpi = 100;
int sizeDialogKeepRatio = 1;
int sizeDialogUnit = 1;

namespace {

// A percent edit or a derived side can ask for more than the pixel edits
// can show; the dialog never hands back a size it does not show.
float limitedSide(float value)
{
    return std::clamp(value, 1.0f, float(kSizeDialogMaxPixels));
}

} // namespace

SizeDialog::SizeDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    mBox->blockSignals(true);
    mBox->addItem(QStringLiteral("mm"));
    mBox->addItem(QStringLiteral("cm"));
    mBox->addItem(tr("Zoll"));
    sizeDialogDpi = int(appSettings.stitch.defaultDPI);
    dpiEdit->blockSignals(true);
    dpiEdit->setValue(sizeDialogDpi);
    dpiEdit->blockSignals(false);
    ratioBox->blockSignals(true);
    ratioBox->setChecked(sizeDialogKeepRatio != 0);
    ratioBox->blockSignals(false);
    mBox->setCurrentIndex(sizeDialogUnit);
    mBox->blockSignals(false);
    // The size edits are wired by connectEdits, so that filling them never
    // enters their slots; the others by their names through setupUi.
    for (QSpinBox* edit : {pixelXEdit, pixelYEdit, prozXEdit, prozYEdit})
        edit->disconnect(this);
    scaleWidgetForDpi(this, false);
}

void SizeDialog::reconnect(QSpinBox* edit)
{
    void (SizeDialog::*slot)(int) = nullptr;
    if (edit == pixelXEdit)
        slot = &SizeDialog::on_pixelXEdit_valueChanged;
    else if (edit == pixelYEdit)
        slot = &SizeDialog::on_pixelYEdit_valueChanged;
    else if (edit == prozXEdit)
        slot = &SizeDialog::on_prozXEdit_valueChanged;
    else
        slot = &SizeDialog::on_prozYEdit_valueChanged;
    connect(edit, qOverload<int>(&QSpinBox::valueChanged), this, slot, Qt::UniqueConnection);
}

namespace {

// Sets an edit without entering any slot connected to it.
void setQuietly(QSpinBox* edit, int value)
{
    const QSignalBlocker blocker(edit);
    edit->setValue(value);
}

int percentOf(float side, float original)
{
    return int((side * 100.0f + 50.0f) / original);
}

} // namespace

void SizeDialog::connectEdits()
{
    for (QSpinBox* edit : {pixelXEdit, pixelYEdit, prozXEdit, prozYEdit})
        edit->disconnect(this);
    newWidth = limitedSide(newWidth);
    newHeight = limitedSide(newHeight);
    pixelXEdit->setValue(int(newWidth));
    pixelYEdit->setValue(int(newHeight));
    prozXEdit->setValue(percentOf(newWidth, originalWidth));
    prozYEdit->setValue(percentOf(newHeight, originalHeight));
    setQuietly(dpiEdit, sizeDialogDpi);
    for (QSpinBox* edit : {pixelXEdit, pixelYEdit, prozXEdit, prozYEdit})
        reconnect(edit);
    updatePhysicalSize();
}

void SizeDialog::showEvent(QShowEvent* event)
{
    connectEdits();
    QDialog::showEvent(event);
}

void SizeDialog::deriveHeightFromWidth()
{
    int height = int(originalHeight * newWidth / originalWidth + 0.5f);
    newHeight = limitedSide(float(height == 0 ? 1 : height));
    setQuietly(pixelYEdit, int(newHeight));
    setQuietly(prozYEdit, prozXEdit->value());
}

void SizeDialog::deriveWidthFromHeight()
{
    int width = int(originalWidth * newHeight / originalHeight + 0.5f);
    newWidth = limitedSide(float(width == 0 ? 1 : width));
    setQuietly(pixelXEdit, int(newWidth));
    setQuietly(prozXEdit, prozYEdit->value());
}

void SizeDialog::updatePhysicalSize()
{
    const double dpi = dpiEdit->value();
    const double w = double(newWidth) / dpi;
    const double h = double(newHeight) / dpi;
    const char* format = nullptr;
    double factor = 1.0;
    switch (mBox->currentIndex()) {
    case 0:
        format = "%.1f x %.1f ";
        factor = 25.4;
        break;
    case 1:
        format = "%.2f x %.2f ";
        factor = 2.54;
        break;
    case 2:
        format = "%.2f x %.2f ";
        break;
    default:
        sizeLabel->clear();
        return;
    }
    // The C decimal point whatever the user's locale, as the print size has
    // always been shown; the process locale stays as it is.
    const platform::ScopedThreadLocale locale(platform::ScopedThreadLocale::Kind::C);
    sizeLabel->setText(QString::fromStdWString(trFormat("QObject", format, 2048, w * factor, h * factor)));
}

void SizeDialog::on_pixelXEdit_valueChanged(int value)
{
    newWidth = limitedSide(float(value));
    setQuietly(prozXEdit, percentOf(float(value), originalWidth));
    if (ratioBox->isChecked())
        deriveHeightFromWidth();
    updatePhysicalSize();
}

void SizeDialog::on_pixelYEdit_valueChanged(int value)
{
    newHeight = limitedSide(float(value));
    setQuietly(prozYEdit, percentOf(float(value), originalHeight));
    if (ratioBox->isChecked())
        deriveWidthFromHeight();
    updatePhysicalSize();
}

void SizeDialog::on_prozXEdit_valueChanged(int value)
{
    newWidth = limitedSide(std::max(1.0f, float(value) * originalWidth * 0.01f + 0.5f));
    setQuietly(pixelXEdit, int(newWidth));
    if (ratioBox->isChecked())
        deriveHeightFromWidth();
    updatePhysicalSize();
}

void SizeDialog::on_prozYEdit_valueChanged(int value)
{
    newHeight = limitedSide(std::max(1.0f, float(value) * originalHeight * 0.01f + 0.5f));
    setQuietly(pixelYEdit, int(newHeight));
    if (ratioBox->isChecked())
        deriveWidthFromHeight();
    updatePhysicalSize();
}

void SizeDialog::on_ratioBox_stateChanged(int)
{
    if (ratioBox->isChecked())
        deriveHeightFromWidth();
    updatePhysicalSize();
}

void SizeDialog::on_dpiEdit_valueChanged(int)
{
    updatePhysicalSize();
}

void SizeDialog::on_mBox_currentIndexChanged(int)
{
    updatePhysicalSize();
}

void SizeDialog::on_buttonBox_accepted()
{
    sizeDialogKeepRatio = ratioBox->isChecked() ? 1 : 0;
    sizeDialogUnit = mBox->currentIndex();
    sizeDialogDpi = dpiEdit->value();
    accept();
}

} // namespace vdr
