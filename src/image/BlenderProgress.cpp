#include "image/BlenderProgress.h"

#include "app/CoreUiCallbacks.h"

namespace KvRenderer {

BlenderProgress BlenderProgress::forApplication()
{
    // The cancel test is a copy of the application's, taken now: a batch run
    // that swaps the progress entries later does not change this record.
    CancelTest cancel;
    if (vdr::uiCallbacks)
        cancel = vdr::uiCallbacks->progress.isCancelled;
    return BlenderProgress([](double fraction) { vdr::uiProgressFraction(fraction); },
                           std::move(cancel));
}

} // namespace KvRenderer
