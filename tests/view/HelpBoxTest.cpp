// The help box: collapsing and expanding by a left click, the heading,
// help text, picture and note chosen for each document state, how the box
// is laid over the view, its sizes at 144 dpi, the mouse picture; and the
// box as a person sees it in a document window, clicked and zoomed with
// QTest, saved as a picture.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTest>

#include "ViewTestSupport.h"
#include "app/AppSettings.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaSingleRow.h"
#include "support/TestScreens.h"
#include "ui/tools/ToolboxDialog.h"
#include "view/MousePicture.h"
#include "view/PreviewOverlay.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace {

using korvane::test::scrollRecord;
using vdr::PreviewOverlay;
using vdr::ProjectDocument;

// A scroll area whose viewport is 400 x 700.
struct Area {
    Area()
    {
        area.resize(400, 700);
        area.viewport()->resize(400, 700);
    }
    QAbstractScrollArea area;
};

std::wstring source(const char* text)
{
    return QString::fromUtf8(text).toStdWString();
}

class HelpBox : public ::testing::Test {
protected:
    void SetUp() override { saved_ = vdr::appSettings; }
    void TearDown() override { vdr::appSettings = saved_; }

    // A document of the kind at the stage, view kind and tool mode.
    ProjectDocument& document(int32_t kind, int32_t stage, int32_t viewKind = 0, int32_t mode = 0)
    {
        doc_ = std::make_unique<ProjectDocument>(L"Hilfe", 1, kind, nullptr);
        doc_->state.stage = stage;
        doc_->state.viewTab = viewKind;
        doc_->modeController->mode = mode;
        return *doc_;
    }

    vdr::AppSettings saved_;
    std::unique_ptr<ProjectDocument> doc_;
};

TEST_F(HelpBox, ALeftClickCollapsesAndExpandsARightClickDoesNothing)
{
    Area a;
    vdr::appSettings.form.overlayTooltip = true;
    PreviewOverlay overlay(&a.area);
    EXPECT_FALSE(overlay.collapsed);
    overlay.enabled = true;
    overlay.document = &document(2, 5, 1, 3);
    overlay.renderBox();
    const int32_t expandedHeight = overlay.boxHeight;
    EXPECT_EQ(overlay.boxWidth, overlay.r(148));
    EXPECT_TRUE(overlay.hitHelpBox(399, 0));
    EXPECT_FALSE(overlay.hitHelpBox(400, 0));
    EXPECT_FALSE(overlay.hitHelpBox(400 - overlay.boxWidth - 1, 10));
    EXPECT_FALSE(overlay.hitHelpBox(399, expandedHeight));

    vdr::trect rect{1, 2, 3, 4};
    EXPECT_EQ(overlay.toggleHelp(rect, 2), 0);
    EXPECT_FALSE(overlay.collapsed);
    EXPECT_FALSE(overlay.clicked);
    EXPECT_EQ(rect.left, 1);

    for (const bool collapsedAfter : {true, false}) {
        EXPECT_EQ(overlay.toggleHelp(rect, 1), 0);
        EXPECT_EQ(overlay.collapsed, collapsedAfter);
        EXPECT_TRUE(overlay.clicked);
        EXPECT_FALSE(overlay.upToDate);
        EXPECT_EQ(vdr::appSettings.form.overlayTooltip, !collapsedAfter);
        EXPECT_EQ(rect.left, 400 - overlay.r(148));
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.right, 400);
        EXPECT_EQ(rect.bottom, overlay.r(640));
        overlay.renderBox();
        EXPECT_EQ(overlay.boxWidth, collapsedAfter ? overlay.r(22) : overlay.r(148));
        EXPECT_EQ(overlay.boxHeight, collapsedAfter ? overlay.r(22) : expandedHeight);
        overlay.clicked = false;
    }

    overlay.enabled = false;
    EXPECT_FALSE(overlay.hitHelpBox(399, 0));
    EXPECT_EQ(overlay.toggleHelp(rect, 1), 0);
    EXPECT_FALSE(overlay.clicked);
    vdr::appSettings.form.overlayTooltip = false;
    EXPECT_TRUE(PreviewOverlay(&a.area).collapsed);
}

