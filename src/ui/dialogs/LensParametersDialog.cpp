#include "ui/dialogs/LensParametersDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QCoreApplication>
#include <QLocale>
#include <QShowEvent>

#include "app/AppSettings.h"
#include "io/PanoramaOptions.h"
#include "panorama/FieldOfView.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "registration/ExposureCorrection.h"
#include "registration/ImageDistortion.h"
#include "render/PreviewBuffer.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/dialogs/LensDatabaseDialog.h"
#include "ui/widgets/DpiScale.h"
#include "view/PreviewRenderer.h"

namespace vdr {

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr double kHalfDegToRad = 0.008726646259971648;

QString lensMessage(const char* source)
{
    return QCoreApplication::translate("QObject", source);
}

bool isFisheye(int32_t kind)
{
    return kind == 3 || kind == 4;
}

// The kind the two conversions use for a lens type box index.
int32_t conversionKind(int index)
{
    return index == 2 ? 4 : index == 1 ? 3 : 1;
}

void workSize(const InputImage& image, int32_t& w, int32_t& h)
{
    w = image.workImage ? image.workImage->width : 0;
    h = image.workImage ? image.workImage->height : 0;
}

bool isWide(const InputImage& image)
{
    int32_t w = 0, h = 0;
    workSize(image, w, h);
    return w > h;
}

// The shift pairs of a lens: images wider than high use the second pair,
// the others the first; the pair not used is (0, 0).
void placeShift(const InputImage& image, double x, double y, double (&shifts)[4])
{
    const bool wide = isWide(image);
    shifts[0] = wide ? 0.0 : x;
    shifts[1] = wide ? 0.0 : y;
    shifts[2] = wide ? x : 0.0;
    shifts[3] = wide ? y : 0.0;
}

KvRegistration::ExposureCorrection* vignettingOf(const InputImage& image)
{
    KvRegistration::ExposureCorrection* correction = image.geometry.correction();
    return correction && correction->vignettingEnabled ? correction : nullptr;
}

PanoramaMultiRow* multiRowOf(PanoramaBase* panorama)
{
    return panorama && panorama->kind == kPanoramaMultiRow ? dynamic_cast<PanoramaMultiRow*>(panorama) : nullptr;
}

void cancelLivePreview(PanoramaBase* panorama)
{
    if (PanoramaMultiRow* multiRow = multiRowOf(panorama); multiRow && multiRow->previewBuffer)
        multiRow->previewBuffer->livePreview.cancel();
}

MDIChildWin* currentWindow()
{
    return mainWindow ? mainWindow->currentDocumentWindow() : nullptr;
}

// A two-row table: the title, then the values.
QString summary(const char* title, std::initializer_list<double> values)
{
    const bool dark = appSettings.form.winDarkMode4;
    QStringList parts;
    for (double v : values)
        parts << QLocale().toString(v, 'f', 4);
    return QStringLiteral("<table><tr><td align=\"left\" style=\"color:%1\">%2</td></tr>"
                          "<tr><td align=\"left\" style=\"color:%3\">%4</td></tr></table>")
        .arg(dark ? QStringLiteral("#bbbbbb") : QStringLiteral("#444444"), lensMessage(title),
             dark ? QStringLiteral("#d0d0d0") : QStringLiteral("#303030"), parts.join(QStringLiteral(", ")));
}

const char* kCollapsibleStyle =
    "QGroupBox::indicator { width: 16px; height: 16px; }"
    "QGroupBox::indicator:unchecked { image: url(:/treeBranch/BMPS/png/branchClosed.png); }"
    "QGroupBox::indicator:unchecked:hover { image: url(:/treeBranch/BMPS/png/branchClosedHover.png); }"
    "QGroupBox::indicator:checked { image: url(:/treeBranch/BMPS/png/branchOpen.png); }"
    "QGroupBox::indicator:checked:hover { image: url(:/treeBranch/BMPS/png/branchOpenHover.png); }";

// A height of the form, or what the box's contents need where the font is
// larger than the form was drawn for (a fixed height below that would cut
// them off).
int heightFor(QWidget* box, int height, double scale)
{
    return std::max(int(height * scale), box->minimumSizeHint().height());
}

// A collapsed section shows its title line only.
int collapsedHeight(QWidget* box, double scale)
{
    return std::max(int(16 * scale), box->fontMetrics().height() + 2);
}

} // namespace

