#pragma once

// Check boxes and radio buttons draw their text on one line unless it
// holds line breaks; a long sentence in a narrow fixed-width panel is
// broken onto further lines here instead of being cut.

#include <QString>

class QAbstractButton;
class QFontMetrics;

namespace vdr {

// The text broken at spaces so that no line is wider than `width` pixels
// in `metrics` (a single word wider than that stays whole on its line).
// Existing line breaks are kept.
QString wrapTextToWidth(const QString& text, const QFontMetrics& metrics, int width);

// Gives the button its text broken to `width` pixels of text room in its
// own font; the source text itself, not translated again.
void wrapButtonText(QAbstractButton* button, int width);

} // namespace vdr
