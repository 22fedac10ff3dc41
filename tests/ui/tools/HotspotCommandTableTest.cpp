// The hotspot panel's buttons and menu entries fired as a user fires them
// in the hotspot tool, each checked by the state its command leaves; a
// command without a row fails the table.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "io/DocumentModeController.h"
#include "io/HotspotEntry.h"
#include "io/ProjectDocument.h"
#include "panorama/HotspotOperations.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "support/DocumentFixtures.h"
#include "ui/CommandTable.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/tools/HsConfigWidget.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxHotspots.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/PopupMenu.h"
#include "view/tools/HotspotsMouseHandler.h"

namespace {

using korvane::test::CommandRow;
using korvane::test::Fire;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::HotspotEntry;
using vdr::MDIChildWin;
using vdr::ToolboxHotspots;

// Whether the picture chooser was asked; it answers with a cancel.
bool pictureChooserAsked = false;
int32_t cancellingPictureChooser(std::wstring& path)
{
    pictureChooserAsked = true;
    path.clear();
    return 0;
}

class HotspotCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        savedApplet_ = vdr::appSettings.applet;
        savedForm_ = vdr::appSettings.form;
        savedLastUsed_ = vdr::hotspotsLastUsed;
        savedChooser_ = vdr::uiCallbacks->ui.chooseHotspotBitmap;
        vdr::uiCallbacks->ui.chooseHotspotBitmap = &cancellingPictureChooser;
        savedColour_ = ToolboxHotspots::chooseColour;
        ToolboxHotspots::chooseColour = [](const QColor&, QWidget*) { return QColor(0x12, 0x34, 0x56); };
        savedTool_ = vdr::toolWindow;
        // The commands need no colour-managed screen (the views' paint
        // tests run the monitor's transform).
        savedDisplay_ = vdr::displayColorManagementEnabled.exchange(false);
    }
    void TearDown() override
    {
        drop();
        vdr::toolWindow = savedTool_;
        guiMainWindow().endBusy(true);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ToolboxHotspots::chooseColour = savedColour_;
        vdr::uiCallbacks->ui.chooseHotspotBitmap = savedChooser_;
        vdr::hotspotsLastUsed = savedLastUsed_;
        vdr::appSettings.applet = savedApplet_;
        vdr::appSettings.form = savedForm_;
        vdr::displayColorManagementEnabled.store(savedDisplay_);
        guiRecorder().clear();
    }
    void drop() { korvane::test::dropToolAndDocument(tool_, window_); }

    // The tool window over a fresh shown single-row document of three
    // 160 x 120 images in the hotspot tool. The tool window of the rows
    // before is kept: what they leave (the hotspots, the armed placing) is
    // the document's and goes with it.
    QWidget& make()
    {
        pictureChooserAsked = false;
        vdr::appSettings.form.showPolygonHotspotsNotice = false;
        korvane::test::showThreeImagesSideBySide(
            korvane::test::freshDocumentUnderTool(tool_, window_, L"Hotspots", vdr::kPanoramaSingleRow));
        EXPECT_TRUE(window_->modeController()->enterMode(vdr::ToolMode::Hotspots, 0));
        window_->setToolMode(vdr::ToolMode::Hotspots);
        QApplication::processEvents();
        return *panel()->panelWidget();
    }
    ToolboxHotspots* panel() { return tool_->hotspotsPanel; }
    vdr::HotspotSet& set() { return *window_->panorama()->hotspots; }
    vdr::HotspotsMouseHandler& handler() { return dynamic_cast<vdr::HotspotsMouseHandler&>(*window_->mouseHandler); }

    // An item of the kind in the middle, current and shown by the panel.
    HotspotEntry* current(int32_t kind, const std::wstring& path = {})
    {
        std::unique_ptr<HotspotEntry> entry;
        if (kind >= 6)
            entry = vdr::createHotspot(0.5, 0.5, 0.1, 0.1, kind, 0xffa040, 0xffff00, 3, path);
        if (!entry) {
            entry = std::make_unique<HotspotEntry>();
            entry->kind = kind;
            entry->x = entry->y = 0.5;
            entry->width = entry->height = 0.1;
        }
        HotspotEntry* item = entry.get();
        set().add(std::move(entry));
        set().current = item;
        panel()->loadFromCurrent(window_->document());
        QApplication::processEvents();
        return item;
    }
    // The picture of the first built-in icon.
    std::wstring iconPath() { return panel()->staticIconActions[0]->data().toJsonArray().at(0).toString().toStdWString(); }
    // As a press on the new-hotspot button arms a new item.
    void armed() { QTest::keyClick(panel()->newHSButton, Qt::Key_A); }

    QPointer<vdr::ToolboxDialog> tool_;
    QPointer<MDIChildWin> window_;
    vdr::ToolboxDialog* savedTool_ = nullptr;
    vdr::AppSettings::Applet savedApplet_;
    vdr::AppSettings::Form savedForm_;
    std::array<std::wstring, 4> savedLastUsed_;
    vdr::ChooseFileFn savedChooser_ = nullptr;
    std::function<QColor(const QColor&, QWidget*)> savedColour_;
    bool savedDisplay_ = true;
};

