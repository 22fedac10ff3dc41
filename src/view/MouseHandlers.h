#pragma once

// The view tools of a document window, and the events the tools post to
// the window.
// Missing: what the spherical view's tool does with the mouse; until then a press on the help box toggles it, its release
// ends the press, and every other operation does nothing and answers 0.

#include <cstdint>
#include <string>

#include <QEvent>

#include "view/tools/AlignMouseHandler.h"
#include "view/tools/BaseMouseHandler.h"
#include "view/tools/BlendMouseHandler.h"
#include "view/tools/BrightMouseHandler.h"
#include "view/tools/CropMouseHandler.h"
#include "view/tools/DetailsMouseHandler.h"
#include "view/tools/GraphicsMouseHandler.h"
#include "view/tools/HorizonMouseHandler.h"
#include "view/tools/HotspotsMouseHandler.h"
#include "view/tools/ImgSelectMouseHandler.h"
#include "view/tools/ScrollMouseHandler.h"
#include "view/tools/ViewToolFactory.h"

namespace vdr {

// Until a tool does its own work: the help box answers its press and
// release, everything else does nothing.
class HelpBoxOnlyTool : public FlatViewTool {
public:
    using FlatViewTool::FlatViewTool;
    int mousePress(int x, int y, RepaintRect& rect, uint32_t, int button) override
    {
        helpBoxPress(x, y, rect, button);
        return 0;
    }
    int mouseMove(int x, int y, RepaintRect&, uint32_t) override
    {
        helpBoxMove(x, y);
        return 0;
    }
    int mouseRelease(int, int, RepaintRect&, uint32_t, int) override
    {
        helpBoxRelease();
        return 0;
    }
};

// The spherical view's tool; setMode keeps the last mode given (-1 none).
class Mouse3DHandler : public HelpBoxOnlyTool {
public:
    using HelpBoxOnlyTool::HelpBoxOnlyTool;
    void setMode(int32_t mode) override { lastMode = mode; }
    int32_t lastMode = -1;
};

inline constexpr int kKeypointEditorEvent = 1750;
inline constexpr int kOpenImgAlignEvent = 1751;

// Opens the control-point editor on images a and b.
class KeypointEditorEvent : public QEvent {
public:
    KeypointEditorEvent(int32_t a, int32_t b) : QEvent(QEvent::Type(kKeypointEditorEvent)), a(a), b(b) {}
    int32_t a;
    int32_t b;
};

// Opens the image alignment of one image.
class OpenImgAlignEvent : public QEvent {
public:
    explicit OpenImgAlignEvent(int32_t index) : QEvent(QEvent::Type(kOpenImgAlignEvent)), index(index) {}
    int32_t index;
};

} // namespace vdr
