#include "color/ColorManagement.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "image/Helpers.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "platform/MonitorProfile.h"
#include "threading/ThreadPool.h"

namespace vdr {

cmsHPROFILE monitorProfile = nullptr;
std::wstring monitorProfileDescription;
cmsHPROFILE builtinSrgbProfile = nullptr;
std::vector<cmsHPROFILE> linearBuiltinProfiles;
std::vector<cmsHPROFILE> builtinProfiles;
std::vector<IccProfileData> builtinProfileBytes;
std::atomic<bool> displayColorManagementEnabled{true};

std::recursive_mutex& colorManagementMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::mutex& profileDescriptionMutex()
{
    static std::mutex mutex;
    return mutex;
}

namespace {

constexpr int kPatternPixels = 4096;
constexpr double kNoMatchScore = 1e14;
// Below this score a profile is taken to be the built-in space itself.
constexpr double kExactMatchScore = 0.1;
// Above this score no built-in space is close enough to stand for it.
constexpr double kUsableMatchScore = 50.0;

std::wstring noProfileText()
{
    return QCoreApplication::translate("ColorManagement", "keines (sRGB)").toStdWString();
}

// The optimised-formatter plug-in of Little CMS is not available on this
// platform; the library's own paths give the same results, somewhat slower.
// Kept behind one function so that registering it later is a local change.
bool registerFastFloatPlugin() { return false; }

// A transform over {first, second}; a null second profile leaves {first}
// alone and a null first profile makes no transform.
cmsHTRANSFORM createTransform(cmsHPROFILE first, cmsHPROFILE second, cmsUInt32Number format)
{
    if (!first)
        return nullptr;
    cmsHPROFILE list[2] = {first, second};
    const cmsUInt32Number count = second ? 2 : 1;
    return cmsCreateMultiprofileTransformTHR(cmsGetProfileContextID(first), list, count, format, format,
                                             INTENT_PERCEPTUAL, 0);
}

void deleteTransform(cmsHTRANSFORM& transform)
{
    if (transform) {
        cmsDeleteTransform(transform);
        transform = nullptr;
    }
}

void fillTestPattern(uint8_t* pattern)
{
    for (int r = 0; r < 16; ++r)
        for (int g = 0; g < 16; ++g)
            for (int b = 0; b < 16; ++b) {
                uint8_t* p = pattern + 4 * (256 * r + 16 * g + b);
                p[0] = static_cast<uint8_t>(16 * b);
                p[1] = static_cast<uint8_t>(16 * g);
                p[2] = static_cast<uint8_t>(16 * r);
                p[3] = 0;
            }
}

// Language and country of the user's messages, from the environment as the C
// library would resolve LC_MESSAGES, without touching the process locale.
void userLanguageAndCountry(char language[3], char country[3])
{
    std::strcpy(language, "en");
    std::strcpy(country, "US");
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    if (!name)
        return;
    std::string text(name);
    // "de_DE.UTF-8@euro": the codeset and modifier are not part of the name.
    text = text.substr(0, text.find_first_of(".@"));
    const size_t split = text.find('_');
    if (split == std::string::npos || text.find('_', split + 1) != std::string::npos)
        return;
    const std::string first = text.substr(0, split);
    const std::string second = text.substr(split + 1);
    if (second.size() == 2)
        std::memcpy(country, second.c_str(), 3);
    if (first.size() == 2)
        std::memcpy(language, first.c_str(), 3);
}

} // namespace

// ---------------------------------------------------------------------------
// IccProfilePair

void IccProfilePair::clear()
{
    if (effectiveHandle)
        cmsCloseProfile(effectiveHandle);
    if (embeddedHandle)
        cmsCloseProfile(embeddedHandle);
    effectiveHandle = nullptr;
    embeddedHandle = nullptr;
    effective.clear();
    embedded.clear();
}

// ---------------------------------------------------------------------------
// Free operations

namespace {

// A profile the program makes carries the time it was made in its header,
// so that two saves of one image would differ; it is given one fixed date
// instead (the header's date fields, big-endian year, month, day, hours,
// minutes, seconds at byte 24). The profile's bytes with that date; empty
// when it cannot be saved.
std::vector<uint8_t> bytesWithFixedCreationDate(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size) || size < 128)
        return {};
    std::vector<uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size) || size < 128)
        return {};
    bytes.resize(size);
    static constexpr uint16_t kDate[6] = {2000, 1, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        bytes[size_t(24 + 2 * i)] = uint8_t(kDate[i] >> 8);
        bytes[size_t(25 + 2 * i)] = uint8_t(kDate[i] & 0xFF);
    }
    return bytes;
}

