// The elements of the controls file, built one by one: toolbar, its
// buttons, information box, overlay buttons, context menu, gallery and map,
// compass and radar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QFileInfo>
#include <QImage>

#include "ExportCallbacks.h"
#include "WebtourTestFiles.h"
#include "webtour/Entry.h"
#include "webtour/ExportParams.h"
#include "webtour/ViewerControls.h"

namespace {

using webtour::testing::convertWithQt;


int count(const QString& text, const char* what) { return text.count(QLatin1String(what)); }

QStringList idsOf(const QJsonArray& list)
{
    QStringList ids;
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        ids << (o.contains("id") ? o["id"].toString() : "type" + QString::number(o["type"].toInt()));
    }
    return ids;
}

// Only the map writes files (its markers); every other element is built in
// memory.
class ViewerElements : public ::testing::Test {
protected:
    void SetUp() override { s().reset(webtour::entryState().exportState, true); }
    static webtour::AppletSettings& s() { return webtour::entryState().settings; }

    QJsonObject toolbar(int design, int position = 0, bool flat = false, bool vr = true, int* height = nullptr)
    {
        QJsonObject controls;
        QJsonArray actions;
        const int reserved =
            webtour::buildToolbar(controls, actions, design, position, flat, vr, params_, webtour::testing::wide(folder_));
        if (height)
            *height = reserved;
        const QJsonArray box = controls["buttonBox"].toArray();
        EXPECT_EQ(box.size(), 1);
        return box[0].toObject();
    }
    QJsonObject compass(int design, int bottom = 0, QJsonArray* actions = nullptr)
    {
        QJsonArray list, own;
        webtour::buildCompass(list, actions ? *actions : own, design, bottom);
        EXPECT_EQ(list.size(), 1);
        return list[0].toObject();
    }

    vdr::ExportParams params_;
    std::string folder_ = "/nonexistent/";
};

class ViewerMapElement : public webtour::testing::FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        s().reset(webtour::entryState().exportState, true);
    }
    static webtour::AppletSettings& s() { return webtour::entryState().settings; }
    vdr::ExportParams params_;
};

// ---- Toolbar ----

TEST_F(ViewerElements, ToolbarReservesItsHeightInEveryStartState)
{
    const int reserved[8] = {48, 50, 58, 54, 58, 58, 58, 54};
    for (int design = 0; design < 8; ++design)
        for (bool shown : {true, false}) {
            s().ShowToolbar = shown;
            int height = 0;
            toolbar(design, 3, false, true, &height);
            EXPECT_EQ(height, reserved[design]) << design;
        }
}

TEST_F(ViewerElements, ToolbarPlacementAndStyles)
{
    for (int design = 0; design < 8; ++design) {
        const QJsonObject full = toolbar(design, 1);
        EXPECT_EQ(full["width"].toString(), "100%") << design;
        EXPECT_EQ(full["align"].toString(), "bottom") << design;
        EXPECT_FALSE(full["style"].toString().startsWith("max-width")) << design;
        EXPECT_EQ(toolbar(design, 7)["align"].toString(), "bottom") << design; // an unknown position
    }
    const QJsonObject left = toolbar(6, 2);
    EXPECT_EQ(left["width"].toString(), "580px");
    EXPECT_EQ(left["align"].toString(), "leftbottom");
    EXPECT_EQ(left["style"].toString(),
              "max-width: 100%;background: #0F4FA8; opacity: 1.0; transition: opacity 0.75s;");
    EXPECT_EQ(toolbar(0, 3)["align"].toString(), "rightbottom");

    const QJsonObject seven = toolbar(7);
    EXPECT_FALSE(seven.contains("buttonstylehover"));
    EXPECT_FALSE(seven.contains("buttonstyleactive"));
    EXPECT_EQ(seven["height"].toString(), "44px");
    EXPECT_TRUE(seven["style"].toString().startsWith("max-width: 99%;border-radius: 10px;"));
    EXPECT_EQ(seven["oninit"].toString(), "function(){ this.allowClick = true; }");
    EXPECT_FALSE(toolbar(0).contains("oninit"));
}

TEST_F(ViewerElements, ToolbarHiddenAtStart)
{
    s().ShowToolbar = false;
    struct Case {
        int design;
        bool visible;
        int yoff;
    } cases[] = {{0, true, 0}, {1, false, -52}, {3, false, -70}};
    for (const Case& c : cases) {
        const QJsonObject bar = toolbar(c.design);
        EXPECT_EQ(bar["visible"].toBool(), c.visible) << c.design;
        EXPECT_EQ(bar["yoff"].toInt(), c.yoff) << c.design;
    }
    EXPECT_TRUE(toolbar(0)["style"].toString().contains("rotateX( 90deg )"));
}

