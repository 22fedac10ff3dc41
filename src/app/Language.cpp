#include "app/Language.h"

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTranslator>

#include "platform/IniFile.h"

namespace vdr {

QList<LanguageEntry> languageList;
int selectedLanguage = 0;
QString systemUiLanguage;

namespace {

constexpr const char* kContext = "QTranslator";
// What every translation file says about itself, marked so that the
// translation files keep these entries when they are refreshed.
constexpr const char* kLanguageName = QT_TRANSLATE_NOOP("QTranslator", "languageName");
constexpr const char* kLanguageLocale = QT_TRANSLATE_NOOP("QTranslator", "languageLocale");
constexpr const char* kLanguageVersion = QT_TRANSLATE_NOOP("QTranslator", "languageVersion");
// Files made for other versions carry other texts: they are not offered.
constexpr const char* kVersion = "version4.2";
// The language of the source texts: what the program shows without a file.
constexpr const char* kSourceLocale = "de-DE";

QTranslator& qtTranslator()
{
    static QTranslator translator;
    return translator;
}

QString declaredLocale(const QTranslator& translator)
{
    return translator.translate(kContext, kLanguageLocale).replace(QLatin1Char('_'), QLatin1Char('-'));
}

// Loads a translator afresh and installs it, whether or not a file loaded.
void reinstall(QTranslator& translator, const QLocale& locale, const char* baseName, const QString& folder)
{
    QCoreApplication::removeTranslator(&translator);
    // A failed load leaves the translator empty: the source texts show.
    (void)translator.load(locale, QString::fromLatin1(baseName), QStringLiteral("_"), folder, QStringLiteral(".qm"));
    QCoreApplication::installTranslator(&translator);
}

} // namespace

QTranslator& programTranslator()
{
    static QTranslator translator;
    return translator;
}

QString uiLanguageOf(const QLocale& system)
{
    const QStringList languages = system.uiLanguages();
    return languages.isEmpty() ? system.name() : languages.front();
}

void loadAvailableTranslations(const QString& folder, const QLocale& system)
{
    languageList.clear();
    selectedLanguage = 0;
    languageList.append({QString(), QStringLiteral("automatisch"), QStringLiteral("system")});
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QStringList {QStringLiteral("korvane*.qm")}, QDir::AllEntries, QDir::Name);
    for (const QString& name : names) {
        QTranslator file;
        if (!file.load(dir.absoluteFilePath(name)))
            continue;
        if (file.translate(kContext, kLanguageVersion) != QLatin1String(kVersion))
            continue;
        languageList.append({name, file.translate(kContext, kLanguageName), declaredLocale(file)});
    }
    systemUiLanguage = uiLanguageOf(system);
}

void installTranslators(QString localeCode, const QString& folder)
{
    bool listed = false;
    for (int i = 1; i < languageList.size() && !listed; ++i)
        listed = languageList[i].localeCode == localeCode;
    if (!listed)
        localeCode = QStringLiteral("system");
    const QString requested = localeCode;
    if (localeCode == QLatin1String("system"))
        localeCode = systemUiLanguage;
    selectedLanguage = 0;
    const QLocale locale(localeCode);
    reinstall(programTranslator(), locale, "korvane", folder);
    if (requested != QLatin1String("system")) {
        const QString loaded = declaredLocale(programTranslator());
        for (int i = 0; i < languageList.size(); ++i) {
            if (languageList[i].localeCode == loaded) {
                selectedLanguage = i;
                break;
            }
        }
    }
    // Qt's own texts (the buttons and file dialogs) speak the language the
    // program's texts are shown in: the loaded file's language, or German,
    // the source language, when no file was found for the locale.
    const QString shown = programTranslator().isEmpty() ? QString::fromLatin1(kSourceLocale)
                                                        : declaredLocale(programTranslator());
    reinstall(qtTranslator(), shown.isEmpty() ? locale : QLocale(shown), "qtbase", folder);
    // Numbers read as the language the texts are shown in: a French screen
    // writes "1,66" on a system whose regional settings are English. In the
    // system's own language, or with the automatic entry, the system's
    // conventions stay.
    const QLocale system = QLocale::system();
    QLocale numbers = system;
    if (requested != QLatin1String("system") && !shown.isEmpty()) {
        const QLocale chosen(shown);
        if (chosen.language() != system.language())
            numbers = chosen;
    }
    QLocale::setDefault(numbers);
}

QString readLanguageSetting(const std::wstring& iniFile)
{
    const std::wstring code = platform::readIniString(L"Form", L"LanguageLocale", L"0", iniFile);
    if (code != L"0")
        return QString::fromStdWString(code);
    static const char* const kOlderCodes[] = {"system", "en-US", "de-DE", "fr-FR"};
    const int32_t older = platform::readIniInt(L"Form", L"Language", 0, iniFile);
    return older >= 0 && older < 4 ? QString::fromLatin1(kOlderCodes[older]) : QStringLiteral("0");
}

QString selectedLanguageCode()
{
    if (languageList.isEmpty())
        return QStringLiteral("system");
    const int index = selectedLanguage >= 0 && selectedLanguage < languageList.size() ? selectedLanguage : 0;
    return languageList[index].localeCode;
}

} // namespace vdr
