#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "image/BaseImage.h"
#include "io/HotspotEntry.h"
#include "platform/InstallationSecret.h"
#include "support/FolderSnapshot.h"
#include "ui/Prompt.h"
#include "WebtourTestFiles.h"
#include "webtour/Entry.h"
#include "webtour/ExportFiles.h"
#include "webtour/Text.h"
#include "webtour/ViewerParams.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace viewerparamstest {

namespace {

using namespace webtour;
using namespace webtour::testing;


constexpr char kPrefix[] = "KorvaneViewerParams = ";

// Whether node compiles every file as a script (one process for all of
// them); without node there is nothing to ask.
::testing::AssertionResult compileAsScripts(const std::vector<std::string>& paths)
{
    std::string command = "node -e \"const vm = require('vm'), fs = require('fs'); "
                          "for (const f of process.argv.slice(1)) new vm.Script(fs.readFileSync(f, 'utf8'), "
                          "{filename: f});\"";
    for (const std::string& path : paths)
        command += " '" + path + "'";
    const int status = std::system((command + " 2>&1").c_str());
    if (status == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 127))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "node could not compile one of the files";
}

// The tile callback's view of one call.
struct TileCall {
    int calls = 0;
    void* image = nullptr;
    int32_t imageKind = 0;
    std::wstring folder, name, nodeId;
    QJsonObject panorama; // as handed in
    int32_t width = 0, height = 0, viewMode = 0, quality = 0, projectFlag = 0;
    double hfov = 0, minTilt = 0, maxTilt = 0;
    int32_t result = 1;
};
TileCall& tileCall()
{
    static TileCall call;
    return call;
}

QJsonObject tileDescription()
{
    QJsonObject front;
    front.insert("src", "tour_tiles/tour_t_1f_%y_%x.jpg");
    QJsonObject level;
    level.insert("width", 2546);
    level.insert("height", 2546);
    level.insert("tilesize", 637);
    level.insert("front", front);
    QJsonObject preview;
    preview.insert("src", "tour_tiles/tour_preview.jpg");
    QJsonObject image;
    image.insert("projection", "cubic");
    image.insert("multilevel", false);
    image.insert("baseindex", 1);
    image.insert("bitmap", QJsonArray{level});
    image.insert("preview", preview);
    return image;
}

// Records its arguments, writes a thumbnail into the tile folder and
// stores the description, as the program's tiled export does.
int32_t recordTiles(void* image, int32_t imageKind, const std::wstring& folder, const std::wstring& name,
                    const std::wstring& nodeId, QJsonObject& panorama, int32_t width, int32_t height,
                    int32_t viewMode, int32_t quality, double hfov, double minTilt, double maxTilt,
                    int32_t projectFlag, vdr::ColorManagement*, vdr::hdr::PostProcessTonemap*)
{
    TileCall& call = tileCall();
    ++call.calls;
    call.image = image;
    call.imageKind = imageKind;
    call.folder = folder;
    call.name = name;
    call.nodeId = nodeId;
    call.panorama = panorama;
    call.width = width;
    call.height = height;
    call.viewMode = viewMode;
    call.quality = quality;
    call.hfov = hfov;
    call.minTilt = minTilt;
    call.maxTilt = maxTilt;
    call.projectFlag = projectFlag;
    const std::string tiles = vdr::platform::toNativePath(folder + name + nodeId) + "_tiles";
    ::mkdir(tiles.c_str(), 0700);
    // A JPEG head with the program's mark, as every tile carries it.
    std::string code;
    for (uint8_t b : vdr::platform::tileMarkCode()) {
        code += "0123456789abcdef"[b >> 4];
        code += "0123456789abcdef"[b & 15];
    }
    const std::string mark = "Korvane 4.2.6 Studio Edition (code " + code + ")";
    std::string thumb = std::string("\xFF\xD8\xFF\xFE", 4) + char((mark.size() + 2) >> 8) +
                        char((mark.size() + 2) & 0xFF) + mark;
    thumb.resize(2048, 't');
    writeBytes(tiles + "/" + toUtf8(nodeId) + "_thumb.jpg", thumb);
    panorama.insert("image", tileDescription());
    return call.result;
}

std::vector<std::pair<std::wstring, std::wstring>>& conversions()
{
    static std::vector<std::pair<std::wstring, std::wstring>> list;
    return list;
}

int32_t recordConversion(const std::wstring& source, const std::wstring& target)
{
    conversions().emplace_back(source, target);
    writeBytes(vdr::platform::toNativePath(target), "converted");
    return 1;
}

void addLocation(vdr::PanoramaBase*, QJsonObject* json, bool position, bool heading)
{
    if (position) {
        json->insert("lat", 47.5);
        json->insert("lon", 8.25);
    }
    if (heading)
        json->insert("heading", 12.5);
}

