#include "ui/imagemanager/IMTreeWidget.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QTextDocument>

#include "app/AppSettings.h"
#include "ui/KorvaneQT.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

namespace {

const QString leftColourMarker = QStringLiteral("\vlc\v");
const QString rightColourMarker = QStringLiteral("\vrc\v");

const char* const branchStyleSheet =
    "QTreeView::branch:has-children:!has-siblings:closed,QTreeView::branch:closed:has-children:has-siblings{ "
    "border-image:none; image: url(:/treeBranch/BMPS/png/branchClosed.png); }\n"
    "QTreeView::branch:open:has-children:!has-siblings,QTreeView::branch:open:has-children:has-siblings{ "
    "border-image: none; image: url(:/treeBranch/BMPS/png/branchOpen.png); }\n"
    "QTreeView::branch:has-children:!has-siblings:closed:hover,QTreeView::branch:closed:has-children:has-siblings:"
    "hover{\timage: url(:/treeBranch/BMPS/png/branchClosedHover.png);\t}\n"
    "QTreeView::branch:open:has-children:!has-siblings:hover,QTreeView::branch:open:has-children:has-siblings:"
    "hover{\timage: url(:/treeBranch/BMPS/png/branchOpenHover.png); }";

IMTreeItem* itemOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<IMTreeItem*>(index.internalPointer()) : nullptr;
}

const QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget != nullptr ? option.widget->style() : QApplication::style();
}

} // namespace

IMPropsDelegate::IMPropsDelegate(IMTreeWidget* view) : QStyledItemDelegate(view), view(view) {}

void IMPropsDelegate::onViewportEntered()
{
    if (view != nullptr)
        view->unsetCursor();
}

void IMPropsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    IMTreeItem* item = itemOf(index);
    QStyleOptionViewItem copy = option;
    initStyleOption(&copy, index);
    QString html = copy.text;
    copy.text = QString();
    const QStyle* style = styleOf(option);
    style->drawControl(QStyle::CE_ItemViewItem, &copy, painter, option.widget);

    QString lensColour = QStringLiteral("#818181");
    QString otherColour = QStringLiteral("#757575");
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        const QString c = copy.palette.color(QPalette::Active, QPalette::HighlightedText).name();
        html.replace(leftColourMarker, c);
        html.replace(rightColourMarker, c);
        lensColour = c;
        otherColour = c;
    } else {
        if (item != nullptr && !item->isImage) {
            painter->save();
            painter->fillRect(option.rect, QColor(0x56, 0x56, 0x56, 160));
            painter->restore();
        }
        html.replace(leftColourMarker, QStringLiteral("#bbbbbb"));
        html.replace(rightColourMarker, QStringLiteral("#eeeeee"));
    }
    if (item == nullptr || index.column() < 0 || index.column() >= item->cellCount)
        return;
    IMTreeItem::Cell& cell = item->cells[static_cast<size_t>(index.column())];
    QString link = cell.hoveredLink;
    if (cell.document == nullptr)
        return;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &copy, nullptr);
    const bool pointerInside = view != nullptr && textRect.contains(view->viewport()->mapFromGlobal(QCursor::pos()));
    if (!(option.state & QStyle::State_MouseOver) || !pointerInside || !(option.state & QStyle::State_Enabled)) {
        const bool hadLink = !link.isEmpty();
        cell.hoveredLink.clear();
        link.clear();
        if (hadLink && !item->isImage && index.model() != nullptr) {
            // The panel watches this to put the group row's link labels back.
            emit const_cast<QAbstractItemModel*>(index.model())->dataChanged(index, index, {});
        }
    }
    cell.textPos[0] = textRect.left();
    cell.textPos[1] = textRect.top();
    QString sheet = QStringLiteral("a {color: #eeeeee; text-decoration: none;}\n");
    sheet += QStringLiteral("a.lens, a.vign { color: ") + lensColour + QStringLiteral("; text-decoration: none; }\n");
    sheet += QStringLiteral("a.vp {color: ") + otherColour + QStringLiteral("; text-decoration: none;}\n");
    sheet += QStringLiteral("a.wbred {color: ") + otherColour + QStringLiteral("; text-decoration: none;}\n");
    sheet += QStringLiteral("a.wbblue {color: ") + otherColour + QStringLiteral("; text-decoration: none;}\n");
    if (!link.isEmpty())
        sheet += QStringLiteral("a.") + link + QStringLiteral(" {color: #eeeeee; text-decoration: underline;}\n");
    // The sheet first: it applies only to HTML set after it.
    cell.document->setDefaultStyleSheet(sheet);
    cell.document->setHtml(html);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(textRect.topLeft());
    painter->setClipRect(textRect.translated(-textRect.topLeft()), Qt::ReplaceClip);
    cell.document->documentLayout()->draw(painter, QAbstractTextDocumentLayout::PaintContext());
    painter->restore();

    if (item->isImage) {
        const QRect& r = option.rect;
        painter->save();
        painter->setPen(QColor(0x68, 0x68, 0x68));
        painter->drawLine(r.topLeft() + QPoint(0, 2), r.bottomLeft() - QPoint(0, 2));
        painter->drawLine(r.topRight() + QPoint(1, 2), r.bottomRight() + QPoint(1, -2));
        painter->restore();
    }
}

