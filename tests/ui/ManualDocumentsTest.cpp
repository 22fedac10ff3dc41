// The manual and the viewer documentation as the build makes them: each
// language's PDF files lie beside the program in the build tree, their text
// names the main window's menus (the manuals also every command-line
// option) in that language, and the Help menu opens the file of the
// language the interface speaks, or names the file that is missing.
//
// The translated names come from the language's translation file when the
// build holds one, else from the names the documents are built under.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QUrl>

#include "GuiTestSupport.h"
#include "app/ProgramFolders.h"
#include "support/TableTranslator.h"
#include "ui/KorvaneQT.h"

namespace {

using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;

// The build tree's top, where the program and its documents lie: the test
// program's folder is tests/ below it.
QString buildTop()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath() + QLatin1Char('/');
}

// Every file URL handed to the desktop.
class FileUrlRecorder : public QObject {
    Q_OBJECT
public:
    FileUrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "record"); }
    ~FileUrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    std::vector<QString> paths;

public slots:
    void record(const QUrl& url) { paths.push_back(url.toLocalFile()); }
};

// The texts one language gives the names the tests look for.
using Texts = korvane::test::TableTranslator::Texts;

// What the documents are built under (doc/CMakeLists.txt) and what the menus
// read, for a build without the language's translation file.
const std::map<std::string, Texts> kBuiltNames = {
    {"en",
     {{{"KorvaneQT", "Korvane Handbuch.pdf"}, "Korvane Manual.pdf"},
      {{"KorvaneQT", "Dokumentation.pdf"}, "Documentation.pdf"},
      {{"KorvaneQTClass", "Datei"}, "File"},
      {{"KorvaneQTClass", "Ansicht"}, "View"},
      {{"KorvaneQTClass", "Einzelbilder"}, "Source Images"},
      {{"KorvaneQTClass", "Extras"}, "Tools"},
      {{"KorvaneQTClass", "Fenster"}, "Window"},
      {{"KorvaneQTClass", "Hilfe"}, "Help"},
      {{"interactivesettingswidget", "Allgemein"}, "General"},
      {{"interactivesettingswidget", "Sichtfeld"}, "Field of View"},
      {{"interactivesettingswidget", "Bedienelemente"}, "Controls"},
      {{"interactivesettingswidget", "Größe und Qualität"}, "Size and Quality"},
      {{"interactivesettingswidget", "Auto-Play"}, "Auto-Play"},
      {{"interactivesettingswidget", "Tour-Galerie"}, "Tour Gallery"},
      {{"vdr::ToolboxDialog", "Panorama fertigstellen"}, "Finish Panorama"},
      {{"MDIChildWin", "3D-Ansicht"}, "3D View"},
      {{"MaskDialog", "Maskierung bearbeiten"}, "Edit Masks"},
      {{"RectilinearDialog", "Projektion erstellen"}, "Create Projection"},
      {{"SaveAsImgDlg", "Als Bild speichern..."}, "Save As Image..."},
      {{"MainDlg", "Interaktives HTML5-Panorama/Zoom-Bild speichern..."},
       "Save Interactive HTML5 Panorama/Zoom Image..."},
      {{"BatchRenderWindow", "Batch-Renderer"}, "Batch Renderer"},
      {{"PrintPosterDialog", "Druckvorschau"}, "Print Preview"},
      {{"PrefsDialog", "Einstellungen"}, "Preferences"}}},
    {"fr",
     {{{"KorvaneQT", "Korvane Handbuch.pdf"}, "Manuel Korvane.pdf"},
      {{"KorvaneQT", "Dokumentation.pdf"}, "Documentation française.pdf"},
      {{"KorvaneQTClass", "Datei"}, "Fichier"},
      {{"KorvaneQTClass", "Ansicht"}, "Affichage"},
      {{"KorvaneQTClass", "Einzelbilder"}, "Images sources"},
      {{"KorvaneQTClass", "Extras"}, "Outils"},
      {{"KorvaneQTClass", "Fenster"}, "Fenêtre"},
      {{"KorvaneQTClass", "Hilfe"}, "Aide"},
      {{"interactivesettingswidget", "Allgemein"}, "Général"},
      {{"interactivesettingswidget", "Sichtfeld"}, "Champ de vision"},
      {{"interactivesettingswidget", "Bedienelemente"}, "Commandes"},
      {{"interactivesettingswidget", "Größe und Qualität"}, "Taille et qualité"},
      {{"interactivesettingswidget", "Auto-Play"}, "Lecture automatique"},
      {{"interactivesettingswidget", "Tour-Galerie"}, "Galerie de la visite"},
      {{"vdr::ToolboxDialog", "Panorama fertigstellen"}, "Finaliser le panorama"},
      {{"MDIChildWin", "3D-Ansicht"}, "Vue 3D"},
      {{"MaskDialog", "Maskierung bearbeiten"}, "Modifier les masques"},
      {{"RectilinearDialog", "Projektion erstellen"}, "Créer une projection"},
      {{"SaveAsImgDlg", "Als Bild speichern..."}, "Enregistrer comme image..."},
      {{"MainDlg", "Interaktives HTML5-Panorama/Zoom-Bild speichern..."},
       "Enregistrer un panorama interactif/une image zoomable HTML5..."},
      {{"BatchRenderWindow", "Batch-Renderer"}, "Rendu par lots"},
      {{"PrintPosterDialog", "Druckvorschau"}, "Aperçu avant impression"},
      {{"PrefsDialog", "Einstellungen"}, "Préférences"}}},
};

