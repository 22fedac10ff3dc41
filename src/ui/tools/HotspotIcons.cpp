#include "ui/tools/HotspotIcons.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QJsonArray>

namespace vdr {

namespace {

constexpr char kContext[] = "ToolboxHotspots";

// The large variants carry the object numbers 24 to 45, so the numbers do
// not follow the menu order.
constexpr HotspotIconRecord kStatic[] = {
    {"actionDefaultIcon_1", ":/hotspots/BMPS/hotspots/arrow1.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil"), "", 45, 7},
    {"actionDefaultIcon_2", ":/hotspots/BMPS/hotspots/1x/arrow_3d_up.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, hoch"), "", 48, 8},
    {"actionDefaultIcon_27", ":/hotspots/BMPS/hotspots/2x/arrow_3d_up_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, hoch, groß"), "", 96, 16},
    {"actionDefaultIcon_3", ":/hotspots/BMPS/hotspots/1x/arrow_3d_left.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, links"), "", 11, 22},
    {"actionDefaultIcon_25", ":/hotspots/BMPS/hotspots/2x/arrow_3d_left_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, links, groß"), "", 23, 45},
    {"actionDefaultIcon_4", ":/hotspots/BMPS/hotspots/1x/arrow_3d_right.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, rechts"), "", 84, 22},
    {"actionDefaultIcon_26", ":/hotspots/BMPS/hotspots/2x/arrow_3d_right_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, rechts, groß"), "", 167, 45},
    {"actionDefaultIcon_5", ":/hotspots/BMPS/hotspots/1x/arrow_3d_down.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, runter"), "", 47, 56},
    {"actionDefaultIcon_24", ":/hotspots/BMPS/hotspots/2x/arrow_3d_down_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, runter, groß"), "", 95, 110},
    {"actionDefaultIcon_6", ":/hotspots/BMPS/hotspots/1x/circle.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, kreisförmig"), "", -1, -1},
    {"actionDefaultIcon_28", ":/hotspots/BMPS/hotspots/2x/circle_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, kreisförmig, groß"), "", -1, -1},
    {"actionDefaultIcon_7", ":/hotspots/BMPS/hotspots/1x/circle_up.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, hoch, kreisförmig"), "", 48, 15},
    {"actionDefaultIcon_32", ":/hotspots/BMPS/hotspots/2x/circle_up_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, hoch, kreisförmig, groß"), "", 95, 32},
    {"actionDefaultIcon_8", ":/hotspots/BMPS/hotspots/1x/circle_left.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, links, kreisförmig"), "", 34, 23},
    {"actionDefaultIcon_30", ":/hotspots/BMPS/hotspots/2x/circle_left_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, links, kreisförmig, groß"), "", 68, 46},
    {"actionDefaultIcon_9", ":/hotspots/BMPS/hotspots/1x/circle_right.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, rechts, kreisförmig"), "", 62, 23},
    {"actionDefaultIcon_31", ":/hotspots/BMPS/hotspots/2x/circle_right_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, rechts, kreisförmig, groß"), "", 124, 46},
    {"actionDefaultIcon_10", ":/hotspots/BMPS/hotspots/1x/circle_down.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, runter, kreisförmig"), "", 47, 31},
    {"actionDefaultIcon_29", ":/hotspots/BMPS/hotspots/2x/circle_down_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, runter, kreisförmig, groß"), "", 95, 62},
    {"actionDefaultIcon_11", ":/hotspots/BMPS/hotspots/1x/info_white.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Information, weiß"), "", -1, -1},
    {"actionDefaultIcon_34", ":/hotspots/BMPS/hotspots/2x/info_white_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Information, weiß, groß"), "", -1, -1},
    {"actionDefaultIcon_12", ":/hotspots/BMPS/hotspots/1x/info_blue.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Information, blau"), "", -1, -1},
    {"actionDefaultIcon_33", ":/hotspots/BMPS/hotspots/2x/info_blue_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Information, blau, groß"), "", -1, -1},
    {"actionDefaultIcon_13", ":/hotspots/BMPS/hotspots/1x/marker_white.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Marker, weiß"), "", 20, 57},
    {"actionDefaultIcon_38", ":/hotspots/BMPS/hotspots/2x/marker_white_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Marker, weiß, groß"), "", 40, 114},
    {"actionDefaultIcon_14", ":/hotspots/BMPS/hotspots/1x/marker_white_shadow.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Marker, weiß mit Schatten"), "", 30, 51},
    {"actionDefaultIcon_39", ":/hotspots/BMPS/hotspots/2x/marker_white_shadow_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Marker, weiß mit Schatten, groß"), "", 61, 102},
    {"actionDefaultIcon_15", ":/hotspots/BMPS/hotspots/1x/marker_red.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Marker, rot"), "", 20, 57},
    {"actionDefaultIcon_37", ":/hotspots/BMPS/hotspots/2x/marker_red_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Marker, rot, groß"), "", 40, 114},
    {"actionDefaultIcon_16", ":/hotspots/BMPS/hotspots/1x/marker_green.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Marker, grün"), "", 20, 57},
    {"actionDefaultIcon_36", ":/hotspots/BMPS/hotspots/2x/marker_green_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Marker, grün, groß"), "", 40, 114},
    {"actionDefaultIcon_17", ":/hotspots/BMPS/hotspots/1x/marker_blue.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Marker, blau"), "", 20, 57},
    {"actionDefaultIcon_35", ":/hotspots/BMPS/hotspots/2x/marker_blue_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Marker, blau, groß"), "", 40, 114},
    {"actionDefaultIcon_18", ":/hotspots/BMPS/hotspots/1x/marker_yellow.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Marker, gelb"), "", 20, 57},
    {"actionDefaultIcon_40", ":/hotspots/BMPS/hotspots/2x/marker_yellow_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Marker, gelb, groß"), "", 40, 114},
    {"actionDefaultIcon_19", ":/hotspots/BMPS/hotspots/1x/spot_white.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Ziel, weiß"), "", -1, -1},
    {"actionDefaultIcon_44", ":/hotspots/BMPS/hotspots/2x/spot_white_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Ziel, weiß, groß"), "", -1, -1},
    {"actionDefaultIcon_20", ":/hotspots/BMPS/hotspots/1x/spot_red.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Ziel, rot"), "", -1, -1},
    {"actionDefaultIcon_43", ":/hotspots/BMPS/hotspots/2x/spot_red_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Ziel, rot, groß"), "", -1, -1},
    {"actionDefaultIcon_21", ":/hotspots/BMPS/hotspots/1x/spot_green.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Ziel, grün"), "", -1, -1},
    {"actionDefaultIcon_42", ":/hotspots/BMPS/hotspots/2x/spot_green_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Ziel, grün, groß"), "", -1, -1},
    {"actionDefaultIcon_22", ":/hotspots/BMPS/hotspots/1x/spot_blue.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Ziel, blau"), "", -1, -1},
    {"actionDefaultIcon_41", ":/hotspots/BMPS/hotspots/2x/spot_blue_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Ziel, blau, groß"), "", -1, -1},
    {"actionDefaultIcon_23", ":/hotspots/BMPS/hotspots/1x/spot_yellow.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Ziel, gelb"), "", -1, -1},
    {"actionDefaultIcon_45", ":/hotspots/BMPS/hotspots/2x/spot_yellow_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Ziel, gelb, groß"), "", -1, -1},
};

