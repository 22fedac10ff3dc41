#pragma once

// The settings pages' scroll area. It asks its layout for the room that
// shows its pages whole, so the export dialog opens as large as its tallest
// page needs; only a dialog the screen keeps smaller scrolls its pages.

#include <QScrollArea>

namespace webtour {

class PageScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PageScrollArea(QWidget* parent = nullptr);

    // The pages' width hint and the height of the tallest page at that
    // width, recomputed whenever the pages' layout changes.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace webtour