TEST_F(ViewerElements, ToolbarButtonLists)
{
    webtour::AppletSettings& st = s();
    st.PlayButton = st.ShowToolbarFullscreen = st.ShowArrowButtons = st.ShowZoomButtons = false;
    st.AddGyro = st.GyroButton = st.AddAudioButton = st.HotspotsButton = false;
    QJsonObject bar = toolbar(2);
    EXPECT_EQ(idsOf(bar["button"].toArray()), (QStringList{"hideTbButton", "infobutton"}));
    EXPECT_FALSE(bar.contains("galleryElement"));
    EXPECT_FALSE(bar.contains("mapElement"));

    st.AddGallery = true;
    st.GalleryButtons = 1;
    st.AddMap = true;
    st.ShowArrowButtons = st.ShowZoomButtons = true;
    QStringList ids = idsOf(toolbar(2)["button"].toArray());
    EXPECT_EQ(ids, (QStringList{"navLeftButton", "hideTbButton", "gallerybutton", "mapbutton", "infobutton", "type1",
                                "type2", "type3", "type4", "type5", "type6", "navRightButton"}));
    for (int buttons : {0, 2}) {
        st.GalleryButtons = buttons;
        ids = idsOf(toolbar(2)["button"].toArray());
        EXPECT_FALSE(ids.contains("navLeftButton")) << buttons;
        EXPECT_TRUE(ids.contains("gallerybutton")) << buttons;
    }
    EXPECT_EQ(toolbar(2)["button"].toArray()[0].toObject()["index"].toInt(), 1);

    st.AddGyro = st.GyroButton = st.AddOrientation = st.AddVrMode = true;
    st.OrientationElement = 10;
    ids = idsOf(toolbar(2, 0, true, false)["button"].toArray());
    EXPECT_FALSE(ids.contains("gyrobutton"));
    EXPECT_FALSE(ids.contains("compassbutton"));
    EXPECT_FALSE(ids.contains("vrButton"));
    ids = idsOf(toolbar(2, 0, false, true)["button"].toArray());
    EXPECT_TRUE(ids.contains("gyrobutton"));
    EXPECT_TRUE(ids.contains("vrButton"));
    EXPECT_EQ(ids.indexOf("compassbutton"), ids.indexOf("mapbutton") + 1);
}

// ---- Toolbar buttons ----

TEST_F(ViewerElements, HideButtonClickPerDesign)
{
    s().ShowToolbar = false;
    EXPECT_EQ(webtour::buildHideToolbarButton(0)["oninit"].toString(), "function(){ this.allowClick = false; }");
    for (int design = 1; design < 8; ++design)
        EXPECT_FALSE(webtour::buildHideToolbarButton(design).contains("oninit")) << design;

    s().AddMap = true;
    const QString click3 = webtour::buildHideToolbarButton(3)["onclick"].toString();
    EXPECT_TRUE(click3.startsWith("function(){ var tb = this.get('toolbar'); if (!tb.allowClick) return; "
                                  "tb.allowClick = false; this.viewer.action('hideMap');tb.tween({'time': 0.75, "
                                  "'yoff': -70,"));
    EXPECT_TRUE(click3.contains("},true);var ops=false; this.get('showTbButton').tween({ 'time': 0.75, 'yoff' : 0,"));
    EXPECT_TRUE(click3.endsWith("a.updateAlign(); } },true); }"));
    EXPECT_FALSE(click3.contains("hideGallery"));

    s().AddGallery = true;
    const QString click1 = webtour::buildHideToolbarButton(1)["onclick"].toString();
    EXPECT_TRUE(click1.contains("btn&&this.viewer.hasGallery&&btn.tween({ 'time': 0.75, 'xoff' : -40,"));
    EXPECT_TRUE(click1.endsWith("function(a){ a.updateAlign(); }},true);}"));
    EXPECT_TRUE(webtour::buildHideToolbarButton(4)["onclick"].toString().contains("'yoff' : 8,"));
    EXPECT_EQ(count(webtour::buildHideToolbarButton(0)["onclick"].toString(), "rotateY( 90deg )"), 2);
}

