// Long check box texts broken onto further lines: at spaces, no line wider
// than the room unless one word is, a text that fits left as it is.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QString>

#include "ui/widgets/ButtonTextWrap.h"

namespace {

TEST(ButtonTextWrap, BreaksAtSpacesSoThatEveryLineFitsItsRoom)
{
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    const int word = metrics.horizontalAdvance(QStringLiteral("Verschieben"));
    const struct {
        const char* text;
        int room;
        const char* wrapped;
    } cases[] = {
        {"Regulär  (keine Verzeichnung)", 100000, "Regulär  (keine Verzeichnung)"},
        {"Beschränke auf horizontales Verschieben", word, "Beschränke\nauf\nhorizontales\nVerschieben"},
        {"auf auf auf", metrics.horizontalAdvance(QStringLiteral("auf auf")), "auf auf\nauf"},
        {"Verschieben", word / 2, "Verschieben"},
        {"eins zwei\ndrei", metrics.horizontalAdvance(QStringLiteral("eins")), "eins\nzwei\ndrei"},
    };
    for (const auto& c : cases) {
        const QString wrapped = vdr::wrapTextToWidth(QString::fromUtf8(c.text), metrics, c.room);
        EXPECT_EQ(wrapped.toStdString(), c.wrapped) << c.text;
    }
}

TEST(ButtonTextWrap, TheButtonShowsItsTextInLinesOfItsOwnFont)
{
    QCheckBox box(QStringLiteral("Nicht zugeordnete Bilder anhand Metadaten platzieren"));
    const int room = box.fontMetrics().horizontalAdvance(QStringLiteral("Nicht zugeordnete Bilder"));
    vdr::wrapButtonText(&box, room);
    EXPECT_EQ(box.text(), QStringLiteral("Nicht zugeordnete Bilder\nanhand Metadaten\nplatzieren"));
}

} // namespace
