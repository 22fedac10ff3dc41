#include "io/RenderOutputSettings.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "image/Helpers.h"
#include "io/ProjectStream.h"

namespace vdr {

void RenderOutputSettings::reset() { *this = RenderOutputSettings(); }

bool RenderOutputSettings::equals(const RenderOutputSettings& other) const
{
    return imagePath == other.imagePath && hdrImagePath == other.hdrImagePath && html5Path == other.html5Path &&
           ldrFormat == other.ldrFormat && hdrFormat == other.hdrFormat && ldrPixelType == other.ldrPixelType &&
           hdrPixelType == other.hdrPixelType && ldrColorSpace == other.ldrColorSpace &&
           hdrColorSpace == other.hdrColorSpace && keepExif == other.keepExif && resolution == other.resolution;
}

void RenderOutputSettings::assign(const RenderOutputSettings& other)
{
    if (&other != this)
        *this = other;
}

bool RenderOutputSettings::write(std::ostream& out) const
{
    for (int32_t v : {ldrFormat, hdrFormat, ldrPixelType, hdrPixelType, ldrColorSpace, hdrColorSpace})
        writeProjectValue(out, v);
    writeProjectValue<int32_t>(out, keepExif ? 1 : 0);
    writeProjectValue(out, static_cast<float>(resolution));
    writeProjectString(out, imagePath);
    writeProjectString(out, hdrImagePath);
    writeProjectString(out, html5Path);
    return static_cast<bool>(out);
}

bool RenderOutputSettings::read(std::istream& in)
{
    RenderOutputSettings r;
    int32_t storedKeepExif = 0;
    float storedResolution = 0.0f;
    for (int32_t* v : {&r.ldrFormat, &r.hdrFormat, &r.ldrPixelType, &r.hdrPixelType, &r.ldrColorSpace,
                       &r.hdrColorSpace, &storedKeepExif})
        if (!readProjectValue(in, *v))
            return false;
    if (!readProjectValue(in, storedResolution))
        return false;
    // Truncating a value outside the int32 range (or NaN) is undefined; such
    // a value is never written, so it marks a damaged file.
    const float truncated = std::trunc(storedResolution);
    if (!(truncated >= -2147483648.0f && truncated < 2147483648.0f)) {
        in.setstate(std::ios::failbit);
        return false;
    }
    r.keepExif = storedKeepExif != 0;
    r.resolution = static_cast<int32_t>(truncated);
    for (std::wstring* path : {&r.imagePath, &r.hdrImagePath, &r.html5Path}) {
        const std::string text = readProjectString(in);
        if (!in)
            return false;
        *path = fromUtf8(text);
    }
    *this = std::move(r);
    return true;
}

} // namespace vdr
