// The export dialog: the page name, the page type, Save with its checks and
// its records, Reset, and operation 0 running the dialog.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "WebtourGuiApp.h"
#include "WebtourScript.h"
#include "WebtourTestFiles.h"
#include "platform/IniFile.h"
#include "webtour/AppletSettings.h"
#include "webtour/Entry.h"
#include "webtour/ExportFiles.h"
#include "webtour/InteractiveSettingsWidget.h"
#include "webtour/MainDlg.h"
#include "webtour/Text.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace exportdialogtest {

namespace {

using namespace webtour;
using webtour::testing::readBytes;
using webtour::testing::writeBytes;

// The program's tile writer as far as the page needs it: the image's
// description in the panorama, and the view mode it was asked for (2 for
// the flat zoom image), kept for the cases.
int32_t tileViewMode = 0;
int32_t stubTiles(void*, int32_t, const std::wstring&, const std::wstring&, const std::wstring&, QJsonObject& panorama,
                  int32_t, int32_t, int32_t viewMode, int32_t, double, double, double, int32_t,
                  vdr::ColorManagement*, vdr::hdr::PostProcessTonemap*)
{
    tileViewMode = viewMode;
    panorama.insert(QStringLiteral("image"), QJsonObject{{"type", viewMode == 2 ? "planar" : "cubic"}});
    return 1;
}

class WebtourExportDialog : public webtour::testing::FolderTest {
protected:
    static void SetUpTestSuite() { webtour::test::ensureGuiApp(); }
    void SetUp() override
    {
        FolderTest::SetUp();
        exportApplet(3, &params_, nullptr);
        exportApplet(5, &params_, nullptr);
        entryState() = EntryState{};
        settingsFolder_ = fromUtf8(folder_);
        params_.settingsFolder = settingsFolder_.c_str();
        params_.pagePathInOut = pageIn_;
        params_.pagePathOut = pageOut_;
        params_.programFolder = program_.c_str();
        params_.maxPan = 360;
        params_.minTilt = -90;
        params_.maxTilt = 90;
        params_.full360 = 1;
        params_.image = &image_;
        entryState().params = &params_;
        script_.install();
    }
    void TearDown() override
    {
        setOpenPageHandler({});
        webtour::test::Script::uninstall();
        FolderTest::TearDown();
    }
    static void click(MainDlg& dialog, QDialogButtonBox::StandardButton which)
    {
        dialog.ui.buttonBox->button(which)->click();
    }
    std::wstring page(const std::string& name) const { return fromUtf8(folder_ + name); }
    std::wstring mapKey() const
    {
        return vdr::platform::readProfileString(L"Maps", L"GAPIKey", L"", settingsFolder_ + L"Korvane.INI");
    }
    intptr_t call(int32_t operation)
    {
        intptr_t inout = 0;
        exportApplet(operation, &params_, &inout);
        return inout;
    }

