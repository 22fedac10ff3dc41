#include "registration/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "image/PanoImage.h"
#include "matching/ImageMatch.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "registration/InitialArrangement.h"
#include "render/MatrixOps.h"
#include "render/ViewGeometry.h"

namespace vdr {

namespace {

using std::numbers::pi;
constexpr double kDegree = pi / 180.0;
constexpr double kDegreesPerRadian = 180.0 / pi;

double foldSigned180(double degrees)
{
    double v = std::fmod(degrees, 360.0);
    if (v > 180.0)
        v -= 360.0;
    else if (v < -180.0)
        v += 360.0;
    return v;
}

std::unordered_set<int32_t> matchedIndices(const KvMatching::PairGroup* group)
{
    std::unordered_set<int32_t> matched;
    if (group)
        for (const MatchingImgPair* pair : group->pairs)
            if (pair) {
                matched.insert(pair->index1);
                matched.insert(pair->index2);
            }
    return matched;
}

// The viewing direction: the image's optical axis in the panorama frame.
Vector4 centreDirection(const InputImage& image)
{
    const Matrix4 m = imageRotation(image);
    Vector4 v{m[2], m[6], m[10], 0.0};
    normalize3(v.data());
    return v;
}

double angleBetween(const Vector4& a, const Vector4& b)
{
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (la <= 0.0 || lb <= 0.0)
        return 0.0;
    return std::acos(std::clamp((a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb), -1.0, 1.0));
}

Vector4 cross3(const Vector4& a, const Vector4& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], 0.0};
}

struct Orientation {
    double yaw, pitch, roll;
};

Orientation orientationOf(const InputImage& image)
{
    return {image.geometry.yaw, image.geometry.pitch, image.geometry.roll};
}

// Each angle the circular mean of the estimates.
Orientation circularMean(const std::vector<Orientation>& estimates)
{
    double s[3] = {}, c[3] = {};
    for (const Orientation& e : estimates) {
        const double a[3] = {e.yaw, e.pitch, e.roll};
        for (int i = 0; i < 3; ++i) {
            const double r = foldSigned180(a[i]) * kDegree;
            s[i] += std::sin(r);
            c[i] += std::cos(r);
        }
    }
    const double n = static_cast<double>(estimates.size());
    return {std::atan2(s[0] / n, c[0] / n) * kDegreesPerRadian, std::atan2(s[1] / n, c[1] / n) * kDegreesPerRadian,
            std::atan2(s[2] / n, c[2] / n) * kDegreesPerRadian};
}

// Where a neighbour's entry lies: 2 placed from the start, 1 placed during
// the fill-in, 0 not placed.
int32_t placedState(int32_t index, const std::vector<GridEntry>& placed, size_t initialPlaced)
{
    for (size_t k = 0; k < placed.size(); ++k)
        if (placed[k].index == index)
            return k < initialPlaced ? 2 : 1;
    return 0;
}

const GridEntry* findPlaced(int32_t index, const std::vector<GridEntry>& placed)
{
    if (index < 0)
        return nullptr;
    for (const GridEntry& e : placed)
        if (e.index == index)
            return &e;
    return nullptr;
}