class WebtourViewerParams : public FolderTest {
public: // the case tables set up through the fixture
    void SetUp() override
    {
        FolderTest::SetUp();
        out_ = folder_ + "out/";
        ASSERT_EQ(::mkdir(out_.c_str(), 0700), 0);
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(QString::fromStdString(folder_ + "pfeil.png"), "PNG"));
        ASSERT_TRUE(picture.save(QString::fromStdString(folder_ + "anim.png"), "PNG"));
        reset();
    }

    // A fresh library, record and hotspot list; the folder stays.
    void reset()
    {
        exportApplet(3, &params_, nullptr);
        exportApplet(5, &params_, nullptr);
        entryState() = EntryState{};
        tileCall() = TileCall{};
        conversions().clear();
        hotspots_.clear();
        params_ = vdr::ExportParams{};
        params_.image = &params_; // only handed on
        params_.imageKind = 1;
        params_.width = 8000;
        params_.height = 4000;
        params_.minPan = 0;
        params_.maxPan = 360;
        params_.minTilt = -90;
        params_.maxTilt = 90;
        params_.projectFlag = 1;
        params_.jpegQuality = 80 | (1 << 16);
        params_.exportTiles = recordTiles;
        params_.convertImageFile = recordConversion;
        params_.locationJson = addLocation;
        params_.hotspots = &hotspots_;
        StartView& view = entryState().view;
        view = StartView{10, -5, 70, 5, 140};
    }

    vdr::HotspotEntry& addHotspot(int32_t kind, const std::string& bitmap = "pfeil.png")
    {
        hotspots_.push_back(std::make_unique<vdr::HotspotEntry>());
        vdr::HotspotEntry& h = *hotspots_.back();
        h.kind = kind;
        if (!bitmap.empty())
            h.bitmapPath = bitmap[0] == ':' ? wide(bitmap) : wide(folder_ + bitmap);
        return h;
    }

    // The panorama of the golden files: every part of the file but the
    // information boxes.
    void goldenPanorama()
    {
        AppletSettings& s = entryState().settings;
        s.outputScale = 75;
        s.TBDesign = 3;
        s.Title = L"Tour <b>Nord</b>";
        s.TextColor = 0xffcc00;
        s.ShadowColor = 0x102030;
        s.ShortDescription = L"Kurz & gut";
        s.AutoPlay = true;
        s.Reference = false;
        s.PanRate = 3;
        s.TiltRate = 0.5;
        s.ZoomMode = 1;
        s.HideOnInactivity = true;
        s.AddVrMode = true;
        s.VrDisplayType = 1;
        s.AddOrientation = true;
        s.logoFileName = L"logo.png";
        s.LogoURL = L"https://example.org/";
        s.soundFileName = L"ton.mp3";
        entryState().view.minHfov = 5.5;

        vdr::HotspotEntry& link = addHotspot(6);
        link.anchorX = 10;
        link.anchorY = 20;
        link.transparency = 20;
        link.href = "https://example.org/a?b=1&c=\"x\"";
        link.target = "_blank";
        link.transitions = 3;
        link.x = 0.25;
        link.y = 0.25;
        link.title = "Nach Norden";
        vdr::HotspotEntry& polygon = addHotspot(5);
        polygon.points = &points_;
        vdr::HotspotEntry& embedded = addHotspot(6, ":/hotspots/arrow.png");
        embedded.embedded = 1;
        embedded.embeddedWidth = 0.125f;
        embedded.rotation = 30.0f;
        embedded.action = 1;
        embedded.hoverTransparency = 50;
        embedded.x = 0.5;
        embedded.y = 0.75;
        vdr::HotspotEntry& animation = addHotspot(14, "anim.png");
        animation.frameCount = 8;
        animation.frameWidth = 64;
        animation.frameHeight = 32;
        animation.duration = 1.5;
        animation.delay = 2;
        animation.iterations = 3;
        animation.action = 2;
        animation.transitions = 4;
        animation.x = 0.1;
        animation.y = 0.5;
        hotspots_.push_back(nullptr);
        vdr::HotspotEntry& flare = addHotspot(9, "");
        flare.x = 0.75;
        flare.y = 0.5;
    }

    ViewerParamsResult write(const std::wstring& paramsName = L"tour.json")
    {
        const bool json = paramsName.size() > 5 && paramsName.substr(paramsName.size() - 5) == L".json";
        entryState().settings.ExtensionJSON = json;
        const std::wstring controls = json ? L"tour_controls.json" : L"tour_controls.js";
        return writeViewerParams(wide(out_), wide(out_), L"", paramsName, controls, galleryFileName(json), params_);
    }

    // The viewer object of a parameter file of the ".json" form.
    QJsonObject viewerOf(const std::string& name = "tour.json")
    {
        const std::string text = readBytes(out_ + name);
        EXPECT_EQ(text.rfind(kPrefix, 0), 0u) << name;
        QJsonParseError error;
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(text.substr(sizeof kPrefix - 1)), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << name << ": " << error.errorString().toStdString();
        return document.object().value("korvaneViewer").toObject();
    }

    std::string out_;
    vdr::ExportParams params_;
    std::vector<std::unique_ptr<vdr::HotspotEntry>> hotspots_;
    vdr::NodeList points_; // an outline; the writer only asks whether there is one
};

TEST_F(WebtourViewerParams, BothFormsMatchTheirGoldenFiles)
{
    goldenPanorama();
    for (const char* name : {"tour.js", "tour.json"}) {
        conversions().clear();
        const ViewerParamsResult result = write(wide(name));
        EXPECT_EQ(result.result, 1) << name;
        EXPECT_TRUE(result.paramsWritten) << name;
        EXPECT_TRUE(result.namedFilesWritten) << name;
        const std::string extension = std::string(name).substr(4);
        EXPECT_EQ(readBytes(out_ + name),
                  readBytes(std::string(KORVANE_WEBTOUR_FIXTURES) + "params-golden" + extension))
            << name;
        // The bitmaps lie beside the file, a built-in one converted.
        EXPECT_EQ(readBytes(out_ + "pfeil.png"), readBytes(folder_ + "pfeil.png"));
        EXPECT_EQ(readBytes(out_ + "anim.png"), readBytes(folder_ + "anim.png"));
        ASSERT_EQ(conversions().size(), 1u);
        EXPECT_EQ(conversions()[0].first, L":/hotspots/arrow.png");
        EXPECT_EQ(conversions()[0].second, wide(out_ + "krv_arrow.png"));
        EXPECT_TRUE(exists(out_ + "krv_arrow.png"));
    }
    EXPECT_TRUE(exists(out_ + "tour_controls.js"));
    EXPECT_TRUE(exists(out_ + "tour_controls.json"));
    EXPECT_TRUE(compileAsScripts({out_ + "tour.js"}));
}

