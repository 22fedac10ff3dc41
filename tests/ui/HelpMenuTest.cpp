// The Help menu over the process's main window: the manual's entries by the
// desktop's PDF reader, the documents' addresses, the about box, the
// printer query, and the update check against a scripted server on
// 127.0.0.1 (no other host is ever addressed).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QDate>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "GuiTestSupport.h"
#include "support/ScopedVariable.h"
#include "support/TableTranslator.h"
#include "app/ProgramFolders.h"
#include "app/UpdateCheck.h"
#include "platform/UpdateServer.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/dialogs/ChangeTextBrowser.h"
#include "ui/dialogs/UpdateCheckDialog.h"

namespace {

namespace fs = std::filesystem;
using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using korvane::test::ScopedVariable;

// Every URL handed to the desktop for the schemes it was registered for.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(std::initializer_list<const char*> schemes)
    {
        for (const char* scheme : schemes) {
            schemes_.push_back(QString::fromLatin1(scheme));
            QDesktopServices::setUrlHandler(schemes_.back(), this, "record");
        }
    }
    ~UrlRecorder() override
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<QString> urls;

public slots:
    void record(const QUrl& url) { urls.push_back(url.toString(QUrl::FullyEncoded)); }

private:
    std::vector<QString> schemes_;
};

fs::path makeTempFolder(const char* name)
{
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

Ui::KorvaneQTClass& helpForm()
{
    return *guiMainWindow().ui;
}

// --- The manual, the viewer documentation, the about box, the printers ---

// A program folder with or without the manual, and XDG folders of a
// temporary tree: a PDF reader configured or not. The shared MIME data stays
// the system's, linked into the tree's data folder.
class HelpCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = makeTempFolder("korvane-help");
        savedProgramFolder_ = QString::fromStdWString(vdr::programFolderPath());
        vdr::initProgramFolders(QString::fromStdString((root_ / "prog").string()));
        mimeFolder_ = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                             QStandardPaths::LocateDirectory);
        fs::create_directories(root_ / "share");
        if (!mimeFolder_.isEmpty())
            fs::create_directory_symlink(mimeFolder_.toStdString(), root_ / "share" / "mime");
        const std::pair<const char*, std::string> variables[] = {
            {"XDG_CONFIG_HOME", (root_ / "config").string()}, {"XDG_CONFIG_DIRS", (root_ / "etc").string()},
            {"XDG_DATA_HOME", (root_ / "data").string()},     {"XDG_DATA_DIRS", (root_ / "share").string()},
            {"XDG_CURRENT_DESKTOP", ""},                      {"PATH", (root_ / "bin").string()},
        };
        for (const auto& [name, value] : variables)
            variables_.push_back(std::make_unique<ScopedVariable>(name, value));
        savedText_ = helpForm().actionOpenManual->text();
        resetEntries();
    }
    void TearDown() override
    {
        variables_.clear();
        vdr::initProgramFolders(savedProgramFolder_);
        resetEntries();
        guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        guiRecorder().clear();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void resetEntries()
    {
        helpForm().actionOpenManual->setEnabled(true);
        helpForm().actionOpenManual->setText(savedText_);
        helpForm().actionOpenViewerDocu->setEnabled(true);
    }
    void configureReader()
    {
        writeFile(root_ / "config/mimeapps.list", "[Default Applications]\napplication/pdf=reader.desktop\n");
        writeFile(root_ / "data/applications/reader.desktop", "[Desktop Entry]\nType=Application\nExec=reader %f\n");
        writeFile(root_ / "bin/reader", "#!/bin/sh\n");
        fs::permissions(root_ / "bin/reader", fs::perms::owner_all);
    }

    fs::path root_;
    QString savedProgramFolder_;
    QString mimeFolder_;
    QString savedText_;
    std::vector<std::unique_ptr<ScopedVariable>> variables_;
};

