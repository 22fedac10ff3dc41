// The control-point editor's two views: zoom, the point and area tools,
// the routing of mouse, wheel and key events to the renderers, and the
// editing of single points (select, mark, move, nudge, add, delete).

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardItemModel>
#include <QWheelEvent>

#include "app/TrFormat.h"
#include "image/PanoImage.h"
#include "matching/ControlPointModel.h"
#include "panorama/PanoramaMultiRow.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "ui/widgets/ScrollCanvasWidget.h"
#include "view/renderers/EditorRenderer.h"

namespace vdr {

double KeypointEditorDialog::zoomFactor(int32_t step)
{
    return step < 15 ? double(16 - step) : 1.0 / double(step - 14);
}

void KeypointEditorDialog::updateZoomLabel()
{
    if (!leftRenderer || !rightRenderer)
        return;
    double shownFactor = 1.0;
    if (fitToView) {
        fitButton->setChecked(true);
        double a = 1.0;
        bool any = false;
        double best = 100.0;
        for (auto [image, panel] : {std::pair{leftWorkImage, leftImgPanel}, std::pair{rightWorkImage, rightImgPanel}}) {
            if (!image || image->width <= 0 || image->height <= 0)
                continue;
            any = true;
            const QSize view = panel->viewport()->size();
            best = std::min({best, double(view.width()) / double(image->width),
                             double(view.height()) / double(image->height)});
        }
        if (any) {
            a = best;
            int32_t step = 0;
            while (step < 29 && !(zoomFactor(step) < a))
                ++step;
            zoomStep = step;
        }
        leftRenderer->setZoom(1.0 / a);
        rightRenderer->setZoom(1.0 / a);
        shownFactor = a;
    } else {
        const double z = zoomFactor(zoomStep);
        leftRenderer->setZoom(1.0 / z);
        rightRenderer->setZoom(1.0 / z);
        shownFactor = z;
        fitButton->setChecked(false);
    }
    zoomLabel->setText(QString::fromStdWString(
        trFormat("QObject", QT_TRANSLATE_NOOP("QObject", "Ansicht: %d%%"), 64, int(shownFactor * 100.0 + 0.5))));
    leftRenderer->updateScrollRanges();
    rightRenderer->updateScrollRanges();
}

void KeypointEditorDialog::on_zoomInButton_clicked()
{
    fitButton->setChecked(false);
    fitToView = false;
    if (zoomStep > 1)
        --zoomStep;
    updateZoomLabel();
    leftRenderer->scrollToSelectedPoint();
    rightRenderer->scrollToSelectedPoint();
    repaintViews();
}

void KeypointEditorDialog::on_zoomOutButton_clicked()
{
    fitButton->setChecked(false);
    fitToView = false;
    if (zoomStep < 30)
        ++zoomStep;
    updateZoomLabel();
    leftRenderer->scrollToSelectedPoint();
    rightRenderer->scrollToSelectedPoint();
    repaintViews();
}

void KeypointEditorDialog::on_rSizeButton_clicked()
{
    fitButton->setChecked(false);
    fitToView = false;
    zoomStep = 15;
    updateZoomLabel();
    leftRenderer->scrollToSelectedPoint();
    rightRenderer->scrollToSelectedPoint();
    repaintViews();
}

void KeypointEditorDialog::on_fitButton_clicked()
{
    fitToView = fitButton->isChecked();
    updateZoomLabel();
    repaintViews();
}

void KeypointEditorDialog::on_pointButton_toggled(bool)
{
    if (toolGuard)
        return;
    const bool area = !pointButton->isChecked();
    leftRenderer->areaMode = rightRenderer->areaMode = area ? 1 : 0;
    rememberedAreaTool = area;
    toolGuard = true;
    areaButton->setChecked(area);
    toolGuard = false;
    repaintViews();
}

void KeypointEditorDialog::on_areaButton_toggled(bool)
{
    if (toolGuard)
        return;
    const bool area = areaButton->isChecked();
    leftRenderer->areaMode = rightRenderer->areaMode = area ? 1 : 0;
    rememberedAreaTool = area;
    toolGuard = true;
    pointButton->setChecked(!area);
    toolGuard = false;
    repaintViews();
}

bool KeypointEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    for (auto [panel, renderer] : {std::pair{leftImgPanel, leftRenderer.get()},
                                   std::pair{rightImgPanel, rightRenderer.get()}}) {
        if (!renderer)
            continue;
        QWidget* viewport = panel->viewport();
        if (watched == viewport) {
            QRect out;
            switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                const int32_t button = mouse->button() == Qt::LeftButton ? 1 : mouse->button() == Qt::RightButton ? 2 : 0;
                renderer->mousePress(mouse->pos().x(), mouse->pos().y(), out, 0, button);
                if (tabWidget->currentIndex() != 1)
                    tabWidget->setCurrentIndex(1);
                if (out.width() > 1 || out.height() > 1)
                    viewport->repaint();
                break;
            }
            case QEvent::MouseButtonRelease:
                renderer->mouseRelease();
                break;
            case QEvent::MouseMove: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                uint32_t flags = 0;
                if (mouse->modifiers() & Qt::ShiftModifier)
                    flags |= 1u;
                if (mouse->modifiers() & Qt::ControlModifier)
                    flags |= 2u;
                if (mouse->buttons() & Qt::LeftButton)
                    flags |= 4u;
                if (mouse->buttons() & Qt::RightButton)
                    flags |= 8u;
                renderer->mouseMove(mouse->pos().x(), mouse->pos().y(), out, flags);
                if (out.width() > 1 || out.height() > 1)
                    viewport->repaint();
                break;
            }
            case QEvent::Leave:
                viewport->repaint();
                break;
            case QEvent::Resize:
                updateZoomLabel();
                break;
            case QEvent::Wheel: {
                auto* wheel = static_cast<QWheelEvent*>(event);
                if (wheel->buttons() != Qt::NoButton)
                    return false;
                const int dy = wheel->angleDelta().y();
                if (wheel->angleDelta().isNull())
                    return true;
                wheelAccumulator += dy;
                if (wheelAccumulator >= 120) {
                    wheelAccumulator = 0;
                    on_zoomInButton_clicked();
                } else if (wheelAccumulator <= -120) {
                    wheelAccumulator = 0;
                    on_zoomOutButton_clicked();
                }
                return true;
            }
            default:
                break;
            }
            return false;
        }
        if (watched == panel && event->type() == QEvent::KeyPress) {
            nudgeWithKeys(static_cast<QKeyEvent*>(event), panel == rightImgPanel);
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int32_t KeypointEditorDialog::onRendererEvent(EditorRenderer*, int32_t code, const void* data)
{
    switch (code) {
    case editorPointPicked: {
        const auto* pick = static_cast<const EditorPickData*>(data);
        selectPoint(pick->pointIndex, pick->one != 0, pick->fromView, true);
        break;
    }
    case editorPointMoved: {
        const auto* move = static_cast<const EditorMoveData*>(data);
        movePoint(move->pointIndex, move->imageIndex, move->x, move->y, move->side != 0);
        break;
    }
    case editorNewPointSet:
        addPointFromMarkers();
        break;
    case editorClearSelection:
        clearMarks(false);
        break;
    case editorAreaCompleted:
        matchAreaRequest();
        break;
    case editorAreaChanged: {
        const auto* area = static_cast<const EditorAreaData*>(data);
        markPointsInArea(area->startX, area->startY, area->endX, area->endY, area->imageIndex);
        break;
    }
    default:
        break;
    }
    return 0;
}

void KeypointEditorDialog::addPointFromMarkers()
{
    if (!copy || leftRenderer->newPoint.x < 0.0 || rightRenderer->newPoint.x < 0.0 || shownLeftImage < 0 ||
        shownRightImage < 0)
        return;
    EditorControlPoint record;
    record.imageA = shownLeftImage;
    record.imageB = shownRightImage;
    record.xA = leftRenderer->newPoint.x;
    record.yA = leftRenderer->newPoint.y;
    record.xB = rightRenderer->newPoint.x;
    record.yB = rightRenderer->newPoint.y;
    // The new point becomes the pair's only current one.
    const int32_t pairIndex = copy->findOrCreatePair(shownLeftImage, shownRightImage);
    for (ControlPoint& p : copy->pairs[size_t(pairIndex)]->controlPoints)
        p.flags = uint8_t(p.flags & ~controlPointSelected);
    copy->addPoint(record, controlPointSelected, true);
    leftRenderer->newPoint = rightRenderer->newPoint = {-1.0, -1.0};
    selectedPair = findSelectedPair();
    buildPointList();
    for (PointListEntry& e : pointList)
        if (e.point == int32_t(copy->pairs[size_t(selectedPair)]->controlPoints.size()) - 1)
            e.marked = 1;
    onkpView_sortIndicatorChanged(pointSortColumn, pointSortAscending ? Qt::DescendingOrder : Qt::AscendingOrder);
    leftRenderer->pairIndex = rightRenderer->pairIndex = selectedPair;
    buildLinkList();
    sortLinkTable();
    delLinkButton->setEnabled(selectedPair >= 0);
    repaintViews();
}

void KeypointEditorDialog::markPointsInArea(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t image)
{
    if (pointList.empty() || !copy)
        return;
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    const MatchingImgPair* pair = copy->pairs[size_t(pointList.front().pair)];
    for (PointListEntry& e : pointList) {
        bool inside = false;
        if (image == pair->index1)
            inside = e.x1 >= x0 && e.x1 <= x1 && e.y1 >= y0 && e.y1 <= y1;
        else if (image == pair->index2)
            inside = e.x2 >= x0 && e.x2 <= x1 && e.y2 >= y0 && e.y2 <= y1;
        e.marked = inside ? 1 : 0;
    }
    QItemSelection select;
    QItemSelection deselect;
    for (int row = 0; row < pointModel->rowCount(); ++row) {
        const int32_t point = pointModel->index(row, 0).data(Qt::UserRole).toInt();
        const PointListEntry* e = pointEntry(point);
        QItemSelection& target = e && e->marked ? select : deselect;
        target.select(pointModel->index(row, 0), pointModel->index(row, 3));
    }
    for (PointListEntry& e : pointList) {
        if (e.current) {
            e.current = 0;
            EditorControlPoint record;
            record.pairIndex = e.pair;
            record.pointIndex = e.point;
            record.selected = 0;
            copy->selectControlPoint(record);
        }
    }
    kpView->selectionModel()->select(select, QItemSelectionModel::Select);
    kpView->selectionModel()->select(deselect, QItemSelectionModel::Deselect);
    repaintViews();
}

void KeypointEditorDialog::movePoint(int32_t point, int32_t image, double x, double y, bool fromLeftView)
{
    PointListEntry* e = pointEntry(point);
    if (!e || !copy) {
        (image == shownLeftImage ? leftImgPanel : rightImgPanel)->viewport()->update();
        return;
    }
    MatchingImgPair* pair = copy->pairs[size_t(e->pair)];
    const bool self = pair->index1 == pair->index2;
    const bool first = self ? fromLeftView : image == pair->index1;
    ControlPoint& p = pair->controlPoints[size_t(point)];
    if (first) {
        e->x1 = p.x1 = x;
        e->y1 = p.y1 = y;
    } else {
        e->x2 = p.x2 = x;
        e->y2 = p.y2 = y;
    }
    e->deviation = p.error = -1.0;
    pair->rmsError = -1.0;
    copy->modified = true;
    const int row = pointRow(point);
    if (row >= 0)
        fillPointRow(*e, row);
    if (self)
        (fromLeftView ? leftImgPanel : rightImgPanel)->viewport()->update();
    else
        (image == shownLeftImage ? leftImgPanel : rightImgPanel)->viewport()->update();
}

void KeypointEditorDialog::nudgeWithKeys(const QKeyEvent* event, bool rightView)
{
    if (!copy || selectedPair < 0)
        return;
    EditorRenderer* renderer = rightView ? rightRenderer.get() : leftRenderer.get();
    const PanoImage* image = renderer->image;
    if (!image)
        return;
    const int32_t w = image->width;
    const int32_t h = image->height;
    auto step = [&](double& x, double& y) {
        switch (event->key()) {
        case Qt::Key_Left:
            if (x > 0)
                x -= 1;
            return true;
        case Qt::Key_Right:
            if (x < w - 1)
                x += 1;
            return true;
        case Qt::Key_Up:
            if (y > 0)
                y -= 1;
            return true;
        case Qt::Key_Down:
            if (y < h - 1)
                y += 1;
            return true;
        default:
            return false;
        }
    };
    EditorControlPoint current;
    current.pairIndex = selectedPair;
    if (copy->selectedControlPoint(current) && current.pointIndex >= 0) {
        const MatchingImgPair* pair = copy->pairs[size_t(selectedPair)];
        const ControlPoint& p = pair->controlPoints[size_t(current.pointIndex)];
        const int32_t shown = renderer->imageIndex;
        const bool self = pair->index1 == pair->index2;
        bool first;
        if (self)
            first = !rightView;
        else if (shown == pair->index1)
            first = true;
        else if (shown == pair->index2)
            first = false;
        else
            return;
        double x = first ? p.x1 : p.x2;
        double y = first ? p.y1 : p.y2;
        const double oldX = x, oldY = y;
        if (!step(x, y) || (x == oldX && y == oldY))
            return;
        movePoint(current.pointIndex, shown, x, y, !rightView);
        renderer->moveCursorToPoint(current.pointIndex);
        return;
    }
    if (renderer->newPoint.x >= 0.0 && renderer->newPoint.y >= 0.0 && step(renderer->newPoint.x, renderer->newPoint.y))
        (rightView ? rightImgPanel : leftImgPanel)->viewport()->update();
}

void KeypointEditorDialog::on_delCPButton_clicked()
{
    deleteSelectedPoints();
}

void KeypointEditorDialog::onkpView_DEL()
{
    deleteSelectedPoints();
}

void KeypointEditorDialog::deleteSelectedPoints()
{
    std::vector<int32_t> points;
    int firstRow = -1;
    for (const QModelIndex& index : kpView->selectionModel()->selectedRows()) {
        points.push_back(index.data(Qt::UserRole).toInt());
        if (firstRow < 0 || index.row() < firstRow)
            firstRow = index.row();
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    deletePoints(points);
    if (areaButton->isChecked()) {
        leftRenderer->areaStart = leftRenderer->areaEnd = {-1, -1};
        rightRenderer->areaStart = rightRenderer->areaEnd = {-1, -1};
        repaintViews();
    } else if (!points.empty()) {
        const int rows = int(pointList.size());
        if (rows > 0) {
            // Through the selection model: the view's own row selection
            // would follow whatever modifier keys are held.
            const QModelIndex index = pointModel->index(firstRow < rows ? firstRow : rows - 1, 0);
            kpView->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else
            repaintViews();
    }
}

void KeypointEditorDialog::deletePoints(const std::vector<int32_t>& points)
{
    if (!copy)
        return;
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        PointListEntry* e = pointEntry(*it);
        if (!e)
            continue;
        MatchingImgPair* pair = copy->pairs[size_t(e->pair)];
        pair->controlPoints.erase(pair->controlPoints.begin() + *it);
        pair->rmsError = -1.0;
        copy->modified = true;
    }
    if (selectedPair >= 0 && copy->pairs[size_t(selectedPair)]->controlPoints.empty()) {
        copy->pairs.remove(copy->pairs[size_t(selectedPair)]);
        copy->modified = true;
    }
    if (selectedPair < 0 || size_t(selectedPair) >= copy->pairs.size() ||
        findSelectedPair() != selectedPair) {
        selectedPair = -1;
        openedLink = -1;
        leftRenderer->pairIndex = rightRenderer->pairIndex = -1;
    }
    buildPointList();
    kpView->setEnabled(false);
    onkpView_sortIndicatorChanged(pointSortColumn, pointSortAscending ? Qt::DescendingOrder : Qt::AscendingOrder);
    kpView->setEnabled(true);
    kpView->selectionModel()->clearSelection();
    buildLinkList();
    sortLinkTable();
    delLinkButton->setEnabled(selectedPair >= 0);
    repaintViews();
}

} // namespace vdr
