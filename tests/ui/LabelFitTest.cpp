// Texts that fit: every label, check box, radio button, push button, tool
// button, combo box, spin box and status message of the program's main
// window (with a document open), its dialogs, panels, tool panels and
// message boxes shows its whole text, at 96 and at 144 dpi, in German (the
// source texts), English and French, with the translation files the build
// puts beside the program. Every page of a tab widget is looked at, every
// folding section unfolded (and its controls shown), every item of a combo
// box and both ends of a spin box's range, as the user may choose them. On
// an X server, in the hinted fonts a user's screen draws, the same, and
// every group box title. In English and French no text shows as its German
// source where the translation file gives it other words.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSizeGrip>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>

#include "app/AppSettings.h"
#include "app/Language.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/DocumentModeController.h"
#include "io/HotspotEntry.h"
#include "io/ImagePluginHost.h"
#include "io/RawImportSettings.h"
#include "io/ProjectDocument.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "support/DocumentFixtures.h"
#include "support/InstalledPluginHost.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/ProgramLanguage.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/BatchRenderDialog.h"
#include "ui/dialogs/CamEditDialog.h"
#include "ui/dialogs/CropDialog.h"
#include "ui/dialogs/DConsoleDialog.h"
#include "ui/dialogs/HdrModeDialog.h"
#include "ui/dialogs/LensDatabaseDialog.h"
#include "ui/dialogs/LensParametersDialog.h"
#include "ui/dialogs/LicensesDialog.h"
#include "ui/dialogs/LocationDialog.h"
#include "ui/dialogs/MaskDialog.h"
#include "ui/dialogs/PanoImportDialog.h"
#include "ui/dialogs/PanoInfoDialog.h"
#include "ui/dialogs/PicInfoDialog.h"
#include "ui/dialogs/PrefsDialog.h"
#include "ui/dialogs/ProjectTypeDialog.h"
#include "ui/dialogs/RawSettingsDialog.h"
#include "ui/dialogs/RotateDialog.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/dialogs/SavePostProcessingDialog.h"
#include "ui/dialogs/SizeDialog.h"
#include "ui/dialogs/ToolSettingsDialog.h"
#include "ui/dialogs/UpdateCheckDialog.h"
#include "ui/export/WebExport.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/imagemanager/ImageManageWidget.h"
#include "ui/poster/PrintPosterDialog.h"
#include "ui/tools/HsConfigWidget.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/DeltaDoubleSpinBox.h"
#include "ui/widgets/DpiScale.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::finishFolding;
using korvane::test::guiMainWindow;
using korvane::test::whenModal;
using vdr::MDIChildWin;

// One text the window cuts: where, what, and the widths it needs and gets.
struct CutText {
    QString widget;
    QString text;
    int needed = 0;
    int shown = 0;
};

