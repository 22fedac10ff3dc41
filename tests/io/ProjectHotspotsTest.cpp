#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCap.h"
#include "GoldenBytes.h"
#include "OlderHotspotRecords.h"
#include "app/CoreUiCallbacks.h"
#include "image/BaseImage.h"
#include "image/Helpers.h"
#include "io/ProjectHotspots.h"
#include "io/ProjectPaths.h"
#include "io/ProjectStream.h"
#include "panorama/InputImage.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"

namespace {

using korvane::test::bytesOf;
using korvane::test::hexOf;
using korvane::test::OlderHotspot;
using HotspotList = std::vector<std::unique_ptr<vdr::HotspotEntry>>;

std::vector<std::wstring> relocations;

void noFolder(const std::wstring& path, std::wstring& folder)
{
    relocations.push_back(path);
    folder.clear();
}

// Stand-ins for the hotspot model and the image host: every load that the
// reader asks for is recorded and answered with a fresh image, except the
// paths in `missing`.
class HotspotLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = vdr::coreUiCallbacks.ui.relocateMissingImage;
        vdr::coreUiCallbacks.ui.relocateMissingImage = &noFolder;
        savedFolder = vdr::projectImageFolder;
        vdr::projectImageFolder.clear();
        relocations.clear();
        services.loadBitmap = [this](const std::wstring& path) -> vdr::InputImage* {
            loads.push_back(path);
            return newImage();
        };
        services.defaultIcon = [this] {
            ++icons;
            return newImage();
        };
        services.splitFrames = [this](vdr::HotspotEntry&) { ++splits; };
    }
    void TearDown() override
    {
        for (auto* list : {&read, &written})
            for (auto& h : *list)
                vdr::releaseHotspotParts(*h);
        vdr::coreUiCallbacks.ui.relocateMissingImage = saved;
        vdr::projectImageFolder = savedFolder;
    }

    static vdr::InputImage* newImage()
    {
        auto* image = new vdr::InputImage();
        image->addReference();
        return image;
    }

    vdr::HotspotEntry& add(int32_t kind)
    {
        written.push_back(std::make_unique<vdr::HotspotEntry>());
        vdr::HotspotEntry& h = *written.back();
        h.kind = kind;
        return h;
    }

    std::string stored()
    {
        std::ostringstream out;
        EXPECT_TRUE(vdr::writeProjectHotspots(out, written));
        return out.str();
    }

    bool readBack(const std::string& bytes, int32_t version)
    {
        std::istringstream in(bytes);
        const bool ok = vdr::readProjectHotspots(in, version, read, services);
        if (ok) {
            EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(bytes.size())) << "version " << version;
        }
        return ok;
    }

    void clearRead()
    {
        for (auto& h : read)
            vdr::releaseHotspotParts(*h);
        read.clear();
    }

    static std::vector<std::pair<double, double>> pointsOf(const vdr::HotspotEntry& h)
    {
        std::vector<std::pair<double, double>> points;
        for (const vdr::NodeList::Node* n = h.points ? h.points->head : nullptr; n; n = n->next)
            points.emplace_back(n->x, n->y);
        return points;
    }

    vdr::RelocateMissingImageFn saved = nullptr;
    std::wstring savedFolder;
    vdr::HotspotBitmapServices services;
    std::vector<std::wstring> loads;
    int icons = 0;
    int splits = 0;
    HotspotList written;
    HotspotList read;
};

