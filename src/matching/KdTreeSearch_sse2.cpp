// The neighbour search loop at the SSE2 level.
#define KORVANE_KD_NAMESPACE kdSearchSse2
#define KORVANE_KD_SIMD 1
#include "matching/KdTreeSearch.h"
