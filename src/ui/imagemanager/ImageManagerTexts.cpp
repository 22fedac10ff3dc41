#include "ui/imagemanager/ImageManagerTexts.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPixmap>

#include "app/TrFormat.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/ExifData.h"
#include "io/PanoramaOptions.h"
#include "panorama/FieldOfView.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "registration/SingleRowExposure.h"
#include "ui/dialogs/MaskDialog.h"
#include "ui/imagemanager/IMTreeModel.h"

namespace vdr {

namespace {

using Texts = ImageManagerTexts::Texts;

constexpr const char* kContext = "ImageManageWidget";
constexpr int kImageEntries = 34;
constexpr int kGroupEntries = 16;

QString managerText(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

std::string managerUtf8(const char* text)
{
    return managerText(text).toStdString();
}

template <class... Args>
std::string format(const char* pattern, Args... args)
{
    char buffer[256];
    sprintfC(buffer, pattern, args...);
    return buffer;
}

// Signed EV text; a zero of either sign reads "0.00 EV".
std::string evText(double value)
{
    if (value == 0.0)
        value = 0.0;
    return format(value > 0.0 ? "+%.2f EV" : "%.2f EV", value);
}

const QString labelColour = QStringLiteral(" style=\"color: \vlc\v\"");
const QString valueColour = QStringLiteral(" style=\"color: \vrc\v\"");

// An entry as cell text: vertical tabs (the colour markers' delimiter) are
// dropped, markup is escaped, and "%" is written as a character reference
// so that the tooltip's width place marker is the only one.
QString escaped(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.remove(QChar(0x0B));
    return s.toHtmlEscaped().replace(QLatin1Char('%'), QStringLiteral("&#37;"));
}

QString entry(const Texts& texts, int n)
{
    return n >= 0 && n < static_cast<int>(texts.size()) ? escaped(texts[static_cast<size_t>(n)]) : QString();
}

size_t entrySize(const Texts& texts, int n)
{
    return n >= 0 && n < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(n)].size() : 0;
}

// Entry 3 on one line.
QString focalText(const Texts& texts)
{
    std::string focal = entrySize(texts, 3) > 0 ? texts[3] : std::string();
    const size_t feed = focal.find('\n');
    if (feed != std::string::npos)
        focal[feed] = ' ';
    return escaped(focal);
}

// Exposure time and f-number as one text; with `italicF` the f-number's
// first character becomes an italic f.
QString exposureText(const Texts& texts, bool italicF)
{
    QString fNumber = entry(texts, 18);
    if (italicF && entrySize(texts, 18) >= 2) {
        const std::string rest = texts[18].substr(1);
        fNumber = QStringLiteral("<i>f</i>") + escaped(rest);
    }
    if (entrySize(texts, 17) < 2)
        return fNumber;
    QString text = entry(texts, 17);
    if (entrySize(texts, 18) >= 2)
        text += managerText(QT_TRANSLATE_NOOP("ImageManageWidget", " bei ")) + fNumber;
    return text;
}

QString spacerRow(int cells)
{
    QString row = QStringLiteral("<tr>");
    for (int i = 0; i < cells; ++i)
        row += QStringLiteral("<td><tt>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</tt></td>");
    return row + QStringLiteral("</tr>");
}

bool isFloatType(uint32_t pixelType)
{
    switch (pixelType) {
    case 0x100000: case 0x200000: case 0x400000: case 0x800000:
    case 0x1000000: case 0x4000000: case 0x40000000:
        return true;
    default:
        return false;
    }
}

std::string depthText(const PanoImage& image)
{
    const int bits = image.channels > 0 ? image.bytesPerPixel * 8 / image.channels : 0;
    const std::wstring text = trFormat(kContext, QT_TRANSLATE_NOOP("ImageManageWidget", "%d Bit/Kanal (%s)"), 256, bits,
                                       sampleKindText(isFloatType(image.pixelType)).c_str());
    return QString::fromStdWString(text).toStdString();
}

std::string lensKindText(int kind)
{
    if (kind == 3)
        return managerUtf8(QT_TRANSLATE_NOOP("ImageManageWidget", "Vollbild-Fischauge (fullframe)"));
    if (kind == 4)
        return managerUtf8(QT_TRANSLATE_NOOP("ImageManageWidget", "Rundbild-Fischauge (circular)"));
    return managerUtf8(QT_TRANSLATE_NOOP("ImageManageWidget", "reguläres Objektiv"));
}

int lensKindOf(const PanoramaBase& panorama)
{
    return panorama.kind == kPanoramaMultiRow ? panorama.options->mrBarrelMode : panorama.options->srBarrelMode;
}

bool inSelectedImages(const PanoramaBase& panorama, const InputImage* image)
{
    if (panorama.kind != kPanoramaMultiRow)
        return true;
    const auto& selected = static_cast<const PanoramaMultiRow&>(panorama).selectedImages;
    return std::find(selected.begin(), selected.end(), image) != selected.end();
}

// The work image, or the second image for an imported panorama.
const PanoImage* shownImage(PanoramaBase& panorama, const InputImage& image)
{
    return panorama.isPanoramaAngleSet() ? image.workImage.get() : image.image.get();
}

// Entry 3 from the Exif focal lengths.
std::string exifFocalText(InputImage& image)
{
    double e = 0.0, f = 0.0;
    if (image.metadata.exif) {
        image.metadata.exif->focalLength35mm(e);
        image.metadata.exif->focalLength(f);
    }
    if (e > 0.0 && f > 0.0)
        return format("%.2fmm\n(%.2fmm)", e, f);
    if (e > 0.0)
        return format("%.2fmm\n", e);
    if (f > 0.0)
        return format("??\n(%.2fmm)", f);
    return {};
}

// Entries 7 to 15: distortion, centre shift and vignetting.
void lensEntries(const InputImage& image, Texts& texts)
{
    if (const auto* d = image.geometry.distortion.get()) {
        texts[7] = format("%.4f", d->a);
        texts[8] = format("%.4f", d->b);
        texts[9] = format("%.4f", d->c);
        texts[10] = format("%.4f", d->d);
        const bool wide = image.workImage && image.workImage->width > image.workImage->height;
        texts[11] = format("%.4f", wide ? d->shiftXWide : d->shiftX);
        texts[12] = format("%.4f", wide ? d->shiftYWide : d->shiftY);
    }
    if (const auto* c = image.geometry.correction(); c != nullptr && c->vignettingEnabled) {
        texts[13] = format("%.3f", static_cast<double>(c->vignetting[0]));
        texts[14] = format("%.3f", static_cast<double>(c->vignetting[1]));
        texts[15] = format("%.3f", static_cast<double>(c->vignetting[2]));
    }
}

void fillDashes(Texts& texts)
{
    static const std::string dash(1, '-');
    for (std::string& text : texts)
        if (text.empty())
            text = dash;
}

} // namespace

void ImageManagerTexts::imageValueTexts(PanoramaBase* panorama, int k, Texts& texts, ImageOptimisationSummary& summary)
{
    texts.assign(kImageEntries, std::string());
    if (panorama == nullptr || k < 0 || k >= static_cast<int>(panorama->images.size()))
        return;
    InputImage* image = panorama->images[static_cast<size_t>(k)];
    if (image == nullptr || !image->image || !image->workImage)
        return;
    const bool multiRow = panorama->kind == kPanoramaMultiRow;
    const PanoImage& second = *image->workImage;
    const CameraGeometry& g = image->geometry;
    summary.index = k;
    summary.image = &second;
    summary.inAlignedSet = inSelectedImages(*panorama, image);
    summary.viewpointOptimised = multiRow && (image->optimizeFlags & (8u | 16u | 64u | 128u | 256u)) != 0;
    summary.orientationOptimised = multiRow && (image->optimizeFlags & (1u | 2u | 4u)) != 0;
    summary.exposureOptimised = multiRow && (image->extraFlags & 1u) != 0;
    summary.noViewpointValues =
        multiRow && g.tiltY == 0.0 && g.tiltX == 0.0 && g.shiftX == 0.0 && g.shiftY == 0.0 && g.logScale == 0.0;

    const int stage = panorama->state != nullptr ? panorama->state->stage : 0;
    const double focal = panorama->options != nullptr ? panorama->options->focalLength : 0.0;
    const PanoImage* shown = shownImage(*panorama, *image);
    texts[1] = format("%d x %d", shown->width, shown->height);
    texts[2] = depthText(*shown);
    texts[3] = exifFocalText(*image);
    if (stage >= 3 && focal > 0.0 && panorama->options != nullptr) {
        texts[4] = format("%.2fmm", focal);
        texts[5] = format("%.2f\u00b0", g.fieldOfView);
        texts[6] = lensKindText(lensKindOf(*panorama));
    }
    lensEntries(*image, texts);
    if (ExifData* exif = image->metadata.exif.get()) {
        double value = 0.0;
        std::string text;
        if (exif->exposureTimeText(value, text))
            texts[17] = text;
        text.clear();
        if (exif->fNumber(value, text))
            texts[18] = text;
        text.clear();
        if (exif->isoSpeed(value, text))
            texts[19] = text;
        text.clear();
        if (exif->dateTimeOriginal(text)) {
            const QDateTime when =
                QDateTime::fromString(QString::fromStdString(text), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
            if (when.isValid())
                texts[20] = QLocale::system().toString(when, QLocale::ShortFormat).toStdString();
        }
    }
    const auto* correction = g.correction();
    if (multiRow) {
        if (correction != nullptr)
            texts[21] = evText(correction->logExposure());
    } else if (panorama->options != nullptr) {
        texts[21] = evText(-std::log2(exposureFactor(exposureSettingsOf(*panorama->options), *image)));
    }
    texts[22] = format("%d", second.positionX);
    texts[23] = format("%d", second.positionY);
    if (stage >= 3) {
        texts[24] = format("%.2f\u00b0", g.yaw);
        texts[25] = format("%.2f\u00b0", g.pitch);
        texts[26] = format("%.2f\u00b0", g.roll);
    }
    texts[27] = format("%.3f", g.tiltY);
    texts[28] = format("%.3f", g.tiltX);
    texts[29] = format("%.3f", g.shiftX);
    texts[30] = format("%.3f", g.shiftY);
    texts[31] = format("%.3f", g.logScale);
    if (multiRow && correction != nullptr) {
        float red = 1.0f, blue = 1.0f, inverseRed = 1.0f, inverseBlue = 1.0f;
        correction->whiteBalanceGains(red, blue, inverseRed, inverseBlue);
        const auto balance = [](double gain) { return gain > 0.0 ? -std::log2(gain) : gain; };
        texts[32] = evText(balance(red));
        texts[33] = evText(balance(blue));
    }
    fillDashes(texts);
}

int ImageManagerTexts::groupValueTexts(PanoramaBase* panorama, int group, Texts& texts)
{
    texts.assign(kGroupEntries, std::string());
    int count = 0;
    if (panorama == nullptr)
        return 0;
    const bool multiRow = panorama->kind == kPanoramaMultiRow;
    const int stage = panorama->state != nullptr ? panorama->state->stage : 0;
    const double focal = panorama->options != nullptr ? panorama->options->focalLength : 0.0;
    const std::string variable = managerUtf8(QT_TRANSLATE_NOOP("ImageManageWidget", "variabel"));
    for (InputImage* image : panorama->images) {
        if (image == nullptr || !image->image || !image->workImage || image->lensGroup != group)
            continue;
        Texts own(kGroupEntries);
        const PanoImage* shown = shownImage(*panorama, *image);
        const bool aligned = inSelectedImages(*panorama, image);
        own[1] = format("%d x %d", shown->width, shown->height);
        own[2] = depthText(*shown);
        own[3] = exifFocalText(*image);
        if (panorama->options != nullptr) {
            if (stage >= 3 && focal > 0.0 && aligned) {
                own[4] = format("%.2fmm", focal);
                double fov = image->geometry.fieldOfView;
                if (!multiRow) {
                    const PanoramaOptions& o = *panorama->options;
                    const int kind = o.srBarrelMode == 128 ? 1 : o.srBarrelMode;
                    fov = fieldOfViewFromFocal(focal, o.layout.filmWidth, o.layout.filmHeight,
                                               image->workImage->width, image->workImage->height, kind);
                }
                own[5] = format("%.2f\u00b0", fov);
            }
            own[6] = lensKindText(lensKindOf(*panorama));
        }
        if (aligned)
            lensEntries(*image, own);
        ++count;
        for (int n = 0; n < kGroupEntries; ++n) {
            std::string& merged = texts[static_cast<size_t>(n)];
            const std::string& mine = own[static_cast<size_t>(n)];
            if (mine.empty())
                continue;
            if (merged.empty())
                merged = mine;
            else if (merged != mine)
                merged = variable;
        }
    }
    if (texts[1] != variable)
        texts[1] += managerUtf8(QT_TRANSLATE_NOOP("ImageManageWidget", " Pixel"));
    fillDashes(texts);
    return count;
}

QString ImageManagerTexts::pictureInfoHtml(const Texts& texts)
{
    QString html = QStringLiteral("<table cellspacing=\"6\"><tr><td width=\"%1\" valign=\"middle\">");
    html += QStringLiteral("\vth\v</td><td valign=\"top\">");
    html += managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "<nobr>Name: ")) + entry(texts, 16) +
            QStringLiteral("</nobr><br/>");
    html += managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "<nobr>Brennweite: ")) + focalText(texts) +
            QStringLiteral("</nobr><br/>");
    html += managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "<nobr>Belichtung: ")) + exposureText(texts, false) +
            QStringLiteral("</nobr><br/>");
    html += managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "<nobr>ISO: ")) + entry(texts, 19) +
            QStringLiteral("</nobr><br/>");
    html += managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "<nobr>Abmessungen: ")) + entry(texts, 1) +
            managerText(QT_TRANSLATE_NOOP("ImageManageWidget", " Pixel ")) + QStringLiteral("</nobr><br/>");
    html += managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "<nobr>Farbtiefe: ")) + entry(texts, 2) +
            QStringLiteral("</nobr><br/>");
    html += managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "<nobr>Aufnahmedatum: ")) + entry(texts, 20) +
            QStringLiteral("</nobr></td></tr></table>");
    return html;
}