TEST_F(HelpCommands, TheManualsEntriesAreDisabledOnlyWithoutAPdfReader)
{
    if (mimeFolder_.isEmpty())
        GTEST_SKIP() << "no shared MIME data (shared-mime-info) to type the manual by";
    const struct {
        const char* name;
        bool reader;
        bool manual;
        bool disabled;
    } cases[] = {
        {"no reader", false, true, true},
        {"a reader, the manual missing", true, false, false},
        {"a reader and the manual", true, true, false},
        {"neither: a missing file is no verdict on the reader", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_ / "config");
        fs::remove_all(root_ / "prog");
        fs::create_directories(root_ / "prog");
        if (c.reader)
            configureReader();
        if (c.manual)
            writeFile(root_ / "prog/Korvane Handbuch.pdf", "%PDF-1.4\n%%EOF\n");
        resetEntries();
        guiMainWindow().updateManualAction();
        EXPECT_EQ(helpForm().actionOpenManual->isEnabled(), !c.disabled);
        EXPECT_EQ(helpForm().actionOpenViewerDocu->isEnabled(), !c.disabled);
        EXPECT_EQ(helpForm().actionOpenManual->text(),
                  c.disabled ? QStringLiteral("Handbuch öffnen (PDF-Reader nötig)") : savedText_);
    }
}

TEST_F(HelpCommands, TheDisabledManualStaysDisabledAfterABusySpell)
{
    writeFile(root_ / "prog/Korvane Handbuch.pdf", "%PDF-1.4\n%%EOF\n");
    guiMainWindow().updateManualAction();
    if (helpForm().actionOpenManual->isEnabled())
        GTEST_SKIP() << "no shared MIME data to type the manual by";
    vdr::MDIChildWin* window = nullptr;
    for (QMdiSubWindow* sub : guiMainWindow().mdiArea->subWindowList())
        if ((window = qobject_cast<vdr::MDIChildWin*>(sub)))
            break;
    ASSERT_NE(window, nullptr);
    guiMainWindow().setCurrentDocumentWindowForTest(window);
    guiMainWindow().beginBusy();
    guiMainWindow().endBusy();
    EXPECT_FALSE(helpForm().actionOpenManual->isEnabled());
    EXPECT_TRUE(helpForm().actionNewProject->isEnabled());
}

TEST_F(HelpCommands, TheDocumentsOpenAsFileUrlsOfTheProgramFolder)
{
    writeFile(root_ / "prog/Korvane Handbuch.pdf", "%PDF-1.4\n%%EOF\n");
    writeFile(root_ / "prog/KorvaneViewer/Dokumentation.pdf", "%PDF-1.4\n%%EOF\n");
    UrlRecorder recorder {"file"};
    helpForm().actionOpenManual->trigger();
    helpForm().actionOpenViewerDocu->trigger();
    const QString folder = QUrl::fromLocalFile(QString::fromStdString((root_ / "prog").string())).toString();
    EXPECT_EQ(recorder.urls, (std::vector<QString> {folder + QStringLiteral("/Korvane%20Handbuch.pdf"),
                                                    folder + QStringLiteral("/KorvaneViewer/Dokumentation.pdf")}));
    EXPECT_TRUE(guiRecorder().prompts.empty());
}

TEST_F(HelpCommands, TheAboutBoxRunsModally)
{
    helpForm().actionAbout->trigger();
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString> {QStringLiteral("vdr::AboutDialog")});
}

// --- The update check ---

// Answers GET requests from a script by path (the query aside) and records
// each request's target; a path without an answer gets 404.
class ScriptedServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray headers;
        // Accepts the request and never answers.
        bool silent = false;
    };

    ScriptedServer()
    {
        server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    void answer(const QString& path, Answer a) { answers_[path] = std::move(a); }

    std::vector<QString> requests;
    // Runs when a request has come that gets no answer.
    std::function<void()> whenSilent;

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> line = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffer.clear();
        const QString target = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
        requests.push_back(target);
        const auto it = answers_.find(target.section(QLatin1Char('?'), 0, 0));
        const Answer a = it != answers_.end() ? it->second : Answer {404, "<html>not found</html>", {}, false};
        if (a.silent) {
            if (whenSilent)
                whenSilent();
            return;
        }
        socket->write("HTTP/1.1 " + QByteArray::number(a.status) +
                      " Scripted\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n" + a.headers + "\r\n" + a.body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    std::map<QString, Answer> answers_;
    std::map<QTcpSocket*, QByteArray> buffers_;
};

QByteArray versionAnswer(int major, int minor, int revision, const QString& changes)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<korvaneVersion major=\"%1\" minor=\"%2\" "
                          "revision=\"%3\" url=\"%4\"/>\n")
        .arg(major)
        .arg(minor)
        .arg(revision)
        .arg(changes.toHtmlEscaped())
        .toUtf8();
}