QString plain(QString text)
{
    // A mnemonic's ampersand takes no room; a doubled one shows as one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString nameOf(const QWidget* w)
{
    const QString own = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                  : w->objectName();
    const QWidget* top = w->window();
    return (top && top != w ? top->objectName() + QLatin1Char('/') : QString()) + own;
}

// The width a rich text takes on one line in the label's font, as the
// label lays it out (no document margin).
int richTextWidth(const QLabel& label)
{
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    document.setHtml(label.text());
    return int(std::ceil(document.idealWidth()));
}

// The part of a widget's text room the user sees: what its parents (a
// panel narrower than its contents) leave. In a window the screen holds
// below its own minimum size (the small screen of the offscreen platform
// at 144 dpi) every layout is squeezed as no user's screen squeezes it:
// there only the widget's own room counts. Inside a scroll area the user
// scrolls to what its viewport does not show, so the clip ends there.
QRect seen(const QWidget* w, const QRect& room)
{
    const QWidget* top = w->window();
    if (top->width() < top->minimumWidth() || top->height() < top->minimumHeight())
        return room;
    QRect clip = room;
    for (const QWidget* a = w->parentWidget(); a; a = a->isWindow() ? nullptr : a->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(a->parentWidget());
        if (area && area->viewport() == a)
            break;
        clip &= QRect(w->mapFrom(a, QPoint(0, 0)), a->size());
    }
    return clip;
}

// The room a line edit keeps free on either side of its text.
constexpr int kLineEditMargin = 2;

// A number as the spin box writes it, with its prefix and suffix, or its
// special text at its minimum.
QString spinBoxText(const QAbstractSpinBox& spin, double value, double minimum, const QString& number)
{
    if (value == minimum && !spin.specialValueText().isEmpty())
        return spin.specialValueText();
    const auto* own = qobject_cast<const QSpinBox*>(&spin);
    const auto* real = qobject_cast<const QDoubleSpinBox*>(&spin);
    const QString prefix = own ? own->prefix() : real ? real->prefix() : QString();
    const QString suffix = own ? own->suffix() : real ? real->suffix() : QString();
    return prefix + number + suffix;
}

// The texts a spin box may show: its current one, and those of its minimum
// and maximum (for a number box), each cut to the 18 characters the box's
// own size hint reckons with.
QStringList spinBoxTexts(const QAbstractSpinBox& spin)
{
    constexpr int kCountedCharacters = 18;
    QStringList texts{spin.text()};
    const QLocale locale = spin.locale();
    const auto number = [&spin, &locale](QString text, double value) {
        if (!spin.isGroupSeparatorShown() && std::abs(value) >= 1000.0)
            text.remove(locale.groupSeparator());
        text.truncate(kCountedCharacters);
        return text;
    };
    if (const auto* delta = dynamic_cast<const vdr::DeltaDoubleSpinBox*>(&spin)) {
        for (const double value : {delta->minimum(), delta->maximum()})
            texts << spinBoxText(spin, value, delta->minimum(), number(delta->textFromValue(value), value));
    } else if (const auto* real = qobject_cast<const QDoubleSpinBox*>(&spin)) {
        for (const double value : {real->minimum(), real->maximum()})
            texts << spinBoxText(spin, value, real->minimum(),
                                 number(locale.toString(value, 'f', real->decimals()), value));
    } else if (const auto* whole = qobject_cast<const QSpinBox*>(&spin); whole && whole->displayIntegerBase() == 10) {
        for (const int value : {whole->minimum(), whole->maximum()})
            texts << spinBoxText(spin, value, whole->minimum(), number(locale.toString(value), value));
    }
    return texts;
}

// A tool button's text against the room its style leaves it. The button's
// size hint is the style's own width round the icon and text (and the menu
// arrow of a split button) as the button counts them; what it adds to them
// (frame, padding, a style sheet's borders) the button keeps at any width.
// The text's room is the rest less the icon beside it. A button without an
// icon shows its text alone.
std::vector<CutText> toolButtonCuts(const QToolButton& tool)
{
    std::vector<CutText> cut;
    Qt::ToolButtonStyle style = tool.toolButtonStyle();
    if (style == Qt::ToolButtonFollowStyle)
        style = Qt::ToolButtonStyle(tool.style()->styleHint(QStyle::SH_ToolButtonStyle, nullptr, &tool));
    const QString text = plain(tool.text());
    if (text.isEmpty() || style == Qt::ToolButtonIconOnly)
        return cut;
    if (tool.icon().isNull() && tool.arrowType() == Qt::NoArrow)
        style = Qt::ToolButtonTextOnly;
    const QFontMetrics metrics = tool.fontMetrics();
    const QSize textSize = metrics.size(Qt::TextShowMnemonic, tool.text());
    const int slack = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    // The contents as the size hint counts them, and the icon's share of
    // the width.
    const QSize icon = tool.iconSize();
    int contents = textSize.width() + slack;
    int iconPart = 0;
    if (style == Qt::ToolButtonTextUnderIcon) {
        contents = std::max(icon.width(), contents);
    } else if (style == Qt::ToolButtonTextBesideIcon) {
        contents += icon.width() + 4;
        iconPart = icon.width() + 4;
    }
    const QRect shown = seen(&tool, tool.rect());
    const int roomWidth = shown.width() - (tool.sizeHint().width() - contents) - iconPart;
    // Upright, the style draws the text over the padding, and under an icon
    // below the icon's own picture (often smaller than the icon size): only
    // the button's height bounds it.
    const int roomHeight = shown.height();
    if (textSize.width() > roomWidth)
        cut.push_back({nameOf(&tool), text, textSize.width(), roomWidth});
    // A pixel or two of a line's descent is no cut text.
    else if (textSize.height() > roomHeight + 2)
        cut.push_back({nameOf(&tool), text, textSize.height(), roomHeight});
    return cut;
}

// A group box's title against the room it is drawn in: the style's title
// rectangle, which clips a title laid out wider than itself, and what the
// box and its parents show. Where the ink ends, not the advance: the last
// glyph leaves part of its advance blank, and a style and a painter that
// round the advance apart by a pixel cut nothing a user sees. Measured on X
// only, where titles are drawn in a user's hinted font: the offscreen
// platform draws in a stand-in font of its own, no user's, which runs a
// German title a pixel past a panel of fixed width.
std::vector<CutText> groupTitleCuts(const QGroupBox& group)
{
    std::vector<CutText> cut;
    const QString title = plain(group.title());
    QString inked = title;
    while (!inked.isEmpty() && inked.back().isSpace())
        inked.chop(1);
    if (inked.isEmpty())
        return cut;
    // The option as the box makes it for its style.
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.lineWidth = 1;
    option.textAlignment = group.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group.isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (group.isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
    const QFontMetrics metrics = group.fontMetrics();
    int right = seen(&group, group.rect()).right();
    if (metrics.horizontalAdvance(title) > label.width())
        right = std::min(right, label.right());
    const int ink = metrics.horizontalAdvance(inked) - metrics.rightBearing(inked.back());
    if (label.left() + ink > right + 1)
        cut.push_back({nameOf(&group), title, ink, right + 1 - label.left()});
    return cut;
}

// The texts under `root` (shown, laid out) that do not fit their widgets.
std::vector<CutText> cutTexts(QWidget* root)
{
    std::vector<CutText> cut;
    const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // What the user cannot see (a folded section) shows no text.
        if (!w->isVisible() || w->width() <= 0 || w->visibleRegion().isEmpty())
            continue;
        // The widget's own metrics, as it paints its text.
        const QFontMetrics metrics = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (text.isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->movie())
                continue;
            const QString shown = rich ? QTextDocumentFragment::fromHtml(text).toPlainText()
                                       : label->buddy() ? plain(text) : text;
            const QRect room = seen(label, label->contentsRect().adjusted(label->margin(), label->margin(),
                                                                          -label->margin(), -label->margin()));
            if (label->wordWrap()) {
                // A pixel or two of a line's descent is no cut text.
                const int needed = label->heightForWidth(label->width());
                const int shownHeight = seen(label, label->rect()).height();
                if (needed > shownHeight + 2)
                    cut.push_back({nameOf(label), shown, needed, shownHeight});
            } else {
                const int needed = rich ? richTextWidth(*label) : widestLine(metrics, shown);
                if (needed > room.width())
                    cut.push_back({nameOf(label), shown, needed, room.width()});
            }
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* button = static_cast<QAbstractButton*>(w);
            if (button->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            const QStyle::SubElement element = qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents
                                                                              : QStyle::SE_RadioButtonContents;
            const QRect room = seen(button, button->style()->subElementRect(element, &option, button));
            int needed = widestLine(metrics, plain(button->text()));
            if (!button->icon().isNull())
                needed += button->iconSize().width() + 4;
            const int lines = int(button->text().count(QLatin1Char('\n'))) + 1;
            if (needed > room.width())
                cut.push_back({nameOf(button), plain(button->text()), needed, room.width()});
            else if (lines > 1 && lines * metrics.height() > seen(button, button->rect()).height())
                cut.push_back({nameOf(button), plain(button->text()), lines * metrics.height(),
                               seen(button, button->rect()).height()});
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (push->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(push);
            option.text = push->text();
            option.icon = push->icon();
            option.iconSize = push->iconSize();
            option.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
            const QRect room = seen(push, push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push));
            int needed = widestLine(metrics, plain(push->text()));
            if (!push->icon().isNull())
                needed += push->iconSize().width() + 4;
            // A button with a menu draws its arrow inside the same room.
            if (push->menu()) {
                option.features |= QStyleOptionButton::HasMenu;
                needed += push->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, push);
            }
            const int lines = int(push->text().count(QLatin1Char('\n'))) + 1;
            if (needed > room.width())
                cut.push_back({nameOf(push), plain(push->text()), needed, room.width()});
            else if (lines > 1 && lines * metrics.height() > room.height())
                cut.push_back({nameOf(push), plain(push->text()), lines * metrics.height(), room.height()});
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            for (const CutText& c : toolButtonCuts(*tool))
                cut.push_back(c);
        } else if (auto* bar = qobject_cast<QStatusBar*>(w)) {
            // The message as the bar draws it: from 6 px in, short of the
            // size grip.
            const QString message = bar->currentMessage();
            if (message.isEmpty())
                continue;
            const QWidget* grip = bar->findChild<QSizeGrip*>();
            const int room = seen(bar, bar->rect()).width() - 12 - (grip && grip->isVisible() ? grip->width() : 0);
            const int needed = metrics.horizontalAdvance(message);
            if (needed > room)
                cut.push_back({nameOf(bar), message, needed, room});
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            // What its edit shows at the current value, and what it may
            // come to show at either end of its range.
            auto* edit = spin->findChild<QLineEdit*>();
            if (!edit)
                continue;
            const QMargins margins = edit->textMargins();
            const QRect room = seen(edit, edit->contentsRect().adjusted(margins.left() + kLineEditMargin, 0,
                                                                         -margins.right() - kLineEditMargin, 0));
            for (const QString& text : spinBoxTexts(*spin)) {
                const int needed = metrics.horizontalAdvance(text);
                if (needed > room.width())
                    cut.push_back({nameOf(spin), text, needed, room.width()});
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(w); group && onX) {
            for (const CutText& c : groupTitleCuts(*group))
                cut.push_back(c);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Every item, as each shows once chosen; a box with no current
            // item is a chooser whose items show only in its list.
            if (combo->isEditable() || combo->currentIndex() < 0)
                continue;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = false;
            option.currentText = combo->currentText();
            const QRect room = seen(combo, combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                          QStyle::SC_ComboBoxEditField, combo));
            for (int item = 0; item < combo->count(); ++item) {
                const QString text = combo->itemText(item);
                if (text.isEmpty())
                    continue;
                int needed = metrics.horizontalAdvance(text);
                if (!combo->itemIcon(item).isNull())
                    needed += combo->iconSize().width() + 4;
                if (needed > room.width())
                    cut.push_back({nameOf(combo), text, needed, room.width()});
            }
        }
    }
    return cut;
}

