// The job summaries of the batch window: rich text in the toolkit's HTML
// subset, every German text translated with the text itself as its key.
// The markup around the texts (odd blanks and the doubled closing tag of
// the never-rendered line included) is what the window's labels and the
// saved layouts of its translations were made for; it stays as it is.

#include <QCoreApplication>
#include <QString>

#include "app/TrFormat.h"
#include "io/BatchRenderEntry.h"
#include "platform/Locale.h"
#include "render/ProjectionParams.h"

namespace vdr {

namespace {

constexpr const char* kContext = "BatchRenderEntry";

std::wstring entryText(const char* text)
{
    return QCoreApplication::translate(kContext, text).toStdWString();
}

// A translatable printf format filled under the C locale ("." decimals).
template <class... Args>
std::wstring trC(const char* format, Args... args)
{
    platform::ScopedThreadLocale c(platform::ScopedThreadLocale::Kind::C);
    return trFormat(kContext, format, 256, args...);
}

const wchar_t* const kTableStart = L"<table border=\"0\" cellspacing=\"4\" cellpadding=\"2\">";

struct OutputRow {
    const std::wstring* path;
    const char* label;
    const wchar_t* link;
};

// The set outputs in the order image, HDR image, interactive page.
std::vector<OutputRow> outputRows(const RenderOutputSettings& outputs)
{
    std::vector<OutputRow> rows;
    const OutputRow all[] = {{&outputs.imagePath, QT_TRANSLATE_NOOP("BatchRenderEntry", "Bild:"), L"#SDR"},
                             {&outputs.hdrImagePath, QT_TRANSLATE_NOOP("BatchRenderEntry", "HDR-Bild:"), L"#HDR"},
                             {&outputs.html5Path, QT_TRANSLATE_NOOP("BatchRenderEntry", "HTML5-Panorama:"),
                              L"#HTML5"}};
    for (const OutputRow& row : all)
        if (!row.path->empty())
            rows.push_back(row);
    return rows;
}

std::wstring factRow(const std::wstring& label, const std::wstring& value)
{
    return QStringLiteral("<tr><td align='right'>%1</td><td>%2</td></tr>")
        .arg(QString::fromStdWString(label), QString::fromStdWString(value))
        .toStdWString();
}

bool doneWithoutError(const BatchRenderEntry& job)
{
    return job.result == JobResult::finished && job.errorCode == tRenderError::noError;
}

} // namespace

std::wstring renderErrorText(tRenderError code)
{
    switch (code) {
    case tRenderError::noError: return entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "kein Fehler aufgetreten"));
    case tRenderError::userAbort: return entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Abbruch durch Nutzer!"));
    case tRenderError::noValidPanorama:
        return entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Datei nicht als gültiges Panorama-Projekt erkannt!"));
    case tRenderError::noValidOutput:
        return entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Projekt enthält keine Ausgabeinformation!"));
    case tRenderError::saveError: return entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Fehler beim Schreiben!"));
    case tRenderError::notReadyToRender:
        return entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Projekt noch nicht für die Berechnung vorbereitet!"));
    case tRenderError::inptuImagesMissing:
        return entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Ein oder mehrere Einzelbilder nicht gefunden!"));
    default: return entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "unbestimmter Fehler!"));
    }
}

// The projection's display name in the user's language ("-" and "?" are
// no words and stay as they are).
static std::wstring shownProjectionName(int32_t projection)
{
    const std::string name = projectionDisplayName(projection);
    if (name == "-" || name == "?")
        return QString::fromStdString(name).toStdWString();
    return entryText(name.c_str());
}

std::wstring htmlTableRow(const std::wstring& label, const std::wstring& value, const std::wstring& link)
{
    std::wstring row = L"<tr><td  align='right'>" + label;
    if (!link.empty())
        return row + L"</td><td><a href=\"" + link + L"\">" + value + L"</a></td></tr>";
    return row + L"</td><td>" + value + L"</td></tr>";
}

std::wstring htmlRule(const std::wstring& ruleColour)
{
    return L"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">        <tr > <td style=\"border-top: 1px "
           L"solid " +
           ruleColour + L";\"></td></tr>        </table>";
}

