#include "image/BaseImage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "color/HdrHistogram.h"
#include "color/InternalCMS.h"
#include "image/PixelTypes.h"

namespace vdr {

namespace {

thread_local testing::ScopedStorageAllocationFailure* tlsStorageHook = nullptr;

// Every allocation of row storage (blocks, single buffers, row tables, block
// arrays) comes from here and goes back through releaseStorage, so a failed
// allocation can be shown to leave nothing behind.
void* obtainStorage(uint64_t bytes)
{
    testing::ScopedStorageAllocationFailure* hook = tlsStorageHook;
    if (hook && !hook->admit())
        return nullptr;
    if (bytes > std::numeric_limits<size_t>::max())
        return nullptr;
    // A zero-sized request still yields a distinct pointer, so "has storage"
    // stays true for empty images.
    void* p = std::malloc(bytes ? static_cast<size_t>(bytes) : 1);
    if (p && hook)
        hook->noteObtained();
    return p;
}

void releaseStorage(void* p)
{
    if (!p)
        return;
    if (testing::ScopedStorageAllocationFailure* hook = tlsStorageHook)
        hook->noteReleased();
    std::free(p);
}

// The fields of the block scheme that tbaseImageData and timageMem share,
// by reference, so one routine builds and frees both.
struct StorageRefs {
    uint8_t**& rowTable;
    uint8_t**& blocks;
    uint8_t*& buffer;
    bool& blocked;
    int32_t& rowsPerBlock;
    uint32_t& blockCount;
    uint32_t& stride;
};

template <class Storage>
StorageRefs storageOf(Storage& s)
{
    return StorageRefs{s.rowTable, s.blocks, s.buffer, s.blocked, s.rowsPerBlock, s.blockCount, s.stride};
}

void freeRows(StorageRefs s)
{
    if (s.blocked) {
        if (s.blocks) {
            for (uint32_t j = 0; j < s.blockCount; ++j)
                releaseStorage(s.blocks[j]);
            releaseStorage(s.blocks);
        }
    } else {
        releaseStorage(s.buffer);
    }
    releaseStorage(s.rowTable);
    s.blocks = nullptr;
    s.buffer = nullptr;
    s.rowTable = nullptr;
}

// Lays out and allocates `height` rows of `rowElements` elements of
// `elementSize` bytes. On any failure everything obtained is released before
// std::bad_alloc leaves; the layout fields keep the values just computed.
void buildRows(StorageRefs s, uint64_t rowElements, uint64_t height, uint64_t elementSize,
               uint32_t blockLimit)
{
    const RowBlockLayout layout = computeRowBlockLayout(rowElements, height, elementSize, blockLimit);
    s.stride = layout.stride;
    s.blocked = layout.blocked;
    s.rowsPerBlock = layout.rowsPerBlock;
    s.blockCount = layout.blockCount;

    if (layout.blocked) {
        auto* blocks = static_cast<uint8_t**>(obtainStorage(uint64_t(layout.blockCount) * sizeof(uint8_t*)));
        if (!blocks)
            throw std::bad_alloc();
        bool failed = false;
        uint64_t rowsLeft = height;
        for (uint32_t j = 0; j < layout.blockCount; ++j) {
            const uint64_t rows = std::min<uint64_t>(uint64_t(layout.rowsPerBlock), rowsLeft);
            rowsLeft -= rows;
            // Every block is attempted, so one failure frees the whole set below.
            blocks[j] = static_cast<uint8_t*>(obtainStorage(rows * layout.stride));
            failed = failed || !blocks[j];
        }
        s.blocks = blocks;
        if (failed) {
            freeRows(s);
            throw std::bad_alloc();
        }
    } else {
        s.buffer = static_cast<uint8_t*>(obtainStorage(uint64_t(layout.stride) * height));
        if (!s.buffer)
            throw std::bad_alloc();
    }

    s.rowTable = static_cast<uint8_t**>(obtainStorage(height * sizeof(uint8_t*)));
    if (!s.rowTable) {
        freeRows(s);
        throw std::bad_alloc();
    }
    if (layout.blocked) {
        uint64_t i = 0;
        for (uint32_t j = 0; j < layout.blockCount; ++j)
            for (uint64_t r = 0; r < uint64_t(layout.rowsPerBlock) && i < height; ++r, ++i)
                s.rowTable[i] = s.blocks[j] + r * layout.stride;
    } else {
        for (uint64_t i = 0; i < height; ++i)
            s.rowTable[i] = s.buffer + i * layout.stride;
    }
}

// Whether InternalCMS::convertRow has an entry for the pair; other pairs
// (grey types, the other codes of equal layout) are not converted.
bool rowConverterHandles(uint32_t sourceType, uint32_t destinationType)
{
    auto isWorking = [](uint32_t t) {
        return t == kPixelRgba8 || t == kPixelRgba16 || t == kPixelRgba15 || t == kPixelRgbaHalf ||
               t == kPixelRgbaFloat;
    };
    return isWorking(sourceType) && (isWorking(destinationType) || destinationType == kPixelRgb8);
}

} // namespace

RowBlockLayout computeRowBlockLayout(uint64_t width, uint64_t height, uint64_t elementSize,
                                     uint32_t blockLimit)
{
    // The stride is 32-bit and may still be rounded up to the next multiple
    // of 8; anything that cannot be laid out could never be allocated either.
    constexpr uint64_t maxStride = uint64_t(UINT32_MAX) - (blockedStrideAlignment - 1);
    if (elementSize != 0 && width > maxStride / elementSize)
        throw std::bad_alloc();
    if (height > uint64_t(UINT32_MAX))
        throw std::bad_alloc();

    RowBlockLayout layout;
    const uint64_t rowBytes = width * elementSize;
    layout.stride = uint32_t(rowBytes);
    if (rowBytes * height <= blockLimit)
        return layout;

    layout.blocked = true;
    layout.stride = uint32_t((rowBytes + blockedStrideAlignment - 1) & ~uint64_t(blockedStrideAlignment - 1));
    const uint64_t perBlock = std::max<uint64_t>(blockLimit / layout.stride, 1);
    layout.rowsPerBlock = int32_t(std::min<uint64_t>(perBlock, INT32_MAX));
    layout.blockCount = uint32_t((height + uint64_t(layout.rowsPerBlock) - 1) / uint64_t(layout.rowsPerBlock));
    return layout;
}

// ---------------------------------------------------------------------------
// IccProfileData

IccProfileData::IccProfileData(const IccProfileData& other)
{
    if (other.bytes && other.length > 0)
        assign(other.bytes, uint32_t(other.length));
}

IccProfileData::IccProfileData(IccProfileData&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)), length(std::exchange(other.length, 0))
{
}

