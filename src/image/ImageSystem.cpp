#include "image/ImageSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "image/StreamImage.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"

namespace vdr {

std::recursive_mutex sharedDataLock;

namespace {

struct ImageSystemState {
    // The image-system lock: registry, cursor, every eviction and the
    // allocation of a block being made resident.
    std::mutex mutex;
    std::vector<KvRenderer::StreamImage*> registry;
    int32_t registryCursor = 0;
    std::atomic<bool> initialized{false};
    std::atomic<int64_t> usedBytes{0};
    std::atomic<int64_t> budget{kMemoryBudgetFloor};
    std::atomic<int32_t> registered{0};
    // Write-backs that eviction has started and not finished; changed under
    // the image-system lock, which `writeFinished` waits on.
    int32_t evictionWrites = 0;
    std::condition_variable writeFinished;

    // The swap-file lock: the images' group-file names.
    std::mutex swapMutex;

    std::mutex folderMutex;
    std::wstring swapFolder;

    std::mutex memoryStatusMutex;
    bool memoryStatusCaptured = false;
    platform::MemoryStatus memoryStatus;

    std::atomic<int64_t> budgetOverride{0};
    // The user's limit of the budget in bytes (0: none).
    std::atomic<int64_t> budgetLimit{0};
    // Test-only: the machine's available memory in bytes (0: ask it).
    std::atomic<int64_t> availableOverride{0};

    // The loads' reservations, and the condition their release signals.
    std::mutex loadMutex;
    std::condition_variable loadReleased;
    int64_t reservedLoadBytes = 0;

