#include "CmykProfile.h"

#include <lcms2.h>

namespace vdr::pio {

CmykToRgb::CmykToRgb(const std::vector<uint8_t>& icc, bool inverted)
{
    if (icc.size() < 128)
        return;
    cmsHPROFILE source = cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size()));
    if (!source)
        return;
    if (cmsGetColorSpace(source) == cmsSigCmykData) {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        if (srgb) {
            transform_ = cmsCreateTransform(source, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb, TYPE_RGB_8,
                                            INTENT_PERCEPTUAL, 0);
            cmsCloseProfile(srgb);
        }
    }
    cmsCloseProfile(source);
}

CmykToRgb::~CmykToRgb()
{
    if (transform_)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
}

void CmykToRgb::convert(const uint8_t* cmyk, uint8_t* rgb, uint32_t pixels) const
{
    if (transform_)
        cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), cmyk, rgb, pixels);
}

std::unique_ptr<CmykToRgb> cmykThroughProfile(std::vector<uint8_t>& icc, bool inverted)
{
    auto converter = std::make_unique<CmykToRgb>(icc, inverted);
    if (!converter->valid())
        return nullptr;
    icc.clear();
    return converter;
}

} // namespace vdr::pio
