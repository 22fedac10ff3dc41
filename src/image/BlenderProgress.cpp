#include "image/BlenderProgress.h"

#include "app/CoreUiCallbacks.h"

namespace KvRenderer {

BlenderStatus BlenderStatus::forApplication()
{
    // The cancel query is a copy of the application's, taken now: a batch run
    // that swaps the progress entries later does not change this record.
    CancelQuery cancel;
    if (vdr::uiCallbacks)
        cancel = vdr::uiCallbacks->progress.isCancelled;
    return BlenderStatus([](double fraction) { vdr::uiProgressFraction(fraction); }, std::move(cancel));
}

} // namespace KvRenderer