namespace {

QString labelledRow(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><td align=\"right\"") + labelColour + QStringLiteral(">") + label +
           QStringLiteral("</td><td") + valueColour + QStringLiteral(">") + value + QStringLiteral("</td></tr>");
}

// The group row's lens or vignetting link: its label, or while the pointer
// is over it the coefficients first..last.
QString coefficientLinkCell(const char* name, const QString& href, bool hover, const Texts& texts, int first,
                            int last, const QString& label)
{
    const QString anchor = QStringLiteral("<a class=\"") + QLatin1String(name) + QStringLiteral("\" name=\"") +
                           QLatin1String(name) + QStringLiteral("\" href=\"") + href + QStringLiteral("\">");
    if (!hover)
        return QStringLiteral("<td align=\"left\"") + labelColour + QStringLiteral(">") + anchor + label +
               QStringLiteral("</a></td>");
    QStringList values;
    for (int n = first; n <= last; ++n)
        values << entry(texts, n);
    return QStringLiteral("<td") + valueColour + QStringLiteral(">") + anchor + QStringLiteral("...[") +
           values.join(QStringLiteral(", ")) + QStringLiteral("]&nbsp;</a></td>");
}

QString link(const char* name, const QString& text)
{
    const QString n = QString::fromLatin1(name);
    return QStringLiteral("<a class=\"") + n + QStringLiteral("\" name=\"") + n + QStringLiteral("\" href=\"") + n +
           QStringLiteral("\">") + text + QStringLiteral("</a>");
}

} // namespace