std::string report(const std::vector<CutText>& cut)
{
    std::string text;
    for (const CutText& c : cut)
        text += "\n  " + c.widget.toStdString() + ": \"" + c.text.toStdString() + "\" needs " +
                std::to_string(c.needed) + " px, shows " + std::to_string(c.shown);
    return text;
}

// The language and resolution of the running case, for the pictures.
std::string& runName()
{
    static std::string name;
    return name;
}

// The running case's language: "de" (the source texts), "en" or "fr".
std::string& runLanguage()
{
    static std::string language;
    return language;
}

#ifndef KORVANE_SOURCE_FOLDER
#define KORVANE_SOURCE_FOLDER "../.."
#endif

// The German source texts that the language's translation file turns into
// other words, as a text no translation of the file gives: such a text
// shown in that language is one the program left untranslated. A text
// that is the translation of another (an English word that is also a
// German source) is the language's own and stays out.
const QSet<QString>& sourceTextsOf(const std::string& language)
{
    static std::map<std::string, QSet<QString>> loaded;
    auto found = loaded.find(language);
    if (found != loaded.end())
        return found->second;
    const QString path = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/" KORVANE_SOURCE_FOLDER "/translations/korvane_") +
                                         QString::fromStdString(language) + QStringLiteral(".ts"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QSet<QString> sources, translations;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = plain(xml.readElementText());
        } else if (xml.name() == QLatin1String("translation") || xml.name() == QLatin1String("numerusform")) {
            const QString translation = plain(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            translations.insert(translation);
            if (!translation.isEmpty() && translation != source)
                sources.insert(source);
        }
    }
    for (const QString& own : translations)
        sources.remove(own);
    return loaded.emplace(language, sources).first->second;
}

// Whether the widget lies in a document window behind the active one:
// the cases' documents made before the run's language are there too.
bool behindTheActiveDocument(const QWidget* w)
{
    for (const QWidget* up = w; up; up = up->parentWidget())
        if (auto* sub = qobject_cast<const QMdiSubWindow*>(up))
            return sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub;
    return false;
}

