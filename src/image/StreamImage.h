#pragma once

// The disk-backed image: rows lie in row blocks that become resident on
// demand, are released by the image system's clock eviction when memory runs
// short, and are written to swap files when they hold data. Pixels are
// reached only through lockRow / unlockRow.
//
// Row access contract:
//  - lockRow returns a pointer to width * bytesPerPixel bytes of the row; it
//    stays valid until the matching unlockRow. While any row of a block is
//    locked, the block is not evicted. Locks nest; each needs its own unlock.
//  - The first lock of a fresh block makes the whole block resident; with
//    fillNewBlocks every row then holds the background in its first width
//    pixels, otherwise the content is undefined until written.
//  - Only a lock with readOnly == false marks the block dirty, and only dirty
//    blocks are written to swap when released: writes through a read-only
//    lock are lost when the block goes.
//  - Rows must lie in 0..height-1; nothing checks the index.
//  - clear, unloadAll, releaseStorage and destruction ignore locks: no row may
//    be locked while they run.
//
// The row lock only decides which thread makes a missing block resident:
// that thread loads it without the lock, locks of the same block wait for it,
// and blocks of other rows are made resident at the same time.
//
// A dirty block that eviction releases is written back without the
// image-system lock: its row pointers are cleared and it is marked as being
// written, so only a lock of that block waits (loadBlock), while every other
// block stays reachable. The writing thread alone reads the block's memory
// until the record is written and the memory released.
//
// Block reference counts are atomics, one per worker slot and block, each on
// its own cache line. A lock raises its count (seq_cst) before it reads the
// row pointer (seq_cst); a release lowers it (release). A release always goes
// through unlockRow (or unlockRowSerialized), never by touching counters.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "image/BaseImage.h"
#include "image/ImageSystem.h"
#include "interpolation/InterpolationKernelTable.h"
#include "threading/ThreadPool.h"

namespace vdr {

// Base of the stream image that carries the filters running in place on it;
// it holds no data.
template <class Image>
class tImageFilters {};

} // namespace vdr

