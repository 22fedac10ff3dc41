#pragma once

// The heading of a collapsible section: a checkable tool button with a
// chevron that animates its content widget's height and opacity open and
// closed. Sections of an exclusive group close each other; a section can
// also be a static, always open heading, or be locked shut.
//
// The class lives outside the program's namespace because its style sheet
// selects it by its plain class name ("AccordionButton{...}"), and the
// toolkit matches a type selector against the full meta-object name.

#include <array>
#include <functional>
#include <vector>

#include <QFont>
#include <QIcon>
#include <QParallelAnimationGroup>
#include <QToolButton>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

class AccordionButton : public QToolButton {
    Q_OBJECT
public:
    explicit AccordionButton(QWidget* parent = nullptr);

    // Binds the content and builds its animations; with scaleHeights the
    // open heights are scaled by the DPI factor of the constructor's parent.
    // The callback sees the animated minimum height at every step.
    void setContentWidget(QWidget* content, bool enabled, bool scaleHeights,
                          const std::function<void(int)>& callback = {});
    void expand(bool immediate);
    void collapse(bool immediate);
    void setContentHeight(int minHeight, int maxHeight);
    // Enabled: a checkable chevron heading; disabled: an open heading
    // without icon.
    void setSectionEnabled(bool enabled);
    // A static heading, kept open; plain keeps the application's style.
    void resetState(bool plain);
    void setLocked(bool locked);
    // 0 blank, 1 no change, 2 right, 3 down, 4 double right, 5 double
    // left, 6 green dot, 7 red dot; other numbers change nothing.
    void setStateIcon(int number);
    // Shows the text after one space; a text wider than the heading goes
    // on as many lines as it needs, broken between words, and the heading
    // grows by the lines it adds.
    void setText(const QString& text);
    void updateStyle();
    // Keeps the heading's right end free of its text for a control its
    // owner lays over it there: the text breaks before that room, and the
    // heading asks its layout for the room beside its text.
    void setTrailingRoom(int pixels);
    QSize sizeHint() const override;

    // Called after every resize and before every move of the heading.
    std::function<void()> geometryCallback;
    // Bit 0 dark palette, bit 1 plain style; -1 before the first.
    int styleKey = -1;
    int openMaxHeight = 16777215;
    int openMinHeight = 0;
    std::function<void(double)> heightCallback;
    bool collapsed = false;
    bool open = false;
    bool locked = false;
    bool exclusive = true;
    // The other sections of the exclusive group, filled by the owner.
    std::vector<AccordionButton*> group;
    bool plainStyle = false;
    QIcon blankIcon;
    QPropertyAnimation* maxHeightAnimation = nullptr;
    QPropertyAnimation* minHeightAnimation = nullptr;
    QGraphicsOpacityEffect* opacityEffect = nullptr;
    QWidget* scaleReference = nullptr;
    QWidget* content = nullptr;
    QParallelAnimationGroup animationGroup;
    int disabledStateIcon = 4;
    int openStateIcon = 3;
    int closedStateIcon = 2;
    // Right, down, double right, double left, green dot, red dot, left.
    std::array<QIcon, 7> stateIcons;
    QFont headingFont;
    // The text as set, on one line, and what its further lines add to the
    // heading's fixed height.
    QString fullText;
    int addedHeight = 0;
    int trailingRoom = 0;
    bool iconsDark = false;
    bool iconsBuilt = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void toggled(bool checked);
    void animationStateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState);
    void buildStateIcons(bool dark);
    void fitText();
    void closeImmediately();
    void runAnimation(QAbstractAnimation::Direction direction);
};

namespace vdr {

using ::AccordionButton;

// The base64 text of the state drawing of a number (2 to 7), or of the
// unused left chevron for 8; empty for any other number.
QString accordionStateDrawing(int number);

// Forms show their headings without the tool button's arrow.
void hideToolButtonArrow(QToolButton* heading);

} // namespace vdr
