#include "ui/dialogs/ImageManageWidget.h"

#include <QTreeWidget>

#include "app/AppSettings.h"
#include "panorama/PanoramaBase.h"
#include "ui/MDIChildWin.h"
#include "ui/StandInCalls.h"

namespace vdr {

ImageManageWidget::ImageManageWidget(MDIChildWin* window, PanoramaBase* panorama)
    : QDockWidget(QObject::tr("Bildverwaltung")), window(window), panorama(panorama), imageTree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("ImageManageWidget"));
    imageTree->setHeaderHidden(true);
    setWidget(imageTree);
}

void ImageManageWidget::setDocumentMode(int32_t mode, int32_t flag)
{
    recordStandInCall(QStringLiteral("ImageManageWidget::setDocumentMode (%1, %2)").arg(mode).arg(flag));
    setVisible(mode == 0 || mode == 1);
}

bool ImageManageWidget::selectImages(const std::vector<int32_t>& images)
{
    QStringList texts;
    for (int32_t image : images)
        texts.append(QString::number(image));
    recordStandInCall(QStringLiteral("ImageManageWidget::selectImages (%1)").arg(texts.join(QStringLiteral(", "))));
    if (images == selected)
        return false;
    selected = images;
    return true;
}

bool ImageManageWidget::setCurrentImage(int32_t image)
{
    recordStandInCall(QStringLiteral("ImageManageWidget::setCurrentImage (%1)").arg(image));
    const bool changed = image != currentImage;
    currentImage = image;
    return changed;
}

void ImageManageWidget::updateGroups()
{
    recordStandInCall(QStringLiteral("ImageManageWidget::updateGroups"));
}

void ImageManageWidget::updateImageItem(int32_t group, int32_t position)
{
    recordStandInCall(QStringLiteral("ImageManageWidget::updateImageItem (%1, %2)").arg(group).arg(position));
}

void ImageManageWidget::refreshItems(bool flag)
{
    recordStandInCall(QStringLiteral("ImageManageWidget::refreshItems (%1)").arg(flag ? 1 : 0));
}

void ImageManageWidget::storeDockSize()
{
    recordStandInCall(QStringLiteral("ImageManageWidget::storeDockSize"));
    // A side dock's height and a top or bottom dock's width follow the
    // window, so only the other side is the user's.
    const int32_t area = appSettings.imageManager.dockArea;
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
        appSettings.imageManager.width = width();
    else
        appSettings.imageManager.height = height();
}

void ImageManageWidget::selectAll()
{
    imageTree->selectAll();
}

int32_t ImageManageWidget::currentImageRow() const
{
    return isVisible() ? currentImage : -1;
}

} // namespace vdr
