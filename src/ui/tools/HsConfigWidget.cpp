#include "ui/tools/HsConfigWidget.h"

#include <QLayout>
#include <QMenu>
#include <QShowEvent>
#include <QWidgetAction>

#include "app/AppSettings.h"
#include "io/HotspotEntry.h"
#include "io/ProjectDocument.h"
#include "panorama/HotspotSet.h"
#include "panorama/PanoramaBase.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/widgets/PopupMenu.h"

namespace vdr {

namespace {

constexpr int kAnimatedKind = 14;
// The level at which a view redraws its hotspots.
constexpr int32_t kHotspotRedrawLevel = 6;

QString recoloured(QString link, bool dark)
{
    if (dark)
        link.replace(QLatin1String("#303030"), QLatin1String("#d0d0d0"));
    else
        link.replace(QLatin1String("#d0d0d0"), QLatin1String("#303030"));
    return link;
}

} // namespace

HsConfigWidget::HsConfigWidget(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    transparencyLabel->setup(transparencyEdit, tr("Transparenz (regulär):"), 100, 0, QStringLiteral("%"));
    hoverTransparencyLabel->setup(hoverTransparencyEdit, tr("Transparenz (onhover):"), 100, 0, QStringLiteral("%"));
    frameWidthLabel->setup(frameWidthEdit, tr("Frame-Breite:"), 1024, 48, QString());
    frameHeightLabel->setup(frameHeightEdit, tr("Frame-Höhe:"), 1024, 48, QString());
    framesLabel->setup(framesEdit, tr("Frames:"), 10000, 10, QString());
    // Slider units are thousandths: steps of 0.1 and 1.0.
    frameRateLabel->setup(frameRateEdit, tr("Bildrate:"), 1.0, 60.0, 24.0, 100, 1000, QStringLiteral(" fps"), 3,
                          false);
    // The form's own unit, translated with the form.
    delayLabel->setup(delayEdit, tr("Verzögerung:"), 0.0, 60.0, 0.0, 100, 1000, delayEdit->suffix(), 3, false);
    iterationsLabel->setup(iterationsEdit, tr("Wiederholungen:"), 256, 0, QString());
    const QString endless = QStringLiteral("∞");
    iterationsEdit->setSpecialValueText(endless);
    iterationsLabel->minimumText = endless;
    applyThemeColours();
}

void HsConfigWidget::applyThemeColours()
{
    const bool dark = appSettings.form.winDarkMode4;
    for (SliderPopupLabelInt* label :
         {transparencyLabel, hoverTransparencyLabel, frameWidthLabel, frameHeightLabel, framesLabel, iterationsLabel}) {
        label->enabledText = recoloured(label->enabledText, dark);
        label->setText(label->isEnabled() ? label->enabledText : label->disabledText);
    }
    for (SliderPopupLabel* label : {frameRateLabel, delayLabel})
        label->setTexts(recoloured(label->enabledText, dark), label->disabledText);
}

bool HsConfigWidget::bind(MDIChildWin* childWindow)
{
    PanoramaBase* pano = childWindow && childWindow->document() ? childWindow->panorama() : nullptr;
    HotspotEntry* item = pano && pano->hotspots ? pano->hotspots->current : nullptr;
    if (!item) {
        unbind();
        return false;
    }
    hotspot = item;
    panorama = pano;
    window = childWindow;
    spriteSheetPropertiesBox->hide();
    loading = true;
    transparencyEdit->setValue(item->transparency);
    hoverTransparencyEdit->setValue(item->hoverTransparency);
    if (item->kind == kAnimatedKind) {
        animationPropertiesBox->show();
        // The hotspot keeps no rate: it is read back from a run's length.
        if (item->duration > 0.0 && item->frameCount > 0)
            frameRateEdit->setValue(1.0 / (item->duration / item->frameCount));
        showRunRows(!item->mouseOverAnimation);
        delayEdit->setValue(item->delay);
        iterationsEdit->setValue(item->iterations < 0 ? 0 : item->iterations);
        mouseOverAnimBox->setChecked(item->mouseOverAnimation != 0);
        frameWidthEdit->setValue(item->frameWidth);
        frameHeightEdit->setValue(item->frameHeight);
        framesEdit->setValue(item->frameCount);
    } else {
        animationPropertiesBox->hide();
    }
    loading = false;
    return true;
}

bool HsConfigWidget::open(MDIChildWin* childWindow, PopupMenu* menu, QWidget* button)
{
    if (!menu || !button || !bind(childWindow))
        return false;
    menu->forwardViewport = childWindow->canvas ? childWindow->canvas->viewport() : nullptr;
    menu->forwardTarget = childWindow->canvas;
    menu->popup(button->mapToGlobal(QPoint(0, 0)));
    return true;
}

void HsConfigWidget::unbind()
{
    hotspot = nullptr;
    panorama = nullptr;
    window = nullptr;
}

void HsConfigWidget::showRunRows(bool show)
{
    delayEdit->setVisible(show);
    iterationsEdit->setVisible(show);
    delayLabel->setVisible(show);
    iterationsLabel->setVisible(show);
}

void HsConfigWidget::resetPlayback()
{
    hotspot->loopsDone = 0;
    hotspot->frame = 0;
    hotspot->elapsed = 0.0;
    hotspot->delayLeft = hotspot->delay;
}

void HsConfigWidget::on_transparencyEdit_valueChanged(int value)
{
    if (loading || !hotspot || value == hotspot->transparency)
        return;
    hotspot->transparency = value;
    if (window)
        window->invalidateView(kHotspotRedrawLevel);
}

void HsConfigWidget::on_hoverTransparencyEdit_valueChanged(int value)
{
    if (loading || !hotspot)
        return;
    hotspot->hoverTransparency = value;
}

void HsConfigWidget::on_frameRateEdit_valueChanged(double fps)
{
    if (loading || !hotspot || hotspot->frameCount <= 0)
        return;
    hotspot->duration = hotspot->frameCount / fps;
    hotspot->framePeriod = hotspot->duration / hotspot->frameCount;
}

void HsConfigWidget::on_delayEdit_valueChanged(double seconds)
{
    if (loading || !hotspot)
        return;
    hotspot->delay = seconds;
}

void HsConfigWidget::on_iterationsEdit_valueChanged(int runs)
{
    if (loading || !hotspot)
        return;
    hotspot->iterations = runs;
}

void HsConfigWidget::on_mouseOverAnimBox_stateChanged(int)
{
    if (loading || !hotspot)
        return;
    hotspot->mouseOverAnimation = mouseOverAnimBox->isChecked() ? 1 : 0;
    showRunRows(!hotspot->mouseOverAnimation);
    if (panorama && hotspot->kind == kAnimatedKind)
        resetPlayback();
}

void HsConfigWidget::on_updateButton_clicked()
{
    // A restart is asked for while nothing is being filled, so the loading
    // flag does not matter here.
    if (!hotspot || !panorama)
        return;
    if (hotspot->kind == kAnimatedKind)
        resetPlayback();
    // Frame 1 plays one run of a mouse-over animation without hovering.
    if (hotspot->mouseOverAnimation)
        hotspot->frame = 1;
}

void HsConfigWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        applyThemeColours();
    QWidget::changeEvent(event);
}

void HsConfigWidget::showEvent(QShowEvent* event)
{
    // The menu fits the groups that are visible for this hotspot.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* menu = parentWidget();
    if (menu)
        menu->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    hotspotProperties->adjustSize();
    generalPropertiesBox->adjustSize();
    animationPropertiesBox->adjustSize();
    spriteSheetPropertiesBox->adjustSize();
    adjustSize();
    if (menu) {
        menu->resize(0, 0);
        menu->adjustSize();
    }
    QWidget::showEvent(event);
}

PopupMenu* createHsConfigMenu(HsConfigWidget* popup, QWidget* parent)
{
    popup->setMinimumSize(405, 257);
    auto* menu = new PopupMenu(parent);
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(popup);
    menu->addAction(action);
    QObject::connect(menu, &QMenu::aboutToHide, popup, [menu, popup] {
        popup->unbind();
        menu->forwardViewport = nullptr;
        menu->forwardTarget = nullptr;
    });
    return menu;
}

} // namespace vdr
