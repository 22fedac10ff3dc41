#pragma once

// The user-interface language: the translation files beside the program,
// the language chosen from the settings, and the two translators (the
// program's and Qt's own texts) installed before the first widget exists.

#include <string>

#include <QList>
#include <QLocale>
#include <QString>

class QTranslator;

namespace vdr {

struct LanguageEntry {
    QString fileName;    // bare name in the application folder
    QString displayName; // as the file names its language
    QString localeCode;  // "de-DE"; "system" for the automatic entry
};

// Entry 0 is the automatic entry ("automatisch", "system"); the translation
// files follow in name order.
extern QList<LanguageEntry> languageList;
// Index of the language in use (0: automatic).
extern int selectedLanguage;
// The system's user-interface language, as loadAvailableTranslations found it.
extern QString systemUiLanguage;

// The first of the locale's user-interface languages, or its name when it
// lists none. QLocale::system() is fixed once the program runs, so tests
// pass the locale they need.
QString uiLanguageOf(const QLocale& system);

// Rebuilds the list from the "korvane*.qm" files of the folder (absolute:
// the process's current folder is never changed) that declare the version
// this program reads, resets the selected index and takes the system
// language from the given locale.
void loadAvailableTranslations(const QString& folder, const QLocale& system = QLocale::system());

// Chooses the locale (a code no listed file declares becomes "system", which
// stands for the system language), loads and installs both translators
// from the folder and sets the selected index. Qt's own translation follows
// the language the program's texts are shown in, German when no file of
// the program matched the locale. The default QLocale, whose decimal point
// the shown numbers take, follows a chosen language that is not the
// system's; otherwise it is the system's.
void installTranslators(QString localeCode, const QString& folder);

// The locale code stored in [Form] LanguageLocale, or from the older
// [Form] Language while that holds "0".
QString readLanguageSetting(const std::wstring& iniFile);

// The code of the selected entry, entry 0 when the index is outside the
// list: what the settings file stores.
QString selectedLanguageCode();

// The installed program translator (for tests and the preferences).
QTranslator& programTranslator();

} // namespace vdr