const QByteArray kChanges = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<korvaneChanges>"
                            "<de><b>Neu:</b> deutsche Änderungen der Version</de>"
                            "<en><b>New:</b> English changes of the version</en></korvaneChanges>\n";

// Answers "Abbrechen" as a French interface does.
class FrenchCancel : public korvane::test::TableTranslator {
public:
    FrenchCancel() : TableTranslator("QObject", {{"Abbrechen", QStringLiteral("Annuler")}}) {}
};

struct DialogSeen {
    QString title;
    QString versionLabel;
    bool updateInfoHidden = false;
    QString text;
};

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        deliverPostedEvents();
        probe_ = std::move(guiMainWindow().updateCheckProbe);
        guiMainWindow().updateCheckProbe = nullptr;
        guiRecorder().clear();
        vdr::platform::setUpdateServerBases({server_.base(), server_.base()});
        setLastCheck(std::nullopt);
        server_.answer(QStringLiteral("/changes.xml"), {200, kChanges, {}, false});
    }
    void TearDown() override
    {
        EXPECT_TRUE(guiMainWindow().isEnabled());
        guiMainWindow().updateCheckProbe = std::move(probe_);
        vdr::platform::setUpdateServerBases({});
        setLastCheck(std::nullopt);
        guiRecorder().clear();
        deliverPostedEvents();
    }

    static int today() { return vdr::dayNumber(QDate::currentDate()); }
    // Runs `check` and gives the day it ran on, running it again when the
    // date turned over meanwhile: a check that straddles midnight reads a
    // day the test did not expect.
    static int onOneDay(const std::function<void(int)>& check)
    {
        for (;;) {
            const int day = today();
            check(day);
            if (today() == day)
                return day;
        }
    }
    static void setLastCheck(std::optional<int> day)
    {
        QSettings store(QStringLiteral("Korvane"), QStringLiteral("Update"));
        if (day)
            store.setValue(QStringLiteral("lastCheck"), QString::number(*day));
        else
            store.remove(QStringLiteral("lastCheck"));
    }
    static QString lastCheck()
    {
        return QSettings(QStringLiteral("Korvane"), QStringLiteral("Update"))
            .value(QStringLiteral("lastCheck"))
            .toString();
    }
    void answerVersion(int major, int minor, int revision)
    {
        server_.answer(QStringLiteral("/korva_update.xml"),
                       {200, versionAnswer(major, minor, revision, server_.base() + QStringLiteral("/changes.xml")),
                        {}, false});
    }
    // The manual and the automatic check as the menu and the start-up run
    // them, but waiting up to a minute: the scripted server answers at
    // once, and its answer, not a time-out a loaded machine could reach
    // first, ends the check. Only the silent server's case waits the
    // automatic check's own second.
    static constexpr int kAnsweredWaitSeconds = 60;
    void manualCheck() { guiMainWindow().checkForUpdates(true, kAnsweredWaitSeconds, 0, true); }
    void automaticCheck(int timeoutSeconds = kAnsweredWaitSeconds)
    {
        guiMainWindow().checkForUpdates(false, timeoutSeconds, 3, false);
    }
    // The next modal run records what the dialog shows.
    void seeDialog(DialogSeen& seen)
    {
        guiRecorder().modalAnswers.push_back([&seen](QDialog& dialog) {
            auto& d = static_cast<vdr::UpdateCheckDialog&>(dialog);
            seen = {d.windowTitle(), d.ui.VersionLabel->text(), d.ui.updateInfoLabel->isHidden(),
                    d.ui.updateText->toPlainText()};
            return int(QDialog::Rejected);
        });
    }
    // "Title: text" of each message shown.
    static std::vector<std::string> promptTexts()
    {
        std::vector<std::string> texts;
        for (const vdr::PromptRequest& r : guiRecorder().prompts)
            texts.push_back((r.title + QStringLiteral(": ") + r.text).toStdString());
        return texts;
    }

    ScriptedServer server_;
    std::function<bool(bool, int, int, bool)> probe_;
};

