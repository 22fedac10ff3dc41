#pragma once

// The settings pages' area. It asks its layout for the room that shows its
// tallest page whole at the width the pages ask for (a page's wrapped texts
// make its height depend on its width): the export dialog opens as large as
// its pages need in each language and at each interface scale. A dialog the
// user makes smaller scrolls its pages instead of squeezing them.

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
