// The controls file as a whole: its members, the main events, and a sweep
// over many settings whose every parameter, controls and gallery file must
// be valid script and JSON.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <QImage>
#include <QJsonDocument>

#include "ExportCallbacks.h"
#include "io/HotspotEntry.h"
#include "WebtourTestFiles.h"
#include "platform/FileSystem.h"
#include "webtour/Entry.h"
#include "webtour/ExportParams.h"
#include "webtour/ExportFiles.h"
#include "webtour/Gallery.h"
#include "webtour/ViewerControls.h"
#include "webtour/ViewerParams.h"

namespace {

using webtour::testing::convertWithQt;

using webtour::testing::readBytes;

const std::string kControlsPrefix = "KorvaneViewerParams = {\n\"korvaneViewer\": {\n";


// The viewer object of a ".json" file (its text after the prefix is the
// object once the assignment is cut off).
QJsonObject parseViewerFile(const std::string& text, std::string* error = nullptr)
{
    const std::string body = text.substr(std::string("KorvaneViewerParams = ").size());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(body), &parseError);
    if (error)
        *error = parseError.error == QJsonParseError::NoError ? "" : parseError.errorString().toStdString();
    return document.object().value("korvaneViewer").toObject();
}

// The file layer without its syncs: the cases read what was written, and a
// sync per file would make the sweep wait on the disk.
class UnsyncedFiles : public vdr::platform::FileSystem {
public:
    bool sync(int) override { return true; }
    bool syncFolder(const std::wstring&) override { return true; }
};

class ViewerControls : public webtour::testing::FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        vdr::platform::testing::setFileSystem(&files_);
        settings().reset(webtour::entryState().exportState, true);
        params_.convertImageFile = convertWithQt;
    }
    void TearDown() override
    {
        vdr::platform::testing::setFileSystem(nullptr);
        FolderTest::TearDown();
    }
    static webtour::AppletSettings& settings() { return webtour::entryState().settings; }

    // Writes the controls file in the ".json" form and reads it back.
    QJsonObject write(bool flat = false, bool immersive = true, bool* allWritten = nullptr)
    {
        QJsonArray actions;
        webtour::writeViewerControls(webtour::testing::wide(folder_), L"c.json", flat, immersive, actions, params_, false, allWritten);
        const std::string text = readBytes(folder_ + "c.json");
        EXPECT_EQ(text.substr(0, kControlsPrefix.size()), kControlsPrefix);
        EXPECT_EQ(text.substr(text.size() - 3), "}\n}");
        std::string error;
        const QJsonObject controls = parseViewerFile(text, &error);
        EXPECT_EQ(error, "");
        return controls;
    }
    static QString event(const QJsonObject& controls, const char* key)
    {
        return controls["events"].toObject()[key].toString();
    }

    vdr::ExportParams params_;
    UnsyncedFiles files_;
};

TEST_F(ViewerControls, DesignIsClampedAndStoredBack)
{
    const std::pair<int, int> cases[] = {{9, 7}, {-1, 0}, {3, 3}};
    for (const auto& [stored, used] : cases) {
        settings().TBDesign = stored;
        const QJsonObject toolbar = write()["buttonBox"].toArray()[0].toObject();
        EXPECT_EQ(settings().TBDesign, used) << stored;
        EXPECT_EQ(toolbar["height"].toString(), used == 7 ? "44px" : "48px") << stored;
    }
}

TEST_F(ViewerControls, EverythingOffLeavesActionsEventsAndSettings)
{
    settings().AddToolbar = settings().AddCloseButton = settings().AddOrientation = false;
    settings().AddContextMenu = settings().LittlePlanetIntro = false;
    const QJsonObject controls = write();
    EXPECT_EQ(controls.keys(), (QStringList{"actions", "events", "settings"}));
    QStringList ids;
    for (const QJsonValue& a : controls["actions"].toArray())
        ids << a.toObject()["id"].toString();
    EXPECT_EQ(ids, (QStringList{"showMessage", "hideMessage", "toggleMessage"}));
    EXPECT_EQ(controls["settings"].toObject(), (QJsonObject{{"safeareamargin", "-8 -8 -8 -8"}}));
}

