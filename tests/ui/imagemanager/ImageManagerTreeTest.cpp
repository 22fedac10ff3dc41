// The image manager's tree, offscreen: item values and tooltips, the model's
// check states and flags, row insertion and removal, selection tracking,
// link hover and activation through real mouse events, and the dock
// content's size hint.

#include <memory>

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QCursor>
#include <QMainWindow>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include "app/AppSettings.h"
#include "ui/imagemanager/IMTreeWidget.h"

namespace vdr {
namespace {

const QString groupHtml = QStringLiteral(
    "<table><tr><td style=\"color: \vlc\v\"><a class=\"lens\" name=\"lens\" href=\"lens\">Objektiv-Parameter</a>"
    "&nbsp;&nbsp;&nbsp;</td><td><a class=\"vign\" name=\"vign\" href=\"vign_sr\">Vignettierung</a></td></tr>"
    "</table>");

// QTest::mouseMove only places the cursor on this platform; the view sees
// the move through the event that follows it.
void moveMouse(QWidget* viewport, const QPoint& at)
{
    QCursor::setPos(viewport->mapToGlobal(at));
    QTest::mouseMove(viewport, at);
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// Two groups of two and three image rows, shown at 600 x 400.
struct ShownTree {
    IMTreeWidget tree;
    IMTreeItem* groups[2] = {};
    ShownTree()
    {
        for (int g = 0; g < 2; ++g) {
            groups[g] = new IMTreeItem(false, nullptr, g);
            groups[g]->setData(0, Qt::DisplayRole, groupHtml);
            tree.addTopLevelItem(groups[g]);
            for (int k = 0; k < 2 + g; ++k) {
                auto* item = new IMTreeItem(true, nullptr, 0);
                for (int c = 1; c < 6; ++c)
                    item->setData(c, Qt::DisplayRole,
                                  QStringLiteral("<table><tr><td style=\"color: \vrc\v\">Bild %1.%2</td></tr></table>")
                                      .arg(k)
                                      .arg(c));
                item->setCheckState(3, 0);
                tree.insertChildItem(g, k, item);
            }
        }
        tree.expandTopLevelItems();
        tree.resize(600, 400);
        tree.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree));
        tree.viewport()->repaint();
    }

    // A viewport point over the anchor of a painted cell, or (-1, -1).
    QPoint pointOver(IMTreeItem* item, int column, const QString& anchor)
    {
        const QModelIndex index = tree.model->indexFromItem(item, column);
        const QRect rect = tree.visualRect(index);
        IMTreeItem::Cell& cell = item->cells[static_cast<size_t>(column)];
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (cell.document->documentLayout()->anchorAt(QPointF(x - cell.textPos[0], y - cell.textPos[1])) ==
                    anchor)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }
};

TEST(ImageManagerTree, TooltipTemplateTakesTheThumbnailWhenThereIsOne)
{
    IMTreeItem item(true, nullptr, 0);
    const QString tip = QStringLiteral("<td width=\"%1\">\vth\v</td>");
    item.setData(0, Qt::ToolTipRole, tip);
    EXPECT_EQ(item.data(0, Qt::ToolTipRole).toString(), tip);

    QPixmap thumb(120, 90);
    thumb.fill(Qt::red);
    item.thumbnail = new QPixmap(thumb);
    const QString shown = item.data(0, Qt::ToolTipRole).toString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("<td width=\"128\"><img src=\"data:image/png;base64,")))
        << shown.left(80).toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\"/></td>")));
    EXPECT_FALSE(shown.contains(QStringLiteral("\vth\v")));
    const int start = shown.indexOf(QStringLiteral("base64,")) + 7;
    const QByteArray png = QByteArray::fromBase64(shown.mid(start, shown.indexOf('"', start) - start).toLatin1());
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
    EXPECT_EQ(decoded.size(), QSize(120, 90));
    // Other roles are returned as stored.
    item.setData(2, Qt::DisplayRole, tip);
    EXPECT_EQ(item.text(2), tip);
}

