#include "io/ProjectHotspots.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "image/BaseImage.h"
#include "image/Helpers.h"
#include "io/HotspotBitmaps.h"
#include "io/ProjectPaths.h"
#include "io/ProjectStream.h"
#include "panorama/InputImage.h"

namespace vdr {

namespace {

// Little-endian fields of a fixed record held in memory.
template <class T>
void put(char* record, size_t offset, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(record + offset, bytes, sizeof(T));
}

template <class T>
T get(const char* record, size_t offset)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, record + offset, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// A zero-terminated text in a field of `size` bytes (a full field has no 0).
std::string fieldText(const char* record, size_t offset, size_t size)
{
    const char* start = record + offset;
    return std::string(start, strnlen(start, size));
}

std::string latin1ToUtf8(const std::string& text)
{
    return toUtf8(fromLatin1(text));
}

bool isBitmapKind(int32_t kind)
{
    return kind == 6 || kind == 14;
}

// The fields of the current record (version 47 and later) and, with
// `anchors` false, of the 112-byte record before it.
void putCurrentRecord(char* record, const HotspotEntry& h)
{
    put(record, 0, h.kind);
    put(record, 8, h.x);
    put(record, 16, h.y);
    put(record, 24, h.width);
    put(record, 32, h.height);
    put(record, 40, h.embedded);
    put(record, 44, h.embeddedWidth);
    put(record, 48, h.rotation);
    put(record, 52, h.action);
    put(record, 56, h.transitions);
    put(record, 60, h.hotspotValue);
    put(record, 64, h.transparency);
    put(record, 68, h.hoverTransparency);
    put(record, 72, h.frameWidth);
    put(record, 76, h.frameHeight);
    put(record, 80, h.frameCount);
    put(record, 84, h.iterations);
    put(record, 88, h.duration);
    put(record, 96, h.delay);
    put(record, 104, int32_t{h.mouseOverAnimation ? 1 : 0});
    put(record, 108, h.animationValue);
    put(record, 112, h.anchorX);
    put(record, 116, h.anchorY);
}

void takeCurrentRecord(const char* record, int32_t version, HotspotEntry& h)
{
    h.kind = get<int32_t>(record, 0);
    h.x = get<double>(record, 8);
    h.y = get<double>(record, 16);
    h.width = get<double>(record, 24);
    h.height = get<double>(record, 32);
    h.embedded = get<int32_t>(record, 40);
    h.embeddedWidth = get<float>(record, 44);
    h.rotation = get<float>(record, 48);
    h.action = get<int32_t>(record, 52);
    h.transitions = get<int32_t>(record, 56);
    h.hotspotValue = get<int32_t>(record, 60);
    if (version < 37)
        return;
    h.transparency = get<int32_t>(record, 64);
    h.hoverTransparency = get<int32_t>(record, 68);
    h.frameWidth = get<int32_t>(record, 72);
    h.frameHeight = get<int32_t>(record, 76);
    h.frameCount = get<int32_t>(record, 80);
    h.iterations = get<int32_t>(record, 84);
    h.duration = get<double>(record, 88);
    h.delay = get<double>(record, 96);
    h.mouseOverAnimation = get<int32_t>(record, 104) != 0 ? 1 : 0;
    h.animationValue = get<int32_t>(record, 108);
    if (version < 47)
        return;
    h.anchorX = get<int32_t>(record, 112);
    h.anchorY = get<int32_t>(record, 116);
}

// The 4,488-byte record of versions 13 to 35.
void takeV13Record(const char* record, int32_t version, HotspotEntry& h, std::string& bitmapPath)
{
    h.title = fieldText(record, 0, 1024);
    h.href = fieldText(record, 1024, 1024);
    h.legacyText = fieldText(record, 2048, 1024);
    h.kind = get<int32_t>(record, 3072);
    h.x = get<double>(record, 3080);
    h.y = get<double>(record, 3088);
    h.width = get<double>(record, 3096);
    h.height = get<double>(record, 3104);
    h.target = fieldText(record, 3184, 3448 - 3184);
    h.lineColour = get<int32_t>(record, 3116);
    if (version >= 24) {
        h.embedded = get<int32_t>(record, 3120);
        h.embeddedWidth = get<float>(record, 3124);
        h.rotation = get<float>(record, 3128);
    } else {
        h.embedded = 0;
        h.embeddedWidth = 0.1f;
        h.rotation = 0.0f;
    }
    h.hoverColour = get<int32_t>(record, 3448);
    h.transitions = get<int32_t>(record, 3452);
    h.hotspotValue = get<int32_t>(record, 3456);
    bitmapPath = fieldText(record, 3460, kHotspotRecordSizeV13 - 3460);
    if (version < 35)
        bitmapPath = latin1ToUtf8(bitmapPath);
}

// The records of versions up to 12 (1,144 bytes from 5, 1,136 before).
void takeV1Record(const char* record, int32_t recordSize, HotspotEntry& h)
{
    h.title = fieldText(record, 0, 256);
    h.href = fieldText(record, 256, 256);
    h.legacyText = fieldText(record, 512, 256);
    h.target = fieldText(record, 880, std::min<size_t>(256, static_cast<size_t>(recordSize) - 880));
    h.kind = get<int32_t>(record, 768);
    h.x = get<double>(record, 776);
    h.y = get<double>(record, 784);
    h.width = get<double>(record, 792);
    h.height = get<double>(record, 800);
    h.lineColour = h.hoverColour = get<int32_t>(record, 812);
}

bool readPolygon(std::istream& in, HotspotEntry& h)
{
    int32_t count = 0;
    if (!readProjectValue(in, count))
        return false;
    const int64_t left = streamBytesLeft(in);
    if (count < 0 || left < 0 || static_cast<int64_t>(count) * 16 > left)
        return false;
    auto list = std::make_unique<NodeList>();
    h.points = list.release();
    for (int32_t i = 0; i < count; ++i) {
        double x = 0.0;
        double y = 0.0;
        if (!readProjectValue(in, x) || !readProjectValue(in, y))
            return false;
        auto* node = new NodeList::Node;
        node->x = x;
        node->y = y;
        h.points->append(node);
    }
    return true;
}

// One stored hotspot into `h`, whose texts are empty and colours set.
bool readHotspotRecord(std::istream& in, int32_t version, HotspotEntry& h)
{
    const int32_t size = hotspotRecordSize(version);
    std::vector<char> record(static_cast<size_t>(size));
    if (!in.read(record.data(), size))
        return false;
    if (version >= 36) {
        takeCurrentRecord(record.data(), version, h);
        const std::string path = readProjectString(in);
        h.title = readProjectString(in);
        h.href = readProjectString(in);
        h.target = readProjectString(in);
        h.message = readProjectString(in);
        h.extraText = readProjectString(in);
        if (!in)
            return false;
        h.bitmapPath = fromUtf8(path);
        return true;
    }
    if (version >= 13) {
        std::string path;
        takeV13Record(record.data(), version, h, path);
        h.bitmapPath = fromUtf8(path);
    } else {
        takeV1Record(record.data(), size, h);
    }
    if (version < 15)
        for (std::string* text : {&h.title, &h.href, &h.target, &h.legacyText})
            *text = latin1ToUtf8(*text);
    return true;
}

// A relative stored name means the project's own folder, never the
// process's current one.
std::wstring resolveStoredPath(const std::wstring& stored)
{
    std::vector<std::wstring> paths{stored};
    completeImagePaths(paths, projectImageFolder);
    return resolveProjectFilePath(paths[0], projectImageFolder);
}

void loadHotspotBitmap(HotspotEntry& h, const HotspotBitmapServices& services)
{
    if (!services.loadBitmap)
        return;
    if (!(h.bitmapPath.size() > 0 && h.bitmapPath[0] == L':')) {
        const std::wstring resolved = resolveStoredPath(h.bitmapPath);
        if (resolved.empty())
            return;
        h.bitmapPath = resolved;
    }
    h.bitmap = services.loadBitmap(h.bitmapPath);
}

} // namespace

int32_t hotspotRecordSize(int32_t version)
{
    if (version >= 47)
        return kHotspotRecordSize;
    if (version >= 36)
        return kHotspotRecordSizeV37;
    if (version >= 13)
        return kHotspotRecordSizeV13;
    if (version >= 5)
        return kHotspotRecordSizeV5;
    return kHotspotRecordSizeV1;
}

void releaseHotspotParts(HotspotEntry& entry)
{
    freeHotspotPoints(entry);
    detachHotspotFrame(entry);
    InputImage::releaseReference(entry.bitmap);
    entry.bitmap = nullptr;
    InputImage::releaseReference(entry.sheet);
    entry.sheet = nullptr;
}

bool writeProjectHotspots(std::ostream& out, const std::vector<std::unique_ptr<HotspotEntry>>& hotspots)
{
    if (hotspots.size() > static_cast<size_t>(INT32_MAX)) {
        out.setstate(std::ios::failbit);
        return false;
    }
    writeProjectValue(out, static_cast<int32_t>(hotspots.size()));
    for (const auto& entry : hotspots) {
        const HotspotEntry& h = *entry;
        char record[kHotspotRecordSize] = {};
        putCurrentRecord(record, h);
        out.write(record, sizeof record);
        writeProjectString(out, h.bitmapPath);
        for (const std::string* text : {&h.title, &h.href, &h.target, &h.message, &h.extraText})
            writeProjectString(out, *text);
        if (h.kind == 5) {
            const int32_t count = h.points ? h.points->count : 0;
            writeProjectValue(out, count);
            for (const NodeList::Node* node = h.points ? h.points->head : nullptr; node; node = node->next) {
                writeProjectValue(out, node->x);
                writeProjectValue(out, node->y);
            }
        }
        if (!out)
            return false;
    }
    return static_cast<bool>(out);
}

bool readProjectHotspots(std::istream& in, int32_t version, std::vector<std::unique_ptr<HotspotEntry>>& hotspots,
                         const HotspotBitmapServices& services)
{
    int32_t count = 0;
    if (!readProjectValue(in, count))
        return false;
    if (count >= kHotspotCountLimit)
        return true;
    const int64_t left = streamBytesLeft(in);
    if (count < 0 || left < 0 || static_cast<int64_t>(count) * hotspotRecordSize(version) > left)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto h = std::make_unique<HotspotEntry>();
        h->lineColour = 0xFFA040;
        h->hoverColour = 0xFFFF00;
        h->transitions = 3;
        bool ok = readHotspotRecord(in, version, *h);
        h->bitmapLoaded = 0;
        h->points = nullptr;
        h->bitmap = nullptr;
        if (ok) {
            if (h->kind >= 0 && h->kind <= 4) {
                buildHotspotShape(*h);
            } else if (h->kind == 5) {
                ok = readPolygon(in, *h);
            } else if (h->kind >= 7 && h->kind <= 13) {
                if (services.defaultIcon)
                    h->bitmap = services.defaultIcon();
            } else if (isBitmapKind(h->kind)) {
                loadHotspotBitmap(*h, services);
                if (h->kind == 14 && h->bitmap && services.splitFrames)
                    services.splitFrames(*h);
            }
        }
        if (!ok) {
            releaseHotspotParts(*h);
            return false;
        }
        if (isBitmapKind(h->kind) && !h->bitmap) {
            releaseHotspotParts(*h);
            continue;
        }
        hotspots.push_back(std::move(h));
    }
    return static_cast<bool>(in);
}

