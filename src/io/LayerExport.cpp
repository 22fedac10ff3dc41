#include "io/LayerExport.h"

#include <climits>
#include <cstdio>
#include <new>

#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/PluginCallbacks.h"
#include "io/Translate.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "platform/WaitCursor.h"
#include "threading/ThreadPool.h"

namespace vdr {

LayerRenderSource* LayerExport::source = nullptr;
int32_t LayerExport::nextIndex = 0;
int32_t LayerExport::imageCount = 0;
int32_t LayerExport::pass = 0;
int32_t LayerExport::outputWidth = 0;
int32_t LayerExport::outputHeight = 0;
bool LayerExport::finished = false;
int32_t LayerExport::seriesCounter = 0;
std::wstring LayerExport::seriesBasePath;
std::vector<uint8_t> LayerExport::layerScratchRow;

namespace {

const char* const kExportFailedText =
    QT_TRANSLATE_NOOP("QObject", "Fehler beim Speichern! Bild wurde nicht gespeichert.");

// The failed save's file and reason follow the message when a write failed.
void showExportFailure(const std::wstring& reason = {})
{
    std::wstring text = translatedText(kExportFailedText);
    if (!reason.empty())
        text += L"\n" + reason;
    showCriticalBox(text, translatedText(QT_TRANSLATE_NOOP("QObject", "Fehler")));
}

// The wait cursor and the progress window of one export, closed on every
// way out.
class ExportWindow {
public:
    ExportWindow() : cursor_(ThreadPool::isControllingThread())
    {
        if (uiCallbacks && uiCallbacks->progress.beginProgress)
            uiCallbacks->progress.beginProgress(0);
        uiProgressStatus(translatedText(QT_TRANSLATE_NOOP("QObject", "Bilder exportieren")));
    }
    ~ExportWindow()
    {
        if (uiCallbacks && uiCallbacks->progress.endProgress)
            uiCallbacks->progress.endProgress();
    }
    ExportWindow(const ExportWindow&) = delete;
    ExportWindow& operator=(const ExportWindow&) = delete;

private:
    platform::ScopedWaitCursor cursor_;
};

void clearRowFields(PluginPageRecord* page)
{
    page->zero28 = 0;
    page->lockRow = nullptr;
    page->releaseRow = nullptr;
    page->context = nullptr;
}

void startState(LayerRenderSource& source, int32_t width, int32_t height)
{
    LayerExport::source = &source;
    LayerExport::nextIndex = 0;
    LayerExport::imageCount = source.imageCount;
    LayerExport::pass = 0;
    LayerExport::outputWidth = width;
    LayerExport::outputHeight = height;
    LayerExport::finished = false;
}

ImagePluginHost* host()
{
    return imagePluginHost();
}

} // namespace

namespace {

// The layer render of either panorama class, which each declare as their own.
template <class Panorama>
void bindLayerRender(LayerRenderSource& s, Panorama* p)
{
    s.begin = [p](PluginPageRecord* layer, int32_t* w, int32_t* h, int32_t type, bool invert) {
        return p->beginLayerRender(layer, w, h, type, invert);
    };
    s.render = [p](int32_t index, PluginPageRecord* tile) { return p->renderLayer(index, tile); };
    s.end = [p] { return p->endLayerRender(); };
}

} // namespace

LayerRenderSource layerRenderSourceOf(PanoramaBase& panorama)
{
    LayerRenderSource s;
    if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(&panorama))
        bindLayerRender(s, multiRow);
    else if (auto* singleRow = dynamic_cast<singlerow::PanoramaSingleRow*>(&panorama))
        bindLayerRender(s, singleRow);
    else
        return s;
    s.imageCount = int32_t(panorama.images.size());
    const InputImage* first = panorama.images.empty() ? nullptr : panorama.images.front();
    // A single-row image keeps only its work image once it is loaded.
    const PanoImage* firstImage = first ? (first->image ? first->image.get() : first->workImage.get()) : nullptr;
    s.firstPixelType = firstImage ? int32_t(firstImage->pixelType) : kPixelRgba8;
    s.stage = panorama.state ? panorama.state->stage : 0;
    s.result = panorama.result.get();
    if (ColorManagement* cm = panorama.colorManagement.get()) {
        s.icc = &cm->profiles.effective;
        s.conversion = &cm->cms;
    }
    s.toneMapping = &panorama.tonemap;
    return s;
}

