#include "io/ImagePluginHost.h"

namespace vdr {

// Placeholder until the image plug-in host lands with its own subsystem,
// which replaces this file. Without plug-ins no file can be read, so every
// load fails and the caller's failure handling runs.
bool ImagePluginHost::load(const std::wstring&, RowFunction, ProgressFunction, tbaseImageData*,
                           ImageLoadInfo&, ExifData*, const RawLoadOptions*, const InternalCMS*,
                           bool, int32_t, IccProfileData*, bool)
{
    return false;
}

// Without plug-ins no packet can be read, and with no XMP parser no attitude
// is found: metadata alignment then simply does not apply.
bool ImagePluginHost::readXmp(const std::wstring&, std::wstring& xmp)
{
    xmp.clear();
    return false;
}

} // namespace vdr