TEST_F(ViewerControls, BackgroundColourOnlyWhenNotBlack)
{
    settings().BackgroundColor = 255;
    EXPECT_EQ(write()["settings"].toObject()["backgroundcolor"].toString(), "#0000ff");
    settings().BackgroundColor = 0;
    EXPECT_FALSE(write()["settings"].toObject().contains("backgroundcolor"));
}

TEST_F(ViewerControls, GyroscopePiecesFollowGyroAndVr)
{
    settings().AddGyro = settings().GyroEnabled = settings().AddVrMode = true;
    settings().LittlePlanetIntro = true;
    struct Case {
        bool flat, immersive, gyroPieces, vrEvents;
    } cases[] = {{true, false, false, false}, {false, true, true, true}, {false, false, true, false}};
    for (const Case& c : cases) {
        const QJsonObject controls = write(c.flat, c.immersive);
        EXPECT_EQ(event(controls, "onscenechanged").contains("gyrobutton"), c.gyroPieces) << c.flat;
        EXPECT_EQ(event(controls, "onexit").contains("gyroWasEnabled"), c.gyroPieces) << c.flat;
        EXPECT_EQ(event(controls, "oninit").contains("checkForGyroscope"), c.gyroPieces) << c.flat;
        EXPECT_EQ(event(controls, "ongyroscopeavailable").contains("o.onclick()"), !c.flat) << c.flat;
        EXPECT_EQ(controls["events"].toObject().contains("onentervrmode"), c.vrEvents) << c.flat;
        // The intro runs on a flat image as well, its action first.
        EXPECT_TRUE(event(controls, "oninit").contains("action('littlePlanetIntro'")) << c.flat;
        EXPECT_TRUE(event(controls, "oninit").endsWith(" }")) << c.flat;
        EXPECT_EQ(controls["actions"].toArray()[0].toObject()["id"].toString(), "littlePlanetIntro");
    }
    settings().LittlePlanetIntro = false;
    EXPECT_EQ(event(write(true, false), "oninit"),
              "function(){ var g = this.viewer.gallery(); this.viewer.hasGallery = ((!!g) && g.length>1);  }");
}

TEST_F(ViewerControls, FrameEventTakesInactivityAndSlideshowTimes)
{
    struct Case {
        bool hide, slideshow;
        double restart, slide;
        int design;
        std::vector<std::string> pieces;
    } cases[] = {
        {true, false, 5.0, 5.0, 0, {"inactivePeriod() > 5000 ", "ht.allowClick", "true; } }   }"}},
        {true, false, 2.5, 5.0, 3, {"inactivePeriod() > 2500 ", "tb.visible && tb.allowClick"}},
        {false, true, 5.0, 7.5, 1,
         {"var v = this.viewer;   if (v.inactivePeriod()>=7500 && v.currentRuntime()>=7500)"}},
    };
    for (const Case& c : cases) {
        settings().HideOnInactivity = c.hide;
        settings().GallerySlideshow = c.slideshow;
        settings().Restart = c.restart;
        settings().GallerySlideDuration = c.slide;
        settings().TBDesign = c.design;
        const std::string frame = event(write(), "onframe").toStdString();
        for (const std::string& piece : c.pieces)
            EXPECT_NE(frame.find(piece), std::string::npos) << piece << "\n" << frame;
    }
    settings().HideOnInactivity = settings().GallerySlideshow = false;
    EXPECT_FALSE(write()["events"].toObject().contains("onframe"));
}

TEST_F(ViewerControls, PlayAndAudioEventsPerDesignAndVisibilityWithSound)
{
    for (int design = 0; design < 8; ++design) {
        settings().TBDesign = design;
        const QJsonObject events = write()["events"].toObject();
        EXPECT_TRUE(events["onplay"].toString().contains("o.sbackup = o.skin")) << design;
        EXPECT_EQ(events["onstop"].toString().contains("o.skinhover = o.shbackup"), design == 0 || design == 7)
            << design;
        EXPECT_EQ(events["onstartaudio"].toString().contains("skinactive"), design != 6) << design;
    }
    EXPECT_FALSE(write()["events"].toObject().contains("onvisibilitychange"));
    settings().soundFileName = L"a.mp3";
    settings().AudioGlobal = true;
    EXPECT_TRUE(event(write(), "onvisibilitychange").contains("this.get('gAudio').pause()"));
}