    // What the tests read of a run: records written to swap files, and the
    // largest used bytes since the last reset.
    std::atomic<int64_t> recordsWritten{0};
    std::atomic<int64_t> peakUsedBytes{0};
};

ImageSystemState& state()
{
    static ImageSystemState s;
    return s;
}

// floor(value * num / den) for value >= 0 without forming value * num.
int64_t scaleDown(int64_t value, int64_t num, int64_t den)
{
    return value / den * num + value % den * num / den;
}

bool isSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// Records are coded and decoded piece by piece through a buffer of each
// thread's own, so that threads writing back or reading different blocks do
// not wait for each other's coding; a piece is written or read as soon as it
// is full.
constexpr size_t kSwapPieceBytes = size_t(1) << 20;
// Test knob: the part of the buffer that a piece uses (0: all of it).
std::atomic<size_t> pieceLimit{0};

size_t swapPieceBytes()
{
    const size_t limit = pieceLimit.load(std::memory_order_relaxed);
    return limit > 0 && limit < kSwapPieceBytes ? limit : kSwapPieceBytes;
}

// The calling thread's piece buffer, made on its first use; null when it
// cannot be had.
uint8_t* swapPieceBuffer()
{
    thread_local std::unique_ptr<uint8_t[]> buffer;
    if (!buffer)
        buffer.reset(new (std::nothrow) uint8_t[kSwapPieceBytes]);
    return buffer.get();
}

template <int E>
inline bool sameElement(const uint8_t* a, const uint8_t* b)
{
    return std::memcmp(a, b, E) == 0;
}

// Codes elements from `pos` on while `capacity` has room for the two packets
// a step may emit; `pos` is left behind the last coded element. Resumed from
// there it goes on with the very packets one uninterrupted pass makes.
template <int E>
size_t encodeElements(const uint8_t* block, size_t n, size_t& pos, uint8_t* out, size_t capacity)
{
    constexpr size_t kLargestStep = 2 * (1 + 128 * E);
    uint8_t* o = out;
    auto el = [&](size_t i) { return block + (pos + i) * E; };
    while (pos < n && capacity - static_cast<size_t>(o - out) >= kLargestStep) {
        size_t r = n - pos;
        if (r >= 3) {
            size_t k = 2;
            while (k < 128 && sameElement<E>(el(k), el(k - 1)) && sameElement<E>(el(k - 1), el(k - 2))) {
                ++k;
                if (k == r)
                    break;
            }
            if (k > 2) {
                *o++ = static_cast<uint8_t>(0x80 | (k - 1));
                std::memcpy(o, el(0), E);
                o += E;
                pos += k;
            }
        }
        r = n - pos;
        if (r == 0)
            break;
        size_t i = 0;
        while (i < 128) {
            if (i + 2 < r && sameElement<E>(el(i), el(i + 1)) && sameElement<E>(el(i + 1), el(i + 2)))
                break;
            ++i;
            if (i == r)
                break;
        }
        if (i > 0) {
            *o++ = static_cast<uint8_t>(i - 1);
            std::memcpy(o, el(0), i * E);
            o += i * E;
            pos += i;
        }
    }
    return static_cast<size_t>(o - out);
}

// Expands the whole packets at the start of `coded` into the block from
// `out` on and returns the bytes they took; stops at a packet that is not
// all in `codedBytes` yet, and sets `overrun` at one that would run past the
// block.
template <int E>
size_t decodeElements(const uint8_t* coded, size_t codedBytes, uint8_t* block, size_t blockBytes, size_t& out,
                      bool& overrun)
{
    size_t in = 0;
    while (out < blockBytes && in < codedBytes) {
        const uint8_t c = coded[in];
        const size_t count = static_cast<size_t>(c & 127) + 1;
        const size_t bytes = count * E;
        if (bytes > blockBytes - out) {
            overrun = true;
            return in;
        }
        const size_t packet = 1 + ((c & 0x80) ? E : bytes);
        if (packet > codedBytes - in)
            break;
        if (c & 0x80) {
            if constexpr (E == 1) {
                std::memset(block + out, coded[in + 1], bytes);
            } else {
                uint8_t element[E];
                std::memcpy(element, coded + in + 1, E);
                for (size_t k = 0; k < count; ++k)
                    std::memcpy(block + out + k * E, element, E);
            }
        } else {
            std::memcpy(block + out, coded + in + 1, bytes);
        }
        in += packet;
        out += bytes;
    }
    return in;
}

int codingElementSize(size_t blockBytes, int elementSize)
{
    if (elementSize <= 0 || blockBytes % static_cast<size_t>(elementSize) != 0)
        return 1;
    return elementSize == 6 || elementSize == 4 || elementSize == 2 ? elementSize : 1;
}

// encodeElements for the element size; `pos` counts elements.
size_t encodePiece(const uint8_t* block, size_t blockBytes, int elementSize, size_t& pos, uint8_t* out,
                   size_t capacity)
{
    const int e = codingElementSize(blockBytes, elementSize);
    const size_t n = blockBytes / static_cast<size_t>(e);
    switch (e) {
    case 6:
        return encodeElements<6>(block, n, pos, out, capacity);
    case 4:
        return encodeElements<4>(block, n, pos, out, capacity);
    case 2:
        return encodeElements<2>(block, n, pos, out, capacity);
    default:
        return encodeElements<1>(block, n, pos, out, capacity);
    }
}

// decodeElements for the element size.
size_t decodePiece(const uint8_t* coded, size_t codedBytes, int elementSize, uint8_t* block, size_t blockBytes,
                   size_t& out, bool& overrun)
{
    switch (codingElementSize(blockBytes, elementSize)) {
    case 6:
        return decodeElements<6>(coded, codedBytes, block, blockBytes, out, overrun);
    case 4:
        return decodeElements<4>(coded, codedBytes, block, blockBytes, out, overrun);
    case 2:
        return decodeElements<2>(coded, codedBytes, block, blockBytes, out, overrun);
    default:
        return decodeElements<1>(coded, codedBytes, block, blockBytes, out, overrun);
    }
}

void storeLe32(uint8_t* p, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

int32_t loadLe32(const uint8_t* p)
{
    const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(v);
}

} // namespace

// ---- Memory budget ----------------------------------------------------------

void captureMemoryStatus()
{
    const platform::MemoryStatus status = platform::queryMemoryStatus();
    ImageSystemState& st = state();
    std::lock_guard<std::mutex> lock(st.memoryStatusMutex);
    st.memoryStatus = status;
    st.memoryStatusCaptured = true;
}

int64_t computeMemoryBudget(int64_t totalPhysical, int64_t availableVirtual)
{
    const int64_t t = std::max<int64_t>(totalPhysical, 0);
    int64_t a = t >= 2'147'483'648LL ? scaleDown(t, 2, 3) : scaleDown(t, 3, 4);
    a = std::min(a, kMemoryBudgetCap);
    if (availableVirtual > 0)
        a = std::min(a, scaleDown(availableVirtual, 4, 5));
    return std::max(a, kMemoryBudgetFloor);
}

int64_t automaticMemoryBudget()
{
    ImageSystemState& st = state();
    platform::MemoryStatus status;
    bool captured = false;
    {
        std::lock_guard<std::mutex> lock(st.memoryStatusMutex);
        captured = st.memoryStatusCaptured;
        status = st.memoryStatus;
    }
    if (!captured)
        status = platform::queryMemoryStatus();
    return computeMemoryBudget(status.totalPhysical, status.availableVirtual);
}

void setMemoryBudgetLimit(int64_t bytes)
{
    state().budgetLimit.store(bytes > 0 ? bytes : 0, std::memory_order_relaxed);
}

int64_t memoryBudgetLimit()
{
    return state().budgetLimit.load(std::memory_order_relaxed);
}

void updateMemoryBudget()
{
    ImageSystemState& st = state();
    int64_t budget = st.budgetOverride.load(std::memory_order_relaxed);
    if (budget <= 0) {
        budget = automaticMemoryBudget();
        if (const int64_t limit = st.budgetLimit.load(std::memory_order_relaxed); limit > 0)
            budget = std::max(std::min(budget, limit), kMemoryBudgetFloor);
    }
    std::unique_lock<std::mutex> lock(st.mutex);
    st.budget.store(budget, std::memory_order_relaxed);
    for (;;) {
        while (st.usedBytes.load(std::memory_order_relaxed) > budget && detail::evictOneBlockLocked(lock)) {
        }
        if (st.usedBytes.load(std::memory_order_relaxed) <= budget || !detail::waitForEvictionWrite(lock))
            break;
    }
}

int64_t memoryBudget()
{
    return state().budget.load(std::memory_order_relaxed);
}

int64_t availableMemoryBytes()
{
    const int64_t faked = state().availableOverride.load(std::memory_order_relaxed);
    return faked > 0 ? faked : platform::availablePhysicalMemory();
}

int64_t memoryRoomForLoad()
{
    const int64_t budget = memoryBudget();
    const int64_t available = availableMemoryBytes();
    if (available <= 0)
        return budget;
    // The stream images' resident blocks make room by going to their swap
    // files; the other loads' reservations are memory taken or about to be.
    const int64_t reserved = reservedLoadBytes();
    const int64_t room = available + usedMemoryBytes() - reserved;
    return std::clamp<int64_t>(room, 0, budget);
}

int64_t usedMemoryBytes()
{
    return state().usedBytes.load(std::memory_order_relaxed);
}

int32_t registeredStreamImageCount()
{
    return state().registered.load(std::memory_order_relaxed);
}

// ---- Life cycle and registry --------------------------------------------------

void initImageSystem(std::wstring folder)
{
    ImageSystemState& st = state();
    setSwapFolder(std::move(folder));
    clearSwapFailure();
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        st.registry.clear();
        st.registryCursor = 0;
        st.registered.store(0, std::memory_order_relaxed);
        st.initialized.store(true, std::memory_order_release);
    }
    updateMemoryBudget();
}

void shutdownImageSystem()
{
    ImageSystemState& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    st.initialized.store(false, std::memory_order_release);
}

bool isImageSystemInitialized()
{
    return state().initialized.load(std::memory_order_acquire);
}

LoadMemoryReservation::LoadMemoryReservation(int64_t bytes) : bytes_(std::max<int64_t>(bytes, 0))
{
    if (bytes_ == 0)
        return;
    ImageSystemState& st = state();
    std::unique_lock<std::mutex> lock(st.loadMutex);
    st.loadReleased.wait(lock, [&] {
        return st.reservedLoadBytes == 0 || st.reservedLoadBytes <= memoryBudget() - bytes_;
    });
    st.reservedLoadBytes += bytes_;
}

LoadMemoryReservation::~LoadMemoryReservation()
{
    if (bytes_ == 0)
        return;
    ImageSystemState& st = state();
    {
        std::lock_guard<std::mutex> lock(st.loadMutex);
        st.reservedLoadBytes -= bytes_;
    }
    st.loadReleased.notify_all();
}

int64_t reservedLoadBytes()
{
    ImageSystemState& st = state();
    std::lock_guard<std::mutex> lock(st.loadMutex);
    return st.reservedLoadBytes;
}

void registerStreamImage(KvRenderer::StreamImage* image)
{
    ImageSystemState& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    if (!st.initialized.load(std::memory_order_relaxed))
        throw std::runtime_error("Image system not initialized!");
    st.registry.push_back(image);
    st.registered.fetch_add(1, std::memory_order_relaxed);
}

void unregisterStreamImage(KvRenderer::StreamImage* image)
{
    ImageSystemState& st = state();
    std::lock_guard<std::mutex> lock(st.mutex);
    auto it = std::find(st.registry.begin(), st.registry.end(), image);
    if (it == st.registry.end())
        return;
    st.registry.erase(it);
    st.registered.fetch_sub(1, std::memory_order_relaxed);
}

void setSwapFolder(std::wstring folder)
{
    if (!folder.empty() && !isSeparator(folder.back()))
        folder.push_back(L'/');
    ImageSystemState& st = state();
    std::lock_guard<std::mutex> lock(st.folderMutex);
    st.swapFolder = std::move(folder);
}

std::wstring swapFolder()
{
    ImageSystemState& st = state();
    std::lock_guard<std::mutex> lock(st.folderMutex);
    return st.swapFolder;
}

namespace {
std::mutex swapFailureMutex;
SwapFailure firstSwapFailure;
} // namespace

// Keeps the first failure: later ones are mostly its consequences.
void recordSwapFailure(int error)
{
    const std::wstring folder = swapFolder();
    std::lock_guard<std::mutex> lock(swapFailureMutex);
    if (firstSwapFailure.error == 0) {
        firstSwapFailure.folder = folder;
        firstSwapFailure.error = error != 0 ? error : EIO;
    }
}

SwapFailure lastSwapFailure()
{
    std::lock_guard<std::mutex> lock(swapFailureMutex);
    return firstSwapFailure;
}

void clearSwapFailure()
{
    std::lock_guard<std::mutex> lock(swapFailureMutex);
    firstSwapFailure = {};
}

std::wstring swapFailureText()
{
    const SwapFailure failure = lastSwapFailure();
    if (failure.error == 0)
        return {};
    return failure.folder + L": " + platform::fromNativePath(platform::errorText(failure.error));
}

// ---- Eviction -----------------------------------------------------------------

namespace detail {

std::mutex& imageSystemMutex()
{
    return state().mutex;
}

std::mutex& swapFileMutex()
{
    return state().swapMutex;
}

void addUsedBytes(int64_t delta)
{
    ImageSystemState& st = state();
    const int64_t used = st.usedBytes.fetch_add(delta, std::memory_order_relaxed) + delta;
    int64_t peak = st.peakUsedBytes.load(std::memory_order_relaxed);
    while (used > peak && !st.peakUsedBytes.compare_exchange_weak(peak, used, std::memory_order_relaxed)) {
    }
}

void countSwapRecordWritten()
{
    state().recordsWritten.fetch_add(1, std::memory_order_relaxed);
}

bool evictOneBlockLocked(std::unique_lock<std::mutex>& lock, int64_t reuseBytes, uint8_t** reuse)
{
    ImageSystemState& st = state();
    const auto n = static_cast<int32_t>(st.registry.size());
    if (n == 0)
        return false;
    int32_t visits = 0;
    for (;;) {
        if (st.registryCursor < 0 || st.registryCursor >= n)
            st.registryCursor = 0;
        KvRenderer::StreamImage& image = *st.registry[static_cast<size_t>(st.registryCursor)];
        const uint32_t count = image.blockCount;
        if (count > 0 && image.residentCount.load(std::memory_order_acquire) > 0) {
            uint32_t victim = count;
            uint8_t* memory = nullptr;
            bool keep = false;
            {
                std::lock_guard<std::recursive_mutex> evictionLock(sharedDataLock);
                const auto cursor = static_cast<uint32_t>(image.clockCursor);
                for (uint32_t j = 0; j < count; ++j) {
                    const uint32_t b = static_cast<uint32_t>((static_cast<uint64_t>(cursor) + j) % count);
                    auto& block = image.blocks[b];
                    if (block.memory.load(std::memory_order_acquire) == nullptr)
                        continue;
                    // Taken by another eviction, which releases it.
                    if (block.writing.load(std::memory_order_acquire))
                        continue;
                    if (image.sumReferences(b) != 0)
                        continue;
                    if (!block.used.load(std::memory_order_relaxed)) {
                        // A lock that arrived after the count test makes the
                        // release back off; the block then counts as locked.
                        KvRenderer::StreamImage::Release release;
                        keep = reuse != nullptr && block.byteSize == reuseBytes;
                        {
                            std::lock_guard<std::mutex> unload(image.unloadLock);
                            release = image.beginRelease(b, memory, keep);
                        }
                        if (release == KvRenderer::StreamImage::Release::Kept)
                            continue;
                        if (b == count - 1) {
                            image.clockCursor = 0;
                            ++st.registryCursor;
                        } else {
                            image.clockCursor = static_cast<int32_t>(b + 1);
                        }
                        if (release == KvRenderer::StreamImage::Release::Released) {
                            if (keep)
                                *reuse = memory;
                            return true;
                        }
                        victim = b;
                        break;
                    }
                    block.used.store(false, std::memory_order_relaxed);
                }
                if (victim == count)
                    image.clockCursor =
                        image.clockCursor + 1 >= static_cast<int32_t>(count) ? 0 : image.clockCursor + 1;
            }
            if (victim != count) {
                // The write-back runs without the image-system lock, so other
                // threads go on locking, making resident and evicting other
                // blocks meanwhile. The image cannot go away: its destruction
                // waits for the block's write-back.
                ++st.evictionWrites;
                lock.unlock();
                uint8_t* kept = image.finishWriteBack(victim, memory, keep);
                if (keep)
                    *reuse = kept;
                lock.lock();
                --st.evictionWrites;
                st.writeFinished.notify_all();
                return true;
            }
        }
        ++st.registryCursor;
        if (++visits >= 2 * n)
            return false;
    }
}

bool waitForEvictionWrite(std::unique_lock<std::mutex>& lock)
{
    ImageSystemState& st = state();
    if (st.evictionWrites == 0)
        return false;
    st.writeFinished.wait(lock);
    return true;
}

} // namespace detail

bool evictOneBlock()
{
    std::unique_lock<std::mutex> lock(state().mutex);
    return detail::evictOneBlockLocked(lock);
}

// ---- Record coding --------------------------------------------------------------

int swapElementSize(int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 6:
        return 6;
    case 2:
        return 2;
    case 4:
    case 8:
        return 4;
    default:
        return 1;
    }
}

