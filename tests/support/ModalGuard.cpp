#include "support/ModalGuard.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

namespace korvane::test {

namespace {

using WindowList = std::vector<QPointer<QWidget>>;

struct GuardState {
    int expectingReal = 0;
    std::vector<QByteArray> claimedClasses;
    WindowList claimed;
    // The dialogs exec showed that are still shown.
    WindowList running;
    WindowList reported;
    int outsideCases = 0;
};

GuardState& guardState()
{
    static GuardState state;
    return state;
}

bool holds(WindowList& list, const QWidget* window)
{
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    return std::find(list.begin(), list.end(), window) != list.end();
}

void drop(WindowList& list, const QWidget* window)
{
    list.erase(std::remove_if(list.begin(), list.end(), [window](const auto& w) { return !w || w == window; }),
               list.end());
}

// Where a function of Qt's own library lies, found by its exported name.
struct CodeRange {
    const char* begin = nullptr;
    const char* end = nullptr;
    bool holds(const void* address) const { return address >= begin && address < end; }
};

CodeRange exportedFunction(const char* mangledName)
{
    CodeRange range;
    void* address = ::dlsym(RTLD_DEFAULT, mangledName);
    Dl_info info{};
    void* entry = nullptr;
    if (address && ::dladdr1(address, &info, &entry, RTLD_DL_SYMENT) && entry) {
        const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
        range.begin = static_cast<const char*>(address);
        range.end = range.begin + symbol->st_size;
    }
    return range;
}

// Whether the dialog's show comes from its own exec: exec calls
// QDialog::setVisible straight away (a subclass's override may stand
// between), while a dialog a slot shows inside another dialog's loop has the
// event delivery and the slot between them.
bool shownByExec()
{
    static const CodeRange exec = exportedFunction("_ZN7QDialog4execEv");
    static const CodeRange setVisible = exportedFunction("_ZN7QDialog10setVisibleEb");
    if (!exec.begin || !setVisible.begin)
        return false;
    constexpr int kFrames = 48;
    constexpr int kOverrides = 3;
    void* frames[kFrames];
    const int count = ::backtrace(frames, kFrames);
    for (int i = 0; i < count; ++i)
        if (setVisible.holds(frames[i])) {
            for (int j = i + 1; j < count && j <= i + kOverrides; ++j)
                if (exec.holds(frames[j]))
                    return true;
            return false;
        }
    return false;
}

bool claimedClass(const QWidget& window)
{
    const QByteArray name(window.metaObject()->className());
    const std::vector<QByteArray>& claims = guardState().claimedClasses;
    return std::any_of(claims.begin(), claims.end(), [&name](const QByteArray& c) { return name.endsWith(c); });
}

// The class, the title and the texts: a box's text and informative text,
// else the first visible labels of the dialog.
std::string describe(const QDialog& dialog)
{
    constexpr int kLabels = 6;
    QStringList texts;
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
        texts << box->text() << box->informativeText();
    } else {
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty() && texts.size() < kLabels)
                texts << label->text();
    }
    texts.removeAll(QString());
    std::string out = std::string("a ") + dialog.metaObject()->className() + " titled \"" +
                      dialog.windowTitle().toStdString() + "\"";
    for (const QString& text : texts)
        out += ", \"" + text.toStdString() + "\"";
    return out;
}

void report(const QDialog& dialog)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info) {
        ADD_FAILURE() << info->test_suite_name() << "." << info->name() << " met " << describe(dialog)
                      << ", which nobody answered; it was closed";
        return;
    }
    // Start-up or shutdown, or a suite's set-up, where GoogleTest fails the
    // suite; the GUI test main fails the run for the others.
    ++guardState().outsideCases;
    std::fprintf(stderr, "Nobody answered %s outside every case; it was closed\n", describe(dialog).c_str());
    ADD_FAILURE() << "Outside every case, nobody answered " << describe(dialog) << "; it was closed";
}

// The loop the guard looks at is the one about to wait: the innermost,
// which is the active modal dialog's own while that dialog runs exec.
void checkWaitingLoop()
{
    GuardState& s = guardState();
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (s.expectingReal > 0 || !dialog || !holds(s.running, dialog) || holds(s.claimed, dialog) ||
        claimedClass(*dialog))
        return;
    if (holds(s.reported, dialog)) {
        // It refused to close (a box without an escape button): hiding ends
        // exec all the same.
        dialog->hide();
        return;
    }
    s.reported.push_back(dialog);
    report(*dialog);
    // As the title bar's close button would, from the dialog's own loop: a
    // box answers with its escape button, any other dialog rejects.
    QMetaObject::invokeMethod(dialog, "close", Qt::QueuedConnection);
}

class ModalGuard : public QObject {
public:
    explicit ModalGuard(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* object, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto* dialog = qobject_cast<QDialog*>(object);
        if (!dialog || !dialog->isWindow())
            return false;
        GuardState& s = guardState();
        if (type == QEvent::Hide) {
            drop(s.running, dialog);
            drop(s.reported, dialog);
        } else if (dialog->isModal() && !holds(s.running, dialog) && shownByExec()) {
            s.running.push_back(dialog);
        }
        return false;
    }
};

QPointer<ModalGuard> installedGuard;

} // namespace

void installModalGuard()
{
    if (installedGuard || !qApp)
        return;
    installedGuard = new ModalGuard(qApp);
    qApp->installEventFilter(installedGuard);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, installedGuard,
                     &checkWaitingLoop);
}

void ensureGuardedGuiApp(const char* programName)
{
    if (!QCoreApplication::instance()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(programName), nullptr};
        new QApplication(argc, argv); // lives until the process ends
    }
    installModalGuard();
}

int unansweredModalsOutsideCases()
{
    return guardState().outsideCases;
}

ExpectRealModals::ExpectRealModals()
{
    ++guardState().expectingReal;
}

ExpectRealModals::~ExpectRealModals()
{
    --guardState().expectingReal;
}

void claimModalClass(const char* className)
{
    guardState().claimedClasses.emplace_back(className);
}

void releaseModalClass(const char* className)
{
    std::vector<QByteArray>& claims = guardState().claimedClasses;
    const auto found = std::find(claims.begin(), claims.end(), QByteArray(className));
    if (found != claims.end())
        claims.erase(found);
}

void claimModalWindow(QWidget& window)
{
    if (!holds(guardState().claimed, &window))
        guardState().claimed.push_back(&window);
}

std::vector<std::string> failuresDuring(const std::function<void()>& run)
{
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        run();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.emplace_back(results.GetTestPartResult(i).message());
    return messages;
}

void expectOneUnansweredModal(const std::vector<std::string>& failures, const std::vector<std::string>& pieces)
{
    ASSERT_EQ(failures.size(), 1u) << (failures.empty() ? std::string("no failure") : failures.back());
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(info, nullptr);
    const std::string running = std::string(info->test_suite_name()) + "." + info->name();
    EXPECT_NE(failures[0].find(running), std::string::npos) << failures[0];
    for (const std::string& piece : pieces)
        EXPECT_NE(failures[0].find(piece), std::string::npos) << "missing " << piece << " in " << failures[0];
}

} // namespace korvane::test
