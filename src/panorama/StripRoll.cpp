#include "panorama/StripRoll.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "image/PanoImage.h"
#include "panorama/InputImage.h"

namespace vdr::singlerow {

namespace {

using Direction = std::array<double, 3>;

// Directions closer than this (radians) are one camera position, as the
// frames of a bracket are: only distinct ones tell how the row turns.
constexpr double kDistinctPosition = std::numbers::pi / 180.0;
// Steps of the power iteration for the axis of a part of a row.
constexpr int kAxisIterations = 200;

double dotOf(const Direction& a, const Direction& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Direction difference(const Direction& a, const Direction& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Direction crossOf(const Direction& a, const Direction& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Direction normalised(const Direction& a)
{
    const double n = std::sqrt(dotOf(a, a));
    return n > 0.0 ? Direction{a[0] / n, a[1] / n, a[2] / n} : Direction{0.0, 0.0, 0.0};
}

// a without its share along the unit vector u.
Direction across(const Direction& a, const Direction& u)
{
    const double s = dotOf(a, u);
    return {a[0] - s * u[0], a[1] - s * u[1], a[2] - s * u[2]};
}

// The camera of one view: its optical axis and the directions of its
// image's right and upward axes.
struct Camera {
    Direction axis{}, right{}, up{};
};

Camera cameraOf(const InputImage& image)
{
    const PanoImage& frame = image.image ? *image.image : *image.workImage;
    const auto towards = [&](double dx, double dy) {
        const Vector4 d = image.geometry.mapPoint(frame, dx, dy);
        return normalised({d[0], d[1], d[2]});
    };
    Camera c;
    c.axis = towards(0.0, 0.0);
    const double step = std::max(frame.width, frame.height) / 8.0;
    c.right = normalised(across(difference(towards(step, 0.0), c.axis), c.axis));
    c.up = normalised(across(difference(towards(0.0, -step), c.axis), c.axis));
    return c;
}

// The axis the cameras' right image axes are most nearly square to (the
// smallest eigenvector of the sum of their outer products), found by power
// iteration from `start`, which keeps what the right axes leave loose (the
// forward lean of a row whose views look nearly one way).
Direction squareToRights(const std::vector<Camera>& cameras, const std::vector<bool>& known, Direction start)
{
    double m[3][3] = {};
    for (size_t i = 0; i < cameras.size(); ++i)
        if (known[i])
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    m[a][b] += cameras[i].right[a] * cameras[i].right[b];
    // Shifted by the trace, the smallest eigenvalue becomes the largest.
    const double shift = m[0][0] + m[1][1] + m[2][2];
    Direction a = start;
    for (int k = 0; k < kAxisIterations; ++k) {
        Direction next{};
        for (int r = 0; r < 3; ++r)
            next[r] = shift * a[r] - (m[r][0] * a[0] + m[r][1] * a[1] + m[r][2] * a[2]);
        const Direction n = normalised(next);
        if (dotOf(n, n) == 0.0)
            return start;
        a = n;
    }
    return dotOf(a, start) < 0.0 ? Direction{-a[0], -a[1], -a[2]} : a;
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
    std::vector<Direction> positions;
    Direction up{0.0, 0.0, 0.0};
    for (size_t i = first; i <= last; ++i) {
        const InputImage* image = images[i];
        if (!image || !image->workImage)
            continue;
        cameras[i] = cameraOf(*image);
        known[i] = true;
        const Camera& c = cameras[i];
        up = {up[0] + c.up[0], up[1] + c.up[1], up[2] + c.up[2]};
        const bool seen = std::any_of(positions.begin(), positions.end(), [&](const Direction& p) {
            return dotOf(p, c.axis) > std::cos(kDistinctPosition);
        });
        if (!seen)
            positions.push_back(c.axis);
    }
    // The optical axes of a row turned about one axis lie on a cone round
    // it: consecutive chords turn about that axis. Two positions have one
    // chord and tell no roll.
    Direction normal{0.0, 0.0, 0.0};
    for (size_t i = 0; i + 2 < positions.size(); ++i) {
        const Direction c =
            crossOf(difference(positions[i + 1], positions[i]), difference(positions[i + 2], positions[i + 1]));
        normal = {normal[0] + c[0], normal[1] + c[1], normal[2] + c[2]};
    }
    if (std::sqrt(dotOf(normal, normal)) < 1e-9)
        return;
    Direction turn = normalised(normal);
    if (dotOf(turn, up) < 0.0)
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
        const Direction squareUp = normalised(across(turn, c.axis));
        Direction squareRight = crossOf(squareUp, c.axis);
        if (dotOf(squareRight, c.right) < 0.0)
            squareRight = {-squareRight[0], -squareRight[1], -squareRight[2]};
        const double roll =
            std::atan2(dotOf(c.right, squareUp), dotOf(c.right, squareRight)) * 180.0 / std::numbers::pi;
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
