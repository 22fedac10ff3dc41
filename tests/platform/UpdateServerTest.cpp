// What the update check may ask: the transport rule and the rule that the
// change list comes from the update server itself, as pure functions over
// addresses (no request is made).

#include <gtest/gtest.h>

#include "platform/UpdateServer.h"

namespace {

using vdr::platform::addressOnBase;
using vdr::platform::hasOriginOf;
using vdr::platform::isPermittedTransport;

TEST(UpdateServer, OnlyHttpsOrLoopbackHttpIsAsked)
{
    const struct {
        const char* url;
        bool permitted;
    } cases[] = {
        {"https://updates.example.com/korva_update.xml?version=4.2.6", true},
        {"HTTPS://updates.example.com/", true},
        {"http://127.0.0.1:8080/korva_update.xml", true},
        {"http://127.255.3.4/", true},
        {"http://[::1]:8080/", true},
        {"http://updates.example.com/korva_update.xml", false},
        {"http://localhost/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://127.0.0.256/", false},
        // The short form is the address 127.0.0.1.
        {"http://127.0.1/", true},
        {"file:///etc/hostname", false},
        {"ftp://127.0.0.1/changes.xml", false},
        {"data:text/plain,korvaneVersion", false},
        {"/changes.xml", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPermittedTransport(QUrl(QString::fromLatin1(c.url))), c.permitted) << c.url;
}

TEST(UpdateServer, TheChangeListMustComeFromTheBasesSchemeHostAndPort)
{
    const QUrl loopback(QStringLiteral("http://127.0.0.1:5000"));
    const QUrl secure(QStringLiteral("https://updates.example.com"));
    const struct {
        const QUrl* base;
        const char* url;
        bool same;
    } cases[] = {
        {&loopback, "http://127.0.0.1:5000/changes/4.3.0.xml", true},
        {&loopback, "http://127.0.0.1:5001/changes.xml", false},
        {&loopback, "https://127.0.0.1:5000/changes.xml", false},
        {&loopback, "http://127.0.0.2:5000/changes.xml", false},
        {&loopback, "file:///etc/hostname", false},
        {&loopback, "/changes.xml", false},
        {&loopback, "", false},
        {&secure, "https://UPDATES.example.com:443/changes.xml", true},
        {&secure, "https://updates.example.com.evil.example/changes.xml", false},
        {&secure, "http://updates.example.com/changes.xml", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasOriginOf(QUrl(QString::fromLatin1(c.url)), *c.base), c.same) << c.url;
}

TEST(UpdateServer, AnAddressOnAnEmptyBaseIsNone)
{
    EXPECT_TRUE(addressOnBase(QString(), QStringLiteral("/korva_update.xml")).isEmpty());
    EXPECT_TRUE(addressOnBase(QStringLiteral("not an address"), QStringLiteral("/x")).isEmpty());
    EXPECT_EQ(addressOnBase(QStringLiteral("https://updates.example.com/"), QStringLiteral("/korva_update.xml?version=4.2.6"))
                  .toString(),
              QStringLiteral("https://updates.example.com/korva_update.xml?version=4.2.6"));
    // The shipped build names no server.
    EXPECT_TRUE(vdr::platform::updateServerBases().updateServer.isEmpty());
    EXPECT_TRUE(vdr::platform::updateServerBases().germanSite.isEmpty());
}

} // namespace
