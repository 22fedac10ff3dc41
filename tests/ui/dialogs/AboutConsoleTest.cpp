// The about box, the licence texts it opens, and the developer console:
// the page's sections, the logo at each screen resolution (cases named
// At<dpi>Dpi run in processes with that QT_FONT_DPI), the web links, the
// tuning values, the icon colour editor and the filter test's dumps.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDesktopServices>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include "ui/GuiTestSupport.h"
#include "app/ProgramFolders.h"
#include "image/PanoImage.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "platform/UpdateServer.h"
#include "render/blend/LevelMerge.h"
#include "render/blend/StreamImageDump.h"
#include "render/seams/SeamCreator.h"
#include "support/TableTranslator.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/DConsoleDialog.h"
#include "ui/dialogs/LicensesDialog.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SvgIconTable.h"

namespace {

namespace fs = std::filesystem;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::LicensesDialog;

int positionOf(const char* link)
{
    for (int i = 0; i < LicensesDialog::sectionCount(); ++i)
        if (LicensesDialog::sectionLink(i) == QLatin1String(link))
            return i;
    return -1;
}

// The text the browser shows, with the blanks a pre-wrapped paragraph keeps
// as non-breaking spaces read as blanks.
QString shownText(QTextBrowser* browser)
{
    QString text = browser->document()->toPlainText();
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

// The top of the heading's block relative to the viewport.
int headingTop(QTextBrowser* browser, const QString& heading)
{
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
        if (b.text() == heading)
            return int(browser->document()->documentLayout()->blockBoundingRect(b).top()) -
                   browser->verticalScrollBar()->value();
    return -100000;
}

void activate(LicensesDialog& dialog, const char* link)
{
    emit dialog.browser()->anchorClicked(QUrl(QString::fromLatin1(link)));
}

TEST(LicenceTexts, ActivatingLibRawPlacesItsTextAtItsPlaceholderAndShowsItsHeading)
{
    LicensesDialog dialog(nullptr);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.openSectionIndex(), LicensesDialog::kNoSection);
    activate(dialog, "LibRaw");
    EXPECT_EQ(dialog.openSectionIndex(), 4);
    const QString text = shownText(dialog.browser());
    const int heading = text.indexOf(QStringLiteral("LibRaw\n"));
    const int body = text.indexOf(QStringLiteral("COMMON DEVELOPMENT AND DISTRIBUTION LICENSE"));
    const int next = text.indexOf(QStringLiteral("X3F tools"));
    ASSERT_GE(heading, 0);
    EXPECT_GT(body, heading) << "the text sits under its heading";
    EXPECT_LT(body, next) << "and before the next one";
    QApplication::processEvents();
    EXPECT_GT(dialog.browser()->verticalScrollBar()->value(), 0);
    const int top = headingTop(dialog.browser(), QStringLiteral("LibRaw"));
    EXPECT_GE(top, 0);
    EXPECT_LT(top, 40) << "the heading at the top of the viewport";
}

TEST(LicenceTexts, ASecondHeadingClosesTheFirstAndTheOpenOneClosesAll)
{
    LicensesDialog dialog(nullptr);
    activate(dialog, "webp");
    const QString webp = shownText(dialog.browser());
    // Line feeds became line breaks and the indentation stayed.
    EXPECT_TRUE(webp.contains(QStringLiteral("\n    Redistribution and use in source and binary forms")))
        << webp.toStdString();
    activate(dialog, "lcms");
    const QString lcms = shownText(dialog.browser());
    EXPECT_FALSE(lcms.contains(QStringLiteral("Redistribution and use in source and binary forms")));
    EXPECT_TRUE(lcms.contains(QStringLiteral("Marti Maria")));
    activate(dialog, "lcms");
    EXPECT_EQ(dialog.openSectionIndex(), LicensesDialog::kNoSection);
    EXPECT_FALSE(shownText(dialog.browser()).contains(QStringLiteral("Marti Maria")));
    LicensesDialog fresh(nullptr);
    EXPECT_EQ(shownText(dialog.browser()), shownText(fresh.browser()));
}

TEST(LicenceTexts, LinkedLibrariesHoldTheirTextsAndAbsentComponentsSaySo)
{
    ASSERT_EQ(LicensesDialog::sectionCount(), 19);
    EXPECT_EQ(LicensesDialog::sectionHeading(18), QStringLiteral("libexif"));
    EXPECT_EQ(LicensesDialog::sectionHeading(17), QStringLiteral("WebP"));
    const char* absent[] = {"x3ftools", "adobexmp", "expat", "phosphoricons"};
    for (const char* link : absent)
        EXPECT_EQ(LicensesDialog::sectionText(positionOf(link)), QLatin1String(LicensesDialog::kNotIncluded)) << link;
    struct Linked {
        const char* link;
        const char* mark;
    };
    const Linked linked[] = {
        {"libjpg-turbo", "D. R. Commander"}, {"libtiff", "Sam Leffler"}, {"openexr", "Industrial Light"},
        {"LibRaw", "LibRaw LLC"},           {"brotli", "Brotli Authors"}, {"highway", "Apache License"},
        {"jpegxl", "JPEG XL Project"},      {"qt", "GNU LESSER GENERAL PUBLIC LICENSE"},
        {"lcms", "Marti Maria"},            {"webp", "Google Inc."},      {"libexif", "Lutz M"},
    };
    for (const Linked& l : linked)
        EXPECT_TRUE(LicensesDialog::sectionText(positionOf(l.link)).contains(QLatin1String(l.mark))) << l.link;
    EXPECT_EQ(LicensesDialog::sectionText(positionOf("libjpg")),
              QStringLiteral("The JPEG Module is based in part on the work of the Independent JPEG Group (libjpeg)."));
    EXPECT_EQ(LicensesDialog::sectionText(positionOf("libpng")), QStringLiteral("The PNG Module is based on libpng."));
    EXPECT_TRUE(LicensesDialog::sectionText(positionOf("qt")).contains(QStringLiteral("qtbase-opensource-src")));
}

// ---- The about box -------------------------------------------------------------

QImage scaledLogo(bool doubleResolution, int width)
{
    QPixmap logo(doubleResolution ? QStringLiteral(":/splash/BMPS/logo2x.png")
                                  : QStringLiteral(":/splash/BMPS/logo.png"));
    if (width != logo.width())
        logo = logo.scaledToWidth(width, Qt::SmoothTransformation);
    return logo.toImage();
}

// The logo the box shows and where its labels went, for this process's DPI.
void checkLogo(int dpi, bool doubleResolution, int width)
{
    if (qEnvironmentVariableIntValue("QT_FONT_DPI") != dpi)
        GTEST_SKIP() << "needs QT_FONT_DPI=" << dpi;
    vdr::AboutDialog about(&guiMainWindow());
    const QLabel* img = about.form().imgLabel;
    const QPixmap shown = img->pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(width, width));
    EXPECT_EQ(img->size(), QSize(width, width));
    EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32),
              scaledLogo(doubleResolution, width).convertToFormat(QImage::Format_ARGB32));
    const double s = dpi / 96.0;
    const int x = int(img->x() + img->width() + 6 * s);
    EXPECT_EQ(about.form().versionLabel->x(), x);
    EXPECT_EQ(about.form().label2->x(), x);
    EXPECT_EQ(about.form().linkLabel->x(), x);
    EXPECT_EQ(about.form().copyright->y(), int(img->y() + img->height() + 10 * s));
    EXPECT_EQ(about.form().comments->y(), about.form().copyright->y() + 32);
}