TEST_F(HelpBox, TextsPictureAndNoteFollowTheDocumentsState)
{
    PreviewOverlay overlay(nullptr);
    const std::wstring aligning3D = source(
        "Steuerung der 3D-Ansicht:\n\n-(A) Linke Maustaste:\nBild greifen und verschieben oder an der Ecke eines "
        "Bildes greifen und drehen\n-(B) Rechte Maustaste: Kamera bewegen\n- Mausrad: einzoomen/auszoomen");
    const std::wstring aligning2D = source(
        "Steuerung der 2D-Ansicht:\n\n-(A) Linke Maustaste:\nBild greifen und verschieben oder an der Ecke eines "
        "Bildes greifen und drehen\n-(B) Rechte Maustaste: Ansicht scrollen");
    const std::wstring overviewHelp =
        source("Übersicht über die Einzelbilder.\n\nSie können Korrekturen am Panorama mit den Funktionen unter "
               "'Bearbeiten' vornehmen oder das Panorama mittels 'Berechnen/Zuschneiden' fertigstellen.");
    struct Case {
        int32_t kind, stage, view, mode;
        const char* heading;
        const std::wstring* help;
        bool picture, note;
    };
    const Case cases[] = {
        {2, 5, 1, 3, "Panorama - Bildausrichtung bearbeiten", &aligning3D, true, false},
        {2, 5, 2, 3, "Panorama - Bildausrichtung bearbeiten", &aligning2D, true, false},
        {2, 5, 0, 0, "Panorama - Bearbeiten und fertigstellen", &overviewHelp, false, false},
        {2, 5, 2, 0, "Panorama - Bearbeiten und fertigstellen", nullptr, true, true},
        {2, 1, 1, 0, "Panorama - Einzelbilder importieren", nullptr, false, false},
        {2, 12, 1, 0, "Panorama - Nachbearbeiten und ausgeben", nullptr, false, false},
        {2, 12, 1, 13, "Panorama - Nachbearbeiten", nullptr, false, false},
        {1, 1, 0, 0, "Dokument zusammenfügen - Einzelbilder importieren", nullptr, false, false},
        {1, 7, 0, 0, "Dokument zusammenfügen - Bearbeiten und fertigstellen", nullptr, false, true},
        {0, 0, 0, 0, "Einreihiges Panorama - Einzelbilder importieren", nullptr, false, false},
        {0, 4, 0, 0, "Einreihiges Panorama - Bearbeiten und fertigstellen", nullptr, false, true},
        {0, 14, 0, 0, "Einreihiges Panorama - Nachbearbeiten und ausgeben", nullptr, false, false},
    };
    for (const Case& c : cases) {
        overlay.document = &document(c.kind, c.stage, c.view, c.mode);
        EXPECT_EQ(overlay.heading(), source(c.heading)) << c.kind << " " << c.stage << " " << c.view << " " << c.mode;
        if (c.help) {
            EXPECT_EQ(overlay.helpText(), *c.help) << c.view << " " << c.mode;
        }
        EXPECT_FALSE(overlay.helpText().empty());
        EXPECT_EQ(overlay.showsPicture(), c.picture) << c.kind << " " << c.stage << " " << c.view;
        EXPECT_EQ(!overlay.note().empty(), c.note) << c.kind << " " << c.stage << " " << c.view << " " << c.mode;
    }
    overlay.document = &document(2, 5, 3, 0);
    EXPECT_TRUE(overlay.helpText().empty());

    ProjectDocument& imported = document(0, 5);
    static_cast<vdr::singlerow::PanoramaSingleRow*>(imported.panorama.get())->importedPanorama = true;
    overlay.document = &imported;
    EXPECT_EQ(overlay.heading(), source("Panorama bearbeiten und fertigstellen"));
    EXPECT_TRUE(overlay.note().empty());
    imported.state.stage = 12;
    EXPECT_EQ(overlay.heading(), source("Panorama nachbearbeiten und ausgeben"));
}

