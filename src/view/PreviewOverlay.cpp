#include "view/PreviewOverlay.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QRect>

#include "app/AppSettings.h"
#include "app/TrFormat.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "ui/widgets/DpiScale.h"
#include "view/MousePicture.h"

namespace vdr {

namespace {

constexpr uint32_t kBoxFill = 0x80202020u;
constexpr size_t kHeadingCapacity = 512;
constexpr size_t kTextCapacity = 1024;

QFont overlayFont(int weight, int pixelSize)
{
    QFont font(QStringLiteral("Tahoma"), 7, weight);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The theme's icon, else the program's own drawing of it.
QIcon arrowIcon(const char* name)
{
    const QString theme = QString::fromLatin1(name);
    if (QIcon::hasThemeIcon(theme))
        return QIcon::fromTheme(theme);
    return QIcon(QStringLiteral(":/icons/icons/KorvaIcons/png/%1.png").arg(theme));
}

QImage arrowImage(const QIcon& icon, int32_t size)
{
    QImage image = icon.pixmap(size, size, QIcon::Normal, QIcon::Off).toImage();
    if (!image.isNull() && image.width() != size)
        image = image.scaledToWidth(size, Qt::SmoothTransformation);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

std::wstring overlayText(const char* source, size_t capacity)
{
    return trFormat("PreviewOverlay", source, capacity);
}

// Five passes give the embossed look: light grey moved left and up, dark
// grey down, black right, white in place.
void drawEmbossed(QPainter& painter, const QRect& rect, int flags, const QString& text, int32_t d)
{
    const struct {
        QRgb colour;
        int dx, dy;
    } passes[5] = {{0x909090, -d, 0}, {0x909090, 0, -d}, {0x606060, 0, d}, {0x000000, d, 0}, {0xFFFFFF, 0, 0}};
    for (const auto& pass : passes) {
        painter.setPen(QColor(pass.colour));
        painter.drawText(rect.translated(pass.dx, pass.dy), flags, text);
    }
}

} // namespace

PreviewOverlay::PreviewOverlay(QAbstractScrollArea* widget) : widget(widget)
{
    s = widget ? dpiScaleFactor(widget) : 1.0;
    canvasWidth = r(148);
    canvasHeight = r(640);
    boxWidth = r(100);
    boxHeight = r(50);
    collapsed = !appSettings.form.overlayTooltip;
    sizeProbe = QImage(10, 10, QImage::Format_RGB32);
    canvas = QImage(10, 10, QImage::Format_RGB32);
    regularFont = overlayFont(QFont::Normal, r(11));
    boldFont = overlayFont(75, r(11));
    smallFont = overlayFont(QFont::Normal, r(9));
    collapseIcon = arrowIcon("right_up");
    expandIcon = arrowIcon("left_down");
    collapseImage = arrowImage(collapseIcon, r(16));
    expandImage = arrowImage(expandIcon, r(16));
}

PreviewOverlay::Inputs PreviewOverlay::inputs() const
{
    Inputs in;
    if (!document)
        return in;
    PanoramaBase* panorama = document->panorama.get();
    if (dynamic_cast<PanoramaMultiRow*>(panorama))
        in.kind = 2;
    else if (panorama && panorama->kind == kPanoramaPlanar)
        in.kind = 1;
    in.stage = document->state.stage;
    in.viewKind = document->state.viewTab;
    in.toolMode = document->modeController ? document->modeController->mode : 0;
    in.imported = in.kind != 2 && panorama && panorama->isPanoramaAngleSet();
    return in;
}

std::wstring PreviewOverlay::heading() const
{
    const Inputs in = inputs();
    const bool rendered = in.stage >= 12;
    if (in.kind == 2) {
        if (in.stage <= 1)
            return overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Panorama - Einzelbilder importieren"),
                               kHeadingCapacity);
        switch (in.toolMode) {
        case 3:
            return overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Panorama - Bildausrichtung bearbeiten"),
                               kHeadingCapacity);
        case 4:
            return overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Panorama - Helligkeitskorrektur ändern"),
                               kHeadingCapacity);
        case 7:
            return overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Panorama - Horizont begradigen"), kHeadingCapacity);
        case 8:
            return overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Panorama - Grafiken einfügen"), kHeadingCapacity);
        case 12:
            return overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Panorama - HDR-Berechnung konfigurieren"),
                               kHeadingCapacity);
        case 13: return overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Panorama - Nachbearbeiten"), kHeadingCapacity);
        default:
            return rendered
                       ? overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Panorama - Nachbearbeiten und ausgeben"),
                                     kHeadingCapacity)
                       : overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Panorama - Bearbeiten und fertigstellen"),
                                     kHeadingCapacity);
        }
    }
    if (in.kind == 1) {
        if (in.stage <= 1)
            return overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Dokument zusammenfügen - Einzelbilder importieren"),
                               kHeadingCapacity);
        return rendered ? overlayText(QT_TRANSLATE_NOOP("PreviewOverlay",
                                                        "Dokument zusammenfügen - Nachbearbeiten und ausgeben"),
                                      kHeadingCapacity)
                        : overlayText(QT_TRANSLATE_NOOP("PreviewOverlay",
                                                        "Dokument zusammenfügen - Bearbeiten und fertigstellen"),
                                      kHeadingCapacity);
    }
    if (in.stage <= 1)
        return overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Einreihiges Panorama - Einzelbilder importieren"),
                           kHeadingCapacity);
    if (rendered)
        return in.imported ? overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Panorama nachbearbeiten und ausgeben"),
                                         kHeadingCapacity)
                           : overlayText(QT_TRANSLATE_NOOP("PreviewOverlay",
                                                           "Einreihiges Panorama - Nachbearbeiten und ausgeben"),
                                         kHeadingCapacity);
    return in.imported
               ? overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Panorama bearbeiten und fertigstellen"),
                             kHeadingCapacity)
               : overlayText(QT_TRANSLATE_NOOP("PreviewOverlay", "Einreihiges Panorama - Bearbeiten und fertigstellen"),
                             kHeadingCapacity);
}

