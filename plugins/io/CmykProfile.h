#pragma once

// CMYK pixels to RGB through the file's own CMYK profile, with Little CMS:
// the plug-ins hand the rows on in sRGB then, and drop the CMYK profile.

#include <cstdint>
#include <memory>
#include <vector>

namespace vdr::pio {

class CmykToRgb {
public:
    // From an embedded ICC profile; no transform when it is not a usable
    // CMYK profile. inverted: samples hold 255 - ink (Photoshop's CMYK
    // JPEGs).
    CmykToRgb(const std::vector<uint8_t>& icc, bool inverted);
    ~CmykToRgb();
    CmykToRgb(const CmykToRgb&) = delete;
    CmykToRgb& operator=(const CmykToRgb&) = delete;

    bool valid() const { return transform_ != nullptr; }
    // `pixels` CMYK quadruples to RGB triples.
    void convert(const uint8_t* cmyk, uint8_t* rgb, uint32_t pixels) const;

private:
    void* transform_ = nullptr;
};

// The converter of a CMYK file whose embedded profile `icc` is a usable
// CMYK profile; the profile is then emptied, since the rows leave in sRGB.
// Null (and `icc` kept) otherwise.
std::unique_ptr<CmykToRgb> cmykThroughProfile(std::vector<uint8_t>& icc, bool inverted);

} // namespace vdr::pio
