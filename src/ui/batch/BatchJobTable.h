#pragma once

// The batch window's job table: a three-column model over the batch jobs
// (status icon, project path, output icons) that reorders jobs by dragging
// rows inside its own view, a delegate that paints a row of output-kind
// icons, and a filter that turns presses and pointer moves over those icons
// into signals. GUI thread only.

#include <vector>

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QStyledItemDelegate>

#include "io/BatchRenderEntry.h"

class QTreeView;
class QWidget;

namespace vdr {

using IconList = QList<QIcon>;

class ItemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // runActive points at the window's run flag: while it is true no row
    // is dragged or dropped.
    ItemTableModel(QObject* parent, QTreeView* view, const bool* runActive);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // Moves the dragged jobs itself and always answers false, so the view
    // that started the drag removes nothing of its own.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // Reading column 2's decoration or any tooltip refreshes the job from
    // its project file (at most once in two seconds per job).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The window changes jobs in place and announces appends itself.
    void beginAppend(int count);
    void endAppend() { endInsertRows(); }
    // Repaints a row after its job's state changed.
    void rowChanged(int row);

    // Row i shows jobs[i]; mutable because a refresh on reading updates it.
    mutable std::vector<BatchRenderEntry> jobs;

private:
    QIcon statusIcon(const BatchRenderEntry& job) const;

    QTreeView* view_;
    const bool* runActive_;
    QIcon gearsLight_, gearsDark_, success_, error_, none_, image_, hdr_, html5_;
};

// The MIME type of a row move inside the job table.
inline constexpr const char* kBatchRowMimeType = "application/kvn.batch.move.row";

class MultiIconDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MultiIconDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where paint draws the index's icons when its cell occupies rect.
    QList<QRect> iconRects(const QRect& rect, const QModelIndex& index) const;
    // The icons' side: 24 pixels times the view's scale, truncated.
    int iconSide() const;
};

class IconInteractionFilter : public QObject {
    Q_OBJECT
public:
    IconInteractionFilter(QTreeView* view, MultiIconDelegate* delegate);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void iconClicked(const QModelIndex& index, int iconIndex);
    void iconHovered(const QModelIndex& index, int iconIndex);

private:
    QTreeView* view_;
    QWidget* viewport_;
    MultiIconDelegate* delegate_;
};

} // namespace vdr

