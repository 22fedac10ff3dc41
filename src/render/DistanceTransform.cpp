#include "render/DistanceTransform.h"

namespace KvRenderer {

void distanceTransform1D(int32_t n, const DistanceTransformBuffers& b, float* runningMin, float* runningMax)
{
    if (n <= 0)
        return;
    const float* f = b.f;
    int32_t* v = b.v;
    float* z = b.z;
    constexpr float far = 1e32f;
    auto intersection = [&](int32_t q, int32_t p) {
        const float qq = static_cast<float>(static_cast<int64_t>(q) * q);
        const float pp = static_cast<float>(static_cast<int64_t>(p) * p);
        return ((f[q] + qq) - (f[p] + pp)) * 0.5f / static_cast<float>(q - p);
    };
    int32_t k = 0;
    v[0] = 0;
    z[0] = -far;
    z[1] = far;
    for (int32_t q = 1; q < n; ++q) {
        float s = intersection(q, v[k]);
        while (s <= z[k] && k > 0) {
            --k;
            s = intersection(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = far;
    }
    k = 0;
    for (int32_t q = 0; q < n; ++q) {
        while (static_cast<float>(q) > z[k + 1])
            ++k;
        const float dq = static_cast<float>(static_cast<int64_t>(q - v[k]) * (q - v[k])) + f[v[k]];
        b.d[q] = dq;
        if (dq < *runningMin)
            *runningMin = dq;
        if (dq > *runningMax)
            *runningMax = dq;
    }
}

} // namespace KvRenderer
