#include "webtour/ViewerParams.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

#include <QDir>
#include <QJsonArray>
#include <QString>

#include "io/HotspotEntry.h"
#include "webtour/AppletSettings.h"
#include "webtour/ViewerControls.h"
#include "webtour/Entry.h"
#include "webtour/ExportFiles.h"
#include "webtour/ExportParams.h"
#include "webtour/Gallery.h"
#include "webtour/ParamsObject.h"
#include "webtour/SafeMarkup.h"

namespace webtour {

namespace {

// The box style of the viewer's messages, by toolbar design.
constexpr const char* kMessageBoxStyles[8] = {
    "min-width: 25%; text-shadow: none; line-height: 100%; color:#ffffff; font-family: Arial,Helvetica,Sans-Serif; "
    "font-size: 15px; font-weight: 100; text-align:left; box-shadow: 4px 4px 1px 0px rgba(0,0,0,0.33);background: "
    "rgba(0,0,0,0.66);",
    "min-width: 25%; text-shadow: none; line-height: 100%; color:#000; font-family: Arial,Helvetica,Sans-Serif; "
    "font-size: 15px; font-weight: 400; text-align:left; border-radius: 3px; border: rgba(0,0,0,0.66) solid 1px; "
    "box-shadow: 2px 2px 3px 0px rgba(0,0,0,0.66);background: rgba(255,255,255,0.75);",
    "min-width: 25%; text-shadow: none; line-height: 100%; color:#444; font-family: Arial,Helvetica,Sans-Serif; "
    "font-size: 15px; font-weight: 100; text-align:left; border: #666 solid 1px; box-shadow: inset 0 2px 3px "
    "rgba(255,255,255,0.4), 2px 4px 8px 0px rgba(0,0,0,0.8); border-radius: 5px; background: linear-gradient(#f4f0f2, "
    "#b0aa9b);",
    "min-width: 25%; text-shadow: none; line-height: 100%; color:#444; font-family: Arial,Helvetica,Sans-Serif; "
    "font-size: 15px; font-weight: 100; text-align:left; border: #666 solid 1px; box-shadow: inset 0 2px 3px "
    "rgba(255,255,255,0.4), 2px 4px 8px 0px rgba(0,0,0,0.8); border-radius: 5px; background: "
    "linear-gradient(#c0baab,#f4f0f2);",
    "min-width: 25%; text-shadow: none; line-height: 100%; color:#000; font-family: Arial,Helvetica,Sans-Serif; "
    "font-size: 15px; font-weight: 100; text-align:left; border-radius: 3px; border: white solid 2px; box-shadow: 0px "
    "0px 1px 1px rgba(0,0,0,1), inset 0px 0px 1px 1px rgba(0,0,0,1); background-color: rgba(255,255,255,0.6);",
    "min-width: 25%; text-shadow: none; line-height: 100%; color:#fff; font-family: Arial,Helvetica,Sans-Serif; "
    "font-size: 15px; font-weight: 100; text-align:left; border: rgba(70,70,70,0.6) solid 1px; box-shadow: inset 0 "
    "2px 3px rgba(255,255,255,0.4), 2px 4px 8px 0px rgba(0,0,0,0.8); border-radius: 5px; background: "
    "linear-gradient( #575c65 0%,#575c65 21%,#404c4e 31%,#0e222b 63%,#102129 100%);",
    "min-width: 25%; text-shadow: none; line-height: 100%; color:#000; font-family: Arial,Helvetica,Sans-Serif; "
    "font-size: 15px; font-weight: 100; text-align:left; box-shadow: #05306B 2px 2px 1px 0px; background-color: "
    "#0F4FA8;",
    "min-width: 25%; text-shadow: none; line-height: 100%; color:#ffffff; font-family: Arial,Helvetica,Sans-Serif; "
    "font-size: 15px; font-weight: 100; text-align:left; border-radius: 10px; border: white solid 1px; box-shadow: "
    "0px 0px 8px 6px rgba(255,255,255,0.5);background: rgba(0,0,0,0.66);",
};

constexpr const char* kRestoreControlsDesign0 =
    "function() { var v = this.viewer; var tb = v.get('toolbar'); if (tb.hiddenByInactivity) { var st = "
    "this.get('showTbButton'); if (st.allowClick) { st.onclick(); v.showCursor(); tb.hiddenByInactivity = false; } } }";
// Every other design's toolbar answers for its own clicks.
constexpr const char* kRestoreControlsOther =
    "function() { var v = this.viewer; var tb = v.get('toolbar'); if (tb.hiddenByInactivity) { var st = "
    "this.get('showTbButton'); if (tb.allowClick) { st.onclick(); v.showCursor(); tb.hiddenByInactivity = false; } } }";
constexpr const char* kRestoreCall = "function() { this.restoreControls(); }";
constexpr const char* kToggleHotspotMessage = "function(){ this.viewer.action('toggleMessage',this.hsinfo); }";
constexpr const char* kHotspotTitleStyle = "color:#ffffff; font-family: Arial, Helvetica, sans-serif; font-size: "
                                           "12px; font-weight: normal; text-align:center; display: inline;";

QString qs(const char* text) { return QString::fromUtf8(text); }
QString qs(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
QString qs(const std::wstring& text) { return QString::fromStdWString(text); }

// Six lower-case hexadecimal digits (at least), as "%06x" of the int.
std::string hex6(int32_t value)
{
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<uint32_t>(value), 16).ptr;
    const size_t digits = static_cast<size_t>(end - buffer);
    std::string text(digits < 6 ? 6 - digits : 0, '0');
    text.append(buffer, digits);
    return text;
}

std::string titleStyle(int32_t textColor, int32_t shadowColor)
{
    const std::string shadow = hex6(shadowColor);
    std::string style = " color:#";
    style.append(hex6(textColor));
    style.append("; font-family: Arial,Helvetica,sans-serif; text-shadow: 0px 0px 3.8px #").append(shadow);
    style.append(", 0px 0px 2.5px #").append(shadow);
    style.append(", 0px 0px 1.7px #").append(shadow);
    style.append("; font-size: 12px; font-weight: bold; text-align:center;");
    return style;
}

// Everything the hotspot and lens-flare passes need of the export.
struct Geometry {
    int viewMode = 1;
    bool linear = false;
    double hfov = 0.0; // H, on the raw pan limits
    double minTilt = 0.0;
    double maxTilt = 0.0;
    double width = 0.0; // w'
};

QString positionOf(const vdr::HotspotEntry& hotspot, const Geometry& g)
{
    double a = hotspot.x, b = hotspot.y;
    if (g.viewMode == 1)
        pixelToViewAngles(hotspot.x, hotspot.y, g.linear, a, b, g.hfov, g.minTilt, g.maxTilt, g.width);
    std::string text = formatFixed(a, 4);
    text.append(",").append(formatFixed(b, 4));
    return qs(text);
}

// The file name of a hotspot's bitmap in the output folder; writes the
// file there. `written` becomes false when it could not be.
QString publishBitmap(const std::wstring& path, const std::wstring& folder, const vdr::ExportParams& params,
                      bool& written)
{
    const std::wstring name = publishedBitmapName(path);
    if (!path.empty() && path[0] == L':') {
        // A picture built into the program: it is converted into a file.
        if (!params.convertImageFile || !params.convertImageFile(path, folder + name))
            written = false;
    } else if (!copyPublishedFile(path, folder + name, PublishedKind::Image)) {
        written = false;
    }
    return qs(name);
}

QJsonObject hotspotObject(const vdr::HotspotEntry& hotspot, int k, const Geometry& g, int design,
                          const QString& bitmap)
{
    QJsonObject object;
    object.insert(QStringLiteral("bitmap"), bitmap);
    if (hotspot.embedded) {
        const double width = hotspot.embeddedWidth;
        object.insert(QStringLiteral("embeddedwidth"), g.viewMode == 2 ? width : g.hfov * width);
        object.insert(QStringLiteral("rotate"), static_cast<double>(hotspot.rotation));
    } else {
        object.insert(QStringLiteral("bitmapscale"), hotspot.kind == 14 ? QStringLiteral("1.0")
                                                                        : QStringLiteral("1.0;1.1"));
        if (hotspot.anchorX >= 0 && hotspot.anchorY >= 0)
            object.insert(QStringLiteral("anchor"),
                          QString::number(hotspot.anchorX) + QLatin1Char(',') + QString::number(hotspot.anchorY));
    }
    std::string opacity = formatFixed((100 - hotspot.transparency) / 100.0, 2);
    opacity.append(";").append(formatFixed((100 - hotspot.hoverTransparency) / 100.0, 2));
    object.insert(QStringLiteral("opacity"), qs(opacity));
    object.insert(QStringLiteral("bitmaptype"), hotspot.embedded ? QStringLiteral("embedded")
                                                                 : QStringLiteral("floating"));
    object.insert(QStringLiteral("position"), positionOf(hotspot, g));
    object.insert(QStringLiteral("unit"), g.viewMode == 2 ? QStringLiteral("norm") : QStringLiteral("deg"));
    const int32_t flags = hotspot.transitions;
    if (hotspot.action == 0) {
        if ((flags & 3) == 3)
            object.insert(QStringLiteral("transition"), QStringLiteral("zoomin,2;blend,2"));
        else if (flags & 1)
            object.insert(QStringLiteral("transition"), QStringLiteral("blend,2"));
        else if (flags & 2)
            object.insert(QStringLiteral("transition"), QStringLiteral("zoomin,2"));
        else if (flags == 0)
            object.insert(QStringLiteral("transition"), QString());
        // A script address would run in the page on a click; the viewer
        // follows no "javascript:" link.
        const QString href = qs(hotspot.href);
        object.insert(QStringLiteral("href"), isSafeAddress(href) ? href : QStringLiteral("javascript:"));
        object.insert(QStringLiteral("target"), qs(hotspot.target));
    } else if (hotspot.action == 1) {
        object.insert(QStringLiteral("href"), QStringLiteral("javascript:"));
        if (!hotspot.message.empty()) {
            object.insert(QStringLiteral("onclick"), qs(kToggleHotspotMessage));
            QJsonObject box;
            buildInfoBox(box, design, qs(hotspot.message), QStringLiteral("hsinfo") + QString::number(k));
            object.insert(QStringLiteral("hsinfo"), box);
        }
    }
    if (!hotspot.title.empty()) {
        QJsonObject box;
        box.insert(QStringLiteral("text"), qs(hotspot.title));
        box.insert(QStringLiteral("align"), QStringLiteral("top"));
        box.insert(QStringLiteral("style"), qs(kHotspotTitleStyle));
        object.insert(QStringLiteral("textbox"), box);
    }
    if (hotspot.kind == 14 && hotspot.frameCount > 1) {
        QJsonObject animation;
        animation.insert(QStringLiteral("width"), hotspot.frameWidth);
        animation.insert(QStringLiteral("height"), hotspot.frameHeight);
        animation.insert(QStringLiteral("frames"), hotspot.frameCount);
        animation.insert(QStringLiteral("duration"), hotspot.duration);
        if (hotspot.mouseOverAnimation) {
            animation.insert(QStringLiteral("mouseover"), true);
            if (hotspot.animationValue > 0)
                animation.insert(QStringLiteral("frameOffset"), hotspot.animationValue);
        } else {
            if (hotspot.delay > 0)
                animation.insert(QStringLiteral("delay"), hotspot.delay);
            if (hotspot.iterations > 0)
                animation.insert(QStringLiteral("iterations"), hotspot.iterations);
        }
        object.insert(QStringLiteral("animation"), animation);
    }
    return object;
}

QJsonObject autoPlayObject(const AppletSettings& s, int viewMode)
{
    QJsonObject autoplay;
    autoplay.insert(QStringLiteral("status"), s.AutoPlay ? QStringLiteral("on") : QStringLiteral("off"));
    autoplay.insert(QStringLiteral("reference"), s.Reference ? QStringLiteral("screen") : QStringLiteral("pano"));
    autoplay.insert(QStringLiteral("returnToLevel"), s.ReturnToLevel);
    if (s.Reference) {
        autoplay.insert(QStringLiteral("pan"), s.PanRate1 / 100);
        autoplay.insert(QStringLiteral("tilt"), s.TiltRate1 / 100);
    } else if (viewMode == 1) {
        autoplay.insert(QStringLiteral("pan"), s.PanRate);
        autoplay.insert(QStringLiteral("tilt"), s.TiltRate);
    } else {
        autoplay.insert(QStringLiteral("x"), s.PanRate / 100);
        autoplay.insert(QStringLiteral("y"), s.TiltRate / 100);
    }
    autoplay.insert(QStringLiteral("zoom"), s.ZoomRate);
    autoplay.insert(QStringLiteral("restart"), s.Restart);
    return autoplay;
}

QJsonObject controlObject(const AppletSettings& s, bool immersive)
{
    QJsonObject control;
    control.insert(QStringLiteral("mousemode"), s.MouseMode ? QStringLiteral("drag") : QStringLiteral("move"));
    control.insert(QStringLiteral("touchmode"), s.TouchMode ? QStringLiteral("drag") : QStringLiteral("move"));
    if (s.ZoomMode)
        control.insert(QStringLiteral("zoomtocursor"), false);
    if (s.AddVrMode && immersive) {
        control.insert(QStringLiteral("enablevrcontroller"), s.VrGamepadEnabled);
        control.insert(QStringLiteral("vrdisplay"),
                       s.VrDisplayType == 1 ? QStringLiteral("splitscreen") : QStringLiteral("auto"));
    }
    if (s.HideOnInactivity) {
        control.insert(QStringLiteral("onmove"), qs(kRestoreCall));
        control.insert(QStringLiteral("ondown"), qs(kRestoreCall));
        control.insert(QStringLiteral("restoreControls"),
                       qs(s.TBDesign == 0 ? kRestoreControlsDesign0 : kRestoreControlsOther));
    }
    return control;
}

QJsonObject audioObject(const AppletSettings& s, const char* id)
{
    QJsonObject audio;
    audio.insert(QStringLiteral("id"), qs(id));
    audio.insert(QStringLiteral("src"), qs(s.soundFileName));
    audio.insert(QStringLiteral("loop"), s.AudioLoop);
    audio.insert(QStringLiteral("autoplay"), s.AudioAutoplay);
    return audio;
}

} // namespace

std::string formatFixed(double value, int decimals)
{
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return {};
    return std::string(buffer, end);
}

std::wstring nodeIdOf(const std::wstring& paramsName)
{
    // The parameter file is named without a folder; a "/" in it is no
    // separator the id should cut at.
    std::wstring name = paramsName;
    const size_t slash = name.rfind(L'\\');
    if (slash != std::wstring::npos && slash > 0)
        name = name.substr(slash + 1);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && name.size() - dot - 1 <= 5)
        name.resize(dot);
    return name;
}