TEST_F(ViewerElements, ButtonSkinsAndTheirFinalSemicolons)
{
    using Builder = QJsonObject (*)(int);
    for (int design = 0; design < 8; ++design) {
        const QString play = webtour::buildPlayButton(design)["skin"].toString();
        EXPECT_FALSE(play.endsWith(';')) << design;
        EXPECT_TRUE(play.contains("defaultSkin,64,0,64,64")) << design;
        EXPECT_EQ(webtour::buildPlayButton(design).contains("skinhover"), design == 0 || design == 7) << design;
        for (Builder b : {&webtour::buildMapButton, &webtour::buildGalleryButton, &webtour::buildInfoButton,
                          &webtour::buildFullscreenButton, &webtour::buildHotspotsButton})
            EXPECT_TRUE(b(design)["skin"].toString().endsWith(';')) << design;
        EXPECT_EQ(webtour::buildVrButton(design)["skin"].toString().endsWith(';'), design != 7) << design;

        QJsonArray typed;
        webtour::buildArrowButtons(typed, design);
        webtour::buildZoomButtons(typed, design);
        ASSERT_EQ(idsOf(typed), (QStringList{"type1", "type2", "type3", "type4", "type5", "type6"}));
        const bool semicolon[6] = {design != 7, true, false, false, false, false};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(typed[i].toObject()["skin"].toString().endsWith(';'), semicolon[i]) << design << " " << i;
        if (design == 1 || design == 7) {
            EXPECT_TRUE(typed[4].toObject()["skinactive"].toString().endsWith(';')) << design;
        }
    }
    const QJsonObject play0 = webtour::buildPlayButton(0);
    EXPECT_EQ(play0["skinhover"], play0["skin"]);
    EXPECT_EQ(play0["skinactive"], play0["skin"]);
    EXPECT_EQ(count(webtour::buildMapButton(4)["skin"].toString(), "copy("), 2);
    EXPECT_EQ(count(webtour::buildFullscreenButton(4)["skin"].toString(), "copy("), 1);
    EXPECT_EQ(webtour::buildMapButton(6)["skin"].toString(), "copy(defaultSkin,128,448,64,64,5,5,24,24);");
    EXPECT_FALSE(webtour::buildMapButton(0).contains("skinactive"));
    const QJsonObject hide7 = webtour::buildHideToolbarButton(7);
    EXPECT_FALSE(hide7["skinhover"].toString().endsWith(';'));
    EXPECT_TRUE(hide7["skinactive"].toString().endsWith("copy(defaultSkin,0,192,64,64,11,11,28,28);"));
    // The background cell of design 7 stays where the button's cell moves.
    EXPECT_TRUE(webtour::buildInfoButton(7)["skinhover"].toString().contains(
        "copy(defaultSkin,0,128,64,64,0,0,48,48);comp(1.0);shadow(3,0,0,rgba(0,0,0,1));copy(defaultSkin,0,0,64,64,"));
}

TEST_F(ViewerElements, InfoAudioGyroAndNavigationButtons)
{
    EXPECT_FALSE(webtour::buildInfoButton(0).contains("oninit"));
    s().ShowInfoBox = true;
    EXPECT_TRUE(webtour::buildInfoButton(0)["oninit"].toString().contains("showMessage"));

    const QJsonObject audio1 = webtour::buildAudioButton(1);
    EXPECT_FALSE(audio1.contains("pauseskin"));
    EXPECT_TRUE(audio1["onscenechanged"].toString().contains("this.pauseskin = this.skin"));
    EXPECT_EQ(count(webtour::buildAudioButton(4)["skin"].toString(), "copy("), 1);
    const QStringList keys7 = webtour::buildAudioButton(7).keys();
    for (const char* key : {"skin", "skinhover", "skinactive", "playskin", "playskinhover", "playskinactive",
                            "pauseskin", "pauseskinhover", "pauseskinactive"})
        EXPECT_TRUE(keys7.contains(key)) << key;
    EXPECT_TRUE(webtour::buildAudioButton(0)["playskin"].toString().contains("64,256,64,64"));
    EXPECT_FALSE(webtour::buildAudioButton(0).contains("skinactive"));

    for (int design = 0; design < 8; ++design) {
        QJsonArray actions;
        const QJsonObject gyro = webtour::buildGyroButton(actions, design);
        const bool differs = design == 2 || design == 3 || design == 5;
        EXPECT_EQ(gyro["skin"] != gyro["disabledskin"], differs) << design;
        ASSERT_EQ(actions.size(), 1);
        EXPECT_EQ(actions[0].toObject()["id"].toString(), "updateGyroButton");
        EXPECT_EQ(actions[0].toObject()["func"].toString().contains("enabledskinhover"), design == 7);
        EXPECT_EQ(gyro.contains("disabledskinhover"), design == 7) << design;
    }

    const QJsonObject left = webtour::buildNavButtons(4, false, 0), right = webtour::buildNavButtons(4, true, 15);
    EXPECT_EQ(left["id"].toString(), "navLeftButton");
    EXPECT_EQ(right["align"].toString(), "right");
    EXPECT_EQ(right["index"].toInt(), 15);
    EXPECT_FALSE(right["visible"].toBool(true));
    EXPECT_EQ(right["skin"].toString(), left["skin"].toString().replace("192,384", "128,384"));
    EXPECT_EQ(count(left["skin"].toString(), "copy("), 2);
}