TEST_F(HelpBox, FillMixesWithTheViewAndEverythingElseReplacesIt)
{
    Area a;
    vdr::appSettings.form.overlayTooltip = true;
    PreviewOverlay overlay(&a.area);
    overlay.enabled = true;
    QImage view(400, 700, QImage::Format_RGB32);
    const uint32_t background = 0x00C08040u;
    view.fill(background);
    overlay.paint(&document(2, 5, 1, 0), view, QRect(0, 0, 400, 700));
    ASSERT_EQ(overlay.boxWidth, 148);
    const auto at = [&view](int32_t x, int32_t y) {
        return reinterpret_cast<const uint32_t*>(view.constScanLine(y))[x];
    };
    // Untouched pixels keep the view's colour (and the fourth byte the fill
    // gave them).
    const auto untouched = [&at](int32_t x, int32_t y) { return (at(x, y) & 0xFFFFFFu) == 0xC08040u; };
    const uint32_t mixed = ((0x202020u & 0xFEFEFEu) + (background & 0xFEFEFEu)) / 2;
    // The right margin of the box holds fill only.
    for (const int32_t y : {1, 100, overlay.boxHeight - 1})
        EXPECT_EQ(at(398, y), mixed) << y;
    EXPECT_TRUE(untouched(400 - 149, 10));
    EXPECT_TRUE(untouched(398, overlay.boxHeight));
    // The rounded corner keeps the view; its inside is fill.
    EXPECT_TRUE(untouched(252, overlay.boxHeight - 1));
    EXPECT_EQ(at(300, overlay.boxHeight - 2), mixed);

    int32_t white = 0, body = 0;
    for (int32_t y = 0; y < overlay.boxHeight; ++y)
        for (int32_t x = 252; x < 400; ++x) {
            const uint32_t p = at(x, y);
            if (!untouched(x, y)) {
                EXPECT_EQ(p >> 24, 0u);
            }
            white += p == 0xFFFFFFu;  // text and separators
            body += p == 0xE8E8ECu;   // the mouse picture
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(body, 400);
    // The collapse arrow's opaque pixels at the bottom left.
    const QImage& arrow = overlay.collapseImage;
    ASSERT_FALSE(arrow.isNull());
    int32_t opaque = 0;
    for (int32_t k = 0; k < arrow.height(); ++k)
        for (int32_t c = 0; c < arrow.width(); ++c) {
            const uint32_t p = arrow.pixel(c, k);
            if (qAlpha(p) != 255)
                continue;
            ++opaque;
            EXPECT_EQ(at(252 + 3 + c, overlay.boxHeight - 3 - arrow.height() + k), p & 0xFFFFFFu) << c << "," << k;
        }
    EXPECT_GT(opaque, 20);

    // Outside the update rectangle, and while not enabled, nothing changes.
    QImage other(400, 700, QImage::Format_RGB32);
    other.fill(background);
    const QImage before = other.copy();
    overlay.paint(doc_.get(), other, QRect(0, 0, 100, 100));
    EXPECT_EQ(other, before);
    overlay.enabled = false;
    overlay.paint(doc_.get(), other, QRect(0, 0, 400, 700));
    EXPECT_EQ(other, before);
}

TEST_F(HelpBox, ANarrowViewGetsTheVisiblePart)
{
    Area a;
    PreviewOverlay overlay(&a.area);
    overlay.enabled = true;
    overlay.collapsed = false;
    QImage view(60, 40, QImage::Format_RGB32);
    view.fill(0x00102030u);
    overlay.paint(&document(0, 5), view, QRect(0, 0, 60, 40));
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(view.constScanLine(39))[58],
              ((0x202020u & 0xFEFEFEu) + (0x102030u & 0xFEFEFEu)) / 2);
}

