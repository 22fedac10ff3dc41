#include "ui/PFilters.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "image/BaseImage.h"
#include "image/ImgHistory.h"
#include "image/StreamImage.h"
#include "io/PluginCallbacks.h"
#include "panorama/PanoramaBase.h"
#include "platform/DynamicLibrary.h"
#include "threading/ThreadPool.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

using KvRenderer::StreamImage;

namespace {

PFilters* installedHost = nullptr;

// One effect runs at a time: the band callbacks the plug-in calls read this
// process-wide state.
std::mutex runMutex;

struct BandState {
    StreamImage* stream = nullptr;
    tbaseImageData* image = nullptr;
    int32_t height = 0;
    size_t rowBytes = 0;
    uint8_t* band = nullptr;
    int32_t bandFirst = 0;
    // The host whose scale callbacks the record carries.
    PFilters* host = nullptr;
    std::function<double()> scaleFactor;
    std::function<void(void*, int32_t)> scaleWidget;
    // The main window, whose factor the plug-ins scale by when no scale
    // service is injected.
    QWidget* owner = nullptr;
};
BandState bandState;

void nothing() {}
intptr_t zero()
{
    return 0;
}
void noRectTransform(void*, void*, int32_t, int32_t, int32_t, int32_t) {}
void noRowTransform(void*, float*, int32_t) {}

double scaleFactorCallback()
{
    if (bandState.scaleFactor)
        return bandState.scaleFactor();
    return bandState.owner ? dpiScaleFactor(bandState.owner) : 1.0;
}
// The flag asks for the dialog's position to be scaled too.
void scaleWidgetCallback(void* widget, int32_t flag)
{
    if (bandState.scaleWidget)
        bandState.scaleWidget(widget, flag);
    else if (widget)
        scaleWidgetForDpi(static_cast<QWidget*>(widget), flag != 0);
}

uint8_t* rowAccess(int32_t row, int32_t flag)
{
    BandState& s = bandState;
    if (row < 0 || row >= s.height)
        return nullptr;
    if (s.stream)
        return s.stream->lockRow(row, flag != 0, ThreadPool::currentWorkerSlot());
    return s.image ? s.image->getRow(row) : nullptr;
}

void rowRelease(int32_t row)
{
    BandState& s = bandState;
    if (s.stream && row >= 0 && row < s.height)
        s.stream->unlockRow(row);
}

uint8_t* bandRow(int32_t row)
{
    BandState& s = bandState;
    return s.band + ptrdiff_t(row - s.bandFirst) * ptrdiff_t(s.rowBytes);
}

// Bytes of the colour channels of a pixel that the copy-back writes; 0 for
// the types it leaves alone.
size_t colourBytes(uint32_t pixelType)
{
    switch (pixelType) {
    case 4: return 3;
    case 4096:
    case 0x100000: return 6;
    case 0x400000: return 12;
    default: return 0;
    }
}

void copyBackRow(const uint8_t* band, int32_t bandFirst, int32_t y, int32_t width, size_t pixelBytes,
                 size_t colour)
{
    BandState& s = bandState;
    const uint8_t* from = band + size_t(y - bandFirst) * s.rowBytes;
    uint8_t* to = s.stream ? s.stream->lockRow(y, false, ThreadPool::currentWorkerSlot()) : s.image->getRow(y);
    for (int32_t x = 0; x < width; ++x)
        std::memcpy(to + size_t(x) * pixelBytes, from + size_t(x) * pixelBytes, colour);
    if (s.stream)
        s.stream->unlockRow(y);
}

// Writes the colour channels of a band back; the fourth channel stays.
void copyBack(const uint8_t* band, int32_t first, int32_t width, size_t pixelBytes, uint32_t type, bool parallel)
{
    const size_t colour = colourBytes(type);
    if (colour == 0 || first < 0)
        return;
    const int32_t end = std::min(first + kEffectBandRows, bandState.height);
    if (parallel && ThreadPool::isControllingThread()) {
        mainPool.loop(
            first, end, [&](int y) { copyBackRow(band, first, y, width, pixelBytes, colour); }, LoopChunked, {}, 0,
            0, 0);
        return;
    }
    for (int32_t y = first; y < end; ++y)
        copyBackRow(band, first, y, width, pixelBytes, colour);
}

// The band's current pixels, so that an effect that leaves pixels alone
// gives them back unchanged.
void fillBand(uint8_t* band, int32_t first)
{
    BandState& s = bandState;
    const int32_t end = std::min(first + kEffectBandRows, s.height);
    for (int32_t y = first; y < end; ++y) {
        const uint8_t* row = rowAccess(y, 1);
        std::memcpy(band + size_t(y - first) * s.rowBytes, row, s.rowBytes);
        rowRelease(y);
    }
}

std::wstring joinFolder(std::wstring folder, const wchar_t* name)
{
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder + name;
}

} // namespace

