#include "ui/dialogs/DConsoleDialog.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "app/ProgramFolders.h"
#include "app/SettingsFile.h"
#include "image/GaussFilter.h"
#include "image/PanoImage.h"
#include "image/StreamImage.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "render/blend/LevelMerge.h"
#include "render/blend/StreamImageDump.h"
#include "render/seams/SeamCreator.h"
#include "threading/ThreadPool.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/imagemanager/ImageManageWidget.h"
#include "ui/widgets/SvgIconTable.h"


namespace vdr {

namespace {

SharpnessTuning& featherSet(bool adaptive) { return adaptive ? adaptiveSharpness : plainSharpness; }

float load(const std::atomic<float>& v) { return v.load(std::memory_order_relaxed); }
void store(std::atomic<float>& v, double d) { v.store(float(d), std::memory_order_relaxed); }

// A copy of an in-memory image as a stream image of the same type.
std::unique_ptr<KvRenderer::StreamImage> streamCopyOf(const PanoImage& image)
{
    auto copy = std::make_unique<KvRenderer::StreamImage>(image.width, image.height, image.pixelType, false, 0);
    const size_t bytes = size_t(image.bytesPerPixel) * size_t(image.width);
    const int slot = ThreadPool::currentWorkerSlot();
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = copy->lockRow(y, false, slot);
        std::memcpy(row, image.getRow(y), bytes);
        copy->unlockRow(y);
    }
    return copy;
}

void dump(const wchar_t* fileName, KvRenderer::StreamImage& image)
{
    // An empty path: the private folder was refused.
    const std::wstring path = developerDumpPath(fileName);
    if (!path.empty())
        saveStreamImageBmp(path, &image);
}

} // namespace

DConsoleDialog::DConsoleDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    QFont small(QStringLiteral("Courier New"));
    small.setPointSizeF(7.8);
    text2->document()->setDefaultFont(small);
    colorDialog = new QColorDialog(this);
    // The toolkit's own dialog, so that its colour signal is the same on
    // every desktop.
    colorDialog->setOption(QColorDialog::DontUseNativeDialog);
    connect(colorDialog, &QColorDialog::currentColorChanged, this, &DConsoleDialog::pickerColorChanged);
    text->append(QString());

    // The value slots are connected already: each box that changes writes
    // its rounded, limited value back into the tuning value.
    sigmaSpinBox->setValue(load(fusionTuning.sigma));
    exposureSpinBox->setValue(load(fusionTuning.exposure));
    saturationSpinBox->setValue(load(fusionTuning.saturation));
    contrastSpinBox->setValue(load(fusionTuning.contrast));
    featherSpinBox->setValue(load(plainSharpness.feather));
    factorSpinBox->setValue(load(plainSharpness.factor));
    limitSpinBox->setValue(load(plainSharpness.limit));
    alphaFactor->setValue(load(seamTuning.alphaFactor));
    alphaMaskPower->setValue(load(seamTuning.alphaMaskPower));
    alphaCap->setValue(load(seamTuning.alphaCap));
}

KorvaneQT* DConsoleDialog::mainWindow() const { return qobject_cast<KorvaneQT*>(parentWidget()); }

void DConsoleDialog::synchronousPrint(const QString& txt, int prio) { (prio == 0 ? text : text2)->append(txt); }

void DConsoleDialog::on_clearButton_clicked()
{
    text->clear();
    text2->clear();
}

void DConsoleDialog::on_sigmaSpinBox_valueChanged(double) { store(fusionTuning.sigma, sigmaSpinBox->value()); }
void DConsoleDialog::on_exposureSpinBox_valueChanged(double)
{
    store(fusionTuning.exposure, exposureSpinBox->value());
}
void DConsoleDialog::on_saturationSpinBox_valueChanged(double)
{
    store(fusionTuning.saturation, saturationSpinBox->value());
}
void DConsoleDialog::on_contrastSpinBox_valueChanged(double)
{
    store(fusionTuning.contrast, contrastSpinBox->value());
}

