#include "ui/dialogs/PopupOverviewDialog.h"

#include <algorithm>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QShowEvent>
#include <QToolBar>

#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaState.h"
#include "ui/CommandScopes.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoPreviewThumb.h"
#include "ui/widgets/CLayout.h"

namespace vdr {

PopupOverviewDialog* overviewPopup = nullptr;

PopupOverviewDialog::PopupOverviewDialog(QWidget* mainWindow) : QDialog(mainWindow)
{
    setObjectName(QStringLiteral("PopupOverviewDialog"));
    resize(400, 300);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setContextMenuPolicy(Qt::NoContextMenu);
    setWindowTitle(QCoreApplication::translate("QObject", "Übersicht"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    layout_ = new CLayout(this);
    setLayout(layout_);
    setMinimumSize(10, 10);
    setFocusPolicy(Qt::ClickFocus);
}

PopupOverviewDialog::~PopupOverviewDialog()
{
    if (thumbnail)
        layout_->removeWidget(thumbnail);
    delete thumbnail;
    thumbnail = nullptr;
}

QSize PopupOverviewDialog::popupSize(int mainWidth, int width, int height, bool optimisedMultiRow)
{
    int a = std::max(int(mainWidth * 0.8), 400);
    int b = a / 2;
    int c = width, d = height;
    // An optimised multi-row panorama is shown as a 2:1 sphere; a canvas
    // that has no extent yet would divide by zero.
    if (optimisedMultiRow || c <= 0 || d <= 0) {
        c = 800;
        d = 400;
    }
    a = std::min(a, c);
    b = std::min(b, d);
    const double r = double(c) / double(d);
    if (double(a) / double(b) > r)
        return {int(b * r), b};
    return {a, int(a / r)};
}

void PopupOverviewDialog::showEvent(QShowEvent* event)
{
    activateWindow();
    if (thumbnail) {
        layout_->removeWidget(thumbnail);
        delete thumbnail;
        thumbnail = nullptr;
    }
    auto* main = qobject_cast<KorvaneQT*>(parentWidget());
    if (!main)
        main = mainWindow;
    MDIChildWin* window = main ? main->currentDocumentWindow() : nullptr;
    PanoramaBase* pano = window ? window->panorama() : nullptr;
    if (!pano || pano->images.empty())
        return;

    int32_t width = 0, height = 0;
    const bool optimised = pano->kind == kPanoramaMultiRow && window->document()->state.stage > 4;
    if (!optimised)
        pano->canvasSize(width, height);
    const QSize size = popupSize(main->width(), width, height, optimised);
    resize(size);
    // On the thumbnail tool bar's top edge, centred over the main window.
    QToolBar* bar = main->ui ? main->ui->thumbnailToolBar : nullptr;
    const int y = bar ? bar->mapToGlobal(QPoint(0, 0)).y() : main->y();
    move((main->width() - size.width()) / 2 + main->x(), y);

    thumbnail = new PanoPreviewThumb(this, 0);
    layout_->addWidget(thumbnail, CLayout::Center);
    thumbnail->show();
    {
        const OverrideCursorScope cursor;
        thumbnail->renderThumbnail();
    }
    activateWindow();
    setFocus();
    QDialog::showEvent(event);
}

void PopupOverviewDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    close();
}

bool PopupOverviewDialog::event(QEvent* event)
{
    // Another window taking the keyboard focus ends the popup; a click into
    // its own thumbnail keeps the window active.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QDialog::event(event);
}

} // namespace vdr