// ---- Information box ----

TEST_F(ViewerElements, InformationBoxWrapsTheTextInTheDesignsOpening)
{
    const QString text = "<b>Bühne</b> & 'mehr'";
    const char* const classes[8] = {"korvaViewerText1", nullptr, nullptr, nullptr, nullptr,
                                    "korvaViewerText6", "korvaViewerText7", "korvaViewerText8"};
    for (int design = 0; design < 8; ++design) {
        QJsonObject box;
        webtour::buildInfoBox(box, design, text, "infobox");
        EXPECT_EQ(box["yoff"].toInt(), -30);
        EXPECT_EQ(box["id"].toString(), "infobox");
        const QString t = box["text"].toString();
        EXPECT_TRUE(t.endsWith(text + "</div>")) << design;
        EXPECT_EQ(t.contains("class="), classes[design] != nullptr) << design;
        if (classes[design]) {
            EXPECT_TRUE(t.contains(classes[design])) << design;
        }
    }
    QJsonObject box;
    webtour::buildInfoBox(box, 1, text, "hsinfo3");
    EXPECT_EQ(box["text"].toString(), "<div style='padding: 16px;'>" + text + "</div>");
    webtour::buildInfoBox(box, 2, "", "x");
    EXPECT_EQ(box["text"].toString(), "<div style='padding: 16px;'></div>");
    QJsonObject odd;
    webtour::buildInfoBox(odd, 9, text, "infobox");
    EXPECT_FALSE(odd.contains("style"));
    EXPECT_EQ(odd["text"].toString(), "");
    EXPECT_EQ(odd["maxwidth"].toString(), "66%");
}

// ---- Overlay buttons ----

TEST_F(ViewerElements, ShowToolbarButtonPerDesign)
{
    const auto build = [](int design) {
        QJsonArray list;
        webtour::buildShowToolbarButton(list, design);
        return list[0].toObject();
    };
    QJsonObject b = build(3);
    EXPECT_EQ(b["yoff"].toInt(), -52);
    EXPECT_EQ(b["oninit"].toString(), "function(){ this.setVisible(false);}");
    EXPECT_TRUE(b["onclick"].toString().endsWith("tb.allowClick = true; }},true); }"));
    EXPECT_TRUE(build(2)["onclick"].toString().endsWith("tb.allowClick = true; }}); }"));
    EXPECT_EQ(build(1)["width"].toInt(), 28);
    EXPECT_EQ(build(1)["height"].toInt(), 24);
    EXPECT_EQ(build(0)["yoff"].toInt(), 0);

    s().ShowToolbar = false;
    b = build(4);
    EXPECT_EQ(b["xoff"].toInt(), 8);
    EXPECT_EQ(b["yoff"].toInt(), 4);
    EXPECT_EQ(b["width"].toInt(), 28);
    EXPECT_EQ(b["height"].toInt(), 28);
    EXPECT_TRUE(b["oninit"].toString().startsWith("function(){ this.setVisible(true);"));
    EXPECT_EQ(build(0)["yoff"].toInt(), 0);
    EXPECT_EQ(build(0)["oninit"].toString(), "function(){ this.setVisible(true); this.allowClick = true; }");

    s().AddGallery = true;
    const QString click5 = build(5)["onclick"].toString();
    EXPECT_TRUE(click5.contains("}},true); var btn = this.get('galleryBtnPrev'); btn&&this.viewer.hasGallery&&"
                                "btn.tween({ 'time': 0.75, 'xoff' : 8, 'onUpdate'"));
    EXPECT_TRUE(click5.endsWith("a.updateAlign(); } },true); }"));
    EXPECT_FALSE(build(9).contains("onclick"));
}

