#include "app/UpdateCheck.h"

#include <algorithm>
#include <climits>

#include <QCoreApplication>
#include <QSettings>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "app/Version.h"
#include "platform/UpdateServer.h"

namespace vdr {

namespace {

// The C library's decimal conversion: leading blanks, a sign, then the
// leading digits; anything else gives 0. Clamped rather than overflowing.
int leadingInteger(const QString& text)
{
    int i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    long long value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - '0'), 1LL << 31);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

InterfaceLanguage interfaceLanguage()
{
    const QString cancel = QCoreApplication::translate("QObject", "Abbrechen");
    if (cancel == QLatin1String("Abbrechen"))
        return InterfaceLanguage::german;
    return cancel == QLatin1String("Annuler") ? InterfaceLanguage::french : InterfaceLanguage::english;
}

int dayNumber(const QDate& date)
{
    return static_cast<int>(QDate(1900, 1, 1).daysTo(date)) + 2;
}

int lastCheckDay()
{
    QSettings store(QStringLiteral("Korvane"), QStringLiteral("Update"));
    return leadingInteger(store.value(QStringLiteral("lastCheck")).toString());
}

void storeLastCheckDay(int day)
{
    QSettings store(QStringLiteral("Korvane"), QStringLiteral("Update"));
    store.setValue(QStringLiteral("lastCheck"), QString::number(day));
}

QString versionRequestPath(InterfaceLanguage language, const QString& version, int elapsedDays)
{
    QString path = language == InterfaceLanguage::french ? QStringLiteral("/fr/korva_update.xml")
                                                         : QStringLiteral("/korva_update.xml");
    path += QStringLiteral("?version=") + version;
    if (elapsedDays > 0)
        path += QStringLiteral("&lc=") + QString::number(elapsedDays);
    return path;
}

bool parseVersionAnswer(const QString& answer, bool& newVersion, bool& update, QString& versionText,
                        QString& changesAddress)
{
    newVersion = false;
    update = false;
    QXmlStreamReader reader(answer);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("korvaneVersion"))
        return false;
    const QXmlStreamAttributes attributes = reader.attributes();
    const int major = leadingInteger(attributes.value(QLatin1String("major")).toString());
    const int minor = leadingInteger(attributes.value(QLatin1String("minor")).toString());
    const int revision = leadingInteger(attributes.value(QLatin1String("revision")).toString());
    changesAddress = attributes.value(QLatin1String("url")).toString();
    versionText = QString::asprintf("%d.%d.%d", major, minor, revision);

    const ProgramVersion installed = kProgramVersion;
    newVersion = major > installed.major;
    update = minor > installed.minor || (minor == installed.minor && revision > installed.patch);
    if (major != installed.major)
        update = false;
    return true;
}

bool parseChangesAnswer(const QString& answer, QString& changeText)
{
    const QString child =
        interfaceLanguage() == InterfaceLanguage::german ? QStringLiteral("de") : QStringLiteral("en");
    QXmlStreamReader reader(answer);
    if (reader.readNextStartElement() && reader.name() != QLatin1String("korvaneChanges"))
        return false;

    QString written;
    QXmlStreamWriter writer(&written);
    writer.setCodec("UTF-8");
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != child)
            continue;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.hasError() || (reader.isEndElement() && reader.name() == child))
                break;
            writer.writeCurrentToken(reader);
        }
    }
    changeText = written;
    return changeText.size() > 10;
}

QString changeTextDocument(const QString& changeText)
{
    static const QString kTemplate = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
        "p, li { white-space: pre-wrap; }\n"
        "</style></head><body style=\"%1\">\n"
        "<p style=\"margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
        "text-indent:0px;\"><span>%2</span></p></body></html>");
    // One arg() call for both, so that a "%1" in the change text stays as
    // it is.
    return kTemplate.arg(
        QStringLiteral(" font-family:'Verdana'; font-size:8.25pt; font-weight:400; font-style:normal;"), changeText);
}

QUrl updatePageAddress(InterfaceLanguage language, bool download)
{
    const platform::UpdateServerBases bases = platform::updateServerBases();
    switch (language) {
    case InterfaceLanguage::german:
        return platform::addressOnBase(bases.germanSite,
                                       download ? QStringLiteral("/de/download_de") : QStringLiteral("/de/update_de"));
    case InterfaceLanguage::french:
        return platform::addressOnBase(bases.updateServer,
                                       download ? QStringLiteral("/fr/download_fr") : QStringLiteral("/fr/update_fr"));
    case InterfaceLanguage::english:
        break;
    }
    return platform::addressOnBase(bases.updateServer,
                                   download ? QStringLiteral("/en/download_en") : QStringLiteral("/en/update_en"));
}

} // namespace vdr