std::wstring BatchRenderEntry::statusHtml() const
{
    const std::wstring error = renderErrorText(errorCode);
    switch (result) {
    case JobResult::notStarted:
        if (errorCode == tRenderError::noError || errorCode == tRenderError::userAbort)
            return L"<b>" + entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Projekt noch nicht berechnet.</b>")) +
                   L"</b>";
        return L"<b>" + entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Berechnung nicht möglich!")) + L"</b><br>" +
               error;
    case JobResult::rendering:
        return L"<b>" + entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Berechnung läuft!")) + L"</b>";
    default:
        if (errorCode == tRenderError::noError)
            return L"<b>" + entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Fertig berechnet!")) + L"</b>";
        if (errorCode == tRenderError::userAbort)
            return L"<b>" + error + L"</b>";
        return L"<b>" + entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Fehler aufgetreten!")) + L"</b><br>" + error;
    }
}

std::wstring BatchRenderEntry::outputListHtml() const
{
    std::wstring html = statusHtml() + L"<hr>";
    html += L"<b>" +
            (doneWithoutError(*this) ? entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Ausgabe:"))
                                     : entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Geplante Ausgabe:"))) +
            L"</b><br>";
    html += L"<ul style=\"margin-top: 0px; margin-bottom: 0px; margin-left: 15px; margin-right: 0px; "
            L"-qt-list-indent:0; \">";
    const std::vector<OutputRow> rows = outputRows(outputs);
    for (const OutputRow& row : rows)
        html += L"<li>" + entryText(row.label) + L"<br>  " + *row.path + L"<br>" + L"</li>";
    if (rows.empty())
        html += L"<li></li>";
    return html + L"</ul>";
}

std::wstring BatchRenderEntry::outputSummaryHtml(
    bool done, const std::wstring& ruleColour,
    const std::function<std::wstring(const std::wstring&)>& pathDisplay) const
{
    std::wstring html = htmlRule(ruleColour);
    html += L"<b>" +
            (done ? entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Ausgabe"))
                  : entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Geplante Ausgabe"))) +
            L"</b>";
    html += kTableStart;
    for (const OutputRow& row : outputRows(outputs)) {
        const std::wstring shown = pathDisplay ? pathDisplay(*row.path) : *row.path;
        html += htmlTableRow(entryText(row.label), shown, done ? std::wstring(row.link) : std::wstring());
    }
    return html + L"</table>";
}

std::wstring BatchRenderEntry::projectInfoHtml(
    const std::wstring& ruleColour, const std::function<std::wstring(const std::wstring&)>& pathDisplay) const
{
    std::wstring html = kTableStart;
    const PanoramaGeometry& g = geometry;
    if (g.width > 0 && g.height > 0) {
        html +=
            QStringLiteral("<tr><td align='right'>%1</td><td>%2<br>%3</td></tr>")
                .arg(QString::fromStdWString(entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Größe:"))),
                     QString::fromStdWString(
                         trC(QT_TRANSLATE_NOOP("BatchRenderEntry", "%d x %d Pixel"), int(g.width), int(g.height))),
                     QString::fromStdWString(trC(QT_TRANSLATE_NOOP("BatchRenderEntry", "(%.2f Megapixel)"),
                                                 double(g.width) * double(g.height) * 0.000001)))
                .toStdWString();
        if (g.projection != 512)
            html += factRow(entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Sichtfeld (FoV):")),
                            trC("%.1f° x %.1f°", g.panMax - g.panMin, g.tiltMax - g.tiltMin));
        html +=
            factRow(entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Projektion:")), shownProjectionName(g.projection));
    }
    html += factRow(entryText(QT_TRANSLATE_NOOP("BatchRenderEntry", "Anzahl Bilder:")), std::to_wstring(g.imageCount));
    html += L"</table><br><br>";
    html += htmlRule(ruleColour) + statusHtml() + L"<br>";
    return html + outputSummaryHtml(doneWithoutError(*this), ruleColour, pathDisplay);
}

} // namespace vdr