PFilters* effectsHost()
{
    return installedHost;
}

void setEffectsHost(PFilters* host)
{
    installedHost = host;
}

PFilters::PFilters(PFiltersServices services) : services_(std::move(services))
{
    setHostRecord(nullptr);
    total += loadEffects(0, joinFolder(platform::programFolder(), L"filters.dll"), services_.menu);
    if (total > 0) {
        installServices();
        return;
    }
    showCriticalBox(L"filters not found!", L"Error");
    if (services_.quit)
        services_.quit(kEffectsMissingExitCode);
}

PFilters::~PFilters()
{
    removeServices();
    if (installedHost == this)
        installedHost = nullptr;
}

int32_t PFilters::loadEffects(int32_t firstIndex, const std::wstring& path, QMenu* menu)
{
    std::string error;
    platform::DynamicLibraryLoader& loader = platform::dynamicLibraryLoader();
    void* library = loader.open(path, error);
    if (!library)
        return 0;
    int32_t index = firstIndex;
    int32_t bound = 0;
    for (int n = 1;; ++n, ++index) {
        const std::string name = n == 1 ? kEffectsEntryName : kEffectsEntryName + std::to_string(n);
        void* symbol = loader.symbol(library, name.c_str());
        if (!symbol)
            break;
        const auto entry = reinterpret_cast<EffectsEntryFunction>(symbol);
        EffectEntry& record = entries[index];
        record = EffectEntry{1, entry, {}};

        setHostRecord(nullptr);
        const char16_t* text = nullptr;
        entry(effects_command::kMenuText, &hostRecord, &text);
        record.menuText = text ? std::u16string(text) : std::u16string();
        QObject* parent = services_.owner ? static_cast<QObject*>(services_.owner) : static_cast<QObject*>(menu);
        auto* action = new QAction(QString::fromStdU16String(record.menuText), parent);
        int64_t prepared = 0;
        entry(effects_command::kPrepare, &hostRecord, &prepared);

        const int32_t id = index + kFirstEffectAction;
        action->setData(id);
        QObject::connect(action, &QAction::triggered, action, [this, action] {
            if (services_.trigger)
                services_.trigger(action);
        });
        if (menu)
            menu->addAction(action);
        if (id < 2800) {
            const uint8_t* keyRecord = nullptr;
            entry(effects_command::kKeyRecord, &hostRecord, &keyRecord);
            if (keyRecord) {
                uint16_t key = 0;
                std::memcpy(&key, keyRecord + kEffectKeyOffset, sizeof key);
                keyActions[int32_t(key)] = id;
            }
        }
        if (index < 4)
            firstActions.append(action);
        if (index == 3 && menu)
            menu->addSeparator();
        ++bound;
    }
    return bound;
}

