#pragma once

// The word of modifiers and buttons held during a mouse event, as the view
// tools and the dialog renderers read it.

#include <cstdint>

#include <Qt>

namespace vdr {

enum MouseState : uint32_t {
    MouseShift = 1,
    MouseControl = 2,
    MouseLeftButton = 4,
    MouseRightButton = 8,
    // Only the mask dialog passes Alt on.
    MouseAlt = 16,
};

// Shift and Control are Qt's modifier bits 25 and 26, the left and right
// buttons Qt's button bits 0 and 1: both shifted into place and masked.
inline uint32_t mouseStateFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool withAlt = false)
{
    const auto m = static_cast<uint32_t>(modifiers);
    const auto b = static_cast<uint32_t>(buttons);
    uint32_t state = ((m >> 25) & 3u) | ((b << 2) & 0xFu);
    if (withAlt && (modifiers & Qt::AltModifier))
        state |= MouseAlt;
    return state;
}

} // namespace vdr
