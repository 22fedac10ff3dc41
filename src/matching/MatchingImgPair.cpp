#include "matching/MatchingImgPair.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include "image/Helpers.h"
#include "matching/AreaFiltration.h"
#include "panorama/InputImage.h"

namespace vdr {

namespace {

using KvRegistration::ImageDistortion;

void writeBytes(std::ostream& out, const void* data, size_t size)
{
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

template <class T>
void writeLE(std::ostream& out, T value)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    writeBytes(out, bytes, sizeof(T));
}

template <class T>
bool readLE(std::istream& in, T& value)
{
    uint8_t bytes[sizeof(T)];
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof(T)))
        return false;
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    std::memcpy(&value, bytes, sizeof(T));
    return true;
}

std::unique_ptr<ImageDistortion> copyOf(const ImageDistortion* d)
{
    return d ? std::make_unique<ImageDistortion>(*d) : nullptr;
}

void writeDistortionBlock(std::ostream& out, const ImageDistortion& d, double focal)
{
    for (double v : {d.a, d.b, d.c, d.d, d.shiftX, d.shiftY, d.shiftXWide, d.shiftYWide})
        writeLE(out, v);
    writeLE(out, d.lensKind);
    writeLE(out, focal);
}

bool readDistortionBlock(std::istream& in, ImageDistortion& d, double& focal, tpoint size)
{
    double values[8];
    for (double& v : values)
        if (!readLE(in, v))
            return false;
    int32_t lensKind = 1;
    if (!readLE(in, lensKind) || !readLE(in, focal))
        return false;
    d.a = values[0];
    d.b = values[1];
    d.c = values[2];
    d.d = values[3];
    d.shiftX = values[4];
    d.shiftY = values[5];
    d.shiftXWide = values[6];
    d.shiftYWide = values[7];
    // An unknown lens kind would select no mapping at all: read it as a regular lens.
    d.lensKind = (lensKind >= 1 && lensKind <= 4) ? lensKind : 1;
    d.reserved1 = 0.0;
    d.reserved2 = 0.0;
    d.buildInverseTable(size.x, size.y);
    d.updateValidRadius(size.x, size.y);
    return true;
}

} // namespace

MatchingImgPair::~MatchingImgPair() = default;

MatchingImgPair::MatchingImgPair(const InputImages& images, int32_t index1, int32_t index2, tpoint size1,
                                 tpoint size2, double focal1, double focal2, int32_t linkCount,
                                 const ImageDistortion* distortion1, const ImageDistortion* distortion2,
                                 bool tentative)
    : index1(index1), index2(index2), size1(size1), size2(size2), focal1(focal1), focal2(focal2),
      tentative(tentative ? 1 : 0)
{
    if (distortion1 && distortion2) {
        this->distortion1 = copyOf(distortion1);
        this->distortion2 = copyOf(distortion2);
    }
    if (linkCount <= 0)
        return;
    matches.assign(static_cast<size_t>(linkCount), ControlPoint{});
    controlPoints.reserve(static_cast<size_t>(linkCount));

    const std::vector<Keypoint*>& a = images[static_cast<size_t>(index1)]->keypoints.keypoints;
    const std::vector<Keypoint*>& b = images[static_cast<size_t>(index2)]->keypoints.keypoints;
    size_t i = 0;
    auto record = [&](const Keypoint& first, const Keypoint& second, double distance) {
        // The caller counted the links with the same rule; never write past them.
        if (i >= matches.size())
            return;
        ControlPoint& p = matches[i++];
        p.x1 = first.x;
        p.y1 = first.y;
        p.x2 = second.x;
        p.y2 = second.y;
        p.angle1 = first.angle;
        p.angle2 = second.angle;
        p.error = distance;
        p.flags = 0;
        p.areaMark = 0;
        p.weight = static_cast<float>(second.weight + first.weight);
    };
    for (Keypoint* k : b)
        k->mark = 0;
    for (const Keypoint* k : a) {
        for (const KeypointCandidate& slot : k->candidates) {
            if (slot.matchImage != index2 || !slot.match)
                continue;
            record(*k, *slot.match, slot.distance);
            slot.match->mark = 1;
        }
    }
    // A link seen from both sides was written above; B's marks skip it here.
    for (const Keypoint* k : b) {
        if (k->mark != 0)
            continue;
        for (const KeypointCandidate& slot : k->candidates) {
            if (slot.matchImage != index1 || !slot.match)
                continue;
            record(*slot.match, *k, slot.distance);
        }
    }
}

