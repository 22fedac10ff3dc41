// The program in each of its languages, from the translation files the build
// puts beside it: the language list offers the four entries, and the main
// window's menus, the preferences, the render panel and a question box (Qt's
// own buttons included) speak the chosen language. The pictures go to
// test-results/screens for a person to look at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "app/Language.h"
#include "io/BatchRenderEntry.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "support/DocumentFixtures.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/PFilters.h"
#include "ui/dialogs/BatchRenderDialog.h"
#include "ui/dialogs/PrefsDialog.h"
#include "ui/tools/HsConfigWidget.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxRender.h"
#include "ui/widgets/SliderPopupLabel.h"

namespace {

struct Language {
    const char* code;
    const char* name;      // for the pictures
    const char* automatic; // the automatic entry as the preferences show it
    const char* fileMenu;  // "Datei"
    const char* yesButton; // Qt's own Yes
    const char* width;     // a label of the render panel
    const char* sharpen;   // an entry of the effects plug-in
    const char* size;      // a batch job's size
    const char* seconds;   // the unit of durations
};

const Language kLanguages[] = {
    {"en-US", "en", "automatic", "File", "&Yes", "Width", "Sharpen...", "1930 x 862 pixels<br>(1.66 megapixels)",
     " sec"},
    {"fr-FR", "fr", "automatique", "Fichier", "&Oui", "Largeur", "Netteté...",
     "1930 x 862 pixels<br>(1.66 mégapixels)", " s"},
    {"de-DE", "de", "automatisch", "Datei", "&Ja", "Breite", "Schärfen...", "1930 x 862 Pixel<br>(1.66 Megapixel)",
     " sek"},
};

QString programFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" KORVANE_PROGRAM_FOLDER));
}

class ProgramLanguage : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override
    {
        savedList_ = vdr::languageList;
        savedSelected_ = vdr::selectedLanguage;
        vdr::loadAvailableTranslations(programFolder(), QLocale::c());
        vdr::installTranslators(QString::fromLatin1(GetParam().code), programFolder());
    }
    void TearDown() override
    {
        // Back to the German source texts for the tests that follow.
        QTemporaryDir empty;
        vdr::loadAvailableTranslations(empty.path(), QLocale::c());
        vdr::installTranslators(QStringLiteral("system"), empty.path());
        vdr::languageList = savedList_;
        vdr::selectedLanguage = savedSelected_;
    }

    std::string screen(const char* what) const
    {
        return std::string("language-") + GetParam().name + "-" + what + ".png";
    }

private:
    QList<vdr::LanguageEntry> savedList_;
    int savedSelected_ = 0;
};

TEST_P(ProgramLanguage, TheListOffersTheSourceAndBothTranslations)
{
    ASSERT_EQ(vdr::languageList.size(), 4);
    EXPECT_EQ(vdr::languageList[1].displayName, QStringLiteral("Deutsch"));
    EXPECT_EQ(vdr::languageList[2].displayName, QStringLiteral("English"));
    EXPECT_EQ(vdr::languageList[3].displayName, QStringLiteral("Français"));
    EXPECT_EQ(vdr::languageList[vdr::selectedLanguage].localeCode, QString::fromLatin1(GetParam().code));
}

// A window for a fresh form: the form connects its new-project action to
// the window's onNewProject, which a plain main window lacks.
class FormHost : public QMainWindow {
    Q_OBJECT
public slots:
    void onNewProject() {}
};

TEST_P(ProgramLanguage, TheMainWindowsMenusSpeakIt)
{
    FormHost window;
    Ui::KorvaneQTClass form;
    form.setupUi(&window);
    window.resize(1000, 700);
    EXPECT_EQ(form.menuBar->actions().value(0)->text(), QString::fromUtf8(GetParam().fileMenu));
    korvane::test::saveTestScreen(window.grab().toImage(), screen("main-window").c_str());
}

// The effects plug-in's entries, as the effects menu gets them.
TEST_P(ProgramLanguage, TheEffectsMenuSpeaksIt)
{
    QWidget owner;
    auto* menu = new QMenu(&owner);
    vdr::PFiltersServices services;
    services.menu = menu;
    services.owner = &owner;
    const vdr::PFilters effects(services);
    // Four entries, the separator, then sharpening.
    ASSERT_GE(menu->actions().size(), 6);
    EXPECT_EQ(menu->actions()[5]->text(), QString::fromUtf8(GetParam().sharpen));
}

TEST_P(ProgramLanguage, ABatchJobsFactsSpeakIt)
{
    vdr::BatchRenderEntry job;
    job.geometry.width = 1930;
    job.geometry.height = 862;
    EXPECT_NE(QString::fromStdWString(job.projectInfoHtml(L"red", nullptr)).indexOf(QString::fromUtf8(GetParam().size)),
              -1);
}

// The batch log's times and the hotspot animation's delay.
TEST_P(ProgramLanguage, DurationsCarryItsUnit)
{
    const QString unit = QString::fromUtf8(GetParam().seconds);
    EXPECT_NE(vdr::BatchRenderDialog::timingTableHtml(1234, 500, 10000, 2500).indexOf(QStringLiteral("2.50") + unit +
                                                                                       QStringLiteral("<")),
              -1);
    const vdr::HsConfigWidget hotspot;
    EXPECT_EQ(hotspot.delayLabel->suffix, unit);
}

