#include "ui/CommandLineValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include <QByteArray>
#include <QCoreApplication>

#include "interpolation/InterpolationKernelTable.h"
#include "platform/Console.h"
#include "platform/Locale.h"
#include "ui/CommandLine.h"

namespace vdr {

namespace {

enum class Kind { none, imageFile, pageFile, folder, parameterFile, focal, lens, quality, interpolation, scale };

// What each kind of value must be, as the messages say it. The numbers are
// read with "." as the decimal point in every language.
const char* expectation(Kind kind)
{
    switch (kind) {
    case Kind::imageFile: return QT_TRANSLATE_NOOP("CommandLine", "der Pfad der Bilddatei");
    case Kind::pageFile: return QT_TRANSLATE_NOOP("CommandLine", "der Pfad der HTML5-Seite");
    case Kind::folder: return QT_TRANSLATE_NOOP("CommandLine", "der Pfad eines Ordners");
    case Kind::parameterFile: return QT_TRANSLATE_NOOP("CommandLine", "der Pfad der Parameterdatei");
    case Kind::focal: return QT_TRANSLATE_NOOP("CommandLine", "eine Brennweite in Millimetern von 8 bis 1200");
    case Kind::lens:
        return QT_TRANSLATE_NOOP("CommandLine",
                                 "0 (normal), 1 (Vollformat-Fisheye) oder 2 (Zirkular-Fisheye)");
    case Kind::quality:
        return QT_TRANSLATE_NOOP("CommandLine", "0 (niedrigste), 1 (normal), 2 (hoch) oder 3 (höchste)");
    case Kind::interpolation:
        return QT_TRANSLATE_NOOP("CommandLine", "einer der Codes Lin, CNo, CSh, CSm, La3, La4, La8, Non "
                                                "(Groß- und Kleinschreibung zählt)");
    case Kind::scale: return QT_TRANSLATE_NOOP("CommandLine", "eine Zahl von 0.1 bis 1.0");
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

// The whole text as one number (the C library's reading, in the C
// conventions whatever the user's locale; "nan" and "inf" are read too).
bool readsAsNumber(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    char* end = nullptr;
    const platform::ScopedThreadLocale c(platform::ScopedThreadLocale::Kind::C);
    std::strtod(bytes.constData(), &end);
    return !bytes.isEmpty() && end == bytes.constData() + bytes.size();
}

// The whole text as one finite number, as above; integers only where asked.
bool readNumber(const QString& text, bool integer, double& value)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return false;
    char* end = nullptr;
    errno = 0;
    if (integer) {
        const long long n = std::strtoll(bytes.constData(), &end, 10);
        value = double(n);
    } else {
        const platform::ScopedThreadLocale c(platform::ScopedThreadLocale::Kind::C);
        value = std::strtod(bytes.constData(), &end);
    }
    return end == bytes.constData() + bytes.size() && errno != ERANGE && std::isfinite(value);
}

bool inRange(Kind kind, double value)
{
    switch (kind) {
    case Kind::focal: return value >= 8.0 && value <= 1200.0;
    case Kind::lens: return value >= 0.0 && value <= 2.0;
    case Kind::quality: return value >= 0.0 && value <= 3.0;
    case Kind::scale: return value >= 0.1 && value <= 1.0;
    default: return true;
    }
}

void name(const char* text, const QString& option, const QString& value, Kind kind)
{
    const QString expected = QCoreApplication::translate("CommandLine", expectation(kind));
    QString line = QCoreApplication::translate("CommandLine", text).arg(option);
    line = value.isNull() ? line.arg(expected) : line.arg(value, expected);
    const QByteArray utf8 = (line + QLatin1Char('\n')).toUtf8();
    platform::writeToErrorStream(std::string_view(utf8.constData(), size_t(utf8.size())));
    keepCommandLineError(line.toStdWString());
}

} // namespace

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
    if (!readNumber(value, false, number)) {
        name(QT_TRANSLATE_NOOP("CommandLine", "%1 %2: keine Zahl, erwartet wird %3"), option, value, kind);
        return false;
    }
    if ((kind == Kind::lens || kind == Kind::quality) && !readNumber(value, true, number)) {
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
