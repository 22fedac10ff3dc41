#include "ui/dialogs/AboutDialog.h"

#include <memory>

#include <QApplication>
#include <QDesktopServices>
#include <QPixmap>

#include "app/UpdateCheck.h"
#include "app/Version.h"
#include "platform/UpdateServer.h"
#include "platform/WindowFrame.h"
#include "ui/ModalRun.h"
#include "ui/dialogs/LicensesDialog.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

namespace {

const char* const kLogo = ":/splash/BMPS/logo.png";
const char* const kLogoDouble = ":/splash/BMPS/logo2x.png";

// The maker's pages are the front pages of the two bases; none while the
// build names no base.
QUrl germanPage() { return platform::addressOnBase(platform::updateServerBases().germanSite, QStringLiteral("/")); }
QUrl internationalPage()
{
    return platform::addressOnBase(platform::updateServerBases().updateServer, QStringLiteral("/"));
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent, platform::fixedDialogFrameWithoutSystemMenu())
{
    ui.setupUi(this);

    QPalette palette = ui.frame->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    ui.frame->setPalette(palette);

    const double s = dpiScaleFactor(this);
    ui.versionLabel->setText(QStringLiteral("Version %1").arg(QString::fromLatin1(versionText())));
    scaleWidgetForDpi(this, false);

    QPixmap logo(QString::fromLatin1(kLogo));
    ui.titleLabel->setText(QStringLiteral("Korvane %1").arg(kProgramVersion.major));
    if (s != 1.0) {
        const int w = logo.width();
        // From 1.25 on the double-resolution drawing stays sharp.
        if (s >= 1.25)
            logo = QPixmap(QString::fromLatin1(kLogoDouble));
        logo = logo.scaledToWidth(int(w * s), Qt::SmoothTransformation);
    }
    ui.imgLabel->setMinimumSize(logo.size());
    ui.imgLabel->setMaximumSize(logo.size());
    ui.imgLabel->resize(logo.size());
    ui.imgLabel->setPixmap(logo);

    const int x = int(ui.imgLabel->x() + ui.imgLabel->width() + 6 * s);
    for (QLabel* label : {ui.versionLabel, ui.linkLabel, ui.label2})
        label->move(x, label->y());
    const int y = int(ui.imgLabel->y() + ui.imgLabel->height() + 10 * s);
    ui.copyright->move(ui.copyright->x(), y);
    ui.comments->move(ui.comments->x(), y + 32);

    // The label shows the German address; without it there is nothing to
    // show or open.
    const QUrl german = germanPage();
    if (german.isEmpty()) {
        ui.linkLabel->hide();
    } else {
        const QString address = german.toString().toHtmlEscaped();
        ui.linkLabel->setText(
            QStringLiteral("<a href=\"%1\"><span style=\"color:#0000ff;\">%1</span></a>").arg(address));
    }
}

void AboutDialog::on_linkLabel_linkActivated(const QString&)
{
    const bool german = interfaceLanguage() == InterfaceLanguage::german;
    const QUrl page = german ? germanPage() : internationalPage();
    if (page.isEmpty())
        return;
    QDesktopServices::openUrl(page);
}

void AboutDialog::on_comments_linkActivated(const QString& link)
{
    if (link != QLatin1String("third-party-licenses"))
        return;
    auto dialog = std::make_unique<LicensesDialog>(this);
    scaleWidgetForDpi(dialog.get(), false);
    runModal(*dialog);
}

} // namespace vdr
