#pragma once

// Hotspot records as the older project versions stored them, for tests of
// the readers (and the project file builders of the reader tests). The
// texts are taken as the bytes to store: Latin-1 for the versions that
// stored Latin-1. For a polygon (kind 5) the points follow the record.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "io/HotspotEntry.h"
#include "io/ProjectHotspots.h"
#include "io/ProjectStream.h"

namespace korvane::test {

struct OlderHotspot {
    int32_t kind = 0;
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    std::string title, href, target, legacyText, message, extraText, bitmapPath;
    int32_t lineColour = 0, hoverColour = 0; // stored before version 36
    int32_t embedded = 0;
    float embeddedWidth = 0.0f, rotation = 0.0f;
    int32_t action = 0, transitions = 0, hotspotValue = 0;
    int32_t transparency = 0, hoverTransparency = 0;
    int32_t frameWidth = 0, frameHeight = 0, frameCount = 0, iterations = 0, animationValue = 0;
    double duration = 0.0, delay = 0.0;
    int32_t mouseOverAnimation = 0;
    int32_t anchorX = -1, anchorY = -1;
    std::vector<std::pair<double, double>> points;
};

namespace older_detail {

template <class T>
void put(std::string& record, size_t offset, T value)
{
    std::memcpy(record.data() + offset, &value, sizeof(T));
}

inline void putText(std::string& record, size_t offset, size_t field, const std::string& text)
{
    std::memcpy(record.data() + offset, text.data(), std::min(text.size(), field - 1));
}

} // namespace older_detail

// One hotspot record of `version` with its strings and points.
inline std::string olderHotspotRecord(const OlderHotspot& h, int32_t version)
{
    using older_detail::put;
    using older_detail::putText;
    std::string record(static_cast<size_t>(vdr::hotspotRecordSize(version)), '\0');
    std::ostringstream tail;
    if (version >= 36) {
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
        put(record, 104, h.mouseOverAnimation);
        put(record, 108, h.animationValue);
        if (version >= 47) {
            put(record, 112, h.anchorX);
            put(record, 116, h.anchorY);
        }
        for (const std::string* text : {&h.bitmapPath, &h.title, &h.href, &h.target, &h.message, &h.extraText})
            vdr::writeProjectString(tail, *text);
    } else if (version >= 13) {
        putText(record, 0, 1024, h.title);
        putText(record, 1024, 1024, h.href);
        putText(record, 2048, 1024, h.legacyText);
        put(record, 3072, h.kind);
        put(record, 3080, h.x);
        put(record, 3088, h.y);
        put(record, 3096, h.width);
        put(record, 3104, h.height);
        put(record, 3116, h.lineColour);
        // Versions before 24 kept other bytes here; fill them so a reader
        // that takes them anyway shows.
        put(record, 3120, version >= 24 ? h.embedded : 0x55555555);
        put(record, 3124, version >= 24 ? h.embeddedWidth : 77.0f);
        put(record, 3128, version >= 24 ? h.rotation : 99.0f);
        putText(record, 3184, 3448 - 3184, h.target);
        put(record, 3448, h.hoverColour);
        put(record, 3452, h.transitions);
        put(record, 3456, h.hotspotValue);
        putText(record, 3460, record.size() - 3460, h.bitmapPath);
    } else {
        putText(record, 0, 256, h.title);
        putText(record, 256, 256, h.href);
        putText(record, 512, 256, h.legacyText);
        put(record, 768, h.kind);
        put(record, 776, h.x);
        put(record, 784, h.y);
        put(record, 792, h.width);
        put(record, 800, h.height);
        put(record, 812, h.lineColour);
        putText(record, 880, std::min<size_t>(256, record.size() - 880), h.target);
    }
    if (h.kind == 5) {
        vdr::writeProjectValue(tail, static_cast<int32_t>(h.points.size()));
        for (const auto& [px, py] : h.points) {
            vdr::writeProjectValue(tail, px);
            vdr::writeProjectValue(tail, py);
        }
    }
    return record + tail.str();
}

// A hotspot list of `version`: the count and the records.
inline std::string olderHotspotList(const std::vector<OlderHotspot>& hotspots, int32_t version)
{
    std::ostringstream out;
    vdr::writeProjectValue(out, static_cast<int32_t>(hotspots.size()));
    for (const OlderHotspot& h : hotspots)
        out << olderHotspotRecord(h, version);
    return out.str();
}

} // namespace korvane::test
