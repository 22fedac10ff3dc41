#pragma once

// A label whose text names a file or folder: the path shows whole when its
// line fits the label, else elided in the middle (both ends of a path tell
// the user the most), with the whole path as the label's tool tip. The
// label takes the width its layout leaves it rather than widening its
// window for a long path, and elides again whenever that width changes.

#include <QString>

class QLabel;

namespace vdr {

// Shows `text`, which holds `path` once, in the label; an empty `path`
// shows the text as it is.
void showPathText(QLabel* label, const QString& text, const QString& path);

// The text showPathText last gave the label, its path uncut; the label's
// own text when it was given none.
QString wholePathText(const QLabel* label);

} // namespace vdr
