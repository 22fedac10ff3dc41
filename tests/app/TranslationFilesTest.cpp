// The English and French translation files as the program ships them: every
// text the sources hold is translated, with the source's placeholders, and
// the entries of one menu or one dialog keep distinct accelerator keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "app/GuiApplication.h"

namespace {

struct Message {
    QString context;
    QString source;
    QString comment;
    QStringList forms; // one, or the plural forms of a %n text
    bool finished = false;
};

// Named from the test program's folder.
QString sourceFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" KORVANE_SOURCE_FOLDER));
}

std::vector<Message> readTs(const QString& path)
{
    std::vector<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    bool vanished = false;
    bool numerus = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == QLatin1String("message") && !vanished)
                messages.push_back(current);
            continue;
        }
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            current = Message();
            current.context = context;
            vanished = false;
            numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            current.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            vanished = type == QLatin1String("vanished") || type == QLatin1String("obsolete");
            current.finished = type.isEmpty();
            if (!numerus)
                current.forms << xml.readElementText();
        } else if (name == QLatin1String("numerusform")) {
            current.forms << xml.readElementText();
        }
    }
    return messages;
}

QString lupdateProgram()
{
    QString found = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("lupdate"), {QStringLiteral("/usr/lib/qt5/bin")});
    return found;
}

// The file as the tree holds it, brought up to the sources by lupdate when
// it is installed (in a copy): a text added to the sources without a
// translation shows as unfinished.
std::vector<Message> currentMessages(const QString& language, QTemporaryDir& scratch)
{
    const QString tree = sourceFolder() + QStringLiteral("/translations/korvane_%1.ts").arg(language);
    const QString program = lupdateProgram();
    if (program.isEmpty())
        return readTs(tree);
    const QString copy = scratch.filePath(QFileInfo(tree).fileName());
    QFile::remove(copy);
    if (!QFile::copy(tree, copy))
        return {};
    QProcess lupdate;
    lupdate.setWorkingDirectory(sourceFolder());
    lupdate.start(program, {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                            QStringLiteral("-recursive"), QStringLiteral("src"), QStringLiteral("plugins"),
                            QStringLiteral("-ts"), copy});
    if (!lupdate.waitForFinished(60000) || lupdate.exitCode() != 0)
        return {};
    return readTs(copy);
}

QString described(const Message& message)
{
    return QStringLiteral("[%1] %2").arg(message.context, message.source.left(80));
}

// Qt's %1 .. %99 may change their order in a translation; printf's
// conversions and %n keep theirs.
std::pair<QStringList, QStringList> placeholders(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("%(?:\\d+|n|%|[-+#0]*\\d*(?:\\.\\d+)?(?:hh|h|ll|l|L|z)?[diouxXeEfgGcsp])"));
    QStringList numbered, printf;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QString found = it.next().captured();
        if (found == QLatin1String("%%"))
            continue;
        static const QRegularExpression qtStyle(QStringLiteral("^%\\d+$"));
        (qtStyle.match(found).hasMatch() ? numbered : printf) << found;
    }
    numbered.sort();
    return {numbered, printf};
}

// The accelerator letter of a text ("&Datei" gives 'd'; "&&" is an
// ampersand, and rich text, with its "&nbsp;", has none).
QChar accelerator(const QString& text)
{
    if (text.contains(QLatin1Char('<')))
        return QChar();
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

class TranslationFiles : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        korvane::test::ensureGuiApplication();
        ASSERT_TRUE(scratch_.isValid());
        messages_ = currentMessages(QString::fromLatin1(GetParam()), scratch_);
        ASSERT_GT(messages_.size(), 1000u) << "the translation file could not be read or refreshed";
        for (const Message& message : messages_)
            byKey_[message.context + QLatin1Char('\x1f') + message.source] = &message;
    }

    QString translated(const QString& context, const QString& source) const
    {
        const auto found = byKey_.find(context + QLatin1Char('\x1f') + source);
        return found == byKey_.end() || !found->second->finished ? source : found->second->forms.value(0);
    }

    QTemporaryDir scratch_;
    std::vector<Message> messages_;
    std::map<QString, const Message*> byKey_;
};

