#pragma once

// Per-thread number formatting without touching the process-wide locale.
// Numbers written to files use the C locale, numbers shown to the user the
// user's regional settings; both are cached locale objects that the calling
// thread installs for a scope (setlocale is never called: it would change
// every thread's formatting at once).

#include <string>

namespace vdr::platform {

class ScopedThreadLocale {
public:
    enum class Kind {
        C,    // "." decimal point, no grouping: files
        User, // the regional settings of the user's environment: display
    };

    explicit ScopedThreadLocale(Kind kind);
    ~ScopedThreadLocale();
    ScopedThreadLocale(const ScopedThreadLocale&) = delete;
    ScopedThreadLocale& operator=(const ScopedThreadLocale&) = delete;

private:
    void* previous_ = nullptr; // the thread's locale before, restored on exit
};

namespace testing {
// Test-only: makes the named locale ("de_DE.UTF-8") the user locale of every
// thread; an empty name returns to the environment's. False when the system
// lacks the locale (the user locale stays as it was). Locales replaced here
// are kept alive, since another thread may still be formatting with them.
bool setUserLocale(const std::string& name);
} // namespace testing

} // namespace vdr::platform