TEST_F(WebtourViewerParams, TheTileCallbackGetsTheExportAndTheViewSoFar)
{
    AppletSettings& s = entryState().settings;
    const struct {
        int32_t width, height, scale, outWidth, outHeight;
    } sizes[] = {{8000, 4000, 75, 6000, 3000}, {1001, 999, 33, 330, 330}, {999, 3, 50, 500, 2}, {7, 5, 100, 7, 5},
                 // 671089 x 50 is no float: its nearest, 33554448, rounds down.
                 {671089, 1, 50, 335544, 1}};
    for (const auto& c : sizes) {
        params_.width = c.width;
        params_.height = c.height;
        s.outputScale = c.scale;
        tileCall() = TileCall{};
        write();
        EXPECT_EQ(tileCall().calls, 1);
        EXPECT_EQ(tileCall().width, c.outWidth) << c.width << " at " << c.scale;
        EXPECT_EQ(tileCall().height, c.outHeight) << c.height << " at " << c.scale;
        EXPECT_EQ(entryState().exportState.width, c.width);
        EXPECT_EQ(entryState().exportState.height, c.height);
    }
    params_.minPan = 10;
    params_.maxPan = 400;
    params_.minTilt = -95;
    params_.maxTilt = 30;
    params_.projectFlag = 0;
    write(L"a.b.json");
    const TileCall& call = tileCall();
    EXPECT_EQ(call.image, &params_);
    EXPECT_EQ(call.imageKind, 1);
    EXPECT_EQ(call.folder, wide(out_));
    EXPECT_EQ(call.name, L"");
    EXPECT_EQ(call.nodeId, L"a.b");
    EXPECT_EQ(call.viewMode, 1);
    EXPECT_EQ(call.quality, 80 | (1 << 16));
    EXPECT_EQ(call.hfov, 390);
    EXPECT_EQ(call.minTilt, -95); // unclamped
    EXPECT_EQ(call.maxTilt, 30);
    EXPECT_EQ(call.projectFlag, 0);
    // The view is there before the tiles, whose preview reads its field.
    EXPECT_EQ(call.panorama.value("view").toObject().value("hfov").toDouble(), 70);
    EXPECT_FALSE(call.panorama.contains("camera"));
    EXPECT_EQ(viewerOf("a.b.json").value("node").toObject().value("id").toString(), "a.b");

    entryState().exportState.exportType = 1;
    write();
    EXPECT_EQ(tileCall().viewMode, 2);
    for (const auto& [name, id] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"tour.json", L"tour"}, {L"tour.longext", L"tour.longext"}, {L"noext", L"noext"}, {L".js", L""}})
        EXPECT_EQ(nodeIdOf(name), id);
}

TEST_F(WebtourViewerParams, WithoutTilesTheFileIsStillWrittenInFull)
{
    goldenPanorama();
    tileCall().result = 0;
    ViewerParamsResult result = write();
    EXPECT_EQ(result.result, 0);
    EXPECT_TRUE(result.paramsWritten);
    EXPECT_TRUE(viewerOf().value("node").toObject().contains("image"));

    params_.exportTiles = nullptr;
    result = write();
    EXPECT_EQ(result.result, 0);
    EXPECT_TRUE(result.paramsWritten);
    const QJsonObject node = viewerOf().value("node").toObject();
    EXPECT_FALSE(node.contains("image"));
    EXPECT_EQ(node.value("hotspot").toArray().size(), 3);
}

TEST_F(WebtourViewerParams, AFileThatCannotBeCreatedLeavesTheOthersInPlace)
{
    goldenPanorama();
    ASSERT_EQ(::mkdir((out_ + "tour.json").c_str(), 0700), 0); // no file can take its place
    const ViewerParamsResult result = write();
    EXPECT_EQ(result.result, 0);
    EXPECT_FALSE(result.paramsWritten);
    EXPECT_TRUE(exists(out_ + "tour_controls.json"));
    EXPECT_TRUE(exists(out_ + "pfeil.png"));
}

TEST_F(WebtourViewerParams, BitmapsThatCannotBeWrittenAreStillNamed)
{
    writeBytes(folder_ + "notes.png", "user=me\n");
    addHotspot(6, "notes.png");
    addHotspot(6, "missing.png");
    params_.convertImageFile = [](const std::wstring&, const std::wstring&) { return int32_t{0}; };
    addHotspot(0, ":/hotspots/arrow.png");
    ViewerParamsResult result = write();
    EXPECT_TRUE(result.paramsWritten);
    EXPECT_FALSE(result.namedFilesWritten);
    const QJsonArray spots = viewerOf().value("node").toObject().value("hotspot").toArray();
    ASSERT_EQ(spots.size(), 3);
    EXPECT_EQ(spots[0].toObject().value("bitmap").toString(), "notes.png");
    EXPECT_EQ(spots[1].toObject().value("bitmap").toString(), "missing.png");
    EXPECT_EQ(spots[2].toObject().value("bitmap").toString(), "krv_arrow.png");
    EXPECT_FALSE(exists(out_ + "notes.png"));

    hotspots_.erase(hotspots_.begin(), hotspots_.begin() + 2);
    params_.convertImageFile = nullptr;
    EXPECT_FALSE(write().namedFilesWritten);
    params_.convertImageFile = recordConversion;
    EXPECT_TRUE(write().namedFilesWritten);
}

