#include "platform/UpdateServer.h"

#include <mutex>

#include <QStringList>

// The build settings KORVANE_UPDATE_SERVER and KORVANE_GERMAN_SITE
// (src/CMakeLists.txt) arrive as these two definitions.
#ifndef KORVANE_UPDATE_SERVER
#define KORVANE_UPDATE_SERVER ""
#endif
#ifndef KORVANE_GERMAN_SITE
#define KORVANE_GERMAN_SITE ""
#endif

namespace vdr::platform {

namespace {

std::mutex basesMutex;

UpdateServerBases& bases()
{
    static UpdateServerBases configured {QStringLiteral(KORVANE_UPDATE_SERVER), QStringLiteral(KORVANE_GERMAN_SITE)};
    return configured;
}

bool isLoopbackHost(const QString& host)
{
    if (host == QLatin1String("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        if (part.toInt() > 255)
            return false;
    }
    return parts.front().toInt() == 127;
}

int portOf(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

UpdateServerBases updateServerBases()
{
    const std::lock_guard<std::mutex> lock(basesMutex);
    return bases();
}

void setUpdateServerBases(const UpdateServerBases& replacement)
{
    const std::lock_guard<std::mutex> lock(basesMutex);
    bases() = replacement;
}

QUrl addressOnBase(const QString& base, const QString& pathAndQuery)
{
    QString text = base.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    if (text.isEmpty())
        return {};
    const QUrl url(text + pathAndQuery, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return {};
    return url;
}

bool isPermittedTransport(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

bool hasOriginOf(const QUrl& url, const QUrl& base)
{
    if (!url.isValid() || !base.isValid() || url.host().isEmpty())
        return false;
    return url.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(base.host(), Qt::CaseInsensitive) == 0 && portOf(url) == portOf(base);
}

} // namespace vdr::platform
