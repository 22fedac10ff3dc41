#pragma once

// The two fonts every view shares (captions, image numbers), made once by
// the first view that draws text, scaled by that widget's DPI factor.

class QFont;

namespace vdr {

// Creates "Tahoma" 7 points, normal and bold (weight 75), both at pixel
// size int(scale x 11 + 0.5), and stores the bold font's line spacing as the
// shared text line spacing (captionLineHeight); later calls do nothing.
void initViewFonts(double scale);
// The fonts; made at scale 1 when no view has made them yet.
const QFont& viewFont();
const QFont& viewBoldFont();

namespace testing {
// Test-only: forgets the fonts and puts the shared line spacing back at 10.
void resetViewFonts();
} // namespace testing

} // namespace vdr