TEST_F(HelpBox, EveryOpacityOfTheMousePictureIsZeroOrFull)
{
    const auto& pixels = vdr::mousePicture();
    int32_t opaque = 0;
    for (size_t i = 3; i < pixels.size(); i += 4) {
        EXPECT_TRUE(pixels[i] == 0 || pixels[i] == 255) << i / 4;
        opaque += pixels[i] == 255;
    }
    EXPECT_GT(opaque, 1000);
    EXPECT_LT(opaque, 64 * 64);
}

class HelpBoxAt144Dpi : public HelpBox {};

TEST_F(HelpBoxAt144Dpi, TheExpandedBoxIs222WideWithACornerOf8)
{
    Area a;
    PreviewOverlay overlay(&a.area);
    ASSERT_DOUBLE_EQ(overlay.s, 1.5);
    EXPECT_EQ(overlay.canvasWidth, 222);
    EXPECT_EQ(overlay.canvasHeight, 960);
    EXPECT_EQ(overlay.r(5), 8);
    overlay.enabled = true;
    overlay.collapsed = false;
    QImage view(400, 700, QImage::Format_RGB32);
    view.fill(0x00FFFFFFu);
    overlay.paint(&document(0, 5), view, QRect(0, 0, 400, 700));
    EXPECT_EQ(overlay.boxWidth, 222);
    EXPECT_EQ(overlay.collapseImage.width(), 24);
    // The corner: the view shows through on the bottom row up to the
    // radius, the fill beyond.
    const auto at = [&view](int32_t x, int32_t y) {
        return reinterpret_cast<const uint32_t*>(view.constScanLine(y))[x] & 0xFFFFFFu;
    };
    const uint32_t fill = ((0x202020u & 0xFEFEFEu) + (0xFFFFFFu & 0xFEFEFEu)) / 2;
    EXPECT_EQ(at(178 + 4, overlay.boxHeight - 1), 0xFFFFFFu);
    EXPECT_EQ(at(178 + 5, overlay.boxHeight - 1), fill);
    EXPECT_EQ(at(178, overlay.boxHeight - 7), 0xFFFFFFu);
    EXPECT_EQ(at(178, overlay.boxHeight - 8), fill);
}

// ---- In a document window.

class HelpBoxWindow : public korvane::test::RecordingScrollBar {
protected:
    void SetUp() override
    {
        RecordingScrollBar::SetUp();
        saved_ = vdr::appSettings;
        savedToolWindow_ = vdr::toolWindow;
        vdr::toolWindow = new vdr::ToolboxDialog(&korvane::test::guiMainWindow());
        vdr::appSettings.form.overlayTooltip = true;
    }
    void TearDown() override
    {
        korvane::test::guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        delete window_.data();
        korvane::test::deliverPostedEvents();
        delete vdr::toolWindow;
        vdr::toolWindow = savedToolWindow_;
        vdr::appSettings = saved_;
        RecordingScrollBar::TearDown();
    }

    // A shown multi-row window in the 3D view, aligning.
    vdr::MDIChildWin& open()
    {
        window_ = new vdr::MDIChildWin(korvane::test::guiMainWindow().mdiArea, L"Hilfe", 2);
        vdr::ProjectDocument* doc = window_->document();
        doc->state.stage = 5;
        doc->state.viewTab = 1;
        doc->modeController->mode = 3;
        window_->show();
        window_->resize(640, 480);
        korvane::test::guiMainWindow().setCurrentDocumentWindowForTest(window_);
        QApplication::processEvents();
        return *window_;
    }

