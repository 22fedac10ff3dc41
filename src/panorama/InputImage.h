#pragma once

// One source photograph of a panorama: its pixels at three sizes, its
// keypoints, mask, camera geometry, edit history and file metadata, and the
// list type that shares input images by an atomic reference count.
//
// Reference protocol: a list takes a reference when an image enters it and
// releases it when the image leaves; the holder whose release brings the
// count to 0 deletes the image. A fresh image has count 0 and belongs to
// nobody until a list takes it. List vectors are not locked here: the
// panorama guards its own list, temporary lists belong to one thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/ImgHistory.h"
#include "image/PanoImage.h"
#include "io/ImageMetadata.h"
#include "matching/Keypoint.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputMask.h"

namespace vdr {

struct AngleRange;
struct AngularExtent;
class GridAlign;
struct ImagePair;
class InternalCMS;
struct RawLoadOptions;

// Values of InputImage::loadStatus besides the image loader's own states.
inline constexpr int32_t inputLoadOk = 0;
inline constexpr int32_t inputLoadNoImage = 2;
inline constexpr int32_t inputLoadHeaderFailed = 3;

class InputImage {
public:
    // An image with nothing loaded (every field at its default).
    InputImage();
    // Loads the file: probes its header, creates the image and reads the pixels.
    InputImage(const std::wstring& path, const RawLoadOptions* rawSettings, bool keepFloat, int32_t loadMode,
               const InternalCMS* cms);
    // Loads a file whose header was read before into `source`: the load is
    // admitted by that header against the memory free now, and the file is
    // read for its pixels alone.
    InputImage(const ImageFileSource& source, const InternalCMS* cms);
    // Wraps an image already in memory and takes ownership of it.
    explicit InputImage(std::unique_ptr<PanoImage> image);
    // Deep copy; the history starts empty, `selected` is false and the count 0.
    InputImage(const InputImage& other);
    InputImage& operator=(const InputImage&) = delete;
    // Only the last reference holder may run it (see releaseReference).
    ~InputImage();

    // Replaces workImage by a copy of image scaled by `scale` (RGBA half for
    // floating-point sources, else RGBA 8-bit) and rebuilds the thumbnail.
    // False when there is no image or the copy could not be made.
    bool makeWorkImage(double scale, const InternalCMS* cms);
    // Replaces the distortion by a new one for the size of `image` (1 by 1
    // without one). shifts: shiftX, shiftY, shiftXWide, shiftYWide.
    void setDistortion(double a, double b, double c, double d, const double shifts[4], int32_t lensKind,
                       bool oldModel);
    void copyDistortionFrom(const InputImage* other);
    // True when the two images show the same view: nearly the same view
    // direction and size, or the same grid cell (index and otherIndex are
    // the images' positions in the grid's image order).
    bool sameStackAs(const InputImage& other, const GridAlign* grid, int32_t index, int32_t otherIndex) const;

    // The yaw and tilt range (degrees) the image version of `level` covers
    // (2 the full image, 1 the work image, else the thumbnail); probe's tilt
    // bounds set the range of the yaw-0 meridian test. True when the image
    // reaches across yaw 0 or contains a pole; false with the outputs
    // untouched when that version is not loaded.
    bool angularExtent(int32_t level, double& yawMin, double& yawMax, double& tiltMin, double& tiltMax,
                       const AngularExtent& probe) const;
    // Whether the full images overlap; tolerance in degrees. overlapFraction
    // = 1 - (angle between the centre directions) / (the larger diagonal
    // angle), negative for images far apart.
    bool overlaps(const InputImage& other, double tolerance, double& overlapFraction) const;
    // Whether the full image overlaps any image of the list (false for none).
    bool overlapsAny(const std::vector<InputImage*>& images, double tolerance) const;
    // The yaw and pitch (degrees) that carry the point `from` of the image
    // version of `level` (image frame, turned in place) onto the direction
    // `to`. The geometry's yaw and pitch are changed for a moment and
    // restored, so the image must not be rendered meanwhile. Without that
    // version the current yaw and pitch are returned.
    void dragRotationAngles(int32_t level, std::array<double, 4>& from, const double* to, double& yaw,
                            double& pitch);

    // For an input image that is itself a panorama (kind 2 or 4) covering
    // `range` (degrees): renders the work image again through a view of the
    // kind whose strip sits at the range's horizon, at the work image's size
    // and pixel type, and replaces the work image's pixels by the result.
    // False when there is no work image.
    bool createProjectionWrap360(const AngleRange& range, uint32_t kind);