void PFilters::setHostRecord(const EffectsHostRecord* job)
{
    EffectsHostRecord& r = hostRecord;
    if (job) {
        r.height = job->height;
        r.width = job->width;
        r.job8 = job->job8;
        r.job16 = job->job16;
        r.job24 = job->job24;
        r.bandBase = job->bandBase;
        r.job48 = job->job48;
        r.firstRow = job->firstRow;
        r.width2 = job->width2;
        r.lastRow = job->lastRow;
        r.job80 = job->job80;
        r.job96 = job->job96;
        r.job100 = job->job100;
        r.job120 = job->job120;
        r.job124 = job->job124;
        r.job168 = job->job168;
        r.job172 = job->job172;
        r.rowAccess = job->rowAccess;
        r.rowRelease = job->rowRelease;
        r.bandRow = job->bandRow;
        r.bandIdle = job->bandIdle;
        r.pixelType = job->pixelType;
        r.panorama = job->panorama;
        // The panorama's colour management and tone-mapping record.
        PanoramaBase* p = job->panorama ? panorama_ : nullptr;
        r.panoramaDerived1 = p ? static_cast<void*>(p->colorManagement.get()) : nullptr;
        r.panoramaDerived2 = p ? static_cast<void*>(&p->tonemap) : nullptr;
    }
    r.mainWindow = services_.owner;
    r.zero64 = 0;
    r.zero72 = 0;
    r.colorObject = 0;
    r.zero136 = 0;
    r.nothing144 = &nothing;
    r.zero152 = &zero;
    r.zero160 = &zero;
    r.nothing176 = &nothing;
    r.nothing184 = &nothing;
    r.displayRectTransform = &noRectTransform;
    r.displayRowTransform = &noRowTransform;
    r.uiScaleFactor = &scaleFactorCallback;
    r.scaleDialog = &scaleWidgetCallback;
    PluginParamBlock block;
    initReadBlock(block);
    r.convertRow = block.convertRow;
    std::memset(r.zero304, 0, sizeof r.zero304);
    bandState.host = this;
    bandState.scaleFactor = services_.scaleFactor;
    bandState.scaleWidget = services_.scaleWidget;
    bandState.owner = services_.owner;
}

const EffectEntry* PFilters::entryOfAction(int64_t action) const
{
    const auto it = entries.find(int32_t(action) - kFirstEffectAction);
    if (it == entries.end() || it->second.kind != 1 || !it->second.entry)
        return nullptr;
    return &it->second;
}

bool PFilters::applyFilter(PanoramaBase* panorama, StreamImage* stream, tbaseImageData* image, ImgHistory* steps,
                           int32_t action)
{
    if ((stream == nullptr) == (image == nullptr))
        return false;
    std::lock_guard<std::mutex> lock(runMutex);
    const EffectEntry* effect = entryOfAction(action);
    const int32_t width = stream ? stream->width : image->width;
    const int32_t height = stream ? stream->height : image->height;
    const uint32_t type = stream ? stream->pixelType : image->pixelType;
    const size_t pixelBytes = size_t(std::max(stream ? stream->bytesPerPixel : image->bytesPerPixel, 0));
    const size_t rowBytes = size_t(std::max(width, 0)) * pixelBytes;

    std::vector<uint8_t> buffers[2];
    buffers[0].resize(rowBytes * kEffectBandRows);
    buffers[1].resize(rowBytes * kEffectBandRows);

    BandState& s = bandState;
    s.stream = stream;
    s.image = image;
    s.height = height;
    s.rowBytes = rowBytes;
    panorama_ = panorama;

    EffectsHostRecord job;
    job.height = height;
    job.width = width;
    job.width2 = width;
    job.pixelType = int32_t(type);
    job.rowAccess = &rowAccess;
    job.rowRelease = &rowRelease;
    job.bandRow = &bandRow;
    job.bandIdle = &nothing;
    job.panorama = panorama;

    int32_t held[2] = {-1, -1};
    if (effect) {
        for (int32_t start = 0, k = 0; start < height; start += kEffectBandRows, ++k) {
            const int b = k % 2;
            uint8_t* band = buffers[b].data();
            copyBack(band, held[b], width, pixelBytes, type, true);
            fillBand(band, start);
            held[b] = start;
            s.band = band;
            s.bandFirst = start;
            job.firstRow = start;
            job.lastRow = std::min(start + kEffectBandRows - 1, height - 1);
            job.bandBase = band - ptrdiff_t(start) * ptrdiff_t(rowBytes);
            setHostRecord(&job);
            uint8_t scratch[16] = {};
            effect->entry(effects_command::kApplyBand, &hostRecord, scratch);
            uiProgressFraction(double(start) / double(height));
        }
    }
    copyBack(buffers[0].data(), held[0], width, pixelBytes, type, false);
    copyBack(buffers[1].data(), held[1], width, pixelBytes, type, false);

    s = BandState{};
    s.host = this;
    s.scaleFactor = services_.scaleFactor;
    s.scaleWidget = services_.scaleWidget;
    s.owner = services_.owner;
    hostRecord.bandBase = nullptr;
    panorama_ = nullptr;

    if (steps && effect) {
        const EffectInfoRecord* info = nullptr;
        effect->entry(effects_command::kInfo, nullptr, &info);
        if (info && info->parameterLength > 0 && info->parameters)
            steps->addEffect(int32_t(info->key), info->parameters, int32_t(info->parameterLength));
    }
    return true;
}