LensParametersDialog::LensParametersDialog(QWidget* parent, PanoramaBase* panorama)
    : QDialog(parent), panorama(panorama)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font = Desc->font();
    font.setPointSize(8);
    Desc->setFont(font);
    imageGroup = 0;
    takeSnapshot();
    scaleWidgetForDpi(this, false);
    // Inner widgets first: a box's need includes its contents' minimums.
    // The dialog's own follows its layout's, which holds those of the boxes.
    for (QWidget* widget : std::initializer_list<QWidget*>{distortionLabel, vignettingLabel, distortionBox,
                                                         vignettingParametersBox, focalLengthBox, vignettingBox})
        formMinimumWidths.emplace_back(widget, widget->minimumWidth());
    distortionBox->setStyleSheet(QLatin1String(kCollapsibleStyle));
    vignettingParametersBox->setStyleSheet(QLatin1String(kCollapsibleStyle));
    connect(distortionBox, &QGroupBox::toggled, this, &LensParametersDialog::distortionBox_toggled);
    connect(vignettingParametersBox, &QGroupBox::toggled, this, &LensParametersDialog::vignettingParametersBox_toggled);
    // Both sections start collapsed.
    distortionBox->setChecked(false);
    vignettingParametersBox->setChecked(false);
    updating = false;
    readFromImages();
    Desc->setText(lensMessage(QT_TRANSLATE_NOOP(
        "QObject", "Ändern oder Laden/Speichern Sie Brennweite, Objektiv- und Vignettierungsparameter.<br/>"
                   "<b>Vorsicht</b>: Deaktivieren der Automatischen Ermittlung der Parameter verhindert, dass "
                   "diese Parameter optimiert werden können.")));
    applyDropShadow(Desc);
    adjustSizes(focalLengthBox, distortionBox);
}

void LensParametersDialog::showEvent(QShowEvent* event)
{
    activateWindow();
    QDialog::showEvent(event);
}

int32_t LensParametersDialog::currentLensKind() const
{
    if (!panorama || !panorama->options)
        return 1;
    return panorama->kind == kPanoramaMultiRow ? panorama->options->mrBarrelMode : panorama->options->srBarrelMode;
}

void LensParametersDialog::setCurrentLensKind(int32_t kind)
{
    if (panorama->kind == kPanoramaMultiRow)
        panorama->options->mrBarrelMode = kind;
    else
        panorama->options->srBarrelMode = kind;
}

int32_t LensParametersDialog::lensTypeOfKind(int32_t kind)
{
    return kind == 4 ? 2 : kind == 3 ? 1 : 0;
}

int32_t LensParametersDialog::lensKindOfType(int32_t type, int32_t currentKind)
{
    if (type == 2)
        return 4;
    if (type == 1)
        return 3;
    return currentKind <= 2 ? currentKind : 1;
}

void LensParametersDialog::readFromImages()
{
    sampleImage = nullptr;
    if (!panorama)
        return;
    PanoramaMultiRow* multiRow = multiRowOf(panorama);
    bool found = false;
    for (InputImage* image : panorama->images) {
        sampleImage = image;
        if (image->lensGroup == imageGroup && (!multiRow || multiRow->selectedImages.indexOf(image) >= 0)) {
            found = true;
            break;
        }
    }
    // Without a qualifying image the last one is the sample: the dialog goes
    // on with it when it belongs to the group, else keeps the form's values
    // (which the current lens holds from the start).
    if (!found && (!sampleImage || sampleImage->lensGroup != imageGroup))
        return;

    const PanoramaOptions& options = *panorama->options;
    updating = true;
    distortionCheck->setChecked(!options.fixedLensGeometry);
    vignettingCheck->setChecked(!options.fixedVignetting);
    currentLens = LensEntry {};
    currentLens.focalLength =
        panorama->state && panorama->state->stage >= 3 && options.focalLength > 0.0 ? options.focalLength : 35.0;
    currentLens.lensType = lensTypeOfKind(currentLensKind());
    if (const KvRegistration::ImageDistortion* d = sampleImage->geometry.distortion.get()) {
        const bool wide = isWide(*sampleImage);
        currentLens.a = d->a;
        currentLens.b = d->b;
        currentLens.c = d->c;
        currentLens.d = d->d;
        currentLens.shiftX = wide ? d->shiftXWide : d->shiftX;
        currentLens.shiftY = wide ? d->shiftYWide : d->shiftY;
    }
    if (const KvRegistration::ExposureCorrection* v = vignettingOf(*sampleImage)) {
        currentLens.v1 = v->vignetting[0];
        currentLens.v2 = v->vignetting[1];
        currentLens.v3 = v->vignetting[2];
    }
    showValues();
    updating = false;
}

