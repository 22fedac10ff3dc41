#include "view/CallbackPreview.h"

#include <cstring>

#include <QPaintEvent>
#include <QPainter>

#if defined(__SANITIZE_THREAD__)
#define KORVANE_TSAN_ANNOTATE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KORVANE_TSAN_ANNOTATE 1
#endif
#endif

#ifdef KORVANE_TSAN_ANNOTATE
#include <sanitizer/tsan_interface.h>
#endif

namespace vdr {

namespace {

void acquired(QMutex& mutex)
{
#ifdef KORVANE_TSAN_ANNOTATE
    __tsan_acquire(&mutex);
#else
    (void)mutex;
#endif
}

void releasing(QMutex& mutex)
{
#ifdef KORVANE_TSAN_ANNOTATE
    __tsan_release(&mutex);
#else
    (void)mutex;
#endif
}

} // namespace

PreviewLock::PreviewLock(QMutex& mutex) : mutex_(mutex)
{
    mutex_.lock();
    acquired(mutex_);
}

PreviewLock::~PreviewLock()
{
    releasing(mutex_);
    mutex_.unlock();
}

void PreviewLock::wait(QWaitCondition& condition)
{
    releasing(mutex_);
    condition.wait(&mutex_);
    acquired(mutex_);
}

CallbackPreviewThread::CallbackPreviewThread(CallbackPreview* owner) : QThread(owner), owner(owner) {}

CallbackPreviewThread::~CallbackPreviewThread()
{
    stop();
}

void CallbackPreviewThread::stop()
{
    {
        PreviewLock lock(mutex);
        quit = true;
        wake.wakeAll();
    }
    wait();
    // The thread took the mutex last thing before it ended: everything it
    // did is seen from here on.
    PreviewLock lock(mutex);
    restart = false;
}

void CallbackPreviewThread::computeRow(int32_t row, int32_t width, int32_t height)
{
    owner->rowCallback(row, rowBuffer.data(), width);
    PreviewLock lock(mutex);
    QImage& image = owner->image;
    if (image.width() == width && image.height() == height && image.depth() == 32)
        std::memcpy(image.scanLine(row), rowBuffer.data(), size_t(width) * 4);
}

void CallbackPreviewThread::run()
{
    passes();
    PreviewLock ended(mutex);
}

void CallbackPreviewThread::passes()
{
    if (quit)
        return;
    for (;;) {
        if (owner->rowCallback) {
            int32_t width = 0, height = 0;
            {
                PreviewLock lock(mutex);
                QImage& image = owner->image;
                const QSize size = owner->passSize;
                if (image.size() != size || image.format() != QImage::Format_RGB32)
                    image = QImage(size, QImage::Format_RGB32);
                width = image.width();
                height = image.height();
            }
            rowBuffer.assign(size_t(width) * 4, 0);
            bool interrupted = false;
            for (int32_t i = 0; i < height; ++i) {
                int32_t row = resumeRow + i;
                while (row >= height)
                    row -= height;
                // The owner prepares a pass's state at row 0.
                if (i == 0)
                    computeRow(0, width, height);
                computeRow(row, width, height);
                if (restart) {
                    resumeRow = row;
                    interrupted = true;
                    break;
                }
                if (quit)
                    break;
            }
            if (quit)
                return;
            if (!interrupted)
                resumeRow = 0;
            // Also after an interrupted pass: the rows done so far show.
            emit rendered();
            if (quit)
                return;
        }
        {
            PreviewLock lock(mutex);
            if (!restart && !quit)
                lock.wait(wake);
            restart = false;
        }
        if (quit)
            return;
    }
}

CallbackPreview::CallbackPreview(QWidget* parent) : QWidget(parent), thread(new CallbackPreviewThread(this))
{
    connect(thread, &CallbackPreviewThread::rendered, this, &CallbackPreview::imageRendered, Qt::QueuedConnection);
}

CallbackPreview::~CallbackPreview()
{
    delete thread;
    thread = nullptr;
}

void CallbackPreview::requestRender()
{
    if (!started)
        return;
    PreviewLock lock(thread->mutex);
    passSize = size();
    if (thread->isRunning()) {
        thread->restart = true;
        thread->wake.wakeAll();
    } else {
        thread->start(QThread::InheritPriority);
    }
}

void CallbackPreview::startPreview()
{
    if (started)
        return;
    {
        PreviewLock lock(thread->mutex);
        image = QImage(size(), QImage::Format_RGB32);
        image.fill(Qt::black);
    }
    started = true;
    thread->quit = false;
    requestRender();
}

void CallbackPreview::stopPreview()
{
    thread->stop();
    started = false;
}

void CallbackPreview::imageRendered()
{
    repaint();
    emit rendered();
}

void CallbackPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PreviewLock lock(thread->mutex);
    painter.drawImage(0, 0, image);
}

} // namespace vdr
