// The lens parameters, lens database and camera data dialogs driven as a
// user drives them: values typed and picked, sections opened, buttons
// clicked. Message boxes and the database dialog's run answer through the
// GUI recorders; "lensdb.dat" lives in a settings folder of each case.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "ui/GuiTestSupport.h"
#include "app/AppSettings.h"
#include "app/ProgramFolders.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/FieldOfView.h"
#include "platform/FileSystem.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "registration/ExposureCorrection.h"
#include "registration/ImageDistortion.h"
#include "support/TestScreens.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/dialogs/CamEditDialog.h"
#include "ui/dialogs/LensDatabase.h"
#include "ui/dialogs/LensDatabaseDialog.h"
#include "ui/dialogs/LensParametersDialog.h"
#include "ui/widgets/DpiScale.h"

namespace {

using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::LensEntry;
using vdr::LensParametersDialog;

std::string readLensBytes(const std::wstring& path)
{
    std::ifstream in(vdr::platform::toNativePath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

vdr::PromptAnswer lensAnswer(QMessageBox::StandardButton button)
{
    vdr::PromptAnswer a;
    a.button = button;
    return a;
}

std::vector<QString> promptTexts()
{
    std::vector<QString> out;
    for (const vdr::PromptRequest& r : guiRecorder().prompts)
        out.push_back(r.title + QStringLiteral(": ") + r.text);
    return out;
}

// The settings folder of one case: Qt's per-user INI store points into a
// folder of its own while the case runs, and back afterwards.
class ScopedSettingsFolder {
public:
    ScopedSettingsFolder()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        vdr::initProgramFolders(program);
    }
    ~ScopedSettingsFolder()
    {
        const QString home = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home);
        vdr::initProgramFolders(program);
    }

private:
    QString program = QString::fromStdWString(vdr::programFolderPath());
    QTemporaryDir folder;
};

// One image of a fixture: its work image's size (pixels only up to 64 x 64,
// larger images keep the size without pixels), lens group, and whether it
// carries a distortion and enabled vignetting.
struct FixtureImage {
    int32_t width = 60;
    int32_t height = 40;
    int32_t group = 0;
    bool distortion = true;
    bool vignetting = true;
};

vdr::InputImage* addImage(vdr::PanoramaBase& pano, const FixtureImage& f, int index)
{
    const bool small = f.width <= 64 && f.height <= 64;
    auto pixels = std::make_unique<vdr::PanoImage>(small ? f.width : 8, small ? f.height : 8, vdr::kPixelRgba8);
    for (int32_t y = 0; y < pixels->height; ++y)
        std::fill_n(pixels->getRow(y), size_t(pixels->width) * 4, uint8_t(60 + 30 * index));
    auto* image = new vdr::InputImage(std::move(pixels));
    image->workImage = std::make_unique<vdr::PanoImage>(*image->image);
    if (!small)
        image->workImage->resetGeometry(f.width, f.height);
    image->lensGroup = f.group;
    image->geometry.fieldOfView = 40.0 + index;
    if (f.distortion) {
        const double shifts[4] = {0.001 * (index + 1), 0.002, 0.003 * (index + 1), 0.004};
        image->setDistortion(0.01, -0.02, 0.03, -0.04, shifts, 1, false);
    }
    if (f.vignetting) {
        vdr::KvRegistration::ExposureCorrection* v = image->geometry.correction();
        v->vignettingEnabled = true;
        v->vignetting[0] = 0.25f;
        v->vignetting[1] = -0.5f;
        v->vignetting[2] = 0.125f;
        v->updateLUTs();
    }
    pano.images.append(image);
    if (auto* multiRow = dynamic_cast<vdr::PanoramaMultiRow*>(&pano))
        multiRow->selectedImages.append(image);
    return image;
}

void fill(vdr::PanoramaBase& pano, const std::vector<FixtureImage>& images, int32_t stage)
{
    for (size_t i = 0; i < images.size(); ++i)
        addImage(pano, images[i], int(i));
    pano.state->stage = stage;
    vdr::PanoramaOptions& o = *pano.options;
    o.layout.filmWidth = 36.0;
    o.layout.filmHeight = 24.0;
    o.focalLength = 35.0;
    o.mrBarrelMode = 1;
    o.srBarrelMode = 1;
}

class LensDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        korvane::test::deliverPostedEvents();
        guiRecorder().clear();
        saved = vdr::appSettings;
        vdr::appSettings.form.winDarkMode4 = false;
    }
    void TearDown() override
    {
        dialog.reset();
        guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        delete window.data();
        documentHolder.reset();
        korvane::test::deliverPostedEvents();
        vdr::appSettings = saved;
        guiRecorder().clear();
    }

    // A multi-row document (or single-row with kind 0) that no window shows.
    vdr::PanoramaBase& document(const std::vector<FixtureImage>& images, int32_t stage = 5, int32_t kind = 2)
    {
        documentHolder = std::make_unique<vdr::ProjectDocument>(L"Linse", 1, kind, nullptr);
        fill(*documentHolder->panorama, images, stage);
        return *documentHolder->panorama;
    }

    LensParametersDialog& open(vdr::PanoramaBase& pano)
    {
        dialog = std::make_unique<LensParametersDialog>(nullptr, &pano);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return *dialog;
    }

    static void openSection(QGroupBox* box)
    {
        box->setChecked(true);
    }

    ScopedSettingsFolder settingsFolder;
    std::unique_ptr<vdr::ProjectDocument> documentHolder;
    QPointer<vdr::MDIChildWin> window;
    std::unique_ptr<LensParametersDialog> dialog;
    vdr::AppSettings saved;
};