TEST_F(UpdateCheck, TheIntervalDecidesWhetherToAskAndTheElapsedDaysGoAlong)
{
    answerVersion(4, 2, 6);
    const QString plain = QStringLiteral("/korva_update.xml?version=4.2.6");
    const struct {
        const char* name;
        std::optional<int> daysAgo;
        bool manual;
        std::vector<QString> requests;
    } cases[] = {
        {"checked two days ago", 2, false, {}},
        {"checked three days ago", 3, false, {plain + QStringLiteral("&lc=3")}},
        {"never checked", std::nullopt, false, {plain + QStringLiteral("&lc=today")}},
        {"the manual check", 5, true, {plain}},
        {"the manual check, never checked", std::nullopt, true, {plain}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int day = onOneDay([&](int checkDay) {
            server_.requests.clear();
            guiRecorder().clear();
            setLastCheck(c.daysAgo ? std::optional<int>(checkDay - *c.daysAgo) : std::nullopt);
            c.manual ? manualCheck() : automaticCheck();
        });
        // A check never made asks with the days since day 0: today's number.
        std::vector<QString> requests = c.requests;
        for (QString& request : requests)
            request.replace(QStringLiteral("lc=today"), QStringLiteral("lc=%1").arg(day));
        EXPECT_EQ(server_.requests, requests);
        // Every check that asks stores today; one that does not stores nothing.
        EXPECT_EQ(lastCheck(), QString::number(c.requests.empty() ? day - *c.daysAgo : day));
        EXPECT_EQ(promptTexts(),
                  c.manual ? std::vector<std::string> {"Hinweis: Ihre Version von Korvane ist auf dem neuesten Stand!"}
                           : std::vector<std::string> {});
    }
}

TEST_F(UpdateCheck, OnlyAHigherVersionIsAnnouncedAndAnUpdateHidesTheInformationLink)
{
    const struct {
        int major, minor, revision;
        const char* label; // null: nothing newer
        bool infoHidden;
    } cases[] = {
        {4, 2, 7, "Ein kostenfreies Update auf Korvane 4.2.7 ist verfügbar", true},
        {4, 3, 0, "Ein kostenfreies Update auf Korvane 4.3.0 ist verfügbar", true},
        {5, 0, 0, "Eine neue Version Korvane 5.0.0 ist verfügbar", false},
        {4, 2, 6, nullptr, false},
        {3, 9, 9, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << "." << c.revision);
        guiRecorder().clear();
        server_.requests.clear();
        answerVersion(c.major, c.minor, c.revision);
        DialogSeen seen;
        seeDialog(seen);
        manualCheck();
        if (!c.label) {
            EXPECT_TRUE(guiRecorder().modalRuns.empty());
            EXPECT_EQ(server_.requests.size(), 1u);
            EXPECT_EQ(promptTexts(),
                      std::vector<std::string> {"Hinweis: Ihre Version von Korvane ist auf dem neuesten Stand!"});
            guiRecorder().modalAnswers.clear();
            continue;
        }
        EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString> {QStringLiteral("vdr::UpdateCheckDialog")});
        EXPECT_TRUE(guiRecorder().prompts.empty());
        EXPECT_EQ(seen.versionLabel, QString::fromUtf8(c.label));
        EXPECT_EQ(seen.updateInfoHidden, c.infoHidden);
        EXPECT_EQ(seen.title, QStringLiteral("Neue Version %1.%2.%3 verfügbar (installiert ist 4.2.6)")
                                  .arg(c.major)
                                  .arg(c.minor)
                                  .arg(c.revision));
        EXPECT_TRUE(seen.text.contains(QStringLiteral("Neu: deutsche Änderungen der Version"))) << seen.text.toStdString();
        EXPECT_EQ(server_.requests.back(), QStringLiteral("/changes.xml"));
    }
}

TEST_F(UpdateCheck, AFrenchInterfaceAsksTheFrenchFileAndReadsTheEnglishChanges)
{
    server_.answer(QStringLiteral("/fr/korva_update.xml"),
                   {200, versionAnswer(5, 0, 0, server_.base() + QStringLiteral("/changes.xml")), {}, false});
    FrenchCancel french;
    QCoreApplication::installTranslator(&french);
    ASSERT_EQ(vdr::interfaceLanguage(), vdr::InterfaceLanguage::french);
    DialogSeen seen;
    seeDialog(seen);
    manualCheck();
    QCoreApplication::removeTranslator(&french);
    ASSERT_FALSE(server_.requests.empty());
    EXPECT_EQ(server_.requests.front(), QStringLiteral("/fr/korva_update.xml?version=4.2.6"));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("New: English changes of the version"))) << seen.text.toStdString();
    EXPECT_FALSE(seen.text.contains(QStringLiteral("deutsche")));
}

