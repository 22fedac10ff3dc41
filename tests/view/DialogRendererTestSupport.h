#pragma once

// What the dialog-renderer tests share: a panorama of small input images,
// RGBA 8-bit images filled with a pattern, a scroll canvas of a chosen
// viewport size, and three small dialogs that host one renderer each the
// way the crop, mask and control-point dialogs do: they forward the
// viewport's mouse events and repaint what the renderer reports.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "matching/ControlPointModel.h"
#include "matching/MatchingImgPair.h"
#include "image/PixelTypes.h"
#include "panorama/InputImage.h"
#include "support/TestPanorama.h"
#include "ui/widgets/PaintCanvas.h"
#include "ui/widgets/PRenderHost.h"
#include "ui/widgets/ScrollCanvasWidget.h"
#include "view/MouseFlags.h"
#include "view/renderers/CropRenderer.h"
#include "view/renderers/EditorRenderer.h"
#include "view/renderers/MaskRenderer.h"

namespace korvane::test {

// B, G, R, fourth byte of an RGBA 8-bit pixel from its column and row.
inline uint32_t patternPixel(int32_t x, int32_t y)
{
    return uint32_t((x * 7) & 0xFF) | (uint32_t((y * 5) & 0xFF) << 8) | (uint32_t((x + y) & 0xFF) << 16);
}

inline std::unique_ptr<vdr::PanoImage> patternImage(int32_t w, int32_t h)
{
    auto image = std::make_unique<vdr::PanoImage>(w, h, vdr::kPixelRgba8);
    for (int32_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image->getRow(y));
        for (int32_t x = 0; x < w; ++x)
            row[x] = patternPixel(x, y);
    }
    return image;
}

// An image that has a size and no pixels.
inline std::unique_ptr<vdr::PanoImage> sizeOnlyImage(int32_t w, int32_t h)
{
    auto image = std::make_unique<vdr::PanoImage>(1, 1, vdr::kPixelRgba8);
    image->resetGeometry(w, h);
    return image;
}

inline uint32_t pixelAt(const QImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

// Exact colours: the display transform is switched off for the case.
class DialogRendererTest : public ::testing::Test {
protected:
    void SetUp() override { savedDisplay_ = vdr::displayColorManagementEnabled.exchange(false); }
    void TearDown() override { vdr::displayColorManagementEnabled.store(savedDisplay_); }

    // An input image of w x h (pixels only when withPixels) in the panorama;
    // returns its full-size image.
    vdr::PanoImage* addImage(int32_t w, int32_t h, bool withPixels)
    {
        auto* input = new vdr::InputImage(withPixels ? patternImage(w, h) : sizeOnlyImage(w, h));
        input->geometry.circleCentreX = 0.5;
        input->geometry.circleCentreY = 0.5;
        input->geometry.circleDiameter = 0.8;
        panorama.images.append(input);
        return input->image.get();
    }

    // A scroll canvas whose viewport is w x h, shown offscreen.
    std::unique_ptr<vdr::ScrollCanvasWidget> canvas(int w, int h)
    {
        auto view = std::make_unique<vdr::ScrollCanvasWidget>();
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFrameShape(QFrame::NoFrame);
        view->resize(w, h);
        view->show();
        QApplication::processEvents();
        return view;
    }

    TestPanorama panorama;
    bool savedDisplay_ = true;
};

// Sends a mouse event to a viewport with the buttons and modifiers given
// (QTest's moves carry no buttons).
inline void sendMouse(QWidget* viewport, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), QPointF(viewport->mapToGlobal(pos)), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

// A dialog of one scroll canvas that hosts `Renderer`, repainting after a
// press and whenever the renderer reports a rectangle wider or higher than
// one pixel.
class RendererDialog : public QDialog {
public:
    RendererDialog()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new vdr::ScrollCanvasWidget(this);
        // The viewport keeps the dialog's size, so the cases can count pixels.
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFrameShape(QFrame::NoFrame);
        layout->addWidget(view);
        view->viewport()->installEventFilter(this);
    }

    static bool wide(const QRect& r) { return r.width() > 1 || r.height() > 1; }

    // Routes the viewport's mouse events to press, move and release; the
    // viewport is repainted when they ask for it.
    bool eventFilter(QObject*, QEvent* event) override
    {
        auto* m = dynamic_cast<QMouseEvent*>(event);
        if (!m)
            return false;
        bool repaint = false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            repaint = press(*m);
            break;
        case QEvent::MouseMove:
            repaint = move(*m);
            break;
        case QEvent::MouseButtonRelease:
            repaint = release(*m);
            break;
        default:
            return false;
        }
        if (repaint)
            view->viewport()->repaint();
        return true;
    }

    virtual bool press(const QMouseEvent& m) = 0;
    virtual bool move(const QMouseEvent& m) = 0;
    virtual bool release(const QMouseEvent& m) = 0;

    vdr::ScrollCanvasWidget* view = nullptr;
};

class CropTestDialog : public RendererDialog, public vdr::CropDialogHooks {
public:
    explicit CropTestDialog(vdr::PanoramaBase* panorama)
    {
        setWindowTitle(QStringLiteral("Zuschneiden - Fischaugen-Bild"));
        imgCheckBox = new QCheckBox(QStringLiteral("Nur dieses Bild"), this);
        imgCheckBox->setObjectName(QStringLiteral("imgCheckBox"));
        layout()->addWidget(imgCheckBox);
        renderer = std::make_unique<vdr::CropRenderer>(panorama, view, this);
        view->renderHost = renderer.get();
    }
    ~CropTestDialog() override { view->renderHost = nullptr; }

