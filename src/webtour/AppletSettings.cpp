#include "webtour/AppletSettings.h"

#include <algorithm>
#include <cstring>

#include "webtour/ExportState.h"
#include "webtour/Text.h"

namespace webtour {

namespace {

// Calls the visitor once per stored field, in blob order, with the version
// that introduced it. The writer and the reader share this one list.
template <class Visitor>
void visitFields(Visitor& v, AppletSettings& s, ExportState& state)
{
    v.i32(1, s.TextColor);
    v.i32(1, s.ShadowColor);
    v.i32(1, s.MouseMode);
    v.i32(1, s.TouchMode);
    v.i32(1, s.Position);
    v.i32(1, s.TBDesign);
    if (v.i32(1, s.RestartLegacy))
        v.restartFromLegacy(s);
    v.menuCount(3);
    v.i32(5, s.GalleryButtons);
    v.i32(5, s.GalleryPosition);
    v.i32(8, s.OrientationElement);
    v.i32(8, s.OrientationElementPosition);
    v.i32(9, s.MapPosition);
    v.i32(9, s.MapType);
    v.i32(9, s.MapZoom);
    v.i32(11, s.VrDisplayType);
    v.i32(13, s.BackgroundColor);
    v.i32(14, s.outputScale);
    v.i32(17, s.CloseButtonAction);

    v.f64(1, s.PanRate);
    v.f64(1, s.TiltRate);
    v.f64(1, s.ZoomRate);
    v.f64(15, s.PanRate1);
    v.f64(15, s.TiltRate1);
    v.f64(15, s.Restart);
    v.f64(17, s.GallerySlideDuration);

    for (bool* flag : {&s.AddToolbar, &s.ShowToolbar, &s.ShowHotspots, &s.PlayButton, &s.ShowToolbarFullscreen,
                       &s.ShowArrowButtons, &s.ShowZoomButtons, &s.AddGyro, &s.GyroEnabled, &s.ShowInfoBox,
                       &s.AddAudioButton, &s.AudioAutoplay, &s.AudioLoop, &s.ShowWebGLWarning, &s.AutoPlay,
                       &s.LittlePlanetIntro})
        v.flag(1, *flag);
    v.flag(2, s.HotspotsButton);
    v.flag(3, s.AddContextMenu);
    v.zeroByte(3);
    v.flag(3, s.GyroButton);
    v.flag(3, s.AddVrMode);
    v.flag(5, s.AddGallery);
    v.flag(5, s.GalleryThumbnailVisible);
    v.flag(6, s.InfoGlobal);
    v.flag(6, s.AudioGlobal);
    v.intFlag(7, s.ZoomMode);
    v.flag(8, s.AddMap);
    v.flag(8, s.AddOrientation);
    v.flag(8, s.PositionNorth);
    for (bool* flag : {&s.MapVisible, &s.MapHideOnMarker, &s.MapRadar, &s.MapZoomControls, &s.MapTypeControls})
        v.flag(9, *flag);
    v.inverseFlag(10, s.ExtensionJSON);
    v.flag(11, s.VrGamepadEnabled);
    v.zeroByte(12);
    v.flag(15, s.Reference);
    v.flag(16, s.ReturnToLevel);
    v.flag(17, s.GallerySlideshow);
    v.flag(17, s.HideOnInactivity);
    v.flag(17, s.AddCloseButton);
    v.byteInt(18, state.exportType);

    for (std::wstring* text : {&s.Title, &s.logoFileName, &s.LogoImage, &s.LogoURL, &s.Sound, &s.soundFileName,
                               &s.InfoHTML})
        v.str(1, *text);
    v.str(5, s.ShortDescription);
    v.menuEntries(3, s.contextMenu);
    v.emptyString(4);
    v.emptyString(4);
    v.str(9, s.GmAPIKey);
    v.str(17, s.CloseButtonJavaScript);
    v.str(17, s.CloseButtonUrl);
    // The writer reads nothing: only a read field marks the word stored.
    if (v.i32(19, state.jpegQuality))
        state.jpegQualityStored = true;
}

void putInt(std::vector<uint8_t>& out, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(bits >> shift));
}

void putText(std::vector<uint8_t>& out, const std::wstring& text)
{
    const std::string utf8 = toUtf8(text);
    putInt(out, static_cast<int32_t>(utf8.size()));
    out.insert(out.end(), utf8.begin(), utf8.end());
}

struct Writer {
    std::vector<uint8_t>& out;
    const std::vector<ContextMenuItem>& menu;

    bool i32(int, int32_t& value)
    {
        putInt(out, value);
        return false;
    }
    void restartFromLegacy(AppletSettings&) {}
    void menuCount(int) { putInt(out, static_cast<int32_t>(menu.size())); }
    void f64(int, double& value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        for (int shift = 0; shift < 64; shift += 8)
            out.push_back(static_cast<uint8_t>(bits >> shift));
    }
    void flag(int, bool& value) { out.push_back(value ? 1 : 0); }
    void zeroByte(int) { out.push_back(0); }
    void intFlag(int, int32_t& value) { out.push_back(value != 0 ? 1 : 0); }
    void inverseFlag(int, bool& value) { out.push_back(value ? 0 : 1); }
    void byteInt(int, int32_t& value) { out.push_back(static_cast<uint8_t>(value)); }
    void str(int, std::wstring& text) { putText(out, text); }
    void emptyString(int) { putInt(out, 0); }
    void menuEntries(int, std::vector<ContextMenuItem>& entries)
    {
        for (const ContextMenuItem& item : entries) {
            putInt(out, item.type);
            putText(out, item.caption);
            putText(out, item.action);
        }
    }
};

// Reads the fields of version `version` inside the first `length` bytes.
// The first field that does not fit ends the reading: it and every later
// one keep their defaults.
struct Reader {
    const uint8_t* blob;
    int64_t length;
    int32_t version;
    int64_t pos = 8;
    bool stopped = false;
    int32_t count = 0;
    bool haveCount = false;