TEST(AboutBox, TheNormalLogoAtItsOwnSizeWithTheLabelsBesideAndBelow)
{
    checkLogo(96, false, 96);
    if (qEnvironmentVariableIntValue("QT_FONT_DPI") != 96)
        return;
    vdr::AboutDialog about(&guiMainWindow());
    EXPECT_EQ(about.form().versionLabel->x(), 110);
    EXPECT_EQ(about.form().copyright->y(), 142);
    EXPECT_EQ(about.form().comments->y(), 174);
    EXPECT_EQ(about.form().titleLabel->text(), QStringLiteral("Korvane 4"));
    EXPECT_EQ(about.form().versionLabel->text(), QStringLiteral("Version 4.2.6"));
}
TEST(AboutBoxAt108Dpi, TheNormalLogoScaledUp) { checkLogo(108, false, 108); }
TEST(AboutBoxAt120Dpi, TheDoubleLogoScaledDown) { checkLogo(120, true, 120); }
TEST(AboutBoxAt192Dpi, TheDoubleLogoAtItsOwnSize) { checkLogo(192, true, 192); }
TEST(AboutBoxAt72Dpi, TheNormalLogoScaledDown) { checkLogo(72, false, 72); }


class PageRecorder : public QObject {
    Q_OBJECT
public:
    PageRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "record"); }
    ~PageRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    std::vector<QString> urls;
