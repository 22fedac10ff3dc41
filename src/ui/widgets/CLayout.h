#pragma once

// A border layout without margins or spacing: one widget per side and one
// in the centre, which takes the room the sides leave.

#include <QLayout>
#include <QList>

namespace vdr {

class CLayout : public QLayout {
public:
    enum Position { West = 0, North = 1, South = 2, East = 3, Center = 4 };

    explicit CLayout(QWidget* parent = nullptr);
    ~CLayout() override;

    void addItem(QLayoutItem* item) override;
    // At the position code (2 bottom, 4 centre, ...).
    void addWidget(QWidget* widget, int position);
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return false; }
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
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
