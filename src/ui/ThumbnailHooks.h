#pragma once

// The overview thumbnails find the current document window and the overview
// popup through hooks, which the main window installs at its first show.

namespace vdr {

void installThumbnailHooks();

} // namespace vdr