    void addReference() { refCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; deletes the image when it was the last one.
    // Returns true when this call deleted it.
    static bool releaseReference(InputImage* image);

    std::unique_ptr<PanoImage> image;
    std::unique_ptr<PanoImage> workImage;
    // RGBA 8-bit, longer side at most 128 pixels.
    std::unique_ptr<PanoImage> thumbnail;
    // In pixels of the full-resolution image.
    KeypointList keypoints;
    uint32_t optimizeFlags = optimizeYaw | optimizePitch | optimizeRoll;
    // Only bit 0 is read (the image manager shows it).
    uint32_t extraFlags = 1;
    // Position of the image's focal prior in the bundle adjustment.
    int32_t lensGroup = 0;
    int32_t spareInt2 = 0;
    bool spareFlag1 = false;
    bool spareFlag2 = false;
    InputMask mask;
    CameraGeometry geometry;
    ImgHistory history;
    int32_t loadStatus = inputLoadOk;
    // The reader's reason when the file did not load; empty when it gave none.
    std::wstring loadFailure;
    ImageMetadata metadata;
    // Stack or bracket the image belongs to (-1 none) and its place there.
    int32_t stackIndex = -1;
    int32_t stackMember = 0;
    // The bracket of the Exif exposure series the image was shot in, -1
    // when the set is no such series. Unlike stackIndex it stays when the
    // stacks are grouped by geometry: two brackets are as a rule shot at two
    // camera places, so a match between them that claims one view needs
    // more than a patch of points.
    int32_t exifBracket = -1;
    // Place in capture order, -1 when unknown.
    int32_t captureOrder = -1;
    bool selected = false;
    std::atomic<int32_t> refCount{0};

private:
    // The image of the source's size, its pixels read through the source.
    void loadPixels(const ImageFileSource& source, const InternalCMS* cms);
};

// A null image gives null; both sides at most 128 keep their size, else the
// longer side becomes 128; RGBA 8-bit.
std::unique_ptr<PanoImage> createThumbnail(const PanoImage* image, const InternalCMS* cms);
// The file the image was read from (its work image's record first); empty
// for an image made in memory.
const std::wstring& sourcePath(const InputImage& image);
// The thumbnail size for an image of w by h.
void thumbnailSize(int32_t w, int32_t h, int32_t& outWidth, int32_t& outHeight);

// An ordered list of input images, each holding one reference.
class InputImages : public std::vector<InputImage*> {
public:
    InputImages() = default;
    // A copy takes its own references.
    InputImages(const InputImages& other);
    InputImages& operator=(const InputImages& other);
    // Releases every reference it holds.
    ~InputImages();

    void append(InputImage* image);
    // Inserts at min(index, size) (a negative index compares as unsigned, so it appends).
    bool insert(InputImage* image, int32_t index);
    // Removes the entry at `index` and releases its reference.
    void removeAt(size_t index);
    // Removes the images one by one from the end, releasing each reference.
    void clear();
    int32_t indexOf(const InputImage* image) const;
    // The Exif record that speaks for the camera: the first image's that
    // names a focal length, else the first image's (null without one). An
    // image that names none (a scan, a rendering, a picture of another
    // kind) says nothing of the lens, wherever it stands in the list.
    ExifData* cameraExif() const;
    // Appends {i, j} (i < j) for every pair whose work images' probe points
    // (corners, edge midpoints, centre) map into each other.
    void findOverlappingPairs(std::vector<ImagePair>& pairs) const;

    // Exposure brackets from the Exif exposure values and capture times:
    // true when the whole set is a regular bracket series; numbers every
    // image by bracket and position (capture order). Outputs start as 0, 1.
    bool detectBrackets(int32_t& bracketCount, int32_t& exposuresPerBracket);
    // Groups the images of `list` that show the same view into stacks (this
    // is the panorama's list, whose images are all reset first).
    bool buildStacks(const InputImages& list, const GridAlign* grid, int32_t& stackCount, int32_t& maxStackSize,
                     bool keepAll);
    // Drops stacks without an exposure spread and renumbers the rest, members
    // in ascending exposure.
    void refineStacks(const InputImages& list, int32_t& stackCount);
    // Lists of indices into `list`, one per stack, then one per image in no
    // stack; false when no stack is found.
    bool stackLists(const InputImages& list, const GridAlign* grid, int32_t& stackCount,
                    std::vector<std::vector<int32_t>>& lists, int32_t& maxListSize);
};

} // namespace vdr
