#pragma once

// The interpolation kernel table every image carries, the interpolation
// methods it can hold and the base class through which images embed it.
// Kept light on purpose: every image header includes it. The kernels
// themselves live in the level units of this folder.

#include <cstdint>
#include <string_view>

namespace vdr {

// Interpolation method of a kernel table. Only the fifteen enumerators are
// valid; any other value (13 to 100, above 102, negative) selects nothing.
enum tInterpolationMode : int32_t {
    Bilinear = 0,
    CubicNormal = 1,
    CubicSkipEmpty = 2,
    CubicSharper = 3,
    CubicSmoother = 4,
    Lanczos2 = 5,
    Lanczos3 = 6,
    Lanczos4 = 7,
    Lanczos8 = 8,
    Spline16 = 9,
    Spline36 = 10,
    Spline64 = 11,
    Nearest = 12,
    Kernel101 = 101,
    Kernel102 = 102,
};

// Name and user-facing texts of one valid mode. `label` is the untranslated
// UTF-8 text of the method lists (null for modes no list offers), `code` the
// value of the "-pi" command-line option (null where the command line has none).
struct InterpolationModeInfo {
    tInterpolationMode mode = Bilinear;
    const char* label = nullptr;
    const char* code = nullptr;
};

inline constexpr InterpolationModeInfo interpolationModeInfos[15] = {
    {Bilinear, "Bilinear", "Lin"},
    {CubicNormal, "Bikubisch (normal)", "CNo"},
    {CubicSkipEmpty, nullptr, nullptr},
    {CubicSharper, "Bikubisch (sch\xC3\xA4rfer)", "CSh"},
    {CubicSmoother, "Bikubisch (weicher)", "CSm"},
    {Lanczos2, nullptr, nullptr},
    {Lanczos3, "Lanczos3 (Sinc36)", "La3"},
    {Lanczos4, "Lanczos4 (Sinc64)", "La4"},
    {Lanczos8, "Lanczos8 (Sinc256)", "La8"},
    {Spline16, "Spline16", nullptr},
    {Spline36, "Spline36", nullptr},
    {Spline64, "Spline64", nullptr},
    {Nearest, "Keine (NN)", "Non"},
    {Kernel101, nullptr, nullptr},
    {Kernel102, nullptr, nullptr},
};

// True for the fifteen values a table can be filled for.
constexpr bool isValidInterpolationMode(int32_t mode)
{
    return (mode >= 0 && mode <= 12) || mode == 101 || mode == 102;
}

// The description of a valid mode, or null.
constexpr const InterpolationModeInfo* interpolationModeInfo(int32_t mode)
{
    for (const InterpolationModeInfo& info : interpolationModeInfos)
        if (info.mode == mode)
            return &info;
    return nullptr;
}

// The mode of a "-pi" code (exact, case-sensitive match); false when no mode
// carries that code.
constexpr bool interpolationModeFromCode(std::string_view code, tInterpolationMode& mode)
{
    for (const InterpolationModeInfo& info : interpolationModeInfos)
        if (info.code && code == info.code) {
            mode = info.mode;
            return true;
        }
    return false;
}

// The render panel's method box lists eleven methods (no 2, 5, 101, 102).
inline constexpr int interpolationBoxCount = 11;
inline constexpr tInterpolationMode interpolationBoxModes[interpolationBoxCount] = {
    Bilinear, CubicNormal, CubicSharper, CubicSmoother, Lanczos3, Lanczos4,
    Lanczos8, Spline16, Spline36, Spline64, Nearest,
};

// Mode of a box index; an index outside 0..10 gives CubicNormal.
constexpr tInterpolationMode interpolationModeOfBoxIndex(int index)
{
    return index >= 0 && index < interpolationBoxCount ? interpolationBoxModes[index] : CubicNormal;
}

// Box index that shows a stored mode; a mode the box does not list shows as
// "Bikubisch (normal)" (index 1).
constexpr int interpolationBoxIndexOfMode(int32_t mode)
{
    for (int i = 0; i < interpolationBoxCount; ++i)
        if (interpolationBoxModes[i] == mode)
            return i;
    return 1;
}

struct InterpolationKernelTable;

// A kernel samples the image that holds `table` at (x, y) (pixel centres on
// integers) and writes exactly one pixel of its slot's type to `out`.
using InterpolationKernel = void (*)(const InterpolationKernelTable* table, double x, double y,
                                     void* out);

// Slot order of a table: the four RGBA types, then the same four with x
// wrapped once at the image width.
enum tKernelSlot : int {
    SlotRgba8 = 0,
    SlotRgba16 = 1,
    SlotRgbaHalf = 2,
    SlotRgbaFloat = 3,
    SlotRgba8Wrap = 4,
    SlotRgba16Wrap = 5,
    SlotRgbaHalfWrap = 6,
    SlotRgbaFloatWrap = 7,
};
inline constexpr int kernelSlotCount = 8;

// One per image, embedded in the image object: the kernels reach the image
// through the table's address, so a table is never copied apart from its image.
struct InterpolationKernelTable {
    // Deliberately invalid until the first setter call; the slots are null
    // and must not be called before a valid mode was set.
    tInterpolationMode mode = static_cast<tInterpolationMode>(-1);
    InterpolationKernel rgba8 = nullptr;
    InterpolationKernel rgba16 = nullptr;
    InterpolationKernel rgbaHalf = nullptr;
    InterpolationKernel rgbaFloat = nullptr;
    InterpolationKernel rgba8Wrap = nullptr;
    InterpolationKernel rgba16Wrap = nullptr;
    InterpolationKernel rgbaHalfWrap = nullptr;
    InterpolationKernel rgbaFloatWrap = nullptr;