void LensParametersDialog::showValues()
{
    // The edits clamp what they show; the current lens keeps the exact values.
    focalLength->setValue(currentLens.focalLength);
    lensCombo->setCurrentIndex(std::clamp(currentLens.lensType, 0, 2));
    updateFieldOfView();
    aEdit->setValue(currentLens.a);
    bEdit->setValue(currentLens.b);
    cEdit->setValue(currentLens.c);
    dEdit->setValue(currentLens.d);
    xShiftEdit->setValue(currentLens.shiftX);
    yShiftEdit->setValue(currentLens.shiftY);
    distortionLabel->setText(
        summary(QT_TRANSLATE_NOOP("QObject", "Objektiv-Parameter [a, b, c, d, x-Shift, y-Shift]:"),
                {currentLens.a, currentLens.b, currentLens.c, currentLens.d, currentLens.shiftX, currentLens.shiftY}));
    v1Edit->setValue(currentLens.v1);
    v2Edit->setValue(currentLens.v2);
    v3Edit->setValue(currentLens.v3);
    vignettingLabel->setText(summary(QT_TRANSLATE_NOOP("QObject", "Vignettierung [v1, v2, v3]:"),
                                     {currentLens.v1, currentLens.v2, currentLens.v3}));
}

void LensParametersDialog::updateFieldOfView()
{
    if (!panorama || !sampleImage)
        return;
    int32_t w = 0, h = 0;
    workSize(*sampleImage, w, h);
    const LayoutGroup& layout = panorama->options->layout;
    hfovEdit->setValue(fieldOfViewFromFocal(currentLens.focalLength, layout.filmWidth, layout.filmHeight, w, h,
                                            conversionKind(lensCombo->currentIndex())));
}

void LensParametersDialog::on_focalLength_valueChanged(double value)
{
    if (updating)
        return;
    currentLens.focalLength = value;
    updating = true;
    updateFieldOfView();
    updating = false;
    applyEdit();
}

void LensParametersDialog::on_hfovEdit_valueChanged(double value)
{
    if (updating)
        return;
    updating = true;
    if (panorama && sampleImage) {
        int32_t w = 0, h = 0;
        workSize(*sampleImage, w, h);
        const LayoutGroup& layout = panorama->options->layout;
        const double sensor = std::max(std::hypot(layout.filmWidth, layout.filmHeight), 1.0);
        const double pixelsPerMm = std::hypot(double(w), double(h)) / sensor;
        const double focal = isFisheye(conversionKind(lensCombo->currentIndex()))
                                 ? kRadToDeg / value * w / pixelsPerMm
                                 : 0.5 / std::tan(value * kHalfDegToRad) * w / pixelsPerMm;
        // A sample without pixels gives no focal length.
        if (std::isfinite(focal)) {
            currentLens.focalLength = focal;
            focalLength->setValue(focal);
        }
    }
    updating = false;
    applyEdit();
}

void LensParametersDialog::distortionEdited(double LensEntry::*field, double value)
{
    if (updating)
        return;
    distortionCheck->setChecked(false);
    currentLens.*field = value;
    applyEdit();
}

void LensParametersDialog::vignettingEdited(double LensEntry::*field, double value)
{
    if (updating)
        return;
    vignettingCheck->setChecked(false);
    currentLens.*field = value;
    applyEdit();
}

void LensParametersDialog::on_aEdit_valueChanged(double value)
{
    distortionEdited(&LensEntry::a, value);
}

void LensParametersDialog::on_bEdit_valueChanged(double value)
{
    distortionEdited(&LensEntry::b, value);
}

void LensParametersDialog::on_cEdit_valueChanged(double value)
{
    distortionEdited(&LensEntry::c, value);
}

void LensParametersDialog::on_dEdit_valueChanged(double value)
{
    distortionEdited(&LensEntry::d, value);
}

void LensParametersDialog::on_xShiftEdit_valueChanged(double value)
{
    distortionEdited(&LensEntry::shiftX, value);
}

void LensParametersDialog::on_yShiftEdit_valueChanged(double value)
{
    distortionEdited(&LensEntry::shiftY, value);
}

