#include "ui/tools/ToolboxBlend.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "io/DocumentModeController.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaSingleRow.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/UiCallbacks.h"
#include "ui/tools/PanelDocument.h"
#include "ui/tools/PanelForm.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/AccordionButton.h"
#include "view/ViewState.h"

namespace vdr {

int32_t blendBandWidth(int32_t overlapWidth, int widthPercent)
{
    int32_t b = int32_t(double(int64_t(overlapWidth) * widthPercent) * 0.01 + 0.5);
    if (b == 0)
        b = 1;
    if (b > overlapWidth)
        b = overlapWidth;
    return b;
}

int32_t blendBandStart(int32_t overlapWidth, int32_t bandWidth, int positionPercent)
{
    return int32_t(double(int64_t(positionPercent) * (overlapWidth - bandWidth)) * 0.01 + 0.5);
}

int blendWidthPercent(int32_t overlapWidth, int32_t start, int32_t end)
{
    if (overlapWidth <= 0)
        return 100;
    const int64_t percent = int64_t(end - start) * 100 / overlapWidth;
    return int(std::clamp<int64_t>(percent, 1, 100));
}

int blendPositionPercent(int32_t overlapWidth, int32_t start, int32_t end)
{
    const int64_t room = int64_t(overlapWidth) - (int64_t(end) - start);
    if (overlapWidth <= 0 || room <= 0)
        return 0;
    return int(std::clamp<int64_t>(int64_t(start) * 100 / room, 0, 100));
}

std::function<bool(singlerow::PairDetails&)> ToolboxBlend::restoreStrip = [](singlerow::PairDetails& pair) {
    return pair.restoreStrip();
};

namespace {

QSlider* makeBar(QWidget* parent, const char* name, int minimum, int maximum)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(minimum, maximum);
    bar->setTickPosition(QSlider::TicksAbove);
    bar->setTickInterval(5);
    return bar;
}

QLabel* makeValueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedWidth(29);
    return label;
}

} // namespace

ToolboxBlend::ToolboxBlend(ToolboxDialog* hostWindow) : ToolboxBase(hostWindow)
{
    buildForm();
    bindPanelSection(blendAccordion, blendContentWidget, widget, host);
    blendMultibandBox->addItem(tr("Statisches Multiband (Standard)"));
    blendMultibandBox->addItem(tr("Adaptives Multiband (Anti-Ghost)"));
    connect(blendMultibandBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxBlend::blendMultibandBoxIndexChanged);
    connect(blendWidthBar, &QSlider::valueChanged, this, &ToolboxBlend::blendWidthBarValueChanged);
    connect(blendPosBar, &QSlider::valueChanged, this, &ToolboxBlend::blendPosBarValueChanged);
    blendTimer = new QTimer(this);
    blendTimer->setInterval(400);
    connect(blendTimer, &QTimer::timeout, this, &ToolboxBlend::blendTimerUpdate);
}

ToolboxBlend::~ToolboxBlend()
{
    blendTimer->stop();
    delete blendTimer;
    delete widget;
}