TEST_F(WebtourViewerParams, TheDesignIsClampedAndStoredBack)
{
    const struct {
        int32_t design, clamped;
        const char* styleEnd;
    } cases[] = {{9, 7, "box-shadow: 0px 0px 8px 6px rgba(255,255,255,0.5);background: rgba(0,0,0,0.66);"},
                 {-1, 0, "box-shadow: 4px 4px 1px 0px rgba(0,0,0,0.33);background: rgba(0,0,0,0.66);"},
                 {5, 5, "#0e222b 63%,#102129 100%);"}};
    for (const auto& c : cases) {
        entryState().settings.TBDesign = c.design;
        write();
        EXPECT_EQ(entryState().settings.TBDesign, c.clamped) << c.design;
        const QString style = viewerOf().value("data").toObject().value("messageBoxStyle").toString();
        EXPECT_TRUE(style.endsWith(QString::fromUtf8(c.styleEnd))) << c.design << ": " << style.toStdString();
        EXPECT_TRUE(style.startsWith("min-width: 25%; text-shadow: none;"));
    }
    const std::vector<uint8_t> blob = entryState().settings.serialize(entryState().exportState);
    AppletSettings loaded;
    ExportState state;
    ASSERT_TRUE(loaded.load(blob.data(), state, true));
    EXPECT_EQ(loaded.TBDesign, 5);
}

// One case of the file's rules: what to change, and what the ".json" form's
// viewer object then holds.
struct RuleCase {
    const char* name;
    std::function<void(WebtourViewerParams&, AppletSettings&, vdr::ExportParams&)> setup;
    std::function<void(const QJsonObject& viewer)> check;
};