QSize IMPropsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int extraWidth = 0;
    int minHeight = 0;
    IMTreeItem* item = itemOf(index);
    if (item != nullptr && item->isImage) {
        if (index.column() == 0)
            return QStyledItemDelegate::sizeHint(option, index);
        minHeight = QStyledItemDelegate::sizeHint(option, index.sibling(index.row(), 0)).height();
    } else if (item != nullptr && index.column() != 0) {
        return QSize(8, QStyledItemDelegate::sizeHint(option, index.sibling(index.row(), 0)).height());
    }
    const int column = index.column();
    if (item != nullptr && item->isImage &&
        (column == 4 || ((column == 3 || column == 5) && item->data(column, Qt::CheckStateRole).isValid()))) {
        // The room the standard layout takes for the check box and margins.
        const QVariant text = item->data(column, Qt::DisplayRole);
        item->setData(column, Qt::DisplayRole, QString());
        extraWidth = QStyledItemDelegate::sizeHint(option, index).width();
        item->setData(column, Qt::DisplayRole, text);
    }
    QStyleOptionViewItem copy = option;
    initStyleOption(&copy, index);
    QFont font = QTextDocument().defaultFont();
    if (item != nullptr) {
        font = option.font;
        const double factor = mainWindow != nullptr ? dpiScaleFactor(mainWindow) : 1.0;
        font.setPixelSize(static_cast<int>(static_cast<float>(factor * 11.333333333333334) + 0.5f));
    }
    // Bounded: texts that change (hover labels, edited values) leave stale
    // entries behind.
    if (!(font == textSizesFont) || textSizes.size() > 20000) {
        textSizes.clear();
        textSizesFont = font;
    }
    auto known = textSizes.constFind(copy.text);
    if (known == textSizes.constEnd()) {
        QTextDocument document;
        document.setDefaultFont(font);
        document.setHtml(copy.text);
        known = textSizes.insert(copy.text, QSizeF(document.idealWidth(), document.size().height()));
    }
    const QRect textRect = styleOf(option)->subElementRect(QStyle::SE_ItemViewItemText, &copy, nullptr);
    const int height = std::max(textRect.height(), static_cast<int>(known->height()));
    return QSize(static_cast<int>(known->width() + extraWidth), std::max(height, minHeight));
}

bool IMPropsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    IMTreeItem* item = itemOf(index);
    const bool mouseEvent = event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease;
    if (item != nullptr && index.column() >= 0 && index.column() < item->cellCount &&
        item->cells[static_cast<size_t>(index.column())].document != nullptr &&
        (option.state & QStyle::State_Enabled) && mouseEvent) {
        IMTreeItem::Cell& cell = item->cells[static_cast<size_t>(index.column())];
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = mouse->localPos() - QPointF(cell.textPos[0], cell.textPos[1]);
        const QString anchor = cell.document->documentLayout()->anchorAt(at);
        const QString previous = cell.hoveredLink;
        cell.hoveredLink = anchor;
        if (anchor != previous && model != nullptr)
            emit model->dataChanged(index, index, {});
        if (anchor.isEmpty() || anchor == QLatin1String("lens_sr") || anchor == QLatin1String("vign_sr")) {
            if (view != nullptr)
                view->unsetCursor();
        } else {
            if (view != nullptr)
                view->setCursor(Qt::PointingHandCursor);
            if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
                auto* tree = model != nullptr ? qobject_cast<IMTreeWidget*>(model->QObject::parent()) : nullptr;
                if (tree != nullptr)
                    emit tree->itemLinkActivated(index, anchor);
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseMove)
        return false;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void IMSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    QItemSelectionModel::select(selection, command);
}

