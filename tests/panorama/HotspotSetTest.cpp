// The hotspot model: making bitmap hotspots with their limits and messages,
// replacing, copying and deleting, cutting animation sheets, the animation
// clock (with records from damaged files), the tool's edits and the
// placement of perspective bitmaps. Sheets and bitmaps are made in code.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/HotspotBitmaps.h"
#include "panorama/HotspotAnimations.h"
#include "panorama/HotspotOperations.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "support/InstalledPluginHost.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestEnvironment.h"

namespace korvane::test {
namespace {

std::vector<std::wstring> messages;

class HotspotSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureImageSystem();
        host = new InstalledPluginHost;
    }
    static void TearDownTestSuite()
    {
        delete host;
        host = nullptr;
    }
    static inline InstalledPluginHost* host = nullptr;
    void SetUp() override
    {
        messages.clear();
        saved = vdr::uiCallbacks->ui;
        vdr::uiCallbacks->ui.criticalBox = [](const wchar_t* text, const wchar_t* title) {
            messages.emplace_back(std::wstring(title) + L": " + text);
            return 0;
        };
    }
    void TearDown() override { vdr::uiCallbacks->ui = saved; }

    static std::wstring writePng(const std::wstring& name, int w, int h)
    {
        const std::wstring path = testTempFolder() + name;
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(QColor(200, 50, 20, 255));
        EXPECT_TRUE(image.save(QString::fromStdWString(path), "PNG"));
        return path;
    }

    vdr::UiInterfaceCallbacks saved;
};

// A sheet of `cells` cells of fw x fh in rows of `perRow`, each cell's first
// byte its number, as an animated hotspot with the given record.
std::unique_ptr<vdr::HotspotEntry> animation(int32_t fw, int32_t fh, int32_t perRow, int32_t rows,
                                             int32_t frameCount, double duration, int32_t rest = 0)
{
    auto entry = std::make_unique<vdr::HotspotEntry>();
    entry->kind = entry->originalKind = 14;
    auto sheet = std::make_unique<vdr::PanoImage>(fw * perRow, fh * rows, uint32_t(vdr::kPixelRgba8));
    for (int32_t y = 0; y < fh * rows; ++y)
        for (int32_t x = 0; x < fw * perRow; ++x)
            sheet->getRow(y)[4 * x] = uint8_t((y / fh) * perRow + x / fw);
    entry->bitmap = new vdr::InputImage(std::move(sheet));
    entry->bitmap->addReference();
    entry->frameWidth = fw;
    entry->frameHeight = fh;
    entry->frameCount = frameCount;
    entry->duration = duration;
    entry->animationValue = rest;
    vdr::splitHotspotFrames(*entry);
    return entry;
}

int shownFrame(const vdr::HotspotEntry& e)
{
    for (size_t i = 0; i < e.frames.size(); ++i)
        if (e.frames[i].get() == e.bitmap->image.get())
            return int(i);
    return -1;
}

TEST_F(HotspotSetTest, BitmapsUpToTheLimitAreTakenAndOthersReported)
{
    const std::wstring fits = writePng(L"hotspot-1024.png", 1024, 1024);
    auto made = vdr::createHotspot(0.5, 0.5, 0.1, 0.1, 6, 0xFF0000, 0x00FF00, 1, fits);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->bitmap->image->width, 1024);
    EXPECT_EQ(made->embeddedWidth, 0.1f);
    EXPECT_EQ(made->anchorX, -1);
    vdr::freeHotspotParts(*made);
    EXPECT_TRUE(messages.empty());

    const std::wstring wide = writePng(L"hotspot-1025.png", 1025, 10);
    EXPECT_EQ(vdr::createHotspot(0.5, 0.5, 0.1, 0.1, 6, 0, 0, 0, wide), nullptr);
    const std::wstring missing = testTempFolder() + L"no-such-hotspot.png";
    EXPECT_EQ(vdr::createHotspot(0.5, 0.5, 0.1, 0.1, 6, 0, 0, 0, missing), nullptr);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], L"Fehler: Hotspot-Bitmaps dürfen nur eine maximale Breite oder Höhe von 1024 Pixel "
                           L"aufweisen!");
    EXPECT_EQ(messages[1], L"Fehler: Fehler beim Laden als Bild von " + missing + L" !");

    // Shapes are not made here; icons get the built-in one.
    EXPECT_EQ(vdr::createHotspot(0.5, 0.5, 0.1, 0.1, 3, 0, 0, 0, L""), nullptr);
    auto icon = vdr::createHotspot(0.5, 0.5, 0.1, 0.1, 9, 0, 0, 0, L"");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->bitmap->image->width, 64);
    vdr::freeHotspotParts(*icon);
}

