#pragma once

// The image manager's tree: one row per image group at the top level and
// one row per image beneath it, six columns of small HTML texts. Items own
// their children and their per-cell text documents; the model only indexes
// them. Items tell the model about inserted and removed rows themselves,
// never about changed values: whoever changes a shown item's values makes
// the change visible.

#include <array>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QString>
#include <QVariant>

class QPixmap;
class QTextDocument;

namespace vdr {

class IMTreeModel;

class IMTreeItem {
public:
    struct Cell {
        // Top-left corner of the text rectangle at the last paint, in
        // viewport coordinates; the hit test of link clicks relies on it.
        int textPos[2] = {-1, -1};
        QString hoveredLink;
        QTextDocument* document = nullptr;
    };

    IMTreeItem(bool isImage, void* image, int group);
    ~IMTreeItem();
    IMTreeItem(const IMTreeItem&) = delete;
    IMTreeItem& operator=(const IMTreeItem&) = delete;

    QVariant data(int column, int role) const;
    void setData(int column, int role, const QVariant& value);
    QString text(int column) const;
    int checkState(int column) const;
    void setCheckState(int column, int state);
    IMTreeItem* child(int row) const;
    void insertChild(int row, IMTreeItem* item);
    IMTreeItem* takeChild(int row);
    bool isSelected() const { return view != nullptr && selected; }
    // Selects or deselects the item's row in its view (the flag follows).
    void setSelected(bool on);
    int childCount() const { return static_cast<int>(children.size()); }

    bool isImage = false;
    int group = 0;
    bool vignHover = false;
    bool lensHover = false;
    std::array<Cell, 6> cells;
    std::vector<IMTreeItem*> children;
    IMTreeItem* parent = nullptr;
    QAbstractItemView* view = nullptr;
    int cellCount = 6;
    std::vector<std::vector<std::pair<int, QVariant>>> values;
    int cachedRow = -1;
    QPixmap* thumbnail = nullptr;
    bool selected = false;

private:
    friend class IMTreeModel;
    IMTreeModel* treeModel() const;
};

class IMTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The parent is the view that shows the model; the root is attached to it.
    explicit IMTreeModel(QAbstractItemView* view);
    ~IMTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Only the check state is stored; answers false in every case.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QModelIndex indexFromItem(IMTreeItem* item, int column) const;
    IMTreeItem* itemFromIndex(const QModelIndex& index) const;
    void beginRemoveItemRow(IMTreeItem* parent, int row);

    IMTreeItem* root = nullptr;

signals:
    void checkStateChanged(IMTreeItem* item, int column);

private:
    friend class IMTreeItem;
    void announceInsert(IMTreeItem* parent, int row) { beginInsertRows(indexFromItem(parent, 0), row, row); }
    void finishInsert() { endInsertRows(); }
    void announceTopLevelRemoval(int row) { beginRemoveRows(QModelIndex(), row, row); }
    void finishRemoval() { endRemoveRows(); }
};

} // namespace vdr

Q_DECLARE_METATYPE(vdr::IMTreeItem*)