std::wstring PreviewOverlay::helpText() const
{
    const Inputs in = inputs();
    if (in.stage >= 12)
        return overlayText(
            QT_TRANSLATE_NOOP(
                "PreviewOverlay",
                "Das Panorama kann nun mit 'Speichern' in verschiedenen Formaten ausgegeben oder ausgedruckt "
                "werden.\n\nSie können das Panoramabild noch mit 'Optimieren' und 'Skalieren' nachbearbeiten "
                "oder es mittels 'Hotspots' zum Teil einer virtuellen Tour machen.\n\nEbenso können Sie mit "
                "'Bearbeiten' oder 'Berechnen/Zuschneiden' nochmal zurückgehen und Korrekturen am Panorama "
                "vornehmen"),
            kTextCapacity);
    if (in.kind == 2) {
        if (in.stage <= 1)
            return overlayText(
                QT_TRANSLATE_NOOP(
                    "PreviewOverlay",
                    "Mit 'Importieren...' können die Einzelbilder für das Panorama geladen werden.\n\nDie Bilder "
                    "können in beliebiger Reihenfolge und Lage vorliegen.\n\nFahren Sie dann mit dem Einstellen "
                    "der 'Vorgaben' oder 'Ausrichten' zum Panorama fort."),
                kTextCapacity);
        if (in.viewKind == 0)
            return overlayText(
                QT_TRANSLATE_NOOP(
                    "PreviewOverlay",
                    "Übersicht über die Einzelbilder.\n\nSie können Korrekturen am Panorama mit den Funktionen "
                    "unter 'Bearbeiten' vornehmen oder das Panorama mittels 'Berechnen/Zuschneiden' "
                    "fertigstellen."),
                kTextCapacity);
        if (in.viewKind == 1) {
            switch (in.toolMode) {
            case 3:
                return overlayText(
                    QT_TRANSLATE_NOOP(
                        "PreviewOverlay",
                        "Steuerung der 3D-Ansicht:\n\n-(A) Linke Maustaste:\nBild greifen und verschieben oder "
                        "an der Ecke eines Bildes greifen und drehen\n-(B) Rechte Maustaste: Kamera bewegen\n- "
                        "Mausrad: einzoomen/auszoomen"),
                    kTextCapacity);
            case 8:
                return overlayText(
                    QT_TRANSLATE_NOOP(
                        "PreviewOverlay",
                        "Steuerung der 3D-Ansicht:\n\n-(A) Linke Maustaste:\nGrafik greifen und verschieben, an "
                        "einer Ecke greifen und drehen oder an einer Kante greifen und die Größe ändern\n-(B) "
                        "Rechte Maustaste: Kamera bewegen\n- Mausrad: einzoomen/auszoomen"),
                    kTextCapacity);
            case 4:
                return overlayText(
                    QT_TRANSLATE_NOOP(
                        "PreviewOverlay",
                        "Steuerung der 3D-Ansicht:\n\n-(A) Linke Maustaste: Einzelbild auswählen\n-(B) Rechte "
                        "Maustaste: Kamera bewegen\n- Mausrad: einzoomen/auszoomen"),
                    kTextCapacity);
            default:
                return overlayText(
                    QT_TRANSLATE_NOOP(
                        "PreviewOverlay",
                        "Steuerung der 3D-Ansicht:\n\n-(A) Linke Maustaste: Kamera bewegen\n-(B) Rechte "
                        "Maustaste: Kamera bewegen\n- Mausrad: einzoomen/auszoomen\n\nDie Darstellung zeigt eine "
                        "Vorschau des Panoramas.\n\nSie können Korrekturen am Panorama mit den Funktionen unter "
                        "'Bearbeiten' vornehmen oder das Panorama mittels 'Berechnen/Zuschneiden' "
                        "fertigstellen."),
                    kTextCapacity);
            }
        }
        if (in.viewKind == 2) {
            switch (in.toolMode) {
            case 3:
                return overlayText(
                    QT_TRANSLATE_NOOP(
                        "PreviewOverlay",
                        "Steuerung der 2D-Ansicht:\n\n-(A) Linke Maustaste:\nBild greifen und verschieben oder "
                        "an der Ecke eines Bildes greifen und drehen\n-(B) Rechte Maustaste: Ansicht scrollen"),
                    kTextCapacity);
            case 8:
                return overlayText(
                    QT_TRANSLATE_NOOP(
                        "PreviewOverlay",
                        "Steuerung der 2D-Ansicht:\n\n-(A) Linke Maustaste:\nGrafik greifen und verschieben, an "
                        "einer Ecke greifen und drehen oder an einer Kante greifen und die Größe ändern\n-(B) "
                        "Rechte Maustaste: Ansicht scrollen"),
                    kTextCapacity);
            case 4:
                return overlayText(
                    QT_TRANSLATE_NOOP(
                        "PreviewOverlay",
                        "Steuerung der 2D-Ansicht:\n\n-(A) Linke Maustaste: Einzelbild auswählen\n-(B) Rechte "
                        "Maustaste: Ansicht scrollen"),
                    kTextCapacity);
            case 7:
                return overlayText(
                    QT_TRANSLATE_NOOP(
                        "PreviewOverlay",
                        "Steuerung der 2D-Ansicht:\n\n-(A) Linke Maustaste: Panorama greifen und verschieben "
                        "oder drehen\n-(B) Rechte Maustaste: Ansicht scrollen"),
                    kTextCapacity);
            default:
                return overlayText(
                    QT_TRANSLATE_NOOP(
                        "PreviewOverlay",
                        "Steuerung der 2D-Ansicht:\n\n-(A) Linke Maustaste: Ansicht scrollen\n-(B) Rechte "
                        "Maustaste: Ansicht scrollen\n\nDie Darstellung zeigt eine Vorschau des Panoramas.\n\nSie "
                        "können Korrekturen am Panorama mit den Funktionen unter 'Bearbeiten' vornehmen oder das "
                        "Panorama mittels 'Berechnen/Zuschneiden' fertigstellen."),
                    kTextCapacity);
            }
        }
        return {};
    }
    if (in.kind == 1) {
        if (in.stage <= 1)
            return overlayText(
                QT_TRANSLATE_NOOP(
                    "PreviewOverlay",
                    "Mit 'Importieren...' können die Teilbilder des Dokuments geladen werden.\n\nOrdnen Sie die "
                    "Bilder dann zunächst in der korrekten Reihenfolge an und drehen Sie die Bilder ggf. in die "
                    "passende Lage.\n\nFahren Sie dann mit dem 'Ausrichten' der Bilder fort."),
                kTextCapacity);
        return overlayText(
            QT_TRANSLATE_NOOP(
                "PreviewOverlay",
                "Die Darstellung zeigt nun eine Vorschau des Dokuments.\n\nSie können Korrekturen mit den "
                "Funktionen unter 'Bearbeiten' vornehmen oder das Zusammenfügen mittels 'Berechnen/Zuschneiden' "
                "abschließen."),
            kTextCapacity);
    }
    if (in.stage <= 1)
        return overlayText(
            QT_TRANSLATE_NOOP(
                "PreviewOverlay",
                "Mit 'Importieren...' können die Einzelbilder für das Panorama geladen werden.\n\nOrdnen Sie die "
                "Bilder dann zunächst in der korrekten Reihenfolge an und drehen Sie die Bilder ggf. in die "
                "passende Lage.\n\nFahren Sie dann mit dem Einstellen der 'Vorgaben' oder 'Ausrichten' zum "
                "Panorama fort."),
            kTextCapacity);
    return overlayText(
        QT_TRANSLATE_NOOP(
            "PreviewOverlay",
            "Die Darstellung zeigt nun eine Vorschau des Panoramas.\n\nSie können Korrekturen am Panorama mit den "
            "Funktionen unter 'Bearbeiten' vornehmen oder das Panorama mittels 'Berechnen/Zuschneiden' "
            "fertigstellen."),
        kTextCapacity);
}

