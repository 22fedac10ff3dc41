// The link and point tables of the control-point editor.

#include <algorithm>
#include <cmath>

#include <QHeaderView>
#include <QStandardItem>
#include <QStandardItemModel>

#include "app/AppSettings.h"
#include "app/TrFormat.h"
#include "matching/ControlPointModel.h"
#include "panorama/PanoramaMultiRow.h"
#include "platform/Locale.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "view/renderers/EditorRenderer.h"

namespace vdr {

int KeypointEditorDialog::linkSortColumn = 0;
bool KeypointEditorDialog::linkSortAscending = false;
int KeypointEditorDialog::pointSortColumn = 0;
bool KeypointEditorDialog::pointSortAscending = false;

namespace {

QString fromWide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

QStandardItem* textItem(const std::wstring& text)
{
    return new QStandardItem(fromWide(text));
}

int rounded(double v)
{
    return int(v + 0.5);
}

// The header's column and order; ascending keys for a descending indicator,
// as the tables have always sorted.
void readSortIndicator(const QHeaderView* header, int& column, bool& ascending)
{
    column = header->sortIndicatorSection();
    ascending = header->sortIndicatorOrder() == Qt::DescendingOrder;
}

} // namespace

uint32_t deviationColor(double deviation)
{
    if (!(deviation >= 0.4))
        return 0x00A000u;
    // The views colour their markers the same way above 0.
    return controlPointErrorColour(deviation);
}

// ---- The link table's selection ------------------------------------------------------

LinkSelectionModel::LinkSelectionModel(QAbstractItemModel* model, KeypointEditorDialog* editor)
    : QItemSelectionModel(model, editor), editor_(editor)
{
}

bool LinkSelectionModel::isLinkRow(int row) const
{
    return editor_ && row >= 0 && size_t(row) < editor_->linkList.size() && editor_->linkList[size_t(row)].isLink;
}

void LinkSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    const QModelIndexList indexes = selection.indexes();
    if (indexes.isEmpty()) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    // Index by index, so that a header row inside a range is left out;
    // only the first may clear what was selected before.
    QItemSelectionModel::SelectionFlags flags = command;
    for (const QModelIndex& index : indexes) {
        const QItemSelection single(index, index);
        if (isLinkRow(index.row()))
            QItemSelectionModel::select(single, flags);
        else
            QItemSelectionModel::select(single, QItemSelectionModel::Deselect | (flags & QItemSelectionModel::Rows));
        flags &= ~(QItemSelectionModel::Clear);
    }
}

void LinkSelectionModel::select(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::Select);
}

// ---- Links -------------------------------------------------------------------------------

void KeypointEditorDialog::buildLinkList()
{
    linkList.clear();
    const int count = panorama ? int(panorama->images.size()) : 0;
    for (int i = 0; i < count; ++i) {
        LinkListEntry header;
        header.isLink = false;
        header.image = i;
        linkList.push_back(header);
        if (!copy)
            continue;
        for (size_t k = 0; k < copy->pairs.size(); ++k) {
            const MatchingImgPair* pair = copy->pairs[k];
            if (!pair || (pair->index1 != i && pair->index2 != i))
                continue;
            LinkListEntry link;
            link.isLink = true;
            link.image = i;
            link.partner = pair->index1 == i ? pair->index2 : pair->index1;
            link.deviation = pair->rmsError;
            link.pointCount = int32_t(pair->controlPoints.size());
            link.pair = int32_t(k);
            linkList.push_back(link);
        }
    }
}

