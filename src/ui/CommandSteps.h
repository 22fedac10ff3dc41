#pragma once

// Small steps the main window's edit, stitch and panorama commands share:
// the custom events they send the main window, the tool window's finish,
// and the switch of a document to a tool mode.

#include <cstdint>

namespace vdr {

class KorvaneQT;
class MDIChildWin;
class PanoramaBase;

// Sends the custom event to the main window and waits for it (1711: the
// thumbnails render again; 1710: their view rectangle follows the view).
void sendToMainWindow(KorvaneQT& window, int type);
// Presses the tool window's Cancel button when it shows.
void cancelOpenTool();
// Accepts the tool window's tool (Ready, else OK), or cancels the render
// panel, when it shows.
void closeOpenTool(KorvaneQT& window);
void activateToolWindow();
// The controller's enterMode and the window's setToolMode, nothing else.
void switchToolMode(MDIChildWin& window, int32_t mode, int32_t image);
// An index into the panorama's image list.
bool validImage(const PanoramaBase* panorama, int32_t index);

} // namespace vdr