// The visible texts of `root`, with their tool and status tips, that show
// as their German source in a translated run.
std::vector<CutText> sourceTextsShown(QWidget* root)
{
    std::vector<CutText> shown;
    if (runLanguage().empty() || runLanguage() == "de")
        return shown;
    const QSet<QString>& sources = sourceTextsOf(runLanguage());
    const auto check = [&](const QWidget* w, const QString& text) {
        const QString core = plain(text).trimmed();
        if (!core.isEmpty() && sources.contains(core))
            shown.push_back({nameOf(w), core, 0, 0});
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // Shown, also where scrolled or folded out of sight: the user
        // meets it there in the same words.
        if (!w->isVisible() || behindTheActiveDocument(w))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            check(label, Qt::mightBeRichText(label->text())
                             ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                             : label->text());
        else if (auto* tool = qobject_cast<QToolButton*>(w); tool && tool->defaultAction() &&
                                                              tool->defaultAction()->parent() == &guiMainWindow())
            // The main window's own action: the program translates it at
            // its start, and the main window's case looks at it spoken.
            continue;
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            check(button, button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            check(group, group->title());
        else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable())
            for (int item = 0; item < combo->count(); ++item)
                check(combo, combo->itemText(item));
        else if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int tab = 0; tab < tabs->count(); ++tab)
                check(tabs, tabs->tabText(tab));
        else if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model())
            for (int section = 0; section < header->count(); ++section)
                if (!header->isSectionHidden(section))
                    check(header, header->model()->headerData(section, header->orientation()).toString());
        if (w->isWindow())
            check(w, w->windowTitle());
        check(w, Qt::mightBeRichText(w->toolTip()) ? QTextDocumentFragment::fromHtml(w->toolTip()).toPlainText()
                                                   : w->toolTip());
        check(w, w->statusTip());
    }
    return shown;
}

// An X server without a window manager keeps a window at the size it last
// reported, also below the minimum the window's layout asks for. On a
// loaded machine a dialog has been measured at the size it was made with,
// before its layout gave it its own: every text squeezed as no user sees
// it, since a window manager holds a window at its minimum. So does this,
// before the texts of a window are measured (a part of the main window
// keeps the size its case gave the main window).
void holdMinimumSize(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const QSize held = window.size().expandedTo(window.minimumSize());
    if (held != window.size())
        window.resize(held);
}

// The cut texts of `root` on each page of each of its tab widgets in turn
// (the other tab widgets on their pages), added to `found` once each. The
// first page and pages with a cut text are kept as pictures for a person
// to look at, the cut widgets framed in red.
void collectOnEveryTab(QWidget& root, const std::string& name, std::map<QString, CutText>& found,
                       std::map<QString, CutText>& untranslated, int& pictures)
{
    const auto keep = [&] {
        QApplication::processEvents();
        if (root.isWindow())
            holdMinimumSize(root);
        for (const CutText& c : sourceTextsShown(&root))
            untranslated.emplace(c.widget + QLatin1Char('\x02') + c.text, c);
        const std::vector<CutText> cut = cutTexts(&root);
        for (const CutText& c : cut)
            found.emplace(c.widget + QLatin1Char('\x02') + c.text, c);
        if ((cut.empty() && pictures > 0) || pictures >= 4)
            return;
        QImage picture = root.grab().toImage();
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::red, 2));
        for (QWidget* w : root.findChildren<QWidget*>())
            for (const CutText& c : cut)
                if (c.widget == nameOf(w) && w->isVisible())
                    painter.drawRect(QRect(w->mapTo(&root, QPoint(0, 0)), w->size()).adjusted(1, 1, -1, -1));
        painter.end();
        std::string file = "labelfit-" + runName() + "-" + name + "-" + std::to_string(pictures++) + ".png";
        std::replace(file.begin(), file.end(), ' ', '_');
        korvane::test::saveTestScreen(picture, file.c_str());
    };
    keep();
    // Every folded section of a tool panel, unfolded in turn.
    for (AccordionButton* section : root.findChildren<AccordionButton*>()) {
        if (!section->isVisible() || !section->isCheckable() || section->isChecked())
            continue;
        section->click();
        finishFolding(root);
        // An opened section shows its controls: a hidden one shows no text,
        // which would read as whole.
        if (section->content) {
            EXPECT_TRUE(section->content->isVisible())
                << name << ": the section \"" << section->text().toStdString() << "\" opens empty";
        }
        keep();
        section->click();
        finishFolding(root);
    }
    for (QTabWidget* tabs : root.findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tab == shown || !tabs->isTabEnabled(tab))
                continue;
            tabs->setCurrentIndex(tab);
            keep();
        }
        tabs->setCurrentIndex(shown);
    }
}

// Shows the widget as a user meets it, laid out, then looks at its texts;
// `pages` turns it to each of its pages in turn (none: the one shown).
void expectTextsFit(QWidget& root, const std::string& name, const std::function<int(int)>& pages = {})
{
    // A dialog another library shows in a loop of its own stays shown.
    const bool shownHere = !root.isVisible();
    root.show();
    // Nested layouts pass a changed size on one level per pass of the event
    // loop; the user sees them settled.
    QApplication::processEvents();
    QApplication::processEvents();
    // A section the panel opens as it shows (its last open one) is looked
    // at opened, not at whatever height its animation reached meanwhile.
    finishFolding(root);
    std::map<QString, CutText> found, untranslated;
    int pictures = 0;
    const int count = pages ? pages(-1) : 1;
    for (int page = 0; page < count; ++page) {
        if (pages)
            pages(page);
        collectOnEveryTab(root, name, found, untranslated, pictures);
    }
    std::vector<CutText> cut;
    for (const auto& entry : found)
        cut.push_back(entry.second);
    EXPECT_TRUE(cut.empty()) << name << ":" << report(cut);
    QStringList sources;
    for (const auto& entry : untranslated)
        sources << entry.second.widget + QStringLiteral(": \"") + entry.second.text + QLatin1Char('"');
    EXPECT_TRUE(sources.isEmpty()) << name << " shows German source texts in " << runLanguage() << ":\n  "
                                   << sources.join(QStringLiteral("\n  ")).toStdString();
    if (shownHere)
        root.hide();
}

