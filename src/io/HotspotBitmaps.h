#pragma once

// The bitmaps of hotspots: the built-in icon of the icon kinds, bitmaps from
// the program's resources (names beginning with ":") or from image files,
// and the frames of an animated bitmap. Each loader returns an input image
// that already holds one reference, for the entry that takes it.

#include <string>

#include "io/ProjectHotspots.h"

namespace vdr {

class InputImage;

// The largest bitmap a hotspot takes, in either direction.
inline constexpr int32_t kHotspotBitmapLimit = 1024;

// The program's own 64 x 64 RGBA 8-bit icon: a ring with a dot, opaque
// inside and empty outside.
InputImage* defaultHotspotIcon();
// A resource bitmap (a name beginning with ":") as RGBA 8-bit; null when
// there is no such resource, it is no image, or it is larger than
// kHotspotBitmapLimit in either direction.
InputImage* loadHotspotBitmap(const std::wstring& name);
// A bitmap file read through the image plug-in host: its header first, and
// the pixels (as RGBA 8-bit) only when it is at most kHotspotBitmapLimit in
// both directions. Null on any failure.
InputImage* loadHotspotBitmapFile(const std::wstring& path);
// The most frames an animation is cut into (the hotspot panel's limit).
inline constexpr int64_t kHotspotFrameLimit = 10000;

// Cuts an animated hotspot's bitmap (kind 14, frameCount > 0) into frames of
// frameWidth x frameHeight, left to right and then row by row, until
// frameCount frames (at most kHotspotFrameLimit) exist; frameCount is
// lowered to the frames cut. The bitmap becomes the entry's sheet and the
// bitmap a new holder showing frame restFrame mod frameCount; the animation
// starts over (first frame, start delay ahead). Frames that would not lie
// wholly inside the sheet are not made; with none the sheet stays the
// bitmap.
void splitHotspotFrames(HotspotEntry& entry);
// Points the entry's bitmap holder at frame index mod the frame count (a
// new holder when the bitmap still is the sheet); nothing without frames.
void showHotspotFrame(HotspotEntry& entry, int32_t index);
// Takes the frame shown out of the bitmap holder (the frame list owns it),
// so that the holder can be freed without freeing the frame.
void detachHotspotFrame(HotspotEntry& entry);

// The loaders above, as the hotspot reader takes them.
HotspotBitmapServices hotspotBitmapServices();

} // namespace vdr
