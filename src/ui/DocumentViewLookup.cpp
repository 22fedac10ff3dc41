#include "ui/DocumentViewLookup.h"

#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/widgets/PopupMenu.h"

namespace vdr {

void installDocumentViewLookup()
{
    setDocumentViewLookup([]() -> DocumentView {
        MDIChildWin* window = mainWindow ? mainWindow->currentDocumentWindow() : nullptr;
        if (!window || !window->canvas)
            return {};
        return {window->canvas, window->canvas->viewport()};
    });
}

} // namespace vdr