int64_t swapCodedBound(int64_t blockBytes)
{
    return blockBytes + (blockBytes + 127) / 128;
}

size_t encodeSwapRecord(const uint8_t* block, size_t blockBytes, int elementSize, uint8_t* out)
{
    size_t pos = 0;
    return encodePiece(block, blockBytes, elementSize, pos, out, std::numeric_limits<size_t>::max());
}

bool decodeSwapRecord(const uint8_t* coded, size_t codedBytes, int elementSize, uint8_t* block,
                      size_t blockBytes)
{
    size_t out = 0;
    bool overrun = false;
    const size_t used = decodePiece(coded, codedBytes, elementSize, block, blockBytes, out, overrun);
    return !overrun && out == blockBytes && used == codedBytes;
}

namespace testing {

void setMemoryBudgetOverride(int64_t bytes)
{
    state().budgetOverride.store(bytes > 0 ? bytes : 0, std::memory_order_relaxed);
}

void setAvailableMemoryOverride(int64_t bytes)
{
    state().availableOverride.store(bytes > 0 ? bytes : 0, std::memory_order_relaxed);
}

void setSwapPieceBytes(size_t bytes)
{
    pieceLimit.store(bytes > 0 ? std::max<size_t>(bytes, 2048) : 0, std::memory_order_relaxed);
}

int64_t swapRecordsWritten()
{
    return state().recordsWritten.load(std::memory_order_relaxed);
}

int64_t peakUsedBytes()
{
    return state().peakUsedBytes.load(std::memory_order_relaxed);
}

void resetPeakUsedBytes()
{
    ImageSystemState& st = state();
    st.peakUsedBytes.store(st.usedBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

} // namespace testing

} // namespace vdr

// ---- Swap files of a stream image ----------------------------------------------

namespace KvRenderer {

namespace {

void makeSwapFileNameLocked(StreamImage& image, int32_t group, std::vector<std::wstring>& names)
{
    // "%0llx_%0llx_%d": process id, image address (both lower-case hex
    // without leading zeros) and the group number.
    auto hex = [](uint64_t value) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof(digits), value, 16);
        return std::wstring(digits, result.ptr);
    };
    char number[16];
    const auto groupText = std::to_chars(number, number + sizeof(number), group);
    std::wstring path = vdr::swapFolder();
    path += hex(vdr::platform::processId());
    path += L'_';
    path += hex(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&image)));
    path += L'_';
    path.append(number, groupText.ptr);
    names[static_cast<size_t>(group)] = std::move(path);
}

