#include "io/ProjectReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/CoreUiCallbacks.h"
#include "image/Helpers.h"
#include "io/PanoramaGeometry.h"
#include "io/OwnershipCode.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "io/ProjectFormat.h"
#include "io/ProjectPaths.h"
#include "io/ProjectReaderSteps.h"
#include "io/ProjectWriter.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "platform/FileSystem.h"

namespace vdr {

namespace {

testing::ProjectLoadHooks& hooks()
{
    static testing::ProjectLoadHooks installed;
    return installed;
}

std::unique_ptr<std::ifstream> openForReading(const std::wstring& path)
{
    if (path.empty())
        return nullptr;
    const std::string native = platform::toNativePath(path);
    // A plain open first, as the callers' probe of the file does.
    {
        std::ifstream probe(native, std::ios::binary);
        if (!probe.is_open())
            return nullptr;
    }
    auto in = std::make_unique<std::ifstream>(native, std::ios::binary);
    if (!in->is_open() || !*in)
        return nullptr;
    return in;
}

std::wstring readerFolder(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\')
        folder += L'/';
    return folder;
}

std::wstring readerNamePart(const std::wstring& path)
{
    const size_t last = path.find_last_of(L"/\\");
    return last == std::wstring::npos ? path : path.substr(last + 1);
}

bool imageExists(const std::wstring& path)
{
    if (hooks().imageExists)
        return hooks().imageExists(path);
    return fileExists(path);
}

} // namespace

namespace testing {
ScopedProjectLoadHooks::ScopedProjectLoadHooks(ProjectLoadHooks installed) : saved_(hooks())
{
    hooks() = std::move(installed);
}
ScopedProjectLoadHooks::~ScopedProjectLoadHooks()
{
    hooks() = std::move(saved_);
}
} // namespace testing

namespace projectread {
const testing::ProjectLoadHooks& loadHooks()
{
    return hooks();
}
} // namespace projectread

// ---- Probe and header check -------------------------------------------------

bool isProjectFile(const std::wstring& path)
{
    auto in = openForReading(path);
    if (!in)
        return false;
    char bytes[16];
    if (!in->read(bytes, sizeof bytes))
        return false;
    return std::memcmp(bytes, kProjectMagic, 4) == 0 && static_cast<uint8_t>(bytes[4]) <= kProjectVersion;
}

std::unique_ptr<std::istream> openProject(const std::wstring& path, ProjectHeader& header, int& error)
{
    auto in = openForReading(path);
    if (!in) {
        error = kProjectCannotOpen;
        return nullptr;
    }
    ProjectHeader read;
    if (!read.read(*in) || read.version > kProjectVersion) {
        error = kProjectNotAProject;
        return nullptr;
    }
    header = read;
    error = 0;
    return in;
}

bool projectIsMultiRow(const std::wstring& path)
{
    auto in = openForReading(path);
    if (!in)
        return false;
    char bytes[16];
    if (!in->read(bytes, sizeof bytes) || std::memcmp(bytes, kProjectMagic, 4) != 0)
        return false;
    return (static_cast<uint8_t>(bytes[9]) & kFlags2MultiRow) != 0;
}

// ---- Loader -----------------------------------------------------------------

int loadProject(const std::wstring& path, ProjectDocument* document, int& saveLevel, std::wstring* missingImage,
                const std::wstring& imageFolder, bool noRender)
{
    if (!document)
        return kProjectFaulty;
    // Hotspot bitmaps and graphics stored by a relative name are looked for
    // here: the folder the user chose for the images, else the project's own.
    projectImageFolder = !imageFolder.empty() ? readerFolder(imageFolder) : directoryOfPath(path);

    ProjectHeader header;
    int error = 0;
    std::unique_ptr<std::istream> in = openProject(path, header, error);
    if (!in)
        return error;
    // Older writers stored a rendered and an edited result alike as 3.
    if (header.version < 51 && header.saveLevel == kSaveLevelRendered)
        header.saveLevel = kSaveLevelEverything;
    // A file that stores no identity is known by where it lies until a save
    // stores one.
    document->options.projectId = {};
    const int result =
        header.multiRow()
            ? readProjectMultiRow(*in, path, header, *document, saveLevel, missingImage, imageFolder, noRender)
            : readProjectSingleRow(*in, path, header, *document, saveLevel, missingImage, imageFolder, noRender);
    // Relative stored outputs lie below the project's folder, wherever the
    // program runs.
    for (RenderOutputSettings* outputs : {&document->outputSettings, &document->projectOutputs})
        for (std::wstring* stored : {&outputs->imagePath, &outputs->hdrImagePath, &outputs->html5Path})
            *stored = storedOutputPath(*stored, path);
    if (isNoProjectId(document->options.projectId)) {
        std::error_code ignored;
        const std::filesystem::path canonical =
            std::filesystem::weakly_canonical(platform::toNativePath(path), ignored);
        document->options.projectId =
            projectIdOfPath(canonical.empty() ? path : platform::fromNativePath(canonical.string()));
    }
    return result;
}

void StoredToneRecord::foldBlend()
{
    const double e = exposure;
    const double p = strength * 0.01;
    const double r = reference;
    double g = std::exp2(e * -0.000125);
    if (p != 1.0 && r > 0.0)
        g = g * (r * p + (1.0 - p)) / r;
    strength = 100;
    const double folded = std::log2(1.0 / g) * 80.0 * 100.0;
    exposure = finiteInt32(folded);
}

// ---- Steps both bodies share ------------------------------------------------

namespace projectread {

int32_t imageCount(const PanoramaBase& panorama)
{
    return static_cast<int32_t>(panorama.images.size());
}

BodyReader::BodyReader(std::istream& stream, const ProjectHeader& copy, ProjectDocument& doc, PanoramaBase& pano)
    : in(stream),
      header(copy),
      version(copy.version),
      document(doc),
      panorama(pano),
      options(doc.options),
      state(doc.state)
{
}

void BodyReader::getBytes(void* bytes, size_t n)
{
    in.read(static_cast<char*>(bytes), static_cast<std::streamsize>(n));
}

int BodyReader::boundary()
{
    if (in.fail())
        return kProjectFaulty;
    if (version < 51 && in.peek() == std::char_traits<char>::eof()) {
        if (in.bad())
            return kProjectFaulty;
        in.clear();
        return kEndedEarly;
    }
    return 0;
}

bool BodyReader::countFits(int64_t count, int64_t bytesEach)
{
    if (count < 0 || in.fail())
        return false;
    const int64_t left = streamBytesLeft(in);
    return left >= 0 && count <= left / std::max<int64_t>(bytesEach, 1);
}

bool BodyReader::skip(int64_t n)
{
    if (!countFits(n, 1))
        return false;
    in.seekg(static_cast<std::streamoff>(n), std::ios::cur);
    return good();
}

void BodyReader::readFormatBlock()
{
    uint8_t block[256];
    getBytes(block, sizeof block);
    if (!good())
        return;
    const auto word = [&](int offset) {
        return static_cast<int32_t>(static_cast<uint32_t>(block[offset]) | static_cast<uint32_t>(block[offset + 1]) << 8 |
                                    static_cast<uint32_t>(block[offset + 2]) << 16 |
                                    static_cast<uint32_t>(block[offset + 3]) << 24);
    };
    if (version >= kProjectIdVersion) {
        std::memcpy(options.projectId.data(), block + kProjectIdOffset, options.projectId.size());
        // An identity this installation did not give (a project received
        // from elsewhere, or one whose id was copied) owns no output: the
        // project goes on under a new one, which its next save stores.
        OwnershipCode stored{};
        std::memcpy(stored.data(), block + kProjectCodeOffset, stored.size());
        if (!isNoProjectId(options.projectId) && stored != projectCode(options.projectId))
            options.projectId = newProjectId();
    }
    const int32_t flags = word(0);
    const bool wide = (flags & 0x80) != 0;
    options.pixelType = (flags & 1) ? (wide ? 0x100000 : 4096) : (wide ? 0x400000 : 4);
    if (flags & 2)
        options.cylindricalOutput = 1;
    oldLensModel = (flags & 4) != 0;
    // The rendered-once and images-changed flags are only ever set here.
    if (flags & 8)
        state.rendered = true;
    if (flags & 16)
        state.imageSetEdited = true;
    if (flags & 32)
        options.fixedLensGeometry = 1;
    if (flags & 64)
        options.fixedVignetting = 1;
    if (version >= 32)
        projectStateWordA(state) = word(4);
    if (version >= 40) {
        formatInterpolation = block[8];
        options.layout.interpolationMode = block[8];
    }
}

void BodyReader::readGeotag()
{
    GeoLocation::Block block{};
    const size_t stored = version >= 37 ? GeoLocation::kBlockSize : 107;
    getBytes(block.data(), stored);
    if (good())
        document.metadata.geotag.fromBlock(block);
}

bool BodyReader::skipThumbnail()
{
    int32_t length = 0;
    get(length);
    return good() && skip(length);
}

bool BodyReader::readOutputSettings()
{
    const bool read = document.outputSettings.read(in);
    document.projectOutputs.assign(document.outputSettings);
    return read;
}

bool BodyReader::readGeometryRecord()
{
    // Read for the batch list only; a load derives the geometry anew.
    PanoramaGeometry discarded;
    return discarded.read(in);
}

int BodyReader::readImageSection(const std::wstring& projectPath, const std::wstring& imageFolder,
                                 std::wstring* missingImage, std::vector<std::pair<int32_t, int32_t>>* stacks)
{
    paths.clear();
    sizes.clear();
    sources.clear();
    const int32_t count = header.imageCount;
    int64_t smallest = 1;
    if (version >= 28)
        smallest += 9 + (stacks && version >= 48 ? 8 : 0);
    if (version >= 10)
        smallest += static_cast<int64_t>(sizeof(RawLoadOptions));
    if (!countFits(count, smallest))
        return kProjectFaulty;

    std::string name;
    for (int32_t i = 0; i < count; ++i) {
        name.clear();
        for (;;) {
            const int c = in.get();
            if (c == std::char_traits<char>::eof())
                return kProjectFaulty;
            if (c == 0)
                break;
            if (name.size() + 1 >= static_cast<size_t>(kMaxStoredNameBytes))
                return kProjectFaulty;
            name.push_back(static_cast<char>(c));
        }
        paths.push_back(version >= 35 ? fromUtf8(name) : fromLatin1(name));
        if (version >= 28) {
            int32_t width = 0, height = 0;
            uint8_t ignored = 0;
            get(width);
            get(height);
            get(ignored);
            sizes.emplace_back(width, height);
            if (stacks && version >= 48) {
                int32_t stack = 0, member = 0;
                get(stack);
                get(member);
                stacks->emplace_back(stack, member);
            }
        }
        if (!good())
            return kProjectFaulty;
    }
    if (version >= 10) {
        for (int32_t i = 0; i < count; ++i) {
            RawLoadOptions record;
            uint8_t bytes[sizeof(RawLoadOptions)];
            getBytes(bytes, sizeof bytes);
            std::memcpy(&record, bytes, sizeof record);
            if (version < 26)
                record.colorProfile = 1;
            sources.push_back(record);
        }
        if (!good())
            return kProjectFaulty;
    }

    completeImagePaths(paths, directoryOfPath(projectPath));
    if (!imageFolder.empty()) {
        const std::wstring folder = readerFolder(imageFolder);
        for (std::wstring& path : paths)
            path = folder + readerNamePart(path);
    }
    for (std::wstring& path : paths) {
        if (imageExists(path))
            continue;
        std::wstring slashes = path;
        std::replace(slashes.begin(), slashes.end(), L'\\', L'/');
        if (slashes != path && imageExists(slashes)) {
            path = slashes;
            continue;
        }
        if (missingImage)
            *missingImage = slashes;
        paths.clear();
        return kProjectImageMissing;
    }
    return 0;
}

bool BodyReader::loadImages(bool brackets, int32_t workMegapixels)
{
    const std::vector<RawLoadOptions>* raw = version >= 10 ? &sources : nullptr;
    bool loaded;
    if (hooks().loadImages)
        loaded = hooks().loadImages(panorama, paths, brackets, raw, workMegapixels, sizes);
    else
        loaded = panorama.loadImages(paths, brackets, raw, workMegapixels, false);
    paths.clear();
    return loaded;
}

int BodyReader::sizeCheck(bool importedPanorama, bool acceptOtherCount)
{
    if (version < 31 || sizes.empty())
        return 0;
    const size_t count = panorama.images.size();
    if (sizes.size() != count && !acceptOtherCount)
        return 0;
    for (size_t i = 0; i < std::min(count, sizes.size()); ++i) {
        const InputImage* image = panorama.images[i];
        if (!image)
            continue;
        // The size the writer recorded: the source description of the
        // source image of an imported panorama, else of the work image;
        // the other one when that is missing.
        const PanoImage* first = importedPanorama ? image->image.get() : image->workImage.get();
        const PanoImage* second = importedPanorama ? image->workImage.get() : image->image.get();
        const PanoImage* version = first ? first : second;
        if (!version)
            continue;
        const ImageLoadInfo& now = version->sourceInfo.source.header;
        if (now.width != sizes[i].first || now.height != sizes[i].second)
            return kProjectImageSizeChanged;
    }
    return 0;
}

int BodyReader::cancelCheck() const
{
    return uiIsCancelled() ? kProjectCancelled : 0;
}

int BodyReader::closing()
{
    if (cancelCheck())
        return kProjectCancelled;
    if (in.fail())
        return kProjectFaulty;
    int32_t width = 0, height = 0;
    panorama.canvasSize(width, height);
    state.hasProjectFile = 1;
    state.modified = 0;
    return kProjectLoaded;
}

} // namespace projectread
} // namespace vdr
