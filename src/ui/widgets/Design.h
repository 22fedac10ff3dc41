#pragma once

// The light and the dark design of the whole application.

#include <functional>

#include <QPalette>
#include <QString>

class QWidget;

namespace vdr {

// True while the dark palette and the dark proxy style are installed.
extern bool darkDesignApplied;
// The application's style name and palette before any design was applied.
extern QString savedStyleName;
extern QPalette savedPalette;

// Remembers the application's style name and palette; the main window calls
// it once, before any design is applied.
void captureSavedDesign();

// The dark design's palette (a default palette with the dark colours set).
QPalette darkPalette();

// Installs the design the setting asks for. Light: always restores the saved
// palette and a new style of the saved name. Dark: builds the dark palette
// and a new proxy style only when the dark design is not in place yet. Then
// refreshes the workflow panel (light, and a newly built dark design), clears
// the pixmap cache (recoloured icons paint again) and aligns the tool-bar
// fonts and extension buttons below mainWindow. The proxy style keeps the
// setting's address.
void applyDesign(const bool& darkDesignSetting, QWidget* mainWindow, const std::function<void()>& refreshWorkflowPanel);

// A palette is dark when its Window colour's red + green + blue < 384.
bool isDarkPalette();

} // namespace vdr
