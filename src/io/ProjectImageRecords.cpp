#include "io/ProjectImageRecords.h"

#include <cstring>
#include <vector>

#include "image/Helpers.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectStream.h"
#include "panorama/InputImage.h"

namespace vdr {

bool writeImageCentres(std::ostream& out, const InputImages& images, int32_t n)
{
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < images.size(); ++i) {
        const InputImage* image = images[static_cast<size_t>(i)];
        if (!image)
            break;
        writeProjectValue(out, image->geometry.circleCentreX);
        writeProjectValue(out, image->geometry.circleCentreY);
        writeProjectValue(out, image->geometry.circleDiameter);
    }
    return static_cast<bool>(out);
}

bool readImageCentres(std::istream& in, InputImages& images, int32_t n)
{
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < images.size(); ++i) {
        InputImage* image = images[static_cast<size_t>(i)];
        if (!image)
            break;
        if (!readProjectValue(in, image->geometry.circleCentreX) ||
            !readProjectValue(in, image->geometry.circleCentreY) ||
            !readProjectValue(in, image->geometry.circleDiameter))
            return false;
    }
    return static_cast<bool>(in);
}

namespace {

void writeViewerBlock(std::ostream& out, const std::vector<uint8_t>& block)
{
    if (block.size() < 4 || block.size() > static_cast<size_t>(INT32_MAX)) {
        writeProjectValue(out, int32_t{0});
        return;
    }
    writeProjectValue(out, static_cast<int32_t>(block.size()));
    out.write(reinterpret_cast<const char*>(block.data()) + 4, static_cast<std::streamsize>(block.size() - 4));
}

bool readViewerBlock(std::istream& in, std::vector<uint8_t>& block)
{
    int32_t length = 0;
    if (!readProjectValue(in, length))
        return false;
    if (length < 4)
        return true;
    const int64_t left = streamBytesLeft(in);
    if (left < 0 || static_cast<int64_t>(length) - 4 > left)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    std::memcpy(bytes.data(), &length, 4);
    if (!in.read(reinterpret_cast<char*>(bytes.data()) + 4, length - 4))
        return false;
    block = std::move(bytes);
    return true;
}

} // namespace

bool writeViewerBlocks(std::ostream& out, const PanoramaOptions& options)
{
    writeViewerBlock(out, options.viewerSettings);
    writeViewerBlock(out, options.viewerStartView);
    return static_cast<bool>(out);
}

bool readViewerBlocks(std::istream& in, PanoramaOptions& options)
{
    options.viewerSettings.clear();
    options.viewerStartView.clear();
    return readViewerBlock(in, options.viewerSettings) && readViewerBlock(in, options.viewerStartView);
}

} // namespace vdr
