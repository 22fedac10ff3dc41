#pragma once

// The in-memory image the panorama works with: working copies of the input
// images, previews, thumbnails, grey copies for feature detection and the
// images of the single-row pipeline. On top of BaseImage it records where its
// pixels come from (the image file and two linked work files), a histogram
// of itself and the single-row alignment state.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "color/ImageHistogram.h"
#include "image/BaseImage.h"
#include "image/ImageScaling.h"
#include "panorama/ImageFileSource.h"
#include "panorama/SingleRowImage.h"

namespace vdr {

class ColorManagement;
class ExifData;
class GreyImage;
class ImgHistory;
class InternalCMS;

// A file the image's pixels can be reloaded from.
struct LinkedFileRef {
    std::wstring path;
    // true: the image's own source file, never deleted by the image;
    // false: a temporary copy that the image deletes when it is destroyed.
    bool keepFile = true;
    // Exif orientation 1..8 applied after reloading from the source file; 0 for none.
    int32_t orientation = 0;
    // Set to -1 by the work-image cache; nothing here reads it.
    int32_t extra = -1;
    // Size of the image stored in the file.
    int32_t width = 0;
    int32_t height = 0;
    // The ICC profile of the stored pixels.
    IccProfileData iccProfile;
};

// The process-wide record with the defaults above; records are reset by
// copying it.
const LinkedFileRef& defaultLinkedFileRef();

// Where an image's pixels come from.
struct ImageSourceInfo {
    ImageFileSource source;
    // The multi-row pipeline's work-image cache file.
    LinkedFileRef workFile;
    // The file the single-row pipeline reloads the image from.
    LinkedFileRef singleRowFile;
};

class PanoImage : public BaseImage, public singlerow::SingleRowImage {
public:
    using ProgressFunction = std::function<void(double)>;

    // Rows allocated, contents undefined. Raises std::bad_alloc when the rows
    // cannot be allocated.
    PanoImage(int32_t width, int32_t height, uint32_t pixelType);
    // The source's header size and the working pixel type of the source
    // (workingPixelType); pixels allocated but not read: loadFromFile reads them.
    explicit PanoImage(const ImageFileSource& source);
    // Rows and ICC profile copied; a default sourceInfo, then copyAttributes.
    PanoImage(const PanoImage& other);
    // The source converted to `pixelType` with `cms` (convertFrom), its ICC
    // profile copied; a default sourceInfo, then copyAttributes.
    PanoImage(const PanoImage& source, uint32_t pixelType, const InternalCMS& cms);
    PanoImage& operator=(const PanoImage&) = delete;
    // Deletes every linked file recorded with keepFile false.
    ~PanoImage() override;

    // Both linked-file records take the defaults (whatever they named stays
    // on disk) and the single-row state is copied from `other`. The source
    // record and the pixels are not changed.
    virtual void copyAttributes(const PanoImage& other);

    // Working pixel type of an image made from `source`: RGBA 8-bit unless
    // keepHighBitDepth is set; then 16-bit integer sources give 4096, half and
    // float sources give their own type when keepFloat is set (else 4096).
    static uint32_t workingPixelType(const ImageFileSource& source);

    // Reads the pixels of sourceInfo.source through the image plug-in host.
    // False without side effects when the source has no size; a failed read
    // sets the source's status to ImageFileSource::statusPixelsFailed.
    // floatFlagOut (when given) receives 1 for a floating-point image.
    bool loadFromFile(const InternalCMS* cms, ExifData* exif, IccProfileData* profileOut,
                      int32_t* floatFlagOut, bool flag);
    // loadFromFile with this image's own iccProfile as the profile holder:
    // the file's embedded profile (empty when it has none) replaces the old
    // one. Every import reads through here, so an image and its reload
    // always start from the same profile.
    bool loadWithProfile(const InternalCMS* cms, ExifData* exif, int32_t* floatFlagOut);

    // Reads the pixels again from `ref`: a temporary copy (keepFile false)
    // through the built-in readers, or the image's source file (keepFile
    // true) through the plug-in host, then applies ref's orientation.
    // Returns the read's result; false when the record (or the source) has
    // no size, which only makes sure the image has storage at its current size.
    bool reload(const LinkedFileRef& ref, ColorManagement* cm);

    // Mirrors or turns the image in place by quarter turns for an Exif
    // orientation (1..8; 5 to 8 exchange width and height) and records the
    // steps in `steps` when given. False when nothing could be applied.
    bool applyOrientation(int32_t orientation, ImgHistory* steps);

    // ---- Copies. Each returns a new image the caller owns.

