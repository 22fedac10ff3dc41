#pragma once

// The in-memory images: row storage in one buffer or in blocks of bounded
// size, reached through a table of row pointers; the ICC profile bytes that
// images carry; free-standing row blocks for work buffers; the memory
// callbacks handed to image plug-ins; and the small point list of hotspots.

#include <cstddef>
#include <cstdint>

#include "interpolation/InterpolationKernelTable.h"

namespace vdr {

class InternalCMS;
struct HdrHistogram;

// Largest number of bytes kept in one allocation of row storage, so that
// very large images never need one contiguous region of address space.
inline constexpr uint32_t imageBlockLimit = 32'768'000;

// Blocked rows start at multiples of this many bytes within their block.
inline constexpr uint32_t blockedStrideAlignment = 8;

// Image kinds of tbaseImageProperties::imageKind.
inline constexpr uint32_t imageKindInMemory = 0;
inline constexpr uint32_t imageKindStream = 1;

// How rows of a given size are laid out under a block limit.
struct RowBlockLayout {
    uint32_t stride = 0;      // bytes from one row to the next
    bool blocked = false;     // rows lie in blocks rather than one buffer
    int32_t rowsPerBlock = 0; // rows per block (the last block may hold fewer); 0 when not blocked
    uint32_t blockCount = 0;  // number of blocks; 0 when not blocked
};

// The layout of `height` rows of `width` elements of `elementSize` bytes:
// one buffer with stride width * elementSize while the whole fits in
// `blockLimit` bytes; otherwise blocks of whole rows, the stride rounded up
// to a multiple of 8 and at least one row per block (a row longer than the
// limit gets a block of its own). Raises std::bad_alloc when the stride
// cannot be represented (which no allocation could satisfy anyway).
RowBlockLayout computeRowBlockLayout(uint64_t width, uint64_t height, uint64_t elementSize,
                                     uint32_t blockLimit);

// ICC profile bytes with their length. The bytes are owned, allocated with
// malloc and released with free; copies are deep. Empty: null and 0.
struct IccProfileData {
    uint8_t* bytes = nullptr;
    int32_t length = 0;

    IccProfileData() = default;
    IccProfileData(const IccProfileData& other);
    IccProfileData(IccProfileData&& other) noexcept;
    IccProfileData& operator=(const IccProfileData& other) { return assign(other); }
    IccProfileData& operator=(IccProfileData&& other) noexcept;
    ~IccProfileData() { clear(); }

    // Frees the bytes; empty afterwards.
    void clear();
    // Replaces the content by a copy of `length` bytes at `source`; null or 0
    // leaves the record empty. `source` may point into this record's own bytes.
    // Raises std::bad_alloc when the copy cannot be allocated (the record keeps
    // its old content) or when `length` exceeds what `length` can hold.
    void assign(const void* source, uint32_t sourceLength);
    // Replaces the content by a copy of `other` (empty when `other` has no bytes).
    IccProfileData& assign(const IccProfileData& other);

    bool empty() const { return bytes == nullptr || length <= 0; }
};

// Geometry and pixel type at the start of every image object, in-memory and
// disk-backed alike.
class tbaseImageProperties {
public:
    tbaseImageProperties(int32_t width, int32_t height, uint32_t pixelType, uint32_t imageKind);

    // Exchanges every field with `other`'s: geometry, layout, type and kind.
    virtual void swapProperties(tbaseImageProperties& other);
    virtual ~tbaseImageProperties() = default;

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    uint32_t getPixelType() const { return pixelType; }
    int32_t getChannels() const { return channels; }

    int32_t width = 0;
    int32_t height = 0;
    double centerX = 0.0;
    double centerY = 0.0;
    int32_t minSide = 0;
    double halfDiagonal = 0.0;
    // Radial corrections multiply a pixel's distance from the centre by this
    // to reach a radius of 1.0 in the corners.
    double invHalfDiagonal = 0.0;
    int32_t bytesPerPixel = 0;
    int32_t channels = 0;
    uint32_t pixelType = 0;
    uint32_t imageKind = imageKindInMemory;

protected:
    tbaseImageProperties(const tbaseImageProperties&) = default;
    tbaseImageProperties& operator=(const tbaseImageProperties&) = default;

