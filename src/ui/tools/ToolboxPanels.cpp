#include "ui/tools/ToolboxPanels.h"

#include <QWidget>

#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/StandInCalls.h"
#include "ui/tools/ToolboxDialog.h"

namespace vdr {

void ToolboxFocal::saveSettings()
{
    recordStandInCall(QStringLiteral("ToolboxFocal::saveSettings"));
}

bool ToolboxFocal::loadSettings(const QString& name)
{
    recordStandInCall(QStringLiteral("ToolboxFocal::loadSettings (%1)").arg(name));
    return false;
}

void ToolboxFocal::exifButtonClicked()
{
    MDIChildWin* w = mainWindow ? mainWindow->currentDocumentWindow() : nullptr;
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || !pano->metadata)
        return;
    ProjectDocument& document = *w->document();
    document.options.layout.useExif = 1;
    exifChecked = applyExifFocalLength(document.options, *pano->metadata, pano->kind == kPanoramaMultiRow);
}

bool ToolboxPostProcessing::isTonemappingAvailable(const PanoramaBase* panorama)
{
    const int32_t mode = panorama && panorama->options ? panorama->options->hdrMode : 0;
    return mode == 2 || mode == 6;
}

void ToolboxHDR::saveSettings()
{
    recordStandInCall(QStringLiteral("ToolboxHDR::saveSettings"));
}

bool ToolboxHDR::loadSettings(const QString& name)
{
    recordStandInCall(QStringLiteral("ToolboxHDR::loadSettings (%1)").arg(name));
    return false;
}

void ToolboxPostProcessing::saveSettings()
{
    recordStandInCall(QStringLiteral("ToolboxPostProcessing::saveSettings"));
}

bool ToolboxPostProcessing::loadSettings(const QString& name)
{
    recordStandInCall(QStringLiteral("ToolboxPostProcessing::loadSettings (%1)").arg(name));
    return false;
}

} // namespace vdr
