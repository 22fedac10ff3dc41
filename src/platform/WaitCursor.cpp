#include "platform/WaitCursor.h"

#include <atomic>

namespace vdr::platform {

namespace {
std::atomic<WaitCursorHook> showHook{nullptr};
std::atomic<WaitCursorHook> restoreHook{nullptr};
} // namespace

void setWaitCursorHooks(WaitCursorHook show, WaitCursorHook restore)
{
    showHook.store(show);
    restoreHook.store(restore);
}

ScopedWaitCursor::ScopedWaitCursor(bool onGuiThread)
{
    if (!onGuiThread)
        return;
    const WaitCursorHook show = showHook.load();
    restore_ = restoreHook.load();
    if (show)
        show();
}

ScopedWaitCursor::~ScopedWaitCursor()
{
    if (restore_)
        restore_();
}

} // namespace vdr::platform
