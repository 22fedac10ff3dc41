#include "matching/ImagePairsList.h"

namespace vdr {

bool ImagePairsList::remove(const MatchingImgPair* pair)
{
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        if (it->get() == pair) {
            pairs.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace vdr
