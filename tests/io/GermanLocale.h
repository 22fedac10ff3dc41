#pragma once

// A German locale around a test, everywhere a test can set one without
// switching the process-wide C locale: the environment (what std::locale("")
// and so new records read), the user locale of every thread, and the C run
// time of the calling thread (printf and strtod there use a decimal comma).

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Locale.h"

namespace vdr::testing {

class GermanLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    GermanLocale() : ok_(platform::testing::setUserLocale(kName))
    {
        if (const char* old = std::getenv("LC_ALL"))
            oldAll_ = std::string(old);
        setenv("LC_ALL", kName, 1);
        if (ok_)
            thread_.emplace(platform::ScopedThreadLocale::Kind::User);
    }
    ~GermanLocale()
    {
        thread_.reset();
        platform::testing::setUserLocale("");
        if (oldAll_)
            setenv("LC_ALL", oldAll_->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // False when the system lacks the locale (install locales-all).
    bool ok() const { return ok_; }
    // Whether this thread's C run time now writes a decimal comma.
    static bool threadWritesComma()
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return std::string(text) == "1,5";
    }

private:
    bool ok_;
    std::optional<std::string> oldAll_;
    std::optional<platform::ScopedThreadLocale> thread_;
};

} // namespace vdr::testing

// Opens a test body under a German locale; skips when the system lacks it.
#define KORVANE_GERMAN_LOCALE(var)                                                                 \
    ::vdr::testing::GermanLocale var;                                                              \
    if (!var.ok())                                                                                 \
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (install locales-all)";               \
    ASSERT_TRUE(::vdr::testing::GermanLocale::threadWritesComma())
