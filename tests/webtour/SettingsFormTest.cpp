// The viewer settings form: its categories and pages, the controls' ranges
// and items, and the texts retranslateUi leaves.

#include <cstdlib>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>

#include "WebtourGuiApp.h"
#include "webtour/Resources.h"
#include "ui_interactivesettingswidget.h"

namespace {

struct FormFixture : ::testing::Test {
    static void SetUpTestSuite()
    {
        webtour::test::ensureGuiApp();
        webtour::initResources();
    }
    QWidget root;
    Ui_interactivesettingswidget ui;
};

TEST_F(FormFixture, EveryCategoryRowNamesItsPage)
{
    ui.setupUi(&root);
    const char* pages[] = {"commonPage",     "sizeQualityPage", "fovPage",       "toolbarPage", "audioPage",
                           "infoBoxPage",    "autoPlayPage",    "controlPage",   "contextMenuPage",
                           "galleryPage",    "compassPage",     "mapPage",       "floorplanPage", "vrPage"};
    ASSERT_EQ(ui.catList->count(), 14);
    ASSERT_EQ(ui.tabWidget->count(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(ui.tabWidget->widget(i)->objectName(), pages[i]) << i;
    EXPECT_EQ(ui.catList->item(11)->text(), "Karte");
    EXPECT_EQ(ui.tabWidget->widget(11), ui.mapPage);
    EXPECT_EQ(ui.catList->item(13)->text(), "VR-Modus (beta)");
    EXPECT_EQ(ui.tabWidget->widget(13), ui.vrPage);
    EXPECT_EQ(ui.tabWidget->currentIndex(), 0);
    EXPECT_EQ(ui.catList->item(1)->text(), QString::fromUtf8("Größe und Qualität"));
}

TEST_F(FormFixture, TheRootIsNamedUnlessItHasAName)
{
    ui.setupUi(&root);
    EXPECT_EQ(root.objectName(), "interactivesettingswidget");
    EXPECT_EQ(root.size(), QSize(800, 524));
    QWidget named;
    named.setObjectName("mine");
    Ui_interactivesettingswidget other;
    other.setupUi(&named);
    EXPECT_EQ(named.objectName(), "mine");
}

TEST_F(FormFixture, ScaleBoxHoldsNineteenSteps)
{
    ui.setupUi(&root);
    ASSERT_EQ(ui.scaleBox->count(), 19);
    EXPECT_EQ(ui.scaleBox->itemText(0), "100%");
    EXPECT_EQ(ui.scaleBox->itemText(10), "50%");
    EXPECT_EQ(ui.scaleBox->itemText(18), "10%");
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(ui.scaleBox->itemText(i), QString("%1%").arg(100 - 5 * i));
}

TEST_F(FormFixture, NumberBoxesRefuseValuesOutsideTheirRanges)
{
    ui.setupUi(&root);
    struct Case {
        QAbstractSpinBox* box;
        double minimum, maximum, step;
        int decimals;
    };
    const Case cases[] = {
        {ui.hfovMin, 0.1, 165, 1, 2},       {ui.hfov, 0.1, 165, 1, 2},        {ui.hfovMax, 0.1, 165, 1, 2},
        {ui.pan, 0, 360, 1, 2},             {ui.tilt, -90, 90, 1, 2},          {ui.restartEditD, 0, 600, 1, 2},
        {ui.autoZoomEdit, 0.1, 2, 0.1, 2},  {ui.slideDurationEdit, 1, 120, 0.1, 1},
        {ui.autoPanEdit, -90, 90, 1, 2},    {ui.autoTiltEdit, -90, 90, 1, 2},
    };
    for (const Case& c : cases) {
        auto* box = qobject_cast<QDoubleSpinBox*>(c.box);
        ASSERT_TRUE(box);
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_DOUBLE_EQ(box->minimum(), c.minimum);
        EXPECT_DOUBLE_EQ(box->maximum(), c.maximum);
        EXPECT_DOUBLE_EQ(box->singleStep(), c.step);
        EXPECT_EQ(box->decimals(), c.decimals);
        box->setValue(c.maximum + 100);
        EXPECT_DOUBLE_EQ(box->value(), c.maximum);
        box->setValue(c.minimum - 100);
        EXPECT_DOUBLE_EQ(box->value(), c.minimum);
    }
    for (QSpinBox* box : {ui.pageWidthEdit, ui.pageHeightEdit}) {
        box->setValue(5000);
        EXPECT_EQ(box->value(), 4096);
        box->setValue(1);
        EXPECT_EQ(box->value(), 50);
    }
    ui.gmZoomBox->setValue(25);
    EXPECT_EQ(ui.gmZoomBox->value(), 20);
    ui.gmZoomBox->setValue(-1);
    EXPECT_EQ(ui.gmZoomBox->value(), 0);
}

TEST_F(FormFixture, InitialStateIsTheFormsOwn)
{
    ui.setupUi(&root);
    for (QGroupBox* box : {ui.advancedBox, ui.addTBBox, ui.panoCloseButton, ui.autoPlayBox, ui.addGalleryBox,
                           ui.addOrientationBox, ui.addMapBox, ui.vrModeBox})
        EXPECT_TRUE(box->isCheckable() && box->isChecked()) << box->objectName().toStdString();
    for (QGroupBox* box : {ui.contextMenuBox, ui.miCustomItemBox, ui.slideshowBox})
        EXPECT_TRUE(box->isCheckable() && !box->isChecked()) << box->objectName().toStdString();
    EXPECT_TRUE(ui.positionNorthBox->isChecked());
    EXPECT_FALSE(ui.jpegliBox->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(ui.panMin), static_cast<QWidget*>(ui.panMax),
                       static_cast<QWidget*>(ui.tiltMin), static_cast<QWidget*>(ui.tiltMax),
                       static_cast<QWidget*>(ui.miCustomItemBox), static_cast<QWidget*>(ui.miCaptionEdit),
                       static_cast<QWidget*>(ui.miActionEdit)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(ui.panMin->isReadOnly());
    EXPECT_DOUBLE_EQ(ui.restartEditD->value(), 5);
    EXPECT_DOUBLE_EQ(ui.autoZoomEdit->value(), 1);
    EXPECT_EQ(ui.gmZoomBox->value(), 18);
    EXPECT_EQ(ui.pageWidthEdit->value(), 50);
    EXPECT_DOUBLE_EQ(ui.hfov->value(), 0.1);
    EXPECT_DOUBLE_EQ(ui.slideDurationEdit->value(), 1.0);
    EXPECT_EQ(ui.gmApiKeyBox->count(), 0);
    EXPECT_EQ(ui.settingsBox->count(), 0);
    EXPECT_TRUE(ui.gmApiKeyBox->isEditable());
    EXPECT_EQ(ui.closeButtonActionBox->currentIndex(), 0);
    EXPECT_EQ(ui.orientationBox->currentIndex(), 0);
    ASSERT_EQ(ui.tbButtonsList->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ui.tbButtonsList->item(i)->checkState(), Qt::Unchecked);
        EXPECT_EQ(ui.tbButtonsList->item(i)->flags(), Qt::ItemIsEnabled);
    }
}

TEST_F(FormFixture, UntranslatedTextsReadAsGiven)
{
    ui.setupUi(&root);
    EXPECT_EQ(ui.outputSizeBox->title(), " Panorama");
    EXPECT_EQ(ui.slideDurationEdit->suffix(), " sek");
    EXPECT_EQ(ui.pageWidthEdit->suffix(), "");
    EXPECT_EQ(ui.headerLabelInfoBox->text(), "Informations-Box");
    EXPECT_EQ(ui.historyCloseLabel->text(),
              QString::fromUtf8("Der Button ist sichtbar, wenn ein Zurück im Browser möglich ist. Bei einem neuen "
                                "Tab wird kein Button angezeigt."));
    EXPECT_EQ(ui.mapTypeBox->itemText(3), "Karte | OpenStreetMap");
    EXPECT_EQ(ui.mapZoomControlBox->text(), "Zeige \"Zoom\"-Bedienelemente");
    EXPECT_EQ(ui.orientationBox->count(), 12);
    EXPECT_EQ(ui.orientationBox->itemText(10), "Kompass in Bedienelemente integriert");
    EXPECT_EQ(ui.designBox->count(), 8);
    EXPECT_EQ(ui.designBox->itemText(7), "Typ 8");
    EXPECT_EQ(ui.tbButtonsList->item(5)->text(), QString::fromUtf8("'Audio an/aus'-Schaltfläche anzeigen"));
    EXPECT_EQ(ui.saveSettingButton->text(), "+");
    EXPECT_EQ(ui.deleteSettingButton->toolTip(), QString::fromUtf8("Vorgabe löschen"));
    EXPECT_EQ(root.windowTitle(), "Form");
}

TEST_F(FormFixture, PreviewPicturesAreBuiltIn)
{
    ui.setupUi(&root);
    for (int i = 0; i < ui.designBox->count(); ++i)
        EXPECT_FALSE(ui.designBox->itemIcon(i).isNull()) << i;
    for (int i = 0; i < ui.orientationBox->count(); ++i)
        EXPECT_FALSE(ui.orientationBox->itemIcon(i).isNull()) << i;
    EXPECT_FALSE(ui.logoImageButton->icon().isNull());
    EXPECT_FALSE(ui.gmApiKeyInfoButton->icon().isNull());
}

TEST_F(FormFixture, RetranslateKeepsTheCurrentItems)
{
    ui.setupUi(&root);
    ui.mapTypeBox->setCurrentIndex(2);
    ui.scaleBox->setCurrentIndex(7);
    ui.tbButtonsList->item(3)->setCheckState(Qt::Checked);
    ui.retranslateUi(&root);
    EXPECT_EQ(ui.extensionBox->currentText(), "*.js");
    EXPECT_EQ(ui.positionBox->currentText(), "zentriert");
    EXPECT_EQ(ui.mapTypeBox->currentIndex(), 2);
    EXPECT_EQ(ui.scaleBox->currentIndex(), 7);
    EXPECT_EQ(ui.tbButtonsList->item(3)->checkState(), Qt::Checked);
    EXPECT_EQ(ui.scaleBox->count(), 19);
}

} // namespace