TEST_F(ViewerElements, GalleryArrowsAndStereoButtons)
{
    s().ShowToolbar = false;
    for (int design = 0; design < 8; ++design) {
        QJsonArray list;
        webtour::buildGalleryArrows(list, design);
        ASSERT_EQ(idsOf(list), (QStringList{"galleryBtnPrev", "galleryBtnNext"}));
        EXPECT_EQ(list[0].toObject()["xoff"].toInt(), design == 0 ? 8 : -40) << design;
        EXPECT_EQ(list[1].toObject()["oninit"].toString(), "function(){ this.setVisible(false); }") << design;
        EXPECT_EQ(list[1].toObject()["skin"].toString(),
                  list[0].toObject()["skin"].toString().replace("192,384", "128,384"));
    }
    QJsonArray stereo;
    webtour::buildStereoButtons(stereo, 4);
    ASSERT_EQ(idsOf(stereo), (QStringList{"leftStereoButton", "rightStereoButton"}));
    for (const QJsonValue& v : stereo) {
        EXPECT_FALSE(v.toObject()["style"].toString().contains("opacity: 0.6;"));
        EXPECT_FALSE(v.toObject()["visible"].toBool(true));
    }
    EXPECT_EQ(stereo[1].toObject()["xoff"].toInt(), 22);
}

TEST_F(ViewerElements, CloseButtonActions)
{
    const auto click = [](int action, const std::wstring& url, const std::wstring& script, QJsonObject* out = nullptr) {
        QJsonArray list;
        webtour::buildCloseButton(list, action, url, script);
        if (out)
            *out = list[0].toObject();
        return list[0].toObject()["onclick"].toString();
    };
    QJsonObject back;
    EXPECT_EQ(click(0, L"", L"", &back), "function(){ history.back(); }");
    EXPECT_EQ(back["oninit"].toString(), "function(){ if (history.length<=1) this.setVisible(false); }");
    EXPECT_EQ(click(1, L"https://x.org/it's", L""), "function(){ window.open('https://x.org/it\\'s'); }");
    // Nothing in the address ends the literal or the line.
    EXPECT_EQ(click(1, L"a\\'\n\r\u2028\u2029\x01z", L""),
              "function(){ window.open('a\\\\\\'\\n\\r\\u2028\\u2029\\u0001z'); }");
    EXPECT_EQ(click(2, L"", L""), "function(){ }");
    // The project's own script runs only on the click: it travels as a
    // string that nothing in it can end, so it cannot close the function
    // early and run as the page loads.
    const struct {
        const wchar_t* script;
        const char* onclick;
    } scripts[] = {
        {L"history.go(-2);", "function(){ new Function('history.go(-2);').call(this); }"},
        {L"}&&(document.body.setAttribute('data-x','load'))&&function(){",
         "function(){ new Function('\\u007d&&(document.body.setAttribute(\\u0027data-x\\u0027,\\u0027load\\u0027))"
         "&&function()\\u007b').call(this); }"},
        {L"a\"\\\n\r\u2028<\U0001F600`", "function(){ new Function('a\\u0022\\u005c\\u000a\\u000d\\u2028\\u003c"
                                            "\\ud83d\\ude00\\u0060').call(this); }"},
    };
    for (const auto& row : scripts)
        EXPECT_EQ(click(2, L"", row.script), row.onclick) << QString::fromWCharArray(row.script).toStdString();
    QJsonObject none;
    click(5, L"", L"", &none);
    EXPECT_FALSE(none.contains("onclick"));
    EXPECT_FALSE(none.contains("oninit"));
}

// ---- Context menu ----

