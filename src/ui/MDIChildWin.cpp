#include "ui/MDIChildWin.h"

#include <QMdiArea>

#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "ui/KorvaneQT.h"

namespace vdr {

MDIChildWin::MDIChildWin(QMdiArea* area, const std::wstring& title, int32_t kind)
    : document_(std::make_unique<ProjectDocument>(title, 0, kind, ProjectDocument::PreviewCallback()))
{
    setAttribute(Qt::WA_DeleteOnClose);
    area->addSubWindow(this);
    updateTitle();
}

MDIChildWin::~MDIChildWin()
{
    // The panorama goes before a new document can start.
    document_.reset();
    if (!mainWindow || !mdiArea())
        return;
    for (QMdiSubWindow* other : mdiArea()->subWindowList())
        if (other != this && qobject_cast<MDIChildWin*>(other))
            return;
    mainWindow->onNewProject();
}

PanoramaBase* MDIChildWin::panorama() const
{
    return document_ ? document_->panorama.get() : nullptr;
}

void MDIChildWin::invalidateView(int)
{
    update();
}

void MDIChildWin::updateTitle()
{
    if (const PanoramaBase* pano = panorama())
        setWindowTitle(QString::fromStdWString(pano->name));
}

} // namespace vdr
