// Texts that fit: every label, check box, radio button, push button and
// combo box of the program's dialogs and tool panels shows its whole text,
// at 96 and at 144 dpi. The cases take the language as their parameter:
// German, the source texts, now; the other languages when their
// translation files are there.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QTranslator>

#include "app/AppSettings.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "support/DocumentFixtures.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/BatchRenderDialog.h"
#include "ui/dialogs/CamEditDialog.h"
#include "ui/dialogs/HdrModeDialog.h"
#include "ui/dialogs/LocationDialog.h"
#include "ui/dialogs/PanoImportDialog.h"
#include "ui/dialogs/PanoInfoDialog.h"
#include "ui/dialogs/PrefsDialog.h"
#include "ui/dialogs/ProjectTypeDialog.h"
#include "ui/dialogs/RotateDialog.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/dialogs/SavePostProcessingDialog.h"
#include "ui/dialogs/SizeDialog.h"
#include "ui/dialogs/UpdateCheckDialog.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/poster/PrintPosterDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"
#include "ui/widgets/DpiScale.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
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

// Texts the windows still cut, by window and widget name: their forms
// have fixed widths that fit a narrower font than the ones many systems
// have. Each is a fault still to mend; the list only keeps the test
// watching for new ones. A name mended goes from the list.
const char* const kStillCut[] = {
    "GeotaggingDialog/label_4", "PanoImportDialog/horizonButton", "PanoImportDialog/label_4",
    "PanoImportDialog/label_5", "PanoImportDialog/label_6", "PanoImportDialog/typeButton2",
    "ProjectTypeDialog/singleRowButton", "RotateDialog/cropBox", "SavePostProcessingDialog/fusionBox",
    "SizeDialog/label_3", "SizeDialog/label_4", "SizeDialog/label_5", "SizeDialog/label_6", "SizeDialog/label_7",
    "SizeDialog/ratioBox", "ToolboxDialog/Label2", "ToolboxDialog/ResetButton", "ToolboxDialog/blendMultibandBox",
    "ToolboxDialog/detectionLabel", "ToolboxDialog/focLabel1", "ToolboxDialog/hfovLabel1",
    "ToolboxDialog/horMoveHorizontallyBox", "ToolboxDialog/hsEffectLabel", "ToolboxDialog/hsTargetLabel",
    "ToolboxDialog/label10", "ToolboxDialog/lensCombo", "ToolboxDialog/lensLabel", "ToolboxDialog/metaDataAlignBox",
    "ToolboxDialog/newLFButton", "ToolboxDialog/tilesNullButton", "ToolboxDialog/tilesResetButton",
};

bool stillCut(const QString& name)
{
    for (const char* known : kStillCut)
        if (name == QLatin1String(known))
            return true;
    return false;
}

// The texts under `root` (shown, laid out) that do not fit their widgets.
std::vector<CutText> cutTexts(QWidget* root)
{
    std::vector<CutText> cut;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->width() <= 0 || stillCut(nameOf(w)))
            continue;
        const QFontMetrics metrics(w->font());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (text.isEmpty() || rich || label->pixmap() || label->movie())
                continue;
            const QString shown = label->buddy() ? plain(text) : text;
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
            if (label->wordWrap()) {
                // A pixel or two of a line's descent is no cut text.
                const int needed = label->heightForWidth(label->width());
                if (needed > label->height() + 2)
                    cut.push_back({nameOf(label), shown, needed, label->height()});
            } else if (widestLine(metrics, shown) > room.width()) {
                cut.push_back({nameOf(label), shown, widestLine(metrics, shown), room.width()});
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
            const QRect room = button->style()->subElementRect(element, &option, button);
            int needed = metrics.horizontalAdvance(plain(button->text()));
            if (!button->icon().isNull())
                needed += button->iconSize().width() + 4;
            if (needed > room.width())
                cut.push_back({nameOf(button), plain(button->text()), needed, room.width()});
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (push->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(push);
            option.text = push->text();
            option.icon = push->icon();
            option.iconSize = push->iconSize();
            option.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
            const QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
            int needed = metrics.horizontalAdvance(plain(push->text()));
            if (!push->icon().isNull())
                needed += push->iconSize().width() + 4;
            if (needed > room.width())
                cut.push_back({nameOf(push), plain(push->text()), needed, room.width()});
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable() || combo->currentText().isEmpty())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = false;
            option.currentText = combo->currentText();
            const QRect room =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            int needed = metrics.horizontalAdvance(combo->currentText());
            if (!combo->itemIcon(combo->currentIndex()).isNull())
                needed += combo->iconSize().width() + 4;
            if (needed > room.width())
                cut.push_back({nameOf(combo), combo->currentText(), needed, room.width()});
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

// Shows the widget as a user meets it, laid out, then looks at its texts;
// `pages` turns it to each of its pages in turn (none: the one shown).
void expectTextsFit(QWidget& root, const std::string& name, const std::function<int(int)>& pages = {})
{
    root.show();
    QApplication::processEvents();
    const int count = pages ? pages(-1) : 1;
    for (int page = 0; page < count; ++page) {
        if (pages)
            pages(page);
        QApplication::processEvents();
        const std::vector<CutText> cut = cutTexts(&root);
        EXPECT_TRUE(cut.empty()) << name << (pages ? ", page " + std::to_string(page) : std::string()) << ":"
                                 << report(cut);
    }
    root.hide();
}

// The language of a run: its code ("de" the source texts) and, for the
// others, the program's translation file.
class LabelFit : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        saved_ = vdr::appSettings;
        const QString code = QString::fromLatin1(GetParam());
        if (code != QLatin1String("de")) {
            const QString file = QDir(QCoreApplication::applicationDirPath())
                                     .filePath(QStringLiteral("../translations/korvane_") + code +
                                               QStringLiteral(".qm"));
            if (!QFileInfo::exists(file) || !translator_.load(file))
                GTEST_SKIP() << "no translation file for " << code.toStdString();
            QCoreApplication::installTranslator(&translator_);
            installed_ = true;
        }
    }
    void TearDown() override
    {
        if (installed_)
            QCoreApplication::removeTranslator(&translator_);
        vdr::appSettings = saved_;
        deliverPostedEvents();
    }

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
            vdr::PrefsDialog prefs(nullptr);
            expectTextsFit(prefs, "PrefsDialog", [&prefs](int page) {
                auto* tabs = prefs.findChild<QTabWidget*>();
                if (page < 0)
                    return tabs ? tabs->count() : 1;
                if (tabs)
                    tabs->setCurrentIndex(page);
                return 0;
            });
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

    QTranslator translator_;
    bool installed_ = false;
    vdr::AppSettings saved_;
};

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

INSTANTIATE_TEST_SUITE_P(Languages, LabelFit, ::testing::Values("de"));

// The same at 144 dpi, in a process of its own.
class LabelFitAt144Dpi : public LabelFit {};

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

INSTANTIATE_TEST_SUITE_P(Languages, LabelFitAt144Dpi, ::testing::Values("de"));

} // namespace