TEST_F(WebtourViewerParams, TheFilesRules)
{
    using T = WebtourViewerParams;
    using S = AppletSettings;
    using P = vdr::ExportParams;
    const auto node = [](const QJsonObject& viewer) { return viewer.value("node").toObject(); };
    const auto spot = [node](const QJsonObject& viewer, int i) {
        return node(viewer).value("hotspot").toArray().at(i).toObject();
    };
    const auto text = [](const QJsonObject& o, const char* key) { return o.value(key).toString().toStdString(); };
    const RuleCase cases[] = {
        {"global data with design 3, the information text local",
         [](T&, S& s, P&) {
             s.TBDesign = 3;
             s.InfoHTML = L"<p>Info</p>";
         },
         [&](const QJsonObject& v) {
             const QJsonObject global = v.value("data").toObject();
             EXPECT_EQ(text(global, "id"), "globalData");
             EXPECT_TRUE(global.value("messageBoxStyle").toString().endsWith("linear-gradient(#c0baab,#f4f0f2);"));
             EXPECT_FALSE(global.contains("infoTextBox"));
             const QJsonObject local = node(v).value("data").toObject();
             EXPECT_EQ(text(local, "id"), "localData");
             EXPECT_TRUE(local.value("infoTextBox").isObject());
         }},
        {"the information text global",
         [](T&, S& s, P&) {
             s.InfoHTML = L"<p>Info</p>";
             s.InfoGlobal = true;
         },
         [&](const QJsonObject& v) {
             EXPECT_TRUE(v.value("data").toObject().value("infoTextBox").isObject());
             EXPECT_FALSE(node(v).contains("data"));
         }},
        {"a flat image",
         [](T& t, S& s, P& p) {
             p.flatImage = 1;
             s.Reference = false;
             s.PanRate = 3;
             s.TiltRate = 50;
             vdr::HotspotEntry& h = t.addHotspot(6);
             h.x = 0.125;
             h.y = 0.5;
             h.embedded = 1;
             h.embeddedWidth = 0.25f;
             t.addHotspot(9, "").x = 0.5;
         },
         [&](const QJsonObject& v) {
             const QJsonObject view = node(v).value("view").toObject();
             EXPECT_EQ(view.size(), 1);
             EXPECT_EQ(text(view, "mode"), "fitInWindow");
             EXPECT_FALSE(node(v).contains("lensflare"));
             EXPECT_EQ(text(spot(v, 0), "position"), "0.1250,0.5000");
             EXPECT_EQ(text(spot(v, 0), "unit"), "norm");
             EXPECT_EQ(spot(v, 0).value("embeddedwidth").toDouble(), 0.25);
             const QJsonObject autoplay = node(v).value("autoplay").toObject();
             EXPECT_EQ(autoplay.value("x").toDouble(), 0.03);
             EXPECT_EQ(autoplay.value("y").toDouble(), 0.5);
             EXPECT_FALSE(autoplay.contains("pan"));
         }},
        {"the rates of the screen reference",
         [](T&, S& s, P&) {
             s.Reference = true;
             s.PanRate1 = 8;
             s.TiltRate1 = -2;
         },
         [&](const QJsonObject& v) {
             const QJsonObject autoplay = node(v).value("autoplay").toObject();
             EXPECT_EQ(autoplay.value("pan").toDouble(), 0.08);
             EXPECT_EQ(autoplay.value("tilt").toDouble(), -0.02);
             EXPECT_EQ(text(autoplay, "reference"), "screen");
             EXPECT_EQ(text(autoplay, "status"), "off");
         }},
        {"a cylinder's tilt",
         [](T& t, S&, P& p) {
             p.minTilt = -45;
             p.maxTilt = 45;
             p.projectFlag = 0;
             t.addHotspot(6).y = 0.25;
         },
         [&](const QJsonObject& v) { EXPECT_EQ(text(spot(v, 0), "position"), "0.0000,-26.5651"); }},
        {"an equirectangular tilt, of a hotspot and a lens flare",
         [](T& t, S&, P& p) {
             p.minTilt = -45;
             p.maxTilt = 45;
             for (int kind : {6, 13}) {
                 vdr::HotspotEntry& h = t.addHotspot(kind);
                 h.x = 0.5;
                 h.y = 0.25;
             }
         },
         [&](const QJsonObject& v) {
             EXPECT_EQ(text(spot(v, 0), "position"), "180.0000,-22.5000");
             const QJsonObject flare = node(v).value("lensflare").toArray().at(0).toObject();
             EXPECT_EQ(flare.value("tilt").toDouble(), -22.5);
             EXPECT_EQ(flare.value("pan").toDouble(), 180);
             EXPECT_EQ(flare.value("type").toInt(), 6);
         }},
        {"limits beyond the sphere",
         [](T& t, S&, P& p) {
             p.maxPan = 400;
             p.minTilt = -95;
             vdr::HotspotEntry& h = t.addHotspot(6);
             h.x = 0.5;
             h.y = 0.0;
         },
         [&](const QJsonObject& v) {
             const QJsonObject camera = node(v).value("camera").toObject();
             EXPECT_EQ(camera.value("maxpan").toDouble(), 360);
             EXPECT_EQ(camera.value("mintilt").toDouble(), -90);
             EXPECT_EQ(camera.value("maxtilt").toDouble(), 90);
             EXPECT_EQ(text(spot(v, 0), "position"), "200.0000,-90.0000");
         }},
        {"the usual zoom limits", [](T&, S&, P&) {},
         [&](const QJsonObject& v) {
             const QJsonObject camera = node(v).value("camera").toObject();
             EXPECT_FALSE(camera.contains("minhfov"));
             EXPECT_FALSE(camera.contains("maxhfov"));
         }},
        {"other zoom limits",
         [](T&, S&, P&) {
             entryState().view.minHfov = 5.5;
             entryState().view.maxHfov = 120;
         },
         [&](const QJsonObject& v) {
             const QJsonObject camera = node(v).value("camera").toObject();
             EXPECT_EQ(camera.value("minhfov").toDouble(), 5.5);
             EXPECT_EQ(camera.value("maxhfov").toDouble(), 120);
         }},
        {"opacity and anchors",
         [](T& t, S&, P&) {
             vdr::HotspotEntry& a = t.addHotspot(6);
             a.transparency = 20;
             a.anchorX = -1;
             a.anchorY = 5;
             vdr::HotspotEntry& b = t.addHotspot(6);
             b.transparency = 100;
             b.hoverTransparency = 75;
             b.anchorX = 0;
             b.anchorY = 0;
             vdr::HotspotEntry& c = t.addHotspot(14);
             c.embedded = 1;
             c.anchorX = 3;
             c.anchorY = 4;
         },
         [&](const QJsonObject& v) {
             EXPECT_EQ(text(spot(v, 0), "opacity"), "0.80;1.00");
             EXPECT_FALSE(spot(v, 0).contains("anchor"));
             EXPECT_EQ(text(spot(v, 0), "bitmapscale"), "1.0;1.1");
             EXPECT_EQ(text(spot(v, 1), "opacity"), "0.00;0.25");
             EXPECT_EQ(text(spot(v, 1), "anchor"), "0,0");
             EXPECT_FALSE(spot(v, 2).contains("anchor"));
             EXPECT_FALSE(spot(v, 2).contains("bitmapscale"));
             EXPECT_EQ(text(spot(v, 2), "bitmaptype"), "embedded");
         }},
        {"a built-in bitmap",
         [](T& t, S&, P&) { t.addHotspot(6, ":/hotspots/arrow.png"); },
         [&](const QJsonObject& v) { EXPECT_EQ(text(spot(v, 0), "bitmap"), "krv_arrow.png"); }},
        {"what is no bitmap hotspot",
         [](T& t, S&, P&) {
             t.addHotspot(6).points = &t.points_;
             t.addHotspot(6, "");
             t.addHotspot(7, "pfeil.png");
             t.addHotspot(15);
             t.addHotspot(14);
         },
         [&](const QJsonObject& v) {
             EXPECT_EQ(node(v).value("hotspot").toArray().size(), 1);
             EXPECT_EQ(node(v).value("lensflare").toArray().size(), 1);
             EXPECT_TRUE(node(v).value("hotspots").toObject().value("visible").toBool());
         }},
        {"a polygon counts towards the numbers of the boxes",
         [](T& t, S&, P&) {
             for (int i = 0; i < 3; ++i) {
                 vdr::HotspotEntry& h = t.addHotspot(i == 1 ? 5 : 6);
                 h.action = 1;
                 h.message = "Text " + std::to_string(i);
                 if (i == 1)
                     h.points = &t.points_;
             }
         },
         [&](const QJsonObject& v) {
             ASSERT_EQ(node(v).value("hotspot").toArray().size(), 2);
             for (int i : {0, 1}) {
                 const QJsonObject s = spot(v, i);
                 EXPECT_EQ(text(s, "href"), "javascript:");
                 EXPECT_EQ(text(s, "onclick"), "function(){ this.viewer.action('toggleMessage',this.hsinfo); }");
                 ASSERT_TRUE(s.value("hsinfo").isObject());
                 // The box's id shows the number (when the boxes are built).
                 const QJsonObject box = s.value("hsinfo").toObject();
                 if (box.contains("id")) {
                     EXPECT_EQ(text(box, "id"), i == 0 ? "hsinfo0" : "hsinfo2");
                 }
             }
         }},
        {"transitions and links",
         [](T& t, S&, P&) {
             for (int flags : {0, 1, 2, 3, 4, 5}) {
                 vdr::HotspotEntry& h = t.addHotspot(6);
                 h.transitions = flags;
                 h.href = "page" + std::to_string(flags) + ".html";
                 h.target = "_self";
             }
             t.addHotspot(6).action = 1; // no message: no box
             t.addHotspot(6).action = 2;
         },
         [&](const QJsonObject& v) {
             const char* transitions[] = {"", "blend,2", "zoomin,2", "zoomin,2;blend,2", nullptr, "blend,2"};
             for (int i = 0; i < 6; ++i) {
                 const QJsonObject s = spot(v, i);
                 if (transitions[i]) {
                     EXPECT_EQ(text(s, "transition"), transitions[i]) << i;
                 } else {
                     EXPECT_FALSE(s.contains("transition")) << i;
                 }
                 EXPECT_EQ(text(s, "href"), "page" + std::to_string(i) + ".html");
                 EXPECT_EQ(text(s, "target"), "_self");
             }
             EXPECT_EQ(text(spot(v, 6), "href"), "javascript:");
             for (const char* key : {"target", "transition", "onclick", "hsinfo"})
                 EXPECT_FALSE(spot(v, 6).contains(key)) << key;
             for (const char* key : {"href", "target", "transition", "onclick"})
                 EXPECT_FALSE(spot(v, 7).contains(key)) << key;
         }},
        {"animations",
         [](T& t, S&, P&) {
             vdr::HotspotEntry& hover = t.addHotspot(14);
             hover.frameCount = 4;
             hover.mouseOverAnimation = 1;
             hover.animationValue = 2;
             hover.delay = 1;
             hover.iterations = 2;
             vdr::HotspotEntry& still = t.addHotspot(14);
             still.frameCount = 1;
             vdr::HotspotEntry& plain = t.addHotspot(14);
             plain.frameCount = 2;
             plain.animationValue = 1;
         },
         [&](const QJsonObject& v) {
             const QJsonObject hover = spot(v, 0).value("animation").toObject();
             EXPECT_TRUE(hover.value("mouseover").toBool());
             EXPECT_EQ(hover.value("frameOffset").toInt(), 2);
             EXPECT_FALSE(hover.contains("delay"));
             EXPECT_FALSE(hover.contains("iterations"));
             EXPECT_FALSE(spot(v, 1).contains("animation"));
             const QJsonObject plain = spot(v, 2).value("animation").toObject();
             EXPECT_EQ(plain.keys(), (QStringList{"duration", "frames", "height", "width"}));
         }},
        {"the sound of the whole tour, no logo",
         [](T&, S& s, P&) {
             s.soundFileName = L"ton.ogg";
             s.AudioGlobal = true;
             s.AudioLoop = false;
         },
         [&](const QJsonObject& v) {
             const QJsonObject audio = v.value("audio").toObject();
             EXPECT_EQ(text(audio, "id"), "gAudio");
             EXPECT_EQ(text(audio, "src"), "ton.ogg");
             EXPECT_FALSE(audio.value("loop").toBool());
             EXPECT_FALSE(node(v).contains("audio"));
             EXPECT_FALSE(v.contains("logo"));
         }},
        {"the map asks for the position and the heading",
         [](T&, S& s, P&) { s.AddMap = true; },
         [&](const QJsonObject& v) {
             const QJsonObject location = node(v).value("location").toObject();
             EXPECT_EQ(location.value("lat").toDouble(), 47.5);
             EXPECT_EQ(location.value("heading").toDouble(), 12.5);
             EXPECT_EQ(v.value("include").toArray().size(), 2);
         }},
        {"no map and no orientation: no location",
         [](T&, S&, P&) {},
         [&](const QJsonObject& v) {
             EXPECT_FALSE(node(v).contains("location"));
             EXPECT_EQ(v.value("include").toArray(), (QJsonArray{QJsonObject{{"src", "tour_controls.json"}}}));
             EXPECT_FALSE(node(v).contains("hotspots"));
         }},
        {"a flat image has no heading",
         [](T&, S& s, P& p) {
             s.AddOrientation = true;
             p.flatImage = 1;
         },
         [&](const QJsonObject& v) { EXPECT_EQ(node(v).value("location").toObject(), QJsonObject()); }},
        {"the control without its options",
         [](T&, S& s, P& p) {
             s.MouseMode = 0;
             s.AddVrMode = true; // the image is no full sphere
             p.maxTilt = 60;
         },
         [&](const QJsonObject& v) {
             const QJsonObject control = v.value("control").toObject();
             EXPECT_EQ(control.keys(), (QStringList{"mousemode", "touchmode"}));
             EXPECT_EQ(text(control, "mousemode"), "move");
         }},
        {"design 0 restores the controls through the show button",
         [](T&, S& s, P&) { s.HideOnInactivity = true; },
         [&](const QJsonObject& v) {
             const QString restore = v.value("control").toObject().value("restoreControls").toString();
             EXPECT_TRUE(restore.contains("if (st.allowClick)"));
         }},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.setup(*this, entryState().settings, params_);
        ASSERT_TRUE(write().paramsWritten);
        c.check(viewerOf());
    }
}

