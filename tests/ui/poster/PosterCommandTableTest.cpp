// The poster dialog's tool-bar actions, context-menu actions and size
// buttons fired as a user fires them on a recording print device, each
// checked by the state its command leaves; a command without a row fails
// the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QDialog>

#include "support/RecordingPrintDevice.h"
#include "support/StreamImageTestSupport.h"
#include "image/StreamImage.h"
#include "ui/CommandTable.h"
#include "ui/GuiTestSupport.h"
#include "ui/poster/PrintPosterDialog.h"
#include "ui/poster/PrinterChoice.h"

namespace {

using korvane::test::CommandRow;
using korvane::test::Fire;
using korvane::test::guiRecorder;
using vdr::PrintPosterDialog;

class PosterCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        korvane::test::ensureImageSystem();
        vdr::testing::forgetChosenPrinter();
        vdr::testing::setPrintDeviceSource([]() -> std::unique_ptr<vdr::platform::PrintDevice> {
            return std::make_unique<korvane::test::RecordingPrintDevice>(4800, 6800, 600, 600);
        });
    }
    void TearDown() override
    {
        dialog_.reset();
        vdr::testing::setPrintDeviceSource({});
        vdr::testing::forgetChosenPrinter();
        guiRecorder().clear();
    }

    PrintPosterDialog& make()
    {
        dialog_.reset();
        guiRecorder().clear();
        image_ = std::make_unique<KvRenderer::StreamImage>(400, 100, 4, false, 0);
        dialog_ = std::make_unique<PrintPosterDialog>(nullptr, image_.get(), nullptr, 2, nullptr, nullptr);
        dialog_->show();
        return *dialog_;
    }

    std::unique_ptr<KvRenderer::StreamImage> image_;
    std::unique_ptr<PrintPosterDialog> dialog_;
};

TEST_F(PosterCommands, EveryActionAndButtonReachesItsCommand)
{
    int32_t before = 0;
    const auto width = [this] { return dialog_->placement.right - dialog_->placement.left; };
    const auto height = [this] { return dialog_->placement.bottom - dialog_->placement.top; };
    const auto zoomFrom = [this](int zoom) { return [this, zoom] { dialog_->zoomPercent = zoom; }; };
    const auto zoomIs = [this](int zoom) { return [this, zoom] { return dialog_->zoomPercent == zoom; }; };
    const auto halfSize = [this, &before, width] {
        // A poster of one and a half pages across: two pages wide again.
        dialog_->widthEdit->setValue(dialog_->widthEdit->value() * 0.75);
        before = width();
    };
    const std::vector<CommandRow> rows = {
        {"printAction", Fire::trigger,
         [this] {
             const auto& calls = static_cast<korvane::test::RecordingPrintDevice&>(*dialog_->printerDC).calls;
             return std::count(calls.begin(), calls.end(), std::string("startPage")) == 2;
         },
         "a job of the two checked pages"},
        {"printerSetupAction", Fire::trigger,
         [] { return guiRecorder().modalRuns == std::vector<QString>{QStringLiteral("QPrintDialog")}; },
         "the print dialog"},
        {"pageSizeAction", Fire::trigger, [this] { return dialog_->zoomPercent < 400; }, "the pages fitted",
         zoomFrom(400)},
        {"zoomInAction", Fire::trigger, zoomIs(200), "the zoom doubled", zoomFrom(100)},
        {"zoomOutAction", Fire::trigger, zoomIs(50), "the zoom halved", zoomFrom(100)},
        {"cancelAction", Fire::trigger,
         [this] { return dialog_->result() == QDialog::Rejected && !dialog_->isVisible(); }, "the dialog closed"},
        {"selectAllPagesAction", Fire::trigger, [this] { return dialog_->checkedPageCount() == 2; },
         "every page checked", [this] { dialog_->pageCheckBoxes[0]->setChecked(false); }},
        {"deselectPagesAction", Fire::trigger, [this] { return dialog_->checkedPageCount() == 0; },
         "no page checked"},
        {"bigger10Button", Fire::click, [&before, width] { return width() > before; }, "the poster wider",
         [&before, width] { before = width(); }},
        {"smaller10Button", Fire::click, [&before, width] { return width() < before; }, "the poster narrower",
         [&before, width] { before = width(); }},
        {"pageWidthButton", Fire::click, [&before, width] { return width() > before; },
         "the poster as wide as its pages", halfSize},
        {"pageHeightButton", Fire::click, [&before, height] { return height() > before; },
         "the poster as high as its pages",
         [this, &before, height] {
             dialog_->heightEdit->setValue(dialog_->heightEdit->value() * 0.75);
             before = height();
         }},
    };
    korvane::test::runCommandTable([this]() -> QWidget& { return make(); }, rows);
}

} // namespace
