// The toolbar's thumbnail strip and map panel.

#include <string>

#include "webtour/AppletSettings.h"
#include "webtour/ControlTables.h"
#include "webtour/ControlsJson.h"
#include "webtour/Entry.h"
#include "webtour/ExportParams.h"
#include "webtour/Resources.h"
#include "webtour/ViewerControls.h"

namespace webtour {

using namespace controls;
namespace t = tables;

namespace {

std::string markerFunction(const char* fileName)
{
    return t::kMarkerHead + std::string(fileName) + t::kMarkerSize + t::kMarkerTail;
}

QString corner(int position) { return position == 0 ? QStringLiteral("lefttop") : QStringLiteral("leftbottom"); }

// The marker picture, from webtour's own resources, into the output folder
// (a prefix: the name is appended directly).
bool writeMarker(const vdr::ExportParams& params, const char* resource, const std::wstring& folder,
                 const char* name)
{
    if (!params.convertImageFile)
        return false;
    initResources();
    return params.convertImageFile(QString::fromLatin1(resource).toStdWString(),
                                   folder + QString::fromLatin1(name).toStdWString()) != 0;
}

} // namespace

void buildThumbnailGallery(QJsonObject& element, QJsonArray& actions, int design)
{
    const AppletSettings& s = entryState().settings;
    const bool shown = s.GalleryThumbnailVisible;
    element.insert(QStringLiteral("id"), QStringLiteral("thumbnailGallery"));
    put(element, "style", t::kGalleryStyle[shown ? 1 : 0]);
    element.insert(QStringLiteral("visible"), false);
    if (shown)
        put(element, "oninit", t::kGalleryInit);
    // The opened height is the thumbnail's plus twice its padding, in every
    // design; the toggle action computes the same sum.
    element.insert(QStringLiteral("height"), shown ? QStringLiteral("112px") : QStringLiteral("0px"));
    element.insert(QStringLiteral("align"), corner(s.GalleryPosition));
    element.insert(QStringLiteral("edgeEffect"), QStringLiteral("tilt"));
    element.insert(QStringLiteral("thumbnailHeight"), design == 1 ? 90 : 96);
    element.insert(QStringLiteral("thumbnailWidth"), design == 1 ? 90 : 96);
    element.insert(QStringLiteral("thumbnailPadding"), design == 1 ? 11 : 8);
    put(element, "contentstyle", t::kGalleryContentStyle);
    if (isDesign(design)) {
        const t::ThumbStyles& styles = t::kThumbStyles[design];
        if (styles.thumb)
            put(element, "thumbstyle", styles.thumb);
        if (styles.hover)
            put(element, "thumbstylehover", styles.hover);
        if (styles.selection)
            put(element, "selectionstyle", styles.selection);
    }
    actions.append(action("toggleGallery", t::kToggleGallery));
    actions.append(action("hideGallery", t::kHideGallery));
}

bool mapKeyUsable(const AppletSettings& settings) { return settings.GmAPIKey.size() >= 10; }

bool buildMapElement(QJsonObject& element, QJsonArray& actions, int design, const vdr::ExportParams& params,
                     const std::wstring& outputFolder)
{
    const AppletSettings& s = entryState().settings;
    if (!mapKeyUsable(s))
        return true;
    element.insert(QStringLiteral("align"), corner(s.MapPosition));
    element.insert(QStringLiteral("apikey"), QString::fromStdWString(s.GmAPIKey));
    element.insert(QStringLiteral("id"), QStringLiteral("map"));
    element.insert(QStringLiteral("zoom"), s.MapZoom);
    element.insert(QStringLiteral("type"), QStringLiteral("gmap"));
    put(element, "style", t::kMapStyle[s.MapVisible ? 1 : 0]);
    element.insert(QStringLiteral("visible"), s.MapVisible);
    if (s.MapVisible)
        put(element, "oninit", t::kMapInit);
    else
        element.insert(QStringLiteral("height"), QStringLiteral("0px"));
    if (s.MapType >= 0 && s.MapType <= 3)
        put(element, "gmapstype", t::kMapTypes[s.MapType]);
    element.insert(QStringLiteral("zoomcontrols"), s.MapZoomControls);
    element.insert(QStringLiteral("typecontrols"), s.MapTypeControls);
    put(element, "contentstyle", t::kMapContentStyle[isDesign(design) ? design : 0]);
    if (s.MapHideOnMarker)
        put(element, "onmarkerclick", t::kMapMarkerClick);

    // The marker functions name the copies whether or not they were written.
    bool written = writeMarker(params, t::kMarkerNormalResource, outputFolder, t::kMarkerNormal);
    put(element, "gmarkeradvanced", markerFunction(t::kMarkerNormal));
    written = writeMarker(params, t::kMarkerActiveResource, outputFolder, t::kMarkerActive) && written;
    put(element, "gmarkeradvancedactive", markerFunction(t::kMarkerActive));
    if (s.MapRadar) {
        QJsonObject radar;
        put(radar, "radarcontext", t::kMapRadar);
        radar.insert(QStringLiteral("radius"), 0.99);
        radar.insert(QStringLiteral("width"), 256);
        element.insert(QStringLiteral("radar"), radar);
    }
    actions.append(action("toggleMap", t::kToggleMap));
    actions.append(action("hideMap", t::kHideMap));
    actions.append(action("resizeMap", t::kResizeMap));
    return written;
}

} // namespace webtour
