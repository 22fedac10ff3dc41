// The batch window's job table over jobs held in memory: row moves by the
// drop call as a view would make it, the payload, the column texts and
// icons, the output icons' layout and opacity, and the icon filter driven
// by presses on a shown view. A job's refresh is answered from its last
// look by holding the batch clock still.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDataStream>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>

#include "app/AppSettings.h"
#include "io/BatchRenderEntry.h"
#include "ui/batch/BatchJobTable.h"

namespace vdr {
namespace {

constexpr int64_t kNow = 1000000000000;

// A job whose last look at its project answered renderable just now.
BatchRenderEntry job(const std::wstring& name, bool image = true, bool hdr = false, bool html5 = false)
{
    BatchRenderEntry entry;
    entry.fileName = name;
    entry.status = JobStatus::preparedToRender;
    if (image)
        entry.outputs.imagePath = name + L".jpg";
    if (hdr)
        entry.outputs.hdrImagePath = name + L".exr";
    if (html5)
        entry.outputs.html5Path = name + L".html";
    entry.lastModified = 1;
    entry.lastCheck = kNow;
    entry.lastCheckRenderable = true;
    return entry;
}

class BatchJobTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::setBatchClock([] { return kNow; });
        model = new ItemTableModel(&view, &view, &runActive);
        view.setModel(model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        delegate = new MultiIconDelegate(&view);
        view.setItemDelegateForColumn(2, delegate);
    }
    void TearDown() override { testing::setBatchClock(nullptr); }