std::wstring PreviewOverlay::note() const
{
    const Inputs in = inputs();
    if (in.stage < 2 || in.stage > 11 || in.imported)
        return {};
    if (in.kind == 2) {
        static constexpr int32_t kToolsWithoutNote[] = {3, 4, 7, 8, 12, 13};
        if (in.viewKind == 0 || std::find(std::begin(kToolsWithoutNote), std::end(kToolsWithoutNote),
                                          in.toolMode) != std::end(kToolsWithoutNote))
            return {};
        return overlayText(
            QT_TRANSLATE_NOOP(
                "PreviewOverlay",
                "Die Darstellung zeigt die ausgerichteten Bilder in reduzierter Auflösung, noch nicht die "
                "endgültige Qualität des Panoramas. Diese wird erst mit 'Berechnen/Zuschneiden' erreicht."),
            kTextCapacity);
    }
    return overlayText(
        QT_TRANSLATE_NOOP("PreviewOverlay",
                          "Die Darstellung zeigt eine verkleinerte Vorschau und noch nicht die endgültige Qualität des "
                          "Panoramas. Diese wird erst mit 'Berechnen/Zuschneiden' erreicht."),
        kTextCapacity);
}

bool PreviewOverlay::showsPicture() const
{
    const Inputs in = inputs();
    return in.kind == 2 && in.stage >= 2 && in.stage <= 11 && in.viewKind != 0;
}

