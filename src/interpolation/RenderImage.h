#pragma once

// The record through which rendering samples one input image. It binds one
// version of an InputImage, takes its pixels either from that version's
// in-memory image or from a stream image it builds on demand, and offers one
// entry per result pixel type, chosen once for the method, the x-wrap flag
// and the processor level.
//
// Entries run on many pool workers at once for the same record; the record
// itself is built and changed (attach, copyFrom, setInterpolation,
// buildInputSamplers) on one thread while none of its entries runs.
//
// Two process-wide locks serve every record: the load lock serialises every
// load done by ensureLoaded (stream-image builds and in-memory reloads), the
// creation lock guards the `loading` flags.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "interpolation/InterpolationKernelTable.h"
#include "interpolation/InterpolationKernels.h"

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class CameraGeometry;
class ColorManagement;
class InputImage;
class PanoImage;
class tbaseImageData;
struct InputMask;
struct RenderImage;

// entry(record, x, y, out): samples the record's image at (x, y) (pixels of
// the sampled image) into one pixel of the entry's type.
using RenderImageEntry = void (*)(RenderImage* record, double x, double y, void* out);

// The image's box in the destination as the image renderer computed it:
// right and bottom are exclusive, as in every integer rectangle; all -1
// while it has not been computed.
struct RenderBounds {
    int32_t left = -1;
    int32_t top = -1;
    int32_t right = -1;
    int32_t bottom = -1;
};

// The process-wide locks of the records (see above).
std::recursive_mutex& renderImageLoadLock();
std::mutex& renderImageCreationLock();
// Held by render-in kernels only while they raise a record's highestRow.
std::mutex& renderStateLock();

#define KORVANE_DECLARE_RENDER_ENTRY(pixelWord, wrapWord, kind, wrapped, method, level)                \
    static void streamEntry##method##pixelWord##wrapWord##level(RenderImage* record, double x, double y, \
                                                                void* out);                            \
    static void imageEntry##method##pixelWord##wrapWord##level(RenderImage* record, double x, double y,  \
                                                               void* out);

struct RenderImage {
    RenderImageEntry entryRGBA8 = nullptr;
    RenderImageEntry entryRGBA16 = nullptr;
    RenderImageEntry entryHalf = nullptr;
    RenderImageEntry entryFloat = nullptr;
    // Samples come from streamImage, built on demand.
    bool streamBacked = false;
    // Highest destination row rendered from this record in the current
    // pass; render paths start a pass at -100, as does a fresh stream image.
    int32_t highestRow = -1;
    RenderBounds bounds;
    // Not owned.
    InputImage* inputImage = nullptr;
    // Which version of the input image: 2 the first, 1 the second, any other
    // value the third.
    int32_t level = 2;
    // The in-memory image of that version; not owned.
    PanoImage* image = nullptr;
    // Published with release once the image and its kernel table are
    // complete, read with acquire: preload tasks build it while render tasks
    // sample.
    std::atomic<KvRenderer::StreamImage*> streamImage{nullptr};
    CameraGeometry* geometry;
    // The record deletes streamImage when destroyed; only while it is set.
    bool ownsStreamImage = false;
    // A (re)load applies the mask and feathers the fourth channel instead of
    // applying the mask alone.
    bool feather = false;
    tInterpolationMode mode = CubicNormal;
    bool wrapX = false;
    // Handed to every (re)load of pixels; none: no colour conversion.
    ColorManagement* colorManagement = nullptr;
    // A thread is building the stream image; only under the creation lock.
    bool loading = false;
    // Where a failed read is noted: shared by a record and every copy made
    // of it, so that a render that samples through copies (the blenders')
    // still tells the caller's records.
    struct LoadFailure {
        std::mutex mutex;
        bool failed = false;
        std::wstring path;
    };
    std::shared_ptr<LoadFailure> loadFailure;