TEST_F(HotspotLists, PolygonWithThreePointsGoldenBytes)
{
    vdr::HotspotEntry& h = add(5);
    h.points = new vdr::NodeList;
    for (auto [x, y] : {std::pair{0.25, 0.5}, {0.75, 0.5}, {0.5, 1.0}}) {
        auto* node = new vdr::NodeList::Node;
        node->x = x;
        node->y = y;
        h.points->append(node);
    }
    h.title = "T";
    const std::string bytes = stored();
    // count, 120-byte record, six strings (five empty, "T"), the polygon.
    ASSERT_EQ(bytes.size(), 4u + 120 + 5 * 5 + 6 + 4 + 6 * 8);
    EXPECT_EQ(hexOf(bytes.substr(0, 8)), "01 00 00 00 05 00 00 00");
    EXPECT_EQ(hexOf(bytes.substr(4 + 112, 8)), "FF FF FF FF FF FF FF FF") << "anchors -1";
    EXPECT_EQ(hexOf(bytes.substr(4 + 120, 11)), "00 00 00 00 00 01 00 00 00 54 00");
    const std::string polygon = bytes.substr(bytes.size() - 52);
    EXPECT_EQ(hexOf(polygon.substr(0, 4)), "03 00 00 00");
    std::string doubles;
    for (double v : {0.25, 0.5, 0.75, 0.5, 0.5, 1.0})
        doubles += korvane::test::rawBytes(v);
    EXPECT_EQ(polygon.substr(4), doubles);

    ASSERT_TRUE(readBack(bytes, 53));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(pointsOf(*read[0]), pointsOf(h));
    EXPECT_EQ(read[0]->title, "T");
}

TEST_F(HotspotLists, EveryKindRoundTrips)
{
    for (int32_t kind = 0; kind <= 14; ++kind) {
        vdr::HotspotEntry& h = add(kind);
        h.x = 0.1 + kind * 0.01;
        h.y = 0.2;
        h.width = 0.3;
        h.height = 0.05 * (kind + 1);
        h.embedded = kind % 2;
        h.embeddedWidth = 0.25f;
        h.rotation = 12.5f;
        h.action = 1;
        h.transitions = 2;
        h.hotspotValue = kind * 7;
        h.transparency = 30;
        h.hoverTransparency = 40;
        h.frameWidth = 64;
        h.frameHeight = 32;
        h.frameCount = 23;
        h.iterations = 2;
        h.animationValue = 5;
        h.duration = 0.92;
        h.delay = 1.5;
        h.mouseOverAnimation = 1;
        h.anchorX = kind;
        h.anchorY = 2 * kind;
        h.title = "Gr\xC3\xBCn " + std::to_string(kind);
        h.href = "https://example.org/" + std::to_string(kind);
        h.target = "_blank";
        h.message = "msg";
        h.extraText = "extra";
        h.legacyText = "not stored";
        h.lineColour = 0x123456;
        h.hoverColour = 0x654321;
        if (kind == 5)
            h.points = new vdr::NodeList;
        if (kind == 6 || kind == 14)
            h.bitmapPath = L":/anims/x.png";
        else if (kind == 3)
            vdr::buildHotspotShape(h);
    }
    ASSERT_TRUE(readBack(stored(), 53));
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        const vdr::HotspotEntry& a = *written[i];
        const vdr::HotspotEntry& b = *read[i];
        SCOPED_TRACE("kind " + std::to_string(a.kind));
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.x, a.x);
        EXPECT_EQ(b.y, a.y);
        EXPECT_EQ(b.width, a.width);
        EXPECT_EQ(b.height, a.height);
        EXPECT_EQ(b.embedded, a.embedded);
        EXPECT_EQ(b.embeddedWidth, a.embeddedWidth);
        EXPECT_EQ(b.rotation, a.rotation);
        EXPECT_EQ(b.action, a.action);
        EXPECT_EQ(b.transitions, a.transitions);
        EXPECT_EQ(b.hotspotValue, a.hotspotValue);
        EXPECT_EQ(b.transparency, a.transparency);
        EXPECT_EQ(b.hoverTransparency, a.hoverTransparency);
        EXPECT_EQ(b.frameWidth, a.frameWidth);
        EXPECT_EQ(b.frameHeight, a.frameHeight);
        EXPECT_EQ(b.frameCount, a.frameCount);
        EXPECT_EQ(b.iterations, a.iterations);
        EXPECT_EQ(b.animationValue, a.animationValue);
        EXPECT_EQ(b.duration, a.duration);
        EXPECT_EQ(b.delay, a.delay);
        EXPECT_EQ(b.mouseOverAnimation, 1);
        EXPECT_EQ(b.anchorX, a.anchorX);
        EXPECT_EQ(b.anchorY, a.anchorY);
        for (auto field : {&vdr::HotspotEntry::title, &vdr::HotspotEntry::href, &vdr::HotspotEntry::target,
                           &vdr::HotspotEntry::message, &vdr::HotspotEntry::extraText})
            EXPECT_EQ(b.*field, a.*field);
        EXPECT_EQ(b.legacyText, "");
        EXPECT_EQ(b.bitmapPath, a.bitmapPath);
        // Colours are not stored: they come back as a file gives them.
        EXPECT_EQ(b.lineColour, 0xFFA040);
        EXPECT_EQ(b.hoverColour, 0xFFFF00);
        EXPECT_EQ(b.bitmapLoaded, 0);
        if (a.kind <= 4) {
            EXPECT_EQ(pointsOf(b).size(), a.kind == 4 ? 64u : 7u);
            EXPECT_EQ(b.bitmap, nullptr);
        }
        if (a.kind == 3) {
            EXPECT_EQ(pointsOf(b), pointsOf(a)) << "the same outline is rebuilt";
        }
        if (a.kind == 5) {
            EXPECT_TRUE(pointsOf(b).empty());
        }
        if (a.kind >= 6) {
            EXPECT_NE(b.bitmap, nullptr);
        }
    }
    EXPECT_EQ(icons, 7);
    EXPECT_EQ(splits, 1);
    // Resource paths are loaded as they stand, never looked for elsewhere.
    EXPECT_EQ(loads, (std::vector<std::wstring>{L":/anims/x.png", L":/anims/x.png"}));
    EXPECT_TRUE(relocations.empty());
}