// The language's translator: its file from the build tree when there is
// one, else the built names. German needs none.
std::unique_ptr<QTranslator> translatorFor(const std::string& language)
{
    if (language == "de")
        return nullptr;
    auto file = std::make_unique<QTranslator>();
    if (file->load(buildTop() + QStringLiteral("korvane_%1.qm").arg(QString::fromStdString(language))))
        return file;
    return std::make_unique<korvane::test::TableTranslator>(kBuiltNames.at(language));
}

QString translated(const QTranslator* translator, const char* context, const char* source)
{
    const QString text = translator ? translator->translate(context, source) : QString();
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

struct Documents {
    QString manual;
    QString viewer;
};

Documents documentsFor(const QTranslator* translator)
{
    return {buildTop() + translated(translator, "KorvaneQT", "Korvane Handbuch.pdf"),
            buildTop() + translated(translator, "KorvaneQT", "KorvaneViewer") + QLatin1Char('/') +
                translated(translator, "KorvaneQT", "Dokumentation.pdf")};
}

// The document's text with every run of white space made one blank, so that
// a name broken across lines is still found.
QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("\\s+")),
                                                                     QStringLiteral(" "));
}

// The document's pages as pdftotext reads them (split at its form feeds),
// white space made one blank.
std::vector<QString> pdfPages(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    std::vector<QString> pages;
    for (QString page : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f')))
        pages.push_back(page.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")));
    return pages;
}

// The numbers (from 1) of the pages that carry a picture, from pdfimages's
// list: a table under two heading lines whose first column is the page.
std::set<int> pagesWithPictures(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    std::set<int> pages;
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return pages;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (int i = 2; i < lines.size(); ++i) {
        bool number = false;
        const int page = lines[i].simplified().section(QLatin1Char(' '), 0, 0).toInt(&number);
        if (number)
            pages.insert(page);
    }
    return pages;
}

bool hasPdfToText()
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit;
}

const char* const kLanguages[] = {"de", "en", "fr"};
const char* const kMenus[] = {"Datei", "Ansicht", "Einzelbilder", "Panorama", "Extras", "Fenster", "Hilfe"};
const char* const kExportPages[] = {"Allgemein", "Sichtfeld", "Bedienelemente"};
const char* const kOptions[] = {"-mm", "-ms", "-md", "-i", "-o", "-oi", "-x",  "-P",  "-pA", "-pR",
                                "-pf", "-pl", "-pq", "-pi", "-pa", "-ps", "-pF", "-ph", "-pE", "-help"};

TEST(ManualDocuments, EachLanguagesDocumentsLieBesideTheProgramUnderTheirOwnNames)
{
    std::set<QString> paths;
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const std::unique_ptr<QTranslator> translator = translatorFor(language);
        const Documents documents = documentsFor(translator.get());
        EXPECT_TRUE(QFileInfo(documents.manual).isFile()) << documents.manual.toStdString();
        EXPECT_TRUE(QFileInfo(documents.viewer).isFile()) << documents.viewer.toStdString();
        paths.insert(documents.manual);
        paths.insert(documents.viewer);
    }
    // One file per language and document: two languages naming the same
    // file would open one language's document for the other.
    EXPECT_EQ(paths.size(), 6u);
}

