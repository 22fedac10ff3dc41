// The buttons that float over the panorama outside the toolbar.

#include <cstdint>
#include <cstdio>
#include <string>

#include "webtour/AppletSettings.h"
#include "webtour/ControlTables.h"
#include "webtour/ControlsJson.h"
#include "webtour/Entry.h"
#include "webtour/Text.h"
#include "webtour/ViewerControls.h"

namespace webtour {

using namespace controls;
namespace t = tables;

namespace {

void putSize(QJsonObject& object, int width, int height)
{
    object.insert(QStringLiteral("width"), width);
    object.insert(QStringLiteral("height"), height);
}

std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::string controls::quotedScriptString(const std::wstring& address)
{
    std::string out;
    for (const wchar_t c : address) {
        switch (c) {
        case L'\\': out += "\\\\"; break;
        case L'\'': out += "\\'"; break;
        case L'\n': out += "\\n"; break;
        case L'\r': out += "\\r"; break;
        case L'\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f || c == 0x2028 || c == 0x2029) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += toUtf8(std::wstring_view(&c, 1));
            }
        }
    }
    return out;
}

std::string controls::scriptRunOnClick(const std::wstring& script)
{
    if (script.empty())
        return {};
    static const std::string_view plain = " .,;:=+-*/!?()[]_#@$%^~|&";
    std::string literal;
    const auto escape = [&](unsigned unit) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", unit & 0xFFFFu);
        literal += escaped;
    };
    for (const wchar_t c : script) {
        const auto u = static_cast<uint32_t>(c);
        if ((u >= L'a' && u <= L'z') || (u >= L'A' && u <= L'Z') || (u >= L'0' && u <= L'9') ||
            (u < 0x80 && plain.find(char(u)) != std::string_view::npos)) {
            literal += char(u);
        } else if (u > 0xFFFF && u <= 0x10FFFF) {
            escape(0xD800 + ((u - 0x10000) >> 10));
            escape(0xDC00 + ((u - 0x10000) & 0x3FF));
        } else if (u <= 0xFFFF) {
            escape(u);
        } // beyond Unicode: dropped
    }
    return "new Function('" + literal + "').call(this);";
}

void buildShowToolbarButton(QJsonArray& buttons, int design)
{
    const AppletSettings& s = entryState().settings;
    const bool shown = s.ShowToolbar;
    QJsonObject b;
    b.insert(QStringLiteral("id"), QStringLiteral("showTbButton"));
    b.insert(QStringLiteral("align"), QStringLiteral("leftbottom"));
    b.insert(QStringLiteral("xoff"), 0);
    b.insert(QStringLiteral("yoff"), shown ? -52 : design == 4 ? 4 : 0);
    putSize(b, 24, 24);
    const char* const init = shown ? t::kShowTbInitShown : t::kShowTbInitHidden;
    switch (design) {
    case 0:
        // Turned about its lower edge instead of slid.
        b.insert(QStringLiteral("yoff"), 0);
        put(b, "skin", t::kShowTbSkins[1]);
        put(b, "stylehover", t::kShowTbStyleH1);
        put(b, "styleactive", t::kShowTbStyleH2);
        put(b, "oninit", t::kShowTbDesign0Init[shown ? 0 : 1]);
        put(b, "style", t::kShowTbDesign0Style[shown ? 0 : 1]);
        break;
    case 1:
        b.insert(QStringLiteral("width"), 28);
        put(b, "skin", t::kShowTbSkins[2]);
        put(b, "skinactive", t::kShowTbSkins[3]);
        put(b, "style", t::kFadeStyle);
        put(b, "oninit", init);
        break;
    case 4:
        b.insert(QStringLiteral("xoff"), 8);
        putSize(b, 28, 28);
        put(b, "style", t::kShowTbStyleC[1]);
        put(b, "stylehover", t::kShowTbStyleC[2]);
        put(b, "styleactive", t::kShowTbStyleC[3]);
        put(b, "skin", t::kShowTbSkins[7]);
        put(b, "skinactive", t::kShowTbSkins[8]);
        put(b, "oninit", init);
        break;
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
        put(b, "skin", t::kShowTbSkins[4]);
        put(b, "skinhover", t::kShowTbSkins[5]);
        put(b, "skinactive", t::kShowTbSkins[6]);
        put(b, "style", t::kFadeStyle);
        put(b, "oninit", init);
        break;
    default:
        break;
    }
    if (isDesign(design)) {
        const t::ShowTbClick& c = t::kShowTbClicks[design];
        std::string click = t::kShowTbOpening[c.opening];
        if (c.hiding)
            click += t::kShowTbHiding[c.hiding];
        if (s.AddGallery)
            click += std::string(t::kShowTbGallery[c.galleryPrev]) + t::kShowTbGallery[c.galleryNext];
        click += t::kCloseClickTail;
        put(b, "onclick", click);
    }
    buttons.append(b);
}

