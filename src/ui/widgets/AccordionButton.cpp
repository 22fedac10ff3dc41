#include "ui/widgets/AccordionButton.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "ui/widgets/Base64SvgIconEngine.h"
#include "ui/widgets/Design.h"
#include "ui/widgets/DpiScale.h"

namespace {

// Limits at or above this count as "no maximum" (the toolkit's own is
// 16777215).
constexpr int kUnlimitedHeight = 10000;
constexpr int kAnimationMs = 300;

QString svgDocument(const QString& shapes)
{
    const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"36\" height=\"24\" "
                                       "viewBox=\"0 0 36 24\" fill=\"black\">%1</svg>")
                            .arg(shapes);
    return QString::fromLatin1(svg.toUtf8().toBase64());
}

QString polygon(const char* points)
{
    return QStringLiteral("<polygon points=\"%1\"/>").arg(QLatin1String(points));
}

QString dot(const char* fill, const char* stroke)
{
    return QStringLiteral("<circle cx=\"20\" cy=\"12\" r=\"10\" fill=\"%1\" stroke=\"%2\" stroke-width=\"2.47\" "
                          "stroke-linecap=\"square\" stroke-linejoin=\"round\"/>")
        .arg(QLatin1String(fill), QLatin1String(stroke));
}

QPropertyAnimation* heightAnimation(QWidget* content, const char* property, int endValue)
{
    auto* animation = new QPropertyAnimation(content, property);
    animation->setStartValue(0);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setDuration(kAnimationMs);
    animation->setEndValue(endValue);
    return animation;
}

} // namespace

namespace vdr {

QString accordionStateDrawing(int number)
{
    switch (number) {
    case 2:
        return svgDocument(polygon("17.122,24 13,20 21,12 13,4 17.122,0 29,12"));
    case 3:
        return svgDocument(polygon("8,8.122 12,4 20,12 28,4 32,8.122 20,20"));
    case 4:
        return svgDocument(polygon("23.122,24 19,20 27,12 19,4 23.122,0 35,12") +
                           polygon("9.122,24 5,20 13,12 5,4 9.122,0 21,12"));
    case 5:
        return svgDocument(polygon("16.878,24 21,20 13,12 21,4 16.878,0 5,12") +
                           polygon("30.878,24 35,20 27,12 35,4 30.878,0 19,12"));
    case 6:
        return svgDocument(dot("#4ce000", "#39ac00"));
    case 7:
        return svgDocument(dot("#e02500", "#ac1d00"));
    case 8:
        return svgDocument(polygon("24.878,24 29,20 21,12 29,4 24.878,0 13,12"));
    default:
        return {};
    }
}

void hideToolButtonArrow(QToolButton* heading)
{
    heading->setArrowType(Qt::NoArrow);
}

} // namespace vdr

AccordionButton::AccordionButton(QWidget* parent) : QToolButton(parent), scaleReference(parent)
{
    setCheckable(true);
    resetState(false);
    headingFont = font();
    styleKey = -1;
    updateStyle();
    if (!iconsBuilt)
        buildStateIcons(vdr::isDarkPalette());
    iconsBuilt = true;

    QFont enlarged = headingFont;
    enlarged.setPointSizeF(headingFont.pointSizeF() * double(1.17f));
    enlarged.setBold(true);
    setFont(enlarged);
    const int cap = int(QFontMetrics(enlarged).capHeight());
    QPixmap blank(cap * 3 / 2, cap);
    blank.fill(Qt::transparent);
    blankIcon = QIcon(blank);
    setIconSize(blank.size());
    setIcon(blankIcon);
    setArrowType(Qt::NoArrow);
    disabledStateIcon = 4;
    setStateIcon(isCheckable() ? 0 : disabledStateIcon);
    openStateIcon = 3;
    closedStateIcon = 2;
    collapsed = false;
    open = false;
    openMaxHeight = 16777215;
    openMinHeight = 0;
    connect(this, &QToolButton::toggled, this, &AccordionButton::toggled);
    connect(&animationGroup, &QAbstractAnimation::stateChanged, this, &AccordionButton::animationStateChanged);
    installEventFilter(this);
}

