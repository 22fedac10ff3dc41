// A GUI case in one of the program's languages, with the translation files
// the build puts beside the program.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "app/Language.h"

// The folder the build puts the program and its translation files in, named
// from the test program's folder.
#ifndef KORVANE_PROGRAM_FOLDER
#define KORVANE_PROGRAM_FOLDER ".."
#endif

namespace korvane::test {

inline QString programFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" KORVANE_PROGRAM_FOLDER));
}

// install() puts the program's translators for a language ("de" the source
// texts, "en", "fr") in place as the program does at its start, Qt's own
// included: a translation file the build should have made and did not fails
// the case rather than letting it pass in German. restore() goes back to the
// source texts, with the language list and the settings as they were.
class ProgramLanguage {
public:
    void install(const char* language)
    {
        saved_ = vdr::appSettings;
        savedList_ = vdr::languageList;
        savedSelected_ = vdr::selectedLanguage;
        const QString code = QString::fromLatin1(language);
        const QString locale =
            code + QLatin1Char('-') + (code == QLatin1String("en") ? QStringLiteral("US") : code.toUpper());
        const QString file = QDir(programFolder()).filePath(QStringLiteral("korvane_") + code + QStringLiteral(".qm"));
        ASSERT_TRUE(QFileInfo::exists(file))
            << "the translation file " << file.toStdString()
            << " is missing from the build tree (built by the target korvane_translations)";
        vdr::loadAvailableTranslations(programFolder(), QLocale::c());
        vdr::installTranslators(locale, programFolder());
        installed_ = true;
        ASSERT_EQ(vdr::selectedLanguageCode().toStdString(), locale.toStdString())
            << "the translation file " << file.toStdString() << " does not load";
    }
    void restore()
    {
        if (installed_) {
            QTemporaryDir empty;
            vdr::loadAvailableTranslations(empty.path(), QLocale::c());
            vdr::installTranslators(QStringLiteral("system"), empty.path());
            installed_ = false;
        }
        vdr::languageList = savedList_;
        vdr::selectedLanguage = savedSelected_;
        vdr::appSettings = saved_;
        deliverPostedEvents();
    }

private:
    bool installed_ = false;
    vdr::AppSettings saved_;
    QList<vdr::LanguageEntry> savedList_;
    int savedSelected_ = 0;
};

} // namespace korvane::test