void buildStereoButtons(QJsonArray& buttons, int design)
{
    QJsonObject pair[2];
    const char* const ids[2] = {"leftStereoButton", "rightStereoButton"};
    for (int i = 0; i < 2; ++i) {
        QJsonObject& b = pair[i];
        b.insert(QStringLiteral("id"), QLatin1String(ids[i]));
        b.insert(QStringLiteral("align"), i == 0 ? QStringLiteral("leftbottom") : QStringLiteral("bottom"));
        b.insert(QStringLiteral("xoff"), i == 0 ? 8 : 22);
        b.insert(QStringLiteral("yoff"), 8);
        putSize(b, 28, 28);
        b.insert(QStringLiteral("visible"), false);
        put(b, "onclick", t::kStereoClick);
        put(b, "style", t::kStereoStyle);
        put(b, "stylehover", t::kStereoStyleHover);
        if (design == 4) {
            put(b, "style", t::kStereoDesign4Style);
            put(b, "stylehover", t::kStereoDesign4StyleHover);
            put(b, "styleactive", t::kStereoDesign4StyleActive);
            put(b, "skin", t::kStereoDesign4Skin);
            put(b, "skinactive", t::kStereoDesign4SkinActive);
            put(b, "skinhover", t::kStereoDesign4SkinHover);
        } else if (isDesign(design)) {
            put(b, "skin", t::kStereoSkin);
            put(b, "skinhover", t::kStereoSkinHover);
            put(b, "skinactive", t::kStereoSkinActive);
        }
    }
    buttons.append(pair[0]);
    buttons.append(pair[1]);
}

void buildGalleryArrows(QJsonArray& buttons, int design)
{
    const bool shown = entryState().settings.ShowToolbar;
    QJsonObject pair[2];
    for (int i = 0; i < 2; ++i) {
        const bool next = i == 1;
        // The next arrow draws the other cell; the background cell stays.
        const auto skin = [next](const char* prevSkin) {
            return next ? replaced(prevSkin, t::kArrowPrevCell, t::kArrowNextCell) : std::string(prevSkin);
        };
        QJsonObject& b = pair[i];
        b.insert(QStringLiteral("id"), next ? QStringLiteral("galleryBtnNext") : QStringLiteral("galleryBtnPrev"));
        b.insert(QStringLiteral("align"), next ? QStringLiteral("right") : QStringLiteral("left"));
        b.insert(QStringLiteral("xoff"), shown ? 8 : -40);
        b.insert(QStringLiteral("yoff"), -24);
        putSize(b, 28, 28);
        b.insert(QStringLiteral("visible"), false);
        put(b, "onclick", next ? t::kArrowNextClick : t::kArrowPrevClick);
        put(b, "oninit", t::kArrowInit);
        switch (design) {
        case 0:
            put(b, "skin", skin(t::kArrowSkin));
            put(b, "skinhover", skin(t::kArrowSkinHover));
            put(b, "skinactive", skin(t::kArrowSkinActive));
            b.insert(QStringLiteral("xoff"), 8);
            put(b, "oninit", shown ? t::kArrowDesign0InitShown : t::kArrowInitHidden);
            put(b, "style", (next ? t::kArrowDesign0NextStyle : t::kArrowDesign0PrevStyle)[shown ? 0 : 1]);
            break;
        case 1:
            put(b, "skin", skin(t::kArrowDesign1Skin));
            put(b, "skinactive", skin(t::kArrowDesign1SkinActive));
            put(b, "style", t::kArrowDesign1Style);
            put(b, "stylehover", t::kArrowDesign1StyleHover);
            put(b, "styleactive", t::kArrowDesign1StyleActive);
            break;
        case 4:
            put(b, "style", t::kArrowDesign4Style);
            put(b, "stylehover", t::kArrowDesign4StyleHover);
            put(b, "styleactive", t::kArrowDesign4StyleActive);
            put(b, "skin", skin(t::kArrowDesign4Skin));
            put(b, "skinactive", skin(t::kArrowDesign4SkinActive));
            break;
        case 7:
            put(b, "skin", skin(t::kArrowSkin));
            put(b, "skinhover", skin(t::kArrowSkinHover));
            put(b, "skinactive", skin(t::kArrowSkinActive));
            put(b, "style", t::kFadeStyle);
            break;
        case 2:
        case 3:
        case 5:
        case 6:
            put(b, "skin", skin(t::kArrowSkin));
            put(b, "skinhover", skin(t::kArrowSkinHover));
            put(b, "skinactive", skin(t::kArrowSkinActiveLifted));
            put(b, "style", t::kFadeStyle);
            break;
        default:
            break;
        }
        if (design >= 1 && design <= 7 && !shown)
            put(b, "oninit", t::kArrowInitHidden);
    }
    buttons.append(pair[0]);
    buttons.append(pair[1]);
}

void buildCloseButton(QJsonArray& buttons, int action, std::wstring url, std::wstring script)
{
    QJsonObject b;
    b.insert(QStringLiteral("id"), QStringLiteral("closeButton"));
    b.insert(QStringLiteral("align"), QStringLiteral("lefttop"));
    b.insert(QStringLiteral("xoff"), 8);
    b.insert(QStringLiteral("yoff"), 8);
    putSize(b, 24, 24);
    put(b, "skin", t::kCloseSkin);
    put(b, "style", t::kCloseStyle);
    put(b, "stylehover", t::kCloseStyleHover);
    put(b, "styleactive", t::kCloseStyleActive);
    switch (action) {
    case 0:
        put(b, "onclick", t::kCloseBackClick);
        put(b, "oninit", t::kCloseBackInit);
        break;
    case 1:
        put(b, "onclick", t::kCloseOpenHead + quotedScriptString(url) + t::kCloseOpenTail);
        break;
    case 2: {
        // The project's own script, run only by the click.
        std::string click = t::kCloseScriptHead;
        if (!script.empty())
            click.append(" ").append(scriptRunOnClick(script));
        click.append(t::kCloseScriptTail);
        put(b, "onclick", click);
        break;
    }
    default:
        break;
    }
    buttons.append(b);
}

} // namespace webtour
