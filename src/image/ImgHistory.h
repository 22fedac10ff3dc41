#pragma once

// The list of edit steps applied to one image, in the order they were
// applied, with its stored form in project files and its replay on in-memory
// and stream images. Adding a step edits nothing: the commands that edit
// record what they did.
//
// A step is one block whose bytes are exactly its stored form (little-endian,
// no padding): the int32 type, then
//   0 quarter turn    int32 degrees                                   ( 8 bytes)
//   1 rotation        4 reserved, float64 radians, int32 auto-crop,
//                     4 reserved                                      (24 bytes)
//   2 crop            8 x int32 corners in 1/256 pixel: TL, TR, BR, BL (36 bytes)
//   3 scale           int32 width, int32 height                       (12 bytes)
//   4 effect          int32 n, int32 effect key, n settings bytes     (12 + n)
//   5 mirror          nothing                                         ( 4 bytes)
//
// No lock: a list and a replay that uses it run on one thread at a time.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class tbaseImageData;

enum tEditStepType : int32_t {
    EditQuarterTurn = 0,
    EditRotation = 1,
    EditCrop = 2,
    EditScale = 3,
    EditEffect = 4,
    EditMirror = 5,
};

// The settings an effect hands out or takes: its key and its opaque block.
struct EffectSettings {
    int32_t key = 0;
    int32_t length = 0;
    const uint8_t* bytes = nullptr;
};

// What a replay needs of the subsystems that own crops, effects and the
// application's folders. Their owners install these at start-up; tests
// install fakes. An empty entry acts as the service would with nothing
// behind it (no effect, crop refused, no temp folder).
struct ImgHistoryServices {
    // Crops the image (and the second image, scaled to its size) to the
    // quadrilateral of eight doubles: x, y of TL, TR, BR, BL.
    std::function<bool(tbaseImageData* image, tbaseImageData* second, const double (&corners)[8])> cropImage;
    // The action id of an effect key, 0 when no effect has that key.
    std::function<int32_t(int32_t key)> effectActionForKey;
    // The current settings of the effect behind an action id; false when it
    // has none to hand out.
    std::function<bool(int32_t action, EffectSettings& settings)> effectInfo;
    // Hands settings to the effect that owns their key.
    std::function<void(const EffectSettings& settings)> effectCommand33;
    // Runs the effect of an action id over exactly one of the two images,
    // recording nothing.
    std::function<bool(KvRenderer::StreamImage* stream, tbaseImageData* image, int32_t action)> applyFilter;
    // The program's temporary folder, ending with "/"; empty means the
    // per-user folder of the platform layer.
    std::function<std::wstring()> tempFolder;
};

ImgHistoryServices& imgHistoryServices();

class ImgHistory {
public:
    ImgHistory() = default;
    ImgHistory(const ImgHistory& other) { assign(other); }
    ImgHistory& operator=(const ImgHistory& other)
    {
        if (this != &other)
            assign(other);
        return *this;
    }

    void clear() { steps.clear(); }
    // Empties this list and appends a copy of every step of `other` of a
    // known type.
    void assign(const ImgHistory& other);

    // The stored form: int32 count, then every step's bytes. False for a null
    // stream or a stream in a failed state afterwards.
    bool write(std::ostream* out) const;
    // Reads one stored list and appends its steps, merging quarter turns and
    // mirrors as the add operations do. Every length is checked against the
    // bytes left before anything is allocated; on any violation or a short
    // read the list is left exactly as it was, the stream is put into its
    // failed state and the result is false.
    bool read(std::istream& in);

    void addScaleStep(int32_t width, int32_t height);
    // Merges with a quarter turn at the end of the list (a sum reduced to 360
    // removes the step); otherwise appends.
    void addRotation(int32_t degrees);
    // Removes a mirror step at the end of the list, otherwise appends one.
    void toggleMirror();
    void addAngleRotation(double angle, bool autoCrop);
    // Corner coordinates in pixels (TL, TR, BR, BL), stored in 1/256 pixel.
    void addCrop(const double (&corners)[8]);
    void addEffect(int32_t key, const uint8_t* settings, int32_t length);

    // Replays every step; false at the first step that fails (the earlier
    // steps stay applied). `scale` is the image's size relative to the image
    // the steps were recorded on.
    bool applyToImage(tbaseImageData* image, tbaseImageData* second, double scale) const;
    bool applyToStreamImage(KvRenderer::StreamImage* image) const;

    size_t size() const { return steps.size(); }
    bool empty() const { return steps.empty(); }
    const std::vector<uint8_t>& step(size_t i) const { return steps[i]; }

private:
    void mergeRotation(std::vector<std::vector<uint8_t>>& list, int32_t degrees);
    void mergeMirror(std::vector<std::vector<uint8_t>>& list);

    std::vector<std::vector<uint8_t>> steps;
};

// The scale step of an in-memory replay: resizes through the file
// "pan_resize" + process id in lowercase hexadecimal in the temp folder.
bool scaleImageViaTempFile(const std::vector<uint8_t>& step, tbaseImageData* image, double scale);
// The name of that file for a process id.
std::wstring resizeTempFileName(uint64_t processId);

// Progress of replayed rotations: the fraction passed on unchanged.
void forwardProgress(double fraction);
// Progress of replayed quarter turns: whole percentages that are not
// multiples of 10, divided by the percentage divisor.
void percentProgress(double fraction);
void setPercentDivisor(int32_t divisor);

} // namespace vdr
