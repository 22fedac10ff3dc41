// The graphics panel inside the tool window: the controls without and with
// a current graphic, units and values by the graphic's kind, the size rule,
// the target projection of multi-row panoramas, the pole buttons, delete,
// the last-used files, and where a new graphic lands in the flat and the
// 3D view.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QLayout>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "render/blend/InsertedGraphics.h"
#include "support/JpegTestFile.h"
#include "support/TestScreens.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/tools/ToneToolFixture.h"
#include "view/Renderer3D.h"
#include "view/ViewState.h"

namespace {

using korvane::test::guiRecorder;
using korvane::test::ToneTools;
using vdr::InsertedGraphic;
using vdr::MDIChildWin;
using vdr::ToolboxGraphics;

constexpr double kPi = 3.14159265358979323846;

// The file the next graphic chooser returns, empty to cancel.
std::wstring chooserAnswer;
int32_t answeringChooser(std::wstring& path)
{
    path = chooserAnswer;
    return chooserAnswer.empty() ? 0 : 1;
}

class Graphics : public ToneTools {
protected:
    void SetUp() override
    {
        ToneTools::SetUp();
        savedLastUsed_ = vdr::graphicsLastUsed;
        savedChooser_ = vdr::uiCallbacks->ui.chooseGraphicFile;
        vdr::uiCallbacks->ui.chooseGraphicFile = &answeringChooser;
        chooserAnswer.clear();
    }
    void TearDown() override
    {
        vdr::uiCallbacks->ui.chooseGraphicFile = savedChooser_;
        vdr::graphicsLastUsed = savedLastUsed_;
        ToneTools::TearDown();
    }

    ToolboxGraphics& panel() { return *tool->graphicsPanel; }

    // A document of the kind at stage 10 with the graphics tool open.
    MDIChildWin& openGraphics(int32_t kind, int n = 3, int w = 16, int h = 16)
    {
        auto* window = &open(kind, 0);
        korvane::test::addTestImages(*window->panorama(), n, w, h);
        window->setCurrentItem(-1);
        openTool(*window, vdr::ToolMode::Graphics);
        EXPECT_EQ(tool->currentPanel, tool->graphicsPanel);
        return *window;
    }

    // A graphic of w x h appended to the document's list.
    static InsertedGraphic& addGraphic(MDIChildWin& window, int w, int h, bool projected)
    {
        auto item = std::make_unique<InsertedGraphic>();
        item->image = new vdr::InputImage(korvane::test::greyImage(w, h, 200));
        item->image->addReference();
        item->flag = projected ? 1 : 0;
        item->position[0] = 0.25;
        item->position[1] = 0.5;
        item->size[0] = 0.1;
        auto& items = window.panorama()->graphics->items;
        items.push_back(std::move(item));
        return *items.back();
    }

    // The panorama's yaw and tilt range (a packed record: set member by member).
    static void setExtent(MDIChildWin& window, double yawFrom, double yawTo, double tiltFrom, double tiltTo)
    {
        vdr::tFOVSection& range = window.panorama()->angleRange;
        range.extent[0] = yawFrom;
        range.extent[1] = yawTo;
        range.extent[2] = tiltFrom;
        range.extent[3] = tiltTo;
    }

    void select(MDIChildWin& window, int index)
    {
        window.setCurrentItem(index);
        tool->updateNavigation();
    }

    // A JPEG of w x h in the test's folder.
    std::wstring jpeg(const char* name, int w = 40, int h = 20)
    {
        korvane::test::JpegContent content;
        content.width = w;
        content.height = h;
        content.pixels.assign(size_t(w) * h * 3, 180);
        const std::wstring path = folder_.path().toStdWString() + L"/" + QString::fromUtf8(name).toStdWString();
        EXPECT_TRUE(korvane::test::writeBytes(path, korvane::test::encodeJpeg(content)));
        return path;
    }