    int image_ = 0;
    std::wstring settingsFolder_;
    std::wstring program_ = fromUtf8(KORVANE_WEBTOUR_FIXTURES);
    vdr::ExportParams params_;
    wchar_t pageIn_[vdr::kExportPathCapacity] = {};
    wchar_t pageOut_[vdr::kExportPathCapacity] = {};
    webtour::test::Script script_;
};

TEST(WebtourPageName, HtmlIsAppendedUnlessTheNameEndsInExactlyIt)
{
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"tour", L"tour.html"},
        {L"tour.HTML", L"tour.HTML.html"},
        {L"", L".html"},
        {L"tour.html", L"tour.html"},
        {L"html", L"html.html"},
        {L"/a/.html", L"/a/.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withHtmlExtension(c.in), c.out) << std::wstring(c.in).size();
}

TEST_F(WebtourExportDialog, TheProposedNameIsShownWithItsExtension)
{
    static std::vector<std::pair<QWidget*, int32_t>> scaled;
    scaled.clear();
    params_.scaleDialog = [](QWidget* dialog, int32_t keepPosition) { scaled.emplace_back(dialog, keepPosition); };
    MainDlg dialog(nullptr, page("tour"), &entryState().settings);
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_EQ(scaled[0], std::make_pair(static_cast<QWidget*>(&dialog), 0));
    EXPECT_EQ(dialog.windowTitle(), "Interaktives HTML5-Panorama/Zoom-Bild speichern...");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(dialog.ui.saveFileButton->icon().isNull());
    // The tab order: the name, the browse button, the type.
    const auto nextTabStop = [](QWidget* w) {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    EXPECT_EQ(nextTabStop(dialog.ui.filenameEdit), dialog.ui.saveFileButton);
    EXPECT_EQ(nextTabStop(dialog.ui.saveFileButton), dialog.ui.typeBox);
    EXPECT_EQ(dialog.ui.filenameEdit->text().toStdWString(), page("tour.html"));
    EXPECT_TRUE(dialog.fileName.empty());
    EXPECT_EQ(dialog.objectName(), "MainDlg");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog.ui.filenameEdit->isReadOnly());
    EXPECT_EQ(dialog.ui.settingsFrameLayout->count(), 1);
}

TEST_F(WebtourExportDialog, AFlatOnlyExportOffersOnlyTheFlatType)
{
    params_.flatImage = 1;
    entryState().exportState.exportType = 1;
    MainDlg dialog(nullptr, page("tour"), &entryState().settings);
    ASSERT_EQ(dialog.ui.typeBox->count(), 1);
    EXPECT_EQ(dialog.ui.typeBox->itemText(0), QString::fromUtf8("Flaches 2D-Zoom-Bild"));
    EXPECT_EQ(entryState().exportState.exportType, 0) << "the flat-only flag alone selects the flat image";
    const auto& w = dialog.settingsWidget()->ui;
    for (int row : {2, 10, 13})
        EXPECT_FALSE(w.catList->item(row)->flags() & Qt::ItemIsEnabled) << row;
    EXPECT_TRUE(w.catList->item(1)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(w.fovPage->isEnabled());
    EXPECT_FALSE(w.compassPage->isEnabled());
    EXPECT_FALSE(w.vrPage->isEnabled());
}

TEST_F(WebtourExportDialog, TheStoredTypeIsChosenAndSwitchingToFlatLeavesTheSphereOnlyPages)
{
    const struct {
        int row;
        int after;
    } cases[] = {{13, 11}, {10, 9}, {2, 0}, {5, 5}};
    for (const auto& c : cases) {
        entryState().exportState.exportType = 0;
        MainDlg dialog(nullptr, page("tour"), &entryState().settings);
        ASSERT_EQ(dialog.ui.typeBox->count(), 2);
        EXPECT_EQ(dialog.ui.typeBox->currentIndex(), 0);
        auto& w = dialog.settingsWidget()->ui;
        EXPECT_TRUE(w.fovPage->isEnabled());
        w.catList->setCurrentRow(c.row);
        dialog.ui.typeBox->setCurrentIndex(1);
        EXPECT_EQ(w.catList->currentRow(), c.after) << c.row;
        EXPECT_EQ(w.tabWidget->currentIndex(), c.after) << c.row;
        EXPECT_EQ(entryState().exportState.exportType, 1);
        EXPECT_FALSE(w.vrPage->isEnabled());
        dialog.ui.typeBox->setCurrentIndex(0);
        EXPECT_EQ(entryState().exportState.exportType, 0);
        EXPECT_TRUE(w.vrPage->isEnabled());
        EXPECT_TRUE(w.catList->item(13)->flags() & Qt::ItemIsEnabled);
    }
    entryState().exportState.exportType = 1;
    MainDlg flat(nullptr, page("tour"), &entryState().settings);
    EXPECT_EQ(flat.ui.typeBox->currentIndex(), 1);
    EXPECT_EQ(entryState().exportState.exportType, 1);
    EXPECT_FALSE(flat.settingsWidget()->ui.fovPage->isEnabled());
}

TEST_F(WebtourExportDialog, OnlyAMapKeyOfTenOrMoreCharactersIsRemembered)
{
    QString logged;
    static QString* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { *sink += message; });
    for (const char* key : {"123456789", "ABCDEFGHIJ"}) {
        MainDlg dialog(nullptr, page("tour"), &entryState().settings);
        dialog.settingsWidget()->ui.gmApiKeyBox->setCurrentText(key);
        click(dialog, QDialogButtonBox::Save);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(mapKey(), L"ABCDEFGHIJ");
    const std::string ini = readBytes(folder_ + "Korvane.INI");
    EXPECT_EQ(ini.find("123456789"), std::string::npos) << "the short key was never written";
    EXPECT_FALSE(logged.contains("ABCDEFGHIJ"));
    for (const std::string& p : script_.prompts)
        EXPECT_EQ(p.find("ABCDEFGHIJ"), std::string::npos) << p;
}

// "Add map" without a key, saved from whichever page of the settings (the
// map's settings came from an earlier export): the map is left out of the
// page, and the dialog says so before anything is written, for every map
// type, OpenStreetMap too.
TEST_F(WebtourExportDialog, SavingAMapWithoutAKeySaysItIsLeftOut)
{
    const struct {
        bool map;
        int type; // 3 OpenStreetMap
        const char* key;
        bool warned;
    } cases[] = {{true, 3, "", true}, {true, 0, "123456789", true}, {true, 3, "1234567890", false},
                 {false, 3, "", false}};
    // A panorama with a place, so that the map can be asked for.
    params_.project = reinterpret_cast<vdr::PanoramaBase*>(&params_);
    params_.locationFlags = [](vdr::PanoramaBase*, bool* location, bool* heading) {
        *location = true;
        *heading = false;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " '" + c.key + "'");
        entryState().settings.AddMap = c.map;
        entryState().settings.MapType = c.type;
        entryState().settings.GmAPIKey = QString::fromLatin1(c.key).toStdWString();
        script_.prompts.clear();
        MainDlg dialog(nullptr, page("tour"), &entryState().settings);
        dialog.settingsWidget()->ui.catList->setCurrentRow(0);
        click(dialog, QDialogButtonBox::Save);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        int warnings = 0;
        for (const std::string& p : script_.prompts)
            warnings += p.find("Die Karte wird nicht exportiert") != std::string::npos ? 1 : 0;
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
        // What the program asks after a write without the dialog, to say
        // it on the command line.
        EXPECT_EQ(call(10), c.warned ? 1 : 0);
    }
}

TEST_F(WebtourExportDialog, OnlyAProposedExistingPageIsAskedAbout)
{
    writeBytes(folder_ + "tour.html", "old");
    {
        MainDlg dialog(nullptr, page("tour.html"), &entryState().settings);
        script_.answers = {QMessageBox::No};
        click(dialog, QDialogButtonBox::Save);
        ASSERT_EQ(script_.prompts.size(), 1u);
        EXPECT_EQ(script_.prompts[0],
                  "Hinweis: " + folder_ + "tour.html besteht bereits.\nMöchten Sie sie ersetzen?");
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.fileName.empty());
        script_.answers = {QMessageBox::Yes};
        click(dialog, QDialogButtonBox::Save);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.fileName, page("tour.html"));
    }
    script_.prompts.clear();
    // Picked in the save-file dialog, which asked itself: no second question.
    MainDlg dialog(nullptr, page("other"), &entryState().settings);
    script_.fileNames = {QString::fromStdString(folder_ + "tour.html")};
    dialog.ui.saveFileButton->click();
    EXPECT_EQ(script_.fileDialogs, 1);
    EXPECT_EQ(script_.lastFileDialogStart.toStdString(), folder_ + "other.html");
    click(dialog, QDialogButtonBox::Save);
    EXPECT_TRUE(script_.prompts.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.fileName, page("tour.html"));
}