void KeypointEditorDialog::fillLinkTable()
{
    if (linkModel->rowCount() > 1)
        linkModel->removeRows(1, linkModel->rowCount() - 1);
    linkView->clearSpans();
    linkModel->setRowCount(int(linkList.size()));
    const platform::ScopedThreadLocale numbers(platform::ScopedThreadLocale::Kind::C);
    const QBrush headerBackground(appSettings.form.winDarkMode4 ? Qt::darkGray : Qt::gray);
    for (size_t i = 0; i < linkList.size(); ++i) {
        const LinkListEntry& entry = linkList[i];
        const int row = int(i);
        QStandardItem* first = nullptr;
        if (entry.isLink) {
            first = textItem(formatBounded(256, L"  %d <-> %d", entry.image + 1, entry.partner + 1));
            linkModel->setItem(row, 1, textItem(formatBounded(256, L"%d", entry.pointCount)));
            QStandardItem* deviation = textItem(entry.deviation >= 0.0 ? formatBounded(256, L"%.2f%%", entry.deviation)
                                                                       : std::wstring(L"-"));
            if (entry.deviation > 0.0)
                deviation->setData(QColor(QRgb(0xFF000000u | deviationColor(entry.deviation))), Qt::ForegroundRole);
            linkModel->setItem(row, 2, deviation);
        } else {
            first = textItem(
                trFormat("QObject", QT_TRANSLATE_NOOP("QObject", "Verknüpfungen Bild %d"), 256, entry.image + 1));
            first->setFont(headerFont);
            first->setBackground(headerBackground);
            linkModel->setItem(row, 1, new QStandardItem());
            linkModel->setItem(row, 2, new QStandardItem());
            linkView->setSpan(row, 0, 1, 3);
        }
        first->setData(row, Qt::UserRole);
        linkModel->setItem(row, 0, first);
    }
    linkView->resizeColumnsToContents();
}