// ---- Lens parameters.

TEST_F(LensDialogs, FocalLengthAndFieldOfViewConvertForTheSampleImage)
{
    vdr::PanoramaBase& pano = document({{6000, 4000}});
    LensParametersDialog& d = open(pano);
    EXPECT_EQ(d.focalLength->text(), QStringLiteral("35.000mm").replace('.', QLocale().decimalPoint()));
    EXPECT_NEAR(d.hfovEdit->value(), 54.432, 5e-4);

    // The type changes the field of view; the focal length stays.
    d.lensCombo->setCurrentIndex(1);
    EXPECT_NEAR(d.hfovEdit->value(), 58.933, 5e-4);
    EXPECT_EQ(d.currentLens.focalLength, 35.0);
    EXPECT_EQ(d.currentLens.lensType, 1);

    d.lensCombo->setCurrentIndex(0);
    d.hfovEdit->setValue(90.0);
    EXPECT_NEAR(d.focalLength->value(), 18.0, 5e-4);
    EXPECT_NEAR(d.currentLens.focalLength, 18.0, 1e-9);
    // The focal edit's echo did not run the conversion back.
    EXPECT_DOUBLE_EQ(d.hfovEdit->value(), 90.0);
}

TEST_F(LensDialogs, BeforeMatchingTheFocalLengthIs35Millimetres)
{
    for (int32_t stage : {1, 2, 3}) {
        SCOPED_TRACE(stage);
        vdr::PanoramaBase& pano = document({{60, 40}}, stage);
        pano.options->focalLength = 80.0;
        LensParametersDialog& d = open(pano);
        EXPECT_EQ(d.focalLength->value(), stage < 3 ? 35.0 : 80.0);
        EXPECT_EQ(d.currentLens.focalLength, stage < 3 ? 35.0 : 80.0);
    }
}

TEST_F(LensDialogs, TheRegularTypeKeepsKinds0To2AndTurnsFisheyeKindsInto1)
{
    const struct {
        int32_t kind;
        int32_t shownType;
        int32_t written;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 1, 1}, {4, 2, 1}};
    for (const auto& c : cases) {
        for (int32_t kind : {2, 0}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", panorama kind " << kind);
            vdr::PanoramaBase& pano = document({{60, 40}}, 5, kind);
            (kind == 2 ? pano.options->mrBarrelMode : pano.options->srBarrelMode) = c.kind;
            LensParametersDialog& d = open(pano);
            EXPECT_EQ(d.lensCombo->currentIndex(), c.shownType);
            d.lensCombo->setCurrentIndex(0);
            d.applyToImages();
            EXPECT_EQ(kind == 2 ? pano.options->mrBarrelMode : pano.options->srBarrelMode, c.written);
            EXPECT_EQ(pano.images[0]->geometry.distortion->lensKind, c.written);
        }
    }
}

TEST_F(LensDialogs, EachImageKeepsItsShiftInThePairItsShapeUses)
{
    vdr::PanoramaBase& pano = document({{60, 40}, {40, 60}, {40, 40}});
    LensParametersDialog& d = open(pano);
    // The landscape sample shows its second pair.
    EXPECT_DOUBLE_EQ(d.currentLens.shiftX, 0.003);
    openSection(d.distortionBox);
    d.xShiftEdit->setValue(0.01);
    d.applyToImages();
    const struct {
        double x, y, xWide, yWide;
    } expected[] = {{0.0, 0.0, 0.01, 0.004}, {0.01, 0.004, 0.0, 0.0}, {0.01, 0.004, 0.0, 0.0}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const vdr::KvRegistration::ImageDistortion& dist = *pano.images[i]->geometry.distortion;
        EXPECT_DOUBLE_EQ(dist.shiftX, expected[i].x);
        EXPECT_DOUBLE_EQ(dist.shiftY, expected[i].y);
        EXPECT_DOUBLE_EQ(dist.shiftXWide, expected[i].xWide);
        EXPECT_DOUBLE_EQ(dist.shiftYWide, expected[i].yWide);
        EXPECT_FALSE(dist.oldModel);
    }
}

