#pragma once

// A label used as a button: a text and up to three state pixmaps (normal,
// hover, pressed). Pressing and releasing inside it emits clicked.

#include <QLabel>
#include <QPixmap>

namespace vdr {

class QLabelButton : public QLabel {
    Q_OBJECT
public:
    explicit QLabelButton(QWidget* parent = nullptr);

    // The pixmaps of the three states, as designed for 96 dpi; the first is
    // shown, and the label's text becomes their caption. Null pixmaps leave
    // the button a text label.
    void setStatePixmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed);
    const QPixmap& statePixmap(int state) const { return pixmaps_[state]; }
    bool hasPixmaps() const { return !pixmaps_[0].isNull(); }

    // Bold text of pixel size trunc(13 × factor); with pixmaps, each scaled
    // smoothly to the factor by its width with the text drawn into it (the
    // pressed one offset by 2 × factor right and down), the first shown.
    void applyDpiScale(double factor);

signals:
    void clicked();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showState(int state);

    QPixmap pixmaps_[3];
    QString caption_;
};

} // namespace vdr