TEST_F(HotspotLists, BitmapsAreResolvedNextToTheProjectOrDropped)
{
    const std::wstring root = vdr::platform::userTempFolder() + L"project-hotspots-" +
                              std::to_wstring(vdr::platform::processId()) + L"/";
    std::filesystem::remove_all(vdr::platform::toNativePath(root));
    std::filesystem::create_directories(vdr::platform::toNativePath(root + L"proj"));
    std::ofstream(vdr::platform::toNativePath(root + L"proj/pin.png")) << "x";

    add(6).bitmapPath = root + L"gone/pin.png";
    add(14).bitmapPath = root + L"gone/none.png";
    add(6).bitmapPath = L"C:\\Users\\me\\pin.png";
    vdr::projectImageFolder = root + L"proj/";
    ASSERT_TRUE(readBack(stored(), 53));
    ASSERT_EQ(read.size(), 2u) << "the hotspot whose bitmap is found nowhere is dropped";
    EXPECT_EQ(read[0]->bitmapPath, root + L"proj/pin.png");
    EXPECT_EQ(read[1]->bitmapPath, root + L"proj/pin.png");
    EXPECT_EQ(relocations.size(), 1u);

    // A loader that fails drops the hotspot too.
    clearRead();
    services.loadBitmap = [](const std::wstring&) -> vdr::InputImage* { return nullptr; };
    ASSERT_TRUE(readBack(stored(), 53));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(splits, 0);
    std::filesystem::remove_all(vdr::platform::toNativePath(root));
}

struct OlderCase {
    const char* name;
    int32_t version;
    OlderHotspot stored;
    // What the reader must make of it.
    std::function<void(const vdr::HotspotEntry&)> check;
};