TEST_F(LensDialogs, EditsUncheckTheirSwitchAndCheckingItCollapsesTheSection)
{
    vdr::PanoramaBase& pano = document({{60, 40}});
    LensParametersDialog& d = open(pano);
    ASSERT_TRUE(d.distortionCheck->isChecked());
    ASSERT_TRUE(d.vignettingCheck->isChecked());

    // An open section is 131 (61) pixels high, or what its edits need with a
    // larger font than the form was drawn for; collapsed, 16 or its title.
    openSection(d.distortionBox);
    EXPECT_EQ(d.distortionBox->height(), std::max(131, d.distortionBox->minimumSizeHint().height()));
    EXPECT_EQ(d.distortionBox->minimumHeight(), d.distortionBox->maximumHeight());
    EXPECT_TRUE(d.distortionLabel->isHidden());
    d.bEdit->setValue(0.1);
    EXPECT_FALSE(d.distortionCheck->isChecked());
    EXPECT_TRUE(d.vignettingCheck->isChecked());
    QTest::mouseClick(d.distortionCheck, Qt::LeftButton, {}, QPoint(8, d.distortionCheck->height() / 2));
    EXPECT_TRUE(d.distortionCheck->isChecked());
    EXPECT_FALSE(d.distortionBox->isChecked());
    EXPECT_EQ(d.distortionBox->height(), std::max(16, d.distortionBox->fontMetrics().height() + 2));
    EXPECT_FALSE(d.distortionLabel->isHidden());

    openSection(d.vignettingParametersBox);
    EXPECT_EQ(d.vignettingParametersBox->height(), std::max(61, d.vignettingParametersBox->minimumSizeHint().height()));
    d.v3Edit->setValue(0.5);
    EXPECT_FALSE(d.vignettingCheck->isChecked());
    EXPECT_TRUE(d.distortionCheck->isChecked());

    // The switches reach the options with the write-back.
    d.applyToImages();
    EXPECT_FALSE(pano.options->fixedLensGeometry);
    EXPECT_TRUE(pano.options->fixedVignetting);
    EXPECT_EQ(pano.images[0]->geometry.correction()->vignetting[2], 0.5f);
    EXPECT_DOUBLE_EQ(pano.images[0]->geometry.distortion->b, 0.1);
}

TEST_F(LensDialogs, ValuesBeyondAnEditsRangeShowClampedAndAreWrittenUnchanged)
{
    vdr::PanoramaBase& pano = document({{60, 40}});
    const double shifts[4] = {0.0, 0.0, 0.07, 0.0};
    pano.images[0]->setDistortion(0.9, 0.0, 0.0, 0.0, shifts, 1, false);
    LensParametersDialog& d = open(pano);
    EXPECT_DOUBLE_EQ(d.aEdit->value(), 0.8);
    EXPECT_DOUBLE_EQ(d.xShiftEdit->value(), 0.05);
    EXPECT_TRUE(d.distortionCheck->isChecked());
    d.applyToImages();
    EXPECT_DOUBLE_EQ(pano.images[0]->geometry.distortion->a, 0.9);
    EXPECT_DOUBLE_EQ(pano.images[0]->geometry.distortion->shiftXWide, 0.07);
}

TEST_F(LensDialogs, OnlyTheFirstGroupIsEditedAndImagesWithoutALensModelKeepNone)
{
    vdr::PanoramaBase& pano = document({{60, 40, 1}, {60, 40, 0, false, false}, {60, 40, 0}});
    const float otherVignetting = pano.images[0]->geometry.correction()->vignetting[0];
    LensParametersDialog& d = open(pano);
    // The first image of group 0 is the sample: it has no lens model.
    EXPECT_EQ(d.currentLens.a, 0.0);
    EXPECT_EQ(d.currentLens.v1, 0.0);
    d.focalLength->setValue(50.0);
    d.applyToImages();
    const double expected = vdr::fieldOfViewFromFocal(50.0, 36.0, 24.0, 60, 40, 1);
    EXPECT_DOUBLE_EQ(pano.images[0]->geometry.fieldOfView, 40.0);
    EXPECT_EQ(pano.images[0]->geometry.correction()->vignetting[0], otherVignetting);
    EXPECT_DOUBLE_EQ(pano.images[1]->geometry.fieldOfView, expected);
    EXPECT_EQ(pano.images[1]->geometry.distortion, nullptr);
    EXPECT_FALSE(pano.images[1]->geometry.correction()->vignettingEnabled);
    EXPECT_DOUBLE_EQ(pano.images[2]->geometry.fieldOfView, expected);
    EXPECT_EQ(pano.images[2]->geometry.distortion->a, 0.0);
    EXPECT_EQ(pano.images[2]->geometry.correction()->vignetting[0], 0.0f);
    EXPECT_EQ(pano.options->focalLength, 50.0);
    // The sample is the panorama's last image after a write-back.
    EXPECT_EQ(d.sampleImage, pano.images[2]);
}

TEST_F(LensDialogs, WithoutAnImageOfTheGroupOkWritesTheFormsValues)
{
    vdr::PanoramaBase& pano = document({{60, 40, 1}});
    pano.options->focalLength = 70.0;
    pano.options->fixedLensGeometry = 1;
    LensParametersDialog& d = open(pano);
    EXPECT_EQ(d.focalLength->value(), 35.0);
    EXPECT_EQ(d.hfovEdit->value(), 50.0);
    EXPECT_EQ(d.distortionLabel->text(), QStringLiteral("TextLabel"));
    d.applyToImages();
    EXPECT_EQ(pano.options->focalLength, 35.0);
    EXPECT_FALSE(pano.options->fixedLensGeometry);
    EXPECT_DOUBLE_EQ(pano.images[0]->geometry.fieldOfView, 40.0);
}

