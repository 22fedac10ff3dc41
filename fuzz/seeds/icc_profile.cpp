// The built-in spaces' profiles, gamma and linear, as the colour
// management saves them.

#include <string>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "support/Seeds.h"

KORVANE_FUZZ_SEEDS(icc_profile)
{
    for (int space = 0; space < vdr::kBuiltinColorSpaceCount; ++space)
        for (bool linear : {false, true}) {
            cmsHPROFILE profile = vdr::createBuiltinProfile(space, linear);
            if (!profile)
                continue;
            vdr::IccProfileData bytes;
            vdr::profileToBytes(profile, bytes);
            cmsCloseProfile(profile);
            sink("space-" + std::to_string(space) + (linear ? "-linear" : ""),
                 std::string(reinterpret_cast<const char*>(bytes.bytes), size_t(bytes.length)));
        }
}
