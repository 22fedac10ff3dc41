// The toolbar buttons. Every button's skins are the design's skins with the
// button's own cell of the sprite image; a few buttons differ from that in
// their final semicolons or carry skins of their own.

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

const t::ButtonRow& row(t::Button button) { return t::kButtons[static_cast<int>(button)]; }

std::string withCell(const char* skin, std::string_view cell)
{
    std::string text = skin;
    const std::string_view from = t::kDesignSkinCell;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + cell.size()))
        text.replace(at, from.size(), cell);
    return text;
}

std::string withoutFinalSemicolon(std::string text)
{
    if (!text.empty() && text.back() == ';')
        text.pop_back();
    return text;
}

// The design's "skin", "skinhover" and "skinactive" of a cell, each where
// the design has one. `doubled`: design 4's "skin" is written twice.
struct Skins {
    std::string skin, hover, active; // empty: not written
};

Skins designSkins(int design, std::string_view cell, bool doubled)
{
    Skins skins;
    if (!isDesign(design))
        return skins;
    const t::DesignSkins& d = t::kDesignSkins[design];
    skins.skin = withCell(d.skin, cell);
    if (design == 4 && doubled)
        skins.skin += skins.skin;
    if (d.hover)
        skins.hover = withCell(d.hover, cell);
    if (d.active)
        skins.active = withCell(d.active, cell);
    return skins;
}

void putSkins(QJsonObject& object, const Skins& skins, const std::string& prefix = {})
{
    if (!skins.skin.empty())
        put(object, (prefix + "skin").c_str(), skins.skin);
    if (!skins.hover.empty())
        put(object, (prefix + "skinhover").c_str(), skins.hover);
    if (!skins.active.empty())
        put(object, (prefix + "skinactive").c_str(), skins.active);
}

// The keys every button of the table carries.
QJsonObject common(const t::ButtonRow& r)
{
    QJsonObject object;
    if (r.id)
        object.insert(QStringLiteral("id"), QLatin1String(r.id));
    else
        object.insert(QStringLiteral("type"), r.type);
    object.insert(QStringLiteral("align"), QLatin1String(r.align));
    object.insert(QStringLiteral("xoff"), r.xoff);
    object.insert(QStringLiteral("yoff"), 0);
    object.insert(QStringLiteral("index"), r.index);
    object.insert(QStringLiteral("priority"), r.priority);
    if (r.hidden)
        object.insert(QStringLiteral("visible"), false);
    return object;
}

// The keys every button carries and the handlers of its kind.
QJsonObject withHandlers(t::Button button)
{
    QJsonObject object = common(row(button));
    const t::ButtonHandlers& h = t::kButtonHandlers[static_cast<int>(button)];
    if (h.onclick)
        put(object, "onclick", h.onclick);
    if (h.oninit)
        put(object, "oninit", h.oninit);
    if (h.onscenechanged)
        put(object, "onscenechanged", h.onscenechanged);
    return object;
}

// A button with the design's skins of its cell.
QJsonObject ordinary(t::Button button, int design)
{
    const t::ButtonRow& r = row(button);
    QJsonObject object = withHandlers(button);
    putSkins(object, designSkins(design, r.cell, r.doubleInDesign4));
    return object;
}

QJsonObject typed(t::Button button, int design, bool skinWithoutSemicolon)
{
    const t::ButtonRow& r = row(button);
    QJsonObject object = common(r);
    Skins skins = designSkins(design, r.cell, r.doubleInDesign4);
    if (skinWithoutSemicolon)
        skins.skin = withoutFinalSemicolon(skins.skin);
    putSkins(object, skins);
    return object;
}

} // namespace

QJsonObject buildHideToolbarButton(int design)
{
    const AppletSettings& s = entryState().settings;
    const t::ButtonRow& r = row(t::Button::HideToolbar);
    QJsonObject object = common(r);
    Skins skins = designSkins(design, r.cell, r.doubleInDesign4);
    if (design == 7) {
        skins.hover = withoutFinalSemicolon(skins.hover);
        skins.active = t::kHideSkinActiveDesign7;
    }
    putSkins(object, skins);

    std::string click;
    if (design == 0) {
        put(object, "oninit", t::kHideInitDesign0[s.ShowToolbar ? 0 : 1]);
        click = std::string(t::kHideClickDesign0Head) + t::kHideClickDesign0Turn;
        if (s.AddGallery)
            click += std::string(t::kHideClickDesign0GalleryPrev) + t::kHideClickDesign0GalleryNext;
    } else {
        click = t::kHideClickHead;
        if (s.AddGallery)
            click += t::kHideClickGallery;
        if (s.AddMap)
            click += t::kHideClickMap;
        click += design == 1 ? t::kHideClickToolbarDesign1 : t::kHideClickToolbar;
        click += design == 4 ? t::kHideClickShowButtonDesign4 : t::kHideClickShowButton;
        if (s.AddGallery)
            click += std::string(t::kHideClickGalleryPrev) +
                     (design == 1 ? t::kHideClickGalleryNextDesign1 : t::kHideClickGalleryNext);
    }
    click += t::kHideClickTail;
    put(object, "onclick", click);
    return object;
}