TEST_F(WebtourViewerParams, FunctionValuesAreBareOnlyInTheScriptForm)
{
    vdr::HotspotEntry& info = addHotspot(6);
    info.action = 1;
    info.message = "Hallo";
    info.title = "function(){ alert(1); }";
    vdr::HotspotEntry& link = addHotspot(6);
    link.href = "function(){ alert(2); }";
    entryState().settings.HideOnInactivity = true;
    write(L"tour.js");
    write(L"tour.json");
    const std::string js = readBytes(out_ + "tour.js");
    const std::string json = readBytes(out_ + "tour.json");
    const std::string onclick = "function(){ this.viewer.action('toggleMessage',this.hsinfo); }";
    EXPECT_NE(js.find("\"onclick\": " + onclick + ",\n"), std::string::npos);
    EXPECT_NE(json.find("\"onclick\": \"" + onclick + "\""), std::string::npos);
    EXPECT_NE(js.find("\"onmove\": function() { this.restoreControls(); },"), std::string::npos);
    // The user's texts stay strings, also where they look like code.
    EXPECT_NE(js.find("\"text\": \"function(){ alert(1); }\""), std::string::npos);
    EXPECT_NE(js.find("\"href\": \"function(){ alert(2); }\""), std::string::npos);
    // The file closes with "version" and the two braces, nothing after.
    for (const std::string* text : {&js, &json}) {
        const std::string end = "\"version\": \"4.2\"\n}\n}";
        ASSERT_GE(text->size(), end.size());
        EXPECT_EQ(text->substr(text->size() - end.size()), end);
    }
    EXPECT_TRUE(compileAsScripts({out_ + "tour.js"}));
}

