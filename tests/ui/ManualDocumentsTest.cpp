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
using Texts = std::map<std::pair<std::string, std::string>, QString>;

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
      {{"interactivesettingswidget", "Bedienelemente"}, "Controls"}}},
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
      {{"interactivesettingswidget", "Bedienelemente"}, "Commandes"}}},
};

// Answers from a table, as a language's translation file would.
class TableTranslator : public QTranslator {
public:
    explicit TableTranslator(Texts texts) : texts_(std::move(texts)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const auto it = texts_.find({context, source});
        return it != texts_.end() ? it->second : QString();
    }

private:
    Texts texts_;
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
    return std::make_unique<TableTranslator>(kBuiltNames.at(language));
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
