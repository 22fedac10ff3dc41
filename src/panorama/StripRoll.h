#pragma once

// Each view's turn about its optical axis as the strips need it. The strip
// model turns the camera about the row's axis and tilts it by the row's
// tilt; it places each strip by shifts alone. A camera also rolled about
// its optical axis (a tripod head not quite level) keeps that roll in its
// strip, whose edges then lie off the scene by up to half a view's width
// times the roll. The cameras of the feature fit tell each view's roll
// against the row's axis; the warps turn every view back by it.

#include <cstddef>

namespace vdr {

class InputImages;

namespace singlerow {

// The largest roll a view may carry, in degrees; a stored one beyond it
// belongs to a damaged file.
inline constexpr double kMaximumStripRoll = 45.0;

// Sets the roll of the work images first..last (those the feature fit has
// just placed) from their cameras against the row's axis, and of every
// other image to 0; the closing copy of a full circle (the last image, when
// fullCircle) takes the first image's roll. The axis of a whole ring is the
// one its optical axes turn about; that of a part of a row is the one its
// views' horizontal image axes are most nearly square to. Leaves every roll
// at 0 when the fitted views show fewer than three directions.
void assignStripRolls(InputImages& images, size_t first, size_t last, bool fullCircle);

} // namespace singlerow
} // namespace vdr
