#pragma once

// The process-wide service behind every stream image: the registry of live
// stream images, the accounting of their resident blocks against one memory
// budget, the clock eviction that makes room, and the swap-record coding.
//
// Lock order, outermost first: a stream image's row lock, the image-system
// lock, the eviction lock (sharedDataLock), the victim image's unload lock,
// the swap-file lock.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

// Budget limits: never below 128 MiB, never above 200 GiB.
inline constexpr int64_t kMemoryBudgetFloor = 134'217'728;
inline constexpr int64_t kMemoryBudgetCap = 214'748'364'800;

// The process-wide critical section that eviction holds while it inspects and
// releases the blocks of one image. Other subsystems take it for their own
// short sections. Such a section must not lock stream rows or create stream
// images: making a block resident takes the image-system lock, and a thread
// that already holds that lock waits for this one to evict, so the two would
// deadlock. It is recursive: the short sections of other subsystems may nest.
extern std::recursive_mutex sharedDataLock;

// Start-up: captures the machine's memory status once; the budget is computed
// from this capture. Without a capture the current status is queried.
void captureMemoryStatus();

// The budget formula over total physical memory T and available address
// space V (0: no limit, the address-space step is skipped). Signed 64-bit,
// truncating, without overflow for any input.
int64_t computeMemoryBudget(int64_t totalPhysical, int64_t availableVirtual);

// Stores the swap folder, empties the registry, marks the system initialised
// and computes the budget. The folder should end with "/"; one is added when
// it does not.
void initImageSystem(std::wstring swapFolder);

// Shutdown, after every stream image is gone: clears the initialised flag.
void shutdownImageSystem();

bool isImageSystemInitialized();

// Recomputes the budget and evicts until the resident bytes fit it or
// nothing more can be evicted.
void updateMemoryBudget();

// The budget in bytes (other subsystems size their batches from it).
int64_t memoryBudget();
// The budget the machine's memory gives, without the user's limit.
int64_t automaticMemoryBudget();
// The user's limit of the budget in bytes (0: none, the budget follows the
// machine); never below the floor. Call updateMemoryBudget afterwards.
void setMemoryBudgetLimit(int64_t bytes);
int64_t memoryBudgetLimit();
// The memory the machine can give now (its available memory, within the
// process's control group), in bytes; 0 when it cannot be told.
int64_t availableMemoryBytes();
// What a load that starts now may take: the available memory, with the
// stream images' resident blocks (eviction frees them) and less the other
// loads' reservations, never more than the budget. A budget from the
// installed memory alone would admit a load the machine cannot hold while
// other work fills it.
int64_t memoryRoomForLoad();
// Bytes of all resident blocks of all stream images.
int64_t usedMemoryBytes();
// Number of registered stream images.
int32_t registeredStreamImageCount();

// Memory a load holds outside the stream images while it runs (the decoded
// image's rows and the decoder's own), counted against the budget. A
// reservation waits while others are held and together with them it would
// exceed the budget; one alone always goes, however large (its size was
// admitted when its header was read). Loads on several threads thus decode
// a large image one at a time.
class LoadMemoryReservation {
public:
    explicit LoadMemoryReservation(int64_t bytes);
    ~LoadMemoryReservation();
    LoadMemoryReservation(const LoadMemoryReservation&) = delete;
    LoadMemoryReservation& operator=(const LoadMemoryReservation&) = delete;

private:
    int64_t bytes_;
};
// Bytes of the reservations held now.
int64_t reservedLoadBytes();

// Appends the image to the registry. Raises std::runtime_error
// "Image system not initialized!" (registry unchanged) before initialisation.
void registerStreamImage(KvRenderer::StreamImage* image);
// Removes the first registry entry that refers to the image; the order of
// the others stays.
void unregisterStreamImage(KvRenderer::StreamImage* image);

// Releases at most one unlocked resident block of any registered image (a
// two-level clock with second chance); true when a block was released.
// Takes the image-system lock itself.
bool evictOneBlock();