TEST_F(ViewerControls, OrientationOnlyOutsideTheToolbar)
{
    settings().AddOrientation = true;
    for (int element : {0, 7, 10, 11, 12}) {
        settings().OrientationElement = element;
        const QJsonObject controls = write();
        EXPECT_EQ(controls.contains("orientation"), element != 10 && element != 11) << element;
        EXPECT_FALSE(write(true, false).contains("orientation")) << element;
    }
}

TEST_F(ViewerControls, IncludeEntryNamesTheFileEvenWhenItCannotBeWritten)
{
    QJsonArray actions;
    bool allWritten = true;
    const QJsonObject include = webtour::writeViewerControls(webtour::testing::wide(folder_), L"100%_controls.js", false, true,
                                                             actions, params_, true, &allWritten);
    EXPECT_EQ(include, (QJsonObject{{"src", "100%_controls.js"}}));
    EXPECT_TRUE(allWritten);
    const QJsonObject missing = webtour::writeViewerControls(webtour::testing::wide(folder_ + "no/such/"), L"x.js", false, true,
                                                             actions, params_, true, &allWritten);
    EXPECT_EQ(missing, (QJsonObject{{"src", "x.js"}}));
    EXPECT_FALSE(allWritten);
}

TEST_F(ViewerControls, FunctionsAreScriptOnlyInTheJsForm)
{
    QJsonArray actions;
    webtour::writeViewerControls(webtour::testing::wide(folder_), L"c.js", false, true, actions, params_, true);
    const std::string js = readBytes(folder_ + "c.js");
    EXPECT_NE(js.find("\"func\": function(a){ var id = this.viewer.currentMBId;"), std::string::npos);
    EXPECT_EQ(js.find("\"function("), std::string::npos);
    QJsonArray more;
    webtour::writeViewerControls(webtour::testing::wide(folder_), L"c.json", false, true, more, params_, false);
    EXPECT_NE(readBytes(folder_ + "c.json").find("\"func\": \"function(a){"), std::string::npos);
}

TEST_F(ViewerControls, MarkersThatCannotBeWrittenAreReported)
{
    settings().AddMap = true;
    settings().GmAPIKey = L"0123456789";
    bool allWritten = true;
    write(false, true, &allWritten);
    EXPECT_TRUE(allWritten);
    EXPECT_FALSE(QImage(QString::fromStdString(folder_ + "krv_marker_lima.png")).isNull());
    EXPECT_FALSE(QImage(QString::fromStdString(folder_ + "krv_marker_redorange.png")).isNull());
    params_.convertImageFile = nullptr;
    write(false, true, &allWritten);
    EXPECT_FALSE(allWritten);
}

// ---- The sweep ----

