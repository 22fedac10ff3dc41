#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "io/ProjectDocument.h"
#include "io/ProjectImageRecords.h"
#include "io/ProjectMasks.h"
#include "io/ProjectReader.h"
#include "io/ProjectReaderSteps.h"
#include "io/Translate.h"
#include "panorama/FieldOfView.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/StripRoll.h"
#include "registration/SingleRowExposure.h"
#include "render/ViewGeometry.h"

namespace vdr {

namespace {

using namespace projectread;
using singlerow::PanoramaSingleRow;

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 180.0 * 0.3183098861837907;

class SingleRowBody {
public:
    SingleRowBody(BodyReader& reader, PanoramaSingleRow& singleRow, bool noRender)
        : r(reader), pano(singleRow), options(reader.options), state(reader.state), noRender(noRender)
    {
    }

    int run(const std::wstring& path, int& saveLevel, std::wstring* missingImage, const std::wstring& imageFolder);

private:
    void headerToModel();
    int leadingSections(int32_t& workMegapixels);
    int perImageSections();
    int layoutStep();
    int stitchRestoration();
    int rebuildClosingImage();
    int readImageGeometry(bool importBranch);
    int readLegacyTone(InputImage* image);
    int result();
    // kEndedEarly turns into ended; other codes pass.
    int section();

