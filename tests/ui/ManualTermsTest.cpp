// The manuals write the program's texts in bold or in quotes: menu entries,
// buttons, windows, pages and field names, as the program shows them. Every
// bold term of a language's manual (each step of a "A → B" path on its own)
// and every quoted name is one of the program's texts in that language: the
// German manual against the German source texts, the English and French ones
// against their translation files, with Qt's own button texts of the
// language (a quoted name may also be a chapter of the manual, or a message
// whose numbers or names the manual leaves out). A term the program does not
// show (an old name, a field's text the form changed) fails with its line.
//
// Where the manual shows a window, it says where each control lies: the
// terms after the picture name that window's controls, a bullet that begins
// with one of its pages names that page's, and a sentence that sends the
// reader to "window (page P, section S)" names a group of that page. Those
// windows open in the manual's language and each term is looked for in its
// place.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <QXmlStreamReader>

#include "ui/ProgramLanguage.h"
#include "ui/cpeditor/KeypointEditorFixture.h"
#include "ui/dialogs/PrefsDialog.h"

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

// A manual's lines as the reader sees their words: code blocks empty, code
// spans left out.
QStringList manualLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    static const QRegularExpression code(QStringLiteral("`[^`]*`"));
    bool inCode = false;
    for (QString& line : lines) {
        const bool fence = line.startsWith(QLatin1String("```"));
        if (fence)
            inCode = !inCode;
        if (fence || inCode)
            line.clear();
        else
            line.remove(code);
    }
    return lines;
}

// The bold terms of one line, each step of a menu path apart.
std::vector<QString> boldIn(const QString& line)
{
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    std::vector<QString> terms;
    for (auto match = bold.globalMatch(line); match.hasNext();)
        for (const QString& step : match.next().captured(1).split(QStringLiteral(" → ")))
            terms.push_back(step.simplified());
    return terms;
}

std::vector<BoldTerm> boldTerms(const QString& path)
{
    std::vector<BoldTerm> terms;
    const QStringList lines = manualLines(path);
    for (int i = 0; i < lines.size(); ++i)
        for (const QString& term : boldIn(lines[i]))
            terms.push_back({i + 1, term});
    return terms;
}

// The names a manual quotes, in its language's quotation marks.
std::vector<BoldTerm> quotedNames(const QString& path, const char* language)
{
    const QString pattern = QString::fromLatin1(language) == QLatin1String("de")   ? QStringLiteral("„([^“]+)“")
                            : QString::fromLatin1(language) == QLatin1String("fr") ? QStringLiteral("«\\s*([^»]+?)\\s*»")
                                                                                   : QStringLiteral("\"([^\"]+)\"");
    const QRegularExpression quoted(pattern);
    std::vector<BoldTerm> names;
    const QStringList lines = manualLines(path);
    for (int i = 0; i < lines.size(); ++i)
        for (auto match = quoted.globalMatch(lines[i]); match.hasNext();)
            if (const QString name = match.next().captured(1).simplified(); name.size() > 1)
                names.push_back({i + 1, name});
    return names;
}

// The chapter and section titles of a manual, which its text quotes.
std::set<QString> headings(const QString& path)
{
    std::set<QString> titles;
    for (const QString& line : manualLines(path))
        if (line.startsWith(QLatin1Char('#')))
            titles.insert(line.section(QLatin1Char(' '), 1).simplified());
    return titles;
}