bool isUnder(const QObject* object, const QObject* ancestor)
{
    for (; object; object = object->parent())
        if (object == ancestor)
            return true;
    return false;
}

// The main window's own texts (its form's and those its constructor adds)
// in the language of the run, as the window would have set them had the
// program started in it (the program translates them once, at its start):
// each German text swapped for its translation while the object lives, and
// back after. What lies below `made` (the document windows, made in the
// language already) stays as it is.
class SpokenTexts {
public:
    SpokenTexts(QWidget& window, const QObject* made)
    {
        for (QAction* action : window.findChildren<QAction*>()) {
            if (isUnder(action, made))
                continue;
            swap(action, action->text(), [](QAction* a, const QString& t) { a->setText(t); });
            swap(action, action->statusTip(), [](QAction* a, const QString& t) { a->setStatusTip(t); });
            // An icon text of its own (not the text's).
            if (action->iconText() != QString(action->text()).remove(QLatin1Char('&')).remove(QStringLiteral("...")))
                swap(action, action->iconText(), [](QAction* a, const QString& t) { a->setIconText(t); });
        }
        for (QLabel* label : window.findChildren<QLabel*>())
            if (!isUnder(label, made))
                swap(label, label->text(), [](QLabel* l, const QString& t) { l->setText(t); });
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            const auto* tool = qobject_cast<QToolButton*>(button);
            if (!isUnder(button, made) && !(tool && tool->defaultAction()))
                swap(button, button->text(), [](QAbstractButton* b, const QString& t) { b->setText(t); });
        }
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (isUnder(widget, made))
                continue;
            swap(widget, widget->toolTip(), [](QWidget* w, const QString& t) { w->setToolTip(t); });
            swap(widget, widget->statusTip(), [](QWidget* w, const QString& t) { w->setStatusTip(t); });
        }
        // A combo box sizes itself to the items it has when it first shows.
        for (QComboBox* combo : window.findChildren<QComboBox*>())
            for (int item = 0; !isUnder(combo, made) && item < combo->count(); ++item)
                swap(combo, combo->itemText(item), [item](QComboBox* c, const QString& t) {
                    c->setItemText(item, t);
                    const QComboBox::SizeAdjustPolicy policy = c->sizeAdjustPolicy();
                    c->setSizeAdjustPolicy(policy == QComboBox::AdjustToContents ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                                                                 : QComboBox::AdjustToContents);
                    c->setSizeAdjustPolicy(policy);
                });
    }
    ~SpokenTexts()
    {
        for (auto back = restore_.rbegin(); back != restore_.rend(); ++back)
            (*back)();
    }

private:
    // The translation of a German text in the contexts the window's texts
    // come from; a text round its source (a colon's trailing space) keeps
    // what is round it.
    static QString spoken(const QString& text)
    {
        const QString core = text.trimmed();
        if (core.isEmpty())
            return text;
        const QByteArray source = core.toUtf8();
        for (const char* context : {"KorvaneQTClass", "KorvaneQT", "QObject"}) {
            const QString translated = QCoreApplication::translate(context, source.constData());
            if (translated != core)
                return QString(text).replace(text.indexOf(core), core.size(), translated);
        }
        return text;
    }

    template <class T, class Set>
    void swap(T* object, const QString& text, Set set)
    {
        const QString translated = spoken(text);
        if (translated == text)
            return;
        set(object, translated);
        restore_.push_back([object = QPointer<T>(object), text, set] {
            if (object)
                set(object.data(), text);
        });
    }

    std::vector<std::function<void()>> restore_;
};