// The profile reopened with the fixed date. Null in, null out; the profile
// handed in is closed (or handed back when it cannot be saved).
cmsHPROFILE withFixedCreationDate(cmsHPROFILE profile)
{
    if (!profile)
        return nullptr;
    const std::vector<uint8_t> bytes = bytesWithFixedCreationDate(profile);
    if (bytes.empty())
        return profile;
    const cmsUInt32Number size = cmsUInt32Number(bytes.size());
    cmsHPROFILE fixed = cmsOpenProfileFromMemTHR(cmsGetProfileContextID(profile), bytes.data(), size);
    if (!fixed)
        return profile;
    cmsCloseProfile(profile);
    return fixed;
}

} // namespace

// Bumped whenever the process-wide profiles a new panorama's transforms are
// made against change (start-up, shutdown), so that the shared default
// state below is made again for them.
std::atomic<uint64_t> processProfilesGeneration{0};

// What every new panorama's colour management starts from, made once for
// the process-wide profiles of the moment: the sRGB working profile (with
// the fixed creation date) as the bytes its handles open from and as it
// serialises, the display profile when no monitor profile is set, and the
// three transforms of the sRGB working profile. Immutable once made: Little
// CMS runs a transform on several threads at once, and a profile opened from
// the same bytes behaves as the one the transforms were made from.
struct ColorManagementDefaults {
    uint64_t generation = 0;
    cmsHPROFILE madeForMonitor = nullptr;
    cmsHPROFILE madeForSrgb = nullptr;
    std::vector<uint8_t> workingBytes;
    IccProfileData serialised;
    cmsHPROFILE displayProfile = nullptr;
    bool ownsDisplayProfile = false;
    cmsHTRANSFORM displayTransform = nullptr;
    cmsHTRANSFORM toSrgbTransform = nullptr;
    cmsHTRANSFORM fromSrgbTransform = nullptr;

    ColorManagementDefaults() = default;
    ColorManagementDefaults(const ColorManagementDefaults&) = delete;
    ColorManagementDefaults& operator=(const ColorManagementDefaults&) = delete;
    ~ColorManagementDefaults()
    {
        for (cmsHTRANSFORM t : {displayTransform, toSrgbTransform, fromSrgbTransform})
            if (t)
                cmsDeleteTransform(t);
        if (displayProfile && ownsDisplayProfile)
            cmsCloseProfile(displayProfile);
    }

    // The working profile's handle, as withFixedCreationDate makes it.
    cmsHPROFILE openWorking() const
    {
        return cmsOpenProfileFromMemTHR(nullptr, workingBytes.data(), cmsUInt32Number(workingBytes.size()));
    }
};

namespace {

// Null when the default profile cannot be made this way; the panorama then
// makes its own as before.
std::shared_ptr<const ColorManagementDefaults> makeDefaultColorState()
{
    auto made = std::make_shared<ColorManagementDefaults>();
    made->generation = processProfilesGeneration.load();
    made->madeForMonitor = monitorProfile;
    made->madeForSrgb = builtinSrgbProfile;
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    if (!srgb)
        return nullptr;
    made->workingBytes = bytesWithFixedCreationDate(srgb);
    cmsCloseProfile(srgb);
    if (made->workingBytes.empty())
        return nullptr;
    cmsHPROFILE working = made->openWorking();
    if (!working)
        return nullptr;
    profileToBytes(working, made->serialised);
    made->ownsDisplayProfile = monitorProfile == nullptr;
    made->displayProfile = monitorProfile ? monitorProfile : cmsCreate_sRGBProfile();
    made->displayTransform = createTransform(working, made->displayProfile, TYPE_BGRA_8);
    made->toSrgbTransform = createTransform(working, builtinSrgbProfile, TYPE_BGRA_8);
    made->fromSrgbTransform = createTransform(builtinSrgbProfile, working, TYPE_BGRA_8);
    cmsCloseProfile(working);
    if (made->serialised.empty() || !made->displayProfile)
        return nullptr;
    return made;
}

// The default state for the process-wide profiles of the moment, made on
// first use (on any thread) and again after they change.
std::shared_ptr<const ColorManagementDefaults> defaultColorState()
{
    static std::mutex mutex;
    static std::shared_ptr<const ColorManagementDefaults> current;
    std::lock_guard<std::mutex> lock(mutex);
    if (!current || current->generation != processProfilesGeneration.load() ||
        current->madeForMonitor != monitorProfile || current->madeForSrgb != builtinSrgbProfile)
        current = makeDefaultColorState();
    return current;
}

} // namespace

