#pragma once

// An icon drawn from a two-tone SVG held as base64 text in the program,
// recoloured like the file icons (see SvgRecolour.h).

#include <QIconEngine>
#include <QString>

#include "ui/widgets/SvgRecolour.h"

namespace vdr {

class Base64SvgIconEngine : public QIconEngine {
public:
    Base64SvgIconEngine(const QString& data, bool recolour, int primaryDark, int primaryLight = -1,
                        int secondaryDark = -1, int secondaryLight = -1);
    ~Base64SvgIconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

    // The decimal qHash of the data (seed 0): the source part of the key.
    const QString& cacheKey() const { return cacheKey_; }

private:
    QString data_;
    bool recolour_;
    SvgIconColours colours_;
    QString cacheKey_;
};

} // namespace vdr
