#include "ui/imagemanager/IMTreeModel.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QPixmap>
#include <QTextDocument>

#include "ui/KorvaneQT.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

namespace {

const QString thumbMarker = QStringLiteral("\vth\v");

// The cell documents are set at 8.5 points of the main window's screen.
int cellFontPixelSize()
{
    const double dpi = mainWindow != nullptr ? dpiScaleFactor(mainWindow) * 96.0 : 96.0;
    return static_cast<int>(static_cast<float>(dpi * 0.11805555555555555) + 0.5f);
}

// Gives an item and its subtree a view (or none), depth first.
void attachSubtree(IMTreeItem* item, QAbstractItemView* view, int columns)
{
    item->view = view;
    if (view != nullptr && columns > 0 && static_cast<int>(item->values.capacity()) < columns)
        item->values.reserve(static_cast<size_t>(columns));
    for (IMTreeItem* child : item->children)
        attachSubtree(child, view, columns);
}

} // namespace

IMTreeItem::IMTreeItem(bool isImage, void* image, int group) : isImage(isImage), group(group)
{
    values.reserve(6);
    setData(0, Qt::UserRole, QVariant::fromValue(image));
    setData(4, Qt::CheckStateRole, 0);
    const int pixelSize = cellFontPixelSize();
    for (Cell& cell : cells) {
        cell.document = new QTextDocument();
        QFont font = cell.document->defaultFont();
        font.setPixelSize(pixelSize);
        cell.document->setDefaultFont(font);
    }
}

IMTreeModel* IMTreeItem::treeModel() const
{
    return view != nullptr ? qobject_cast<IMTreeModel*>(view->model()) : nullptr;
}

IMTreeItem::~IMTreeItem()
{
    IMTreeModel* model = treeModel();
    if (parent != nullptr) {
        const auto& siblings = parent->children;
        for (size_t row = 0; row < siblings.size(); ++row) {
            if (siblings[row] != this)
                continue;
            if (model != nullptr)
                model->beginRemoveItemRow(parent, static_cast<int>(row));
            if (row < parent->children.size() && parent->children[row] == this)
                parent->children.erase(parent->children.begin() + static_cast<std::ptrdiff_t>(row));
            if (model != nullptr)
                model->finishRemoval();
            break;
        }
    } else if (model != nullptr && model->root != this) {
        auto& siblings = model->root->children;
        for (size_t row = 0; row < siblings.size(); ++row) {
            if (siblings[row] != this)
                continue;
            model->announceTopLevelRemoval(static_cast<int>(row));
            if (row < siblings.size() && siblings[row] == this)
                siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(row));
            model->finishRemoval();
            break;
        }
    }
    // Children go silently: the row removed above already covers them.
    for (IMTreeItem* child : children) {
        child->parent = nullptr;
        child->view = nullptr;
        delete child;
    }
    children.clear();
    for (Cell& cell : cells) {
        delete cell.document;
        cell.document = nullptr;
    }
    delete thumbnail;
    thumbnail = nullptr;
    values.clear();
}

QVariant IMTreeItem::data(int column, int role) const
{
    if (column < 0 || column >= static_cast<int>(values.size()))
        return QVariant();
    for (const auto& [r, value] : values[static_cast<size_t>(column)]) {
        if (r != role)
            continue;
        if (role != Qt::ToolTipRole || thumbnail == nullptr)
            return value;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        thumbnail->save(&buffer, "PNG");
        const QString tag = QStringLiteral("<img src=\"data:image/png;base64,") +
                            QString::fromLatin1(png.toBase64()) + QStringLiteral("\"/>");
        QString text = value.toString();
        if (text.contains(QLatin1Char('%')))
            text = text.arg(thumbnail->width() + 8);
        text.replace(thumbMarker, tag);
        return text;
    }
    return QVariant();
}

void IMTreeItem::setData(int column, int role, const QVariant& value)
{
    if (column < 0)
        return;
    if (column >= static_cast<int>(values.size()))
        values.resize(static_cast<size_t>(column) + 1);
    auto& pairs = values[static_cast<size_t>(column)];
    for (auto& [r, stored] : pairs) {
        if (r != role)
            continue;
        if (!(stored == value))
            stored = value;
        return;
    }
    pairs.emplace_back(role, value);
}

QString IMTreeItem::text(int column) const
{
    const QVariant v = data(column, Qt::DisplayRole);
    return v.isValid() ? v.toString() : QString();
}

int IMTreeItem::checkState(int column) const
{
    const QVariant v = data(column, Qt::CheckStateRole);
    return v.isValid() ? v.toInt() : 0;
}

void IMTreeItem::setCheckState(int column, int state)
{
    setData(column, Qt::CheckStateRole, state);
}

