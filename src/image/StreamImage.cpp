#include "image/StreamImage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "image/PixelTypes.h"
#include "platform/FileSystem.h"
#include "platform/PageMemory.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

namespace {

std::atomic<uint32_t> blockLimitOverride{0};

// Blocks from this size on come from the system's pages, which go back the
// moment the block is released; smaller ones from the general allocator.
constexpr size_t kPageBlockBytes = size_t(1) << 20;

uint8_t* allocateBlock(size_t bytes)
{
    if (bytes >= kPageBlockBytes)
        return vdr::platform::allocatePages(bytes);
    return new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1];
}

void releaseBlock(uint8_t* memory, size_t bytes)
{
    if (bytes >= kPageBlockBytes)
        vdr::platform::releasePages(memory, bytes);
    else
        delete[] memory;
}

// Keeps the changes of slot 0's counters by threads that no pool started
// (plug-in threads) apart.
std::mutex callbackLock;

// How fresh blocks of a pixel type start: nothing, all zero bytes, or one
// pixel value of `storeBytes` bytes stored into every pixel.
struct FillValue {
    enum Kind { None, Zero, Store } kind = None;
    int storeBytes = 0;
    uint64_t value = 0;
};

FillValue fillValueFor(uint32_t pixelType, int32_t background)
{
    // Channel values in memory order B, G, R, fourth, packed little-endian.
    static constexpr uint32_t rgba8[4] = {0x00000000u, 0x00FFFFFFu, 0xFF000000u, 0xFFFFFFFFu};
    static constexpr uint64_t rgba16[4] = {0, 0x0000FFFFFFFFFFFFull, 0xFFFF000000000000ull, ~0ull};
    static constexpr uint64_t rgba15[4] = {0, 0x00007FFF7FFF7FFFull, 0xFFFF000000000000ull,
                                           0xFFFF7FFF7FFF7FFFull};
    static constexpr uint64_t half4[4] = {0x3C00000000000000ull, 0x3C003C003C003C00ull, 0,
                                          0x00003C003C003C00ull};
    // A code outside 0..3 is no background at all: such blocks start zeroed
    // rather than with an arbitrary value.
    if (background < 0 || background > 3)
        return {FillValue::Zero, 0, 0};
    const auto b = static_cast<size_t>(background);
    switch (pixelType) {
    case vdr::kPixelRgba8:
        return {FillValue::Store, 4, rgba8[b]};
    case vdr::kPixelGray8:
        return {FillValue::Store, 1, (background & 1) ? 0xFFu : 0u};
    case vdr::kPixelRgba16:
        return {FillValue::Store, 8, rgba16[b]};
    case vdr::kPixelRgba15:
        return {FillValue::Store, 8, rgba15[b]};
    case vdr::kPixelRgbaHalf:
        if (background == 2)
            return {FillValue::Zero, 0, 0};
        return {FillValue::Store, 8, half4[b]};
    case vdr::kPixelGrayHalf:
        if (background == 0)
            return {FillValue::Zero, 0, 0};
        return {FillValue::Store, 2, (background & 1) ? 0x3C00u : 0u};
    case vdr::kPixelRgbaFloat:
    case vdr::kPixelGrayFloat:
        return {FillValue::Zero, 0, 0};
    default:
        return {};
    }
}

template <class T>
void storeRow(uint8_t* row, int32_t width, T value)
{
    for (int32_t x = 0; x < width; ++x)
        std::memcpy(row + static_cast<size_t>(x) * sizeof(T), &value, sizeof(T));
}

template <class T>
void fillRowsOnStreamPool(uint8_t* memory, int32_t rows, uint32_t stride, int32_t width, T value, int maxTasks)
{
    vdr::streamPool.loop(
        0, rows,
        [=](int i) { storeRow<T>(memory + static_cast<size_t>(i) * stride, width, value); },
        vdr::LoopChunked, {}, maxTasks, 0, 0);
}

} // namespace

// ---- Construction -------------------------------------------------------------

StreamImage::StreamImage(int32_t width, int32_t height, uint32_t pixelType, bool fillNew, int32_t backgroundCode)
    : vdr::tbaseImageProperties(width, height, pixelType, vdr::imageKindStream)
    , background(backgroundCode)
    , fillNewBlocks(fillNew)
{
    layoutBlocks();
    swapElementSize = vdr::swapElementSize(bytesPerPixel);
    // Raises before initialisation; the members built so far clean up.
    vdr::registerStreamImage(this);
}

