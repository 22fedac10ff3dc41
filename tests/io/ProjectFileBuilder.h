#pragma once

// Project files of any version, written section by section as the writers
// of that version laid them out, for the reader tests. Every field has a
// distinct value so that a test sees where it landed; the builder notes the
// offset of every section boundary after the image section, so that a test
// can cut the file there or inside the following record.

#include <array>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "color/TonemapSettings.h"
#include "io/PanoramaGeometry.h"
#include "io/PanoramaOptions.h"
#include "io/PluginProtocol.h"
#include "io/ProjectFormat.h"
#include "io/ProjectStream.h"
#include "io/ProjectWriter.h"
#include "registration/GridAlign.h"
#include "io/RenderOutputSettings.h"
#include "io/OlderHotspotRecords.h"

namespace korvane::test {

struct BuiltImage {
    std::string storedName; // the bytes to store (UTF-8 or Latin-1 by version)
    int32_t width = 4;
    int32_t height = 3;
    int32_t stack = -1;
    int32_t member = 0;
    vdr::RawLoadOptions raw;
};

// The 288-byte tone record of files before version 42.
struct BuiltToneRecord {
    int32_t exposure = 800;
    int32_t strength = 100;
    int32_t levels[4] = {0, 255, 0, 255};
    double reference = 1.0;

    std::string bytes() const
    {
        std::string record(288, '\0');
        std::memcpy(record.data(), &exposure, 4);
        std::memcpy(record.data() + 4, &strength, 4);
        std::memcpy(record.data() + 8, levels, 16);
        std::memcpy(record.data() + 24, &reference, 8);
        return record;
    }
};

// The per-image values of the aligned state (all images of the panorama).
struct BuiltGeometry {
    double fieldOfView = 50.0, yaw = 10.0, pitch = 5.0, roll = 2.0; // multi-row only
    int32_t hasDistortion = 0;
    double distortion[8] = {0.01, 0.02, 0.03, 0.04, 0.5, 0.6, 0.7, 0.8};
    int32_t distortionModel = 1;
    double geometry[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int32_t optimizeFlags = 7;
    int32_t words[3] = {1, 2, 3};
    int32_t placementX = 2, placementY = 1; // single-row only
    BuiltToneRecord tone;                      // files before 42
};

struct ProjectBuild {
    uint8_t version = vdr::kProjectVersion;
    uint8_t saveLevel = 0;
    bool multiRow = false;
    uint8_t flags1 = vdr::kFlags1Always;
    uint8_t flags2 = vdr::kFlags2Always;
    int8_t workMegapixels = -1;
    uint8_t focalSettingsCurrent = 1;
    bool overrideImageCount = false;
    int32_t imageCount = 0;
    std::vector<BuiltImage> images;
    // Single-row full circle: the closing image has per-image data in the
    // sections of all images.
    int32_t extraImages = 0;

