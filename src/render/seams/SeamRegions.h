#pragma once

// The adaptive seam. The first image's share of an overlap is traced into
// outlines (contours); the stretches of the outlines that run through the
// overlap (seam segments) are re-routed through a cost image with the A*
// search, spliced back into the outlines, and the outlines filled back into
// the mask. The cost image measures per overlap pixel how much the fine
// detail of the two images differs, so the new seams run where they agree.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "image/Geometry.h"
#include "threading/ReleaseQueue.h"

namespace KvRenderer {

class StreamImage;

// One step of a traced outline. An end point lies in the overlap when it is
// not on the mask's border and the coverage had both images there.
struct ContourStep {
    bool fromInOverlap = false;
    vdr::tpoint from;
    bool toInOverlap = false;
    vdr::tpoint to;
};

// Consecutive steps chain; the last step returns to the first step's from
// point.
using Contour = std::vector<ContourStep>;

// A stretch of a contour that runs through the overlap: steps first .. last
// (last < first when it runs over the contour's end); first = last = 0 marks
// a whole contour inside the overlap, a loop.
struct SeamSegment {
    Contour* contour = nullptr;
    int32_t first = 0;
    int32_t last = 0;
    std::vector<vdr::tpoint> path; // the new route; empty when none

    bool isLoop() const { return first == 0 && last == 0; }
    // The steps that replace steps first .. last: into the path, along it,
    // and out of it again (a loop becomes the path itself).
    Contour makeSteps() const;
};

class SeamRegions {
public:
    using ProgressFn = std::function<void(double)>;

    // Keeps a grey copy of the coverage mask, taken now, before the decision
    // changes it.
    SeamRegions(StreamImage* mask, bool wrap, ProgressFn progress);
    ~SeamRegions();
    SeamRegions(const SeamRegions&) = delete;
    SeamRegions& operator=(const SeamRegions&) = delete;

    // The whole step over the decided mask; rewrites every byte of it. With
    // no cost image one is built from the weight and coarse images. The two
    // distance images serve the searches as their cost-so-far maps. The
    // image index has no effect on the result.
    void optimize(const vdr::trect& overlap, StreamImage* firstWeight, StreamImage* secondWeight,
                  StreamImage* firstCoarse, StreamImage* secondCoarse, StreamImage* cost, int32_t imageIndex,
                  bool forceDistance, StreamImage* firstDistance, StreamImage* secondDistance);

    // Traces the outlines of the 255 pixels of `padded` (the mask with a
    // border of one 0 pixel) that start inside `shifted`, then splits them.
    void traceContours(StreamImage* padded, const vdr::trect& shifted);
    void splitSegments();
    // Replaces the steps of every segment that has a path by its new steps.
    void spliceSegments();

    // A new grey cost image of the coverage mask's size: 255 outside the
    // overlap, inside the detail difference remapped by (g / 254)^0.7 * 254
    // (0 and 254 stay). The weight images are the two full-size levels, the
    // coarse images their next levels; progress(-1) every 30 rows.
    static std::unique_ptr<StreamImage> createCostImage(StreamImage* coverage, StreamImage* firstWeight,
                                                        StreamImage* secondWeight, StreamImage* firstCoarse,
                                                        StreamImage* secondCoarse, bool wrap,
                                                        const ProgressFn& progress);
    // The remap of one cost byte below 255.
    static uint8_t remapCost(uint8_t g);

    StreamImage* coverage() const { return grey.get(); }

    bool wrap = false;
    std::vector<std::unique_ptr<Contour>> contours;
    std::vector<SeamSegment> segments;
    StreamImage* mask = nullptr;
    ProgressFn progress;
    std::unique_ptr<StreamImage> grey;
    // Where the step's large scratch images go when done; null: destroyed
    // on the spot.
    vdr::ReleaseQueue* releases = nullptr;
};

// What one route search is asked: from start to end, around a loop when
// closed (the barrier keeps the loop from closing on the spot). Within one
// region step the cost image, the work area and the border penalty are the
// same for every search, so these fields alone decide the route.
struct RouteRequest {
    bool closed = false;
    vdr::tpoint start;
    vdr::tpoint end;
    vdr::tpoint barrier;

