#include "platform/LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_LEAK_CHECK 1
#endif
#endif

#ifdef KORVANE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace vdr::platform {

void keepPastExit(const void* object)
{
#ifdef KORVANE_LEAK_CHECK
    if (object)
        __lsan_ignore_object(object);
#else
    (void)object;
#endif
}

} // namespace vdr::platform
