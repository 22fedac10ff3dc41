#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>
#include <unistd.h>

#include "app/GuiApplication.h"
#include "app/Language.h"
#include "platform/FileSystem.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace languagetest {

namespace {

using namespace vdr;

// A program folder holding the chosen translation files.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        korvane::test::ensureGuiApplication();
        std::string tmpl = platform::toNativePath(platform::userTempFolder()) + "language-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        folder_ = QString::fromStdString(tmpl);
        currentBefore_ = QDir::currentPath();
    }
    void TearDown() override
    {
        EXPECT_EQ(QDir::currentPath(), currentBefore_) << "the current folder never changes";
        QDir(folder_).removeRecursively();
        loadAvailableTranslations(folder_, QLocale::c());
        installTranslators(QStringLiteral("system"), folder_);
    }

    void provide(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() +
                                        QStringLiteral("/" KORVANE_TEST_TRANSLATIONS "/") + name + ".qm",
                                    folder_ + "/" + name + ".qm"))
                << name;
    }
    std::wstring ini(const std::string& content)
    {
        const std::string path = folder_.toStdString() + "/Korvane.INI";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return platform::fromNativePath(path);
    }
    static QString datei() { return QCoreApplication::translate("QObject", "Datei"); }

    QString folder_;
    QString currentBefore_;
};

TEST_F(LanguageTest, ListsFilesOfThisVersionByName)
{
    provide({"korvane_fr_FR", "korvane_en_US", "korvane_de_DE", "korvane_cs_CZ"});
    loadAvailableTranslations(folder_, QLocale(QStringLiteral("en_US")));
    ASSERT_EQ(languageList.size(), 4);
    EXPECT_EQ(languageList[0].localeCode, QStringLiteral("system"));
    EXPECT_EQ(languageList[0].displayName, QStringLiteral("automatisch"));
    EXPECT_TRUE(languageList[0].fileName.isEmpty());
    EXPECT_EQ(languageList[1].fileName, QStringLiteral("korvane_cs_CZ.qm"));
    EXPECT_EQ(languageList[2].localeCode, QStringLiteral("de-DE"));
    EXPECT_EQ(languageList[3].localeCode, QStringLiteral("fr-FR")) << "fr_FR is listed as fr-FR";
    EXPECT_EQ(languageList[3].displayName, QStringLiteral("Français"));
    EXPECT_TRUE(systemUiLanguage.startsWith(QStringLiteral("en")));
    EXPECT_EQ(selectedLanguage, 0);
}

TEST_F(LanguageTest, SettingsChooseTheLanguage)
{
    provide({"korvane_de_DE", "korvane_fr_FR"});
    const struct {
        const char* content;
        const char* code;    // what the settings ask for
        int selected;        // index after installing
        const char* datei;   // a translated text
    } cases[] = {
        {"[Form]\nLanguageLocale=de-DE\nLanguage=3", "de-DE", 1, "Datei (de)"},
        {"[Form]\nLanguage=3", "fr-FR", 2, "Fichier"},
        {"[Form]\nLanguageLocale=0\nLanguage=2", "de-DE", 1, "Datei (de)"},
        {"[Form]\nLanguage=7", "0", 0, "Datei"},
        {"[Form]\nLanguageLocale=xx-XX", "xx-XX", 0, "Datei"},
        {"[Form]\nLanguageLocale=system", "system", 0, "Datei"},
        {"", "system", 0, "Datei"},
    };
    for (const auto& c : cases) {
        const QString code = readLanguageSetting(ini(c.content));
        EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.content;
        loadAvailableTranslations(folder_, QLocale::c());
        installTranslators(code, folder_);
        EXPECT_EQ(selectedLanguage, c.selected) << c.content;
        EXPECT_EQ(datei(), QString::fromUtf8(c.datei)) << c.content;
    }
    // Without the French file the older value falls back to the system.
    QFile::remove(folder_ + "/korvane_fr_FR.qm");
    loadAvailableTranslations(folder_, QLocale::c());
    installTranslators(readLanguageSetting(ini("[Form]\nLanguage=3")), folder_);
    EXPECT_EQ(selectedLanguage, 0);
    EXPECT_EQ(selectedLanguageCode(), QStringLiteral("system"));
    EXPECT_EQ(datei(), QStringLiteral("Datei"));
}

TEST_F(LanguageTest, SystemKeepsIndexZeroWithTheSystemFileLoaded)
{
    provide({"korvane_de_DE", "korvane_fr_FR"});
    loadAvailableTranslations(folder_, QLocale(QStringLiteral("fr_FR")));
    installTranslators(QStringLiteral("system"), folder_);
    EXPECT_EQ(selectedLanguage, 0);
    EXPECT_EQ(datei(), QStringLiteral("Fichier"));
    installTranslators(QStringLiteral("unknown"), folder_);
    EXPECT_EQ(selectedLanguage, 0);
    EXPECT_EQ(selectedLanguageCode(), QStringLiteral("system"));
    installTranslators(QStringLiteral("de-DE"), folder_);
    EXPECT_EQ(selectedLanguageCode(), QStringLiteral("de-DE"));
    selectedLanguage = 9;
    EXPECT_EQ(selectedLanguageCode(), QStringLiteral("system")) << "an index outside the list stores entry 0";
}

} // namespace

} // namespace languagetest
