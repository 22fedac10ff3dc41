#include "ui/CoreTexts.h"

#include <cwctype>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include "app/TrFormat.h"

namespace vdr {

namespace {

constexpr const char* kContext = "QObject";

// Every text the core sends as it stands, or joined from pieces: "%ls" stands
// for a joined text (a file name, a path), "%d" for a joined number.
const char* const kCoreTexts[] = {
    // progress steps
    QT_TRANSLATE_NOOP("QObject", "Bilder ausrichten..."),
    QT_TRANSLATE_NOOP("QObject", "Ausrichtung optimieren..."),
    QT_TRANSLATE_NOOP("QObject", "Bilder ausrichten - Bild "),
    QT_TRANSLATE_NOOP("QObject", "Bilder ausrichten - Optimierung..."),
    QT_TRANSLATE_NOOP("QObject", "Brennweite abschätzen..."),
    QT_TRANSLATE_NOOP("QObject", "Vignettierung abschätzen..."),
    QT_TRANSLATE_NOOP("QObject", "Details anpassen..."),
    QT_TRANSLATE_NOOP("QObject", "Überblenden..."),
    QT_TRANSLATE_NOOP("QObject", "Bild %ls laden..."),
    QT_TRANSLATE_NOOP("QObject", "Bild(er) drehen"),
    QT_TRANSLATE_NOOP("QObject", "Skalieren"),
    QT_TRANSLATE_NOOP("QObject", "Überblenden/Rendern (1/2)..."),
    QT_TRANSLATE_NOOP("QObject", "Überblenden/Rendern (2/2)..."),
    QT_TRANSLATE_NOOP("QObject", "Überblenden/Rendern..."),
    QT_TRANSLATE_NOOP("QObject", "Speichern als Bild..."),
    QT_TRANSLATE_NOOP("QObject", "Speichern als HDR-Bild..."),
    QT_TRANSLATE_NOOP("QObject", "Speichern als interaktives Panorama..."),
    QT_TRANSLATE_NOOP("QObject", "Bilder verformen..."),
    QT_TRANSLATE_NOOP("QObject", "Bildüberlappungen ermitteln..."),
    QT_TRANSLATE_NOOP("QObject", "Bild %d verformen..."),
    QT_TRANSLATE_NOOP("QObject", "Überlappung Bild %d und %d suchen..."),
    QT_TRANSLATE_NOOP("QObject", "Panoramabild berechnen"),
    QT_TRANSLATE_NOOP("QObject", "Zuschneiden"),
    QT_TRANSLATE_NOOP("QObject", "Projekt laden..."),
    QT_TRANSLATE_NOOP("QObject", "Filter anwenden"),
    // message boxes
    QT_TRANSLATE_NOOP("QObject", "Fehler"),
    QT_TRANSLATE_NOOP("QObject", "Achtung"),
    QT_TRANSLATE_NOOP("QObject", "Hinweis"),
    QT_TRANSLATE_NOOP("QObject", "Datei %ls nicht gefunden!"),
    QT_TRANSLATE_NOOP("QObject", "Fehler beim Laden von %ls !"),
    QT_TRANSLATE_NOOP("QObject", "Unbekanntes Bildformat in Datei %ls !"),
    QT_TRANSLATE_NOOP("QObject", "Fehler beim Laden als Bild von %ls !"),
    QT_TRANSLATE_NOOP("QObject", "Weitere %d Dateien konnten nicht geladen werden."),
    QT_TRANSLATE_NOOP("QObject", "Hotspot-Bitmaps dürfen nur eine maximale Breite oder Höhe von %d Pixel aufweisen!"),
    QT_TRANSLATE_NOOP("QObject",
                      "Nur sehr kleine Überlappungen gefunden!\nTrotzdem versuchen Brennweite zu bestimmen?"),
    QT_TRANSLATE_NOOP("QObject", "Nicht ausreichend Speicher im System verfügbar!\nVersuchen Sie das Panorama mit "
                                 "verkleinerten Ausgangsbildern neu zu erzeugen!"),
    QT_TRANSLATE_NOOP("QObject", "Nicht ausreichend temporärer Speicher auf der Festplatte verfügbar!\nBitte ändern "
                                 "Sie das Laufwerk zum Speichern temporärer Dateien."),
};

struct Pattern {
    const char* source;
    std::wstring format; // the source as a wide text
};

const std::vector<Pattern>& patterns()
{
    static const std::vector<Pattern> all = [] {
        std::vector<Pattern> list;
        for (const char* source : kCoreTexts)
            list.push_back({source, QString::fromUtf8(source).toStdWString()});
        return list;
    }();
    return all;
}

// Matches the text against a format of literal pieces, "%ls" (one or more
// characters, as few as the rest allows) and "%d" (a number); the joined
// parts are collected in order.
bool matches(const std::wstring& format, size_t f, const std::wstring& text, size_t t, std::vector<std::wstring>& parts)
{
    while (f < format.size()) {
        if (format.compare(f, 3, L"%ls") == 0) {
            for (size_t end = t + 1; end <= text.size(); ++end) {
                parts.push_back(text.substr(t, end - t));
                if (matches(format, f + 3, text, end, parts))
                    return true;
                parts.pop_back();
            }
            return false;
        }
        if (format.compare(f, 2, L"%d") == 0) {
            size_t end = t < text.size() && text[t] == L'-' ? t + 1 : t;
            while (end < text.size() && std::iswdigit(text[end]))
                ++end;
            if (end == t || (end == t + 1 && text[t] == L'-'))
                return false;
            parts.push_back(text.substr(t, end - t));
            if (matches(format, f + 2, text, end, parts))
                return true;
            parts.pop_back();
            return false;
        }
        if (t >= text.size() || format[f] != text[t])
            return false;
        ++f;
        ++t;
    }
    return t == text.size();
}

// The translated format with the joined parts put back in order (the
// translation's conversions match the source's, or it is the source).
std::wstring filled(const std::wstring& format, const std::vector<std::wstring>& parts)
{
    std::wstring text;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const bool wide = format.compare(i, 3, L"%ls") == 0;
        if ((wide || format.compare(i, 2, L"%d") == 0) && next < parts.size()) {
            text += parts[next++];
            i += wide ? 2 : 1;
        } else {
            text += format[i];
        }
    }
    return text;
}

// The translation of a text that is, as a whole, one of the core's; none
// for any other text.
std::optional<std::wstring> wholeCoreText(const std::wstring& text)
{
    for (const Pattern& pattern : patterns()) {
        std::vector<std::wstring> parts;
        if (matches(pattern.format, 0, text, 0, parts))
            return filled(translatedFormat(kContext, pattern.source), parts);
    }
    return std::nullopt;
}

// One message of the core, with the lines it may have added.
std::wstring oneCoreText(const std::wstring& text)
{
    if (std::optional<std::wstring> whole = wholeCoreText(text))
        return *whole;
    // A message the core followed with lines of its own (a load error and
    // the decoder's reason, the temp-folder message and the system's): the
    // message, of one line or more, in the user's language, the reason as
    // it came. The longest message that matches wins.
    for (size_t lineEnd = text.rfind(L'\n'); lineEnd != std::wstring::npos && lineEnd > 0;
         lineEnd = text.rfind(L'\n', lineEnd - 1))
        if (std::optional<std::wstring> head = wholeCoreText(text.substr(0, lineEnd)))
            return *head + text.substr(lineEnd);
    return text;
}

} // namespace

std::wstring coreText(const std::wstring& text)
{
    // Several messages in one box (the files of a loading run that could
    // not be read) are separated by an empty line: each is translated.
    std::wstring translated;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L"\n\n", start);
        translated += oneCoreText(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            return translated;
        translated += L"\n\n";
        start = end + 2;
    }
}

std::wstring coreText(const wchar_t* text)
{
    return text ? coreText(std::wstring(text)) : std::wstring();
}

} // namespace vdr
