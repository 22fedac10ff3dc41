// The shared progress window and its functions: the bar's pairs, event
// processing on every third call, nested begin and end, the cancel question
// of each mode, its parent, and the error box over it.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTest>

#include "GuiTestSupport.h"
#include "app/CoreUiCallbacks.h"
#include "threading/ThreadPool.h"
#include "ui/KorvaneQT.h"
#include "ui/ProgressDialog.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::progressState;
using vdr::progressWindow;

// Counts the events posted to it as they are delivered.
class PostedEventCounter : public QObject {
public:
    int delivered = 0;
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

protected:
    void customEvent(QEvent*) override { ++delivered; }
};

class ProgressWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        deliverPostedEvents();
        endProgress();
        guiRecorder().clear();
        progressState().cancelRequested = false;
    }
    void TearDown() override
    {
        endProgress();
        progressState().cancelMode = 0;
        progressState().cancelRequested = false;
        guiRecorder().clear();
    }

    // A fresh window, cancellable or not, under a cancel-confirmation mode.
    vdr::ProgressDialog& open(int cancellable = 0, int cancelMode = 0)
    {
        endProgress();
        progressState().cancelMode = cancelMode;
        beginProgress(cancellable, nullptr);
        EXPECT_NE(progressWindow(), nullptr);
        return *progressWindow();
    }
};

TEST_F(ProgressWindow, PairsOnTheBar)
{
    struct Case {
        int value, total;
        int maximum, shownValue;
    };
    // Qt's bar refuses a value above its maximum, so 5 of 1 leaves it at 0.
    const Case cases[] = {
        {5, 0, 1, 0}, {50000, 100000, 32767, 16383}, {10, 20, 20, 10}, {32767, 32767, 32767, 32767},
        {40000, 80000, 32767, 16383},
    };
    for (const Case& c : cases) {
        vdr::ProgressDialog& window = open();
        setProgress(c.value, c.total);
        EXPECT_EQ(window.progressBar->maximum(), c.maximum) << c.value << " of " << c.total;
        EXPECT_EQ(window.progressBar->value(), c.shownValue) << c.value << " of " << c.total;
        EXPECT_EQ(progressState().lastValue, c.value);
        EXPECT_EQ(progressState().lastTotal, c.total == 0 ? 1 : c.total);
    }
}

TEST_F(ProgressWindow, AnUnchangedPairLeavesTheBarButCountsAndEveryThirdCallProcessesEvents)
{
    vdr::ProgressDialog& window = open();
    PostedEventCounter counter;
    counter.post();
    setProgress(3, 10);
    window.progressBar->setValue(7);
    setProgress(3, 10);
    EXPECT_EQ(window.progressBar->value(), 7);
    EXPECT_EQ(counter.delivered, 0);
    setProgress(3, 10);
    EXPECT_EQ(counter.delivered, 1);

    // An unknown pair changes nothing but counts the same.
    counter.post();
    for (int call = 1; call <= 3; ++call) {
        EXPECT_EQ(counter.delivered, 1) << call;
        setProgress(-1, -1);
    }
    EXPECT_EQ(counter.delivered, 2);
    EXPECT_EQ(window.progressBar->value(), 7);
    EXPECT_EQ(window.progressBar->maximum(), 10);

    // A hidden window neither updates nor counts.
    window.hide();
    counter.post();
    for (int call = 0; call < 3; ++call)
        setProgress(call, 5);
    EXPECT_EQ(counter.delivered, 2);
    EXPECT_EQ(window.progressBar->maximum(), 10);
    deliverPostedEvents();
}

TEST_F(ProgressWindow, ASecondBeginKeepsTheCancelButtonAndResetsTheRequest)
{
    for (int first : {0, 1}) {
        vdr::ProgressDialog& window = open(first);
        progressState().cancelRequested = true;
        setProgress(4, 9);
        beginProgress(1 - first, nullptr);
        EXPECT_EQ(progressWindow(), &window);
        EXPECT_EQ(window.cancelButton->isEnabled(), first != 0);
        EXPECT_FALSE(progressState().cancelRequested);
        EXPECT_EQ(progressState().lastTotal, 0);
    }
}

// Ends the progress from inside beginProgress, when its window shows.
class EndOnShow : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<vdr::ProgressDialog*>(watched)) {
            endProgress();
            sawWindowAfterEnd = progressWindow() != nullptr;
        }
        return false;
    }

public:
    bool sawWindowAfterEnd = false;
};