TEST_F(HotspotSetTest, ReplacingKeepsPlaceAndSelectionAndRefusesStrangers)
{
    vdr::HotspotSet set;
    set.add(vdr::createHotspot(0.1, 0.2, 0.1, 0.1, 7, 0x112233, 0x445566, 2, L""));
    set.add(vdr::createHotspot(0.3, 0.4, 0.1, 0.1, 8, 0, 0, 0, L""));
    set.items[1]->title = "second";
    set.items[1]->embeddedWidth = 0.3f;
    set.current = set.items[1].get();
    auto stranger = vdr::createHotspot(0.3, 0.4, 0.1, 0.1, 8, 0, 0, 0, L"");
    EXPECT_EQ(set.replaceKind(stranger.get(), 9, L"", nullptr), -1);
    EXPECT_EQ(set.replaceKind(nullptr, 9, L"", nullptr), -1);
    EXPECT_EQ(set.items[1]->kind, 8);
    vdr::freeHotspotParts(*stranger);

    const int32_t anchor[2] = {3, 4};
    EXPECT_EQ(set.replaceKind(set.items[1].get(), 10, L"", anchor), 1);
    ASSERT_EQ(set.items.size(), 2u);
    EXPECT_EQ(set.items[1]->kind, 10);
    EXPECT_EQ(set.items[1]->title, "second");
    EXPECT_EQ(set.items[1]->embeddedWidth, 0.3f);
    EXPECT_EQ(set.items[1]->anchorX, 3);
    EXPECT_EQ(set.current, set.items[1].get());

    EXPECT_TRUE(set.erase(set.items[1].get()));
    EXPECT_EQ(set.current, nullptr);
    EXPECT_FALSE(set.erase(nullptr));
    EXPECT_EQ(set.items.size(), 1u);
}

TEST_F(HotspotSetTest, ASheetWithFewerCellsAnimatesOverTheFramesCut)
{
    // Six cells of 4 x 2 for a record of ten frames, rest frame 8.
    auto e = animation(4, 2, 3, 2, 10, 1.0, 8);
    EXPECT_EQ(e->frames.size(), 6u);
    EXPECT_EQ(e->frameCount, 6);
    EXPECT_EQ(shownFrame(*e), 2);
    EXPECT_EQ(e->frames[4]->getRow(0)[0], 4);
    EXPECT_NE(e->sheet, e->bitmap);
    vdr::HotspotSet set;
    set.add(std::move(e));
}

TEST_F(HotspotSetTest, TheClockStepsCirclesByItsFramePeriod)
{
    const vdr::HotspotAnimation& circles = vdr::hotspotAnimationList().at(L":/anims/BMPS/animations/1x/circles.png");
    EXPECT_EQ(vdr::hotspotAnimationList().size(), 10u);
    EXPECT_EQ(circles.frameCount, 23);
    vdr::HotspotSet set;
    set.add(animation(circles.frameWidth / 16, circles.frameHeight / 16, 23, 1, circles.frameCount,
                      circles.loopDuration, circles.restFrame));
    vdr::HotspotEntry& e = *set.items[0];
    EXPECT_NEAR(e.framePeriod, 0.04, 1e-12);
    EXPECT_FALSE(set.tickAt(nullptr, 1000.0)); // starts the clock
    EXPECT_FALSE(set.tickAt(nullptr, 1100.0)); // the start delay (none) runs out
    EXPECT_TRUE(set.tickAt(nullptr, 1200.0));
    EXPECT_EQ(e.frame, 2);
    EXPECT_NEAR(e.elapsed, 0.02, 1e-9);
    EXPECT_EQ(shownFrame(e), 2);
}

