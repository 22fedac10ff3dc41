#pragma once

#include <lcms2.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "color/InternalCMS.h"
#include "image/BaseImage.h"

class QImage;

namespace vdr {

class RenderDestination;
struct ColorManagementDefaults;

// The profile a panorama's transforms use and the profile that images written
// in its working space embed. They differ when the supplied profile matched no
// built-in space and the transforms fall back to the nearest one.
struct IccProfilePair {
    IccProfileData effective;
    cmsHPROFILE effectiveHandle = nullptr;
    IccProfileData embedded;
    cmsHPROFILE embeddedHandle = nullptr;

    IccProfilePair() = default;
    IccProfilePair(const IccProfilePair&) = delete;
    IccProfilePair& operator=(const IccProfilePair&) = delete;
    ~IccProfilePair() { clear(); }

    // Closes both handles and frees both byte blocks.
    void clear();
};

// The ICC side of one panorama's colour management: its working profile, the
// built-in space that matches it best and the transforms to the display and
// to sRGB. Built on Little CMS 2.
class ColorManagement {
public:
    ColorManagement();
    ~ColorManagement();
    ColorManagement(const ColorManagement&) = delete;
    ColorManagement& operator=(const ColorManagement&) = delete;

    // Makes the given ICC profile the working profile; null or empty bytes
    // select sRGB. Always returns true: unusable bytes end in sRGB with
    // profileReplaced set.
    bool setWorkingProfile(const uint8_t* bytes, int32_t length);

    // Converts an RGBA 8- or 16-bit image in place from its embedded profile
    // into the working profile and gives it the working profile's bytes.
    // Half, float, 8192 and grey images are left untouched. Takes no lock:
    // callers keep the working profile fixed meanwhile.
    void convertToWorkingProfile(IccProfileData& imageProfile, tbaseImageData& image);

    // Converts [x0, x1) x [y0, y1) of a 4-byte-per-pixel destination to the
    // display in place, under the colour-management mutex.
    void applyRGBA8iDisplayTransform(RenderDestination* destination, int width, int height,
                                     int x0, int y0, int x1, int y1, bool parallel);

    // The same for a 32-bit QImage with this panorama's display transform.
    void applyDisplayTransformLocked(QImage* image, int x0, int y0, int x1, int y1, bool parallel);

    // Any transform on a 32-bit QImage under the colour-management mutex, in parallel.
    static void applyToQImageLocked(cmsHTRANSFORM transform, QImage* image, int x0, int y0, int x1,
                                    int y1);

    // Index 0..10 of the built-in space that matches the profile best, and the
    // score of that match (mean squared byte error of a round trip).
    static int identifyProfile(cmsHPROFILE profile, double& score);

    // The profile's description in the user's language; the translated
    // "keines (sRGB)" for a null profile; empty when it has none.
    static std::wstring profileDescription(cmsHPROFILE profile);

    // Fields in the order of the data model; read by the panorama, the tone
    // mapper (cms) and the view renderers (displayTransform under the mutex).
    cmsHTRANSFORM displayTransform = nullptr;
    cmsHTRANSFORM fromSrgbTransform = nullptr;
    cmsHTRANSFORM toSrgbTransform = nullptr;
    InternalCMS cms;
    IccProfilePair profiles;
    bool profileReplaced = false;
    cmsHPROFILE displayProfile = nullptr;

private:
    static void applyRGBA8iDisplayTransform_unsafe(void* transform, QImage* image, int x0, int y0,
                                                   int x1, int y1, bool parallel);
    static void applyTransform(void* transform, RenderDestination* destination, int width,
                               int height, int bytesPerPixel, int x0, int y0, int x1, int y1,
                               bool parallel);
    void rebuildTransforms();
    // Deletes the transforms, or lets go of the shared ones.
    void releaseTransforms();
    // Makes the sRGB working profile current with the shared transforms of
    // the default state; false (nothing changed) when they do not fit this
    // panorama's display profile or cannot be made.
    bool takeDefaultWorkingProfile();

    // False when displayProfile is the process-wide monitor profile or the
    // default state's sRGB display profile.
    bool ownsDisplayProfile_ = false;
    // The default state this panorama started from: it holds the display
    // profile when that is the shared one.
    std::shared_ptr<const ColorManagementDefaults> defaults_;
    // Set while the three transforms are the default state's (not owned).
    std::shared_ptr<const ColorManagementDefaults> sharedTransforms_;
};

// Process-wide colour-management state, set up once by initColorManagement on
// the GUI thread before the pools start and released by
// shutdownColorManagement after the last panorama is gone.
extern cmsHPROFILE monitorProfile;
extern std::wstring monitorProfileDescription;
extern cmsHPROFILE builtinSrgbProfile;
extern std::vector<cmsHPROFILE> linearBuiltinProfiles;
extern std::vector<cmsHPROFILE> builtinProfiles;
extern std::vector<IccProfileData> builtinProfileBytes;

// Serialises changing a working profile against every use of a display
// transform (also by the view renderers). Recursive: a renderer that holds it
// may call the locked display operations.
std::recursive_mutex& colorManagementMutex();
// Taken only by ColorManagement::profileDescription.
std::mutex& profileDescriptionMutex();

// While false, every display transform operation does nothing. Initially
// true; the settings read and write it, the preferences switch it at run time.
extern std::atomic<bool> displayColorManagementEnabled;

void initColorManagement();
void shutdownColorManagement();

// Fills each of the three built-in lists that is still empty.
void buildBuiltinProfiles();
// A new RGB profile of built-in space 0..10 (its own curve, or gamma 1 when
// linear); null when it cannot be made. The caller closes it.
cmsHPROFILE createBuiltinProfile(int space, bool linear);
// "compatible with Adobe RGB (1998)", or null; the caller closes it.
cmsHPROFILE createAdobeRgbProfile();
// Serialises a profile; out is left unchanged when that is impossible.
void profileToBytes(cmsHPROFILE profile, IccProfileData& out);
// Mean squared colour difference of two 4096-pixel BGRA 8-bit buffers.
double profileMatchScore(const uint8_t* a, const uint8_t* b);
// Runs the transform in place over the 4-byte pixels [start, end) of one row;
// nothing when the transform is null. Takes no lock.
void transformPixelsInPlace(cmsHTRANSFORM transform, uint8_t* row, int start, int end);

} // namespace vdr
