#pragma once

// The layout arena of the projection extraction view's preset strip: made
// once at start-up with its layout size and released at exit. The layout
// layer itself is not built yet: both calls only record the state.
// Missing: the layout engine over the arena.

namespace vdr::platform {

void initLayoutArena(int width, int height);
void releaseLayoutArena();
bool layoutArenaReady();

} // namespace vdr::platform
