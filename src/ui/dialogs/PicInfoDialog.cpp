#include "ui/dialogs/PicInfoDialog.h"

#include <QCoreApplication>
#include <QShowEvent>
#include <QStandardItemModel>

#include "color/ColorManagement.h"
#include "image/PixelTypes.h"
#include "io/ExifData.h"
#include "io/ImagePluginHost.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "ui/dialogs/InfoTable.h"

namespace vdr {

namespace {

constexpr const char* kContext = "PicInfoDialog";

QString translated(const char* source)
{
    return QCoreApplication::translate(kContext, source);
}

QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), int(text.size()));
}

} // namespace

PicInfoDialog::PicInfoDialog(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
    setupInfoDialog(*this);
    model = new QStandardItemModel(4, 2, this);
}

PicInfoDialog::PicInfoDialog(QWidget* parent, PanoramaBase* pano, int index) : PicInfoDialog(parent)
{
    panorama = pano;
    if (pano && index >= 0 && size_t(index) < pano->images.size())
        image = pano->images[size_t(index)];
}

PicInfoDialog::~PicInfoDialog()
{
    ui.treeView->setModel(nullptr);
    delete model;
}

void PicInfoDialog::showEvent(QShowEvent* event)
{
    activateWindow();
    if (!image) {
        // Closed once the run has begun: a close inside show would end a
        // modal run before its loop starts.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    ui.treeView->setModel(model);
    const PanoImage* second = image->image.get();
    const PanoImage* shown = image->workImage ? image->workImage.get() : second;

    setInfoCell(*model, 0, 0, translated(QT_TRANSLATE_NOOP("PicInfoDialog", "Dateiname")));
    setInfoCell(*model, 0, 1, second ? QString::fromStdWString(second->sourceInfo.source.path) : QString());

    setInfoCell(*model, 1, 0, translated(QT_TRANSLATE_NOOP("PicInfoDialog", "Dateityp")));
    const int32_t format = second ? second->sourceInfo.source.header.entryIndex : -1;
    QString type = QStringLiteral("n\\a");
    if (format != -1) {
        const ImagePluginHost* host = imagePluginHost();
        type = QString::fromUtf8(host ? host->formatName(format).c_str() : "");
    }
    setInfoCell(*model, 1, 1, type);

    setInfoCell(*model, 2, 0, translated(QT_TRANSLATE_NOOP("PicInfoDialog", "Bildgröße")));
    setInfoCell(*model, 2, 1,
                shown ? infoValue(kContext, true, QT_TRANSLATE_NOOP("PicInfoDialog", "%dx%d Pixel"), int(shown->width),
                                  int(shown->height))
                      : QString());

    setInfoCell(*model, 3, 0, translated(QT_TRANSLATE_NOOP("PicInfoDialog", "Farbtiefe")));
    setInfoCell(*model, 3, 1, shown ? infoBitDepth(kContext, int32_t(shown->pixelType)) : QString());

    int next = 4;
    if (ColorManagement* cm = panorama ? panorama->colorManagement.get() : nullptr) {
        model->insertRow(next);
        setInfoCell(*model, next, 0, translated(QT_TRANSLATE_NOOP("PicInfoDialog", "Farbprofil")));
        const bool hdr = shown && isFloatPixelType(int32_t(shown->pixelType));
        setInfoCell(*model, next, 1,
                    hdr ? translated(QT_TRANSLATE_NOOP("PicInfoDialog", "Internes HDR-Profil"))
                        : QString::fromStdWString(ColorManagement::profileDescription(cm->profiles.embeddedHandle)));
        next = 5;
    }

    const ExifData* exif = image->metadata.exif.get();
    if (exif && !exif->tags.empty()) {
        model->insertRow(next);
        setInfoHeading(*model, next, translated(QT_TRANSLATE_NOOP("PicInfoDialog", "EXIF Daten")), translated(""));
        for (const ExifTag& tag : exif->tags) {
            model->insertRow(++next);
            setInfoCell(*model, next, 0, latin1(tag.name));
            setInfoCell(*model, next, 1, latin1(tag.text));
        }
    }
    fitInfoTable(*this, *ui.treeView);
    QDialog::showEvent(event);
}

void PicInfoDialog::on_OkButton_clicked()
{
    close();
}

} // namespace vdr