TEST_P(ProgramLanguage, ThePreferencesListTheFourLanguages)
{
    vdr::PrefsDialog dialog(nullptr);
    dialog.show();
    ASSERT_EQ(dialog.langBox->count(), 4);
    EXPECT_EQ(dialog.langBox->itemText(0), QString::fromUtf8(GetParam().automatic));
    EXPECT_EQ(dialog.langBox->itemText(1), QStringLiteral("Deutsch"));
    EXPECT_EQ(dialog.langBox->itemText(2), QStringLiteral("English"));
    EXPECT_EQ(dialog.langBox->itemText(3), QStringLiteral("Français"));
    EXPECT_EQ(dialog.langBox->currentIndex(), vdr::selectedLanguage);
    // The page that holds the language box.
    for (QWidget* page = dialog.langBox->parentWidget(); page; page = page->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget())) {
            stack->setCurrentWidget(page);
            break;
        }
    korvane::test::saveTestScreen(dialog.grab().toImage(), screen("preferences").c_str());
}

TEST_P(ProgramLanguage, TheRenderPanelSpeaksIt)
{
    vdr::KorvaneQT& main = korvane::test::guiMainWindow();
    QPointer<vdr::MDIChildWin> window = new vdr::MDIChildWin(main.mdiArea, L"Reise", vdr::kPanoramaMultiRow);
    window->document()->state.stage = 10;
    window->document()->options.layout.layoutValid = 1;
    window->document()->options.outputScale = 1.0;
    auto& pano = static_cast<vdr::PanoramaMultiRow&>(*window->panorama());
    for (vdr::InputImage* image : korvane::test::addTestImages(pano, 2, 100, 16)) {
        image->geometry.kind = vdr::imageKindSpherical;
        image->geometry.fieldOfView = 50.0;
        image->selected = true;
        pano.selectedImages.append(image);
    }
    pano.panoramaRange.kind = vdr::kProjectionSpherical;
    pano.panoramaRange.extent[1] = 200.0;
    pano.panoramaRange.extent[2] = -50.0;
    pano.panoramaRange.extent[3] = 50.0;
    window->show();
    main.setCurrentDocumentWindowForTest(window);
    QApplication::processEvents();

    vdr::ToolboxDialog* saved = vdr::toolWindow;
    auto* tool = vdr::toolWindow = new vdr::ToolboxDialog(&main);
    window->setToolMode(vdr::ToolMode::Render);
    window->modeController()->mode = vdr::ToolMode::Render;
    tool->showTool(5, vdr::ToolboxDialog::KindRender);
    tool->show();
    QApplication::processEvents();
    EXPECT_EQ(tool->currentPanel, tool->renderPanel);
    const QString heading = QString::fromUtf8(GetParam().width);
    bool found = false;
    for (const QWidget* child : tool->findChildren<QWidget*>())
        found = found || child->property("text").toString() == heading;
    EXPECT_TRUE(found) << heading.toStdString();
    korvane::test::saveTestScreen(tool->grab().toImage(), screen("render-panel").c_str());

    tool->hide();
    main.setCurrentDocumentWindowForTest(nullptr);
    delete window.data();
    korvane::test::deliverPostedEvents();
    delete tool;
    vdr::toolWindow = saved;
}

TEST_P(ProgramLanguage, AQuestionBoxHasQtsButtonsInIt)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("QObject", "Hinweis"),
                    QCoreApplication::translate("QObject", "Ein Panorama muss aus mindestens zwei Bildern bestehen. "
                                                           "Trotzdem fortfahren?"),
                    QMessageBox::Yes | QMessageBox::No);
    box.show();
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8(GetParam().yesButton));
    korvane::test::saveTestScreen(box.grab().toImage(), screen("question").c_str());
}

// The automatic entry: English and French systems get their translation,
// a German one and any other language the German source texts, and Qt's own
// texts of a dialog (its buttons, the file dialog's labels) always speak the
// language the program's texts are shown in.
TEST(ProgramLanguageAutomatic, TheSystemLanguageChoosesTheTranslation)
{
    const QList<vdr::LanguageEntry> savedList = vdr::languageList;
    const int savedSelected = vdr::selectedLanguage;
    const struct {
        const char* system;
        const char* fileMenu;
        const char* yesButton;
        const char* cancelButton;
        const char* lookIn; // the file dialog's label
    } cases[] = {
        {"en_US", "File", "&Yes", "Cancel", "Look in:"},
        {"en_GB", "File", "&Yes", "Cancel", "Look in:"},
        {"fr_FR", "Fichier", "&Oui", "Annuler", "Voir dans :"},
        {"de_DE", "Datei", "&Ja", "Abbrechen", "Suchen in:"},
        {"es_ES", "Datei", "&Ja", "Abbrechen", "Suchen in:"},
        {"C", "Datei", "&Ja", "Abbrechen", "Suchen in:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        vdr::loadAvailableTranslations(programFolder(), QLocale(QString::fromLatin1(c.system)));
        vdr::installTranslators(QStringLiteral("system"), programFolder());
        EXPECT_EQ(vdr::selectedLanguage, 0);
        EXPECT_EQ(QCoreApplication::translate("KorvaneQTClass", "Datei"), QString::fromUtf8(c.fileMenu));
        QMessageBox box(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::Cancel);
        box.show();
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.yesButton));
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8(c.cancelButton));
        QFileDialog chooser(nullptr, QStringLiteral("?"), QDir::tempPath());
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.show();
        const QLabel* lookIn = chooser.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text(), QString::fromUtf8(c.lookIn));
        const auto* buttons = chooser.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancelButton));
    }
    QTemporaryDir empty;
    vdr::loadAvailableTranslations(empty.path(), QLocale::c());
    vdr::installTranslators(QStringLiteral("system"), empty.path());
    vdr::languageList = savedList;
    vdr::selectedLanguage = savedSelected;
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramLanguage, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

} // namespace

#include "LanguageScreensTest.moc"
