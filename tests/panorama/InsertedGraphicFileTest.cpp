// A graphic added from an image file: its clamped place, the camera a new
// graphic looks with, and an unreadable file.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "panorama/InputImage.h"
#include "render/blend/InsertedGraphics.h"
#include "support/InstalledPluginHost.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestEnvironment.h"

namespace korvane::test {
namespace {

TEST(InsertedGraphicFile, AGraphicFromAFileIsPlacedInsideThePanorama)
{
    ensureImageSystem();
    InstalledPluginHost host;
    std::vector<std::wstring> boxes;
    const vdr::UiInterfaceCallbacks saved = vdr::uiCallbacks->ui;
    vdr::uiCallbacks->ui.criticalBox = [&boxes](const wchar_t* text, const wchar_t* title) {
        boxes.emplace_back(std::wstring(title) + L": " + text);
        return 0;
    };
    std::wstring path = testTempFolder() + L"graphic-logo.png";
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 255));
    ASSERT_TRUE(image.save(QString::fromStdWString(path), "PNG"));

    vdr::InsertedGraphics list;
    EXPECT_EQ(list.addFromFile(-0.2, 1.7, 0.15, path), 0);
    ASSERT_EQ(list.items.size(), 1u);
    const vdr::InsertedGraphic& item = *list.items[0];
    EXPECT_EQ(item.position[0], 0.0);
    EXPECT_EQ(item.position[1], 1.0);
    EXPECT_EQ(item.position2[0], 0.0);
    EXPECT_EQ(item.position2[1], 1.0);
    EXPECT_EQ(item.size[0], 0.15);
    EXPECT_EQ(item.size2[0], 0.15);
    EXPECT_EQ(item.size[1], 0.0);
    EXPECT_FALSE(item.projected());
    EXPECT_EQ(item.fileName, path);
    EXPECT_EQ(item.image->geometry.yaw, 160.0);
    EXPECT_EQ(item.image->geometry.pitch, -10.0);
    EXPECT_EQ(item.image->geometry.roll, 0.0);
    EXPECT_EQ(item.image->geometry.fieldOfView, 40.0);
    EXPECT_TRUE(boxes.empty());

    std::wstring missing = testTempFolder() + L"no-such-graphic.png";
    EXPECT_EQ(list.addFromFile(0.5, 0.5, 0.1, missing), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Fehler: Fehler beim Laden als Bild von " + missing + L" !");
    EXPECT_EQ(list.items.size(), 1u);
    vdr::uiCallbacks->ui = saved;
}

} // namespace
} // namespace korvane::test
