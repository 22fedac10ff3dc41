#include "platform/Locale.h"

#include <atomic>
#include <clocale>
#include <locale.h>
#include <mutex>
#include <vector>

namespace vdr::platform {
namespace {

locale_t makeCLocale()
{
    locale_t l = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // "C" always exists; duplicating the global one is the last resort.
    return l ? l : duplocale(LC_GLOBAL_LOCALE);
}

locale_t cLocale()
{
    static const locale_t l = makeCLocale();
    return l;
}

locale_t environmentUserLocale()
{
    // "" takes LC_ALL, LC_* and LANG of the environment; a setting naming a
    // locale the system lacks falls back to the C locale.
    static const locale_t l = [] {
        locale_t u = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
        return u ? u : cLocale();
    }();
    return l;
}

std::atomic<locale_t> userOverride{static_cast<locale_t>(nullptr)};

locale_t userLocale()
{
    const locale_t o = userOverride.load(std::memory_order_acquire);
    return o ? o : environmentUserLocale();
}

} // namespace

ScopedThreadLocale::ScopedThreadLocale(Kind kind)
{
    const locale_t wanted = kind == Kind::C ? cLocale() : userLocale();
    previous_ = static_cast<void*>(uselocale(wanted));
}

ScopedThreadLocale::~ScopedThreadLocale()
{
    uselocale(static_cast<locale_t>(previous_));
}

namespace testing {

namespace {

// Locales that were the user override once. A thread may still be formatting
// with one after the override moved on, so they live until the process ends,
// when no thread formats any more, and are freed then rather than lost.
struct KeptLocales {
    std::mutex mutex;
    std::vector<locale_t> locales;

    ~KeptLocales()
    {
        userOverride.store(static_cast<locale_t>(nullptr), std::memory_order_release);
        for (locale_t l : locales)
            freelocale(l);
    }
};

} // namespace

bool setUserLocale(const std::string& name)
{
    static KeptLocales kept;
    if (name.empty()) {
        userOverride.store(static_cast<locale_t>(nullptr), std::memory_order_release);
        return true;
    }
    locale_t l = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!l)
        return false;
    {
        std::lock_guard<std::mutex> lock(kept.mutex);
        kept.locales.push_back(l);
    }
    userOverride.store(l, std::memory_order_release);
    return true;
}

} // namespace testing
} // namespace vdr::platform
