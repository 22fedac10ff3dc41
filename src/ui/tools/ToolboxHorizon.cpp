#include "ui/tools/ToolboxHorizon.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "io/ImagePluginHost.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "io/XmpReaders.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "render/ViewGeometry.h"
#include "ui/MDIChildWin.h"
#include "ui/UiCallbacks.h"
#include "ui/tools/PanelDocument.h"
#include "ui/tools/PanelForm.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/ButtonTextWrap.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SvgIconTable.h"
#include "view/PreviewRenderer.h"

namespace vdr {

namespace {

QString horizonText(const char* text)
{
    return QCoreApplication::translate("horizonWidget", text);
}

void refreshView(MDIChildWin* window)
{
    if (window->renderer)
        window->renderer->overview();
    window->invalidateView(1);
    sendPreviewRefreshEvent();
}

// The image's XMP packet: the one kept with it, else the one in its file.
std::wstring xmpOf(const InputImage& image)
{
    if (!image.metadata.text.empty())
        return image.metadata.text;
    std::wstring xmp;
    const std::wstring& path = sourcePath(image);
    if (const ImagePluginHost* host = imagePluginHost(); host && !path.empty())
        host->readXmp(path, xmp);
    return xmp;
}

} // namespace

ToolboxHorizon::ToolboxHorizon(ToolboxDialog* host) : ToolboxBase(host)
{
    setParent(host);
    widget = makePanelWidget(host, "horizonWidget", 6);
    widget->resize(306, 295);
    QVBoxLayout* top = panelLayout(widget);
    horizonAccordion = makePanelHeading(widget, "horizonAccordion",
                                        horizonText(QT_TRANSLATE_NOOP("horizonWidget", "Horizont begradigen")), true);

    horizonContentWidget = new QGroupBox(widget);
    horizonContentWidget->setObjectName(QStringLiteral("horizonContentWidget"));
    setOpenHeight(horizonContentWidget, 260);
    top->addWidget(horizonContentWidget);
    auto* content = new QVBoxLayout(horizonContentWidget);
    content->setSpacing(4);
    content->setContentsMargins(4, 4, 4, 4);

    horizonBox = new QWidget(horizonContentWidget);
    horizonBox->setObjectName(QStringLiteral("horizonBox"));
    horizonBox->setMinimumSize(281, 203);
    horizonBox->setMaximumHeight(203);
    QFont normal = horizonBox->font();
    normal.setBold(false);
    horizonBox->setFont(normal);
    auto* row = new QHBoxLayout(horizonBox);
    row->setSpacing(0);
    row->setContentsMargins(11, 0, 0, 0);
    auto spacer = [&](const char* name) {
        auto* w = new QWidget(horizonBox);
        w->setObjectName(QLatin1String(name));
        w->setFixedWidth(16);
        row->addWidget(w);
    };
    spacer("widget_3");
    auto* buttons = new QWidget(horizonBox);
    buttons->setObjectName(QStringLiteral("widget_2"));
    buttons->setMinimumHeight(128);
    auto* column = new QVBoxLayout(buttons);
    column->setSpacing(7);
    column->setContentsMargins(0, 11, 0, 0);
    row->addWidget(buttons);
    spacer("widget_4");

    auto button = [&](const char* name, const char* text, int icon) {
        auto* b = new QPushButton(horizonText(text), buttons);
        b->setObjectName(QLatin1String(name));
        b->setFlat(false);
        if (icon > 0) {
            b->setIconSize(QSize(20, 20));
            b->setIcon(svgIconById(icon));
        }
        column->addWidget(b);
        return b;
    };
    horRot90Item = button("horRot90Item", QT_TRANSLATE_NOOP("horizonWidget", "90° nach Rechts Drehen"), 32);
    horRot180Item = button("horRot180Item", QT_TRANSLATE_NOOP("horizonWidget", "180° Drehen"), 33);
    horRot270Item = button("horRot270Item", QT_TRANSLATE_NOOP("horizonWidget", "90° nach Links Drehen"), 31);
    horRotAutoItem = button("horRotAutoItem", QT_TRANSLATE_NOOP("horizonWidget", "Automatischer Horizont"), 50);
    horMetadataItem = button("horMetadataItem", QT_TRANSLATE_NOOP("horizonWidget", "An Metadaten ausrichten"), 0);
    QFont bold = horMetadataItem->font();
    bold.setBold(true);
    horMetadataItem->setFont(bold);
    horMetadataItem->setMinimumHeight(27);
    column->addItem(new QSpacerItem(20, 19, QSizePolicy::Minimum, QSizePolicy::Expanding));
    content->addWidget(horizonBox);

    auto* strip = new QWidget(horizonContentWidget);
    strip->setObjectName(QStringLiteral("widget"));
    strip->setFixedHeight(40);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    horMoveHorizontallyBox =
        new QCheckBox(horizonText(QT_TRANSLATE_NOOP("horizonWidget", "Beschränke auf horizontales Verschieben")), strip);
    horMoveHorizontallyBox->setObjectName(QStringLiteral("horMoveHorizontallyBox"));
    horMoveHorizontallyBox->setFixedHeight(40);
    // A second line where the panel is narrower than the text: the text
    // room of the strip at 96 dpi, scaled to the screen.
    wrapButtonText(horMoveHorizontallyBox, int(264 * dpiScaleFactor(horMoveHorizontallyBox)));
    stripLayout->addWidget(horMoveHorizontallyBox);
    content->addWidget(strip);

    bindPanelSection(horizonAccordion, horizonContentWidget, widget, host);
    connect(horMoveHorizontallyBox, &QCheckBox::clicked, this, &ToolboxHorizon::horMoveHorizontallyBoxClicked);
    connect(horRot90Item, &QPushButton::clicked, this, &ToolboxHorizon::horRot90ItemClicked);
    connect(horRot180Item, &QPushButton::clicked, this, &ToolboxHorizon::horRot180ItemClicked);
    connect(horRot270Item, &QPushButton::clicked, this, &ToolboxHorizon::horRot270ItemClicked);
    connect(horRotAutoItem, &QPushButton::clicked, this, &ToolboxHorizon::horRotAutoItemClicked);
    connect(horMetadataItem, &QPushButton::clicked, this, &ToolboxHorizon::horMetadataItemClicked);
    horMetadataItem->hide();
}

QWidget* ToolboxHorizon::panelWidget()
{
    return widget;
}

bool ToolboxHorizon::firstImagePose(PanoramaBase* panorama, double& pitch, double& roll)
{
    pitch = roll = 0.0;
    if (!panorama || panorama->images.empty() || !panorama->images[0])
        return false;
    double heading = 0.0;
    return readGPanoPose(xmpOf(*panorama->images[0]), heading, pitch, roll);
}

void ToolboxHorizon::loadFromCurrent(ProjectDocument*)
{
    const bool free = horizonHorizontalOnly == 0;
    horMoveHorizontallyBox->setChecked(!free);
    for (QWidget* w : {static_cast<QWidget*>(horRot90Item), static_cast<QWidget*>(horRot180Item),
                       static_cast<QWidget*>(horRot270Item), static_cast<QWidget*>(horRotAutoItem), horizonBox})
        w->setEnabled(free);

    const PanelDocument current = currentPanelDocument();
    double pitch = 0.0;
    double roll = 0.0;
    const bool pose = current && current.panorama->isPanoramaAngleSet() &&
                      !current.document->state.orientationApplied && firstImagePose(current.panorama, pitch, roll);
    horMetadataItem->setVisible(pose);
}

void ToolboxHorizon::onShow()
{
    const PanelDocument current = currentPanelDocument();
    if (!current.window)
        return;
    horRotAutoItem->setVisible(current.multiRow() != nullptr);
}

void ToolboxHorizon::horMoveHorizontallyBoxClicked()
{
    horizonHorizontalOnly = horMoveHorizontallyBox->isChecked() ? 1 : 0;
    if (currentPanelDocument().window)
        updateHostNavigation();
}

void ToolboxHorizon::rotate(double multiRow, double firstImage)
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    if (PanoramaMultiRow* multi = current.multiRow()) {
        multi->cancelLivePreview();
        multi->arrangement.rollAll(multiRow);
    } else if (!current.panorama->images.empty() && current.panorama->images[0]) {
        double& roll = current.panorama->images[0]->geometry.roll;
        roll += firstImage;
        if (roll >= 360.0)
            roll -= 360.0;
    }
    refreshView(current.window);
}

