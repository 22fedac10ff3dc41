#include "ui/widgets/Base64SvgIconEngine.h"

#include <QHash>

#include "ui/widgets/SvgIconEngine.h"

namespace vdr {

namespace {
// Embedded icons fade further than the file icons when disabled.
constexpr double kDisabledOpacity = 0.4;
} // namespace

Base64SvgIconEngine::Base64SvgIconEngine(const QString& data, bool recolour, int primaryDark, int primaryLight,
                                         int secondaryDark, int secondaryLight)
    : data_(data), recolour_(recolour), colours_(iconColours(primaryDark, primaryLight, secondaryDark, secondaryLight)),
      cacheKey_(QString::number(uint32_t(qHash(data, 0))))
{
}

Base64SvgIconEngine::~Base64SvgIconEngine() = default;

void Base64SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    paintSvgIcon(painter, rect, mode, cacheKey_, recolour_, colours_, kDisabledOpacity,
                 [this] { return QByteArray::fromBase64(data_.toUtf8()); });
}

QPixmap Base64SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return svgEnginePixmap(*this, size, mode, state);
}

QIconEngine* Base64SvgIconEngine::clone() const
{
    return new Base64SvgIconEngine(data_, recolour_, colours_.primaryDark, colours_.primaryLight,
                                   colours_.secondaryDark, colours_.secondaryLight);
}

} // namespace vdr
