#include "panorama/ImageFileSource.h"

namespace vdr {

ImageFileSource::ImageFileSource(const std::wstring& path_, const RawLoadOptions* rawSettings,
                                 bool keepHighBitDepth_, bool keepFloat_, int32_t loadMode_)
    : path(path_), keepHighBitDepth(keepHighBitDepth_), keepFloat(keepFloat_), loadMode(loadMode_)
{
    if (rawSettings) {
        header.rawOptionsGiven = 1;
        header.rawOptions = *rawSettings;
    }
}

bool ImageFileSource::readHeader(IccProfileData* profile)
{
    const RawLoadOptions* raw = header.rawOptionsGiven ? &header.rawOptions : nullptr;
    ImagePluginHost* host = imagePluginHost();
    const bool ok = host && host->load(path, nullptr, nullptr, nullptr, header, nullptr, raw, nullptr, true, loadMode,
                                       profile, false);
    if (!ok)
        status = statusHeaderFailed;
    sourcePixelType = header.pixelType;
    return ok;
}

} // namespace vdr