IccProfileData& IccProfileData::operator=(IccProfileData&& other) noexcept
{
    if (this != &other) {
        clear();
        bytes = std::exchange(other.bytes, nullptr);
        length = std::exchange(other.length, 0);
    }
    return *this;
}

void IccProfileData::clear()
{
    std::free(bytes);
    bytes = nullptr;
    length = 0;
}

void IccProfileData::assign(const void* source, uint32_t sourceLength)
{
    if (!source || sourceLength == 0) {
        clear();
        return;
    }
    if (sourceLength > uint32_t(INT32_MAX))
        throw std::bad_alloc();
    // Copy before freeing: the source may be this record's own bytes.
    auto* copy = static_cast<uint8_t*>(std::malloc(sourceLength));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, source, sourceLength);
    std::free(bytes);
    bytes = copy;
    length = int32_t(sourceLength);
}

IccProfileData& IccProfileData::assign(const IccProfileData& other)
{
    if (this == &other)
        return *this;
    if (other.length > 0 && other.bytes)
        assign(other.bytes, uint32_t(other.length));
    else
        clear();
    return *this;
}

// ---------------------------------------------------------------------------
// tbaseImageProperties

tbaseImageProperties::tbaseImageProperties(int32_t width_, int32_t height_, uint32_t pixelType_,
                                           uint32_t imageKind_)
    : pixelType(pixelType_), imageKind(imageKind_)
{
    setGeometry(width_, height_);
    pixelTypeLayout(int32_t(pixelType), bytesPerPixel, channels);
}