    BodyReader& r;
    PanoramaSingleRow& pano;
    PanoramaOptions& options;
    PanoramaState& state;
    bool noRender;
    bool ended = false;
    bool hdr = false;
    int rollsDropped = 0; // strip rolls no warp can take, read as none
    std::vector<StoredToneRecord> legacy;
};

int SingleRowBody::section()
{
    const int code = r.boundary();
    if (code == kEndedEarly) {
        ended = true;
        return 0;
    }
    return code;
}

void SingleRowBody::headerToModel()
{
    const ProjectHeader& h = r.header;
    options.loadedVersion = r.version;
    options.layout.layoutFlagB = 0;
    state.focalChanged = h.focalSettingsCurrent == 0;
    options.layout.interpolationMode = (h.flags1 & kFlags1Interpolation) ? 1 : 0;
    hdr = (h.flags1 & kFlags1HdrSingleRow) != 0;
    pano.sixteenBit = hdr;
    if ((h.flags1 & kFlags1Document) && state.stage <= 2)
        pano.kind = kPanoramaPlanar;
    options.adaptiveBlending = (h.flags2 & kFlags2AdaptiveBlending) ? 1 : 0;
    options.focalNoticeShown = r.version >= 11 ? ((h.flags2 & kFlags2FocalNotice) ? 1 : 0) : 1;
}

int SingleRowBody::leadingSections(int32_t& workMegapixels)
{
    const int32_t v = r.version;
    const ProjectHeader& h = r.header;
    if (v >= 27)
        r.readFormatBlock();
    else
        options.pixelType = hdr ? 4096 : 4;
    if (v >= 30)
        r.readGeotag();
    if (v >= 11)
        r.get(options.outputScale);
    if (v >= 7) {
        r.get(options.srFalloffMode);
        r.get(options.correctionValue1);
        r.get(options.correctionValue2);
    } else {
        options.srFalloffMode = 0;
    }
    if (v >= 11) {
        r.get(options.mrFalloffMode);
        int32_t code = 0;
        r.get(code);
        if (r.good())
            options.srBarrelMode = decodeSrBarrelMode(code);
        r.get(options.barrelDistortion);
        r.get(options.mrBarrelMode);
    } else {
        options.mrFalloffMode = 1;
        options.mrBarrelMode = 1;
    }
    if (v >= 8)
        readCarriedValuesA(r);
    if (v >= 9)
        readCarriedValuesB(r);
    if (v >= 17) {
        r.get(options.focalLength);
        r.get(options.focalMode);
    } else {
        options.focalLength = options.layout.layoutFocalLength;
        options.focalMode = options.layout.focalSearch;
    }
    workMegapixels = -1;
    if (v >= 13) {
        options.workMegapixels = h.workMegapixels;
        workMegapixels = h.workMegapixels;
    }
    if (h.flags1 & kFlags1FillGaps2)
        options.fillGaps = 2;
    else if (h.flags1 & kFlags1FillColour)
        options.fillGaps = 1;
    if (!r.good())
        return kProjectFaulty;
    if (v >= 3 && !r.skipThumbnail())
        return kProjectFaulty;
    if (v >= 51 && !r.readOutputSettings())
        return kProjectFaulty;
    if (v >= 52 && !r.readGeometryRecord())
        return kProjectFaulty;
    return r.good() ? 0 : kProjectFaulty;
}

int SingleRowBody::run(const std::wstring& path, int& saveLevel, std::wstring* missingImage,
                       const std::wstring& imageFolder)
{
    const int32_t v = r.version;
    const int32_t level = r.header.saveLevel;
    const bool imported = (r.header.flags1 & kFlags1PanoramaAngle) != 0;
    headerToModel();
    int32_t workMegapixels = -1;
    if (int code = leadingSections(workMegapixels))
        return code;
    if (int code = r.readImageSection(path, imageFolder, missingImage, nullptr))
        return code;
    saveLevel = level;
    if (imported)
        pano.setPanoramaAngle(180.0, 0.5);
    if (!r.loadImages(false, workMegapixels))
        return kProjectImageLoadFailed;
    if (r.cancelCheck())
        return kProjectCancelled;
    if (r.in.bad())
        return kProjectFaulty;

    int code = 0;
    if ((code = perImageSections()) != 0 || ended)
        return code;
    if (level >= 1) {
        if ((code = section()) != 0 || ended)
            return code;
        if ((code = layoutStep()) != 0 || ended)
            return code;
    }
    if (level >= 2) {
        if ((code = section()) != 0 || ended)
            return code;
        if ((code = stitchRestoration()) != 0 || ended)
            return code;
    }
    if (r.cancelCheck())
        return kProjectCancelled;
    // Writers store the white balance and the graphics only from the
    // aligned level on; a file of a lower level ends before them.
    if (level >= 2) {
        if ((code = section()) != 0 || ended)
            return code;
        if (v >= 46) {
            r.get(options.autoWhiteBalance);
            r.get(options.whiteBalanceFlag);
        }
        if (v >= 40)
            for (double& factor : options.colourFactors)
                r.get(factor);
        if (!r.good())
            return kProjectFaulty;
        if (v >= 23) {
            if ((code = section()) != 0 || ended)
                return code;
            if (!readGraphicList(r))
                return kProjectFaulty;
        }
    }
    if (level >= 3) {
        if ((code = section()) != 0 || ended)
            return code;
        if ((code = result()) != 0)
            return code;
    }
    return 0;
}

int SingleRowBody::perImageSections()
{
    const int32_t v = r.version;
    const int32_t n = imageCount(pano);
    int code = 0;
    if ((code = section()) != 0 || ended)
        return code;
    for (int32_t i = 0; i < n; ++i) {
        InputImage* image = pano.images[i];
        if (!image)
            return kProjectFaulty;
        if (!image->history.read(r.in))
            return kProjectFaulty;
        if (!image->history.empty())
            image->history.applyToImage(image->workImage.get(), image->thumbnail.get(), 1.0);
    }
    int32_t width = 0, height = 0;
    pano.canvasSize(width, height);
    if (r.cancelCheck())
        return kProjectCancelled;
    const bool imported = (r.header.flags1 & kFlags1PanoramaAngle) != 0;
    if ((code = r.sizeCheck(imported, imported)) != 0)
        return code;

    if (v >= 18) {
        if ((code = section()) != 0 || ended)
            return code;
        if (!readMasksRLE(r.in, pano.images, n))
            return kProjectFaulty;
    }
    if (v >= 21) {
        if ((code = section()) != 0 || ended)
            return code;
        if (!readImageCentres(r.in, pano.images, n))
            return kProjectFaulty;
    }
    if (v >= 34) {
        if ((code = section()) != 0 || ended)
            return code;
        if (!readViewerBlocks(r.in, options))
            return kProjectFaulty;
    }
    if (v >= 48) {
        if ((code = section()) != 0 || ended)
            return code;
        if (!options.readToneSettings(r.in, v))
            return kProjectFaulty;
    }
    pano.tonemap.update();
    return r.good() ? 0 : kProjectFaulty;
}

int SingleRowBody::layoutStep()
{
    const int32_t v = r.version;
    r.getBytes(&options.layout, sizeof(LayoutGroup));
    if (!r.good())
        return kProjectFaulty;
    LayoutGroup& layout = options.layout;
    pano.angleRange.extent[0] = 0.0;
    pano.angleRange.extent[1] = layout.panExtent;
    pano.angleRange.extent[2] = 0.0;
    pano.angleRange.extent[3] = 0.0;
    layout.layoutValid = 1;
    layout.layoutFlagB = 0;
    layout.interpolationMode = static_cast<uint8_t>(
        r.formatInterpolation >= 0 ? r.formatInterpolation : ((r.header.flags1 & kFlags1Interpolation) ? 1 : 0));
    if (v < 2) {
        options.barrelDistortion = 0;
        layout.useExif = 0;
        layout.useConverter = 0;
        layout.converterFactor = 1000;
    }
    if (v < 11) {
        options.srBarrelMode = layout.legacyBarrelFlag ? 1 : 128;
        options.barrelDistortion = layout.legacyBarrelValue;
    }
    if (v < 17) {
        options.focalLength = layout.layoutFocalLength;
        options.focalMode = layout.focalSearch;
    }
    if (layout.focalSearch == 2)
        options.focalLength = layout.layoutFocalLength;

    if (!(r.header.flags1 & kFlags1PanoramaAngle))
        return 0;
    double angle = pano.angleRange.extent[1] - pano.angleRange.extent[0];
    double value = layout.angleParameter;
    if (v >= 25) {
        r.get(angle);
        r.get(value);
        if (!r.good())
            return kProjectFaulty;
    }
    pano.setPanoramaAngle(angle, value);
    if (v >= 41) {
        double fov = 0.0, yaw = 0.0, pitch = 0.0, roll = 0.0;
        r.get(fov);
        r.get(yaw);
        r.get(pitch);
        r.get(roll);
        if (!r.good())
            return kProjectFaulty;
        if (v < 43)
            yaw = yaw + 180.0 - angle * 0.5;
        if (!pano.images.empty() && (yaw != angle * 0.5 || pitch != 0.0 || roll != 0.0)) {
            CameraGeometry& g = pano.images[0]->geometry;
            g.yaw = yaw;
            g.pitch = pitch;
            g.roll = roll;
            g.fieldOfView = fov;
            const double origin[3] = {0.0, 0.0, 0.0};
            const Mat4 m = orientationTransform(origin, yaw * kDegToRad, pitch * kDegToRad, roll * kDegToRad);
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col)
                    pano.importRotation[row][col] = m[4 * row + col];
        }
    }
    return 0;
}

int SingleRowBody::rebuildClosingImage()
{
    InputImage* first = pano.images[0];
    if (!first || (!first->image && !first->workImage))
        return kProjectFaulty;
    // From the full image when it is still held, so that the copy's work
    // image is made at the work scale like the first's and the edit steps
    // replay onto it; from the work image (edits applied) otherwise.
    const bool fromSource = first->image != nullptr;
    auto copy = std::make_unique<PanoImage>(fromSource ? *first->image : *first->workImage);
    // The main file source is shared; the temporary-file records stay
    // empty, so destroying either image never deletes the other's files.
    copy->sourceInfo = ImageSourceInfo{};
    copy->sourceInfo.source = (fromSource ? first->image : first->workImage)->sourceInfo.source;
    auto* closing = new InputImage(std::move(copy));
    closing->history.assign(first->history);
    if (fromSource) {
        pano.prepareWorkImage(closing, false, false);
    } else {
        closing->workImage = std::make_unique<PanoImage>(*first->workImage);
        closing->workImage->sourceInfo = ImageSourceInfo{};
        closing->workImage->sourceInfo.source = first->workImage->sourceInfo.source;
    }
    pano.images.insert(closing, static_cast<int32_t>(pano.images.size()));
    int32_t width = 0, height = 0;
    pano.canvasSize(width, height);
    if (fromSource && !closing->history.empty())
        closing->history.applyToImage(closing->workImage.get(), closing->thumbnail.get(), 1.0);
    closing->mask.assign(first->mask);
    return 0;
}

int SingleRowBody::readImageGeometry(bool importBranch)
{
    const int32_t v = r.version;
    for (InputImage* image : pano.images) {
        if (!image)
            return kProjectFaulty;
        int32_t hasDistortion = 0;
        r.get(hasDistortion);
        if (hasDistortion && r.good()) {
            double values[8] = {};
            for (double& value : values)
                r.get(value);
            int32_t model = 0;
            r.get(model);
            if (!r.good())
                return kProjectFaulty;
            const bool oldModel = importBranch ? v < 17 : (v < 17 || r.oldLensModel);
            image->setDistortion(values[0], values[1], values[2], values[3], values + 4, model, oldModel);
        }
        CameraGeometry& g = image->geometry;
        if (v >= 29) {
            r.get(g.tiltY);
            r.get(g.tiltX);
            r.get(g.spareValue1);
            r.get(g.shiftX);
            r.get(g.shiftY);
            r.get(g.logScale);
            r.get(g.spareValue2);
            // The last spare value holds the view's strip roll; files from
            // before it hold 0 there, which is no roll. Another writer may
            // have kept any value there: one no warp can take (not a number,
            // or a turn beyond any tripod's) is read as no roll, and said.
            double roll = 0.0;
            r.get(roll);
            if (r.good() && (!std::isfinite(roll) || std::abs(roll) > singlerow::kMaximumStripRoll)) {
                roll = 0.0;
                ++rollsDropped;
            }
            if (image->workImage)
                image->workImage->roll = roll;
        }
        if (v >= 32) {
            r.get(image->optimizeFlags);
            r.get(image->extraFlags);
            r.get(image->lensGroup);
            r.get(image->spareInt2);
        }
        if (!r.good())
            return kProjectFaulty;
    }
    if (rollsDropped > 0) {
        std::wstring note = translatedText(QT_TRANSLATE_NOOP(
            "QObject", "Das Projekt speichert für %1 Bild(er) eine Streifendrehung außerhalb von ±45° oder ohne "
                       "gültigen Wert: sie wird als keine Drehung gelesen."));
        if (const size_t at = note.find(L"%1"); at != std::wstring::npos)
            note.replace(at, 2, std::to_wstring(rollsDropped));
        showCriticalBox(note, translatedText(QT_TRANSLATE_NOOP("QObject", "Hinweis")));
    }
    int code = 0;
    if ((code = section()) != 0 || ended)
        return code;
    if (v >= 42)
        r.get(options.exposureValue);
    if (v >= 44)
        r.get(options.exposureFlag);
    if (v >= 45)
        r.get(options.maskControlPoints);
    else
        options.maskControlPoints = 0;
    if (!r.good())
        return kProjectFaulty;
    if ((code = section()) != 0 || ended)
        return code;
    for (InputImage* image : pano.images) {
        if (v < 42) {
            if ((code = readLegacyTone(image)) != 0)
                return code;
        }
        if (!image->geometry.readExposure(r.in, v) || !r.good())
            return kProjectFaulty;
        if (v < 42 && image->geometry.correction()) {
            const StoredToneRecord& record = legacy.back();
            image->geometry.correction()->exposure = static_cast<float>(record.reference);
            image->geometry.correction()->exposureScale =
                static_cast<float>(std::exp2(-0.000125 * record.exposure));
        }
    }
    return 0;
}

int SingleRowBody::readLegacyTone(InputImage* image)
{
    uint8_t bytes[StoredToneRecord::kStoredSize];
    r.getBytes(bytes, sizeof bytes);
    if (!r.good() || !image)
        return kProjectFaulty;
    StoredToneRecord record;
    std::memcpy(&record.exposure, bytes, 4);
    std::memcpy(&record.strength, bytes + 4, 4);
    std::memcpy(record.levels, bytes + 8, 16);
    std::memcpy(&record.reference, bytes + 24, 8);
    // Files before 39 store the exposure in 1/80 stop, later ones in 1/8000;
    // a damaged value saturates rather than overflow.
    if (r.version < 39)
        record.exposure = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{record.exposure} * 100, INT32_MIN, INT32_MAX));
    record.foldBlend();
    legacy.push_back(record);
    return 0;
}

