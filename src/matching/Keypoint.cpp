#include "matching/Keypoint.h"

#include <cstring>

namespace vdr {

Keypoint::Keypoint(const Keypoint& other)
    : level(other.level), x(other.x), y(other.y), scale(other.scale), response(other.response),
      angle(other.angle), mark(other.mark), masked(other.masked), cellKey(0),
      descriptorKind(other.descriptorKind), weight(other.weight), imageIndex(other.imageIndex)
{
    if (other.descriptor) {
        descriptor = std::make_unique<float[]>(descriptorLength);
        std::memcpy(descriptor.get(), other.descriptor.get(), sizeof(float) * descriptorLength);
    }
    if (other.binaryDescriptor) {
        binaryDescriptor = std::make_unique<uint8_t[]>(binaryDescriptorBytes);
        std::memcpy(binaryDescriptor.get(), other.binaryDescriptor.get(), binaryDescriptorBytes);
    }
    for (int i = 0; i < 4; ++i)
        candidates[i] = other.candidates[i];
}

void KeypointList::clear()
{
    for (Keypoint* k : keypoints)
        delete k;
    keypoints.clear();
}

void KeypointList::assign(const KeypointList& other)
{
    if (this == &other)
        return;
    clear();
    keypoints.reserve(other.keypoints.size());
    for (const Keypoint* k : other.keypoints)
        keypoints.push_back(new Keypoint(*k));
    valid = other.valid;
    meanGrey = other.meanGrey;
}

} // namespace vdr