void tbaseImageProperties::setGeometry(int32_t newWidth, int32_t newHeight)
{
    width = newWidth;
    height = newHeight;
    centerX = double(width) * 0.5;
    centerY = double(height) * 0.5;
    minSide = height < width ? height : width;
    const double w = double(width);
    const double h = double(height);
    halfDiagonal = 0.5 * std::sqrt(w * w + h * h);
    invHalfDiagonal = 1.0 / halfDiagonal;
}

void tbaseImageProperties::swapProperties(tbaseImageProperties& other)
{
    std::swap(width, other.width);
    std::swap(height, other.height);
    std::swap(centerX, other.centerX);
    std::swap(centerY, other.centerY);
    std::swap(minSide, other.minSide);
    std::swap(halfDiagonal, other.halfDiagonal);
    std::swap(invHalfDiagonal, other.invHalfDiagonal);
    std::swap(bytesPerPixel, other.bytesPerPixel);
    std::swap(channels, other.channels);
    std::swap(pixelType, other.pixelType);
    std::swap(imageKind, other.imageKind);
}

// ---------------------------------------------------------------------------
// tbaseImageData

tbaseImageData::tbaseImageData(int32_t width_, int32_t height_, uint32_t pixelType_)
    : tbaseImageProperties(width_, height_, pixelType_, imageKindInMemory)
{
    allocateRows();
}

tbaseImageData::~tbaseImageData()
{
    freeStorage();
}

void tbaseImageData::allocateRows()
{
    // Storage held before would otherwise be lost.
    freeStorage();
    pixelTypeLayout(int32_t(pixelType), bytesPerPixel, channels);
    if (width < 0 || height < 0)
        throw std::bad_alloc();
    buildRows(storageOf(*this), uint64_t(width), uint64_t(height), uint64_t(bytesPerPixel),
              blockLimit);
}

void tbaseImageData::freeStorage()
{
    freeRows(storageOf(*this));
}

void tbaseImageData::setSize(int32_t newWidth, int32_t newHeight)
{
    if (newWidth == width && newHeight == height && hasStorage())
        return;
    freeStorage();
    setGeometry(newWidth, newHeight);
    allocateRows();
}

void tbaseImageData::resetGeometry(int32_t newWidth, int32_t newHeight)
{
    freeStorage();
    setGeometry(newWidth, newHeight);
}

void tbaseImageData::swapData(tbaseImageData& other)
{
    if (this == &other)
        return;
    swapProperties(other);
    std::swap(blockLimit, other.blockLimit);
    std::swap(blocked, other.blocked);
    std::swap(blocks, other.blocks);
    std::swap(buffer, other.buffer);
    std::swap(rowsPerBlock, other.rowsPerBlock);
    std::swap(blockCount, other.blockCount);
    std::swap(stride, other.stride);
    std::swap(rowTable, other.rowTable);
}

bool tbaseImageData::convertFrom(const tbaseImageData& source, const InternalCMS& cms)
{
    if (!hasStorage())
        setSize(width, height);
    if (!hasStorage() || !source.hasStorage() || source.width != width || source.height != height)
        return false;
    if (&source == this)
        return true;

    if (source.pixelType == pixelType) {
        const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(getRow(y), source.getRow(y), rowBytes);
        return true;
    }
    if (!rowConverterHandles(source.pixelType, pixelType))
        return false;
    for (int32_t y = 0; y < height; ++y)
        InternalCMS::convertRow(&cms, source.getRow(y), int32_t(source.pixelType), getRow(y),
                                int32_t(pixelType), 0, width, false);
    return true;
}