std::vector<OlderCase> olderCases()
{
    OlderHotspot base;
    base.kind = 1;
    base.x = 0.5;
    base.y = 0.25;
    base.width = 0.125;
    base.height = 0.0625;
    base.title = "Title";
    base.href = "href";
    base.target = "_top";
    base.legacyText = "legacy";
    base.message = "message";
    base.extraText = "extra";
    base.lineColour = 0x0000FF;
    base.hoverColour = 0x00FF00;
    base.embedded = 1;
    base.embeddedWidth = 0.5f;
    base.rotation = 45.0f;
    base.transitions = 1;
    base.hotspotValue = 9;
    base.transparency = 20;
    base.hoverTransparency = 10;
    base.frameCount = 4;
    base.duration = 2.0;
    base.anchorX = 3;
    base.anchorY = 4;

    OlderHotspot latin = base;
    latin.title = "Gr\xFCn";
    latin.href = "\xE9t\xE9";
    latin.target = "\xC4";
    latin.legacyText = "\xDF";
    OlderHotspot utf8 = base;
    utf8.title = "Gr\xC3\xBCn";
    OlderHotspot resource = base;
    resource.kind = 6;
    OlderHotspot icon = base;
    icon.kind = 7;

    auto sizes = [](const vdr::HotspotEntry& h) {
        EXPECT_EQ(h.kind, 1);
        EXPECT_EQ(h.x, 0.5);
        EXPECT_EQ(h.y, 0.25);
        EXPECT_EQ(h.width, 0.125);
        EXPECT_EQ(h.height, 0.0625);
        EXPECT_EQ(h.title, "Title");
        EXPECT_EQ(h.href, "href");
        EXPECT_EQ(h.target, "_top");
        EXPECT_EQ(h.points ? h.points->count : 0, 7);
    };
    std::vector<OlderCase> cases = {
        {"v4: 1,136 bytes", 4, base,
         [=](const vdr::HotspotEntry& h) {
             sizes(h);
             EXPECT_EQ(h.legacyText, "legacy");
             EXPECT_EQ(h.lineColour, 0x0000FF);
             EXPECT_EQ(h.hoverColour, 0x0000FF) << "one colour for both";
             EXPECT_EQ(h.transitions, 3);
         }},
        {"v5: 1,144 bytes", 5, base, sizes},
        {"v12: one colour", 12, base, [=](const vdr::HotspotEntry& h) {
             sizes(h);
             EXPECT_EQ(h.hoverColour, 0x0000FF);
             EXPECT_EQ(h.embeddedWidth, 0.0f);
         }},
        {"v13: 4,488 bytes with both colours", 13, base,
         [=](const vdr::HotspotEntry& h) {
             sizes(h);
             EXPECT_EQ(h.lineColour, 0x0000FF);
             EXPECT_EQ(h.hoverColour, 0x00FF00);
             EXPECT_EQ(h.transitions, 1);
             EXPECT_EQ(h.hotspotValue, 9);
             EXPECT_EQ(h.message, "") << "no message before 36";
         }},
        {"v14: Latin-1 texts", 14, latin,
         [](const vdr::HotspotEntry& h) {
             EXPECT_EQ(h.title, "Gr\xC3\xBCn");
             EXPECT_EQ(h.href, "\xC3\xA9t\xC3\xA9");
             EXPECT_EQ(h.target, "\xC3\x84");
             EXPECT_EQ(h.legacyText, "\xC3\x9F");
         }},
        {"v4: Latin-1 texts", 4, latin, [](const vdr::HotspotEntry& h) { EXPECT_EQ(h.title, "Gr\xC3\xBCn"); }},
        {"v15: UTF-8 texts", 15, utf8, [](const vdr::HotspotEntry& h) { EXPECT_EQ(h.title, "Gr\xC3\xBCn"); }},
        {"v23: no placement fields", 23, base,
         [](const vdr::HotspotEntry& h) {
             EXPECT_EQ(h.embedded, 0);
             EXPECT_EQ(h.embeddedWidth, 0.1f);
             EXPECT_EQ(h.rotation, 0.0f);
         }},
        {"v24: placement fields", 24, base,
         [](const vdr::HotspotEntry& h) {
             EXPECT_EQ(h.embedded, 1);
             EXPECT_EQ(h.embeddedWidth, 0.5f);
             EXPECT_EQ(h.rotation, 45.0f);
         }},
        {"v30: an icon gets the default icon", 30, icon,
         [](const vdr::HotspotEntry& h) {
             EXPECT_EQ(h.kind, 7);
             EXPECT_NE(h.bitmap, nullptr);
             EXPECT_EQ(h.points, nullptr);
         }},
        {"v35: last 4,488-byte form", 35, base,
         [=](const vdr::HotspotEntry& h) {
             sizes(h);
             EXPECT_EQ(h.transparency, 0);
             EXPECT_EQ(h.anchorX, -1);
         }},
        {"v36: strings, animation fields not yet", 36, base,
         [=](const vdr::HotspotEntry& h) {
             sizes(h);
             EXPECT_EQ(h.message, "message");
             EXPECT_EQ(h.extraText, "extra");
             EXPECT_EQ(h.legacyText, "");
             EXPECT_EQ(h.hotspotValue, 9);
             EXPECT_EQ(h.transitions, 1);
             EXPECT_EQ(h.transparency, 0);
             EXPECT_EQ(h.frameCount, 0);
             EXPECT_EQ(h.duration, 0.0);
             EXPECT_EQ(h.lineColour, 0xFFA040);
         }},
        {"v37: animation fields", 37, base,
         [](const vdr::HotspotEntry& h) {
             EXPECT_EQ(h.transparency, 20);
             EXPECT_EQ(h.hoverTransparency, 10);
             EXPECT_EQ(h.frameCount, 4);
             EXPECT_EQ(h.duration, 2.0);
         }},
        {"v46: no anchors", 46, base,
         [](const vdr::HotspotEntry& h) {
             EXPECT_EQ(h.anchorX, -1);
             EXPECT_EQ(h.anchorY, -1);
             EXPECT_EQ(h.transparency, 20);
         }},
        {"v47: anchors", 47, base,
         [](const vdr::HotspotEntry& h) {
             EXPECT_EQ(h.anchorX, 3);
             EXPECT_EQ(h.anchorY, 4);
         }},
    };
    // The bitmap path: Latin-1 before 35, UTF-8 from 35 (a resource, so no
    // file is looked for).
    resource.bitmapPath = ":/bitmaps/gr\xFC.png";
    cases.push_back({"v34: Latin-1 bitmap path", 34, resource,
                     [](const vdr::HotspotEntry& h) { EXPECT_EQ(h.bitmapPath, L":/bitmaps/gr\u00fc.png"); }});
    resource.bitmapPath = ":/bitmaps/gr\xC3\xBC.png";
    cases.push_back({"v35: UTF-8 bitmap path", 35, resource,
                     [](const vdr::HotspotEntry& h) { EXPECT_EQ(h.bitmapPath, L":/bitmaps/gr\u00fc.png"); }});
    return cases;
}