    // Width, height and the values derived from them (centre, shorter side,
    // half-diagonal and its inverse); bytes per pixel and channels stay.
    void setGeometry(int32_t newWidth, int32_t newHeight);
};

// The in-memory image. Rows lie in one buffer, or, when the image is larger
// than `blockLimit`, in blocks of whole rows; every row is reached through
// `rowTable` in constant time. Freshly allocated rows are not initialised.
//
// Structure-changing operations (setSize, resetGeometry, freeStorage,
// allocateRows, swapData, convertFrom) must not overlap any other use of the
// same image; reading one image from many threads, and writing different rows
// from different threads, is fine.
class tbaseImageData : public tbaseImageProperties, public tImageTransform<tbaseImageData> {
public:
    // Allocates the rows (contents undefined); raises std::bad_alloc when
    // memory runs out. The kernel table is not filled: whoever samples the
    // image sets a mode first.
    tbaseImageData(int32_t width, int32_t height, uint32_t pixelType);
    ~tbaseImageData() override;

    tbaseImageData(const tbaseImageData&) = delete;
    tbaseImageData& operator=(const tbaseImageData&) = delete;

    // swapProperties, then the storage: no pixel moves, both keep valid rows.
    virtual void swapData(tbaseImageData& other);

    // Builds storage for the current width, height and pixel type. Raises
    // std::bad_alloc when memory runs out, after releasing whatever it had
    // obtained: the image then has its geometry and no storage.
    void allocateRows();

    // Releases the rows; the geometry (and the layout fields) stay.
    void freeStorage();

    // Keeps everything when the size is unchanged and the image has storage;
    // otherwise frees, takes the new geometry and allocates. The pixel type stays.
    void setSize(int32_t newWidth, int32_t newHeight);

    // Frees the storage and takes the new geometry without allocating.
    void resetGeometry(int32_t newWidth, int32_t newHeight);

    // Row `row`, which must lie in [0, height), of an image with storage.
    uint8_t* getRow(int32_t row) const { return rowTable[row]; }

    // The same as a plain function, for row callbacks that carry the image
    // as an untyped context.
    static uint8_t* getRowOf(void* image, int32_t row)
    {
        return static_cast<tbaseImageData*>(image)->getRow(row);
    }

    bool hasStorage() const { return blocked ? blocks != nullptr : buffer != nullptr; }

    // Fills this image, in its own pixel type, with the source's pixels,
    // allocating first when this image has no storage. False without raising
    // when either side has no storage, the sizes differ, or the pixel-type
    // pair is one the row converter does not handle. Equal types copy rows;
    // the working types convert as InternalCMS::convertRow does with `cms`.
    bool convertFrom(const tbaseImageData& source, const InternalCMS& cms);

    // Adds the B, G, R of every pixel of [x0, x1) x [y0, y1), cut to the
    // image, to `histogram` (8-bit scaled by 1/255, 16-bit by 1/65535, half
    // and float as linear values; the fourth channel is not looked at). Only
    // RGBA 8-bit, RGBA 16-bit, half and float images add anything. Only reads.
    void addToHdrHistogram(HdrHistogram& histogram, int32_t x0, int32_t y0, int32_t x1,
                           int32_t y1) const;

    // Storage. Owned; see allocateRows and freeStorage.
    uint8_t** rowTable = nullptr;          // `height` row pointers
    uint32_t blockLimit = imageBlockLimit; // never changed after construction
    int32_t rowsPerBlock = 0;
    uint32_t blockCount = 0;
    uint32_t stride = 0;
    bool blocked = false;
    uint8_t** blocks = nullptr; // `blockCount` block pointers when blocked
    uint8_t* buffer = nullptr;  // the single buffer when not blocked
};

// An in-memory image with the ICC profile of the file its pixels came from.
class BaseImage : public tbaseImageData {
public:
    BaseImage(int32_t width, int32_t height, uint32_t pixelType);
    // A deep copy: the source's size and type, its rows copied when it has
    // storage (left undefined otherwise), and its ICC profile.
    BaseImage(const BaseImage& source);
    BaseImage& operator=(const BaseImage&) = delete;
    ~BaseImage() override;