TEST_F(HotspotCommands, EveryButtonAndMenuEntryReachesItsCommand)
{
    std::unique_ptr<korvane::test::ModalCloser> closer;
    const auto closing = [&closer] { closer = std::make_unique<korvane::test::ModalCloser>(); };
    const auto popped = [&closer] {
        return closer && (closer->seen.contains(QStringLiteral("vdr::TooltipMenu")) ||
                          closer->seen.contains(QStringLiteral("QMenu")));
    };
    HotspotEntry* item = nullptr;
    HotspotEntry* configShownFor = nullptr;
    bool wasOpen = false;
    std::vector<CommandRow> rows = {
        {"hotspotsAccordion", Fire::click, [this, &wasOpen] {
             return panel()->panelWidget()->findChild<vdr::AccordionButton*>(QStringLiteral("hotspotsAccordion"))->open !=
                    wasOpen;
         },
         "its section opens or closes", [this, &wasOpen] {
             wasOpen = panel()->panelWidget()->findChild<vdr::AccordionButton*>(QStringLiteral("hotspotsAccordion"))->open;
         }},
        // The button pops its menu of variants up first, then arms a flare.
        {"newLFButton", Fire::click, [this, popped] { return popped() && handler().placeFlag == 1; },
         "the variants' menu, a new lens flare armed", closing},
        {"delHSButton", Fire::click, [this] { return set().items.empty(); }, "the current item deleted",
         [this, &item] { item = current(0); }},
        {"hsFormButton", Fire::click, popped, "the hotspot's forms",
         [this, &item, closing] {
             item = current(0);
             closing();
         }},
        {"lfFormButton", Fire::click, popped, "the lens flare's forms",
         [this, &item, closing] {
             item = current(7);
             closing();
         }},
        // The settings pop up bound to the item; a popup may close again at
        // once on a busy machine, so its showing is what counts.
        {"hsConfigButton", Fire::click, [&configShownFor, &item] { return item && configShownFor == item; },
         "the item's settings",
         [this, &item, &configShownFor] {
             item = current(6, iconPath());
             configShownFor = nullptr;
             QObject::connect(panel()->configMenu, &QMenu::aboutToShow, panel()->configMenu,
                              [this, &configShownFor] { configShownFor = panel()->configPopup->hotspot; });
         }},
        {"hsColorButton", Fire::click, [&item] { return item && item->lineColour == 0x123456; },
         "the outline's colour chosen", [this, &item] { item = current(0); }},
        {"hsBorderButton", Fire::click, [&item] { return item && item->hoverColour == 0x123456; },
         "the hover colour chosen", [this, &item] { item = current(0); }},
        {"hsTypeInfo", Fire::click, [&item] { return item && item->action == 1; }, "a message hotspot",
         [this, &item] { item = current(0); }},
        {"hsTypeLink", Fire::click, [&item] { return item && item->action == 0; }, "a link hotspot",
         [this, &item] {
             item = current(0);
             panel()->panelWidget()->findChild<QRadioButton*>(QStringLiteral("hsTypeInfo"))->click();
         }},
        {"updateButton", Fire::click, [&item] { return item && item->frame == 1; }, "the animation started again",
         [this, &item] {
             item = current(6, iconPath());
             panel()->panelWidget()->findChild<QAbstractButton*>(QStringLiteral("hsConfigButton"))->click();
             item->mouseOverAnimation = 1;
             item->frame = 0;
         }},
        {"actionHotspotFromFile", Fire::trigger, [this] { return handler().pendingKind == 6; },
         "a picture hotspot armed", [this] { armed(); }},
    };
    // The built-in icons and animations arm a new hotspot of their picture.
    const auto pictureRows = [&](const QList<QAction*>& actions, int32_t kind) {
        for (QAction* action : actions) {
            const std::wstring path = action->data().toJsonArray().at(0).toString().toStdWString();
            rows.push_back({action->objectName(), Fire::trigger,
                            [this, kind, path] { return handler().pendingKind == kind && handler().pendingName == path; },
                            "a new hotspot of its picture armed", [this] { armed(); }});
        }
    };
    make();
    pictureRows(panel()->staticIconActions, 6);
    pictureRows(panel()->animatedIconActions, 14);
    // The lens flare's variants arm a new flare of their kind.
    for (int i = 0; i < panel()->lensFlareActions.size(); ++i)
        rows.push_back({panel()->lensFlareActions[i]->text(), Fire::trigger,
                        [this, i] { return handler().pendingKind == 7 + i; }, "a new lens flare of the variant",
                        [this, closing] {
                            closing();
                            panel()->panelWidget()->findChild<QAbstractButton*>(QStringLiteral("newLFButton"))->click();
                        }});
    // The pictures used last arm a new hotspot of theirs.
    QTemporaryDir pictures;
    for (int k = 0; k < 4; ++k) {
        const QString file = pictures.filePath(QStringLiteral("zuletzt-%1.png").arg(k + 1));
        QImage picture(12, 12, QImage::Format_RGB32);
        picture.fill(qRgb(0, 120, 40 * k));
        ASSERT_TRUE(picture.save(file, "PNG"));
        const std::wstring path = file.toStdWString();
        const std::wstring entry =
            QString::fromUtf8(QJsonDocument(QJsonArray{file, -1, -1}).toJson(QJsonDocument::Compact)).toStdWString();
        rows.push_back({QStringLiteral("actionLastUsed%1").arg(k + 1), Fire::trigger,
                        [this, path] { return handler().pendingKind == 6 && handler().pendingName == path; },
                        "a new hotspot of the picture armed", [this, k, entry] {
                            vdr::hotspotsLastUsed = {};
                            vdr::hotspotsLastUsed[size_t(k)] = entry;
                            QMetaObject::invokeMethod(panel()->hotspotsPopupMenu, "aboutToShow");
                            armed();
                        }});
    }
    korvane::test::runCommandTable([this]() -> QWidget& { return make(); }, rows);
}

} // namespace
