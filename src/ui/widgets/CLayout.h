#pragma once

// A border layout without margins or spacing: items at the top and bottom
// span the full width, items at the left and right the height between
// them, and one centre item takes the rest.

#include <QLayout>
#include <QList>

namespace vdr {

class CLayout : public QLayout {
public:
    // The region codes.
    enum Position { West = 0, North = 1, South = 2, East = 3, Center = 4 };

    explicit CLayout(QWidget* parent = nullptr);
    ~CLayout() override;

    // At the left.
    void addItem(QLayoutItem* item) override;
    void addWidget(QWidget* widget, int position);
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return false; }
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QSize minimumSize() const override;
    // Top and bottom items take their size-hint height first, left and
    // right items their width between them; the last centre item gets the
    // rest. Items of hidden widgets take no room.
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    // The caller owns the item.
    QLayoutItem* takeAt(int index) override;

private:
    struct Entry {
        QLayoutItem* item;
        int position;
    };
    QSize total(bool minimum) const;

    QList<Entry> entries_;
};

} // namespace vdr
