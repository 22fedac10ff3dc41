// The monotonic clock of the shared library's own copy of the popup-value
// label, which times its popup's reopening. Only libwebtour.so holds this
// file; the programs that link webtour's static library take the clock from
// the core.

#include <chrono>

#include "image/Helpers.h"

namespace vdr {

double nowMs()
{
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace vdr