QString ImageManagerTexts::pictureNameDateHtml(const Texts& texts)
{
    return QStringLiteral("<table>") +
           labelledRow(managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "Name &nbsp;")), entry(texts, 16)) +
           labelledRow(managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "Aufnahmedatum &nbsp;")), entry(texts, 20)) +
           QStringLiteral("</table>");
}

QString ImageManagerTexts::pictureExposureHtml(const Texts& texts)
{
    return QStringLiteral("<table>") +
           labelledRow(managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "Belichtung &nbsp;")),
                       exposureText(texts, true)) +
           labelledRow(managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "ISO &nbsp;")), entry(texts, 19)) +
           QStringLiteral("</table>");
}

QString ImageManagerTexts::orientationHtml(const Texts& texts, int mode, const ImageOptimisationSummary& summary) const
{
    const QString open = QStringLiteral("<tr><td ") + valueColour + QStringLiteral(">");
    const QString next = QStringLiteral("</td><td") + valueColour + QStringLiteral(">");
    QString html = QStringLiteral("<table>");
    if (mode == 2) {
        if (aligned && summary.inAlignedSet) {
            html += QStringLiteral("<tr><td") + valueColour + QStringLiteral(">") + link("yaw", entry(texts, 24)) +
                    next + link("pitch", entry(texts, 25)) + next + link("roll", entry(texts, 26)) +
                    QStringLiteral("</td></tr>") + spacerRow(3);
        } else if (aligned) {
            html += open + managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "nicht zugeordnet")) +
                    QStringLiteral("</td></tr>") + spacerRow(1);
        } else {
            html += open + entry(texts, 24) + next + entry(texts, 25) + next + entry(texts, 26) +
                    QStringLiteral("</td></tr>") + spacerRow(3);
        }
    } else if (aligned && summary.index != 0) {
        html += open + link("yaw", entry(texts, 22)) + next + link("pitch", entry(texts, 23)) +
                QStringLiteral("</td></tr>") + spacerRow(2);
    } else {
        html += open + entry(texts, 22) + next + entry(texts, 23) + QStringLiteral("</td></tr>") + spacerRow(2);
    }
    return html + QStringLiteral("</table>");
}