void LensParametersDialog::on_v1Edit_valueChanged(double value)
{
    vignettingEdited(&LensEntry::v1, value);
}

void LensParametersDialog::on_v2Edit_valueChanged(double value)
{
    vignettingEdited(&LensEntry::v2, value);
}

void LensParametersDialog::on_v3Edit_valueChanged(double value)
{
    vignettingEdited(&LensEntry::v3, value);
}

void LensParametersDialog::on_lensCombo_currentIndexChanged(int index)
{
    if (updating)
        return;
    // The focal length stays; the field of view follows the new type.
    updating = true;
    updateFieldOfView();
    updating = false;
    currentLens.lensType = index;
    applyEdit();
}

void LensParametersDialog::on_distortionCheck_toggled(bool checked)
{
    if (checked)
        distortionBox->setChecked(false);
}

void LensParametersDialog::on_vignettingCheck_toggled(bool checked)
{
    if (checked)
        vignettingParametersBox->setChecked(false);
}

void LensParametersDialog::on_databaseButton_clicked()
{
    currentLens.name.clear();
    auto database = std::make_unique<LensDatabaseDialog>(this, currentLens);
    if (runModal(*database) != QDialog::Accepted)
        return;
    const int index = database->selectedIndex;
    if (index < 0 || size_t(index) >= database->entries.size())
        return;
    currentLens = database->entries[size_t(index)];
    updating = true;
    showValues();
    updating = false;
    // Its summaries may need more room than the ones they replace.
    adjustSizes(focalLengthBox, distortionBox);
    // The loaded lens reaches the images with the next edit or OK, and the
    // options' fixed flags follow these switches then.
    distortionCheck->setChecked(false);
    vignettingCheck->setChecked(false);
}

void LensParametersDialog::applyEdit()
{
    if (MDIChildWin* window = currentWindow())
        writeToImages(window);
}

void LensParametersDialog::applyToImages()
{
    writeToImages(currentWindow());
}

void LensParametersDialog::writeToImages(MDIChildWin* window)
{
    if (!panorama)
        return;
    cancelLivePreview(panorama);
    PanoramaOptions& options = *panorama->options;
    options.fixedLensGeometry = !distortionCheck->isChecked();
    options.fixedVignetting = !vignettingCheck->isChecked();
    const int32_t kind = lensKindOfType(currentLens.lensType, currentLensKind());
    setCurrentLensKind(kind);
    options.focalLength = currentLens.focalLength;

    for (InputImage* image : panorama->images) {
        sampleImage = image;
        if (image->lensGroup != imageGroup)
            continue;
        int32_t w = 0, h = 0;
        workSize(*image, w, h);
        // The sensor diagonal counts as at least 1 mm, as in the conversions:
        // a 0 x 0 sensor would give every image a field of view of 0 (or NaN).
        image->geometry.fieldOfView =
            fieldOfViewFromFocal(currentLens.focalLength, options.layout.filmWidth, options.layout.filmHeight, w, h,
                                 kind);
        if (image->geometry.distortion) {
            double shifts[4];
            placeShift(*image, currentLens.shiftX, currentLens.shiftY, shifts);
            image->setDistortion(currentLens.a, currentLens.b, currentLens.c, currentLens.d, shifts, kind, false);
        }
        if (KvRegistration::ExposureCorrection* v = vignettingOf(*image)) {
            v->vignetting[0] = float(currentLens.v1);
            v->vignetting[1] = float(currentLens.v2);
            v->vignetting[2] = float(currentLens.v3);
            v->updateLUTs();
        }
    }
    finishLensChange(window);
}

void LensParametersDialog::finishLensChange(MDIChildWin* window)
{
    if (PanoramaMultiRow* multiRow = multiRowOf(panorama)) {
        if (!(panorama->state && (panorama->state->flags & PanoramaState::kReferenceLock)))
            multiRow->markReferenceImage();
        multiRow->renderPipeline.prepared = false;
    }
    if (!window)
        return;
    if (window->renderer)
        window->renderer->overview();
    window->invalidateView(0);
    if (mainWindow) {
        QEvent refresh(eventType(kThumbnailRenderEvent));
        QCoreApplication::sendEvent(mainWindow, &refresh);
    }
}