StreamImage::StreamImage(const StreamImage& source)
    : StreamImage(source.width, source.height, source.pixelType, source.fillNewBlocks, source.background)
{
    copyFrom(&source);
}

StreamImage::~StreamImage()
{
    releaseStorage();
}

void StreamImage::layoutBlocks()
{
    const int64_t w = std::max<int32_t>(width, 0);
    const int64_t h = std::max<int32_t>(height, 0);
    const int64_t rowBytes = w * bytesPerPixel;
    const int64_t align = (bytesPerPixel == 6 || bytesPerPixel == 12) ? 12 : bytesPerPixel == 20 ? 32 : 16;
    const int64_t wideStride = (rowBytes + align - 1) / align * align;
    // A block, and the slot of its coded record, must stay addressable with
    // the record's 32-bit length.
    if (vdr::swapCodedBound(wideStride) + 4 > std::numeric_limits<int32_t>::max())
        throw std::bad_alloc();
    const uint32_t overrideLimit = blockLimitOverride.load(std::memory_order_relaxed);
    const int64_t limit = overrideLimit ? overrideLimit : kStreamBlockByteLimit;
    int64_t perBlock = wideStride > 0 ? limit / wideStride : std::max<int64_t>(h, 1);
    if (perBlock == 0)
        perBlock = 1;
    const int64_t count = h == 0 ? 0 : (h + perBlock - 1) / perBlock;

    const int32_t slots = std::max<int32_t>(vdr::nextWorkerSlot.load(), 1);
    auto newRowPointers = std::make_unique<std::atomic<uint8_t*>[]>(static_cast<size_t>(h));
    auto newRowBlocks = std::make_unique<int32_t[]>(static_cast<size_t>(h));
    auto newCounts = std::make_unique<BlockReferenceCounter[]>(static_cast<size_t>(slots * count));
    auto newBlocks = std::make_unique<BlockRecord[]>(static_cast<size_t>(count));
    for (int64_t r = 0; r < h; ++r) {
        newRowPointers[static_cast<size_t>(r)].store(nullptr, std::memory_order_relaxed);
        newRowBlocks[static_cast<size_t>(r)] = static_cast<int32_t>(r / perBlock);
    }
    for (int64_t i = 0; i < count; ++i)
        newBlocks[static_cast<size_t>(i)].byteSize =
            static_cast<int32_t>(std::min(perBlock, h - i * perBlock) * wideStride);

    rowPointers = std::move(newRowPointers);
    rowBlocks = std::move(newRowBlocks);
    refCounts = std::move(newCounts);
    blocks = std::move(newBlocks);
    stride = static_cast<uint32_t>(wideStride);
    rowsPerBlock = static_cast<int32_t>(std::min<int64_t>(perBlock, std::numeric_limits<int32_t>::max()));
    blockCount = static_cast<uint32_t>(count);
    slotCount = static_cast<uint32_t>(slots);
    clockCursor = 0;
    residentCount.store(0, std::memory_order_relaxed);
    groupFileNames.assign(static_cast<size_t>((count + kBlocksPerSwapGroup - 1) / kBlocksPerSwapGroup),
                          std::wstring());
}

void StreamImage::releaseStorage()
{
    // Out of the registry first: no eviction can reach the blocks afterwards.
    // One that took a block before may still be writing it back.
    vdr::unregisterStreamImage(this);
    for (uint32_t b = 0; b < blockCount; ++b) {
        std::unique_lock<std::mutex> lock(unloadLock);
        waitForWriteBack(lock, b);
        freeBlockMemory(b);
    }
    residentCount.store(0, std::memory_order_relaxed);
    rowPointers.reset();
    rowBlocks.reset();
    refCounts.reset();
    blocks.reset();
    blockCount = 0;
    std::vector<std::wstring> names;
    {
        std::lock_guard<std::mutex> lock(vdr::detail::swapFileMutex());
        names.swap(groupFileNames);
    }
    vdr::platform::FileSystem& fs = vdr::platform::fileSystem();
    for (const std::wstring& name : names)
        if (!name.empty())
            fs.remove(name);
}

