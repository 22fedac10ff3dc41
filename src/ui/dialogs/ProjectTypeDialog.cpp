#include "ui/dialogs/ProjectTypeDialog.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include "app/AppSettings.h"
#include "app/Version.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"
#include "ui/Prompt.h"
#include "ui/widgets/ButtonTextWrap.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

ProjectTypeDialog::ProjectTypeDialog(QWidget* parent) : QDialog(parent)
{
    form.setupUi(this);
    QFont descFont = form.Desc->font();
    descFont.setPointSize(8);
    form.Desc->setFont(descFont);
    QPushButton* const large[] = {form.panoramaButton, form.importPanoImageButton, form.projectButton};
    for (QPushButton* button : large) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    const double factor = dpiScaleFactor(this);
    setButtonIconFile(form.panoramaButton, QStringLiteral(":/projectWizard/inkscape/multirow_small.png"), factor,
                      QSize(48, 48));
    setButtonIconFile(form.importPanoImageButton, QStringLiteral(":/projectWizard/inkscape/import_pano_small.png"),
                      factor, QSize(48, 48));
    setButtonIconFile(form.projectButton, QStringLiteral(":/projectWizard/inkscape/importproject_small.png"), factor,
                      QSize(48, 48));
    setButtonIconFile(form.singleRowButton, QStringLiteral(":/projectWizard/inkscape/singlerow_mini.png"), factor,
                      QSize(24, 24));
    setButtonIconFile(form.documentButton, QStringLiteral(":/projectWizard/inkscape/dokument_mini.png"), factor,
                      QSize(24, 24));

    QPushButton* const all[] = {form.panoramaButton, form.importPanoImageButton, form.projectButton,
                                form.singleRowButton, form.documentButton};
    for (QPushButton* button : all)
        button->setStyleSheet(QStringLiteral("text-align:left;"));

    const QFont base = form.panoramaButton->font();
    QFont small = base;
    small.setBold(false);
    small.setPointSizeF(base.pointSizeF() * 1.03);
    form.singleRowButton->setFont(small);
    form.documentButton->setFont(small);
    form.otherLabel->setFont(small);
    QFont big = base;
    big.setBold(true);
    big.setPointSizeF(base.pointSizeF() * 1.1);
    for (QPushButton* button : large)
        button->setFont(big);

    form.hintLabel->hide();
    form.linkLabel->hide();
    form.selectionBox->adjustSize();
    form.containerWidget->adjustSize();
    adjustSize();

    const char* const keys[] = {"1", "2", "3", "4", "5"};
    QPushButton* const keyed[] = {form.panoramaButton, form.importPanoImageButton, form.projectButton,
                                  form.singleRowButton, form.documentButton};
    for (int i = 0; i < 5; ++i)
        keyed[i]->setShortcut(QKeySequence(QString::fromLatin1(keys[i])));

    setWindowTitle(QStringLiteral("Korvane ") + QLatin1String(versionText()));
    scaleWidgetForDpi(this, false);
    // The size follows the contents and nothing else. Told so, the window
    // manager offers no resizing, so its frame draws no resize handle along
    // the bottom edge.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    applyDropShadow(form.headLabel2);
    applyDropShadow(form.Desc);
    for (QPushButton* button : all)
        button->installEventFilter(this);
}

void ProjectTypeDialog::fitButtonTexts()
{
    layout()->activate();
    // With a larger font than the form was drawn for a button's text may be
    // wider than the fixed width leaves: it takes a second line, and the
    // dialog grows in height instead.
    bool wrapped = false;
    for (QPushButton* button : {form.panoramaButton, form.importPanoImageButton, form.projectButton,
                                form.singleRowButton, form.documentButton}) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // Beside the icon, and a character's width short of the edge, where
        // the left-aligned text's own margin lies.
        const int iconRoom = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const QString before = button->text();
        wrapButtonText(button, room.width() - iconRoom - QFontMetrics(button->font()).averageCharWidth());
        if (button->text() != before) {
            wrapped = true;
            if (button->minimumHeight() < button->sizeHint().height() && button->maximumHeight() >= QWIDGETSIZE_MAX)
                button->setMinimumHeight(button->sizeHint().height());
        }
    }
    if (wrapped) {
        form.selectionBox->adjustSize();
        form.containerWidget->adjustSize();
        adjustSize();
    }
}