    // The viewport as it paints now.
    static QImage grabViewport(vdr::MDIChildWin& window)
    {
        return window.canvas->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QPointer<vdr::MDIChildWin> window_;
    vdr::AppSettings saved_;
    vdr::ToolboxDialog* savedToolWindow_ = nullptr;
};

TEST_F(HelpBoxWindow, ScreenshotClickedAndZoomedAsAPersonSeesIt)
{
    vdr::MDIChildWin& window = open();
    ASSERT_TRUE(window.renderer);
    PreviewOverlay& overlay = window.renderer->overlay;
    ASSERT_TRUE(overlay.enabled);
    ASSERT_FALSE(overlay.collapsed);
    QWidget* port = window.canvas->viewport();
    const int32_t w = port->width();
    ASSERT_GT(w, 200);

    QImage shown = grabViewport(window);
    ASSERT_EQ(overlay.boxWidth, overlay.r(148));
    const uint32_t workArea = vdr::workAreaColour();
    const uint32_t fill = ((0x202020u & 0xFEFEFEu) + (workArea & 0xFEFEFEu)) / 2;
    EXPECT_EQ(shown.pixel(w - 2, 2) & 0xFFFFFFu, fill);
    EXPECT_EQ(shown.pixel(w - overlay.boxWidth - 2, 2) & 0xFFFFFFu, workArea);

    // A click on the box collapses it; the setting follows.
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(w - 5, 5));
    QApplication::processEvents();
    EXPECT_TRUE(overlay.collapsed);
    EXPECT_FALSE(overlay.clicked);
    EXPECT_FALSE(vdr::appSettings.form.overlayTooltip);
    shown = grabViewport(window);
    EXPECT_EQ(overlay.boxWidth, overlay.r(22));
    EXPECT_EQ(shown.pixel(w - 2, 1) & 0xFFFFFFu, fill);
    EXPECT_EQ(shown.pixel(w - overlay.r(22) - 2, 1) & 0xFFFFFFu, workArea);
    const QImage& arrow = overlay.expandImage;
    int32_t matching = 0, opaque = 0;
    for (int32_t k = 0; k < arrow.height(); ++k)
        for (int32_t c = 0; c < arrow.width(); ++c)
            if (qAlpha(arrow.pixel(c, k)) == 255) {
                ++opaque;
                const QPoint p(w - overlay.boxWidth + overlay.r(3) + c,
                               overlay.boxHeight - overlay.r(3) - arrow.height() + k);
                matching += (shown.pixel(p) & 0xFFFFFFu) == (arrow.pixel(c, k) & 0xFFFFFFu);
            }
    EXPECT_GT(opaque, 10);
    EXPECT_EQ(matching, opaque);

    // A right click does nothing; the next left click expands it again.
    QTest::mouseClick(port, Qt::RightButton, Qt::NoModifier, QPoint(w - 5, 5));
    EXPECT_TRUE(overlay.collapsed);
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(w - 5, 5));
    EXPECT_FALSE(overlay.collapsed);
    EXPECT_TRUE(vdr::appSettings.form.overlayTooltip);

    // Zooming leaves its step and both scroll values.
    vdr::ViewState& view = *window.viewState;
    view.zoomStep = 0;
    scrollRecord() = korvane::test::ScrollRecord{};
    ASSERT_TRUE(view.zoomIn());
    EXPECT_EQ(view.zoomStep, -1);
    const int32_t h = port->height();
    // The 3D view's canvas is 10 x 10 screen pixels; the centre (w / 2,
    // h / 2) doubles.
    EXPECT_EQ(scrollRecord().value[1], (w / 2) * 2 - w / 2);
    EXPECT_EQ(scrollRecord().value[0], (h / 2) * 2 - h / 2);
    EXPECT_EQ(scrollRecord().extent[1], 10);
    EXPECT_TRUE(view.zoomToFit());
    EXPECT_EQ(view.zoomStep, 0);
    EXPECT_FALSE(view.zoomToFit());

    QApplication::processEvents();
    korvane::test::saveTestScreen(window.grab().toImage(), "view-helpbox.png");
}

} // namespace