    // A copy of size width x height in `pixelType` (0: this image's type),
    // filled by scaleInto, with this image's ICC profile. A null cms means
    // the global converter.
    std::unique_ptr<PanoImage> createScaledCopy(int32_t width, int32_t height,
                                                ProgressFunction progress,
                                                const InternalCMS* cms, uint32_t pixelType);

    // An RGBA 8-bit copy of size width x height, bilinearly sampled; leaves
    // this image's kernel table at the bilinear mode.
    std::unique_ptr<PanoImage> createResampledRgba8(int32_t width, int32_t height);

    // The rectangle [x0, x1] x [y0, y1] (corners inclusive, put in order and
    // cut to the image) in this image's type with its ICC profile; null when
    // the rectangle misses the image.
    std::unique_ptr<PanoImage> createCroppedCopy(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;

    // An RGBA 8-bit copy reduced by block averages of step x step pixels.
    std::unique_ptr<PanoImage> createReducedCopy(int32_t step) const;

    // An RGBA 8-bit copy of (x1 - x0) / step x (y1 - y0) / step block
    // averages of the rectangle, brightened by `offset` (in the units of this
    // image's channels); blocks outside the image stay white and empty.
    std::unique_ptr<PanoImage> createCroppedReducedCopy(int32_t x0, int32_t y0, int32_t x1,
                                                        int32_t y1, int32_t step,
                                                        int32_t offset) const;

    // A grey copy, luminance-weighted or with equal weights; the mean grey
    // value (127 for an image without pixels) goes to meanOut when given. A
    // null cms means the global converter.
    std::unique_ptr<GreyImage> createGrayImage(bool weighted, const InternalCMS* cms,
                                               int32_t* meanOut) const;

    // ---- Whole-image operations.

    // Makes every pixel fully opaque; nothing without storage.
    void setOpaque();

    // Resamples this image into the destination's size and pixel type: area
    // averaging when the destination is smaller in both directions, else
    // cubic interpolation (this image's kernel table keeps that mode). Both
    // report through `progress`. A null cms means the global converter.
    void scaleInto(PanoImage& destination, const InternalCMS* cms, ProgressFunction progress);

    // Area-averaging reduction into the destination; false for a pixel-type
    // pair outside the four RGBA groups or when the scaler refuses.
    bool downscaleInto(PanoImage& destination, const InternalCMS* cms, ProgressFunction progress);

    // Turns the image in place by `angle` radians (positive clockwise as
    // displayed) about its centre. Without crop the image grows to hold the
    // whole turned picture; with crop it is cut to the box between the turned
    // picture's inner corners. Pixels are sampled through this image's kernel
    // table at its own mode for the processor level; pixels the turned
    // picture does not cover are the type's empty pixel. Rows are resampled
    // in order on the calling thread, `progress` (may be empty) receiving the
    // row index over the new height before every fifth row; only the copy
    // back into this image runs on the pool. An angle of exactly 0 changes
    // nothing and reports no progress. False, the image unchanged, for a
    // pixel type without a sampler or an image without storage.
    bool rotateBy(bool crop, double angle, ProgressFunction progress);
    // The resampling half of rotateBy: the turned picture as a new image of
    // this image's type, or null where rotateBy returns false.
    std::unique_ptr<PanoImage> createRotatedCopy(bool crop, double angle, const ProgressFunction& progress);

    ImageHistogram histogram;
    ImageSourceInfo sourceInfo;
};

// The PanoImage instance of the resize-copy: the target takes the source's
// size (setSize) and every row is copied in a parallel loop.
template <>
void tImageScale::resizeCopy<PanoImage>(const PanoImage* source, PanoImage* target);

// Replaces an RGBA 8- or 16-bit image's pixels by a relief image, in place.
// Half and float images are left unchanged.
void embossImage(tbaseImageData& image);

// The average colour of the block of step x step pixels at (x, y), cut to
// the image, as an opaque RGBA 8-bit pixel in `out` (fourth byte 0); white
// and empty (255 four times) when no pixel of the block is covered. Empty
// pixels are left out; `offset` brightens each channel value first, in the
// units of the image's channels. Both dispatch on the image's pixel type:
// RGBA 8-bit, 16-bit (4096, 8192), and half and float (averaged as linear
// values and encoded with the global sRGB converter; the offset then applies
// to the encoded 8-bit result). Other types give white and empty.
void blockAverage8(const tbaseImageData& image, int32_t x, int32_t y, int32_t step, uint8_t* out,
                   int32_t offset);
void blockAverage16(const tbaseImageData& image, int32_t x, int32_t y, int32_t step, uint8_t* out,
                    int32_t offset);

} // namespace vdr