TEST_F(WebtourExportDialog, APickedNameIsShownAsItComesAndACancelChangesNothing)
{
    MainDlg dialog(nullptr, page("tour"), &entryState().settings);
    dialog.ui.saveFileButton->click(); // cancelled
    EXPECT_EQ(dialog.ui.filenameEdit->text().toStdWString(), page("tour.html"));
    EXPECT_EQ(script_.lastFileDialogTitle, "Interaktives Panorama/Zoom-Bild speichern...");
    EXPECT_EQ(script_.lastFileDialogFilters, QStringList{"Webseite mit interaktivem Panorama/Zoom-Bild (*.html)"});
    EXPECT_TRUE(script_.lastFileDialogSaves);
    // A click into the name field browses as well; no extension is added.
    script_.fileNames = {QString::fromStdString(folder_ + "sub/page")};
    QTest::mouseClick(dialog.ui.filenameEdit, Qt::LeftButton);
    EXPECT_EQ(script_.fileDialogs, 2);
    EXPECT_EQ(dialog.ui.filenameEdit->text().toStdString(), folder_ + "sub/page");
    QTest::mouseClick(dialog.ui.filenameEdit, Qt::RightButton);
    EXPECT_EQ(script_.fileDialogs, 2);
}

TEST_F(WebtourExportDialog, AMissingFolderKeepsTheDialogOpenWithTheRecordsStored)
{
    MainDlg dialog(nullptr, page("missing/tour"), &entryState().settings);
    dialog.settingsWidget()->ui.titleEdit->setText("Neuer Titel");
    click(dialog, QDialogButtonBox::Save);
    ASSERT_EQ(script_.prompts.size(), 1u);
    EXPECT_EQ(script_.prompts[0], "Fehler: Der Ausgabe-Ordner „" + folder_ +
                                      "missing“ existiert nicht.\nBitte einen anderen Ordner wählen!");
    EXPECT_EQ(script_.fileDialogs, 1) << "the save-file dialog is offered";
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.fileName.empty());
    EXPECT_EQ(entryState().settings.Title, L"Neuer Titel") << "stored before the checks";
}

