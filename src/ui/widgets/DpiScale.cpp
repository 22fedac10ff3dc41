#include "ui/widgets/DpiScale.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include "ui/widgets/QLabelButton.h"

namespace vdr {

namespace {

constexpr double kInverse96 = 1.0 / 96.0;
// The toolkit's maximum for an unlimited size is 16777215; every real limit
// is far below this.
constexpr int kUnlimitedFrom = 100000;

int scaled(int value, double factor)
{
    return int(value * factor);
}

QSize scaled(const QSize& size, double factor)
{
    return QSize(scaled(size.width(), factor), scaled(size.height(), factor));
}

void scaleOwnSizes(QWidget* widget, double f, bool withPosition)
{
    const int w = widget->width();
    const int h = widget->height();
    if (widget->minimumWidth() != 0)
        widget->setMinimumWidth(scaled(widget->minimumWidth(), f));
    if (widget->minimumHeight() != 0)
        widget->setMinimumHeight(scaled(widget->minimumHeight(), f));
    if (widget->maximumWidth() < kUnlimitedFrom)
        widget->setMaximumWidth(scaled(widget->maximumWidth(), f));
    if (widget->maximumHeight() < kUnlimitedFrom)
        widget->setMaximumHeight(scaled(widget->maximumHeight(), f));
    // A window nobody has placed yet keeps it that way: its position is no
    // place to scale, and giving it one would stop it from opening centred
    // over its parent.
    const bool placed = !widget->isWindow() || widget->testAttribute(Qt::WA_Moved);
    if (withPosition && placed)
        widget->setGeometry(scaled(widget->x(), f), scaled(widget->y(), f), scaled(w, f), scaled(h, f));
    else
        widget->resize(scaled(w, f), scaled(h, f));

    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setIconSize(scaled(button->iconSize(), f));
    if (auto* bar = qobject_cast<QToolBar*>(widget)) {
        bar->setIconSize(scaled(bar->iconSize(), f));
        for (QAction* action : bar->actions())
            scaleActionIcon(action, f);
    }
    if (auto* menu = qobject_cast<QMenu*>(widget))
        for (QAction* action : menu->actions())
            scaleActionIcon(action, f);
    if (auto* labelButton = qobject_cast<QLabelButton*>(widget))
        labelButton->applyDpiScale(f);
    if (auto* tabs = qobject_cast<QTabWidget*>(widget))
        tabs->setIconSize(scaled(tabs->iconSize(), f));
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setIconSize(scaled(combo->iconSize(), f));
    if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        table->setIconSize(scaled(table->iconSize(), f));
        QHeaderView* header = table->horizontalHeader();
        header->setDefaultSectionSize(scaled(header->defaultSectionSize(), f));
        header->setMinimumSectionSize(scaled(header->minimumSectionSize(), f));
    }
    if (auto* view = qobject_cast<QTableView*>(widget)) {
        QHeaderView* header = view->verticalHeader();
        header->setDefaultSectionSize(scaled(header->defaultSectionSize(), f));
    }
}

QList<QSize> normalOffSizes(const QIcon& icon)
{
    return icon.availableSizes(QIcon::Normal, QIcon::Off);
}

} // namespace

double dpiScaleFactor(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->internalWinId())
            continue;
        if (const QWindow* window = w->windowHandle())
            if (const QScreen* screen = window->screen())
                return screen->logicalDotsPerInch() * kInverse96;
        break;
    }
    return widget->logicalDpiX() * kInverse96;
}

void scaleWidgetForDpi(QWidget* widget, bool withPosition)
{
    const double f = dpiScaleFactor(widget);
    if (f != 1.0)
        scaleOwnSizes(widget, f, withPosition);
    for (QObject* child : widget->children())
        if (child->isWidgetType())
            scaleWidgetForDpi(static_cast<QWidget*>(child), true);
}

void fitWidthToSizeHint(QWidget* widget)
{
    widget->ensurePolished();
    const int needed = widget->sizeHint().width();
    if (widget->maximumWidth() < needed)
        widget->setMaximumWidth(needed);
    if (widget->minimumWidth() < needed)
        widget->setMinimumWidth(needed);
}

void fitSpinBoxWidths(QWidget* root)
{
    if (auto* own = qobject_cast<QAbstractSpinBox*>(root))
        fitWidthToSizeHint(own);
    for (QAbstractSpinBox* box : root->findChildren<QAbstractSpinBox*>())
        fitWidthToSizeHint(box);
}

