#pragma once

// The view of the image manager's tree, its delegate and the dock content
// whose size hint bounds the panel's first size. Cells hold HTML with named
// links: the pointer over a link underlines it and shows a pointing hand, a
// click reports the link's name through itemLinkActivated.

#include <QFont>
#include <QHash>
#include <QItemSelectionModel>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>

#include "ui/imagemanager/IMTreeModel.h"

namespace vdr {

class IMTreeWidget;

class IMPropsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit IMPropsDelegate(IMTreeWidget* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    IMTreeWidget* view = nullptr;

public slots:
    void onViewportEntered();

private:
    // The laid-out size of each cell text, for the font it was laid out in:
    // a view asks for the same cells' sizes many times over (row heights,
    // every column's width), and laying out rich text dominates filling.
    mutable QHash<QString, QSizeF> textSizes;
    mutable QFont textSizesFont;
};

class IMSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    using QItemSelectionModel::QItemSelectionModel;

public slots:
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
};

class IMTreeWidget : public QTreeView {
    Q_OBJECT
public:
    explicit IMTreeWidget(QWidget* parent = nullptr);
    ~IMTreeWidget() override;

    // Appends a group row whose first column spans the row.
    void addTopLevelItem(IMTreeItem* item);
    IMTreeItem* childItem(int topRow, int row) const;
    void insertChildItem(int topRow, int row, IMTreeItem* item);
    IMTreeItem* takeChildItem(int topRow, int row);
    // Each selected item once, in the order of its first selected index.
    QList<IMTreeItem*> selectedItems() const;
    void expandTopLevelItems();

    IMTreeModel* model = nullptr;
    IMPropsDelegate* delegate = nullptr;

signals:
    void currentItemChanged(IMTreeItem* current, IMTreeItem* previous);
    void itemSelectionChanged();
    void itemLinkActivated(const QModelIndex& index, const QString& anchor);

public slots:
    void im_selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void im_emitCurrentItemChanged(const QModelIndex& current, const QModelIndex& previous);
};

class ManagerContent : public QWidget {
public:
    // mainWindowWidget: the window whose size bounds the hint; the program's
    // main window when null.
    explicit ManagerContent(QWidget* parent = nullptr, const QWidget* mainWindowWidget = nullptr);
    // At most half the main window's width and a third of its height, and
    // at most the remembered dock size.
    QSize sizeHint() const override;

private:
    const QWidget* mainWindowWidget = nullptr;
};

} // namespace vdr