TEST_F(LensDialogs, CancelRestoresTheSnapshotAndAChangedImageCountOnlyTheOptions)
{
    for (bool imageAdded : {false, true}) {
        SCOPED_TRACE(imageAdded ? "an image added meanwhile" : "same images");
        vdr::PanoramaBase& pano = document({{60, 40}, {40, 60}});
        pano.options->fixedVignetting = 1;
        LensParametersDialog& d = open(pano);
        openSection(d.distortionBox);
        d.aEdit->setValue(0.2);
        d.lensCombo->setCurrentIndex(2);
        d.focalLength->setValue(12.0);
        d.vignettingCheck->setChecked(true);
        d.applyToImages();
        ASSERT_EQ(pano.options->mrBarrelMode, 4);
        if (imageAdded)
            addImage(pano, {}, 2);
        d.restoreSnapshot();
        EXPECT_EQ(pano.options->mrBarrelMode, 1);
        EXPECT_EQ(pano.options->focalLength, 35.0);
        EXPECT_TRUE(pano.options->fixedVignetting);
        EXPECT_FALSE(pano.options->fixedLensGeometry);
        const vdr::KvRegistration::ImageDistortion& first = *pano.images[0]->geometry.distortion;
        const vdr::KvRegistration::ImageDistortion& second = *pano.images[1]->geometry.distortion;
        if (imageAdded) {
            EXPECT_DOUBLE_EQ(first.a, 0.2);
            EXPECT_EQ(first.lensKind, 4);
        } else {
            EXPECT_DOUBLE_EQ(pano.images[0]->geometry.fieldOfView, 40.0);
            EXPECT_DOUBLE_EQ(pano.images[1]->geometry.fieldOfView, 41.0);
            EXPECT_DOUBLE_EQ(first.a, 0.01);
            EXPECT_EQ(first.lensKind, 1);
            // Each shape's pair back, the other (0, 0).
            EXPECT_DOUBLE_EQ(first.shiftXWide, 0.003);
            EXPECT_DOUBLE_EQ(first.shiftX, 0.0);
            EXPECT_DOUBLE_EQ(second.shiftX, 0.002);
            EXPECT_DOUBLE_EQ(second.shiftXWide, 0.0);
        }
    }
}

TEST_F(LensDialogs, AZeroSensorGivesAFiniteFieldOfView)
{
    for (const FixtureImage& image : {FixtureImage {60, 40}, FixtureImage {0, 0}}) {
        SCOPED_TRACE(image.width);
        vdr::PanoramaBase& pano = document({image});
        if (image.width == 0)
            pano.images[0]->workImage.reset();
        pano.options->layout.filmWidth = 0.0;
        pano.options->layout.filmHeight = 0.0;
        LensParametersDialog& d = open(pano);
        d.applyToImages();
        const double fov = pano.images[0]->geometry.fieldOfView;
        EXPECT_TRUE(std::isfinite(fov)) << fov;
        if (image.width > 0) {
            EXPECT_GT(fov, 0.0);
        }
        EXPECT_TRUE(std::isfinite(d.hfovEdit->value()));
    }
}

