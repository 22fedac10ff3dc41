#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "webtour/AppletSettings.h"
#include "webtour/ExportState.h"
#include "webtour/Text.h"

namespace webtour {
void PrintTo(const ContextMenuItem& item, std::ostream* os)
{
    *os << "{" << item.type << ", \"" << toUtf8(item.caption) << "\", \"" << toUtf8(item.action) << "\"}";
}
} // namespace webtour

namespace {

using webtour::AppletSettings;
using webtour::ContextMenuItem;
using webtour::ExportState;
using S = AppletSettings;

// The stored layout, written out field by field as a second, independent
// description: the test-side writer builds blobs of any version from it.
enum class Kind {
    Int, Double, Flag, Text, MenuCount, ZeroByte, InverseFlag, ExportType, IntFlag, Menu, Reserved, JpegWord
};

struct Field {
    Kind kind;
    int since;
    int32_t S::*i = nullptr;
    double S::*d = nullptr;
    bool S::*b = nullptr;
    std::wstring S::*s = nullptr;
};

Field I(int since, int32_t S::*m) { return {Kind::Int, since, m}; }
Field D(int since, double S::*m) { return {Kind::Double, since, nullptr, m}; }
Field B(int since, bool S::*m) { return {Kind::Flag, since, nullptr, nullptr, m}; }
Field T(int since, std::wstring S::*m) { return {Kind::Text, since, nullptr, nullptr, nullptr, m}; }
Field K(Kind kind, int since) { return {kind, since}; }

const std::vector<Field>& layout()
{
    static const std::vector<Field> fields = {
        I(1, &S::TextColor), I(1, &S::ShadowColor), I(1, &S::MouseMode), I(1, &S::TouchMode), I(1, &S::Position),
        I(1, &S::TBDesign), I(1, &S::RestartLegacy), K(Kind::MenuCount, 3), I(5, &S::GalleryButtons),
        I(5, &S::GalleryPosition), I(8, &S::OrientationElement), I(8, &S::OrientationElementPosition),
        I(9, &S::MapPosition), I(9, &S::MapType), I(9, &S::MapZoom), I(11, &S::VrDisplayType),
        I(13, &S::BackgroundColor), I(14, &S::outputScale), I(17, &S::CloseButtonAction),
        // doubles
        D(1, &S::PanRate), D(1, &S::TiltRate), D(1, &S::ZoomRate), D(15, &S::PanRate1), D(15, &S::TiltRate1),
        D(15, &S::Restart), D(17, &S::GallerySlideDuration),
        // flag bytes 0 to 42
        B(1, &S::AddToolbar), B(1, &S::ShowToolbar), B(1, &S::ShowHotspots), B(1, &S::PlayButton),
        B(1, &S::ShowToolbarFullscreen), B(1, &S::ShowArrowButtons), B(1, &S::ShowZoomButtons), B(1, &S::AddGyro),
        B(1, &S::GyroEnabled), B(1, &S::ShowInfoBox), B(1, &S::AddAudioButton), B(1, &S::AudioAutoplay),
        B(1, &S::AudioLoop), B(1, &S::ShowWebGLWarning), B(1, &S::AutoPlay), B(1, &S::LittlePlanetIntro),
        B(2, &S::HotspotsButton), B(3, &S::AddContextMenu), K(Kind::ZeroByte, 3), B(3, &S::GyroButton),
        B(3, &S::AddVrMode), B(5, &S::AddGallery), B(5, &S::GalleryThumbnailVisible), B(6, &S::InfoGlobal),
        B(6, &S::AudioGlobal), K(Kind::IntFlag, 7), B(8, &S::AddMap), B(8, &S::AddOrientation),
        B(8, &S::PositionNorth), B(9, &S::MapVisible), B(9, &S::MapHideOnMarker), B(9, &S::MapRadar),
        B(9, &S::MapZoomControls), B(9, &S::MapTypeControls), K(Kind::InverseFlag, 10),
        B(11, &S::VrGamepadEnabled), K(Kind::ZeroByte, 12), B(15, &S::Reference), B(16, &S::ReturnToLevel),
        B(17, &S::GallerySlideshow), B(17, &S::HideOnInactivity), B(17, &S::AddCloseButton),
        K(Kind::ExportType, 18),
        // strings
        T(1, &S::Title), T(1, &S::logoFileName), T(1, &S::LogoImage), T(1, &S::LogoURL), T(1, &S::Sound),
        T(1, &S::soundFileName), T(1, &S::InfoHTML), T(5, &S::ShortDescription), K(Kind::Menu, 3),
        K(Kind::Reserved, 4), K(Kind::Reserved, 4), T(9, &S::GmAPIKey), T(17, &S::CloseButtonJavaScript),
        T(17, &S::CloseButtonUrl),
        // the export's JPEG quality word
        K(Kind::JpegWord, 19)};
    return fields;
}

void put32(std::vector<uint8_t>& out, int32_t v)
{
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

void putText(std::vector<uint8_t>& out, const std::wstring& text)
{
    const std::string u = webtour::toUtf8(text);
    put32(out, static_cast<int32_t>(u.size()));
    out.insert(out.end(), u.begin(), u.end());
}

// The blob of `version` holding `s`, by the layout above.
std::vector<uint8_t> writeBlob(int version, const S& s, int32_t exportType, int32_t jpegWord = 0x5A)
{
    std::vector<uint8_t> out;
    put32(out, 0);
    put32(out, version);
    for (const Field& f : layout()) {
        if (version < f.since)
            continue;
        switch (f.kind) {
        case Kind::Int: put32(out, s.*f.i); break;
        case Kind::Double: {
            uint8_t b[8];
            std::memcpy(b, &(s.*f.d), 8);
            out.insert(out.end(), b, b + 8);
            break;
        }
        case Kind::Flag: out.push_back(s.*f.b ? 1 : 0); break;
        case Kind::Text: putText(out, s.*f.s); break;
        case Kind::MenuCount: put32(out, static_cast<int32_t>(s.contextMenu.size())); break;
        case Kind::ZeroByte: out.push_back(0); break;
        case Kind::InverseFlag: out.push_back(s.ExtensionJSON ? 0 : 1); break;
        case Kind::ExportType: out.push_back(static_cast<uint8_t>(exportType)); break;
        case Kind::IntFlag: out.push_back(s.ZoomMode ? 1 : 0); break;
        case Kind::Menu:
            for (const ContextMenuItem& item : s.contextMenu) {
                put32(out, item.type);
                putText(out, item.caption);
                putText(out, item.action);
            }
            break;
        case Kind::Reserved: put32(out, 0); break;
        case Kind::JpegWord: put32(out, jpegWord); break;
        }
    }
    const auto length = static_cast<int32_t>(out.size());
    std::memcpy(out.data(), &length, 4);
    return out;
}

// Every stored field away from its default.
S changedSettings()
{
    S s;
    int32_t next = 1000;
    double nextDouble = 0.25;
    int k = 0;
    for (const Field& f : layout()) {
        switch (f.kind) {
        case Kind::Int: s.*f.i = next++; break;
        case Kind::Double: s.*f.d = (nextDouble += 1.5); break;
        case Kind::Flag: s.*f.b = !(s.*f.b); break;
        case Kind::Text: s.*f.s = L"t\u00E9xt\u4E2D" + std::to_wstring(k++); break;
        default: break;
        }
    }
    s.outputScale = 55;
    s.MapZoom = 12;
    s.ZoomMode = 1;
    s.ExtensionJSON = true;
    s.contextMenu = {{7, L"Mine", L"alert(1)"}, {0, L"", L""}, {5, L"", L""}};
    return s;
}

// What loading the blob of `version` written from `source` must give.
S expectedAfterLoad(int version, const S& source)
{
    ExportState state;
    S expected;
    expected.reset(state, false);
    for (const Field& f : layout()) {
        if (version < f.since)
            continue;
        switch (f.kind) {
        case Kind::Int: expected.*f.i = source.*f.i; break;
        case Kind::Double: expected.*f.d = source.*f.d; break;
        case Kind::Flag: expected.*f.b = source.*f.b; break;
        case Kind::Text: expected.*f.s = source.*f.s; break;
        case Kind::InverseFlag: expected.ExtensionJSON = source.ExtensionJSON; break;
        case Kind::IntFlag: expected.ZoomMode = source.ZoomMode; break;
        case Kind::Menu: expected.contextMenu = source.contextMenu; break;
        default: break;
        }
    }
    if (version < 15)
        expected.Restart = source.RestartLegacy;
    if (version < 3) {
        expected.contextMenu.clear();
        expected.GyroButton = expected.AddGyro;
    }
    if (version < 5)
        expected.GalleryPosition = 1;
    if (version < 15)
        expected.Reference = false;
    if (version < 16)
        expected.ReturnToLevel = false;
    return expected;
}

TEST(SettingsBlob, DefaultsGiveTheLengthTheFlagsAndTheExportType)
{
    for (int32_t type : {0, 1}) {
        ExportState state;
        S s;
        s.reset(state, true);
        state.exportType = type;
        const std::vector<uint8_t> blob = s.serialize(state);
        ASSERT_EQ(blob.size(), 335u);
        int32_t length, version, jpegWord;
        std::memcpy(&length, blob.data(), 4);
        std::memcpy(&version, blob.data() + 4, 4);
        std::memcpy(&jpegWord, blob.data() + 331, 4);
        EXPECT_EQ(length, 335);
        EXPECT_EQ(version, 19);
        EXPECT_EQ(jpegWord, 0) << "a state that holds none stores 0";
        EXPECT_EQ(blob[140 + 34], 1);
        EXPECT_EQ(blob[140 + 42], type);
        EXPECT_EQ(blob[140 + 7], 1) << "the gyroscope follows the full circle";
        EXPECT_EQ(blob, writeBlob(19, s, type, 0));
    }
}

TEST(SettingsBlob, EveryVersionRestoresItsFieldsAndKeepsTheRestAtTheirDefaults)
{
    const S source = changedSettings();
    for (int version : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
        const std::vector<uint8_t> blob = writeBlob(version, source, 1, 0x1005A);
        ExportState state;
        state.jpegQuality = 7; // replaced: loading starts from the defaults
        state.jpegQualityStored = true;
        S loaded;
        loaded.TextColor = 7;
        ASSERT_TRUE(loaded.load(blob.data(), state, false)) << version;
        EXPECT_EQ(loaded, expectedAfterLoad(version, source)) << "version " << version;
        EXPECT_EQ(state.exportType, version >= 18 ? 1 : 0) << version;
        // An older blob holds no JPEG quality: the program's own word stands.
        EXPECT_EQ(state.jpegQualityStored, version >= 19) << version;
        EXPECT_EQ(state.jpegQuality, version >= 19 ? 0x1005A : 0) << version;
    }
}

TEST(SettingsBlob, VersionFourHasTheMenuCountAt36AndTheDoublesAt40)
{
    const S source = changedSettings();
    const std::vector<uint8_t> blob = writeBlob(4, source, 0);
    int32_t count;
    double panRate;
    std::memcpy(&count, blob.data() + 36, 4);
    std::memcpy(&panRate, blob.data() + 40, 8);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(panRate, source.PanRate);
    ExportState state;
    S loaded;
    ASSERT_TRUE(loaded.load(blob.data(), state, false));
    EXPECT_EQ(loaded.PanRate, source.PanRate);
    EXPECT_EQ(loaded.contextMenu, source.contextMenu);
}

TEST(SettingsBlob, UnknownVersionsAndANullBlobLeaveEveryDefault)
{
    const S source = changedSettings();
    std::vector<std::vector<uint8_t>> blobs;
    for (int32_t version : {0, 20, -1}) {
        std::vector<uint8_t> blob = writeBlob(19, source, 1);
        std::memcpy(blob.data() + 4, &version, 4);
        blobs.push_back(blob);
    }
    ExportState fresh;
    S defaults;
    defaults.reset(fresh, false);
    for (const auto& blob : blobs) {
        ExportState state;
        state.exportType = 1;
        S loaded;
        EXPECT_FALSE(loaded.load(blob.data(), state, false));
        EXPECT_EQ(loaded, defaults);
        EXPECT_EQ(state.exportType, 0);
    }
    ExportState state;
    S loaded;
    loaded.Title = L"x";
    EXPECT_FALSE(loaded.load(nullptr, state, false));
    EXPECT_EQ(loaded, defaults);
    std::vector<int32_t> types;
    for (const ContextMenuItem& item : loaded.contextMenu)
        types.push_back(item.type);
    EXPECT_EQ(types, (std::vector<int32_t>{1, 0, 2, 3, 0, 4, 0, 5}));
}

TEST(SettingsBlob, SavingAfterLoadingReproducesTheBlob)
{
    for (bool defaults : {true, false}) {
        ExportState state;
        S source;
        source.reset(state, true);
        if (!defaults)
            source = changedSettings();
        const std::vector<uint8_t> blob = writeBlob(19, source, 1, 0x10046);
        S loaded;
        ExportState loadedState;
        ASSERT_TRUE(loaded.load(blob.data(), loadedState, false));
        EXPECT_EQ(loaded.serialize(loadedState), blob);
    }
}

TEST(SettingsBlob, OutputScaleIsClampedWhenLoaded)
{
    for (auto [stored, loadedScale] : {std::pair{0, 10}, {9, 10}, {10, 10}, {100, 100}, {500, 100}}) {
        S source;
        source.outputScale = stored;
        const std::vector<uint8_t> blob = writeBlob(18, source, 0);
        ExportState state;
        S loaded;
        ASSERT_TRUE(loaded.load(blob.data(), state, false));
        EXPECT_EQ(loaded.outputScale, loadedScale) << stored;
    }
}

// A copy of the first `length` bytes with that length declared, in a buffer
// of exactly that size, so that a read past it is caught.
std::vector<uint8_t> cutTo(std::vector<uint8_t> blob, size_t length)
{
    blob.resize(length);
    const auto declared = static_cast<int32_t>(length);
    std::memcpy(blob.data(), &declared, 4);
    blob.shrink_to_fit();
    return blob;
}

size_t textBytes(const std::wstring& text) { return 4 + webtour::toUtf8(text).size(); }

TEST(SettingsBlob, HostileBlobsKeepTheFieldsBeforeTheirFault)
{
    ExportState fresh;
    S defaults;
    defaults.reset(fresh, false);
    const S source = changedSettings();
    const std::vector<uint8_t> full = writeBlob(18, source, 1);

    for (int32_t length = 0; length < 8; ++length) {
        std::vector<uint8_t> blob(4);
        std::memcpy(blob.data(), &length, 4);
        ExportState state;
        S loaded;
        EXPECT_FALSE(loaded.load(blob.data(), state, false)) << length;
        EXPECT_EQ(loaded, defaults) << length;
    }

    // Cut after the map key: the two close-button strings are missing.
    {
        const size_t cut = full.size() - textBytes(source.CloseButtonJavaScript) - textBytes(source.CloseButtonUrl);
        const std::vector<uint8_t> blob = cutTo(full, cut);
        ExportState state;
        S loaded;
        ASSERT_TRUE(loaded.load(blob.data(), state, false));
        S expected = source;
        expected.CloseButtonJavaScript.clear();
        expected.CloseButtonUrl.clear();
        EXPECT_EQ(loaded, expected);
        // and at every shorter length, nothing is read past the end
        for (size_t length = 8; length < full.size(); length += 7) {
            const std::vector<uint8_t> shorter = cutTo(full, length);
            S partial;
            ExportState partialState;
            EXPECT_TRUE(partial.load(shorter.data(), partialState, false));
        }
    }

    // A blob of version 19 cut before its JPEG quality word holds none.
    {
        const std::vector<uint8_t> whole = writeBlob(19, source, 1, 0x10050);
        for (size_t missing : {1, 4}) {
            const std::vector<uint8_t> blob = cutTo(whole, whole.size() - missing);
            ExportState state;
            S loaded;
            ASSERT_TRUE(loaded.load(blob.data(), state, false));
            EXPECT_EQ(loaded, source) << missing;
            EXPECT_FALSE(state.jpegQualityStored) << missing;
        }
    }

    // The title's length runs past the end: the numbers and flags stay.
    const size_t titleAt = 183;
    {
        std::vector<uint8_t> blob = full;
        const int32_t huge = 0x7FFFFFF0;
        std::memcpy(blob.data() + titleAt, &huge, 4);
        ExportState state;
        S loaded;
        ASSERT_TRUE(loaded.load(blob.data(), state, false));
        EXPECT_EQ(loaded.GallerySlideDuration, source.GallerySlideDuration);
        EXPECT_EQ(loaded.AddCloseButton, source.AddCloseButton);
        EXPECT_EQ(state.exportType, 1);
        EXPECT_TRUE(loaded.Title.empty());
        EXPECT_TRUE(loaded.GmAPIKey.empty());
        EXPECT_EQ(loaded.contextMenu, defaults.contextMenu);
    }

    // A menu count past the end, and a negative one: the strings before the
    // menu stay, the menu and everything after it keep their defaults.
    for (int32_t count : {1000, 0x7FFFFFFF, -1, -0x7FFFFFFF}) {
        std::vector<uint8_t> blob = full;
        std::memcpy(blob.data() + 36, &count, 4);
        ExportState state;
        S loaded;
        ASSERT_TRUE(loaded.load(blob.data(), state, false));
        EXPECT_EQ(loaded.ShortDescription, source.ShortDescription) << count;
        EXPECT_EQ(loaded.contextMenu, defaults.contextMenu) << count;
        EXPECT_TRUE(loaded.GmAPIKey.empty()) << count;
        EXPECT_TRUE(loaded.CloseButtonUrl.empty()) << count;
    }

    // A count that fits by the entries' least size (12 bytes) but whose
    // entries run past the end: the menu keeps its default.
    {
        size_t tail = 2 * 4 + textBytes(source.GmAPIKey) + textBytes(source.CloseButtonJavaScript) +
                      textBytes(source.CloseButtonUrl);
        for (const ContextMenuItem& item : source.contextMenu)
            tail += 4 + textBytes(item.caption) + textBytes(item.action);
        std::vector<uint8_t> blob = full;
        const auto count = static_cast<int32_t>(tail / 12);
        std::memcpy(blob.data() + 36, &count, 4);
        ExportState state;
        S loaded;
        ASSERT_TRUE(loaded.load(blob.data(), state, false));
        EXPECT_EQ(loaded.ShortDescription, source.ShortDescription);
        EXPECT_EQ(loaded.contextMenu, defaults.contextMenu);
        EXPECT_TRUE(loaded.GmAPIKey.empty());
    }
}

TEST(SettingsBlob, PutBlobStringWritesTheCountAndTheUtf8)
{
    uint8_t buffer[32] = {};
    EXPECT_EQ(webtour::putBlobString(buffer, L""), 4u);
    EXPECT_EQ(webtour::putBlobString(buffer, L"Stra\u00DFe"), 11u);
    int32_t count;
    std::memcpy(&count, buffer, 4);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 4), 7), "Stra\xC3\x9F" "e");
}

TEST(WebtourText, Utf8BothWays)
{
    EXPECT_EQ(webtour::fromUtf8(webtour::toUtf8(L"a\u00E9\u4E2D\U0001F600")), L"a\u00E9\u4E2D\U0001F600");
    EXPECT_EQ(webtour::fromUtf8("a\xFF" "b\xC3"), L"a\uFFFD" L"b\uFFFD");
    EXPECT_EQ(webtour::fromUtf8("\xC0\x80"), L"\uFFFD\uFFFD") << "overlong forms are refused";
    EXPECT_EQ(webtour::toUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

} // namespace
