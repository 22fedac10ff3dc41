#include "ui/widgets/ButtonTextWrap.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStringList>

namespace vdr {

QString wrapTextToWidth(const QString& text, const QFontMetrics& metrics, int width)
{
    bool fits = true;
    for (const QString& line : text.split(QLatin1Char('\n')))
        fits = fits && metrics.horizontalAdvance(line) <= width;
    if (fits)
        return text;
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                lines.append(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

void wrapButtonText(QAbstractButton* button, int width)
{
    button->setText(wrapTextToWidth(button->text(), button->fontMetrics(), width));
}

} // namespace vdr
