#pragma once

// The thirteen tool panels as far as the tool window and the document
// window reach them by their own types. Missing: each panel's content,
// controls and operations (the panel work); until a panel is built its
// pointer in the tool window stays null, and the members below record
// their calls in the stand-in log.

#include <QString>

#include "ui/tools/ToolboxBase.h"
#include "ui/tools/ToolboxHotspots.h"
#include "ui/tools/ToolboxRender.h"

class QWidget;

namespace vdr {
class PanoramaBase;
}

namespace vdr {

class ToolboxFocal : public ToolboxBase {
    Q_OBJECT
public:
    using ToolboxBase::ToolboxBase;
    // Named presets (folder "focalSettings").
    void saveSettings();
    bool loadSettings(const QString& name);

    // Set by the grid button: tool 2 shows the grid-alignment panel in
    // place of this one until the window hides.
    bool gridRequested = false;
    // The Exif check box, and the mark that the panel was opened from the
    // stitch commands' presets question.
    bool exifChecked = false;
    bool openedFromPresetsQuestion = false;
    // The Exif button: the current document takes the Exif focal length.
    void exifButtonClicked();
};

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

class ToolboxHDR : public ToolboxBase {
    Q_OBJECT
public:
    using ToolboxBase::ToolboxBase;
    // Named presets (folder "hdrSettings").
    void saveSettings();
    bool loadSettings(const QString& name);
};

class ToolboxPostProcessing : public ToolboxBase {
    Q_OBJECT
public:
    using ToolboxBase::ToolboxBase;
    // The accordion button that is checked: "postProcessingAccordion",
    // "curvesAccordion", "colorsAccordion" or "hdrTonemappingAccordion".
    QString checkedAccordion;
    // The document's panorama can be tone mapped (its HDR mode is one of
    // the tone-mapping modes 2 and 6).
    static bool isTonemappingAvailable(const PanoramaBase* panorama);
    // Named presets (folder "ppSettings").
    void saveSettings();
    bool loadSettings(const QString& name);
};

} // namespace vdr
