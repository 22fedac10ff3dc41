#include "ui/dialogs/PanoInfoDialog.h"

#include <cstring>
#include <initializer_list>
#include <mutex>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStringList>

#include "color/ColorManagement.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "registration/ExposureCorrection.h"
#include "registration/ImageDistortion.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/dialogs/InfoTable.h"

namespace vdr {

namespace {

constexpr const char* kContext = "PanoInfoDialog";

QString translated(const char* source)
{
    return QCoreApplication::translate(kContext, source);
}

template <class... Args>
QString trValue(const char* format, Args... args)
{
    return infoValue(kContext, true, format, args...);
}

template <class... Args>
QString plainValue(const char* format, Args... args)
{
    return infoValue(kContext, false, format, args...);
}

const QString kNone = QStringLiteral("-");

// Values in brackets, four decimals each. Where the locale's decimal point
// is a comma, "; " parts them: a comma between them would read as one
// more decimal point ("[0,0100, -0,0200]").
QString valueList(std::initializer_list<double> values)
{
    const bool comma = QLocale().decimalPoint() == QLatin1Char(',');
    const QString separator = comma ? QStringLiteral("; ") : QStringLiteral(", ");
    QStringList parts;
    for (const double v : values)
        parts << plainValue("%.4f", v);
    return QLatin1Char('[') + parts.join(separator) + QLatin1Char(']');
}

// The panorama's size: the rendered result's once there is one.
void panoramaSize(PanoramaBase& panorama, int32_t& width, int32_t& height)
{
    if (panorama.result) {
        width = panorama.result->getWidth();
        height = panorama.result->getHeight();
    } else {
        panorama.canvasSize(width, height);
    }
}

QString pixelCount(int32_t width, int32_t height)
{
    const int64_t p = int64_t(width) * int64_t(height);
    if (p < 1000000)
        return plainValue("%d", int(p));
    return trValue(QT_TRANSLATE_NOOP("PanoInfoDialog", "%.2f Mio"), double(p) * 1e-6);
}

// Uncompressed, as the saved file holds it: 16-bit colour without its
// transparency counts 6 bytes, 8-bit colour 3.
QString fileSize(const PanoramaBase& panorama, int32_t width, int32_t height)
{
    int32_t bytes = 3;
    if (panorama.result) {
        bytes = panorama.result->bytesPerPixel;
        if (bytes == 8)
            bytes = 6;
        else if (bytes == 4)
            bytes = 3;
    }
    const double s = double(width) * double(height) * double(bytes);
    if (s > 1048576.0)
        return trValue(QT_TRANSLATE_NOOP("PanoInfoDialog", "%.2f MB"), s / 1048576.0);
    return trValue(QT_TRANSLATE_NOOP("PanoInfoDialog", "%.2f kB"), s / 1024.0);
}

QString aspectRatio(int32_t width, int32_t height)
{
    if (width == height)
        return QStringLiteral("1:1");
    if (width < height)
        return plainValue("%.1f:%.2f", 1.0, double(height) / double(width));
    return plainValue("%.2f:%.1f", double(width) / double(height), 1.0);
}

struct HdrTexts {
    const char* mode;
    const char* explanation;
};

HdrTexts hdrTexts(int32_t mode)
{
    switch (mode) {
    case 1:
        return {
            QT_TRANSLATE_NOOP("PanoInfoDialog", "Exposure Fusion"),
            QT_TRANSLATE_NOOP("PanoInfoDialog", "(Belichtungsfusion der Belichtungsreihen, dann Panorama erstellen)")};
    case 2:
        return {QT_TRANSLATE_NOOP("PanoInfoDialog", "Echtes HDR"),
                QT_TRANSLATE_NOOP("PanoInfoDialog", "(HDR-Merge der Belichtungsreihen, dann Panorama erstellen)")};
    case 3:
        return {QT_TRANSLATE_NOOP("PanoInfoDialog", "Exposure Fusion aus einzelnen Belichtungen"),
                QT_TRANSLATE_NOOP("PanoInfoDialog", "(unterschiedliche Varianten eines Bildes zusammenführen)")};
    case 5:
        return {QT_TRANSLATE_NOOP("PanoInfoDialog", "Exposure Fusion"),
                QT_TRANSLATE_NOOP("PanoInfoDialog", "(jede Belichtung zusammenfügen, dann Belichtungsfusion)")};
    case 6:
        return {QT_TRANSLATE_NOOP("PanoInfoDialog", "Echtes HDR"),
                QT_TRANSLATE_NOOP("PanoInfoDialog", "(jede Belichtung zusammenfügen, dann HDR-Merge)")};
    default: return {QT_TRANSLATE_NOOP("PanoInfoDialog", "nicht aktiv"), ""};
    }
}

const PanoImage* workOrSecond(const InputImage& image)
{
    return image.workImage ? image.workImage.get() : image.image.get();
}

bool isImported(const PanoramaBase& panorama)
{
    const auto* single = dynamic_cast<const singlerow::PanoramaSingleRow*>(&panorama);
    return single && single->importedPanorama;
}

} // namespace

PanoInfoDialog::PanoInfoDialog(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
    setupInfoDialog(*this);
}

PanoInfoDialog::~PanoInfoDialog()
{
    ui.treeView->setModel(nullptr);
    delete model;
}

void PanoInfoDialog::showEvent(QShowEvent* event)
{
    activateWindow();
    documentWindow = mainWindow ? mainWindow->currentDocumentWindow() : nullptr;
    PanoramaBase* pano = documentWindow ? documentWindow->panorama() : nullptr;
    if (!pano) {
        // Closed once the run has begun: a close inside show would end a
        // modal run before its loop starts.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    buildTable(*pano, documentWindow->document()->state.stage);
    fitInfoTable(*this, *ui.treeView);
    QDialog::showEvent(event);
}

void PanoInfoDialog::buildTable(PanoramaBase& pano, int32_t stage)
{
    const PanoramaOptions& options = *pano.options;
    const int n = int(pano.images.size());
    const bool finished = stage >= 12;
    const int rows = n + 16 + (finished ? 1 : 0) + (pano.colorManagement ? 1 : 0);
    ui.treeView->setModel(nullptr);
    delete model;
    model = new QStandardItemModel(rows, 2, this);
    ui.treeView->setModel(model);
    const auto row = [this](int r, const char* label, const QString& value) {
        setInfoCell(*model, r, 0, translated(label));
        setInfoCell(*model, r, 1, value);
    };

    // An unfinished multi-row panorama shows no size: its canvas is the
    // thumbnail layout.
    int32_t width = 0, height = 0;
    if (pano.kind != kPanoramaMultiRow || finished)
        panoramaSize(pano, width, height);
    // The range is a packed record: its values are copied, never pointed at.
    double range[4];
    std::memcpy(range, &pano.angleRange.extent, sizeof range);
    const QString hfov = trValue("%.2f°", range[1] - range[0]);
    const QString vfov = trValue("%.2f°", range[3] - range[2]);
    const QString tilt = trValue(QT_TRANSLATE_NOOP("PanoInfoDialog", "%.2f bis %.2f°"), range[2], range[3]);
    const QString done = finished ? translated(QT_TRANSLATE_NOOP("PanoInfoDialog", "ja"))
                                  : translated(QT_TRANSLATE_NOOP("PanoInfoDialog", "nein"));

    int r = 0;
    if (pano.kind == kPanoramaMultiRow) {
        row(0, QT_TRANSLATE_NOOP("PanoInfoDialog", "Panorama fertiggestellt"), done);
        row(1, QT_TRANSLATE_NOOP("PanoInfoDialog", "Größe (Pixel)"),
            finished ? trValue("%dx%d", width, height) : kNone);
        row(2, QT_TRANSLATE_NOOP("PanoInfoDialog", "Anzahl Pixel"), finished ? pixelCount(width, height) : kNone);
        row(3, QT_TRANSLATE_NOOP("PanoInfoDialog", "Dateigröße unkomprimiert"),
            finished ? fileSize(pano, width, height) : kNone);
        row(4, QT_TRANSLATE_NOOP("PanoInfoDialog", "Brennweite"),
            trValue(QT_TRANSLATE_NOOP("PanoInfoDialog", "%.2f mm"), options.focalLength));
        r = 5;
        if (finished) {
            row(5, QT_TRANSLATE_NOOP("PanoInfoDialog", "Horizontaler Bildwinkel (HFOV)"), hfov);
            row(6, QT_TRANSLATE_NOOP("PanoInfoDialog", "Vertikaler Bildwinkel (VFOV)"), vfov);
            row(7, QT_TRANSLATE_NOOP("PanoInfoDialog", "Bereich vertikales Sichtfeld"), tilt);
            r = 8;
        }
        r = addLensRows(&pano, r);
        // The views used: one per exposure stack. Without stacks (no
        // brackets, or brackets not merged) every selected image is a view
        // of its own; counting the empty stack list would show none used.
        int views = 0;
        if (auto* multi = dynamic_cast<PanoramaMultiRow*>(&pano)) {
            const std::lock_guard<std::mutex> lock(multi->hdrProperties.mutex);
            views = int(multi->hdrProperties.stacks.size());
            if (views == 0)
                views = int(multi->selectedImages.size());
        }
        row(r++, QT_TRANSLATE_NOOP("PanoInfoDialog", "Verwendete Bilder"), plainValue("%d/%d", views, n));
        const HdrTexts hdr = hdrTexts(options.hdrMode);
        row(r++, QT_TRANSLATE_NOOP("PanoInfoDialog", "HDR-Modus"), translated(hdr.mode));
        setInfoCell(*model, r++, 1, translated(hdr.explanation));
        if (finished) {
            const PanoImage* first = n > 0 ? workOrSecond(*pano.images[0]) : nullptr;
            row(r++, QT_TRANSLATE_NOOP("PanoInfoDialog", "Input-Farbtiefe"),
                infoBitDepth(kContext, first ? int32_t(first->pixelType) : kPixelRgba8));
            row(r++, QT_TRANSLATE_NOOP("PanoInfoDialog", "Projektion"),
                options.cylindricalOutput != 0 ? translated(QT_TRANSLATE_NOOP("PanoInfoDialog", "Zylindrisch"))
                                               : translated(QT_TRANSLATE_NOOP("PanoInfoDialog", "Sphärisch")));
            row(r++, QT_TRANSLATE_NOOP("PanoInfoDialog", "Seitenverhältnis"), aspectRatio(width, height));
        }
    } else {
        const bool document = pano.kind == kPanoramaPlanar;
        const bool imported = isImported(pano);
        row(0, QT_TRANSLATE_NOOP("PanoInfoDialog", "Panorama fertiggestellt"), done);
        row(1, QT_TRANSLATE_NOOP("PanoInfoDialog", "Größe (Pixel)"), trValue("%dx%d", width, height));
        row(2, QT_TRANSLATE_NOOP("PanoInfoDialog", "Anzahl Pixel"), pixelCount(width, height));
        row(3, QT_TRANSLATE_NOOP("PanoInfoDialog", "Dateigröße unkomprimiert"), fileSize(pano, width, height));
        row(4, QT_TRANSLATE_NOOP("PanoInfoDialog", "Brennweite"),
            imported || document ? kNone
                                 : trValue(QT_TRANSLATE_NOOP("PanoInfoDialog", "%.2f mm"), options.focalLength));
        row(5, QT_TRANSLATE_NOOP("PanoInfoDialog", "Horizontaler Bildwinkel (HFOV)"), document ? kNone : hfov);
        row(6, QT_TRANSLATE_NOOP("PanoInfoDialog", "Vertikaler Bildwinkel (VFOV)"), document ? kNone : vfov);
        row(7, QT_TRANSLATE_NOOP("PanoInfoDialog", "Bereich vertikales Sichtfeld"), document ? kNone : tilt);
        r = 8;
        if (pano.kind == kPanoramaSingleRow)
            r = addLensRows(&pano, r);
        const int used = imported ? 1 : options.layout.fullCircle ? n - 1 : n;
        row(r++, QT_TRANSLATE_NOOP("PanoInfoDialog", "Verwendete Bilder"), plainValue("%d", used));
        row(r++, QT_TRANSLATE_NOOP("PanoInfoDialog", "Projektion"),
            document                   ? kNone
            : options.layout.spherical ? translated(QT_TRANSLATE_NOOP("PanoInfoDialog", "Sphärisch"))
                                       : translated(QT_TRANSLATE_NOOP("PanoInfoDialog", "Zylindrisch")));
        row(r++, QT_TRANSLATE_NOOP("PanoInfoDialog", "Seitenverhältnis"), aspectRatio(width, height));
    }

    if (ColorManagement* cm = pano.colorManagement.get()) {
        const InputImage* first = n > 0 ? pano.images[0] : nullptr;
        const PanoImage* probe = !first ? nullptr : isImported(pano) ? first->image.get() : workOrSecond(*first);
        const QString profile =
            probe && isFloatPixelType(int32_t(probe->pixelType))
                ? translated(QT_TRANSLATE_NOOP("PanoInfoDialog", "konvertiert in internes HDR-Profil"))
                : QString::fromStdWString(ColorManagement::profileDescription(cm->profiles.embeddedHandle));
        row(r++, QT_TRANSLATE_NOOP("PanoInfoDialog", "Input-Farbprofil"), profile);
    }
    fileListRow = r;
    setInfoHeading(*model, r, translated(QT_TRANSLATE_NOOP("PanoInfoDialog", "Dateinamen Einzelbilder")),
                   translated(""));
    for (int i = 0; i < n; ++i) {
        const PanoImage* second = pano.images[size_t(i)]->image.get();
        setInfoCell(*model, r + 1 + i, 0, trValue(QT_TRANSLATE_NOOP("PanoInfoDialog", "  Bild %d"), i + 1));
        setInfoCell(*model, r + 1 + i, 1,
                    second ? QString::fromStdWString(second->sourceInfo.source.path) : QString());
    }
}

int PanoInfoDialog::addLensRows(PanoramaBase* pano, int row)
{
    const InputImage* first = pano && !pano->images.empty() ? pano->images[0] : nullptr;
    QString lens = QStringLiteral("[-,-,-,-,-,-]");
    QString vignetting = QStringLiteral("[-,-,-]");
    if (first) {
        if (const KvRegistration::ImageDistortion* d = first->geometry.distortion.get()) {
            const PanoImage* work = first->workImage.get();
            const bool wide = work && work->width > work->height;
            lens = valueList(
                {d->a, d->b, d->c, d->d, wide ? d->shiftXWide : d->shiftX, wide ? d->shiftYWide : d->shiftY});
        }
        const KvRegistration::ExposureCorrection* e = first->geometry.exposure.get();
        if (e && e->vignettingEnabled)
            vignetting = valueList({double(e->vignetting[0]), double(e->vignetting[1]), double(e->vignetting[2])});
    }
    setInfoCell(*model, row, 0, translated(QT_TRANSLATE_NOOP("PanoInfoDialog", "Objektiv-Parameter [a,b,c,d,x,y]")));
    setInfoCell(*model, row, 1, lens);
    setInfoCell(*model, row + 1, 0,
                translated(QT_TRANSLATE_NOOP("PanoInfoDialog", "Vignettierungsparameter [v1,v2,v3]")));
    setInfoCell(*model, row + 1, 1, vignetting);
    return row + 2;
}

void PanoInfoDialog::on_OkButton_clicked()
{
    close();
}

void PanoInfoDialog::on_ClipboardButton_clicked()
{
    if (!model)
        return;
    const PanoramaBase* pano = documentWindow ? documentWindow->panorama() : nullptr;
    const QString name = pano ? QString::fromStdWString(pano->name) : QString();
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    if (!name.isEmpty())
        text = translated(QT_TRANSLATE_NOOP("PanoInfoDialog", "Name: ")) + name + lineEnd + lineEnd;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString label = model->index(r, 0).data(Qt::DisplayRole).toString();
        const QString value = model->index(r, 1).data(Qt::DisplayRole).toString();
        if (!label.isEmpty() || !value.isEmpty())
            text += label + QStringLiteral(": ") + value + lineEnd;
    }
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace vdr