public slots:
    void record(const QUrl& url) { urls.push_back(url.toString()); }
};

class AboutLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = vdr::platform::updateServerBases();
        vdr::platform::setUpdateServerBases({QStringLiteral("https://int.example"), QStringLiteral("https://de.example")});
        guiRecorder().clear();
    }
    void TearDown() override
    {
        vdr::platform::setUpdateServerBases(saved_);
        guiRecorder().clear();
    }
    vdr::platform::UpdateServerBases saved_;
};

TEST_F(AboutLinks, GermanOpensTheGermanPageAndOtherLanguagesTheInternationalOne)
{
    struct Case {
        const char* cancel;
        const char* page;
    };
    const Case cases[] = {{nullptr, "https://de.example/"},
                          {"Annuler", "https://int.example/"},
                          {"Cancel", "https://int.example/"}};
    for (const Case& c : cases) {
        // "Abbrechen" of the plain context, as a language's file translates it.
        korvane::test::TableTranslator translator("QObject", {{"Abbrechen", QString::fromLatin1(c.cancel)}});
        if (c.cancel)
            QCoreApplication::installTranslator(&translator);
        PageRecorder pages;
        vdr::AboutDialog about(&guiMainWindow());
        EXPECT_FALSE(about.form().linkLabel->isHidden());
        emit about.form().linkLabel->linkActivated(QStringLiteral("ignored"));
        EXPECT_EQ(pages.urls, std::vector<QString> {QString::fromLatin1(c.page)}) << (c.cancel ? c.cancel : "German");
        if (c.cancel)
            QCoreApplication::removeTranslator(&translator);
    }
    // Without the bases the label is hidden and nothing opens.
    vdr::platform::setUpdateServerBases({});
    PageRecorder pages;
    vdr::AboutDialog about(&guiMainWindow());
    EXPECT_TRUE(about.form().linkLabel->isHidden());
    about.on_linkLabel_linkActivated(QString());
    EXPECT_TRUE(pages.urls.empty());
}

TEST_F(AboutLinks, TheLicenceLinkRunsTheTextsEachTimeWithNoSectionOpen)
{
    vdr::AboutDialog about(&guiMainWindow());
    std::vector<int> openAtStart;
    for (int run = 0; run < 2; ++run)
        guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
            auto& licences = dynamic_cast<LicensesDialog&>(dialog);
            EXPECT_EQ(licences.parentWidget(), &about);
            openAtStart.push_back(licences.openSectionIndex());
            activate(licences, "LibRaw");
            return int(QDialog::Accepted);
        });
    about.on_comments_linkActivated(QStringLiteral("third-party-licenses"));
    about.on_comments_linkActivated(QStringLiteral("third-party-licenses"));
    about.on_comments_linkActivated(QStringLiteral("Third-party-licenses"));
    EXPECT_EQ(guiRecorder().modalRuns,
              (std::vector<QString> {QStringLiteral("vdr::LicensesDialog"), QStringLiteral("vdr::LicensesDialog")}));
    EXPECT_EQ(openAtStart, (std::vector<int> {LicensesDialog::kNoSection, LicensesDialog::kNoSection}));
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    LicensesDialog licences(nullptr);
    EXPECT_FALSE(licences.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(licences.windowFlags() & Qt::WindowSystemMenuHint);
}

