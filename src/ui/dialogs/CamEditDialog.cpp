#include "ui/dialogs/CamEditDialog.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLayout>
#include <QShowEvent>

#include "ui/KorvaneQT.h"
#include "ui/Prompt.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

namespace {

QString message(const char* source)
{
    return QCoreApplication::translate("QObject", source);
}

bool usableFocal(double value)
{
    return value != 0.0 && value != 1.0;
}

// The text as the camera list stores it: a tab would split its line.
std::string storedText(const QLineEdit* edit)
{
    QString text = edit->text();
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text.toLatin1().toStdString();
}

} // namespace

CamEditDialog::CamEditDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font = textLabel->font();
    font.setPointSize(8);
    textLabel->setFont(font);
    for (const char* item : {QT_TRANSLATE_NOOP("QObject", "Brennweiten-Äquivalent"),
                             QT_TRANSLATE_NOOP("QObject", "Brennweiten-Verlängerungsfaktor"),
                             QT_TRANSLATE_NOOP("QObject", "35mm-Brennweite aus Exif-Daten")})
        inputBox->addItem(message(item));
    connect(inputBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &CamEditDialog::inputBoxIndexChanged);
    connect(stackedWidget, &QStackedWidget::currentChanged, this, &CamEditDialog::stackedChanged);
    // OK only asks: the checks decide whether the dialog is accepted.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CamEditDialog::okQuery);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CamEditDialog::reject);
    entry = CameraDatabaseEntry {};
    setFixedSize(408, 544);
    scaleWidgetForDpi(this, false);
    applyDropShadow(textLabel);
}

void CamEditDialog::fitToContents()
{
    // With a larger font than the form was drawn for, the description and
    // the focal-length page would be cut: the dialog grows to what its
    // layout needs and stays fixed there.
    ensurePolished();
    layout()->activate();
    const int width = std::max(this->width(), layout()->minimumSize().width());
    const int height =
        std::max({this->height(), layout()->minimumSize().height(), layout()->totalHeightForWidth(width)});
    if (width != this->width() || height != this->height())
        setFixedSize(width, height);
}

void CamEditDialog::showEvent(QShowEvent* event)
{
    activateWindow();
    // A known camera keeps its identification.
    eMakeEdit->setEnabled(entry.exifMake.empty());
    eModelEdit->setEnabled(entry.exifModel.empty());
    showRecord();
    textLabel->setText(message(QT_TRANSLATE_NOOP(
        "QObject", "Mit der EXIF-Kennung im Bild kann die verwendete Kamera erkannt werden. Mittels der "
                   "Brennweiteninformation kann die Qualität und Geschwindigkeit bei der Berechnung eines Panoramas "
                   "verbessert werden.\nInformation über die tatsächliche Brennweite und dem 35mm Kleinbild-Äquivalent "
                   "bzw. dem Brennweitenverlängerungsfaktor können Sie meist dem Handbuch zur Kamera entnehmen.")));
    fitToContents();
    QDialog::showEvent(event);
}

void CamEditDialog::showRecord()
{
    makeEdit->setText(QString::fromLatin1(entry.maker.c_str()));
    modelEdit->setText(QString::fromLatin1(entry.model.c_str()));
    eMakeEdit->setText(QString::fromLatin1(entry.exifMake.c_str()));
    eModelEdit->setText(QString::fromLatin1(entry.exifModel.c_str()));
    minEdit->setValue(entry.minFocal);
    maxEdit->setValue(entry.maxFocal);
    min35Edit->setValue(entry.minFocal35);
    max35Edit->setValue(entry.maxFocal35);
    factorEdit->setValue(entry.cropFactor);
    if (entry.inputType >= 0 && entry.inputType <= 2)
        inputBox->setCurrentIndex(entry.inputType);
}

void CamEditDialog::inputBoxIndexChanged(int index)
{
    if (index < 0 || index > 2)
        return;
    stackedWidget->setCurrentIndex(index);
    if (index == 1 && usableFocal(minEdit->value()) && usableFocal(min35Edit->value()))
        factorEdit->setValue(min35Edit->value() / minEdit->value());
}

void CamEditDialog::stackedChanged(int)
{
}

void CamEditDialog::okQuery()
{
    const QString title = message(QT_TRANSLATE_NOOP("QObject", "Fehler"));
    auto refuse = [&](QWidget* control, const char* text) {
        criticalBox(this, title, message(text));
        control->setFocus();
    };
    if (makeEdit->text().isEmpty())
        return refuse(makeEdit,
                      QT_TRANSLATE_NOOP("QObject", "Das Feld für die Herstellerbezeichnung darf nicht leer sein!"));
    if (modelEdit->text().isEmpty())
        return refuse(modelEdit,
                      QT_TRANSLATE_NOOP("QObject", "Das Feld für die Modellbezeichnung darf nicht leer sein!"));
    if (inputBox->currentIndex() == 0) {
        const char* equivalent = QT_TRANSLATE_NOOP(
            "QObject", "Für das Brennweitenäquivalent der Kamera sind nur Werte zwischen 10 mm und 2000 mm erlaubt!");
        const char* real = QT_TRANSLATE_NOOP(
            "QObject", "Für die Brennweite der Digitalkamera sind nur Werte zwischen 1 mm und 500 mm erlaubt!");
        const struct {
            QDoubleSpinBox* edit;
            double low, high;
            const char* text;
        } limits[] = {{min35Edit, 10.0, 2000.0, equivalent},
                      {max35Edit, 10.0, 2000.0, equivalent},
                      {minEdit, 1.0, 500.0, real},
                      {maxEdit, 1.0, 500.0, real}};
        for (const auto& limit : limits)
            if (limit.edit->value() < limit.low || limit.edit->value() > limit.high)
                return refuse(limit.edit, limit.text);
    }
    if (eMakeEdit->text().isEmpty() || eModelEdit->text().isEmpty())
        return refuse(eMakeEdit->text().isEmpty() ? eMakeEdit : eModelEdit,
                      QT_TRANSLATE_NOOP("QObject", "Die Felder für die EXIF-Kennung dürfen nicht leer sein!"));

    entry.maker = storedText(makeEdit);
    entry.model = storedText(modelEdit);
    entry.exifMake = storedText(eMakeEdit);
    entry.exifModel = storedText(eModelEdit);
    // The hidden pages' values are kept too, whatever the mode.
    entry.minFocal = minEdit->value();
    entry.maxFocal = maxEdit->value();
    entry.minFocal35 = min35Edit->value();
    entry.maxFocal35 = max35Edit->value();
    entry.cropFactor = factorEdit->value();
    entry.inputType = inputBox->currentIndex();
    accept();
}

} // namespace vdr