    bool operator<(const RouteRequest& o) const;
};

// Routes searched ahead of the cuts that ask for them.
struct RouteFound {
    std::vector<vdr::tpoint> path;
    double milliseconds = 0.0;
};
using RouteTable = std::map<RouteRequest, RouteFound>;

// Cuts the segments of one contour one after another; a cut that still
// encloses a blocked area is split in four and the parts cut again, at most
// two levels deep.
class SeamSegmentCutter {
public:
    using ProgressFn = std::function<void(double)>;

    SeamSegmentCutter(std::vector<SeamSegment> segments, StreamImage* cost, StreamImage* work,
                      StreamImage* firstDistance, StreamImage* secondDistance, ProgressFn progress,
                      bool borderPenalty);

    void cutAll(bool refine, const vdr::trect& overlap, int32_t imageIndex);
    // Returns how many segments it added after position i.
    int32_t refine(SeamSegment segment, const vdr::trect& overlap, int32_t i, int32_t imageIndex, int32_t depth);
    bool split(SeamSegment& segment, SeamSegment& s, SeamSegment& r, SeamSegment& q, SeamSegment& t) const;
    // The four parts split would cut the segment into, leaving the contour
    // as it is; false when it would not split.
    bool splitParts(const SeamSegment& segment, SeamSegment& s, SeamSegment& r, SeamSegment& q,
                    SeamSegment& t) const;
    bool needsRefinement(const SeamSegment& segment) const;
    void cut(SeamSegment& segment, const vdr::trect& overlap);
    // The search cut would run for the segment; false when it runs none.
    bool routeRequest(const SeamSegment& segment, RouteRequest& request) const;

    // Searches the routes the cuts of these cutters will ask for into
    // `table`: the searches do not depend on each other and run at the same
    // time on the main pool, each in a work area and cost maps of its own,
    // as many at once as a quarter of the image memory budget holds. The
    // parts of a cut that needs refining are searched as soon as its route
    // is known, longest segments first. Each route is the one the cut would
    // find itself; the cuts then take them from the table. With room for one
    // search at a time the table stays empty.
    // With a release queue, the work areas and maps of the searches are
    // destroyed through it, and what it still holds is gone before new ones
    // are made.
    static void searchAhead(const std::vector<SeamSegmentCutter*>& cutters, bool refine, const vdr::trect& overlap,
                            RouteTable& table, vdr::ReleaseQueue* releases = nullptr);
    // Runs one search into the given work image and cost maps.
    static RouteFound search(const RouteRequest& request, StreamImage* cost, StreamImage* work,
                             StreamImage* firstMap, StreamImage* secondMap, bool borderPenalty,
                             const vdr::trect& overlap);

    // Routes searched ahead; a cut whose search is not in it runs it.
    const RouteTable* routes = nullptr;

    std::vector<SeamSegment> segments;
    vdr::tpoint start;
    vdr::tpoint end;
    StreamImage* cost = nullptr;
    StreamImage* work = nullptr;
    StreamImage* firstDistance = nullptr;
    StreamImage* secondDistance = nullptr;
    ProgressFn progress;
    bool borderPenalty = false;
    bool depthReached = false;
    double searchMilliseconds = 0.0;
};

// Writes the contours back into the mask: all 0, then every contour's
// interior inverted in turn, so overlapping interiors cancel (even-odd).
class ContourFiller {
public:
    ContourFiller(StreamImage* mask, const std::vector<std::unique_ptr<Contour>>& contours,
                  SeamRegions::ProgressFn progress);
    void fill();

    StreamImage* mask = nullptr;
    const std::vector<std::unique_ptr<Contour>>& contours;
    SeamRegions::ProgressFn progress;
};

} // namespace KvRenderer

namespace vdr {

// Inverts (bitwise complement) every mask byte on or inside the polygon of
// the contour's from points.
void fillPolygonInvert(KvRenderer::StreamImage* mask, const KvRenderer::Contour& contour);
// Whether the polygon's interior holds a blocked (255) pixel whose existing
// eight neighbours are all blocked too. A one-step polygon encloses when
// either of its points is blocked.
bool enclosesBlockedArea(KvRenderer::StreamImage* cost, const KvRenderer::Contour& contour);
// Picks the start and barrier of a loop search: on the row whose rightmost
// outline point is cheapest among the rows that hold a blocked pixel inside
// the outline, the barrier at the first such pixel and the start at that
// outline point. Leaves both as they are without such a row.
void chooseLoopStart(KvRenderer::StreamImage* cost, const KvRenderer::Contour& contour, tpoint& start,
                     tpoint& barrier);

} // namespace vdr
