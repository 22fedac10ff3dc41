// Settings blobs of the web export as the library writes them: the
// defaults, every field changed, and a long context menu.

#include <string>
#include <vector>

#include "support/Seeds.h"
#include "webtour/AppletSettings.h"
#include "webtour/ExportState.h"

KORVANE_FUZZ_SEEDS(webtour_blob)
{
    const auto bytes = [](const std::vector<uint8_t>& blob) { return std::string(blob.begin(), blob.end()); };
    webtour::ExportState state;
    webtour::AppletSettings settings;
    settings.reset(state, true);
    sink("defaults", bytes(settings.serialize(state)));

    state.exportType = 1;
    settings.Title = L"<b>Tour</b> \u00FCber den Platz";
    settings.LogoImage = L"/home/user/Bilder/logo.png";
    settings.logoFileName = L"logo.png";
    settings.Sound = L"/home/user/Musik/wind.ogg";
    settings.soundFileName = L"wind.ogg";
    settings.InfoHTML = L"<p>Info</p>";
    settings.ShortDescription = L"Kurz";
    settings.GmAPIKey = L"key";
    settings.CloseButtonJavaScript = L"history.back();";
    settings.CloseButtonUrl = L"https://example.org/";
    settings.ExtensionJSON = true;
    settings.PanRate = -3.5;
    settings.outputScale = 55;
    settings.contextMenu.push_back({7, L"Eigener Eintrag", L"alert('x')"});
    sink("changed", bytes(settings.serialize(state)));
}
