#include "ui/CommandLineValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include <QByteArray>
#include <QCoreApplication>
#include <QLocale>

#include "interpolation/InterpolationKernelTable.h"
#include "platform/Console.h"
#include "platform/Locale.h"
#include "ui/CommandLine.h"

namespace vdr {

namespace {

enum class Kind { none, imageFile, pageFile, folder, parameterFile, focal, lens, quality, interpolation, scale };

// What each kind of value must be, as the messages say it. The numbers are
// read with "." as the decimal point in every language, and with "," too
// where the user's locale writes that.
const char* expectation(Kind kind)
{
    switch (kind) {
    case Kind::imageFile: return QT_TRANSLATE_NOOP("CommandLine", "der Pfad der Bilddatei");
    case Kind::pageFile: return QT_TRANSLATE_NOOP("CommandLine", "der Pfad der HTML5-Seite");
    case Kind::folder: return QT_TRANSLATE_NOOP("CommandLine", "der Pfad eines Ordners");
    case Kind::parameterFile: return QT_TRANSLATE_NOOP("CommandLine", "der Pfad der Parameterdatei");
    case Kind::focal:
        return QT_TRANSLATE_NOOP("CommandLine",
                                 "eine Brennweite in Millimetern von 8 bis 1200, oder 0 für die Exif-Brennweite");
    case Kind::lens:
        return QT_TRANSLATE_NOOP("CommandLine",
                                 "0 (normal), 1 (Vollformat-Fisheye) oder 2 (Zirkular-Fisheye)");
    case Kind::quality:
        return QT_TRANSLATE_NOOP("CommandLine", "0 (niedrigste), 1 (normal), 2 (hoch) oder 3 (höchste)");
    case Kind::interpolation:
        return QT_TRANSLATE_NOOP("CommandLine", "einer der Codes Lin, CNo, CSh, CSm, La3, La4, La8, Non "
                                                "(Groß- und Kleinschreibung zählt)");
    case Kind::scale: return QT_TRANSLATE_NOOP("CommandLine", "eine Zahl von %1 bis %2");
    case Kind::none: break;
    }
    return "";
}

Kind kindOf(const QString& option, bool projectMode)
{
    // A project's line ignores -i and -P, and its -o and -oi without a
    // path write the project's stored outputs.
    if (projectMode && !option.startsWith(QLatin1String("-p")))
        return Kind::none;
    if (option == QLatin1String("-i"))
        return Kind::folder;
    if (option == QLatin1String("-P"))
        return Kind::parameterFile;
    if (option == QLatin1String("-oi"))
        return Kind::pageFile;
    if (option.startsWith(QLatin1String("-o")))
        return Kind::imageFile;
    if (!option.startsWith(QLatin1String("-p")) || option.size() < 3)
        return Kind::none;
    // The panorama options go by their third letter.
    switch (option[2].unicode()) {
    case 'f': return Kind::focal;
    case 'l': return Kind::lens;
    case 'q': return Kind::quality;
    case 'i': return Kind::interpolation;
    case 's': return Kind::scale;
    default: return Kind::none;
    }
}

bool isNumeric(Kind kind)
{
    return kind == Kind::focal || kind == Kind::lens || kind == Kind::quality || kind == Kind::scale;
}

// Whether the text reads whole as a number the C library takes ("-3",
// "-0x20", "-nan"): after a numeric option it is the option's value, to be
// checked, not the next option.
bool readsAsNumber(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    char* end = nullptr;
    const platform::ScopedThreadLocale c(platform::ScopedThreadLocale::Kind::C);
    std::strtod(bytes.constData(), &end);
    return !bytes.isEmpty() && end == bytes.constData() + bytes.size();
}

bool inRange(Kind kind, double value)
{
    switch (kind) {
    // 0 asks for the images' own Exif focal length, as the help says.
    case Kind::focal: return value == 0.0 || (value >= 8.0 && value <= 1200.0);
    case Kind::lens: return value >= 0.0 && value <= 2.0;
    case Kind::quality: return value >= 0.0 && value <= 3.0;
    case Kind::scale: return value >= 0.1 && value <= 1.0;
    default: return true;
    }
}

void name(const char* text, const QString& option, const QString& value, Kind kind)
{
    QString expected = QCoreApplication::translate("CommandLine", expectation(kind));
    // The range's numbers as the user's locale writes them.
    if (kind == Kind::scale)
        expected = expected.arg(QLocale().toString(0.1, 'f', 1), QLocale().toString(1.0, 'f', 1));
    QString line = QCoreApplication::translate("CommandLine", text).arg(option);
    line = value.isNull() ? line.arg(expected) : line.arg(value, expected);
    const QByteArray utf8 = (line + QLatin1Char('\n')).toUtf8();
    platform::writeToErrorStream(std::string_view(utf8.constData(), size_t(utf8.size())));
    keepCommandLineError(line.toStdWString());
}

} // namespace

bool readCommandLineNumber(const QString& text, bool integer, double& value)
{
    // The decimal comma of the user's locale, beside the point every
    // language takes; anything else (an exponent, a hexadecimal "0x20",
    // blanks, "inf") is no number an option takes.
    const bool comma = QLocale().decimalPoint() == QLatin1Char(',');
    QByteArray plain;
    int digits = 0;
    bool point = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            plain += char(c.unicode());
            ++digits;
        } else if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            plain += char(c.unicode());
        } else if (!integer && !point && (c == QLatin1Char('.') || (comma && c == QLatin1Char(',')))) {
            plain += '.';
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    char* end = nullptr;
    errno = 0;
    const platform::ScopedThreadLocale c(platform::ScopedThreadLocale::Kind::C);
    value = std::strtod(plain.constData(), &end);
    return end == plain.constData() + plain.size() && errno != ERANGE && std::isfinite(value);
}

