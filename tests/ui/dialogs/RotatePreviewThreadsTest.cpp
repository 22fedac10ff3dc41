// The rotate preview's row function against the dialog's writes, without
// the dialog: a thread draws whole passes of the preview, as the preview
// thread does, while this one turns the angle and flips the grid and crop
// flags. Built on its own under ThreadSanitizer as well, where the GUI
// tests do not run.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "ui/dialogs/RotatePreview.h"

namespace {

constexpr double kRowsPi = 3.14159265358979323846;
constexpr int32_t kRowsWidth = 400;
constexpr int32_t kRowsHeight = 360;

// Counts the crop events the passes post.
class CropEvents : public QObject {
public:
    int received = 0;

protected:
    void customEvent(QEvent* event) override
    {
        const int type = int(event->type());
        if (type == vdr::kRotateCropPossibleEvent || type == vdr::kRotateCropImpossibleEvent)
            ++received;
    }
};

// What the case changes in the process's one preview state, put back after.
class SavedPreviewState {
public:
    SavedPreviewState()
        : image_(state().image), cms_(state().cms), transform_(state().displayTransform),
          height_(state().previewHeight), target_(state().target), angle_(state().angle.load()),
          grid_(state().grid.load()), autoCrop_(state().autoCrop.load()),
          cropBoxEnabled_(state().cropBoxEnabled.load()), passAngle_(state().passAngle)
    {
    }
    ~SavedPreviewState()
    {
        state().image = image_;
        state().cms = cms_;
        state().displayTransform = transform_;
        state().previewHeight = height_;
        state().target = target_;
        state().angle = angle_;
        state().grid = grid_;
        state().autoCrop = autoCrop_;
        state().cropBoxEnabled = cropBoxEnabled_;
        state().passAngle = passAngle_;
    }
    static vdr::RotatePreviewState& state() { return vdr::rotatePreviewState; }

private:
    const vdr::PanoImage* image_;
    const vdr::InternalCMS* cms_;
    void* transform_;
    int32_t height_;
    QObject* target_;
    double angle_;
    bool grid_;
    bool autoCrop_;
    bool cropBoxEnabled_;
    double passAngle_;
};

// Waits until the drawing thread has drawn more than `rows` rows in all,
// at most 10 s (a stalled thread fails the case instead of hanging it).
bool drawnBeyond(const std::atomic<int64_t>& drawn, int64_t rows)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (drawn.load() <= rows)
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::yield();
    return true;
}

// The GUI thread turning the angle 1000 times while passes draw: each write
// waits for the drawing thread to finish one more row, so the writes spread
// over several passes. Every pass posts one crop event and draws by an angle
// that was written whole, and a pass begun after the last write draws by it.
TEST(RotatePreviewThreads, TurningTheAngleWhilePassesDrawIsSafe)
{
    vdr::PanoImage image(80, 60, vdr::kPixelRgba8);
    for (int32_t y = 0; y < image.getHeight(); ++y) {
        uint8_t* row = image.getRow(y);
        for (int32_t x = 0; x < image.getWidth(); ++x) {
            row[4 * x + 0] = uint8_t(3 * x);
            row[4 * x + 1] = uint8_t(4 * y);
            row[4 * x + 2] = 128;
            row[4 * x + 3] = 0;
        }
    }
    const SavedPreviewState saved;
    vdr::RotatePreviewState& state = SavedPreviewState::state();
    CropEvents target;
    // As the dialog's show sets them, before the thread starts.
    state.image = &image;
    state.cms = nullptr;
    state.displayTransform = nullptr;
    state.previewHeight = kRowsHeight;
    state.target = &target;
    state.angle = 0.0;
    state.grid = false;
    state.autoCrop = false;
    state.cropBoxEnabled = true;

    std::atomic<bool> stop{false};
    std::atomic<int64_t> rows{0};
    std::vector<double> passAngles;
    std::thread drawer([&] {
        std::vector<uint8_t> pixels(size_t(kRowsWidth) * 4);
        while (!stop.load()) {
            for (int32_t y = 0; y < kRowsHeight; ++y) {
                vdr::previewRow(y, pixels.data(), kRowsWidth);
                rows.fetch_add(1);
            }
            passAngles.push_back(state.passAngle);
        }
    });

    std::set<double> written{0.0};
    double last = 0.0;
    for (int i = 0; i < 1000; ++i) {
        if (!drawnBeyond(rows, rows.load())) {
            ADD_FAILURE() << "the drawing thread stopped drawing";
            break;
        }
        last = ((i * 3701) % 36000) * 0.01 * kRowsPi / 180.0;
        written.insert(last);
        state.angle = last;
        state.grid = (i & 1) != 0;
        state.autoCrop = (i & 2) != 0;
        state.cropBoxEnabled = (i & 4) == 0;
        if (i % 100 == 0)
            QCoreApplication::sendPostedEvents(&target);
    }
    // Two more passes begin: the second wholly after the last write.
    const int64_t afterWrites = rows.load();
    EXPECT_TRUE(drawnBeyond(rows, afterWrites + 2 * kRowsHeight - 1)) << "the drawing thread stopped drawing";
    stop = true;
    drawer.join();
    QCoreApplication::sendPostedEvents(&target);

    ASSERT_GE(passAngles.size(), 2u);
    const int64_t started = (rows.load() + kRowsHeight - 1) / kRowsHeight;
    EXPECT_EQ(target.received, started) << "one crop event per pass";
    for (double angle : passAngles)
        EXPECT_EQ(written.count(angle), 1u) << angle;
    EXPECT_EQ(passAngles.back(), last);
}

} // namespace