    void fill(int n)
    {
        model->beginAppend(n);
        for (int i = 0; i < n; ++i)
            model->jobs.push_back(job(L"/p/" + std::to_wstring(i)));
        model->endAppend();
    }
    std::vector<int> order() const
    {
        std::vector<int> out;
        for (const BatchRenderEntry& j : model->jobs)
            out.push_back(std::stoi(j.fileName.substr(3)));
        return out;
    }
    QMimeData* drag(const std::vector<int>& rows) const
    {
        QModelIndexList indexes;
        for (int r : rows)
            for (int c = 0; c < 3; ++c)
                indexes << model->index(r, c);
        return model->mimeData(indexes);
    }
    std::vector<int> selectedRows() const
    {
        std::vector<int> rows;
        for (const QModelIndex& i : view.selectionModel()->selectedRows(0))
            rows.push_back(std::stoi(model->jobs[size_t(i.row())].fileName.substr(3)));
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    bool runActive = false;
    QTreeView view;
    ItemTableModel* model = nullptr;
    MultiIconDelegate* delegate = nullptr;
};

TEST_F(BatchJobTable, DropsMoveTheDraggedJobsAndRestoreCurrentAndSelection)
{
    struct Case {
        const char* what;
        std::vector<int> dragged;
        int row;
        int parentRow; // -1: the root
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"rows 3 and 4 in front of 5", {2, 3}, 4, -1, {0, 1, 2, 3, 4, 5, 6}},
        {"rows 3 and 4 in front of 1", {2, 3}, 0, -1, {2, 3, 0, 1, 4, 5, 6}},
        {"dragged order kept", {3, 2}, 0, -1, {3, 2, 0, 1, 4, 5, 6}},
        {"below the last row", {0, 1}, 7, -1, {2, 3, 4, 5, 6, 0, 1}},
        {"empty space", {0, 1}, -1, -1, {0, 1, 2, 3, 4, 5, 6}},
        {"centre of a row", {1}, -1, 5, {0, 2, 3, 4, 1, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->removeRows(0, model->rowCount());
        fill(7);
        view.selectionModel()->setCurrentIndex(model->index(6, 1), QItemSelectionModel::ClearAndSelect);
        std::unique_ptr<QMimeData> data(drag(c.dragged));
        const QModelIndex parent = c.parentRow >= 0 ? model->index(c.parentRow, 1) : QModelIndex();
        EXPECT_FALSE(model->dropMimeData(data.get(), Qt::MoveAction, c.row, 0, parent));
        EXPECT_EQ(order(), c.expected);
        ASSERT_TRUE(view.currentIndex().isValid());
        EXPECT_EQ(model->jobs[size_t(view.currentIndex().row())].fileName, L"/p/6");
        if (c.row != -1 || c.parentRow != -1) {
            std::vector<int> selected = c.dragged;
            std::sort(selected.begin(), selected.end());
            EXPECT_EQ(selectedRows(), selected);
        }
    }
}

TEST_F(BatchJobTable, RefusesDropsDuringARunOfOtherKindsAndForeignData)
{
    fill(4);
    std::unique_ptr<QMimeData> data(drag({2}));
    EXPECT_EQ(model->supportedDropActions(), Qt::MoveAction);
    EXPECT_FALSE(model->dropMimeData(data.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    QMimeData foreign;
    foreign.setText(QStringLiteral("2"));
    EXPECT_FALSE(model->dropMimeData(&foreign, Qt::MoveAction, 0, 0, QModelIndex()));
    runActive = true;
    EXPECT_EQ(model->supportedDropActions(), Qt::IgnoreAction);
    EXPECT_FALSE(model->dropMimeData(data.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(model->removeRows(3, 2));
    EXPECT_FALSE(model->removeRows(-1, 1));
    EXPECT_EQ(model->rowCount(), 4);
}

TEST_F(BatchJobTable, PayloadIsOneBigEndianInt32PerRowOfColumnZero)
{
    fill(300);
    std::unique_ptr<QMimeData> data(drag({5, 258}));
    ASSERT_EQ(model->mimeTypes(), QStringList{QStringLiteral("application/kvn.batch.move.row")});
    const QByteArray bytes = data->data(QStringLiteral("application/kvn.batch.move.row"));
    EXPECT_EQ(bytes, QByteArray::fromHex("0000000500000102"));
}

TEST_F(BatchJobTable, ColumnTextsHeadersAndOutOfRangeIndexes)
{
    model->beginAppend(3);
    model->jobs.push_back(job(L"/a.krv", true, false, true));
    model->jobs.push_back(job(L"/b.krv", true, true, true));
    model->jobs.push_back(job(L"/c.krv", false, true, false));
    model->endAppend();
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("LDR, HTML5"));
    EXPECT_EQ(model->index(1, 2).data().toString(), QStringLiteral("LDR, HDR, HTML5"));
    EXPECT_EQ(model->index(2, 2).data().toString(), QStringLiteral("HDR"));
    EXPECT_EQ(model->index(2, 1).data().toString(), QStringLiteral("/c.krv"));
    EXPECT_EQ(model->index(0, 2).data(Qt::DecorationRole).value<IconList>().size(), 2);
    EXPECT_EQ(model->index(1, 2).data(Qt::DecorationRole).value<IconList>().size(), 3);
    EXPECT_FALSE(model->index(0, 2).data(Qt::ToolTipRole).toString().isEmpty());
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Projekt"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Ausgabe"));
    EXPECT_FALSE(model->headerData(1, Qt::Vertical).isValid());
    const QModelIndex stale = model->index(2, 1);
    model->jobs.pop_back();
    EXPECT_FALSE(model->data(stale).isValid());
    EXPECT_FALSE(model->data(stale, Qt::ToolTipRole).isValid());

    // A job not ready to render shows no output icons.
    model->jobs[0].errorCode = tRenderError::notReadyToRender;
    EXPECT_TRUE(model->index(0, 2).data(Qt::DecorationRole).value<IconList>().isEmpty());
    model->jobs[0].lastCheckRenderable = false;
    EXPECT_TRUE(model->index(0, 2).data(Qt::ToolTipRole).toString().isEmpty());
}

QRgb iconPixel(const QIcon& icon, int x, int y)
{
    return icon.pixmap(32, 32).toImage().pixel(x, y);
}

TEST_F(BatchJobTable, StatusIconFollowsResultAndErrorCode)
{
    fill(1);
    struct Case {
        JobResult result;
        tRenderError error;
        bool dark;
        QRgb colour; // 0: no icon
    };
    const std::vector<Case> cases = {
        {JobResult::rendering, tRenderError::saveError, false, 0x333333},
        {JobResult::rendering, tRenderError::noError, true, 0xAAAAAA},
        {JobResult::finished, tRenderError::noError, false, 0x06B025},
        {JobResult::notStarted, tRenderError::noError, false, 0},
        {JobResult::finished, tRenderError::userAbort, false, 0},
        {JobResult::notStarted, tRenderError::saveError, false, 0xEC2506},
        {JobResult::finished, tRenderError(42), false, 0xEC2506},
    };
    const bool darkBefore = appSettings.form.winDarkMode4;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.error));
        appSettings.form.winDarkMode4 = c.dark;
        model->jobs[0].result = c.result;
        model->jobs[0].errorCode = c.error;
        const QIcon icon = model->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        if (c.colour == 0) {
            EXPECT_TRUE(icon.isNull());
            continue;
        }
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(iconPixel(icon, 16, 7) & 0xFFFFFF, c.colour);
    }
    appSettings.form.winDarkMode4 = darkBefore;
}

// How far the first output icon's square departs from the cell's middle
// grey at most, painted by the delegate (the icon's colour is the design's).
int iconContrast(MultiIconDelegate& delegate, const QModelIndex& index)
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 40);
    delegate.paint(&painter, option, index);
    painter.end();
    int contrast = 0;
    for (int y = 8; y < 32; ++y)
        for (int x = 4; x < 28; ++x)
            contrast = std::max(contrast, std::abs(qGray(image.pixel(x, y)) - 128));
    return contrast;
}

