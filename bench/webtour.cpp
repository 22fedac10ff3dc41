// The web export's gallery scan over a folder of 500 parameter files, and
// its JavaScript text scanner alone (bytes per second).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include <QJsonArray>

#include "platform/FileSystem.h"
#include "webtour/Gallery.h"
#include "webtour/JsTextScanner.h"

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

} // namespace

BENCHMARK_MAIN();