TEST_F(HotspotLists, OlderRecordForms)
{
    for (const OlderCase& c : olderCases()) {
        SCOPED_TRACE(c.name);
        // A second record after the first shows that the record size is right.
        OlderHotspot polygon;
        polygon.kind = 5;
        polygon.x = 0.75;
        polygon.points = {{0.1, 0.2}, {0.3, 0.4}};
        const std::string bytes = korvane::test::olderHotspotList({c.stored, polygon}, c.version);
        clearRead();
        ASSERT_TRUE(readBack(bytes, c.version));
        ASSERT_EQ(read.size(), 2u);
        c.check(*read[0]);
        EXPECT_EQ(read[1]->kind, 5);
        EXPECT_EQ(read[1]->x, 0.75);
        EXPECT_EQ(pointsOf(*read[1]), polygon.points);
        for (auto& h : read)
            vdr::releaseHotspotParts(*h);
    }
}

TEST_F(HotspotLists, HostileCountsAndCutShortRecordsAnswerFalse)
{
    OlderHotspot polygon;
    polygon.kind = 5;
    polygon.points = {{0.1, 0.2}};
    const std::string good = korvane::test::olderHotspotList({polygon}, 53);
    auto withCount = [](int32_t count, const std::string& rest) {
        std::ostringstream out;
        vdr::writeProjectValue(out, count);
        return out.str() + rest;
    };
    std::string hugePoints = good;
    std::memcpy(hugePoints.data() + good.size() - 20, "\xFF\xFF\xFF\x7F", 4);
    std::string negativePoints = good;
    std::memcpy(negativePoints.data() + good.size() - 20, "\xFE\xFF\xFF\xFF", 4);
    std::string longString = good;
    std::memcpy(longString.data() + 4 + 120, "\x00\x00\x00\x01", 4);
    const std::pair<const char*, std::string> cases[] = {
        {"negative count", withCount(-1, good.substr(4))},
        {"count beyond the bytes left", withCount(1023, good.substr(4))},
        {"point count beyond the bytes left", hugePoints},
        {"negative point count", negativePoints},
        {"string longer than the bytes left", longString},
        {"record cut short", good.substr(0, 60)},
        {"points cut short", good.substr(0, good.size() - 1)},
        {"count cut short", good.substr(0, 3)},
        {"old record cut short", korvane::test::olderHotspotList({polygon}, 20).substr(0, 4000)},
    };
    for (const auto& [name, bytes] : cases) {
        clearRead();
        korvane::test::ScopedAllocationCap cap(1 << 20);
        EXPECT_FALSE(readBack(bytes, 53 - (std::string(name).rfind("old", 0) == 0 ? 33 : 0))) << name;
        EXPECT_FALSE(cap.refused()) << name;
        EXPECT_TRUE(read.empty()) << name;
    }

    // 1024 or more: no hotspots, and nothing after the count is read.
    for (int32_t count : {1024, 0x7FFFFFFF}) {
        clearRead();
        std::istringstream in(withCount(count, good.substr(4)));
        EXPECT_TRUE(vdr::readProjectHotspots(in, 53, read, services));
        EXPECT_TRUE(read.empty());
        EXPECT_EQ(in.tellg(), 4);
    }
}