// Without the script's recorder the warning is a real box, which nobody
// answers here: the case fails with the warning's text at once instead of
// waiting, and Save goes on to offer the save-file dialog.
TEST_F(WebtourExportDialog, AnUnansweredWarningFailsTheCaseWithItsText)
{
    vdr::setPromptHandler({});
    MainDlg dialog(nullptr, page("missing/tour"), &entryState().settings);
    const std::vector<std::string> failures =
        korvane::test::failuresDuring([&dialog] { click(dialog, QDialogButtonBox::Save); });
    korvane::test::expectOneUnansweredModal(failures, {"QMessageBox", "missing“ existiert nicht."});
    EXPECT_EQ(script_.fileDialogs, 1);
}

TEST_F(WebtourExportDialog, WithoutAnImageTheStartViewCannotBePicked)
{
    {
        MainDlg dialog(nullptr, page("tour"), &entryState().settings);
        EXPECT_FALSE(dialog.settingsWidget()->ui.previewButton->isHidden());
    }
    params_.image = nullptr;
    MainDlg dialog(nullptr, page("tour"), &entryState().settings);
    EXPECT_TRUE(dialog.settingsWidget()->ui.previewButton->isHidden());
}

TEST_F(WebtourExportDialog, ResetGivesTheDefaultsAndKeepsTheNameAndTheType)
{
    params_.jpegQuality = 90;
    params_.winX = params_.winY = params_.winXPct = params_.winYPct = 7;
    params_.winSizeUnit = 1;
    params_.winAdjust = 0;
    MainDlg dialog(nullptr, page("tour"), &entryState().settings);
    script_.fileNames = {QString::fromStdString(folder_ + "picked.html")};
    dialog.ui.saveFileButton->click();
    dialog.ui.typeBox->setCurrentIndex(1);
    dialog.settingsWidget()->ui.titleEdit->setText("Titel");
    entryState().settings.MapZoom = 3;
    click(dialog, QDialogButtonBox::Reset);
    EXPECT_EQ(params_.jpegQuality, 80);
    EXPECT_EQ(params_.winX, 1024);
    EXPECT_EQ(params_.winY, 540);
    EXPECT_EQ(params_.winXPct, 80);
    EXPECT_EQ(params_.winYPct, 80);
    EXPECT_EQ(params_.winSizeUnit, 0);
    EXPECT_EQ(params_.winAdjust, 1);
    AppletSettings defaults;
    ExportState scratch;
    defaults.reset(scratch, true);
    EXPECT_TRUE(entryState().settings == defaults);
    EXPECT_TRUE(dialog.settingsWidget()->ui.titleEdit->text().isEmpty());
    EXPECT_EQ(dialog.settingsWidget()->ui.gmZoomBox->value(), 18);
    EXPECT_EQ(dialog.ui.filenameEdit->text().toStdString(), folder_ + "picked.html");
    EXPECT_EQ(dialog.ui.typeBox->currentIndex(), 1);
    EXPECT_EQ(entryState().exportState.exportType, 1) << "the type shown is the type saved";
    EXPECT_FALSE(dialog.settingsWidget()->ui.fovPage->isEnabled());
}

