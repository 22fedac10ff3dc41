#pragma once

// Windows are laid out for a screen of at least 1280 x 800 at 96 dpi; on a
// smaller one, or at a larger interface scale (1600 x 1000 at 150 % leaves
// 1066 x 666), a dialog's default size can reach past the screen's edge and
// hide its buttons there. Right after a window shows, it is made to fit the
// screen's free area: no larger than that area less its frame (as far as
// its minimum size allows; the pages of a dialog that must not shrink
// scroll) and moved inside it. A window that fits stays where and as large
// as it is.

class QObject;
class QWidget;

namespace vdr {

// Bounds and places one shown window as described above.
void fitWindowToScreen(QWidget& window);

// From now on every dialog of the application, and every window another
// window owns, fits its screen once it shows (maximised or full-screen ones
// aside; the main window keeps its own geometry).
void installScreenFit(QObject& application);

} // namespace vdr