void PreviewOverlay::drawArrow(const QImage& arrow)
{
    if (arrow.isNull())
        return;
    const int32_t x0 = r(3);
    const int32_t y0 = boxHeight - r(3) - arrow.height();
    for (int32_t k = 0; k < arrow.height(); ++k) {
        const int32_t y = y0 + k;
        if (y < 0 || y >= canvas.height())
            continue;
        const auto* in = reinterpret_cast<const uint32_t*>(arrow.constScanLine(k));
        auto* out = reinterpret_cast<uint32_t*>(canvas.scanLine(y));
        for (int32_t c = 0; c < arrow.width(); ++c) {
            const int32_t x = x0 + c;
            if (x < 0 || x >= canvas.width())
                continue;
            if ((in[c] >> 24) != 0)
                out[x] = in[c];
        }
    }
}

void PreviewOverlay::renderBox()
{
    if (!enabled)
        return;
    upToDate = true;
    const auto fill = [this] {
        for (int32_t y = 0; y < std::min(boxHeight, canvas.height()); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(canvas.scanLine(y));
            std::fill(row, row + std::min(boxWidth, canvas.width()), kBoxFill);
        }
    };
    if (collapsed) {
        boxWidth = boxHeight = r(22);
        fill();
        drawArrow(expandImage);
        return;
    }

    const QString headingText = QString::fromStdWString(heading());
    const QString help = QString::fromStdWString(helpText());
    const QString noteText = QString::fromStdWString(note());
    const bool picture = showsPicture();
    boxWidth = r(148);
    const int headingFlags = Qt::AlignHCenter | Qt::TextWordWrap;
    const int helpFlags = Qt::AlignLeft | Qt::TextWordWrap;
    const int noteFlags = Qt::AlignLeft | Qt::TextWordWrap;
    const int32_t headingHeight =
        std::min(r(64), QFontMetrics(boldFont)
                            .boundingRect(QRect(QPoint(r(4), 0), QPoint(boxWidth - r(4), r(200))), headingFlags,
                                          headingText)
                            .height()) +
        r(6);
    const int32_t pictureHeight = (picture ? 64 : 0) + r(16);
    const int32_t helpHeight =
        std::min(r(320), QFontMetrics(regularFont)
                             .boundingRect(QRect(QPoint(r(6), 0), QPoint(boxWidth - r(6), r(200))), helpFlags, help)
                             .height()) +
        r(12);
    const int32_t noteHeight =
        noteText.isEmpty()
            ? 0
            : std::min(r(96), QFontMetrics(smallFont)
                                  .boundingRect(QRect(QPoint(r(10), 0), QPoint(boxWidth - 2 * r(10), r(200))),
                                                Qt::AlignHCenter | Qt::TextWordWrap, noteText)
                                  .height()) +
                  r(8);
    boxHeight = r(4) + headingHeight + pictureHeight + helpHeight + noteHeight + r(22);
    fill();
    drawArrow(collapseImage);

    const int32_t d = r(1);
    // A row of the separator lines, inside the canvas.
    const auto line = [this](int32_t y, int32_t from, uint32_t colour) {
        if (y < 0 || y >= canvas.height())
            return;
        auto* row = reinterpret_cast<uint32_t*>(canvas.scanLine(y));
        for (int32_t x = r(6); x < boxWidth - r(6); ++x)
            if (x + from >= 0 && x + from < canvas.width())
                row[x + from] = colour;
    };

    int32_t y = r(4);
    {
        QPainter painter(&canvas);
        painter.setFont(boldFont);
        drawEmbossed(painter, QRect(QPoint(r(4), y), QPoint(boxWidth - r(4), y + headingHeight)), headingFlags,
                     headingText, d);
    }
    line(y + headingHeight - r(2), 0, 0x00FFFFFFu);
    line(y + headingHeight - r(1), 1, 0x00000000u);
    y += headingHeight;

    if (picture) {
        const auto& pixels = mousePicture();
        const int32_t px = (boxWidth - kMousePictureSize) / 2;
        const int32_t py = y + 8;
        for (int32_t k = 0; k < kMousePictureSize; ++k) {
            if (py + k < 0 || py + k >= canvas.height())
                continue;
            auto* row = reinterpret_cast<uint32_t*>(canvas.scanLine(py + k));
            for (int32_t c = 0; c < kMousePictureSize; ++c) {
                const uint8_t* p = pixels.data() + (size_t(k) * kMousePictureSize + size_t(c)) * 4;
                if (p[3] != 0 && px + c >= 0 && px + c < canvas.width())
                    row[px + c] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            }
        }
    }
    y += pictureHeight;

    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(regularFont);
        drawEmbossed(painter, QRect(QPoint(r(6), y), QPoint(boxWidth - r(6), y + helpHeight)), helpFlags, help, d);
    }
    y += helpHeight;

    if (!noteText.isEmpty()) {
        line(y, 0, 0x00FFFFFFu);
        line(y + 1, 0, 0x00000000u);
        QPainter painter(&canvas);
        painter.setFont(smallFont);
        drawEmbossed(painter, QRect(QPoint(r(10), y + r(6)), QPoint(boxWidth - r(10), y + r(6) + noteHeight)),
                     noteFlags, noteText, d);
    }
}

