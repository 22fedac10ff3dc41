#pragma once

// The maker's update server, which also serves the international web pages,
// and its German web site. Their bases ("https://host[:port]") are build
// settings, empty unless a build names them: with an empty base nothing is
// asked and no page is opened. The transport rule keeps the check from
// sending anything in the clear or to an address an answer chose.

#include <QString>
#include <QUrl>

namespace vdr::platform {

struct UpdateServerBases {
    QString updateServer;
    QString germanSite;
};

// The build's bases, or those a test set.
UpdateServerBases updateServerBases();
// Replaces the bases for the rest of the process (tests).
void setUpdateServerBases(const UpdateServerBases& bases);

// A path (from "/", with its query) on a base; an empty QUrl when the base
// is empty or no absolute address.
QUrl addressOnBase(const QString& base, const QString& pathAndQuery);

// True for https to any host, and for http to a loopback address
// (127.0.0.0/8 or ::1, written as such: a name could resolve elsewhere).
bool isPermittedTransport(const QUrl& url);
// True when the address has the base's scheme, host and port (a missing
// port counts as the scheme's default).
bool hasOriginOf(const QUrl& url, const QUrl& base);

} // namespace vdr::platform