// ---- Graphics ---------------------------------------------------------------

std::vector<std::wstring> graphicLoads;

class GraphicLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = vdr::coreUiCallbacks.ui.relocateMissingImage;
        vdr::coreUiCallbacks.ui.relocateMissingImage = &noFolder;
        savedFolder = vdr::projectImageFolder;
        relocations.clear();
        root = vdr::platform::userTempFolder() + L"project-graphics-" + std::to_wstring(vdr::platform::processId()) +
               L"/";
        std::filesystem::remove_all(vdr::platform::toNativePath(root));
        std::filesystem::create_directories(vdr::platform::toNativePath(root + L"proj"));
        std::ofstream(vdr::platform::toNativePath(root + L"proj/logo.png")) << "x";
        std::ofstream(vdr::platform::toNativePath(root + L"proj/gr\u00fcn.png")) << "x";
        vdr::projectImageFolder = root + L"proj/";
    }
    void TearDown() override
    {
        vdr::coreUiCallbacks.ui.relocateMissingImage = saved;
        vdr::projectImageFolder = savedFolder;
        std::filesystem::remove_all(vdr::platform::toNativePath(root));
    }

    std::function<bool(const std::wstring&, const vdr::GraphicRecord&)> loader = [](const std::wstring& path,
                                                                                   const vdr::GraphicRecord&) {
        graphicLoads.push_back(path);
        return true;
    };
    vdr::RelocateMissingImageFn saved = nullptr;
    std::wstring savedFolder;
    std::wstring root;
};

vdr::GraphicRecord sampleGraphic(const std::wstring& name)
{
    vdr::GraphicRecord g;
    g.graphicFlag = 1;
    g.yaw = 160;
    g.pitch = -10;
    g.roll = 0;
    g.fieldOfView = 40;
    g.position[0] = 0.25;
    g.position[1] = 0.75;
    g.size[0] = 0.5;
    g.position2[0] = 0.25;
    g.position2[1] = 0.75;
    g.size2[0] = 0.5;
    g.fileName = name;
    return g;
}

TEST_F(GraphicLists, GoldenBytesAndRoundTripFoundNextToTheProject)
{
    const std::vector<vdr::GraphicRecord> graphics{sampleGraphic(root + L"gone/logo.png"),
                                                   sampleGraphic(root + L"proj/logo.png")};
    std::ostringstream out;
    ASSERT_TRUE(vdr::writeProjectGraphics(out, graphics, root + L"proj/alps.krv"));
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 4u + 2 * 1128);
    EXPECT_EQ(hexOf(bytes.substr(0, 12)), "02 00 00 00 01 00 00 00 00 00 00 00");
    EXPECT_EQ(bytes.substr(12, 8), korvane::test::rawBytes(160.0));
    EXPECT_EQ(bytes.substr(12 + 40, 8), korvane::test::rawBytes(0.75));
    const std::string firstName = vdr::toUtf8(root + L"gone/logo.png");
    EXPECT_EQ(bytes.substr(4 + 104, firstName.size() + 1), firstName + '\0');
    EXPECT_EQ(bytes.substr(4 + 1128 + 104, 9), std::string("logo.png") + '\0') << "stored by its bare name";
    EXPECT_EQ(bytes.substr(4 + 1128 + 104 + 9, 1024 - 9), std::string(1024 - 9, '\0'));

    graphicLoads.clear();
    std::vector<vdr::GraphicRecord> back;
    std::istringstream in(bytes);
    ASSERT_TRUE(vdr::readProjectGraphics(in, 53, back, loader));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(graphicLoads, (std::vector<std::wstring>{root + L"proj/logo.png", root + L"proj/logo.png"}));
    EXPECT_EQ(back[0].fileName, root + L"gone/logo.png") << "the stored name is kept";
    EXPECT_EQ(back[1].fileName, L"logo.png");
    EXPECT_EQ(back[0].graphicFlag, 1);
    EXPECT_EQ(back[0].yaw, 160.0);
    EXPECT_EQ(back[0].pitch, -10.0);
    EXPECT_EQ(back[0].fieldOfView, 40.0);
    EXPECT_EQ(back[0].position[1], 0.75);
    EXPECT_EQ(back[0].size[0], 0.5);
    EXPECT_EQ(back[0].size2[0], 0.5);
    EXPECT_EQ(back[0].position2[0], 0.25);
}