cmsHPROFILE createBuiltinProfile(int space, bool linear)
{
    if (space < 0 || space >= kBuiltinColorSpaceCount)
        return nullptr;
    const ColorSpaceRecord& record = builtinColorSpaces[space];
    const cmsCIExyY white = {record.white[0], record.white[1], record.white[2]};
    const cmsCIExyYTRIPLE primaries = {{record.red[0], record.red[1], record.red[2]},
                                       {record.green[0], record.green[1], record.green[2]},
                                       {record.blue[0], record.blue[1], record.blue[2]}};
    cmsToneCurve* curve = nullptr;
    if (linear) {
        const cmsFloat64Number gamma[1] = {1.0};
        curve = cmsBuildParametricToneCurve(nullptr, 1, gamma);
    } else {
        curve = cmsBuildParametricToneCurve(nullptr, record.curveKind, record.curveParams);
    }
    if (!curve)
        return nullptr;
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfileTHR(nullptr, &white, &primaries, curves);
    if (profile) {
        cmsMLU* description = cmsMLUalloc(nullptr, 1);
        if (description) {
            cmsMLUsetASCII(description, "EN", "us", record.name);
            cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
            cmsMLUfree(description);
        }
        // The rights tag the library writes by default is not ours to claim.
        cmsWriteTag(profile, cmsSigCopyrightTag, nullptr);
    }
    cmsFreeToneCurve(curve);
    return withFixedCreationDate(profile);
}

cmsHPROFILE createAdobeRgbProfile()
{
    const cmsCIExyY white = {0.3127, 0.329, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.639996511, 0.329996864, 1.0},
                                       {0.210005295, 0.710004866, 1.0},
                                       {0.149997606, 0.060003644, 1.0}};
    const cmsFloat64Number gamma[1] = {2.19921875};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 1, gamma);
    if (!curve)
        return nullptr;
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfileTHR(nullptr, &white, &primaries, curves);
    cmsFreeToneCurve(curve);
    if (!profile)
        return nullptr;
    bool ok = false;
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLU* rights = cmsMLUalloc(nullptr, 1);
    if (description && rights &&
        cmsMLUsetWide(description, "en", "US", L"compatible with Adobe RGB (1998)") &&
        cmsMLUsetWide(rights, "en", "US", L"No copyright, use freely") &&
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, description) &&
        cmsWriteTag(profile, cmsSigCopyrightTag, rights))
        ok = true;
    if (description)
        cmsMLUfree(description);
    if (rights)
        cmsMLUfree(rights);
    if (!ok) {
        cmsCloseProfile(profile);
        return nullptr;
    }
    return withFixedCreationDate(profile);
}

void profileToBytes(cmsHPROFILE profile, IccProfileData& out)
{
    if (!profile)
        return;
    const cmsUInt32Number size = cmsSaveProfileToIOhandler(profile, nullptr);
    if (size == 0)
        return;
    std::vector<uint8_t> buffer(size);
    cmsIOHANDLER* io = cmsOpenIOhandlerFromMem(cmsGetProfileContextID(profile), buffer.data(), size, "w");
    if (!io)
        return;
    const cmsUInt32Number written = cmsSaveProfileToIOhandler(profile, io);
    cmsCloseIOhandler(io);
    if (written == 0)
        return;
    out.clear();
    out.assign(buffer.data(), static_cast<uint32_t>(std::min(written, size)));
}

double profileMatchScore(const uint8_t* a, const uint8_t* b)
{
    double sum = 0.0;
    for (int i = 0; i < kPatternPixels; ++i) {
        for (int c = 0; c < 3; ++c) {
            const double d = static_cast<double>(a[4 * i + c]) - static_cast<double>(b[4 * i + c]);
            sum += d * d;
        }
    }
    return sum * (1.0 / kPatternPixels);
}

void transformPixelsInPlace(cmsHTRANSFORM transform, uint8_t* row, int start, int end)
{
    if (!transform || !row || end <= start)
        return;
    uint8_t* first = row + 4 * static_cast<size_t>(start);
    cmsDoTransform(transform, first, first, static_cast<cmsUInt32Number>(end - start));
}

