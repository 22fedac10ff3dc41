#pragma once

// The ordered list of image pairs that owns them; the matching stage, the
// optimiser, the control-point editor and project files work on it.

#include <cstddef>
#include <memory>
#include <vector>

#include "matching/MatchingImgPair.h"

namespace vdr {

class ImagePairsList {
public:
    ImagePairsList() = default;
    ImagePairsList(const ImagePairsList&) = delete;
    ImagePairsList& operator=(const ImagePairsList&) = delete;

    // Destroys every pair and empties the list.
    void clear() { pairs.clear(); }
    size_t size() const { return pairs.size(); }
    bool empty() const { return pairs.empty(); }
    MatchingImgPair* operator[](size_t i) const { return pairs[i].get(); }
    void append(std::unique_ptr<MatchingImgPair> pair) { pairs.push_back(std::move(pair)); }
    // Removes and destroys the first occurrence of `pair`; false when absent.
    bool remove(const MatchingImgPair* pair);

    std::vector<std::unique_ptr<MatchingImgPair>> pairs;
    // Held for callers that attach their own data; matching neither reads nor writes it.
    void* userData = nullptr;
};

} // namespace vdr
