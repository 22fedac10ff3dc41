#pragma once

// What a scroll canvas asks of the object that paints its view.
//
// What a host may rely on from the canvas: target is the canvas's back
// buffer, a 32-bit RGB image exactly as large as the viewport (an empty side
// counts as 10 pixels), kept between paints and reallocated only when the
// viewport's size changes; dirty is the whole viewport, in viewport pixels;
// when render returns the canvas draws the whole buffer onto the viewport;
// updateScrollRanges runs on every resize of the canvas (hosts also call it
// themselves when their zoom changes).

class QImage;
class QRect;

namespace vdr {

class PRenderHost {
public:
    virtual void render(QImage* target, QRect* dirty) = 0;
    // Sets the ranges and page steps of the view's scroll bars.
    virtual void updateScrollRanges() = 0;

protected:
    // Every host is deleted through its own type.
    ~PRenderHost() = default;
};

} // namespace vdr
