// The dialog of every effect: one input per field of its record and a
// preview of a reduced copy of the image, redrawn on every change.

#include "Effects.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace vdr::fx {

namespace {

constexpr int kPreviewSide = 240; // longest side at UI scale 1

// The image reduced by nearest samples to fit the preview, as floats.
struct Preview {
    int32_t width = 0, height = 0;
    std::vector<float> pixels;
    // Half and float pixels hold linear light; the integer types hold the
    // encoded values a screen shows.
    bool linear = false;
};

// Linear light to the sRGB encoding, for showing linear pixels.
float encodeSrgb(float v)
{
    if (!(v > 0.0f))
        return 0.0f;
    if (v >= 1.0f)
        return 1.0f;
    return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

Preview readPreview(const DialogContext& c)
{
    Preview p;
    if (!c.read || c.width <= 0 || c.height <= 0 || !bytesPerPixel(c.pixelType))
        return p;
    const int side = int(kPreviewSide * c.scale);
    const double step = std::max(1.0, double(std::max(c.width, c.height)) / side);
    p.width = std::max(1, int(c.width / step));
    p.height = std::max(1, int(c.height / step));
    p.linear = c.pixelType == 0x100000 || c.pixelType == 0x400000;
    p.pixels.resize(size_t(p.width) * size_t(p.height) * 4);
    std::vector<float> row(size_t(c.width) * 4);
    for (int32_t y = 0; y < p.height; ++y) {
        const int32_t sourceY = std::min(c.height - 1, int32_t(y * step));
        const uint8_t* pixels = c.read(c.context, sourceY);
        if (!pixels)
            return Preview{};
        loadRow(pixels, c.pixelType, c.width, row.data());
        if (c.release)
            c.release(c.context, sourceY);
        float* out = p.pixels.data() + size_t(y) * size_t(p.width) * 4;
        for (int32_t x = 0; x < p.width; ++x)
            std::copy_n(row.data() + size_t(std::min(c.width - 1, int32_t(x * step))) * 4, 4, out + 4 * x);
    }
    return p;
}

QImage render(const EffectDefinition& effect, const Parameters& parameters, const Preview& preview)
{
    if (preview.pixels.empty())
        return {};
    std::vector<float> result(preview.pixels.size());
    BandView view;
    view.width = preview.width;
    view.height = preview.height;
    view.sourceFirst = 0;
    view.sourceRows = preview.height;
    view.source = preview.pixels.data();
    view.first = 0;
    view.last = preview.height - 1;
    view.out = result.data();
    effect.process(parameters, view);
    if (preview.linear)
        for (size_t i = 0; i < result.size(); ++i)
            if (i % 4 != 3)
                result[i] = encodeSrgb(result[i]);
    QImage image(preview.width, preview.height, QImage::Format_RGB32);
    for (int32_t y = 0; y < preview.height; ++y) {
        // B, G, R, fourth in memory is what this format holds too.
        storeRow(view.outRow(y), 4, preview.width, image.scanLine(y));
        uint8_t* line = image.scanLine(y);
        for (int32_t x = 0; x < preview.width; ++x)
            line[4 * x + 3] = 255;
    }
    return image;
}

} // namespace

bool runDialog(const EffectDefinition& effect, Parameters& parameters, const DialogContext& context)
{
    if (!qApp)
        return false;
    QDialog dialog(static_cast<QWidget*>(context.parent));
    dialog.setObjectName("effectDialog");
    dialog.setWindowTitle(QCoreApplication::translate("Effects", effect.title));
    auto* layout = new QHBoxLayout(&dialog);
    auto* preview = new QLabel(&dialog);
    preview->setObjectName("preview");
    // The preview's pixels follow the UI scale; its room grows with the
    // dialog's scaling below, so it is given at scale 1.
    preview->setMinimumSize(kPreviewSide, kPreviewSide);
    preview->setAlignment(Qt::AlignCenter);
    layout->addWidget(preview);

    auto* right = new QVBoxLayout;
    layout->addLayout(right);
    auto* fieldsWidget = new QWidget;
    auto* form = new QFormLayout(fieldsWidget);
    if (effect.fields.size() > 8) {
        auto* scroll = new QScrollArea(&dialog);
        scroll->setWidgetResizable(true);
        scroll->setWidget(fieldsWidget);
        right->addWidget(scroll);
    } else {
        right->addWidget(fieldsWidget);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    right->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    const Preview source = readPreview(context);
    Parameters chosen = parameters;
    auto refresh = [&] {
        const bool ok = validRecord(effect, chosen.bytes().data(), chosen.bytes().size());
        buttons->button(QDialogButtonBox::Ok)->setEnabled(ok);
        if (ok)
            preview->setPixmap(QPixmap::fromImage(render(effect, chosen, source)));
    };
    for (size_t i = 0; i < effect.fields.size(); ++i) {
        const Field& f = effect.fields[i];
        const QString name = QStringLiteral("field%1").arg(i);
        if (f.kind == FieldKind::Real) {
            auto* box = new QDoubleSpinBox(&dialog);
            box->setObjectName(name);
            box->setDecimals(f.decimals);
            box->setRange(f.minimum, f.maximum);
            box->setSingleStep(std::pow(10.0, -std::min(f.decimals, 2)));
            box->setValue(chosen.real(i));
            QObject::connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), &dialog, [&, i](double v) {
                chosen.setReal(i, float(v));
                refresh();
            });
            form->addRow(QCoreApplication::translate("Effects", f.label), box);
        } else {
            auto* box = new QSpinBox(&dialog);
            box->setObjectName(name);
            box->setRange(int(f.minimum), int(f.maximum));
            box->setValue(chosen.integer(i));
            QObject::connect(box, QOverload<int>::of(&QSpinBox::valueChanged), &dialog, [&, i](int v) {
                chosen.setInteger(i, v);
                refresh();
            });
            form->addRow(QCoreApplication::translate("Effects", f.label), box);
        }
    }
    refresh();
    if (context.scaleDialog)
        context.scaleDialog(&dialog, 1);
    if (dialog.exec() != QDialog::Accepted || !validRecord(effect, chosen.bytes().data(), chosen.bytes().size()))
        return false;
    parameters = chosen;
    return true;
}

} // namespace vdr::fx
