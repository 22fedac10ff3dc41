// The compass or radar that shows the viewing direction, over the panorama
// or inside the toolbar.

#include <string>

#include "webtour/AppletSettings.h"
#include "webtour/ControlTables.h"
#include "webtour/ControlsJson.h"
#include "webtour/Entry.h"
#include "webtour/ViewerControls.h"

namespace webtour {

using namespace controls;
namespace t = tables;

namespace {

std::string n(int value) { return std::to_string(value); }

enum class Kind { Skin, Canvas, Radar };

Kind kindOf(int element)
{
    switch (element) {
    case 3:
    case 10:
        return Kind::Canvas;
    case 7:
    case 8:
    case 9:
    case 11:
        return Kind::Radar;
    default:
        return Kind::Skin;
    }
}

t::CompassKind sizesOf(int element, int design)
{
    if (element < 0 || element > 11)
        return t::kCompassOther;
    if (element >= 10 && (design == 4 || design == 6))
        return t::kCompassInToolbarWide[element - 10];
    return t::kCompassKinds[element];
}

} // namespace

void buildCompass(QJsonArray& list, QJsonArray& actions, int design, int bottomOffset)
{
    const AppletSettings& s = entryState().settings;
    const int element = s.OrientationElement;
    const t::CompassKind k = sizesOf(element, design);
    const int size = k.size;
    const bool inToolbar = element == 10 || element == 11;
    const int d = isDesign(design) ? design : 0;

    QJsonObject c;
    c.insert(QStringLiteral("xoff"), 8);
    switch (s.OrientationElementPosition) {
    case 0: {
        const std::string lifted = n(bottomOffset + 8);
        c.insert(QStringLiteral("align"), QStringLiteral("rightbottom"));
        c.insert(QStringLiteral("yoff"), 8);
        put(c, "onresize", fillFormat(t::kCompassResizeFormat, {lifted, lifted, lifted}));
        break;
    }
    case 1:
        c.insert(QStringLiteral("align"), QStringLiteral("left"));
        c.insert(QStringLiteral("yoff"), -24);
        break;
    case 2:
        c.insert(QStringLiteral("align"), QStringLiteral("right"));
        c.insert(QStringLiteral("yoff"), -24);
        break;
    default:
        break;
    }
    if (inToolbar) {
        c.insert(QStringLiteral("id"), QStringLiteral("compassbutton"));
        c.insert(QStringLiteral("priority"), 2);
        c.insert(QStringLiteral("xoff"), 8);
        c.insert(QStringLiteral("yoff"), 0);
        c.insert(QStringLiteral("index"), 2);
        c.insert(QStringLiteral("align"), QStringLiteral("left"));
    } else {
        c.insert(QStringLiteral("id"), QStringLiteral("compass"));
        c.insert(QStringLiteral("width"), size);
        c.insert(QStringLiteral("height"), size);
    }

    const std::string S = n(size);
    switch (kindOf(element)) {
    case Kind::Skin:
        c.insert(QStringLiteral("type"), QStringLiteral("compass"));
        c.insert(QStringLiteral("rotatedial"), element >= 4 && element <= 6);
        put(c, "skindial", fillFormat(t::kCompassDialFormat, {S, S, n(k.inset), n(k.inset), n(k.length), n(k.length)}));
        put(c, "skinframe", fillFormat(t::kCompassFrameFormat, {S, S}));
        put(c, "skinneedle", fillFormat(t::kCompassNeedleFormat, {S, S, S, S, S, S}));
        actions.append(action("rotateCanvas", t::kRotateCanvas));
        break;
    case Kind::Canvas: {
        c.insert(QStringLiteral("type"), QStringLiteral("compass"));
        c.insert(QStringLiteral("rotatedial"), false);
        actions.append(action("rotateCanvas", t::kRotateCanvas));
        actions.append(action("drawDial", t::kDrawDial));
        const bool toolbarCompass = element == 10;
        const std::string S3 = n(3 * size);
        std::string dial = fillFormat(t::kCanvasDialFormat, {S, S});
        std::string needle = fillFormat(t::kCanvasNeedleFormat, {S, S3, S, S3, S, S3, S, S3, S});
        if (toolbarCompass && t::kCanvasDialToolbar[d])
            dial = fillFormat(t::kCanvasDialToolbar[d], {S, S});
        if (toolbarCompass && (d == 2 || d == 3 || d == 5))
            needle = fillFormat(t::kCanvasFixedNeedle, {});
        put(c, "skindial", dial);
        put(c, "skinneedle", needle);
        const char* const* styles = t::kCanvasStyles[d];
        if (styles[0]) {
            put(c, "style", styles[0]);
            put(c, "stylehover", styles[1]);
            put(c, "styleactive", styles[2]);
        }
        break;
    }
    case Kind::Radar: {
        c.insert(QStringLiteral("type"), QStringLiteral("radar"));
        c.insert(QStringLiteral("radius"), 0.99);
        const bool toolbarRadar = element == 11;
        const std::string M = n(k.markOffset), K = n(k.markSize);
        std::string frame = fillFormat(t::kRadarFrameFormat, {M, M, K, K});
        if (d == 1)
            frame = fillFormat(t::kRadarFrameDesign1Format, {M, M, K, K, M, M, K, K});
        else if (toolbarRadar && t::kRadarFrameToolbar[d])
            frame = t::kRadarFrameToolbar[d];
        put(c, "skinframe", frame);
        const int context = (toolbarRadar ? t::kRadarContextToolbar : t::kRadarContextStanding)[d];
        put(c, "radarcontext", t::kRadarContexts[context]);
        if (d == 1) {
            put(c, "skinneedle", t::kRadarDesign1Needle);
            const std::string prefix = toolbarRadar ? "" : t::kRadarRoundPrefix;
            put(c, "style", prefix + t::kRadarDesign1Styles[0]);
            put(c, "stylehover", prefix + t::kRadarDesign1Styles[1]);
            put(c, "styleactive", prefix + t::kRadarDesign1Styles[2]);
        }
        break;
    }
    }
    if (s.PositionNorth)
        put(c, "onclick", t::kCompassNorthClick);
    list.append(c);
}

} // namespace webtour
