#include "ui/dialogs/InfoTable.h"

#include <QBrush>
#include <QDialog>
#include <QFont>
#include <QStandardItemModel>

#include "image/PixelTypes.h"
#include "ui/widgets/Design.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

void setupInfoDialog(QDialog& dialog)
{
    scaleWidgetForDpi(&dialog, false);
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
}

void setInfoCell(QStandardItemModel& model, int row, int column, const QString& text)
{
    model.setData(model.index(row, column), text, Qt::EditRole);
}

void setInfoHeading(QStandardItemModel& model, int row, const QString& label, const QString& value)
{
    QFont font = model.index(0, 0).data(Qt::FontRole).value<QFont>();
    font.setBold(true);
    const QBrush background(darkDesignApplied ? Qt::darkGray : Qt::lightGray, Qt::SolidPattern);
    setInfoCell(model, row, 0, label);
    setInfoCell(model, row, 1, value);
    for (int column = 0; column < 2; ++column) {
        const QModelIndex cell = model.index(row, column);
        model.setData(cell, font, Qt::FontRole);
        model.setData(cell, background, Qt::BackgroundRole);
    }
}

// The colour depth is shown by both information dialogs, in each one's context.
[[maybe_unused]] const char* const kBitDepthTexts[] = {QT_TRANSLATE_NOOP("PanoInfoDialog", "%d Bit/Kanal (%s)"),
                                                       QT_TRANSLATE_NOOP("PicInfoDialog", "%d Bit/Kanal (%s)")};

QString infoBitDepth(const char* context, int32_t pixelType)
{
    int32_t bytes = 0, channels = 0;
    pixelTypeLayout(pixelType, bytes, channels);
    const int bits = channels > 0 ? bytes * 8 / channels : 0;
    return infoValue(context, true, "%d Bit/Kanal (%s)", bits, sampleKindText(isFloatPixelType(pixelType)).c_str());
}

} // namespace vdr
