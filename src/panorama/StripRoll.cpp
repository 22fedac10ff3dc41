#include "panorama/StripRoll.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "image/PanoImage.h"
#include "panorama/InputImage.h"
#include "panorama/RowDirections.h"

namespace vdr::singlerow {

namespace {

// Directions closer than this (radians) are one camera position, as the
// frames of a bracket are: only distinct ones tell how the row turns.
constexpr double kDistinctPosition = std::numbers::pi / 180.0;
// Steps of the power iteration for the axis of a part of a row.
constexpr int kAxisIterations = 200;

// a without its share along the unit vector u.
Vector3 across(const Vector3& a, const Vector3& u)
{
    const double s = dot(a, u);
    return {a[0] - s * u[0], a[1] - s * u[1], a[2] - s * u[2]};
}

// The camera of one view: its optical axis and the directions of its
// image's right and upward axes.
struct Camera {
    Vector3 axis{}, right{}, up{};
};

Camera cameraOf(const InputImage& image)
{
    const PanoImage& frame = image.image ? *image.image : *image.workImage;
    Camera c;
    c.axis = directionOf(image, 0.0, 0.0);
    const double step = std::max(frame.width, frame.height) / 8.0;
    c.right = unit(across(minus(directionOf(image, step, 0.0), c.axis), c.axis));
    c.up = unit(across(minus(directionOf(image, 0.0, -step), c.axis), c.axis));
    return c;
}

// The axis the cameras' right image axes are most nearly square to (the
// smallest eigenvector of the sum of their outer products), found by power
// iteration from `start`, which keeps what the right axes leave loose (the
// forward lean of a row whose views look nearly one way).
Vector3 squareToRights(const std::vector<Camera>& cameras, const std::vector<bool>& known, Vector3 start)
{
    double m[3][3] = {};
    for (size_t i = 0; i < cameras.size(); ++i)
        if (known[i])
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    m[a][b] += cameras[i].right[a] * cameras[i].right[b];
    // Shifted by the trace, the smallest eigenvalue becomes the largest.
    const double shift = m[0][0] + m[1][1] + m[2][2];
    Vector3 a = start;
    for (int k = 0; k < kAxisIterations; ++k) {
        Vector3 next{};
        for (int r = 0; r < 3; ++r)
            next[r] = shift * a[r] - (m[r][0] * a[0] + m[r][1] * a[1] + m[r][2] * a[2]);
        const Vector3 n = unit(next);
        if (dot(n, n) == 0.0)
            return start;
        a = n;
    }
    return dot(a, start) < 0.0 ? Vector3{-a[0], -a[1], -a[2]} : a;
}

} // namespace

void assignStripRolls(InputImages& images, size_t first, size_t last, bool fullCircle)
{
    for (InputImage* image : images)
        if (image && image->workImage)
            image->workImage->roll = 0.0;
    if (images.empty() || first > last)
        return;
    last = std::min(last, images.size() - 1);

    std::vector<Camera> cameras(images.size());
    std::vector<bool> known(images.size(), false);
    std::vector<Vector3> positions;
    Vector3 up{0.0, 0.0, 0.0};
    for (size_t i = first; i <= last; ++i) {
        const InputImage* image = images[i];
        if (!image || !image->workImage)
            continue;
        cameras[i] = cameraOf(*image);
        known[i] = true;
        const Camera& c = cameras[i];
        up = {up[0] + c.up[0], up[1] + c.up[1], up[2] + c.up[2]};
        const bool seen = std::any_of(positions.begin(), positions.end(), [&](const Vector3& p) {
            return dot(p, c.axis) > std::cos(kDistinctPosition);
        });
        if (!seen)
            positions.push_back(c.axis);
    }
    // Two positions have one chord and tell no roll.
    const Vector3 normal = chordNormal(positions);
    if (std::sqrt(dot(normal, normal)) < 1e-9)
        return;
    Vector3 turn = unit(normal);
    if (dot(turn, up) < 0.0)
        turn = {-turn[0], -turn[1], -turn[2]};
    // Round a whole ring the cone's axis is the turn's own, and each view's
    // roll against it is the camera's (a ring's views measured within 0.02
    // degrees of their true rolls). A part of a row pins the cone's axis
    // poorly: views a little above or below the row's line (a camera held
    // by hand) lean it by half a degree or more, which reads as rolls that
    // grow along the row (from -0.65 to 0.57 degrees for five views shot
    // level) and turns a level row's views off the scene. There the axis is
    // the one the views' horizontal image axes are most nearly square to,
    // which leaves the rolls that part of a row shows, without their mean
    // and their trend along it.
    if (!(fullCircle && first == 0 && last + 2 >= images.size()))
        turn = squareToRights(cameras, known, turn);
    for (size_t i = first; i <= last; ++i) {
        if (!known[i])
            continue;
        const Camera& c = cameras[i];
        // The camera square to the row's axis looks the same way with its
        // upward image axis in the plane of the row's axis.
        const Vector3 squareUp = unit(across(turn, c.axis));
        Vector3 squareRight = cross(squareUp, c.axis);
        if (dot(squareRight, c.right) < 0.0)
            squareRight = {-squareRight[0], -squareRight[1], -squareRight[2]};
        const double roll =
            std::atan2(dot(c.right, squareUp), dot(c.right, squareRight)) * 180.0 / std::numbers::pi;
        if (std::isfinite(roll) && std::abs(roll) <= kMaximumStripRoll)
            images[i]->workImage->roll = roll;
    }
    // The closing copy shows the first image again.
    const size_t closing = images.size() - 1;
    if (fullCircle && images.size() >= 2 && (closing < first || closing > last) && images[0] &&
        images[0]->workImage && images[closing] && images[closing]->workImage)
        images[closing]->workImage->roll = images[0]->workImage->roll;
}

} // namespace vdr::singlerow
