#pragma once

// The tool window's panels in a scroll area. It asks for the room of the
// panel shown, whole, as long as the screen holds the window with it; on a
// lower screen (1600 x 1000 at 150 % leaves 666 pixels) it asks for what
// the screen leaves beside the window's banner and buttons and the panel
// scrolls, so that the window's buttons stay on the screen.

#include <functional>

#include <QScrollArea>

namespace vdr {

class ToolPanelScrollArea : public QScrollArea {
    Q_OBJECT
public:
    // `besides` gives the height the window needs for all but its panels
    // (its banner and its buttons), frame not included.
    ToolPanelScrollArea(QWidget* parent, std::function<int()> besides);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<int()> besides_;
};

} // namespace vdr
