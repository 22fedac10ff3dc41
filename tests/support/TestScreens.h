#pragma once

// Pictures the tests write for a person to look at, into
// test-results/screens of the build folder (the folder's
// KORVANE_TEST_RESULTS).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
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
    QImageWriter writer(&file, format);
    // A picture for a person to look at, written by the hundred in a run:
    // zlib's fastest level packs a window's flat areas nearly as tight as
    // its default at a fraction of the time. The writer takes the level as
    // a percentage of zlib's nine (15 is level 1; 0 would store it raw).
    if (format == "PNG")
        writer.setCompression(15);
    EXPECT_TRUE(writer.write(image)) << name << ": " << writer.errorString().toStdString();
    EXPECT_TRUE(file.commit()) << name;
}

} // namespace korvane::test