TEST_F(UpdateCheck, AServerThatNeverAnswersEndsTheAutomaticCheckAfterItsSecondSilently)
{
    server_.answer(QStringLiteral("/korva_update.xml"), {200, {}, {}, true});
    // The wait the check runs while the server keeps silent: how long it
    // is set for, not how long a loaded machine takes to end it.
    int waitMs = -1;
    server_.whenSilent = [&waitMs] {
        auto* dialog = guiMainWindow().findChild<vdr::UpdateCheckDialog*>();
        auto* timeout = dialog ? dialog->findChild<QTimer*>(QStringLiteral("fetchTimeout")) : nullptr;
        if (timeout && timeout->isActive())
            waitMs = timeout->interval();
    };
    qint64 waited = 0;
    const int day = onOneDay([&](int) {
        setLastCheck(std::nullopt);
        server_.requests.clear();
        guiRecorder().clear();
        QElapsedTimer clock;
        clock.start();
        automaticCheck(1);
        waited = clock.elapsed();
    });
    server_.whenSilent = nullptr;
    EXPECT_EQ(waitMs, 1000);
    // It ends by that time-out, whose timer may fire up to 5 % early.
    EXPECT_GE(waited, 950);
    EXPECT_EQ(server_.requests.size(), 1u);
    EXPECT_TRUE(guiRecorder().prompts.empty());
    EXPECT_TRUE(guiRecorder().modalRuns.empty());
    EXPECT_EQ(lastCheck(), QString::number(day));
}

TEST_F(UpdateCheck, AFailedFetchOrAnAnswerWithoutAVersionIsAFailureNeverUpToDate)
{
    const std::string unreachable =
        "Fehler: Prüfung auf eine neue Version fehlgeschlagen! Webseite konnte nicht erreicht werden.";
    const std::string failed = "Fehler: Prüfung auf eine neue Version fehlgeschlagen!";
    const QByteArray newer = versionAnswer(5, 0, 0, server_.base() + QStringLiteral("/changes.xml"));
    // A port nobody listens on.
    QTcpServer closed;
    closed.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    const QString refused = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    const struct {
        const char* name;
        ScriptedServer::Answer answer;
        QString base; // empty: the server's; "-": none configured
        std::string message;
    } cases[] = {
        {"a server error with a long page", {500, "<html><body>Internal server error</body></html>", {}, false}, {},
         unreachable},
        {"not found", {404, newer, {}, false}, {}, unreachable},
        {"a redirect is not followed",
         {302, "<html>moved</html>", "Location: " + server_.base().toUtf8() + "/moved.xml\r\n", false}, {},
         unreachable},
        {"16 characters", {200, "<x>012345678</x>", {}, false}, {}, unreachable},
        {"a refused connection", {}, refused, unreachable},
        {"no server configured", {}, QStringLiteral("-"), unreachable},
        {"a plain-text outage notice", {200, "Service temporarily unavailable, please retry later.", {}, false}, {},
         failed},
        {"a proxy's error page", {200, "<html><body><h1>Proxy error</h1></body></html>", {}, false}, {}, failed},
    };
    server_.answer(QStringLiteral("/moved.xml"), {200, newer, {}, false});
    for (const auto& c : cases) {
        for (const bool manual : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (manual ? ", manual" : ", automatic"));
            const int day = onOneDay([&](int) {
                guiRecorder().clear();
                server_.requests.clear();
                setLastCheck(std::nullopt);
                server_.answer(QStringLiteral("/korva_update.xml"), c.answer);
                const QString base =
                    c.base.isEmpty() ? server_.base() : c.base == QStringLiteral("-") ? QString() : c.base;
                vdr::platform::setUpdateServerBases({base, base});
                manual ? manualCheck() : automaticCheck();
            });
            EXPECT_EQ(promptTexts(), manual ? std::vector<std::string> {c.message} : std::vector<std::string> {});
            EXPECT_TRUE(guiRecorder().modalRuns.empty());
            EXPECT_EQ(lastCheck(), QString::number(day));
            EXPECT_LE(server_.requests.size(), 1u);
        }
    }
}

