#include "ui/extraction/RectilinearDialog.h"
#include "ui/extraction/RectilinearDialogDetail.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppSettings.h"
#include "image/BaseImage.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "image/StreamImage.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaBase.h"
#include "platform/ImmediateLayout.h"
#include "render/ProjectionWrap360.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SliderPopupLabel.h"
#include "ui/widgets/SliderPopupLabelDescription.h"
#include "ui/widgets/SvgIconEngine.h"
#include "ui/widgets/SvgIconTable.h"
#include "webtour/ExportParams.h"

namespace vdr {

namespace extraction {

KvRenderer::ProjectionWrap360* wrapProjection = nullptr;
bool updatingControls = false;
unsigned previewBackgroundRgb = 0;

// Box index to interpolation code; 11 and 12 have no item but keep their
// codes for stored views.
constexpr int kInterpolationCodes[] = {0, 1, 3, 4, 6, 7, 8, 9, 10, 11, 12};

int interpolationCode(int index)
{
    if (index == 11)
        return 101;
    if (index == 12)
        return 102;
    if (index >= 0 && index < 11)
        return kInterpolationCodes[index];
    return 1;
}

int interpolationIndexOf(int code)
{
    if (code == 101)
        return 11;
    if (code == 102)
        return 12;
    for (int i = 0; i < 11; ++i)
        if (kInterpolationCodes[i] == code)
            return i;
    return 1;
}

bool isVerticalMapKind(int kind)
{
    return kind == 32 || kind == 4096 || kind == 8192 || kind == 0x4000 || kind == 0x8000;
}

QString dialogText(const char* text) { return QCoreApplication::translate("RectilinearDialog", text); }

} // namespace extraction

using namespace extraction;

namespace {

int interpolationIndex(int code) { return interpolationIndexOf(code); }

const char* const kLinkOpen = "<a style=\"color: #000;\" href=\"#\">";

QString linkText(const QString& caption) { return QString::fromLatin1(kLinkOpen) + caption + QStringLiteral("</a>"); }

bool darkPalette(const QWidget* w)
{
    return w->palette().color(QPalette::Window).lightness() < 128;
}

struct ProjectionText {
    uint32_t kind;
    const char* name;
    const char* title;
    const char* description;
};

const ProjectionText kProjections[] = {
    {0u, QT_TRANSLATE_NOOP("RectilinearDialog", "Übersicht"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Übersicht über die verfügbaren Projektionen"), ""},
    {1u, QT_TRANSLATE_NOOP("RectilinearDialog", "Perspektivisch (Rectilinear)"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Perspektivische (rectilineare) Projektion"),
     QT_TRANSLATE_NOOP("RectilinearDialog",
                       "Diese Projektion ahmt ein normales Kameraobjektiv nach und zeigt gerade Linien als gerade an, "
                       "ohne die Winkel zu verändern. Sie ist ideal für schmale Sichtfelder, kann aber bei "
                       "Weitwinkelansichten Objekte in Randnähe verzerren.")},
    {64u, QT_TRANSLATE_NOOP("RectilinearDialog", "Pannini"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Pannini Projektion"),
     QT_TRANSLATE_NOOP("RectilinearDialog",
                       "Ideal für eine natürlich wirkende Darstellung von Weitwinkelansichten weit über einen Winkel "
                       "von 180° hinaus. Diese von klassischen Architekturzeichnungen inspirierte Projektion reduziert "
                       "Verzerrungen in Weitwinkelansichten, indem sie gerade vertikale Linien als gerade erhält und "
                       "eine Balance zwischen Perspektive und Kompression findet. Sie eignet sich hervorragend für "
                       "Innenraum-, Architektur- und Stadtfotografie.")},
    {8u, QT_TRANSLATE_NOOP("RectilinearDialog", "Little Planet (Stereographisch)"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Little Planet (stereographische) Projektion"),
     QT_TRANSLATE_NOOP("RectilinearDialog",
                       "Dieser Typ von Fischaugen-Projektion erzeugt einen kreisförmigen, planetenähnlichen Effekt, "
                       "indem das Panorama als Kugel auf eine Ebene projiziert wird. Sie ist beliebt für kreative und "
                       "künstlerische Darstellungen von Panoramabildern.")},
    {65536u, QT_TRANSLATE_NOOP("RectilinearDialog", "Fischauge (Equidistant)"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Fischaugen-Projektion (equidistant)"),
     QT_TRANSLATE_NOOP(
         "RectilinearDialog",
         "Diese Projektion bildet eine Art von Fischaugen-Objektiv nach. Bei der äquidistanten Fischaugenprojektion "
         "bleiben die Entfernungen vom Bildmittelpunkt zu jedem anderen Punkt auf dem Bild erhalten, was zu geraden "
         "Linien führt, die nach außen strahlen. Projektionen von 180° und mehr, die senkrecht nach oben zeigen, "
         "werden in Planeterien als sog. Fulldome-Projektionen genutzt.")},
    {131072u, QT_TRANSLATE_NOOP("RectilinearDialog", "Fischauge (Orthographisch)"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Fischaugen-Projektion (orthographisch)"),
     QT_TRANSLATE_NOOP("RectilinearDialog",
                       "Nachbildung einer weiteren Art von Fischaugen-Objektiv mit einem maximalen Sichtfeld von 180°. "
                       "Das projizierte Bild erscheint dabei wie eine Kugel. Es ergeben sich starke Verzerrungen in "
                       "der Nähe des Bildrandes, aber das Bild ist in der Mitte weniger gestaucht.")},
    {4u, QT_TRANSLATE_NOOP("RectilinearDialog", "Sphärisch (Equirectangular)"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Sphärische Projektion (equirectangular)"),
     QT_TRANSLATE_NOOP(
         "RectilinearDialog",
         "Diese Projektion bildet Längen- und Breitengrade direkt auf ein rechteckiges Bild ab. Sie ist der Standard "
         "für 360°-Panoramen und virtuelle Rundgänge, verursacht aber in der Nähe der Pole eine extreme Streckung.")},
    {1024u, QT_TRANSLATE_NOOP("RectilinearDialog", "Miller"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Miller-Projektion"),
     QT_TRANSLATE_NOOP("RectilinearDialog",
                       "Eine modifizierte Mercator-Projektion, die Verzerrungen in der Nähe der Pole reduziert. Sie "
                       "kann visuell ansprechender sein als die standardmäßige equirektangulare Projektion, wobei ein "
                       "zylindrisches Layout beibehalten wird.")},
    {2048u, QT_TRANSLATE_NOOP("RectilinearDialog", "Gall (Stereographisch)"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Gall-Projektion (stereographisch)"),
     QT_TRANSLATE_NOOP(
         "RectilinearDialog",
         "Die stereografische Gall-Projektion ist eine Form der zylindrischen Projektion. Sie ist ein Kompromiss "
         "zwischen Form- und Flächenverzerrung. Sie bietet eine visuell ansprechende Möglichkeit zur Darstellung "
         "großer Sichtfelder mit minimaler Verzerrung im Bereich der Mitten.")},
    {16u, QT_TRANSLATE_NOOP("RectilinearDialog", "Mercator"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Mercator-Projektion"),
     QT_TRANSLATE_NOOP(
         "RectilinearDialog",
         "Als eine Art der Zylinderprojektion erhält die Meractor-Projektion die lokalen Winkel, führt aber zu einer "
         "starken Verzerrung in der Nähe der Pole. Diese Projektion kann kreativ in Panoramabildern eingesetzt werden "
         "und ist ideal, wenn ein Seitenverhältnis von 1:1 erwünscht ist.")},
    {2u, QT_TRANSLATE_NOOP("RectilinearDialog", "Zylindrisch"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Zylindrische Projektion"),
     QT_TRANSLATE_NOOP(
         "RectilinearDialog",
         "Bildet die 360°-Ansicht auf die Innenseite eines Zylinders ab, der wiederum als flaches Bild ausgerollt "
         "wird. Gerade, vertikale Linien bleiben wie bei allen Arten der Zylinderprojektion erhalten, alle "
         "horizontalen Linien mit Ausnahme der Horizontlinie sind gekrümmt. Vertikal ist der maximale Bildwinkel auf "
         "ca. 120° begrenzt. Darüber hinaus sind die Randbereiche stark verzerrt.")},
    {4096u, QT_TRANSLATE_NOOP("RectilinearDialog", "Transversal Sphärisch (Cassini)"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Transversale sphärische Projektion (Cassini)"),
     QT_TRANSLATE_NOOP("RectilinearDialog",
                       "Entspricht der sphärischen Projektion, ist aber um 90 Grad gedreht. Auf diese Weise kann sie "
                       "360 Grad vertikal und 180 Grad horizontal darstellen. Gut geeignet für Panoramen mit "
                       "Schwerpunkt auf einem großen vertikalen Sichtfeld.")},
    {16384u, QT_TRANSLATE_NOOP("RectilinearDialog", "Transversal Miller"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Transversale Miller-Projektion"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Entspricht der Miller-Projektion, jedoch um 90 Grad gedreht.")},
    {32768u, QT_TRANSLATE_NOOP("RectilinearDialog", "Transversal Gall (Stereograpisch)"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Transversale Gall-Projektion (stereograpisch)"),
     QT_TRANSLATE_NOOP("RectilinearDialog",
                       "Entspricht der stereografischen Gall-Projektion, jedoch um 90 Grad gedreht.")},
    {32u, QT_TRANSLATE_NOOP("RectilinearDialog", "Transversal Mercator"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Transversale Mercator-Projektion"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Entspricht der Mercator-Projektion, jedoch um 90 Grad gedreht.")},
    {8192u, QT_TRANSLATE_NOOP("RectilinearDialog", "Transversal Zylindrisch"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Transversale zylindrische Projektion"),
     QT_TRANSLATE_NOOP("RectilinearDialog", "Äquivalent zur zylindrischen Projektion, jedoch um 90 Grad gedreht. Gut "
                                            "geeignet für schmale vertikale Panoramen.")},
};

std::wstring formatView(const char* format, auto... values)
{
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return QString::fromUtf8(buffer).toStdWString();
}

// An icon of the program's icon engine from the dialog's drawings; with
// recolour its black parts take the palette's text colour.
QIcon dialogIcon(const char* name, bool recolour)
{
    return QIcon(new SvgIconEngine(QStringLiteral(":/svgs/duotoneSvgs/") + QLatin1String(name), recolour, -1));
}

// What a window manager's title bar and borders may take round a window,
// at 96 dpi; the frame itself is known only once the window shows.
constexpr int kFrameRoom = 48;

} // namespace

KvRenderer::ProjectionWrap360* extractionWrapProjection() { return wrapProjection; }

std::vector<ProjectionEntry> projectionEntries()
{
    std::vector<ProjectionEntry> list;
    for (const ProjectionText& p : kProjections) {
        ProjectionEntry e;
        e.kind = p.kind;
        e.name = dialogText(p.name);
        e.title = dialogText(p.title);
        e.description = p.description[0] ? dialogText(p.description) : QString();
        e.nameUtf8 = e.name.toUtf8();
        list.push_back(e);
    }
    return list;
}

std::vector<AspectRatioEntry> aspectRatioEntries()
{
    static const float r[17][2] = {{2, 1},  {2.35f, 1}, {1.85f, 1}, {16, 9}, {16, 10}, {5, 4},
                                   {4, 3},  {3, 2},     {1, 1},     {1, 2},  {1, 2.35f}, {1, 1.85f},
                                   {9, 16}, {10, 16},   {4, 5},     {3, 4},  {2, 3}};
    std::vector<AspectRatioEntry> list;
    for (int i = 0; i < 17; ++i)
        list.push_back({r[i][0], r[i][1], i});
    return list;
}

QString projectionEnglishName(int kind)
{
    switch (kind) {
    case 1: case 256: return QStringLiteral("Rectilinear");
    case 2: return QStringLiteral("Cylindrical");
    case 4: return QStringLiteral("Spherical");
    case 8: return QStringLiteral("Stereographic");
    case 16: return QStringLiteral("Mercator");
    case 32: return QStringLiteral("Transverse mercator");
    case 64: return QStringLiteral("Pannini");
    case 128: return QStringLiteral("Sinusiodal");
    case 512: return QStringLiteral("Planar");
    case 2048: return QStringLiteral("Gall stereographic");
    case 4096: return QStringLiteral("Transverse spherical");
    case 8192: return QStringLiteral("Transverse cylindrical");
    case 32768: return QStringLiteral("Transverse gall stereographic");
    case 65536: return QStringLiteral("Fisheye (equidistant)");
    case 131072: return QStringLiteral("Fisheye (orthographic)");
    default: return QString();
    }
}

QString formatRatioNumber(double x)
{
    if (std::fabs(x - std::trunc(x)) >= 1e-10) {
        const long long hundredths = static_cast<long long>(x * 100.0);
        return QString::number(x, 'f', hundredths % 10 != 0 ? 2 : 1);
    }
    return QString::number(static_cast<long long>(x));
}

void compactLastUsed(std::array<ViewSettings, 4>& views)
{
    for (int target = 0; target < 2; ++target) {
        if (views[target].isSet)
            continue;
        for (int k = target + 1; k < 4; ++k) {
            if (views[k].isSet) {
                views[target] = views[k];
                views[k].isSet = false;
                break;
            }
        }
    }
    if (!views[2].isSet && views[3].isSet) {
        views[2] = views[3];
        views[3].isSet = false;
    }
}

RectilinearDialog::RectilinearDialog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::RectilinearDialog>())
{
    viewSettings.reset();
    ui->setupUi(this);
    designMinimumSize = minimumSize();
    scaleWidgetForDpi(this, false);
    formMinimumSize = minimumSize();
    keepWithinScreen();
    ui->infoWidget->hide();
    fillOverviewEntries();
    pressedEntry = -1;
    fillProjectionBox();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // The lock, chain and reset drawings take the palette's text colour, so
    // that they stand out on the light and the dark headings alike; the
    // arrows sit on the round buttons' white ground in colours of their own.
    lockOpenIcon = dialogIcon("lock_unlocked.svg", true);
    lockClosedIcon = dialogIcon("lock_locked.svg", true);
    chainBreakIcon = dialogIcon("chainBreak.svg", true);
    chainLinkIcon = dialogIcon("chainLink.svg", true);
    resetIcon = dialogIcon("reset.svg", true);
    backIcon = dialogIcon("leftBack.svg", false);
    previousIcon = dialogIcon("arrow-circle-left.svg", false);
    nextIcon = dialogIcon("arrow-circle-right.svg", false);

    auto fit = [this](int) {
        fitSettingsColumn();
        ui->accordionContainer->adjustSize();
    };
    ui->viewAccordion->setContentWidget(ui->viewContentWidget, true, false, fit);
    ui->transformationAccordion->setContentWidget(ui->transformationContentWidget, true, false, fit);
    ui->outputAccordion->setContentWidget(ui->outputContentWidget, false, false, fit);
    // Opening the view or the transformation section closes the other.
    ui->viewAccordion->group = {ui->viewAccordion, ui->transformationAccordion};
    ui->transformationAccordion->group = ui->viewAccordion->group;
    ui->viewAccordion->setChecked(true);

    ui->lockPercentageButton->setIcon(lockOpenIcon);
    ui->lockSizeButton->setIcon(lockOpenIcon);
    ui->lockAspectRatio->setIcon(chainBreakIcon);
    const struct {
        QPushButton* button;
        int icon;
    } tableIcons[] = {{ui->saveButton, 30},
                      {ui->printButton, 8},
                      {ui->rSizeButton, 22},
                      {ui->zoomInButton, 37},
                      {ui->zoomOutButton, 38}};
    for (const auto& t : tableIcons)
        t.button->setIcon(svgIconById(t.icon));

    viewResetButton = addResetButton(ui->viewAccordion, resetIcon, [this] { resetViewButtonClicked(); });
    transformResetButton =
        addResetButton(ui->transformationAccordion, resetIcon, [this] { resetTransformButtonClicked(); });
    outputResetButton = addResetButton(ui->outputAccordion, resetIcon, [this] { resetOutputButtonClicked(); });

    overviewButton = createRoundButton(
        ui->previewCanvas, backIcon, [this] { ui->projectionBox->setCurrentIndex(0); },
        dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "<p>Zurück zur Übersicht</p>")), 32, overviewButtonPlacement);
    previousButton = createRoundButton(
        ui->previewCanvas, previousIcon, [this] { stepProjection(-1); },
        dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "<p>Vorherige Projektion</p>")), 40, previousButtonPlacement);
    nextButton = createRoundButton(
        ui->previewCanvas, nextIcon, [this] { stepProjection(1); },
        dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "<p>Nächste Projektion</p>")), 40, nextButtonPlacement);
    // Named like the form's own controls, so that they can be found.
    viewResetButton->setObjectName(QStringLiteral("viewResetButton"));
    transformResetButton->setObjectName(QStringLiteral("transformResetButton"));
    outputResetButton->setObjectName(QStringLiteral("outputResetButton"));
    overviewButton->setObjectName(QStringLiteral("overviewButton"));
    previousButton->setObjectName(QStringLiteral("previousButton"));
    nextButton->setObjectName(QStringLiteral("nextButton"));

    ui->okCancelBox->hide();
    ui->vertFOVLabel->hide();
    ui->projectionDescription->setStyleSheet(QStringLiteral(
        "QLabel { border-radius: 3px; border-width: 1px; border-style: solid; border-color: #96c8fd; margin: 4px; "
        "padding: 4px; background-color: #c1dfff; color: #244b73;  }"));
    ui->projectionDescription->hide();

    updatingControls = true;
    aspectRatios = aspectRatioEntries();
    ui->aspectRatioBox->addItem(dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "aktuell")), -1);
    for (const AspectRatioEntry& r : aspectRatios)
        ui->aspectRatioBox->addItem(dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "%1:%2"))
                                        .arg(formatRatioNumber(r.width), formatRatioNumber(r.height)),
                                    r.id);
    connect(ui->aspectRatioBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &RectilinearDialog::aspectRatioBoxChanged);

    for (const char* name :
         {QT_TRANSLATE_NOOP("RectilinearDialog", "Bilinear"),
          QT_TRANSLATE_NOOP("RectilinearDialog", "Bikubisch (normal)"),
          QT_TRANSLATE_NOOP("RectilinearDialog", "Bikubisch (schärfer)"),
          QT_TRANSLATE_NOOP("RectilinearDialog", "Bikubisch (weicher)"),
          QT_TRANSLATE_NOOP("RectilinearDialog", "Lanczos3 (Sinc36)"),
          QT_TRANSLATE_NOOP("RectilinearDialog", "Lanczos4 (Sinc64)"),
          QT_TRANSLATE_NOOP("RectilinearDialog", "Lanczos8 (Sinc256)"),
          QT_TRANSLATE_NOOP("RectilinearDialog", "Spline16"), QT_TRANSLATE_NOOP("RectilinearDialog", "Spline36"),
          QT_TRANSLATE_NOOP("RectilinearDialog", "Spline64"), QT_TRANSLATE_NOOP("RectilinearDialog", "Keine (NN)")})
        ui->interpolationBox->addItem(dialogText(name));
    settingsColumnWidth = ui->accordionContainer->minimumWidth();

    struct Binding {
        SliderPopupLabel* label;
        QDoubleSpinBox* edit;
        const char* caption;
        double minimum, maximum, defaultValue;
        int singleStep, pageStep;
        const char* suffix;
        int decimals;
    };
    const Binding bindings[] = {
        {ui->panLabel, ui->panEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Horizontale Ausrichtung:"), 0, 360, 180, 1,
         10, "°", 1},
        {ui->tiltLabel, ui->tiltEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Vertikale Ausrichtung:"), -90, 90, 0, 1,
         10, "°", 1},
        {ui->hfovLabel, ui->hfovEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Horz. Sichtfeld (HFoV):"), 1, 160, 100, 1,
         10, "°", 1},
        {ui->yawLabel, ui->yawEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Yaw:"), -360, 360, 0, 1, 10, "°", 2},
        {ui->pitchLabel, ui->pitchEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Pitch:"), -360, 360, 0, 1, 10, "°", 2},
        {ui->rollLabel, ui->rollEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Roll:"), -360, 360, 0, 1, 10, "°", 2},
        {ui->paniniPanLabel, ui->paniniPanEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Horizontale Ausrichtung:"), 0,
         360, 180, 1, 10, "°", 1},
        {ui->paniniTiltLabel, ui->paniniTiltEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Vertikale Ausrichtung:"), -90,
         90, 0, 1, 10, "°", 1},
        {ui->paniniHfovLabel, ui->paniniHfovEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Horz. Sichtfeld (HFoV):"), 1,
         360, 100, 1, 10, "°", 1},
        {ui->paniniDistanceLabel, ui->paniniDistanceEdit,
         QT_TRANSLATE_NOOP("RectilinearDialog", "Distanz (Kompression):"), 0, 2, 1, 1, 10, "", 2},
        {ui->paniniTopCompressionLabel, ui->paniniTopCompressionEdit,
         QT_TRANSLATE_NOOP("RectilinearDialog", "Kompression oben:"), -1, 1, 0, 1, 10, "", 2},
        {ui->paniniBottomCompressionLabel, ui->paniniBottomCompressionEdit,
         QT_TRANSLATE_NOOP("RectilinearDialog", "Kompression unten:"), -1, 1, 0, 1, 10, "", 2},
        {ui->fisheyePanLabel, ui->fisheyePanEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Horizontale Ausrichtung:"), 0,
         360, 180, 1, 10, "°", 2},
        {ui->fisheyeTiltLabel, ui->fisheyeTiltEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Vertikale Ausrichtung:"),
         -90, 90, 0, 1, 10, "°", 2},
        {ui->fisheyeFovLabel, ui->fisheyeFovEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Sichtfeld (FoV):"), 1, 360,
         180, 1, 10, "°", 2},
        {ui->fisheyeEffectLabel, ui->fisheyeEffectEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Fischaugen-Effekt:"), 0,
         100, 100, 1, 10, "%", 2},
        {ui->mapHorzLabel, ui->mapHorzEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Horizontale Mitte:"), 0, 100, 50, 1,
         10, "%", 3},
        {ui->mapVertLabel, ui->mapVertEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Vertikale Mitte:"), 0, 100, 50, 1,
         10, "%", 3},
        {ui->mapFovLabel, ui->mapFovEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Horz. Sichtfeld (HFoV):"), 1, 360,
         360, 1, 10, "°", 2},
        {ui->outputSizeLabel, ui->outputSizeEdit, QT_TRANSLATE_NOOP("RectilinearDialog", "Ausgabegröße:"), 1, 1000, 100,
         1, 10, "%", 1},
    };
    for (const Binding& b : bindings) {
        b.label->setup(b.edit, dialogText(b.caption), b.minimum, b.maximum, b.defaultValue, b.singleStep, b.pageStep,
                       QString::fromUtf8(b.suffix), b.decimals, false);
        if (b.edit != ui->outputSizeEdit && b.edit != ui->fisheyeEffectEdit)
            connect(b.edit, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                    &RectilinearDialog::viewEditChanged);
    }
    connect(ui->widthEdit, qOverload<int>(&QSpinBox::valueChanged), this, &RectilinearDialog::viewEditChanged);
    connect(ui->heightEdit, qOverload<int>(&QSpinBox::valueChanged), this, &RectilinearDialog::viewEditChanged);
    connect(ui->fisheyeFullframe, &QCheckBox::toggled, this, &RectilinearDialog::viewEditChanged);

    renderingOutput = false;
    updatingControls = false;

    editTimer = new QTimer(this);
    editTimer->setInterval(500);
    connect(editTimer, &QTimer::timeout, this, qOverload<>(&RectilinearDialog::editTimerTimer));
    refreshTimer = new QTimer(this);
    refreshTimer->setInterval(16);
    connect(refreshTimer, &QTimer::timeout, this, &RectilinearDialog::refreshTimerTimer);

    ui->previewCanvas->setMouseTracking(true);
    ui->previewCanvas->installEventFilter(this);
    ui->resultCanvas->viewport()->installEventFilter(this);

    wrapProjection = nullptr;
    viewSettings.interpolation = appSettings.stitch.projectionInterpolation;
    previewBackgroundRgb = ui->previewSheet->palette().color(QPalette::Shadow).rgb();
    ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->resultSheet));
    ui->resultCanvas->renderHost = this;
    ui->resultCanvas->viewport()->setMouseTracking(true);
    ui->saveButton->setEnabled(false);
    ui->printButton->setEnabled(false);
    clockMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    globalPointer = [] { return QCursor::pos(); };
    heldButtons = [] { return QApplication::mouseButtons(); };
}

RectilinearDialog::~RectilinearDialog()
{
    editTimer->stop();
    refreshTimer->stop();
    delete resultImage;
    resultImage = nullptr;
    delete wrapProjection;
    wrapProjection = nullptr;
    clearOverviewEntries();
}

QPushButton* RectilinearDialog::addResetButton(AccordionButton* heading, const QIcon& icon,
                                               const std::function<void()>& action)
{
    auto* button = new QPushButton(heading->parentWidget());
    button->setFlat(true);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(20, 20);
    button->setToolTip(dialogText(QT_TRANSLATE_NOOP(
        "RectilinearDialog", "<p>Einstellungen auf Vorgaben zurücksetzen. Klicken Sie mit der rechten Maustaste auf "
                             "die individuellen Bezeichnungen, um einzelne Werte zurückzusetzen.</p>")));
    connect(button, &QPushButton::clicked, this, action);
    button->setCursor(Qt::PointingHandCursor);
    scaleWidgetForDpi(button, false);
    const int inset = static_cast<int>(std::lround(6.0 * dpiScaleFactor(heading)));
    heading->geometryCallback = [heading, button, inset] {
        button->move(heading->x() + heading->width() - inset - button->width(),
                     heading->y() + (heading->height() - button->height()) / 2);
    };
    // The button sits over the heading's right end: the heading's text stays
    // as far from the button as the button from the heading's end, and the
    // column widens when a font or a language leaves less room.
    heading->setTrailingRoom(2 * inset + button->width());
    heading->geometryCallback();
    return button;
}

TransparentToolButton* RectilinearDialog::createRoundButton(QWidget* parent, const QIcon& icon,
                                                           const std::function<void()>& action,
                                                           const QString& toolTip, int iconSize,
                                                           OverlayPlacement& placement)
{
    auto* button = new TransparentToolButton(parent);
    button->setAttribute(Qt::WA_Hover);
    // Half see-through over the preview until the pointer first comes by.
    auto* effect = new QGraphicsOpacityEffect(button);
    effect->setOpacity(0.5);
    button->setGraphicsEffect(effect);
    button->opacityAnimation = new QPropertyAnimation(effect, "opacity", button);
    button->opacityAnimation->setDuration(200);
    button->setIcon(icon);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setFixedSize(44, 44);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QToolButton::clicked, this, action);
    scaleWidgetForDpi(button, false);
    button->setStyleSheet(QStringLiteral("QToolButton { background-color: #ffffff; border: none; border-radius: 10px; }"));
    placement.scale = dpiScaleFactor(parent);
    placeOverlayButton(button, parent, placement);
    return button;
}

void RectilinearDialog::placeOverlayButton(QWidget* button, QWidget* parent, const OverlayPlacement& p)
{
    const int dx = static_cast<int>(p.x * p.scale + 0.5);
    const int dy = static_cast<int>(p.y * p.scale + 0.5);
    int x = 0, y = 0;
    if (p.anchor & 1)
        x = dx;
    else if (p.anchor & 2)
        x = parent->width() - dx - button->width();
    if (p.anchor & 0x20)
        y = dy;
    else if (p.anchor & 0x40)
        y = parent->height() - dy - button->height();
    button->move(x, y);
}

void RectilinearDialog::stepProjection(int direction)
{
    const int n = ui->projectionBox->count();
    const int i = ui->projectionBox->currentIndex();
    if (i < 0 || i >= n)
        return;
    int next = i;
    do
        next = (next + n + direction) % n;
    while (next == 0 && n > 1);
    ui->projectionBox->setCurrentIndex(next);
}

void RectilinearDialog::fillProjectionBox()
{
    const bool was = updatingControls;
    updatingControls = true;
    ui->projectionBox->clear();
    projections = projectionEntries();
    for (const ProjectionEntry& e : projections) {
        ui->projectionBox->addItem(e.name, static_cast<int>(e.kind));
        ui->projectionBox->setItemData(ui->projectionBox->count() - 1,
                                       QStringLiteral("<h4>") + e.title + QStringLiteral("</h4><p>") + e.description +
                                           QStringLiteral("</p>"),
                                       Qt::ToolTipRole);
    }
    updatingControls = was;
}

int RectilinearDialog::currentProjectionKind() const
{
    const int i = ui->projectionBox->currentIndex();
    if (i < 0 || i >= static_cast<int>(projections.size()))
        return 0;
    return static_cast<int>(projections[i].kind);
}

int RectilinearDialog::projectionIndexForKind(int kind, bool exact) const
{
    if (!exact && kind == 256)
        kind = 1;
    for (size_t i = 0; i < projections.size(); ++i)
        if (static_cast<int>(projections[i].kind) == kind)
            return static_cast<int>(i);
    return 0;
}

void RectilinearDialog::updateWindowTitle()
{
    if (fieldOfViewSelection)
        return;
    QString title = dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Projektion erstellen"));
    const int i = projectionIndexForKind(viewSettings.projection);
    if (i != 0)
        title += QStringLiteral(" - ") + ui->projectionBox->itemText(i);
    setWindowTitle(title);
}

void RectilinearDialog::updateStyle()
{
    const bool dark = darkPalette(this);
    for (SliderPopupLabel* label :
         {ui->panLabel, ui->tiltLabel, ui->hfovLabel, ui->yawLabel, ui->pitchLabel, ui->rollLabel,
          ui->paniniPanLabel, ui->paniniTiltLabel, ui->paniniHfovLabel,
          static_cast<SliderPopupLabel*>(ui->paniniDistanceLabel), ui->paniniTopCompressionLabel,
          ui->paniniBottomCompressionLabel, ui->fisheyePanLabel, ui->fisheyeTiltLabel, ui->fisheyeFovLabel,
          ui->fisheyeEffectLabel, ui->mapHorzLabel, ui->mapVertLabel, ui->mapFovLabel, ui->outputSizeLabel}) {
        QString link = label->enabledText;
        if (dark)
            link.replace(QStringLiteral("#000"), QStringLiteral("#fff"));
        else
            link.replace(QStringLiteral("#fff"), QStringLiteral("#000"));
        label->setTexts(link, label->disabledText);
    }
}

void RectilinearDialog::setSourcePanorama(KvRenderer::StreamImage* image, double horizontalExtent, double lowerEdge,
                                          double upperEdge, bool spherical, bool wraps, ColorManagement* colour,
                                          PanoramaBase* pano, ProjectDocument* doc, hdr::PostProcessTonemap* tone)
{
    delete wrapProjection;
    wrapProjection = nullptr;
    sourcePanorama = image;
    yawMin = 0.0;
    yawMax = horizontalExtent;
    pitchMin = lowerEdge;
    pitchMax = upperEdge;
    sourceProjection = spherical ? 4 : 2;
    sourceWraps = wraps;
    colourManagement = colour;
    panoramaDocument = pano;
    projectDocument = doc;
    toneMapper = tone;

    const double span = yawMax - yawMin;
    if (panoramaDocument && panoramaDocument->options && panoramaDocument->options->viewSettings.isSet) {
        viewSettings = panoramaDocument->options->viewSettings;
    } else {
        viewSettings.reset();
        viewSettings.tilt = 0.0;
        viewSettings.pan = span * 0.5;
        viewSettings.hfov = std::min(span, 100.0);
        viewSettings.yaw = viewSettings.pitch = viewSettings.roll = 0.0;
        viewSettings.isSet = false;
    }
    viewSettings.interpolation = appSettings.stitch.projectionInterpolation;

    if (sourcePanorama) {
        const double deg = M_PI / 180.0;
        const double ranges[4] = {yawMin * deg, yawMax * deg, pitchMin * deg, pitchMax * deg};
        wrapProjection = new KvRenderer::ProjectionWrap360(sourcePanorama, 1, colourManagement, ranges,
                                                           sourceProjection, {}, nullptr);
    }

    updatingControls = true;
    if (fieldOfViewSelection) {
        if (wrapProjection) {
            wrapProjection->setKind(1);
            wrapProjection->validAreaOnly = true;
        }
        viewSettings.validArea = true;
        ui->planarValidBox->setChecked(true);
    } else {
        if (viewSettings.isSet) {
            if (wrapProjection)
                wrapProjection->setKind(viewSettings.projection);
            ui->interpolationBox->setCurrentIndex(interpolationIndex(viewSettings.interpolation));
            ui->planarValidBox->setChecked(viewSettings.validArea);
            ui->keystoningBox->setChecked(viewSettings.projection == 256);
        } else {
            viewSettings.projection = 1;
            if (wrapProjection)
                wrapProjection->setKind(1);
        }
        if (wrapProjection)
            wrapProjection->validAreaOnly = ui->planarValidBox->isChecked();
    }
    updatingControls = false;

    for (SliderPopupLabel* l : {ui->panLabel, ui->paniniPanLabel, ui->fisheyePanLabel})
        l->defaultValue = span * 0.5;
    for (SliderPopupLabel* l : {ui->tiltLabel, ui->paniniTiltLabel, ui->fisheyeTiltLabel})
        l->defaultValue = 0.0;
    ui->hfovLabel->defaultValue = viewSettings.hfov;
    ui->paniniHfovLabel->defaultValue = viewSettings.hfov;

    applyProjectionBoxIndex(0);
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::applyProjectionBoxIndex(int index)
{
    if (ui->projectionBox->currentIndex() != index)
        ui->projectionBox->setCurrentIndex(index);
    else
        on_projectionBox_currentIndexChanged(index);
}

void RectilinearDialog::on_projectionBox_currentIndexChanged(int index)
{
    if (updatingControls)
        return;
    const int k = currentProjectionKind();
    const bool round = !fieldOfViewSelection && k != 0;
    overviewButton->setVisible(round);
    nextButton->setVisible(round);
    previousButton->setVisible(round);
    const int previous = viewSettings.projection;

    if (k == 0) {
        if (fieldOfViewSelection)
            return;
        viewSettings.projection = 0;
        updateWindowTitle();
        updatePreviewScrollBars();
        renderOverview();
        setOverviewMode(true);
        renderOverview();
        return;
    }
    setOverviewMode(false);

    const int i = fieldOfViewSelection ? 1 : index;
    int kind = k;
    if (i == 1) {
        ui->projectionWidget->setCurrentWidget(ui->perspectiveWidgetPage);
        viewSettings.projection = ui->keystoningBox->isChecked() ? 256 : 1;
        updatingControls = true;
        ui->panEdit->setValue(viewSettings.pan);
        ui->tiltEdit->setValue(viewSettings.tilt);
        updatingControls = false;
        if (wrapProjection) {
            const bool valid = wrapProjection->validAreaOnly;
            wrapProjection->setKind(1);
            wrapProjection->validAreaOnly = true;
            updateWrapProjection();
            wrapProjection->setKind(viewSettings.projection);
            wrapProjection->validAreaOnly = valid;
        }
        kind = viewSettings.projection;
    } else if (i == 2) {
        ui->projectionWidget->setCurrentWidget(ui->paniniWidgetPage);
        viewSettings.projection = 64;
        updatingControls = true;
        ui->paniniPanEdit->setValue(viewSettings.pan);
        ui->paniniTiltEdit->setValue(viewSettings.tilt);
        ui->paniniHfovEdit->setValue(viewSettings.hfov);
        updatingControls = false;
    } else if (i >= 3 && i <= 5) {
        kind = i == 4 ? 0x10000 : i == 5 ? 0x20000 : 8;
        ui->fisheyeTiltLabel->defaultValue = kind == 8 ? 90.0 : 0.0;
        ui->projectionWidget->setCurrentWidget(ui->fisheyeWidgetPage);
        viewSettings.projection = kind;
        const double tilt = kind == 8 ? viewSettings.planetTilt : viewSettings.tilt;
        double fov = kind == 8 ? viewSettings.planetFov : viewSettings.fisheyeFov;
        updatingControls = true;
        ui->fisheyePanEdit->setValue(viewSettings.pan);
        ui->fisheyeTiltEdit->setValue(tilt);
        double maximum = 360.0;
        if (i == 5) {
            maximum = 180.0;
            fov = std::max(fov, 180.0);
        }
        ui->fisheyeFovEdit->setMaximum(maximum);
        ui->fisheyeFovLabel->setRange(1.0, maximum, fov, 1, 10);
        ui->fisheyeFovEdit->setValue(fov);
        ui->fisheyeFullframe->setVisible(kind == 0x10000);
        ui->fisheyeEffectLabel->setVisible(kind != 8);
        ui->fisheyeEffectEdit->setVisible(kind != 8);
        updatingControls = false;
    } else {
        ui->projectionWidget->setCurrentWidget(ui->mapWidgetPage);
        viewSettings.projection = k;
        ui->mapValidButton->setVisible(!isVerticalMapKind(k));
    }
    if (wrapProjection)
        wrapProjection->setKind(kind);

    const QString caption = isVerticalMapKind(k)
                                ? dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Vert. Sichtfeld (VFoV):"))
                                : dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Horz. Sichtfeld (HFoV):"));
    QString link = linkText(caption);
    if (darkPalette(this))
        link.replace(QStringLiteral("#000"), QStringLiteral("#fff"));
    ui->mapFovLabel->setTexts(link, caption);

    updateWindowTitle();
    if (previous == 0) {
        updatingControls = true;
        ui->outputSizeEdit->setValue(100.0);
        updatingControls = false;
        setOutputSizePercent(100.0);
    }
    updateOutputPercentage(ui->lockPercentageButton->isChecked());
    // Each projection shows controls of its own.
    fitSettingsColumn();
    editTimerTimer(false);
    updatePreviewScrollBars();
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::viewEditChanged()
{
    if (!updatingControls)
        editTimer->start();
}

void RectilinearDialog::editTimerTimer(bool forceRepaint)
{
    if (updatingControls)
        return;
    updatingControls = true;
    editTimer->stop();
    ViewSettings& v = viewSettings;
    bool changed = false;
    auto take = [&changed](double& field, double value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    if (ui->widthEdit->value() != static_cast<int>(v.outputWidth)) {
        const double old = v.outputWidth;
        v.outputWidth = ui->widthEdit->value();
        if (ui->lockAspectRatio->isChecked()) {
            v.outputHeight = std::max(v.outputHeight * v.outputWidth / old, 10.0);
            ui->heightEdit->setValue(static_cast<int>(v.outputHeight));
        }
        changed = true;
    }
    if (ui->heightEdit->value() != static_cast<int>(v.outputHeight)) {
        const double old = v.outputHeight;
        v.outputHeight = ui->heightEdit->value();
        if (ui->lockAspectRatio->isChecked()) {
            v.outputWidth = std::max(v.outputWidth / old * v.outputHeight, 10.0);
            ui->widthEdit->setValue(static_cast<int>(v.outputWidth));
        }
        changed = true;
    }
    switch (v.projection) {
    case 1:
    case 256:
        take(v.pan, ui->panEdit->value());
        take(v.tilt, ui->tiltEdit->value());
        if (v.hfov != ui->hfovEdit->value()) {
            take(v.hfov, ui->hfovEdit->value());
            updateVfovLabel();
        }
        break;
    case 64:
        take(v.pan, ui->paniniPanEdit->value());
        take(v.tilt, ui->paniniTiltEdit->value());
        if (v.hfov != ui->paniniHfovEdit->value()) {
            take(v.hfov, ui->paniniHfovEdit->value());
            updateVfovLabel();
        }
        if (v.paniniDistance != ui->paniniDistanceEdit->value()) {
            take(v.paniniDistance, ui->paniniDistanceEdit->value());
            updateVfovLabel();
        }
        take(v.paniniTopCompression, ui->paniniTopCompressionEdit->value());
        take(v.paniniBottomCompression, ui->paniniBottomCompressionEdit->value());
        break;
    case 8:
    case 0x10000:
    case 0x20000:
        take(v.pan, ui->fisheyePanEdit->value());
        take(v.projection == 8 ? v.planetTilt : v.tilt, ui->fisheyeTiltEdit->value());
        take(v.projection == 8 ? v.planetFov : v.fisheyeFov, ui->fisheyeFovEdit->value());
        if (v.projection == 0x10000 && v.fisheyeFullFrame != ui->fisheyeFullframe->isChecked()) {
            v.fisheyeFullFrame = ui->fisheyeFullframe->isChecked();
            changed = true;
        }
        if (v.projection != 8 && ui->fisheyeEffectEdit->value() * 0.01 != v.fisheyeEffect) {
            v.fisheyeEffect = ui->fisheyeEffectEdit->value() * 0.01;
            changed = true;
            if (v.fisheyeEffect == 0.0) {
                v.fisheyeFov = std::min(v.fisheyeFov, 170.0);
                ui->fisheyeFovEdit->setValue(v.fisheyeFov);
            }
        }
        break;
    case 0:
        break;
    default:
        if (isMapProjection(v.projection)) {
            take(v.mapFov, ui->mapFovEdit->value());
            take(v.centreX, ui->mapHorzEdit->value() * 0.01);
            take(v.centreY, ui->mapVertEdit->value() * 0.01);
        }
        break;
    }
    take(v.yaw, ui->yawEdit->value());
    take(v.pitch, ui->pitchEdit->value());
    take(v.roll, ui->rollEdit->value());
    updatingControls = false;
    if (!changed && !forceRepaint)
        return;
    if (wrapProjection)
        wrapProjection->setOutputSize(static_cast<int>(v.outputWidth), static_cast<int>(v.outputHeight));
    updatePreviewScrollBars();
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::updateControlsFromView()
{
    const ViewSettings& v = viewSettings;
    if (v.projection == 0)
        return;
    const bool was = updatingControls;
    updatingControls = true;
    ui->hfovEdit->setValue(v.hfov);
    ui->paniniHfovEdit->setValue(v.hfov);
    ui->panEdit->setValue(v.pan);
    ui->fisheyePanEdit->setValue(v.pan);
    ui->paniniPanEdit->setValue(v.pan);
    ui->tiltEdit->setValue(v.tilt);
    ui->paniniTiltEdit->setValue(v.tilt);
    if (v.projection == 8) {
        ui->fisheyeTiltEdit->setValue(v.planetTilt);
        ui->fisheyeFovEdit->setValue(v.planetFov);
    } else {
        ui->fisheyeTiltEdit->setValue(v.tilt);
        ui->fisheyeFovEdit->setValue(v.fisheyeEffect == 0.0 ? std::min(v.fisheyeFov, 170.0) : v.fisheyeFov);
    }
    ui->yawEdit->setValue(v.yaw);
    ui->pitchEdit->setValue(v.pitch);
    ui->rollEdit->setValue(v.roll);
    ui->planarValidBox->setChecked(v.validArea);
    ui->keystoningBox->setChecked(v.projection == 256);
    ui->widthEdit->setValue(static_cast<int>(std::floor(v.outputWidth)));
    ui->heightEdit->setValue(static_cast<int>(std::floor(v.outputHeight)));
    ui->paniniDistanceEdit->setValue(v.paniniDistance);
    ui->paniniTopCompressionEdit->setValue(v.paniniTopCompression);
    ui->paniniBottomCompressionEdit->setValue(v.paniniBottomCompression);
    ui->mapFovEdit->setValue(v.mapFov);
    ui->mapHorzEdit->setValue(v.centreX * 100.0);
    ui->mapVertEdit->setValue(v.centreY * 100.0);
    ui->fisheyeEffectEdit->setValue(static_cast<int>(v.fisheyeEffect * 100.0 + 0.1));
    ui->fisheyeFullframe->setChecked(v.fisheyeFullFrame);
    ui->projectionBox->setCurrentIndex(projectionIndexForKind(v.projection));
    updateVfovLabel();
    const bool round = !fieldOfViewSelection;
    overviewButton->setVisible(round);
    nextButton->setVisible(round);
    previousButton->setVisible(round);
    if (std::unique_ptr<KvRenderer::ProjectionWrap360> wrap = outputWrap()) {
        updateResultLabel(*wrap, true);
        updateOutputPercentage(ui->lockPercentageButton->isChecked());
    } else {
        updateAspectRatioBox(ui->aspectRatioBox, aspectRatios, v.outputWidth, v.outputHeight);
    }
    const int last = ui->lastUsedBox->currentIndex();
    if (last >= 0 && last < 4 && !ViewSettings::sameView(lastUsedViewSettings[last], v))
        ui->lastUsedBox->setCurrentIndex(-1);
    updatingControls = was;
}

void RectilinearDialog::updateWrapProjection()
{
    if (!wrapProjection)
        return;
    ViewSettings& v = viewSettings;
    wrapProjection->setOutputSize(static_cast<int>(v.outputWidth), static_cast<int>(v.outputHeight));
    const double deg = M_PI / 180.0;
    const bool planet = wrapProjection->outputKind == 8;
    double pan = v.pan * deg, tilt = (planet ? v.planetTilt : v.tilt) * deg, fov = v.hfov * deg;
    jobLog("before1 %.2f %.2f %.2f", pan / deg, tilt / deg, fov / deg);
    wrapProjection->constrainView(pan, tilt, fov);
    jobLog("after1 %.2f %.2f %.2f", pan / deg, tilt / deg, fov / deg);
    jobLog("before2 %.2f %.2f %.2f", pan / deg, tilt / deg, fov / deg);
    wrapProjection->constrainView(pan, tilt, fov);
    jobLog("after2 %.2f %.2f %.2f", pan / deg, tilt / deg, fov / deg);
    v.pan = pan / deg;
    (planet ? v.planetTilt : v.tilt) = tilt / deg;
    v.hfov = fov / deg;
    wrapProjection->setView(v.pan, v.tilt, 0.0, v.hfov);
    updateControlsFromView();
}

void RectilinearDialog::updateVfovLabel()
{
    if (!ui->vertFOVLabel->isVisibleTo(this))
        return;
    const double h = viewSettings.hfov * M_PI / 180.0;
    const double vfov = 2.0 * std::atan(std::tan(h / 2.0) * viewSettings.outputHeight / viewSettings.outputWidth);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", vfov * 180.0 / M_PI);
    ui->vertFOVLabel->setText(dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Vert. Sichtfeld (VFoV): %1°"))
                                  .arg(QString::fromLatin1(buffer)));
}

void RectilinearDialog::on_fisheyeEffectEdit_valueChanged(double value)
{
    if (updatingControls)
        return;
    const double f = value * 0.01;
    if (f == viewSettings.fisheyeEffect)
        return;
    viewSettings.fisheyeEffect = f;
    if (f == 0.0) {
        viewSettings.fisheyeFov = std::min(viewSettings.fisheyeFov, 170.0);
        ui->fisheyeFovEdit->setValue(viewSettings.fisheyeFov);
    }
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::on_planarValidBox_stateChanged(int)
{
    if (updatingControls)
        return;
    if (ui->projectionBox->currentIndex() == 1) {
        viewSettings.validArea = ui->planarValidBox->isChecked();
        if (wrapProjection)
            wrapProjection->validAreaOnly = viewSettings.validArea;
    }
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::on_keystoningBox_stateChanged(int)
{
    ui->planarValidBox->setVisible(!ui->keystoningBox->isChecked() && !fieldOfViewSelection);
    if (ui->projectionBox->currentIndex() == 1) {
        viewSettings.projection = ui->keystoningBox->isChecked() ? 256 : 1;
        if (wrapProjection)
            wrapProjection->setKind(viewSettings.projection);
    }
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::updateAspectRatioBox(QComboBox* box, const std::vector<AspectRatioEntry>& ratios,
                                             double width, double height)
{
    const QSignalBlocker block(box);
    if (box->count() == 0)
        return;
    if (width > 0 && height > 0)
        box->setItemText(0, width >= height ? dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "%1:%2"))
                                                  .arg(formatRatioNumber(width / height), QStringLiteral("1"))
                                            : dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "%1:%2"))
                                                  .arg(QStringLiteral("1"), formatRatioNumber(height / width)));
    else
        box->setItemText(0, QString());
    int selected = 0;
    if (box->count() >= 2) {
        for (int i = 1; i < box->count(); ++i) {
            bool ok = false;
            const int id = box->itemData(i).toInt(&ok);
            if (!ok || id < 0 || id >= static_cast<int>(ratios.size()))
                continue;
            const double q = (double(ratios[id].width) / ratios[id].height) / (width / height);
            if (q > 0.998 && q < 1.002)
                selected = i;
        }
    }
    box->setCurrentIndex(selected);
}

QString RectilinearDialog::presetDescriptionHtml(const ViewSettings& v, bool withHeading,
                                                 const QString& projectionName) const
{
    const QString name = projectionName.isEmpty() ? projectionEnglishName(v.projection) : projectionName;
    std::wstring params;
    if (isMapProjection(v.projection))
        params = formatView("x/y %.0f%% %.0f%%, FoV: %.0f°", v.centreX * 100.0, v.centreY * 100.0, v.mapFov);
    else if (v.projection == 8)
        params = formatView("%.0f°/%.0f°, FoV: %.0f°", v.pan, v.planetTilt, v.planetFov);
    else if (v.projection == 0x10000 || v.projection == 0x20000)
        params = formatView("%.0f°/%.0f°, FOV: %.0f°", v.pan, v.tilt, v.fisheyeFov);
    else if (v.projection == 64 && withHeading)
        params = formatView("%.0f°|%.0f°, FoV: %.0f°, C: %.0f, T: %.0f, B: %.0f", v.pan, v.tilt, v.hfov,
                            v.paniniDistance, v.paniniTopCompression, v.paniniBottomCompression);
    else if (v.projection == 64)
        params = formatView("%.0f°|%.0f°, FoV: %.0f°, C: %.0f", v.pan, v.tilt, v.hfov, v.paniniDistance);
    else
        params = formatView("%.0f°|%.0f°, FoV: %.0f°", v.pan, v.tilt, v.hfov);
    const QString p = QString::fromStdWString(params);
    if (!withHeading)
        return name + QStringLiteral(", ") + p;
    return QStringLiteral("<h4>") + name + QStringLiteral("</h4><p>") + p + QStringLiteral("<br>") +
           QString::fromStdWString(formatView("y|p|r %.0f°|%.0f°|%.0f°", v.yaw, v.pitch, v.roll)) +
           QStringLiteral("<br>") +
           QString::fromStdWString(formatView("max.size: %d x %d pixels", static_cast<int>(v.outputWidth),
                                              static_cast<int>(v.outputHeight))) +
           QStringLiteral("</p>");
}

void RectilinearDialog::fillPresetsBox()
{
    presets.clear();
    auto make = [](const char* name, int projection, double w, double h) {
        ViewPreset p;
        p.view.reset();
        p.view.projection = projection;
        p.view.outputWidth = w;
        p.view.outputHeight = h;
        p.name = dialogText(name).toStdWString();
        return p;
    };
    presets.push_back(
        make(QT_TRANSLATE_NOOP("RectilinearDialog", "Normale perspektivische Projektion"), 1, 3000, 2000));
    ViewPreset cube = presets[0];
    cube.name = dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Würfelseite, 90° quadratisch")).toStdWString();
    cube.view.hfov = 90;
    cube.view.pan = 45;
    cube.view.outputWidth = cube.view.outputHeight = 1000;
    presets.push_back(cube);
    ViewPreset pannini =
        make(QT_TRANSLATE_NOOP("RectilinearDialog", "180°-Pannini für Architektur und Skylines"), 64, 2350, 1000);
    pannini.view.hfov = 180;
    pannini.view.paniniShiftY = 1.5;
    presets.push_back(pannini);
    ViewPreset planet = make(QT_TRANSLATE_NOOP("RectilinearDialog", "Little Planet-Panorama"), 8, 1000, 1000);
    planet.view.planetFov = 305;
    planet.view.planetTilt = 90;
    presets.push_back(planet);
    ViewPreset dome = make(QT_TRANSLATE_NOOP("RectilinearDialog", "180°-Fulldome Projektion"), 65536, 1000, 1000);
    dome.view.fisheyeFov = 180;
    dome.view.fisheyeFullFrame = true;
    dome.view.tilt = -90;
    presets.push_back(dome);
    ViewPreset sphere =
        make(QT_TRANSLATE_NOOP("RectilinearDialog", "Vollsphärisches 360°x180°-Panorama"), 4, 2000, 1000);
    sphere.view.mapFov = 360;
    presets.push_back(sphere);

    const bool was = updatingControls;
    updatingControls = true;
    ui->presetsBox->clear();
    for (const ViewPreset& p : presets)
        ui->presetsBox->addItem(QString::fromStdWString(p.name));
    ui->presetsBox->setCurrentIndex(-1);
    updatingControls = was;
}

void RectilinearDialog::on_presetsBox_currentIndexChanged(int idx)
{
    if (updatingControls || idx < 0 || idx >= static_cast<int>(presets.size()))
        return;
    const ViewSettings preset = presets[idx].view;
    viewSettings = preset;
    double pan = viewSettings.pan;
    const int k = preset.projection;
    if (pan == 0.0 && (k == 1 || k == 8 || k == 64 || k == 256 || k == 65536 || k == 131072))
        pan = (yawMax - yawMin) * 0.5;
    viewSettings.pan = pan;
    updatingControls = true;
    ui->presetsBox->setCurrentIndex(-1);
    updatingControls = false;
    applyProjectionBoxIndex(projectionIndexForKind(k, true));
    viewSettings = preset;
    viewSettings.pan = pan;
    updateControlsFromView();
    if (ui->outputSizeEdit->value() != 100.0)
        ui->lockSizeButton->setChecked(false);
    ui->outputSizeEdit->setValue(100.0);
    editTimerTimer(false);
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::resetViewButtonClicked()
{
    ViewSettings& v = viewSettings;
    const double span = yawMax - yawMin;
    v.pan = span * 0.5;
    v.hfov = span < 100.0 ? span : 100.0;
    v.tilt = 0.0;
    v.validArea = false;
    v.paniniTopCompression = v.paniniBottomCompression = v.paniniSpare = 0.0;
    v.fisheyeFullFrame = false;
    v.planetFov = 305.0;
    v.planetTilt = 90.0;
    v.fisheyeFov = 180.0;
    v.mapFov = 360.0;
    v.paniniDistance = v.paniniShiftX = v.paniniShiftY = v.fisheyeEffect = 1.0;
    v.centreX = v.centreY = 0.5;
    updatingControls = false;
    updateControlsFromView();
    editTimerTimer(false);
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::resetTransformButtonClicked()
{
    updatingControls = true;
    ui->yawEdit->setValue(ui->yawLabel->defaultValue);
    ui->pitchEdit->setValue(ui->pitchLabel->defaultValue);
    ui->rollEdit->setValue(ui->rollLabel->defaultValue);
    updatingControls = false;
    editTimerTimer(false);
}

void RectilinearDialog::resetOutputButtonClicked()
{
    if (ui->outputSizeEdit->value() != 100.0)
        ui->lockSizeButton->setChecked(false);
    ui->outputSizeEdit->setValue(100.0);
    viewSettings.interpolation = appSettings.stitch.projectionInterpolation;
    updatingControls = true;
    ui->interpolationBox->setCurrentIndex(interpolationIndex(viewSettings.interpolation));
    updatingControls = false;
    editTimerTimer(false);
}

void RectilinearDialog::addLastUsed(const ViewSettings& view)
{
    std::array<ViewSettings, 4>& list = lastUsedViewSettings;
    const bool known = std::any_of(list.begin(), list.end(),
                                   [&](const ViewSettings& e) { return ViewSettings::sameView(view, e); });
    if (!known) {
        for (int i = 3; i > 0; --i)
            list[i] = list[i - 1];
        list[0] = view;
        list[0].isSet = true;
    }
    compactLastUsed(list);
    fillLastUsedBox();
}

void RectilinearDialog::fillLastUsedBox()
{
    updatingControls = true;
    ui->lastUsedBox->clear();
    for (const ViewSettings& e : lastUsedViewSettings) {
        if (!e.isSet)
            break;
        const int i = projectionIndexForKind(e.projection);
        const QString name = i == 0 && e.projection != 0
                                 ? dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Übersicht"))
                                 : projections[i].name;
        QString tip = presetDescriptionHtml(e, true, name);
        tip.replace(QStringLiteral("pixels"), dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Pixel")));
        tip.replace(QStringLiteral("x/y"), dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Position (x/y):")));
        tip.replace(QStringLiteral("y|p|r"),
                    dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Transformation (y/p/r):")));
        tip.replace(QStringLiteral("max.size:"), dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Max. Größe:")));
        ui->lastUsedBox->addItem(presetDescriptionHtml(e, false, name));
        ui->lastUsedBox->setItemData(ui->lastUsedBox->count() - 1, tip, Qt::ToolTipRole);
    }
    updatingControls = false;
    ui->lastUsedBox->setCurrentIndex(-1);
}

void RectilinearDialog::on_lastUsedBox_currentIndexChanged(int idx)
{
    if (updatingControls || idx < 0 || idx > 3 || !lastUsedViewSettings[idx].isSet)
        return;
    const ViewSettings entry = lastUsedViewSettings[idx];
    viewSettings = entry;
    updatingControls = true;
    ui->lastUsedBox->setCurrentIndex(-1);
    updatingControls = false;
    applyProjectionBoxIndex(projectionIndexForKind(entry.projection));
    viewSettings = entry;
    updateControlsFromView();
    editTimerTimer(false);
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::setupForFieldOfViewSelection(int width, int height)
{
    viewSettings.validArea = true;
    ui->planarValidBox->setChecked(true);
    applyProjectionBoxIndex(1);
    fieldOfViewSelection = true;
    on_projectionBox_currentIndexChanged(1);
    viewSettings.outputWidth = width;
    viewSettings.outputHeight = height;
    ui->okCancelBox->show();
    for (QWidget* w : std::initializer_list<QWidget*>{ui->interpolationLabel, ui->interpolationBox, ui->renderButton,
                                                      ui->renderButtonContainer})
        w->hide();
    // The view section stays open: its heading no longer folds it.
    AccordionButton* heading = ui->viewAccordion;
    if (heading->isEnabled() && heading->collapsed)
        heading->expand(true);
    heading->setEnabled(false);
    heading->setCheckable(false);
    hideToolButtonArrow(heading);
    heading->setStateIcon(0);
    heading->setCursor(Qt::ArrowCursor);
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->transformationAccordion, ui->transformationContentWidget, ui->outputAccordion,
             ui->outputContentWidget, overviewButton, nextButton, previousButton, viewResetButton,
             transformResetButton, outputResetButton, ui->planarValidBox, ui->keystoningBox,
             ui->projectionContainer, ui->presetsContainer})
        w->hide();
    ui->vertFOVLabel->show();
    ui->infoLabel->setStyleSheet(QStringLiteral(
        "QLabel { border-radius: 3px; border-width: 1px; border-style: solid; border-color: #96c8fd; margin: 4px; "
        "padding: 4px; background-color: #c1dfff; color: #244b73;  }"));
    ui->infoLabel->setText(dialogText(QT_TRANSLATE_NOOP(
        "RectilinearDialog", "Hinweis: Wählen Sie per Maus den gewünschten Bildausschnitt. Mit dem Mausrad kann im "
                             "Bild gezoomt werden.")));
    ui->infoWidget->show();
    if (wrapProjection) {
        wrapProjection->setKind(1);
        wrapProjection->validAreaOnly = true;
    }
    updateWrapProjection();
    updateVfovLabel();
    renderPreview();
}

void RectilinearDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        updateStyle();
    QWidget::changeEvent(event);
}

// The settings column is as wide as its widest text needs, in the style
// and fonts of the moment: the form's width fits a narrow font only, and
// it does not follow the DPI.
void RectilinearDialog::fitSettingsColumn()
{
    int width = settingsColumnWidth;
    const QMargins margins =
        ui->accordionContainer->layout() ? ui->accordionContainer->layout()->contentsMargins() : QMargins();
    fitSpinBoxWidths(ui->accordionContainer);
    // The projection box shows the name of whichever projection is chosen.
    fitWidthToSizeHint(ui->projectionBox);
    // The minimum sizes below are the layouts'. A box or caption changed
    // just now reaches the layouts around its own only one level a pass of
    // the event loop: every layout of the column is brought up to date here,
    // innermost first.
    const QList<QWidget*> inner = ui->accordionContainer->findChildren<QWidget*>();
    for (auto w = inner.rbegin(); w != inner.rend(); ++w)
        if (QLayout* layout = (*w)->layout())
            layout->activate();
    ui->interpolationBox->ensurePolished();
    ui->interpolationBox->setMinimumWidth(ui->interpolationBox->minimumSizeHint().width() +
                                          ui->interpolationBox->fontMetrics().horizontalAdvance(
                                              ui->interpolationBox->itemText(1)));
    for (QWidget* content : {ui->viewContentWidget, ui->transformationContentWidget, ui->outputContentWidget}) {
        content->ensurePolished();
        width = std::max(width, content->minimumSizeHint().width() + margins.left() + margins.right());
    }
    // The shown sections with what lies around their contents.
    width = std::max(width, ui->accordionContainer->minimumSizeHint().width());
    ui->accordionContainer->setMinimumWidth(width);
    ui->accordionContainer->setMaximumWidth(width);
}

void RectilinearDialog::keepWithinScreen()
{
    const QScreen* screen = (parentWidget() ? parentWidget() : this)->screen();
    if (!screen)
        return;
    const int room = static_cast<int>(kFrameRoom * dpiScaleFactor(this));
    const QSize area = screen->availableGeometry().size() - QSize(room, room);
    // The form's minimum, never below its 96-dpi size, as long as the screen
    // holds it; on a lower screen (1600 x 1000 at 150 %) the screen's room
    // wins, so that the dialog's buttons stay on it.
    setMinimumSize(formMinimumSize.expandedTo(designMinimumSize).boundedTo(area));
}

void RectilinearDialog::showEvent(QShowEvent* event)
{
    updateStyle();
    fitSettingsColumn();
    // Once more on the screen the dialog shows on.
    keepWithinScreen();
    if (!viewSettings.isSet) {
        ui->interpolationBox->setCurrentIndex(interpolationIndex(appSettings.stitch.projectionInterpolation));
        ui->planarValidBox->setChecked(fieldOfViewSelection || appSettings.stitch.checkConstraints != 0);
        if (!fieldOfViewSelection)
            ui->keystoningBox->setChecked(appSettings.stitch.convergingVerticals != 0);
    }
    compactLastUsed(lastUsedViewSettings);
    fillLastUsedBox();
    fillPresetsBox();
    QFont bold = ui->projectionBox->font();
    bold.setBold(true);
    ui->projectionBox->setItemData(1, bold, Qt::FontRole);
    platform::layout::ImmediateLayout* strip = platform::layout::programLayout();
    if (!strip) {
        platform::layout::createProgramLayout({800.0f, 600.0f});
        strip = platform::layout::programLayout();
    }
    strip->setLayoutSize({float(ui->previewCanvas->width()), float(ui->previewCanvas->height())});
    if (QWidget* p = parentWidget()) {
        resize(p->size());
        move(p->mapToGlobal(QPoint(0, 0)));
        setGeometry(p->geometry());
        if (p->isMaximized())
            showMaximized();
    }
    QDialog::showEvent(event);
}

void RectilinearDialog::hideEvent(QHideEvent* event)
{
    if (panoramaDocument && panoramaDocument->options) {
        panoramaDocument->options->viewSettings = viewSettings;
        panoramaDocument->options->viewSettings.isSet = true;
    }
    appSettings.stitch.projectionInterpolation = interpolationCode(ui->interpolationBox->currentIndex());
    appSettings.stitch.checkConstraints = ui->planarValidBox->isChecked() ? 1 : 0;
    if (!fieldOfViewSelection)
        appSettings.stitch.convergingVerticals = ui->keystoningBox->isChecked() ? 1 : 0;
    QDialog::hideEvent(event);
}

bool RectilinearDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->previewCanvas) {
        jobLog("event type %d", static_cast<int>(event->type()));
        switch (event->type()) {
        case QEvent::Resize:
            if (viewSettings.projection != 0) {
                placeOverlayButton(overviewButton, ui->previewCanvas, overviewButtonPlacement);
                placeOverlayButton(previousButton, ui->previewCanvas, previousButtonPlacement);
                placeOverlayButton(nextButton, ui->previewCanvas, nextButtonPlacement);
            } else {
                updatePreviewScrollBars();
            }
            updateWrapProjection();
            renderPreview();
            if (viewSettings.projection == 0)
                updatePreviewScrollBars();
            break;
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::ToolTip:
            if (viewSettings.projection == 0 && overviewCanvasEvent(event))
                return true;
            break;
        case QEvent::MouseButtonPress:
            previewMouseDown(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            previewMouseUp(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseMove:
            previewMouseMove(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::Wheel:
            previewMouseWheel(static_cast<QWheelEvent*>(event));
            return true;
        default:
            break;
        }
    } else if (watched == ui->resultCanvas->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            resultAreaMouseDown(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            resultAreaMouseUp(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseMove:
            resultAreaMouseMove(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::Wheel:
            resultAreaMouseWheel(static_cast<QWheelEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int32_t pickViewCallback(ExportParams* params, double* pan, double* tilt, double* hfov, int32_t pageWidth,
                         int32_t pageHeight, double minHfov, double maxHfov, ColorManagement* colorManagement,
                         hdr::PostProcessTonemap* tonemapSettings)
{
    if (!params || !pan || !tilt || !hfov)
        return 0;
    RectilinearDialog dialog(params->mainWindow);
    dialog.setWindowTitle(QCoreApplication::translate("RectilinearDialog", "Sichtfeld einstellen..."));
    dialog.fieldOfViewSelection = true;
    dialog.viewSettings.validArea = true;
    dialog.setSourcePanorama(static_cast<KvRenderer::StreamImage*>(params->imageKind == static_cast<int32_t>(imageKindStream) ? params->image : nullptr),
                             params->maxPan - params->minPan, params->minTilt, params->maxTilt,
                             params->projectFlag == 1, params->full360 == 1, colorManagement, nullptr, nullptr,
                             tonemapSettings);
    dialog.setupForFieldOfViewSelection(pageWidth, pageHeight);
    dialog.viewSettings.pan = *pan;
    dialog.viewSettings.tilt = *tilt;
    dialog.viewSettings.hfov = std::clamp(*hfov, std::min(minHfov, maxHfov), std::max(minHfov, maxHfov));
    if (KvRenderer::ProjectionWrap360* wrap = extractionWrapProjection())
        wrap->setView(*pan, *tilt, 0.0, dialog.viewSettings.hfov);
    dialog.updateWrapProjection();
    dialog.updateControlsFromView();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    *pan = dialog.viewSettings.pan;
    *tilt = dialog.viewSettings.tilt;
    *hfov = std::clamp(dialog.viewSettings.hfov, std::min(minHfov, maxHfov), std::max(minHfov, maxHfov));
    return 1;
}

} // namespace vdr
