#include "ui/ThumbnailHooks.h"

#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/dialogs/PopupOverviewDialog.h"
#include "view/PanoPreviewThumb.h"

namespace vdr {

void installThumbnailHooks()
{
    setThumbnailDocumentHook(
        []() -> MDIChildWin* { return mainWindow ? mainWindow->currentDocumentWindow() : nullptr; });
    setOverviewPopupHook([](OverviewPopupRequest request) {
        if (!overviewPopup)
            return;
        if (request == OverviewPopupRequest::Show)
            overviewPopup->show();
        else if (overviewPopup->isVisible())
            overviewPopup->close();
    });
}

} // namespace vdr