// The language of a run: its code ("de" the source texts) and, for the
// others, the program's translation file.
class LabelFit : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        runName() = GetParam() + std::string("-") + std::to_string(int(96 * vdr::dpiScaleFactor(&guiMainWindow())));
        runLanguage() = GetParam();
        language_.install(GetParam());
    }
    void TearDown() override { language_.restore(); }

    // The dialogs that open on their own, and the extraction and poster
    // dialogs on a small panorama.
    void dialogs()
    {
        const struct {
            const char* name;
            std::function<QWidget*()> make;
        } cases[] = {
            {"AboutDialog", [] { return new vdr::AboutDialog(nullptr); }},
            {"BatchRenderDialog", [] { return new vdr::BatchRenderDialog(nullptr); }},
            {"CamEditDialog", [] { return new vdr::CamEditDialog(nullptr); }},
            {"HdrModeDialog", [] { return new vdr::HdrModeDialog(nullptr); }},
            {"LocationDialog", [] { return new vdr::LocationDialog(nullptr); }},
            {"PanoImportDialog", [] { return new vdr::PanoImportDialog(nullptr); }},
            {"PanoInfoDialog", [] { return new vdr::PanoInfoDialog(nullptr); }},
            {"ProjectTypeDialog", [] { return new vdr::ProjectTypeDialog(nullptr); }},
            {"RotateDialog", [] { return new vdr::RotateDialog(nullptr); }},
            {"SaveAsImageDialog", [] { return new vdr::SaveAsImageDialog(nullptr); }},
            {"SavePostProcessingDialog", [] { return new vdr::SavePostProcessingDialog(nullptr); }},
            {"SizeDialog", [] { return new vdr::SizeDialog(nullptr); }},
            {"UpdateCheckDialog", [] { return new vdr::UpdateCheckDialog(nullptr); }},
        };
        for (const auto& c : cases) {
            std::unique_ptr<QWidget> dialog(c.make());
            expectTextsFit(*dialog, c.name);
        }
        {
            // The system's temp folder, then a folder of the user's own
            // with a long path, which the folder's label shows elided with
            // the whole path as its tool tip.
            const vdr::AppSettings::Temp saved = vdr::appSettings.temp;
            const QTemporaryDir base;
            const QString longFolder =
                base.path() + QStringLiteral("/a-temporary-folder-whose-name-is-far-longer-than-any-label-of-the-"
                                             "preferences-dialog-could-show-on-one-line-of-its-own/") +
                QString(60, QLatin1Char('x'));
            ASSERT_TRUE(QDir().mkpath(longFolder));
            for (const bool own : {false, true}) {
                if (own)
                    vdr::appSettings.temp = {0, longFolder.toStdWString()};
                vdr::PrefsDialog prefs(nullptr);
                expectTextsFit(prefs, own ? "PrefsDialog with a long folder" : "PrefsDialog", [&prefs](int page) {
                    auto* tabs = prefs.findChild<QTabWidget*>();
                    if (page < 0)
                        return tabs ? tabs->count() : 1;
                    if (tabs)
                        tabs->setCurrentIndex(page);
                    return 0;
                });
                if (own) {
                    const auto* label = prefs.findChild<QLabel*>(QStringLiteral("memLabel"));
                    ASSERT_NE(label, nullptr);
                    EXPECT_EQ(label->toolTip(), longFolder + QLatin1Char('/'));
                    EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
                }
            }
            vdr::appSettings.temp = saved;
        }
        KvRenderer::StreamImage image(720, 360, vdr::kPixelRgba8, true, 0);
        {
            vdr::RectilinearDialog extraction(nullptr);
            extraction.setSourcePanorama(&image, 360.0, -90.0, 90.0, true, true, nullptr, nullptr, nullptr, nullptr);
            expectTextsFit(extraction, "RectilinearDialog", [&extraction](int page) {
                if (page < 0)
                    return extraction.ui->projectionBox->count();
                extraction.ui->projectionBox->setCurrentIndex(page);
                return 0;
            });
        }
        {
            vdr::PrintPosterDialog poster(nullptr, &image, nullptr, 2, nullptr, nullptr);
            expectTextsFit(poster, "PrintPosterDialog");
        }
        webExportDialog();
        documentDialogs();
        rawSettingsDialogs();
        progressWindow();
    }

    // The RAW settings dialog in either mode, over a small DNG file written
    // through the real plug-ins.
    void rawSettingsDialogs()
    {
        std::unique_ptr<korvane::test::InstalledPluginHost> host;
        if (!vdr::imagePluginHost())
            host = std::make_unique<korvane::test::InstalledPluginHost>();
        const vdr::RawImportSettings saved = vdr::rawSettings;
        const QTemporaryDir folder;
        const std::wstring file = folder.filePath(QStringLiteral("small.dng")).toStdWString();
        KvRenderer::StreamImage image(120, 80, vdr::kPixelRgba8, true, 0);
        ASSERT_TRUE(vdr::imagePluginHost()->save(&image, nullptr, 72.0, file, vdr::imagePluginHost()->dngIndex,
                                                 nullptr, vdr::kPixelRgba8, 0, nullptr, nullptr, true, false));
        for (const int32_t entry : {vdr::imagePluginHost()->rawIndex, vdr::imagePluginHost()->dngIndex}) {
            vdr::RawSettingsDialog dialog(nullptr, file, entry);
            expectTextsFit(dialog, entry == vdr::imagePluginHost()->dngIndex ? "RawSettingsDialog DNG"
                                                                              : "RawSettingsDialog RAW");
        }
        vdr::rawSettings = saved;
    }

    // The progress window with the longest steps the core reports.
    void progressWindow()
    {
        const wchar_t* const steps[] = {L"Speichern als interaktives Panorama...",
                                        L"Überlappung Bild 12 und 13 suchen...", L"Bild IMG_0001.JPG laden...",
                                        L"Überblenden/Rendern (1/2)..."};
        beginProgress(1, nullptr);
        vdr::ProgressDialog* window = vdr::progressWindow();
        ASSERT_NE(window, nullptr);
        expectTextsFit(*window, "ProgressDialog", [&steps](int page) {
            if (page < 0)
                return int(std::size(steps));
            setProgressStatus(steps[page]);
            return 0;
        });
        endProgress();
        deliverPostedEvents();
    }

    // The dialogs about a document's photographs, on a document of two.
    void documentDialogs()
    {
        vdr::ProjectDocument document(L"Texte", 1, vdr::kPanoramaMultiRow, nullptr);
        vdr::PanoramaBase& panorama = *document.panorama;
        korvane::test::addTestImages(panorama, 2, 64, 48);
        const struct {
            const char* name;
            std::function<QWidget*()> make;
        } cases[] = {
            {"CropDialog", [&panorama] { return new vdr::CropDialog(nullptr, &panorama); }},
            {"DConsoleDialog", [] { return new vdr::DConsoleDialog(&guiMainWindow()); }},
            {"LensDatabaseDialog", [] { return new vdr::LensDatabaseDialog(nullptr, vdr::LensEntry{}); }},
            {"LicensesDialog", [] { return new vdr::LicensesDialog(nullptr); }},
            {"MaskDialog", [&panorama] { return new vdr::MaskDialog(nullptr, &panorama, 0); }},
            {"PicInfoDialog", [&panorama] { return new vdr::PicInfoDialog(guiMainWindow().mdiArea, &panorama, 0); }},
            {"ToolSettingsDialog", [] { return new vdr::ToolSettingsDialog(nullptr, L""); }},
        };
        for (const auto& c : cases) {
            std::unique_ptr<QWidget> dialog(c.make());
            expectTextsFit(*dialog, c.name);
        }
        {
            // The control-point editor on the document's two photographs.
            auto* multiRow = dynamic_cast<vdr::PanoramaMultiRow*>(&panorama);
            ASSERT_NE(multiRow, nullptr);
            for (vdr::InputImage* image : multiRow->images) {
                image->thumbnail = std::make_unique<vdr::PanoImage>(*image->workImage);
                image->keypoints.valid = true;
            }
            vdr::KeypointEditorDialog editor(nullptr, multiRow, 0, 1);
            expectTextsFit(editor, "KeypointEditorDialog");
        }
        {
            // Its sections folded, then both open.
            vdr::LensParametersDialog lens(nullptr, &panorama);
            expectTextsFit(lens, "LensParametersDialog", [&lens](int page) {
                if (page < 0)
                    return 2;
                lens.distortionBox->setChecked(page == 1);
                lens.vignettingParametersBox->setChecked(page == 1);
                return 0;
            });
        }
    }

    // The web export's dialog, which its library runs in a loop of its own
    // for the window's "interactive panorama" command: each kind of page,
    // each of its settings categories.
    void webExportDialog()
    {
        const QTemporaryDir folder;
        const auto document = korvane::test::renderedSphereDocument(folder.path());
        bool shown = false;
        const auto look = [&shown](QWidget& dialog) {
            shown = true;
            auto* type = dialog.findChild<QComboBox*>(QStringLiteral("typeBox"));
            auto* categories = dialog.findChild<QListWidget*>(QStringLiteral("catList"));
            ASSERT_NE(type, nullptr);
            ASSERT_NE(categories, nullptr);
            const int rows = categories->count();
            expectTextsFit(dialog, "MainDlg", [type, categories, rows](int page) {
                if (page < 0)
                    return type->count() * rows;
                type->setCurrentIndex(page / rows);
                QListWidgetItem* row = categories->item(page % rows);
                if (!row->isHidden() && (row->flags() & Qt::ItemIsEnabled))
                    categories->setCurrentItem(row);
                return 0;
            });
        };
        whenModal("MainDlg", [&look](QWidget& dialog) {
            look(dialog);
            if (auto* shownDialog = qobject_cast<QDialog*>(&dialog))
                shownDialog->reject();
        });
        vdr::saveInteractivePanorama(*document);
        EXPECT_TRUE(shown) << "the web export's dialog never showed";
        deliverPostedEvents();
    }

    // Every tool panel in the tool window, for a document of each kind.
    void toolPanels()
    {
        vdr::ToolboxDialog* saved = vdr::toolWindow;
        auto* tool = vdr::toolWindow = new vdr::ToolboxDialog(&guiMainWindow());
        for (int32_t kind : {vdr::kPanoramaSingleRow, vdr::kPanoramaMultiRow}) {
            auto* window = new MDIChildWin(guiMainWindow().mdiArea, L"Texte", kind);
            korvane::test::addTestImages(*window->panorama(), 2, 64, 48);
            window->document()->state.stage = 5;
            window->document()->options.layout.layoutValid = 1;
            window->show();
            guiMainWindow().setCurrentDocumentWindowForTest(window);
            QApplication::processEvents();
            vdr::appSettings.imageManager.dockArea = 2;
            window->showImageManager();
            QApplication::processEvents();
            if (window->imageManager)
                expectTextsFit(*window->imageManager, "image manager of kind " + std::to_string(kind));
            else
                ADD_FAILURE() << "no image manager for kind " << kind;
            {
                // The popup that edits a hotspot, bound to an animated one.
                auto entry = std::make_unique<vdr::HotspotEntry>();
                entry->kind = 14;
                entry->frameCount = 10;
                window->panorama()->hotspots->current = entry.get();
                window->panorama()->hotspots->add(std::move(entry));
                vdr::HsConfigWidget popup;
                if (popup.bind(window))
                    expectTextsFit(popup, "hotspot popup of kind " + std::to_string(kind));
                else
                    ADD_FAILURE() << "the hotspot popup did not bind for kind " << kind;
            }
            for (int32_t mode = vdr::ToolMode::FocalLength; mode <= vdr::ToolMode::PostProcessing; ++mode) {
                if (mode == vdr::ToolMode::ImageCrop)
                    continue;
                window->modeController()->mode = mode;
                tool->showTool(mode, vdr::ToolboxDialog::KindStandard);
                expectTextsFit(*tool, "tool " + std::to_string(mode) + " of kind " + std::to_string(kind));
            }
            window->modeController()->mode = vdr::ToolMode::None;
            guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
            guiMainWindow().closing = true;
            delete window;
            guiMainWindow().closing = false;
            deliverPostedEvents();
        }
        delete tool;
        vdr::toolWindow = saved;
    }

    // The main window as a user works in it, on a small screen (1366 x 768
    // less a task bar, at the scale of the run): a document of three
    // photographs maximised in it, the workflow panel run as in the
    // program; the message shown as the pointer rests on each button of
    // its tool bars. Then the message boxes of a few commands there.
    void mainWindow()
    {
        vdr::KorvaneQT& main = guiMainWindow();
        const auto panelProbe = std::exchange(main.workflowPanelProbe, nullptr);
        const QRect geometry = main.geometry();
        const double factor = vdr::dpiScaleFactor(&main);
        main.resize(int(1366 * factor), int((768 - 40) * factor));
        korvane::test::TestDocuments documents;
        vdr::MDIChildWin& window = documents.open(vdr::kPanoramaMultiRow, 0, 0);
        korvane::test::showThreeImagesSideBySide(window);
        window.showMaximized();
        main.mdiArea->setActiveSubWindow(&window);
        main.updateWorkflowPanel(0);
        QApplication::processEvents();
        {
            const SpokenTexts spoken(main, main.mdiArea);
            expectTextsFit(main, "KorvaneQT");
            std::vector<QAction*> tips;
            for (QToolBar* bar : main.findChildren<QToolBar*>())
                for (QAction* action : bar->actions())
                    if (bar->widgetForAction(action) && bar->widgetForAction(action)->isVisible() &&
                        !action->statusTip().isEmpty())
                        tips.push_back(action);
            expectTextsFit(*main.statusBar(), "KorvaneQT status bar", [&main, &tips](int page) {
                if (page < 0)
                    return int(tips.size());
                tips[size_t(page)]->showStatusText(&main);
                return 0;
            });
            main.statusBar()->clearMessage();
        }
        messageBoxes(main, window);
        documents.closeAll();
        main.workflowPanelProbe = panelProbe;
        main.setGeometry(geometry);
        deliverPostedEvents();
    }

    // The message boxes of a few commands, each as the program shows it,
    // in the language of the run: the question before aligning a single
    // photograph, before going back to the single photographs, on closing a
    // changed document, and a notice with its "do not show again" box.
    void messageBoxes(vdr::KorvaneQT& main, vdr::MDIChildWin& aligned)
    {
        korvane::test::GuiRecorder& recorder = korvane::test::guiRecorder();
        std::vector<vdr::PromptRequest> requests;
        // Each answered "No", as the user leaves things as they are.
        const auto ask = [&recorder, &requests](const char* what, const std::function<void()>& command) {
            recorder.clear();
            recorder.promptAnswers = {vdr::PromptAnswer{QMessageBox::No}};
            command();
            EXPECT_EQ(recorder.prompts.size(), 1u) << what;
            requests.insert(requests.end(), recorder.prompts.begin(), recorder.prompts.end());
            recorder.clear();
        };
        ask("reset", [&main] { main.ui->actionResetPano->trigger(); });
        ask("close", [&aligned] {
            aligned.document()->state.modified = true;
            aligned.close();
            deliverPostedEvents();
        });
        {
            korvane::test::TestDocuments single;
            single.open(vdr::kPanoramaMultiRow, 1, 1);
            main.alignmentProbe = [](vdr::PanoramaMultiRow&, bool) {};
            ask("align", [&main] { main.stitchTBAction->trigger(); });
            main.alignmentProbe = nullptr;
            single.closeAll();
        }
        ask("notice", [] {
            const int32_t formats = std::exchange(vdr::appSettings.stitch.formatsMessage, 1);
            vdr::warnMaxImageSize(&guiMainWindow());
            vdr::appSettings.stitch.formatsMessage = formats;
        });

        const vdr::PromptHandler recording = vdr::promptHandler();
        vdr::setPromptHandler({});
        for (size_t i = 0; i < requests.size(); ++i) {
            vdr::PromptRequest request = requests[i];
            request.parent = &main;
            bool shown = false;
            whenModal("QMessageBox", [&shown, i](QWidget& box) {
                shown = true;
                expectTextsFit(box, "QMessageBox " + std::to_string(i));
                static_cast<QDialog&>(box).done(QDialog::Rejected);
            });
            vdr::prompt(request);
            EXPECT_TRUE(shown) << request.text.toStdString();
        }
        vdr::setPromptHandler(recording);
        deliverPostedEvents();
    }

    korvane::test::ProgramLanguage language_;
};

