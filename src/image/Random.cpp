#include "image/Random.h"

namespace vdr {

namespace {
thread_local uint32_t randomState = 1;
}

void crtSrand(uint32_t seed)
{
    randomState = seed;
}

int32_t crtRand()
{
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int32_t>((randomState >> 16) & 0x7FFFu);
}

} // namespace vdr