    bool take(int since, int64_t size)
    {
        if (stopped || version < since)
            return false;
        if (size < 0 || size > length - pos) {
            stopped = true;
            return false;
        }
        return true;
    }
    int32_t intAt(int64_t at) const
    {
        int32_t value;
        std::memcpy(&value, blob + at, 4);
        return value;
    }
    bool i32(int since, int32_t& value)
    {
        if (!take(since, 4))
            return false;
        value = intAt(pos);
        pos += 4;
        return true;
    }
    void restartFromLegacy(AppletSettings& s) { s.Restart = static_cast<double>(s.RestartLegacy); }
    void menuCount(int since)
    {
        if (i32(since, count))
            haveCount = true;
    }
    void f64(int since, double& value)
    {
        if (!take(since, 8))
            return;
        std::memcpy(&value, blob + pos, 8);
        pos += 8;
    }
    void flag(int since, bool& value)
    {
        if (!take(since, 1))
            return;
        value = blob[pos++] != 0;
    }
    void intFlag(int since, int32_t& value)
    {
        if (!take(since, 1))
            return;
        value = blob[pos++] != 0 ? 1 : 0;
    }
    void zeroByte(int since)
    {
        if (take(since, 1))
            ++pos;
    }
    void inverseFlag(int since, bool& value)
    {
        if (!take(since, 1))
            return;
        value = blob[pos++] == 0;
    }
    void byteInt(int since, int32_t& value)
    {
        if (!take(since, 1))
            return;
        value = blob[pos++];
    }
    bool text(int since, std::wstring* into)
    {
        if (!take(since, 4))
            return false;
        const int32_t size = intAt(pos);
        if (size < 0 || size > length - pos - 4) {
            stopped = true;
            return false;
        }
        if (into)
            *into = fromUtf8(std::string_view(reinterpret_cast<const char*>(blob + pos + 4),
                                              static_cast<size_t>(size)));
        pos += 4 + static_cast<int64_t>(size);
        return true;
    }
    void str(int since, std::wstring& value) { text(since, &value); }
    void emptyString(int since) { text(since, nullptr); }
    void menuEntries(int since, std::vector<ContextMenuItem>& entries)
    {
        if (stopped || version < since)
            return;
        // Every entry holds at least 12 bytes: a count that cannot fit ends
        // the reading before any entry is taken.
        if (!haveCount || count < 0 || static_cast<int64_t>(count) * 12 > length - pos) {
            stopped = true;
            return;
        }
        std::vector<ContextMenuItem> read;
        read.reserve(static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k) {
            ContextMenuItem item;
            if (!i32(since, item.type) || !text(since, &item.caption) || !text(since, &item.action))
                return; // the menu keeps its default, as every later field
            read.push_back(std::move(item));
        }
        entries = std::move(read);
    }
};

} // namespace

std::vector<ContextMenuItem> AppletSettings::defaultContextMenu()
{
    std::vector<ContextMenuItem> menu;
    for (int32_t type : {1, 0, 2, 3, 0, 4, 0, 5})
        menu.push_back(ContextMenuItem{type, {}, {}});
    return menu;
}

void AppletSettings::reset(ExportState& state, bool full360)
{
    *this = AppletSettings();
    AddGyro = full360;
    GyroButton = full360;
    state.exportType = 0;
    state.jpegQuality = 0;
    state.jpegQualityStored = false;
}

std::vector<uint8_t> AppletSettings::serialize(const ExportState& state) const
{
    std::vector<uint8_t> out;
    out.reserve(512);
    putInt(out, 0);
    putInt(out, kBlobVersion);
    // The visitor takes references for both directions; the writer only
    // reads through them.
    auto& self = const_cast<AppletSettings&>(*this);
    auto& exportState = const_cast<ExportState&>(state);
    Writer writer{out, contextMenu};
    visitFields(writer, self, exportState);
    const auto length = static_cast<int32_t>(out.size());
    std::memcpy(out.data(), &length, 4);
    return out;
}

bool AppletSettings::load(const void* blob, ExportState& state, bool full360)
{
    reset(state, full360);
    if (!blob)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(blob);
    int32_t length;
    std::memcpy(&length, bytes, 4);
    if (length < 8)
        return false;
    int32_t version;
    std::memcpy(&version, bytes + 4, 4);
    if (version < 1 || version > kBlobVersion)
        return false;

    if (version < 3)
        contextMenu.clear();
    Reader reader{bytes, length, version};
    visitFields(reader, *this, state);

    // Fields an old version did not have, where the old viewer behaved
    // otherwise than today's defaults.
    if (version < 3)
        GyroButton = AddGyro;
    if (version < 5)
        GalleryPosition = 1;
    if (version < 15)
        Reference = false;
    if (version < 16)
        ReturnToLevel = false;
    // Below 10 percent the output size would become 0.
    outputScale = std::clamp(outputScale, 10, 100);
    return true;
}

size_t putBlobString(uint8_t* destination, const std::wstring& text)
{
    const std::string utf8 = toUtf8(text);
    const auto size = static_cast<int32_t>(utf8.size());
    std::memcpy(destination, &size, 4);
    std::memcpy(destination + 4, utf8.data(), utf8.size());
    return 4 + utf8.size();
}

} // namespace webtour
