#pragma once

// An icon drawn from a two-tone SVG resource, recoloured for the design and
// the mode at each paint (see SvgRecolour.h).

#include <QIconEngine>
#include <QString>

#include "ui/widgets/SvgRecolour.h"

namespace vdr {

class SvgIconEngine : public QIconEngine {
public:
    // Colours as 0xRRGGBB, −1 for none; a light colour of −1 takes the dark
    // design's value.
    SvgIconEngine(const QString& path, bool recolour, int primaryDark, int primaryLight = -1, int secondaryDark = -1,
                  int secondaryLight = -1);
    ~SvgIconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

    const QString& path() const { return path_; }
    const SvgIconColours& colours() const { return colours_; }

private:
    QString path_;
    bool recolour_;
    SvgIconColours colours_;
};

// Light colours of −1 become the dark ones.
SvgIconColours iconColours(int primaryDark, int primaryLight, int secondaryDark, int secondaryLight);

} // namespace vdr
