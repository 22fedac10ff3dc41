#pragma once

// The dialog of the update check: the announced version, the change list
// and the links to the maker's update-information and download pages. It
// also makes the check's requests (a blocking GET in a local event loop),
// since the network manager is its own; it lives only for one check.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "ui_UpdateCheckDialog.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace vdr {

class UpdateCheckDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpdateCheckDialog(QWidget* parent);
    ~UpdateCheckDialog() override;

    // GETs the address and waits for it at most timeoutSeconds; true when
    // the answer (kept in answer()) has more than 16 characters. Only https,
    // or http to a loopback address, is asked; a redirect, a network error
    // or a status outside 200-299 is a failed fetch, and so is an answer
    // past a size no version file or change list reaches.
    bool fetchUrlBlocking(const QUrl& address, int timeoutSeconds);
    bool fetchUrlBlocking(const QString& address, int timeoutSeconds);
    const QString& answer() const { return answer_; }

    Ui::UpdateCheckDlg ui;

public slots:
    // The slots decide the page: the links' own targets are never followed.
    void on_updateInfoLabel_linkActivated(const QString& link);
    void on_downloadLabel_linkActivated(const QString& link);
    void on_continueLabel_linkActivated(const QString& link);

private:
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> pendingReply_;
    QString answer_;
};

} // namespace vdr