void ToolboxBlend::buildForm()
{
    const auto formText = [](const char* text) { return QCoreApplication::translate("blendWidget", text); };
    widget = makePanelWidget(host, "blendWidget", 2);
    widget->resize(306, 237);
    blendAccordion = makePanelHeading(widget, "blendAccordion",
                                      formText(QT_TRANSLATE_NOOP("blendWidget", "Überblendungen bearbeiten")), true);

    blendContentWidget = new QWidget(widget);
    blendContentWidget->setObjectName(QStringLiteral("blendContentWidget"));
    // The current overlap's box and the method row below it.
    setOpenHeight(blendContentWidget, 219);
    auto* content = new QVBoxLayout(blendContentWidget);
    content->setSpacing(4);
    content->setContentsMargins(4, 4, 4, 4);
    panelLayout(widget)->addWidget(blendContentWidget);

    blendBox = new QGroupBox(formText(QT_TRANSLATE_NOOP("blendWidget", "Aktuelle Überlappung")), blendContentWidget);
    blendBox->setObjectName(QStringLiteral("blendBox"));
    blendBox->setFixedHeight(151);
    content->addWidget(blendBox);
    auto* box = new QVBoxLayout(blendBox);
    blendStatus = new QLabel(formText(QT_TRANSLATE_NOOP("blendWidget", "Bild x und y:")), blendBox);
    blendStatus->setObjectName(QStringLiteral("blendStatus"));
    makeBold(blendStatus);
    box->addWidget(blendStatus);
    // A caption over a bar with its value beside it.
    const auto addBarRow = [&](QLabel*& caption, const char* captionName, const QString& text, QSlider*& bar,
                               const char* barName, int minimum, QLabel*& value, const char* valueName) {
        caption = new QLabel(text, blendBox);
        caption->setObjectName(QLatin1String(captionName));
        box->addWidget(caption);
        auto* row = new QHBoxLayout;
        bar = makeBar(blendBox, barName, minimum, 100);
        value = makeValueLabel(blendBox, valueName);
        row->addWidget(bar);
        row->addWidget(value);
        box->addLayout(row);
    };
    addBarRow(label6, "label6", formText(QT_TRANSLATE_NOOP("blendWidget", "Breite Überblendung (%):")), blendWidthBar,
              "blendWidthBar", 1, blendWidthLabel, "blendWidthLabel");
    addBarRow(label7, "label7", formText(QT_TRANSLATE_NOOP("blendWidget", "Position Überblendung:")), blendPosBar,
              "blendPosBar", 0, blendPosLabel, "blendPosLabel");

    methodWidget = new QWidget(blendContentWidget);
    methodWidget->setObjectName(QStringLiteral("widget"));
    // The method's caption over its box: the methods' names need the
    // row's whole width.
    methodWidget->setFixedSize(297, 56);
    content->addWidget(methodWidget);
    auto* method = new QVBoxLayout(methodWidget);
    method->setContentsMargins(0, 0, 0, 0);
    method->setSpacing(4);
    blendMethodLabel = new QLabel(formText(QT_TRANSLATE_NOOP("blendWidget", "Überblenden:")), methodWidget);
    blendMethodLabel->setObjectName(QStringLiteral("blendMethodLabel"));
    blendMethodLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QString labelTip = formText(QT_TRANSLATE_NOOP(
        "blendWidget",
        "Das Standardvefahren bietet ein hochwertiges und sehr schnelles Überblenden, das adaptive Verfahren "
        "analysisiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)"));
    blendMethodLabel->setToolTip(labelTip);
    blendMethodLabel->setStatusTip(labelTip);
    blendMultibandBox = new QComboBox(methodWidget);
    blendMultibandBox->setObjectName(QStringLiteral("blendMultibandBox"));
    const QString boxTip = formText(QT_TRANSLATE_NOOP(
        "blendWidget",
        "Das Standardverfahren bietet ein hochwertiges und schnelles Überblenden, das adaptive Verfahren "
        "analysiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)"));
    blendMultibandBox->setToolTip(boxTip);
    blendMultibandBox->setStatusTip(boxTip);
    method->addWidget(blendMethodLabel);
    method->addWidget(blendMultibandBox);
}

QWidget* ToolboxBlend::panelWidget()
{
    return widget;
}

singlerow::PairDetails* ToolboxBlend::currentPair() const
{
    return currentPairOf(currentPanelDocument().document);
}

void ToolboxBlend::showStoredMethod(bool adaptive)
{
    // Reconnected around the change, so that showing the stored method
    // never asks the method question.
    disconnect(blendMultibandBox, nullptr, this, nullptr);
    blendMultibandBox->setCurrentIndex(adaptive ? 1 : 0);
    connect(blendMultibandBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxBlend::blendMultibandBoxIndexChanged);
}

void ToolboxBlend::loadFromCurrent(ProjectDocument* document)
{
    loading = true;
    const auto done = qScopeGuard([this] { loading = false; });
    const singlerow::PairDetails* record = currentPairOf(document);
    if (!record)
        return;
    const singlerow::PairDetails& pair = *record;
    const int i = document->modeController->currentIndex;
    blendStatus->setText(formatPanelText(tr("Bild %d und %d:"), i + 1, i + 2));

    const int32_t W = pair.overlapWidth;
    // An overlap of no width has no band to edit.
    blendWidthBar->setEnabled(W > 0);
    blendPosBar->setEnabled(W > 0 && pair.blendEnd - pair.blendStart < W);
    blendWidthBar->setValue(blendWidthPercent(W, pair.blendStart, pair.blendEnd));
    blendPosBar->setValue(blendPositionPercent(W, pair.blendStart, pair.blendEnd));
    blendWidthLabel->setText(QString::number(blendWidthBar->value()));
    blendPosLabel->setText(QString::number(blendPosBar->value()));
    showStoredMethod(document->options.adaptiveBlending != 0);
}

singlerow::PairDetails* ToolboxBlend::editablePair() const
{
    if (loading)
        return nullptr;
    singlerow::PairDetails* pair = currentPair();
    // An overlap of no width has no band to edit.
    return pair && pair->overlapWidth > 0 ? pair : nullptr;
}