constexpr HotspotIconRecord kAnimated[] = {
    {"actionDefaultAnimation_1", ":/anims/BMPS/animations/1x/circles.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Kreis"), ":/anims/BMPS/animations/1x/circles-preview.png", -1, -1},
    {"actionDefaultAnimation_2", ":/anims/BMPS/animations/2x/circles_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Kreis, groß"), ":/anims/BMPS/animations/2x/circles_2x-preview.png", -1, -1},
    {"actionDefaultAnimation_3", ":/anims/BMPS/animations/1x/rings.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Ring"), ":/anims/BMPS/animations/1x/rings-preview.png", -1, -1},
    {"actionDefaultAnimation_4", ":/anims/BMPS/animations/2x/rings_2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Ring, groß"), ":/anims/BMPS/animations/2x/rings_2x-preview.png", -1, -1},
    {"actionDefaultAnimation_5", ":/anims/BMPS/animations/1x/perspectiveArrow.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, vorwärts"), ":/anims/BMPS/animations/1x/perspectiveArrow-preview.png", 51, 7},
    {"actionDefaultAnimation_6", ":/anims/BMPS/animations/2x/perspectiveArrow2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, vorwärts, groß"), ":/anims/BMPS/animations/2x/perspectiveArrow2x-preview.png", 102, 14},
    {"actionDefaultAnimation_7", ":/anims/BMPS/animations/1x/runningArrowLeft.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, links"), ":/anims/BMPS/animations/1x/runningArrowLeft-preview.png", 1, 16},
    {"actionDefaultAnimation_8", ":/anims/BMPS/animations/2x/runningArrowLeft2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, links, groß"), ":/anims/BMPS/animations/2x/runningArrowLeft2x-preview.png", 2, 32},
    {"actionDefaultAnimation_9", ":/anims/BMPS/animations/1x/runningArrowRight.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, rechts"), ":/anims/BMPS/animations/1x/runningArrowRight-preview.png", 71, 16},
    {"actionDefaultAnimation_10", ":/anims/BMPS/animations/2x/runningArrowRight2x.png", QT_TRANSLATE_NOOP("ToolboxHotspots", "Pfeil, rechts, groß"), ":/anims/BMPS/animations/2x/runningArrowRight2x-preview.png", 142, 32},
};

