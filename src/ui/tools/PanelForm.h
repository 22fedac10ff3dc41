#pragma once

// Pieces the tool panels' forms share: a section heading over its content
// widget, which resizes the panel and the tool window while it opens or
// closes, and bold labels.

#include <QString>

class AccordionButton;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace vdr {

// A panel's top widget, a hidden child of the tool window: named, titled
// "Form", 306 pixels wide, with a vertical layout of the spacing (margins 4,
// 2, 4, 4).
QWidget* makePanelWidget(QWidget* host, const char* name, int spacing);
QVBoxLayout* panelLayout(QWidget* panel);
// A widget whose open height is fixed.
void setOpenHeight(QWidget* content, int height);
// A checkable heading 27 pixels high, text beside the icon, no arrow; the
// next item of the parent's layout.
AccordionButton* makePanelHeading(QWidget* parent, const char* name, const QString& text, bool open);
// Binds the content (heights scaled for the display); every step of the
// animation adjusts the panel widget, then the window (may be null).
void bindPanelSection(AccordionButton* heading, QWidget* content, QWidget* panel, QWidget* window);
void makeBold(QLabel* label);

} // namespace vdr
