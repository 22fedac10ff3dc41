#pragma once

// The drawing side of the overview strip: the layout layer's commands drawn
// into an RGBA 8-bit image. Rectangles and borders go through the line
// drawer, text through Qt's painter into a coverage mask that is blended in,
// thumbnails through the image scaler into a scratch image.
//
// The clip, the scratch image and the text drawer's last DPI scale are
// program-wide state of the GUI thread.

#include <cstdint>
#include <string_view>

#include "platform/ImmediateLayout.h"

class QWidget;

namespace vdr {

class BaseImage;
class tbaseImageData;
namespace hdr {
class PostProcessTonemap;
}

namespace extraction {

// The active clip: left and top inclusive, right and bottom exclusive.
struct OverviewClip {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
extern OverviewClip clipRect;
// The whole of a target image.
void resetClipRect(const BaseImage& target);
// A layout colour as a line-drawer word (top byte the transparency).
uint32_t drawerColour(const platform::layout::Colour& colour);
// The text drawer's scratch state, for tests.
double lastTextDpiScale();

} // namespace extraction

// The measure function of the layout layer; userData is the dialog whose
// font and screen the text uses.
platform::layout::Dimensions clayMeasureText(std::string_view text, const platform::layout::TextConfig& config,
                                             void* userData);
void clayDrawRectangle(BaseImage* target, const platform::layout::Box& box,
                       const platform::layout::RectangleConfig& config);
void clayDrawBorder(BaseImage* target, const platform::layout::Box& box, const platform::layout::BorderConfig& config);
void clayDrawText(BaseImage* target, const platform::layout::Box& box, std::string_view text,
                  const platform::layout::TextConfig& config, QWidget* dialog);
// The image data is an OverviewEntry (or none).
void clayDrawImage(BaseImage* target, const hdr::PostProcessTonemap* toneMapper, const platform::layout::Box& box,
                   const platform::layout::ImageConfig& config);

// The image the image drawer scales into, kept between calls; null before
// the first image.
tbaseImageData* overviewScratchImage();
// Deletes it (program shutdown).
void releaseOverviewScratchImage();

} // namespace vdr