void placeFromNeighbours(GridAlign& grid, const Vector4& up, const InputImages& images,
                         std::vector<GridEntry>& placed, std::vector<GridEntry>& unplaced, size_t winner)
{
    const GridEntry entry = unplaced[winner];
    unplaced.erase(unplaced.begin() + static_cast<std::ptrdiff_t>(winner));
    InputImage& image = *entry.image;
    const InputImage* reference = grid.referenceImage;
    if (reference)
        image.geometry.fieldOfView = reference->geometry.fieldOfView;
    image.geometry.yaw = image.geometry.pitch = image.geometry.roll = 0.0;

    const int32_t n = static_cast<int32_t>(images.size());
    const std::array<int32_t, 4> cells = grid.adjacentCells(entry.index, n);
    const GridEntry* left = findPlaced(cells[0], placed);
    const GridEntry* right = findPlaced(cells[1], placed);
    const GridEntry* upper = findPlaced(cells[2], placed);
    const GridEntry* lower = findPlaced(cells[3], placed);

    // The estimate from one neighbour: its orientation turned by one step.
    auto estimateFrom = [&](const GridEntry& neighbour, const double* axis, double angle) {
        image.geometry.yaw = neighbour.image->geometry.yaw;
        image.geometry.pitch = neighbour.image->geometry.pitch;
        image.geometry.roll = neighbour.image->geometry.roll;
        rotateImageAbout(image, axis, angle);
        return orientationOf(image);
    };

    std::vector<Orientation> estimates;
    bool leftAlone = false;
    if (left)
        estimates.push_back(estimateFrom(*left, up.data(), grid.measuredHorizontalStep));
    if (right) {
        if (left) {
            // Two neighbours that do not lie on one horizontal circle would
            // pull the image off the row: trust the left one alone.
            const Vector4 cross = cross3(centreDirection(*left->image), centreDirection(*right->image));
            const double length = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
            if (length <= 1e-4 || angleBetween(up, cross) > 45.0 * kDegree)
                leftAlone = true;
        }
        if (!leftAlone)
            estimates.push_back(estimateFrom(*right, up.data(), -grid.measuredHorizontalStep));
    }
    if (!leftAlone) {
        // With up along +y (downwards), turning about up x centre by a
        // positive angle raises the view.
        if (upper) {
            const Vector4 axis = cross3(up, centreDirection(*upper->image));
            estimates.push_back(estimateFrom(*upper, axis.data(), -grid.measuredVerticalStep));
        }
        if (lower) {
            const Vector4 axis = cross3(up, centreDirection(*lower->image));
            estimates.push_back(estimateFrom(*lower, axis.data(), grid.measuredVerticalStep));
        }
    }
    if (estimates.size() > 1) {
        const Orientation mean = circularMean(estimates);
        image.geometry.yaw = mean.yaw;
        image.geometry.pitch = mean.pitch;
        image.geometry.roll = mean.roll;
        normalizeAnglesDeg(image.geometry.yaw, image.geometry.pitch, image.geometry.roll);
    } else if (estimates.size() == 1) {
        image.geometry.yaw = estimates[0].yaw;
        image.geometry.pitch = estimates[0].pitch;
        image.geometry.roll = estimates[0].roll;
    }
    if (reference)
        image.copyDistortionFrom(reference);
    placed.push_back(entry);
}

} // namespace

void rotateImageAbout(InputImage& image, const double* axis, double angleDegrees)
{
    const Matrix4 r = rightHandedRotation(axis, angleDegrees * kDegree);
    setOrientationFromMatrix(image.geometry, mat4Mul(r, imageRotation(image)));
}

void measureGridSteps(GridAlign& grid, const InputImages& images, const KvMatching::PairGroup* group,
                      const InputImage*, double hfov, double vfov)
{
    const std::unordered_set<int32_t> matched = matchedIndices(group);
    const int32_t n = static_cast<int32_t>(images.size());
    double horizontalSum = 0.0, verticalSum = 0.0;
    int32_t horizontalCount = 0, verticalCount = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!grid.isGridImage(i) || !matched.count(i) || !images[static_cast<size_t>(i)])
            continue;
        const Vector4 here = centreDirection(*images[static_cast<size_t>(i)]);
        const std::array<int32_t, 4> cells = grid.adjacentCells(i, n);
        const int32_t rightIndex = cells[1];
        const int32_t lowerIndex = cells[3];
        if (rightIndex >= 0 && matched.count(rightIndex) && images[static_cast<size_t>(rightIndex)]) {
            horizontalSum += angleBetween(here, centreDirection(*images[static_cast<size_t>(rightIndex)]));
            ++horizontalCount;
        }
        if (lowerIndex >= 0 && matched.count(lowerIndex) && images[static_cast<size_t>(lowerIndex)]) {
            verticalSum += angleBetween(here, centreDirection(*images[static_cast<size_t>(lowerIndex)]));
            ++verticalCount;
        }
    }
    grid.measuredHorizontalStep =
        horizontalCount > 0 ? horizontalSum / horizontalCount * kDegreesPerRadian : grid.horizontalStep(hfov, vfov, n);
    grid.measuredVerticalStep =
        verticalCount > 0 ? verticalSum / verticalCount * kDegreesPerRadian : grid.verticalStep(hfov, vfov);
}