TEST_F(ProgressWindow, AnEndDuringBeginWaitsForTheBeginToFinish)
{
    EndOnShow filter;
    qApp->installEventFilter(&filter);
    beginProgress(1, nullptr);
    qApp->removeEventFilter(&filter);
    EXPECT_TRUE(filter.sawWindowAfterEnd);
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_FALSE(progressState().endRequested);
    EXPECT_FALSE(progressState().opened);
}

TEST_F(ProgressWindow, EscapeAsksTheQuestionOfTheCancelMode)
{
    const QString restore = QStringLiteral("Bei Abbruch werden die Einzelbilder wiederhergestellt.\nAlle "
                                           "Berechnungen am Panorama gehen verloren !\nWirklich abbrechen?");
    struct Case {
        const char* name;
        int mode;
        bool enabled;
        QMessageBox::StandardButton answer;
        QString question; // empty: none asked
        bool cancelled;
    };
    const Case cases[] = {
        {"disabled button", 0, false, QMessageBox::Yes, {}, false},
        {"render of a multi-row panorama", 2, true, QMessageBox::Yes, QStringLiteral("Berechnung wirklich abbrechen?"),
         true},
        {"project loading", 1, true, QMessageBox::Yes, {}, true},
        {"restore warning", 0, true, QMessageBox::Yes, restore, true},
        {"any other mode", 5, true, QMessageBox::Yes, restore, true},
        {"answered No", 2, true, QMessageBox::No, QStringLiteral("Berechnung wirklich abbrechen?"), false},
    };
    for (const Case& c : cases) {
        vdr::ProgressDialog& window = open(c.enabled ? 1 : 0, c.mode);
        setProgressStatus(L"Bilder laden");
        guiRecorder().clear();
        vdr::PromptAnswer answer;
        answer.button = c.answer;
        guiRecorder().promptAnswers.push_back(answer);
        QTest::keyClick(&window, Qt::Key_Escape);

        const auto& prompts = guiRecorder().prompts;
        ASSERT_EQ(prompts.size(), c.question.isEmpty() ? 0u : 1u) << c.name;
        if (!c.question.isEmpty()) {
            EXPECT_EQ(prompts[0].text, c.question) << c.name;
            EXPECT_EQ(prompts[0].title, QStringLiteral("Hinweis")) << c.name;
            EXPECT_EQ(prompts[0].icon, QMessageBox::Warning) << c.name;
            EXPECT_EQ(prompts[0].buttons, QMessageBox::Yes | QMessageBox::No) << c.name;
            EXPECT_EQ(prompts[0].defaultButton, QMessageBox::Yes) << c.name;
            EXPECT_EQ(prompts[0].parent, &window) << c.name;
        }
        EXPECT_EQ(progressState().cancelRequested, c.cancelled) << c.name;
        EXPECT_EQ(window.statusLabel->text(), c.cancelled ? QStringLiteral("Status: Vorgang wird abgebrochen")
                                                          : QStringLiteral("Status: Bilder laden"))
            << c.name;
        EXPECT_EQ(window.cancelButton->isEnabled(), c.enabled && !c.cancelled) << c.name;
        // Escape never closes the window.
        EXPECT_TRUE(window.isVisible()) << c.name;
        EXPECT_EQ(progressWindow(), &window) << c.name;
    }
}

TEST_F(ProgressWindow, AfterTheEndTheModeIsZeroAndTheRequestStaysUntilTheNextBegin)
{
    vdr::ProgressDialog& window = open(1, 1);
    window.cancelButton->click();
    EXPECT_TRUE(progressState().cancelRequested);
    EXPECT_TRUE(vdr::uiIsCancelled());
    endProgress();
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_EQ(progressState().cancelMode, 0);
    EXPECT_TRUE(vdr::uiIsCancelled());
    beginProgress(0, nullptr);
    EXPECT_FALSE(vdr::uiIsCancelled());
}

TEST_F(ProgressWindow, AVisibleParentIsKeptAndAHiddenOneGivesTheMainWindow)
{
    QWidget hidden;
    beginProgress(0, &hidden);
    EXPECT_EQ(progressWindow()->parentWidget(), &guiMainWindow());
    endProgress();

    QWidget shown;
    shown.show();
    beginProgress(0, &shown);
    EXPECT_EQ(progressWindow()->parentWidget(), &shown);
    // An existing window keeps its parent.
    beginProgress(0, &hidden);
    EXPECT_EQ(progressWindow()->parentWidget(), &shown);
    endProgress();
}