// Where a block's record lies in its group file, once the arguments of a
// record transfer are sound.
struct RecordPlace {
    int64_t size = 0;   // the block's bytes
    int64_t bound0 = 0; // worst-case coded size of block 0: every slot holds it and the length
    int64_t offset = 0;
};

bool recordPlace(const StreamImage& image, int fd, int32_t group, int32_t block, const void* memory,
                 RecordPlace& place)
{
    if (block < 0 || static_cast<uint32_t>(block) >= image.getBlockCount() || group != block / kBlocksPerSwapGroup ||
        memory == nullptr || fd < 0)
        return false;
    place.size = image.blockByteSize(static_cast<uint32_t>(block));
    place.bound0 = vdr::swapCodedBound(image.blockByteSize(0));
    place.offset = static_cast<int64_t>(block - kBlocksPerSwapGroup * group) * (place.bound0 + 4);
    return true;
}

} // namespace

void StreamImage::makeSwapFileName(StreamImage& image, int32_t group)
{
    std::lock_guard<std::mutex> lock(vdr::detail::swapFileMutex());
    if (group < 0 || static_cast<size_t>(group) >= image.groupFileNames.size())
        return;
    makeSwapFileNameLocked(image, group, image.groupFileNames);
}

int StreamImage::openSwapFile(StreamImage& image, int32_t group)
{
    std::lock_guard<std::mutex> lock(vdr::detail::swapFileMutex());
    vdr::platform::FileSystem& fs = vdr::platform::fileSystem();
    int fd = -1;
    if (group >= 0 && static_cast<size_t>(group) < image.groupFileNames.size()) {
        std::wstring& name = image.groupFileNames[static_cast<size_t>(group)];
        if (name.empty()) {
            // Swap files go only into the swap folder, never next to the
            // working directory.
            if (!vdr::swapFolder().empty()) {
                makeSwapFileNameLocked(image, group, image.groupFileNames);
                fd = fs.createExclusive(name);
                if (fd < 0) {
                    // A leftover of a run that ended abnormally may hold the name.
                    fs.remove(name);
                    fd = fs.createExclusive(name);
                }
                if (fd < 0)
                    name.clear(); // not ours: never delete it later
            }
        } else {
            fd = fs.openReadWrite(name);
        }
    }
    if (fd < 0) {
        vdr::recordSwapFailure(errno);
        image.setIoError();
    }
    return fd;
}

