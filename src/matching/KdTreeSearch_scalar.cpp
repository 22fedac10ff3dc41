// The neighbour search loop at the baseline level without vectors.
#define KORVANE_KD_NAMESPACE kdSearchScalar
#define KORVANE_KD_SIMD 0
#include "matching/KdTreeSearch.h"