int SingleRowBody::stitchRestoration()
{
    const int32_t v = r.version;
    const bool importBranch = pano.importedPanorama;
    const uint8_t fullCircle = options.layout.fullCircle;
    int code = 0;

    if (importBranch) {
        options.layout.autoCorrectExposure = 0;
        options.layout.autoMatchExposure = 0;
    } else {
        if (v < 17)
            options.focalMode = options.layout.focalSearch;
        options.layout.focalSearch = 2;
        if (fullCircle && pano.images.size() >= 2 && (code = rebuildClosingImage()) != 0)
            return code;
    }

    const int32_t n = imageCount(pano);
    const PanoImage* previous = nullptr;
    for (InputImage* image : pano.images) {
        int32_t x = 0, y = 0;
        r.get(x);
        r.get(y);
        if (!r.good())
            return kProjectFaulty;
        if (!image || !image->workImage)
            return kProjectFaulty;
        // An image overlaps and is offset against its neighbour by at most
        // both their sizes; anything beyond is a damaged file, and would
        // overflow the canvas arithmetic.
        PanoImage& work = *image->workImage;
        const int64_t widths = int64_t{work.width} + (previous ? previous->width : 0);
        const int64_t heights = int64_t{work.height} + (previous ? previous->height : 0);
        if (x < -widths || x > widths || y < -heights || y > heights)
            return kProjectFaulty;
        // The stored overlap already holds the columns its cuts removed;
        // a loaded image has none cut.
        work.overlapWidth = x;
        work.offsetY = y;
        previous = &work;
    }

    if (v >= 22) {
        if ((code = section()) != 0 || ended)
            return code;
        if ((code = readImageGeometry(importBranch)) != 0 || ended)
            return code;
    }

    // The stored pair data, handed to the stitch unread.
    std::vector<std::vector<char>> tileBlocks;
    std::vector<std::vector<char>> blendBlocks;
    if (!importBranch && n >= 1) {
        if ((code = section()) != 0 || ended)
            return code;
        for (int32_t p = 0; p + 1 < n; ++p) {
            int32_t k = 0;
            r.get(k);
            if (!r.good() || !r.countFits(k, 24))
                return kProjectFaulty;
            std::vector<char> block(4 + 24 * static_cast<size_t>(k));
            std::memcpy(block.data(), &k, 4);
            r.getBytes(block.data() + 4, block.size() - 4);
            if (!r.good())
                return kProjectFaulty;
            tileBlocks.push_back(std::move(block));
        }
        if (v >= 1) {
            for (int32_t p = 0; p + 1 < n; ++p) {
                std::vector<char> block(8);
                r.getBytes(block.data(), block.size());
                if (!r.good())
                    return kProjectFaulty;
                blendBlocks.push_back(std::move(block));
            }
        }
    }
    const size_t legacyBefore = legacy.size();
    if (v < 22) {
        for (InputImage* image : pano.images) {
            if (!image || !image->workImage)
                return kProjectFaulty;
            if ((code = readLegacyTone(image)) != 0)
                return code;
            if (KvRegistration::ExposureCorrection* correction = image->geometry.correction()) {
                correction->exposure = static_cast<float>(legacy.back().reference);
                correction->exposureScale = static_cast<float>(std::exp2(-0.000125 * legacy.back().exposure));
            }
        }
        // The imported panorama's records set the gains only.
        if (importBranch)
            legacy.resize(legacyBefore);
    }

    // What the stitch overwrites and the project knows better.
    uint8_t snapshot[40];
    std::memcpy(snapshot, reinterpret_cast<const uint8_t*>(&options.layout) + 80, sizeof snapshot);
    std::vector<KvRegistration::ExposureRecord> exported(pano.images.size());
    for (size_t i = 0; i < pano.images.size(); ++i) {
        if (const auto* correction = pano.images[i]->geometry.correction())
            correction->exportParameters(exported[i]);
        else
            KvRegistration::ExposureCorrection().exportParameters(exported[i]);
    }

    std::vector<const char*> tiles;
    std::vector<const char*> blends;
    for (const auto& block : tileBlocks)
        tiles.push_back(block.data());
    for (const auto& block : blendBlocks)
        blends.push_back(block.data());
    const bool circle = importBranch ? false : fullCircle != 0;
    const bool fromProject = !importBranch;
    const std::vector<const char*>* tileList = importBranch ? nullptr : &tiles;
    const std::vector<const char*>* blendList = importBranch || blends.empty() ? nullptr : &blends;
    bool completed;
    if (loadHooks().stitch)
        completed = loadHooks().stitch(pano, circle, fromProject, tileList, blendList, importBranch);
    else
        completed = pano.stitch(circle, fromProject, tileList, blendList, importBranch);

    if (importBranch && pano.importedPanorama) {
        options.layout.fullCircle = fullCircle;
        if (!pano.images.empty()) {
            const double h = 0.5 * (pano.angleRange.extent[1] - pano.angleRange.extent[0]);
            const double origin[3] = {0.0, 0.0, 0.0};
            const Mat4 t = orientationTransform(origin, h * kDegToRad, 0.0, 0.0);
            Mat4 m{};
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    double sum = 0.0;
                    for (int k = 0; k < 4; ++k)
                        sum += t[4 * i + k] * pano.importRotation[k][j];
                    m[4 * i + j] = sum;
                }
            double yaw = std::atan2(m[2], m[10]);
            double pitch = std::asin(std::clamp(-m[6], -1.0, 1.0));
            double roll = std::atan2(m[4], m[5]);
            normalizeAnglesRad(yaw, pitch, roll);
            yaw *= kRadToDeg;
            pitch *= kRadToDeg;
            roll *= kRadToDeg;
            // A project saved at the neutral orientation keeps the identity:
            // the round trip through the angles would leave a rounding
            // difference, and with it a needless projection on every read.
            bool identity = true;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    identity = identity && pano.importRotation[i][j] == (i == j ? 1.0 : 0.0);
            if (identity) {
                yaw = h;
                pitch = 0.0;
                roll = 0.0;
            }
            CameraGeometry& g = pano.images[0]->geometry;
            g.yaw = yaw;
            g.pitch = pitch;
            g.roll = roll;
            // The same road as the horizon tool's Ready, so that a project
            // read back shows what the tool showed.
            pano.applyImportOrientation(true);
        }
    }

    std::memcpy(reinterpret_cast<uint8_t*>(&options.layout) + 80, snapshot, sizeof snapshot);
    for (size_t i = 0; i < pano.images.size() && i < exported.size(); ++i) {
        CameraGeometry& g = pano.images[i]->geometry;
        if (importBranch && !g.exposure)
            g.exposure = std::make_unique<KvRegistration::ExposureCorrection>();
        if (g.exposure)
            g.exposure->importParameters(exported[i]);
    }
    if (v < 39 && legacy.size() == pano.images.size() && !legacy.empty()) {
        std::vector<LegacyToneRecord> records;
        for (const StoredToneRecord& s : legacy)
            records.push_back({s.exposure, s.strength, s.levels[0], s.levels[1], s.levels[2], s.levels[3],
                               s.reference});
        ExposureSettings settings = exposureSettingsOf(options);
        convertLegacyToneSettings(settings, pano.images, records);
        storeExposureSettings(settings, options);
    }
    pano.updateAllExposureLUTs();
    if (importBranch)
        options.layout.fullCircle = fullCircle;
    pano.tonemap.update();
    return completed ? 0 : kProjectCancelled;
}