void KeypointEditorDialog::selectLinkRow(int row)
{
    QItemSelectionModel* selection = linkView->selectionModel();
    selection->clearSelection();
    if (row < 0 || row >= linkModel->rowCount())
        return;
    const QModelIndex index = linkModel->index(row, 0);
    selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

int32_t KeypointEditorDialog::findSelectedPair()
{
    pairSwapped = false;
    if (!copy || shownLeftImage < 0 || shownRightImage < 0)
        return -1;
    for (size_t k = 0; k < copy->pairs.size(); ++k) {
        const MatchingImgPair* pair = copy->pairs[k];
        if (!pair)
            continue;
        if (pair->index1 == shownLeftImage && pair->index2 == shownRightImage)
            return int32_t(k);
        if (pair->index1 == shownRightImage && pair->index2 == shownLeftImage) {
            pairSwapped = true;
            return int32_t(k);
        }
    }
    return -1;
}

int KeypointEditorDialog::findShownLinkRow() const
{
    for (size_t i = 0; i < linkList.size(); ++i) {
        const LinkListEntry& e = linkList[i];
        if (e.isLink && e.pair == selectedPair && e.image == shownLeftImage && e.partner == shownRightImage)
            return int(i);
    }
    return -1;
}

void KeypointEditorDialog::reselectShownLink()
{
    const int row = findShownLinkRow();
    if (row >= 0) {
        openedLink = selectedLink = row;
        selectLinkRow(row);
    } else {
        selectedLink = -1;
        linkView->selectionModel()->clearSelection();
    }
}

void KeypointEditorDialog::sortLinkTable()
{
    readSortIndicator(linkView->horizontalHeader(), linkSortColumn, linkSortAscending);
    const int column = linkSortColumn;
    const bool ascending = linkSortAscending;
    auto less = [column](const LinkListEntry& a, const LinkListEntry& b) {
        switch (column) {
        case 1:
            return a.pointCount < b.pointCount;
        case 2:
            return a.deviation < b.deviation;
        default:
            return a.partner < b.partner;
        }
    };
    // Each image's run of links on its own; the header rows stay.
    auto begin = linkList.begin();
    while (begin != linkList.end()) {
        if (!begin->isLink) {
            ++begin;
            continue;
        }
        auto end = std::find_if(begin, linkList.end(), [](const LinkListEntry& e) { return !e.isLink; });
        if (ascending)
            std::stable_sort(begin, end, less);
        else
            std::stable_sort(begin, end, [&](const LinkListEntry& a, const LinkListEntry& b) { return less(b, a); });
        begin = end;
    }
    fillLinkTable();
    reselectShownLink();
}

void KeypointEditorDialog::onlinkView_sortIndicatorChanged(int, Qt::SortOrder)
{
    sortLinkTable();
}

void KeypointEditorDialog::on_linkView_doubleClicked(const QModelIndex& idx)
{
    const int row = idx.isValid() ? idx.row() : -1;
    if (row < 0 || row >= linkModel->rowCount() || size_t(row) >= linkList.size())
        return;
    const LinkListEntry entry = linkList[size_t(row)];
    if (!entry.isLink)
        return;
    clearMarks(true);
    if (row != openedLink)
        for (EditorRenderer* renderer : {leftRenderer.get(), rightRenderer.get()}) {
            renderer->areaStart = {-1, -1};
            renderer->areaEnd = {-1, -1};
        }
    openedLink = selectedLink = row;
    currentLeftImage = entry.image;
    currentRightImage = entry.partner;
    showImagePair();
    sortLinkTable();
    repaintViews();
    delLinkButton->setEnabled(selectedPair >= 0);
    selectLinkRow(row);
}

void KeypointEditorDialog::imageListChanged(QTableWidget* list, int32_t& current, int row, int column,
                                            int previousRow, int previousColumn)
{
    if (row == previousRow && column == previousColumn)
        return;
    current = list->currentColumn();
    showImagePair();
    selectedPair = findSelectedPair();
    tabWidget->setCurrentWidget(linkSheet);
    buildLinkList();
    fillLinkTable();
    reselectShownLink();
    delLinkButton->setEnabled(selectedPair >= 0);
    repaintViews();
}

void KeypointEditorDialog::on_leftImgRow_currentCellChanged(int currentRow, int currentColumn, int previousRow,
                                                            int previousColumn)
{
    imageListChanged(leftImgRow, currentLeftImage, currentRow, currentColumn, previousRow, previousColumn);
}

void KeypointEditorDialog::on_rightImgRow_currentCellChanged(int currentRow, int currentColumn, int previousRow,
                                                             int previousColumn)
{
    imageListChanged(rightImgRow, currentRightImage, currentRow, currentColumn, previousRow, previousColumn);
}

void KeypointEditorDialog::on_tabWidget_currentChanged(int)
{
    buildLinkList();
    fillLinkTable();
    sortLinkTable();
    if (openedLink == -1 || openedLink != selectedLink) {
        const int row = findShownLinkRow();
        if (row >= 0) {
            openedLink = selectedLink = row;
            selectLinkRow(row);
            linkView->setFocus();
        } else {
            selectedLink = -1;
            linkView->selectionModel()->clearSelection();
        }
    }
    delLinkButton->setEnabled(selectedPair >= 0);
    if (tabWidget->currentWidget() == keypointSheet) {
        auto number = [](int32_t image) {
            return image < 0 ? std::wstring(L"-") : formatBounded(32, L"%d", image + 1);
        };
        cpInfoLabel->setText(
            fromWide(trFormat("QObject", QT_TRANSLATE_NOOP("QObject", "Kontrollpunkte Bild %ls und %ls"), 256,
                              number(shownLeftImage).c_str(), number(shownRightImage).c_str())));
    }
}

// ---- Points ------------------------------------------------------------------------------

void KeypointEditorDialog::buildPointList()
{
    pointList.clear();
    selectedPair = findSelectedPair();
    if (!copy || selectedPair < 0)
        return;
    const MatchingImgPair& pair = *copy->pairs[size_t(selectedPair)];
    for (size_t i = 0; i < pair.controlPoints.size(); ++i) {
        const ControlPoint& p = pair.controlPoints[i];
        PointListEntry entry;
        entry.pair = selectedPair;
        entry.point = int32_t(i);
        entry.x1 = p.x1;
        entry.y1 = p.y1;
        entry.x2 = p.x2;
        entry.y2 = p.y2;
        entry.deviation = p.error;
        entry.current = (p.flags & controlPointSelected) ? 1 : 0;
        entry.marked = 0;
        pointList.push_back(entry);
    }
}

void KeypointEditorDialog::fillPointRow(const PointListEntry& entry, int row)
{
    const double lx = pairSwapped ? entry.x2 : entry.x1;
    const double ly = pairSwapped ? entry.y2 : entry.y1;
    const double rx = pairSwapped ? entry.x1 : entry.x2;
    const double ry = pairSwapped ? entry.y1 : entry.y2;
    pointModel->setItem(row, 1, textItem(formatBounded(256, L"[%d/%d]", rounded(lx), rounded(ly))));
    pointModel->setItem(row, 2, textItem(formatBounded(256, L"[%d/%d]", rounded(rx), rounded(ry))));
    QStandardItem* deviation =
        textItem(entry.deviation > 0.0 ? formatBounded(256, L"%.2f%%", entry.deviation) : std::wstring(L"-"));
    deviation->setData(QColor(QRgb(0xFF000000u | deviationColor(entry.deviation))), Qt::ForegroundRole);
    pointModel->setItem(row, 3, deviation);
}

void KeypointEditorDialog::fillPointTable()
{
    fillingPoints_ = true;
    if (pointModel->rowCount() > 1)
        pointModel->removeRows(1, pointModel->rowCount() - 1);
    pointModel->setRowCount(int(pointList.size()));
    {
        const platform::ScopedThreadLocale numbers(platform::ScopedThreadLocale::Kind::C);
        for (size_t i = 0; i < pointList.size(); ++i) {
            const PointListEntry& entry = pointList[i];
            QStandardItem* first = textItem(formatBounded(256, L"%d", entry.point + 1));
            first->setData(entry.point, Qt::UserRole);
            pointModel->setItem(int(i), 0, first);
            fillPointRow(entry, int(i));
        }
    }
    kpView->resizeColumnsToContents();
    kpView->selectionModel()->clearSelection();
    for (PointListEntry& entry : pointList)
        entry.marked = 0;
    fillingPoints_ = false;
    int currentRow = -1;
    for (size_t i = 0; i < pointList.size(); ++i)
        if (pointList[i].current)
            currentRow = int(i);
    if (currentRow >= 0)
        kpView->selectRow(currentRow);
    keypointNumberLabel->setVisible(pointList.size() < 3);
    delCPButton->setEnabled(std::any_of(pointList.begin(), pointList.end(),
                                        [](const PointListEntry& e) { return e.marked != 0; }));
}

void KeypointEditorDialog::onkpView_sortIndicatorChanged(int, Qt::SortOrder)
{
    readSortIndicator(kpView->horizontalHeader(), pointSortColumn, pointSortAscending);
    const int column = pointSortColumn;
    const bool swapped = pairSwapped;
    auto key = [column, swapped](const PointListEntry& e) {
        switch (column) {
        case 1:
            return swapped ? e.x2 : e.x1;
        case 2:
            return swapped ? e.x1 : e.x2;
        case 3:
            return e.deviation;
        default:
            return double(e.point);
        }
    };
    if (pointSortAscending)
        std::stable_sort(pointList.begin(), pointList.end(),
                         [&](const PointListEntry& a, const PointListEntry& b) { return key(a) < key(b); });
    else
        std::stable_sort(pointList.begin(), pointList.end(),
                         [&](const PointListEntry& a, const PointListEntry& b) { return key(b) < key(a); });
    int32_t current = -1;
    for (const PointListEntry& e : pointList)
        if (e.current)
            current = e.point;
    fillPointTable();
    if (current >= 0)
        selectPoint(current, true, 3, true);
}

int KeypointEditorDialog::pointRow(int32_t point) const
{
    for (size_t i = 0; i < pointList.size(); ++i)
        if (pointList[i].point == point)
            return int(i);
    return -1;
}

PointListEntry* KeypointEditorDialog::pointEntry(int32_t point)
{
    const int row = pointRow(point);
    return row >= 0 ? &pointList[size_t(row)] : nullptr;
}

void KeypointEditorDialog::onkpView_selectionChanged(const QItemSelection& selected,
                                                     const QItemSelection& deselected)
{
    if (fillingPoints_)
        return;
    for (const QModelIndex& index : deselected.indexes()) {
        if (index.column() != 0)
            continue;
        const int32_t point = index.data(Qt::UserRole).toInt();
        markPoint(point, false);
        selectPoint(point, false, 0, false);
    }
    const int currentRow = kpView->selectionModel()->currentIndex().row();
    for (const QModelIndex& index : selected.indexes()) {
        if (index.column() != 0)
            continue;
        const int32_t point = index.data(Qt::UserRole).toInt();
        markPoint(point, true);
        if (index.row() == currentRow)
            selectPoint(point, true, 3, false);
    }
    delCPButton->setEnabled(std::any_of(pointList.begin(), pointList.end(),
                                        [](const PointListEntry& e) { return e.marked != 0; }));
}

void KeypointEditorDialog::onkpView_currentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (fillingPoints_)
        return;
    if (!current.isValid()) {
        selectPoint(0, false, 0, false);
        return;
    }
    const QModelIndex first = pointModel->index(current.row(), 0);
    selectPoint(first.data(Qt::UserRole).toInt(), true, 3, false);
    if (areaButton->isChecked()) {
        toolGuard = true;
        areaButton->setChecked(false);
        pointButton->setChecked(true);
        toolGuard = false;
        rememberedAreaTool = false;
        for (EditorRenderer* renderer : {leftRenderer.get(), rightRenderer.get()}) {
            renderer->areaMode = 0;
            renderer->areaStart = {-1, -1};
            renderer->areaEnd = {-1, -1};
        }
    }
    repaintViews();
}

} // namespace vdr
