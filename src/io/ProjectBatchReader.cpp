#include <istream>
#include <memory>

#include "io/PanoramaGeometry.h"
#include "io/ProjectPaths.h"
#include "io/ProjectReader.h"
#include "io/ProjectStream.h"
#include "io/RenderOutputSettings.h"
#include "image/Helpers.h"

namespace vdr {

namespace {

// The leading sections of a project as the batch list needs them: every
// value goes into scratch storage except the outputs and the geometry. A
// read that fails, and a thumbnail skip that would leave the file, give 5.
class BatchSections {
public:
    explicit BatchSections(std::istream& stream) : in(stream) {}

    void skip(int64_t n)
    {
        if (in.fail())
            return;
        if (n < 0) {
            in.setstate(std::ios::failbit);
            return;
        }
        const int64_t left = streamBytesLeft(in);
        if (left < 0 || n > left) {
            in.setstate(std::ios::failbit);
            return;
        }
        in.seekg(static_cast<std::streamoff>(n), std::ios::cur);
    }
    void skipThumbnail()
    {
        int32_t length = 0;
        if (readProjectValue(in, length))
            skip(length);
    }
    void geotag(int32_t version)
    {
        if (version >= 30)
            skip(version >= 37 ? 135 : 107);
    }
    int finish(int32_t version, RenderOutputSettings& outputs, PanoramaGeometry& geometry, int32_t imageCount)
    {
        skipThumbnail();
        if (version >= 51 && good())
            outputs.read(in);
        if (version >= 52 && good())
            geometry.read(in);
        geometry.imageCount = imageCount;
        return good() ? kProjectLoaded : kProjectFaulty;
    }
    bool good() const { return !in.fail(); }

    std::istream& in;
};

} // namespace

int readBatchInfoSingleRow(std::unique_ptr<std::istream> stream, const ProjectHeader& header,
                           RenderOutputSettings& outputs, PanoramaGeometry& geometry)
{
    if (!stream)
        return kProjectFaulty;
    BatchSections r(*stream);
    const int32_t v = header.version;
    if (v >= 27)
        r.skip(256);
    r.geotag(v);
    if (v >= 11)
        r.skip(8); // outputScale
    if (v >= 7)
        r.skip(4 + 16); // srFalloffMode, correctionValue1 and 2
    if (v >= 11)
        r.skip(16); // mrFalloffMode, srBarrelModeCode, barrelDistortion, mrBarrelMode
    if (v >= 8)
        r.skip(4 + 32);
    if (v >= 9)
        r.skip(4 + 72);
    if (v >= 17)
        r.skip(12);
    if (v < 3) {
        geometry.imageCount = header.imageCount;
        return r.good() ? kProjectLoaded : kProjectFaulty;
    }
    return r.finish(v, outputs, geometry, header.imageCount);
}

int readBatchInfoMultiRow(std::unique_ptr<std::istream> stream, const ProjectHeader& header,
                          RenderOutputSettings& outputs, PanoramaGeometry& geometry)
{
    if (!stream)
        return kProjectFaulty;
    BatchSections r(*stream);
    const int32_t v = header.version;
    if (v >= 24)
        r.skip(256);
    if (v >= 48)
        r.skip(4); // stateWordB
    r.geotag(v);
    // outputScale, srFalloffMode, the two correction values, the four
    // barrel and falloff words, the reserved words and the 4 + 9 doubles.
    r.skip(8 + 4 + 16 + 16 + 4 + 32 + 4 + 72);
    if (v >= 17)
        r.skip(12);
    if (v >= 33)
        r.skip(124); // the grid settings
    if (v < 3) {
        geometry.imageCount = header.imageCount;
        return r.good() ? kProjectLoaded : kProjectFaulty;
    }
    return r.finish(v, outputs, geometry, header.imageCount);
}

int readProjectForBatch(const std::wstring& path, RenderOutputSettings& outputs, PanoramaGeometry& geometry,
                        bool& rendered)
{
    rendered = false;
    ProjectHeader header;
    int error = 0;
    std::unique_ptr<std::istream> in = openProject(path, header, error);
    if (!in)
        return error;
    if (header.multiRow() && header.version < 48)
        return kProjectLoaded;
    const int result = header.multiRow() ? readBatchInfoMultiRow(std::move(in), header, outputs, geometry)
                                         : readBatchInfoSingleRow(std::move(in), header, outputs, geometry);
    if (result == kProjectLoaded)
        rendered = header.saveLevel > kSaveLevelAligned;
    // Relative stored outputs lie below the project's folder (files before
    // version 51 store none).
    if (result == kProjectLoaded && header.version >= 51)
        for (std::wstring* stored : {&outputs.imagePath, &outputs.hdrImagePath, &outputs.html5Path})
            *stored = storedOutputPath(*stored, path);
    return result;
}

} // namespace vdr
