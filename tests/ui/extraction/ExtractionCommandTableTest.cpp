// The extraction window's buttons fired as a user fires them, each checked
// by the state its command leaves; a button with a command and no row
// fails the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include "app/AppSettings.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "ui/CommandTable.h"
#include "ui/GuiTestSupport.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/widgets/AccordionButton.h"

namespace vdr {
namespace {

using korvane::test::CommandRow;
using korvane::test::Fire;
using korvane::test::guiRecorder;

class ExtractionCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = appSettings;
        savedLastUsed_ = lastUsedViewSettings;
        guiRecorder().clear();
    }
    void TearDown() override
    {
        dialog_.reset();
        appSettings = saved_;
        lastUsedViewSettings = savedLastUsed_;
        guiRecorder().clear();
    }

    // A shown window over a grey spherical panorama of a document, on the
    // perspective projection.
    RectilinearDialog& make()
    {
        dialog_.reset();
        guiRecorder().clear();
        if (!source_) {
            source_ = std::make_unique<KvRenderer::StreamImage>(360, 180, kPixelRgba8, true, 0);
            for (int y = 0; y < 180; ++y) {
                uint8_t* row = source_->lockRow(y, false, 0);
                for (int x = 0; x < 360; ++x) {
                    row[x * 4 + 0] = uint8_t(x / 2);
                    row[x * 4 + 1] = uint8_t(y);
                    row[x * 4 + 2] = 128;
                    row[x * 4 + 3] = 0;
                }
                source_->unlockRow(y);
            }
            document_ = std::make_unique<ProjectDocument>(L"Auszug", 1, 2, ProjectDocument::PreviewCallback{});
        }
        dialog_ = std::make_unique<RectilinearDialog>(nullptr);
        dialog_->setSourcePanorama(source_.get(), 360.0, -90.0, 90.0, true, true, nullptr, document_->panorama.get(),
                                   document_.get(), nullptr);
        dialog_->ui->projectionBox->setCurrentIndex(1);
        // The commands need no large view: at the smallest size the form
        // allows, each of the table's windows renders the fewest preview
        // pixels.
        dialog_->resize(dialog_->minimumSize());
        dialog_->show();
        QApplication::processEvents();
        return *dialog_;
    }

    AppSettings saved_;
    std::array<ViewSettings, 4> savedLastUsed_;
    std::unique_ptr<KvRenderer::StreamImage> source_;
    std::unique_ptr<ProjectDocument> document_;
    std::unique_ptr<RectilinearDialog> dialog_;
};

// The projection box's entry of a kind.
int entryOf(int kind)
{
    const std::vector<ProjectionEntry> entries = projectionEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (static_cast<int>(entries[i].kind) == kind)
            return static_cast<int>(i);
    return -1;
}

