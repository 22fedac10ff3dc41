#pragma once

// The view tools of a document window, and the events the tools post to
// the window.

#include "view/tools/AlignMouseHandler.h"
#include "view/tools/BaseMouseHandler.h"
#include "view/tools/BlendMouseHandler.h"
#include "view/tools/BrightMouseHandler.h"
#include "view/tools/CropMouseHandler.h"
#include "view/tools/DetailsMouseHandler.h"
#include "view/tools/GraphicsMouseHandler.h"
#include "view/tools/HorizonMouseHandler.h"
#include "view/tools/HotspotsMouseHandler.h"
#include "view/tools/ImgSelectMouseHandler.h"
#include "view/tools/Mouse3DHandler.h"
#include "view/tools/ScrollMouseHandler.h"
#include "view/tools/ViewToolFactory.h"
