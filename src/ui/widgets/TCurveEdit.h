#pragma once

// The tone-curve editor: a square plot in which the user drags, adds and
// removes the control points of a smooth curve from input brightness (left
// to right) to output brightness (bottom to top).

#include <QImage>
#include <QWidget>

namespace vdr {

struct ToneCurveData;

class TCurveEdit : public QWidget {
    Q_OBJECT
public:
    explicit TCurveEdit(QWidget* parent = nullptr);

    // Stores the sampling mode; with a curve attached, resamples its table
    // and repaints.
    void setCurveType(int type);

    // The widget pixel as a curve point (x, y), unclamped.
    QPointF curvePosition(const QPointF& pixel) const;

    int curveType = 1;
    QRgb channelColors[4] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    // 0 all channels, 1 red, 2 green, 3 blue.
    int channel = 0;
    QImage buffer;
    // Not owned.
    ToneCurveData* curve = nullptr;
    // Where a point dragged past a neighbour was taken out; -1 none.
    int reinsertIndex = -1;
    int selected = -1;
    double handleScale = 1.0;

signals:
    // After every left press on an attached curve and every move with the
    // left button held, whether or not the curve changed.
    void changed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void hitTest(float x, float y);
    bool anyPointNear(float x, float y) const;
    void checkMovedPoint(int index);
    void resample();
    void drawCurve();
};

// The frame colour of the curve editor and the gradient bar: dark on a
// light application palette (Base), light on a dark one.
QRgb curveFrameColour();

} // namespace vdr
