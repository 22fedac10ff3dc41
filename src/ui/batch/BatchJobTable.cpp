#include "ui/batch/BatchJobTable.h"

#include <algorithm>

#include <QApplication>
#include <QDataStream>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

#include "app/AppSettings.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SvgIconEngine.h"

namespace vdr {

namespace {

QIcon svgIcon(const char* name, int fixedColour)
{
    const QString path = QStringLiteral(":/svgs/duotoneSvgs/") + QLatin1String(name);
    return QIcon(new SvgIconEngine(path, true, fixedColour, fixedColour));
}

QString qs(const std::wstring& s) { return QString::fromStdWString(s); }

} // namespace

ItemTableModel::ItemTableModel(QObject* parent, QTreeView* view, const bool* runActive)
    : QAbstractTableModel(parent), view_(view), runActive_(runActive),
      gearsLight_(svgIcon("gears.svg", 0x333333)), gearsDark_(svgIcon("gears.svg", 0xAAAAAA)),
      success_(svgIcon("success.svg", 0x06B025)), error_(svgIcon("error.svg", 0xEC2506)),
      image_(svgIcon("SDRIcon.svg", -1)), hdr_(svgIcon("HDRIcon.svg", -1)), html5_(svgIcon("html5.svg", -1))
{
}

int ItemTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(jobs.size());
}

int ItemTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant ItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    switch (section) {
    case 0:
        return QString();
    case 1:
        return tr("Projekt");
    case 2:
        return tr("Ausgabe");
    default:
        return {};
    }
}

Qt::ItemFlags ItemTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions ItemTableModel::supportedDropActions() const
{
    return (runActive_ && *runActive_) ? Qt::IgnoreAction : Qt::MoveAction;
}

QStringList ItemTableModel::mimeTypes() const
{
    return {QString::fromLatin1(kBatchRowMimeType)};
}

QMimeData* ItemTableModel::mimeData(const QModelIndexList& indexes) const
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::BigEndian);
    for (const QModelIndex& index : indexes)
        if (index.isValid() && index.column() == 0)
            stream << qint32(index.row());
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kBatchRowMimeType), payload);
    return data;
}

bool ItemTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent)
{
    if ((runActive_ && *runActive_) || action != Qt::MoveAction || !data ||
        !data->hasFormat(QString::fromLatin1(kBatchRowMimeType)))
        return false;
    QByteArray payload = data->data(QString::fromLatin1(kBatchRowMimeType));
    QDataStream stream(&payload, QIODevice::ReadOnly);
    stream.setByteOrder(QDataStream::BigEndian);
    std::vector<int> rows;
    while (!stream.atEnd()) {
        qint32 r = 0;
        stream >> r;
        if (stream.status() != QDataStream::Ok)
            break;
        // Only rows of this table can be moved; anything else is dropped.
        if (r >= 0 && size_t(r) < jobs.size() && std::find(rows.begin(), rows.end(), int(r)) == rows.end())
            rows.push_back(int(r));
    }
    if (rows.empty())
        return false;

    std::wstring currentName;
    if (view_) {
        const QModelIndex current = view_->currentIndex();
        if (current.isValid() && current.row() < int(jobs.size()))
            currentName = jobs[size_t(current.row())].fileName;
    }

    int target = row;
    if (target == -1 && parent.isValid())
        target = parent.row();
    if (target < 0)
        return false;
    target = std::min(target, int(jobs.size()));

    std::vector<BatchRenderEntry> moved;
    moved.reserve(rows.size());
    int above = 0;
    for (int r : rows) {
        moved.push_back(jobs[size_t(r)]);
        if (r < target)
            ++above;
    }
    target -= above;

    std::vector<int> descending = rows;
    std::sort(descending.begin(), descending.end(), std::greater<int>());
    for (int r : descending) {
        beginRemoveRows(QModelIndex(), r, r);
        jobs.erase(jobs.begin() + r);
        endRemoveRows();
    }
    const int n = int(moved.size());
    beginInsertRows(QModelIndex(), target, target + n - 1);
    jobs.insert(jobs.begin() + target, moved.begin(), moved.end());
    endInsertRows();

    if (view_ && view_->selectionModel()) {
        QItemSelectionModel* selection = view_->selectionModel();
        const int currentRow = indexOfBatchJob(jobs, currentName);
        if (!currentName.empty() && currentRow >= 0)
            selection->setCurrentIndex(index(currentRow, 0), QItemSelectionModel::NoUpdate);
        for (const BatchRenderEntry& job : moved) {
            const int r = indexOfBatchJob(jobs, job.fileName);
            if (r >= 0)
                selection->select(index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    return false;
}

bool ItemTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || size_t(row) + size_t(count) > jobs.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    jobs.erase(jobs.begin() + row, jobs.begin() + row + count);
    endRemoveRows();
    return true;
}

void ItemTableModel::beginAppend(int count)
{
    beginInsertRows(QModelIndex(), int(jobs.size()), int(jobs.size()) + count - 1);
}

void ItemTableModel::rowChanged(int row)
{
    if (row >= 0 && size_t(row) < jobs.size())
        emit dataChanged(index(row, 0), index(row, 2));
}

QIcon ItemTableModel::statusIcon(const BatchRenderEntry& job) const
{
    if (job.result == JobResult::rendering)
        return appSettings.form.winDarkMode4 ? gearsDark_ : gearsLight_;
    if (job.errorCode == tRenderError::noError)
        return job.result == JobResult::finished ? success_ : none_;
    if (job.errorCode == tRenderError::userAbort)
        return none_;
    return error_;
}

QVariant ItemTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= jobs.size() || index.column() >= 3)
        return {};
    BatchRenderEntry& job = jobs[size_t(index.row())];
    const RenderOutputSettings& out = job.outputs;
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return QString();
        if (index.column() == 1)
            return qs(job.fileName);
        {
            QString text;
            if (!out.imagePath.empty())
                text += QStringLiteral("LDR");
            if (!out.hdrImagePath.empty())
                text += text.isEmpty() ? QStringLiteral("HDR") : QStringLiteral(", HDR");
            if (!out.html5Path.empty())
                text += text.isEmpty() ? QStringLiteral("HTML5") : QStringLiteral(", HTML5");
            return text;
        }
    case Qt::DecorationRole:
        if (index.column() == 0)
            return statusIcon(job);
        if (index.column() == 2) {
            IconList icons;
            if (job.refresh() && job.errorCode != tRenderError::notReadyToRender) {
                if (!job.outputs.imagePath.empty())
                    icons << image_;
                if (!job.outputs.hdrImagePath.empty())
                    icons << hdr_;
                if (!job.outputs.html5Path.empty())
                    icons << html5_;
            }
            return QVariant::fromValue(icons);
        }
        return {};
    case Qt::ToolTipRole:
        return job.refresh() ? qs(job.outputListHtml()) : QString();
    default:
        return {};
    }
}