TEST_F(BatchJobTable, OutputIconsOfUnfinishedJobsArePaintedAtHalfOpacity)
{
    fill(2);
    model->jobs[0].result = JobResult::finished;
    model->jobs[1].result = JobResult::finished;
    model->jobs[1].errorCode = tRenderError::saveError;
    model->jobs[1].lastCheckRenderable = true;
    const int full = iconContrast(*delegate, model->index(0, 2));
    const int half = iconContrast(*delegate, model->index(1, 2));
    EXPECT_GT(full, 80);
    EXPECT_NEAR(half, full / 2, 6);
}

TEST_F(BatchJobTable, IconFilterSignalsPressesAndMovesOverIconsOnly)
{
    model->beginAppend(2);
    model->jobs.push_back(job(L"/p/0", true, true, true));
    model->jobs.push_back(job(L"/p/1", true, true, true));
    model->endAppend();
    auto* filter = new IconInteractionFilter(&view, delegate);
    view.viewport()->installEventFilter(filter);
    view.viewport()->setMouseTracking(true);
    view.header()->resizeSection(0, 40);
    view.header()->resizeSection(1, 100);
    view.resize(500, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy clicked(filter, &IconInteractionFilter::iconClicked);
    QSignalSpy hovered(filter, &IconInteractionFilter::iconHovered);

    const QModelIndex cell = model->index(1, 2);
    const QList<QRect> rects = delegate->iconRects(view.visualRect(cell), cell);
    ASSERT_EQ(rects.size(), 3);
    view.setCurrentIndex(model->index(0, 0));
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, rects[1].center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].value<QModelIndex>(), cell);
    EXPECT_EQ(clicked[0][1].toInt(), 1);
    EXPECT_EQ(view.currentIndex().row(), 0); // consumed
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, rects[1].center());

    const QPoint between(rects[1].right() + 2, rects[1].center().y());
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, between);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, between);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(view.currentIndex().row(), 1);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view.viewport(), &leave);
    ASSERT_GE(hovered.count(), 1);
    EXPECT_FALSE(hovered.last()[0].value<QModelIndex>().isValid());
    EXPECT_EQ(hovered.last()[1].toInt(), -1);
}

class BatchJobTableAt144Dpi : public BatchJobTable {};

TEST_F(BatchJobTableAt144Dpi, IconsAreScaledAndLaidOutFromTheCellsLeftEdge)
{
    model->beginAppend(1);
    model->jobs.push_back(job(L"/p/0", true, true, true));
    model->endAppend();
    const QModelIndex cell = model->index(0, 2);
    const QList<QRect> rects = delegate->iconRects(QRect(10, 20, 200, 50), cell);
    ASSERT_EQ(rects.size(), 3);
    EXPECT_EQ(rects[0], QRect(14, 27, 36, 36));
    EXPECT_EQ(rects[1].x(), 54);
    QStyleOptionViewItem option;
    EXPECT_EQ(delegate->sizeHint(option, cell), QSize(124, 40));
}

} // namespace
} // namespace vdr
