#include "registration/GridAlign.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "panorama/InputImage.h"

namespace vdr {

namespace {

int32_t ceilDiv(int32_t a, int32_t b)
{
    return b > 0 ? (a + b - 1) / b : 0;
}

constexpr double degToRad = std::numbers::pi / 180.0;

} // namespace

void GridAlign::reset()
{
    enabled = false;
    rows = 1;
    columns = 1;
    horizontalMode = 0;
    verticalMode = 0;
    horizontalOverlap = 50.0;
    horizontalAngle = 1.0;
    verticalOverlap = 50.0;
    verticalAngle = 1.0;
    centreYaw = 180.0;
    centrePitch = 0.0;
    rollAngle = 0.0;
    firstImage = 0;
    order = 0;
    serpentine = 0;
    startCorner = 0;
    metadataApplied = false;
    bracketed = 0;
    imagesPerCell = 2;
    strictOverlaps = 0;
    reserved1 = 0;
    reserved2 = 0;
    measuredHorizontalStep = 0.0;
    measuredVerticalStep = 0.0;
    imageFov = -1.0;
    imageVFov = -1.0;
    savedArranged.clear();
    savedOrientations.clear();
    backupsTaken = false;
}

void GridAlign::takeBackups()
{
    settingsBackup = settings();
    savedOrientations.clear();
    if (imageList)
        for (size_t i = 0; i < imageList->size(); ++i) {
            const CameraGeometry& g = (*imageList)[i]->geometry;
            savedOrientations.push_back({g.yaw, g.pitch, g.roll, g.fieldOfView});
        }
    savedArranged.clear();
    if (arrangedList)
        for (size_t i = 0; i < arrangedList->size(); ++i)
            savedArranged.push_back((*arrangedList)[i]);
    backupsTaken = true;
}

bool GridAlign::savedArrangementUsable() const
{
    if (!backupsTaken || !imageList)
        return false;
    for (const InputImage* image : savedArranged)
        if (imageList->indexOf(image) < 0)
            return false;
    return true;
}

bool GridAlign::isGridImage(int32_t index) const
{
    return enabled && index >= firstImage && index - firstImage < slotCount();
}

int32_t GridAlign::gridImageCount(int32_t n) const
{
    return std::max(0, std::min(n - firstImage, slotCount()));
}

int32_t GridAlign::rowCount(int32_t n) const
{
    const int32_t cells = ceilDiv(std::max(0, n - firstImage), imagesPerCellInUse());
    if (order == 1)
        return std::min(cells, rows);
    return ceilDiv(std::min(cells, rows * columns), columns);
}

int32_t GridAlign::columnCount(int32_t n) const
{
    const int32_t cells = ceilDiv(std::max(0, n - firstImage), imagesPerCellInUse());
    if (order == 0)
        return std::min(cells, columns);
    return ceilDiv(std::min(cells, rows * columns), rows);
}

GridPosition GridAlign::gridPosition(int32_t index, int32_t n) const
{
    if (!isGridImage(index))
        return {};
    const int32_t perCell = imagesPerCellInUse();
    const int32_t k = index - firstImage;
    const int32_t m = n - firstImage;
    const int32_t total = std::min(m, slotCount());
    GridPosition g;
    if (order == 1) {
        const int32_t run = rows * perCell;
        const int32_t t = k / run;
        int32_t p = k % run;
        const int32_t last = m < run ? m - 1 : run - 1;
        if (serpentine && (t & 1))
            p = last - p;
        if (startCorner == 1 || startCorner == 3)
            p = last - p;
        g.row = p / perCell;
        g.column = startCorner < 2 ? t : ceilDiv(total, run) - t - 1;
    } else {
        const int32_t run = columns * perCell;
        const int32_t t = k / run;
        int32_t p = k % run;
        const int32_t last = m < run ? m - 1 : run - 1;
        g.row = (startCorner == 1 || startCorner == 3) ? ceilDiv(total, run) - t - 1 : t;
        if (serpentine && (t & 1))
            p = last - p;
        if (startCorner == 2 || startCorner == 3)
            p = last - p;
        g.column = p / perCell;
    }
    return g;
}

int32_t GridAlign::cellIndex(int32_t n, int32_t row, int32_t column) const
{
    const int32_t perCell = imagesPerCellInUse();
    const int32_t usedRows = rowCount(n);
    const int32_t usedColumns = columnCount(n);
    const bool bottom = startCorner == 1 || startCorner == 3;
    const bool right = startCorner == 2 || startCorner == 3;
    int64_t offset;
    if (order == 1) {
        int32_t r = row;
        if (bottom)
            r = rows - r - 1;
        if (serpentine && ((column & 1) != 0) != (right && (usedColumns % 2 == 0)))
            r = rows - r - 1;
        offset = static_cast<int64_t>(usedRows) * perCell * (right ? usedColumns - column - 1 : column) +
                 static_cast<int64_t>(r) * perCell;
    } else {
        int32_t c = column;
        if (right)
            c = columns - c - 1;
        if (serpentine && ((row & 1) != 0) != (bottom && (usedRows % 2 == 0)))
            c = columns - c - 1;
        offset = static_cast<int64_t>(usedColumns) * perCell * (bottom ? usedRows - row - 1 : row) +
                 static_cast<int64_t>(c) * perCell;
    }
    const int64_t index = firstImage + offset;
    if (index >= n || index < firstImage)
        return -1;
    return static_cast<int32_t>(index);
}

std::array<int32_t, 4> GridAlign::adjacentCells(int32_t index, int32_t n) const
{
    std::array<int32_t, 4> cells{-1, -1, -1, -1};
    const GridPosition g = gridPosition(index, n);
    if (g.row < 0)
        return cells;
    if (g.column > 0)
        cells[0] = cellIndex(n, g.row, g.column - 1);
    if (g.column < columns - 1)
        cells[1] = cellIndex(n, g.row, g.column + 1);
    if (g.row > 0)
        cells[2] = cellIndex(n, g.row - 1, g.column);
    if (g.row < rows - 1)
        cells[3] = cellIndex(n, g.row + 1, g.column);
    const int32_t end = std::min(n, firstImage + slotCount());
    for (int32_t& c : cells)
        if (c < firstImage || c >= end)
            c = -1;
    return cells;
}

std::array<int32_t, 8> GridAlign::surroundingCells(int32_t index, int32_t n) const
{
    std::array<int32_t, 8> cells;
    cells.fill(-1);
    const GridPosition g = gridPosition(index, n);
    if (g.row < 0)
        return cells;
    const int32_t left = g.column > 0 ? g.column - 1 : columns - 1;
    const int32_t right = g.column < columns - 1 ? g.column + 1 : 0;
    cells[0] = cellIndex(n, g.row, left);
    cells[1] = cellIndex(n, g.row, right);
    if (g.row > 0) {
        cells[2] = cellIndex(n, g.row - 1, g.column);
        cells[4] = cellIndex(n, g.row - 1, left);
        cells[5] = cellIndex(n, g.row - 1, right);
    }
    if (g.row < rows - 1) {
        cells[3] = cellIndex(n, g.row + 1, g.column);
        cells[6] = cellIndex(n, g.row + 1, left);
        cells[7] = cellIndex(n, g.row + 1, right);
    }
    const int32_t end = std::min(n, firstImage + slotCount());
    for (int32_t& c : cells)
        if (c < firstImage || c >= end)
            c = -1;
    return cells;
}

int32_t GridAlign::stackPosition(int32_t index) const
{
    if (!isGridImage(index))
        return -1;
    return (index - firstImage) % imagesPerCellInUse();
}

int32_t GridAlign::indexOutsideGrid(int32_t index) const
{
    if (!enabled || index < firstImage)
        return index;
    if (index - firstImage < slotCount())
        return -1;
    return index - (firstImage + slotCount());
}

double GridAlign::horizontalStep(double hfov, double vfov, int32_t n) const
{
    if (horizontalMode == 2) {
        const int32_t c = columnCount(n);
        return c > 0 ? 360.0 / c : 360.0;
    }
    if (horizontalMode == 1)
        return horizontalAngle;
    double w = hfov;
    if (rollAngle != 0.0) {
        const double s = std::sin(rollAngle * degToRad);
        const double c = std::cos(rollAngle * degToRad);
        w = s * s * vfov + c * c * hfov;
    }
    return w * (1.0 - horizontalOverlap / 100.0);
}

double GridAlign::verticalStep(double hfov, double vfov) const
{
    if (verticalMode != 0)
        return verticalAngle;
    double h = vfov;
    if (rollAngle != 0.0) {
        const double s = std::sin(rollAngle * degToRad);
        const double c = std::cos(rollAngle * degToRad);
        h = s * s * hfov + c * c * vfov;
    }
    return h * (1.0 - verticalOverlap / 100.0);
}

GridGeometry GridAlign::gridGeometry(double hfov, double vfov, int32_t n) const
{
    GridGeometry g;
    g.horizontalStep = horizontalStep(hfov, vfov, n);
    g.verticalStep = verticalStep(hfov, vfov);
    const int32_t usedColumns = columnCount(n);
    const int32_t usedRows = rowCount(n);
    const double width = std::max(0.0, usedColumns * hfov - (hfov - g.horizontalStep) * (usedColumns - 1));
    const double height = std::max(0.0, usedRows * vfov - (vfov - g.verticalStep) * (usedRows - 1));
    g.startYaw = hfov / 2.0 - width / 2.0 + centreYaw;
    g.startPitch = height / 2.0 - vfov / 2.0 + centrePitch;
    return g;
}

void GridAlign::setRollAngle(double degrees)
{
    while (degrees > 180.0)
        degrees -= 360.0;
    while (degrees < -180.0)
        degrees += 360.0;
    rollAngle = degrees;
}

void GridAlign::placeImages(InputImages& images, InputImages* placed, double hfov, double vfov, bool restoreSaved)
{
    imageFov = hfov;
    imageVFov = vfov;
    const size_t count = images.size();
    perImageLow.assign(count * 3, -DBL_MAX);
    perImageHigh.assign(count * 3, DBL_MAX);
    perImageMark.assign(count * 3, -1.0);
    if (placed)
        placed->clear();
    const int32_t n = static_cast<int32_t>(count);
    if (enabled) {
        const GridGeometry g = gridGeometry(hfov, vfov, n);
        for (int32_t i = 0; i < n; ++i) {
            if (!isGridImage(i))
                continue;
            InputImage* image = images[static_cast<size_t>(i)];
            const GridPosition p = gridPosition(i, n);
            if (p.row >= 0 && p.column >= 0) {
                image->geometry.yaw = g.startYaw + p.column * g.horizontalStep;
                image->geometry.pitch = g.startPitch - p.row * g.verticalStep;
                image->geometry.roll = rollAngle;
                image->geometry.fieldOfView = hfov;
            }
            if (placed)
                placed->append(image);
        }
        return;
    }
    if (restoreSaved && backupsTaken && imageList && arrangedList) {
        if (savedOrientations.size() == imageList->size())
            for (size_t i = 0; i < imageList->size(); ++i) {
                CameraGeometry& geometry = (*imageList)[i]->geometry;
                geometry.yaw = savedOrientations[i].yaw;
                geometry.pitch = savedOrientations[i].pitch;
                geometry.roll = savedOrientations[i].roll;
                geometry.fieldOfView = savedOrientations[i].fieldOfView;
            }
        if (savedArrangementUsable()) {
            arrangedList->clear();
            for (InputImage* image : savedArranged)
                arrangedList->append(image);
        }
    }
}

void GridAlign::autoChooseLayout(int32_t n, double hfov, double vfov)
{
    if (!enabled)
        return;
    double bestScore = 0.0;
    int32_t bestRows = 1, bestColumns = 1;
    bool found = false;
    for (int32_t r = 1; r <= 20; ++r) {
        rows = r;
        columns = std::max(1, n / r);
        const int32_t usedRows = rowCount(n);
        const int32_t usedColumns = columnCount(n);
        const double vStep = verticalStep(hfov, vfov);
        const double hStep = horizontalStep(hfov, vfov, n);
        const double height = std::max(0.0, usedRows * vfov - (vfov - vStep) * (usedRows - 1));
        if (height >= 180.0)
            continue;
        const double width =
            std::clamp(usedColumns * hfov - (hfov - hStep) * (usedColumns - 1), 0.0, 360.0);
        double score = width * height;
        if (n == usedRows * usedColumns)
            score *= 2.0;
        if (height < width)
            score *= 1.1;
        if (usedRows > 1)
            score *= 4.0;
        if (!found || score > bestScore) {
            found = true;
            bestScore = score;
            bestRows = rows;
            bestColumns = columns;
        }
    }
    rows = found ? bestRows : 1;
    columns = found ? bestColumns : 1;
}

} // namespace vdr