void buildBuiltinProfiles()
{
    if (linearBuiltinProfiles.empty())
        for (int i = 0; i < kBuiltinColorSpaceCount; ++i)
            linearBuiltinProfiles.push_back(createBuiltinProfile(i, true));
    if (builtinProfiles.empty())
        for (int i = 0; i < kBuiltinColorSpaceCount; ++i)
            builtinProfiles.push_back(createBuiltinProfile(i, false));
    if (builtinProfileBytes.empty()) {
        builtinProfileBytes.resize(kBuiltinColorSpaceCount);
        for (int i = 0; i < kBuiltinColorSpaceCount; ++i)
            profileToBytes(builtinProfiles[i], builtinProfileBytes[i]);
    }
}

void initColorManagement()
{
    // Start-up runs once; a second call (tests, a restarted subsystem) keeps
    // the state the first one built.
    if (builtinSrgbProfile)
        return;
    registerFastFloatPlugin();
    monitorProfile = nullptr;
    monitorProfileDescription = noProfileText();

    const std::vector<uint8_t> monitorBytes = platform::monitorIccProfile();
    if (!monitorBytes.empty() && monitorBytes.size() <= 0x7FFFFFFFu) {
        cmsHPROFILE profile = cmsOpenProfileFromMem(monitorBytes.data(),
                                                    static_cast<cmsUInt32Number>(monitorBytes.size()));
        if (profile && cmsGetColorSpace(profile) == cmsSigRgbData) {
            monitorProfile = profile;
            monitorProfileDescription = ColorManagement::profileDescription(profile);
        } else {
            if (profile)
                cmsCloseProfile(profile);
            jobLogAnyThread("colour management: the monitor profile is not a usable RGB profile, using sRGB");
        }
    }

    buildBuiltinProfiles();
    // The global converters follow the completed table of built-in spaces.
    initBuiltinColorConverters();
    if (!builtinSrgbProfile)
        builtinSrgbProfile = cmsCreate_sRGBProfile();
    processProfilesGeneration.fetch_add(1);
}

void shutdownColorManagement()
{
    if (monitorProfile)
        cmsCloseProfile(monitorProfile);
    monitorProfile = nullptr;
    if (builtinSrgbProfile)
        cmsCloseProfile(builtinSrgbProfile);
    builtinSrgbProfile = nullptr;
    for (cmsHPROFILE p : linearBuiltinProfiles)
        if (p)
            cmsCloseProfile(p);
    for (cmsHPROFILE p : builtinProfiles)
        if (p)
            cmsCloseProfile(p);
    linearBuiltinProfiles.clear();
    builtinProfiles.clear();
    builtinProfileBytes.clear();
    processProfilesGeneration.fetch_add(1);
}

// ---------------------------------------------------------------------------
// ColorManagement

ColorManagement::ColorManagement()
{
    // The display profile without a monitor profile is sRGB; the shared
    // default state holds one for every panorama.
    defaults_ = defaultColorState();
    if (defaults_) {
        ownsDisplayProfile_ = false;
        displayProfile = defaults_->displayProfile;
    } else {
        ownsDisplayProfile_ = monitorProfile == nullptr;
        displayProfile = monitorProfile ? monitorProfile : cmsCreate_sRGBProfile();
    }
    setWorkingProfile(nullptr, 0);
}

ColorManagement::~ColorManagement()
{
    releaseTransforms();
    profiles.clear();
    if (displayProfile && ownsDisplayProfile_)
        cmsCloseProfile(displayProfile);
}

void ColorManagement::releaseTransforms()
{
    // A transform handed in over a shared one is this object's own.
    const ColorManagementDefaults* shared = sharedTransforms_.get();
    auto release = [shared](cmsHTRANSFORM& transform, cmsHTRANSFORM ColorManagementDefaults::*sharedOne) {
        if (shared && transform == shared->*sharedOne)
            transform = nullptr;
        else
            deleteTransform(transform);
    };
    release(displayTransform, &ColorManagementDefaults::displayTransform);
    release(fromSrgbTransform, &ColorManagementDefaults::fromSrgbTransform);
    release(toSrgbTransform, &ColorManagementDefaults::toSrgbTransform);
    sharedTransforms_.reset();
}

