#include "io/OutputMark.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "app/Version.h"
#include "io/ImagePluginHost.h"
#include "io/OwnershipCode.h"
#include "io/SoftwareTexts.h"
#include "platform/MessageCode.h"
#include "platform/FileSystem.h"

namespace vdr {

namespace {

// How far the structure walks go: a file whose metadata runs past these is
// no output of this program's.
constexpr int kMostItems = 10000;
constexpr size_t kMostTextBytes = 4096;

// Reads bytes of a file at given offsets; every read past the end fails.
class OffsetReader {
public:
    explicit OffsetReader(const std::wstring& path) : in_(platform::toNativePath(path), std::ios::binary) {}
    bool ok() const { return bool(in_); }
    bool read(uint64_t at, void* into, size_t count)
    {
        if (!in_)
            return false;
        in_.clear();
        in_.seekg(std::streamoff(at));
        in_.read(static_cast<char*>(into), std::streamsize(count));
        const bool whole = in_.gcount() == std::streamsize(count);
        in_.clear();
        return whole;
    }
    std::string text(uint64_t at, size_t count)
    {
        std::string bytes(count, '\0');
        return read(at, bytes.data(), count) ? bytes : std::string();
    }
    // Up to count bytes from the start (fewer when the file is shorter).
    std::string head(size_t count)
    {
        std::string bytes(count, '\0');
        in_.clear();
        in_.seekg(0);
        in_.read(bytes.data(), std::streamsize(count));
        bytes.resize(size_t(std::max<std::streamsize>(in_.gcount(), 0)));
        in_.clear();
        return bytes;
    }

private:
    std::ifstream in_;
};

uint32_t be(const uint8_t* p, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

uint64_t le(const uint8_t* p, int n)
{
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

constexpr std::string_view kProjectPart(" (project ");
constexpr std::string_view kCodePart(", code ");
constexpr std::string_view kCodeOnlyPart(" (code ");

// The project and the code a mark's text names after the edition, in the
// writer's forms: " (project <id>, code <code>)", " (code <code>)", and an
// earlier writer's " (project <id>)". Anything else names neither.
void readMarkTail(std::string_view tail, OutputMarkInfo& mark)
{
    constexpr size_t hex = 32;
    if (const size_t at = tail.find(kProjectPart); at != std::string_view::npos) {
        const std::string_view rest = tail.substr(at + kProjectPart.size());
        ProjectId id{};
        if (rest.size() < hex + 1 || !platform::readHexDigits(rest, id.data(), id.size()))
            return;
        if (rest[hex] == ')') {
            mark.project = id;
            return;
        }
        const std::string_view coded = rest.substr(hex);
        if (coded.substr(0, kCodePart.size()) == kCodePart && coded.size() >= kCodePart.size() + hex + 1 &&
            coded[kCodePart.size() + hex] == ')' &&
            platform::readHexDigits(coded.substr(kCodePart.size()), mark.code.data(), mark.code.size())) {
            mark.project = id;
            mark.hasCode = true;
        }
        return;
    }
    if (const size_t at = tail.find(kCodeOnlyPart); at != std::string_view::npos) {
        const std::string_view rest = tail.substr(at + kCodeOnlyPart.size());
        if (rest.size() >= hex + 1 && rest[hex] == ')' && platform::readHexDigits(rest, mark.code.data(), mark.code.size()))
            mark.hasCode = true;
    }
}

// Whether the bytes begin with the program's software text, of this or any
// other version ("Korvane 4.2.6 Studio Edition", "Korvane 4 Studio"): an
// output of an earlier version is still the program's own.
// `mark` receives what the text says.
bool namesProgram(OutputMarkInfo& mark, std::string_view bytes)
{
    constexpr std::string_view product("Korvane ");
    constexpr std::string_view edition(" Studio");
    if (bytes.substr(0, product.size()) != product)
        return false;
    size_t at = product.size();
    const size_t versionStart = at;
    while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == '.'))
        ++at;
    const bool program = at > versionStart && bytes.substr(at, edition.size()) == edition;
    if (program) {
        mark.version = std::string(bytes.substr(versionStart, at - versionStart));
        readMarkTail(bytes.substr(at), mark);
    }
    return program;
}

bool jpegMark(OffsetReader& r, OutputMarkInfo& project)
{
    uint8_t b[4];
    if (!r.read(0, b, 2) || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    uint64_t at = 2;
    for (int item = 0; item < kMostItems; ++item) {
        if (!r.read(at, b, 2) || b[0] != 0xFF)
            return false;
        if (b[1] == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const uint8_t marker = b[1];
        if (marker == 0xDA || marker == 0xD9) // the scan starts: no comment ahead of it
            return false;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (!r.read(at + 2, b, 2))
            return false;
        const uint32_t length = be(b, 2);
        if (length < 2)
            return false;
        if (marker == 0xFE && namesProgram(project, r.text(at + 4, std::min<size_t>(length - 2, kMostTextBytes))))
            return true;
        at += 2 + length;
    }
    return false;
}

bool pngMark(OffsetReader& r, OutputMarkInfo& project)
{
    uint8_t b[8];
    if (!r.read(0, b, 8) || std::memcmp(b, "\x89PNG\r\n\x1A\n", 8) != 0)
        return false;
    uint64_t at = 8;
    static const std::string_view key("Software\0", 9);
    for (int item = 0; item < kMostItems; ++item) {
        if (!r.read(at, b, 8))
            return false;
        const uint32_t length = be(b, 4);
        const std::string_view type(reinterpret_cast<const char*>(b + 4), 4);
        if (length > 0x7FFFFFFFu || type == "IDAT" || type == "IEND")
            return false;
        if (type == "tEXt" && length > key.size()) {
            const std::string text = r.text(at + 8, std::min<size_t>(length, kMostTextBytes));
            const std::string_view chunk(text);
            if (chunk.substr(0, key.size()) == key && namesProgram(project, chunk.substr(key.size())))
                return true;
        }
        at += 12 + uint64_t(length);
    }
    return false;
}

bool tiffMark(OffsetReader& r, OutputMarkInfo& project)
{
    uint8_t b[20];
    if (!r.read(0, b, 8))
        return false;
    const bool little = b[0] == 'I' && b[1] == 'I';
    if (!little && !(b[0] == 'M' && b[1] == 'M'))
        return false;
    const auto num = [little](const uint8_t* p, int n) { return little ? le(p, n) : uint64_t(be(p, n)); };
    const uint64_t version = num(b + 2, 2);
    const bool big = version == 43;
    if (version != 42 && !big)
        return false;
    uint64_t ifd = num(b + 4, 4);
    if (big) {
        if (!r.read(8, b, 8))
            return false;
        ifd = num(b, 8);
    }
    const int countBytes = big ? 8 : 2, entryBytes = big ? 20 : 12, valueBytes = big ? 8 : 4;
    if (!r.read(ifd, b, size_t(countBytes)))
        return false;
    const uint64_t entries = num(b, countBytes);
    if (entries > uint64_t(kMostItems))
        return false;
    for (uint64_t e = 0; e < entries; ++e) {
        const uint64_t at = ifd + uint64_t(countBytes) + e * uint64_t(entryBytes);
        if (!r.read(at, b, size_t(entryBytes)))
            return false;
        const uint64_t tag = num(b, 2), type = num(b + 2, 2);
        const uint64_t count = num(b + 4, big ? 8 : 4);
        if (tag != 305)
            continue;
        if (type != 2 || count == 0 || count > kMostTextBytes)
            return false;
        const uint8_t* value = b + 4 + (big ? 8 : 4);
        if (count <= uint64_t(valueBytes))
            return namesProgram(project, std::string_view(reinterpret_cast<const char*>(value), size_t(count)));
        return namesProgram(project, r.text(num(value, valueBytes), size_t(count)));
    }
    return false;
}

bool psdMark(OffsetReader& r, OutputMarkInfo& project)
{
    uint8_t b[12];
    if (!r.read(0, b, 6) || std::memcmp(b, "8BPS", 4) != 0)
        return false;
    // Colour mode data, then the image resources.
    if (!r.read(26, b, 4))
        return false;
    uint64_t at = 30 + uint64_t(be(b, 4));
    if (!r.read(at, b, 4))
        return false;
    const uint64_t end = at + 4 + uint64_t(be(b, 4));
    at += 4;
    for (int item = 0; item < kMostItems && at + 12 <= end; ++item) {
        if (!r.read(at, b, 7) || std::memcmp(b, "8BIM", 4) != 0)
            return false;
        const uint32_t id = be(b + 4, 2);
        const uint32_t nameBytes = (1u + b[6] + 1u) & ~1u; // the Pascal name, padded to even
        if (!r.read(at + 6 + nameBytes, b, 4))
            return false;
        const uint32_t size = be(b, 4);
        const uint64_t data = at + 6 + nameBytes + 4;
        if (id == kPsdWriterResource)
            return namesProgram(project, r.text(data, std::min<size_t>(size, kMostTextBytes)));
        at = data + ((uint64_t(size) + 1) & ~uint64_t(1));
    }
    return false;
}

// A bitmap has room for the program's mark only, never for a project.
bool bmpMark(OffsetReader& r, OutputMarkInfo&)
{
    uint8_t b[10];
    return r.read(0, b, 10) && b[0] == 'B' && b[1] == 'M' && std::memcmp(b + 6, kBmpWriterMark, 4) == 0;
}

bool exrMark(OffsetReader& r, OutputMarkInfo& project)
{
    // The header's attributes are small and come first; the program's
    // stands among the first few.
    const std::string header = r.head(65536);
    if (header.compare(0, 4, "\x76\x2F\x31\x01") != 0)
        return false;
    // Attributes: name, type (each ended by a zero), size, value; an empty
    // name ends the header.
    size_t at = 8;
    for (int item = 0; item < kMostItems && at < header.size(); ++item) {
        const size_t nameEnd = header.find('\0', at);
        if (nameEnd == std::string::npos || nameEnd == at)
            return false;
        const size_t typeEnd = header.find('\0', nameEnd + 1);
        if (typeEnd == std::string::npos || typeEnd + 5 > header.size())
            return false;
        const std::string_view name(header.data() + at, nameEnd - at);
        const std::string_view type(header.data() + nameEnd + 1, typeEnd - nameEnd - 1);
        const uint64_t size = le(reinterpret_cast<const uint8_t*>(header.data()) + typeEnd + 1, 4);
        const size_t value = typeEnd + 5;
        if (name == "software" && type == "string")
            return namesProgram(
                project, std::string_view(header).substr(value, size_t(std::min<uint64_t>(size, kMostTextBytes))));
        at = value + size_t(std::min<uint64_t>(size, header.size()));
    }
    return false;
}

bool hdrMark(OffsetReader& r, OutputMarkInfo& project)
{
    const std::string header = r.head(65536);
    if (header.compare(0, 2, "#?") != 0)
        return false;
    size_t line = 0;
    while (line < header.size()) {
        const size_t end = header.find('\n', line);
        if (end == std::string::npos || end == line) // the header's end: an empty line
            return false;
        const std::string_view text(header.data() + line, end - line);
        if (text.substr(0, 9) == "SOFTWARE=" && namesProgram(project, text.substr(9)))
            return true;
        line = end + 1;
    }
    return false;
}

bool jxlMark(OffsetReader& r, OutputMarkInfo& project)
{
    uint8_t b[16];
    if (!r.read(0, b, 12) || std::memcmp(b, "\0\0\0\x0CJXL \r\n\x87\n", 12) != 0)
        return false;
    uint64_t at = 12;
    for (int item = 0; item < kMostItems; ++item) {
        if (!r.read(at, b, 8))
            return false;
        uint64_t size = be(b, 4), head = 8;
        const std::string_view type(reinterpret_cast<const char*>(b + 4), 4);
        if (size == 1) {
            if (!r.read(at + 8, b, 8))
                return false;
            size = (uint64_t(be(b, 4)) << 32) | be(b + 4, 4);
            head = 16;
        }
        if (type == "uuid") {
            uint8_t uuid[16];
            if (r.read(at + head, uuid, 16) && std::memcmp(uuid, kJxlWriterUuid, 16) == 0)
                return size > head + 16 &&
                       namesProgram(project,
                                    r.text(at + head + 16, std::min<size_t>(size - head - 16, kMostTextBytes)));
        }
        if (size == 0 || size < head) // the last box, or a broken one
            return false;
        at += size;
    }
    return false;
}

} // namespace

std::string outputSoftwareText(const ProjectId& project, const std::wstring& outputPath)
{
    const std::string code = codeHex(outputCode(project, outputPath));
    if (isNoProjectId(project))
        return std::string(kSoftwareText) + std::string(kCodeOnlyPart) + code + ")";
    OwnershipCode id{};
    std::copy(project.begin(), project.end(), id.begin());
    return std::string(kSoftwareText) + std::string(kProjectPart) + codeHex(id) + std::string(kCodePart) + code +
           ")";
}

bool markOfThisVersion(const OutputMarkInfo& mark)
{
    return mark.version == KORVANE_VERSION_TEXT;
}

bool carriesOutputMark(const std::wstring& path, int32_t format, ProjectId* project)
{
    OutputMarkInfo mark;
    const bool carries = readOutputMark(path, format, mark);
    if (project)
        *project = mark.project;
    return carries;
}

bool readOutputMark(const std::wstring& path, int32_t format, OutputMarkInfo& named)
{
    named = {};
    const ImagePluginHost* host = imagePluginHost();
    if (!host || format < 0)
        return false;
    OffsetReader r(path);
    if (!r.ok())
        return false;
    if (format == host->jpegIndex)
        return jpegMark(r, named);
    if (format == host->tiffIndex || format == host->bigTiffIndex || format == host->dngIndex)
        return tiffMark(r, named);
    if (format == host->pngIndex)
        return pngMark(r, named);
    if (format == host->psdIndex || format == host->psbIndex)
        return psdMark(r, named);
    if (format == host->bmpIndex)
        return bmpMark(r, named);
    if (format == host->exrIndex)
        return exrMark(r, named);
    if (format == host->hdrIndex)
        return hdrMark(r, named);
    if (format == host->jpegXlIndex)
        return jxlMark(r, named);
    return false;
}

} // namespace vdr