TEST_F(ProgressWindow, AWindowDeletedWithItsParentIsForgotten)
{
    auto owner = std::make_unique<QWidget>();
    owner->show();
    beginProgress(1, owner.get());
    ASSERT_EQ(progressWindow()->parentWidget(), owner.get());
    owner.reset();
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_FALSE(progressState().opened);
    setProgress(1, 2);
    setProgressStatus(L"nach dem Ende");
    EXPECT_FALSE(vdr::uiProgressVisible());
    endProgress();
    // The next begin opens a new window.
    beginProgress(0, nullptr);
    ASSERT_NE(progressWindow(), nullptr);
    EXPECT_TRUE(progressWindow()->isVisible());
}

TEST_F(ProgressWindow, CallsFromAPoolWorkerOrAnotherThreadAreIgnored)
{
    vdr::ProgressDialog& window = open();
    setProgress(1, 4);
    ASSERT_TRUE(vdr::mainPool.isRunning());
    vdr::mainPool.enqueue([] { setProgress(2, 4); });
    vdr::mainPool.waitAll();
    std::thread other([] { setProgress(3, 4); });
    other.join();
    // Status texts too: the label keeps the GUI thread's text.
    setProgressStatus(L"Bilder laden");
    const QString status = window.statusLabel->text();
    vdr::mainPool.enqueue([] { setProgressStatus(L"Datei b.bmp"); });
    vdr::mainPool.waitAll();
    std::thread texts([] { setProgressStatus(L"Datei c.bmp"); });
    texts.join();
    EXPECT_EQ(window.statusLabel->text(), status);
    EXPECT_EQ(window.progressBar->value(), 1);
    EXPECT_EQ(progressState().lastValue, 1);
    EXPECT_EQ(progressState().callCounter, 1);
}

TEST_F(ProgressWindow, OnlyTheEndClosesTheWindow)
{
    vdr::ProgressDialog& window = open(1);
    // The window manager's close request (its frame has no close button).
    QCloseEvent request;
    QCoreApplication::sendEvent(&window, &request);
    EXPECT_FALSE(request.isAccepted());
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    // A title bar without system menu or close button.
    EXPECT_EQ(window.windowFlags(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    QPointer<vdr::ProgressDialog> watched = &window;
    endProgress();
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ProgressWindow, ErrorsOverTheWindowAndWithoutOne)
{
    showErrorOverProgress(L"Datei fehlt", L"Fehler");
    EXPECT_TRUE(guiRecorder().prompts.empty());

    // Without a window the entry hands the error to the critical box
    // entry, which a batch run redirects to its own window.
    vdr::UiInterfaceCallbacks saved = vdr::uiCallbacks->ui;
    static std::vector<std::wstring> redirected;
    redirected.clear();
    vdr::uiCallbacks->ui.criticalBox = [](const wchar_t* text, const wchar_t* title) {
        redirected.push_back(std::wstring(title) + L": " + text);
        return 0;
    };
    vdr::uiErrorOverProgress(L"a.jpg kann nicht gelesen werden", L"Fehler");
    EXPECT_EQ(redirected, std::vector<std::wstring>{L"Fehler: a.jpg kann nicht gelesen werden"});
    EXPECT_TRUE(guiRecorder().prompts.empty());

    // Inside a begin/end pair the box stands over the window.
    vdr::ProgressDialog& window = open();
    EXPECT_EQ(vdr::uiCallbacks->progress.errorOverProgress(L"b.jpg fehlt", L"Fehler!"), 0);
    vdr::uiCallbacks->ui = saved;
    EXPECT_EQ(redirected.size(), 1u);
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    const vdr::PromptRequest& box = guiRecorder().prompts[0];
    EXPECT_EQ(box.parent, &window);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.title, QStringLiteral("Fehler!"));
    EXPECT_EQ(box.text, QStringLiteral("b.jpg fehlt"));
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.defaultButton, QMessageBox::NoButton);
}

TEST_F(ProgressWindow, TheFormAsBuilt)
{
    vdr::ProgressDialog built(nullptr);
    EXPECT_EQ(built.windowModality(), Qt::ApplicationModal);
    // Opened, it is modal to its window.
    vdr::ProgressDialog& window = open();
    EXPECT_EQ(window.windowModality(), Qt::WindowModal);
    EXPECT_EQ(window.objectName(), QStringLiteral("ProgressDialog"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Fortschritt..."));
    EXPECT_EQ(window.size(), QSize(472, 87));
    EXPECT_EQ(window.cancelButton->text(), QStringLiteral("Abbrechen"));
    EXPECT_FALSE(window.progressBar->isTextVisible());
    EXPECT_TRUE(window.statusLabel->text().isEmpty());
    EXPECT_TRUE(progressState().opened);
}

} // namespace
