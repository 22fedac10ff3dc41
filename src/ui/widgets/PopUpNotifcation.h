#pragma once

// A small pale-yellow note with an icon and a word-wrapped text that sits
// in the bottom-right corner of its parent and follows it when the parent
// is resized. It is shown and hidden at once.

#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QWidget>

namespace vdr {

class PopUpNotifcation : public QWidget {
    Q_OBJECT
    Q_PROPERTY(float popupOpacity READ getPopupOpacity WRITE setPopupOpacity)
public:
    explicit PopUpNotifcation(QWidget* parent = nullptr);

    void setIcon(const QIcon& icon);
    float getPopupOpacity() const { return popupOpacity; }
    // Also the window opacity.
    void setPopupOpacity(float opacity);

    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel textLabel;
    QLabel iconLabel;
    QGridLayout layout;
    QPropertyAnimation opacityAnimation;
    float popupOpacity = 0;

public slots:
    // At most the parent's width less 100 (scaled) wide, at least 160.
    void setPopupText(const QString& text);
    // Raised, placed in the parent's corner and shown.
    void show();
    void hide();

private slots:
    // Has no effect: the note does not fade.
    void hideAnimation();

private:
    void place();
};

} // namespace vdr
