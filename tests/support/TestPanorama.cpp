#include "support/TestPanorama.h"

#include <memory>

#include "image/PanoImage.h"

namespace korvane::test {

TestPanorama::TestPanorama(int32_t number, int32_t hdrMode)
    : TestPanoramaRecords(hdrMode), vdr::PanoramaBase(L"test", number, &documentState, &documentOptions, &documentMetadata)
{
}

bool TestPanorama::outputSize(int& width, int& height, vdr::_tmapping*)
{
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    width = w;
    height = h;
    return true;
}

bool TestPanorama::prepareWorkImage(vdr::InputImage* image, bool, bool)
{
    if (!image->image)
        return false;
    image->workImage = std::make_unique<vdr::PanoImage>(*image->image);
    image->workImage->sourceInfo.source = image->image->sourceInfo.source; // as a scaled work image keeps it
    return true;
}

} // namespace korvane::test