// ---- Row access -------------------------------------------------------------------

uint8_t* StreamImage::lockRowSlow(int32_t row, bool readOnly, uint32_t slot)
{
    const auto b = static_cast<uint32_t>(rowBlocks[row]);
    BlockRecord& block = blocks[b];
    try {
        std::unique_lock<std::mutex> lock(rowLock);
        if (!block.used.load(std::memory_order_relaxed))
            block.used.store(true, std::memory_order_relaxed);
        uint8_t* p = rowPointers[row].load(std::memory_order_seq_cst);
        // One thread makes a block resident; locks of the same block wait for
        // it, while blocks of other rows are made resident meanwhile.
        while (p == nullptr && block.loading) {
            blockLoaded.wait(lock);
            p = rowPointers[row].load(std::memory_order_seq_cst);
        }
        if (p == nullptr) {
            block.loading = true;
            lock.unlock();
            try {
                p = loadBlock(row);
            } catch (...) {
                lock.lock();
                block.loading = false;
                blockLoaded.notify_all();
                throw;
            }
            lock.lock();
            block.loading = false;
            blockLoaded.notify_all();
        }
        if (!readOnly && !block.dirty.load(std::memory_order_relaxed))
            block.dirty.store(true, std::memory_order_relaxed);
        return p;
    } catch (...) {
        // The caller gets no row, so it will not unlock: drop the pin here.
        releaseReference(b, slot);
        throw;
    }
}

uint8_t* StreamImage::lockRowForCurrentWorker(StreamImage* image, int32_t row, bool readOnly)
{
    return image->lockRow(row, readOnly, vdr::ThreadPool::currentWorkerSlot());
}

uint8_t* StreamImage::lockRowSerialized(StreamImage* image, int32_t row, bool readOnly)
{
    std::lock_guard<std::mutex> lock(callbackLock);
    return image->lockRow(row, readOnly, 0);
}

void StreamImage::unlockRowSerialized(StreamImage* image, int32_t row)
{
    std::lock_guard<std::mutex> lock(callbackLock);
    // Counted in slot 0, where the serialised lock counted it.
    image->releaseReference(static_cast<uint32_t>(image->rowBlocks[row]), 0);
}

uint8_t StreamImage::readByte(int64_t position)
{
    const auto row = static_cast<int32_t>(position >> 32);
    const auto offset = static_cast<int32_t>(static_cast<uint32_t>(position));
    const uint8_t* p = lockRow(row, true, vdr::ThreadPool::currentWorkerSlot());
    const uint8_t value = p[offset];
    unlockRow(row);
    return value;
}

void StreamImage::writeByte(int64_t position, uint8_t value)
{
    const auto row = static_cast<int32_t>(position >> 32);
    const auto offset = static_cast<int32_t>(static_cast<uint32_t>(position));
    uint8_t* p = lockRow(row, false, vdr::ThreadPool::currentWorkerSlot());
    p[offset] = value;
    unlockRow(row);
}

int32_t StreamImage::sumReferences(uint32_t block) const
{
    int32_t sum = 0;
    for (uint32_t s = 0; s < slotCount; ++s)
        sum += counter(s, block).load(std::memory_order_seq_cst);
    return sum;
}

int32_t StreamImage::blockReferenceCount(uint32_t block) const
{
    return sumReferences(block);
}

int32_t StreamImage::rowsInBlock(uint32_t block) const
{
    return stride > 0 ? blocks[block].byteSize / static_cast<int32_t>(stride)
                      : std::min(rowsPerBlock, height - firstRowOfBlock(block));
}

void StreamImage::setRowPointers(uint32_t block, uint8_t* memory, std::memory_order order)
{
    const int32_t first = firstRowOfBlock(block);
    const int32_t rows = rowsInBlock(block);
    for (int32_t k = 0; k < rows; ++k)
        rowPointers[first + k].store(memory ? memory + static_cast<size_t>(k) * stride : nullptr, order);
}

// ---- Blocks -----------------------------------------------------------------------

