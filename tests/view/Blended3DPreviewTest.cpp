// The 3D view with a blended preview: an aligned set of overlapping images
// shows no background inside the area the images cover, at every pass of
// the refinement, and away from the seams the same picture as the view
// without blending.

#include <gtest/gtest.h>

#include <memory>

#include <QImage>

#include "ViewTestSupport.h"
#include "app/AppSettings.h"
#include "image/PanoImage.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "render/PreviewBuffer.h"
#include "support/DocumentFixtures.h"
#include "threading/ThreadPool.h"
#include "view/Renderer3D.h"
#include "view/ViewState.h"

namespace {

constexpr int kWidth = 320, kHeight = 200;

class Blended3DPreview : public korvane::test::RecordingScrollBar {
protected:
    void SetUp() override
    {
        RecordingScrollBar::SetUp();
        doc_ = std::make_unique<vdr::ProjectDocument>(L"Kugel", 1, 2, nullptr);
        view_ = std::make_unique<vdr::ViewState>(doc_.get(), doc_->panorama.get(), false, -1, -1, 0, nullptr);
        doc_->state.viewTab = 1;
        renderer_ = std::make_unique<vdr::Renderer3D>(doc_.get(), view_.get(), nullptr, &type_);
        // The blender fills gaps with the scheme's background, as the
        // direct render fills with the renderer's: one colour for both.
        background_ = QRgb(vdr::viewSchemeBackground(vdr::viewColourScheme())) & 0xFFFFFFu;
        renderer_->workAreaColour = QColor(QRgb(0xFF000000u | background_));
        renderer_->overlay.enabled = false;
        pano().state->stage = 5;
    }
    void TearDown() override
    {
        pano().cancelLivePreview();
        renderer_.reset();
        RecordingScrollBar::TearDown();
    }
    vdr::PanoramaMultiRow& pano() { return static_cast<vdr::PanoramaMultiRow&>(*doc_->panorama); }

    // An aligned row of n images, 120 x 90 pixels of one grey, 60 degrees
    // wide, 20 degrees apart around the camera's start direction: each
    // overlaps its neighbours by two thirds.
    void alignedRow(int n, uint8_t grey)
    {
        for (int i = 0; i < n; ++i) {
            auto* image = new vdr::InputImage(korvane::test::greyImage(120, 90, grey));
            image->workImage = std::make_unique<vdr::PanoImage>(*image->image);
            image->geometry.yaw = 180.0 + 20.0 * (i - (n - 1) / 2.0);
            image->geometry.fieldOfView = 60.0;
            pano().images.append(image);
            pano().selectedImages.append(image);
        }
    }
    // One paint of the whole view.
    QImage paint()
    {
        QImage target(kWidth, kHeight, QImage::Format_RGB32);
        target.fill(0xFFFF00FFu);
        renderer_->paint(&pano(), view_.get(), target, QRect(0, 0, kWidth, kHeight));
        return target;
    }
    struct Pass {
        QImage shot;
        int32_t level; // pyramid level of the picture shown
    };
    // The view with the given preview type, through every pass of the
    // refinement: each paint takes the finished pass and starts the next.
    std::vector<Pass> passes(int32_t type)
    {
        type_ = type;
        renderer_->invalidate();
        renderer_->updateLevel = 0;
        std::vector<Pass> shots;
        for (int k = 0; k < 5; ++k) {
            QImage shot = paint();
            shots.push_back({shot, renderer_->shownLevel});
            vdr::previewPool.waitAll();
        }
        return shots;
    }
    bool background(QRgb p) const { return (p & 0xFFFFFFu) == background_; }

    QRgb background_ = 0;
    int32_t type_ = 1;
    std::unique_ptr<vdr::ProjectDocument> doc_;
    std::unique_ptr<vdr::ViewState> view_;
    std::unique_ptr<vdr::Renderer3D> renderer_;
};

TEST_F(Blended3DPreview, OverlapsShowNoBackgroundAtAnyPassAndMatchTheUnblendedView)
{
    alignedRow(5, 120);
    // The camera as the user turned it, looking along the row.
    renderer_->camera.yaw = 160.0;
    renderer_->camera.fov = 90.0;
    const QImage direct = passes(1).back().shot;
    int covered = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            covered += !background(direct.pixel(x, y));
    ASSERT_GT(covered, kWidth * kHeight / 4);

    for (int32_t type : {8, 4}) {
        const std::vector<Pass> shots = passes(type);
        ASSERT_EQ(shots.back().level, 0) << "type " << type;
        for (size_t pass = 0; pass < shots.size(); ++pass) {
            const QImage& shot = shots[pass].shot;
            ASSERT_GE(shots[pass].level, 0) << "type " << type << ", pass " << pass << ": no picture taken";
            // A coarse pass is a picture of 2^level pixels a side, scaled
            // up: its edges may stand that far off the direct view's.
            const int margin = (1 << shots[pass].level) + 1;
            int holes = 0, differing = 0;
            for (int y = margin; y < kHeight - margin; ++y)
                for (int x = margin; x < kWidth - margin; ++x) {
                    // Inside the covered area: the direct view covers the
                    // pixel and its neighbours `margin` pixels around.
                    const bool inside = !background(direct.pixel(x, y)) &&
                                        !background(direct.pixel(x - margin, y - margin)) &&
                                        !background(direct.pixel(x + margin, y - margin)) &&
                                        !background(direct.pixel(x - margin, y + margin)) &&
                                        !background(direct.pixel(x + margin, y + margin)) &&
                                        !background(direct.pixel(x, y - margin)) &&
                                        !background(direct.pixel(x, y + margin)) &&
                                        !background(direct.pixel(x - margin, y)) &&
                                        !background(direct.pixel(x + margin, y));
                    if (!inside)
                        continue;
                    const QRgb p = shot.pixel(x, y);
                    holes += background(p);
                    differing += std::abs(qRed(p) - qRed(direct.pixel(x, y))) > 3;
                }
            EXPECT_EQ(holes, 0) << "type " << type << ", pass " << pass;
            // One grey over the whole set: the finished blend changes
            // nothing (a coarse pass mixes its edge blocks with the empty
            // surroundings).
            if (shots[pass].level == 0) {
                EXPECT_EQ(differing, 0) << "type " << type << ", pass " << pass;
            }
        }
    }
}

} // namespace