TEST_F(UpdateCheck, AChangeListOffTheUpdateServerIsNeverFetched)
{
    // A change list that would show, were it read.
    const fs::path folder = makeTempFolder("korvane-changes");
    writeFile(folder / "changes.xml", kChanges.toStdString());
    QTcpServer other;
    other.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    server_.answer(QStringLiteral("/other-root.xml"), {200, "<korvaneNews><de>0123456789 abc</de></korvaneNews>", {}, false});
    server_.answer(QStringLiteral("/short.xml"), {200, "<korvaneChanges><de>0123456789</de></korvaneChanges>", {}, false});
    const struct {
        const char* name;
        QString address;
        size_t requests;
    } cases[] = {
        {"/etc/hostname", QStringLiteral("file:///etc/hostname"), 1},
        {"a local change list", QUrl::fromLocalFile(QString::fromStdString((folder / "changes.xml").string())).toString(), 1},
        {"another port of the host", QStringLiteral("http://127.0.0.1:%1/changes.xml").arg(other.serverPort()), 1},
        {"another host", QStringLiteral("https://updates.example.invalid/changes.xml"), 1},
        {"a relative address", QStringLiteral("/changes.xml"), 1},
        {"no address", QString(), 1},
        {"another root", server_.base() + QStringLiteral("/other-root.xml"), 2},
        {"ten characters", server_.base() + QStringLiteral("/short.xml"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guiRecorder().clear();
        server_.requests.clear();
        server_.answer(QStringLiteral("/korva_update.xml"), {200, versionAnswer(5, 0, 0, c.address), {}, false});
        manualCheck();
        EXPECT_EQ(promptTexts(), std::vector<std::string> {"Fehler: Prüfung auf eine neue Version fehlgeschlagen!"});
        EXPECT_TRUE(guiRecorder().modalRuns.empty());
        EXPECT_EQ(server_.requests.size(), c.requests);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST_F(UpdateCheck, TheDialogShowsTheVersionsAndSchliessenClosesIt)
{
    answerVersion(5, 0, 0);
    QString title;
    bool shown = false;
    bool closed = false;
    guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
        auto& d = static_cast<vdr::UpdateCheckDialog&>(dialog);
        d.show();
        shown = d.isVisible();
        title = d.windowTitle();
        QLabel* label = d.ui.continueLabel;
        const int textWidth = label->fontMetrics().horizontalAdvance(QStringLiteral("Schließen"));
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(label->width() - textWidth / 2, label->height() / 2));
        closed = !d.isVisible();
        return d.result();
    });
    manualCheck();
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, QStringLiteral("Neue Version 5.0.0 verfügbar (installiert ist 4.2.6)"));
    EXPECT_TRUE(closed);
}