void DConsoleDialog::featherChanged()
{
    KorvaneQT* window = mainWindow();
    if (MDIChildWin* document = window ? window->currentDocumentWindow() : nullptr)
        document->invalidateView(3);
}

void DConsoleDialog::on_featherSpinBox_valueChanged(double)
{
    store(featherSet(adaptiveFeather->isChecked()).feather, featherSpinBox->value());
    featherChanged();
}
void DConsoleDialog::on_factorSpinBox_valueChanged(double)
{
    store(featherSet(adaptiveFeather->isChecked()).factor, factorSpinBox->value());
    featherChanged();
}
void DConsoleDialog::on_limitSpinBox_valueChanged(double)
{
    store(featherSet(adaptiveFeather->isChecked()).limit, limitSpinBox->value());
    featherChanged();
}

void DConsoleDialog::on_alphaFactor_valueChanged(double) { store(seamTuning.alphaFactor, alphaFactor->value()); }
void DConsoleDialog::on_alphaMaskPower_valueChanged(double)
{
    store(seamTuning.alphaMaskPower, alphaMaskPower->value());
}
void DConsoleDialog::on_alphaCap_valueChanged(double) { store(seamTuning.alphaCap, alphaCap->value()); }

void DConsoleDialog::on_adaptiveFeather_stateChanged(int state)
{
    SharpnessTuning& set = featherSet(state != Qt::Unchecked);
    // Read all three first: each box's slot writes back into the set.
    const float feather = load(set.feather), factor = load(set.factor), limit = load(set.limit);
    featherSpinBox->setValue(feather);
    factorSpinBox->setValue(factor);
    limitSpinBox->setValue(limit);
}

int DConsoleDialog::iconPosition() const
{
    const int entries = int(svgIconTable().size());
    return std::clamp(iconNumberBox->value(), 0, std::max(entries - 1, 0));
}

int* DConsoleDialog::iconSlot(int position, int* shown) const
{
    std::vector<SvgIconEntry>& table = editableSvgIconTable();
    if (position < 0 || size_t(position) >= table.size())
        return nullptr;
    SvgIconEntry& entry = table[size_t(position)];
    // Light text means the dark design.
    const QColor textColour = QApplication::palette().color(QPalette::WindowText);
    const bool dark = textColour.red() + textColour.green() + textColour.blue() > 384;
    const bool secondary = secondaryColorButton->isChecked();
    int* darkSlot = secondary ? &entry.secondaryDark : &entry.primaryDark;
    int* slot = dark ? darkSlot : (secondary ? &entry.secondaryLight : &entry.primaryLight);
    // A light colour of -1 paints with the dark one.
    if (shown != nullptr)
        *shown = *slot >= 0 ? *slot : std::max(*darkSlot, 0);
    return slot;
}

void DConsoleDialog::on_colorButton_clicked()
{
    int shown = 0;
    if (iconSlot(iconPosition(), &shown) != nullptr)
        colorDialog->setCurrentColor(QColor(QRgb(0xFF000000u | uint32_t(shown))));
    colorDialog->open();
}

void DConsoleDialog::pickerColorChanged(const QColor& color)
{
    text2->append(color.name());
    const int position = iconPosition();
    int* slot = iconSlot(position, nullptr);
    if (slot == nullptr)
        return;
    *slot = int(color.rgb() & 0xFFFFFFu);
    refreshIcons(svgIconTable()[size_t(position)].id);
}