    // `iccProfile` becomes a copy of the other image's.
    virtual void copyIccProfile(const BaseImage& other);

    IccProfileData iccProfile;
};

// A free-standing block of rows with the same block scheme as the images, for
// work buffers that are not images. Create it, then call allocate.
class timageMem {
public:
    timageMem() = default;
    virtual ~timageMem();
    timageMem(const timageMem&) = delete;
    timageMem& operator=(const timageMem&) = delete;

    // Stores the three values and builds the storage (contents undefined);
    // storage held before is released first. Raises std::bad_alloc after
    // releasing whatever it had obtained.
    void allocate(uint32_t newWidth, uint32_t newHeight, uint32_t newElementSize);
    void freeStorage();

    uint8_t* getRow(uint32_t row) const { return rowTable[row]; }
    bool hasStorage() const { return blocked ? blocks != nullptr : buffer != nullptr; }

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t elementSize = 0;
    uint32_t blockLimit = imageBlockLimit;
    bool blocked = false;
    uint8_t** blocks = nullptr;
    uint8_t* buffer = nullptr;
    int32_t rowsPerBlock = 0;
    uint32_t blockCount = 0;
    uint32_t stride = 0;
    uint8_t** rowTable = nullptr;
};

// Memory callbacks of the core-to-GUI table and of every plug-in parameter
// block: plug-ins allocate what they hand to the core with them, and the core
// releases it through the release entry. Callable from any thread.
void* memAllocate(uint32_t size);                  // malloc; null when memory runs out
void* memReallocate(void* pointer, uint32_t size); // frees `pointer`, then malloc: contents are NOT kept
void memRelease(void* pointer);                    // free; null is fine

// A singly linked list of points, one per polygon hotspot. Its owner frees it
// by unlinking and deleting the node at position 1 until the count is 0.
struct NodeList {
    struct Node {
        double x = 0.0;
        double y = 0.0;
        Node* next = nullptr;
    };

    Node* head = nullptr;
    Node* tail = nullptr;
    int32_t count = 0;

    // The node at `position` (1 is head), or null outside 1..count.
    Node* at(int32_t position) const;
    // Appends `node`, whose next must be null; returns true.
    bool append(Node* node);
};

namespace testing {

// Test-only: makes the `failAt`-th row-storage allocation (counting from 1;
// blocks, buffers and row tables of images and work buffers, on the calling
// thread only, while the object lives) fail as if memory had run out, and
// counts what was obtained and released meanwhile, so tests can show that a
// failed allocation leaves nothing behind. failAt 0 fails nothing.
class ScopedStorageAllocationFailure {
public:
    explicit ScopedStorageAllocationFailure(int64_t failAt);
    ~ScopedStorageAllocationFailure();
    ScopedStorageAllocationFailure(const ScopedStorageAllocationFailure&) = delete;
    ScopedStorageAllocationFailure& operator=(const ScopedStorageAllocationFailure&) = delete;

    int64_t attempts() const { return attempts_; }  // allocations asked for
    int64_t obtained() const { return obtained_; }  // allocations that succeeded
    int64_t released() const { return released_; }  // non-null releases

    // Used by the storage allocator: admit() counts an attempt and says
    // whether it may go ahead.
    bool admit() { return ++attempts_ != failAt_; }
    void noteObtained() { ++obtained_; }
    void noteReleased() { ++released_; }

private:
    int64_t failAt_ = 0;
    int64_t attempts_ = 0;
    int64_t obtained_ = 0;
    int64_t released_ = 0;
    ScopedStorageAllocationFailure* previous_ = nullptr;
};

} // namespace testing

} // namespace vdr