TEST_F(WebtourExportDialog, SaveAcceptsCancelAndEscapeReject)
{
    {
        MainDlg dialog(nullptr, page("tour"), &entryState().settings);
        click(dialog, QDialogButtonBox::Save);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    {
        MainDlg dialog(nullptr, page("tour"), &entryState().settings);
        dialog.setResult(-1);
        click(dialog, QDialogButtonBox::Cancel);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(dialog.fileName.empty());
    }
    MainDlg dialog(nullptr, page("tour"), &entryState().settings);
    dialog.show();
    dialog.setResult(-1);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(WebtourExportDialog, ShownWithoutCloseButtonAndCentredOnItsParent)
{
    QWidget parent;
    parent.setGeometry(100, 80, 1200, 900);
    parent.show();
    MainDlg dialog(&parent, page("tour"), &entryState().settings);
    dialog.show();
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    const QPoint parentCentre = QRect(parent.mapToGlobal(QPoint(0, 0)), parent.size()).center();
    EXPECT_LE((dialog.frameGeometry().center() - parentCentre).manhattanLength(), 2);
    // At least as large as its pages ask, once laid out.
    QGuiApplication::processEvents();
    EXPECT_GE(dialog.width(), dialog.sizeHint().width());
    EXPECT_GE(dialog.height(), dialog.sizeHint().height());
}

TEST_F(WebtourExportDialog, OperationZeroRunsTheDialog)
{
    ASSERT_TRUE(vdr::copyExportPath(pageIn_, page("tour")));
    std::wcscpy(pageOut_, L"kept");
    // Cancelled: nothing armed, the proposal cleared, the answer untouched.
    EXPECT_EQ(call(0), 0);
    EXPECT_FALSE(entryState().exportState.armed);
    EXPECT_EQ(pageIn_[0], L'\0');
    EXPECT_EQ(std::wstring(pageOut_), L"kept");
    EXPECT_EQ(call(1), 0);

    ASSERT_TRUE(vdr::copyExportPath(pageIn_, page("tour")));
    std::wstring shown;
    script_.onExportDialog = [&](MainDlg& dialog) {
        shown = dialog.ui.filenameEdit->text().toStdWString();
        dialog.ui.typeBox->setCurrentIndex(1);
        click(dialog, QDialogButtonBox::Save);
    };
    EXPECT_EQ(call(0), 0);
    EXPECT_EQ(shown, page("tour.html"));
    EXPECT_TRUE(entryState().exportState.armed);
    EXPECT_EQ(std::wstring(pageOut_), page("tour.html"));
    EXPECT_EQ(pageIn_[0], L'\0');
    EXPECT_EQ(entryState().exportState.pagePath, page("tour.html"));
    EXPECT_EQ(entryState().exportState.outputFolder, settingsFolder_);
    EXPECT_EQ(entryState().exportState.exportType, 1);
    // Operation 1 writes the chosen page and its files into the chosen
    // folder, and opens the page when asked to.
    params_.exportTiles = stubTiles;
    std::vector<std::wstring> opened;
    setOpenPageHandler([&](const std::wstring& path) { opened.push_back(path); });
    script_.prompts.clear();
    script_.answers.push_back(QMessageBox::Yes);
    EXPECT_EQ(call(1), 0);
    EXPECT_EQ(readBytes(folder_ + "korvaViewer.js").size(), 900u);
    const std::string html = readBytes(folder_ + "tour.html");
    EXPECT_NE(html.find("korvaViewer.insert("), std::string::npos);
    EXPECT_NE(html.find("\"tour.js\""), std::string::npos);
    EXPECT_TRUE(webtour::testing::exists(folder_ + "tour.js"));
    EXPECT_TRUE(webtour::testing::exists(folder_ + "tour_controls.js"));
    ASSERT_EQ(script_.prompts.size(), 1u);
    EXPECT_EQ(script_.prompts[0].rfind("Hinweis: Die Dateien", 0), 0u) << script_.prompts[0];
    EXPECT_EQ(opened, std::vector<std::wstring>{page("tour.html")});
    EXPECT_EQ(std::wstring(pageOut_), page("tour.html"));
}

TEST_F(WebtourExportDialog, ResetThenSaveStoresTheFlatTypeShown)
{
    ASSERT_TRUE(vdr::copyExportPath(pageIn_, page("tour")));
    script_.onExportDialog = [&](MainDlg& dialog) {
        dialog.ui.typeBox->setCurrentIndex(1);
        click(dialog, QDialogButtonBox::Reset);
        click(dialog, QDialogButtonBox::Save);
    };
    call(0);
    EXPECT_TRUE(entryState().exportState.armed);
    EXPECT_EQ(entryState().exportState.exportType, 1);
    // The blob the program keeps says so as well.
    const intptr_t blob = call(2);
    ASSERT_NE(blob, 0);
    AppletSettings back;
    ExportState state;
    ASSERT_TRUE(back.load(reinterpret_cast<const void*>(blob), state, true));
    EXPECT_EQ(state.exportType, 1);
    // The page written is the flat zoom image's: its tiles were asked for
    // in the flat view mode, and its parameter file fits the image into
    // the window instead of naming a start view.
    params_.exportTiles = stubTiles;
    tileViewMode = 0;
    script_.answers.push_back(QMessageBox::No);
    EXPECT_EQ(call(1), 0);
    EXPECT_EQ(tileViewMode, 2);
    EXPECT_TRUE(webtour::testing::exists(folder_ + "tour.html"));
    const std::string params = readBytes(folder_ + "tour.js");
    EXPECT_NE(params.find("\"fitInWindow\""), std::string::npos);
    EXPECT_NE(params.find("\"planar\""), std::string::npos);
    EXPECT_EQ(params.find("\"hfov\""), std::string::npos);
}

TEST_F(WebtourExportDialog, AnAcceptedPathTooLongForTheProgramCountsAsCancelled)
{
    ASSERT_TRUE(vdr::copyExportPath(pageIn_, page("tour")));
    std::wcscpy(pageOut_, L"kept");
    const std::wstring tooLong = page(std::string(vdr::kExportPathCapacity, 'x') + ".html");
    script_.onExportDialog = [&](MainDlg& dialog) {
        dialog.fileName = tooLong;
        dialog.accept();
    };
    call(0);
    EXPECT_FALSE(entryState().exportState.armed);
    EXPECT_EQ(std::wstring(pageOut_), L"kept");
    ASSERT_EQ(script_.prompts.size(), 1u);
    EXPECT_EQ(script_.prompts[0], "Fehler: Die Datei " + toUtf8(tooLong) + " kann nicht geschrieben werden!");
}

#ifdef KORVANE_TEST_RESULTS
// The dialog on three of its pages, grabbed for a person to look at. The run
// on an X server (webtour_xvfb) names its pictures after the platform,
// beside those of the offscreen run.
TEST_F(WebtourExportDialog, PagesAreGrabbedForLooking)
{
    MainDlg dialog(nullptr, page("tour"), &entryState().settings);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QString out = QStringLiteral(KORVANE_TEST_RESULTS "/webtour");
    QDir().mkpath(out);
    const QString platform = QGuiApplication::platformName();
    const QString suffix = platform == "offscreen" ? QString() : "-" + platform;
    for (const auto& [row, name] : {std::pair{0, "general"}, std::pair{3, "toolbar"}, std::pair{11, "map"}}) {
        dialog.settingsWidget()->ui.catList->setCurrentRow(row);
        EXPECT_TRUE(dialog.grab().save(out + "/export-dialog-" + name + suffix + ".png"));
    }
}
#endif

} // namespace

} // namespace exportdialogtest
