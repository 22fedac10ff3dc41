#include <cmath>
#include <cstring>

#include "app/AppSettings.h"
#include "io/ProjectDocument.h"
#include "io/ProjectImageRecords.h"
#include "io/ProjectMasks.h"
#include "io/ProjectReader.h"
#include "io/ProjectReaderSteps.h"
#include "io/ProjectWriter.h"
#include "matching/MatchingImgPair.h"
#include "panorama/PanoramaMultiRow.h"
#include "render/ViewGeometry.h"

namespace vdr {

namespace {

using namespace projectread;

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 180.0 * 0.3183098861837907;

// The most rows, columns or images per cell a stored grid can have; three
// of them multiply without overflow.
constexpr int32_t kMaxGridCount = 1024;

class MultiRowBody {
public:
    MultiRowBody(BodyReader& reader, PanoramaMultiRow& multiRow, bool noRender)
        : r(reader), pano(multiRow), options(reader.options), state(reader.state), rendering(!noRender)
    {
    }

    int run(const std::wstring& path, int& saveLevel, std::wstring* missingImage, const std::wstring& imageFolder);

private:
    void headerToModel();
    int leadingSections();
    int alignedState();
    int result();

    BodyReader& r;
    PanoramaMultiRow& pano;
    PanoramaOptions& options;
    PanoramaState& state;
    bool rendering;
    std::vector<std::pair<int32_t, int32_t>> stacks;
};

void MultiRowBody::headerToModel()
{
    const ProjectHeader& h = r.header;
    options.loadedVersion = r.version;
    options.layout.layoutFlagB = 0;
    options.layout.interpolationMode = (h.flags1 & kFlags1Interpolation) ? 1 : 0;
    options.pixelType = (h.flags1 & kFlags1HdrSingleRow) ? 4096 : 4;
    if (state.stage <= 2)
        pano.kind = kPanoramaMultiRow;
    options.adaptiveBlending = (h.flags2 & kFlags2AdaptiveBlending) ? 1 : 0;
    options.focalNoticeShown = (h.flags2 & kFlags2FocalNotice) ? 1 : 0;
}

int MultiRowBody::leadingSections()
{
    const int32_t v = r.version;
    const ProjectHeader& h = r.header;
    if (v >= 24)
        r.readFormatBlock();
    if (v >= 48)
        r.get(projectStateWordB(state));
    if (v >= 30)
        r.readGeotag();
    r.get(options.outputScale);
    options.cpOptimize = (h.flags2 & kFlags2CpOptimize) ? 1 : 0;
    options.optimizeModeR = (h.flags2 & kFlags2OptimizeR) ? 1 : 0;
    options.optimizeModeF = v >= 24 ? ((h.flags2 & kFlags2OptimizeF) ? 1 : 0) : 1;
    r.get(options.srFalloffMode);
    r.get(options.correctionValue1);
    r.get(options.correctionValue2);
    r.get(options.mrFalloffMode);
    int32_t barrelCode = 0;
    r.get(barrelCode);
    if (r.good())
        options.srBarrelMode = decodeSrBarrelMode(barrelCode);
    r.get(options.barrelDistortion);
    r.get(options.mrBarrelMode);
    readCarriedValues(r);
    if (h.flags1 & kFlags1FillGaps2)
        options.fillGaps = 2;
    else if (h.flags1 & kFlags1FillColour)
        options.fillGaps = 1;
    if (v >= 17) {
        r.get(options.focalLength);
        r.get(options.focalMode);
    } else {
        options.focalLength = options.layout.layoutFocalLength;
        options.focalMode = options.layout.focalSearch;
    }
    if (v >= 33) {
        uint8_t grid[kGridBlockSize];
        r.getBytes(grid, sizeof grid);
        // Kept as stored: the word at offset 100 is the bracket switch here,
        // for which 0 is a valid value.
        if (r.good()) {
            decodeGridBlock(grid, pano.gridAlign);
            // The grid's counts divide and multiply each other: a damaged
            // record is taken as none rather than let them overflow.
            const GridAlign& g = pano.gridAlign;
            const auto within = [](int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; };
            if (!within(g.rows, 1, kMaxGridCount) || !within(g.columns, 1, kMaxGridCount) ||
                !within(g.imagesPerCell, 1, kMaxGridCount) || !within(g.firstImage, 0, 1 << 20))
                pano.gridAlign.reset();
        }
    } else {
        pano.gridAlign.reset();
    }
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

int MultiRowBody::run(const std::wstring& path, int& saveLevel, std::wstring* missingImage,
                      const std::wstring& imageFolder)
{
    const int32_t v = r.version;
    const int32_t level = r.header.saveLevel;
    headerToModel();
    if (int code = leadingSections())
        return code;
    if (int code = r.readImageSection(path, imageFolder, missingImage, &stacks))
        return code;

    // A file before the current layout may end after its images; they are
    // loaded all the same.
    int code = r.boundary();
    bool ended = code == kEndedEarly;
    if (code > 0)
        return code;
    if (!ended) {
        int32_t quality = 0;
        r.get(quality);
        if (!r.good())
            return kProjectFaulty;
        options.detectionQuality = quality;
        options.registrationConfig.applyQualityPreset(quality);
    }
    if (!ended && level >= 1) {
        code = r.boundary();
        if (code > 0)
            return code;
        ended = code == kEndedEarly;
        if (!ended) {
            static_assert(sizeof(LayoutGroup) == 128);
            r.getBytes(&options.layout, sizeof(LayoutGroup));
            if (!r.good())
                return kProjectFaulty;
            options.layout.layoutValid = 1;
            options.layout.layoutFlagB = 0;
            options.layout.interpolationMode = static_cast<uint8_t>(
                r.formatInterpolation >= 0 ? r.formatInterpolation : ((r.header.flags1 & kFlags1Interpolation) ? 1 : 0));
            if (v < 17) {
                options.focalLength = options.layout.layoutFocalLength;
                options.focalMode = options.layout.focalSearch;
            }
        }
    }
    saveLevel = level;

    // The stream stays open at its position while the images load, so a
    // save meanwhile can never be read at the old offset.
    const bool loaded = r.loadImages((r.header.flags2 & kFlags2Brackets) != 0, -1);
    if (loaded) {
        if (int size = r.sizeCheck(false, false))
            return size;
    }
    const int32_t n = imageCount(pano);
    if (v >= 48 && stacks.size() == static_cast<size_t>(n) && n > 0) {
        for (int32_t i = 0; i < n; ++i) {
            if (!pano.images[i])
                continue;
            pano.images[i]->stackIndex = stacks[i].first;
            pano.images[i]->stackMember = stacks[i].second;
        }
    }
    if (ended)
        return loaded ? 0 : kProjectImageLoadFailed;

    // Per-image data; read even when the loader failed, before that is told.
    const auto section = [&]() {
        const int c = r.boundary();
        if (c == kEndedEarly)
            ended = true;
        return c;
    };
    if (v >= 18) {
        if ((code = section()) > 0)
            return code;
        if (!ended && !readMasksRLE(r.in, pano.images, n))
            return kProjectFaulty;
    }
    if (!ended && level >= 1) {
        if (v >= 21) {
            if ((code = section()) > 0)
                return code;
            if (!ended && !readImageCentres(r.in, pano.images, n))
                return kProjectFaulty;
        }
        if (!ended && v >= 34) {
            if ((code = section()) > 0)
                return code;
            if (!ended && !readViewerBlocks(r.in, options))
                return kProjectFaulty;
        }
        if (!ended && v >= 48) {
            if ((code = section()) > 0)
                return code;
            if (!ended && !options.readToneSettings(r.in, v))
                return kProjectFaulty;
        }
        pano.tonemap.update();
    }
    if (!loaded)
        return kProjectImageLoadFailed;
    if (ended)
        return 0;

    if (r.cancelCheck())
        return kProjectCancelled;
    if (v >= 33)
        pano.placeByGrid();

    if (level >= 2) {
        if ((code = section()) > 0)
            return code;
        if (ended)
            return 0;
        if ((code = alignedState()) != 0)
            return code == kEndedEarly ? 0 : code;
    }
    if (r.cancelCheck())
        return kProjectCancelled;

    if (level >= 2) {
        if ((code = section()) > 0)
            return code;
        if (ended)
            return 0;
        if (v >= 46) {
            r.get(options.autoWhiteBalance);
            r.get(options.whiteBalanceFlag);
        }
        if (v >= 40) {
            for (double& factor : options.colourFactors)
                r.get(factor);
            if (r.good() && state.stage >= 10 && options.autoWhiteBalance)
                pano.updateAllExposureLUTs();
        }
        if (!r.good())
            return kProjectFaulty;
        if (v >= 23) {
            if ((code = section()) > 0)
                return code;
            if (ended)
                return 0;
            if (!readGraphicList(r))
                return kProjectFaulty;
        }
    }
    if (level >= 3) {
        if ((code = section()) > 0)
            return code;
        if (ended)
            return 0;
        if ((code = result()) != 0)
            return code == kEndedEarly ? 0 : code;
    }
    return 0;
}

int MultiRowBody::alignedState()
{
    const int32_t v = r.version;
    const int32_t n = imageCount(pano);
    if (v < 17)
        options.focalMode = options.layout.focalSearch;
    options.layout.focalSearch = 2;

    for (int32_t i = 0; i < n; ++i) {
        InputImage* image = pano.images[i];
        if (!image)
            return kProjectFaulty;
        CameraGeometry& g = image->geometry;
        r.get(g.fieldOfView);
        r.get(g.yaw);
        r.get(g.pitch);
        r.get(g.roll);
        int32_t hasDistortion = 0;
        if (v >= 12)
            r.get(hasDistortion);
        if (hasDistortion && r.good()) {
            double abcd[4] = {};
            double shifts[4] = {};
            for (double& value : abcd)
                r.get(value);
            if (v >= 17)
                for (double& value : shifts)
                    r.get(value);
            int32_t model = options.mrBarrelMode;
            if (v >= 19)
                r.get(model);
            if (!r.good())
                return kProjectFaulty;
            // A repeat of a lens record takes the model built for it before
            // (setDistortion keeps the last few).
            image->setDistortion(abcd[0], abcd[1], abcd[2], abcd[3], shifts, model, v < 17 || r.oldLensModel);
        }
        if (v >= 29) {
            r.get(g.tiltY);
            r.get(g.tiltX);
            r.get(g.spareValue1);
            r.get(g.shiftX);
            r.get(g.shiftY);
            r.get(g.logScale);
            r.get(g.spareValue2);
            r.get(g.spareValue3);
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
    for (InputImage* image : pano.images) {
        CameraGeometry& g = image->geometry;
        // Angles already folded stay exactly as stored; the way through
        // radians would change them in their last bits.
        const auto folded = [](double a) { return a >= 0.0 && a < 360.0; };
        if (folded(g.yaw) && folded(g.roll) && g.pitch >= -90.0 && g.pitch <= 90.0)
            continue;
        double yaw = g.yaw * kDegToRad, pitch = g.pitch * kDegToRad, roll = g.roll * kDegToRad;
        normalizeAnglesRad(yaw, pitch, roll);
        g.yaw = yaw * kRadToDeg;
        g.pitch = pitch * kRadToDeg;
        g.roll = roll * kRadToDeg;
    }

    int code = r.boundary();
    if (code)
        return code;
    pano.imageMatch.clearPairs();
    int32_t pairCount = 0;
    r.get(pairCount);
    // A pair record holds at least nine int32.
    if (!r.good() || !r.countFits(pairCount, 36))
        return kProjectFaulty;
    for (int32_t p = 0; p < pairCount; ++p) {
        auto pair = std::make_unique<MatchingImgPair>();
        if (!pair->read(r.in, v < 14, v >= 16, v >= 20, n))
            return kProjectFaulty;
        pano.imageMatch.pairs.append(std::move(pair));
    }
    pano.imageMatch.updateGroups();
    pano.resetOrientations(false);

    if (v >= 14) {
        if ((code = r.boundary()))
            return code;
        int32_t k = 0;
        r.get(k);
        if (!r.good() || !r.countFits(k, 4))
            return kProjectFaulty;
        pano.selectedImages.clear();
        // An index out of range ends the list, but every stored index is
        // consumed so that the sections after it are read where they are.
        bool taking = true;
        for (int32_t j = 0; j < k; ++j) {
            int32_t index = -1;
            r.get(index);
            if (!r.good())
                return kProjectFaulty;
            if (taking && (index < 0 || index >= n))
                taking = false;
            if (taking)
                pano.selectedImages.append(pano.images[index]);
        }
    }

    if ((code = r.boundary()))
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
    if ((code = r.boundary()))
        return code;
    for (int32_t i = 0; i < n; ++i) {
        if (v < 42 && !r.skip(StoredToneRecord::kStoredSize))
            return kProjectFaulty;
        if (!pano.images[i]->geometry.readExposure(r.in, v) || !r.good())
            return kProjectFaulty;
    }
    pano.updateAllExposureLUTs();
    pano.tonemap.update();
    // Writes the work-image backups the later roll-backs read, and sets
    // stage 2, which the aligned state then replaces.
    pano.backupWorkImages();
    state.stage = 10;
    // The bounds and render angles as a render would derive them: the
    // project writer and the output's metadata read them before any render
    // runs. A stored result replaces them below.
    pano.updateBounds(0);
    pano.takeRenderAngles();
    return 0;
}

int MultiRowBody::result()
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
        double range[4] = {};
        for (double& value : range)
            r.get(value);
        int32_t colour = 0;
        r.get(colour);
        if (!r.good())
            return kProjectFaulty;
        if (v < 46) {
            const double a = range[2], b = range[3];
            range[2] = -b;
            range[3] = -a;
        }
        // The stored range is the result's and becomes the panorama's bounds
        // and render angles as well: a render on load covers it, and a
        // panorama kept unrendered reports and saves the geometry of the
        // result it holds.
        for (int k = 0; k < 4; ++k) {
            pano.renderedRange.extent[k] = range[k];
            pano.panoramaRange.extent[k] = range[k];
        }
        pano.takeRenderAngles();
        options.completionColor = options.fillGaps == 1 ? colour : 0xFFFFFF;
        if (rendering) {
            int width = 0, height = 0;
            pano.outputSize(width, height);
            const int64_t megapixels =
                static_cast<int64_t>(std::floor(static_cast<double>(width) * static_cast<double>(height) * 0.000001));
            const int32_t limit = std::max<int32_t>(1000, appSettings.images.maxInternalRenderSize);
            if (megapixels > limit) {
                state.stage = 11;
                rendering = false;
            } else if (loadHooks().render) {
                loadHooks().render(pano);
            } else {
                pano.renderToFile();
            }
        }
    }
    if (r.cancelCheck())
        return kProjectCancelled;

    const bool steps = v >= 51 ? level == kSaveLevelEverything
                               : (state.stage >= 12 || (state.stage >= 11 && !rendering));
    if (!steps)
        return 0;
    int code = r.boundary();
    if (code)
        return code;
    if (!pano.resultHistory.read(r.in))
        return kProjectFaulty;
    if (pano.result && rendering)
        pano.resultHistory.applyToStreamImage(pano.result.get());
    int32_t width = 0, height = 0;
    pano.canvasSize(width, height);
    if (r.cancelCheck())
        return kProjectCancelled;
    if ((code = r.boundary()))
        return code;
    return readHotspotList(r) ? 0 : kProjectFaulty;
}

} // namespace

int readProjectMultiRow(std::istream& in, const std::wstring& path, const ProjectHeader& header,
                        ProjectDocument& document, int& saveLevel, std::wstring* missingImage,
                        const std::wstring& imageFolder, bool noRender)
{
    auto* multiRow = dynamic_cast<PanoramaMultiRow*>(document.panorama.get());
    if (!multiRow)
        return kProjectFaulty;
    BodyReader reader(in, header, document, *multiRow);
    MultiRowBody body(reader, *multiRow, noRender);
    const int code = body.run(path, saveLevel, missingImage, imageFolder);
    if (code != 0)
        return code;
    return reader.closing();
}

} // namespace vdr