    // Unbound: no entries until attach or copyFrom.
    RenderImage();
    ~RenderImage();
    // Records are assigned by copyFrom, which applies the ownership rules;
    // moving (a growing vector) carries everything, ownership included.
    RenderImage(const RenderImage&) = delete;
    RenderImage& operator=(const RenderImage&) = delete;
    RenderImage(RenderImage&& other) noexcept;
    RenderImage& operator=(RenderImage&& other) noexcept;

    // Binds the record to version `level` of `input`; the version's kernel
    // table (when it exists) takes `mode`. Starts without a stream image.
    void attach(InputImage* input, int32_t level, bool streamBacked, bool feather, tInterpolationMode mode,
                ColorManagement* colorManagement);
    // Assignment: an owned stream image is never shared (the copy starts
    // without one); one that the source does not own is shared. Entries are
    // derived again.
    void copyFrom(const RenderImage& source);
    // Stores mode and wrap and derives the four entries for them at the
    // current processor level. An invalid mode keeps the entries; an
    // in-memory record without image sets none. An in-memory record's pixels
    // are loaded first.
    void setInterpolation(int32_t mode, bool wrapX);
    // Makes the pixels available: the stream image of a stream-backed
    // record, the storage of an in-memory one.
    void ensureLoaded();
    // Builds the stream image once, without the load lock (preload tasks call
    // it directly); returns at once while another thread is building it.
    void loadStreamImage(ColorManagement* colorManagement, int32_t mode);
    // In-memory record: takes the version again and masks it when it has pixels.
    void refresh();

    // The version of the bound input image that `level` selects, or none.
    PanoImage* versionOfLevel() const;

    // Building the stream image (here or in a copy) could not read the
    // pixels, and the file the read tried; the stream image then holds
    // empty pixels. Read after the render.
    bool loadFailed() const;
    std::wstring failedPath() const;

    // Stream entries: ensureLoaded, then the stream kernel of (method, pixel,
    // wrap, level) on the stream image's table; nothing is written while the
    // record has no stream image. Image entries: the in-memory kernel on the
    // image's table, no load and no test. Named streamEntry / imageEntry +
    // mode + pixel + (Wrap) + level; modes 2 and 12 carry no level.
    KORVANE_ALL_MEMBERS(KORVANE_DECLARE_RENDER_ENTRY)

private:
    void releaseOwnedStreamImage();
    void applyMask(tbaseImageData& target) const;
};

#undef KORVANE_DECLARE_RENDER_ENTRY

// The name the render-in kernels use for the record.
using InputImageSampler = RenderImage;

// The four entries a record of this kind gets for (mode, wrap) at `level`,
// in the order RGBA8, RGBA16, half, float; false (out untouched) for an
// invalid mode.
bool renderImageEntries(bool streamBacked, bool wrapX, KernelLevel level, int32_t mode,
                        RenderImageEntry (&out)[4]);

// One in-memory record per input image, bound to its second version with
// `mode` and no wrap (pixels loaded and masked when needed); the vector is
// resized to the number of input images. An input image without a second
// version gives a record without image and without entries.
void buildInputSamplers(std::span<InputImage* const> inputs, std::vector<RenderImage>& records,
                        tInterpolationMode mode, ColorManagement* colorManagement);

namespace testing {
// Test-only: the services the records call, replaceable so that loads can be
// counted, slowed down or failed. Null restores the real ones.
struct RenderImageServices {
    std::unique_ptr<KvRenderer::StreamImage> (*streamImageFromInput)(PanoImage& image, const InputMask& mask,
                                                                     bool feather, ColorManagement* cm,
                                                                     bool* readFailed);
    // Reloads an in-memory version that lost its storage.
    void (*reload)(PanoImage& image, ColorManagement* cm);
    void (*applyMask)(const InputMask& mask, tbaseImageData& image, bool feather);
};
void setRenderImageServices(const RenderImageServices* services);
} // namespace testing

} // namespace vdr
