#pragma once

// The matcher of the multi-row panorama: turns the keypoint candidates of the
// neighbour search into accepted image pairs with control points, keeps at
// most a fixed number of pairs per image and finds the connected groups of
// images, keeping the largest.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "matching/ImagePairsList.h"
#include "matching/Keypoint.h"
#include "matching/MatchingTypes.h"

namespace vdr {
class InputImages;
class GridAlign;
struct _REGISTRATION_CONFIG;
namespace hdr {
struct PanoHdrProperties;
}
} // namespace vdr

namespace vdr::KvMatching {

// A connected group of pairs (borrowed from the ImageMatch's list).
struct PairGroup {
    std::vector<MatchingImgPair*> pairs;
    double rmsError = 0.0;
};

// One entry of a matching run's link table; empty entries hold -1 throughout.
struct LinkEntry {
    int32_t otherImage = -1;
    int32_t thisImage = -1;
    int32_t linkCount = -1;
};

class ImageMatch {
public:
    ImageMatch() = default;
    ImageMatch(const ImageMatch&) = delete;
    ImageMatch& operator=(const ImageMatch&) = delete;
    ~ImageMatch();

    // Replaces `pairs` by the pairs accepted from the current keypoint
    // candidates; returns 1. maxPairPoints bounds each pair's control points
    // after the area filtration; wide is handed to the RANSAC filter.
    int32_t matchImages(const GridAlign* grid, const hdr::PanoHdrProperties* hdrProperties, int32_t maxPairPoints,
                        bool wide, const _REGISTRATION_CONFIG& config, const _tprogress_info* progressInfo,
                        const MatchingProgressFn& progress);
    // Rebuilds `groups` from `pairs`; afterwards at most the largest group remains.
    void updateGroups();
    // The group with the most pairs (the first of equals), or null.
    PairGroup* largestGroup() const;
    // The indices of the images the group's pairs refer to, ascending, each
    // once (empty for no group). Callers that need the group's images use
    // this rather than sizing a vector for groupImageIndices themselves.
    static std::vector<int32_t> groupImages(const PairGroup* group);
    static int32_t groupImageCount(const PairGroup* group);
    // Zeroes `indices`, then writes the group's image indices in ascending
    // order into its first places, stopping when it is full: the vector must
    // already hold groupImageCount places.
    static void groupImageIndices(const PairGroup* group, std::vector<int32_t>& indices);
    void clearPairs();
    void clearGroups();

    int32_t maxStackPairsPerImage = 4;
    int32_t maxPairsPerImage = 6;
    const InputImages* images = nullptr;
    // Guards pair creation and the candidate list while matching.
    std::mutex mutex;
    ImagePairsList pairs;
    std::vector<std::unique_ptr<PairGroup>> groups;

private:
    std::unique_ptr<MatchingImgPair> createPair(int32_t i, int32_t j, int32_t linkCount);
    void buildGroups();
};

// Links between images a and b (each counted once when seen from both sides).
int32_t countLinkedFeatures(const InputImages& images, int32_t a, int32_t b);
// Numbers the exposure stacks joined by stack pairs first, single images after them.
void assignStackNumbers(const ImagePairsList& pairs, std::vector<int32_t>& numbers, int32_t imageCount,
                        bool unused);
void assignStackNumbers(const std::vector<const MatchingImgPair*>& pairs, std::vector<int32_t>& numbers,
                        int32_t imageCount, bool unused);
// True when images a and b were shot in one bracket of an Exif exposure
// series (InputImage::exifBracket): the frames of one camera place.
bool sameBracket(const InputImages& images, int32_t a, int32_t b);
// True when the pair's control points span at least half the first
// image's width and half its height.
bool coversTheFrame(const MatchingImgPair& pair);
// True when the pair's control points reach at least half of the frame's
// cells (an 8 x 6 grid) in which both images hold features, as the points of
// one view shot twice do; a repeated structure met at one place of two
// views reaches a cell or two. Without such cells, coversTheFrame.
bool showsOneView(const MatchingImgPair& pair, const KeypointList& first, const KeypointList& second);
// The spread test of an accepted pair's control points.
bool spreadCheck(const MatchingImgPair& pair);

} // namespace vdr::KvMatching