// A whole export through operation 1, as the program runs it.
class WebtourExportFolder : public WebtourViewerParams {
public:
    void SetUp() override
    {
        WebtourViewerParams::SetUp();
        params_.pagePathInOut = pageIn_;
        params_.pagePathOut = pageOut_;
        params_.programFolder = program_.c_str();
        params_.noDialog = 1;
        params_.winAdjust = 1;
        vdr::setPromptHandler([this](const vdr::PromptRequest& request) {
            prompts_.push_back(request.title.toStdString());
            return vdr::PromptAnswer{answer_};
        });
        setOpenPageHandler([this](const std::wstring& path) { opened_.push_back(path); });
    }
    void TearDown() override
    {
        setOpenPageHandler({});
        vdr::setPromptHandler({});
        WebtourViewerParams::TearDown();
    }
    // Chooses the page, lets `configure` change the settings the dialog
    // would have shown, and writes.
    intptr_t exportTo(const std::string& page, const std::function<void(AppletSettings&)>& configure = {})
    {
        EXPECT_TRUE(vdr::copyExportPath(pageIn_, wide(page)));
        intptr_t slot = 0;
        exportApplet(0, &params_, &slot);
        if (configure)
            configure(entryState().settings);
        slot = 0;
        exportApplet(1, &params_, &slot);
        return slot;
    }
    // The files of the folder, sorted; folders end in "/".
    std::vector<std::string> listing(const std::string& folder)
    {
        std::vector<std::string> names;
        const QDir dir(QString::fromStdString(folder));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            names.push_back(info.fileName().toStdString() + (info.isDir() ? "/" : ""));
        return names;
    }

    std::wstring program_ = wide(KORVANE_WEBTOUR_FIXTURES);
    wchar_t pageIn_[vdr::kExportPathCapacity] = {};
    wchar_t pageOut_[vdr::kExportPathCapacity] = {};
    std::vector<std::string> prompts_;
    std::vector<std::wstring> opened_;
    QMessageBox::StandardButton answer_ = QMessageBox::No;
};

