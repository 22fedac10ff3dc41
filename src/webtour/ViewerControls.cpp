#include "webtour/ViewerControls.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "webtour/AppletSettings.h"
#include "webtour/ControlTables.h"
#include "webtour/ControlsJson.h"
#include "webtour/Entry.h"
#include "webtour/ParamsObject.h"

namespace webtour {

using namespace controls;
namespace t = tables;

namespace {

// Milliseconds of a time in seconds, cut towards zero as the viewer
// expects whole numbers.
std::string milliseconds(double seconds) { return std::to_string(static_cast<long long>(seconds * 1000.0)); }

bool writeText(vdr::platform::ReplacingFile& file, const std::string& text)
{
    if (!vdr::platform::writeFully(file.fd(), text.data(), text.size())) {
        file.discard();
        return false;
    }
    return file.commit();
}

} // namespace

void buildMainEvents(QJsonObject& controls, QJsonArray& actions, int design, bool gyro, bool gyroOn,
                     bool littlePlanetIntro, bool vr, bool gallerySlideshow, double gallerySlideDuration,
                     bool hideOnInactivity)
{
    const AppletSettings& settings = entryState().settings;
    const bool gyroPieces = gyro || vr;
    QJsonObject events;
    events.insert(QStringLiteral("id"), QStringLiteral("mainEvents"));
    put(events, "ongyroscopeavailable", gyroOn ? t::kGyroAvailableClicking : t::kGyroAvailable);
    put(events, "ongyroscopetoggle", t::kGyroToggle);
    put(events, "onscenechanged",
        std::string(t::kSceneChangedHead) + (gyroPieces ? t::kSceneChangedGyro : "") + t::kSceneChangedTail);
    put(events, "onexit", std::string(t::kExitHead) + (gyroPieces ? t::kExitGyro : "") + t::kExitTail);
    put(events, "oninit",
        std::string(t::kInitHead) + (gyroPieces ? t::kInitGyro : "") + (littlePlanetIntro ? t::kInitLittlePlanet : "") +
            t::kInitTail);
    put(events, "onuseswebgl", t::kUsesWebgl);
    if (vr) {
        put(events, "onentervrmode", t::kEnterVr);
        put(events, "onexitvrmode", t::kExitVr);
    }
    put(events, "onresize", t::kResize);
    if (isDesign(design)) {
        const t::PlayAudioRow& row = t::kPlayAudioByDesign[design];
        put(events, "onplay", t::kPlayAudioTexts[row.onplay - 1]);
        put(events, "onstop", t::kPlayAudioTexts[row.onstop - 1]);
        put(events, "onstartaudio", t::kPlayAudioTexts[row.onstartaudio - 1]);
        put(events, "onstopaudio", t::kPlayAudioTexts[row.onstopaudio - 1]);
    }
    if (!settings.soundFileName.empty() && settings.AddAudioButton)
        put(events, "onvisibilitychange",
            fillFormat(t::kVisibilityFormat, {settings.AudioGlobal ? "gAudio" : "lAudio"}));
    const std::string inactivity =
        hideOnInactivity ? fillFormat(t::kInactivityFormat[design == 0 ? 0 : 1], {milliseconds(settings.Restart)})
                         : std::string();
    const std::string slideDuration = milliseconds(gallerySlideDuration);
    const std::string slideshow =
        gallerySlideshow ? fillFormat(t::kSlideshowFormat, {slideDuration, slideDuration}) : std::string();
    if (!inactivity.empty() || !slideshow.empty())
        put(events, "onframe", fillFormat(t::kFrameFormat, {inactivity, slideshow}));
    controls.insert(QStringLiteral("events"), events);
    if (littlePlanetIntro)
        actions.append(action("littlePlanetIntro", t::kLittlePlanetIntro));
}

QJsonObject writeViewerControls(const std::wstring& outputFolder, const std::wstring& controlsName, bool flat,
                                bool immersive, QJsonArray& actions, const vdr::ExportParams& params, bool unquote,
                                bool* allWritten)
{
    QJsonObject include;
    include.insert(QStringLiteral("src"), QString::fromStdWString(controlsName));
    AppletSettings& settings = entryState().settings;
    settings.TBDesign = std::clamp(settings.TBDesign, 0, 7);
    const int design = settings.TBDesign;

    vdr::platform::ReplacingFile file;
    if (!file.open(outputFolder + controlsName)) {
        if (allWritten)
            *allWritten = false;
        return include;
    }

    const bool gyro = settings.AddGyro && !flat;
    const bool gyroOn = settings.GyroEnabled && !flat;
    const bool vr = settings.AddVrMode && immersive;
    QJsonObject controls;
    QJsonObject translations;
    buildMainEvents(controls, actions, design, gyro, gyroOn, settings.LittlePlanetIntro, vr, settings.GallerySlideshow,
                    settings.GallerySlideDuration, settings.HideOnInactivity);

    int toolbarHeight = 0;
    QJsonArray buttons;
    if (settings.AddToolbar) {
        toolbarHeight = buildToolbar(controls, actions, design, settings.Position, flat, vr, params, outputFolder,
                                     allWritten);
        buildShowToolbarButton(buttons, design);
        if (vr)
            buildStereoButtons(buttons, design);
        if (settings.AddGallery && settings.GalleryButtons == 0)
            buildGalleryArrows(buttons, design);
    }
    if (settings.AddCloseButton)
        buildCloseButton(buttons, settings.CloseButtonAction, settings.CloseButtonUrl, settings.CloseButtonJavaScript);
    if (!buttons.isEmpty())
        controls.insert(QStringLiteral("button"), buttons);

    // Kinds 10 and 11 sit inside the toolbar.
    if (settings.AddOrientation && !flat && settings.OrientationElement != 10 && settings.OrientationElement != 11) {
        QJsonArray orientation;
        buildCompass(orientation, actions, design, toolbarHeight);
        if (!orientation.isEmpty())
            controls.insert(QStringLiteral("orientation"), orientation);
    }
    if (settings.AddContextMenu && !settings.contextMenu.empty())
        buildContextMenu(controls, actions, translations, settings, gyro);

    actions.append(action("showMessage", t::kShowMessage));
    actions.append(action("hideMessage", t::kHideMessage));
    actions.append(action("toggleMessage", t::kToggleMessage));
    controls.insert(QStringLiteral("actions"), actions);
    if (!translations.isEmpty())
        controls.insert(QStringLiteral("translate"), QJsonObject{{QStringLiteral("de"), translations}});

    QJsonObject pageSettings;
    if (settings.BackgroundColor != 0) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%06x", static_cast<uint32_t>(settings.BackgroundColor));
        put(pageSettings, "backgroundcolor", colour);
    }
    put(pageSettings, "safeareamargin", t::kSafeAreaMargin);
    controls.insert(QStringLiteral("settings"), pageSettings);

    std::string text = t::kViewerFilePrefix;
    writeParamsObject(text, controls.keys(), controls, false, unquote);
    text += t::kViewerFileEnd;
    if (!writeText(file, text) && allWritten)
        *allWritten = false;
    return include;
}

} // namespace webtour