// The folder that receives swap files created from now on. Groups opened
// before keep their path.
void setSwapFolder(std::wstring folder);
std::wstring swapFolder();

// The first swap file that could not be made, written or closed since the
// last clearSwapFailure(): the swap folder it was in and the system's error
// number (error 0: none). Work that fails on a swap error reports it.
struct SwapFailure {
    std::wstring folder;
    int error = 0;
};
SwapFailure lastSwapFailure();
void clearSwapFailure();
// Records a failure in the swap folder (the first one counts): swap-file
// work does, and so does work that finds too little room there to start.
void recordSwapFailure(int error);
// "<folder>: <the system's reason>", or empty when there was none.
std::wstring swapFailureText();

// ---- Swap record coding -------------------------------------------------
//
// A record is a 4-byte little-endian length L followed by L bytes of packets:
// a control byte c >= 128 is a run of (c & 127) + 1 copies of the one element
// that follows; c < 128 is a literal of c + 1 elements. Packets cover 1 to 128
// elements; a run needs three equal elements.

// Element size of the coding for an image's bytes per pixel.
int swapElementSize(int bytesPerPixel);

// Worst-case coded size of a block: B + ceil(B / 128).
int64_t swapCodedBound(int64_t blockBytes);

// Codes a block into out (at least swapCodedBound(blockBytes) bytes) and
// returns the coded length. blockBytes must be a multiple of elementSize.
size_t encodeSwapRecord(const uint8_t* block, size_t blockBytes, int elementSize, uint8_t* out);

// Expands coded packets into the block. True only when the packets fill the
// block exactly and use every coded byte; a packet that would run past the
// block or the coded data, or packets that end early, make it false. Never
// writes outside the block.
bool decodeSwapRecord(const uint8_t* coded, size_t codedBytes, int elementSize, uint8_t* block,
                      size_t blockBytes);

namespace detail {
// For the stream images: the image-system lock, eviction with that lock
// held, and the accounting of resident bytes.
std::mutex& imageSystemMutex();
// The swap-file lock: the images' group-file names. Records are coded and
// transferred without it, through a piece buffer of each thread's own.
std::mutex& swapFileMutex();
// Holds `lock` (on the image-system lock) on entry and on return; a dirty
// victim is written back with the lock released. With `reuse`, a victim of
// `reuseBytes` bytes is taken out of the accounting as usual, but its memory
// is stored in *reuse for the caller instead of being freed.
bool evictOneBlockLocked(std::unique_lock<std::mutex>& lock, int64_t reuseBytes = 0, uint8_t** reuse = nullptr);
// Waits, with `lock` on the image-system lock, until a write-back that
// eviction started has finished; false at once when none is under way.
bool waitForEvictionWrite(std::unique_lock<std::mutex>& lock);
void addUsedBytes(int64_t delta);
void countSwapRecordWritten();
} // namespace detail

namespace testing {
// Test-only: a budget in bytes that replaces the formula (and its 128 MiB
// floor) on the next updateMemoryBudget, so that eviction can be exercised
// with images of a few blocks. 0 returns to the formula. Call
// updateMemoryBudget afterwards to apply it.
void setMemoryBudgetOverride(int64_t bytes);

// Test-only: the machine's available memory in bytes as loads see it
// (0: the machine's own), so that an admission can be tried under a small
// free memory without filling the machine.
void setAvailableMemoryOverride(int64_t bytes);

// Test-only: the bytes of a piece through which records are coded and read
// (0 restores 1 MiB; at least 2,048), so that records of a few pieces stay
// small. Call only while no record is being coded or read.
void setSwapPieceBytes(size_t bytes);

// Test-only: block records written to swap files since the start, so that
// a test can tell that work went through the swap folder.
int64_t swapRecordsWritten();
// Test-only: the largest used bytes since the last reset (which starts it
// at the current used bytes).
int64_t peakUsedBytes();
void resetPeakUsedBytes();
} // namespace testing

} // namespace vdr