void PreviewOverlay::paint(ProjectDocument* doc, QImage& image, const QRect& rect)
{
    document = doc;
    if (sizeProbe.width() != canvasWidth || sizeProbe.height() != canvasHeight) {
        sizeProbe = QImage(canvasWidth, canvasHeight, QImage::Format_RGB32);
        canvas = QImage(canvasWidth, canvasHeight, QImage::Format_RGB32);
        renderBox();
    }
    if (!upToDate)
        renderBox();
    if (!enabled || image.depth() != 32)
        return;
    const int32_t left = image.width() - boxWidth;
    if (!rect.intersects(QRect(left, 0, boxWidth, boxHeight)))
        return;
    const int32_t o = r(5);
    const int32_t rows = std::min({boxHeight, image.height(), canvas.height()});
    const int32_t first = std::max(0, -left);
    const int32_t last = std::min({boxWidth, image.width() - left, canvas.width()});
    for (int32_t i = 0; i < rows; ++i) {
        const auto* box = reinterpret_cast<const uint32_t*>(canvas.constScanLine(i));
        auto* view = reinterpret_cast<uint32_t*>(image.scanLine(i)) + left;
        for (int32_t j = first; j < last; ++j) {
            // The rounded bottom left corner.
            if (j < o && boxHeight - i < o &&
                (o - boxHeight + i) * (o - boxHeight + i) + (o - j) * (o - j) >= o * o)
                continue;
            const uint32_t t = box[j];
            const uint32_t top = t >> 24;
            const uint32_t u = view[j];
            const uint32_t mixed = (top == 0 || top == 254 || top == 255) ? t : ((t & 0xFEFEFEu) + (u & 0xFEFEFEu)) / 2;
            view[j] = mixed & 0x00FFFFFFu;
        }
    }
}

bool PreviewOverlay::hitHelpBox(int32_t x, int32_t y) const
{
    if (!enabled || !widget)
        return false;
    const int32_t width = widget->viewport()->width();
    return width - boxWidth <= x && x < width && 0 <= y && y < boxHeight;
}

int32_t PreviewOverlay::toggleHelp(trect& rect, int32_t button)
{
    if (!enabled || button != 1)
        return 0;
    clicked = true;
    collapsed = !collapsed;
    appSettings.form.overlayTooltip = !collapsed;
    upToDate = false;
    const int32_t width = widget ? widget->viewport()->width() : 0;
    rect = trect{width - r(148), 0, width, r(640)};
    return 0;
}

} // namespace vdr