void AccordionButton::buildStateIcons(bool dark)
{
    // Every colour -1: "black" in a drawing becomes the palette's text
    // colour when the icon paints.
    for (int number = 2; number <= 8; ++number)
        stateIcons[size_t(number - 2)] =
            QIcon(new vdr::Base64SvgIconEngine(vdr::accordionStateDrawing(number), true, -1, -1, -1, -1));
    iconsDark = dark;
}

void AccordionButton::setContentWidget(QWidget* widget, bool enabled, bool scaleHeights,
                                       const std::function<void(int)>& callback)
{
    content = widget;
    heightCallback = nullptr;
    if (callback)
        heightCallback = [callback](double value) { callback(int(value)); };
    setSectionEnabled(enabled);
    open = content && !collapsed;
    if (!content)
        return;
    const double scale = scaleReference && scaleHeights ? vdr::dpiScaleFactor(scaleReference) : 1.0;

    if (content->maximumHeight() < kUnlimitedHeight) {
        openMaxHeight = int(content->maximumHeight() * scale);
        maxHeightAnimation = heightAnimation(content, "maximumHeight", openMaxHeight);
        animationGroup.addAnimation(maxHeightAnimation);
    }
    openMinHeight = int(content->minimumHeight() * scale);
    minHeightAnimation = heightAnimation(content, "minimumHeight", openMinHeight);
    animationGroup.addAnimation(minHeightAnimation);
    connect(minHeightAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (heightCallback)
            heightCallback(double(value.toInt()));
    });

    opacityEffect = new QGraphicsOpacityEffect(content);
    opacityEffect->setOpacity(1.0);
    content->setGraphicsEffect(opacityEffect);
    content->setAutoFillBackground(true);
    auto* fade = new QPropertyAnimation(opacityEffect, "opacity");
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    fade->setStartValue(0.1);
    fade->setEndValue(1.0);
    fade->setDuration(kAnimationMs);
    animationGroup.addAnimation(fade);

    // The flags follow at the next show event.
    if (!isChecked()) {
        content->setMinimumHeight(0);
        if (content->maximumHeight() < kUnlimitedHeight)
            content->setMaximumHeight(0);
    }
}

void AccordionButton::expand(bool immediate)
{
    if (!collapsed || !content)
        return;
    setChecked(true);
    content->setEnabled(true);
    open = true;
    if (exclusive)
        for (AccordionButton* other : group)
            if (other && other != this && other->isChecked()) {
                other->animationGroup.stop();
                other->setChecked(false);
            }
    if (immediate) {
        if (openMaxHeight < kUnlimitedHeight)
            content->setMaximumHeight(openMaxHeight);
        content->setMinimumHeight(openMinHeight);
        if (opacityEffect)
            opacityEffect->setOpacity(1.0);
        collapsed = false;
    } else {
        runAnimation(QAbstractAnimation::Forward);
    }
}

void AccordionButton::collapse(bool immediate)
{
    if (collapsed || !content)
        return;
    open = false;
    if (!immediate) {
        runAnimation(QAbstractAnimation::Backward);
        return;
    }
    closeImmediately();
}

void AccordionButton::closeImmediately()
{
    if (openMaxHeight < kUnlimitedHeight)
        content->setMaximumHeight(0);
    content->setMinimumHeight(0);
    if (opacityEffect)
        opacityEffect->setOpacity(0.0);
    collapsed = true;
    setChecked(false);
    content->setEnabled(false);
}

void AccordionButton::toggled(bool checked)
{
    animationGroup.stop();
    if (!content) {
        open = false;
        return;
    }
    if (checked) {
        setStateIcon(openStateIcon);
        expand(false);
        return;
    }
    setStateIcon(closedStateIcon);
    if (!collapsed) {
        open = false;
        runAnimation(QAbstractAnimation::Backward);
    }
}

