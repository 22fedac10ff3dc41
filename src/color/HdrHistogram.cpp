#include "color/HdrHistogram.h"

#include <cmath>

namespace vdr {

HdrHistogram::HdrHistogram()
{
    reset();
}

void HdrHistogram::reset()
{
    linearBins = 1024;
    logBins = 1024;
    maxValue = 256.0f;
    logMax = std::log(maxValue);
    const size_t bins = size_t(linearBins + logBins);
    blue.assign(bins, 0);
    green.assign(bins, 0);
    red.assign(bins, 0);
    maxB = maxG = maxR = 0.0f;
    count = 0;
}

int32_t HdrHistogram::binIndex(float x) const
{
    const int32_t lastBin = int32_t(linearBins + logBins) - 1;
    if (!(x > 0.0f))
        return 0;
    if (x < 1.0f) {
        const int32_t i = int32_t(float(linearBins) * x);
        return i < int32_t(linearBins) - 1 ? i : int32_t(linearBins) - 1;
    }
    const float L = std::log(x);
    if (L >= logMax)
        return lastBin;
    const int32_t i = int32_t(linearBins) + int32_t(float(logBins) / logMax * L);
    return i < lastBin ? i : lastBin;
}

void HdrHistogram::add(float b, float g, float r)
{
    ++blue[size_t(binIndex(b))];
    ++green[size_t(binIndex(g))];
    ++red[size_t(binIndex(r))];
    if (b > maxB)
        maxB = b;
    if (g > maxG)
        maxG = g;
    if (r > maxR)
        maxR = r;
    ++count;
}

} // namespace vdr