std::string viewerParamsText(const QJsonObject& viewer, bool unquote)
{
    std::string text = "KorvaneViewerParams = {\n\"korvaneViewer\": {\n";
    writeParamsObject(text, viewer.keys(), viewer, false, unquote);
    text += "}\n}";
    return text;
}

ViewerParamsResult writeViewerParams(const std::wstring& tileFolderText, const std::wstring& outputFolder,
                                     const std::wstring& tileNameText, const std::wstring& paramsName,
                                     const std::wstring& controlsName, const std::wstring& galleryName,
                                     const vdr::ExportParams& params)
{
    EntryState& state = entryState();
    AppletSettings& s = state.settings;
    // Clamped once, before anything is built, so that the information
    // boxes, the controls file and the stored blob agree on the design.
    s.TBDesign = std::clamp(s.TBDesign, 0, 7);
    const int design = s.TBDesign;

    QJsonObject viewer;
    viewer.insert(QStringLiteral("version"), QStringLiteral("4.2"));
    state.exportState.width = params.width;
    state.exportState.height = params.height;
    // The product in single precision, the division in double: the rounding
    // decides the tile sizes, which must stay those of every earlier export
    // of the same settings.
    const auto scaled = [&](int32_t size) {
        const float product = static_cast<float>(size) * static_cast<float>(s.outputScale);
        return static_cast<int32_t>(std::trunc(static_cast<double>(product) / 100.0 + 0.5));
    };
    const int32_t outWidth = scaled(params.width);
    const int32_t outHeight = scaled(params.height);
    const int viewMode = (params.flatImage || state.exportState.exportType) ? 2 : 1;
    const std::wstring nodeId = nodeIdOf(paramsName);
    const bool unquote = !s.ExtensionJSON;

    QJsonObject panorama;
    QJsonObject view;
    if (viewMode == 1) {
        // A start view outside the camera's limits would open at the
        // panorama's edge, where the viewer clamps it: it moves into them,
        // a turn away when that reaches them, else to their middle.
        double pan = state.view.pan;
        const double panFrom = params.minPan, panTo = std::min(360.0, params.maxPan);
        if (panTo - panFrom < 359.99 && (pan < panFrom || pan > panTo)) {
            if (pan + 360.0 >= panFrom && pan + 360.0 <= panTo)
                pan += 360.0;
            else if (pan - 360.0 >= panFrom && pan - 360.0 <= panTo)
                pan -= 360.0;
            else
                pan = 0.5 * (panFrom + panTo);
        }
        const double tiltFrom = std::max(-90.0, params.minTilt), tiltTo = std::min(90.0, params.maxTilt);
        double tilt = state.view.tilt;
        if (tiltFrom <= tiltTo && (tilt < tiltFrom || tilt > tiltTo))
            tilt = std::clamp(0.0, tiltFrom, tiltTo);
        view.insert(QStringLiteral("pan"), pan);
        view.insert(QStringLiteral("tilt"), tilt);
        view.insert(QStringLiteral("hfov"), state.view.hfov);
    } else {
        view.insert(QStringLiteral("mode"), QStringLiteral("fitInWindow"));
    }
    if (!s.ShortDescription.empty())
        view.insert(QStringLiteral("shortdescription"), qs(s.ShortDescription));
    panorama.insert(QStringLiteral("view"), view);

    const double hfov = params.maxPan - params.minPan;
    int32_t tilesResult = 0;
    if (params.exportTiles) {
        // A failed tiled export leaves its reason in errno.
        errno = 0;
        const std::wstring tileBase = state.tileBase.empty() ? nodeId : state.tileBase;
        tilesResult = params.exportTiles(params.image, params.imageKind, tileFolderText, tileNameText, tileBase,
                                         panorama, outWidth, outHeight, viewMode, params.jpegQuality, hfov,
                                         params.minTilt, params.maxTilt, params.projectFlag, params.colorManagement,
                                         params.tonemapSettings);
        if (tilesResult != 0 && tileBase != nodeId &&
            !adoptTileGeneration(tileFolderText, tileNameText, tileBase, nodeId, panorama)) {
            tilesResult = 0;
            errno = errno != 0 ? errno : EIO;
        }
        if (tilesResult == 0 && state.writeError == 0)
            state.writeError = errno;
    }

    panorama.insert(QStringLiteral("id"), qs(nodeId));
    const double minTilt = std::max(-90.0, params.minTilt);
    const double maxTilt = std::min(90.0, params.maxTilt);
    QJsonObject camera;
    camera.insert(QStringLiteral("minpan"), params.minPan);
    camera.insert(QStringLiteral("maxpan"), std::min(360.0, params.maxPan));
    camera.insert(QStringLiteral("mintilt"), minTilt);
    camera.insert(QStringLiteral("maxtilt"), maxTilt);
    if (state.view.minHfov != 5.0)
        camera.insert(QStringLiteral("minhfov"), state.view.minHfov);
    if (state.view.maxHfov != 140.0)
        camera.insert(QStringLiteral("maxhfov"), state.view.maxHfov);
    panorama.insert(QStringLiteral("camera"), camera);
    const bool fullSphere =
        params.maxPan - params.minPan >= 359.99 && std::fabs(params.maxTilt - params.minTilt) >= 179.99;
    const auto* hotspots = params.hotspots;
    if (hotspots && !hotspots->empty()) {
        QJsonObject visible;
        visible.insert(QStringLiteral("visible"), s.ShowHotspots);
        panorama.insert(QStringLiteral("hotspots"), visible);
    }

    // The folder is there before the bitmaps and the controls file go in.
    if (!outputFolder.empty())
        QDir().mkpath(qs(outputFolder));

    const Geometry geometry{viewMode, params.projectFlag != 0, hfov, minTilt, maxTilt, static_cast<double>(outWidth)};
    bool namedFilesWritten = true;
    if (hotspots) {
        QJsonArray bitmaps;
        int k = 0;
        for (const auto& entry : *hotspots) {
            if (!entry)
                continue;
            const int index = k++;
            const vdr::HotspotEntry& hotspot = *entry;
            if (!isBitmapKind(hotspot.kind) || hotspot.points || hotspot.bitmapPath.empty())
                continue;
            const QString bitmap = publishBitmap(hotspot.bitmapPath, outputFolder, params, namedFilesWritten);
            bitmaps.append(hotspotObject(hotspot, index, geometry, design, bitmap));
        }
        if (!bitmaps.isEmpty())
            panorama.insert(QStringLiteral("hotspot"), bitmaps);
        QJsonArray flares;
        if (viewMode == 1) {
            for (const auto& entry : *hotspots) {
                if (!entry || entry->kind < 7 || entry->kind > 13)
                    continue;
                double pan = 0.0, tilt = 0.0;
                pixelToViewAngles(entry->x, entry->y, geometry.linear, pan, tilt, hfov, minTilt, maxTilt,
                                  geometry.width);
                QJsonObject flare;
                flare.insert(QStringLiteral("pan"), pan);
                flare.insert(QStringLiteral("tilt"), tilt);
                flare.insert(QStringLiteral("type"), entry->kind - 7);
                flare.insert(QStringLiteral("brightening"), 1);
                flare.insert(QStringLiteral("scale"), 1);
                flares.append(flare);
            }
        }
        if (!flares.isEmpty())
            panorama.insert(QStringLiteral("lensflare"), flares);
    }

    const bool immersive = viewMode == 1 && fullSphere;
    panorama.insert(QStringLiteral("autoplay"), autoPlayObject(s, viewMode));

    QJsonObject globalData, localData;
    if (!s.InfoHTML.empty()) {
        QJsonObject box;
        buildInfoBox(box, design, qs(s.InfoHTML), QStringLiteral("infobox"));
        (s.InfoGlobal ? globalData : localData).insert(QStringLiteral("infoTextBox"), box);
    }
    globalData.insert(QStringLiteral("messageBoxStyle"), qs(kMessageBoxStyles[design]));
    globalData.insert(QStringLiteral("id"), QStringLiteral("globalData"));
    localData.insert(QStringLiteral("id"), QStringLiteral("localData"));
    if (globalData.size() > 1)
        viewer.insert(QStringLiteral("data"), globalData);
    if (localData.size() > 1)
        panorama.insert(QStringLiteral("data"), localData);

    if (!s.Title.empty()) {
        QJsonObject title;
        title.insert(QStringLiteral("text"), qs(s.Title));
        title.insert(QStringLiteral("align"), QStringLiteral("top"));
        title.insert(QStringLiteral("yoff"), QStringLiteral("4px"));
        title.insert(QStringLiteral("style"), qs(titleStyle(s.TextColor, s.ShadowColor)));
        panorama.insert(QStringLiteral("textbox"), QJsonArray{title});
    }
    if (!s.logoFileName.empty()) {
        QJsonObject logo;
        logo.insert(QStringLiteral("src"), qs(s.logoFileName));
        const QString logoUrl = qs(s.LogoURL);
        logo.insert(QStringLiteral("href"), isSafeAddress(logoUrl) ? logoUrl : QString());
        logo.insert(QStringLiteral("target"), QStringLiteral("_blank"));
        logo.insert(QStringLiteral("style"), QStringLiteral("max-width: 80%;"));
        viewer.insert(QStringLiteral("logo"), logo);
    }
    if (!s.soundFileName.empty()) {
        if (s.AudioGlobal)
            viewer.insert(QStringLiteral("audio"), audioObject(s, "gAudio"));
        else
            panorama.insert(QStringLiteral("audio"), audioObject(s, "lAudio"));
    }
    // With neither flag the callback is asked for nothing, so the gallery
    // gets the same empty location as the panorama.
    QJsonObject location;
    if (params.locationJson)
        params.locationJson(params.project, &location, s.AddMap,
                            viewMode == 1 && (s.AddOrientation || (s.AddMap && s.MapRadar)));
    if (s.AddMap || s.AddOrientation)
        panorama.insert(QStringLiteral("location"), location);
    viewer.insert(QStringLiteral("control"), controlObject(s, immersive));
    viewer.insert(QStringLiteral("node"), panorama);

    QJsonArray include;
    QJsonArray actions;
    bool controlsWritten = true;
    include.append(writeViewerControls(outputFolder, controlsName, viewMode == 2, immersive, actions, params, unquote,
                                       &controlsWritten));
    namedFilesWritten = namedFilesWritten && controlsWritten;
    if (s.AddGallery || s.AddMap) {
        bool galleryWritten = false;
        include.append(writeGalleryFile(outputFolder, galleryName, paramsName, location, &galleryWritten));
        namedFilesWritten = namedFilesWritten && galleryWritten;
    }
    viewer.insert(QStringLiteral("include"), include);

    ViewerParamsResult result;
    result.paramsWritten = writeTextFile(outputFolder + paramsName, viewerParamsText(viewer, unquote));
    result.result = result.paramsWritten ? tilesResult : 0;
    result.namedFilesWritten = namedFilesWritten;
    return result;
}

bool isBitmapKind(int32_t kind) { return (kind >= 0 && kind <= 6) || kind == 14; }

std::wstring publishedBitmapName(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"/\\");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    return !path.empty() && path[0] == L':' ? L"krv_" + name : name;
}

} // namespace webtour
