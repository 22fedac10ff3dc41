#pragma once

// The repeatable generator the matching components seed and draw from: the
// per-thread linear congruential generator of the image library.

#include <cstdint>

namespace vdr::KvMatching {

namespace detail {
inline thread_local uint32_t matchingRandomState = 1;
}

inline void seedRandom(uint32_t seed)
{
    detail::matchingRandomState = seed;
}

inline int32_t nextRandom()
{
    detail::matchingRandomState = detail::matchingRandomState * 214013u + 2531011u;
    return static_cast<int32_t>((detail::matchingRandomState >> 16) & 0x7FFF);
}

} // namespace vdr::KvMatching
