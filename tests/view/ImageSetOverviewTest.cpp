// The image-set overview of multi-row documents: captions and grades, the
// thumbnail table and its hit tests, the aligned placement with its block
// of unassigned images, and the link labels' number format.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <string>

#include <QImage>

#include "ViewTestSupport.h"
#include "app/AppSettings.h"
#include "image/PanoImage.h"
#include "io/ProjectDocument.h"
#include "matching/ImageMatch.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "platform/Locale.h"
#include "support/DocumentFixtures.h"
#include "support/TestScreens.h"
#include "view/ImageSetOverview.h"
#include "view/LineDrawer.h"
#include "view/ViewFonts.h"
#include "view/ViewState.h"

namespace {

using korvane::test::scrollRecord;
using vdr::ImageSetOverview;

TEST(OverviewCaptions, GridAndFurtherImageCaptions)
{
    const struct {
        int32_t g, R, C;
        bool brackets;
        int32_t bs;
        const wchar_t* expected;
    } cases[] = {
        {1, 1, 1, false, 1, L"1 Bild in 1 Reihe und 1 Spalte"},
        {9, 1, 3, true, 3, L"3 Belichtungsreihen (9 Bilder) in 1 Reihe und 3 Spalten"},
        {6, 3, 1, true, 2, L"3 Belichtungsreihen (6 Bilder) in 3 Reihen und 1 Spalte"},
        {6, 1, 6, false, 1, L"6 Bilder in 1 Reihe und 6 Spalten"},
        {6, 2, 3, false, 1, L"6 Bilder in 2 Reihen und 3 Spalten"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageSetOverview::gridCaption(c.g, c.R, c.C, c.brackets, c.bs), c.expected) << c.g;
    EXPECT_EQ(ImageSetOverview::furtherImagesCaption(1), L"1 weiteres Einzelbild");
    EXPECT_EQ(ImageSetOverview::furtherImagesCaption(2), L"2 weitere Einzelbilder");
}

TEST(OverviewCaptions, GradesAndErrorColours)
{
    ImageSetOverview overview(nullptr, 1.0);
    const struct {
        double error;
        const wchar_t* grade;
        uint32_t colour;
    } cases[] = {{0.1, L"Sehr gut", 0x00FF00u},
                 {0.4, L"Gut", 0x00FF00u},
                 {1.2, L"Relativ gut", 0x808000u},
                 {1.9, L"Nicht gut", 0xEF1000u},
                 {2.0, L"Schlecht", 0xFF0000u},
                 {3.0, L"Schlecht", 0xFF0000u}};
    for (const auto& c : cases) {
        EXPECT_EQ(overview.grade(c.error), c.grade) << c.error;
        EXPECT_EQ(vdr::overviewErrorColour(c.error), c.colour) << c.error;
    }
}

// Numbers of the quality text never follow the user's locale; the link
// labels do; neither switches the process locale.
TEST(OverviewCaptions, LinkLabelsFollowTheUserLocaleAndTheQualityTextDoesNot)
{
    if (!vdr::platform::testing::setUserLocale("de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE locale";
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ImageSetOverview overview(nullptr, 1.0);
    EXPECT_EQ(ImageSetOverview::linkLabelText(1.2), L"1,20%");
    EXPECT_EQ(overview.qualityText(true, 1.2),
              L"Mittlere Abweichung 1.20 % / Qualität der Übereinstimmung: Relativ gut");
    EXPECT_EQ(overview.qualityText(false, 1.2), L"Mittlere Abweichung 0.00 % / Qualität der Übereinstimmung: -");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    vdr::platform::testing::setUserLocale("");
}

class Overview : public korvane::test::RecordingScrollBar {
protected:
    void SetUp() override
    {
        RecordingScrollBar::SetUp();
        saved_ = vdr::appSettings;
        vdr::appSettings.form.thumbnailSize = 100;
        doc_ = std::make_unique<vdr::ProjectDocument>(L"Übersicht", 1, 2, nullptr);
        view_ = std::make_unique<vdr::ViewState>(doc_.get(), doc_->panorama.get(), false, -1, -1, 0, nullptr);
        overview_ = std::make_unique<ImageSetOverview>(nullptr, 1.0);
    }
    void TearDown() override
    {
        vdr::appSettings = saved_;
        RecordingScrollBar::TearDown();
    }
    vdr::PanoramaMultiRow& pano() { return static_cast<vdr::PanoramaMultiRow&>(*doc_->panorama); }
    // n images of w x h, each looking `step` degrees further along.
    void images(int32_t n, int32_t w = 200, int32_t h = 150, double step = 30.0)
    {
        auto added = korvane::test::addTestImages(pano(), n, w, h);
        for (int32_t i = 0; i < n; ++i) {
            added[size_t(i)]->geometry.yaw = 10.0 + step * i;
            added[size_t(i)]->geometry.fieldOfView = 40.0;
        }
    }
    // The largest group: pairs of the given images with the given errors.
    void group(const std::vector<std::pair<int32_t, int32_t>>& pairs, double error = 1.0)
    {
        auto g = std::make_unique<vdr::KvMatching::PairGroup>();
        for (const auto& [a, b] : pairs) {
            auto pair = std::make_unique<vdr::MatchingImgPair>();
            pair->index1 = a;
            pair->index2 = b;
            pair->rmsError = error;
            g->pairs.push_back(pair.get());
            pano().imageMatch.pairs.append(std::move(pair));
        }
        g->rmsError = error;
        pano().imageMatch.groups.push_back(std::move(g));
    }
    void paint(QImage& target)
    {
        vdr::LineDrawerQt drawer(&target, true);
        overview_->paint(&pano(), view_.get(), &target, vdr::trect{0, 0, target.width(), target.height()},
                         &drawer);
    }

    vdr::AppSettings saved_;
    std::unique_ptr<vdr::ProjectDocument> doc_;
    std::unique_ptr<vdr::ViewState> view_;
    std::unique_ptr<ImageSetOverview> overview_;
};

TEST_F(Overview, ANarrowViewStillLaysOutFourColumns)
{
    images(6);
    QImage narrow(150, 400, QImage::Format_RGB32);
    paint(narrow);
    EXPECT_EQ(pano().thumbsPerRow, 4);
    QImage wide(1200, 400, QImage::Format_RGB32);
    paint(wide);
    EXPECT_EQ(pano().thumbsPerRow, 1200 / 104);
}

TEST_F(Overview, ThumbnailsExcludeTheirRightAndBottomEdges)
{
    images(3);
    QImage target(600, 400, QImage::Format_RGB32);
    paint(target);
    // Scale 0.5: image 1 is 100 x 75 around (4 + 104 + 50, 4 + 50).
    const vdr::trect r = overview_->thumbnailRect(&pano(), 1, 0);
    EXPECT_EQ(r.left, 108);
    EXPECT_EQ(r.right, 208);
    EXPECT_EQ(r.top, 54 - 37);
    EXPECT_EQ(r.bottom, 54 + 38);
    EXPECT_EQ(overview_->thumbnailAt(r.left, r.top, &pano(), view_.get()), 1);
    EXPECT_EQ(overview_->thumbnailAt(r.right - 1, r.bottom - 1, &pano(), view_.get()), 1);
    EXPECT_EQ(overview_->thumbnailAt(r.right, r.top, &pano(), view_.get()), -1);
    EXPECT_EQ(overview_->thumbnailAt(r.left, r.bottom, &pano(), view_.get()), -1);
    // Scrolled, the view point moves with it.
    scrollRecord().value[1] = 100;
    EXPECT_EQ(overview_->thumbnailAt(r.left - 100, r.top, &pano(), view_.get()), 1);
    const vdr::trect grown = overview_->thumbnailRect(&pano(), 1, 4);
    EXPECT_EQ(grown.left, r.left - 4);
    EXPECT_EQ(grown.bottom, r.bottom + 4);
}

TEST_F(Overview, AQuarterTurnOfTheGridSwapsAThumbnailsExtent)
{
    images(1);
    overview_->updateThumbnailScale(&pano());
    for (const double angle : {0.0, 90.0, 180.0, -90.0}) {
        pano().gridAlign.rollAngle = angle;
        const vdr::trect r = overview_->thumbnailRect(&pano(), 0, 0);
        const bool quarter = angle == 90.0 || angle == -90.0;
        EXPECT_EQ(r.right - r.left, quarter ? 75 : 100) << angle;
        EXPECT_EQ(r.bottom - r.top, quarter ? 100 : 75) << angle;
    }
}

TEST_F(Overview, TheAlignedPlacementIsReusedAndRepeatable)
{
    images(4);
    group({{0, 1}, {1, 2}, {2, 3}});
    doc_->panorama->state->stage = 5;
    overview_->layoutAligned(&pano());
    const std::vector<vdr::LayoutPoint> first = overview_->groupPositions;
    EXPECT_TRUE(overview_->layoutIsCurrent(&pano()));
    const vdr::LayoutPoint* stored = overview_->layoutPositions.data();
    overview_->layoutAligned(&pano());
    EXPECT_EQ(overview_->layoutPositions.data(), stored);
    ImageSetOverview fresh(nullptr, 1.0);
    fresh.layoutAligned(&pano());
    ASSERT_EQ(fresh.groupPositions.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(fresh.groupPositions[k].x, first[k].x) << k;
        EXPECT_EQ(fresh.groupPositions[k].y, first[k].y) << k;
        EXPECT_TRUE(std::isfinite(first[k].x) && std::isfinite(first[k].y)) << k;
    }
    EXPECT_EQ(overview_->groupTop, 0);
    // A new link makes the layout stale.
    group({{0, 3}});
    pano().imageMatch.groups.erase(pano().imageMatch.groups.begin());
    EXPECT_FALSE(overview_->layoutIsCurrent(&pano()));
}

TEST_F(Overview, OneUnassignedImageSitsInTheBlockAboveTheGroup)
{
    images(3);
    group({{0, 1}});
    doc_->panorama->state->stage = 5;
    pano().thumbsPerRow = 4;
    overview_->layoutAligned(&pano());
    const int32_t f = 4, T = 100, L = overview_->lineHeight();
    ASSERT_EQ(overview_->unassignedCount, 1);
    ASSERT_EQ(overview_->unassignedPositions.size(), 1u);
    EXPECT_EQ(overview_->unassignedImages[0], 2);
    EXPECT_EQ(overview_->unassignedPositions[0].x, f + (T + f) / 2);
    EXPECT_EQ(overview_->unassignedPositions[0].y, 2 * f + L + (T + f) / 2);
    EXPECT_EQ(overview_->groupTop, T + 12 + L + 2 * f);
}

TEST_F(Overview, AOneImageGroupIsAThumbnailWithItsMargins)
{
    images(1);
    group({{0, 0}});
    doc_->panorama->state->stage = 5;
    overview_->layoutAligned(&pano());
    const int32_t f = 4, T = 100, Wt = 12 + overview_->lineHeight();
    EXPECT_NEAR(pano().overviewWidth, T + 2 * f, 1);
    EXPECT_NEAR(pano().overviewHeight, T + 2 * f + Wt, 1);
}

// A single image without pairs at stage 5: no group, every image
// unassigned, and the content is the unassigned block.
TEST_F(Overview, WithoutAGroupTheContentIsTheUnassignedBlock)
{
    const struct {
        const char* name;
        double fov;
    } cases[] = {{"one image", 40.0}, {"no field of view", 0.0}};
    for (const auto& c : cases) {
        SetUp();
        images(1);
        doc_->panorama->images[0]->geometry.fieldOfView = c.fov;
        doc_->panorama->state->stage = 5;
        overview_->layoutAligned(&pano());
        EXPECT_EQ(overview_->unassignedCount, 1) << c.name;
        EXPECT_GE(pano().overviewWidth, 0) << c.name;
        EXPECT_GE(pano().overviewHeight, 0) << c.name;
        const vdr::LayoutPoint p = overview_->unassignedPositions.at(0);
        EXPECT_EQ(overview_->thumbnailAt(int32_t(p.x), int32_t(p.y), &pano(), view_.get()), 0) << c.name;
        TearDown();
    }
    SetUp();
}

TEST_F(Overview, AGroupWithoutSpansOrFieldOfViewStillPlacesItsImages)
{
    images(2, 200, 150, 0.0);
    for (auto* image : doc_->panorama->images)
        image->geometry.fieldOfView = 0.0;
    group({{0, 1}});
    doc_->panorama->state->stage = 5;
    overview_->layoutAligned(&pano());
    ASSERT_EQ(overview_->groupPositions.size(), 2u);
    for (const vdr::LayoutPoint& p : overview_->groupPositions)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_GE(pano().overviewWidth, 0);
    EXPECT_GE(pano().overviewHeight, 0);
}

TEST_F(Overview, LinkLabelsAreAtLeastThirtyByTenAndHitOnTheirEdges)
{
    images(3);
    group({{0, 1}, {1, 2}}, 0.5);
    doc_->panorama->state->stage = 5;
    QImage target(800, 600, QImage::Format_RGB32);
    paint(target);
    ASSERT_EQ(overview_->linkLabelCount, 2);
    for (int32_t l = 0; l < 2; ++l) {
        const vdr::LinkLabel& label = overview_->linkLabels[size_t(l)];
        EXPECT_GE(label.right - label.left, 30 - 1) << l;
        EXPECT_GE(label.bottom - label.top, 10 - 1) << l;
        int32_t a = 0, b = 0;
        EXPECT_EQ(overview_->linkAt(label.left, label.top, &pano(), a, b), l);
        EXPECT_EQ(overview_->linkAt(label.right, label.bottom, &pano(), a, b), l);
        EXPECT_EQ(a, l);
        EXPECT_EQ(b, l + 1);
    }
    int32_t a = 0, b = 0;
    EXPECT_EQ(overview_->linkAt(-50, -50, &pano(), a, b), -1);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
}

TEST_F(Overview, ImageNumbersShowOnlyWhenTheSettingIsOn)
{
    images(2);
    QImage plain(600, 300, QImage::Format_RGB32);
    paint(plain);
    const vdr::trect r = overview_->thumbnailRect(&pano(), 1, 0);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    vdr::appSettings.form.showImgNumber = true;
    QImage numbered(600, 300, QImage::Format_RGB32);
    paint(numbered);
    EXPECT_NE(numbered.pixel(cx - 8, cy), plain.pixel(cx - 8, cy));
    EXPECT_EQ(numbered.pixel(r.left + 2, r.top + 2), plain.pixel(r.left + 2, r.top + 2));
}

TEST_F(Overview, ScreenshotOfTheAlignedOverview)
{
    images(6, 200, 150, 25.0);
    pano().images[5]->geometry.yaw = 300.0;
    group({{0, 1}, {1, 2}, {2, 3}, {3, 4}}, 0.9);
    doc_->panorama->state->stage = 5;
    QImage target(800, 500, QImage::Format_RGB32);
    paint(target);
    korvane::test::saveTestScreen(target, "overview.png");
    const int32_t hit = overview_->thumbnailAt(int32_t(overview_->groupPositions[2].x),
                                               int32_t(overview_->groupPositions[2].y), &pano(), view_.get());
    EXPECT_EQ(hit, 2);
    QImage grid(800, 500, QImage::Format_RGB32);
    doc_->panorama->state->stage = 1;
    pano().gridAlign.enabled = true;
    pano().gridAlign.rows = 2;
    pano().gridAlign.columns = 2;
    paint(grid);
    korvane::test::saveTestScreen(grid, "overview-grid.png");
    EXPECT_NE(grid, target);
}

} // namespace