bool ColorManagement::takeDefaultWorkingProfile()
{
    std::shared_ptr<const ColorManagementDefaults> current = defaultColorState();
    // Its transforms are this panorama's own only when they were made for
    // the same display profile.
    if (!current || current->displayProfile != displayProfile)
        return false;
    profiles.clear();
    profiles.effectiveHandle = current->openWorking();
    profiles.embeddedHandle = current->openWorking();
    if (!profiles.effectiveHandle || !profiles.embeddedHandle) {
        profiles.clear();
        return false;
    }
    profiles.effective.assign(current->serialised);
    profiles.embedded.assign(current->serialised);
    cms.selectColorSpace(0);
    releaseTransforms();
    displayTransform = current->displayTransform;
    toSrgbTransform = current->toSrgbTransform;
    fromSrgbTransform = current->fromSrgbTransform;
    sharedTransforms_ = std::move(current);
    return true;
}

namespace {

// The built-in spaces a profile is matched against, made once per process
// and only read afterwards (Little CMS guards a profile's tag reads, so
// transforms may be made from them on several threads at once).
class MatchCandidates {
public:
    MatchCandidates()
    {
        for (int i = 0; i < kBuiltinColorSpaceCount; ++i)
            profiles_[size_t(i)] = createBuiltinProfile(i, false);
    }
    ~MatchCandidates()
    {
        for (cmsHPROFILE p : profiles_)
            if (p)
                cmsCloseProfile(p);
    }
    MatchCandidates(const MatchCandidates&) = delete;
    MatchCandidates& operator=(const MatchCandidates&) = delete;
    cmsHPROFILE operator[](int i) const { return profiles_[size_t(i)]; }

    static const MatchCandidates& get()
    {
        static const MatchCandidates candidates;
        return candidates;
    }

private:
    std::array<cmsHPROFILE, kBuiltinColorSpaceCount> profiles_{};
};

} // namespace

int ColorManagement::identifyProfile(cmsHPROFILE profile, double& score)
{
    std::vector<uint8_t> reference(4 * kPatternPixels);
    std::vector<uint8_t> work(4 * kPatternPixels);
    fillTestPattern(reference.data());

    const MatchCandidates& candidates = MatchCandidates::get();
    double best = kNoMatchScore;
    int index = -1;
    for (int i = 0; i < kBuiltinColorSpaceCount; ++i) {
        cmsHPROFILE candidate = candidates[i];
        cmsHTRANSFORM forward = createTransform(profile, candidate, TYPE_BGRA_8);
        cmsHTRANSFORM backward = createTransform(candidate, profile, TYPE_BGRA_8);
        double s = 0.0;
        if (forward) {
            work = reference;
            cmsDoTransform(forward, work.data(), work.data(), kPatternPixels);
            s = profileMatchScore(work.data(), reference.data());
        }
        if (backward) {
            work = reference;
            cmsDoTransform(backward, work.data(), work.data(), kPatternPixels);
            s += profileMatchScore(work.data(), reference.data());
        } else {
            s = 2.0 * s;
        }
        if (!forward && !backward)
            s = kNoMatchScore;
        deleteTransform(forward);
        deleteTransform(backward);
        if (s < best) {
            best = s;
            index = i;
        }
    }
    score = best;
    return index < 0 ? 0 : index;
}

std::wstring ColorManagement::profileDescription(cmsHPROFILE profile)
{
    if (!profile)
        return noProfileText();
    std::lock_guard<std::mutex> lock(profileDescriptionMutex());
    char language[3], country[3];
    userLanguageAndCountry(language, country);
    const cmsUInt32Number size = cmsGetProfileInfo(profile, cmsInfoDescription, language, country, nullptr, 0);
    if (size == 0)
        return std::wstring();
    // size counts bytes; two spare bytes (rounded up to whole characters)
    // keep the text terminated whatever the library writes.
    std::vector<wchar_t> buffer((size + 2 + sizeof(wchar_t) - 1) / sizeof(wchar_t) + 1, L'\0');
    if (cmsGetProfileInfo(profile, cmsInfoDescription, language, country, buffer.data(), size) == 0)
        return std::wstring();
    buffer.back() = L'\0';
    return std::wstring(buffer.data());
}