QString ImageManagerTexts::viewpointHtml(const Texts& texts, int mode, const ImageOptimisationSummary& summary) const
{
    const QString blank = QStringLiteral("<td ") + labelColour + QStringLiteral(">&nbsp;</td>");
    QString html = QStringLiteral("<table>");
    if (mode != 2 || !summary.inAlignedSet || !aligned) {
        html += QStringLiteral("<tr>") + blank + QStringLiteral("</tr><tr>") + blank + QStringLiteral("</tr>");
    } else if (summary.noViewpointValues) {
        html += QStringLiteral("<tr><td rowspan=\"2\" valign=\"middle\" align=\"center\"") + valueColour +
                QStringLiteral("><a  class = \"vp\" name=\"vp\" href=\"vp\">") +
                managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "bearbeiten")) + QStringLiteral("</a></td>") +
                blank + QStringLiteral("</tr><tr>") + blank + blank + QStringLiteral("</tr>");
    } else {
        html += QStringLiteral("<tr><td align=\"right\"") + labelColour + QStringLiteral(">") +
                managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "vyaw|vpitch &nbsp;")) + QStringLiteral("</td><td") +
                valueColour + QStringLiteral("><a  class = \"vp1\" name=\"vp1\" href=\"vp1\">") + entry(texts, 27) +
                QStringLiteral("</a>, <a  class = \"vp2\" name=\"vp2\" href=\"vp2\">") + entry(texts, 28) +
                QStringLiteral("</a></td></tr>");
        html += QStringLiteral("<tr><td align=\"right\"") + labelColour + QStringLiteral(">") +
                managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "vx|vy|vz &nbsp;")) + QStringLiteral("</td><td") +
                valueColour + QStringLiteral("><a  class=\"vp3\" name=\"vp3\" href=\"vp3\">") + entry(texts, 29) +
                QStringLiteral("</a>, <a  class=\"vp4\" name=\"vp4\" href=\"vp4\">") + entry(texts, 30) +
                QStringLiteral("</a>, <a  class=\"vp5\" name=\"vp5\" href=\"vp5\">") + entry(texts, 31) +
                QStringLiteral("</a></td></tr>");
    }
    return html + QStringLiteral("</table>");
}