// The about box from the main window's action; the licence link clicked in
// its label, LibRaw opened in the texts, and Escape closing both.
TEST_F(AboutLinks, SeenWorkingFromTheMainWindowsAction)
{
    bool licencesSeen = false;
    bool libRawShown = false;
    guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
        auto& about = dynamic_cast<vdr::AboutDialog&>(dialog);
        about.show();
        QApplication::processEvents();
        QLabel* comments = about.form().comments;
        // The link is the paragraph's only text, from its left edge.
        const QFontMetrics metrics(comments->font());
        const QPoint onLink(metrics.horizontalAdvance(QStringLiteral("Dritt")), metrics.height() / 2 + 1);
        QTest::mouseClick(comments, Qt::LeftButton, Qt::NoModifier, onLink);
        QTest::keyClick(&about, Qt::Key_Escape);
        return about.result();
    });
    guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
        auto& licences = dynamic_cast<LicensesDialog&>(dialog);
        licencesSeen = true;
        licences.show();
        QApplication::processEvents();
        activate(licences, "LibRaw");
        QApplication::processEvents();
        const int top = headingTop(licences.browser(), QStringLiteral("LibRaw"));
        libRawShown = top >= 0 && top < 40 && shownText(licences.browser()).contains(QStringLiteral("CDDL"));
        QTest::keyClick(&licences, Qt::Key_Escape);
        EXPECT_FALSE(licences.isVisible());
        return licences.result();
    });
    guiMainWindow().ui->actionAbout->trigger();
    EXPECT_EQ(guiRecorder().modalRuns,
              (std::vector<QString> {QStringLiteral("vdr::AboutDialog"), QStringLiteral("vdr::LicensesDialog")}));
    EXPECT_TRUE(licencesSeen);
    EXPECT_TRUE(libRawShown);
}

