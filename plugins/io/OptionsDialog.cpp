// The options dialogs of the formats with write settings. Parented to the
// caller's widget; the settings hold for the rest of the run.

#include "PluginSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include <atomic>

namespace vdr::pio {

namespace {

std::atomic<int> jpegQuality{95};
std::atomic<int> tiffCompression{1};
std::atomic<int> pngCompression{6};

} // namespace

WriteOptions currentOptions()
{
    WriteOptions o;
    o.jpegQuality = jpegQuality.load();
    o.tiffCompression = tiffCompression.load();
    o.pngCompression = pngCompression.load();
    return o;
}

bool showOptionsDialog(OptionsKind kind, void* parent, bool hdrTarget)
{
    if (!qApp)
        return false;
    QDialog dialog(static_cast<QWidget*>(parent));
    dialog.setObjectName("formatOptionsDialog");
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    QSpinBox* spin = nullptr;
    QComboBox* combo = nullptr;
    switch (kind) {
    case OptionsKind::JpegQuality:
        dialog.setWindowTitle(QObject::tr("JPEG-Optionen"));
        spin = new QSpinBox(&dialog);
        spin->setObjectName("qualityBox");
        spin->setRange(1, 100);
        spin->setValue(jpegQuality.load());
        form->addRow(QObject::tr("Qualität:"), spin);
        break;
    case OptionsKind::PngCompression:
        dialog.setWindowTitle(QObject::tr("PNG-Optionen"));
        spin = new QSpinBox(&dialog);
        spin->setObjectName("compressionBox");
        spin->setRange(0, 9);
        spin->setValue(pngCompression.load());
        form->addRow(QObject::tr("Kompression:"), spin);
        break;
    case OptionsKind::TiffCompression:
        dialog.setWindowTitle(hdrTarget ? QObject::tr("TIFF-Optionen (HDR)") : QObject::tr("TIFF-Optionen"));
        combo = new QComboBox(&dialog);
        combo->setObjectName("compressionBox");
        combo->addItems({QObject::tr("Keine"), QStringLiteral("LZW"), QStringLiteral("ZIP")});
        combo->setCurrentIndex(tiffCompression.load());
        form->addRow(QObject::tr("Kompression:"), combo);
        break;
    case OptionsKind::None:
        return false;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (kind == OptionsKind::JpegQuality)
        jpegQuality = spin->value();
    else if (kind == OptionsKind::PngCompression)
        pngCompression = spin->value();
    else
        tiffCompression = combo->currentIndex();
    return true;
}

} // namespace vdr::pio
