#include "ui/dialogs/InfoTable.h"

#include <algorithm>

#include <QBrush>
#include <QDialog>
#include <QFont>
#include <QLayout>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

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

void fitInfoTable(QDialog& dialog, QTreeView& table)
{
    table.resizeColumnToContents(0);
    if (QLayout* layout = dialog.layout())
        layout->activate();
    // The room the two columns want beside the table's frame and a
    // vertical scroll bar, which a long table shows.
    const QAbstractItemView& view = table;
    const int wanted = table.columnWidth(0) + view.sizeHintForColumn(1) + 2 * table.frameWidth() +
                       table.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &table) + 8;
    const int missing = wanted - table.width();
    if (missing <= 0)
        return;
    int width = dialog.width() + missing;
    if (const QScreen* screen = dialog.screen())
        width = std::min(width, screen->availableGeometry().width() - 40);
    if (width > dialog.width())
        dialog.resize(width, dialog.height());
}

void setInfoCell(QStandardItemModel& model, int row, int column, const QString& text)
{
    model.setData(model.index(row, column), text, Qt::EditRole);
    // A value longer than the screen allows is cut: its tip shows it whole.
    model.setData(model.index(row, column), text, Qt::ToolTipRole);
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