void LensParametersDialog::takeSnapshot()
{
    snapshotImages.clear();
    if (!panorama)
        return;
    const PanoramaOptions& options = *panorama->options;
    snapshotDistortionAuto = !options.fixedLensGeometry;
    snapshotVignettingAuto = !options.fixedVignetting;
    snapshotLensKind = currentLensKind();
    snapshotFocalLength = options.focalLength;
    snapshotImages.assign(panorama->images.size(), LensImageSnapshot {});
    for (size_t i = 0; i < panorama->images.size(); ++i) {
        const InputImage& image = *panorama->images[i];
        if (image.lensGroup != imageGroup)
            continue;
        LensImageSnapshot& record = snapshotImages[i];
        record.fieldOfView = image.geometry.fieldOfView;
        if (const KvRegistration::ImageDistortion* d = image.geometry.distortion.get()) {
            const bool wide = isWide(image);
            record.a = d->a;
            record.b = d->b;
            record.c = d->c;
            record.d = d->d;
            record.shiftX = wide ? d->shiftXWide : d->shiftX;
            record.shiftY = wide ? d->shiftYWide : d->shiftY;
            record.lensKind = d->lensKind;
        }
        if (const KvRegistration::ExposureCorrection* v = vignettingOf(image)) {
            record.v1 = v->vignetting[0];
            record.v2 = v->vignetting[1];
            record.v3 = v->vignetting[2];
        }
    }
}

void LensParametersDialog::restoreSnapshot()
{
    if (!panorama)
        return;
    cancelLivePreview(panorama);
    PanoramaOptions& options = *panorama->options;
    options.fixedLensGeometry = !snapshotDistortionAuto;
    options.fixedVignetting = !snapshotVignettingAuto;
    setCurrentLensKind(snapshotLensKind);
    options.focalLength = snapshotFocalLength;
    // Images added or removed meanwhile: the records no longer match them.
    if (panorama->images.size() != snapshotImages.size())
        return;
    for (size_t i = 0; i < panorama->images.size(); ++i) {
        InputImage& image = *panorama->images[i];
        if (image.lensGroup != imageGroup)
            continue;
        const LensImageSnapshot& record = snapshotImages[i];
        image.geometry.fieldOfView = record.fieldOfView;
        if (image.geometry.distortion) {
            double shifts[4];
            placeShift(image, record.shiftX, record.shiftY, shifts);
            image.setDistortion(record.a, record.b, record.c, record.d, shifts, record.lensKind, false);
        }
        if (KvRegistration::ExposureCorrection* v = vignettingOf(image)) {
            v->vignetting[0] = record.v1;
            v->vignetting[1] = record.v2;
            v->vignetting[2] = record.v3;
            v->updateLUTs();
        }
    }
    finishLensChange(currentWindow());
}

void LensParametersDialog::fitMinimumWidths()
{
    for (const auto& [widget, formWidth] : formMinimumWidths)
        widget->setMinimumWidth(std::max(formWidth, widget->minimumSizeHint().width()));
}

void LensParametersDialog::adjustSizes(QWidget* box, QWidget* inner)
{
    fitMinimumWidths();
    adjustSize();
    mainWidget->adjustSize();
    box->adjustSize();
    inner->adjustSize();
    mainWidget->adjustSize();
    adjustSize();
}

void LensParametersDialog::distortionBox_toggled(bool open)
{
    const double s = dpiScaleFactor(this);
    const int height = open ? heightFor(distortionBox, 131, s) : collapsedHeight(distortionBox, s);
    distortionBox->setMinimumHeight(height);
    distortionBox->setMaximumHeight(height);
    distortionLabel->setVisible(!open);
    focalLengthBox->setMinimumHeight(0);
    focalLengthBox->setMinimumHeight(heightFor(focalLengthBox, open ? 256 : 175, s));
    adjustSizes(focalLengthBox, distortionBox);
}

void LensParametersDialog::vignettingParametersBox_toggled(bool open)
{
    const double s = dpiScaleFactor(this);
    const int height = open ? heightFor(vignettingParametersBox, 61, s) : collapsedHeight(vignettingParametersBox, s);
    vignettingParametersBox->setMinimumHeight(height);
    vignettingParametersBox->setMaximumHeight(height);
    vignettingLabel->setVisible(!open);
    vignettingBox->setMinimumHeight(0);
    vignettingBox->setMinimumHeight(heightFor(vignettingBox, 118, s));
    adjustSizes(vignettingBox, vignettingParametersBox);
}

} // namespace vdr
