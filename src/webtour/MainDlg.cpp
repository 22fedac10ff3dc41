#include "webtour/MainDlg.h"

#include <algorithm>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "webtour/AppletSettings.h"
#include "webtour/Entry.h"
#include "webtour/IniFunctions.h"
#include "webtour/InteractiveSettingsWidget.h"
#include "webtour/Resources.h"
#include "webtour/SvgIcons.h"

namespace webtour {

namespace {

QString tr0(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// The rows of the category list that a flat zoom image has no use for,
// and the row each falls back to when it is the current one.
struct SphereOnlyRow {
    int row;
    int fallback;
    QWidget* Ui_interactivesettingswidget::*page;
};
constexpr SphereOnlyRow kSphereOnlyRows[] = {
    {2, 0, &Ui_interactivesettingswidget::fovPage},
    {10, 9, &Ui_interactivesettingswidget::compassPage},
    {13, 11, &Ui_interactivesettingswidget::vrPage},
};

vdr::ExportParams* params()
{
    return entryState().params;
}

} // namespace

std::wstring withHtmlExtension(const std::wstring& name)
{
    if (name.size() >= 5 && name.compare(name.size() - 5, 5, L".html") == 0)
        return name;
    return name + L".html";
}

MainDlg::MainDlg(QWidget* parent, const std::wstring& initialFileName, AppletSettings* settings)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings(settings)
{
    initResources();
    ui.setupUi(this);
    settingsWidget_ = new InteractiveSettingsWidget(this, this, settings);
    ui.settingsFrameLayout->addWidget(settingsWidget_);
    initSvgIconTable();
    ui.saveFileButton->setIcon(svgIconById(4));

    ui.filenameEdit->setText(QString::fromStdWString(withHtmlExtension(initialFileName)));

    const vdr::ExportParams* p = params();
    const bool flatOnly = p && p->flatImage;
    // Without an image there is no preview to pick the start view in.
    if (!p || !p->image)
        settingsWidget_->ui.previewButton->hide();
    const int exportType = entryState().exportState.exportType;
    settingsWidget_->ui.fovPage->setEnabled(!flatOnly && exportType == 0);

    // The slots are connected already: adding the first item and setting
    // the index put the widget into the chosen type's mode, and the first
    // call stores 0, which is why the type was read above.
    if (!flatOnly)
        ui.typeBox->addItem(tr0(QT_TRANSLATE_NOOP("QObject", "Interaktives 3D-Panorama")));
    ui.typeBox->addItem(tr0(QT_TRANSLATE_NOOP("QObject", "Flaches 2D-Zoom-Bild")));
    ui.typeBox->setCurrentIndex(exportType);

    ui.filenameEdit->installEventFilter(this);
    fileNameFromDialog = false;
    if (p && p->scaleDialog) {
        p->scaleDialog(this, 0);
        // The lists' sizes come from their fonts, which need no scaling.
        settingsWidget_->fitLists();
        settingsWidget_->fitComboBoxes(p->uiScale ? p->uiScale() : 1.0);
    }
}

MainDlg::~MainDlg()
{
    delete settingsWidget_;
}

void MainDlg::applyType()
{
    const vdr::ExportParams* p = params();
    const bool flatOnly = p && p->flatImage;
    int& exportType = entryState().exportState.exportType;
    exportType = !flatOnly && ui.typeBox->currentIndex() == 1 ? 1 : 0;
    const bool flat = flatOnly || exportType == 1;
    Ui_interactivesettingswidget& w = settingsWidget_->ui;
    for (const SphereOnlyRow& r : kSphereOnlyRows) {
        if (flat && w.catList->currentRow() == r.row)
            w.catList->setCurrentRow(r.fallback);
        (w.*r.page)->setEnabled(!flat);
        settingsWidget_->setCategoryAvailable(r.row, !flat);
    }
    settingsWidget_->setFlatImageMode(flat);
    settingsWidget_->updateRateLabels(flat, w.autoReferenceBox->currentIndex() == 1);
}

void MainDlg::on_typeBox_currentIndexChanged(int)
{
    applyType();
}

void MainDlg::on_buttonBox_clicked(QAbstractButton* button)
{
    switch (ui.buttonBox->standardButton(button)) {
    case QDialogButtonBox::Save: save(); break;
    case QDialogButtonBox::Reset: resetSettings(); break;
    default: break;
    }
}

void MainDlg::save()
{
    // A map asked for without a key is left out of the page, whichever page
    // of the settings is open (the settings may come from a preset or an
    // earlier export): the user hears it before anything is written.
    settingsWidget_->warnMissingMapKey();
    const vdr::ExportParams* p = params();
    // A map key is remembered for the next export; a shorter text is no
    // key and leaves the remembered one alone.
    const QString mapKey = settingsWidget_->ui.gmApiKeyBox->currentText();
    if (mapKey.size() >= 10 && p && p->settingsFolder && *p->settingsFolder)
        writeIniString(L"Maps", L"GAPIKey", mapKey.toStdWString(), std::wstring(p->settingsFolder) + L"Korvane.INI");

    // The records hold the dialog's values even when Save stops below.
    settingsWidget_->storeSettings();

    const QString path = ui.filenameEdit->text();
    const QString folder = QString::fromStdWString(folderOf(path.toStdWString()));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        QString shown = QDir::fromNativeSeparators(folder);
        if (shown.size() > 1 && shown.endsWith(QLatin1Char('/')))
            shown.chop(1);
        vdr::PromptRequest request;
        request.parent = settingsWidget_;
        request.icon = QMessageBox::Warning;
        request.title = tr0(QT_TRANSLATE_NOOP("QObject", "Fehler"));
        request.text =
            tr0(QT_TRANSLATE_NOOP("QObject",
                                  "Der Ausgabe-Ordner „%1“ existiert nicht.\nBitte einen anderen Ordner wählen!"))
                .arg(shown);
        vdr::prompt(request);
        on_saveFileButton_clicked();
        return;
    }
    if (!fileNameFromDialog && QFileInfo::exists(path)) {
        const QString text =
            tr0(QT_TRANSLATE_NOOP("QObject", "%1 besteht bereits.\nMöchten Sie sie ersetzen?")).arg(path).left(1023);
        if (vdr::askYesNo(this, QMessageBox::Warning, tr0(QT_TRANSLATE_NOOP("QObject", "Hinweis")), text) !=
            QMessageBox::Yes)
            return;
    }
    fileName = path.toStdWString();
    accept();
}

void MainDlg::resetSettings()
{
    if (vdr::ExportParams* p = params()) {
        p->jpegQuality = 80; // quality 80, the higher-quality settings off
        p->winX = 1024;
        p->winY = 540;
        p->winXPct = 80;
        p->winYPct = 80;
        p->winSizeUnit = 0;
        p->winAdjust = 1;
    }
    const vdr::ExportParams* p = params();
    EntryState& state = entryState();
    settings->reset(state.exportState, p && p->full360 != 0);
    state.view = defaultStartView();
    // The reset made the export type 0; the type box keeps its choice, so
    // the page Save writes is the one the box shows.
    applyType();
    settingsWidget_->applySettings();
}

void MainDlg::on_saveFileButton_clicked()
{
    QFileDialog dialog(this, tr0(QT_TRANSLATE_NOOP("QObject", "Interaktives Panorama/Zoom-Bild speichern...")),
                       ui.filenameEdit->text(),
                       tr0(QT_TRANSLATE_NOOP("QObject", "Webseite mit interaktivem Panorama/Zoom-Bild (*.html)")));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (vdr::runModal(dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.selectedFiles().value(0);
    if (name.isEmpty())
        return;
    ui.filenameEdit->setText(name);
    fileNameFromDialog = true;
}

bool MainDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A click into the read-only name field acts as the browse button.
    if (watched == ui.filenameEdit && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        on_saveFileButton_clicked();
    return false;
}

void MainDlg::showEvent(QShowEvent* event)
{
    // A title bar without a close button or a window menu: the dialog ends
    // through its buttons.
    const Qt::WindowFlags frame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    overrideWindowFlags(frame);
    QWindow* window = windowHandle();
    if (window)
        window->setFlags(frame);
    // As large as the pages ask in this language and at this scale.
    resize(sizeHint());
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (QWidget* parent = parentWidget()) {
        const QRect covered(parent->mapToGlobal(QPoint(0, 0)), parent->size());
        QRect placed = frameGeometry();
        placed.moveCenter(covered.center());
        // A dialog taller or wider than its parent keeps its title bar on
        // the screen.
        if (screen) {
            const QPoint free = screen->availableGeometry().topLeft();
            placed.moveTopLeft(QPoint(std::max(placed.left(), free.x()), std::max(placed.top(), free.y())));
        }
        move(placed.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace webtour
