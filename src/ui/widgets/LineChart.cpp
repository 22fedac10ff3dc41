#include "ui/widgets/LineChart.h"

#include <QPainter>

namespace vdr {

LineChart::LineChart(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LineChart::showEvent(QShowEvent*) {}

QPointF LineChart::pixelOf(const std::pair<double, double>& point) const
{
    const double x = xRange != 0 ? (point.first - xMin) / xRange : 0;
    const double y = yRange != 0 ? (point.second - yMin) / yRange : 0;
    return QPointF(plotLeft + x * (plotWidth - plotLeft), plotTop + (1 - y) * (plotHeight - plotTop));
}

void LineChart::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    if (buffer.size() != size()) {
        buffer = QImage(size(), QImage::Format_RGB32);
        plotWidth = w - 2;
        plotHeight = h - 2;
        paths.assign(series.size(), QPainterPath());
        for (size_t s = 0; s < series.size(); ++s)
            for (size_t i = 0; i < series[s].size(); ++i) {
                const QPointF p = pixelOf(series[s][i]);
                if (i == 0)
                    paths[s].moveTo(p);
                else
                    paths[s].lineTo(p);
            }
    }
    if (buffer.isNull())
        return;
    {
        QPainter painter(&buffer);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(backgroundColor));
        painter.drawRect(buffer.rect());
        painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        const int e = int(plotWidth - plotLeft + 1);
        const int f = int(plotHeight - plotTop + 1);
        for (int i = 1; i <= 3; ++i) {
            const int g = int(i * 0.25 * (plotHeight - plotTop));
            const int x = int(i * 0.25 * (plotWidth - plotLeft));
            painter.drawLine(1, g, e, g);
            painter.drawLine(x, 1, x, f);
        }
        for (size_t s = 0; s < paths.size(); ++s) {
            painter.setPen(QColor(s == 0 ? seriesColor : qRgb(0, 0, 160)));
            painter.drawPath(paths[s]);
        }
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, h - 1, 0, 0);
        painter.drawLine(0, 0, w - 1, 0);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(w - 1, 0, w - 1, h - 1);
        painter.drawLine(w - 1, h - 1, 0, h - 1);
        if (markerMode == 1 || markerMode == 2) {
            painter.setPen(QColor(seriesColor));
            for (const auto& marker : markers)
                painter.drawRect(QRectF(pixelOf(marker) - QPointF(2, 2), QSizeF(4, 4)));
        }
    }
    QPainter painter(this);
    painter.drawImage(rect(), buffer);
}

} // namespace vdr
