#pragma once

// A small preview widget whose picture a thread of its own computes row by
// row through a row function the owner supplies (the rotation dialog's live
// preview). Every request interrupts the pass in progress, and the next pass
// resumes at the row where the interrupted one stopped, so that under a
// stream of requests (a slider being dragged) every row is refreshed in turn.
//
// The row function writes into a row buffer of the render thread; the
// finished row is copied into the widget's image under the thread's mutex,
// which paintEvent holds as well, so a paint shows whole rows only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include <QImage>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <QWidget>

namespace vdr {

class CallbackPreview;

class CallbackPreviewThread : public QThread {
    Q_OBJECT
public:
    explicit CallbackPreviewThread(CallbackPreview* owner);
    // Stops the thread first.
    ~CallbackPreviewThread() override;

    // Ends the thread and waits for it without a time limit; a later
    // request starts it again.
    void stop();

    // Set under the mutex, read by the render thread between rows: a new
    // request arrived while running, the thread is to end.
    std::atomic<bool> restart{false};
    std::atomic<bool> quit{false};
    CallbackPreview* owner = nullptr;
    // Guards the owner's image (its replacement, the copy of a finished row,
    // painting) and the sleep on the condition.
    QMutex mutex;
    QWaitCondition wake;
    // The row at which the next pass starts; the render thread's own.
    int32_t resumeRow = 0;

signals:
    void rendered();

protected:
    void run() override;

private:
    // The passes until quit is set.
    void passes();
    // Computes the row into the row buffer and copies it into the image
    // when the image still has the size of the pass.
    void computeRow(int32_t row, int32_t width, int32_t height);

    std::vector<uint8_t> rowBuffer;
};

// The mutex held by `lock` and released by its end, visible to the thread
// checker (whose runtime does not see inside Qt's futex-based mutex).
class PreviewLock {
public:
    explicit PreviewLock(QMutex& mutex);
    ~PreviewLock();
    PreviewLock(const PreviewLock&) = delete;
    PreviewLock& operator=(const PreviewLock&) = delete;
    // Waits on the condition, the mutex released meanwhile.
    void wait(QWaitCondition& condition);

private:
    QMutex& mutex_;
};

class CallbackPreview : public QWidget {
    Q_OBJECT
public:
    // Computes one row: the row index, its 4-byte RGB32 pixels (B, G, R,
    // unused) and the image width. Called on the render thread, row 0
    // first in every pass, so the owner prepares its per-pass state there.
    using RowCallback = std::function<void(int32_t row, uint8_t* pixels, int32_t width)>;

    explicit CallbackPreview(QWidget* parent = nullptr);
    // Deletes the thread (which stops it) before the image goes.
    ~CallbackPreview() override;

    // Asks for a new image; nothing unless started.
    void requestRender();
    // The owner's start and end, as the dialog's show and hide do them: an
    // RGB32 image of the widget's size, started, the thread's quit cleared
    // and a first request; the thread stopped and started cleared.
    void startPreview();
    void stopPreview();

    CallbackPreviewThread* thread = nullptr;
    // No rendering without one; set before the preview starts.
    RowCallback rowCallback;
    // RGB32 of the widget's size: rows written by the thread, drawn by
    // paintEvent, both under the thread's mutex.
    QImage image;
    bool started = false;
    // The widget's size at the last request, which the next pass reads
    // under the mutex: the widget's own geometry belongs to the GUI thread.
    QSize passSize;

signals:
    void rendered();

public slots:
    // Repaints at once, then passes the signal on.
    void imageRendered();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vdr