TEST_F(ExtractionCommands, EveryButtonReachesItsCommand)
{
    bool wasOpen = false;
    int before = 0;
    qint64 icon = 0;
    const auto heading = [this](const char* name) {
        return dialog_->findChild<AccordionButton*>(QLatin1String(name));
    };
    const auto remember = [&wasOpen, heading](const char* name) {
        return [&wasOpen, heading, name] { wasOpen = heading(name)->open; };
    };
    // An opened section shows its controls.
    const auto toggled = [&wasOpen, heading](const char* name) {
        return [&wasOpen, heading, name] {
            const AccordionButton* section = heading(name);
            return section->open != wasOpen && (!section->open || section->content->isVisible());
        };
    };
    const auto rendered = [this] {
        QTest::mouseClick(dialog_->ui->renderButton, Qt::LeftButton);
        QApplication::processEvents();
    };
    const auto renderedAt = [this, rendered](int zoom) {
        return [this, rendered, zoom] {
            rendered();
            dialog_->resultZoom = zoom;
        };
    };
    const auto zoomIs = [this](int zoom) { return [this, zoom] { return dialog_->resultZoom == zoom; }; };
    const auto modal = [](const char* name) {
        return [name] {
            const auto& runs = guiRecorder().modalRuns;
            return std::find(runs.begin(), runs.end(), QLatin1String(name)) != runs.end();
        };
    };
    const auto onProjection = [this](int kind) {
        return [this, kind] {
            dialog_->ui->projectionBox->setCurrentIndex(entryOf(kind));
            QApplication::processEvents();
        };
    };
    const std::vector<CommandRow> rows = {
        {"renderButton", Fire::click,
         [this] {
             return dialog_->resultImage && dialog_->ui->tabWidget->currentWidget() == dialog_->ui->resultSheet;
         },
         "the view rendered and shown"},
        {"saveButton", Fire::click, modal("vdr::SaveAsImageDialog"), "the save dialog", rendered},
        {"printButton", Fire::click, modal("vdr::PrintPosterDialog"), "the poster dialog", rendered},
        {"rSizeButton", Fire::click, zoomIs(0), "the result at 1:1", renderedAt(3)},
        {"zoomInButton", Fire::click, zoomIs(2), "the result zoomed in", renderedAt(3)},
        {"zoomOutButton", Fire::click, zoomIs(4), "the result zoomed out", renderedAt(3)},
        {"viewAccordion", Fire::click, toggled("viewAccordion"), "the view section opens with its controls or closes",
         remember("viewAccordion")},
        {"transformationAccordion", Fire::click, toggled("transformationAccordion"),
         "the transformation section opens with its controls or closes", remember("transformationAccordion")},
        {"mapFullButton", Fire::click, [this] { return dialog_->ui->mapFovEdit->value() == 360.0; },
         "the whole map", [this, onProjection] {
             onProjection(4)();
             dialog_->ui->mapFovEdit->setValue(120.0);
         }},
        {"mapValidButton", Fire::click,
         [this, &before] { return int(dialog_->ui->mapVertEdit->value() * 100.0) != before; },
         "the map's valid band", [this, onProjection, &before] {
             onProjection(4)();
             dialog_->ui->mapVertEdit->setValue(10.0);
             before = int(dialog_->ui->mapVertEdit->value() * 100.0);
         }},
        {"fisheyeFullframe", Fire::click,
         [this] { return QTest::qWaitFor([this] { return dialog_->viewSettings.fisheyeFullFrame; }, 60000); },
         "the full-frame fisheye", onProjection(0x10000)},
        {"lockPercentageButton", Fire::click, [this] { return !dialog_->ui->lockSizeButton->isChecked(); },
         "the size lock released", [this] { dialog_->ui->lockSizeButton->setChecked(true); }},
        {"lockSizeButton", Fire::click, [this] { return !dialog_->ui->lockPercentageButton->isChecked(); },
         "the percentage lock released", [this] { dialog_->ui->lockPercentageButton->setChecked(true); }},
        {"lockAspectRatio", Fire::click,
         [this, &icon] { return dialog_->ui->lockAspectRatio->icon().cacheKey() != icon; },
         "the chain's icon follows the lock", [this, &icon] { icon = dialog_->ui->lockAspectRatio->icon().cacheKey(); }},
        {"viewResetButton", Fire::click, [this] { return dialog_->viewSettings.hfov == 100.0; },
         "the view's defaults", [this] { dialog_->viewSettings.hfov = 33.0; }},
        {"transformResetButton", Fire::click,
         [this] { return dialog_->ui->yawEdit->value() == dialog_->ui->yawLabel->defaultValue; },
         "the transformation's defaults", [this] { dialog_->ui->yawEdit->setValue(30.0); }},
        {"outputResetButton", Fire::click, [this] { return dialog_->ui->outputSizeEdit->value() == 100.0; },
         "the output's defaults", [this] { dialog_->ui->outputSizeEdit->setValue(50.0); }},
        {"overviewButton", Fire::click, [this] { return dialog_->ui->projectionBox->currentIndex() == 0; },
         "the overview"},
        {"previousButton", Fire::click, [this] { return dialog_->ui->projectionBox->currentIndex() != 1; },
         "the previous projection"},
        {"nextButton", Fire::click, [this] { return dialog_->ui->projectionBox->currentIndex() == 2; },
         "the next projection"},
    };
    // The form's OK and Cancel stay hidden: the window's close button ends
    // it. The output's heading is a static one, always open.
    korvane::test::runCommandTable([this]() -> QWidget& { return make(); }, rows,
                                   {"OK", "Cancel", "outputAccordion"});
}

} // namespace
} // namespace vdr
