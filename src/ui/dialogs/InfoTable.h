#pragma once

// What the panorama and the picture information dialogs share: their
// two-column tables (label, value) of display strings, with numbers written
// as the widgets' locale writes them.

#include <string>

#include <QLocale>
#include <QString>

#include "app/TrFormat.h"

class QDialog;
class QStandardItemModel;
class QTreeView;

namespace vdr {

// The capacity of one table value, as the dialogs' value buffers hold.
inline constexpr size_t kInfoValueCapacity = 256;

// A printf-style value whose numbers read as the locale the widgets show
// (QLocale's default: "1,50" in French), whatever the process's C locale;
// the format is translated in the context first when `translate` is set.
template <class... Args>
QString infoValue(const char* context, bool translate, const char* format, Args... args)
{
    const std::wstring pattern =
        translate ? translatedFormat(context, format) : QString::fromUtf8(format).toStdWString();
    return QString::fromStdWString(formatWithDecimalPoint(
        kInfoValueCapacity, wchar_t(QLocale().decimalPoint().unicode()), pattern, args...));
}

// The dialog frame of both: scaled for the screen, fixed size, system menu
// and close button.
void setupInfoDialog(QDialog& dialog);

// Widens the dialog, as far as its screen allows, until the table shows
// its labels and its longest value whole (the lens parameters of a French
// table ran past the value column); never narrows it.
void fitInfoTable(QDialog& dialog, QTreeView& table);

// Sets a cell's display text.
void setInfoCell(QStandardItemModel& model, int row, int column, const QString& text);

// A heading row: the label and an empty value, both in the bold font of the
// first cell on the heading background of the current design.
void setInfoHeading(QStandardItemModel& model, int row, const QString& label, const QString& value);

// "%d Bit/Kanal (%s)" of a pixel type: bits per channel and "float" or
// "integer".
QString infoBitDepth(const char* context, int32_t pixelType);

} // namespace vdr