bool ColorManagement::setWorkingProfile(const uint8_t* suppliedBytes, int32_t length)
{
    std::lock_guard<std::recursive_mutex> lock(colorManagementMutex());
    // The caller may hand in this object's own profile bytes, which the
    // clear below frees: work from a copy.
    std::vector<uint8_t> copy;
    if (suppliedBytes && length > 0)
        copy.assign(suppliedBytes, suppliedBytes + length);
    const uint8_t* bytes = copy.empty() ? nullptr : copy.data();
    profiles.clear();
    profileReplaced = false;

    if (bytes && length > 0) {
        const auto size = static_cast<cmsUInt32Number>(length);
        profiles.effectiveHandle = cmsOpenProfileFromMem(bytes, size);
        profiles.effective.assign(bytes, static_cast<uint32_t>(length));
        profiles.embedded.assign(bytes, static_cast<uint32_t>(length));
        profiles.embeddedHandle = cmsOpenProfileFromMem(bytes, size);

        double score = kNoMatchScore;
        const int index = identifyProfile(profiles.effectiveHandle, score);
        cms.selectColorSpace(index);

        if (profiles.effectiveHandle && score < kExactMatchScore) {
            // Profiles that name themselves like generated built-ins
            // ("sRGB_v4_ICC_preference" and the like) are replaced by ours.
            const std::wstring description = profileDescription(profiles.embeddedHandle);
            if (std::count(description.begin(), description.end(), L'_') >= 3) {
                profiles.clear();
                profiles.effectiveHandle = createBuiltinProfile(index, false);
                profileToBytes(profiles.effectiveHandle, profiles.effective);
                profiles.embeddedHandle = createBuiltinProfile(index, false);
                profileToBytes(profiles.embeddedHandle, profiles.embedded);
            }
        }
        if (score > kUsableMatchScore) {
            profileReplaced = true;
            profiles.clear();
            profiles.effectiveHandle = createBuiltinProfile(cms.colorSpace, false);
            profileToBytes(profiles.effectiveHandle, profiles.effective);
            profiles.embedded.assign(bytes, static_cast<uint32_t>(length));
            profiles.embeddedHandle = cmsOpenProfileFromMem(bytes, size);
        }
    }

    if (!profiles.effectiveHandle) {
        profiles.clear();
        // The sRGB working profile every new panorama starts with: its
        // profiles and transforms are the same for all of them.
        if (takeDefaultWorkingProfile())
            return true;
        profiles.effectiveHandle = withFixedCreationDate(cmsCreate_sRGBProfile());
        profiles.embeddedHandle = withFixedCreationDate(cmsCreate_sRGBProfile());
        profileToBytes(profiles.effectiveHandle, profiles.effective);
        profileToBytes(profiles.embeddedHandle, profiles.embedded);
        cms.selectColorSpace(0);
    }

    rebuildTransforms();
    return true;
}

void ColorManagement::rebuildTransforms()
{
    releaseTransforms();
    displayTransform = createTransform(profiles.effectiveHandle, displayProfile, TYPE_BGRA_8);
    toSrgbTransform = createTransform(profiles.effectiveHandle, builtinSrgbProfile, TYPE_BGRA_8);
    fromSrgbTransform = createTransform(builtinSrgbProfile, profiles.effectiveHandle, TYPE_BGRA_8);
}

void ColorManagement::convertToWorkingProfile(IccProfileData& imageProfile, tbaseImageData& image)
{
    const uint32_t type = image.getPixelType();
    // Only RGBA 8- and 16-bit pixels carry encoded values with a profile;
    // half and float hold linear working RGB, and the other integer types
    // have no transform format.
    if (type != kPixelRgba8 && type != kPixelRgba16)
        return;

    const IccProfileData& effective = profiles.effective;
    bool needed = profileReplaced;
    if (!imageProfile.empty()) {
        if (effective.empty() || effective.length != imageProfile.length ||
            std::memcmp(effective.bytes, imageProfile.bytes, static_cast<size_t>(imageProfile.length)) != 0)
            needed = true;
    } else if (!effective.empty()) {
        needed = true;
    }

    if (needed) {
        const cmsUInt32Number format = type == kPixelRgba16 ? TYPE_BGRA_16 : TYPE_BGRA_8;
        cmsHPROFILE source = builtinSrgbProfile;
        if (!imageProfile.empty())
            source = cmsOpenProfileFromMem(imageProfile.bytes, static_cast<cmsUInt32Number>(imageProfile.length));
        if (!source) {
            jobLogAnyThread("colour management: the image's embedded profile cannot be read; pixels left unconverted");
        } else {
            cmsHTRANSFORM transform = createTransform(source, profiles.effectiveHandle, format);
            if (source != builtinSrgbProfile)
                cmsCloseProfile(source);
            if (!transform) {
                jobLogAnyThread("colour management: no transform from the image's profile to the working profile; "
                                "pixels left unconverted");
            } else {
                RenderInImgData destination(&image);
                applyTransform(transform, &destination, image.getWidth(), image.getHeight(),
                               image.bytesPerPixel, 0, 0, image.getWidth(), image.getHeight(), true);
                cmsDeleteTransform(transform);
            }
        }
    }
    // Labelled with the working profile in every case, so that a failed
    // conversion is not retried on every load.
    if (&imageProfile != &effective)
        imageProfile.assign(effective);
}

