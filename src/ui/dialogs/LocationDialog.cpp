#include "ui/dialogs/LocationDialog.h"

#include <cmath>

#include <QCoreApplication>
#include <QFont>
#include <QShowEvent>

#include "io/PanoramaMetadata.h"
#include "panorama/PanoramaBase.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/Prompt.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

namespace {

QString message(const char* source)
{
    return QCoreApplication::translate("QObject", source);
}

QString text(const std::wstring& value)
{
    return QString::fromStdWString(value);
}

// A number at the start of the text in the record's locale, narrowed to
// single precision as the field holds it.
bool readSingle(const GeoLocation& record, const QString& text, double& value)
{
    double read = 0.0;
    if (!parseDecimalAngle(record, text.toStdWString(), true, read))
        return false;
    value = double(float(read));
    return true;
}

} // namespace

LocationDialog::LocationDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    QFont font = textLabel->font();
    font.setPointSize(8);
    textLabel->setFont(font);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    scaleWidgetForDpi(this, false);
    applyDropShadow(textLabel);
    location = GeoLocation();
    longitudeEdit->setToolTip(message(QT_TRANSLATE_NOOP(
        "QObject", "Zum Beispiel:\n-74,0445 oder\nW74° 2' 40,2\" oder\n74° 2,670' W oder\nW 74 2 40,2")));
    latitudeEdit->setToolTip(message(QT_TRANSLATE_NOOP(
        "QObject", "Zum Beispiel:\n40,68925 oder\nN40° 41' 21,3\" oder\n40° 41,355' N oder\nN 40 41 21,3")));
}

void LocationDialog::showEvent(QShowEvent* event)
{
    activateWindow();
    MDIChildWin* window = mainWindow ? mainWindow->currentDocumentWindow() : nullptr;
    PanoramaBase* pano = window ? window->panorama() : nullptr;
    if (!pano || !pano->metadata) {
        // Closed once the run has begun: a close inside show would end a
        // modal run before its loop starts.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    location.assign(pano->metadata->geotag);
    updateFields();
    QDialog::showEvent(event);
}

void LocationDialog::updateFields()
{
    updateCoordinates();
    altitudeEdit->setText(text(location.altitudeText()));
    updateDirection();
}

void LocationDialog::updateCoordinates()
{
    longitudeEdit->setText(text(location.longitudeText()));
    latitudeEdit->setText(text(location.latitudeText()));
    longitudeLabel->setText(text(location.longitudeDmsText()));
    latitudeLabel->setText(text(location.latitudeDmsText()));
}

void LocationDialog::updateDirection()
{
    directionEdit->setText(text(location.directionDegreesText()));
    directionLabel->setText(text(location.directionText()));
}

void LocationDialog::showError(const char* source)
{
    reporting_ = true;
    criticalBox(this, message(QT_TRANSLATE_NOOP("QObject", "Fehler!")), message(source));
    reporting_ = false;
}

void LocationDialog::coordinateFinished(QLineEdit* edit, bool latitude)
{
    if (reporting_)
        return;
    const std::wstring entered = edit->text().toStdWString();
    const bool read = latitude ? location.parseLatitude(entered) : location.parseLongitude(entered);
    if (!read)
        showError(QT_TRANSLATE_NOOP("QObject", "Kein gültiger Wert für Längen-/Breitengrad."));
    // A refused text gives way to the stored value; a map link fills both.
    updateCoordinates();
}

void LocationDialog::on_latitudeEdit_editingFinished()
{
    coordinateFinished(latitudeEdit, true);
}

void LocationDialog::on_longitudeEdit_editingFinished()
{
    coordinateFinished(longitudeEdit, false);
}

void LocationDialog::numberFinished(QLineEdit* edit, double& value, bool& valid, bool& changed,
                                    const char* error, double (*normalise)(double))
{
    const QString entered = edit->text();
    double read = 0.0;
    if (entered.isEmpty()) {
        value = 0.0;
        valid = false;
        changed = true;
    } else if (!readSingle(location, entered, read)) {
        showError(error);
    } else {
        value = normalise(read);
        valid = true;
        changed = true;
    }
}

void LocationDialog::on_directionEdit_editingFinished()
{
    if (reporting_)
        return;
    numberFinished(directionEdit, location.direction, location.directionValid, location.directionChanged,
                   QT_TRANSLATE_NOOP("QObject", "Die Richtung muss eine Gradzahl zwischen 0 und 360 sein."),
                   [](double value) {
                       if (value >= 0.0 && value <= 360.0)
                           return value;
                       // Whole degrees on the circle; 360 itself is kept as entered.
                       value = std::fmod(std::round(value), 360.0);
                       if (value < 0.0)
                           value += 360.0;
                       return value + 0.0; // no "-0"
                   });
    updateDirection();
}

void LocationDialog::on_altitudeEdit_editingFinished()
{
    if (reporting_)
        return;
    numberFinished(altitudeEdit, location.altitude, location.altitudeValid, location.altitudeChanged,
                   QT_TRANSLATE_NOOP("QObject", "Die Höhe muss eine Zahl in Metern sein."),
                   [](double value) { return value; });
    altitudeEdit->setText(text(location.altitudeText()));
}

void LocationDialog::on_buttonBox_accepted()
{
    accept();
}

} // namespace vdr