QString ImageManagerTexts::exposureHtml(const Texts& texts, const ImageOptimisationSummary& summary) const
{
    QString html = QStringLiteral("<table>");
    if (summary.inAlignedSet && aligned) {
        html += QStringLiteral("<tr><td align=\"right\"") + labelColour + QStringLiteral(">") +
                managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "Belichtung")) + QStringLiteral("&nbsp;</td><td ") +
                valueColour + QStringLiteral("><a  class=\"exposure\" name=\"exposure\" href=\"exposure\">") +
                entry(texts, 21) + QStringLiteral("</a></td></tr>");
        if (entrySize(texts, 32) > 0 && entrySize(texts, 33) > 0) {
            html += QStringLiteral("<tr><td align=\"right\"") + labelColour + QStringLiteral(">") +
                    managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "Weißabgleich (R/B)")) +
                    QStringLiteral("&nbsp;</td><td") + valueColour +
                    QStringLiteral("><a  class=\"wbred\" name=\"wbred\" href=\"wbred\">") + entry(texts, 32) +
                    QStringLiteral("</a> &nbsp;<a  class=\"wbblue\" name=\"wbblue\" href=\"wbblue\">") +
                    entry(texts, 33) + QStringLiteral("</a></td></tr>");
        }
    } else {
        html += QStringLiteral("<tr><td") + valueColour + QStringLiteral(">&nbsp;</td></tr>");
    }
    return html + QStringLiteral("</table>");
}