TEST_F(LensDialogs, ALoadedLensUnchecksBothSwitchesAndReachesTheImagesWithTheNextEdit)
{
    LensEntry tele;
    tele.name = L"Tele";
    tele.focalLength = 200.0;
    tele.lensType = 0;
    tele.a = 0.05;
    tele.v1 = -0.3;
    std::string error;
    ASSERT_TRUE(vdr::writeLensDatabase(vdr::lensDatabasePath(), {tele}, &error)) << error;

    vdr::PanoramaBase& pano = document({{60, 40}});
    LensParametersDialog& d = open(pano);
    guiRecorder().modalAnswers.push_back([](QDialog& shown) {
        auto& db = static_cast<vdr::LensDatabaseDialog&>(shown);
        db.show();
        EXPECT_EQ(db.settingsList->count(), 1);
        EXPECT_FALSE(db.loadButton->isEnabled());
        const QRect row = db.settingsList->visualItemRect(db.settingsList->item(0));
        QTest::mouseClick(db.settingsList->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_TRUE(db.loadButton->isEnabled());
        EXPECT_TRUE(db.parametersLabel->text().contains(QStringLiteral("Datenbank-Eintrag: Tele")));
        QTest::mouseClick(db.loadButton, Qt::LeftButton);
        return db.result();
    });
    QTest::mouseClick(d.databaseButton, Qt::LeftButton);
    ASSERT_EQ(guiRecorder().modalRuns, std::vector<QString> {QStringLiteral("vdr::LensDatabaseDialog")});
    EXPECT_EQ(d.currentLens.name, L"Tele");
    EXPECT_EQ(d.focalLength->value(), 200.0);
    EXPECT_DOUBLE_EQ(d.aEdit->value(), 0.05);
    EXPECT_FALSE(d.distortionCheck->isChecked());
    EXPECT_FALSE(d.vignettingCheck->isChecked());
    // Nothing reached the images or the options yet.
    EXPECT_EQ(pano.options->focalLength, 35.0);
    EXPECT_FALSE(pano.options->fixedLensGeometry);
    EXPECT_DOUBLE_EQ(pano.images[0]->geometry.distortion->a, 0.01);
    EXPECT_DOUBLE_EQ(pano.images[0]->geometry.fieldOfView, 40.0);

    d.applyToImages();
    EXPECT_EQ(pano.options->focalLength, 200.0);
    EXPECT_TRUE(pano.options->fixedLensGeometry);
    EXPECT_TRUE(pano.options->fixedVignetting);
    EXPECT_DOUBLE_EQ(pano.images[0]->geometry.distortion->a, 0.05);
    EXPECT_EQ(pano.images[0]->geometry.correction()->vignetting[0], -0.3f);

    // Closing the database without choosing changes nothing.
    guiRecorder().modalAnswers.push_back([](QDialog& shown) {
        auto& db = static_cast<vdr::LensDatabaseDialog&>(shown);
        db.show();
        QTest::mouseClick(db.closeButton, Qt::LeftButton);
        return db.result();
    });
    d.focalLength->setValue(30.0);
    QTest::mouseClick(d.databaseButton, Qt::LeftButton);
    EXPECT_EQ(d.currentLens.focalLength, 30.0);
    EXPECT_TRUE(d.currentLens.name.empty());
}

// The whole road on a multi-row document window: a focal length typed in,
// the lens stored in the database, OK.
TEST_F(LensDialogs, SeenWorkingOnAMultiRowDocumentWindow)
{
    window = new vdr::MDIChildWin(guiMainWindow().mdiArea, L"Linsen", 2);
    vdr::PanoramaBase& pano = *window->panorama();
    fill(pano, {{60, 40}, {60, 40}, {60, 40, 1}}, 5);
    window->show();
    guiMainWindow().setCurrentDocumentWindowForTest(window);
    QApplication::processEvents();

    LensParametersDialog& d = open(pano);
    d.focalLength->setFocus();
    d.focalLength->selectAll();
    QTest::keyClicks(d.focalLength, QStringLiteral("50"));
    const double expected = vdr::fieldOfViewFromFocal(50.0, 36.0, 24.0, 60, 40, 1);
    EXPECT_NEAR(d.hfovEdit->value(), expected, 5e-4);
    // Each edit reached the group's images at once.
    EXPECT_DOUBLE_EQ(pano.images[0]->geometry.fieldOfView, expected);
    EXPECT_DOUBLE_EQ(pano.images[1]->geometry.fieldOfView, expected);
    EXPECT_DOUBLE_EQ(pano.images[2]->geometry.fieldOfView, 42.0);
    EXPECT_EQ(window->lastInvalidateLevel, 0);

    guiRecorder().modalAnswers.push_back([](QDialog& shown) {
        auto& db = static_cast<vdr::LensDatabaseDialog&>(shown);
        db.show();
        EXPECT_FALSE(db.saveButton->isEnabled());
        EXPECT_TRUE(db.parametersLabel->text().contains(QStringLiteral("Neuer Eintrag: &lt;unbenannt&gt;")));
        QTest::mouseClick(db.settingName, Qt::LeftButton);
        QTest::keyClicks(db.settingName, QStringLiteral("Tele"));
        EXPECT_TRUE(db.saveButton->isEnabled());
        QTest::mouseClick(db.saveButton, Qt::LeftButton);
        EXPECT_EQ(db.settingsList->currentRow(), 0);
        QTest::mouseClick(db.closeButton, Qt::LeftButton);
        return db.result();
    });
    QTest::mouseClick(d.databaseButton, Qt::LeftButton);
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString> {QStringLiteral("vdr::LensDatabaseDialog")});
    QTest::mouseClick(d.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    d.applyToImages();

    const std::string file = readLensBytes(vdr::lensDatabasePath());
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1);
    EXPECT_EQ(file.rfind("\"Tele\"\t0\t50.000000000000\t0\t", 0), 0u) << file;
    EXPECT_DOUBLE_EQ(pano.images[0]->geometry.fieldOfView, expected);
    EXPECT_DOUBLE_EQ(pano.images[1]->geometry.fieldOfView, expected);
    EXPECT_EQ(pano.options->focalLength, 50.0);
}

// ---- Lens database.

class LensDatabaseWindow : public LensDialogs {
protected:
    vdr::LensDatabaseDialog& openDatabase(const LensEntry& current)
    {
        database = std::make_unique<vdr::LensDatabaseDialog>(nullptr, current);
        database->show();
        QApplication::setActiveWindow(database.get());
        return *database;
    }
    void type(const QString& name)
    {
        QTest::mouseClick(database->settingName, Qt::LeftButton);
        database->settingName->selectAll();
        QTest::keyClick(database->settingName, Qt::Key_Delete);
        QTest::keyClicks(database->settingName, name);
    }
    void select(int row)
    {
        const QRect rect = database->settingsList->visualItemRect(database->settingsList->item(row));
        QTest::mouseClick(database->settingsList->viewport(), Qt::LeftButton, {}, rect.center());
    }
    std::vector<QString> listed() const
    {
        std::vector<QString> out;
        for (int i = 0; i < database->settingsList->count(); ++i)
            out.push_back(database->settingsList->item(i)->text());
        return out;
    }
    std::unique_ptr<vdr::LensDatabaseDialog> database;
};

