#include "io/ProjectMasks.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "io/ProjectStream.h"
#include "panorama/BitMask.h"
#include "panorama/InputImage.h"

namespace vdr {

std::vector<uint8_t> packMaskBytes(const uint8_t* p, size_t n)
{
    std::vector<uint8_t> packed;
    packed.reserve(static_cast<size_t>(maxPackedMaskSize(static_cast<int64_t>(n))));
    size_t i = 0;
    while (i < n) {
        size_t r = n - i;
        if (r >= 3) {
            size_t c = 2;
            while (c < 128 && c < r && p[i + c] == p[i + c - 1] && p[i + c - 1] == p[i + c - 2])
                ++c;
            if (c >= 3) {
                packed.push_back(static_cast<uint8_t>((c - 1) | 128));
                packed.push_back(p[i]);
                i += c;
            }
        }
        r = n - i;
        if (r == 0)
            break;
        size_t j = 0;
        while (j < 128 && j < r && !(j + 2 < r && p[i + j] == p[i + j + 1] && p[i + j + 1] == p[i + j + 2]))
            ++j;
        if (j > 0) {
            packed.push_back(static_cast<uint8_t>(j - 1));
            packed.insert(packed.end(), p + i, p + i + j);
            i += j;
        }
    }
    return packed;
}

void unpackMaskBytes(const uint8_t* q, size_t packedSize, uint8_t* out, size_t outSize)
{
    size_t k = 0;
    size_t written = 0;
    while (written < outSize && k < packedSize) {
        const uint8_t h = q[k];
        const size_t count = static_cast<size_t>(h & 127) + 1;
        if (count > outSize - written)
            break;
        if (h & 128) {
            if (packedSize - k < 2)
                break;
            std::memset(out + written, q[k + 1], count);
            k += 2;
        } else {
            if (packedSize - k - 1 < count)
                break;
            std::memcpy(out + written, q + k + 1, count);
            k += count + 1;
        }
        written += count;
    }
}

bool writeMasksRLE(std::ostream& out, const InputImages& images, int32_t n)
{
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < images.size(); ++i) {
        const InputImage* image = images[static_cast<size_t>(i)];
        if (!image)
            break;
        const BitMask* mask = image->mask.bits.get();
        const int64_t bytes = mask ? static_cast<int64_t>(mask->stride) * mask->height : 0;
        if (!mask || !mask->data || bytes <= 0 || mask->width <= 0) {
            writeProjectValue(out, int32_t{0});
            continue;
        }
        const std::vector<uint8_t> packed = packMaskBytes(mask->data.get(), static_cast<size_t>(bytes));
        if (packed.size() > static_cast<size_t>(INT32_MAX)) {
            out.setstate(std::ios::failbit);
            return false;
        }
        writeProjectValue(out, static_cast<int32_t>(packed.size()));
        writeProjectValue(out, mask->width);
        writeProjectValue(out, mask->height);
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    }
    return static_cast<bool>(out);
}

namespace {

// One mask record; false for anything a writer of ours cannot have made.
bool readMaskRecord(std::istream& in, std::unique_ptr<BitMask>& mask)
{
    int32_t packedLength = 0;
    if (!readProjectValue(in, packedLength))
        return false;
    mask.reset();
    if (packedLength == 0)
        return true;
    int32_t width = 0;
    int32_t height = 0;
    if (packedLength < 0 || !readProjectValue(in, width) || !readProjectValue(in, height))
        return false;
    const int64_t left = streamBytesLeft(in);
    if (left < 0 || packedLength > left || width <= 0 || height <= 0)
        return false;
    const int64_t stride = (static_cast<int64_t>(width) + 7) / 8;
    const int64_t maskBytes = stride * height;
    if (maskBytes > 64 * static_cast<int64_t>(packedLength))
        return false;
    std::vector<uint8_t> packed(static_cast<size_t>(packedLength));
    if (!in.read(reinterpret_cast<char*>(packed.data()), packedLength))
        return false;
    mask = bitMask(width, height);
    unpackMaskBytes(packed.data(), packed.size(), mask->data.get(), static_cast<size_t>(maskBytes));
    return true;
}

} // namespace

bool readMasksRLE(std::istream& in, InputImages& images, int32_t n)
{
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < images.size(); ++i) {
        InputImage* image = images[static_cast<size_t>(i)];
        if (!image)
            break;
        std::unique_ptr<BitMask> mask;
        if (!readMaskRecord(in, mask))
            return false;
        image->mask.setBits(std::move(mask));
    }
    for (InputImage* image : images)
        if (image && image->image)
            image->mask.applyToImage(*image->image);
    return static_cast<bool>(in);
}

} // namespace vdr
