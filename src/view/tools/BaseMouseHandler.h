#pragma once

// The view tools of a document window: the interface every tool fills and
// the helpers the flat-view tools share (tolerance, help box, status text,
// wheel zoom, drag bookkeeping).

#include <cstdint>
#include <string>

#include "view/MouseFlags.h"

namespace vdr {

class MDIChildWin;
class PanoramaBase;
class PreviewRenderer;
class ProjectDocument;
class ViewState;

// A viewport rectangle to repaint; right and bottom both at most 1 means
// nothing.
struct RepaintRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

inline bool isEmptyRepaint(const RepaintRect& rect)
{
    return rect.right <= 1 && rect.bottom <= 1;
}

// The button code of press and release.
enum MouseButtonCode : int {
    ButtonOther = 0,
    ButtonLeft = 1,
    ButtonRight = 2,
};

// Cursor shapes, as setViewCursor takes them.
enum ViewCursor : int32_t {
    CursorPointingHand = 0,
    CursorArrow = 1,
    CursorArrowPlain = 2,
    CursorMoveAll = 3,
    CursorSizeHorizontal = 4,
    CursorSizeVertical = 5,
    CursorSizeTopLeft = 6,
    CursorSizeBottomLeft = 7,
    CursorRotate = 8,
    CursorArrowLeft = 9,
    CursorArrowRight = 10,
    CursorArrowUp = 11,
    CursorArrowDown = 12,
    CursorArrowLeftUp = 13,
    CursorArrowRightUp = 14,
    CursorArrowLeftDown = 15,
    CursorArrowRightDown = 16,
    CursorCross = 17,
    CursorWhatsThis = 18,
    CursorOpenHand = 19,
    CursorForbidden = 20,
    CursorClosedHand = 21,
};

// Status texts are cut to this many characters (the terminator counted).
inline constexpr size_t kStatusCapacity = 512;

class BaseMouseHandler {
public:
    // Stores the four, takes the panorama from the document and the DPI
    // factor from the window.
    BaseMouseHandler(MDIChildWin* window, ProjectDocument* document, ViewState* view, PreviewRenderer* renderer);
    virtual ~BaseMouseHandler() = default;
    BaseMouseHandler(const BaseMouseHandler&) = delete;
    BaseMouseHandler& operator=(const BaseMouseHandler&) = delete;

    // Every operation answers 0; what to repaint goes into the caller's
    // zeroed rectangle. x, y are viewport pixels; state a MouseState word;
    // button a MouseButtonCode.
    virtual int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) = 0;
    virtual int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) = 0;
    virtual int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) = 0;
    virtual int mouseDoubleClick(int x, int y, RepaintRect& rect) = 0;
    virtual int focusOut(RepaintRect& rect) = 0;
    // modifiers: Shift 1, Ctrl 2; delta: the vertical angle delta (120 a notch).
    virtual int wheel(int x, int y, RepaintRect& rect, uint32_t modifiers, int delta) = 0;
    virtual int enter(RepaintRect& rect) = 0;
    virtual int leave(RepaintRect& rect) = 0;
    virtual void setMode(int32_t mode) = 0;

    // (0, 0, viewport width, viewport height) of the window's canvas.
    void wholeViewRect(RepaintRect& rect) const;
    // Edges are grabbed within this many screen pixels, and within
    // grabTolerance() in panorama pixels at the view's zoom step.
    int32_t grabToleranceScreen() const;
    int32_t grabTolerance() const;
    static int32_t grabTolerance(double dpiScale, int32_t zoomStep);

    // The help-box protocol; each answers true when the event was the box's
    // and the tool must do nothing more.
    bool helpBoxPress(int x, int y, RepaintRect& rect, int button);
    bool helpBoxMove(int x, int y);
    bool helpBoxRelease();

    // Accumulates wheel deltas into one zoom step per 120.
    int defaultWheel(int x, int y, RepaintRect& rect, uint32_t modifiers, int delta);
    int defaultDoubleClick(int x, int y, RepaintRect& rect);

    // The panorama's pan minimum and maximum, tilt minimum and maximum
    // (degrees); all 0 without a panorama. Copied one by one: the stored
    // record is packed.
    void angleExtent(double (&out)[4]) const;
    // Both drag coordinates of the view back to none.
    void endDrag();
    // After a drag that changed the layout: the view's scroll ranges and the
    // window title again, and the drag ended.
    void refreshAfterDrag();

    // The main window's entries, each doing nothing when not installed.
    static void setCursor(int32_t shape);
    static void showStatus(const std::wstring& text);
    static void refreshWorkflow();
    static void selectToolItem(int32_t item, int32_t flag, int32_t value);
    // The canvas scroll bars of the window: value and set.
    int32_t scrollValue(bool horizontal) const;
    void setScrollValue(bool horizontal, int32_t value) const;
    // The user's locale's translation of a status text, formatted and bounded.
    template <class... Args>
    static std::wstring statusText(const char* source, Args... args);

    ViewState* view = nullptr;
    PreviewRenderer* renderer = nullptr;
    ProjectDocument* document = nullptr;
    PanoramaBase* panorama = nullptr;
    MDIChildWin* window = nullptr;
    int wheelDelta = 0;
    double dpiScale = 1.0;
};

// A flat-view tool: nothing on focus out, enter and leave, no modes, the
// default wheel and double click.
class FlatViewTool : public BaseMouseHandler {
public:
    using BaseMouseHandler::BaseMouseHandler;
    int mouseDoubleClick(int x, int y, RepaintRect& rect) override { return defaultDoubleClick(x, y, rect); }
    int focusOut(RepaintRect&) override { return 0; }
    int wheel(int x, int y, RepaintRect& rect, uint32_t modifiers, int delta) override
    {
        return defaultWheel(x, y, rect, modifiers, delta);
    }
    int enter(RepaintRect&) override { return 0; }
    int leave(RepaintRect&) override { return 0; }
    void setMode(int32_t) override {}
};

} // namespace vdr

#include "app/TrFormat.h"

template <class... Args>
std::wstring vdr::BaseMouseHandler::statusText(const char* source, Args... args)
{
    return trFormat("ViewTools", source, kStatusCapacity, args...);
}