TEST_F(LensDatabaseWindow, SavingAddsSortsOverwritesInPlaceAndAsksFirst)
{
    // A file edited by hand: its order stays until a new entry is saved;
    // lines that are no lens go with that save.
    const std::string numbers = "\t0\t24.0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0";
    {
        std::ofstream out(vdr::platform::toNativePath(vdr::lensDatabasePath()), std::ios::binary);
        // 14 fields, 13, 15 and 14 again.
        out << "\"zoom\"" << numbers << "\r\n\"kurz\"" << numbers.substr(0, numbers.rfind('\t')) << "\r\n\"Apo\""
            << numbers << "\t9\r\n\"Makro\"" << numbers << "\r\n";
    }
    LensEntry current;
    current.focalLength = 85.0;
    current.a = 0.02;
    openDatabase(current);
    EXPECT_EQ(listed(), (std::vector<QString> {QStringLiteral("zoom"), QStringLiteral("Makro")}));

    type(QStringLiteral("Portrait"));
    QTest::mouseClick(database->saveButton, Qt::LeftButton);
    EXPECT_EQ(listed(),
              (std::vector<QString> {QStringLiteral("Makro"), QStringLiteral("Portrait"), QStringLiteral("zoom")}));
    EXPECT_EQ(database->settingsList->currentRow(), 1);
    EXPECT_FALSE(database->saveButton->isEnabled());
    EXPECT_TRUE(promptTexts().empty());
    std::vector<LensEntry> stored;
    ASSERT_EQ(vdr::readLensDatabase(vdr::lensDatabasePath(), stored), vdr::LensDatabaseRead::Ok);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1].name, L"Portrait");
    const std::string saved = readLensBytes(vdr::lensDatabasePath());
    EXPECT_EQ(saved.find("kurz"), std::string::npos);
    EXPECT_EQ(saved.find("Apo"), std::string::npos);
    EXPECT_EQ(stored[1].focalLength, 85.0);

    // The exact name asks; No writes nothing.
    const std::string before = readLensBytes(vdr::lensDatabasePath());
    database->workingEntry.focalLength = 105.0;
    type(QStringLiteral("zoom"));
    guiRecorder().promptAnswers.push_back(lensAnswer(QMessageBox::No));
    QTest::mouseClick(database->saveButton, Qt::LeftButton);
    EXPECT_EQ(promptTexts(),
              std::vector<QString> {QStringLiteral("Eintrag vorhanden: Ein gleichnamiger Eintrag ist bereits "
                                                   "vorhanden. Überschreiben?")});
    EXPECT_EQ(readLensBytes(vdr::lensDatabasePath()), before);
    // Yes overwrites in place.
    QTest::mouseClick(database->saveButton, Qt::LeftButton);
    EXPECT_EQ(database->entries[2].focalLength, 105.0);
    EXPECT_EQ(database->settingsList->currentRow(), 2);

    // Only the case differs: a second entry, next to the first.
    type(QStringLiteral("ZOOM"));
    guiRecorder().prompts.clear();
    QTest::mouseClick(database->saveButton, Qt::LeftButton);
    EXPECT_TRUE(promptTexts().empty());
    const std::vector<QString> names = listed();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], QStringLiteral("Makro"));
    EXPECT_EQ(names[1], QStringLiteral("Portrait"));
    EXPECT_EQ(QString(names[2]).toLower() + names[3].toLower(), QStringLiteral("zoomzoom"));
}

TEST_F(LensDatabaseWindow, DeletingAsksAndLeavesNothingSelected)
{
    std::string error;
    ASSERT_TRUE(vdr::writeLensDatabase(vdr::lensDatabasePath(), {LensEntry {L"A"}, LensEntry {L"B"}}, &error));
    openDatabase(LensEntry {});
    EXPECT_FALSE(database->deleteButton->isEnabled());
    EXPECT_FALSE(database->loadButton->isEnabled());
    EXPECT_FALSE(database->saveButton->isEnabled());

    select(0);
    EXPECT_TRUE(database->deleteButton->isEnabled());
    guiRecorder().promptAnswers.push_back(lensAnswer(QMessageBox::No));
    QTest::mouseClick(database->deleteButton, Qt::LeftButton);
    EXPECT_EQ(listed().size(), 2u);
    QTest::mouseClick(database->deleteButton, Qt::LeftButton);
    EXPECT_EQ(promptTexts(),
              std::vector<QString>(2, QStringLiteral("Eintrag löschen: Möchten Sie diesen Eintrag wirklich löschen?")));
    EXPECT_EQ(listed(), std::vector<QString> {QStringLiteral("B")});
    EXPECT_EQ(database->selectedIndex, -1);
    EXPECT_EQ(database->settingsList->currentRow(), -1);
    EXPECT_FALSE(database->deleteButton->isEnabled());
    EXPECT_FALSE(database->loadButton->isEnabled());
    std::vector<LensEntry> stored;
    ASSERT_EQ(vdr::readLensDatabase(vdr::lensDatabasePath(), stored), vdr::LensDatabaseRead::Ok);
    EXPECT_EQ(stored.size(), 1u);

    // Save is off while an entry is selected, and with an empty name.
    type(QStringLiteral("C"));
    EXPECT_TRUE(database->saveButton->isEnabled());
    select(0);
    EXPECT_FALSE(database->saveButton->isEnabled());
    EXPECT_TRUE(database->parametersLabel->text().contains(QStringLiteral("Datenbank-Eintrag: B")));
    // Clicking into the name field shows the opener's lens again.
    QTest::mouseClick(database->settingName, Qt::LeftButton);
    EXPECT_EQ(database->selectedIndex, -1);
    EXPECT_TRUE(database->saveButton->isEnabled());
    EXPECT_TRUE(database->parametersLabel->text().contains(QStringLiteral("Neuer Eintrag: C")));
    database->settingName->selectAll();
    QTest::keyClick(database->settingName, Qt::Key_Delete);
    EXPECT_FALSE(database->saveButton->isEnabled());

    // A double click loads.
    select(0);
    QTest::mouseDClick(database->settingsList->viewport(), Qt::LeftButton, {},
                       database->settingsList->visualItemRect(database->settingsList->item(0)).center());
    EXPECT_EQ(database->result(), QDialog::Accepted);
    EXPECT_EQ(database->selectedIndex, 0);
}