TEST(ManualDocuments, TheTextNamesTheMenusAndTheOptionsInItsLanguage)
{
    if (!hasPdfToText())
        GTEST_SKIP() << "pdftotext is missing (poppler-utils, tools/install-deps.sh)";
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const std::unique_ptr<QTranslator> translator = translatorFor(language);
        const Documents documents = documentsFor(translator.get());
        const QString manual = pdfText(documents.manual);
        const QString viewer = pdfText(documents.viewer);
        ASSERT_FALSE(manual.isEmpty()) << documents.manual.toStdString();
        ASSERT_FALSE(viewer.isEmpty()) << documents.viewer.toStdString();
        for (const char* menu : kMenus) {
            const QString name = translated(translator.get(), "KorvaneQTClass", menu);
            EXPECT_TRUE(manual.contains(name)) << "manual: menu " << name.toStdString();
        }
        for (const char* option : kOptions)
            EXPECT_TRUE(manual.contains(QString::fromLatin1(option) + QLatin1Char(' ')))
                << "manual: option " << option;
        // The viewer's documentation names the menu its export is in and
        // the pages of the export's settings.
        EXPECT_TRUE(viewer.contains(translated(translator.get(), "KorvaneQTClass", "Datei")));
        for (const char* page : kExportPages) {
            const QString name = translated(translator.get(), "interactivesettingswidget", page);
            EXPECT_TRUE(viewer.contains(name)) << "viewer documentation: page " << name.toStdString();
        }
    }
}

// The viewer documentation's limits are the viewer's real ones (WebXR not
// tried on a headset, the map's key and network) and name none of the
// features the viewer has (gyroscope, VR, map, lens flares, little planet,
// link transitions, touch control, zoom to the cursor, safe area, preview);
// the command line's settings are told as they are.
TEST(ManualDocuments, TheViewerDocumentationsLimitsAreTheViewersOwn)
{
    if (!hasPdfToText())
        GTEST_SKIP() << "pdftotext is missing (poppler-utils, tools/install-deps.sh)";
    const struct {
        const char* language;
        const char* heading;
        std::vector<const char*> named;
        std::vector<const char*> gone;
        const char* defaults; // the command line's settings over photographs
    } cases[] = {
        {"de", "Grenzen des mitgelieferten Viewers", {"WebXR", "API-Key", "Netzverbindung"},
         {"kein Gyroskop", "bleibt leer", "Blendenflecke werden nicht", "gewöhnliche Würfelansicht",
          "ohne Überblendanimation", "nicht verwendet"},
         "eingebauten Vorgaben"},
        {"en", "Limits of the supplied viewer", {"WebXR", "API key", "network"},
         {"no gyroscope", "stays empty", "not drawn", "ordinary cube view", "without a transition", "not used"},
         "built-in defaults"},
        {"fr", "Limites du visualiseur fourni", {"WebXR", "API", "réseau"},
         {"ni gyroscope", "reste vide", "ne sont pas dessinés", "vue cube ordinaire", "sans animation de transition",
          "pas utilisés"},
         "par défaut intégrés"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const std::unique_ptr<QTranslator> translator = translatorFor(c.language);
        const QString text = pdfText(documentsFor(translator.get()).viewer).simplified();
        ASSERT_FALSE(text.isEmpty());
        const int at = text.lastIndexOf(QString::fromUtf8(c.heading));
        ASSERT_GE(at, 0);
        const QString limits = text.mid(at);
        for (const char* name : c.named)
            EXPECT_TRUE(limits.contains(QString::fromUtf8(name))) << name;
        for (const char* name : c.gone)
            EXPECT_FALSE(limits.contains(QString::fromUtf8(name))) << name;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.defaults))) << "the command line's settings";
    }
}

// The windows each document shows in a picture, by a name its caption and
// text give them (a window's title, a view, a page of the web export).
struct WindowName {
    const char* context;
    const char* source;
};
const WindowName kManualWindows[] = {
    {"vdr::ToolboxDialog", "Panorama fertigstellen"},
    {"MDIChildWin", "3D-Ansicht"},
    {"MaskDialog", "Maskierung bearbeiten"},
    {"RectilinearDialog", "Projektion erstellen"},
    {"SaveAsImgDlg", "Als Bild speichern..."},
    {"MainDlg", "Interaktives HTML5-Panorama/Zoom-Bild speichern..."},
    {"BatchRenderWindow", "Batch-Renderer"},
    {"PrintPosterDialog", "Druckvorschau"},
    {"PrefsDialog", "Einstellungen"},
};
const WindowName kViewerWindows[] = {
    {"interactivesettingswidget", "Allgemein"},      {"interactivesettingswidget", "Größe und Qualität"},
    {"interactivesettingswidget", "Sichtfeld"},      {"interactivesettingswidget", "Bedienelemente"},
    {"interactivesettingswidget", "Auto-Play"},      {"interactivesettingswidget", "Tour-Galerie"},
};

