// The web export's gallery scan over a folder of 500 parameter files, its
// JavaScript text scanner alone (bytes per second), and the parameter file
// of a panorama with 1,000 hotspots.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include <memory>
#include <vector>

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include "io/HotspotEntry.h"
#include "platform/FileSystem.h"
#include "webtour/Entry.h"
#include "webtour/ExportParams.h"
#include "webtour/Gallery.h"
#include "webtour/JsTextScanner.h"
#include "webtour/ViewerParams.h"

namespace {

std::string paramsText(int k)
{
    std::string text = "KorvaneViewerParams = {\n\"korvaneViewer\": {\n\"node\": {\n\t\"image\":{\"type\":\"cube\"},\n"
                       "\t\"view\": {\n\t        \"shortdescription\": \"Panorama " +
                       std::to_string(k) + "\"\n\t    }\n},\n";
    for (int h = 0; h < 40; ++h)
        text += "\"onclick" + std::to_string(h) + "\": function(e){ if (e) { korva.go(\"n" + std::to_string(h) +
                "\"); } }, // hotspot\n\"hs" + std::to_string(h) + "\": {\"pan\": 12.5000, \"tilt\": -3.2500},\n";
    return text + "\"version\": \"4.2\"\n}\n}";
}

class Folder {
public:
    explicit Folder(int count)
    {
        std::string tmpl = vdr::platform::toNativePath(vdr::platform::userTempFolder()) + "bench-gal-XXXXXX";
        if (::mkdtemp(tmpl.data()))
            path_ = tmpl + "/";
        for (int k = 0; k < count; ++k)
            std::ofstream(path_ + "pano" + std::to_string(k) + ".js") << paramsText(k);
    }
    ~Folder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    std::wstring wide() const { return std::wstring(path_.begin(), path_.end()); }

private:
    std::string path_;
};

void GalleryScan500(benchmark::State& state)
{
    const Folder folder(500);
    for (auto _ : state) {
        QJsonArray entries;
        webtour::collectGalleryEntries(entries, L"current.js", folder.wide(), QString(), {});
        if (entries.size() != 501)
            state.SkipWithError("the scan missed files");
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(GalleryScan500)->Unit(benchmark::kMillisecond);

void ScannerThroughput(benchmark::State& state)
{
    std::string text;
    for (int k = 0; text.size() < (1u << 20); ++k)
        text += paramsText(k);
    for (auto _ : state)
        benchmark::DoNotOptimize(webtour::reformatJsText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(ScannerThroughput)->Unit(benchmark::kMillisecond);

int32_t describeTiles(void*, int32_t, const std::wstring&, const std::wstring&, const std::wstring&,
                      QJsonObject& panorama, int32_t, int32_t, int32_t, int32_t, double, double, double, int32_t,
                      vdr::ColorManagement*, vdr::hdr::PostProcessTonemap*)
{
    QJsonObject image;
    image.insert(QStringLiteral("projection"), QStringLiteral("cubic"));
    panorama.insert(QStringLiteral("image"), image);
    return 1;
}

// 1,000 hotspots on four bitmap files, every other one with a message, a
// tenth of them animated: the bitmaps are copied for every hotspot, as the
// export does.
void ViewerParams1000Hotspots(benchmark::State& state)
{
    const Folder folder(0);
    const std::string path = vdr::platform::toNativePath(folder.wide());
    for (int b = 0; b < 4; ++b) {
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(qRgba(40 * b, 80, 200, 255));
        picture.save(QString::fromStdString(path + "spot" + std::to_string(b) + ".png"), "PNG");
    }
    std::vector<std::unique_ptr<vdr::HotspotEntry>> hotspots;
    for (int k = 0; k < 1000; ++k) {
        auto h = std::make_unique<vdr::HotspotEntry>();
        h->kind = k % 10 == 0 ? 14 : 6;
        h->frameCount = 8;
        h->bitmapPath = folder.wide() + L"spot" + std::to_wstring(k % 4) + L".png";
        h->x = (k % 100) / 100.0;
        h->y = (k / 10 % 100) / 100.0;
        h->action = k % 2;
        h->message = "Hotspot " + std::to_string(k);
        h->title = "Titel " + std::to_string(k);
        h->href = "https://example.org/" + std::to_string(k);
        hotspots.push_back(std::move(h));
    }
    webtour::entryState() = webtour::EntryState{};
    webtour::entryState().view = webtour::StartView{180, 0, 90, 5, 140};
    vdr::ExportParams params;
    params.width = 8000;
    params.height = 4000;
    params.maxPan = 360;
    params.minTilt = -90;
    params.maxTilt = 90;
    params.hotspots = &hotspots;
    params.exportTiles = describeTiles;
    const std::wstring out = folder.wide() + L"out/";
    for (auto _ : state) {
        const webtour::ViewerParamsResult result =
            webtour::writeViewerParams(out, out, L"", L"tour.js", L"tour_controls.js", L"korvaViewerGallery.js",
                                       params);
        if (result.result != 1 || !result.namedFilesWritten)
            state.SkipWithError("the parameter file was not written");
    }
}
BENCHMARK(ViewerParams1000Hotspots)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
