// The Help menu's commands of the main window (the manual, the viewer
// documentation, the about box, the update check), the start-up check of
// the manual's entries, and the printer query of the File menu and the
// workflow panel. The documents are PDF files beside the program, opened
// with the desktop's PDF program.

#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/ProgramFolders.h"
#include "app/UpdateCheck.h"
#include "app/Version.h"
#include "platform/DefaultApplication.h"
#include "platform/FileMimeType.h"
#include "platform/UpdateServer.h"
#include "ui/KorvaneQT.h"
#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/UpdateCheckDialog.h"
#include "ui/platform/FileManager.h"

namespace vdr {

namespace {

QString programFolderText()
{
    return QString::fromStdWString(programFolderPath());
}

QString trMessage(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// Opens one of the documents beside the program with the desktop's PDF
// program; a missing or unopenable file is named in a message rather than
// failing unseen.
void openDocument(QWidget* parent, const QString& path, const char* missingText)
{
    const std::wstring file = path.toStdWString();
    if (!QFileInfo(path).isFile()) {
        criticalBox(parent, trMessage(QT_TRANSLATE_NOOP("QObject", "Fehler")),
                    trMessage(missingText).arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!platform::openWithDesktop(file))
        criticalBox(parent, trMessage(QT_TRANSLATE_NOOP("QObject", "Fehler")),
                    trMessage(QT_TRANSLATE_NOOP("QObject", "Die Datei %1 konnte nicht geöffnet werden."))
                        .arg(QDir::toNativeSeparators(path)));
}

} // namespace

void KorvaneQT::on_actionOpenManual_triggered()
{
    const QString name = QCoreApplication::translate("KorvaneQT", "Korvane Handbuch.pdf");
    openDocument(this, programFolderText() + name,
                 QT_TRANSLATE_NOOP("QObject", "Das Handbuch wurde nicht gefunden:\n%1"));
}

void KorvaneQT::on_actionOpenViewerDocu_triggered()
{
    const QString folder = QCoreApplication::translate("KorvaneQT", "KorvaneViewer");
    const QString name = QCoreApplication::translate("KorvaneQT", "Dokumentation.pdf");
    openDocument(this, programFolderText() + folder + QLatin1Char('/') + name,
                 QT_TRANSLATE_NOOP("QObject", "Die Dokumentation des Korvane Viewers wurde nicht gefunden:\n%1"));
}

void KorvaneQT::on_actionAbout_triggered()
{
    auto dialog = std::make_unique<AboutDialog>(this);
    runModal(*dialog);
}

void KorvaneQT::on_actionCheckForUpdates_triggered()
{
    checkForUpdates(true, 5, 0, true);
}

void KorvaneQT::updateManualAction()
{
    // Only a type no program is registered for disables the entries: a
    // missing manual leaves them, and opening it then simply fails.
    const std::wstring manual =
        programFolderPath() + trMessage(QT_TRANSLATE_NOOP("QObject", "Korvane Handbuch.pdf")).toStdWString();
    if (platform::defaultApplicationFor(manual, platform::fileMimeType).status !=
        platform::DefaultApplicationStatus::noAssociation)
        return;
    ui->actionOpenManual->setEnabled(false);
    ui->actionOpenManual->setText(trMessage(QT_TRANSLATE_NOOP("QObject", "Handbuch öffnen (PDF-Reader nötig)")));
    ui->actionOpenViewerDocu->setEnabled(false);
}

void KorvaneQT::checkForUpdates(bool reportUpToDate, int timeoutSeconds, int intervalDays, bool reportErrors)
{
    if (updateCheckProbe && updateCheckProbe(reportUpToDate, timeoutSeconds, intervalDays, reportErrors))
        return;

    // The interval first; then today's record, also when the request that
    // follows fails, so that a failing server is asked no sooner.
    const int today = dayNumber(QDate::currentDate());
    int elapsed = 0;
    if (intervalDays >= 1) {
        int last = 0;
        try {
            last = lastCheckDay();
        } catch (...) {
        }
        elapsed = today - last;
        if (elapsed < intervalDays)
            return;
    }
    try {
        storeLastCheckDay(today);
    } catch (...) {
    }

    const QString installed =
        QString::asprintf("%d.%d.%d", kProgramVersion.major, kProgramVersion.minor, kProgramVersion.patch);

    setEnabled(false);
    auto dialog = std::make_unique<UpdateCheckDialog>(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const InterfaceLanguage language = interfaceLanguage();
    const QString base = platform::updateServerBases().updateServer;
    const QUrl versionAddress = platform::addressOnBase(base, versionRequestPath(language, installed, elapsed));

    const auto finish = [&] {
        dialog.reset();
        setEnabled(true);
    };
    const auto fail = [&](const char* text) {
        if (reportErrors)
            criticalBox(this, trMessage(QT_TRANSLATE_NOOP("QObject", "Fehler")), trMessage(text));
        QApplication::restoreOverrideCursor();
        finish();
    };

    if (!dialog->fetchUrlBlocking(versionAddress, timeoutSeconds)) {
        fail(QT_TRANSLATE_NOOP("QObject",
                               "Prüfung auf eine neue Version fehlgeschlagen! Webseite konnte nicht erreicht werden."));
        return;
    }
    bool newVersion = false;
    bool update = false;
    QString announced;
    QString changesAddress;
    if (!parseVersionAnswer(dialog->answer(), newVersion, update, announced, changesAddress)) {
        fail(QT_TRANSLATE_NOOP("QObject", "Prüfung auf eine neue Version fehlgeschlagen!"));
        return;
    }

    QString changeText;
    if (newVersion || update) {
        // The change list is read only from the update server itself: an
        // answer naming another host, another scheme or a local file is a
        // failed check, and nothing is fetched.
        const QUrl changes(changesAddress);
        if (changesAddress.isEmpty() || !platform::hasOriginOf(changes, platform::addressOnBase(base, {})) ||
            !dialog->fetchUrlBlocking(changes, timeoutSeconds) || !parseChangesAnswer(dialog->answer(), changeText)) {
            fail(QT_TRANSLATE_NOOP("QObject", "Prüfung auf eine neue Version fehlgeschlagen!"));
            return;
        }
    }
    QApplication::restoreOverrideCursor();

    if (newVersion || update) {
        dialog->ui.VersionLabel->setText(
            (newVersion
                 ? trMessage(QT_TRANSLATE_NOOP("QObject", "Eine neue Version Korvane %1 ist verfügbar"))
                 : trMessage(QT_TRANSLATE_NOOP("QObject", "Ein kostenfreies Update auf Korvane %1 ist verfügbar")))
                .arg(announced));
        if (update)
            dialog->ui.updateInfoLabel->hide();
        dialog->setWindowTitle(trMessage(QT_TRANSLATE_NOOP("QObject", "Neue Version %1 verfügbar (installiert ist %2)"))
                                   .arg(announced, installed));
        dialog->ui.updateText->setHtml(changeTextDocument(changeText));
        runModal(*dialog);
    } else if (reportUpToDate) {
        informationBox(this, trMessage(QT_TRANSLATE_NOOP("QObject", "Hinweis")),
                       trMessage(QT_TRANSLATE_NOOP("QObject", "Ihre Version von Korvane ist auf dem neuesten Stand!")));
    }
    finish();
}

} // namespace vdr