constexpr LensFlareRecord kLensFlares[] = {
    {QT_TRANSLATE_NOOP("ToolboxHotspots", "Variante 1"), ":/hotspots/BMPS/png/flare_typ0.png", 7},
    {QT_TRANSLATE_NOOP("ToolboxHotspots", "Variante 2"), ":/hotspots/BMPS/png/flare_typ1.png", 8},
    {QT_TRANSLATE_NOOP("ToolboxHotspots", "Variante 3"), ":/hotspots/BMPS/png/flare_typ2.png", 9},
    {QT_TRANSLATE_NOOP("ToolboxHotspots", "Variante 4"), ":/hotspots/BMPS/png/flare_typ3.png", 10},
    {QT_TRANSLATE_NOOP("ToolboxHotspots", "Variante 5"), ":/hotspots/BMPS/png/flare_typ4.png", 11},
    {QT_TRANSLATE_NOOP("ToolboxHotspots", "Variante 6"), ":/hotspots/BMPS/png/flare_typ5.png", 12},
    {QT_TRANSLATE_NOOP("ToolboxHotspots", "Variante 7"), ":/hotspots/BMPS/png/flare_typ6.png", 13},
};

} // namespace

std::span<const HotspotIconRecord> hotspotStaticIcons()
{
    return kStatic;
}

std::span<const HotspotIconRecord> hotspotAnimatedIcons()
{
    return kAnimated;
}

std::span<const LensFlareRecord> hotspotLensFlares()
{
    return kLensFlares;
}

QString hotspotIconToolTip(const QString& picturePath)
{
    // Qt's own rich-text form, on one line, so that the tool tip shows the
    // picture at its own size with the margins the other tool tips have.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                          "\"http://www.w3.org/TR/REC-html40/strict.dtd\">"
                          "<html><head><meta name=\"qrichtext\" content=\"1\" />"
                          "<style type=\"text/css\">p, li{ white-space: pre-wrap; }</style></head>"
                          "<body style=\"font-family:'MS Shell Dlg 2'; font-size:8pt; font-weight:400; "
                          "font-style:normal;\">"
                          "<p style=\"margin-top:12px; margin-bottom:12px; margin-left:0px; margin-right:0px; "
                          "-qt-block-indent:0; text-indent:0px;\"><img src=\"")
        + picturePath.toHtmlEscaped() + QStringLiteral("\" /></p></body></html>");
}

void appendHotspotIconActions(std::span<const HotspotIconRecord> records, QList<QAction*>& list, QObject* parent)
{
    for (const HotspotIconRecord& r : records) {
        auto* action = new QAction(parent);
        action->setObjectName(QLatin1String(r.objectName));
        action->setText(QCoreApplication::translate(kContext, r.text));
        const QString shown = QString::fromUtf8(*r.previewPath ? r.previewPath : r.imagePath);
        action->setIcon(QIcon(shown));
        action->setToolTip(hotspotIconToolTip(shown));
        action->setData(QJsonArray{QString::fromUtf8(r.imagePath), r.anchorX, r.anchorY});
        list.append(action);
    }
}

QList<QAction*> makeLensFlareActions(QObject* parent)
{
    QList<QAction*> actions;
    for (const LensFlareRecord& r : kLensFlares)
        actions.append(new QAction(QIcon(QString::fromUtf8(r.iconPath)), QCoreApplication::translate(kContext, r.text),
                                   parent));
    return actions;
}

} // namespace vdr