int SingleRowBody::result()
{
    const int32_t v = r.version;
    const int32_t level = r.header.saveLevel;
    int32_t edited = 0;
    r.get(edited);
    if (!r.good())
        return kProjectFaulty;
    // From 51 a level-4 file holds a result only when it was edited (a
    // hotspot alone makes level 4 too); the stage follows the result.
    const bool present = v >= 51 ? (level == kSaveLevelRendered || (level == kSaveLevelEverything && edited != 0))
                                 : edited != 0;
    if (v >= 51 && present)
        state.stage = 11;
    if (present) {
        int32_t fixed[8] = {};
        for (int32_t& value : fixed)
            r.get(value);
        if (!r.good())
            return kProjectFaulty;
        // At the rendered level the values are those of the rendered result,
        // which a later save at that level stores again.
        const bool renderedValues = level == kSaveLevelRendered;
        PanoramaSingleRow::cropQuadFromFixed(pano.cropQuad, fixed);
        if (renderedValues)
            PanoramaSingleRow::cropQuadFromFixed(pano.renderedCropQuad, fixed);
        if (v >= 5) {
            r.get(pano.outputShift);
            if (!r.good())
                return kProjectFaulty;
            if (renderedValues)
                pano.renderedShift = pano.outputShift;
        }
        if (v >= 6) {
            int32_t colour = 0;
            r.get(colour);
            if (!r.good())
                return kProjectFaulty;
            options.completionColor = options.fillGaps == 1 ? colour : 0xFFFFFF;
        }
        if (pano.importedPanorama)
            pano.updateAngleRange(5);
        if (!noRender) {
            if (loadHooks().render)
                loadHooks().render(pano);
            else
                pano.renderToFile({});
        }
        if (pano.importedPanorama)
            pano.updateAngleRange(5);
    }
    if (r.cancelCheck())
        return kProjectCancelled;

    const bool steps = v >= 51 ? level == kSaveLevelEverything
                               : (state.stage >= 12 || (state.stage >= 11 && noRender));
    if (!steps)
        return 0;
    int code = 0;
    if ((code = section()) != 0 || ended)
        return code;
    if (!pano.resultHistory.read(r.in))
        return kProjectFaulty;
    if (pano.result && !noRender)
        pano.resultHistory.applyToStreamImage(pano.result.get());
    int32_t width = 0, height = 0;
    pano.canvasSize(width, height);
    if (r.cancelCheck())
        return kProjectCancelled;
    if ((code = section()) != 0 || ended)
        return code;
    return readHotspotList(r) ? 0 : kProjectFaulty;
}

} // namespace

int readProjectSingleRow(std::istream& in, const std::wstring& path, const ProjectHeader& header,
                         ProjectDocument& document, int& saveLevel, std::wstring* missingImage,
                         const std::wstring& imageFolder, bool noRender)
{
    auto* singleRow = dynamic_cast<PanoramaSingleRow*>(document.panorama.get());
    if (!singleRow)
        return kProjectFaulty;
    BodyReader reader(in, header, document, *singleRow);
    SingleRowBody body(reader, *singleRow, noRender);
    const int code = body.run(path, saveLevel, missingImage, imageFolder);
    if (code != 0)
        return code;
    return reader.closing();
}

} // namespace vdr