std::unique_ptr<MatchingImgPair> MatchingImgPair::clone(tpoint size1, tpoint size2, double focal1, double focal2,
                                                        const std::vector<ControlPoint>& matchList,
                                                        const ImageDistortion* distortion1,
                                                        const ImageDistortion* distortion2)
{
    auto pair = std::make_unique<MatchingImgPair>();
    pair->index1 = 0;
    pair->index2 = 1;
    pair->size1 = size1;
    pair->size2 = size2;
    pair->focal1 = focal1;
    pair->focal2 = focal2;
    if (distortion1 && distortion2) {
        pair->distortion1 = copyOf(distortion1);
        pair->distortion2 = copyOf(distortion2);
    }
    pair->controlPoints.reserve(matchList.size());
    pair->matches = matchList;
    for (ControlPoint& p : pair->matches) {
        p.error = -1.0;
        p.flags = 0;
        p.areaMark = 0;
    }
    return pair;
}

std::unique_ptr<MatchingImgPair> MatchingImgPair::copy() const
{
    auto pair = std::make_unique<MatchingImgPair>();
    pair->flag = flag;
    pair->index1 = index1;
    pair->index2 = index2;
    pair->size1 = size1;
    pair->size2 = size2;
    pair->focal1 = focal1;
    pair->focal2 = focal2;
    pair->referenceCount = referenceCount;
    pair->overlapCount = overlapCount;
    pair->matches = matches;
    pair->controlPoints = controlPoints;
    pair->rmsError = rmsError;
    pair->tentative = tentative;
    pair->unusedFlag = unusedFlag;
    pair->stackPair = stackPair;
    pair->gridRestricted = gridRestricted;
    if (distortion1 && distortion2) {
        pair->distortion1 = copyOf(distortion1.get());
        pair->distortion2 = copyOf(distortion2.get());
    }
    return pair;
}

int32_t MatchingImgPair::addControlPoint(double x1, double y1, double x2, double y2, bool manual, uint8_t flags)
{
    ControlPoint p;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.error = -1.0;
    p.flags = static_cast<uint8_t>(flags | (manual ? controlPointManual : 0));
    p.weight = 1.0;
    controlPoints.push_back(p);
    const int32_t size = static_cast<int32_t>(controlPoints.size());
    if (size > referenceCount)
        referenceCount = size;
    return size - 1;
}

void MatchingImgPair::areaFilter(int32_t maxPoints)
{
    if (controlPoints.empty())
        return;
    KvMatching::AreaFiltration filtration(&controlPoints);
    filtration.filter(maxPoints);
}

bool MatchingImgPair::isStackPair() const
{
    if (controlPoints.empty())
        return false;
    double sum = 0.0;
    for (const ControlPoint& p : controlPoints)
        sum += std::hypot(p.x1 - p.x2, p.y1 - p.y2);
    const double mean = sum / static_cast<double>(controlPoints.size());
    const double w = size1.x;
    const double h = size1.y;
    return mean < 0.05 * std::sqrt(w * w + h * h);
}