bool hasPdfImages()
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-v")});
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit;
}

// Some page that names the window in quotes, as a picture's caption does,
// carries a picture.
void expectPictureOf(const std::vector<QString>& pages, const std::set<int>& pictures, const QString& name,
                     const std::string& language, const char* document)
{
    const QString quoted = language == "de"   ? QStringLiteral("„%1“").arg(name)
                           : language == "fr" ? QStringLiteral("« %1 »").arg(name)
                                              : QStringLiteral("\"%1\"").arg(name);
    bool named = false;
    for (size_t page = 0; page < pages.size(); ++page)
        if (pages[page].contains(quoted)) {
            named = true;
            if (pictures.count(int(page) + 1))
                return;
        }
    ADD_FAILURE() << document << ": " << (named ? "no picture on a page that names " : "no page names ")
                  << quoted.toStdString();
}

TEST(ManualDocuments, ThePagesThatDescribeTheWindowsShowThemInPictures)
{
    if (!hasPdfToText() || !hasPdfImages())
        GTEST_SKIP() << "pdftotext or pdfimages is missing (poppler-utils, tools/install-deps.sh)";
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const std::unique_ptr<QTranslator> translator = translatorFor(language);
        const Documents documents = documentsFor(translator.get());
        const std::vector<QString> manual = pdfPages(documents.manual);
        const std::vector<QString> viewer = pdfPages(documents.viewer);
        const std::set<int> manualPictures = pagesWithPictures(documents.manual);
        const std::set<int> viewerPictures = pagesWithPictures(documents.viewer);
        for (const WindowName& window : kManualWindows)
            expectPictureOf(manual, manualPictures, translated(translator.get(), window.context, window.source),
                            language, "manual");
        for (const WindowName& window : kViewerWindows)
            expectPictureOf(viewer, viewerPictures, translated(translator.get(), window.context, window.source),
                            language, "viewer documentation");
    }
}

// The Help menu over the build tree's documents, the interface in each
// language in turn.
class ManualCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFolder_ = QString::fromStdWString(vdr::programFolderPath());
        guiRecorder().clear();
    }
    void TearDown() override
    {
        vdr::initProgramFolders(savedFolder_);
        guiRecorder().clear();
    }
    static void openBoth()
    {
        Ui::KorvaneQTClass& form = *guiMainWindow().ui;
        form.actionOpenManual->setEnabled(true);
        form.actionOpenViewerDocu->setEnabled(true);
        form.actionOpenManual->trigger();
        form.actionOpenViewerDocu->trigger();
    }

    QString savedFolder_;
};

TEST_F(ManualCommands, TheHelpEntriesOpenTheDocumentsOfTheInterfacesLanguage)
{
    vdr::initProgramFolders(buildTop());
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const std::unique_ptr<QTranslator> translator = translatorFor(language);
        if (translator)
            QCoreApplication::installTranslator(translator.get());
        const Documents documents = documentsFor(translator.get());
        FileUrlRecorder recorder;
        guiRecorder().clear();
        openBoth();
        if (translator)
            QCoreApplication::removeTranslator(translator.get());
        EXPECT_EQ(recorder.paths, (std::vector<QString> {QDir::cleanPath(documents.manual),
                                                         QDir::cleanPath(documents.viewer)}));
        EXPECT_TRUE(guiRecorder().prompts.empty());
    }
}

TEST_F(ManualCommands, AMissingDocumentIsNamedInAMessageAndNothingIsOpened)
{
    const QString empty = QDir::tempPath() + QStringLiteral("/korvane-no-documents/");
    vdr::initProgramFolders(empty);
    FileUrlRecorder recorder;
    openBoth();
    EXPECT_TRUE(recorder.paths.empty());
    ASSERT_EQ(guiRecorder().prompts.size(), 2u);
    const QString folder = QString::fromStdWString(vdr::programFolderPath());
    EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(guiRecorder().prompts[0].text,
              QStringLiteral("Das Handbuch wurde nicht gefunden:\n") + folder + QStringLiteral("Korvane Handbuch.pdf"));
    EXPECT_EQ(guiRecorder().prompts[1].text, QStringLiteral("Die Dokumentation des Korvane Viewers wurde nicht "
                                                            "gefunden:\n") +
                                                 folder + QStringLiteral("KorvaneViewer/Dokumentation.pdf"));
}

} // namespace

#include "ManualDocumentsTest.moc"