void IMTreeItem::setSelected(bool on)
{
    if (view != nullptr && view->selectionModel() != nullptr) {
        if (IMTreeModel* model = treeModel())
            view->selectionModel()->select(model->indexFromItem(this, 0),
                                           (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                               QItemSelectionModel::Rows);
    }
    selected = on;
}

IMTreeItem* IMTreeItem::child(int row) const
{
    if (row < 0 || row >= childCount())
        return nullptr;
    return children[static_cast<size_t>(row)];
}

void IMTreeItem::insertChild(int row, IMTreeItem* item)
{
    if (row < 0 || row > childCount() || item == nullptr || item->view != nullptr || item->parent != nullptr)
        return;
    IMTreeModel* model = treeModel();
    if (model != nullptr) {
        item->parent = model->root == this ? nullptr : this;
        model->announceInsert(this, row);
        attachSubtree(item, view, model->columnCount(QModelIndex()));
        children.insert(children.begin() + row, item);
        model->finishInsert();
        return;
    }
    item->parent = this;
    children.insert(children.begin() + row, item);
}

IMTreeItem* IMTreeItem::takeChild(int row)
{
    if (row < 0 || row >= childCount())
        return nullptr;
    IMTreeModel* model = treeModel();
    if (model != nullptr)
        model->beginRemoveItemRow(this, row);
    IMTreeItem* item = children[static_cast<size_t>(row)];
    children.erase(children.begin() + row);
    item->parent = nullptr;
    attachSubtree(item, nullptr, 0);
    if (model != nullptr)
        model->finishRemoval();
    return item;
}

IMTreeModel::IMTreeModel(QAbstractItemView* view) : QAbstractItemModel(view)
{
    // Signal signatures name the type unqualified.
    qRegisterMetaType<IMTreeItem*>();
    qRegisterMetaType<IMTreeItem*>("IMTreeItem*");
    root = new IMTreeItem(false, nullptr, 0);
    root->view = view;
    static const char* const titles[] = {
        QT_TRANSLATE_NOOP("IMTreeModel", "Bild/Gruppe"),
        QT_TRANSLATE_NOOP("IMTreeModel", "Datei"),
        QT_TRANSLATE_NOOP("IMTreeModel", "Bildeigenschaften"),
        QT_TRANSLATE_NOOP("IMTreeModel", "Ausrichtung (yaw|pitch|roll)"),
        QT_TRANSLATE_NOOP("IMTreeModel", "Viewpoint-Korrektur"),
        QT_TRANSLATE_NOOP("IMTreeModel", "Belichtungs-Korrektur"),
    };
    // In the context the titles are marked in: tr() would look them up
    // under the class's full name and find none.
    for (int column = 0; column < 6; ++column)
        root->setData(column, Qt::DisplayRole, QCoreApplication::translate("IMTreeModel", titles[column]));
}

IMTreeModel::~IMTreeModel()
{
    beginResetModel();
    for (IMTreeItem* item : root->children) {
        item->parent = nullptr;
        item->view = nullptr;
        delete item;
    }
    root->children.clear();
    endResetModel();
    root->view = nullptr;
    delete root;
    root = nullptr;
}

QModelIndex IMTreeModel::indexFromItem(IMTreeItem* item, int column) const
{
    if (item == nullptr || item == root)
        return QModelIndex();
    const auto& siblings = (item->parent != nullptr ? item->parent : root)->children;
    const int count = static_cast<int>(siblings.size());
    if (item->cachedRow < 0 || item->cachedRow >= count || siblings[static_cast<size_t>(item->cachedRow)] != item) {
        item->cachedRow = -1;
        for (int row = count - 1; row >= 0; --row) {
            if (siblings[static_cast<size_t>(row)] == item) {
                item->cachedRow = row;
                break;
            }
        }
    }
    return item->cachedRow < 0 ? QModelIndex() : createIndex(item->cachedRow, column, item);
}

IMTreeItem* IMTreeModel::itemFromIndex(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<IMTreeItem*>(index.internalPointer()) : nullptr;
}

void IMTreeModel::beginRemoveItemRow(IMTreeItem* parent, int row)
{
    beginRemoveRows(indexFromItem(parent, 0), row, row);
}

int IMTreeModel::columnCount(const QModelIndex& parent) const
{
    const IMTreeItem* item = parent.isValid() ? itemFromIndex(parent) : root;
    return item != nullptr ? static_cast<int>(item->values.size()) : 0;
}

int IMTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const IMTreeItem* item = parent.isValid() ? itemFromIndex(parent) : root;
    return item != nullptr ? item->childCount() : 0;
}

QModelIndex IMTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount(parent))
        return QModelIndex();
    IMTreeItem* item = parent.isValid() ? itemFromIndex(parent) : root;
    if (item == nullptr || row >= item->childCount())
        return QModelIndex();
    IMTreeItem* child = item->child(row);
    return child != nullptr ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex IMTreeModel::parent(const QModelIndex& index) const
{
    IMTreeItem* item = itemFromIndex(index);
    if (item == nullptr || item == root)
        return QModelIndex();
    return indexFromItem(item->parent, 0);
}

QVariant IMTreeModel::data(const QModelIndex& index, int role) const
{
    const IMTreeItem* item = itemFromIndex(index);
    return item != nullptr ? item->data(index.column(), role) : QVariant();
}

bool IMTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    IMTreeItem* item = itemFromIndex(index);
    if (item == nullptr || role != Qt::CheckStateRole)
        return false;
    bool ok = false;
    int state = value.userType() == QMetaType::Int ? value.toInt() : value.toInt(&ok);
    if (value.userType() != QMetaType::Int && !ok)
        state = 0;
    const int old = item->checkState(index.column());
    item->setData(index.column(), Qt::CheckStateRole, value);
    emit dataChanged(index, index, {});
    if (state != old)
        emit checkStateChanged(item, index.column());
    return false;
}

QVariant IMTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return root->data(section, Qt::DisplayRole);
}

Qt::ItemFlags IMTreeModel::flags(const QModelIndex& index) const
{
    const IMTreeItem* item = itemFromIndex(index);
    if (item == nullptr)
        return Qt::NoItemFlags;
    if (item->isImage)
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled;
}

} // namespace vdr