namespace {

// Converts [x0, x1) x [y0, y1) of a destination in place, each row locked for
// writing; the rectangle is clamped to the width and height first. Rows run
// on the general pool with the given strategy, or on the calling thread in
// order when not parallel.
void transformDestinationRect(cmsHTRANSFORM transform, RenderDestination* destination, int width, int height,
                              int bytesPerPixel, int x0, int y0, int x1, int y1, tLoopStrategy strategy,
                              bool parallel)
{
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    const int count = x1 - x0;
    if (count <= 0 || y0 >= y1)
        return;
    const size_t offset = static_cast<size_t>(x0) * static_cast<size_t>(bytesPerPixel);
    auto row = [&](int y) {
        uint8_t* p = destination->lockRow(y, false);
        if (p)
            cmsDoTransform(transform, p + offset, p + offset, static_cast<cmsUInt32Number>(count));
        destination->unlockRow(y);
    };
    if (parallel)
        mainPool.loop(y0, y1, row, strategy, nullptr, 0, 0, 0);
    else
        for (int y = y0; y < y1; ++y)
            row(y);
}

} // namespace

void ColorManagement::applyTransform(void* transform, RenderDestination* destination, int width, int height,
                                     int bytesPerPixel, int x0, int y0, int x1, int y1, bool parallel)
{
    if (!transform || !destination)
        return;
    transformDestinationRect(static_cast<cmsHTRANSFORM>(transform), destination, width, height, bytesPerPixel, x0,
                             y0, x1, y1, LoopInterleaved, parallel);
}

void ColorManagement::applyRGBA8iDisplayTransform(RenderDestination* destination, int width, int height,
                                                  int x0, int y0, int x1, int y1, bool /*parallel*/)
{
    if (!displayColorManagementEnabled.load())
        return;
    std::lock_guard<std::recursive_mutex> lock(colorManagementMutex());
    if (!displayTransform || !destination || destination->bytesPerPixel() != 4)
        return;
    // Always through the loop: the flag does not change how the rows run.
    transformDestinationRect(displayTransform, destination, width, height, 4, x0, y0, x1, y1, LoopChunked, true);
}

void ColorManagement::applyDisplayTransformLocked(QImage* image, int x0, int y0, int x1, int y1, bool parallel)
{
    std::lock_guard<std::recursive_mutex> lock(colorManagementMutex());
    applyRGBA8iDisplayTransform_unsafe(displayTransform, image, x0, y0, x1, y1, parallel);
}

void ColorManagement::applyToQImageLocked(cmsHTRANSFORM transform, QImage* image, int x0, int y0, int x1, int y1)
{
    std::lock_guard<std::recursive_mutex> lock(colorManagementMutex());
    applyRGBA8iDisplayTransform_unsafe(transform, image, x0, y0, x1, y1, true);
}

void ColorManagement::applyRGBA8iDisplayTransform_unsafe(void* transform, QImage* image, int x0, int y0, int x1,
                                                         int y1, bool parallel)
{
    if (!displayColorManagementEnabled.load() || !transform || !image || image->isNull())
        return;
    // The transforms read and write B, G, R, fourth: only 32-bit images fit.
    if (image->depth() != 32)
        return;
    const int width = image->width();
    const int height = image->height();
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    if (x1 - x0 <= 0 || y0 >= y1)
        return;
    // Detach once here: scanLine on a shared image would copy it per row.
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    auto row = [&](int y) {
        transformPixelsInPlace(static_cast<cmsHTRANSFORM>(transform), bits + static_cast<size_t>(y) * stride, x0, x1);
    };
    if (parallel)
        mainPool.loop(y0, y1, row, LoopChunked, nullptr, 0, 0, 0);
    else
        for (int y = y0; y < y1; ++y)
            row(y);
}

} // namespace vdr
