#include "ui/dialogs/LicensesDialog.h"

#include <iterator>

#include <QFile>

#include "platform/WindowFrame.h"

#ifndef KORVANE_SUPPORT_ADDRESS
#define KORVANE_SUPPORT_ADDRESS ""
#endif

// The texts are resources of a static library: registered by hand.
static void initLicenseResources()
{
    Q_INIT_RESOURCE(licenses);
}

namespace vdr {

const char* const LicensesDialog::kNotIncluded = "Not included in this build.";

namespace {

// Where a section's text comes from: a fixed sentence, a licence file of the
// program's resources, or the notice for a component this build lacks.
enum class Source { Sentence, File, Absent, Qt };

struct Section {
    int index;
    const char* link;
    const char* placeholder;
    const char* heading;
    Source source;
    const char* text; // the sentence, or the resource file
};

// In page order. The index is the section's number, by which the open one
// is kept; libexif, which the format plug-ins link, comes last.
constexpr Section kSections[] = {
    {0, "libjpg", "libjpg", "libjpg", Source::Sentence,
     "The JPEG Module is based in part on the work of the Independent JPEG Group (libjpeg)."},
    {1, "libjpg-turbo", "libjpg-turbo", "libjpg-turbo", Source::File, ":/licenses/libjpeg-turbo.txt"},
    {2, "libpng", "libpng", "libpng", Source::Sentence, "The PNG Module is based on libpng."},
    {3, "libtiff", "libtiff", "libtiff", Source::File, ":/licenses/libtiff.txt"},
    {16, "openexr", "openexr", "OpenEXR", Source::File, ":/licenses/openexr.txt"},
    {4, "LibRaw", "libraw", "LibRaw", Source::File, ":/licenses/libraw.txt"},
    {5, "x3ftools", "x3ftools", "X3F tools", Source::Absent, nullptr},
    {11, "dcraw", "dcraw", "dcraw", Source::Sentence,
     "Many thanks to Dave Coffin, the author of dcraw, on whose work the decoding of RAW images rests."},
    {6, "brotli", "brotli", "Brotli", Source::File, ":/licenses/brotli.txt"},
    {7, "highway", "highway", "highway", Source::File, ":/licenses/highway.txt"},
    {8, "jpegxl", "jpegxl", "Jpeg XL and jpegli", Source::File, ":/licenses/jpegxl.txt"},
    {9, "adobexmp", "adobexmp", "Adobe XMP", Source::Absent, nullptr},
    {10, "expat", "expat", "Expat", Source::Absent, nullptr},
    {17, "phosphoricons", "phosphoricons", "Phosphor Icons", Source::Absent, nullptr},
    {12, "qt", "qt", "Qt5 library", Source::Qt, ":/licenses/qt-lgpl3.txt"},
    {13, "lcms", "lcms", "LittleCMS", Source::File, ":/licenses/lcms.txt"},
    {14, "exposure", "exposure", "Exposure and vignetting correction", Source::Sentence,
     "The exposure and vignetting correction is based in part on:\n"
     "D. B. Goldman, J.-H. Chen: Vignette and Exposure Calibration and Compensation (ICCV 2005)."},
    // The program names no WebP library of its own, but Debian's libtiff
    // does: both format plug-ins load libwebp with libtiff, so its notice
    // ships with them.
    {15, "webp", "webp", "WebP", Source::File, ":/licenses/webp.txt"},
    {19, "libexif", "libexif", "libexif", Source::File, ":/licenses/libexif.txt"},
};
constexpr int kSectionCount = int(std::size(kSections));

const char* const kStyleSheet =
    ".header { font-family: 'Arial Black'; font-size: 10pt; }\n"
    ".section { font-family: 'Arial Black'; font-size: 10pt; text-decoration: underline; color: #000000; "
    "background-color: #cccccc; }\n"
    ".text { font-family: 'MS Shell Dlg 2'; font-size: 8.25pt; font-weight: 400; font-style: normal; "
    "color: #222222; background-color: #eeeeee; }\n";

QString readResource(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString qtNotice()
{
    QString notice = QStringLiteral(
        "This program uses the Qt 5 library (Qt %1) under the terms of the GNU Lesser General Public License "
        "version 3. Its source code, as built into this program, is the Debian source package "
        "\"qtbase-opensource-src\", which the Debian archive (https://deb.debian.org/debian, "
        "https://sources.debian.org) keeps available.")
                         .arg(QString::fromLatin1(qVersion()));
    const QString support = QString::fromUtf8(KORVANE_SUPPORT_ADDRESS);
    if (!support.isEmpty())
        notice += QStringLiteral(" On request we also send it to you; write to %1.").arg(support);
    return notice + QStringLiteral("\n\n") + readResource(":/licenses/qt-lgpl3.txt");
}

QString textOf(const Section& s)
{
    switch (s.source) {
    case Source::Sentence:
        return QString::fromUtf8(s.text);
    case Source::File:
        return readResource(s.text);
    case Source::Qt:
        return qtNotice();
    case Source::Absent:
        break;
    }
    return QString::fromLatin1(LicensesDialog::kNotIncluded);
}

// The page: the style sheet goes into "%1"; each heading row is followed by
// its section's placeholder anchor, which an open section's row replaces.
QString pageTemplate()
{
    QString page = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n%1</style></head>\n"
        "<body class=\"text\" style=\"white-space: pre-wrap;\">\n"
        "<p align=\"center\" style=\"margin-top:16px; margin-bottom:12px;\"><span class=\"header\">"
        "Third-party licenses<br>and Acknowledgements<br></span></p>\n"
        "<table border=\"0\" cellspacing=\"2\" cellpadding=\"4\" width=\"100%\">\n");
    for (const Section& s : kSections) {
        page += QStringLiteral("<tr><td bgcolor=\"#cccccc\"><p style=\"margin:2px;\"><a name=\"%1_a\" href=\"%1\">"
                               "<span class=\"section\">%2</span></a></p></td></tr>\n")
                    .arg(QString::fromLatin1(s.link), QString::fromUtf8(s.heading));
        page += QStringLiteral("<a name=\"%1\"></a>\n").arg(QString::fromLatin1(s.placeholder));
    }
    page += QStringLiteral("</table>\n</body></html>\n");
    return page;
}

QString styledTemplate() { return pageTemplate().arg(QString::fromLatin1(kStyleSheet), 0, QLatin1Char(' ')); }

} // namespace

int LicensesDialog::sectionCount() { return kSectionCount; }
QString LicensesDialog::sectionHeading(int position) { return QString::fromUtf8(kSections[position].heading); }
QString LicensesDialog::sectionLink(int position) { return QString::fromLatin1(kSections[position].link); }
QString LicensesDialog::sectionText(int position)
{
    static const bool registered = (initLicenseResources(), true);
    (void)registered;
    return textOf(kSections[position]);
}
QString LicensesDialog::closedPage() { return styledTemplate(); }

LicensesDialog::LicensesDialog(QWidget* parent)
    : QDialog(parent, platform::fixedDialogFrameWithoutSystemMenu() & ~Qt::MSWindowsFixedSizeDialogHint)
{
    static const bool registered = (initLicenseResources(), true);
    (void)registered;
    ui.setupUi(this);
    openSection = kNoSection;
    ui.licenseBrowser->setHtml(styledTemplate());
}

void LicensesDialog::on_licenseBrowser_anchorClicked(const QUrl& link)
{
    const QString name = link.url();
    const Section* section = nullptr;
    for (const Section& s : kSections)
        if (name == QLatin1String(s.link))
            section = &s;
    if (section == nullptr)
        return;
    openSection = openSection == section->index ? kNoSection : section->index;
    if (openSection == kNoSection) {
        ui.licenseBrowser->setHtml(styledTemplate());
    } else {
        // The texts are plain text; their markup characters must show as
        // they stand.
        QString text = textOf(*section).toHtmlEscaped();
        text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        const QString row = QStringLiteral("<tr><td bgcolor=\"#eeeeee\"><p style=\"margin:4px;\">") + text +
                            QStringLiteral("</p></td></tr>");
        QString page = styledTemplate();
        page.replace(QStringLiteral("<a name=\"%1\"></a>").arg(QString::fromLatin1(section->placeholder)), row);
        ui.licenseBrowser->setHtml(page);
    }
    ui.licenseBrowser->scrollToAnchor(name + QStringLiteral("_a"));
}

} // namespace vdr