TEST_F(LensDatabaseWindow, TheDescriptionNamesTheLensInTheDesignsColours)
{
    LensEntry current;
    current.name = L"<b>";
    current.focalLength = 12.5;
    current.lensType = 2;
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        vdr::appSettings.form.winDarkMode4 = dark;
        openDatabase(current);
        const QString html = database->parametersLabel->text();
        EXPECT_TRUE(html.contains(QStringLiteral("Neuer Eintrag: ")));
        EXPECT_TRUE(html.contains(QStringLiteral("Rundbild-Fischauge")));
        EXPECT_TRUE(html.contains(QLocale().toString(12.5, 'f', 3) + QStringLiteral(" mm</b>")));
        EXPECT_EQ(html.contains(QStringLiteral("#303030")), !dark);
        EXPECT_EQ(html.contains(QStringLiteral("#d0d0d0")), dark);
        EXPECT_EQ(html.contains(QStringLiteral("#bbbbbb")), dark);
    }
}

// ---- Camera data.

vdr::CameraDatabaseEntry lensCamera()
{
    vdr::CameraDatabaseEntry e;
    e.maker = "Hersteller";
    e.model = "Modell";
    e.exifMake = "MAKE";
    e.exifModel = "MODEL";
    e.minFocal = 5.0;
    e.maxFocal = 20.0;
    e.minFocal35 = 28.0;
    e.maxFocal35 = 112.0;
    e.cropFactor = 2.0;
    e.inputType = 0;
    return e;
}

