#pragma once

// The file and colour choosers of the web export's dialogs: Qt's own
// non-native dialogs, run through runModal so that tests answer them.
// GUI thread only.

#include <cstdint>
#include <optional>

#include <QString>

class QWidget;

namespace webtour {

// One existing file, starting in `folder`: its path ("/" separated), empty
// when cancelled.
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
// A colour, starting at `initial` (0xRRGGBB): the chosen 0xRRGGBB, none
// when cancelled or when the dialog gave no valid colour.
std::optional<uint32_t> chooseColour(QWidget* parent, const QString& title, uint32_t initial);

} // namespace webtour
