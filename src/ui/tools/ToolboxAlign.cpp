#include "ui/tools/ToolboxAlign.h"

#include <algorithm>

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/AppSettings.h"
#include "image/PanoImage.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "ui/MDIChildWin.h"
#include "ui/tools/PanelDocument.h"
#include "ui/tools/PanelForm.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/AccordionButton.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

// The work images of the current pair, or null.
PanoImage* pairImage(const PanelDocument& current, int offset)
{
    if (!current)
        return nullptr;
    const int i = current.controller->currentIndex + offset;
    const auto& images = current.panorama->images;
    if (current.controller->currentIndex < 0 || i < 0 || i >= int(images.size()) || !images[size_t(i)])
        return nullptr;
    return images[size_t(i)]->workImage.get();
}

} // namespace

ToolboxAlign::ToolboxAlign(ToolboxDialog* host) : ToolboxBase(host)
{
    setParent(host);
    widget = makePanelWidget(host, "alignWidget", 6);
    widget->setFixedWidth(306);
    widget->resize(306, 146);
    QVBoxLayout* top = panelLayout(widget);
    alignAccordion = makePanelHeading(widget, "alignAccordion", tr("Bildausrichtung bearbeiten"), true);
    top->addWidget(alignAccordion);

    alignContentWidget = new QGroupBox(tr("Aktuelle Überlappung"), widget);
    alignContentWidget->setObjectName(QStringLiteral("alignContentWidget"));
    alignContentWidget->setFixedHeight(107);
    top->addWidget(alignContentWidget);
    auto* grid = new QGridLayout(alignContentWidget);
    ovStatus = new QLabel(tr("Bild x und y:"), alignContentWidget);
    ovStatus->setObjectName(QStringLiteral("ovStatus"));
    makeBold(ovStatus);
    grid->addWidget(ovStatus, 0, 0, 1, 2);
    auto row = [&](int r, const char* labelName, const QString& text, const char* editName) {
        auto* label = new QLabel(text, alignContentWidget);
        label->setObjectName(QLatin1String(labelName));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QSpinBox(alignContentWidget);
        edit->setObjectName(QLatin1String(editName));
        edit->setRange(-100000, 100000);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        return edit;
    };
    ovXEdit = row(1, "label", tr("Horizontal:"), "ovXEdit");
    ovYEdit = row(2, "label_2", tr("Vertikal:"), "ovYEdit");

    bindPanelSection(alignAccordion, alignContentWidget, widget, host);
    connect(ovXEdit, qOverload<int>(&QSpinBox::valueChanged), this, &ToolboxAlign::ovXEditValueChanged);
    connect(ovYEdit, qOverload<int>(&QSpinBox::valueChanged), this, &ToolboxAlign::ovYEditValueChanged);
    loading = false;
}

QWidget* ToolboxAlign::panelWidget()
{
    return widget;
}

ToolboxAlign::Ranges ToolboxAlign::pairRanges(int widthA, int heightA, int widthB, int heightB)
{
    const int w = std::min(widthA, widthB);
    Ranges r;
    r.minOverlap = std::min(w * appSettings.stitch.minOverlap / 100, 16) + 1;
    r.maxOverlap = std::max(w * appSettings.stitch.maxOverlap / 100, r.minOverlap);
    const int o = std::min(heightA, heightB) * appSettings.stitch.maxVertOffset / 100;
    const int d = heightA - heightB + o;
    r.minOffset = std::min(-o, d);
    r.maxOffset = std::max(-o, d);
    return r;
}

void ToolboxAlign::loadFromCurrent(ProjectDocument*)
{
    const PanelDocument current = currentPanelDocument();
    loading = true;
    PanoImage* a = pairImage(current, 0);
    PanoImage* b = pairImage(current, 1);
    if (!a || !b) {
        loading = false;
        return;
    }
    const int i = current.controller->currentIndex;
    ovStatus->setText(formatPanelText(QObject::tr("Bild %d und %d:"), i + 1, i + 2));
    const Ranges r = pairRanges(a->width, a->height, b->width, b->height);
    ovXEdit->setValue(b->overlapWidth);
    ovYEdit->setValue(b->offsetY);
    ovXEdit->setRange(r.minOverlap, r.maxOverlap);
    ovYEdit->setRange(r.minOffset, r.maxOffset);
    ovXEdit->setValue(b->overlapWidth);
    ovYEdit->setValue(b->offsetY);
    loading = false;
}

void ToolboxAlign::store(bool overlap, int value)
{
    if (loading)
        return;
    const PanelDocument current = currentPanelDocument();
    PanoImage* b = pairImage(current, 1);
    if (!b)
        return;
    (overlap ? b->overlapWidth : b->offsetY) = value;
    if (current.window->viewState)
        current.window->viewState->updateScrollRange();
    current.window->updateTitle();
    current.window->invalidateView(6);
}

void ToolboxAlign::ovXEditValueChanged(int value)
{
    store(true, value);
}

void ToolboxAlign::ovYEditValueChanged(int value)
{
    store(false, value);
}

} // namespace vdr