TEST_F(LensDialogs, CameraChecksShowTheirTextAndFocusTheirField)
{
    const struct {
        const char* what;
        std::function<void(vdr::CamEditDialog&)> change;
        const char* text;
        const char* focus;
    } cases[] = {
        {"no maker", [](vdr::CamEditDialog& d) { d.makeEdit->clear(); },
         "Das Feld für die Herstellerbezeichnung darf nicht leer sein!", "makeEdit"},
        {"no model", [](vdr::CamEditDialog& d) { d.modelEdit->clear(); },
         "Das Feld für die Modellbezeichnung darf nicht leer sein!", "modelEdit"},
        {"35 mm minimum below 10", [](vdr::CamEditDialog& d) { d.min35Edit->setValue(9.99); },
         "Für das Brennweitenäquivalent der Kamera sind nur Werte zwischen 10 mm und 2000 mm erlaubt!", "min35Edit"},
        {"35 mm maximum", [](vdr::CamEditDialog& d) { d.max35Edit->setValue(5.0); },
         "Für das Brennweitenäquivalent der Kamera sind nur Werte zwischen 10 mm und 2000 mm erlaubt!", "max35Edit"},
        {"real minimum above 500", [](vdr::CamEditDialog& d) { d.minEdit->setValue(500.01); },
         "Für die Brennweite der Digitalkamera sind nur Werte zwischen 1 mm und 500 mm erlaubt!", "minEdit"},
        {"real maximum", [](vdr::CamEditDialog& d) { d.maxEdit->setValue(600.0); },
         "Für die Brennweite der Digitalkamera sind nur Werte zwischen 1 mm und 500 mm erlaubt!", "maxEdit"},
        {"no EXIF make", [](vdr::CamEditDialog& d) { d.eMakeEdit->clear(); },
         "Die Felder für die EXIF-Kennung dürfen nicht leer sein!", "eMakeEdit"},
        {"no EXIF model", [](vdr::CamEditDialog& d) { d.eModelEdit->clear(); },
         "Die Felder für die EXIF-Kennung dürfen nicht leer sein!", "eModelEdit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        guiRecorder().clear();
        vdr::CamEditDialog d(nullptr);
        d.entry = lensCamera();
        d.entry.exifMake.clear();
        d.entry.exifModel.clear();
        d.show();
        QApplication::setActiveWindow(&d);
        d.eMakeEdit->setText(QStringLiteral("MAKE"));
        d.eModelEdit->setText(QStringLiteral("MODEL"));
        c.change(d);
        QTest::mouseClick(d.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(promptTexts(), std::vector<QString> {QStringLiteral("Fehler: ") + QString::fromUtf8(c.text)});
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        EXPECT_EQ(guiRecorder().prompts[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(d.isVisible());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
        EXPECT_TRUE(d.entry.exifMake.empty());
    }
}

TEST_F(LensDialogs, CameraFocalLimitsHoldOnlyForTheEquivalentFocalLengths)
{
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        guiRecorder().clear();
        vdr::CamEditDialog d(nullptr);
        d.entry = lensCamera();
        d.show();
        d.inputBox->setCurrentIndex(mode);
        d.min35Edit->setValue(5.0);
        d.maxEdit->setValue(900.0);
        QTest::mouseClick(d.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(guiRecorder().prompts.size(), mode == 0 ? 1u : 0u);
        EXPECT_EQ(d.result(), mode == 0 ? QDialog::Rejected : QDialog::Accepted);
        if (mode > 0) {
            // The hidden pages' values are stored too.
            EXPECT_EQ(d.entry.minFocal35, 5.0);
            EXPECT_EQ(d.entry.maxFocal, 900.0);
            EXPECT_EQ(d.entry.inputType, mode);
        }
    }
}

TEST_F(LensDialogs, CameraTextsAreStoredWithTabsAsSpaces)
{
    vdr::CamEditDialog d(nullptr);
    d.entry = lensCamera();
    d.entry.exifMake.clear();
    d.show();
    EXPECT_TRUE(d.eMakeEdit->isEnabled());
    EXPECT_FALSE(d.eModelEdit->isEnabled());
    d.makeEdit->setText(QStringLiteral("Gro\u00dfe\tKamera"));
    d.eMakeEdit->setText(QStringLiteral("NEW\tMAKE"));
    QTest::mouseClick(d.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.entry.maker, "Gro\xdf" "e Kamera");
    EXPECT_EQ(d.entry.exifMake, "NEW MAKE");
    EXPECT_EQ(d.entry.exifModel, "MODEL");
    EXPECT_EQ(d.entry.minFocal, 5.0);
    EXPECT_EQ(d.entry.maxFocal35, 112.0);
}

TEST_F(LensDialogs, TheCropFactorPageProposesTheRatioOfUsableFocalLengths)
{
    const struct {
        double min35, min;
        double factor;
    } cases[] = {{28.0, 5.0, 5.6}, {28.0, 1.0, 2.0}, {1.0, 5.0, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min35 << " / " << c.min);
        vdr::CamEditDialog d(nullptr);
        d.entry = lensCamera();
        d.entry.minFocal35 = c.min35;
        d.entry.minFocal = c.min;
        d.show();
        EXPECT_EQ(d.stackedWidget->currentIndex(), 0);
        d.inputBox->setCurrentIndex(1);
        EXPECT_EQ(d.stackedWidget->currentIndex(), 1);
        EXPECT_NEAR(d.factorEdit->value(), c.factor, 0.005);
    }
    // Opened with mode 1, the proposal replaces the stored factor.
    vdr::CamEditDialog d(nullptr);
    d.entry = lensCamera();
    d.entry.inputType = 1;
    d.show();
    EXPECT_EQ(d.stackedWidget->currentIndex(), 1);
    EXPECT_NEAR(d.factorEdit->value(), 5.6, 0.005);
    // A known camera's identification cannot change.
    EXPECT_FALSE(d.eMakeEdit->isEnabled());
    EXPECT_FALSE(d.eModelEdit->isEnabled());
    QTest::mouseClick(d.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_NEAR(d.entry.cropFactor, 5.6, 0.005);
}

// ---- Pictures to look at.

TEST_F(LensDialogs, TheThreeDialogsAreGrabbedForALook)
{
    // The program's own design, which the test style shows.
    vdr::appSettings.form.winDarkMode4 = true;
    vdr::PanoramaBase& pano = document({{60, 40}});
    LensParametersDialog& d = open(pano);
    openSection(d.distortionBox);
    openSection(d.vignettingParametersBox);
    QApplication::processEvents();
    korvane::test::saveTestScreen(d.grab().toImage(), "lens-parameters.png");
    d.distortionBox->setChecked(false);
    d.vignettingParametersBox->setChecked(false);
    QApplication::processEvents();
    korvane::test::saveTestScreen(d.grab().toImage(), "lens-parameters-collapsed.png");

    std::string error;
    ASSERT_TRUE(vdr::writeLensDatabase(vdr::lensDatabasePath(),
                                       {LensEntry {L"Fisch 8 mm", 8.0, 2}, LensEntry {L"Tele 200", 200.0}}, &error));
    vdr::LensDatabaseDialog database(nullptr, d.currentLens);
    database.show();
    QApplication::processEvents();
    korvane::test::saveTestScreen(database.grab().toImage(), "lens-database.png");

    vdr::CamEditDialog cameraDialog(nullptr);
    cameraDialog.entry = lensCamera();
    cameraDialog.show();
    QApplication::processEvents();
    korvane::test::saveTestScreen(cameraDialog.grab().toImage(), "camera-data.png");
}

// On an X server: the lens dialog with every section open.
TEST(LensDialogsOnX, TheLensParametersDialogWithEverySectionOpenIsGrabbed)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    vdr::ProjectDocument document(L"Linse", 1, 2, nullptr);
    fill(*document.panorama, {{60, 40}}, 5);
    LensParametersDialog d(nullptr, document.panorama.get());
    d.distortionBox->setChecked(true);
    d.vignettingParametersBox->setChecked(true);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const double s = vdr::dpiScaleFactor(&d);
    EXPECT_GE(d.distortionBox->height(), int(131 * s));
    EXPECT_GE(d.vignettingParametersBox->height(), int(61 * s));
    korvane::test::saveTestScreen(d.grab().toImage(), "lens-parameters-x.png");
}

} // namespace