uint8_t* StreamImage::loadBlock(int32_t row)
{
    const auto b = static_cast<uint32_t>(rowBlocks[row]);
    BlockRecord& block = blocks[b];
    const size_t rowOffset = static_cast<size_t>(row - firstRowOfBlock(b)) * stride;
    const auto size = static_cast<size_t>(block.byteSize);
    uint8_t* memory = nullptr;
    {
        std::unique_lock<std::mutex> lock(vdr::detail::imageSystemMutex());
        for (;;) {
            std::unique_lock<std::mutex> unload(unloadLock);
            if (block.writing.load(std::memory_order_relaxed)) {
                // Another thread writes this block back: wait for that block
                // alone, then read it back from the record just written.
                lock.unlock();
                waitForWriteBack(unload, b);
                unload.unlock();
                lock.lock();
                continue;
            }
            // Finding memory here means an eviction backed off after clearing
            // and restoring the row pointers: the block is intact (and
            // possibly dirty), so it is only handed out.
            memory = block.memory.load(std::memory_order_acquire);
            if (memory != nullptr)
                return memory + rowOffset;
            break;
        }
        // Blocks that other threads are writing back still count until their
        // memory is gone; when nothing else can be released, one of those
        // releases is awaited rather than going over the budget. The first
        // victim of this block's size hands its memory over: its pages are
        // there already, instead of going back to the system and faulting
        // in again one by one.
        for (;;) {
            while (vdr::usedMemoryBytes() >= vdr::memoryBudget() &&
                   vdr::detail::evictOneBlockLocked(lock, block.byteSize, memory == nullptr ? &memory : nullptr)) {
            }
            if (vdr::usedMemoryBytes() < vdr::memoryBudget() || !vdr::detail::waitForEvictionWrite(lock))
                break;
        }
        if (memory == nullptr)
            memory = allocateBlock(size);
        if (memory == nullptr)
            throw std::bad_alloc();
        vdr::detail::addUsedBytes(static_cast<int64_t>(size));
        // Visible to eviction from here on; the caller's reference keeps it.
        block.memory.store(memory, std::memory_order_release);
    }
    residentCount.fetch_add(1, std::memory_order_acq_rel);

    const bool onDisk = block.onDisk.load(std::memory_order_relaxed);
    try {
        if (onDisk) {
            const int32_t group = static_cast<int32_t>(b) / kBlocksPerSwapGroup;
            int result = 0;
            const int fd = openSwapFile(*this, group);
            if (fd >= 0) {
                result = readBlockRecord(*this, fd, group, static_cast<int32_t>(b), memory);
                vdr::platform::fileSystem().close(fd);
            }
            // The record stays valid until the block is written again.
            if (result != block.byteSize)
                setIoError();
        }
        block.dirty.store(false, std::memory_order_relaxed);
        if (!onDisk && fillNewBlocks)
            resetLines(b);
    } catch (...) {
        // Back to the state before: a half-made block must not look resident
        // to the next lock. The caller's reference keeps eviction away.
        freeBlockMemory(b);
        throw;
    }
    // Published last: a lock that finds a row pointer also finds the content
    // and the cleared dirty mark.
    setRowPointers(b, memory, std::memory_order_release);
    return memory + rowOffset;
}

void StreamImage::writeBack(uint32_t b, const uint8_t* memory)
{
    BlockRecord& block = blocks[b];
    if (block.byteSize > 0) {
        const int32_t group = static_cast<int32_t>(b) / kBlocksPerSwapGroup;
        int result = 0;
        const int fd = openSwapFile(*this, group);
        if (fd >= 0) {
            result = writeBlockRecord(*this, fd, group, static_cast<int32_t>(b), memory);
            // A failed close may mean the record never reached the file.
            if (!vdr::platform::fileSystem().close(fd))
                result = 0;
        }
        block.onDisk.store(true, std::memory_order_relaxed);
        if (result != block.byteSize)
            setIoError();
    }
    block.dirty.store(false, std::memory_order_relaxed);
}

uint8_t* StreamImage::freeBlockMemory(uint32_t b, bool keep)
{
    BlockRecord& block = blocks[b];
    uint8_t* memory = block.memory.exchange(nullptr, std::memory_order_acq_rel);
    if (memory == nullptr)
        return nullptr;
    if (!keep)
        releaseBlock(memory, static_cast<size_t>(block.byteSize));
    vdr::detail::addUsedBytes(-static_cast<int64_t>(block.byteSize));
    residentCount.fetch_sub(1, std::memory_order_acq_rel);
    return keep ? memory : nullptr;
}