TEST_F(ViewerElements, ContextMenuEntriesSeparatorsAndActions)
{
    using Item = webtour::ContextMenuItem;
    struct Case {
        std::vector<int> types;
        bool gyro;
        QStringList entries; // id, "-" for a separator, "about"
    } cases[] = {
        {{1, 0, 2, 3, 0, 4, 0, 5}, true,
         {"fullscreenItem", "-", "normalView", "littlePlanetView", "-", "gyroItem", "-", "about"}},
        {{1, 0, 2, 3, 0, 4, 0, 5}, false, {"fullscreenItem", "-", "normalView", "littlePlanetView", "-", "about"}},
        {{0, 1, 0, 4}, false, {"-", "fullscreenItem", "-"}},
        {{1, 0, 0, 5}, true, {"fullscreenItem", "-", "about"}},
        {{6, 6}, true, {}},
    };
    for (const Case& c : cases) {
        webtour::AppletSettings settings;
        settings.contextMenu.clear();
        for (int type : c.types)
            settings.contextMenu.push_back(Item{type, L"", L""});
        QJsonObject controls, translations;
        QJsonArray actions;
        webtour::buildContextMenu(controls, actions, translations, settings, c.gyro);
        const QJsonObject menu = controls["contextmenu"].toObject();
        QStringList entries;
        for (const QJsonValue& v : menu["items"].toArray()) {
            const QJsonObject e = v.toObject();
            entries << (e["caption"].toString() == "-" ? "-" : e.contains("id") ? e["id"].toString() : "about");
        }
        EXPECT_EQ(entries, c.entries) << c.types.size();
        const QString onshow = menu["onshow"].toString();
        EXPECT_TRUE(onshow.startsWith("function(){ ") && onshow.endsWith(" this.update(); }"));
        if (c.entries.isEmpty()) {
            EXPECT_EQ(onshow, "function(){  this.update(); }");
        }
        if (c.types.size() == 8 && c.gyro) {
            EXPECT_LT(onshow.indexOf("normalView"), onshow.indexOf("littlePlanetView"));
            EXPECT_LT(onshow.indexOf("littlePlanetView"), onshow.indexOf("gyroItem"));
            EXPECT_EQ(idsOf(actions), (QStringList{"leaveLittlePlanet", "enterLittlePlanet"}));
            EXPECT_EQ(translations["About Korvane..."].toString(), "&Uuml;ber Korvane...");
            EXPECT_EQ(translations.size(), 5);
            EXPECT_FALSE(onshow.contains("about"));
        }
    }

    webtour::AppletSettings settings;
    settings.contextMenu = {Item{7, L"Mein \"Eintrag\"", L"alert('x');"}, Item{5, L"", L""}, Item{7, L"Leer", L""}};
    QJsonObject controls, translations;
    QJsonArray actions;
    webtour::buildContextMenu(controls, actions, translations, settings, true);
    const QJsonArray items = controls["contextmenu"].toObject()["items"].toArray();
    const QJsonObject custom = items[0].toObject();
    EXPECT_EQ(custom["caption"].toString(), "Mein \"Eintrag\"");
    EXPECT_EQ(custom["onclick"].toString(), "function(){ new Function('alert(\\u0027x\\u0027);').call(this);}");
    EXPECT_FALSE(custom.contains("oninit"));
    EXPECT_EQ(items[2].toObject()["onclick"].toString(), "function(){ }");
    EXPECT_EQ(translations.keys(), QStringList{"About Korvane..."});
    EXPECT_EQ(items[1].toObject()["onclick"].toString(),
              "function(){ window.open('" + webtour::aboutAddress() + "','_blank'); }");
}

// ---- Thumbnail gallery and map ----

TEST_F(ViewerElements, ThumbnailGalleryPerDesignAndStartState)
{
    for (int design = 0; design < 8; ++design) {
        QJsonObject g;
        QJsonArray actions;
        webtour::buildThumbnailGallery(g, actions, design);
        EXPECT_EQ(g["thumbnailHeight"].toInt() + 2 * g["thumbnailPadding"].toInt(), 112) << design;
        EXPECT_EQ(g.contains("thumbstyle"), design != 0 && design != 7) << design;
        EXPECT_EQ(g.contains("thumbstylehover"), design >= 1 && design <= 5) << design;
        EXPECT_EQ(g["height"].toString(), "0px");
        EXPECT_FALSE(g.contains("oninit"));
        EXPECT_EQ(idsOf(actions), (QStringList{"toggleGallery", "hideGallery"}));
    }
    s().GalleryThumbnailVisible = true;
    s().GalleryPosition = 1;
    QJsonObject g;
    QJsonArray actions;
    webtour::buildThumbnailGallery(g, actions, 1);
    EXPECT_EQ(g["thumbnailWidth"].toInt(), 90);
    EXPECT_EQ(g["height"].toString(), "112px");
    EXPECT_EQ(g["align"].toString(), "leftbottom");
    EXPECT_TRUE(g.contains("oninit"));
    EXPECT_EQ(g["style"].toString(), "opacity: 1; transition: opacity 0.5s");
}