QString ImageManagerTexts::lensPropertiesHtml(const Texts& texts, bool lensHover, bool vignHover, int mode,
                                              int count) const
{
    const int cats = categories;
    const bool document = mode == 1;
    const QString separator = QStringLiteral("<td bgcolor=\"#686868\" width=\"0\"></td>");
    QString html = QStringLiteral("<table border=\"0\" style=\"margin-top:0px; margin-bottom:0px; margin-left:5px; "
                                  "margin-right:5px;\" cellspacing=\"2\" cellpadding=\"0\"><tr>");
    bool wrote = false;
    if (cats & kImageManagerProperties) {
        wrote = true;
        html += QStringLiteral("<td><table>");
        if (document) {
            html += labelledRow(QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;"));
        } else {
            html += QStringLiteral("<tr><td align=\"right\"") + labelColour + QStringLiteral("><b>") +
                    managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "Brennweite &nbsp;")) +
                    QStringLiteral("</b></td><td") + valueColour +
                    QStringLiteral("><a class=\"focal1\" name=\"focal1\" href=\"focal1\"><b>") + focalText(texts) +
                    QStringLiteral("</b>, ") + entry(texts, 6) + QStringLiteral("</a></td></tr>");
        }
        html += labelledRow(managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "Abmessungen &nbsp;")),
                            entry(texts, 1) + QStringLiteral(" (") + entry(texts, 2) +
                                managerText(QT_TRANSLATE_NOOP("ImageManageWidget", ")")));
        html += QStringLiteral("</table></td>");
        if ((cats & (kImageManagerOrientation | kImageManagerExposure)) && !document &&
            ((cats & kImageManagerOrientation) || aligned))
            html += separator;
    }
    if ((cats & kImageManagerOrientation) && !document) {
        wrote = true;
        html += QStringLiteral("<td><table>");
        html += QStringLiteral("<tr><td align=\"right\"") + labelColour + QStringLiteral("><b>") +
                managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "Brennweite (berechnet) &nbsp;")) +
                QStringLiteral("</b></td><td") + valueColour +
                QStringLiteral("><a class=\"focal2\" name=\"focal2\" href=\"focal2\"><b>") + entry(texts, 4) +
                QStringLiteral("</b></a></td></tr>");
        html += labelledRow(managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "HFoV &nbsp;")), entry(texts, 5));
        html += QStringLiteral("</table></td>");
        if (aligned)
            html += separator;
    }
    if ((cats & (kImageManagerOrientation | kImageManagerExposure)) && !document && aligned) {
        const bool multiRow = mode == 2;
        const QString lensLink = multiRow ? QStringLiteral("lens") : QStringLiteral("lens_sr");
        const QString vignLink = multiRow ? QStringLiteral("vign") : QStringLiteral("vign_sr");
        html += QStringLiteral("<td><table><tr>");
        if (cats & kImageManagerOrientation)
            html += coefficientLinkCell(
                "lens", lensLink, lensHover, texts, 7, 12,
                managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "Objektiv-Parameter [a,b,c,d,x,y]...&nbsp;")));
        else
            html += QStringLiteral("<td>&nbsp;</td>");
        html += QStringLiteral("</tr><tr>");
        if (cats & kImageManagerExposure)
            html += coefficientLinkCell(
                "vign", vignLink, vignHover, texts, 13, 15,
                managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "Vignettierung [v1,v2,v3]...&nbsp;")));
        html += QStringLiteral("</tr></table></td>");
    } else if (!wrote) {
        const QString countText = count == 1 ? managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "1 Bild"))
                                             : managerText(QT_TRANSLATE_NOOP("ImageManageWidget", "%d Bilder"))
                                                   .replace(QStringLiteral("%d"), QString::number(count));
        html += QStringLiteral("<td><table>") + labelledRow(countText, QStringLiteral("&nbsp;")) +
                labelledRow(QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;")) + QStringLiteral("</table></td>");
    }
    return html + QStringLiteral("</tr></table>");
}