// A message with its numbers and names left out: every placeholder of the
// program's text, and every number the manual writes in its example, is
// "…".
QString withoutValues(QString text, bool program)
{
    static const QRegularExpression placeholder(
        QStringLiteral("%(?:\\d+|n|L?\\d+|l?s|ls|d|u|\\.?\\d*f|lld|zu)"));
    static const QRegularExpression number(QStringLiteral("\\d+"));
    text.replace(program ? placeholder : number, QStringLiteral("…"));
    return text;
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

void PrintTo(const ManualCase& c, std::ostream* out) { *out << c.language; }

const ManualCase kManuals[] = {
    {"de", "de/Handbuch.md", "korvane_en.ts", true, "qtbase_de.qm"},
    {"en", "en/Manual.md", "korvane_en.ts", false, nullptr},
    {"fr", "fr/Manuel.md", "korvane_fr.ts", false, "qtbase_fr.qm"},
};

// The messages the command line prints the same in every language, which
// the manuals quote as they stand for the scripts that read them.
const std::set<QString> kConsoleTexts = {
    QStringLiteral("Error loading images"),     QStringLiteral("Error loading project"),
    QStringLiteral("Error saving panorama!"),   QStringLiteral("Error stitching panorama"),
    QStringLiteral("Error reading parameters"),
};

// The names a program's text quotes itself (a status in a tool tip).
void addQuotedInside(std::set<QString>& texts)
{
    static const QRegularExpression quoted(QStringLiteral("[\"„«]\\s*([^\"“»]+?)\\s*[\"“»]"));
    std::set<QString> inside;
    for (const QString& text : texts)
        for (auto match = quoted.globalMatch(text); match.hasNext();)
            inside.insert(match.next().captured(1).simplified());
    texts.insert(inside.begin(), inside.end());
}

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

TEST(ManualTerms, EveryQuotedNameOfAManualIsOneOfTheProgramsTextsOrOneOfItsChapters)
{
    for (const ManualCase& c : kManuals) {
        SCOPED_TRACE(c.language);
        std::set<QString> texts = translationTexts(
            fromTests(KORVANE_TRANSLATION_SOURCES) + QLatin1Char('/') + QLatin1String(c.translations), c.sources);
        ASSERT_GT(texts.size(), 1000u);
        addQtButtons(texts, c.qtbase ? fromTests("..") + QLatin1Char('/') + QLatin1String(c.qtbase) : QString());
        addQuotedInside(texts);
        std::set<QString> messages;
        for (const QString& text : texts)
            messages.insert(withoutValues(text, true));
        const QString manual = fromTests(KORVANE_MANUAL_SOURCES) + QLatin1Char('/') + QLatin1String(c.manual);
        const std::set<QString> chapters = headings(manual);
        const std::vector<BoldTerm> names = quotedNames(manual, c.language);
        ASSERT_GT(names.size(), 20u) << manual.toStdString() << " quotes too few names";
        for (const BoldTerm& name : names)
            EXPECT_TRUE(texts.count(name.text) || chapters.count(name.text) ||
                        messages.count(withoutValues(name.text, false)) || kConsoleTexts.count(name.text))
                << c.manual << ":" << name.line << ": \"" << name.text.toStdString()
                << "\" is neither one of the program's texts nor a chapter of the manual";
    }
}

// The texts of a window as its user reads them: buttons (by their tool tip
// where they show only an icon: a tool tip beside a text names nothing),
// labels, group titles, list and tab
// entries, column titles and actions.
void addWindowTexts(std::set<QString>& texts, QWidget& root)
{
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        for (QAction* action : widget->actions())
            addShown(texts, action->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            addShown(texts, button->text().isEmpty() ? button->toolTip() : button->text());
        else if (auto* label = qobject_cast<QLabel*>(widget))
            addShown(texts, label->text());
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            addShown(texts, group->title());
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                addShown(texts, combo->itemText(i));
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            for (int i = 0; i < list->count(); ++i)
                addShown(texts, list->item(i)->text());
        else if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                addShown(texts, tabs->tabText(i));
        else if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                addShown(texts, header->model()->headerData(i, header->orientation()).toString());
    }
}

// A window's pages by their names: the tabs of a tab widget, and the
// entries of a list that turns the pages of a stack of as many.
std::map<QString, QWidget*> windowPages(QWidget& window)
{
    std::map<QString, QWidget*> pages;
    for (auto* tabs : window.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            pages[shown(tabs->tabText(i))] = tabs->widget(i);
    for (auto* list : window.findChildren<QListWidget*>())
        for (auto* stack : window.findChildren<QStackedWidget*>())
            if (list->count() == stack->count() && qobject_cast<QTabWidget*>(stack->parentWidget()) == nullptr)
                for (int i = 0; i < list->count(); ++i)
                    pages[shown(list->item(i)->text())] = stack->widget(i);
    return pages;
}

struct ShownWindow {
    // The window the manual's picture shows, opened in the current language
    // for as long as the function given runs.
    const char* picture;
    std::function<void(const std::function<void(QWidget&)>&)> open;
};

void openPreferences(const std::function<void(QWidget&)>& look)
{
    vdr::PrefsDialog dialog(nullptr);
    look(dialog);
}

void openControlPointEditor(const std::function<void(QWidget&)>& look)
{
    korvane::test::KeypointEditorRecords records;
    vdr::PanoramaMultiRow panorama(L"editor", 1, &records.state, &records.options, &records.metadata,
                                   vdr::PanoramaMultiRow::PreviewCallback{});
    for (vdr::InputImage* image : korvane::test::addTestImages(panorama, 2, 24, 16)) {
        image->thumbnail = std::make_unique<vdr::PanoImage>(*image->workImage);
        image->keypoints.valid = true;
    }
    const korvane::test::KeptEditorMemory memory;
    vdr::KeypointEditorDialog dialog(nullptr, &panorama, 0, 1);
    look(dialog);
}

// The manual's paths: the windows its pictures show.
const ShownWindow kShownWindows[] = {
    {"preferences.png", openPreferences},
    {"control-points.png", openControlPointEditor},
};

// A term's place in the manual and the window's part it is looked for in.
struct PlacedTerm {
    int line = 0;
    QString term;
    QString page; // empty: anywhere in the window
};

// What the manual says lies where in a window: the terms after its picture
// up to the next heading (a bullet that begins with a page's name speaks of
// that page), and in any line "**title** (page **P**, section **S**)".
std::vector<PlacedTerm> placedTerms(const QStringList& lines, const QString& picture, const QString& title,
                                    const std::map<QString, QWidget*>& pages)
{
    std::vector<PlacedTerm> placed;
    int from = -1;
    for (int i = 0; i < lines.size() && from < 0; ++i)
        if (lines[i].startsWith(QLatin1String("![")) && lines[i].contains(QLatin1Char('/') + picture + QLatin1Char(')')))
            from = i + 1;
    EXPECT_GE(from, 0) << "the manual shows no picture " << picture.toStdString();
    for (int i = std::max(from, 0); from >= 0 && i < lines.size() && !lines[i].startsWith(QLatin1Char('#')); ++i) {
        const std::vector<QString> terms = boldIn(lines[i]);
        const bool pageBullet =
            lines[i].startsWith(QLatin1String("- **")) && !terms.empty() && pages.count(terms.front());
        for (size_t t = pageBullet ? 1 : 0; t < terms.size(); ++t)
            placed.push_back({i + 1, terms[t], pageBullet ? terms.front() : QString()});
    }
    const QRegularExpression sentReader(QStringLiteral("\\*\\*") + QRegularExpression::escape(title) +
                                        QStringLiteral("\\*\\* \\(([^)]*)\\)"));
    for (int i = 0; i < lines.size(); ++i)
        for (auto match = sentReader.globalMatch(lines[i]); match.hasNext();) {
            const std::vector<QString> terms = boldIn(match.next().captured(1));
            for (size_t t = 1; t < terms.size(); ++t)
                placed.push_back({i + 1, terms[t], terms.front()});
        }
    return placed;
}

class ManualPlaces : public ::testing::TestWithParam<ManualCase> {
protected:
    void TearDown() override { language_.restore(); }
    korvane::test::ProgramLanguage language_;
};

TEST_P(ManualPlaces, EveryControlIsInTheWindowAndOnThePageTheManualNamesItFor)
{
    const ManualCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(language_.install(c.language));
    const QString manual = fromTests(KORVANE_MANUAL_SOURCES) + QLatin1Char('/') + QLatin1String(c.manual);
    const QStringList lines = manualLines(manual);
    ASSERT_GT(lines.size(), 100) << manual.toStdString();
    for (const ShownWindow& shownWindow : kShownWindows) {
        SCOPED_TRACE(shownWindow.picture);
        size_t looked = 0;
        shownWindow.open([&](QWidget& window) {
            const std::map<QString, QWidget*> pages = windowPages(window);
            std::set<QString> everywhere;
            addWindowTexts(everywhere, window);
            for (const PlacedTerm& placed :
                 placedTerms(lines, QLatin1String(shownWindow.picture), shown(window.windowTitle()), pages)) {
                ++looked;
                const auto page = pages.find(placed.page);
                if (!placed.page.isEmpty() && page == pages.end()) {
                    ADD_FAILURE() << c.manual << ":" << placed.line << ": \"" << placed.page.toStdString()
                                  << "\" is no page of the window \"" << shown(window.windowTitle()).toStdString()
                                  << "\"";
                    continue;
                }
                std::set<QString> texts;
                if (placed.page.isEmpty())
                    texts = everywhere;
                else
                    addWindowTexts(texts, *page->second);
                EXPECT_TRUE(texts.count(placed.term))
                    << c.manual << ":" << placed.line << ": \"" << placed.term.toStdString() << "\" is not "
                    << (placed.page.isEmpty() ? std::string("in the window \"") + shown(window.windowTitle()).toStdString()
                                              : "on its page \"" + placed.page.toStdString())
                    << "\"";
            }
        });
        EXPECT_GT(looked, 5u) << "the manual names too few controls of the window";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ManualPlaces, ::testing::ValuesIn(kManuals),
                         [](const ::testing::TestParamInfo<ManualCase>& info) {
                             return std::string(info.param.language);
                         });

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