int StreamImage::writeBlockRecord(StreamImage& image, int fd, int32_t group, int32_t block,
                                  const uint8_t* memory)
{
    RecordPlace place;
    if (!recordPlace(image, fd, group, block, memory, place)) {
        image.setIoError();
        return 0;
    }

    // The coded data goes out piece by piece behind the length, and the
    // length last, once it is known: the file holds the same bytes as when
    // the whole record is coded first.
    uint8_t* piece = vdr::swapPieceBuffer();
    vdr::platform::FileSystem& fs = vdr::platform::fileSystem();
    errno = 0;
    const size_t pieceBytes = vdr::swapPieceBytes();
    bool written = piece != nullptr && fs.seek(fd, place.offset + 4) == place.offset + 4;
    size_t coded = 0;
    size_t pos = 0;
    const size_t elements = static_cast<size_t>(place.size) /
                            static_cast<size_t>(vdr::codingElementSize(static_cast<size_t>(place.size),
                                                                       image.swapElementSize));
    while (written && pos < elements) {
        const size_t bytes = vdr::encodePiece(memory, static_cast<size_t>(place.size), image.swapElementSize, pos,
                                              piece, pieceBytes);
        written = vdr::platform::writeFully(fd, piece, bytes);
        coded += bytes;
    }
    if (written) {
        uint8_t header[4];
        vdr::storeLe32(header, static_cast<int32_t>(coded));
        written = fs.seek(fd, place.offset) == place.offset && vdr::platform::writeFully(fd, header, sizeof(header));
    }
    if (!written)
        vdr::recordSwapFailure(piece != nullptr ? errno : ENOMEM);
    else
        vdr::detail::countSwapRecordWritten();
    if (!written) {
        image.setIoError();
        return 0;
    }
    return static_cast<int>(place.size);
}

