// Camera RAW files and DNGs through LibRaw (its thread-safe build, one
// processor per call); the DNGs this plug-in writes through libtiff.

#include "ExifGlue.h"
#include "Formats.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

namespace vdr::pio {

namespace {

struct ColourChoice {
    int32_t code;     // the block's colour code, also LibRaw's output colour
    int32_t space;    // the host's built-in colour space of the same primaries
    double gamma[2];  // LibRaw's encoding curve: power, toe slope
};

constexpr ColourChoice kColours[] = {
    {1, 0, {1.0 / 2.4, 12.92}},        // sRGB
    {2, 6, {1.0 / 2.19921875, 0.0}},   // compatible with Adobe RGB (1998)
    {3, 10, {1.0 / 2.19921875, 0.0}},  // wide gamut
    {4, 7, {1.0 / 1.8, 16.0}},         // ProPhoto
    {7, 2, {1.0 / 2.6, 0.0}},          // DCI-P3
    {8, 1, {0.45, 4.5}},               // Rec. 2020
};

const ColourChoice& colourFor(int32_t code)
{
    for (const ColourChoice& c : kColours)
        if (c.code == code)
            return c;
    return kColours[0];
}

void setRawTag(PluginParamBlock& block, int32_t tag, const char* name, const std::string& text, int32_t n = 0,
               int32_t d = 0)
{
    if (block.exif && block.exifSetTag && !text.empty())
        block.exifSetTag(block.exif, tag, name, text.c_str(), n, d, 0, 0, 0, 0);
}

void deliverCameraTags(PluginParamBlock& block, const libraw_data_t& data)
{
    setRawTag(block, 271, "Make", data.idata.make);
    setRawTag(block, 272, "Model", data.idata.model);
    const float shutter = data.other.shutter;
    if (shutter > 0) {
        // Exposure as a rational with the decimal value as text.
        const int32_t denominator = shutter < 1 ? int32_t(std::lround(1.0 / shutter)) : 1;
        const int32_t numerator = shutter < 1 ? 1 : int32_t(std::lround(shutter));
        const std::string decimal = decimalText(double(numerator) / double(denominator));
        setRawTag(block, 33434, "ExposureTime", decimal, numerator, denominator);
    }
    if (data.other.aperture > 0)
        setRawTag(block, 33437, "FNumber", decimalText(data.other.aperture),
                  int32_t(std::lround(data.other.aperture * 10)), 10);
    if (data.other.iso_speed > 0)
        setRawTag(block, 34855, "ISOSpeedRatings", std::to_string(int(data.other.iso_speed)),
                  int32_t(data.other.iso_speed), 1);
    if (data.other.focal_len > 0)
        setRawTag(block, 37386, "FocalLength", decimalText(data.other.focal_len),
                  int32_t(std::lround(data.other.focal_len * 10)), 10);
    if (data.other.timestamp > 0) {
        const time_t t = data.other.timestamp;
        struct tm parts;
        if (gmtime_r(&t, &parts)) {
            char text[64];
            std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                          parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
            setRawTag(block, 36867, "DateTimeOriginal", text);
        }
    }
}

// The profile of the chosen output space, for the host to convert from.
void deliverProfile(PluginParamBlock& block, const ColourChoice& colour, bool linear)
{
    if (!block.iccHolder || !block.iccSet || !block.builtinProfile || !block.saveProfile)
        return;
    void* profile = block.builtinProfile(colour.space, linear ? 1 : 0);
    if (!profile)
        return;
    uint32_t size = 0;
    block.saveProfile(profile, nullptr, &size);
    if (size < 128 || size > (1u << 24))
        return;
    std::vector<uint8_t> bytes(size);
    block.saveProfile(profile, bytes.data(), &size);
    block.iccSet(block.iccHolder, bytes.data(), size);
}

// The library's note of damaged data becomes the read's reason instead of a
// line on standard error: the caller names the file once, with its reason.
void onRawDataError(void* data, const char*, const int offset)
{
    auto* call = static_cast<ReadCall*>(data);
    if (call->failure.empty())
        call->failure = offset < 0 ? std::string("the file ends before its image data")
                                   : "the file's data are damaged near byte " + std::to_string(offset);
}

int32_t develop(ReadCall& call, bool dng)
{
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    raw->set_dataerror_handler(onRawDataError, &call);
    PluginParamBlock& block = call.block;
    libraw_output_params_t& params = raw->imgdata.params;
    const ColourChoice& colour = colourFor(block.rawColorProfile);
    const bool floating = call.targetType() == kRgbaHalf || call.targetType() == kRgbaFloat;
    params.output_bps = 16;
    params.output_color = colour.code;
    params.use_camera_wb = block.cameraWhiteBalance ? 1 : 0;
    params.use_auto_wb = block.automaticWhiteBalance ? 1 : 0;
    params.highlight = std::clamp<int>(dng ? block.dngHighlights : block.rawHighlights, 0, 9);
    const float ev = dng ? block.dngExposure : block.rawExposure;
    if (std::isfinite(ev) && ev != 0.0f) {
        params.exp_correc = 1;
        params.exp_shift = std::clamp(std::exp2(ev), 0.25f, 8.0f);
        params.exp_preser = 0.0f;
    }
    // Pre-processing code 3 turns off LibRaw's automatic brightening.
    const int preprocessing = dng ? (block.preprocessing >> 4) & 0xF : block.preprocessing & 0xF;
    params.no_auto_bright = preprocessing == 3 ? 1 : 0;
    // A DNG states its white level: LibRaw's guess from the brightest
    // pixel (its default for camera files) would brighten a dark picture.
    if (dng)
        params.adjust_maximum_thr = 0.0f;
    params.gamm[0] = floating ? 1.0 : colour.gamma[0];
    params.gamm[1] = floating ? 1.0 : colour.gamma[1];
    if (raw->open_file(call.path.c_str()) != LIBRAW_SUCCESS)
        return kStatusFailed;
    if (dng && raw->imgdata.idata.dng_version == 0)
        return kStatusFailed;
    if (raw->adjust_sizes_info_only() != LIBRAW_SUCCESS)
        return kStatusFailed;
    const int32_t width = raw->imgdata.sizes.iwidth, height = raw->imgdata.sizes.iheight;
    const bool swapped = raw->imgdata.sizes.flip & 4;
    const RowLayout layout{3, Sample::U16};
    if (!call.setFileType(swapped ? height : width, swapped ? width : height, kRgba16))
        return kStatusFailed;
    deliverCameraTags(block, raw->imgdata);
    deliverProfile(block, colour, floating);
    if (!call.wantsPixels())
        return kStatusOk;
    // Sizes are known only after unpacking; reopen for the full develop.
    raw->recycle();
    if (raw->open_file(call.path.c_str()) != LIBRAW_SUCCESS || raw->unpack() != LIBRAW_SUCCESS ||
        raw->dcraw_process() != LIBRAW_SUCCESS)
        return kStatusFailed;
    int error = 0;
    libraw_processed_image_t* image = raw->dcraw_make_mem_image(&error);
    if (!image)
        return kStatusFailed;
    int32_t status = kStatusFailed;
    if (image->type == LIBRAW_IMAGE_BITMAP && image->colors == 3 && image->bits == 16 &&
        call.setFileType(image->width, image->height, kRgba16)) {
        const size_t rowBytes = size_t(image->width) * 6;
        for (int32_t y = 0; y < image->height; ++y) {
            call.deliver(y, image->data + rowBytes * size_t(y), layout);
            call.progress(y + 1, image->height);
        }
        status = kStatusOk;
    }
    LibRaw::dcraw_clear_mem(image);
    return status;
}

} // namespace

int32_t readDng(ReadCall& call)
{
    int32_t status;
    if (isOwnLinearDng(call.path)) {
        status = readOwnLinearDng(call);
        // The file's own type, as a pixel type the program holds.
        switch (call.block.filePixelType) {
        case kRgb8:
        case kGrey8:
            call.block.filePixelType = kRgba8;
            break;
        case kRgb16:
        case kGrey16:
            call.block.filePixelType = kRgba16;
            break;
        default:
            break;
        }
        return status;
    }
    try {
        return develop(call, true);
    } catch (...) {
        return kStatusFailed;
    }
}

bool writeDng(PluginParamBlock& block) { return writeTiff(block, TiffFlavour::Dng); }

int32_t readRaw(ReadCall& call)
{
    try {
        return develop(call, false);
    } catch (...) {
        return kStatusFailed;
    }
}

} // namespace vdr::pio