// ---- MultiIconDelegate

MultiIconDelegate::MultiIconDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

int MultiIconDelegate::iconSide() const
{
    const auto* view = qobject_cast<const QTreeView*>(parent());
    const double scale = view ? dpiScaleFactor(view) : 1.0;
    return int(24.0 * scale);
}

QList<QRect> MultiIconDelegate::iconRects(const QRect& rect, const QModelIndex& index) const
{
    QList<QRect> rects;
    if (!index.isValid())
        return rects;
    const int n = index.data(Qt::DecorationRole).value<IconList>().size();
    const int s = iconSide();
    for (int k = 0; k < n; ++k)
        rects << QRect(rect.x() + 4 + k * (s + 4), rect.y() + (rect.height() - s) / 2, s, s);
    return rects;
}

void MultiIconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const IconList icons = index.data(Qt::DecorationRole).value<IconList>();
    QStyleOptionViewItem panel(option);
    panel.state |= QStyle::State_Active;
    panel.text.clear();
    panel.icon = QIcon();
    panel.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, option.widget);

    bool done = false;
    if (const auto* model = qobject_cast<const ItemTableModel*>(index.model()))
        if (index.row() >= 0 && size_t(index.row()) < model->jobs.size()) {
            const BatchRenderEntry& job = model->jobs[size_t(index.row())];
            done = job.result == JobResult::finished && job.errorCode == tRenderError::noError;
        }
    painter->save();
    painter->setOpacity(done ? 1.0 : 0.5);
    const int s = iconSide();
    for (int k = 0; k < icons.size(); ++k) {
        const QRect square(option.rect.x() + 4 + k * (s + 4), option.rect.y() + (option.rect.height() - s) / 2, s, s);
        icons[k].paint(painter, square, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
    painter->restore();
}

QSize MultiIconDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    const int n = index.data(Qt::DecorationRole).value<IconList>().size();
    const int s = iconSide();
    hint.setWidth(n * (s + 4) + 4);
    hint.setHeight(s + 4);
    return hint;
}

// ---- IconInteractionFilter

IconInteractionFilter::IconInteractionFilter(QTreeView* view, MultiIconDelegate* delegate)
    : QObject(view), view_(view), viewport_(view ? view->viewport() : nullptr), delegate_(delegate)
{
}

bool IconInteractionFilter::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport is compared as kept: while the view is being destroyed
    // its viewport still sends events, and the view may no longer be asked.
    if (!view_ || !viewport_ || watched != viewport_ || !delegate_)
        return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->pos();
        const QModelIndex index = view_->indexAt(pos);
        if (index.isValid()) {
            const QList<QRect> rects = delegate_->iconRects(view_->visualRect(index), index);
            for (int k = 0; k < rects.size(); ++k)
                if (rects[k].contains(pos)) {
                    if (type == QEvent::MouseButtonPress)
                        emit iconClicked(index, k);
                    else
                        emit iconHovered(index, k);
                    return true;
                }
        }
        if (type == QEvent::MouseMove)
            emit iconHovered(QModelIndex(), -1);
    } else if (type == QEvent::Leave) {
        emit iconHovered(QModelIndex(), -1);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vdr
