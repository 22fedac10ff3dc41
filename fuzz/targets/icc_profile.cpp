// ICC profiles embedded in images: the bytes are opened as the colour
// management opens them, matched against the built-in spaces and asked for
// their description.

#include <lcms2.h>

#include <cstdint>
#include <string>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    cmsHPROFILE profile = cmsOpenProfileFromMem(data, static_cast<cmsUInt32Number>(size));
    if (!profile)
        return 0;
    double score = 0.0;
    const int index = vdr::ColorManagement::identifyProfile(profile, score);
    check(index >= 0 && index < vdr::kBuiltinColorSpaceCount, "no built-in space");
    const std::wstring description = vdr::ColorManagement::profileDescription(profile);
    (void)description;
    cmsCloseProfile(profile);
    return 0;
}
