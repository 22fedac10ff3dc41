// The neighbour search loop at the SSE4.1 + FMA level. No fused operations:
// the distances stay those of the scalar sums.
#define KORVANE_KD_NAMESPACE kdSearchFma
#define KORVANE_KD_SIMD 1
#include "matching/KdTreeSearch.h"