void AccordionButton::runAnimation(QAbstractAnimation::Direction direction)
{
    animationGroup.setDirection(direction);
    const QVariant before = minHeightAnimation ? minHeightAnimation->currentValue() : QVariant();
    animationGroup.start();
    // The animation reports only changed values: a start at the height it
    // last stood at (0 when opening again) would go unseen.
    if (minHeightAnimation && heightCallback && minHeightAnimation->currentValue() == before)
        heightCallback(double(before.toInt()));
}

void AccordionButton::animationStateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState)
{
    if (newState == oldState)
        return;
    if (newState == QAbstractAnimation::Stopped)
        collapsed = animationGroup.direction() == QAbstractAnimation::Backward;
    // Disabled while opening, enabled once open; enabled while closing,
    // disabled once closed.
    if (content)
        content->setEnabled(!collapsed);
}

void AccordionButton::setContentHeight(int minHeight, int maxHeight)
{
    if (!content)
        return;
    openMinHeight = minHeight;
    openMaxHeight = maxHeight;
    if (maxHeight < kUnlimitedHeight && maxHeightAnimation) {
        maxHeightAnimation->setEndValue(maxHeight);
        if (!collapsed)
            content->setMaximumHeight(maxHeight);
    }
    if (minHeightAnimation) {
        minHeightAnimation->setEndValue(minHeight);
        if (!collapsed)
            content->setMinimumHeight(minHeight);
    }
}

void AccordionButton::setSectionEnabled(bool enabled)
{
    if (!enabled && isEnabled() && collapsed) {
        expand(true);
        setEnabled(false);
    } else {
        setEnabled(enabled);
    }
    if (enabled) {
        setCheckable(true);
        setStateIcon(isChecked() ? openStateIcon : closedStateIcon);
        setCursor(Qt::PointingHandCursor);
    } else {
        setCheckable(false);
        setArrowType(Qt::NoArrow);
        setIcon(blankIcon);
        setCursor(Qt::ArrowCursor);
    }
}

void AccordionButton::resetState(bool plain)
{
    plainStyle = plain;
    if (isEnabled() && collapsed)
        expand(true);
    setEnabled(false);
    setCheckable(false);
    setArrowType(Qt::NoArrow);
    setIcon(blankIcon);
    setCursor(Qt::ArrowCursor);
    updateStyle();
}

void AccordionButton::setLocked(bool lock)
{
    setEnabled(!lock);
    if (content)
        content->setEnabled(!lock);
    if (lock) {
        disabledStateIcon = 0;
        if (!isCheckable())
            setIcon(blankIcon);
        setChecked(false);
        setStateIcon(disabledStateIcon);
    }
    setCheckable(!lock);
    locked = lock;
}

void AccordionButton::setStateIcon(int number)
{
    if (number == 0)
        setIcon(blankIcon);
    else if (number >= 2 && number <= 7)
        setIcon(stateIcons[size_t(number - 2)]);
}

void AccordionButton::setText(const QString& text)
{
    fullText = QLatin1Char(' ') + text;
    QToolButton::setText(fullText);
    fitText();
}

