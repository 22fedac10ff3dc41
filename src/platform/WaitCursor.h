#pragma once

// The busy cursor shown while images are saved or probed. The GUI installs
// the two hooks; without them (headless runs, tests) nothing is shown.

namespace vdr::platform {

using WaitCursorHook = void (*)();

void setWaitCursorHooks(WaitCursorHook show, WaitCursorHook restore);

// Shows the wait cursor for its lifetime when built on the GUI thread
// (`onGuiThread`); elsewhere it does nothing.
class ScopedWaitCursor {
public:
    explicit ScopedWaitCursor(bool onGuiThread);
    ~ScopedWaitCursor();
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

private:
    WaitCursorHook restore_ = nullptr;
};

} // namespace vdr::platform