TEST_F(HotspotSetTest, LoopLimitsAndHoverOnlyAnimations)
{
    vdr::HotspotSet set;
    set.add(animation(2, 2, 4, 1, 4, 0.4));
    set.add(animation(2, 2, 4, 1, 4, 0.4));
    vdr::HotspotEntry& limited = *set.items[0];
    vdr::HotspotEntry& hover = *set.items[1];
    limited.iterations = 1;
    limited.delayLeft = -1.0;
    hover.mouseOverAnimation = 1;
    double now = 0.0;
    set.tickAt(nullptr, now);
    // Not hovered and at frame 0: the hover animation stays.
    for (int i = 0; i < 6; ++i)
        set.tickAt(nullptr, now += 100.0);
    EXPECT_EQ(hover.frame, 0);
    EXPECT_EQ(limited.loopsDone, 1);
    EXPECT_EQ(limited.frame, 0);
    set.tickAt(nullptr, now += 100.0);
    EXPECT_EQ(limited.frame, 0); // stopped for good

    set.tickAt(&hover, now += 100.0);
    EXPECT_EQ(hover.frame, 1);
    // Left alone, it runs on until it is back at frame 0.
    set.tickAt(nullptr, now += 100.0);
    EXPECT_EQ(hover.frame, 2);
    set.tickAt(nullptr, now += 100.0);
    set.tickAt(nullptr, now += 100.0);
    EXPECT_EQ(hover.frame, 0);
    set.tickAt(nullptr, now += 100.0);
    EXPECT_EQ(hover.frame, 0);
}

// An endless animation under the mouse starts over at the end of each run
// and goes on from there, instead of sticking at its first frame.
TEST_F(HotspotSetTest, AHoveredAnimationStartsOverAndRunsOn)
{
    vdr::HotspotSet set;
    set.add(animation(2, 2, 4, 1, 4, 0.4));
    vdr::HotspotEntry& e = *set.items[0];
    e.delayLeft = -1.0;
    double now = 0.0;
    set.tickAt(&e, now);
    for (int i = 0; i < 3; ++i)
        set.tickAt(&e, now += 100.0);
    EXPECT_EQ(e.frame, 3);
    set.tickAt(&e, now += 100.0);
    EXPECT_EQ(e.frame, 0);
    EXPECT_EQ(e.loopsDone, 1);
    set.tickAt(&e, now += 100.0);
    EXPECT_EQ(e.frame, 1);
    set.tickAt(&e, now += 100.0);
    EXPECT_EQ(e.frame, 2);
}

// Records from project files or the popup with sizes, counts and timings
// that would cut a million frames or let the clock run away.
TEST_F(HotspotSetTest, DamagedAnimationRecordsNeitherCrashNorLoop)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int32_t fw, fh, perRow, rows, count;
        double duration;
    };
    const Case cases[] = {
        {0, 2, 4, 1, 4, 1.0},       {-1, 2, 4, 1, 4, 1.0},      {2, -1, 4, 1, 4, 1.0},
        {2, 2, 4, 1, 4, 0.0},       {2, 2, 4, 1, 4, -1.0},      {2, 2, 4, 1, 4, nan},
        {2, 2, 4, 1, 4, inf},       {2, 2, 4, 1, 4, 1e-300},    {2, 2, 4, 1, 2147483647, 1.0},
        {1, 1, 1024, 1024, 2147483647, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh << " " << c.count << " " << c.duration);
        vdr::HotspotSet set;
        set.add(animation(c.fw > 0 ? c.fw : 2, c.fh > 0 ? c.fh : 2, c.perRow, c.rows, c.count, c.duration));
        vdr::HotspotEntry& e = *set.items[0];
        if (c.fw <= 0 || c.fh <= 0) {
            // A frame size from the record that fits nothing.
            e.frameWidth = c.fw;
            e.frameHeight = c.fh;
            vdr::splitHotspotFrames(e);
            EXPECT_TRUE(e.frames.empty());
        }
        EXPECT_LE(e.frames.size(), size_t(vdr::kHotspotFrameLimit));
        double now = 0.0;
        for (int i = 0; i < 5; ++i)
            set.tickAt(i % 2 ? &e : nullptr, now += 1e6);
        ASSERT_NE(e.bitmap, nullptr);
        if (!e.frames.empty()) {
            EXPECT_GE(e.frame, 0);
            EXPECT_LT(e.frame, int32_t(e.frames.size()));
        }
    }
}