    static std::vector<InsertedGraphic*> graphics(MDIChildWin& window)
    {
        std::vector<InsertedGraphic*> out;
        for (auto& item : window.panorama()->graphics->items)
            out.push_back(item.get());
        return out;
    }

private:
    QTemporaryDir folder_;
    std::array<std::wstring, 4> savedLastUsed_;
    vdr::ChooseFileFn savedChooser_ = nullptr;
};

TEST_F(Graphics, WithoutACurrentGraphicTheControlsAreDisabled)
{
    MDIChildWin& window = openGraphics(vdr::kPanoramaSingleRow);
    addGraphic(window, 20, 10, false);
    select(window, -1);
    ToolboxGraphics& p = panel();
    EXPECT_TRUE(p.grapicsNameLabel->isHidden());
    EXPECT_FALSE(p.delLayerButton->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{p.mrYawEdit, p.mrPitchEdit, p.mrRollEdit, p.mrSizeEdit,
                                                      p.mrYawLabel, p.mrPitchLabel, p.mrRollLabel, p.mrSizeLabel,
                                                      p.typeBox, p.projectionLabel, p.zenithButton, p.nadirButton})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(p.typeBox->currentIndex(), 0);
    EXPECT_EQ(p.mrYawEdit->value(), 0.0);
    EXPECT_TRUE(p.addLayerButton->isEnabled());
    EXPECT_TRUE(p.graphicsPrBox->isHidden()) << "single-row panoramas have no target projection";

    select(window, 0);
    EXPECT_FALSE(p.grapicsNameLabel->isHidden());
    EXPECT_EQ(p.grapicsNameLabel->text(), "Grafik 1:");
    EXPECT_TRUE(p.delLayerButton->isEnabled());
    EXPECT_TRUE(p.typeBox->isEnabled());
}

TEST_F(Graphics, UnitsLabelsAndRangesFollowTheKindOfTheGraphic)
{
    MDIChildWin& window = openGraphics(vdr::kPanoramaSingleRow);
    InsertedGraphic& flat = addGraphic(window, 20, 10, false);
    InsertedGraphic& projected = addGraphic(window, 20, 10, true);
    projected.image->geometry.yaw = 100.0;
    projected.image->geometry.pitch = -10.0;
    projected.image->geometry.roll = 5.0;
    projected.image->geometry.fieldOfView = 30.0;
    ToolboxGraphics& p = panel();

    select(window, 0);
    EXPECT_EQ(p.mrYawEdit->text(), "25.00 %");
    EXPECT_EQ(p.mrYawLabel->text(), "X:");
    EXPECT_EQ(p.mrPitchLabel->text(), "Y:");
    EXPECT_EQ(p.mrYawEdit->maximum(), 100.0);
    EXPECT_EQ(p.mrPitchEdit->minimum(), 0.0);
    EXPECT_EQ(p.typeBox->currentIndex(), 0);
    // Typed into the box as the user does.
    p.mrYawEdit->setFocus();
    p.mrYawEdit->selectAll();
    QTest::keyClicks(p.mrYawEdit, "40");
    QTest::keyClick(p.mrYawEdit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(flat.position[0], 0.4);
    p.mrRollEdit->setValue(90.0);
    EXPECT_NEAR(flat.size[1], kPi / 2, 1e-12);

    select(window, 1);
    EXPECT_EQ(p.grapicsNameLabel->text(), "Grafik 2:");
    EXPECT_EQ(p.mrYawEdit->suffix(), "°");
    EXPECT_EQ(p.mrSizeEdit->suffix(), "°");
    EXPECT_EQ(p.mrYawLabel->text(), "Pan:");
    EXPECT_EQ(p.mrPitchLabel->text(), "Tilt:");
    EXPECT_EQ(p.mrYawEdit->maximum(), 360.0);
    EXPECT_EQ(p.mrPitchEdit->minimum(), -90.0);
    EXPECT_EQ(p.mrSizeEdit->maximum(), 165.0);
    EXPECT_EQ(p.mrYawEdit->value(), 100.0);
    EXPECT_EQ(p.mrPitchEdit->value(), -10.0);
    EXPECT_EQ(p.mrRollEdit->value(), 5.0);
    EXPECT_EQ(p.mrSizeEdit->value(), 30.0);
    EXPECT_EQ(p.typeBox->currentIndex(), 1);
    p.mrPitchEdit->setValue(20.0);
    EXPECT_EQ(projected.image->geometry.pitch, 20.0);
    for (int index : {0, 1}) {
        select(window, index);
        EXPECT_EQ(p.mrRollEdit->minimum(), 0.0);
        EXPECT_EQ(p.mrRollEdit->maximum(), 360.0);
    }
    select(window, 0);
    EXPECT_EQ(p.mrYawEdit->suffix(), " %");
    EXPECT_EQ(p.mrYawEdit->value(), 40.0);

    // The kind box converts the current graphic over the panorama's extent;
    // without one there is nothing to convert over.
    p.typeBox->setCurrentIndex(1);
    EXPECT_FALSE(flat.projected());
    select(window, 0);
    setExtent(window, 0.0, 360.0, -90.0, 90.0);
    p.typeBox->setCurrentIndex(1);
    EXPECT_TRUE(flat.projected());
    EXPECT_EQ(p.mrYawEdit->suffix(), "°");
}

TEST_F(Graphics, TheSizeBoxKeepsGraphicsWithinWhatTheProjectionShows)
{
    const struct {
        int32_t kind;
        int w, h;
        bool projected;
        double typed;
        double shown;
        double stored; // field of view (degrees) or size (fraction)
    } cases[] = {
        {vdr::kPanoramaSingleRow, 500, 1000, true, 160.0, 150.50, 150.4971},
        {vdr::kPanoramaSingleRow, 500, 1000, true, 120.0, 120.0, 120.0},
        {vdr::kPanoramaSingleRow, 1000, 500, true, 0.0, 0.20, 0.2},
        {vdr::kPanoramaMultiRow, 1000, 500, false, 80.0, 50.0, 0.5},
        {vdr::kPanoramaMultiRow, 500, 1000, false, 80.0, 25.0, 0.25},
        {vdr::kPanoramaSingleRow, 1000, 500, false, 150.0, 100.0, 1.0},
        {vdr::kPanoramaSingleRow, 1000, 500, false, 30.0, 30.0, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " given " + std::to_string(c.typed));
        MDIChildWin& window = openGraphics(c.kind);
        InsertedGraphic& g = addGraphic(window, c.w, c.h, c.projected);
        select(window, 0);
        panel().mrSizeEdit->setValue(c.typed);
        EXPECT_NEAR(panel().mrSizeEdit->value(), c.shown, 0.005);
        if (c.projected)
            EXPECT_NEAR(g.image->geometry.fieldOfView, c.stored, 1e-3);
        else
            EXPECT_NEAR(g.size[0], c.stored, 1e-9);
    }
}

TEST_F(Graphics, TheTargetProjectionOfAMultiRowPanoramaConvertsTheFlatGraphics)
{
    MDIChildWin& window = openGraphics(vdr::kPanoramaMultiRow);
    auto* multi = static_cast<vdr::PanoramaMultiRow*>(window.panorama());
    window.document()->state.viewTab = 2;
    multi->spherical = true;
    window.panorama()->graphics->sphericalLayout = true;
    InsertedGraphic& g = addGraphic(window, 20, 10, false);
    g.position[1] = 0.3;
    select(window, 0);
    ToolboxGraphics& p = panel();
    EXPECT_FALSE(p.graphicsPrBox->isHidden());
    EXPECT_EQ(p.graphicsProjBox->currentIndex(), 0);
    // The box holds the whole combo box, whatever the font and style.
    p.graphicsPrBox->ensurePolished();
    if (QLayout* inner = p.graphicsPrBox->layout())
        inner->activate();
    EXPECT_GE(p.graphicsPrBox->height(), p.graphicsPrBox->sizeHint().height());
    EXPECT_GE(p.graphicsPrBox->contentsRect().bottom(), p.graphicsProjBox->geometry().bottom())
        << "the box is " << p.graphicsPrBox->height() << " high, its combo box ends at "
        << p.graphicsProjBox->geometry().bottom();
    int32_t w = 0, h = 0;
    multi->canvasSize(w, h);
    const int32_t sphericalHeight = h;

    p.graphicsProjBoxIndexChanged(0);
    EXPECT_TRUE(multi->spherical) << "Sphärisch while spherical does nothing";
    EXPECT_DOUBLE_EQ(g.position[1], 0.3);

    p.graphicsProjBox->setCurrentIndex(1);
    EXPECT_FALSE(multi->spherical);
    EXPECT_FALSE(window.panorama()->graphics->sphericalLayout);
    EXPECT_NE(g.position[1], 0.3);
    EXPECT_NE(window.panorama()->lastCanvasSize[1], sphericalHeight);

    p.graphicsProjBox->setCurrentIndex(0);
    EXPECT_TRUE(multi->spherical);
    EXPECT_NEAR(g.position[1], 0.3, 1e-9);
    EXPECT_EQ(window.panorama()->lastCanvasSize[1], sphericalHeight);
}

TEST_F(Graphics, ThePoleButtonsShowWhereAGraphicCanSitAtAPole)
{
    const struct {
        int32_t kind;
        bool fullCircle;
        double tiltFrom, tiltTo;
        bool shown;
    } cases[] = {
        {vdr::kPanoramaSingleRow, true, -90.0, 90.0, true},  {vdr::kPanoramaSingleRow, false, -90.0, 90.0, false},
        {vdr::kPanoramaSingleRow, true, -60.0, 60.0, false}, {vdr::kPanoramaPlanar, true, -90.0, 90.0, false},
        {vdr::kPanoramaMultiRow, false, 0.0, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.tiltTo - c.tiltFrom));
        MDIChildWin& window = openGraphics(c.kind);
        window.document()->options.layout.fullCircle = c.fullCircle ? 1 : 0;
        setExtent(window, 0.0, 360.0, c.tiltFrom, c.tiltTo);
        addGraphic(window, 20, 10, false);
        select(window, 0);
        EXPECT_EQ(!panel().zenithButton->isHidden(), c.shown);
        EXPECT_EQ(!panel().nadirButton->isHidden(), c.shown);
        EXPECT_EQ(panel().typeBox->isHidden(), c.kind == vdr::kPanoramaPlanar);
    }
}

TEST_F(Graphics, APoleButtonProjectsTheGraphicStraightUpOrDown)
{
    MDIChildWin& window = openGraphics(vdr::kPanoramaMultiRow);
    auto* multi = static_cast<vdr::PanoramaMultiRow*>(window.panorama());
    multi->spherical = false;
    window.panorama()->graphics->sphericalLayout = false;
    InsertedGraphic& g = addGraphic(window, 20, 10, false);
    select(window, 0);
    QTest::mouseClick(panel().zenithButton, Qt::LeftButton);
    EXPECT_TRUE(g.projected());
    EXPECT_EQ(g.image->geometry.yaw, 180.0);
    EXPECT_EQ(g.image->geometry.pitch, 90.0);
    EXPECT_EQ(g.image->geometry.roll, 0.0);
    EXPECT_EQ(g.image->geometry.fieldOfView, 20.0);
    EXPECT_TRUE(multi->spherical) << "a pole needs the spherical layout";
    EXPECT_TRUE(window.panorama()->graphics->sphericalLayout);
    EXPECT_EQ(panel().mrPitchEdit->value(), 90.0);
    QTest::mouseClick(panel().nadirButton, Qt::LeftButton);
    EXPECT_EQ(g.image->geometry.pitch, -90.0);
}

TEST_F(Graphics, DeleteRemovesTheCurrentGraphic)
{
    MDIChildWin& window = openGraphics(vdr::kPanoramaSingleRow);
    addGraphic(window, 20, 10, false);
    InsertedGraphic& second = addGraphic(window, 30, 10, false);
    select(window, 0);
    QTest::mouseClick(panel().delLayerButton, Qt::LeftButton);
    EXPECT_EQ(graphics(window), std::vector<InsertedGraphic*>{&second});
    EXPECT_EQ(window.modeController()->currentIndex, -1);
    EXPECT_TRUE(panel().grapicsNameLabel->isHidden());
}

TEST_F(Graphics, TheLastUsedFilesKeepTheirOrderAndLoseWhatFails)
{
    MDIChildWin& window = openGraphics(vdr::kPanoramaSingleRow);
    const std::wstring a = jpeg("a.jpg"), b = jpeg("b.jpg"), c = jpeg("c.jpg");
    const std::wstring missing = a + L".missing.jpg";
    using List = std::array<std::wstring, 4>;
    auto& used = vdr::graphicsLastUsed;

    used = {a, b, L"", L""};
    chooserAnswer = c;
    QTest::mouseClick(panel().addLayerButton, Qt::LeftButton);
    EXPECT_EQ(used, (List{c, a, b, L""}));
    ASSERT_EQ(graphics(window).size(), 1u);
    EXPECT_EQ(graphics(window)[0]->fileName, c);
    EXPECT_EQ(window.modeController()->currentIndex, 0);
    EXPECT_TRUE(graphics(window)[0]->image->selected);

    panel().addGraphicFile(a);
    EXPECT_EQ(used, (List{c, a, b, L""})) << "a file in the list keeps its place";
    EXPECT_EQ(window.modeController()->currentIndex, 1);
    EXPECT_FALSE(graphics(window)[0]->image->selected);

    // The menu names the files and hides empty places.
    used = {c, L"", a, L""};
    panel().lastUsedMenu_aboutToShow();
    EXPECT_EQ(panel().lastUsedEntries[0]->text(), "c.jpg");
    EXPECT_FALSE(panel().lastUsedEntries[1]->isVisible());
    EXPECT_EQ(panel().lastUsedEntries[2]->data().toString().toStdWString(), a);

    chooserAnswer.clear();
    QTest::mouseClick(panel().addLayerButton, Qt::LeftButton);
    EXPECT_EQ(used, (List{c, a, L"", L""})) << "a cancel only closes up the list";
    EXPECT_EQ(graphics(window).size(), 2u);
    EXPECT_EQ(window.modeController()->currentIndex, -1);

    used = {c, missing, a, L""};
    panel().lastUsedMenu_aboutToShow();
    guiRecorder().prompts.clear();
    panel().lastUsedEntries[1]->trigger();
    EXPECT_EQ(used, (List{c, a, L"", L""}));
    EXPECT_EQ(graphics(window).size(), 2u);
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_TRUE(guiRecorder().prompts[0].text.startsWith("Fehler beim Laden als Bild von"));
}

TEST_F(Graphics, ANewGraphicLandsInTheMiddleOfWhatTheViewShows)
{
    MDIChildWin& window = openGraphics(vdr::kPanoramaSingleRow, 4, 1000, 300);
    int32_t W = 0, H = 0;
    window.panorama()->canvasSize(W, H);
    vdr::ViewState& view = *window.viewState;
    view.setZoomStep(0);
    view.updateScrollRange();
    const int vw = window.canvas->viewport()->width();
    ASSERT_GT(W, vw + 500) << "the canvas is wider than the view";
    window.canvas->horizontalScrollBar()->setValue(500);
    ASSERT_EQ(view.screenToPanoX(0), 500);
    panel().addGraphicFile(jpeg("logo.jpg", 60, 20));
    ASSERT_EQ(graphics(window).size(), 1u);
    const InsertedGraphic& g = *graphics(window)[0];
    EXPECT_NEAR(g.position[0], (500 + vw / 2) / double(W), 1e-9);
    EXPECT_NEAR(g.size[0], (vw / 2) / double(W) * 0.4, 1e-4) << "a fifth of the visible width";
    EXPECT_FALSE(g.projected());

    // Before the first layout the canvas has no size.
    MDIChildWin& empty = openGraphics(vdr::kPanoramaSingleRow, 0);
    panel().addGraphicFile(jpeg("logo.jpg", 60, 20));
    ASSERT_EQ(graphics(empty).size(), 1u);
    EXPECT_EQ(graphics(empty)[0]->position[0], 0.5);
    EXPECT_EQ(graphics(empty)[0]->position[1], 0.5);
    EXPECT_DOUBLE_EQ(graphics(empty)[0]->size[0], 0.2);
}

TEST_F(Graphics, InTheThreeDViewANewGraphicLandsWhereTheCameraLooks)
{
    MDIChildWin& window = openGraphics(vdr::kPanoramaMultiRow);
    window.document()->state.viewTab = 1;
    static_cast<vdr::PanoramaMultiRow*>(window.panorama())->spherical = true;
    vdr::Renderer3D* renderer = window.renderer3D();
    ASSERT_NE(renderer, nullptr);
    renderer->camera.width = 400;
    renderer->camera.height = 300;
    renderer->camera.set(90.0, 0.0, 0.0, 90.0);
    panel().addGraphicFile(jpeg("logo.jpg", 60, 20));
    ASSERT_EQ(graphics(window).size(), 1u);
    const InsertedGraphic& g = *graphics(window)[0];
    EXPECT_NEAR(g.position[0], 0.25, 1e-6);
    EXPECT_NEAR(g.position[1], 0.5, 1e-6);
    EXPECT_NEAR(g.size[0], 0.05, 1e-9) << "a fifth of the visible angle";
}

using GraphicsPanelOnX = Graphics;

TEST_F(GraphicsPanelOnX, ThePanelWithOneFlatGraphicOnScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    // A full sphere, so that the pole buttons show too.
    MDIChildWin& window = openGraphics(vdr::kPanoramaSingleRow);
    window.document()->options.layout.fullCircle = 1;
    setExtent(window, 0.0, 360.0, -90.0, 90.0);
    addGraphic(window, 40, 20, false);
    select(window, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
    QTest::qWait(400);
    korvane::test::saveTestScreen(tool->grab().toImage(), "graphics-panel-on-x.png");
    EXPECT_TRUE(panel().widget->isVisible());
    EXPECT_EQ(panel().mrYawEdit->text(), "25.00 %");
    EXPECT_TRUE(panel().zenithButton->isVisible());
    // The arrow icons are drawn: the button is not one flat colour.
    const QImage arrow = panel().zenithButton->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(arrow.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < arrow.height(); ++y)
        for (int x = 0; x < arrow.width(); ++x)
            colours.insert(arrow.pixel(x, y));
    EXPECT_GT(colours.size(), 3);
}

} // namespace