    bool imgCheckBoxChecked() const override { return imgCheckBox->isChecked(); }
    void updateCropInfo() override { ++cropInfoUpdates; }

    bool press(const QMouseEvent& m) override
    {
        if (m.button() == Qt::LeftButton && renderer->image)
            renderer->beginPress(m.x(), m.y());
        return true;
    }
    bool move(const QMouseEvent& m) override
    {
        QRect out;
        renderer->handleMouse(m.x(), m.y(), out, vdr::mouseStateFrom(m.modifiers(), m.buttons()));
        return wide(out);
    }
    bool release(const QMouseEvent&) override
    {
        renderer->endPress();
        return false;
    }

    QCheckBox* imgCheckBox = nullptr;
    std::unique_ptr<vdr::CropRenderer> renderer;
    int cropInfoUpdates = 0;
};

class MaskTestDialog : public RendererDialog, public vdr::MaskDialogHooks {
public:
    explicit MaskTestDialog(vdr::PanoramaBase* panorama)
    {
        brushSizeBar = new QSlider(Qt::Horizontal, this);
        brushSizeBar->setObjectName(QStringLiteral("brushSizeBar"));
        brushSizeBar->setRange(1, 500);
        brushSizeBar->setValue(32);
        layout()->addWidget(brushSizeBar);
        renderer = std::make_unique<vdr::MaskRenderer>(panorama, view, this);
        view->renderHost = renderer.get();
    }
    ~MaskTestDialog() override { view->renderHost = nullptr; }

    int32_t brushSizeValue() const override { return brushSizeBar->value(); }
    int32_t brushSizeMaximum() const override { return brushSizeBar->maximum(); }
    void setBrushSizeValue(int32_t value) override
    {
        brushSizeBar->setValue(value);
        renderer->brush->setSize(value);
    }

    bool press(const QMouseEvent& m) override
    {
        const int32_t button = m.button() == Qt::LeftButton ? 1 : m.button() == Qt::RightButton ? 2 : 0;
        QRect out;
        renderer->mousePress(m.x(), m.y(), out, vdr::mouseStateFrom(m.modifiers(), m.buttons(), true), button);
        return wide(out);
    }
    bool move(const QMouseEvent& m) override
    {
        QRect out;
        renderer->mouseMove(m.x(), m.y(), out, vdr::mouseStateFrom(m.modifiers(), m.buttons(), true));
        renderer->brushPos = {double(m.x()), double(m.y())};
        return wide(out);
    }
    bool release(const QMouseEvent& m) override
    {
        if (!(m.modifiers() & Qt::ShiftModifier))
            renderer->lastPaintPos = {-10000.0, -10000.0};
        renderer->pressX = renderer->pressY = renderer->brushSizeAtPress = -10000;
        return false;
    }

    QSlider* brushSizeBar = nullptr;
    std::unique_ptr<vdr::MaskRenderer> renderer;
};

// Records every callback; a point move is applied to the model, as the
// dialog does, so that the renderer re-reads the moved point.
class EditorTestDialog : public RendererDialog {
public:
    struct Call {
        int32_t code = -1;
        vdr::EditorPickData pick;
        vdr::EditorMoveData move;
        vdr::EditorAreaData area;
    };

    EditorTestDialog(vdr::PanoramaBase* panorama, vdr::ControlPointModel* model)
    {
        renderer = std::make_unique<vdr::EditorRenderer>(panorama, view, model, 1, 1.0);
        renderer->callback = [this](vdr::EditorRenderer* r, int32_t code, const void* data) {
            Call call;
            call.code = code;
            if (code == vdr::editorPointPicked)
                call.pick = *static_cast<const vdr::EditorPickData*>(data);
            if (code == vdr::editorPointMoved) {
                call.move = *static_cast<const vdr::EditorMoveData*>(data);
                vdr::MatchingImgPair* pair = r->model->pairs[size_t(r->pairIndex)];
                vdr::ControlPoint& p = pair->controlPoints[size_t(call.move.pointIndex)];
                p.x1 = call.move.x;
                p.y1 = call.move.y;
            }
            if (code == vdr::editorAreaChanged)
                call.area = *static_cast<const vdr::EditorAreaData*>(data);
            calls.push_back(call);
        };
        view->renderHost = renderer.get();
    }
    ~EditorTestDialog() override { view->renderHost = nullptr; }

    // The dialog repaints after each callback it handled, too.
    bool press(const QMouseEvent& m) override
    {
        QRect out;
        renderer->mousePress(m.x(), m.y(), out, 0, m.button() == Qt::LeftButton ? 1 : 0);
        return wide(out) || !calls.empty();
    }
    bool move(const QMouseEvent& m) override
    {
        QRect out;
        renderer->mouseMove(m.x(), m.y(), out, vdr::mouseStateFrom(m.modifiers(), m.buttons()));
        return wide(out) || !calls.empty();
    }
    bool release(const QMouseEvent&) override
    {
        renderer->mouseRelease();
        return !calls.empty();
    }

    std::unique_ptr<vdr::EditorRenderer> renderer;
    std::vector<Call> calls;
};

} // namespace korvane::test
