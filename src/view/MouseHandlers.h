#pragma once

// The view tools of a document window: the base every tool derives from,
// the tools the window installs per mode, and the events the tools post
// to the window.
// Missing: what each tool does with the mouse (edit-tools work); until
// then a press on the help box toggles it, its release ends the press, and
// every other operation does nothing and answers 0.

#include <cstdint>
#include <string>

#include <QEvent>

namespace vdr {

class MDIChildWin;
class PanoramaBase;
class PreviewRenderer;
class ProjectDocument;
class ViewState;

struct RepaintRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class BaseMouseHandler {
public:
    BaseMouseHandler(MDIChildWin* window, ProjectDocument* document, ViewState* view, PreviewRenderer* renderer);
    virtual ~BaseMouseHandler() = default;

    virtual int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button);
    virtual int mouseMove(int x, int y, RepaintRect& rect, uint32_t state);
    virtual int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button);
    virtual int mouseDoubleClick(int x, int y, RepaintRect& rect);
    virtual int focusOut(RepaintRect& rect);
    virtual int wheel(int x, int y, RepaintRect& rect, uint32_t modifiers, int delta);
    virtual int enter(RepaintRect& rect);
    virtual int leave(RepaintRect& rect);
    virtual void setMode(int32_t mode);

    ViewState* view = nullptr;
    PreviewRenderer* renderer = nullptr;
    ProjectDocument* document = nullptr;
    PanoramaBase* panorama = nullptr;
    MDIChildWin* window = nullptr;
    int wheelDelta = 0;
    double dpiScale = 1.0;
    // The last tool mode setMode gave (-1: none yet).
    int32_t lastMode = -1;
};

#define VDR_MOUSE_HANDLER(Name)                                                                              \
    class Name : public BaseMouseHandler {                                                                   \
    public:                                                                                                  \
        using BaseMouseHandler::BaseMouseHandler;                                                            \
    };

VDR_MOUSE_HANDLER(ScrollMouseHandler)
VDR_MOUSE_HANDLER(ImgSelectMouseHandler)
VDR_MOUSE_HANDLER(HorizonMouseHandler)
VDR_MOUSE_HANDLER(BrightMouseHandler)
VDR_MOUSE_HANDLER(Mouse3DHandler)

#undef VDR_MOUSE_HANDLER

class AlignMouseHandler : public BaseMouseHandler {
public:
    using BaseMouseHandler::BaseMouseHandler;
    bool dragging = false;
};

class CropMouseHandler : public BaseMouseHandler {
public:
    using BaseMouseHandler::BaseMouseHandler;
    int32_t edge = 0;
};

class HotspotsMouseHandler : public BaseMouseHandler {
public:
    using BaseMouseHandler::BaseMouseHandler;
    std::wstring name;
    int32_t hotspotIndex = -1;
    int32_t pointIndex = -1;
    bool dragging = false;
};

class GraphicsMouseHandler : public BaseMouseHandler {
public:
    using BaseMouseHandler::BaseMouseHandler;
    bool dragging = false;
    int32_t itemIndex = -1;
};

class DetailsMouseHandler : public BaseMouseHandler {
public:
    using BaseMouseHandler::BaseMouseHandler;
    bool dragging = false;
    bool moved = false;
    int32_t tileIndex = -1;
};

class BlendMouseHandler : public BaseMouseHandler {
public:
    using BaseMouseHandler::BaseMouseHandler;
    bool dragging = false;
    bool moved = false;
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