TEST_P(TranslationFiles, EveryTextHasAFinishedTranslation)
{
    QStringList missing;
    for (const Message& message : messages_) {
        const bool empty =
            std::any_of(message.forms.begin(), message.forms.end(), [](const QString& form) { return form.isEmpty(); });
        if (!message.finished || message.forms.isEmpty() || empty)
            missing << described(message);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts without a finished translation (fill them with "
                                   << "tools/translations-fill.py or Qt Linguist), the first:\n"
                                   << missing.mid(0, 20).join(QLatin1Char('\n')).toStdString();
}

TEST_P(TranslationFiles, TranslationsKeepTheSourcesPlaceholders)
{
    QStringList wrong;
    for (const Message& message : messages_) {
        if (!message.finished)
            continue;
        const auto expected = placeholders(message.source);
        for (const QString& form : message.forms)
            if (placeholders(form) != expected)
                wrong << described(message) + QStringLiteral(" -> ") + form.left(80);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

TEST_P(TranslationFiles, FileNamesItsLanguageForTheLanguageList)
{
    const std::string language = GetParam();
    EXPECT_EQ(translated(QStringLiteral("QTranslator"), QStringLiteral("languageVersion")).toStdString(), "version4.2");
    EXPECT_EQ(translated(QStringLiteral("QTranslator"), QStringLiteral("languageLocale")).toStdString(),
              language == "en" ? "en-US" : "fr-FR");
    EXPECT_EQ(translated(QStringLiteral("QTranslator"), QStringLiteral("languageName")).toStdString(),
              language == "en" ? "English" : "Français");
}

// The texts of a form's element under one parent: the entries of each menu
// of the main window, or every text with an accelerator of a dialog.
struct FormGroups {
    QString context;
    std::map<QString, QStringList> groups; // group name -> source texts
};

FormGroups readForm(const QString& path)
{
    FormGroups form;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return form;
    QXmlStreamReader xml(&file);
    std::map<QString, QString> actionTexts;
    std::map<QString, QStringList> menuActions;
    std::map<QString, QString> menuTitles;
    QStringList widgetStack;
    QStringList classStack;
    QString property;
    QString actionName;
    QStringList dialogTexts;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("widget") && !widgetStack.isEmpty()) {
                widgetStack.removeLast();
                classStack.removeLast();
            } else if (xml.name() == QLatin1String("action")) {
                actionName.clear();
            } else if (xml.name() == QLatin1String("property")) {
                property.clear();
            }
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("class") && form.context.isEmpty()) {
            form.context = xml.readElementText();
        } else if (xml.name() == QLatin1String("widget")) {
            widgetStack << attributes.value(QLatin1String("name")).toString();
            classStack << attributes.value(QLatin1String("class")).toString();
        } else if (xml.name() == QLatin1String("action")) {
            actionName = attributes.value(QLatin1String("name")).toString();
        } else if (xml.name() == QLatin1String("addaction") && !widgetStack.isEmpty() &&
                   (classStack.last() == QLatin1String("QMenu") || classStack.last() == QLatin1String("QMenuBar"))) {
            menuActions[widgetStack.last()] << attributes.value(QLatin1String("name")).toString();
        } else if (xml.name() == QLatin1String("property")) {
            property = attributes.value(QLatin1String("name")).toString();
        } else if (xml.name() == QLatin1String("string") &&
                   (property == QLatin1String("text") || property == QLatin1String("title"))) {
            const QString text = xml.readElementText();
            if (!actionName.isEmpty())
                actionTexts[actionName] = text;
            else if (!classStack.isEmpty() && classStack.last() == QLatin1String("QMenu"))
                menuTitles[widgetStack.last()] = text;
            else if (!accelerator(text).isNull())
                dialogTexts << text;
        }
    }
    if (menuActions.empty()) {
        form.groups[form.context] = dialogTexts;
        return form;
    }
    for (const auto& [menu, actions] : menuActions) {
        QStringList texts;
        for (const QString& action : actions)
            texts << (menuTitles.count(action) ? menuTitles[action] : actionTexts[action]);
        form.groups[menu] = texts;
    }
    return form;
}

TEST_P(TranslationFiles, EntriesOfOneMenuOrDialogHaveDistinctAccelerators)
{
    QStringList clashes;
    const QStringList forms = [] {
        QStringList found;
        QDir root(sourceFolder());
        for (const QString& folder : {QStringLiteral("src"), QStringLiteral("plugins")}) {
            QStringList pending {root.filePath(folder)};
            while (!pending.isEmpty()) {
                QDir dir(pending.takeFirst());
                for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
                    if (info.isDir())
                        pending << info.filePath();
                    else if (info.suffix() == QLatin1String("ui"))
                        found << info.filePath();
                }
            }
        }
        return found;
    }();
    ASSERT_FALSE(forms.isEmpty());
    for (const QString& path : forms) {
        const FormGroups form = readForm(path);
        for (const auto& [group, sources] : form.groups) {
            std::map<QChar, QString> taken;
            for (const QString& source : sources) {
                const QString text = translated(form.context, source);
                const QChar key = accelerator(text);
                if (key.isNull())
                    continue;
                const auto [at, added] = taken.emplace(key, text);
                if (!added)
                    clashes << QStringLiteral("%1 %2: '%3' in \"%4\" and \"%5\"")
                                   .arg(QFileInfo(path).fileName(), group, key, at->second, text);
            }
        }
    }
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
}