bool PFilters::effectInfo(int64_t action, EffectInfoRecord* out)
{
    const EffectEntry* effect = entryOfAction(action);
    if (!effect || !out)
        return false;
    const EffectInfoRecord* info = nullptr;
    effect->entry(effects_command::kInfo, nullptr, &info);
    if (!info)
        return false;
    *out = *info;
    return true;
}

int32_t PFilters::effectActionForKey(int32_t key)
{
    return keyActions.try_emplace(key, 0).first->second;
}

void PFilters::effectCommand(const EffectInfoRecord* record)
{
    if (!record)
        return;
    const int32_t action = effectActionForKey(int32_t(record->key));
    if (action == 0)
        return;
    const EffectEntry* effect = entryOfAction(action);
    if (!effect)
        return;
    const EffectInfoRecord* in = record;
    effect->entry(effects_command::kSetParameters, nullptr, &in);
}

void PFilters::releaseEntries()
{
    removeServices();
    entries.clear();
    keyActions.clear();
    firstActions.clear();
    total = 0;
}

void PFilters::installServices()
{
    ImgHistoryServices& replay = imgHistoryServices();
    replay.effectActionForKey = [this](int32_t key) { return effectActionForKey(key); };
    replay.effectInfo = [this](int32_t action, EffectSettings& settings) {
        EffectInfoRecord info;
        if (!effectInfo(action, &info))
            return false;
        settings.key = int32_t(info.key);
        settings.length = int32_t(info.parameterLength);
        settings.bytes = info.parameters;
        return true;
    };
    replay.effectCommand33 = [this](const EffectSettings& settings) {
        const EffectInfoRecord record{uint32_t(settings.key), uint32_t(std::max(settings.length, 0)), settings.bytes};
        effectCommand(&record);
    };
    replay.applyFilter = [this](StreamImage* stream, tbaseImageData* image, int32_t action) {
        return applyFilter(nullptr, stream, image, nullptr, action);
    };
    if (uiCallbacks) {
        uiCallbacks->ui.effectInfo = [this](int64_t action, EffectInfoRecord* out) { return effectInfo(action, out); };
        uiCallbacks->ui.effectActionForKey = [this](int32_t key) { return effectActionForKey(key); };
        uiCallbacks->ui.effectCommand = [this](const EffectInfoRecord* record) { effectCommand(record); };
    }
}

void PFilters::removeServices()
{
    ImgHistoryServices& replay = imgHistoryServices();
    replay.effectActionForKey = nullptr;
    replay.effectInfo = nullptr;
    replay.effectCommand33 = nullptr;
    replay.applyFilter = nullptr;
    if (uiCallbacks)
        installHeadlessEffectEntries(uiCallbacks->ui);
}

} // namespace vdr