TEST_F(WebtourExportFolder, BothFormsWriteTheWholeFolder)
{
    goldenPanorama();
    const std::string logo = folder_ + "logo.png";
    ASSERT_TRUE(QImage(16, 8, QImage::Format_RGB32).save(QString::fromStdString(logo), "PNG"));
    writeBytes(folder_ + "ton.mp3", std::string("ID3\x03\0\0\0\0\0\0", 10) + std::string(3000, 'a'));
    const auto settings = [&](bool json) {
        return [&, json](AppletSettings& s) {
            s.ExtensionJSON = json;
            s.AddGallery = true;
            s.LogoImage = wide(logo);
            s.Sound = wide(folder_ + "ton.mp3");
        };
    };
    EXPECT_EQ(exportTo(out_ + "tour.html", settings(false)), 0);
    EXPECT_EQ(std::wstring(pageOut_), wide(out_ + "tour.html"));
    EXPECT_EQ(std::wstring(pageIn_), wide(out_ + "tour.html"));
    const std::vector<std::string> scriptForm = {"anim.png",      "korvaViewer.js", "korvaViewerGallery.js",
                                                 "krv_arrow.png", "logo.png",       "pfeil.png",
                                                 "ton.mp3",       "tour.html",      "tour.js",
                                                 "tour_controls.js", "tour_tiles/"};
    EXPECT_EQ(listing(out_), scriptForm);
    EXPECT_EQ(readBytes(out_ + "ton.mp3"), readBytes(folder_ + "ton.mp3"));
    EXPECT_NE(readBytes(out_ + "tour.html").find("korvaViewer.insert(\"korvaViewerID\",\"tour.js\""),
              std::string::npos);
    EXPECT_TRUE(compileAsScripts({out_ + "tour.js", out_ + "tour_controls.js", out_ + "korvaViewerGallery.js",
                                  out_ + "korvaViewer.js"}));
    // The report counts what was written.
    EXPECT_NE(entryState().lastReport.find(L"tour.js            ("), std::wstring::npos);
    EXPECT_NE(entryState().lastReport.find(L"ton.mp3            (2 KB)"), std::wstring::npos);
    EXPECT_NE(entryState().lastReport.find(L"Bilddaten:             (2 KB)"), std::wstring::npos);

    const std::string second = folder_ + "json/";
    ASSERT_EQ(::mkdir(second.c_str(), 0700), 0);
    EXPECT_EQ(exportTo(second + "tour.html", settings(true)), 0);
    const std::vector<std::string> dataForm = {"anim.png",      "korvaViewer.js",   "korvaViewerGallery.json",
                                               "krv_arrow.png", "logo.png",         "pfeil.png",
                                               "ton.mp3",       "tour.html",        "tour.json",
                                               "tour_controls.json", "tour_tiles/"};
    EXPECT_EQ(listing(second), dataForm);
    for (const char* name : {"tour.json", "tour_controls.json", "korvaViewerGallery.json"}) {
        const std::string text = readBytes(second + name);
        ASSERT_EQ(text.rfind(kPrefix, 0), 0u) << name;
        QJsonParseError error;
        QJsonDocument::fromJson(QByteArray::fromStdString(text.substr(sizeof kPrefix - 1)), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << name;
    }
    const QJsonObject gallery = QJsonDocument::fromJson(QByteArray::fromStdString(
        readBytes(second + "korvaViewerGallery.json").substr(sizeof kPrefix - 1))).object();
    EXPECT_EQ(gallery.value("korvaneViewer").toObject().value("gallery").toArray().size(), 1);
    EXPECT_TRUE(prompts_.empty());
    EXPECT_TRUE(opened_.empty());
}

TEST_F(WebtourExportFolder, AFileThePageNamesThatCannotBeCopiedFailsTheExportWithNothingWritten)
{
    goldenPanorama();
    writeBytes(folder_ + "notes.txt", "user=me\n");
    addHotspot(6, "notes.txt");
    const struct {
        const char* name;
        bool badLogo, badSound, badBitmap;
    } cases[] = {{"a bitmap", false, false, true}, {"the logo", true, false, false}, {"the sound", false, true, false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = folder_ + "out" + std::to_string(n++) + "/";
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        hotspots_.back()->bitmapPath = wide(folder_ + (c.badBitmap ? "notes.txt" : "pfeil.png"));
        const intptr_t answer = exportTo(folder + "tour.html", [&](AppletSettings& s) {
            s.LogoImage = wide(folder_ + (c.badLogo ? "notes.txt" : "pfeil.png"));
            s.Sound = wide(folder_ + (c.badSound ? "notes.txt" : "missing.mp3"));
            if (!c.badSound)
                s.Sound.clear();
        });
        EXPECT_EQ(answer, 2);
        EXPECT_TRUE(korvane::test::snapshotOf(folder).empty()) << "the export is whole or not there";
        // No page path goes back for a failed export.
        EXPECT_EQ(std::wstring(pageIn_), L"");
    }
}

TEST_F(WebtourExportFolder, TilesThatFailWriteNoPage)
{
    tileCall().result = 0;
    EXPECT_EQ(exportTo(out_ + "tour.html"), 2);
    EXPECT_FALSE(exists(out_ + "tour.js"));
    EXPECT_FALSE(exists(out_ + "tour.html"));
}

TEST_F(WebtourExportFolder, TheQuestionOpensThePageOnYes)
{
    // As a direct export that is not quiet: the page is chosen without a
    // dialog, the write asks.
    const auto ask = [this](AppletSettings&) { params_.noDialog = 0; };
    params_.mainWindow = reinterpret_cast<QWidget*>(&params_); // only handed to the recorder
    EXPECT_EQ(exportTo(out_ + "tour.html", ask), 0);
    EXPECT_EQ(prompts_, std::vector<std::string>{"Hinweis"});
    EXPECT_TRUE(opened_.empty());
    answer_ = QMessageBox::Yes;
    params_.noDialog = 1;
    EXPECT_EQ(exportTo(out_ + "tour.html", ask), 0);
    EXPECT_EQ(opened_, std::vector<std::wstring>{wide(out_ + "tour.html")});
}

TEST(WebtourViewerParamsText, FixedNumbersIgnoreTheLocale)
{
    EXPECT_EQ(formatFixed(-26.565051177, 4), "-26.5651");
    EXPECT_EQ(formatFixed(0.8, 2), "0.80");
    EXPECT_EQ(formatFixed(0.125, 2), "0.12"); // ties to even, as the C library
    EXPECT_EQ(formatFixed(-0.0, 4), "-0.0000");
    EXPECT_EQ(formatFixed(1e300, 1).size(), 303u);
    QJsonObject viewer;
    viewer.insert("version", "4.2");
    EXPECT_EQ(viewerParamsText(viewer, true),
              "KorvaneViewerParams = {\n\"korvaneViewer\": {\n\"version\": \"4.2\"\n}\n}");
}

} // namespace

} // namespace viewerparamstest