void scaleActionIcon(QAction* action, double factor)
{
    QIcon icon = action->icon();
    if (icon.isNull())
        return;
    const QList<QSize> sizes = normalOffSizes(icon);
    if (sizes.size() == 1) {
        const QSize s = sizes.front();
        const QPixmap pixmap = icon.pixmap(s).scaled(scaled(s, factor), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
        action->setIcon(icon);
        return;
    }
    const QSize small(16, 16);
    const QSize large(32, 32);
    if (sizes.size() != 2 || !((sizes[0] == small && sizes[1] == large) || (sizes[0] == large && sizes[1] == small)))
        return;
    const QSize s0 = sizes[0];
    QIcon result(icon.pixmap(s0).scaled(QSize(int(s0.width() * factor * 0.5), int(s0.height() * factor * 0.5)),
                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    result.addPixmap(icon.pixmap(sizes[0]));
    result.addPixmap(icon.pixmap(sizes[1]));
    action->setIcon(result);
}

QString highResolutionVariant(const QString& path)
{
    QString variant = path;
    const int dot = variant.lastIndexOf(QLatin1Char('.'));
    variant.insert(dot < 0 ? variant.size() : dot, QStringLiteral("@2x"));
    return variant;
}

void setButtonIconFile(QAbstractButton* button, const QString& path, double factor, const QSize& size)
{
    QIcon icon;
    icon.addFile(path, size);
    const QList<QSize> sizes = icon.availableSizes();
    if (!sizes.isEmpty())
        button->setIconSize(sizes.front());
    if (factor > 1.0) {
        const QString variant = highResolutionVariant(path);
        if (QFile::exists(variant))
            icon.addFile(variant, size);
    }
    button->setIcon(icon);
}

void invertButtonIcon(QAbstractButton* button)
{
    const QIcon icon = button->icon();
    QIcon inverted;
    for (const QSize& size : normalOffSizes(icon)) {
        QImage image = icon.pixmap(size).toImage();
        image.invertPixels(QImage::InvertRgb);
        inverted.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
    }
    button->setIcon(inverted);
}

void syncToolBarFonts(QObject* root)
{
    if (auto* bar = qobject_cast<QToolBar*>(root)) {
        const QString family = bar->font().family();
        const double points = bar->font().pointSizeF();
        const auto differs = [&](const QFont& font) {
            return font.family() != family || font.pointSizeF() != points;
        };
        const auto adapted = [&](QFont font) {
            font.setFamily(family);
            font.setPointSizeF(points);
            return font;
        };
        for (QObject* child : bar->children())
            if (auto* label = qobject_cast<QLabel*>(child); label && differs(label->font()))
                label->setFont(adapted(label->font()));
        for (QAction* action : bar->actions())
            if (differs(action->font()))
                action->setFont(adapted(action->font()));
    }
    for (QObject* child : root->children())
        if (child->isWidgetType())
            syncToolBarFonts(child);
}

namespace {

// The extension button's record of its bar's size limit while folded.
constexpr const char* kFoldedLimit = "korvaneFoldedLimit";

// Two arrows pointing right, in the colour given, 8 x 10 logical pixels
// (the style's extension button is 12 wide): the bars that get them all run
// across.
QIcon extensionIcon(const QColor& colour, double factor)
{
    const int across = std::max(1, int(8 * factor)), along = std::max(1, int(10 * factor));
    QPixmap pixmap(across, along);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, std::max(1.0, 1.25 * factor), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double inset = 1.5 * factor, height = along - 2 * inset, depth = height / 2;
    for (const double x : {inset, inset + across / 2.0 - 0.5 * factor}) {
        const QPointF arrow[] = {{x, inset}, {x + depth / 2, inset + depth}, {x, inset + height}};
        painter.drawPolyline(arrow, 3);
    }
    return QIcon(pixmap);
}

} // namespace

void showToolBarExtensions(QObject* root)
{
    if (auto* bar = qobject_cast<QToolBar*>(root)) {
        if (auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"),
                                                           Qt::FindDirectChildrenOnly)) {
            // A widget's own sheet wins over its parents', whatever their
            // rules' specificity.
            extension->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; }"));
            extension->setIcon(extensionIcon(bar->palette().color(QPalette::ButtonText), dpiScaleFactor(bar)));
            // Unfolded, the bar shows its further rows below the first: a
            // height limit would cut them off. The limit it has then (scaled
            // for the screen by now) holds again once it folds.
            if (!extension->property(kFoldedLimit).isValid()) {
                extension->setProperty(kFoldedLimit, bar->maximumSize());
                QObject::connect(extension, &QToolButton::toggled, bar, [bar, extension](bool open) {
                    if (open)
                        extension->setProperty(kFoldedLimit, bar->maximumSize());
                    bar->setMaximumSize(open ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)
                                             : extension->property(kFoldedLimit).toSize());
                });
            }
        }
    }
    for (QObject* child : root->children())
        if (child->isWidgetType())
            showToolBarExtensions(child);
}

} // namespace vdr