bool writeProjectGraphics(std::ostream& out, const std::vector<GraphicRecord>& graphics,
                          const std::wstring& projectPath)
{
    if (graphics.size() > static_cast<size_t>(INT32_MAX)) {
        out.setstate(std::ios::failbit);
        return false;
    }
    writeProjectValue(out, static_cast<int32_t>(graphics.size()));
    for (const GraphicRecord& g : graphics) {
        const std::string name = toUtf8(projectRelativePath(projectPath, g.fileName));
        if (name.size() >= static_cast<size_t>(kGraphicNameField)) {
            // A cut name would point at another file; refuse the save.
            out.setstate(std::ios::failbit);
            return false;
        }
        char record[kGraphicRecordSize] = {};
        put(record, 0, g.graphicFlag);
        put(record, 8, g.yaw);
        put(record, 16, g.pitch);
        put(record, 24, g.roll);
        put(record, 32, g.fieldOfView);
        const double* pairs[4] = {g.position, g.size, g.position2, g.size2};
        for (size_t p = 0; p < 4; ++p) {
            put(record, 40 + p * 16, pairs[p][0]);
            put(record, 48 + p * 16, pairs[p][1]);
        }
        std::memcpy(record + 104, name.data(), name.size());
        out.write(record, sizeof record);
        if (!out)
            return false;
    }
    return static_cast<bool>(out);
}

