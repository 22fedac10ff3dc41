#include "io/ProjectWriter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include "image/Helpers.h"
#include "io/HotspotEntry.h"
#include "io/PanoramaGeometry.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "io/ProjectGraphicItems.h"
#include "io/ProjectHotspots.h"
#include "io/ProjectImageRecords.h"
#include "io/ProjectMasks.h"
#include "io/ProjectPaths.h"
#include "io/ProjectStream.h"
#include "io/ProjectThumbnail.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "platform/FileStreamBuffer.h"
#include "platform/ReplacingFile.h"
#include "registration/GridAlign.h"
#include "render/blend/InsertedGraphics.h"

namespace vdr {

namespace {

using singlerow::PanoramaSingleRow;

// The edited result: a result image the user has gone on editing (stage 12
// and above).
bool hasEditedResult(const PanoramaBase& panorama)
{
    return panorama.result && panorama.state && panorama.state->stage >= 12;
}

// A result a load kept without rendering it (stage 11: too large, or no
// render asked for) still has its geometry and edit steps; stored at the
// full level it is stored as the edited result it was, or a reload would
// drop it (the full level holds a result only when it is marked edited).
bool keepsUnrenderedResult(const PanoramaBase& panorama)
{
    return !panorama.result && panorama.state && panorama.state->stage == 11;
}

// The result marked edited in a body saved at `level`.
bool storesEditedResult(const PanoramaBase& panorama, uint8_t level)
{
    return hasEditedResult(panorama) || (level == kSaveLevelEverything && keepsUnrenderedResult(panorama));
}

// Little-endian stores into a byte block.
template <class T>
void put(uint8_t* block, size_t offset, T value)
{
    std::memcpy(block + offset, &value, sizeof value);
}

template <class T>
T get(const uint8_t* block, size_t offset)
{
    T value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

void writeDoubles(std::ostream& out, const double* values, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        writeProjectValue(out, values[i]);
}

void writeZeros(std::ostream& out, size_t n)
{
    static const char zeros[128] = {};
    while (n > 0) {
        const size_t chunk = std::min(n, sizeof zeros);
        out.write(zeros, static_cast<std::streamsize>(chunk));
        n -= chunk;
    }
}

// Sections 3 to 10 of both bodies: output scale to the multi-row barrel mode
// and a reserved word.
void writeCorrectionOptions(std::ostream& out, const PanoramaOptions& o)
{
    writeProjectValue(out, o.outputScale);
    writeProjectValue(out, o.srFalloffMode);
    writeProjectValue(out, o.correctionValue1);
    writeProjectValue(out, o.correctionValue2);
    writeProjectValue(out, o.mrFalloffMode);
    writeProjectValue(out, encodeSrBarrelMode(o.srBarrelMode));
    writeProjectValue(out, o.barrelDistortion);
    writeProjectValue(out, o.mrBarrelMode);
    writeProjectValue(out, int32_t{0});
}

void writeGeotag(std::ostream& out, const PanoramaMetadata* metadata)
{
    const GeoLocation::Block block = metadata ? metadata->geotag.toBlock() : GeoLocation().toBlock();
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
}

void writeLayoutBlock(std::ostream& out, PanoramaBase& panorama)
{
    LayoutGroup& layout = panorama.options->layout;
    const tFOVSection range = panorama.angleRange;
    layout.panExtent = range.extent[1] - range.extent[0];
    layout.tiltExtent = range.extent[3] - range.extent[2];
    uint8_t bytes[sizeof(LayoutGroup)];
    std::memcpy(bytes, &layout, sizeof bytes);
    out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The image whose source description a stored entry names.
const PanoImage* describedImage(const InputImage* image, bool sourceImageFirst)
{
    if (!image)
        return nullptr;
    const PanoImage* first = sourceImageFirst ? image->image.get() : image->workImage.get();
    const PanoImage* second = sourceImageFirst ? image->workImage.get() : image->image.get();
    return first ? first : second;
}

// Image entries and their source records; false for an image without its
// source (nothing more should be written then).
bool writeImageEntries(std::ostream& out, const std::wstring& projectPath, const InputImages& images, int32_t count,
                       bool sourceImageFirst, bool withStack)
{
    std::vector<const PanoImage*> described;
    for (int32_t i = 0; i < count; ++i) {
        const PanoImage* image = describedImage(images[i], sourceImageFirst);
        if (!image || image->sourceInfo.source.path.empty())
            return false;
        const ImageFileSource& source = image->sourceInfo.source;
        const std::string stored = toUtf8(projectRelativePath(projectPath, source.path));
        // The stored path ends at its first 0 byte; a name holding one
        // cannot be stored.
        if (stored.find('\0') != std::string::npos)
            return false;
        out.write(stored.c_str(), static_cast<std::streamsize>(stored.size() + 1));
        writeProjectValue(out, source.header.width);
        writeProjectValue(out, source.header.height);
        writeProjectValue(out, uint8_t{0});
        if (withStack) {
            writeProjectValue(out, images[i]->stackIndex);
            writeProjectValue(out, images[i]->stackMember);
        }
        described.push_back(image);
    }
    for (const PanoImage* image : described) {
        const RawLoadOptions& raw = image->sourceInfo.source.header.rawOptions;
        char bytes[sizeof(RawLoadOptions)];
        std::memcpy(bytes, &raw, sizeof bytes);
        out.write(bytes, sizeof bytes);
    }
    return true;
}

// `lastSpare` fills the record's last spare value. A single row keeps each
// view's strip roll there: programs before it read the value and leave it
// unused, and their files hold 0 there, which is no roll.
void writeImageGeometry(std::ostream& out, const InputImage& image, double lastSpare)
{
    const CameraGeometry& g = image.geometry;
    const KvRegistration::ImageDistortion* d = g.distortion.get();
    writeProjectValue(out, int32_t{d ? 1 : 0});
    if (d) {
        const double values[8] = {d->a, d->b, d->c, d->d, d->shiftX, d->shiftY, d->shiftXWide, d->shiftYWide};
        writeDoubles(out, values, 8);
        writeProjectValue(out, d->lensKind);
    }
    const double geometry[8] = {g.tiltY,  g.tiltX,    g.spareValue1, g.shiftX,
                                g.shiftY, g.logScale, g.spareValue2, lastSpare};
    writeDoubles(out, geometry, 8);
    writeProjectValue(out, static_cast<int32_t>(image.optimizeFlags));
    writeProjectValue(out, static_cast<int32_t>(image.extraFlags));
    writeProjectValue(out, image.lensGroup);
    writeProjectValue(out, image.spareInt2);
}

void writeExposureOptions(std::ostream& out, const PanoramaOptions& o)
{
    writeProjectValue(out, o.exposureValue);
    writeProjectValue(out, o.exposureFlag);
    writeProjectValue(out, o.maskControlPoints);
}

void writeWhiteBalanceOptions(std::ostream& out, const PanoramaOptions& o)
{
    writeProjectValue(out, o.autoWhiteBalance);
    writeProjectValue(out, o.whiteBalanceFlag);
    writeDoubles(out, o.colourFactors, 3);
}

// False when a graphic name does not fit its field (the stream is failed too).
bool writeGraphics(std::ostream& out, const PanoramaBase& panorama, const std::wstring& projectPath)
{
    std::vector<GraphicRecord> records;
    if (panorama.graphics)
        for (const auto& item : panorama.graphics->items)
            if (item)
                records.push_back(graphicRecordOf(*item));
    return writeProjectGraphics(out, records, projectPath);
}

void writeHotspots(std::ostream& out, const PanoramaBase& panorama)
{
    static const std::vector<std::unique_ptr<HotspotEntry>> none;
    writeProjectHotspots(out, panorama.hotspots ? panorama.hotspots->items : none);
}

FormatBlock formatBlockOf(PanoramaBase& panorama)
{
    FormatBlockState state;
    const InputImage* first = panorama.images.empty() ? nullptr : panorama.images[0];
    state.firstImageCompatibleDistortion = first && first->geometry.distortion && first->geometry.distortion->oldModel;
    state.renderedOnce = panorama.state->rendered;
    state.imagesChanged = panorama.state->imageSetEdited;
    state.stateWordA = projectStateWordA(*panorama.state);
    return makeFormatBlock(*panorama.options, state);
}

void writeResultSteps(std::ostream& out, const PanoramaBase& panorama)
{
    panorama.resultHistory.write(&out);
}

// Opens the replacing file, runs `body` on a stream over it and replaces the
// target only when the body and every write succeeded.
template <class Body>
bool writeReplacing(const std::wstring& path, ProjectDocument& document, Body body)
{
    platform::ReplacingFile file;
    if (!file.open(path))
        return false;
    bool ok = false;
    {
        platform::FileOutputBuffer buffer(file.fd());
        std::ostream out(&buffer);
        ok = body(out);
        out.flush();
        ok = ok && out.good() && buffer.good();
    }
    if (!ok) {
        file.discard();
        return false;
    }
    if (!file.commit())
        return false;
    document.state.hasProjectFile = 1;
    document.state.modified = 0;
    return true;
}

bool writeSingleRowBody(std::ostream& out, const std::wstring& path, ProjectDocument& document, ProjectHeader header)
{
    PanoramaBase& panorama = *document.panorama;
    auto* singleRow = dynamic_cast<PanoramaSingleRow*>(&panorama);
    PanoramaOptions& o = *panorama.options;
    const InputImages& images = panorama.images;
    const int32_t allImages = static_cast<int32_t>(images.size());
    const bool angleSet = panorama.isPanoramaAngleSet();
    const int32_t stored = o.layout.fullCircle && allImages > 1 ? allImages - 1 : allImages;
    header.imageCount = stored;
    header.write(out);
    if (!out)
        return false;

    formatBlockOf(panorama).write(out);
    writeGeotag(out, panorama.metadata);
    writeCorrectionOptions(out, o);
    writeDoubles(out, o.carriedValuesA, 4);
    writeProjectValue(out, int32_t{0});
    for (int index : {8, 2, 3, 6, 0, 1, 4, 5, 7})
        writeProjectValue(out, o.carriedValuesB[index]);
    writeProjectValue(out, o.focalLength);
    writeProjectValue(out, o.focalMode);
    writeProjectThumbnail(out, panorama);
    document.outputSettings.write(out);
    PanoramaGeometry geometry;
    if (singleRow) {
        singlerow::SingleRowGeometryRecord record;
        singleRow->panoramaGeometry(record);
        geometry.width = record.width;
        geometry.height = record.height;
        geometry.projection = record.projection;
        geometry.panMin = record.range[0];
        geometry.panMax = record.range[1];
        geometry.tiltMin = record.range[2];
        geometry.tiltMax = record.range[3];
    }
    geometry.write(out);
    if (!writeImageEntries(out, path, images, stored, angleSet, false))
        return false;
    if (!out)
        return false;
    for (int32_t i = 0; i < stored; ++i)
        images[i]->history.write(&out);
    writeMasksRLE(out, images, stored);
    writeImageCentres(out, images, stored);
    writeViewerBlocks(out, o);
    writeProjectValue(out, o.hdrMode);
    o.tonemap.writeTo(out);

    const uint8_t level = header.saveLevel;
    if (level < kSaveLevelLayout)
        return true;
    writeLayoutBlock(out, panorama);
    if (angleSet && singleRow) {
        writeProjectValue(out, singleRow->panoramaAngle);
        writeProjectValue(out, singleRow->horizon);
        writeProjectValue(out, images.empty() ? 0.0 : images[0]->geometry.fieldOfView);
        double matrix[16];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                matrix[r * 4 + c] = singleRow->importRotation[r][c];
        double yaw = 0.0, pitch = 0.0, roll = 0.0;
        orientationFromViewMatrix(matrix, yaw, pitch, roll);
        writeProjectValue(out, yaw);
        writeProjectValue(out, pitch);
        writeProjectValue(out, roll);
    }
    if (level < kSaveLevelAligned)
        return true;

    // Row placements live in the work images; every image of an aligned
    // panorama has one, and a reader cannot do without them.
    for (int32_t i = 0; i < allImages; ++i) {
        const PanoImage* work = images[i]->workImage.get();
        if (!work)
            return false;
        const PanoImage* previous = i > 0 ? images[i - 1]->workImage.get() : nullptr;
        const RowPlacementValues placement = storedRowPlacement(previous, *work);
        writeProjectValue(out, placement.x);
        writeProjectValue(out, placement.y);
    }
    for (int32_t i = 0; i < allImages; ++i)
        writeImageGeometry(out, *images[i], images[i]->workImage->roll);
    writeExposureOptions(out, o);
    for (int32_t i = 0; i < allImages; ++i)
        images[i]->geometry.writeExposure(out);
    if (!angleSet) {
        // The reader takes one entry per neighbouring pair, so exactly that
        // many are written; a pair not yet set up stores no tiles.
        const size_t pairCount = allImages > 1 ? static_cast<size_t>(allImages - 1) : 0;
        auto pairAt = [&](size_t i) -> const singlerow::PairDetails* {
            return singleRow && i < singleRow->pairs.size() ? singleRow->pairs[i].get() : nullptr;
        };
        for (size_t i = 0; i < pairCount; ++i) {
            const singlerow::PairDetails* pair = pairAt(i);
            const int32_t tiles = pair ? static_cast<int32_t>(pair->tiles.size()) : 0;
            writeProjectValue(out, tiles);
            for (int32_t t = 0; t < tiles; ++t) {
                const singlerow::DetailTile& tile = pair->tiles[static_cast<size_t>(t)];
                for (int32_t v : {tile.x0, tile.y0, tile.x1, tile.y1, tile.dx, tile.dy})
                    writeProjectValue(out, v);
            }
        }
        for (size_t i = 0; i < pairCount; ++i) {
            const singlerow::PairDetails* pair = pairAt(i);
            writeProjectValue(out, pair ? pair->blendStart : 0);
            writeProjectValue(out, pair ? pair->blendEnd : 0);
        }
    }
    writeWhiteBalanceOptions(out, o);
    if (!writeGraphics(out, panorama, path))
        return false;
    if (level < kSaveLevelRendered)
        return true;

    const bool edited = storesEditedResult(panorama, level);
    writeProjectValue(out, int32_t{edited ? 1 : 0});
    if (level == kSaveLevelRendered || edited) {
        // The rendered result's crop and shift at level 3, the edited one's
        // (the current crop) at level 4.
        const bool current = level == kSaveLevelEverything;
        singlerow::CropQuad quad = {};
        int32_t shift = 0;
        if (singleRow) {
            const singlerow::CropQuad& source = current ? singleRow->cropQuad : singleRow->renderedCropQuad;
            for (int c = 0; c < 4; ++c)
                quad[c] = source[c];
            shift = current ? singleRow->outputShift : singleRow->renderedShift;
        }
        for (const singlerow::QuadPoint& point : quad) {
            writeProjectValue(out, fixedPoint256(point.x));
            writeProjectValue(out, fixedPoint256(point.y));
        }
        writeProjectValue(out, shift);
        writeProjectValue(out, o.completionColor);
    }
    if (level < kSaveLevelEverything)
        return true;
    writeResultSteps(out, panorama);
    writeHotspots(out, panorama);
    return true;
}

bool writeMultiRowBody(std::ostream& out, const std::wstring& path, ProjectDocument& document, ProjectHeader header)
{
    PanoramaBase& panorama = *document.panorama;
    auto* multiRow = dynamic_cast<PanoramaMultiRow*>(&panorama);
    PanoramaOptions& o = *panorama.options;
    const InputImages& images = panorama.images;
    const int32_t count = static_cast<int32_t>(images.size());
    header.imageCount = count;
    header.write(out);
    if (!out)
        return false;

    formatBlockOf(panorama).write(out);
    writeProjectValue(out, projectStateWordB(*panorama.state));
    writeGeotag(out, panorama.metadata);
    writeCorrectionOptions(out, o);
    writeZeros(out, 4 * sizeof(double) + sizeof(int32_t) + 9 * sizeof(double));
    writeProjectValue(out, o.focalLength);
    writeProjectValue(out, o.focalMode);
    uint8_t grid[kGridBlockSize];
    encodeGridBlock(panorama.gridAlign, grid);
    out.write(reinterpret_cast<const char*>(grid), sizeof grid);
    writeProjectThumbnail(out, panorama);
    document.outputSettings.write(out);
    PanoramaGeometry geometry;
    if (multiRow)
        multiRow->panoramaGeometry(geometry);
    geometry.write(out);
    if (!writeImageEntries(out, path, images, count, false, true))
        return false;
    writeProjectValue(out, o.detectionQuality);

    const uint8_t level = header.saveLevel;
    if (level < kSaveLevelLayout) {
        writeMasksRLE(out, images, count);
        return true;
    }
    writeLayoutBlock(out, panorama);
    writeMasksRLE(out, images, count);
    writeImageCentres(out, images, count);
    writeViewerBlocks(out, o);
    writeProjectValue(out, o.hdrMode);
    o.tonemap.writeTo(out);
    if (level < kSaveLevelAligned)
        return true;

    for (int32_t i = 0; i < count; ++i) {
        const CameraGeometry& g = images[i]->geometry;
        for (double v : {g.fieldOfView, g.yaw, g.pitch, g.roll})
            writeProjectValue(out, v);
        writeImageGeometry(out, *images[i], g.spareValue3);
    }
    const ImagePairsList* pairs = multiRow ? &multiRow->imageMatch.pairs : nullptr;
    int32_t pairCount = 0;
    if (pairs)
        for (const auto& pair : pairs->pairs)
            pairCount += pair ? 1 : 0;
    writeProjectValue(out, pairCount);
    if (pairs)
        for (const auto& pair : pairs->pairs)
            if (pair)
                pair->write(out);
    const InputImages* selected = multiRow ? &multiRow->selectedImages : nullptr;
    writeProjectValue(out, static_cast<int32_t>(selected ? selected->size() : 0));
    if (selected)
        for (const InputImage* image : *selected) {
            const int32_t index = images.indexOf(image);
            writeProjectValue(out, index < 0 ? 0 : index);
        }
    writeExposureOptions(out, o);
    for (int32_t i = 0; i < count; ++i)
        images[i]->geometry.writeExposure(out);
    writeWhiteBalanceOptions(out, o);
    if (!writeGraphics(out, panorama, path))
        return false;
    if (level < kSaveLevelRendered)
        return true;

    const bool edited = storesEditedResult(panorama, level);
    writeProjectValue(out, int32_t{edited ? 1 : 0});
    if (level == kSaveLevelRendered || edited) {
        // The edited result keeps the range it was rendered with.
        const tFOVSection range = multiRow ? multiRow->renderedRange : tFOVSection{};
        for (int i = 0; i < 4; ++i)
            writeProjectValue(out, static_cast<double>(range.extent[i]));
        writeProjectValue(out, o.completionColor);
    }
    if (level < kSaveLevelEverything)
        return true;
    writeResultSteps(out, panorama);
    writeHotspots(out, panorama);
    return true;
}

} // namespace

RowPlacementValues storedRowPlacement(const singlerow::SingleRowImage* previous,
                                      const singlerow::SingleRowImage& image)
{
    RowPlacementValues placement;
    int64_t x = image.overlapWidth;
    if (previous)
        x += static_cast<int64_t>(previous->cutRight) + image.cutLeft;
    placement.x = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
    placement.y = image.offsetY;
    return placement;
}

void encodeGridBlock(const GridAlign& grid, uint8_t (&block)[kGridBlockSize])
{
    std::memset(block, 0, sizeof block);
    put<uint8_t>(block, 0, grid.enabled ? 1 : 0);
    put(block, 4, grid.rows);
    put(block, 8, grid.columns);
    put(block, 12, grid.horizontalMode);
    put(block, 16, grid.verticalMode);
    put(block, 24, grid.horizontalOverlap);
    put(block, 32, grid.horizontalAngle);
    put(block, 40, grid.verticalOverlap);
    put(block, 48, grid.verticalAngle);
    put(block, 56, grid.centreYaw);
    put(block, 64, grid.centrePitch);
    put(block, 72, grid.rollAngle);
    put(block, 80, grid.firstImage);
    put(block, 84, grid.order);
    put(block, 88, grid.serpentine);
    put(block, 92, grid.startCorner);
    put<uint8_t>(block, 96, grid.useOrientationMetadataFlag ? 1 : 0);
    put<uint8_t>(block, 97, grid.metadataApplied ? 1 : 0);
    put(block, 100, grid.bracketed);
    put(block, 104, grid.imagesPerCell);
    put(block, 108, grid.strictOverlaps);
    put(block, 112, grid.reserved1);
    put(block, 120, grid.reserved2);
}

void decodeGridBlock(const uint8_t (&block)[kGridBlockSize], GridAlign& grid)
{
    grid.enabled = block[0] != 0;
    grid.rows = get<int32_t>(block, 4);
    grid.columns = get<int32_t>(block, 8);
    grid.horizontalMode = get<int32_t>(block, 12);
    grid.verticalMode = get<int32_t>(block, 16);
    grid.horizontalOverlap = get<double>(block, 24);
    grid.horizontalAngle = get<double>(block, 32);
    grid.verticalOverlap = get<double>(block, 40);
    grid.verticalAngle = get<double>(block, 48);
    grid.centreYaw = get<double>(block, 56);
    grid.centrePitch = get<double>(block, 64);
    grid.rollAngle = get<double>(block, 72);
    grid.firstImage = get<int32_t>(block, 80);
    grid.order = get<int32_t>(block, 84);
    grid.serpentine = get<int32_t>(block, 88);
    grid.startCorner = get<int32_t>(block, 92);
    grid.useOrientationMetadataFlag = block[96] != 0;
    grid.metadataApplied = block[97] != 0;
    grid.bracketed = get<int32_t>(block, 100);
    grid.imagesPerCell = get<int32_t>(block, 104);
    grid.strictOverlaps = get<int32_t>(block, 108);
    grid.reserved1 = get<int64_t>(block, 112);
    grid.reserved2 = get<int32_t>(block, 120);
}

ProjectHeaderState projectHeaderState(PanoramaBase& panorama)
{
    ProjectHeaderState state;
    const PanoramaState& s = *panorama.state;
    state.stage = s.stage;
    state.hasHotspot = panorama.hotspots && !panorama.hotspots->empty();
    state.editedResultWithSteps =
        (hasEditedResult(panorama) || keepsUnrenderedResult(panorama)) && !panorama.resultHistory.empty();
    state.focalChanged = s.focalChanged;
    state.mode = panorama.kind;
    state.panoramaAngleSet = panorama.kind != kPanoramaMultiRow && panorama.isPanoramaAngleSet();
    if (auto* singleRow = dynamic_cast<PanoramaSingleRow*>(&panorama))
        state.hdrSingleRow = singleRow->sixteenBit;
    if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(&panorama)) {
        std::lock_guard<std::mutex> lock(multiRow->hdrProperties.mutex);
        state.brackets = multiRow->hdrProperties.bracketSetCount > 0;
    }
    return state;
}

bool writeProjectSingleRow(const std::wstring& path, ProjectDocument& document, ProjectHeader header)
{
    return writeReplacing(path, document,
                          [&](std::ostream& out) { return writeSingleRowBody(out, path, document, header); });
}

bool writeProjectMultiRow(const std::wstring& path, ProjectDocument& document, ProjectHeader header)
{
    return writeReplacing(path, document,
                          [&](std::ostream& out) { return writeMultiRowBody(out, path, document, header); });
}

bool saveProject(const std::wstring& path, ProjectDocument* document)
{
    if (!document || !document->panorama || !document->panorama->state || !document->panorama->options)
        return false;
    PanoramaBase& panorama = *document->panorama;
    if (isNoProjectId(panorama.options->projectId))
        panorama.options->projectId = newProjectId();
    const ProjectHeader header = makeProjectHeader(*panorama.options, projectHeaderState(panorama));
    if (panorama.kind == kPanoramaMultiRow)
        return writeProjectMultiRow(path, *document, header);
    return writeProjectSingleRow(path, *document, header);
}

} // namespace vdr