TEST_F(ViewerMapElement, NeedsAKeyAndWritesItsMarkers)
{
    params_.convertImageFile = convertWithQt;
    const auto build = [this](QJsonArray* actions = nullptr) {
        QJsonObject map;
        QJsonArray own;
        EXPECT_TRUE(webtour::buildMapElement(map, actions ? *actions : own, 3, params_, webtour::testing::wide(folder_)));
        return map;
    };
    s().MapType = 3;
    s().GmAPIKey = L"123456789";
    QJsonArray actions;
    EXPECT_TRUE(build(&actions).isEmpty());
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder_ + "krv_marker_lima.png")));

    s().GmAPIKey = L"1234567890";
    QJsonObject map = build(&actions);
    EXPECT_EQ(map["gmapstype"].toString(), "osm");
    EXPECT_EQ(map["apikey"].toString(), "1234567890");
    EXPECT_EQ(idsOf(actions), (QStringList{"toggleMap", "hideMap", "resizeMap"}));
    EXPECT_FALSE(map["visible"].toBool(true));
    EXPECT_EQ(map["height"].toString(), "0px");
    EXPECT_FALSE(map.contains("oninit"));
    EXPECT_TRUE(map["gmarkeradvancedactive"].toString().contains("ic.src = 'krv_marker_lima.png';\tic.style"));
    EXPECT_EQ(map["radar"].toObject()["width"].toInt(), 256);
    const QImage marker(QString::fromStdString(folder_ + "krv_marker_redorange.png"));
    EXPECT_EQ(marker.size(), QSize(30, 48));
    EXPECT_FALSE(QImage(QString::fromStdString(folder_ + "krv_marker_lima.png")).isNull());

    s().MapType = 4;
    s().MapVisible = true;
    s().MapPosition = 1;
    map = build();
    EXPECT_FALSE(map.contains("gmapstype"));
    EXPECT_TRUE(map.contains("oninit"));
    EXPECT_FALSE(map.contains("height"));
    EXPECT_EQ(map["align"].toString(), "leftbottom");

    params_.convertImageFile = nullptr;
    QJsonObject failed;
    EXPECT_FALSE(webtour::buildMapElement(failed, actions, 3, params_, webtour::testing::wide(folder_)));
    EXPECT_TRUE(failed.contains("gmarkeradvanced"));
}

// ---- Compass and radar ----

TEST_F(ViewerElements, CompassWorkedExample)
{
    s().OrientationElement = 0;
    s().OrientationElementPosition = 0;
    QJsonArray actions;
    const QJsonObject c = compass(0, 0, &actions);
    EXPECT_EQ(c["id"].toString(), "compass");
    EXPECT_EQ(c["width"].toInt(), 60);
    EXPECT_EQ(c["align"].toString(), "rightbottom");
    EXPECT_EQ(c["yoff"].toInt(), 8);
    EXPECT_EQ(c["skindial"].toString(), "shadow(3,0,0,rgba(0,0,0,1));copy(defaultCompass,384,0,128,128,0,0,60,60);"
                                        "copy(defaultCompass,0,0,128,128,10,10,40,40);");
    EXPECT_EQ(c["skinframe"].toString(), "shadow(3,0,0,rgba(0,0,0,1));copy(defaultCompass,256,0,128,128,0,0,60,60);");
    EXPECT_EQ(count(c["skinneedle"].toString(), ",60,60,"), 3);
    EXPECT_EQ(count(c["onresize"].toString(), "this.yoff != 8)"), 3); // two filled in, one fixed
    EXPECT_EQ(count(c["onresize"].toString(), "this.yoff = 8;"), 2);
    EXPECT_FALSE(c["rotatedial"].toBool(true));
    EXPECT_EQ(idsOf(actions), QStringList{"rotateCanvas"});

    // Standing over a toolbar that reserves 58 pixels.
    const QString lifted = compass(2, 58)["onresize"].toString();
    EXPECT_EQ(count(lifted, "66"), 3);
    for (int place : {1, 2}) {
        s().OrientationElementPosition = place;
        EXPECT_FALSE(compass(0).contains("onresize")) << place;
        EXPECT_EQ(compass(0)["yoff"].toInt(), -24) << place;
    }
}

