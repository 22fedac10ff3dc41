#pragma once

// The developer console's chart: a framed plot area with a dashed grid and,
// when given data, one path per series.

#include <utility>
#include <vector>

#include <QImage>
#include <QPainterPath>
#include <QWidget>

namespace vdr {

class LineChart : public QWidget {
    Q_OBJECT
public:
    explicit LineChart(QWidget* parent = nullptr);

    // Point markers in modes 1 and 2.
    int markerMode = 2;
    std::vector<std::vector<std::pair<double, double>>> series;
    std::vector<std::pair<double, double>> markers;
    // Chart coordinates of the plot area's origin, and its extent.
    double xMin = 0;
    double yMin = 0;
    double xRange = 1;
    double yRange = 1;
    // The plot area in pixels; the size follows the widget's.
    double plotLeft = 1;
    double plotTop = 1;
    double plotWidth = 0;
    double plotHeight = 0;
    QRgb seriesColor = qRgb(0, 0, 0);
    QRgb backgroundColor = qRgb(221, 221, 221);
    QImage buffer;
    std::vector<QPainterPath> paths;

signals:
    // Nothing emits it.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointF pixelOf(const std::pair<double, double>& point) const;
};

} // namespace vdr