    // Slot access by index (tKernelSlot); index must be 0..7.
    InterpolationKernel kernel(int slot) const { return (&rgba8)[slot]; }
    InterpolationKernel& kernel(int slot) { return (&rgba8)[slot]; }

    // Samples through the plain slot of a pixel type; `out` receives one
    // pixel of that type.
    void sampleRGBA8(double x, double y, void* out) const { rgba8(this, x, y, out); }
    void sampleRGBA16(double x, double y, void* out) const { rgba16(this, x, y, out); }
    void sampleRGBAHalf(double x, double y, void* out) const { rgbaHalf(this, x, y, out); }
    void sampleRGBAFloat(double x, double y, void* out) const { rgbaFloat(this, x, y, out); }

    // Stores `mode`, then fills the eight slots for the processor level read
    // from cpuFeatureFlags on this call. For an invalid mode only the mode
    // field changes. For the tables of in-memory images only.
    void setImageMode(int32_t newMode);

    // Level fillers for in-memory images: write all eight slots with that
    // level's kernels of `mode`, or nothing when `mode` is invalid.
    void fillImageKernelsF16c();
    void fillImageKernelsFma();
    void fillImageKernelsSse2();
    void fillImageKernelsScalar();

    // The same for the table of a KvRenderer::StreamImage: stores `mode`,
    // then runs the stream filler of the level read from cpuFeatureFlags on
    // this call. For an invalid mode only the mode field changes. The only
    // way stream kernels reach a table.
    void setStreamMode(int32_t newMode);

    // Level fillers for stream images: read the mode and overwrite all eight
    // slots with that level's stream kernels of it; an invalid mode leaves
    // the slots as they were. They never write the mode field.
    void fillStreamKernelsF16c();
    void fillStreamKernelsFma();
    void fillStreamKernelsSse2();
    void fillStreamKernelsScalar();
};

static_assert(sizeof(InterpolationKernelTable) == 8 + 8 * sizeof(void*),
              "mode followed by eight kernel references");

// Four single-precision lanes, the layout of one SSE register.
struct alignas(16) tFloat4 {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The Keys cubic (a = -0.75) in vector form, one lane per tap. The weight of
// tap k at distance |t_k| is ((cubic*|t| + quadratic)*|t| + linear)*|t| + constant
// where the two outer taps use the 1..2 branch and the inner ones the 0..1 branch.
struct KeysCoefficients {
    tFloat4 tapOffsets{{1.0f, 0.0f, 1.0f, 2.0f}};
    tFloat4 cubic{{-0.75f, 1.25f, 1.25f, -0.75f}};
    tFloat4 quadratic{{3.75f, -2.25f, -2.25f, 3.75f}};
    tFloat4 linear{{-6.0f, 0.0f, 0.0f, -6.0f}};
    tFloat4 constant{{3.0f, 1.0f, 1.0f, 3.0f}};
};

// Base of every image class (in-memory and stream), without virtual
// operations. The table is its first field, so a kernel that receives the
// table's address reaches the image by imageOf().
template <class Image>
class tImageTransform {
public:
    InterpolationKernelTable table;
    KeysCoefficients keysCoefficients;

    // The image that holds `t`; `t` must be the table of an Image.
    static const Image& imageOf(const InterpolationKernelTable* t)
    {
        return static_cast<const Image&>(*reinterpret_cast<const tImageTransform*>(t));
    }
};

} // namespace vdr