void DConsoleDialog::refreshIcons(int id)
{
    KorvaneQT* window = mainWindow();
    if (window == nullptr || window->ui == nullptr)
        return;
    Ui::KorvaneQTClass& ui = *window->ui;
    const QIcon icon = svgIconById(id);
    auto set = [&](std::initializer_list<QAction*> actions) {
        for (QAction* a : actions)
            if (a != nullptr)
                a->setIcon(icon);
    };
    switch (id) {
    case 0:
    case 49:
        set({ui.actionImportImages, ui.actionImportImages2});
        break;
    case 1:
        // The single-images action exists only in some forms of the main window.
        set({window->findChild<QAction*>(QStringLiteral("actionSingleImages")), window->imagesTBAction});
        break;
    case 2:
        set({ui.actionNewProject});
        break;
    case 3:
        set({ui.actionOpenProject});
        break;
    case 4:
        set({ui.actionSaveProject, window->exportTBAction});
        break;
    case 5:
        set({ui.actionStitch360});
        break;
    case 6:
        set({ui.actionOpenManual});
        break;
    case 7:
        set({ui.actionImgPanoInfo});
        break;
    case 8:
        set({ui.actionPrintPanorama});
        break;
    case 9:
        set({ui.actionPresets});
        break;
    case 14:
        set({ui.actionShowImgNumbers});
        break;
    case 15:
        set({window->stitchTBAction});
        break;
    case 16:
        ui.menuBearbeiten->setIcon(icon);
        break;
    case 19:
        set({ui.actionRender});
        break;
    case 20:
        set({ui.actionScalePano});
        break;
    case 21:
        if (MDIChildWin* document = window->currentDocumentWindow())
            if (document->imageManager != nullptr)
                set({document->imageManager->findChild<QAction*>(QStringLiteral("actionSelectiveParameters"))});
        break;
    case 22:
        set({ui.actionZoomOriginal});
        break;
    case 23:
        set({ui.actionReplaceImages});
        break;
    case 24:
        set({ui.actionRemoveSelectedImages});
        break;
    case 30:
        set({ui.actionSaveAsImage});
        break;
    case 31:
        set({ui.actionRotate270});
        break;
    case 32:
        set({ui.actionRotate90});
        break;
    case 33:
        set({ui.actionRotate180});
        break;
    case 34:
        ui.menuOptimize->setIcon(icon);
        break;
    case 35:
        set({ui.actionHotspots});
        break;
    case 36:
        set({ui.actionOverview});
        break;
    case 37:
    case 40:
        set({ui.actionZoomIn});
        break;
    case 38:
    case 39:
        set({ui.actionZoomOut});
        break;
    case 50:
        set({ui.actionImportImages});
        break;
    case 55:
        set({ui.actionPerspectiveProjection});
        break;
    default:
        break;
    }
}

void DConsoleDialog::on_gauss2p_Button_clicked()
{
    KorvaneQT* window = mainWindow();
    MDIChildWin* document = window ? window->currentDocumentWindow() : nullptr;
    if (document == nullptr)
        return;
    auto* panorama = dynamic_cast<PanoramaMultiRow*>(document->panorama());
    if (panorama == nullptr || panorama->images.empty() || panorama->images[0] == nullptr)
        return;
    InputImage* first = panorama->images[0];
    // A released work image is loaded for the test and released again.
    const bool released = !first->workImage || !first->workImage->hasStorage();
    if (released)
        panorama->loadWorkImage(0);
    const PanoImage* work = first->workImage.get();
    if (work != nullptr && work->hasStorage() && work->width > 0 && work->height > 0) {
        auto twoPass = streamCopyOf(*work);
        auto single = std::make_unique<KvRenderer::StreamImage>(*twoPass);
        const trect rect {0, 0, work->width, work->height};
        gaussFilter(*twoPass, rect, true);
        dump(kGaussTwoPassDump, *twoPass);
        gaussFilterSmall(*single, rect, true);
        dump(kGaussSmallDump, *single);
    }
    if (released)
        panorama->releaseWorkImage(0);
}

void DConsoleDialog::showEvent(QShowEvent* event)
{
    // At the bottom-right corner of the available area of the screen that
    // holds the main window's stored geometry.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty()) {
        const WindowGeometry geometry = readWindowGeometry(settingsFolderPath() + L"Korvane.INI");
        QScreen* screen = geometry.screen >= 0 && geometry.screen < screens.size() ? screens[geometry.screen]
                                                                                    : screens.first();
        const QRect area = screen->availableGeometry();
        move(area.right() - width() + 1, area.bottom() - height() + 1);
    }
    QDialog::showEvent(event);
}

} // namespace vdr
