#pragma once

// The leak checker of sanitizer builds: objects that outlive the process on
// purpose are named to it, so that a run that ends cleanly reports no leak.
// Without the checker the calls do nothing.

namespace vdr::platform {

// The heap block that starts at `object`, and every block reachable from
// it, are not reported as leaked at exit.
void keepPastExit(const void* object);

} // namespace vdr::platform