// For a look on a real X server: with KORVANE_GRAB_DIR set, the about box
// and the licence page with LibRaw open are grabbed there as PNG files.
TEST(AboutBoxOnX, GrabsTheBoxAndTheLicencePage)
{
    const QString folder = qEnvironmentVariable("KORVANE_GRAB_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KORVANE_GRAB_DIR names no folder";
    const QString dpi = qEnvironmentVariable("QT_FONT_DPI");
    vdr::AboutDialog about(&guiMainWindow());
    about.show();
    QApplication::processEvents();
    EXPECT_TRUE(about.grab().save(folder + QStringLiteral("/about-") + dpi + QStringLiteral(".png")));
    LicensesDialog licences(&about);
    vdr::scaleWidgetForDpi(&licences, false);
    licences.show();
    QApplication::processEvents();
    activate(licences, "LibRaw");
    QApplication::processEvents();
    EXPECT_TRUE(licences.grab().save(folder + QStringLiteral("/licences-") + dpi + QStringLiteral(".png")));
}

// ---- The developer console ------------------------------------------------------

vdr::DConsoleDialog& startupConsole()
{
    return *guiMainWindow().findChild<vdr::DConsoleDialog*>(QStringLiteral("DConsoleDialog"));
}

TEST(DeveloperConsole, StartUpMakesExactlyOneHiddenConsole)
{
    const auto consoles = guiMainWindow().findChildren<vdr::DConsoleDialog*>();
    ASSERT_EQ(consoles.size(), 1);
    EXPECT_EQ(consoles[0]->parentWidget(), &guiMainWindow());
    EXPECT_FALSE(consoles[0]->isVisible());
    EXPECT_EQ(consoles[0]->objectName(), QStringLiteral("DConsoleDialog"));
}

// Tuning values a case changes, put back after it.
class ConsoleCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        sigma_ = vdr::fusionTuning.sigma;
        plain_ = {vdr::plainSharpness.feather, vdr::plainSharpness.factor, vdr::plainSharpness.limit};
        adaptive_ = {vdr::adaptiveSharpness.feather, vdr::adaptiveSharpness.factor, vdr::adaptiveSharpness.limit};
        table_ = vdr::svgIconTable();
        guiRecorder().clear();
    }
    void TearDown() override
    {
        documents_.closeAll();
        vdr::fusionTuning.sigma = sigma_;
        vdr::plainSharpness.feather = plain_[0];
        vdr::plainSharpness.factor = plain_[1];
        vdr::plainSharpness.limit = plain_[2];
        vdr::adaptiveSharpness.feather = adaptive_[0];
        vdr::adaptiveSharpness.factor = adaptive_[1];
        vdr::adaptiveSharpness.limit = adaptive_[2];
        vdr::editableSvgIconTable() = table_;
        guiRecorder().clear();
    }
    float sigma_ = 0;
    std::vector<float> plain_, adaptive_;
    std::vector<vdr::SvgIconEntry> table_;
    korvane::test::TestDocuments documents_;
};

TEST_F(ConsoleCase, ConstructionWritesTheBoxesRoundedAndLimitedValuesBack)
{
    vdr::fusionTuning.sigma = 0.123f;
    vdr::plainSharpness.feather = 250.0f;
    vdr::DConsoleDialog console(&guiMainWindow());
    EXPECT_FLOAT_EQ(vdr::fusionTuning.sigma, 0.12f);
    EXPECT_FLOAT_EQ(vdr::plainSharpness.feather, 200.0f);
    EXPECT_DOUBLE_EQ(console.featherSpinBox->value(), 200.0);
    EXPECT_EQ(console.tabWidget_2->currentIndex(), 1);
}

TEST_F(ConsoleCase, TheAdaptiveSetIsEditedWhileCheckedAndThePlainOneShowsAgain)
{
    vdr::plainSharpness.feather = 50.0f;
    vdr::adaptiveSharpness.feather = 60.0f;
    vdr::DConsoleDialog console(&guiMainWindow());
    console.adaptiveFeather->setChecked(true);
    EXPECT_DOUBLE_EQ(console.featherSpinBox->value(), 60.0);
    console.featherSpinBox->setValue(77.25);
    console.adaptiveFeather->setChecked(false);
    EXPECT_FLOAT_EQ(vdr::plainSharpness.feather, 50.0f);
    EXPECT_FLOAT_EQ(vdr::adaptiveSharpness.feather, 77.25f);
    EXPECT_DOUBLE_EQ(console.featherSpinBox->value(), 50.0);
}

TEST_F(ConsoleCase, TheFeatherBoxesInvalidateTheCurrentViewAtLevelThree)
{
    vdr::MDIChildWin& window = documents_.open(vdr::kPanoramaMultiRow, 1, 12);
    vdr::DConsoleDialog console(&guiMainWindow());
    for (QDoubleSpinBox* box : {console.featherSpinBox, console.factorSpinBox, console.limitSpinBox}) {
        window.lastInvalidateLevel = -1;
        box->setValue(box->value() + 0.5);
        EXPECT_EQ(window.lastInvalidateLevel, 3) << box->objectName().toStdString();
    }
    window.lastInvalidateLevel = -1;
    console.sigmaSpinBox->setValue(0.5);
    EXPECT_EQ(window.lastInvalidateLevel, -1);
}