void alignByGrid(GridAlign& grid, InputImages& images, const KvMatching::PairGroup* group, InputImage* reference)
{
    grid.referenceImage = reference;
    if (!reference)
        return;
    const tbaseImageProperties* size = orientationSize(*reference);
    const double hfov = reference->geometry.fieldOfView;
    double vfov = hfov;
    if (size && size->width > 0) {
        const double f = reference->geometry.focalLengthPixels(*size);
        const int32_t lensKind = reference->geometry.distortion ? reference->geometry.distortion->lensKind : 1;
        vfov = (lensKind == 3 || lensKind == 4) ? size->height / f * kDegreesPerRadian
                                                 : 2.0 * std::atan(size->height / (2.0 * f)) * kDegreesPerRadian;
    }
    measureGridSteps(grid, images, group, reference, hfov, vfov);

    const std::unordered_set<int32_t> matched = matchedIndices(group);
    std::vector<GridEntry> placed, unplaced;
    InputImages matchedImages;
    for (int32_t i = 0; i < static_cast<int32_t>(images.size()); ++i) {
        InputImage* image = images[static_cast<size_t>(i)];
        if (!image || !grid.isGridImage(i))
            continue;
        if (matched.count(i)) {
            placed.push_back({i, image});
            matchedImages.append(image);
        } else {
            unplaced.push_back({i, image});
        }
    }
    if (unplaced.empty())
        return;
    InitialArrangement arrangement(matchedImages, images);
    Vector4 up = arrangement.levellingAxis(-1, grid.rollAngle).up;
    // The eigenvector's sign is arbitrary; the turns below assume +y.
    if (up[1] < 0.0)
        for (int i = 0; i < 3; ++i)
            up[i] = -up[i];
    placeUnmatched(grid, up, images, placed, unplaced);
}

void placeUnmatched(GridAlign& grid, const Vector4& up, const InputImages& images, std::vector<GridEntry>& placed,
                    std::vector<GridEntry>& unplaced)
{
    const size_t initialPlaced = placed.size();
    const int32_t n = static_cast<int32_t>(images.size());
    while (!unplaced.empty()) {
        const size_t count = unplaced.size();
        const bool forwards = (count % 2) == 1;
        int32_t bestScore = 0;
        size_t winner = 0;
        for (size_t step = 0; step < count; ++step) {
            const size_t k = forwards ? step : count - 1 - step;
            int32_t score = 0;
            for (int32_t neighbour : grid.adjacentCells(unplaced[k].index, n))
                if (neighbour >= 0)
                    score += placedState(neighbour, placed, initialPlaced);
            if (score > bestScore) {
                bestScore = score;
                winner = k;
                if (score >= 8)
                    break;
            }
        }
        if (bestScore == 0)
            return;
        placeFromNeighbours(grid, up, images, placed, unplaced, winner);
    }
}

bool centreByGrid(GridAlign& grid)
{
    InputImages* list = grid.imageList;
    if (!list || list->empty())
        return false;
    const int32_t n = static_cast<int32_t>(list->size());
    for (int32_t i = 0; i < n; ++i) {
        const InputImage* image = (*list)[static_cast<size_t>(i)];
        if (grid.isGridImage(i) && (!grid.arrangedList || !image || grid.arrangedList->indexOf(image) < 0))
            return false;
    }
    const int32_t columns = grid.columnCount(n);
    if (columns <= 0)
        return false;
    std::vector<double> s(static_cast<size_t>(columns), 0.0), c(static_cast<size_t>(columns), 0.0);
    std::vector<int32_t> counts(static_cast<size_t>(columns), 0);
    for (int32_t i = 0; i < n; ++i) {
        if (!grid.isGridImage(i))
            continue;
        const GridPosition p = grid.gridPosition(i, n);
        if (p.column < 0 || p.column >= columns)
            continue;
        const double yaw = foldSigned180((*list)[static_cast<size_t>(i)]->geometry.yaw) * kDegree;
        s[static_cast<size_t>(p.column)] += std::sin(yaw);
        c[static_cast<size_t>(p.column)] += std::cos(yaw);
        ++counts[static_cast<size_t>(p.column)];
    }
    for (int32_t k : counts)
        if (k == 0)
            return false;
    // The middle of the grid: between the two middle columns, or the middle
    // column itself when only one is in use.
    const int32_t right = columns / 2;
    const int32_t left = columns >= 2 ? right - 1 : right;
    const double sl = s[static_cast<size_t>(left)] / counts[static_cast<size_t>(left)];
    const double cl = c[static_cast<size_t>(left)] / counts[static_cast<size_t>(left)];
    const double sr = s[static_cast<size_t>(right)] / counts[static_cast<size_t>(right)];
    const double cr = c[static_cast<size_t>(right)] / counts[static_cast<size_t>(right)];
    double g = std::atan2((sl + sr) * 0.5, (cl + cr) * 0.5) * kDegreesPerRadian;
    g = std::fmod(g + 360.0, 360.0);
    for (InputImage* image : *list) {
        if (!image)
            continue;
        image->geometry.yaw += grid.centreYaw - g;
        normalizeAnglesDeg(image->geometry.yaw, image->geometry.pitch, image->geometry.roll);
    }
    return true;
}

} // namespace vdr