QJsonObject buildGalleryButton(int design) { return ordinary(t::Button::Gallery, design); }
QJsonObject buildMapButton(int design) { return ordinary(t::Button::Map, design); }
QJsonObject buildHotspotsButton(int design) { return ordinary(t::Button::Hotspots, design); }
QJsonObject buildFullscreenButton(int design) { return ordinary(t::Button::Fullscreen, design); }

QJsonObject buildInfoButton(int design)
{
    QJsonObject object = ordinary(t::Button::Info, design);
    if (entryState().settings.ShowInfoBox) {
        put(object, "onscenechanged", t::kInfoButtonSceneChangedShowing);
        put(object, "oninit", t::kInfoButtonInitShowing);
    } else {
        put(object, "onscenechanged", t::kInfoButtonSceneChanged);
    }
    return object;
}

QJsonObject buildPlayButton(int design)
{
    const t::ButtonRow& r = row(t::Button::Play);
    QJsonObject object = withHandlers(t::Button::Play);
    Skins skins = designSkins(design, r.cell, r.doubleInDesign4);
    skins.skin = withoutFinalSemicolon(skins.skin);
    skins.hover = design == 0 ? skins.skin : withoutFinalSemicolon(skins.hover);
    skins.active = design == 0 ? skins.skin : withoutFinalSemicolon(skins.active);
    putSkins(object, skins);
    return object;
}

QJsonObject buildVrButton(int design)
{
    const t::ButtonRow& r = row(t::Button::Vr);
    QJsonObject object = withHandlers(t::Button::Vr);
    Skins skins = designSkins(design, r.cell, r.doubleInDesign4);
    if (design == 7) {
        skins.skin = withoutFinalSemicolon(skins.skin);
        skins.hover = withoutFinalSemicolon(skins.hover);
        skins.active = withoutFinalSemicolon(skins.active);
    }
    putSkins(object, skins);
    return object;
}

QJsonObject buildAudioButton(int design)
{
    const t::ButtonRow& r = row(t::Button::Audio);
    QJsonObject object = withHandlers(t::Button::Audio);
    if (design == 1) {
        // Drawn on a larger surface; the pause skins are taken from the
        // starting ones when the scene opens.
        put(object, "skin", t::kAudioDesign1Skin);
        put(object, "skinactive", t::kAudioDesign1SkinActive);
        put(object, "playskin", t::kAudioDesign1PlaySkin);
        put(object, "playskinactive", t::kAudioDesign1PlaySkinActive);
        put(object, "onscenechanged", t::kAudioDesign1SceneChanged);
        return object;
    }
    const Skins pause = designSkins(design, r.cell, false);
    putSkins(object, pause);
    putSkins(object, designSkins(design, t::kAudioPlayCell, false), "play");
    putSkins(object, pause, "pause");
    return object;
}

QJsonObject buildGyroButton(QJsonArray& actions, int design)
{
    QJsonObject object = withHandlers(t::Button::Gyro);
    if (isDesign(design)) {
        const t::GyroSkins& g = t::kGyroSkins[design];
        put(object, "enabledskin", g.enabled);
        put(object, "disabledskin", g.disabled);
        put(object, "skin", g.skin ? g.skin : g.disabled);
        if (design == 7) {
            const Skins enabled = designSkins(design, row(t::Button::Gyro).cell, false);
            put(object, "enabledskinhover", enabled.hover);
            put(object, "enabledskinactive", enabled.active);
            put(object, "disabledskinhover", t::kGyroDesign7DisabledHover);
            put(object, "disabledskinactive", t::kGyroDesign7DisabledActive);
            put(object, "skinhover", t::kGyroDesign7DisabledHover);
            put(object, "skinactive", t::kGyroDesign7DisabledActive);
        }
    }
    actions.append(action("updateGyroButton", design == 7 ? t::kUpdateGyroButtonDesign7 : t::kUpdateGyroButton));
    return object;
}

QJsonObject buildNavButtons(int design, bool right, int index)
{
    QJsonObject object = ordinary(right ? t::Button::NavRight : t::Button::NavLeft, design);
    object.insert(QStringLiteral("index"), index);
    return object;
}

void buildArrowButtons(QJsonArray& buttons, int design)
{
    buttons.append(typed(t::Button::Arrow1, design, design == 7));
    buttons.append(typed(t::Button::Arrow2, design, false));
    buttons.append(typed(t::Button::Arrow3, design, true));
    buttons.append(typed(t::Button::Arrow4, design, true));
}

void buildZoomButtons(QJsonArray& buttons, int design)
{
    buttons.append(typed(t::Button::ZoomIn, design, true));
    buttons.append(typed(t::Button::ZoomOut, design, true));
}

} // namespace webtour