bool MatchingImgPair::write(std::ostream& stream) const
{
    writeLE<int32_t>(stream, flag != 0 ? 1 : 0);
    writeLE<int32_t>(stream, index1);
    writeLE<int32_t>(stream, index2);
    writeLE<int32_t>(stream, size1.x);
    writeLE<int32_t>(stream, size1.y);
    writeLE<int32_t>(stream, size2.x);
    writeLE<int32_t>(stream, size2.y);
    writeLE<int32_t>(stream, overlapCount);
    writeLE<int32_t>(stream, static_cast<int32_t>(controlPoints.size()));
    uint8_t bytes[ControlPoint::recordSize];
    for (const ControlPoint& p : controlPoints) {
        p.encode(bytes, true);
        writeBytes(stream, bytes, sizeof bytes);
        if (stream.bad())
            break;
    }
    writeLE<int32_t>(stream, referenceCount);
    const bool withDistortion = distortion1 && distortion2;
    writeLE<uint8_t>(stream, withDistortion ? 1 : 0);
    if (withDistortion) {
        writeDistortionBlock(stream, *distortion1, focal1);
        writeDistortionBlock(stream, *distortion2, focal2);
    }
    return !stream.bad() && !stream.fail();
}

bool MatchingImgPair::read(std::istream& stream, bool referenceFromList, bool longRecords, bool distortionBlock,
                           int32_t imageCount)
{
    // Everything is read into a fresh pair first, so a bad record leaves this one as it was.
    MatchingImgPair in;
    int32_t fields[9];
    for (int32_t& v : fields)
        if (!readLE(stream, v))
            return false;
    in.flag = fields[0] != 0 ? 1 : 0;
    in.index1 = fields[1];
    in.index2 = fields[2];
    in.size1 = {fields[3], fields[4]};
    in.size2 = {fields[5], fields[6]};
    in.overlapCount = fields[7];
    const int32_t n = fields[8];
    if (in.index1 < 0 || in.index1 >= imageCount || in.index2 < 0 || in.index2 >= imageCount)
        return false;
    if (n < 0)
        return false;
    const int64_t recordSize = longRecords ? int64_t(ControlPoint::recordSize) : int64_t(ControlPoint::shortRecordSize);
    const int64_t needed = int64_t(n) * recordSize;
    const int64_t left = streamBytesLeft(stream);
    if (left >= 0 && needed > left)
        return false;
    // A stream that cannot tell its length grows the list as records arrive.
    in.controlPoints.reserve(left >= 0 ? static_cast<size_t>(n) : std::min<size_t>(static_cast<size_t>(n), 4096));
    uint8_t bytes[ControlPoint::recordSize];
    for (int32_t i = 0; i < n; ++i) {
        if (!stream.read(reinterpret_cast<char*>(bytes), recordSize))
            return false;
        in.controlPoints.push_back(ControlPoint::decode(bytes, longRecords));
    }
    if (referenceFromList) {
        in.referenceCount = n;
    } else if (!readLE(stream, in.referenceCount)) {
        return false;
    }
    in.focal1 = 1.0;
    in.focal2 = 1.0;
    if (distortionBlock) {
        uint8_t present = 0;
        if (!readLE(stream, present))
            return false;
        if (present != 0) {
            in.distortion1 = std::make_unique<ImageDistortion>(false);
            in.distortion2 = std::make_unique<ImageDistortion>(false);
            if (!readDistortionBlock(stream, *in.distortion1, in.focal1, in.size1) ||
                !readDistortionBlock(stream, *in.distortion2, in.focal2, in.size2))
                return false;
        }
    }

    flag = in.flag;
    index1 = in.index1;
    index2 = in.index2;
    size1 = in.size1;
    size2 = in.size2;
    focal1 = in.focal1;
    focal2 = in.focal2;
    referenceCount = in.referenceCount;
    overlapCount = in.overlapCount;
    matches.clear();
    controlPoints = std::move(in.controlPoints);
    rmsError = 0.0;
    tentative = 0;
    unusedFlag = 0;
    stackPair = 0;
    gridRestricted = 0;
    distortion1 = std::move(in.distortion1);
    distortion2 = std::move(in.distortion2);
    return true;
}

} // namespace vdr