namespace KvRenderer {

// Largest block, unless a single row is longer (it then gets a block alone).
inline constexpr uint32_t kStreamBlockByteLimit = 66'846'720;
// Blocks that share one swap file.
inline constexpr int32_t kBlocksPerSwapGroup = 16;

class StreamImage : public vdr::tbaseImageProperties,
                    public vdr::tImageTransform<StreamImage>,
                    public vdr::tImageFilters<StreamImage> {
public:
    // Lays out the blocks (all fresh) and registers with the image system.
    // Raises std::runtime_error "Image system not initialized!" before the
    // image system is up. background 0..3: opaque black, opaque white, empty
    // black, empty white (float types always start all zero).
    StreamImage(int32_t width, int32_t height, uint32_t pixelType, bool fillNewBlocks,
                int32_t background);
    // Same size, type, fill flag and background as `source`, then copyFrom.
    StreamImage(const StreamImage& source);
    StreamImage& operator=(const StreamImage&) = delete;
    ~StreamImage() override;

    // ---- Row access --------------------------------------------------------

    // Pins the row's block (making it resident when needed) and returns the
    // row. `slot` is the caller's worker slot (ThreadPool::currentWorkerSlot);
    // an out-of-range slot counts in slot 0. Raises std::bad_alloc when the
    // block cannot be allocated (nothing stays pinned then).
    uint8_t* lockRow(int32_t row, bool readOnly, int32_t slot)
    {
        const uint32_t s = static_cast<uint32_t>(slot) < slotCount ? static_cast<uint32_t>(slot) : 0u;
        const int32_t b = rowBlocks[row];
        counter(s, static_cast<uint32_t>(b)).fetch_add(1, std::memory_order_seq_cst);
        uint8_t* p = rowPointers[row].load(std::memory_order_seq_cst);
        BlockRecord& block = blocks[b];
        if (p != nullptr && (readOnly || block.dirty.load(std::memory_order_relaxed))) {
            if (!block.used.load(std::memory_order_relaxed))
                block.used.store(true, std::memory_order_relaxed);
            return p;
        }
        return lockRowSlow(row, readOnly, s);
    }

    // Releases one lock of the row, counted in the calling thread's slot.
    void unlockRow(int32_t row)
    {
        const auto slot = static_cast<uint32_t>(vdr::tlsWorkerSlot);
        releaseReference(static_cast<uint32_t>(rowBlocks[row]), slot < slotCount ? slot : 0u);
    }

    // lockRow with the calling thread's slot.
    static uint8_t* lockRowForCurrentWorker(StreamImage* image, int32_t row, bool readOnly);
    // For threads no pool started (plug-ins): lockRow with slot 0, under a
    // process-wide callback lock.
    static uint8_t* lockRowSerialized(StreamImage* image, int32_t row, bool readOnly);
    static void unlockRowSerialized(StreamImage* image, int32_t row);

    // Packed position: row in the upper 32 bits, byte offset in the lower 32
    // bits, both signed. Each call locks and unlocks the row.
    uint8_t readByte(int64_t position);
    void writeByte(int64_t position, uint8_t value);

    // ---- Blocks ------------------------------------------------------------

    // Makes the row's block resident and returns the row; called by lockRow,
    // without the row lock, by the one thread that marked the block as being
    // made resident. A block that is being written back is waited for and
    // then read back from its record.
    uint8_t* loadBlock(int32_t row);

    // Writes the block back when dirty and releases it; true when it was
    // released. False when it was not resident, when another thread is
    // writing it back already, or when a lock reached it after eviction
    // looked (the block is then kept as it was).
    bool unloadBlock(uint32_t block);

    // True while another thread writes the block back before releasing it.
    bool isBlockBeingWritten(uint32_t block) const
    {
        return blocks[block].writing.load(std::memory_order_acquire);
    }

    // Discards all content: every block becomes fresh (nothing is written).
    void clear();

    // Discards all content as clear does, but a resident block keeps its
    // memory and, when the image fills new blocks, gets the background at
    // once: an image that is filled again right away then finds its blocks
    // resident instead of giving the pages back and faulting fresh ones in.
    // Reads afterwards see what they would see after clear.
    void clearKeepingMemory();

    // Releases every resident block without a swap copy, writing it first
    // when dirty; blocks read back from swap stay resident. Always true.
    bool unloadAll();

    // Fills the rows of a fresh resident block with the background, in
    // parallel on the stream pool.
    void resetLines(uint32_t block);

    // Unregisters, frees every block without writing, frees the tables and
    // deletes the swap files. Resizing code then sets a new geometry, clears
    // the I/O error flag, calls layoutBlocks and registers again.
    void releaseStorage();

    // Stride, rows per block and the block tables for the current geometry.
    // Raises std::bad_alloc when a block could not be represented.
    void layoutBlocks();

    // ---- Whole-image operations -------------------------------------------

    // False when there is no source or width, height or pixel type differ;
    // else copies every row and returns true.
    bool copyFrom(const StreamImage* source);

    // For 6-byte pixels (15-bit B, G, R): an RGBA 8-bit image of the same
    // size, fill flag and background 0, each channel shifted right by 7.
    std::unique_ptr<StreamImage> createRgba8Copy();

    // ---- Swap files ---------------------------------------------------------

    // Builds and stores the path of the group's swap file.
    static void makeSwapFileName(StreamImage& image, int32_t group);
    // Opens the group file: created exclusively the first time its name is
    // made (a leftover of that name is removed once), reopened without
    // truncation afterwards. Sets the I/O error flag and returns -1 on failure.
    static int openSwapFile(StreamImage& image, int32_t group);
    // Codes the block into its record; the block's byte size on success, 0 on
    // failure (the I/O error flag is set then).
    static int writeBlockRecord(StreamImage& image, int fd, int32_t group, int32_t block,
                                const uint8_t* memory);
    // Reads and decodes the block's record; the block's byte size on
    // success, 0 for a short read or a damaged record (memory undefined then;
    // the I/O error flag is set).
    static int readBlockRecord(StreamImage& image, int fd, int32_t group, int32_t block,
                               uint8_t* memory);

    // ---- I/O error flag -----------------------------------------------------
    // Set when a swap file cannot be opened, written or read; never cleared
    // while the image lives, except by resizing code together with all content.
    bool hasIoError() const { return ioError.load(std::memory_order_acquire); }
    void setIoError() { ioError.store(true, std::memory_order_release); }
    void clearIoError() { ioError.store(false, std::memory_order_release); }

    // ---- Layout queries ------------------------------------------------------
    int32_t getRowsPerBlock() const { return rowsPerBlock; }
    uint32_t getBlockCount() const { return blockCount; }
    uint32_t getStride() const { return stride; }
    int32_t getBackground() const { return background; }
    bool fillsNewBlocks() const { return fillNewBlocks; }
    int32_t getSwapElementSize() const { return swapElementSize; }
    int32_t blockOfRow(int32_t row) const { return rowBlocks[row]; }
    int32_t blockByteSize(uint32_t block) const { return blocks[block].byteSize; }
    bool isBlockResident(uint32_t block) const
    {
        return blocks[block].memory.load(std::memory_order_acquire) != nullptr;
    }
    bool isBlockDirty(uint32_t block) const { return blocks[block].dirty.load(std::memory_order_relaxed); }
    bool isBlockOnDisk(uint32_t block) const { return blocks[block].onDisk.load(std::memory_order_relaxed); }
    bool isBlockUsed(uint32_t block) const { return blocks[block].used.load(std::memory_order_relaxed); }
    // Sum of the block's reference counts over all worker slots.
    int32_t blockReferenceCount(uint32_t block) const;
    int32_t getResidentCount() const { return residentCount.load(std::memory_order_acquire); }
    // Path of a group's swap file; empty until the file was first opened.
    std::wstring swapFileName(int32_t group) const;

private:
    friend bool vdr::detail::evictOneBlockLocked(std::unique_lock<std::mutex>&, int64_t, uint8_t**);

    struct alignas(64) BlockReferenceCounter {
        std::atomic<int32_t> count{0};
    };

    // The memory pointer and size on one line, the marks that every lock
    // touches on the next, so lock traffic does not disturb readers of the
    // pointer.
    struct alignas(64) BlockRecord {
        std::atomic<uint8_t*> memory{nullptr};
        int32_t byteSize = 0;
        alignas(64) std::atomic<bool> dirty{false};
        std::atomic<bool> onDisk{false};
        std::atomic<bool> used{true};
        // Set from the moment a release takes a dirty block for writing back
        // until its memory is gone; changed under the unload lock.
        std::atomic<bool> writing{false};
        // Set while one thread makes the block resident; under the row lock.
        bool loading = false;
    };

    // What the first step of a release found.
    enum class Release { Kept, Released, WriteBack };

    std::atomic<int32_t>& counter(uint32_t slot, uint32_t block) const
    {
        return refCounts[static_cast<size_t>(slot) * blockCount + block].count;
    }

    uint8_t* lockRowSlow(int32_t row, bool readOnly, uint32_t slot);
    void releaseReference(uint32_t block, uint32_t slot)
    {
        counter(slot, block).fetch_sub(1, std::memory_order_release);
    }
    int32_t sumReferences(uint32_t block) const;
    void setRowPointers(uint32_t block, uint8_t* memory, std::memory_order order);
    int32_t firstRowOfBlock(uint32_t block) const { return static_cast<int32_t>(block) * rowsPerBlock; }
    int32_t rowsInBlock(uint32_t block) const;
    // Releases the block's memory and its bytes in the accounting; with
    // `keep` the memory itself is returned to the caller instead.
    uint8_t* freeBlockMemory(uint32_t block, bool keep = false);
    // The first step of a release, with the unload lock held: a clean block
    // is released at once (with `keep`, its memory is handed out in
    // `memory`); a dirty one is marked as being written and its memory
    // returned for finishWriteBack, which the caller runs without the unload
    // lock.
    Release beginRelease(uint32_t block, uint8_t*& memory, bool keep = false);
    // Writes the taken block to its record, releases it and wakes the
    // threads waiting for it; with `keep` the memory is returned instead of
    // freed. Takes the unload lock itself.
    uint8_t* finishWriteBack(uint32_t block, uint8_t* memory, bool keep = false);
    // Waits, with the unload lock held by `lock`, until no thread writes the
    // block back.
    void waitForWriteBack(std::unique_lock<std::mutex>& lock, uint32_t block);
    // Writes a dirty block to its record; sets the I/O error flag on failure.
    void writeBack(uint32_t block, const uint8_t* memory);

    std::unique_ptr<std::atomic<uint8_t*>[]> rowPointers;
    std::unique_ptr<int32_t[]> rowBlocks;
    // slotCount arrays of blockCount counters, slot-major.
    std::unique_ptr<BlockReferenceCounter[]> refCounts;
    std::unique_ptr<BlockRecord[]> blocks;
    std::mutex rowLock;
    std::mutex unloadLock;
    // Signalled under the unload lock when a write-back has finished.
    std::condition_variable writeBackDone;
    // Signalled under the row lock when a block has been made resident.
    std::condition_variable blockLoaded;
    int32_t clockCursor = 0; // changed only under the image-system lock
    std::atomic<int32_t> residentCount{0};
    int32_t rowsPerBlock = 0;
    uint32_t blockCount = 0;
    uint32_t stride = 0;
    uint32_t slotCount = 0;
    int32_t swapElementSize = 0;
    int32_t background = 0;
    bool fillNewBlocks = false;
    std::vector<std::wstring> groupFileNames;
    std::atomic<bool> ioError{false};
};

} // namespace KvRenderer

namespace vdr::testing {
// Test-only: the largest block of stream images laid out from now on (0
// restores 66,846,720), so that small images have several blocks and
// eviction, swap groups and reloads can be exercised cheaply.
void setStreamImageBlockLimit(uint32_t bytes);
} // namespace vdr::testing
