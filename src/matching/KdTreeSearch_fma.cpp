// The neighbour search loop at the SSE4.1 + FMA level (no fused operations: the sums stay those of the scalar code).
#define KORVANE_KD_NAMESPACE kdSearchFma
#define KORVANE_KD_SIMD 1
#include "matching/KdTreeSearch.h"