    int32_t formatFlags = 0;
    int32_t stateWordA = 0x5A5A;
    uint8_t formatInterpolation = 3;
    int32_t stateWordB = 0x6B6B;
    std::array<uint8_t, 135> geotag = [] {
        std::array<uint8_t, 135> block{};
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<uint8_t>(i + 1);
        return block;
    }();
    double outputScale = 1.25;
    int32_t srFalloffMode = 3;
    double correctionValue1 = 0.5, correctionValue2 = 0.75;
    int32_t mrFalloffMode = 2, srBarrelModeCode = 4, barrelDistortion = 7, mrBarrelMode = 3;
    double carriedA[4] = {1, 2, 3, 4};
    double carriedB[9] = {11, 12, 13, 14, 15, 16, 17, 18, 19}; // in stored order
    double focalLength = 35.0;
    int32_t focalMode = 5;
    // A grid arrangement at its defaults.
    std::array<uint8_t, 124> grid = [] {
        uint8_t block[vdr::kGridBlockSize];
        vdr::encodeGridBlock(vdr::GridAlign(), block);
        std::array<uint8_t, 124> bytes{};
        std::memcpy(bytes.data(), block, bytes.size());
        return bytes;
    }();
    std::string thumbnail = "thumbnail bytes";
    bool overrideThumbnailLength = false;
    int32_t thumbnailLength = 0;
    vdr::RenderOutputSettings outputs = [] {
        vdr::RenderOutputSettings o;
        o.imagePath = L"/out/pano.jpg";
        o.ldrFormat = 2;
        o.resolution = 240;
        return o;
    }();
    vdr::PanoramaGeometry geometryRecord = [] {
        vdr::PanoramaGeometry g;
        g.width = 800;
        g.height = 400;
        g.projection = 4;
        g.panMin = 10.0;
        return g;
    }();
    int32_t detectionQuality = 2;
    vdr::LayoutGroup layout = [] {
        vdr::LayoutGroup l;
        l.layoutFocalLength = 24.0;
        l.filmWidth = 36.0;
        l.filmHeight = 24.0;
        l.angleParameter = 0.3;
        l.focalSearch = 1;
        l.panExtent = 150.0;
        l.tiltExtent = 40.0;
        l.layoutValueA = 2.5;
        l.layoutValueB = 100.0;
        l.levelWhite = 255;
        l.layoutValueC = 1.0;
        l.legacyBarrelFlag = 1;
        l.legacyBarrelValue = -12;
        l.interpolationMode = 4;
        return l;
    }();
    std::vector<std::array<double, 3>> centres; // default: from the index
    std::string viewerSettings;                 // whole block with its length; empty: none
    std::string viewerStartView;
    int32_t hdrMode = 1;
    vdr::TonemapSettings tone;
    // SingleRowOrientation.
    double panoramaAngle = 120.0, angleParameter = 0.4, firstFov = 60.0;
    double orientation[3] = {10.0, 5.0, 3.0};
    std::vector<BuiltGeometry> geometry; // default: one per image
    double exposureValue = 0.5;
    uint8_t exposureFlag = 1, maskControlPoints = 1;
    // Multi-row.
    std::vector<std::string> pairRecords; // each as MatchingImgPair writes it
    bool overridePairCount = false;
    int32_t pairCount = 0;
    std::vector<int32_t> selected;
    bool overrideSelectedCount = false;
    int32_t selectedCount = 0;
    // Single-row pair detail: per pair its 24-byte records, then two int32.
    std::vector<std::vector<std::array<int32_t, 6>>> pairTiles;
    std::vector<std::array<int32_t, 2>> pairBlends;
    bool overrideTileCount = false;
    int32_t tileCount = 0; // of the first pair
    uint8_t autoWhiteBalance = 1, whiteBalanceFlag = 1;
    double colourFactors[3] = {1.1, 1.2, 1.3};
    int32_t graphicCount = 0;
    int32_t resultEdited = 0;
    // -1: as the writers of the version decide; else 0 or 1.
    int writeResult = -1;
    int writeStepsAndHotspots = -1;
    int32_t resultFixed[8] = {256, 512, 2560, 512, 2560, 1280, 256, 1280};
    int32_t resultValue = 9;
    int32_t completionColor = 0x123456;
    double resultRange[4] = {-10.0, 200.0, -30.0, 50.0};
    // The result's edit steps as stored (the int32 count 0 for none).
    std::string resultSteps = std::string(4, '\0');
    std::vector<OlderHotspot> hotspots;
    bool overrideHotspotCount = false;
    int32_t hotspotCount = 0;

