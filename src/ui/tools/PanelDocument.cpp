#include "ui/tools/PanelDocument.h"

#include <cstdarg>

#include "image/Helpers.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"

namespace vdr {

singlerow::PanoramaSingleRow* PanelDocument::singleRow() const
{
    if (!panorama || panorama->kind == kPanoramaMultiRow)
        return nullptr;
    return static_cast<singlerow::PanoramaSingleRow*>(panorama);
}

PanoramaMultiRow* PanelDocument::multiRow() const
{
    if (!panorama || panorama->kind != kPanoramaMultiRow)
        return nullptr;
    return static_cast<PanoramaMultiRow*>(panorama);
}

PanelDocument currentPanelDocument()
{
    PanelDocument c;
    c.window = mainWindow ? mainWindow->currentDocumentWindow() : nullptr;
    c.document = c.window ? c.window->document() : nullptr;
    if (!c.document || !c.document->panorama || !c.document->modeController)
        return {c.window, c.document, nullptr, nullptr};
    c.panorama = c.document->panorama.get();
    c.controller = c.document->modeController.get();
    return c;
}

singlerow::PairDetails* currentPairOf(const ProjectDocument* document)
{
    if (!document || !document->panorama || !document->modeController ||
        document->panorama->kind == kPanoramaMultiRow)
        return nullptr;
    auto* single = static_cast<singlerow::PanoramaSingleRow*>(document->panorama.get());
    const int i = document->modeController->currentIndex;
    if (i < 0 || size_t(i) >= single->pairs.size())
        return nullptr;
    return single->pairs[size_t(i)].get();
}

QString formatLatinPanelText(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int written = vsprintfC(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0 && buffer[0] == '\0')
        return QString();
    return QString::fromLatin1(buffer);
}

} // namespace vdr
