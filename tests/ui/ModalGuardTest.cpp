// A dialog that runs a loop of its own and that nobody answers fails the
// case at once with its class, title and texts, and is closed as with the
// title bar's button so that the case goes on: Qt's own dialogs, a box from
// a queued call, and the web export's box from its library's own prompt
// layer, which the recorders do not reach. The windows a case answers itself
// are left alone.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/AppSettings.h"
#include "io/ProjectDocument.h"
#include "support/ModalGuard.h"
#include "ui/GuiTestSupport.h"
#include "ui/export/WebExport.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names.
namespace modalguardtest {
namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::expectOneUnansweredModal;
using korvane::test::failuresDuring;
using korvane::test::whenModal;

TEST(UnansweredDialog, FailsTheCaseWithItsTextsAndIsClosed)
{
    const QString folder = QDir::tempPath();
    const struct {
        const char* name;
        std::function<bool()> run; // true when the dialog ended as closed
        std::vector<std::string> pieces;
    } cases[] = {
        {"a message box",
         [] {
             QMessageBox box(QMessageBox::Warning, QStringLiteral("Fehler"), QStringLiteral("Die Datei fehlt."),
                             QMessageBox::Ok | QMessageBox::Cancel);
             box.setInformativeText(QStringLiteral("Bitte erneut versuchen."));
             return box.exec() == QMessageBox::Cancel;
         },
         {"QMessageBox", "\"Fehler\"", "\"Die Datei fehlt.\"", "\"Bitte erneut versuchen.\""}},
        {"a box without an escape button, which refuses to close",
         [] {
             QMessageBox box(QMessageBox::Question, QStringLiteral("Auswahl"), QStringLiteral("Welche Ebene?"),
                             QMessageBox::NoButton);
             box.addButton(QStringLiteral("Oben"), QMessageBox::AcceptRole);
             box.addButton(QStringLiteral("Unten"), QMessageBox::AcceptRole);
             box.exec();
             return box.clickedButton() == nullptr && !box.isVisible();
         },
         {"QMessageBox", "\"Auswahl\"", "\"Welche Ebene?\""}},
        {"a box from a queued call",
         [] {
             bool closed = false;
             QMetaObject::invokeMethod(
                 qApp,
                 [&closed] {
                     closed = QMessageBox::question(nullptr, QStringLiteral("Frage"),
                                                      QStringLiteral("Weiter?")) == QMessageBox::No;
                 },
                 Qt::QueuedConnection);
             deliverPostedEvents();
             return closed;
         },
         {"QMessageBox", "\"Frage\"", "\"Weiter?\""}},
        {"Qt's file dialog",
         [&folder] {
             return QFileDialog::getOpenFileName(nullptr, QStringLiteral("Bild öffnen"), folder, QString(), nullptr,
                                                 QFileDialog::DontUseNativeDialog)
                 .isEmpty();
         },
         {"QFileDialog", "\"Bild öffnen\""}},
        {"Qt's text input",
         [] {
             bool ok = true;
             QInputDialog::getText(nullptr, QStringLiteral("Umbenennen"), QStringLiteral("Neuer Name:"),
                                   QLineEdit::Normal, QString(), &ok);
             return !ok;
         },
         {"QInputDialog", "\"Umbenennen\"", "\"Neuer Name:\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool closed = false;
        const std::vector<std::string> failures = failuresDuring([&] { closed = c.run(); });
        expectOneUnansweredModal(failures, c.pieces);
        EXPECT_TRUE(closed);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The windows a case answers or shows itself: no failure, and the case's
// own answer arrives.
TEST(UnansweredDialog, LeavesTheDialogsACaseAnswersAlone)
{
    const struct {
        const char* name;
        std::function<bool()> run; // true when the case's own answer arrived
    } cases[] = {
        {"a box the case answers from a timer, declared",
         [] {
             const korvane::test::ExpectRealModals real;
             QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Weiter?"),
                             QMessageBox::Yes | QMessageBox::No);
             QTimer::singleShot(0, &box, [&box] { box.button(QMessageBox::Yes)->click(); });
             return box.exec() == QMessageBox::Yes;
         }},
        {"a box the case waits for by its class",
         [] {
             bool handed = false;
             whenModal("QMessageBox", [&handed](QWidget& box) {
                 handed = true;
                 static_cast<QMessageBox&>(box).button(QMessageBox::Yes)->click();
             });
             QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Weiter?"),
                             QMessageBox::Yes | QMessageBox::No);
             return box.exec() == QMessageBox::Yes && handed;
         }},
        {"a modal box the case shows while its own loop waits",
         [] {
             QMessageBox box(QMessageBox::Information, QStringLiteral("Hinweis"), QStringLiteral("Bitte warten"),
                             QMessageBox::NoButton);
             box.show();
             QEventLoop wait;
             QTimer::singleShot(0, &wait, &QEventLoop::quit);
             wait.exec();
             return box.isVisible();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool answered = false;
        const std::vector<std::string> failures = failuresDuring([&] { answered = c.run(); });
        EXPECT_EQ(failures, std::vector<std::string>());
        EXPECT_TRUE(answered);
    }
}

// The web export's library shows its boxes through a prompt layer of its
// own, out of the recorders' reach. Saving into a folder that is gone brings
// its warning, which this case does not expect: the case fails with the
// warning's text instead of waiting for it, and the export goes on to its
// file dialog.
TEST(UnansweredDialog, TheWebExportsOwnBoxFailsTheCase)
{
    const vdr::AppSettings saved = vdr::appSettings;
    const QTemporaryDir folder;
    const auto document = korvane::test::renderedSphereDocument(folder.path() + QStringLiteral("/fort"));
    bool fileDialog = false;
    whenModal("MainDlg", [&fileDialog](QWidget& dialog) {
        whenModal("QFileDialog", [&fileDialog](QWidget& files) {
            fileDialog = true;
            static_cast<QDialog&>(files).reject();
        });
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (buttons)
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        static_cast<QDialog&>(dialog).reject();
    });
    const std::vector<std::string> failures = failuresDuring([&] { vdr::saveInteractivePanorama(*document); });
    deliverPostedEvents();
    vdr::appSettings = saved;
    expectOneUnansweredModal(failures, {"QMessageBox", "/fort"});
    EXPECT_TRUE(fileDialog);
}

} // namespace
} // namespace modalguardtest