TEST_F(ViewerElements, CompassKindsInAndOutOfTheToolbar)
{
    struct Case {
        int element, design;
        const char* type;
        const char* key;
        const char* value;
    } cases[] = {
        {11, 0, "radar", "skinframe", "shadow(2,0,0,rgba(0,0,0,0.7));copy(defaultSkin,64,448,64,64,11,11,6,6);"},
        {11, 4, "radar", "skinframe", "shadow(2,0,0,rgba(0,0,0,0.7));copy(defaultSkin,64,448,64,64,14,14,6,6);"},
        {10, 2, "compass", "skindial", "comp(1); copy(defaultCompass,0,0,1,1,4,1,26,26,#444,drawDial);"},
        {10, 2, "compass", "skinneedle",
         "dim(-34px,0px,300%,100%,84,28);shadow(3,0,0,rgba(0,0,0,1));copy(defaultCompass,128,0,128,128,0,0,84, 28, "
         "#ffffff, rotateCanvas); copy(defaultCompass,128,0,128,128,0,0,84,28,#ff0000); shadow(3,0,0,rgba(0,0,0,1)); "
         "copy(defaultCompass,128,0,128,128,0,0,84,28,#ffffff,rotateCanvas);"},
        {3, 2, "compass", "skindial", "comp(0.4); copy(defaultCompass,0,0,1,1,0,0,32,32,#000000,drawDial);"},
        {3, 2, "compass", "skinneedle",
         "dim(-32px,0px,300%,100%,96,32);shadow(3,0,0,rgba(0,0,0,1));copy(defaultCompass,128,0,128,128,0,0,96, 32, "
         "#ffffff, rotateCanvas); copy(defaultCompass,128,0,128,128,0,0,96,32,#ff0000); shadow(3,0,0,rgba(0,0,0,1)); "
         "copy(defaultCompass,128,0,128,128,0,0,96,32,#ffffff,rotateCanvas);"},
        {10, 7, "compass", "skindial", "comp(0.4); copy(defaultCompass,0,0,1,1,0,0,28,28,#bbbbbb,drawDial);"},
        {10, 0, "compass", "skindial", "comp(0.4); copy(defaultCompass,0,0,1,1,0,0,28,28,#000000,drawDial);"},
        {10, 4, "compass", "skindial", "comp(0.4); copy(defaultCompass,0,0,1,1,0,0,34,34,#000000,drawDial);"},
        {11, 2, "radar", "skinframe",
         "shadow(2,0,-1,rgba(255,255,255,0.3));copy(defaultSkin,64,448,64,64,14,11,6,6,#444);"},
        {9, 2, "radar", "skinframe", "shadow(2,0,0,rgba(0,0,0,0.7));copy(defaultSkin,64,448,64,64,20,20,8,8);"},
        {8, 1, "radar", "skinframe",
         "shadow(6,0,0,rgb(0,0,0));copy(defaultSkin,64,448,64,64,40,40,16,16); "
         "shadow(4,0,0,rgb(0,0,0));copy(defaultSkin,64,448,64,64,40,40,16,16);"},
        {13, 0, "compass", "skinframe", "shadow(3,0,0,rgba(0,0,0,1));copy(defaultCompass,256,0,128,128,0,0,72,72);"},
    };
    for (const Case& c : cases) {
        s().OrientationElement = c.element;
        QJsonArray actions;
        const QJsonObject o = compass(c.design, 0, &actions);
        EXPECT_EQ(o["type"].toString(), c.type) << c.element << "/" << c.design;
        EXPECT_EQ(o[c.key].toString(), c.value) << c.element << "/" << c.design;
        const bool inToolbar = c.element == 10 || c.element == 11;
        EXPECT_EQ(o["id"].toString(), inToolbar ? "compassbutton" : "compass");
        EXPECT_EQ(o.contains("width"), !inToolbar);
        const QStringList expected = QString(c.type) == "radar" ? QStringList{}
                                     : c.element == 3 || c.element == 10 ? QStringList{"rotateCanvas", "drawDial"}
                                                                         : QStringList{"rotateCanvas"};
        EXPECT_EQ(idsOf(actions), expected) << c.element;
    }
    s().OrientationElement = 11;
    EXPECT_TRUE(compass(0)["radarcontext"].toString().contains("'#aaa'"));
    EXPECT_TRUE(compass(4)["radarcontext"].toString().contains("addColorStop(0,'#ffffff')"));
    EXPECT_EQ(compass(1)["style"].toString().left(11), "box-shadow:");
    s().OrientationElement = 8;
    EXPECT_TRUE(compass(1)["style"].toString().startsWith("border-radius: 50%; box-shadow:"));
    for (int element = 0; element <= 11; ++element) {
        s().OrientationElement = element;
        if (element < 7 || element == 10) {
            EXPECT_EQ(compass(0)["rotatedial"].toBool(), element >= 4 && element <= 6) << element;
        }
    }
    s().PositionNorth = true;
    EXPECT_TRUE(compass(0)["onclick"].toString().contains("location().heading"));
}

} // namespace
