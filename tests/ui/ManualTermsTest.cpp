// The manuals write the program's texts in bold: menu entries, buttons,
// windows, pages and field names, as the program shows them. Every bold
// term of a language's manual (each step of a "A → B" path on its own) is
// one of the program's texts in that language: the German manual against
// the German source texts, the English and French ones against their
// translation files, with Qt's own button texts of the language. A term the
// program does not show (an old name, a field's text the form changed)
// fails with its line.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// The sources, named from the test program's folder (an absolute path in a
// compile flag would differ in every clone).
#ifndef KORVANE_MANUAL_SOURCES
#define KORVANE_MANUAL_SOURCES "../../../doc/manual"
#endif
#ifndef KORVANE_TRANSLATION_SOURCES
#define KORVANE_TRANSLATION_SOURCES "../../../translations"
#endif

QString fromTests(const char* relative)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(relative));
}

// A text as the user reads it: the key text after a tab dropped, rich text
// as its plain text, accelerator marks gone ("&&" is one "&"), every run of
// white space one blank.
QString shown(QString text)
{
    text = text.section(QLatin1Char('\t'), 0, 0);
    if (text.contains(QLatin1Char('<')) && text.contains(QLatin1Char('>')))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

// The text whole, and each of its lines (a label over two lines, a
// message's first line).
void addShown(std::set<QString>& texts, const QString& text)
{
    const QString whole = shown(text);
    if (!whole.isEmpty())
        texts.insert(whole);
    if (text.contains(QLatin1Char('<')) && text.contains(QLatin1Char('>'))) {
        for (const QString& line : QTextDocumentFragment::fromHtml(text).toPlainText().split(QLatin1Char('\n')))
            if (const QString part = shown(line); !part.isEmpty())
                texts.insert(part);
        return;
    }
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (const QString part = shown(line); !part.isEmpty())
            texts.insert(part);
}

// The program's texts of one translation file: its source texts, or its
// translations (each plural form too).
std::set<QString> translationTexts(const QString& path, bool sources)
{
    std::set<QString> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = xml.name();
        if (sources && name == QLatin1String("source")) {
            addShown(texts, xml.readElementText());
        } else if (!sources && name == QLatin1String("translation")) {
            const QStringRef kind = xml.attributes().value(QLatin1String("type"));
            if (kind == QLatin1String("vanished") || kind == QLatin1String("obsolete"))
                continue;
            // A plural entry holds its forms as elements of their own.
            QString text;
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType token = xml.readNext();
                if (token == QXmlStreamReader::Characters)
                    text += xml.text();
                else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("numerusform"))
                    addShown(texts, xml.readElementText());
                else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("translation"))
                    break;
            }
            addShown(texts, text);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return texts;
}

// Qt's standard buttons, which the dialogs show with Qt's own texts in the
// language of its base translation.
const char* const kQtButtons[] = {"OK",    "Save",   "Save All", "Open",    "&Yes",    "Yes to &All",
                                  "&No",   "N&o to All", "Abort", "Retry", "Ignore",  "Close",
                                  "Cancel", "Discard", "Help",   "Apply",   "Reset",   "Restore Defaults"};

void addQtButtons(std::set<QString>& texts, const QString& qtbase)
{
    QTranslator translator;
    const bool loaded = !qtbase.isEmpty() && translator.load(qtbase);
    EXPECT_TRUE(qtbase.isEmpty() || loaded) << "Qt's translation " << qtbase.toStdString() << " is missing";
    for (const char* button : kQtButtons) {
        const QString text = loaded ? translator.translate("QPlatformTheme", button) : QString();
        addShown(texts, text.isEmpty() ? QString::fromLatin1(button) : text);
    }
}

struct BoldTerm {
    int line = 0;
    QString text;
};

// The bold terms of a Markdown manual, code blocks left out, each step of a
// menu path apart.
std::vector<BoldTerm> boldTerms(const QString& path)
{
    std::vector<BoldTerm> terms;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return terms;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    static const QRegularExpression code(QStringLiteral("`[^`]*`"));
    bool inCode = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1String("```"))) {
            inCode = !inCode;
            continue;
        }
        if (inCode)
            continue;
        QString line = lines[i];
        line.remove(code);
        for (auto match = bold.globalMatch(line); match.hasNext();)
            for (const QString& step : match.next().captured(1).split(QStringLiteral(" → ")))
                terms.push_back({i + 1, step.simplified()});
    }
    return terms;
}

struct ManualCase {
    const char* language;
    const char* manual;
    // The translation file and whether its source texts (German) or its
    // translations are the language's texts.
    const char* translations;
    bool sources;
    // Qt's base translation of the language beside the program; none for
    // English, Qt's own language.
    const char* qtbase;
};

const ManualCase kManuals[] = {
    {"de", "de/Handbuch.md", "korvane_en.ts", true, "qtbase_de.qm"},
    {"en", "en/Manual.md", "korvane_en.ts", false, nullptr},
    {"fr", "fr/Manuel.md", "korvane_fr.ts", false, "qtbase_fr.qm"},
};

TEST(ManualTerms, EveryBoldTermOfAManualIsOneOfTheProgramsTextsInItsLanguage)
{
    for (const ManualCase& c : kManuals) {
        SCOPED_TRACE(c.language);
        const QString translations =
            fromTests(KORVANE_TRANSLATION_SOURCES) + QLatin1Char('/') + QLatin1String(c.translations);
        std::set<QString> texts = translationTexts(translations, c.sources);
        ASSERT_GT(texts.size(), 1000u) << translations.toStdString() << " holds too few texts";
        addQtButtons(texts, c.qtbase ? fromTests("..") + QLatin1Char('/') + QLatin1String(c.qtbase) : QString());
        const QString manual = fromTests(KORVANE_MANUAL_SOURCES) + QLatin1Char('/') + QLatin1String(c.manual);
        const std::vector<BoldTerm> terms = boldTerms(manual);
        ASSERT_GT(terms.size(), 100u) << manual.toStdString() << " holds too few bold terms";
        for (const BoldTerm& term : terms)
            EXPECT_TRUE(texts.count(term.text))
                << c.manual << ":" << term.line << ": \"" << term.text.toStdString()
                << "\" is not one of the program's texts";
    }
}

// The rule the case above relies on: a text reads as the user sees it.
TEST(ManualTerms, AProgramTextReadsAsShown)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Licht &&&& Farbe", "Licht && Farbe"},
        {"Licht && Farbe", "Licht & Farbe"},
        {"&Speichern", "Speichern"},
        {"Kopieren\tCtrl+C", "Kopieren"},
        {"<html><body><p>Breite:</p></body></html>", "Breite:"},
        {"Combler :", "Combler :"},
        {"  zwei\n Zeilen ", "zwei Zeilen"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(QString::fromUtf8(c.text)).toStdString(), c.shown) << c.text;
}

} // namespace
