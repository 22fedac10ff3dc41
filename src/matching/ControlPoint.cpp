#include "matching/ControlPoint.h"

#include <bit>
#include <cstring>

namespace vdr {

namespace {

// Stored values are little-endian whatever the host's order.
template <class T>
void putLE(uint8_t* out, T value)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < sizeof(T); ++i)
            out[i] = bytes[sizeof(T) - 1 - i];
    } else {
        std::memcpy(out, bytes, sizeof(T));
    }
}

template <class T>
T getLE(const uint8_t* in)
{
    uint8_t bytes[sizeof(T)];
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = in[sizeof(T) - 1 - i];
    } else {
        std::memcpy(bytes, in, sizeof(T));
    }
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

} // namespace

void ControlPoint::encode(uint8_t* bytes, bool longRecord) const
{
    putLE(bytes + 0, x1);
    putLE(bytes + 8, y1);
    putLE(bytes + 16, x2);
    putLE(bytes + 24, y2);
    putLE(bytes + 32, angle1);
    putLE(bytes + 40, angle2);
    putLE(bytes + 48, error);
    bytes[56] = flags;
    bytes[57] = areaMark;
    std::memset(bytes + 58, 0, 6);
    if (longRecord)
        putLE(bytes + 64, weight);
}

ControlPoint ControlPoint::decode(const uint8_t* bytes, bool longRecord)
{
    ControlPoint p;
    p.x1 = getLE<double>(bytes + 0);
    p.y1 = getLE<double>(bytes + 8);
    p.x2 = getLE<double>(bytes + 16);
    p.y2 = getLE<double>(bytes + 24);
    p.angle1 = getLE<double>(bytes + 32);
    p.angle2 = getLE<double>(bytes + 40);
    p.error = getLE<double>(bytes + 48);
    p.flags = bytes[56];
    p.areaMark = bytes[57];
    p.weight = longRecord ? getLE<double>(bytes + 64) : 1.0;
    return p;
}

} // namespace vdr