// Rows in which every pair of values of two different factors occurs at
// least once (greedy, deterministic): far fewer than the full product.
std::vector<std::vector<int>> pairwiseRows(const std::vector<int>& levels)
{
    const size_t n = levels.size();
    std::set<std::tuple<size_t, int, size_t, int>> uncovered;
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b)
            for (int x = 0; x < levels[a]; ++x)
                for (int y = 0; y < levels[b]; ++y)
                    uncovered.insert({a, x, b, y});
    std::vector<std::vector<int>> rows;
    while (!uncovered.empty()) {
        const auto [a0, x0, b0, y0] = *uncovered.begin();
        std::vector<int> row(n, -1);
        row[a0] = x0;
        row[b0] = y0;
        for (size_t f = 0; f < n; ++f) {
            if (row[f] >= 0)
                continue;
            int best = 0, bestGain = -1;
            for (int v = 0; v < levels[f]; ++v) {
                int gain = 0;
                for (size_t g = 0; g < n; ++g)
                    if (g != f && row[g] >= 0)
                        gain += uncovered.count(g < f ? std::make_tuple(g, row[g], f, v)
                                                      : std::make_tuple(f, v, g, row[g]));
                if (gain > bestGain)
                    best = v, bestGain = gain;
            }
            row[f] = best;
        }
        for (size_t a = 0; a < n; ++a)
            for (size_t b = a + 1; b < n; ++b)
                uncovered.erase({a, row[a], b, row[b]});
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ViewerControls, SweepGivesValidScriptAndJson)
{
    enum Factor {
        Design, Position, Compass, Form, Toolbar, ShowToolbar, Gallery, GalleryButtons, Map, Orientation,
        CompassPlace, Close, CloseAction, Menu, Intro, Inactivity, Slideshow, Vr, Gyro, Flat, Immersive, Extras,
        Count
    };
    std::vector<int> levels(Count, 2);
    levels[Design] = 8;
    levels[Position] = 4;
    levels[Compass] = 12;
    levels[GalleryButtons] = 3;
    levels[CompassPlace] = 3;
    levels[CloseAction] = 3;
    const std::vector<std::vector<int>> rows = pairwiseRows(levels);
    EXPECT_LT(rows.size(), 8u * 4u * 12u); // pairwise, not the product

    std::string jsFiles;
    ASSERT_EQ(std::system(("mkdir '" + folder_ + "g'").c_str()), 0);
    // The hotspots of the parameter files: a bitmap with texts a script
    // cares about (a link that reads like code stays a string), one
    // embedded in the panorama, and a lens flare.
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder_ + "pfeil.png"), "PNG"));
    std::vector<std::unique_ptr<vdr::HotspotEntry>> hotspots;
    for (int kind : {6, 0, 9}) {
        hotspots.push_back(std::make_unique<vdr::HotspotEntry>());
        vdr::HotspotEntry& h = *hotspots.back();
        h.kind = kind;
        h.x = 0.25 * static_cast<double>(hotspots.size());
        h.y = 0.5;
        if (kind != 9)
            h.bitmapPath = webtour::testing::wide(folder_ + "pfeil.png");
    }
    hotspots[0]->href = "function(){ alert('x'); }";
    hotspots[0]->title = "\"Turm\" </script>\u2028 'Nord'";
    hotspots[0]->transitions = 3;
    hotspots[1]->embedded = 1;
    hotspots[1]->embeddedWidth = 0.125f;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<int>& r = rows[i];
        webtour::AppletSettings& s = settings();
        s.reset(webtour::entryState().exportState, true);
        s.TBDesign = r[Design];
        s.Position = r[Position];
        s.OrientationElement = r[Compass];
        s.ExtensionJSON = r[Form];
        s.AddToolbar = r[Toolbar];
        s.ShowToolbar = r[ShowToolbar];
        s.AddGallery = r[Gallery];
        s.GalleryButtons = r[GalleryButtons];
        s.GallerySlideshow = r[Slideshow];
        s.AddMap = r[Map];
        s.GmAPIKey = L"0123456789";
        s.AddOrientation = r[Orientation];
        s.OrientationElementPosition = r[CompassPlace];
        s.PositionNorth = r[Extras];
        s.AddCloseButton = r[Close];
        s.CloseButtonAction = r[CloseAction];
        s.CloseButtonUrl = L"https://example.org/a'b\\c\nd\re\u2028f\u2029g\x01h</script>";
        s.CloseButtonJavaScript = L"window.location = 'x.html';";
        s.AddContextMenu = r[Menu];
        s.contextMenu.push_back({7, L"Eigener Eintrag \"x\"", L"alert('hi');"});
        s.LittlePlanetIntro = r[Intro];
        s.HideOnInactivity = r[Inactivity];
        s.AddVrMode = r[Vr];
        s.AddGyro = s.GyroButton = s.GyroEnabled = r[Gyro];
        s.HotspotsButton = s.ShowInfoBox = r[Extras];
        s.MapVisible = s.GalleryThumbnailVisible = !r[Extras];
        s.soundFileName = r[Extras] ? L"sound.mp3" : L"";
        s.BackgroundColor = r[Extras] ? 0x123456 : 0;
        // The parameter writer of the export, which writes the controls
        // file (flat for a flat image, immersive for a full sphere) and,
        // with a gallery or a map, the gallery file: each row in a folder
        // of its own, so that its gallery lists it alone.
        vdr::ExportParams params = params_;
        params.width = 4000;
        params.height = 2000;
        params.flatImage = r[Flat];
        params.maxPan = r[Immersive] ? 360 : 180;
        params.minTilt = r[Immersive] ? -90 : -45;
        params.maxTilt = r[Immersive] ? 90 : 45;
        params.hotspots = r[Extras] ? &hotspots : nullptr;
        const std::string out = folder_ + "p" + std::to_string(i) + "/";
        const std::string extension = s.ExtensionJSON ? ".json" : ".js";
        const std::wstring galleryName = webtour::galleryFileName(s.ExtensionJSON);
        const webtour::ViewerParamsResult written = webtour::writeViewerParams(
            webtour::testing::wide(out), webtour::testing::wide(out), L"", webtour::testing::wide("tour" + extension), webtour::testing::wide("tour_controls" + extension), galleryName, params);
        EXPECT_TRUE(written.paramsWritten) << out;
        EXPECT_TRUE(written.namedFilesWritten) << out;
        const std::string controls = readBytes(out + "tour_controls" + extension);
        ASSERT_EQ(controls.substr(0, kControlsPrefix.size()), kControlsPrefix) << out;
        std::vector<std::string> files{"tour" + extension, "tour_controls" + extension};
        if (s.AddGallery || s.AddMap)
            files.push_back(vdr::platform::toNativePath(galleryName));
        for (const std::string& file : files) {
            if (s.ExtensionJSON) {
                std::string error;
                parseViewerFile(readBytes(out + file), &error);
                EXPECT_EQ(error, "") << out << file;
            }
            jsFiles += " '" + out + file + "'";
        }
    }
    // The gallery file the same exports include, in both forms, with a
    // description that holds the characters a script cares about.
    settings().ShortDescription = L"\"Zwei\" 'Türme' </script>\u2028\\";
    for (const char* gallery : {"g.js", "g.json"}) {
        webtour::writeGalleryFile(webtour::testing::wide(folder_ + "g/"), webtour::testing::wide(gallery), L"c0.js", QJsonObject{{"lat", 48.1}});
        jsFiles += " '" + folder_ + "g/" + gallery + "'";
    }
    std::string error;
    parseViewerFile(readBytes(folder_ + "g/g.json"), &error);
    EXPECT_EQ(error, "");
    if (std::system("node --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "node is not installed";
    // One process compiles every file as node --check does, then runs it:
    // in the ".js" form every function-valued member must be a function,
    // in the ".json" form none may be. It names the files that fail.
    const std::string script = folder_ + "check.cjs";
    webtour::testing::writeBytes(script, R"(
const fs = require('fs'), vm = require('vm');
const named = ['func', 'restoreControls', 'radarcontext', 'gmarkeradvanced', 'gmarkeradvancedactive'];
const functionKey = (k) => k.startsWith('on') || named.includes(k);
// One context for all files: each only assigns KorvaneViewerParams, and a
// context per file would cost more than the files themselves.
const context = vm.createContext({});
let bad = 0;
for (const file of process.argv.slice(2)) {
    try {
        const text = fs.readFileSync(file, 'utf8');
        const script = new vm.Script(text, {filename: file});
        context.KorvaneViewerParams = undefined;
        script.runInContext(context);
        let quoted = 0, bare = 0;
        const walk = (o) => {
            if (!o || typeof o !== 'object') return;
            for (const [k, v] of Object.entries(o)) {
                if (functionKey(k) && typeof v === 'function') bare++;
                if (functionKey(k) && typeof v === 'string' && v.startsWith('function(')) quoted++;
                walk(v);
            }
        };
        walk(context.KorvaneViewerParams);
        if (file.endsWith('.js') ? quoted : bare)
            throw new Error(quoted + ' quoted and ' + bare + ' bare functions');
    } catch (e) {
        bad++;
        console.error(file + ': ' + e.message);
    }
}
process.exit(bad);
)");
    EXPECT_EQ(std::system(("node '" + script + "'" + jsFiles).c_str()), 0);
}

} // namespace
