#include "image/ImgHistory.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <memory>
#include <new>
#include <ostream>

#include "app/CoreUiCallbacks.h"
#include "color/InternalCMS.h"
#include "image/BaseImage.h"
#include "image/Helpers.h"
#include "image/ImageScalingEntries.h"
#include "image/ImageScalingRotation.h"
#include "image/StreamImage.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"

namespace vdr {

using KvRenderer::StreamImage;

ImgHistoryServices& imgHistoryServices()
{
    static ImgHistoryServices services;
    return services;
}

namespace {

constexpr int32_t kQuarterTurnBytes = 8;
constexpr int32_t kRotationBytes = 24;
constexpr int32_t kCropBytes = 36;
constexpr int32_t kScaleBytes = 12;
constexpr int32_t kEffectHeaderBytes = 12;
constexpr int32_t kMirrorBytes = 4;

int32_t get32(const std::vector<uint8_t>& s, size_t offset)
{
    int32_t v;
    std::memcpy(&v, s.data() + offset, 4);
    return v;
}

void put32(std::vector<uint8_t>& s, size_t offset, int32_t v) { std::memcpy(s.data() + offset, &v, 4); }

double getDouble(const std::vector<uint8_t>& s, size_t offset)
{
    double v;
    std::memcpy(&v, s.data() + offset, 8);
    return v;
}

std::vector<uint8_t> makeStep(int32_t type, size_t bytes)
{
    std::vector<uint8_t> s(bytes, 0);
    put32(s, 0, type);
    return s;
}

bool knownType(int32_t type) { return type >= EditQuarterTurn && type <= EditMirror; }

std::atomic<int32_t> percentDivisor{100};

// Reads exactly n bytes; false when the stream fails or ends first.
bool readBytes(std::istream& in, void* out, size_t n, int64_t& left)
{
    if (int64_t(n) > left)
        return false;
    in.read(static_cast<char*>(out), std::streamsize(n));
    if (!in || size_t(in.gcount()) != n)
        return false;
    left -= int64_t(n);
    return true;
}

bool readInt(std::istream& in, int32_t& v, int64_t& left) { return readBytes(in, &v, 4, left); }

// Reads n settings bytes behind the 12 header bytes of `step`, growing the
// block as data arrives, so that a stream that cannot say how much it holds
// never makes the reader allocate more than it delivers.
bool readSettings(std::istream& in, std::vector<uint8_t>& step, int32_t n, int64_t& left)
{
    constexpr size_t kPiece = 65536;
    size_t done = 0;
    while (done < size_t(n)) {
        const size_t piece = std::min(kPiece, size_t(n) - done);
        step.resize(kEffectHeaderBytes + done + piece);
        if (!readBytes(in, step.data() + kEffectHeaderBytes + done, piece, left))
            return false;
        done += piece;
    }
    return true;
}

void applyEffect(const std::vector<uint8_t>& step, StreamImage* stream, tbaseImageData* image)
{
    const ImgHistoryServices& services = imgHistoryServices();
    const int32_t length = get32(step, 4);
    const int32_t key = get32(step, 8);
    int32_t action = services.effectActionForKey ? services.effectActionForKey(key) : 0;

    std::vector<uint8_t> previous;
    bool keptPrevious = false;
    EffectSettings current;
    if (services.effectInfo && services.effectInfo(action, current) && current.length > 0 && current.bytes) {
        try {
            previous.assign(current.bytes, current.bytes + current.length);
            keptPrevious = true;
        } catch (const std::bad_alloc&) {
            keptPrevious = false;
        }
    }
    const int32_t previousKey = current.key;

    if (services.effectCommand33)
        services.effectCommand33(EffectSettings{key, length, step.data() + kEffectHeaderBytes});
    action = services.effectActionForKey ? services.effectActionForKey(key) : 0;
    if (services.applyFilter)
        services.applyFilter(stream, image, action);
    if (keptPrevious && services.effectCommand33)
        services.effectCommand33(EffectSettings{previousKey, int32_t(previous.size()), previous.data()});
}

void progressToApplication(double fraction) { uiProgressFraction(fraction); }

} // namespace

// ---- Progress -----------------------------------------------------------------------

void forwardProgress(double fraction)
{
    uiProgressFraction(fraction);
}

void percentProgress(double fraction)
{
    const int32_t p = int32_t(fraction * 100.0);
    if (p % 10 == 0)
        return;
    const int32_t divisor = percentDivisor.load(std::memory_order_relaxed);
    uiProgressFraction(double(p) / double(divisor != 0 ? divisor : 100));
}

void setPercentDivisor(int32_t divisor)
{
    percentDivisor.store(divisor, std::memory_order_relaxed);
}

// ---- Building the list ----------------------------------------------------------------

void ImgHistory::mergeRotation(std::vector<std::vector<uint8_t>>& list, int32_t degrees)
{
    if (!list.empty() && get32(list.back(), 0) == EditQuarterTurn) {
        int64_t sum = int64_t(get32(list.back(), 4)) + degrees;
        // The value repeated subtraction of 360 leaves, in (0, 360], in one
        // step: a stored turn may hold any int32, and a loop of millions of
        // subtractions per step made such a file slow to load.
        if (sum > 360)
            sum = (sum - 1) % 360 + 1;
        if (sum == 360)
            list.pop_back();
        else
            put32(list.back(), 4, int32_t(sum));
        return;
    }
    std::vector<uint8_t> s = makeStep(EditQuarterTurn, kQuarterTurnBytes);
    put32(s, 4, degrees);
    list.push_back(std::move(s));
}

void ImgHistory::mergeMirror(std::vector<std::vector<uint8_t>>& list)
{
    if (!list.empty() && get32(list.back(), 0) == EditMirror) {
        list.pop_back();
        return;
    }
    list.push_back(makeStep(EditMirror, kMirrorBytes));
}

void ImgHistory::addRotation(int32_t degrees)
{
    try {
        mergeRotation(steps, degrees);
    } catch (const std::bad_alloc&) {
    }
}

void ImgHistory::toggleMirror()
{
    try {
        mergeMirror(steps);
    } catch (const std::bad_alloc&) {
    }
}

void ImgHistory::addScaleStep(int32_t width, int32_t height)
{
    try {
        std::vector<uint8_t> s = makeStep(EditScale, kScaleBytes);
        put32(s, 4, width);
        put32(s, 8, height);
        steps.push_back(std::move(s));
    } catch (const std::bad_alloc&) {
    }
}

void ImgHistory::addAngleRotation(double angle, bool autoCrop)
{
    try {
        std::vector<uint8_t> s = makeStep(EditRotation, kRotationBytes);
        std::memcpy(s.data() + 8, &angle, 8);
        put32(s, 16, autoCrop ? 1 : 0);
        steps.push_back(std::move(s));
    } catch (const std::bad_alloc&) {
    }
}

void ImgHistory::addCrop(const double (&corners)[8])
{
    try {
        std::vector<uint8_t> s = makeStep(EditCrop, kCropBytes);
        for (int k = 0; k < 8; ++k)
            put32(s, 4 + 4 * size_t(k), int32_t(corners[k] * 256.0));
        steps.push_back(std::move(s));
    } catch (const std::bad_alloc&) {
    }
}

void ImgHistory::addEffect(int32_t key, const uint8_t* settings, int32_t length)
{
    if (length < 0 || (length > 0 && settings == nullptr))
        return;
    try {
        std::vector<uint8_t> s = makeStep(EditEffect, kEffectHeaderBytes + size_t(length));
        put32(s, 4, length);
        put32(s, 8, key);
        if (length > 0)
            std::memcpy(s.data() + kEffectHeaderBytes, settings, size_t(length));
        steps.push_back(std::move(s));
    } catch (const std::bad_alloc&) {
    }
}

void ImgHistory::assign(const ImgHistory& other)
{
    if (&other == this)
        return;
    steps.clear();
    for (const std::vector<uint8_t>& s : other.steps)
        if (s.size() >= 4 && knownType(get32(s, 0)))
            steps.push_back(s);
}

// ---- Stored form ------------------------------------------------------------------------

bool ImgHistory::write(std::ostream* out) const
{
    if (out == nullptr)
        return false;
    const int32_t count = int32_t(steps.size());
    out->write(reinterpret_cast<const char*>(&count), 4);
    for (const std::vector<uint8_t>& s : steps)
        out->write(reinterpret_cast<const char*>(s.data()), std::streamsize(s.size()));
    return !out->fail();
}

bool ImgHistory::read(std::istream& in)
{
    // A stream that cannot tell its size is read piecewise, each read
    // checked on its own.
    int64_t left = streamBytesLeft(in);
    if (left < 0)
        left = std::numeric_limits<int64_t>::max();
    auto fail = [&in] {
        in.setstate(std::ios::failbit);
        return false;
    };
    int32_t count = 0;
    if (!readInt(in, count, left))
        return fail();
    if (count <= 0)
        return true;
    // Every record takes at least its four type bytes.
    if (int64_t(count) > left / 4)
        return fail();

    std::vector<std::vector<uint8_t>> work;
    try {
        work = steps;
        for (int32_t i = 0; i < count; ++i) {
            int32_t type = 0;
            if (!readInt(in, type, left))
                return fail();
            switch (type) {
            case EditQuarterTurn: {
                int32_t degrees = 0;
                if (!readInt(in, degrees, left))
                    return fail();
                mergeRotation(work, degrees);
                break;
            }
            case EditRotation: {
                std::vector<uint8_t> s = makeStep(EditRotation, kRotationBytes);
                if (!readBytes(in, s.data() + 4, 20, left))
                    return fail();
                // The reserved bytes carry nothing.
                std::memset(s.data() + 4, 0, 4);
                std::memset(s.data() + 20, 0, 4);
                work.push_back(std::move(s));
                break;
            }
            case EditCrop: {
                std::vector<uint8_t> s = makeStep(EditCrop, kCropBytes);
                if (!readBytes(in, s.data() + 4, 32, left))
                    return fail();
                work.push_back(std::move(s));
                break;
            }
            case EditScale: {
                std::vector<uint8_t> s = makeStep(EditScale, kScaleBytes);
                if (!readBytes(in, s.data() + 4, 8, left))
                    return fail();
                work.push_back(std::move(s));
                break;
            }
            case EditEffect: {
                int32_t n = 0;
                int32_t key = 0;
                if (!readInt(in, n, left) || !readInt(in, key, left))
                    return fail();
                if (n < 0 || int64_t(n) > left)
                    return fail();
                std::vector<uint8_t> s = makeStep(EditEffect, kEffectHeaderBytes);
                put32(s, 4, n);
                put32(s, 8, key);
                if (!readSettings(in, s, n, left))
                    return fail();
                work.push_back(std::move(s));
                break;
            }
            case EditMirror:
                mergeMirror(work);
                break;
            default:
                // Unknown records have no length: the next four bytes are
                // taken as the next record's type.
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        return fail();
    }
    if (in.fail())
        return false;
    steps = std::move(work);
    return true;
}

// ---- Replay --------------------------------------------------------------------------------

std::wstring resizeTempFileName(uint64_t processId)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring hex;
    do {
        hex.insert(hex.begin(), digits[processId & 15]);
        processId >>= 4;
    } while (processId != 0);
    return L"pan_resize" + hex;
}

bool scaleImageViaTempFile(const std::vector<uint8_t>& step, tbaseImageData* image, double scale)
{
    const ImgHistoryServices& services = imgHistoryServices();
    std::wstring folder = services.tempFolder ? services.tempFolder() : std::wstring();
    if (folder.empty())
        folder = platform::userTempFolder();
    if (folder.empty())
        return false;
    const std::wstring path = folder + resizeTempFileName(platform::processId());
    const int32_t newWidth = int32_t(double(get32(step, 4)) * scale + 0.5);
    const int32_t newHeight = int32_t(double(get32(step, 8)) * scale + 0.5);
    return resizeImage(*image, newWidth, newHeight, path, &progressToApplication);
}

bool ImgHistory::applyToImage(tbaseImageData* image, tbaseImageData* second, double scale) const
{
    if (image == nullptr)
        return false;
    const ImgHistoryServices& services = imgHistoryServices();
    for (const std::vector<uint8_t>& s : steps) {
        switch (get32(s, 0)) {
        case EditQuarterTurn:
            if (!quarterRotateImageData(get32(s, 4), image, second))
                return false;
            break;
        case EditRotation: {
            const double angle = getDouble(s, 8);
            const bool autoCrop = get32(s, 16) != 0;
            const bool ok = rotateImageData(*image, autoCrop, angle, &forwardProgress);
            if (ok && second)
                rotateImageData(*second, autoCrop, angle, scaling::ProgressFunction());
            if (!ok && angle != 0.0 && !std::isnan(angle))
                return false;
            break;
        }
        case EditCrop: {
            double corners[8];
            for (int k = 0; k < 8; ++k)
                corners[k] = double(get32(s, 4 + 4 * size_t(k))) * 0.00390625 * scale;
            if (!services.cropImage || !services.cropImage(image, second, corners))
                return false;
            break;
        }
        case EditScale:
            if (!scaleImageViaTempFile(s, image, scale))
                return false;
            break;
        case EditEffect:
            applyEffect(s, nullptr, image);
            break;
        case EditMirror:
            if (!mirrorImageData(image))
                return false;
            if (second)
                mirrorImageData(second);
            break;
        default:
            break;
        }
    }
    return true;
}

bool ImgHistory::applyToStreamImage(StreamImage* image) const
{
    if (image == nullptr)
        return false;
    for (const std::vector<uint8_t>& s : steps) {
        switch (get32(s, 0)) {
        case EditQuarterTurn:
            setPercentDivisor(100);
            if (!quarterRotate(*image, get32(s, 4), &percentProgress))
                return false;
            break;
        case EditRotation: {
            const double angle = getDouble(s, 8);
            if (!rotateStreamImage(*image, get32(s, 16) != 0, angle, &forwardProgress) && angle != 0.0 &&
                !std::isnan(angle))
                return false;
            break;
        }
        case EditCrop:
            return false;
        case EditScale: {
            const int32_t width = get32(s, 4);
            const int32_t height = get32(s, 8);
            if (width <= 0 || height <= 0)
                return false;
            auto scaled = std::make_unique<StreamImage>(width, height, image->pixelType, false, 0);
            // A target whose rows were never written must not replace the image.
            if (!tImageScale::scaleStreamToStream(image, scaled.get(), Bilinear, globalCMS(), nullptr, true,
                                                  &progressToApplication))
                return false;
            tImageScale::resizeCopy<StreamImage>(scaled.get(), image);
            break;
        }
        case EditEffect:
            applyEffect(s, image, nullptr);
            break;
        case EditMirror:
            if (!mirrorStreamImage(*image))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// The quarter-turn step lives beside the replay that sets its divisor.
bool quarterRotateImageData(int32_t degrees, tbaseImageData* image, tbaseImageData* second)
{
    setPercentDivisor(100);
    auto handled = [](const tbaseImageData* i) {
        const uint32_t t = i->pixelType;
        return t == kPixelRgba8 || t == kPixelRgba16 || t == kPixelRgba15 || t == kPixelRgbaHalf ||
               t == kPixelRgbaFloat;
    };
    if (image == nullptr || !handled(image))
        return false;
    const bool ok = quarterRotate(*image, degrees, &percentProgress);
    if (ok && second && handled(second))
        quarterRotate(*second, degrees, scaling::ProgressFunction());
    return ok;
}

} // namespace vdr