bool StreamImage::unloadBlock(uint32_t b)
{
    if (b >= blockCount)
        return false;
    uint8_t* memory = nullptr;
    {
        std::lock_guard<std::mutex> lock(unloadLock);
        const Release release = beginRelease(b, memory);
        if (release != Release::WriteBack)
            return release == Release::Released;
    }
    finishWriteBack(b, memory);
    return true;
}

StreamImage::Release StreamImage::beginRelease(uint32_t b, uint8_t*& memory, bool keep)
{
    BlockRecord& block = blocks[b];
    memory = block.memory.load(std::memory_order_acquire);
    if (memory == nullptr || block.writing.load(std::memory_order_relaxed))
        return Release::Kept;
    // Memory without row pointers: a lock is making the block resident. Its
    // content is not there yet, so the pointers must not be set here.
    if (rowsInBlock(b) > 0 && rowPointers[firstRowOfBlock(b)].load(std::memory_order_acquire) == nullptr)
        return Release::Kept;
    // Sequentially consistent, as the lock's count increment and pointer
    // load are, and this sum's loads: either the lock sees the cleared
    // pointer (and goes to loadBlock, which waits for the write-back), or
    // this sum sees its count. (Stores rather than a fence, which the thread
    // checker does not model.)
    setRowPointers(b, nullptr, std::memory_order_seq_cst);
    if (sumReferences(b) != 0) {
        setRowPointers(b, memory, std::memory_order_release);
        return Release::Kept;
    }
    if (block.dirty.load(std::memory_order_relaxed) && block.byteSize > 0) {
        block.writing.store(true, std::memory_order_release);
        return Release::WriteBack;
    }
    block.dirty.store(false, std::memory_order_relaxed);
    memory = freeBlockMemory(b, keep);
    return Release::Released;
}

uint8_t* StreamImage::finishWriteBack(uint32_t b, uint8_t* memory, bool keep)
{
    // No lock of this image is held: the block's row pointers are null and
    // its writing mark sends every lock of it to wait in loadBlock, so this
    // thread alone reads the memory.
    writeBack(b, memory);
    std::lock_guard<std::mutex> lock(unloadLock);
    // Released even when the write failed: the I/O error flag tells consumers.
    uint8_t* kept = freeBlockMemory(b, keep);
    blocks[b].writing.store(false, std::memory_order_release);
    writeBackDone.notify_all();
    return kept;
}

void StreamImage::waitForWriteBack(std::unique_lock<std::mutex>& lock, uint32_t b)
{
    writeBackDone.wait(lock, [&] { return !blocks[b].writing.load(std::memory_order_relaxed); });
}

void StreamImage::clear()
{
    // Marks and release under the unload lock, block by block, once a
    // write-back of the block has finished: it would otherwise set its
    // on-disk mark again after it was cleared, and the old content would
    // return.
    for (uint32_t b = 0; b < blockCount; ++b) {
        std::unique_lock<std::mutex> lock(unloadLock);
        waitForWriteBack(lock, b);
        blocks[b].dirty.store(false, std::memory_order_relaxed);
        blocks[b].onDisk.store(false, std::memory_order_relaxed);
        uint8_t* memory = nullptr;
        beginRelease(b, memory); // clean now: released at once
    }
}

void StreamImage::clearKeepingMemory()
{
    for (uint32_t b = 0; b < blockCount; ++b) {
        // Under the unload lock and after a write-back for the same reasons
        // as in clear; the marks go first, so that an eviction after the
        // lock writes nothing back.
        std::unique_lock<std::mutex> lock(unloadLock);
        waitForWriteBack(lock, b);
        blocks[b].dirty.store(false, std::memory_order_relaxed);
        blocks[b].onDisk.store(false, std::memory_order_relaxed);
        // Not dirty and not on disk: a block evicted later comes back as a
        // fresh one, with the same background it holds now.
        if (fillNewBlocks && isBlockResident(b))
            resetLines(b);
    }
}