    int32_t storedImages() const { return overrideImageCount ? imageCount : static_cast<int32_t>(images.size()); }
    int32_t allImages() const { return static_cast<int32_t>(images.size()) + extraImages; }
};

namespace builder_detail {

class Out {
public:
    template <class T>
    void put(T value)
    {
        vdr::writeProjectValue(s, value);
    }
    void bytes(const void* data, size_t n) { s.write(static_cast<const char*>(data), static_cast<std::streamsize>(n)); }
    void bytes(const std::string& text) { bytes(text.data(), text.size()); }
    size_t size() { return static_cast<size_t>(s.tellp()); }
    std::ostringstream s;
};

} // namespace builder_detail

// Where the sections after the image section begin, in file order, and
// the end of the file.
struct BuiltFile {
    std::string bytes;
    std::vector<size_t> boundaries;
};

inline BuiltFile buildProject(const ProjectBuild& b)
{
    using builder_detail::Out;
    Out o;
    BuiltFile file;
    const int32_t v = b.version;
    const int32_t n = b.allImages();
    const bool sr = !b.multiRow;
    const auto mark = [&] { file.boundaries.push_back(o.size()); };

    vdr::ProjectHeader header;
    header.version = b.version;
    header.saveLevel = b.saveLevel;
    header.workMegapixels = b.workMegapixels;
    header.focalSettingsCurrent = b.focalSettingsCurrent;
    header.flags1 = b.flags1;
    header.flags2 = static_cast<uint8_t>(b.flags2 | (b.multiRow ? vdr::kFlags2MultiRow : 0));
    header.imageCount = b.storedImages();
    header.write(o.s);

    if (v >= (sr ? 27 : 24)) {
        char block[256] = {};
        std::memcpy(block, &b.formatFlags, 4);
        std::memcpy(block + 4, &b.stateWordA, 4);
        block[8] = static_cast<char>(b.formatInterpolation);
        o.bytes(block, sizeof block);
    }
    if (!sr && v >= 48)
        o.put(b.stateWordB);
    if (v >= 30)
        o.bytes(b.geotag.data(), v >= 37 ? 135 : 107);
    if (!sr || v >= 11)
        o.put(b.outputScale);
    if (!sr || v >= 7) {
        o.put(b.srFalloffMode);
        o.put(b.correctionValue1);
        o.put(b.correctionValue2);
    }
    if (!sr || v >= 11) {
        o.put(b.mrFalloffMode);
        o.put(b.srBarrelModeCode);
        o.put(b.barrelDistortion);
        o.put(b.mrBarrelMode);
    }
    if (!sr || v >= 8) {
        o.put(int32_t(0));
        for (double value : b.carriedA)
            o.put(value);
    }
    if (!sr || v >= 9) {
        o.put(int32_t(0));
        for (double value : b.carriedB)
            o.put(value);
    }
    if (v >= 17) {
        o.put(b.focalLength);
        o.put(b.focalMode);
    }
    if (!sr && v >= 33)
        o.bytes(b.grid.data(), b.grid.size());
    if (v >= 3) {
        o.put(b.overrideThumbnailLength ? b.thumbnailLength : static_cast<int32_t>(b.thumbnail.size()));
        o.bytes(b.thumbnail);
    }
    if (v >= 51)
        b.outputs.write(o.s);
    if (v >= 52)
        b.geometryRecord.write(o.s);

    for (const BuiltImage& image : b.images) {
        o.bytes(image.storedName);
        o.put(uint8_t(0));
        if (v >= 28) {
            o.put(image.width);
            o.put(image.height);
            o.put(uint8_t(0));
            if (!sr && v >= 48) {
                o.put(image.stack);
                o.put(image.member);
            }
        }
    }
    if (v >= 10)
        for (const BuiltImage& image : b.images)
            o.bytes(&image.raw, sizeof image.raw);

    const auto geometryOf = [&](int32_t i) {
        return i < static_cast<int32_t>(b.geometry.size()) ? b.geometry[i] : BuiltGeometry{};
    };
    const auto imageGeometry = [&](const BuiltGeometry& g) {
        if (sr) {
            o.put(g.hasDistortion);
            if (g.hasDistortion) {
                for (double value : g.distortion)
                    o.put(value);
                o.put(g.distortionModel);
            }
        } else {
            if (v >= 12)
                o.put(g.hasDistortion);
            if (v >= 12 && g.hasDistortion) {
                for (int k = 0; k < 4; ++k)
                    o.put(g.distortion[k]);
                if (v >= 17)
                    for (int k = 4; k < 8; ++k)
                        o.put(g.distortion[k]);
                if (v >= 19)
                    o.put(g.distortionModel);
            }
        }
        if (v >= 29)
            for (double value : g.geometry)
                o.put(value);
        if (v >= 32) {
            o.put(g.optimizeFlags);
            for (int32_t word : g.words)
                o.put(word);
        }
    };
    const auto exposurePart = [&] {
        for (int32_t i = 0; i < n; ++i) {
            if (v < 42)
                o.bytes(geometryOf(i).tone.bytes());
            o.put(int32_t(0)); // no stored correction: a default one
        }
    };
    const auto exposureOptions = [&] {
        if (v >= 42)
            o.put(b.exposureValue);
        if (v >= 44)
            o.put(b.exposureFlag);
        if (v >= 45)
            o.put(b.maskControlPoints);
    };
    const auto masksCentresViewerTone = [&](bool rest) {
        if (v >= 18) {
            mark();
            for (int32_t i = 0; i < b.storedImages() && i < static_cast<int32_t>(b.images.size()); ++i)
                o.put(int32_t(0));
        }
        if (!rest)
            return;
        if (v >= 21) {
            mark();
            for (int32_t i = 0; i < static_cast<int32_t>(b.images.size()); ++i) {
                const std::array<double, 3> c = i < static_cast<int32_t>(b.centres.size())
                                                    ? b.centres[i]
                                                    : std::array<double, 3>{0.25 + i, 0.5 + i, 0.75 + i};
                for (double value : c)
                    o.put(value);
            }
        }
        if (v >= 34) {
            mark();
            if (b.viewerSettings.empty())
                o.put(int32_t(0));
            else
                o.bytes(b.viewerSettings);
            if (b.viewerStartView.empty())
                o.put(int32_t(0));
            else
                o.bytes(b.viewerStartView);
        }
        if (v >= 48) {
            mark();
            o.put(b.hdrMode);
            b.tone.writeTo(o.s);
        }
    };
    const bool v51 = v >= 51;
    const bool writeResult = b.writeResult >= 0
                                 ? b.writeResult != 0
                                 : (v51 ? (b.saveLevel == 3 || (b.saveLevel == 4 && b.resultEdited)) : b.resultEdited != 0);
    const bool writeSteps = b.writeStepsAndHotspots >= 0 ? b.writeStepsAndHotspots != 0 : b.saveLevel == 4;
    const auto resultSection = [&] {
        if (b.saveLevel < 3)
            return;
        mark();
        o.put(b.resultEdited);
        if (writeResult) {
            if (sr) {
                for (int32_t value : b.resultFixed)
                    o.put(value);
                if (v >= 5)
                    o.put(b.resultValue);
                if (v >= 6)
                    o.put(b.completionColor);
            } else {
                for (double value : b.resultRange)
                    o.put(value);
                o.put(b.completionColor);
            }
        }
        if (writeSteps) {
            mark();
            o.bytes(b.resultSteps);
            mark();
            if (b.overrideHotspotCount) {
                o.put(b.hotspotCount);
                for (const OlderHotspot& h : b.hotspots)
                    o.bytes(olderHotspotRecord(h, v));
            } else {
                o.bytes(olderHotspotList(b.hotspots, v));
            }
        }
    };
    const auto whiteBalanceAndGraphics = [&] {
        mark();
        if (v >= 46) {
            o.put(b.autoWhiteBalance);
            o.put(b.whiteBalanceFlag);
        }
        if (v >= 40)
            for (double value : b.colourFactors)
                o.put(value);
        if (v >= 23) {
            mark();
            o.put(b.graphicCount);
        }
    };

    if (sr) {
        mark();
        for (size_t i = 0; i < b.images.size(); ++i)
            o.put(int32_t(0)); // no edit steps
        masksCentresViewerTone(true);
        if (b.saveLevel >= 1) {
            mark();
            o.bytes(&b.layout, sizeof b.layout);
            if (b.flags1 & vdr::kFlags1PanoramaAngle) {
                if (v >= 25) {
                    o.put(b.panoramaAngle);
                    o.put(b.angleParameter);
                }
                if (v >= 41) {
                    o.put(b.firstFov);
                    for (double value : b.orientation)
                        o.put(value);
                }
            }
        }
        if (b.saveLevel >= 2) {
            mark();
            for (int32_t i = 0; i < n; ++i) {
                o.put(geometryOf(i).placementX);
                o.put(geometryOf(i).placementY);
            }
            if (v >= 22) {
                mark();
                for (int32_t i = 0; i < n; ++i)
                    imageGeometry(geometryOf(i));
                mark();
                exposureOptions();
                mark();
                exposurePart();
            }
            if (!(b.flags1 & vdr::kFlags1PanoramaAngle) && n >= 1) {
                mark();
                for (int32_t p = 0; p + 1 < n; ++p) {
                    const auto tiles = p < static_cast<int32_t>(b.pairTiles.size())
                                           ? b.pairTiles[p]
                                           : std::vector<std::array<int32_t, 6>>{};
                    o.put(p == 0 && b.overrideTileCount ? b.tileCount : static_cast<int32_t>(tiles.size()));
                    for (const auto& tile : tiles)
                        for (int32_t value : tile)
                            o.put(value);
                }
                if (v >= 1)
                    for (int32_t p = 0; p + 1 < n; ++p) {
                        const auto blend =
                            p < static_cast<int32_t>(b.pairBlends.size()) ? b.pairBlends[p] : std::array<int32_t, 2>{p, p + 10};
                        o.put(blend[0]);
                        o.put(blend[1]);
                    }
            }
            if (v < 22)
                for (int32_t i = 0; i < n; ++i)
                    o.bytes(geometryOf(i).tone.bytes());
            whiteBalanceAndGraphics();
        }
        resultSection();
    } else {
        mark();
        o.put(b.detectionQuality);
        if (b.saveLevel >= 1) {
            mark();
            o.bytes(&b.layout, sizeof b.layout);
        }
        masksCentresViewerTone(b.saveLevel >= 1);
        if (b.saveLevel >= 2) {
            mark();
            for (int32_t i = 0; i < n; ++i) {
                const BuiltGeometry g = geometryOf(i);
                o.put(g.fieldOfView);
                o.put(g.yaw);
                o.put(g.pitch);
                o.put(g.roll);
                imageGeometry(g);
            }
            mark();
            o.put(b.overridePairCount ? b.pairCount : static_cast<int32_t>(b.pairRecords.size()));
            for (const std::string& pair : b.pairRecords)
                o.bytes(pair);
            if (v >= 14) {
                mark();
                o.put(b.overrideSelectedCount ? b.selectedCount : static_cast<int32_t>(b.selected.size()));
                for (int32_t index : b.selected)
                    o.put(index);
            }
            mark();
            exposureOptions();
            mark();
            exposurePart();
            whiteBalanceAndGraphics();
        }
        resultSection();
    }
    file.bytes = o.s.str();
    file.boundaries.push_back(file.bytes.size());
    return file;
}

} // namespace korvane::test
