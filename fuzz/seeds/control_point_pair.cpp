// A pair in each stored version, behind its version and image-count bytes
// (see the target). The writer makes the newest form; the older forms are
// built from the same header and the records' own short encoding.

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "matching/MatchingImgPair.h"
#include "support/Seeds.h"

namespace {

std::string stored(const vdr::MatchingImgPair& pair)
{
    std::ostringstream out;
    pair.write(out);
    return out.str();
}

std::string int32Bytes(int32_t v)
{
    char b[4];
    std::memcpy(b, &v, 4);
    return std::string(b, 4);
}

} // namespace

KORVANE_FUZZ_SEEDS(control_point_pair)
{
    const std::string imageCount(1, char(4));
    vdr::MatchingImgPair pair;
    pair.index1 = 1;
    pair.index2 = 3;
    pair.size1 = {640, 480};
    pair.size2 = {480, 640};
    pair.overlapCount = 12;
    pair.addControlPoint(10.5, 20.25, 300.0, 40.0, true, 0);
    pair.addControlPoint(600.0, 400.0, 12.0, 620.0, false, vdr::controlPointSelected);
    pair.controlPoints[1].angle1 = 0.5;
    pair.controlPoints[1].weight = 1.75;

    // Version 20 and later: long records and the distortion byte.
    sink("version-20-no-lens", std::string(1, char(3)) + imageCount + stored(pair));
    pair.distortion1 = std::make_unique<vdr::KvRegistration::ImageDistortion>(false);
    pair.distortion2 = std::make_unique<vdr::KvRegistration::ImageDistortion>(false);
    pair.distortion1->a = 0.01;
    pair.distortion1->b = -0.02;
    pair.distortion2->lensKind = 3;
    pair.focal1 = 18.0;
    pair.focal2 = 8.0;
    sink("version-20-lens", std::string(1, char(3)) + imageCount + stored(pair));
    pair.distortion1.reset();
    pair.distortion2.reset();

    // 16 to 19: the newest form without the distortion byte.
    const std::string newest = stored(pair);
    sink("version-16", std::string(1, char(2)) + imageCount + newest.substr(0, newest.size() - 1));

    // Before 16: 64-byte records; before 14 also no stored reference count.
    std::string header = newest.substr(0, size_t(vdr::pairHeaderSize));
    std::string records;
    for (const vdr::ControlPoint& p : pair.controlPoints) {
        uint8_t bytes[vdr::ControlPoint::shortRecordSize];
        p.encode(bytes, false);
        records.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    sink("version-14", std::string(1, char(1)) + imageCount + header + records + int32Bytes(pair.referenceCount));
    sink("version-13", std::string(1, char(0)) + imageCount + header + records);
}
