#pragma once

// What the update check reads and builds apart from its dialog: the
// interface language it asks in, the last-check record, the version
// request, and the two answers of the update server (the version file and
// the change list).

#include <QDate>
#include <QString>
#include <QUrl>

namespace vdr {

// The language of the interface by the translation of "Abbrechen" (context
// "QObject"): unchanged German, "Annuler" French, anything else English.
enum class InterfaceLanguage { german, french, english };
InterfaceLanguage interfaceLanguage();

// Days from 1 January 1900 plus 2 (that day itself is day 2).
int dayNumber(const QDate& date);

// The record of the last check: "lastCheck" in Qt's native settings of
// "Korvane" / "Update", decimal text; 0 when missing or unreadable.
int lastCheckDay();
void storeLastCheckDay(int day);

// "/korva_update.xml" ("/fr/korva_update.xml" for French) with
// "?version=" and the version text, and "&lc=" with the elapsed days when
// above 0.
QString versionRequestPath(InterfaceLanguage language, const QString& version, int elapsedDays);

// The version answer: its first element must be "korvaneVersion", with the
// attributes "major", "minor", "revision" and "url" (the change list). A
// new version has a higher major, an update a higher minor or revision of
// major 4. False for an answer without that element, so an error page or
// an outage notice never reads as "nothing newer".
bool parseVersionAnswer(const QString& answer, bool& newVersion, bool& update, QString& versionText,
                        QString& changesAddress);

// The change list: the content of the "de" child (German interface) or the
// "en" child (every other) of the root "korvaneChanges", copied token by
// token; false when the root is another or the text has 10 characters or
// fewer.
bool parseChangesAnswer(const QString& answer, QString& changeText);

// The rich-text document the dialog shows the change text in (Verdana,
// 8.25 pt).
QString changeTextDocument(const QString& changeText);

// The maker's page of update information or of the download in the
// interface's language: German on the German site, French and English on
// the update server. Empty when that base is not configured.
QUrl updatePageAddress(InterfaceLanguage language, bool download);

} // namespace vdr
