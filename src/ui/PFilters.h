#pragma once

// The host of the effects plug-in "filters.dll": binds its effects from the
// program folder, puts one action per effect into the effects menu, and
// runs an effect over a whole image band by band. The same run serves the
// replay of effect steps stored in an image's edit list: binding installs
// the replay's effect services and the user-interface table's effect
// entries, which all call the functions below.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <QList>

#include "io/EffectsProtocol.h"

class QAction;
class QMenu;
class QWidget;

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class ImgHistory;
class PanoramaBase;
class tbaseImageData;

// Exit code of a run without any effect (the same as for missing image
// formats).
inline constexpr int kEffectsMissingExitCode = 2;
// The action id of effect i is kFirstEffectAction + i.
inline constexpr int32_t kFirstEffectAction = 1801;
// Rows per band of an effect run.
inline constexpr int32_t kEffectBandRows = 16;

struct EffectEntry {
    int32_t kind = 1; // 1 for a bound entry
    EffectsEntryFunction entry = nullptr;
    std::u16string menuText;
};

// What the host needs of the main window, injected.
struct PFiltersServices {
    QMenu* menu = nullptr;
    QWidget* owner = nullptr;
    // Receives every effect action's trigger.
    std::function<void(QAction*)> trigger;
    // Ends the event loop with a code.
    std::function<void(int)> quit;
    // The UI scale factor and the scaling of a plug-in dialog; empty: the
    // owner's DPI factor and the DPI scaling of the dialog's widget tree.
    std::function<double()> scaleFactor;
    std::function<void(void* widget, int32_t flag)> scaleWidget;
};

class PFilters {
public:
    // Binds "filters.dll" of the program folder (absolute path; the current
    // folder is never changed). Without any effect: the box "filters not
    // found!" and the quit callable with kEffectsMissingExitCode.
    explicit PFilters(PFiltersServices services);
    ~PFilters();
    PFilters(const PFilters&) = delete;
    PFilters& operator=(const PFilters&) = delete;

    // Binds the effects of one plug-in file from `firstIndex` on; the number
    // bound.
    int32_t loadEffects(int32_t firstIndex, const std::wstring& path, QMenu* menu);
    // Rewrites the host record; a job (null for none) supplies the image and
    // band fields.
    void setHostRecord(const EffectsHostRecord* job);
    // Runs the action's effect over exactly one of the two images; with a
    // step list, records the effect's settings. An action without an effect
    // changes nothing and records nothing. True unless an image is missing.
    // Throws std::bad_alloc when the band buffers cannot be had.
    bool applyFilter(PanoramaBase* panorama, KvRenderer::StreamImage* stream, tbaseImageData* image,
                     ImgHistory* steps, int32_t action);
    // Command 32 of the action's effect into `out`; false without a record.
    bool effectInfo(int64_t action, EffectInfoRecord* out);
    // The action of an effect key; an unknown key is entered with 0.
    int32_t effectActionForKey(int32_t key);
    // Command 33 of the effect that owns the record's key.
    void effectCommand(const EffectInfoRecord* record);
    // Frees the entries, the action list and both maps.
    void releaseEntries();

    // Fields in the order of the data model.
    EffectsHostRecord hostRecord;
    int32_t total = 0;
    std::map<int32_t, EffectEntry> entries;
    std::map<int32_t, int32_t> keyActions;
    QList<QAction*> firstActions;

private:
    const EffectEntry* entryOfAction(int64_t action) const;
    void installServices();
    void removeServices();

    PFiltersServices services_;
    PanoramaBase* panorama_ = nullptr;
};

// The one host of the run, or null.
PFilters* effectsHost();
void setEffectsHost(PFilters* host);

} // namespace vdr
