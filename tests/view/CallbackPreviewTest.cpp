// The row-by-row preview widget: where an interrupted pass resumes, what a
// request does before the start and during passes, and the stop while the
// thread waits. Its cases use nothing but the widget, so that they also run
// under ThreadSanitizer on their own.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <semaphore>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include "view/CallbackPreview.h"

namespace {

using vdr::CallbackPreview;

// The rows the render thread computed, in order.
struct RowLog {
    std::mutex mutex;
    std::vector<int32_t> rows;
    void add(int32_t row)
    {
        std::lock_guard<std::mutex> lock(mutex);
        rows.push_back(row);
    }
    std::vector<int32_t> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return rows;
    }
};

// Fills row r with the value r + base in every byte of blue.
void fillRow(uint8_t* pixels, int32_t width, int32_t row, int32_t base)
{
    for (int32_t x = 0; x < width; ++x) {
        pixels[4 * x] = uint8_t(row + base);
        pixels[4 * x + 1] = uint8_t(row >> 8);
        pixels[4 * x + 2] = 0;
        pixels[4 * x + 3] = 0xFF;
    }
}

// Events until `done` or a minute.
template <typename Done>
bool spinUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

TEST(CallbackPreview, ARequestAtRow200ResumesThereAfterRowZero)
{
    CallbackPreview preview;
    preview.resize(4, 360);
    RowLog log;
    std::binary_semaphore reached(0), go(0);
    int passes = 0;
    preview.rowCallback = [&](int32_t row, uint8_t* pixels, int32_t width) {
        // Row 0 comes first in every pass.
        if (row == 0 && (log.rows.empty() || log.rows.back() != 0))
            ++passes;
        log.add(row);
        fillRow(pixels, width, row, 0);
        if (passes == 1 && row == 200) {
            reached.release();
            go.acquire();
        }
    };
    QSignalSpy spy(&preview, &CallbackPreview::rendered);
    preview.startPreview();
    ASSERT_TRUE(reached.try_acquire_for(std::chrono::seconds(5)));
    preview.requestRender();
    go.release();
    ASSERT_TRUE(spinUntil([&] { return spy.count() >= 2; }));
    preview.stopPreview();

    std::vector<int32_t> expected;
    expected.push_back(0);
    for (int32_t r = 0; r <= 200; ++r)
        expected.push_back(r);
    expected.push_back(0);
    for (int32_t r = 200; r < 360; ++r)
        expected.push_back(r);
    for (int32_t r = 0; r < 200; ++r)
        expected.push_back(r);
    EXPECT_EQ(log.take(), expected);
    EXPECT_EQ(preview.thread->resumeRow, 0) << "a whole pass starts the next one at the top";
    EXPECT_EQ(spy.count(), 2) << "the interrupted pass shows its rows too";
}

TEST(CallbackPreview, ARequestBeforeTheStartDoesNothing)
{
    CallbackPreview preview;
    preview.resize(4, 8);
    int calls = 0;
    preview.rowCallback = [&](int32_t, uint8_t*, int32_t) { ++calls; };
    preview.requestRender();
    EXPECT_FALSE(preview.thread->isRunning());
    EXPECT_FALSE(preview.thread->isFinished());
    EXPECT_EQ(calls, 0);
}

TEST(CallbackPreview, StopWhileTheThreadWaitsReturnsAfterItEnded)
{
    CallbackPreview preview;
    preview.resize(4, 8);
    preview.rowCallback = [](int32_t row, uint8_t* pixels, int32_t width) { fillRow(pixels, width, row, 1); };
    QSignalSpy spy(&preview, &CallbackPreview::rendered);
    preview.startPreview();
    ASSERT_TRUE(spinUntil([&] { return spy.count() >= 1; }));
    // The pass is over: the thread sleeps on its condition.
    ASSERT_TRUE(preview.thread->isRunning());
    preview.stopPreview();
    EXPECT_TRUE(preview.thread->isFinished());
    EXPECT_FALSE(preview.thread->isRunning());
    EXPECT_FALSE(preview.started);
    // A later start runs again.
    preview.startPreview();
    ASSERT_TRUE(spinUntil([&] { return spy.count() >= 2; }));
    preview.stopPreview();
}

// Paints and a stream of requests while passes run: the thread checker
// sees every row copied under the mutex the paint holds, and the image
// ends with every row of the last whole pass.
TEST(CallbackPreview, PaintsAndAStreamOfRequestsDuringPasses)
{
    CallbackPreview preview;
    preview.resize(16, 120);
    preview.show();
    std::atomic<int> computed{0};
    preview.rowCallback = [&](int32_t row, uint8_t* pixels, int32_t width) {
        fillRow(pixels, width, row, 3);
        ++computed;
    };
    QSignalSpy spy(&preview, &CallbackPreview::rendered);
    preview.startPreview();
    for (int i = 0; i < 40; ++i) {
        preview.requestRender();
        preview.repaint();
        QApplication::processEvents();
    }
    // After the stream every row is computed once more by a pass that no
    // request interrupts.
    const auto complete = [&] {
        vdr::PreviewLock lock(preview.thread->mutex);
        for (int32_t y = 0; y < preview.image.height(); ++y)
            if (preview.image.constScanLine(y)[4 * 15] != uint8_t(y + 3))
                return false;
        return preview.image.height() == 120;
    };
    // Its rendered signal arrives after its last row.
    EXPECT_TRUE(spinUntil([&] { return complete() && spy.count() >= 1; }));
    preview.stopPreview();
    EXPECT_GT(computed.load(), 120);
}

} // namespace