IMTreeItem* ImageManagerTexts::createGroupItem(int group) const
{
    if (panorama == nullptr)
        return nullptr;
    auto* item = new IMTreeItem(false, nullptr, group);
    for (int column = 0; column < 6; ++column)
        item->setData(column, Qt::TextAlignmentRole, 36);
    setGroupItemTexts(group, item);
    return item;
}

void ImageManagerTexts::setGroupItemTexts(int group, IMTreeItem* item) const
{
    if (panorama == nullptr || item == nullptr)
        return;
    Texts texts;
    const int count = groupValueTexts(panorama, group, texts);
    item->setData(0, Qt::DisplayRole,
                  lensPropertiesHtml(texts, item->lensHover, item->vignHover, panorama->kind, count));
    item->setData(0, Qt::ToolTipRole, QString());
}

IMTreeItem* ImageManagerTexts::createImageItem(int k) const
{
    if (panorama == nullptr)
        return nullptr;
    const bool listed = k >= 0 && k < static_cast<int>(panorama->images.size());
    InputImage* image = listed ? panorama->images[static_cast<size_t>(k)] : nullptr;
    const PanoImage* thumb = image != nullptr ? image->thumbnail.get() : nullptr;
    const uint32_t base = QColor(background.red(), background.green(), background.blue()).rgba();
    QImage icon(iconSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    MaskDialog::createThumbImage(panorama->colorManagement.get(), thumb, icon, base, 0);
    auto* item = new IMTreeItem(true, image, 0);
    item->setData(0, Qt::DecorationRole, QIcon(QPixmap::fromImage(icon)));
    if (thumb != nullptr && thumb->width > 0 && thumb->height > 0) {
        QImage large(thumb->width, thumb->height, QImage::Format_RGB32);
        MaskDialog::createThumbImage(panorama->colorManagement.get(), thumb, large, base, 0);
        delete item->thumbnail;
        item->thumbnail = new QPixmap(QPixmap::fromImage(large));
    }
    for (int column = 1; column < 6; ++column)
        item->setData(column, Qt::TextAlignmentRole, 36);
    setImageItemTexts(k, item);
    return item;
}

void ImageManagerTexts::setImageItemTexts(int k, IMTreeItem* item) const
{
    if (panorama == nullptr || k < 0 || item == nullptr)
        return;
    Texts texts;
    ImageOptimisationSummary summary;
    imageValueTexts(panorama, k, texts, summary);
    std::wstring path;
    if (k < static_cast<int>(panorama->images.size()) && panorama->images[static_cast<size_t>(k)] != nullptr) {
        const InputImage& image = *panorama->images[static_cast<size_t>(k)];
        path = panorama->isPanoramaAngleSet() && image.workImage ? image.workImage->sourceInfo.source.path
                                                                 : sourcePath(image);
    }
    texts[0].clear();
    texts[16] = QFileInfo(QString::fromStdWString(path)).fileName().toStdString();
    item->setData(4, Qt::CheckStateRole, summary.viewpointOptimised ? 2 : 0);
    const int flags = panorama->state != nullptr ? panorama->state->flags : 0;
    item->setData(3, Qt::CheckStateRole, (flags & 2) ? QVariant(summary.orientationOptimised ? 2 : 0) : QVariant());
    item->setData(5, Qt::CheckStateRole, (flags & 4) ? QVariant(summary.exposureOptimised ? 2 : 0) : QVariant());
    const int mode = panorama->kind;
    item->setData(1, Qt::DisplayRole, pictureNameDateHtml(texts));
    item->setData(2, Qt::DisplayRole, pictureExposureHtml(texts));
    item->setData(3, Qt::DisplayRole, orientationHtml(texts, mode, summary));
    item->setData(4, Qt::DisplayRole, viewpointHtml(texts, mode, summary));
    item->setData(5, Qt::DisplayRole, exposureHtml(texts, summary));
    const QString tip = pictureInfoHtml(texts);
    item->setData(0, Qt::ToolTipRole, tip);
    item->setData(1, Qt::ToolTipRole, tip);
}

} // namespace vdr