void tbaseImageData::addToHdrHistogram(HdrHistogram& histogram, int32_t x0, int32_t y0, int32_t x1,
                                       int32_t y1) const
{
    const uint32_t type = pixelType;
    if (type != kPixelRgba8 && type != kPixelRgba16 && type != kPixelRgbaHalf && type != kPixelRgbaFloat)
        return;
    if (!hasStorage())
        return;
    const int32_t yBegin = std::max(y0, 0);
    const int32_t yEnd = std::min(y1, height);
    const int32_t xBegin = std::max(x0, 0);
    const int32_t xEnd = std::min(x1, width);
    constexpr float scale8 = 1.0f / 255.0f;
    constexpr float scale16 = 1.0f / 65535.0f;
    for (int32_t y = yBegin; y < yEnd; ++y) {
        const uint8_t* row = getRow(y);
        for (int32_t x = xBegin; x < xEnd; ++x) {
            // Rows of every type start at multiples of their component size,
            // so the typed reads below are aligned.
            switch (type) {
            case kPixelRgba8: {
                const uint8_t* p = row + size_t(x) * 4;
                histogram.add(float(p[0]) * scale8, float(p[1]) * scale8, float(p[2]) * scale8);
                break;
            }
            case kPixelRgba16: {
                const auto* p = reinterpret_cast<const uint16_t*>(row) + size_t(x) * 4;
                histogram.add(float(p[0]) * scale16, float(p[1]) * scale16, float(p[2]) * scale16);
                break;
            }
            case kPixelRgbaHalf: {
                const auto* p = reinterpret_cast<const half*>(row) + size_t(x) * 4;
                histogram.add(halfToFloat(p[0]), halfToFloat(p[1]), halfToFloat(p[2]));
                break;
            }
            default: {
                const auto* p = reinterpret_cast<const float*>(row) + size_t(x) * 4;
                histogram.add(p[0], p[1], p[2]);
                break;
            }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// BaseImage

BaseImage::BaseImage(int32_t width_, int32_t height_, uint32_t pixelType_)
    : tbaseImageData(width_, height_, pixelType_)
{
}

BaseImage::BaseImage(const BaseImage& source)
    : tbaseImageData(source.width, source.height, source.pixelType)
{
    if (source.hasStorage()) {
        const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(getRow(y), source.getRow(y), rowBytes);
    }
    if (source.iccProfile.length > 0 && source.iccProfile.bytes)
        iccProfile.assign(source.iccProfile);
}

BaseImage::~BaseImage()
{
    freeStorage();
    iccProfile.clear();
}

void BaseImage::copyIccProfile(const BaseImage& other)
{
    iccProfile.assign(other.iccProfile);
}

// ---------------------------------------------------------------------------
// timageMem

timageMem::~timageMem()
{
    freeStorage();
}

void timageMem::allocate(uint32_t newWidth, uint32_t newHeight, uint32_t newElementSize)
{
    freeStorage();
    width = newWidth;
    height = newHeight;
    elementSize = newElementSize;
    buildRows(storageOf(*this), width, height, elementSize, blockLimit);
}

void timageMem::freeStorage()
{
    freeRows(storageOf(*this));
}

// ---------------------------------------------------------------------------
// Memory callbacks

void* memAllocate(uint32_t size)
{
    return std::malloc(size);
}

void* memReallocate(void* pointer, uint32_t size)
{
    // Plug-ins never rely on the old contents; freeing first keeps the peak low.
    std::free(pointer);
    return std::malloc(size);
}

void memRelease(void* pointer)
{
    std::free(pointer);
}

// ---------------------------------------------------------------------------
// NodeList

NodeList::Node* NodeList::at(int32_t position) const
{
    if (position < 1 || position > count)
        return nullptr;
    Node* node = head;
    for (int32_t i = 1; i < position && node; ++i)
        node = node->next;
    return node;
}

bool NodeList::append(Node* node)
{
    ++count;
    if (!head)
        head = node;
    else
        tail->next = node;
    tail = node;
    return true;
}

// ---------------------------------------------------------------------------

namespace testing {

ScopedStorageAllocationFailure::ScopedStorageAllocationFailure(int64_t failAt)
    : failAt_(failAt), previous_(tlsStorageHook)
{
    tlsStorageHook = this;
}

ScopedStorageAllocationFailure::~ScopedStorageAllocationFailure()
{
    tlsStorageHook = previous_;
}

} // namespace testing

} // namespace vdr