TEST_P(LabelFit, TheMainWindowAndItsMessageBoxesShowTheirWholeTexts)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.0);
    mainWindow();
}

TEST_P(LabelFit, EveryDialogShowsItsWholeTexts)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.0);
    dialogs();
}

TEST_P(LabelFit, EveryToolPanelShowsItsWholeTexts)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.0);
    toolPanels();
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFit, ::testing::Values("de", "en", "fr"));

// The same at 144 dpi, in a process of its own.
class LabelFitAt144Dpi : public LabelFit {};

TEST_P(LabelFitAt144Dpi, TheMainWindowAndItsMessageBoxesShowTheirWholeTexts)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.5);
    mainWindow();
}

TEST_P(LabelFitAt144Dpi, EveryDialogShowsItsWholeTexts)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.5);
    dialogs();
}

TEST_P(LabelFitAt144Dpi, EveryToolPanelShowsItsWholeTexts)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.5);
    toolPanels();
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFitAt144Dpi, ::testing::Values("de", "en", "fr"));

// The same on an X server (the ui_xvfb cases), at 144 dpi and, in a
// process of its own, at 96: a hinted font there draws some texts a few
// pixels wider than their ink, which the offscreen platform's fonts do not.
class LabelFitOnX : public LabelFit {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: the ui_xvfb cases run it";
        LabelFit::SetUp();
        // Its pictures beside those of the offscreen runs.
        runName() += "-x";
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            LabelFit::TearDown();
    }
};

TEST_P(LabelFitOnX, TheMainWindowAndItsMessageBoxesShowTheirWholeTexts)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.5);
    mainWindow();
}

TEST_P(LabelFitOnX, EveryDialogShowsItsWholeTexts)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.5);
    dialogs();
}

TEST_P(LabelFitOnX, EveryToolPanelShowsItsWholeTexts)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.5);
    toolPanels();
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFitOnX, ::testing::Values("de", "en", "fr"));

class LabelFitOnXAt96Dpi : public LabelFitOnX {};

TEST_P(LabelFitOnXAt96Dpi, TheMainWindowAndItsMessageBoxesShowTheirWholeTexts)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.0);
    mainWindow();
}

TEST_P(LabelFitOnXAt96Dpi, EveryDialogShowsItsWholeTexts)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.0);
    dialogs();
}

TEST_P(LabelFitOnXAt96Dpi, EveryToolPanelShowsItsWholeTexts)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.0);
    toolPanels();
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFitOnXAt96Dpi, ::testing::Values("de", "en", "fr"));

} // namespace