void ToolboxHorizon::horRot90ItemClicked()
{
    rotate(270.0, 90.0);
}

void ToolboxHorizon::horRot180ItemClicked()
{
    rotate(180.0, 180.0);
}

void ToolboxHorizon::horRot270ItemClicked()
{
    rotate(90.0, 270.0);
}

void ToolboxHorizon::horRotAutoItemClicked()
{
    const PanelDocument current = currentPanelDocument();
    PanoramaMultiRow* multi = current ? current.multiRow() : nullptr;
    if (!multi)
        return;
    multi->cancelLivePreview();
    // As the placement by grid or metadata arranges the images, but free to
    // choose the roll that levels them best.
    multi->arrangement.arrange(multi->referenceHasExifOrientation(), multi->gridAlign,
                               multi->options ? multi->options->cylindricalOutput : 0, false, multi->hdrProperties.bracketSetCount,
                               multi->colorManagement.get());
    refreshView(current.window);
}

void ToolboxHorizon::horMetadataItemClicked()
{
    const PanelDocument current = currentPanelDocument();
    if (!current || !current.panorama->isPanoramaAngleSet())
        return;
    double pitch = 0.0;
    double roll = 0.0;
    if (!firstImagePose(current.panorama, pitch, roll))
        return;
    CameraGeometry& g = current.panorama->images[0]->geometry;
    g.pitch = pitch;
    g.roll = roll;
    normalizeAnglesDeg(g.yaw, g.pitch, g.roll);
    refreshView(current.window);
}

} // namespace vdr
