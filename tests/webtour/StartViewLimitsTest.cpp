// The start view of an exported page lies inside the camera's limits: a
// partial panorama opens on its pictures, not at the edge the viewer
// would clamp a view outside them to.

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "WebtourTestFiles.h"
#include "webtour/Entry.h"
#include "webtour/ExportFiles.h"
#include "webtour/ViewerParams.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace startviewlimitstest {

namespace {

using namespace webtour;
using namespace webtour::testing;

constexpr char kPrefix[] = "KorvaneViewerParams = ";

class WebtourStartView : public FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        out_ = folder_ + "out/";
        ASSERT_EQ(::mkdir(out_.c_str(), 0700), 0);
    }
    void TearDown() override
    {
        exportApplet(3, &params_, nullptr);
        exportApplet(5, &params_, nullptr);
        entryState() = EntryState{};
        FolderTest::TearDown();
    }
    // The "view" the parameter file holds for the limits and start view.
    QJsonObject viewFor(double minPan, double maxPan, double minTilt, double maxTilt, double pan, double tilt)
    {
        exportApplet(3, &params_, nullptr);
        exportApplet(5, &params_, nullptr);
        entryState() = EntryState{};
        params_ = vdr::ExportParams{};
        params_.width = 4000;
        params_.height = 2000;
        params_.minPan = minPan;
        params_.maxPan = maxPan;
        params_.minTilt = minTilt;
        params_.maxTilt = maxTilt;
        params_.projectFlag = 1;
        params_.jpegQuality = 80;
        entryState().view = StartView{pan, tilt, 70, 5, 140};
        entryState().settings.ExtensionJSON = true;
        writeViewerParams(wide(out_), wide(out_), L"", L"tour.json", L"tour_controls.json", galleryFileName(true),
                          params_);
        const std::string text = readBytes(out_ + "tour.json");
        EXPECT_EQ(text.rfind(kPrefix, 0), 0u);
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(text.substr(sizeof kPrefix - 1)));
        return document.object()
            .value("korvaneViewer")
            .toObject()
            .value("node")
            .toObject()
            .value("view")
            .toObject();
    }

    std::string out_;
    vdr::ExportParams params_;
};

TEST_F(WebtourStartView, TheStartViewLiesInsideTheCameraLimits)
{
    const struct {
        const char* name;
        double minPan, maxPan, minTilt, maxTilt, pan, tilt;
        double expectedPan, expectedTilt;
    } cases[] = {
        {"inside stays", 0, 160.5, -30, 30, 40, 10, 40, 10},
        {"beyond the end goes to the middle", 0, 160.5, -30, 30, 179.5, 0, 80.25, 0},
        {"a turn away reaches the limits", 200, 300, -30, 30, -100, 0, 260, 0},
        {"a tilt beyond goes level", 0, 160.5, -20, 25, 40, 60, 40, 0},
        {"the whole round keeps any pan", 0, 360, -90, 90, 370, 10, 370, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject view = viewFor(c.minPan, c.maxPan, c.minTilt, c.maxTilt, c.pan, c.tilt);
        EXPECT_DOUBLE_EQ(view.value("pan").toDouble(), c.expectedPan);
        EXPECT_DOUBLE_EQ(view.value("tilt").toDouble(), c.expectedTilt);
        EXPECT_DOUBLE_EQ(view.value("hfov").toDouble(), 70);
    }
}

} // namespace

} // namespace startviewlimitstest
