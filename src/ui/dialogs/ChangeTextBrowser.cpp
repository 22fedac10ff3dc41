#include "ui/dialogs/ChangeTextBrowser.h"

#include <QImage>
#include <QTextDocument>

namespace vdr {

ChangeTextBrowser::ChangeTextBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant ChangeTextBrowser::loadResource(int type, const QUrl&)
{
    ++refused_;
    if (type == QTextDocument::ImageResource) {
        QImage nothing(1, 1, QImage::Format_ARGB32);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    return QString(QLatin1String(""));
}

} // namespace vdr