TEST(ImageManagerTree, ItemValuesKeepOnePairPerRoleAndGrowTheirColumns)
{
    IMTreeItem item(true, nullptr, 0);
    EXPECT_EQ(item.data(4, Qt::CheckStateRole), QVariant(0));
    EXPECT_EQ(item.checkState(4), 0);
    EXPECT_FALSE(item.data(3, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(item.data(-1, Qt::DisplayRole).isValid());
    EXPECT_FALSE(item.data(9, Qt::DisplayRole).isValid());
    item.setData(2, Qt::DisplayRole, QStringLiteral("a"));
    item.setData(2, Qt::DisplayRole, QStringLiteral("a"));
    EXPECT_EQ(item.values[2].size(), 1u);
    item.setData(2, Qt::DisplayRole, QStringLiteral("b"));
    EXPECT_EQ(item.values[2].size(), 1u);
    EXPECT_EQ(item.text(2), QStringLiteral("b"));
    item.setData(-1, Qt::DisplayRole, QStringLiteral("x"));
    item.setData(8, Qt::DisplayRole, QStringLiteral("x"));
    EXPECT_EQ(item.values.size(), 9u);
    EXPECT_EQ(item.text(8), QStringLiteral("x"));
    EXPECT_EQ(item.text(7), QString());
}

TEST(ImageManagerTree, ModelStoresOnlyCheckStatesAndSignalsRealChanges)
{
    IMTreeWidget tree;
    auto* group = new IMTreeItem(false, nullptr, 0);
    tree.addTopLevelItem(group);
    auto* image = new IMTreeItem(true, nullptr, 0);
    tree.insertChildItem(0, 0, image);
    IMTreeModel& model = *tree.model;
    QSignalSpy changed(&model, &IMTreeModel::dataChanged);
    QSignalSpy checked(&model, &IMTreeModel::checkStateChanged);
    const QModelIndex index = model.indexFromItem(image, 4);

    EXPECT_FALSE(model.setData(index, 0, Qt::CheckStateRole));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(checked.count(), 0);
    EXPECT_FALSE(model.setData(index, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(changed.count(), 2);
    ASSERT_EQ(checked.count(), 1);
    EXPECT_EQ(checked[0][0].value<IMTreeItem*>(), image);
    EXPECT_EQ(checked[0][1].toInt(), 4);
    EXPECT_EQ(image->checkState(4), 2);
    // A text that is no number counts as unchecked.
    EXPECT_FALSE(model.setData(index, QStringLiteral("x"), Qt::CheckStateRole));
    EXPECT_EQ(checked.count(), 2);
    EXPECT_FALSE(model.setData(index, QStringLiteral("new"), Qt::DisplayRole));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(image->data(4, Qt::DisplayRole).isValid());

    EXPECT_EQ(int(model.flags(index)), 0x31);
    EXPECT_EQ(int(model.flags(model.indexFromItem(group, 0))), 0x20);
    EXPECT_EQ(int(model.flags(QModelIndex())), 0);
    EXPECT_TRUE(tree.isFirstColumnSpanned(0, QModelIndex()));
    EXPECT_EQ(group->checkState(4), 0);
    EXPECT_EQ(model.columnCount(QModelIndex()), 6);
    EXPECT_EQ(model.rowCount(model.indexFromItem(group, 1)), 0);
    EXPECT_EQ(model.rowCount(model.indexFromItem(group, 0)), 1);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Datei"));
    EXPECT_FALSE(model.headerData(1, Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.parent(index), model.indexFromItem(group, 0));
    EXPECT_FALSE(model.parent(model.indexFromItem(group, 0)).isValid());
}

TEST(ImageManagerTree, InsertionAndRemovalIgnoreBadRowsAndAttachedItems)
{
    IMTreeWidget tree;
    auto* group = new IMTreeItem(false, nullptr, 0);
    tree.addTopLevelItem(group);
    QSignalSpy inserted(tree.model, &IMTreeModel::rowsInserted);
    QSignalSpy removed(tree.model, &IMTreeModel::rowsRemoved);
    auto* image = new IMTreeItem(true, nullptr, 0);
    tree.insertChildItem(0, 1, image);   // beyond the end
    tree.insertChildItem(0, -1, image);
    tree.insertChildItem(5, 0, image);   // no such group
    EXPECT_EQ(group->childCount(), 0);
    EXPECT_EQ(inserted.count(), 0);
    tree.insertChildItem(0, 0, image);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(image->view, &tree);
    EXPECT_EQ(image->parent, group);
    EXPECT_EQ(group->parent, nullptr);

    // An attached item, or one with a parent, is never inserted twice.
    auto* other = new IMTreeItem(false, nullptr, 1);
    tree.addTopLevelItem(other);
    other->insertChild(0, image);
    EXPECT_EQ(other->childCount(), 0);
    IMTreeItem loose(false, nullptr, 2);
    auto* child = new IMTreeItem(true, nullptr, 0);
    loose.insertChild(0, child);
    EXPECT_EQ(child->parent, &loose);
    EXPECT_EQ(child->view, nullptr);
    other->insertChild(0, child);
    EXPECT_EQ(other->childCount(), 0);

    EXPECT_EQ(tree.takeChildItem(0, 1), nullptr);
    EXPECT_EQ(tree.takeChildItem(0, -1), nullptr);
    EXPECT_EQ(tree.takeChildItem(7, 0), nullptr);
    EXPECT_EQ(tree.childItem(0, 3), nullptr);
    EXPECT_EQ(tree.childItem(0, 0), image);
    std::unique_ptr<IMTreeItem> taken(tree.takeChildItem(0, 0));
    EXPECT_EQ(taken.get(), image);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(taken->view, nullptr);
    EXPECT_EQ(taken->parent, nullptr);
    EXPECT_FALSE(taken->isSelected());
    // A detached item goes back in; deleting an attached one removes its row.
    tree.insertChildItem(1, 0, taken.release());
    EXPECT_EQ(other->childCount(), 1);
    delete other;
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(tree.model->rowCount(), 1);
}

TEST(ImageManagerTree, AnIndexBothSelectedAndDeselectedEndsDeselected)
{
    IMTreeWidget tree;
    tree.addTopLevelItem(new IMTreeItem(false, nullptr, 0));
    auto* image = new IMTreeItem(true, nullptr, 0);
    tree.insertChildItem(0, 0, image);
    QSignalSpy changed(&tree, &IMTreeWidget::itemSelectionChanged);
    const QItemSelection both(tree.model->indexFromItem(image, 0), tree.model->indexFromItem(image, 5));
    tree.im_selectionChanged(both, QItemSelection());
    EXPECT_TRUE(image->isSelected());
    tree.im_selectionChanged(both, both);
    EXPECT_FALSE(image->isSelected());
    EXPECT_EQ(changed.count(), 2);

    tree.selectionModel()->select(both, QItemSelectionModel::Select);
    EXPECT_TRUE(image->isSelected());
    EXPECT_EQ(tree.selectedItems(), QList<IMTreeItem*>{image});
    QSignalSpy current(&tree, &IMTreeWidget::currentItemChanged);
    tree.selectionModel()->setCurrentIndex(tree.model->indexFromItem(image, 1), QItemSelectionModel::NoUpdate);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current[0][0].value<IMTreeItem*>(), image);
    EXPECT_EQ(current[0][1].value<IMTreeItem*>(), nullptr);
}

TEST(ImageManagerTree, DockContentIsBoundedByTheMainWindow)
{
    QWidget window;
    window.resize(700, 900);
    const auto saved = appSettings.imageManager;
    appSettings.imageManager.width = 400;
    appSettings.imageManager.height = 180;
    ManagerContent content(nullptr, &window);
    EXPECT_EQ(content.sizeHint(), QSize(350, 180));
    window.resize(1000, 450);
    EXPECT_EQ(content.sizeHint(), QSize(400, 150));
    appSettings.imageManager = saved;
}

TEST(ImageManagerTree, LinksUnderThePointerAreTrackedAndActivatedByALeftClick)
{
    ShownTree shown;
    IMTreeWidget& tree = shown.tree;
    IMTreeItem* group = shown.groups[0];
    QSignalSpy changed(tree.model, &IMTreeModel::dataChanged);
    QSignalSpy activated(&tree, &IMTreeWidget::itemLinkActivated);
    const QPoint lens = shown.pointOver(group, 0, QStringLiteral("lens"));
    const QPoint sr = shown.pointOver(group, 0, QStringLiteral("vign_sr"));
    ASSERT_NE(lens, QPoint(-1, -1));
    ASSERT_NE(sr, QPoint(-1, -1));

    moveMouse(tree.viewport(), lens);
    EXPECT_EQ(group->cells[0].hoveredLink, QStringLiteral("lens"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(tree.cursor().shape(), Qt::PointingHandCursor);
    moveMouse(tree.viewport(), lens + QPoint(1, 0));
    EXPECT_EQ(changed.count(), 1);

    // A press, a double click or the right button activates nothing.
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, lens);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, lens);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, lens);
    EXPECT_EQ(activated.count(), 0);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, lens);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][1].toString(), QStringLiteral("lens"));
    EXPECT_EQ(tree.model->itemFromIndex(activated[0][0].value<QModelIndex>()), group);

    // The single-row forms of the links are tracked but never activated.
    changed.clear();
    moveMouse(tree.viewport(), sr);
    EXPECT_EQ(group->cells[0].hoveredLink, QStringLiteral("vign_sr"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NE(tree.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, sr);
    EXPECT_EQ(activated.count(), 1);

    // Away from the cell, its next paint clears the link and says so.
    changed.clear();
    const QPoint away = tree.viewport()->rect().bottomRight() - QPoint(2, 2);
    moveMouse(tree.viewport(), away);
    tree.viewport()->repaint();
    EXPECT_TRUE(group->cells[0].hoveredLink.isEmpty());
    EXPECT_GE(changed.count(), 1);
}

TEST(ImageManagerTree, ClickOnAnImageCheckBoxSignalsOnce)
{
    ShownTree shown;
    IMTreeWidget& tree = shown.tree;
    IMTreeItem* image = tree.childItem(1, 2);
    ASSERT_NE(image, nullptr);
    QSignalSpy checked(tree.model, &IMTreeModel::checkStateChanged);
    const QModelIndex index = tree.model->indexFromItem(image, 4);
    // Larger fonts push the last row below the viewport.
    tree.scrollTo(index);
    tree.viewport()->repaint();
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.rect = tree.visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, box.center());
    ASSERT_EQ(checked.count(), 1);
    EXPECT_EQ(checked[0][1].toInt(), 4);
    EXPECT_EQ(image->checkState(4), 2);
}

} // namespace
} // namespace vdr
