#include "ui/dialogs/UpdateCheckDialog.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "app/UpdateCheck.h"
#include "platform/UpdateServer.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

namespace {

// The version file and the change list are a few kilobytes; an answer
// growing past this is not one of them.
constexpr qint64 kMaxAnswerBytes = 1 << 20;

void openPage(bool download)
{
    const QUrl page = updatePageAddress(interfaceLanguage(), download);
    if (!page.isEmpty())
        QDesktopServices::openUrl(page);
}

} // namespace

UpdateCheckDialog::UpdateCheckDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    ui.setupUi(this);
    network_ = new QNetworkAccessManager(this);
    scaleWidgetForDpi(this, false);
}

UpdateCheckDialog::~UpdateCheckDialog() = default;

bool UpdateCheckDialog::fetchUrlBlocking(const QUrl& address, int timeoutSeconds)
{
    answer_.clear();
    if (!platform::isPermittedTransport(address))
        return false;

    // The dialog's own child while it waits, named, so that the wait a
    // check asked for can be seen.
    QTimer timer(this);
    timer.setObjectName(QStringLiteral("fetchTimeout"));
    timer.setSingleShot(true);
    QEventLoop loop;
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);

    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    pendingReply_ = reply;
    // The pending reply's own end, not the manager's: a reply given up on
    // earlier must not end this wait.
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxAnswerBytes)
            reply->abort();
    });

    timer.start(timeoutSeconds * 1000);
    if (!reply->isFinished())
        loop.exec();

    bool fetched = false;
    if (timer.isActive()) {
        timer.stop();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->isFinished() && reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299 &&
            reply->bytesAvailable() <= kMaxAnswerBytes) {
            answer_ = QString::fromUtf8(reply->readAll());
            fetched = true;
        }
    }
    pendingReply_ = nullptr;
    reply->deleteLater();
    return fetched && answer_.size() > 16;
}

bool UpdateCheckDialog::fetchUrlBlocking(const QString& address, int timeoutSeconds)
{
    return fetchUrlBlocking(QUrl(address), timeoutSeconds);
}

void UpdateCheckDialog::on_updateInfoLabel_linkActivated(const QString&)
{
    openPage(false);
}

void UpdateCheckDialog::on_downloadLabel_linkActivated(const QString&)
{
    openPage(true);
}

void UpdateCheckDialog::on_continueLabel_linkActivated(const QString&)
{
    close();
}

} // namespace vdr
