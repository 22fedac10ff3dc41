// The exported entries of "filters.dll", one per effect in menu order, and
// the commands they answer. Commands come on the host's GUI thread, one at a
// time, so the per-effect state needs no lock.

#include "Effects.h"

#include "io/EffectsProtocol.h"

#include <cstring>
#include <string>

#include <QCoreApplication>

namespace vdr::fx {

namespace {

// What command 7 answers: the key at the byte offset the host reads it from.
struct KeyRecord {
    uint32_t size = sizeof(KeyRecord);
    uint32_t version = kRecordVersion;
    uint16_t key = 0;
    uint16_t reserved = 0;
    uint32_t reserved2 = 0;
};
static_assert(offsetof(KeyRecord, key) == kEffectKeyOffset);

struct EffectState {
    const EffectDefinition* definition = nullptr;
    Parameters current;
    // What the last command 32 handed out; stays put until the next call.
    std::vector<uint8_t> handedOut;
    EffectInfoRecord info;
    KeyRecord keyRecord;
    // What the last command 5 handed out: the menu text in the language the
    // program speaks at that moment.
    std::u16string menuText;
};

EffectState& state(size_t index)
{
    static std::vector<EffectState> states = [] {
        std::vector<EffectState> s(effectDefinitions().size());
        for (size_t i = 0; i < s.size(); ++i) {
            s[i].definition = &effectDefinitions()[i];
            s[i].current = defaults(*s[i].definition);
            s[i].keyRecord.key = s[i].definition->key;
        }
        return s;
    }();
    return states[index];
}

const uint8_t* hostRead(void* context, int32_t row)
{
    return static_cast<EffectsHostRecord*>(context)->rowAccess(row, 1);
}

void hostRelease(void* context, int32_t row)
{
    auto* host = static_cast<EffectsHostRecord*>(context);
    if (host->rowRelease)
        host->rowRelease(row);
}

uint8_t* hostBandRow(void* context, int32_t row)
{
    auto* host = static_cast<EffectsHostRecord*>(context);
    if (host->bandRow)
        return host->bandRow(row);
    if (!host->bandBase)
        return nullptr;
    // Row y of the band lies at base + y * width * bytes per pixel.
    return host->bandBase + ptrdiff_t(row) * ptrdiff_t(host->width) * bytesPerPixel(host->pixelType);
}

void applyBand(EffectState& s, EffectsHostRecord* host)
{
    if (!host || !host->rowAccess || (!host->bandRow && !host->bandBase))
        return;
    const RowAccess access{hostRead, hostRelease, hostBandRow, host};
    processBand(*s.definition, s.current, host->width, host->height, host->pixelType, host->firstRow,
                host->lastRow, access);
}

void dialog(EffectState& s, EffectsHostRecord* host, int32_t* apply)
{
    *apply = 0;
    if (!host)
        return;
    DialogContext context;
    context.parent = host->mainWindow;
    context.width = host->width;
    context.height = host->height;
    context.pixelType = host->pixelType;
    if (host->rowAccess) {
        context.read = hostRead;
        context.release = hostRelease;
        context.context = host;
    }
    if (host->uiScaleFactor) {
        const double scale = host->uiScaleFactor();
        if (scale >= 0.5 && scale <= 8.0)
            context.scale = scale;
    }
    context.scaleDialog = host->scaleDialog;
    Parameters chosen = s.current;
    if (runDialog(*s.definition, chosen, context)) {
        s.current = chosen;
        *apply = 1;
    }
}

void dispatch(size_t index, uint32_t command, EffectsHostRecord* host, void* inOut)
{
    EffectState& s = state(index);
    switch (command) {
    case effects_command::kMenuText:
        if (inOut) {
            s.menuText = QCoreApplication::translate("Effects", s.definition->menuText).toStdU16String();
            *static_cast<const char16_t**>(inOut) = s.menuText.c_str();
        }
        break;
    case effects_command::kKeyRecord:
        if (inOut)
            *static_cast<const KeyRecord**>(inOut) = &s.keyRecord;
        break;
    case effects_command::kConfirm:
        if (inOut) {
            const int32_t go = 1;
            std::memcpy(inOut, &go, sizeof go);
        }
        break;
    case effects_command::kRunDialog:
        if (inOut)
            dialog(s, host, static_cast<int32_t*>(inOut));
        break;
    case effects_command::kApplyBand: applyBand(s, host); break;
    case effects_command::kInfo:
        if (inOut) {
            s.handedOut = s.current.bytes();
            s.info.key = s.definition->key;
            s.info.parameterLength = uint32_t(s.handedOut.size());
            s.info.parameters = s.handedOut.data();
            *static_cast<const EffectInfoRecord**>(inOut) = &s.info;
        }
        break;
    case effects_command::kSetParameters: {
        // The record comes from a project file: anything short of a complete,
        // valid record of this effect leaves the parameters as they are.
        if (!inOut)
            break;
        const EffectInfoRecord* record = *static_cast<const EffectInfoRecord* const*>(inOut);
        if (!record || record->key != s.definition->key ||
            !validRecord(*s.definition, record->parameters, record->parameterLength))
            break;
        std::memcpy(s.current.bytes().data(), record->parameters, record->parameterLength);
        break;
    }
    default: break; // command 3 and unknown commands: nothing to do
    }
}

template <size_t N>
void entry(uint32_t command, EffectsHostRecord* host, void* inOut)
{
    dispatch(N, command, host, inOut);
}

} // namespace
} // namespace vdr::fx

#define KV_EXPORT extern "C" __attribute__((visibility("default")))

KV_EXPORT void FXEntry(uint32_t c, vdr::EffectsHostRecord* h, void* p) { vdr::fx::entry<0>(c, h, p); }
KV_EXPORT void FXEntry2(uint32_t c, vdr::EffectsHostRecord* h, void* p) { vdr::fx::entry<1>(c, h, p); }
KV_EXPORT void FXEntry3(uint32_t c, vdr::EffectsHostRecord* h, void* p) { vdr::fx::entry<2>(c, h, p); }
KV_EXPORT void FXEntry4(uint32_t c, vdr::EffectsHostRecord* h, void* p) { vdr::fx::entry<3>(c, h, p); }
KV_EXPORT void FXEntry5(uint32_t c, vdr::EffectsHostRecord* h, void* p) { vdr::fx::entry<4>(c, h, p); }
KV_EXPORT void FXEntry6(uint32_t c, vdr::EffectsHostRecord* h, void* p) { vdr::fx::entry<5>(c, h, p); }
KV_EXPORT void FXEntry7(uint32_t c, vdr::EffectsHostRecord* h, void* p) { vdr::fx::entry<6>(c, h, p); }
KV_EXPORT void FXEntry8(uint32_t c, vdr::EffectsHostRecord* h, void* p) { vdr::fx::entry<7>(c, h, p); }
