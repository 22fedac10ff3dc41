#include "ui/widgets/Design.h"

#include <QApplication>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include "ui/widgets/DpiScale.h"
#include "ui/widgets/TextFitStyle.h"
#include "ui/widgets/WinDarkModeProxyStyle.h"

namespace vdr {

bool darkDesignApplied = false;
QString savedStyleName;
QPalette savedPalette;

namespace {

// A palette counts as dark below this sum of the Window colour's channels.
constexpr int kDarkWindowSum = 384;

struct PaletteEntry {
    QPalette::ColorRole role;
    QColor all;
    QColor disabled; // invalid: the same as all
};

} // namespace

void captureSavedDesign()
{
    // Under a design's own style, the platform's style it wraps.
    const QStyle* style = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    savedStyleName = style->objectName();
    savedPalette = QApplication::palette();
}

QPalette darkPalette()
{
    const QColor white(Qt::white);
    const PaletteEntry entries[] = {
        {QPalette::Window, QColor(53, 53, 53), {}},
        {QPalette::WindowText, white, QColor(104, 104, 104)},
        {QPalette::Light, QColor(255, 255, 255), {}},
        {QPalette::Midlight, QColor(166, 166, 166), {}},
        {QPalette::Mid, QColor(127, 127, 127), {}},
        {QPalette::Dark, QColor(35, 35, 35), {}},
        {QPalette::Shadow, QColor(20, 20, 20), {}},
        {QPalette::Base, QColor(42, 42, 42), {}},
        {QPalette::AlternateBase, QColor(66, 66, 66), {}},
        // Tool tips keep their white ground; their text is dark on it, or
        // they would show as empty white boxes.
        {QPalette::ToolTipBase, white, {}},
        {QPalette::ToolTipText, QColor(Qt::black), {}},
        {QPalette::Text, white, QColor(112, 112, 112)},
        {QPalette::Button, QColor(53, 53, 53), {}},
        {QPalette::ButtonText, white, QColor(112, 112, 112)},
        {QPalette::BrightText, QColor(Qt::red), {}},
        {QPalette::Link, QColor(42, 130, 218), {}},
        {QPalette::Highlight, QColor(42, 130, 218), QColor(80, 80, 80)},
        {QPalette::HighlightedText, white, QColor(112, 112, 112)},
    };
    QPalette palette;
    for (const PaletteEntry& e : entries) {
        palette.setColor(e.role, e.all);
        if (e.disabled.isValid())
            palette.setColor(QPalette::Disabled, e.role, e.disabled);
    }
    return palette;
}

void applyDesign(const bool& darkDesignSetting, QWidget* mainWindow, const std::function<void()>& refreshWorkflowPanel)
{
    if (!darkDesignSetting) {
        darkDesignApplied = false;
        QApplication::setPalette(savedPalette);
        QApplication::setStyle(new TextFitStyle(QStyleFactory::create(savedStyleName)));
        if (refreshWorkflowPanel)
            refreshWorkflowPanel();
    } else if (!darkDesignApplied) {
        darkDesignApplied = true;
        QApplication::setPalette(darkPalette());
        QApplication::setStyle(new WinDarkModeProxyStyle(&darkDesignSetting));
        if (refreshWorkflowPanel)
            refreshWorkflowPanel();
    }
    QPixmapCache::clear();
    if (mainWindow) {
        syncToolBarFonts(mainWindow);
        showToolBarExtensions(mainWindow);
    }
}

bool isDarkPalette()
{
    const QColor window = QApplication::palette().color(QPalette::Window);
    return window.red() + window.green() + window.blue() < kDarkWindowSum;
}

} // namespace vdr
