// The stored image pair with its control points. The first byte picks the
// stored version (the reader's three switches as the project reader derives
// them from the file version), the second the panorama's image count. A
// failed read leaves the pair as it was; a pair that was read is written in
// the newest form and must read back to the same stored bytes.

#include <cstdint>
#include <sstream>

#include "matching/MatchingImgPair.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;

namespace {

struct StoredForm {
    bool referenceFromList;
    bool longRecords;
    bool distortionBlock;
};

// Versions below 14, 14 and 15, 16 to 19, 20 and later.
constexpr StoredForm kForms[] = {
    {true, false, false}, {false, false, false}, {false, true, false}, {false, true, true}};
constexpr StoredForm kNewest = kForms[3];

std::string stored(const vdr::MatchingImgPair& pair)
{
    return korvane::fuzz::written(pair, &vdr::MatchingImgPair::write);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const StoredForm form = kForms[data[0] % 4];
    const int32_t imageCount = data[1];
    std::istringstream in = korvane::fuzz::inputStream(data + 2, size - 2);
    vdr::MatchingImgPair pair;
    if (!pair.read(in, form.referenceFromList, form.longRecords, form.distortionBlock, imageCount)) {
        korvane::fuzz::checkSame(stored(vdr::MatchingImgPair()), stored(pair), "a failed read changed the pair");
        return 0;
    }
    const std::string first = stored(pair);
    std::istringstream back(first);
    vdr::MatchingImgPair again;
    check(again.read(back, kNewest.referenceFromList, kNewest.longRecords, kNewest.distortionBlock, imageCount),
          "the written pair does not read back");
    korvane::fuzz::checkSame(first, stored(again), "the written pair reads back other values");
    return 0;
}
