#pragma once

// The thirteen tool panels, for the tool window and the document window,
// which reach them by their own types.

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