int32_t exportPixelType(int32_t firstImageType)
{
    switch (firstImageType) {
    case 8192:
    case 0x100000:
    case 0x200000:
    case 0x400000:
    case 0x800000:
    case 0x1000000:
    case 0x4000000:
    case 0x40000000: return kPixelRgba16;
    default: return firstImageType;
    }
}

std::wstring seriesFileName(const std::wstring& basePath, int32_t counter)
{
    // Only the file name can carry the extension; a dot in a folder name or
    // at the start of the file name is part of the name.
    const size_t slash = basePath.find_last_of(L"/\\");
    const size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    std::wstring name = basePath;
    const size_t dot = basePath.rfind(L'.');
    if (dot != std::wstring::npos && dot > nameStart)
        name.resize(dot);
    wchar_t number[16];
    std::swprintf(number, 16, L"%02d", counter + 1);
    name += number;
    name += L".tif";
    if (name.size() >= size_t(PATH_MAX))
        return {};
    return name;
}

int32_t LayerExport::nextLayer(PluginPageRecord* page)
{
    if (!page)
        return 0;
    if (nextIndex >= imageCount) {
        clearRowFields(page);
        page->pixelType = kPixelRgba8;
        nextIndex = 0;
        if (++pass == 3) {
            if (source && source->end)
                source->end();
            finished = true;
        }
        return 0;
    }
    int32_t width = 0, height = 0, pixelType = kPixelRgba8;
    PluginPageRowLockFn lock = nullptr;
    PluginPageRowReleaseFn release = nullptr;
    void* context = nullptr;
    if (pass == 1 || pass == 2) {
        PluginPageRecord tile;
        if (source && source->render)
            source->render(nextIndex, &tile);
        width = tile.width;
        height = tile.height;
        pixelType = tile.pixelType;
        lock = tile.lockRow;
        release = tile.releaseRow;
        context = tile.context;
    } else {
        width = outputWidth;
        height = outputHeight;
        pixelType = source && source->result ? int32_t(source->result->pixelType) : kPixelRgba8;
        lock = &lockResultRow;
        release = &releaseResultRow;
    }
    *page = PluginPageRecord{};
    page->name = "";
    page->width = width;
    page->height = height;
    page->lockRow = lock;
    page->releaseRow = release;
    page->context = context;
    page->pixelType = pixelType;
    ++nextIndex;
    return 0;
}

int32_t LayerExport::nextPage(PluginPageRecord* page)
{
    if (!page)
        return 0;
    if (nextIndex >= imageCount) {
        page->pixelType = kPixelRgba8;
        clearRowFields(page);
        nextIndex = 0;
        return 0;
    }
    PluginPageRecord tile;
    if (source && source->render)
        source->render(nextIndex, &tile);
    ++nextIndex;
    *page = PluginPageRecord{};
    page->name = "";
    page->lockRow = tile.lockRow;
    page->releaseRow = tile.releaseRow;
    page->context = tile.context;
    page->pixelType = tile.pixelType;
    page->width = tile.width;
    page->height = tile.height;
    return 0;
}

uint8_t* LayerExport::lockResultRow(void*, int32_t row, int32_t)
{
    StreamImage* result = source ? source->result : nullptr;
    return result ? result->lockRow(row, true, ThreadPool::currentWorkerSlot()) : nullptr;
}

void LayerExport::releaseResultRow(void*, int32_t row)
{
    if (StreamImage* result = source ? source->result : nullptr)
        result->unlockRow(row);
}