void ProjectTypeDialog::showEvent(QShowEvent* event)
{
    // Once shown and polished, as the user sees it.
    QTimer::singleShot(0, this, &ProjectTypeDialog::fitButtonTexts);
    // A fresh delay at every show: the buttons stay disabled until it fires.
    delete timer;
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ProjectTypeDialog::onTimer);
    timer->start(kEnableDelayMs);
    activateWindow();
    QDialog::showEvent(event);
}

void ProjectTypeDialog::onTimer()
{
    if (done)
        return;
    if (timer) {
        timer->stop();
        timer->deleteLater();
        timer = nullptr;
    }
    ready = true;
    for (QPushButton* button : {form.panoramaButton, form.documentButton, form.singleRowButton, form.projectButton,
                                form.importPanoImageButton})
        button->setEnabled(true);
}

void ProjectTypeDialog::choose(int eventType)
{
    if (!ready)
        return;
    if (QObject* target = parent())
        QCoreApplication::postEvent(target, new QEvent(QEvent::Type(eventType)));
    done = true;
    close();
}

void ProjectTypeDialog::on_panoramaButton_clicked()
{
    choose(kPanoramaModeEvent);
}

void ProjectTypeDialog::on_documentButton_clicked()
{
    choose(kDocumentModeEvent);
}

void ProjectTypeDialog::on_importPanoImageButton_clicked()
{
    choose(kImportPanoImageEvent);
}

void ProjectTypeDialog::on_projectButton_clicked()
{
    choose(kOpenProjectDialogEvent);
}

void ProjectTypeDialog::on_singleRowButton_clicked()
{
    if (!ready)
        return;
    if (appSettings.stitch.classicSingleRowMessage) {
        PromptRequest request;
        request.parent = this;
        request.icon = QMessageBox::Information;
        request.title = QCoreApplication::translate("QObject", "Hinweis");
        request.text = QCoreApplication::translate(
            "QObject", "Der klassische Modus ist zur Bearbeitung alter Projekte weiter verfügbar.\nFür alle neuen "
                       "Panoramen ist in der Regel der herkömmliche Panorama-Modus besser geeignet.\n\nFortfahren?");
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.checkBoxText = QCoreApplication::translate("QObject", "Nicht mehr anzeigen.");
        const PromptAnswer answer = prompt(request);
        // The tick counts whatever the answer.
        if (answer.hintTicked)
            appSettings.stitch.classicSingleRowMessage = false;
        if (answer.button != QMessageBox::Yes)
            return;
    }
    choose(kSingleRowModeEvent);
}

bool ProjectTypeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (done)
        return QDialog::eventFilter(watched, event);
    const char* description = nullptr;
    if (watched == form.singleRowButton)
        description = QT_TRANSLATE_NOOP(
            "QObject", "Klassischer Modus aus Korvane 1.\nErstellt einreihige Panoramen nach altem Verfahren.");
    else if (watched == form.documentButton)
        description = QT_TRANSLATE_NOOP(
            "QObject", "Eine Reihe von Teilbildern eines Dokuments zusammenfügen. Hilfreich um etwa gescannte "
                       "Kartenteile zusammenzufügen.");
    else if (watched == form.panoramaButton)
        description = QT_TRANSLATE_NOOP(
            "QObject", "Bilder zu einem Panorama zusammenfügen. Bilder können in beliebiger Anordnung und "
                       "Reihenfolge vorliegen. Ermöglicht komplette Kugel-Panoramen.");
    else if (watched == form.importPanoImageButton)
        description = QT_TRANSLATE_NOOP(
            "QObject", "Ein bestehendes Panoramabild importieren - zur weiteren Bearbeitung oder zur Ausgabe etwa "
                       "als interaktives Panorama.");
    else if (watched == form.projectButton)
        description = QT_TRANSLATE_NOOP("QObject", "Ein bestehendes Korvane-Projekt zur weiteren Bearbeitung öffnen.");
    if (description && event->type() == QEvent::Enter) {
        form.Desc->setText(QCoreApplication::translate("QObject", description));
        return false;
    }
    if (description && event->type() == QEvent::Leave) {
        form.Desc->clear();
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vdr
