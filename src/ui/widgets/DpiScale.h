#pragma once

// Every form and custom widget is laid out in logical pixels for 96 dpi and
// scaled once at run time by one factor, the screen's logical DPI / 96 (the
// toolkit's own high-DPI scaling is off). These helpers compute that factor
// and scale widget trees, action and button icons by it.

#include <QSize>
#include <QString>

class QAbstractButton;
class QAction;
class QObject;
class QWidget;

namespace vdr {

// The screen's logical DPI / 96 for the first widget of the parent chain
// that has a native window; the widget's own logical DPI / 96 when none has
// one (or its window has no screen). Never rounded: 1.5 at 144 dpi. The
// widget must not be null.
double dpiScaleFactor(const QWidget* widget);

// Scales a widget tree made for 96 dpi to the factor of its screen: limits,
// size (and with withPosition the position), icon sizes, header sections and
// label buttons; then every child widget with withPosition true, also at
// factor 1. Every product of an integer size and the factor is truncated.
void scaleWidgetForDpi(QWidget* widget, bool withPosition);

// Raises a widget's width limits to the width its own size hint asks for
// (a spin box's longest number with prefix and suffix, a combo box's longest
// item, in its font). Forms limit widgets to widths drawn for 96 dpi and
// their own font; at a larger font or in a longer translation those cut the
// texts. Meant for widgets in layouts, which then give them the room.
void fitWidthToSizeHint(QWidget* widget);
// The same for every spin box of the tree, root included.
void fitSpinBoxWidths(QWidget* root);

// Gives an action's icon a pixmap scaled to the factor: one available size
// gains its scaled twin; the pair 16×16 and 32×32 (either order) becomes a
// new icon led by the first size at half the factor. Anything else is left.
void scaleActionIcon(QAction* action, double factor);

// Loads a button icon from a file, with the "@2x" variant beside it (before
// the path's last dot) when factor > 1 and that file exists.
void setButtonIconFile(QAbstractButton* button, const QString& path, double factor, const QSize& size);
// The name of a path's high-resolution variant: "@2x" before the last dot of
// the whole path, or at its end when it has no dot.
QString highResolutionVariant(const QString& path);

// Replaces a button's icon by its colour negative (alpha kept).
void invertButtonIcon(QAbstractButton* button);

// Gives the labels and actions of every tool bar below root the tool bar's
// font family and point size.
void syncToolBarFonts(QObject* root);

// The extension button of every tool bar below root, root included, the
// one that holds the actions a narrow bar has no room for, made visible: a
// bar's style sheet that pads its buttons ("QToolBar QToolButton") pads it
// too, and the style's own arrows are black, unseen on the dark design. It
// gets no padding and two arrows in the bar's button text colour, drawn at
// the bar's scale (again after the design or the palette changes).
void showToolBarExtensions(QObject* root);

} // namespace vdr