// The forms' fixed widths and heights fit a narrower font than many systems
// have: a heading cut short would hide what its section holds. Only a shown
// heading has its final width.
void AccordionButton::fitText()
{
    if (fullText.isEmpty() || !isVisible())
        return;
    const QFontMetrics metrics(font());
    const int slack = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    const int iconPart =
        toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !icon().isNull() ? iconSize().width() + 4 : 0;
    // What the style adds round the icon and the text, at any width.
    const int margins =
        QToolButton::sizeHint().width() - (iconPart + metrics.size(Qt::TextShowMnemonic, text()).width() + slack);
    const int room = width() - margins - iconPart - trailingRoom;
    const QStringList words = fullText.mid(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    QString line = fullText.left(1) + words.value(0);
    for (int k = 1; k < words.size(); ++k) {
        const QString longer = line + QLatin1Char(' ') + words[k];
        if (metrics.horizontalAdvance(longer) <= room) {
            line = longer;
        } else {
            lines << line;
            line = words[k];
        }
    }
    lines << line;
    const QString shown = lines.join(QLatin1Char('\n'));
    if (shown != text())
        QToolButton::setText(shown);
    // A fixed height grows by the added lines, and to the text's own
    // height where that is taller.
    if (minimumHeight() != maximumHeight())
        return;
    const int base = maximumHeight() - addedHeight;
    const int needed = std::max(base + int(lines.size() - 1) * metrics.lineSpacing(),
                                metrics.size(Qt::TextShowMnemonic, shown).height() + 4);
    if (needed != maximumHeight()) {
        addedHeight = needed - base;
        setFixedHeight(needed);
        // The owner sizes its windows round the sections, as when one
        // opens or closes.
        if (heightCallback)
            heightCallback(content ? double(content->minimumHeight()) : 0.0);
    }
}

void AccordionButton::setTrailingRoom(int pixels)
{
    trailingRoom = std::max(pixels, 0);
    updateGeometry();
    fitText();
}

QSize AccordionButton::sizeHint() const
{
    return QToolButton::sizeHint() + QSize(trailingRoom, 0);
}

void AccordionButton::updateStyle()
{
    const bool dark = vdr::isDarkPalette();
    const int key = (dark ? 1 : 0) + (plainStyle ? 2 : 0);
    if (key == styleKey)
        return;
    styleKey = key;
    const QString colour = dark ? QStringLiteral("#ffffff") : QStringLiteral("#000000");
    setStyleSheet(plainStyle ? QString()
                             : QStringLiteral("AccordionButton{ background:none; color:") + colour +
                                   QStringLiteral(";} AccordionButton:disabled{ color:") + colour +
                                   QStringLiteral(";}"));
    if (!iconsBuilt || dark != iconsDark) {
        buildStateIcons(dark);
        iconsBuilt = true;
    }
}

void AccordionButton::paintEvent(QPaintEvent* event)
{
    if (isEnabled() || plainStyle) {
        QToolButton::paintEvent(event);
        return;
    }
    // A disabled heading looks like an enabled one: it is a static title.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.state |= QStyle::State_Enabled;
    option.activeSubControls |= QStyle::SC_ToolButton;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

bool AccordionButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        const QEvent::Type type = event->type();
        if (!isCheckable() && content &&
            (type == QEvent::HoverEnter || type == QEvent::HoverLeave || type == QEvent::HoverMove))
            return true;
        // A disabled heading still reports presses and clicks to its owner.
        if (!isEnabled() && type == QEvent::MouseButtonPress)
            QAbstractButton::mousePressEvent(static_cast<QMouseEvent*>(event));
        else if (!isEnabled() && type == QEvent::MouseButtonRelease)
            QAbstractButton::mouseReleaseEvent(static_cast<QMouseEvent*>(event));
    }
    return QToolButton::eventFilter(watched, event);
}

void AccordionButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        updateStyle();
    QToolButton::changeEvent(event);
}

void AccordionButton::resizeEvent(QResizeEvent* event)
{
    QToolButton::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        fitText();
    if (geometryCallback)
        geometryCallback();
}

void AccordionButton::moveEvent(QMoveEvent* event)
{
    if (geometryCallback)
        geometryCallback();
    QToolButton::moveEvent(event);
}

void AccordionButton::showEvent(QShowEvent* event)
{
    QToolButton::showEvent(event);
    fitText();
    if (!content)
        return;
    if (!locked)
        setSectionEnabled(isCheckable());
    if (locked || (!isChecked() && isEnabled()) || !isVisible()) {
        collapsed = false;
        open = false;
        closeImmediately();
    } else {
        expand(true);
    }
    if (open)
        setContentHeight(openMinHeight, openMaxHeight);
}
