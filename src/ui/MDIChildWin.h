#pragma once

// One document window: a sub-window of the main window's document area over
// its project document.
// Missing: the view, its renderers and edit modes, the image manager, the
// save question on close, the zoom functions, the scroll canvas
// (document-window work).

#include <cstdint>
#include <memory>
#include <string>

#include <QMdiSubWindow>

#include "ui/ScrollBarEntry.h"

class QAbstractScrollArea;

namespace vdr {

class PanoramaBase;
class ProjectDocument;

class MDIChildWin : public QMdiSubWindow {
    Q_OBJECT
public:
    // A document of the kind (2 multi-row) named by the title; deleted on
    // close.
    MDIChildWin(QMdiArea* area, const std::wstring& title, int32_t kind);
    // The last document window to go asks the main window for a new one
    // (which it refuses while it closes or a modal window is open).
    ~MDIChildWin() override;

    ProjectDocument* document() const { return document_.get(); }
    PanoramaBase* panorama() const;

    // The lowest level asked for since the last paint wins; a repaint here.
    void invalidateView(int level);
    void updateTitle();

    // The scroll area the view is shown in (null until it exists) and the
    // extents the scroll-bar entry stores for it.
    QAbstractScrollArea* scrollCanvas = nullptr;
    ScrollExtents scrollExtents;

private:
    std::unique_ptr<ProjectDocument> document_;
};

} // namespace vdr