bool commandLineValueFollows(const QStringList& arguments, int index, bool numeric)
{
    if (index + 1 >= arguments.size())
        return false;
    const QString& next = arguments[index + 1];
    return !next.startsWith(QLatin1Char('-')) || (numeric && readsAsNumber(next));
}

bool commandLineValueAccepted(const QStringList& arguments, int index, bool projectMode)
{
    const QString& option = arguments[index];
    const Kind kind = kindOf(option, projectMode);
    if (kind == Kind::none)
        return true;
    if (!commandLineValueFollows(arguments, index, isNumeric(kind)) || arguments[index + 1].isEmpty()) {
        name(QT_TRANSLATE_NOOP("CommandLine", "%1: der Wert fehlt, erwartet wird %2"), option, QString(), kind);
        return false;
    }
    const QString& value = arguments[index + 1];
    if (kind == Kind::interpolation) {
        tInterpolationMode mode = Bilinear;
        if (interpolationModeFromCode(value.toStdString(), mode))
            return true;
        name(QT_TRANSLATE_NOOP("CommandLine", "%1 %2: kein bekannter Code, erwartet wird %3"), option, value, kind);
        return false;
    }
    if (!isNumeric(kind))
        return true;
    double number = 0.0;
    if (!readCommandLineNumber(value, false, number)) {
        name(QT_TRANSLATE_NOOP("CommandLine", "%1 %2: keine Zahl, erwartet wird %3"), option, value, kind);
        return false;
    }
    if ((kind == Kind::lens || kind == Kind::quality) && !readCommandLineNumber(value, true, number)) {
        name(QT_TRANSLATE_NOOP("CommandLine", "%1 %2: keine ganze Zahl, erwartet wird %3"), option, value, kind);
        return false;
    }
    if (!inRange(kind, number)) {
        name(QT_TRANSLATE_NOOP("CommandLine", "%1 %2: außerhalb des Bereichs, erwartet wird %3"), option, value,
             kind);
        return false;
    }
    return true;
}

} // namespace vdr
