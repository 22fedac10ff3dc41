#pragma once

// The thirteen tool panels as far as the tool window and the document
// window reach them by their own types. Missing: each panel's content,
// controls and operations (the panel work); until a panel is built its
// pointer in the tool window stays null, and the members below record
// their calls in the stand-in log.

#include <QString>

#include "ui/tools/ToolboxBase.h"
#include "ui/tools/ToolboxFocal.h"
#include "ui/tools/ToolboxHDR.h"
#include "ui/tools/ToolboxHotspots.h"
#include "ui/tools/ToolboxPostProcessing.h"

class QWidget;

namespace vdr {
class PanoramaBase;
}

namespace vdr {

class ToolboxGridAlign : public ToolboxBase {
    Q_OBJECT
public:
    using ToolboxBase::ToolboxBase;
};

class ToolboxBlend : public ToolboxBase {
    Q_OBJECT
public:
    using ToolboxBase::ToolboxBase;
};

class ToolboxAlign : public ToolboxBase {
    Q_OBJECT
public:
    using ToolboxBase::ToolboxBase;
};

class ToolboxAlignMr : public ToolboxBase {
    Q_OBJECT
public:
    using ToolboxBase::ToolboxBase;
};

class ToolboxExposure : public ToolboxBase {
    Q_OBJECT
public:
    explicit ToolboxExposure(ToolboxDialog* host);
    ~ToolboxExposure() override;
    // Shown with the flat renderer, hidden with the 3D one.
    QWidget* flatViewWidget = nullptr;
};

class ToolboxDetails : public ToolboxBase {
    Q_OBJECT
public:
    using ToolboxBase::ToolboxBase;
    // Direction 0 up, 1 down, 2 left, 3 right.
    void moveTile(int direction);
    void tileResetButtonClicked();
    void tileNextButtonClicked();
    void tilePrevButtonClicked();
};

class ToolboxHorizon : public ToolboxBase {
    Q_OBJECT
public:
    using ToolboxBase::ToolboxBase;
};

class ToolboxGraphics : public ToolboxBase {
    Q_OBJECT
public:
    using ToolboxBase::ToolboxBase;
};

class ToolboxRender : public ToolboxBase {
    Q_OBJECT
public:
    using ToolboxBase::ToolboxBase;
};

} // namespace vdr