TEST_F(UpdateCheck, TheChangeTextLoadsNoResourceAndFollowsNoLink)
{
    const fs::path folder = makeTempFolder("korvane-resource");
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = QString::fromStdString((folder / "picture.png").string());
    ASSERT_TRUE(picture.save(file));
    const QString fileUrl = QUrl::fromLocalFile(file).toString();
    server_.answer(QStringLiteral("/changes.xml"),
                   {200,
                    QStringLiteral("<korvaneChanges><de>Neu: <img src=\"%1\"/> <img src=\"%2\"/> "
                                   "<a href=\"https://updates.example.invalid/page\">Verweis</a></de></korvaneChanges>")
                        .arg(fileUrl.toHtmlEscaped(), file.toHtmlEscaped())
                        .toUtf8(),
                    {}, false});
    answerVersion(5, 0, 0);
    UrlRecorder recorder {"https", "http", "file"};
    int refused = 0;
    QSize fileImage;
    QSize pathImage;
    QString anchor;
    bool htmlUnchanged = false;
    bool sourceEmpty = false;
    bool stillShown = false;
    guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
        auto& d = static_cast<vdr::UpdateCheckDialog&>(dialog);
        d.show();
        d.grab();
        vdr::ChangeTextBrowser* browser = d.ui.updateText;
        const auto imageSize = [&](const QString& name) {
            const QVariant v = browser->document()->resource(QTextDocument::ImageResource, QUrl(name));
            return v.canConvert<QImage>() ? v.value<QImage>().size() : QSize();
        };
        fileImage = imageSize(fileUrl);
        pathImage = imageSize(file);
        refused = browser->refusedResources();

        const QString before = browser->toHtml();
        QTextCursor link = browser->document()->find(QStringLiteral("Verweis"));
        QTextCursor at(browser->document());
        at.setPosition(link.selectionStart() + 2);
        const QPoint point = browser->cursorRect(at).center();
        anchor = browser->anchorAt(point);
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
        QCoreApplication::processEvents();
        htmlUnchanged = browser->toHtml() == before;
        sourceEmpty = browser->source().isEmpty();
        stillShown = d.isVisible();
        return int(QDialog::Rejected);
    });
    manualCheck();
    EXPECT_GE(refused, 2);
    EXPECT_EQ(fileImage, QSize(1, 1));
    EXPECT_EQ(pathImage, QSize(1, 1));
    EXPECT_EQ(anchor, QStringLiteral("https://updates.example.invalid/page"));
    EXPECT_TRUE(htmlUnchanged);
    EXPECT_TRUE(sourceEmpty);
    EXPECT_TRUE(stillShown);
    EXPECT_TRUE(recorder.urls.empty());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST_F(UpdateCheck, TheDialogsLinksOpenTheMakersPagesInTheInterfacesLanguage)
{
    const QString german = QStringLiteral("http://127.0.0.1:1");
    const QString international = QStringLiteral("http://127.0.0.2:2");
    UrlRecorder recorder {"http"};
    const auto openBoth = [&] {
        vdr::UpdateCheckDialog dialog(&guiMainWindow());
        dialog.on_updateInfoLabel_linkActivated(QStringLiteral("ignored"));
        dialog.on_downloadLabel_linkActivated(QStringLiteral("ignored"));
    };
    vdr::platform::setUpdateServerBases({international, german});
    openBoth();
    FrenchCancel french;
    QCoreApplication::installTranslator(&french);
    openBoth();
    QCoreApplication::removeTranslator(&french);
    // Without a German site the German pages are not opened.
    vdr::platform::setUpdateServerBases({international, {}});
    openBoth();
    EXPECT_EQ(recorder.urls, (std::vector<QString> {german + QStringLiteral("/de/update_de"),
                                                    german + QStringLiteral("/de/download_de"),
                                                    international + QStringLiteral("/fr/update_fr"),
                                                    international + QStringLiteral("/fr/download_fr")}));
}

TEST(UpdateAnswers, TheChangeListIsTheLanguagesChildCopiedAsIs)
{
    const struct {
        const char* name;
        QByteArray answer;
        bool ok;
        QString text;
    } cases[] = {
        {"the German child", kChanges, true, QStringLiteral("<b>Neu:</b> deutsche Änderungen der Version")},
        {"another root", "<korvaneNews><de>0123456789 abc</de></korvaneNews>", false, {}},
        {"no German child", "<korvaneChanges><en>English only, no German</en></korvaneChanges>", false, {}},
        {"ten characters", "<korvaneChanges><de>0123456789</de></korvaneChanges>", false, {}},
        {"no XML at all", "just text, more than ten characters", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        EXPECT_EQ(vdr::parseChangesAnswer(QString::fromUtf8(c.answer), text), c.ok);
        if (c.ok) {
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST(UpdateAnswers, TheVersionAnswersNumbersReadAsTheCLibraryReadsThem)
{
    bool newVersion = true;
    bool update = true;
    QString version;
    QString url;
    EXPECT_TRUE(vdr::parseVersionAnswer(
        QStringLiteral("<korvaneVersion major=\"4x\" minor=\"\" revision=\" 9\" url=\"https://u.example/c.xml\"/>"),
        newVersion, update, version, url));
    EXPECT_EQ(version, QStringLiteral("4.0.9"));
    EXPECT_FALSE(newVersion);
    EXPECT_FALSE(update);
    EXPECT_EQ(url, QStringLiteral("https://u.example/c.xml"));
    EXPECT_FALSE(vdr::parseVersionAnswer(QStringLiteral("<KorvaneVersion major=\"5\"/>"), newVersion, update, version, url));
    EXPECT_EQ(vdr::dayNumber(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(vdr::dayNumber(QDate(2000, 1, 1)), 36526);
}

} // namespace

#include "HelpMenuTest.moc"