bool LayerExport::writeTiffFile(const PluginPageRecord& tile, IccProfileData* icc, InternalCMS* conversion,
                                hdr::PostProcessTonemap* toneMapping)
{
    const std::wstring name = seriesFileName(seriesBasePath, seriesCounter);
    ++seriesCounter;
    bool ok = false;
    ImagePluginHost* h = host();
    if (!name.empty() && h) {
        platform::ScopedWaitCursor cursor(ThreadPool::isControllingThread());
        const std::u16string path16 = toPluginText(name);
        PluginParamBlock b;
        fillExportWriteBlock(b, icc, path16.c_str(), conversion, toneMapping);
        b.targetPixelType = tile.pixelType;
        b.width = tile.width;
        b.height = tile.height;
        b.horizontalResolution = 0x480000;
        b.verticalResolution = 0x480000;
        b.lockRow = tile.lockRow;
        b.releaseRow = tile.releaseRow;
        b.sourceImage = tile.context;
        b.outputPixelType = tile.pixelType;
        b.seriesFile = 1;
        ok = h->writeFile(h->tiffIndex, plugin_command::kWrite, b, name);
    }
    if (!ok)
        showExportFailure(h ? h->lastWriteFailureText() : std::wstring());
    return ok;
}

bool exportPsdLayers(LayerRenderSource& source, const std::wstring& path)
{
    ExportWindow window;
    const int32_t type = exportPixelType(source.firstPixelType);
    PluginPageRecord layer;
    int32_t width = 0, height = 0;
    try {
        source.begin(&layer, &width, &height, type, true);
    } catch (const std::bad_alloc&) {
        // The layer render has released what it built.
        showExportFailure();
        return false;
    }
    startState(source, width, height);
    ImagePluginHost* h = host();
    bool ok = false;
    if (h) {
        ok = h->writeLayers(layer, path, source.icc, source.conversion, source.toneMapping);
    } else {
        showExportFailure();
    }
    if (!LayerExport::finished)
        source.end();
    LayerExport::source = nullptr;
    return ok;
}

bool exportTiffSeries(LayerRenderSource& source, const std::wstring& path)
{
    ExportWindow window;
    LayerExport::seriesCounter = 0;
    LayerExport::seriesBasePath = path;
    const int32_t type = exportPixelType(source.firstPixelType);
    if (source.stage < 12)
        return true;
    try {
        source.begin(nullptr, nullptr, nullptr, type, false);
    } catch (const std::bad_alloc&) {
        showExportFailure();
        return false;
    }
    bool all = true;
    for (int32_t i = 0; i < source.imageCount; ++i) {
        PluginPageRecord tile;
        source.render(i, &tile);
        if (!LayerExport::writeTiffFile(tile, source.icc, source.conversion, source.toneMapping))
            all = false;
    }
    source.end();
    return all;
}

bool exportMultipageTiff(LayerRenderSource& source, const std::wstring& path)
{
    ExportWindow window;
    int32_t width = 0, height = 0;
    try {
        source.begin(nullptr, &width, &height, source.firstPixelType, true);
    } catch (const std::bad_alloc&) {
        showExportFailure();
        return false;
    }
    startState(source, width, height);
    const int32_t type = exportPixelType(source.firstPixelType);
    bool ok = false;
    std::wstring reason;
    if (ImagePluginHost* h = host()) {
        platform::ScopedWaitCursor cursor(ThreadPool::isControllingThread());
        const std::u16string path16 = toPluginText(path);
        PluginParamBlock b;
        fillExportWriteBlock(b, source.icc, path16.c_str(), source.conversion, source.toneMapping);
        b.targetPixelType = type;
        b.width = width;
        b.height = height;
        b.horizontalResolution = 0x480000;
        b.verticalResolution = 0x480000;
        b.reserved028 = 0.0f;
        b.outputPixelType = type;
        b.seriesFile = 0;
        b.pageSupplier = &LayerExport::nextPage;
        ok = h->writeFile(h->tiffIndex, plugin_command::kWriteMultipage, b, path);
        if (!ok)
            reason = h->lastWriteFailureText();
    }
    if (!ok)
        showExportFailure(reason);
    source.end();
    LayerExport::source = nullptr;
    return ok;
}

bool exportPsdLayers(PanoramaBase& panorama, const std::wstring& path)
{
    LayerRenderSource source = layerRenderSourceOf(panorama);
    return exportPsdLayers(source, path);
}

bool exportTiffSeries(PanoramaBase& panorama, const std::wstring& path)
{
    LayerRenderSource source = layerRenderSourceOf(panorama);
    return exportTiffSeries(source, path);
}

bool exportMultipageTiff(PanoramaBase& panorama, const std::wstring& path)
{
    LayerRenderSource source = layerRenderSourceOf(panorama);
    return exportMultipageTiff(source, path);
}

} // namespace vdr
