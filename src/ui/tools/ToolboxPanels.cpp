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

} // namespace vdr
