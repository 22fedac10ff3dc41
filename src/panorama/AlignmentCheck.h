#pragma once

// Whether a finished multi-row alignment can be rendered as a panorama. A
// fit can converge onto a degenerate solution whose control-point error
// looks harmless: every view swollen to the widest field the lens bounds
// allow and piled onto the others; or a single false link can lay a view,
// or a stack of brackets, on another's place while the links that
// contradict it are dropped, leaving its own place empty. The headless
// stitches ask this before they render, and report the failure instead of
// a panorama.

#include <string>
#include <vector>

namespace vdr {

class PanoramaMultiRow;
class InputImage;

struct AlignmentFailure {
    enum Reason {
        kNone,
        kNoMatches,      // no pair at all, or a single image left
        kPoorFit,        // the largest group's error is above 3.0
        kFocalLength,    // the fitted focal length at the lens bound or far from the Exif one
        kSmallCoverage,  // the views cover a small share of their own area
        kDisagreement,   // two views placed where their control points do not meet
        kGap,            // a stretch inside the panorama's span that no view covers
        kOnTop,          // two views laid on one place that no control points join or that show different things
        kSplitView,      // two frames whose pixels show one view laid at different places
    };
    Reason reason = kNone;
    // What the program tells the user about a failed alignment.
    std::wstring message;
    // The measured value behind the reason, for logs.
    std::wstring detail;
};

// The focal prior is rebuilt for its bounds (which writes the sensor size
// of the focal block, as every registration does). The consistency check
// below runs last. With poorFitFails false a poor fit alone is no failure
// (the window only hints at it; a user's run over photographs with some
// parallax still gets its panorama), the other checks still apply.
AlignmentFailure checkAlignment(PanoramaMultiRow& panorama, bool poorFitFails = true);

// Whether the orientations agree with what the views show, measured on the
// orientations themselves rather than on the fit's own error: every pair of
// the largest group whose control points, mapped through both views'
// current geometry, land apart (a view laid where its matches do not put it,
// which also shows where a loop of neighbours does not close), two views laid
// on one place (a stack's frames) that no chain of control points between
// the views of that place joins or whose thumbnails' detail does not
// correlate (a chain through a false link), two frames whose thumbnails agree
// pixel for pixel (one view shot twice) laid at different places, and every
// stretch of yaw inside the panorama's span that no view covers from top to
// bottom. The message names the views.
AlignmentFailure checkConsistency(const PanoramaMultiRow& panorama);

// The images a finished alignment leaves out of the panorama because they
// connect to no other image, in the panorama's order: all of them when
// fewer than two connect (the one kept alone connects to nothing either).
std::vector<const InputImage*> unconnectedImages(const PanoramaMultiRow& panorama);

// The path an image was loaded from.
std::wstring sourcePathOf(const InputImage& image);

} // namespace vdr