TEST_F(ConsoleCase, TheColourEditorStoresTheChosenSlotAndRefreshesTheIcon)
{
    vdr::DConsoleDialog& console = startupConsole();
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    const bool dark = text.red() + text.green() + text.blue() > 384;

    console.iconNumberBox->setValue(99);
    console.secondaryColorButton->setChecked(false);
    console.on_colorButton_clicked();
    console.colorDialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
    const vdr::SvgIconEntry& last = vdr::svgIconTable().back();
    EXPECT_EQ(last.id, 55);
    EXPECT_EQ(dark ? last.primaryDark : last.primaryLight, 0x123456);
    console.colorDialog->hide();

    console.iconNumberBox->setValue(3);
    console.secondaryColorButton->setChecked(true);
    console.on_colorButton_clicked();
    const qint64 before = guiMainWindow().ui->actionOpenProject->icon().cacheKey();
    console.text2->clear();
    console.colorDialog->setCurrentColor(QColor(0xab, 0xcd, 0xef));
    EXPECT_EQ(console.text2->toPlainText(), QStringLiteral("#abcdef"));
    const vdr::SvgIconEntry& open = vdr::svgIconTable()[3];
    EXPECT_EQ(dark ? open.secondaryDark : open.secondaryLight, 0xabcdef);
    EXPECT_NE(guiMainWindow().ui->actionOpenProject->icon().cacheKey(), before);
    // The colour already shown: nothing appended.
    console.colorDialog->setCurrentColor(QColor(0xab, 0xcd, 0xef));
    EXPECT_EQ(console.text2->toPlainText(), QStringLiteral("#abcdef"));
    console.colorDialog->hide();
}

TEST_F(ConsoleCase, ClearEmptiesBothLogsTheInitialLineIncluded)
{
    vdr::DConsoleDialog console(&guiMainWindow());
    console.synchronousPrint(QStringLiteral("one"), 0);
    console.synchronousPrint(QStringLiteral("two"), 1);
    console.synchronousPrint(QStringLiteral("three"), 0);
    EXPECT_TRUE(console.text->toPlainText().endsWith(QStringLiteral("one\nthree")));
    EXPECT_EQ(console.text2->toPlainText(), QStringLiteral("two"));
    console.clearButton->click();
    EXPECT_TRUE(console.text->document()->isEmpty());
    EXPECT_TRUE(console.text2->document()->isEmpty());
}

std::vector<uint8_t> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The grey value of pixel (x, y) of a bottom-up BMP of height h.
int bmpGrey(const std::vector<uint8_t>& f, int32_t w, int32_t h, int32_t x, int32_t y)
{
    auto get32 = [&](size_t at) {
        return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24;
    };
    const size_t pixelBytes = (uint32_t(f[28]) | uint32_t(f[29]) << 8) / 8;
    const size_t stride = (size_t(w) * pixelBytes + 3) & ~size_t(3);
    return f[get32(10) + size_t(h - 1 - y) * stride + size_t(x) * pixelBytes];
}

class ConsoleFilterTest : public ConsoleCase {
protected:
    fs::path debugFolder() const
    {
        return fs::path(vdr::developerDumpPath(L"x").substr(0, vdr::developerDumpPath(L"x").size() - 1));
    }
    void removeDumps()
    {
        fs::remove(debugFolder() / "gauss_2P.bmp");
        fs::remove(debugFolder() / "gauss_SM.bmp");
    }
    // A multi-row document whose first image's work image is grey 8-bit with
    // one bright pixel.
    vdr::InputImage& openGreyDocument()
    {
        vdr::MDIChildWin& window = documents_.open(vdr::kPanoramaMultiRow, 1, 12);
        vdr::InputImage* first = window.panorama()->images[0];
        first->workImage = std::make_unique<vdr::PanoImage>(kW, kH, vdr::kPixelGray8);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                first->workImage->getRow(y)[x] = uint8_t(x == 4 && y == 3 ? 255 : 10);
        return *first;
    }
    static constexpr int32_t kW = 9, kH = 7;
};

