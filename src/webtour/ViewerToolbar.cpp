// The toolbar: its container and the list of its buttons.

#include "webtour/AppletSettings.h"
#include "webtour/ControlTables.h"
#include "webtour/ControlsJson.h"
#include "webtour/Entry.h"
#include "webtour/ViewerControls.h"

namespace webtour {

using namespace controls;
namespace t = tables;

int buildToolbar(QJsonObject& controlsObject, QJsonArray& actions, int design, int position, bool flat, bool vr,
                 const vdr::ExportParams& params, const std::wstring& outputFolder, bool* allWritten)
{
    if (!isDesign(design))
        design = 0;
    const AppletSettings& s = entryState().settings;
    const t::ToolbarDesign& d = t::kToolbarDesigns[design];
    const bool fullWidth = position == 1;

    QJsonObject bar;
    bar.insert(QStringLiteral("id"), QStringLiteral("toolbar"));
    put(bar, "width", fullWidth ? t::kToolbarFullWidth : d.width);
    put(bar, "height", design == 7 ? t::kToolbarHeightDesign7 : t::kToolbarHeight);
    bar.insert(QStringLiteral("buttonwidth"), d.buttonWidth);
    bar.insert(QStringLiteral("buttonheight"), d.buttonHeight);
    bar.insert(QStringLiteral("spacing"), d.spacing);
    bar.insert(QStringLiteral("align"), position == 2   ? QStringLiteral("leftbottom")
                                        : position == 3 ? QStringLiteral("rightbottom")
                                                        : QStringLiteral("bottom"));
    bar.insert(QStringLiteral("yoff"), s.ShowToolbar ? d.yoffShown : d.yoffHidden);
    bar.insert(QStringLiteral("hidestyle"), QString());
    const t::ButtonStyles& styles = t::kButtonStyles[design];
    put(bar, "buttonstyle", styles.normal);
    if (styles.hover)
        put(bar, "buttonstylehover", styles.hover);
    if (styles.active)
        put(bar, "buttonstyleactive", styles.active);
    const std::string prefix = fullWidth ? "" : design == 7 ? t::kStylePrefixDesign7 : t::kStylePrefix;
    put(bar, "style",
        prefix + (design == 0 ? t::kContainerStyleDesign0[s.ShowToolbar ? 0 : 1] : t::kContainerStyle[design]));
    bar.insert(QStringLiteral("visible"), design == 0 ? true : s.ShowToolbar);

    const bool navButtons = s.AddGallery && s.GalleryButtons == 1;
    QJsonArray buttons;
    if (navButtons)
        buttons.append(buildNavButtons(design, false, 0));
    buttons.append(buildHideToolbarButton(design));
    if (s.AddGallery)
        buttons.append(buildGalleryButton(design));
    if (s.AddMap)
        buttons.append(buildMapButton(design));
    if (!flat && s.AddOrientation && (s.OrientationElement == 10 || s.OrientationElement == 11))
        buildCompass(buttons, actions, design, 0);
    buttons.append(buildInfoButton(design));
    if (s.HotspotsButton)
        buttons.append(buildHotspotsButton(design));
    if (s.ShowArrowButtons)
        buildArrowButtons(buttons, design);
    if (s.ShowZoomButtons)
        buildZoomButtons(buttons, design);
    if (s.PlayButton)
        buttons.append(buildPlayButton(design));
    if (s.AddVrMode && vr)
        buttons.append(buildVrButton(design));
    if (s.GyroButton && s.AddGyro && !flat)
        buttons.append(buildGyroButton(actions, design));
    if (s.AddAudioButton)
        buttons.append(buildAudioButton(design));
    if (s.ShowToolbarFullscreen)
        buttons.append(buildFullscreenButton(design));
    if (navButtons)
        buttons.append(buildNavButtons(design, true, 15));
    bar.insert(QStringLiteral("button"), buttons);

    if (s.AddGallery) {
        QJsonObject gallery;
        buildThumbnailGallery(gallery, actions, design);
        bar.insert(QStringLiteral("galleryElement"), gallery);
    }
    if (s.AddMap) {
        QJsonObject map;
        if (!buildMapElement(map, actions, design, params, outputFolder) && allWritten)
            *allWritten = false;
        bar.insert(QStringLiteral("mapElement"), map);
    }
    put(bar, "onresize", t::kToolbarResize);
    if (design != 0)
        put(bar, "oninit", t::kToolbarInit);

    controlsObject.insert(QStringLiteral("buttonBox"), QJsonArray{bar});
    return d.reservedHeight;
}

} // namespace webtour
