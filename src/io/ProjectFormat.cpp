#include "io/ProjectFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>

#include "io/OwnershipCode.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectStream.h"

namespace vdr {

bool ProjectHeader::write(std::ostream& out) const
{
    char bytes[12] = {};
    std::memcpy(bytes, kProjectMagic, 4);
    bytes[4] = static_cast<char>(version);
    bytes[5] = static_cast<char>(saveLevel);
    bytes[6] = static_cast<char>(workMegapixels);
    bytes[7] = static_cast<char>(focalSettingsCurrent);
    bytes[8] = static_cast<char>(flags1);
    bytes[9] = static_cast<char>(flags2);
    out.write(bytes, sizeof bytes);
    return writeProjectValue(out, imageCount);
}

bool ProjectHeader::read(std::istream& in)
{
    char bytes[12];
    if (!in.read(bytes, sizeof bytes) || std::memcmp(bytes, kProjectMagic, 4) != 0)
        return false;
    int32_t count = 0;
    if (!readProjectValue(in, count))
        return false;
    version = static_cast<uint8_t>(bytes[4]);
    saveLevel = static_cast<uint8_t>(bytes[5]);
    workMegapixels = static_cast<int8_t>(bytes[6]);
    focalSettingsCurrent = static_cast<uint8_t>(bytes[7]);
    flags1 = static_cast<uint8_t>(bytes[8]);
    flags2 = static_cast<uint8_t>(bytes[9]);
    imageCount = count;
    return true;
}

uint8_t projectSaveLevel(int32_t stage, bool hasHotspot, bool editedResultWithSteps, bool layoutValid)
{
    if (stage >= 12 || hasHotspot || editedResultWithSteps)
        return kSaveLevelEverything;
    if (stage == 11)
        return kSaveLevelRendered;
    if (stage == 10)
        return kSaveLevelAligned;
    return layoutValid ? kSaveLevelLayout : kSaveLevelImages;
}

ProjectHeader makeProjectHeader(const PanoramaOptions& options, const ProjectHeaderState& state)
{
    ProjectHeader header;
    header.saveLevel = projectSaveLevel(state.stage, state.hasHotspot, state.editedResultWithSteps,
                                        options.layout.layoutValid != 0);
    header.workMegapixels = options.workMegapixels;
    header.focalSettingsCurrent = state.focalChanged ? 0 : 1;

    uint8_t flags1 = kFlags1Always;
    if (options.layout.interpolationMode != 0)
        flags1 |= kFlags1Interpolation;
    if (state.mode != 2 && state.panoramaAngleSet)
        flags1 |= kFlags1PanoramaAngle;
    if (options.fillGaps == 2)
        flags1 |= kFlags1FillGaps2;
    else if (options.fillGaps == 1 && options.completionColor != 0xFFFFFF)
        flags1 |= kFlags1FillColour;
    if (state.mode != 2 && state.hdrSingleRow)
        flags1 |= kFlags1HdrSingleRow;
    if (state.mode == 1)
        flags1 |= kFlags1Document;
    header.flags1 = flags1;

    uint8_t flags2 = kFlags2Always;
    if (options.adaptiveBlending)
        flags2 |= kFlags2AdaptiveBlending;
    if (options.focalNoticeShown)
        flags2 |= kFlags2FocalNotice;
    if (state.mode == 2) {
        flags2 |= kFlags2MultiRow;
        if (state.brackets)
            flags2 |= kFlags2Brackets;
    }
    if (options.cpOptimize)
        flags2 |= kFlags2CpOptimize;
    if (options.optimizeModeR == 1)
        flags2 |= kFlags2OptimizeR;
    if (options.optimizeModeF == 1)
        flags2 |= kFlags2OptimizeF;
    header.flags2 = flags2;
    return header;
}

bool FormatBlock::write(std::ostream& out) const
{
    char block[256] = {};
    std::memcpy(block, &formatFlags, 4);
    std::memcpy(block + 4, &stateWordA, 4);
    std::memcpy(block + 8, &interpolationMode, 4);
    std::memcpy(block + kProjectIdOffset, projectId.data(), projectId.size());
    std::memcpy(block + kProjectCodeOffset, projectCode.data(), projectCode.size());
    if constexpr (std::endian::native == std::endian::big)
        for (int field = 0; field < 3; ++field)
            for (int i = 0; i < 2; ++i)
                std::swap(block[field * 4 + i], block[field * 4 + 3 - i]);
    out.write(block, sizeof block);
    return static_cast<bool>(out);
}

FormatBlock makeFormatBlock(const PanoramaOptions& options, const FormatBlockState& state)
{
    FormatBlock block;
    block.projectId = options.projectId;
    if (!isNoProjectId(options.projectId))
        block.projectCode = vdr::projectCode(options.projectId);
    int32_t flags = 0;
    switch (options.pixelType) {
    case 4096:
        flags = 1;
        break;
    case 0x100000:
        flags = 0x81;
        break;
    case 0x400000:
        flags = 0x80;
        break;
    default:
        break;
    }
    if (options.cylindricalOutput == 1)
        flags |= 2;
    if (state.firstImageCompatibleDistortion)
        flags |= 4;
    if (state.renderedOnce)
        flags |= 8;
    if (state.imagesChanged)
        flags |= 16;
    if (options.fixedLensGeometry)
        flags |= 32;
    if (options.fixedVignetting)
        flags |= 64;
    block.formatFlags = flags;
    block.stateWordA = state.stateWordA;
    block.interpolationMode = options.layout.interpolationMode;
    return block;
}

int32_t encodeSrBarrelMode(int32_t mode)
{
    if (mode == 128)
        return 2;
    if (mode >= 2 && mode < std::numeric_limits<int32_t>::max())
        return mode + 1;
    return mode;
}

int32_t fixedPoint256(double value)
{
    const double scaled = std::trunc(value * 256.0);
    if (std::isnan(scaled))
        return 0;
    if (scaled >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (scaled <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(scaled);
}

void normaliseOrientationDegrees(double& yaw, double& pitch, double& roll)
{
    constexpr double pi = std::numbers::pi;
    constexpr double twoPi = 2.0 * std::numbers::pi;
    // Non-finite angles would never leave the folding loops.
    if (!std::isfinite(yaw) || !std::isfinite(pitch) || !std::isfinite(roll)) {
        yaw = pitch = roll = 0.0;
        return;
    }
    pitch = std::remainder(pitch, twoPi);
    if (pitch >= pi)
        pitch -= twoPi;
    if (pitch < -pi)
        pitch += twoPi;
    if (pitch < -pi / 2) {
        yaw -= pi;
        roll += pi;
        pitch = -pi - pitch;
    }
    if (pitch > pi / 2) {
        yaw -= pi;
        roll += pi;
        pitch = pi - pitch;
    }
    for (double* angle : {&yaw, &roll}) {
        *angle = std::fmod(*angle, twoPi);
        if (*angle < 0.0)
            *angle += twoPi;
        if (*angle >= twoPi)
            *angle -= twoPi;
    }
    constexpr double degrees = 57.29577951308232;
    yaw *= degrees;
    pitch *= degrees;
    roll *= degrees;
}

void orientationFromViewMatrix(const double matrix[16], double& yaw, double& pitch, double& roll)
{
    yaw = std::atan2(matrix[0 * 4 + 2], matrix[2 * 4 + 2]);
    pitch = std::asin(std::fmax(-1.0, std::fmin(1.0, -matrix[1 * 4 + 2])));
    roll = std::atan2(matrix[1 * 4 + 0], matrix[1 * 4 + 1]);
    normaliseOrientationDegrees(yaw, pitch, roll);
}

bool projectThumbnailSize(int32_t width, int32_t height, int32_t& outWidth, int32_t& outHeight)
{
    if (width <= 0 || height <= 0)
        return false;
    int64_t w = width;
    int64_t h = height;
    if (w > kThumbnailMaxWidth || h > kThumbnailMaxHeight) {
        const double W = width;
        const double H = height;
        if (W / H >= 5.0) {
            w = kThumbnailMaxWidth;
            h = static_cast<int64_t>(std::trunc(H * kThumbnailMaxWidth / W));
        } else {
            w = static_cast<int64_t>(std::trunc(W * kThumbnailMaxHeight / H));
            h = kThumbnailMaxHeight;
        }
    }
    w = std::min<int64_t>(w, kThumbnailMaxWidth);
    h = std::min<int64_t>(h, kThumbnailMaxHeight);
    outWidth = static_cast<int32_t>(std::max<int64_t>(w, 1));
    outHeight = static_cast<int32_t>(std::max<int64_t>(h, 1));
    return true;
}

ProjectId newProjectId()
{
    std::random_device random;
    ProjectId id{};
    while (isNoProjectId(id))
        for (size_t i = 0; i < id.size(); i += 4) {
            const uint32_t word = random();
            std::memcpy(id.data() + i, &word, 4);
        }
    return id;
}

ProjectId projectIdOfPath(const std::wstring& path)
{
    // Two 64-bit FNV-1a sums of the path's characters from different
    // starting values: the same in every run and every build.
    uint64_t sums[2] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
    for (uint64_t& sum : sums)
        for (wchar_t c : path) {
            sum ^= uint64_t(uint32_t(c));
            sum *= 0x100000001b3ull;
        }
    ProjectId id{};
    std::memcpy(id.data(), sums, id.size());
    if (isNoProjectId(id))
        id[0] = 1;
    return id;
}

} // namespace vdr