TEST_F(ConsoleFilterTest, AGreyImageDumpsUnfilteredAndSmoothed)
{
    removeDumps();
    openGreyDocument();
    startupConsole().gauss2p_Button->click();
    const auto twoPass = readFile(debugFolder() / "gauss_2P.bmp");
    const auto single = readFile(debugFolder() / "gauss_SM.bmp");
    ASSERT_GT(twoPass.size(), 54u);
    ASSERT_GT(single.size(), 54u);
    EXPECT_EQ(bmpGrey(twoPass, kW, kH, 4, 3), 255) << "the two-pass filter has no grey form";
    EXPECT_EQ(bmpGrey(twoPass, kW, kH, 5, 3), 10);
    EXPECT_EQ(bmpGrey(single, kW, kH, 4, 3), int(10.0f + 245.0f * 36.0f / 256.0f + 0.5f));
    EXPECT_GT(bmpGrey(single, kW, kH, 5, 3), 10);
    struct stat info {};
    ASSERT_EQ(::stat(debugFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(ConsoleFilterTest, AReleasedWorkImageIsLoadedForTheTestAndReleasedAgain)
{
    removeDumps();
    vdr::InputImage& first = openGreyDocument();
    first.workImage->freeStorage();
    startupConsole().gauss2p_Button->click();
    EXPECT_TRUE(fs::exists(debugFolder() / "gauss_2P.bmp"));
    EXPECT_TRUE(fs::exists(debugFolder() / "gauss_SM.bmp"));
    EXPECT_FALSE(first.workImage->hasStorage());
}

TEST_F(ConsoleFilterTest, NoDocumentOrASingleRowPanoramaWritesNothing)
{
    removeDumps();
    startupConsole().gauss2p_Button->click();
    documents_.open(vdr::kPanoramaSingleRow, 1, 12);
    startupConsole().gauss2p_Button->click();
    documents_.open(vdr::kPanoramaMultiRow, 0, 12);
    startupConsole().gauss2p_Button->click();
    EXPECT_FALSE(fs::exists(debugFolder() / "gauss_2P.bmp"));
    EXPECT_FALSE(fs::exists(debugFolder() / "gauss_SM.bmp"));
}

// The temp folder comes from the environment: a "%" in it stays literal,
// and a folder too long for a dump path writes nothing.
TEST_F(ConsoleFilterTest, PercentSignsInTheTempFolderStayLiteralAndLongFoldersWriteNothing)
{
    const std::string keepXdg = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    const std::string keepTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    std::string pattern = (fs::temp_directory_path() / "console-dump-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    ::unsetenv("XDG_RUNTIME_DIR");
    openGreyDocument();

    const fs::path odd = root / "%s%n";
    fs::create_directories(odd);
    ::setenv("TMPDIR", odd.c_str(), 1);
    startupConsole().gauss2p_Button->click();
    const fs::path literal = odd / ("korvane-" + std::to_string(::geteuid())) / "debug";
    EXPECT_TRUE(fs::exists(literal / "gauss_2P.bmp"));
    EXPECT_TRUE(fs::exists(literal / "gauss_SM.bmp"));

    const fs::path deep = root / std::string(250 - root.string().size() - 1, 'b');
    ASSERT_EQ(deep.string().size(), 250u);
    fs::create_directories(deep);
    ::setenv("TMPDIR", deep.c_str(), 1);
    startupConsole().gauss2p_Button->click();
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        files += entry.is_directory() ? 0 : 1;
    EXPECT_EQ(files, 2) << "only the two literal dumps";

    ::setenv("XDG_RUNTIME_DIR", keepXdg.c_str(), 1);
    ::setenv("TMPDIR", keepTmp.c_str(), 1);
    fs::remove_all(root);
}

} // namespace

#include "AboutConsoleTest.moc"