IMTreeWidget::IMTreeWidget(QWidget* parent) : QTreeView(parent)
{
    model = new IMTreeModel(this);
    setModel(model);
    setSelectionModel(new IMSelectionModel(model, this));
    delegate = new IMPropsDelegate(this);
    setMouseTracking(true);
    connect(this, &QAbstractItemView::viewportEntered, delegate, &IMPropsDelegate::onViewportEntered);
    for (int column = 0; column < 6; ++column)
        setItemDelegateForColumn(column, delegate);
    connect(selectionModel(), SIGNAL(currentChanged(QModelIndex, QModelIndex)), this,
            SLOT(im_emitCurrentItemChanged(QModelIndex, QModelIndex)));
    connect(selectionModel(), SIGNAL(selectionChanged(QItemSelection, QItemSelection)), this,
            SLOT(im_selectionChanged(QItemSelection, QItemSelection)));
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::Highlight, QColor(0x33, 0x99, 0xff));
    setPalette(p);
    setUniformRowHeights(false);
    setExpandsOnDoubleClick(false);
    setStyleSheet(QString::fromLatin1(branchStyleSheet));
}

IMTreeWidget::~IMTreeWidget()
{
    QItemSelectionModel* selection = selectionModel();
    setModel(nullptr);
    delete selection;
    delete model;
    model = nullptr;
    for (int column = 0; column < 6; ++column)
        setItemDelegateForColumn(column, nullptr);
    delete delegate;
    delegate = nullptr;
}

void IMTreeWidget::addTopLevelItem(IMTreeItem* item)
{
    const int row = model->root->childCount();
    model->root->insertChild(row, item);
    setFirstColumnSpanned(row, QModelIndex(), true);
}

IMTreeItem* IMTreeWidget::childItem(int topRow, int row) const
{
    IMTreeItem* top = model->root->child(topRow);
    return top != nullptr ? top->child(row) : nullptr;
}

void IMTreeWidget::insertChildItem(int topRow, int row, IMTreeItem* item)
{
    if (IMTreeItem* top = model->root->child(topRow))
        top->insertChild(row, item);
}

IMTreeItem* IMTreeWidget::takeChildItem(int topRow, int row)
{
    IMTreeItem* top = model->root->child(topRow);
    return top != nullptr ? top->takeChild(row) : nullptr;
}

QList<IMTreeItem*> IMTreeWidget::selectedItems() const
{
    QList<IMTreeItem*> items;
    QSet<IMTreeItem*> seen;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        IMTreeItem* item = model->itemFromIndex(index);
        if (item != nullptr && !seen.contains(item)) {
            seen.insert(item);
            items.append(item);
        }
    }
    return items;
}

void IMTreeWidget::expandTopLevelItems()
{
    for (int row = 0; row < model->root->childCount(); ++row)
        expand(model->indexFromItem(model->root->child(row), 0));
}

void IMTreeWidget::im_selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    for (const QModelIndex& index : selected.indexes())
        if (IMTreeItem* item = model->itemFromIndex(index))
            item->selected = true;
    for (const QModelIndex& index : deselected.indexes())
        if (IMTreeItem* item = model->itemFromIndex(index))
            item->selected = false;
    emit itemSelectionChanged();
}

void IMTreeWidget::im_emitCurrentItemChanged(const QModelIndex& current, const QModelIndex& previous)
{
    emit currentItemChanged(model->itemFromIndex(current), model->itemFromIndex(previous));
}

ManagerContent::ManagerContent(QWidget* parent, const QWidget* mainWindowWidget)
    : QWidget(parent), mainWindowWidget(mainWindowWidget)
{
}

QSize ManagerContent::sizeHint() const
{
    const QWidget* window = mainWindowWidget != nullptr ? mainWindowWidget : mainWindow;
    const int width = window != nullptr ? window->width() : appSettings.imageManager.width * 2;
    const int height = window != nullptr ? window->height() : appSettings.imageManager.height * 3;
    return QSize(std::min(width / 2, appSettings.imageManager.width),
                 std::min(height / 3, appSettings.imageManager.height));
}

} // namespace vdr
