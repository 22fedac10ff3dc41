#include "ui/widgets/SvgIconEngine.h"

#include <QFile>

namespace vdr {

namespace {
constexpr double kDisabledOpacity = 0.7;
} // namespace

SvgIconColours iconColours(int primaryDark, int primaryLight, int secondaryDark, int secondaryLight)
{
    return {primaryDark, primaryLight == -1 ? primaryDark : primaryLight, secondaryDark,
            secondaryLight == -1 ? secondaryDark : secondaryLight};
}

SvgIconEngine::SvgIconEngine(const QString& path, bool recolour, int primaryDark, int primaryLight, int secondaryDark,
                             int secondaryLight)
    : path_(path), recolour_(recolour), colours_(iconColours(primaryDark, primaryLight, secondaryDark, secondaryLight))
{
}

SvgIconEngine::~SvgIconEngine() = default;

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    paintSvgIcon(painter, rect, mode, path_, recolour_, colours_, kDisabledOpacity, [this] {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    });
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return svgEnginePixmap(*this, size, mode, state);
}

QIconEngine* SvgIconEngine::clone() const
{
    return new SvgIconEngine(path_, recolour_, colours_.primaryDark, colours_.primaryLight, colours_.secondaryDark,
                             colours_.secondaryLight);
}

} // namespace vdr