int StreamImage::readBlockRecord(StreamImage& image, int fd, int32_t group, int32_t block, uint8_t* memory)
{
    RecordPlace place;
    if (!recordPlace(image, fd, group, block, memory, place)) {
        image.setIoError();
        return 0;
    }

    // Read piece by piece; a packet cut by the end of a piece moves to the
    // front of the buffer and is completed by the next read.
    uint8_t* piece = vdr::swapPieceBuffer();
    vdr::platform::FileSystem& fs = vdr::platform::fileSystem();
    uint8_t header[4];
    bool decoded = false;
    if (piece != nullptr && fs.seek(fd, place.offset) == place.offset &&
        vdr::platform::readFully(fd, header, sizeof(header))) {
        const int64_t length = vdr::loadLe32(header);
        // No sound record is longer than the worst-case coding of block 0.
        if (length > 0 && length <= place.bound0) {
            auto left = static_cast<size_t>(length);
            size_t kept = 0; // bytes of a cut packet at the front of the buffer
            size_t out = 0;
            bool overrun = false;
            bool read = true;
            const size_t pieceBytes = vdr::swapPieceBytes();
            while (read && !overrun && left > 0) {
                const size_t bytes = std::min(left, pieceBytes - kept);
                read = vdr::platform::readFully(fd, piece + kept, bytes);
                if (!read)
                    break;
                left -= bytes;
                const size_t available = kept + bytes;
                const size_t used = vdr::decodePiece(piece, available, image.swapElementSize, memory,
                                                     static_cast<size_t>(place.size), out, overrun);
                kept = available - used;
                if (kept > 0 && (out == static_cast<size_t>(place.size) || left == 0))
                    break; // bytes after the full block, or a packet the record cuts off
                std::memmove(piece, piece + used, kept);
            }
            decoded = read && !overrun && left == 0 && kept == 0 && out == static_cast<size_t>(place.size);
        }
    }
    if (!decoded) {
        image.setIoError();
        return 0;
    }
    return static_cast<int>(place.size);
}

std::wstring StreamImage::swapFileName(int32_t group) const
{
    std::lock_guard<std::mutex> lock(vdr::detail::swapFileMutex());
    if (group < 0 || static_cast<size_t>(group) >= groupFileNames.size())
        return {};
    return groupFileNames[static_cast<size_t>(group)];
}

} // namespace KvRenderer