// The program's helpers that translate the text they are given (in a fixed
// context, or in the one named first): lupdate cannot see a text handed to
// them as it stands, so every such text is marked with QT_TRANSLATE_NOOP and
// its context.
TEST(TranslationSources, TextsHandedToTranslatingHelpersAreMarkedForTheFiles)
{
    korvane::test::ensureGuiApplication();
    static const QRegularExpression helperCall(QStringLiteral(
        "(?<![\\w.>:])(commandText|trMessage|trText|trObject|tr0|translatedText|dialogText|formText|panelText|"
        "ppText|hdrText|graphicsFormText|statusText|overlayText|managerText|managerUtf8|entryText|translated)"
        "\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\"|\\b(?:trFormat|translatedFormat)\\(\\s*[^,()]+,\\s*\"((?:[^\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression conversion(QStringLiteral("%[-+#0-9.]*[hlLz]*[a-zA-Z]"));
    static const QRegularExpression word(QStringLiteral("[A-Za-zÄÖÜäöüß]{2}"));
    QStringList unmarked;
    QDir root(sourceFolder());
    for (const QString& folder : {QStringLiteral("src"), QStringLiteral("plugins")}) {
        QStringList pending {root.filePath(folder)};
        while (!pending.isEmpty()) {
            QDir dir(pending.takeFirst());
            for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
                if (info.isDir()) {
                    pending << info.filePath();
                    continue;
                }
                if (info.suffix() != QLatin1String("cpp") && info.suffix() != QLatin1String("h"))
                    continue;
                QFile file(info.filePath());
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QString text = QString::fromUtf8(file.readAll());
                auto it = helperCall.globalMatch(text);
                while (it.hasNext()) {
                    const QRegularExpressionMatch m = it.next();
                    QString literal = m.captured(2).isNull() ? m.captured(3) : m.captured(2);
                    literal.remove(conversion);
                    if (word.match(literal).hasMatch())
                        unmarked << root.relativeFilePath(info.filePath()) + QStringLiteral(": ") + m.captured(0);
                }
            }
        }
    }
    EXPECT_TRUE(unmarked.isEmpty()) << "wrap these texts in QT_TRANSLATE_NOOP(context, ...):\n"
                                    << unmarked.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationFiles, ::testing::Values("en", "fr"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