TEST_F(GraphicLists, MissingOrUnloadableGraphicsAreDroppedAndOldNamesAreLatin1)
{
    std::vector<vdr::GraphicRecord> graphics{sampleGraphic(L"/nowhere/none.png"), sampleGraphic(L"logo.png")};
    std::ostringstream out;
    ASSERT_TRUE(vdr::writeProjectGraphics(out, graphics, L"/elsewhere/p.krv"));
    std::vector<vdr::GraphicRecord> back;
    std::istringstream in(out.str());
    ASSERT_TRUE(vdr::readProjectGraphics(in, 53, back, loader));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].fileName, L"logo.png");

    back.clear();
    std::istringstream refused(out.str());
    ASSERT_TRUE(vdr::readProjectGraphics(refused, 53, back,
                                         [](const std::wstring&, const vdr::GraphicRecord&) { return false; }));
    EXPECT_TRUE(back.empty());

    // Before 35 the name is Latin-1.
    std::string latin = korvane::test::bytesOf("01 00 00 00") + std::string(1128, '\0');
    std::memcpy(latin.data() + 4 + 104, "gr\xFCn.png", 8);
    for (const auto& [version, found] : {std::pair{34, true}, {35, false}}) {
        back.clear();
        std::istringstream old(latin);
        ASSERT_TRUE(vdr::readProjectGraphics(old, version, back, loader));
        EXPECT_EQ(back.size(), found ? 1u : 0u) << version;
        if (found) {
            EXPECT_EQ(back[0].fileName, L"gr\u00fcn.png");
        }
    }
}

TEST_F(GraphicLists, NameOfMoreThan1023BytesFailsTheWrite)
{
    for (const auto& [length, ok] : {std::pair{1023, true}, {1024, false}}) {
        // Two-byte characters, so the UTF-8 length is what counts.
        std::wstring name(static_cast<size_t>(length / 2), L'\u00fc');
        if (length % 2)
            name += L'a';
        std::ostringstream out;
        EXPECT_EQ(vdr::writeProjectGraphics(out, {sampleGraphic(name)}, L"/p/p.krv"), ok) << length;
        EXPECT_EQ(static_cast<bool>(out), ok) << length;
    }
}

TEST_F(GraphicLists, HostileCountsAndCutShortRecordsAnswerFalse)
{
    const std::string record(1128, '\0');
    const std::pair<const char*, std::string> cases[] = {
        {"negative count", bytesOf("FF FF FF FF") + record},
        {"count beyond the bytes left", bytesOf("02 00 00 00") + record},
        {"huge count", bytesOf("FF FF FF 7F") + record},
        {"record cut short", bytesOf("01 00 00 00") + record.substr(1)},
        {"count cut short", bytesOf("01 00")},
    };
    for (const auto& [name, bytes] : cases) {
        std::vector<vdr::GraphicRecord> back;
        korvane::test::ScopedAllocationCap cap(1 << 20);
        std::istringstream in(bytes);
        EXPECT_FALSE(vdr::readProjectGraphics(in, 53, back, loader)) << name;
        EXPECT_FALSE(cap.refused()) << name;
        EXPECT_TRUE(back.empty()) << name;
    }
}

} // namespace
