// The stored photometric block of an input image's camera geometry. The
// first byte is the project version the block is read as (older versions
// store fewer values). The geometry always has a correction afterwards; a
// block that was read is written in the newest form and must read back to
// the same stored bytes.

#include <cstdint>
#include <sstream>

#include "panorama/CameraGeometry.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;

namespace {

// At or above every version the reader tells apart: the writer's form.
constexpr int32_t kNewestVersion = 48;

std::string stored(const vdr::CameraGeometry& geometry)
{
    return korvane::fuzz::written(geometry, &vdr::CameraGeometry::writeExposure);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int32_t version = data[0];
    std::istringstream in = korvane::fuzz::inputStream(data + 1, size - 1);
    vdr::CameraGeometry geometry;
    const bool ok = geometry.readExposure(in, version);
    check(geometry.correction() != nullptr, "no correction after a read");
    if (!ok)
        return 0;
    const std::string first = stored(geometry);
    std::istringstream back(first);
    vdr::CameraGeometry again;
    check(again.readExposure(back, kNewestVersion), "the written block does not read back");
    korvane::fuzz::checkSame(first, stored(again), "the written block reads back other values");
    return 0;
}
