#include <gtest/gtest.h>

#include <string>

#include <QCoreApplication>

#include "app/GuiApplication.h"
#include "app/TrFormat.h"
#include "platform/Locale.h"
#include "support/TableTranslator.h"

namespace {

using korvane::test::TableTranslator;

TEST(TrFormat, ConversionsCountLengthAndLetterOnly)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(vdr::formatConversions(L"Datei %ls nicht gefunden!"), V({"ls"}));
    EXPECT_EQ(vdr::formatConversions(L"%-8.3f%% von %d, %lld"), V({"f", "%", "d", "lld"}));
    EXPECT_EQ(vdr::formatConversions(L"kein Platzhalter"), V());
    EXPECT_EQ(vdr::formatConversions(L"am Ende %"), V({""}));
}

TEST(TrFormat, ATranslationIsUsedOnlyWhenItsConversionsMatch)
{
    korvane::test::ensureGuiApplication();
    TableTranslator translator("QObject", {
        {"Datei %ls nicht gefunden!", QStringLiteral("File %ls not found!")},
        {"%d von %d Bildern", QStringLiteral("%d images of %d")},
        {"Bild %d: %ls", QStringLiteral("Image %ls: %d")},       // swapped
        {"%ls gespeichert", QStringLiteral("saved")},             // one missing
        {"%d%% fertig", QStringLiteral("%d%% done, %d left")},    // one too many
    });
    QCoreApplication::installTranslator(&translator);
    struct Case {
        const char* source;
        std::wstring expected;
    };
    const Case cases[] = {
        {"Datei %ls nicht gefunden!", L"File /a.jpg not found!"},
        {"%d von %d Bildern", L"3 images of 4"},
        {"Bild %d: %ls", L"Bild 3: /a.jpg"},
        {"%ls gespeichert", L"/a.jpg gespeichert"},
        {"%d%% fertig", L"3% fertig"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string source = c.source;
        std::wstring text;
        if (source == "%d von %d Bildern")
            text = vdr::trFormat("QObject", c.source, 256, 3, 4);
        else if (source == "Bild %d: %ls")
            text = vdr::trFormat("QObject", c.source, 256, 3, L"/a.jpg");
        else if (source == "%d%% fertig")
            text = vdr::trFormat("QObject", c.source, 256, 3);
        else
            text = vdr::trFormat("QObject", c.source, 256, L"/a.jpg");
        EXPECT_EQ(text, c.expected);
    }
    QCoreApplication::removeTranslator(&translator);
}

TEST(TrFormat, TheTextIsBoundedByTheBuffer)
{
    const std::wstring path(2000, L'x');
    struct Case {
        size_t capacity;
        size_t length;
    };
    for (const Case c : {Case {256, 255}, Case {1024, 1023}, Case {4096, 2006}, Case {1, 0}, Case {0, 0}}) {
        SCOPED_TRACE(c.capacity);
        EXPECT_EQ(vdr::formatBounded(c.capacity, L"Datei %ls", path.c_str()).size(), c.length);
    }
}

// The numbers' decimal point as a locale writes it, only in the numbers:
// the format's own points, "%%", whole numbers and texts stay as they are.
TEST(TrFormat, TheDecimalPointIsTheLocalesInTheNumbersAlone)
{
    EXPECT_EQ(vdr::formatWithDecimalPoint(256, L',', L"%.2f Mio", 1.5), L"1,50 Mio");
    EXPECT_EQ(vdr::formatWithDecimalPoint(256, L',', L"Sichtfeld: %.1f° x %.1f°", 240.0, 120.25),
              L"Sichtfeld: 240,0° x 120,2°");
    EXPECT_EQ(vdr::formatWithDecimalPoint(256, L',', L"v1.0 %d%% %ls %e", 12, L"a.b", 0.5), L"v1.0 12% a.b 5,000000e-01");
    EXPECT_EQ(vdr::formatWithDecimalPoint(256, L'.', L"%.2f", 1.5), L"1.50");
    // A width taken from the arguments is formatted whole, with the C point.
    EXPECT_EQ(vdr::formatWithDecimalPoint(256, L',', L"%*.1f", 6, 1.5), L"   1.5");
    EXPECT_EQ(vdr::formatWithDecimalPoint(8, L',', L"%.2f Megapixel", 18.0), L"18,00 M");
}

// The point given is the one written, whatever numbers the caller's thread
// formats with: under German ones a C point stays a point.
TEST(TrFormat, TheDecimalPointIsTheGivenOneUnderAnyThreadNumbers)
{
    if (!vdr::platform::testing::setUserLocale("de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (install locales-all)";
    {
        const vdr::platform::ScopedThreadLocale german(vdr::platform::ScopedThreadLocale::Kind::User);
        EXPECT_EQ(vdr::formatWithDecimalPoint(256, L'.', L"%.2f Mio", 1.5), L"1.50 Mio");
        EXPECT_EQ(vdr::formatWithDecimalPoint(256, L',', L"%.2f:%.1f", 2.0, 1.0), L"2,00:1,0");
        EXPECT_EQ(vdr::formatWithDecimalPoint(256, L'.', L"%*.1f", 6, 1.5), L"   1.5");
    }
    vdr::platform::testing::setUserLocale("");
}

// The kind of a colour depth's samples in the user's language, for the
// "%d Bit/Kanal (%s)" texts of the information dialogs.
TEST(TrFormat, TheSampleKindIsTranslated)
{
    korvane::test::ensureGuiApplication();
    EXPECT_EQ(vdr::sampleKindText(false), "integer");
    EXPECT_EQ(vdr::sampleKindText(true), "float");
    TableTranslator french("QObject", {{"integer", QStringLiteral("entier")}, {"float", QStringLiteral("flottant")}});
    QCoreApplication::installTranslator(&french);
    EXPECT_EQ(vdr::sampleKindText(false), "entier");
    EXPECT_EQ(vdr::sampleKindText(true), "flottant");
    EXPECT_EQ(vdr::trFormat("PanoInfoDialog", "%d Bit/Kanal (%s)", 256, 16, vdr::sampleKindText(false).c_str()),
              L"16 Bit/Kanal (entier)");
    QCoreApplication::removeTranslator(&french);
}

} // namespace