bool StreamImage::unloadAll()
{
    for (uint32_t b = 0; b < blockCount; ++b)
        if (!blocks[b].onDisk.load(std::memory_order_relaxed) && isBlockResident(b))
            unloadBlock(b);
    return true;
}

void StreamImage::resetLines(uint32_t b)
{
    uint8_t* memory = blocks[b].memory.load(std::memory_order_acquire);
    if (memory == nullptr)
        return;
    const int32_t rows = rowsInBlock(b);
    const int32_t w = std::max<int32_t>(width, 0);
    const FillValue fill = fillValueFor(pixelType, background);
    // Without stream-pool workers (a tool that never started the pools) the
    // fill runs on the calling thread instead of waiting for nobody.
    const int maxTasks = vdr::streamPool.workerIndexCount() > 0 ? 0 : 1;
    switch (fill.kind) {
    case FillValue::None:
        return;
    case FillValue::Zero: {
        const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(bytesPerPixel);
        const uint32_t s = stride;
        vdr::streamPool.loop(
            0, rows, [=](int i) { std::memset(memory + static_cast<size_t>(i) * s, 0, bytes); },
            vdr::LoopChunked, {}, maxTasks, 0, 0);
        return;
    }
    case FillValue::Store:
        switch (fill.storeBytes) {
        case 1:
            fillRowsOnStreamPool<uint8_t>(memory, rows, stride, w, static_cast<uint8_t>(fill.value), maxTasks);
            return;
        case 2:
            fillRowsOnStreamPool<uint16_t>(memory, rows, stride, w, static_cast<uint16_t>(fill.value), maxTasks);
            return;
        case 4:
            fillRowsOnStreamPool<uint32_t>(memory, rows, stride, w, static_cast<uint32_t>(fill.value), maxTasks);
            return;
        default:
            fillRowsOnStreamPool<uint64_t>(memory, rows, stride, w, fill.value, maxTasks);
            return;
        }
    }
}

// ---- Whole-image operations ---------------------------------------------------------

bool StreamImage::copyFrom(const StreamImage* source)
{
    if (source == nullptr || source->width != width || source->height != height ||
        source->pixelType != pixelType)
        return false;
    if (source == this)
        return true;
    // Locking does not change what an image holds.
    auto* from = const_cast<StreamImage*>(source);
    const size_t bytes = static_cast<size_t>(std::max<int32_t>(width, 0)) * static_cast<size_t>(bytesPerPixel);
    const int slot = vdr::ThreadPool::currentWorkerSlot();
    for (int32_t r = 0; r < height; ++r) {
        const uint8_t* in = from->lockRow(r, true, slot);
        uint8_t* out = nullptr;
        try {
            out = lockRow(r, false, slot);
        } catch (...) {
            from->unlockRow(r);
            throw;
        }
        std::memcpy(out, in, bytes);
        unlockRow(r);
        from->unlockRow(r);
    }
    return true;
}

std::unique_ptr<StreamImage> StreamImage::createRgba8Copy()
{
    if (bytesPerPixel != 6)
        return nullptr;
    auto copy = std::make_unique<StreamImage>(width, height, vdr::kPixelRgba8, fillNewBlocks, 0);
    const int slot = vdr::ThreadPool::currentWorkerSlot();
    for (int32_t r = 0; r < height; ++r) {
        const uint8_t* in = lockRow(r, true, slot);
        uint8_t* out = nullptr;
        try {
            out = copy->lockRow(r, false, slot);
        } catch (...) {
            unlockRow(r);
            throw;
        }
        for (int32_t x = 0; x < width; ++x) {
            uint16_t c[3];
            std::memcpy(c, in + static_cast<size_t>(x) * 6, sizeof(c));
            out[4 * x + 0] = static_cast<uint8_t>(c[0] >> 7);
            out[4 * x + 1] = static_cast<uint8_t>(c[1] >> 7);
            out[4 * x + 2] = static_cast<uint8_t>(c[2] >> 7);
            out[4 * x + 3] = 0;
        }
        copy->unlockRow(r);
        unlockRow(r);
    }
    return copy;
}

} // namespace KvRenderer

namespace vdr::testing {

void setStreamImageBlockLimit(uint32_t bytes)
{
    KvRenderer::blockLimitOverride.store(bytes, std::memory_order_relaxed);
}

} // namespace vdr::testing