TEST_F(HotspotSetTest, CopiesAreDeepAndDeletingFreesEachImageOnce)
{
    auto set = std::make_unique<vdr::HotspotSet>();
    set->add(animation(2, 2, 4, 1, 4, 0.4, 1));
    set->add(vdr::createHotspot(0.3, 0.4, 0.1, 0.1, 8, 0, 0, 0, L""));
    auto polygon = std::make_unique<vdr::HotspotEntry>();
    polygon->kind = 0;
    polygon->x = polygon->y = 0.1;
    polygon->width = polygon->height = 0.2;
    vdr::buildHotspotShape(*polygon);
    set->add(std::move(polygon));
    set->current = set->items[0].get();

    auto copy = std::make_unique<vdr::HotspotSet>(*set);
    EXPECT_EQ(copy->current, nullptr);
    ASSERT_EQ(copy->items.size(), 3u);
    EXPECT_NE(copy->items[0]->sheet, set->items[0]->sheet);
    EXPECT_NE(copy->items[0]->frames[0].get(), set->items[0]->frames[0].get());
    EXPECT_EQ(shownFrame(*copy->items[0]), 1);
    EXPECT_NE(copy->items[1]->bitmap, set->items[1]->bitmap);
    EXPECT_NE(copy->items[2]->points, set->items[2]->points);
    set.reset();
    EXPECT_EQ(copy->items[0]->frames[3]->getRow(0)[0], 3);
    EXPECT_EQ(copy->items[2]->points->count, 7);
    // Animate, then delete the item while it shows a frame.
    copy->tickAt(nullptr, 0);
    copy->tickAt(nullptr, 150);
    copy->tickAt(nullptr, 300);
    EXPECT_TRUE(copy->erase(copy->items[0].get()));
    copy.reset();
}

TEST_F(HotspotSetTest, EditsOfTheHotspotTool)
{
    auto arrow = std::make_unique<vdr::HotspotEntry>();
    arrow->kind = 1;
    arrow->x = 0.2;
    arrow->y = 0.2;
    arrow->width = 0.1;
    arrow->height = 0.1;
    vdr::buildHotspotShape(*arrow);
    // The left handle dragged far past the right edge (at 300 of 1000).
    vdr::resizeHotspot(900.0, 250.0, 1000, 500, *arrow, 4);
    EXPECT_NEAR(arrow->width * 1000, 2.0, 1e-9);
    EXPECT_NEAR(arrow->x + arrow->width, 0.3, 1e-12);
    double b[4];
    vdr::hotspotBounds(*arrow, b);
    EXPECT_NEAR(b[2] - b[0], 0.002, 1e-9);
    vdr::moveHotspot(100.0, 50.0, 1000, 500, *arrow);
    vdr::hotspotBounds(*arrow, b);
    EXPECT_NEAR(b[1], 0.3, 1e-12);
    vdr::freeHotspotPoints(*arrow);

    vdr::HotspotEntry one;
    one.kind = 5;
    one.points = new vdr::NodeList;
    auto* node = new vdr::NodeList::Node{0.4, 0.6, nullptr};
    one.points->append(node);
    vdr::hotspotBounds(one, b);
    EXPECT_NEAR(b[2] - b[0], 0.0001, 1e-15);
    EXPECT_NEAR(b[3] - b[1], 0.0001, 1e-15);
    vdr::freeHotspotPoints(one);

    // A polygon's extent in panorama pixels is its points' bounds.
    vdr::HotspotEntry two;
    two.kind = 5;
    two.points = new vdr::NodeList;
    two.points->append(new vdr::NodeList::Node{0.1, 0.2, nullptr});
    two.points->append(new vdr::NodeList::Node{0.3, 0.4, nullptr});
    vdr::trect rect{};
    vdr::hotspotRepaintRect(two, 1000, 500, rect, 1.0);
    EXPECT_EQ(rect.left, 99);
    EXPECT_EQ(rect.top, 99);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);
    vdr::freeHotspotPoints(two);
}

TEST_F(HotspotSetTest, PerspectiveBitmapsArePlacedOnTheSphere)
{
    auto icon = vdr::createHotspot(0.25, 0.25, 0.1, 0.1, 7, 0, 0, 0, L"");
    ASSERT_NE(icon, nullptr);
    icon->embedded = 1;
    const double range[4] = {0.0, 360.0, -90.0, 90.0};
    vdr::placeHotspotBitmap(*icon->bitmap, *icon, range, 4, 2000, 1000);
    EXPECT_DOUBLE_EQ(icon->bitmap->geometry.yaw, 90.0);
    EXPECT_DOUBLE_EQ(icon->bitmap->geometry.pitch, 45.0);
    EXPECT_NEAR(icon->bitmap->geometry.fieldOfView, 36.0, 1e-5);
    icon->embeddedWidth = 0.5f;
    icon->x = 1.3;
    vdr::placeHotspotBitmap(*icon->bitmap, *icon, range, 4, 2000, 1000);
    EXPECT_EQ(icon->bitmap->geometry.fieldOfView, 140.0);
    EXPECT_EQ(icon->x, 1.0);
    vdr::freeHotspotParts(*icon);
}

} // namespace
} // namespace korvane::test
