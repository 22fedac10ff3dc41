// The core's progress steps and messages in the user's language: texts the
// core sends as they stand or with a file name or numbers joined in, and
// every other text left as it is.

#include <gtest/gtest.h>

#include <string>

#include <QCoreApplication>

#include "support/TableTranslator.h"
#include "ui/CoreTexts.h"

namespace {

using korvane::test::TableTranslator;

TEST(CoreTexts, TheCoresTextsAreShownTranslatedWithTheirJoinedParts)
{
    TableTranslator translator("QObject", {
        {"Brennweite abschätzen...", QStringLiteral("Estimating the focal length...")},
        {"Bild %ls laden...", QStringLiteral("Loading image %ls...")},
        {"Überlappung Bild %d und %d suchen...", QStringLiteral("Searching the overlap of images %d and %d...")},
        {"Fehler beim Laden von %ls !", QStringLiteral("Error loading %ls!")},
        {"Fehler", QStringLiteral("Error")},
        {"Datei %ls nicht gefunden!", QStringLiteral("File %ls not found!")},
        {"Weitere %d Dateien konnten nicht geladen werden.", QStringLiteral("%d more files could not be loaded.")},
        {"Nicht ausreichend temporärer Speicher auf der Festplatte verfügbar!\nBitte ändern Sie das Laufwerk zum "
         "Speichern temporärer Dateien.",
         QStringLiteral("Not enough temporary disk space!\nPlease choose another drive for temporary files.")},
        // A translation that lost its placeholder is not used.
        {"Bild %d verformen...", QStringLiteral("Warping the image...")},
    });
    QCoreApplication::installTranslator(&translator);
    const struct {
        const wchar_t* sent;
        const wchar_t* shown;
    } cases[] = {
        {L"Brennweite abschätzen...", L"Estimating the focal length..."},
        {L"Bild sample 1.jpg laden...", L"Loading image sample 1.jpg..."},
        {L"Überlappung Bild 3 und 4 suchen...", L"Searching the overlap of images 3 and 4..."},
        {L"Fehler beim Laden von /a/b laden.jpg !", L"Error loading /a/b laden.jpg!"},
        // A message with the reason on lines of its own (the decoder's, the
        // system's): the message translated, also one of two lines, the
        // reason as it came; a head that is none of the core's texts keeps
        // the whole.
        {L"Fehler beim Laden von /a/b.jpg !\nNot a JPEG file: starts with 0x67 0x61",
         L"Error loading /a/b.jpg!\nNot a JPEG file: starts with 0x67 0x61"},
        {L"Fehler beim Laden von /a/b.jpg !\nzwei\nZeilen", L"Error loading /a/b.jpg!\nzwei\nZeilen"},
        {L"/a/b.jpg\nFehler", L"/a/b.jpg\nFehler"},
        {L"Nicht ausreichend temporärer Speicher auf der Festplatte verfügbar!\nBitte ändern Sie das Laufwerk zum "
         L"Speichern temporärer Dateien.\n/tmp/korvane-0: No space left on device",
         L"Not enough temporary disk space!\nPlease choose another drive for temporary files.\n"
         L"/tmp/korvane-0: No space left on device"},
        {L"Fehler", L"Error"},
        // The files a loading run could not read, one box for all: each
        // message, separated by an empty line, in the user's language.
        {L"Fehler beim Laden von /a/b.jpg !\nPremature end of JPEG file\n\nDatei /a/c.jpg nicht gefunden!\n\n"
         L"Weitere 3 Dateien konnten nicht geladen werden.",
         L"Error loading /a/b.jpg!\nPremature end of JPEG file\n\nFile /a/c.jpg not found!\n\n"
         L"3 more files could not be loaded."},
        {L"Bild 7 verformen...", L"Bild 7 verformen..."},
        // Not one of the core's texts: a path, a text the GUI translated
        // already, a number where a file name was joined in.
        {L"/home/anna/Bild 1.jpg", L"/home/anna/Bild 1.jpg"},
        {L"Estimating the focal length...", L"Estimating the focal length..."},
        {L"Überlappung Bild x und 4 suchen...", L"Überlappung Bild x und 4 suchen..."},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::coreText(c.sent), std::wstring(c.shown)) << QString::fromWCharArray(c.sent).toStdString();
    EXPECT_EQ(vdr::coreText(static_cast<const wchar_t*>(nullptr)), std::wstring());
    QCoreApplication::removeTranslator(&translator);
}

TEST(CoreTexts, WithoutATranslationTheGermanTextsStay)
{
    for (const wchar_t* text : {L"Bild sample-1.jpg laden...", L"Bilder ausrichten...", L"Speichern als Bild..."})
        EXPECT_EQ(vdr::coreText(text), std::wstring(text));
}

} // namespace
