#pragma once

// Pictures the tests write for a person to look at, into
// test-results/screens of the build folder (the folder's
// KORVANE_TEST_RESULTS).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QString>

namespace korvane::test {

// Written whole under a temporary name and renamed, so that two runs that
// CTest starts together never leave half a picture. The format follows
// the name's suffix.
inline void saveTestScreen(const QImage& image, const char* name)
{
    const QString folder = QStringLiteral(KORVANE_TEST_RESULTS "/screens");
    ASSERT_TRUE(QDir().mkpath(folder));
    QSaveFile file(folder + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    const QByteArray format = QFileInfo(QString::fromUtf8(name)).suffix().toUpper().toLatin1();
    EXPECT_TRUE(image.save(&file, format.constData())) << name;
    EXPECT_TRUE(file.commit()) << name;
}

} // namespace korvane::test