void ToolboxBlend::storeBand(singlerow::PairDetails& pair, int32_t bandWidth)
{
    const int32_t W = pair.overlapWidth;
    const int32_t start = blendBandStart(W, bandWidth, blendPosBar->value());
    pair.blendStart = start;
    pair.blendEnd = std::min(start + bandWidth, W);
    blendTimer->start();
}

void ToolboxBlend::blendWidthBarValueChanged(int)
{
    singlerow::PairDetails* pair = editablePair();
    if (!pair)
        return;
    blendWidthLabel->setText(QString::number(blendWidthBar->value()));
    const int32_t b = blendBandWidth(pair->overlapWidth, blendWidthBar->value());
    blendPosBar->setEnabled(b < pair->overlapWidth);
    storeBand(*pair, b);
}

void ToolboxBlend::blendPosBarValueChanged(int)
{
    singlerow::PairDetails* pair = editablePair();
    if (!pair)
        return;
    blendPosLabel->setText(QString::number(blendPosBar->value()));
    const int32_t b = pair->blendEnd - pair->blendStart;
    storeBand(*pair, b == 0 ? 1 : b);
}

void ToolboxBlend::blendTimerUpdate()
{
    blendTimer->stop();
    const PanelDocument current = currentPanelDocument();
    singlerow::PanoramaSingleRow* single = current ? current.singleRow() : nullptr;
    if (!single)
        return;
    const int i = current.controller->currentIndex;
    if (i < 0 || size_t(i) + 1 >= single->images.size() || size_t(i) >= single->pairs.size())
        return;
    InputImage* leftImage = single->images[size_t(i)];
    InputImage* rightImage = single->images[size_t(i) + 1];
    singlerow::PairDetails* pair = single->pairs[size_t(i)].get();
    const PanoImage* left = leftImage ? leftImage->workImage.get() : nullptr;
    const PanoImage* right = rightImage ? rightImage->workImage.get() : nullptr;
    if (!left || !right || !pair)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (restoreStrip)
        restoreStrip(*pair);
    sendPreviewRefreshEvent();
    QApplication::restoreOverrideCursor();

    MDIChildWin* window = current.window;
    if (!window->viewState || !window->canvas)
        return;
    const ViewState& view = *window->viewState;
    const int32_t x1 = view.panoToScreenX(right->positionX);
    const int32_t x2 = view.panoToScreenX(right->positionX + right->overlapWidth);
    const int32_t y1 = view.panoToScreenY(std::max(left->positionY, right->positionY));
    const int32_t y2 =
        view.panoToScreenY(std::min(left->positionY + left->height, right->positionY + right->height));
    if (x2 + 1 > 1 || y2 > 1)
        window->canvas->viewport()->repaint(x1, y1, x2 + 1 - x1, y2 - y1);
}

void ToolboxBlend::blendMultibandBoxIndexChanged(int)
{
    const PanelDocument current = currentPanelDocument();
    if (!current.window || !current.document)
        return;
    PanoramaOptions& options = current.document->options;
    const QMessageBox::StandardButton answer =
        askYesNo(widget, QMessageBox::Question, tr("Hinweis"),
                 tr("Soll das Überblend-Verfahren für alle Bildüberlappungen geändert werden?"));
    if (answer != QMessageBox::Yes) {
        showStoredMethod(options.adaptiveBlending != 0);
        return;
    }
    options.adaptiveBlending = blendMultibandBox->currentIndex() == 1 ? 1 : 0;
    beginProgress(0, nullptr);
    // The reset reloads an image's pixels only when they are freed.
    PanoramaBase* panorama = current.panorama;
    if (panorama && !panorama->images.empty())
        if (PanoImage* work = panorama->images[0]->workImage.get(); work && work->hasStorage())
            work->freeStorage();
    if (singlerow::PanoramaSingleRow* single = current.singleRow()) {
        single->resetBlend(false);
        single->selectBlendPair(current.controller->currentIndex);
    }
    sendPreviewRefreshEvent();
    endProgress();
    current.window->invalidateView(6);
}

void ToolboxBlend::flushPendingBlend()
{
    if (blendTimer->isActive())
        blendTimerUpdate();
}

void ToolboxBlend::onHide()
{
    flushPendingBlend();
}

void ToolboxBlend::readyClicked()
{
    flushPendingBlend();
}

void ToolboxBlend::selectItem(int, bool)
{
    flushPendingBlend();
}

} // namespace vdr
