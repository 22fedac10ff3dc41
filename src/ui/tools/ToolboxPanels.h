#pragma once

// The thirteen tool panels as far as the tool window and the document
// window reach them by their own types. Missing: each panel's content,
// controls and operations (the panel work); until a panel is built its
// pointer in the tool window stays null, and the members below record
// their calls in the stand-in log.

#include <QString>

#include "ui/tools/ToolboxAlign.h"
#include "ui/tools/ToolboxAlignMr.h"
#include "ui/tools/ToolboxBase.h"
#include "ui/tools/ToolboxBlend.h"
#include "ui/tools/ToolboxDetails.h"
#include "ui/tools/ToolboxExposure.h"
#include "ui/tools/ToolboxFocal.h"
#include "ui/tools/ToolboxGraphics.h"
#include "ui/tools/ToolboxGridAlign.h"
#include "ui/tools/ToolboxHDR.h"
#include "ui/tools/ToolboxHorizon.h"
#include "ui/tools/ToolboxHotspots.h"
#include "ui/tools/ToolboxPostProcessing.h"
#include "ui/tools/ToolboxRender.h"

class QWidget;

namespace vdr {
class PanoramaBase;
}

namespace vdr {

} // namespace vdr