bool readProjectGraphics(std::istream& in, int32_t version, std::vector<GraphicRecord>& graphics,
                         const std::function<bool(const std::wstring& path, const GraphicRecord&)>& load)
{
    int32_t count = 0;
    if (!readProjectValue(in, count))
        return false;
    const int64_t left = streamBytesLeft(in);
    if (count < 0 || left < 0 || static_cast<int64_t>(count) * kGraphicRecordSize > left)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        char record[kGraphicRecordSize];
        if (!in.read(record, sizeof record))
            return false;
        GraphicRecord g;
        g.graphicFlag = get<int32_t>(record, 0);
        g.yaw = get<double>(record, 8);
        g.pitch = get<double>(record, 16);
        g.roll = get<double>(record, 24);
        g.fieldOfView = get<double>(record, 32);
        double* pairs[4] = {g.position, g.size, g.position2, g.size2};
        for (size_t p = 0; p < 4; ++p) {
            pairs[p][0] = get<double>(record, 40 + p * 16);
            pairs[p][1] = get<double>(record, 48 + p * 16);
        }
        const std::string name = fieldText(record, 104, kGraphicNameField);
        g.fileName = version >= 35 ? fromUtf8(name) : fromLatin1(name);
        const std::wstring path = resolveStoredPath(g.fileName);
        if (path.empty() || !load || !load(path, g))
            continue;
        graphics.push_back(std::move(g));
    }
    return static_cast<bool>(in);
}

} // namespace vdr
