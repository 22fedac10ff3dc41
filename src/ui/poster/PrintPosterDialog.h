#pragma once

// The poster dialog: lays a panorama out over a grid of printer pages with
// borders, an overlap at the glue edges, cut marks and glue strips, and lets
// the user pick the pages to print. Created by the caller with the image,
// run modally and deleted; it owns nothing it is given. The borders, their
// unit and the overlap are kept in the [Print] section of the settings file.

#include <cstdint>
#include <memory>
#include <string>

#include <QDialog>
#include <QList>

#include <lcms2.h>

#include "image/Geometry.h"
#include "platform/PrintDevice.h"
#include "ui/poster/PosterPlacement.h"
#include "ui/widgets/PRenderHost.h"
#include "ui_PrintPosterDialog.h"

class QCheckBox;
class QMainWindow;
class QMenu;
class QToolBar;

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

namespace hdr {
class PostProcessTonemap;
}

class PrintPosterDialog : public QDialog, public Ui::PrintPosterDialog, public PRenderHost {
    Q_OBJECT
public:
    PrintPosterDialog(QWidget* parent, KvRenderer::StreamImage* image, hdr::PostProcessTonemap* toneMapper,
                      int initialColumns, cmsHTRANSFORM displayTransform, const IccProfileData* iccProfile);
    // Writes the [Print] settings.
    ~PrintPosterDialog() override;

    // ---- Layout, in printer device pixels ----------------------------------

    // One page's printable area: the page less the four borders.
    trect printableArea() const;
    // Keeps each border within a third of the page.
    void limitBorders();
    // Makes the image exactly n printable widths wide (across) or heights
    // high, the other side by the aspect ratio; then the grid and position.
    void setPosterSizeInPages(int pages, bool across);
    // Places the image in the grid: 0 to 8, left-top to right-bottom by
    // columns of the position box.
    void applyPosition(int index);
    // The grid for the image's size, new page check boxes when it changed,
    // and the two labels.
    void createPageButtons();
    // For one page, the part of the image it prints (image pixels, all four
    // edges inclusive) and where that lands on the sheet (device pixels,
    // right and bottom exclusive).
    // overlapPx widens later columns and rows into their borders.
    void pageRects(int column, int row, trect& imageRect, trect& pageRect, double overlapPx) const;
    int checkedPageCount() const;
    void updatePageSize();

    // The fit zoom: the larger of the grid's width and height, measured in
    // viewport sizes, fills the viewport; never below 12 %.
    static int fitZoomPercent(int columns, int rows, int pageWidthPx, int pageHeightPx, int viewportWidth,
                              int viewportHeight);

    // PRenderHost
    void render(QImage* target, QRect* dirty) override;
    void updateScrollRanges() override;

    std::unique_ptr<platform::PrintDevice> printerDC;
    PosterPlacement placement;
    hdr::PostProcessTonemap* toneMapper = nullptr;
    int32_t initialColumns = 1;
    int32_t pageWidthPx = 0;
    int32_t pageHeightPx = 0;
    double borderLeft = 0;
    double borderTop = 0;
    double borderRight = 0;
    double borderBottom = 0;
    int32_t borderUnit = 0; // 0 millimetres, 1 inches
    double filler = 0;      // millimetres
    int32_t position = 0;
    int32_t columns = 1;
    int32_t rows = 1;
    QList<QCheckBox*> pageCheckBoxes;
    int32_t zoomPercent = 100;
    int32_t previewOriginX = 0;
    int32_t previewOriginY = 0;
    int32_t previewPageWidth = 0;
    int32_t previewPageHeight = 0;
    int32_t previewMarginX = 0;
    int32_t previewMarginY = 0;
    int32_t builtColumns = -1;
    int32_t builtRows = -1;
    int32_t cutMarks = 1;
    int32_t glueStrips = 1;
    QMenu* contextMenu = nullptr;
    QMainWindow* toolbarHost = nullptr;
    QToolBar* toolBar = nullptr;
    std::wstring settingsFile;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_unitBox_currentIndexChanged(int index);
    void on_borderUnitBox_currentIndexChanged(int index);
    void on_leftBorderEdit_valueChanged(double value);
    void on_rightBorderEdit_valueChanged(double value);
    void on_topBorderEdit_valueChanged(double value);
    void on_bottomBorderEdit_valueChanged(double value);
    void on_widthEdit_valueChanged(double value);
    void on_heightEdit_valueChanged(double value);
    void on_bigger10Button_clicked();
    void on_smaller10Button_clicked();
    void on_pageWidthButton_clicked();
    void on_pageHeightButton_clicked();
    void on_positionBox_currentIndexChanged(int index);
    void on_cutMarkersBox_stateChanged(int state);
    void on_glueStripsBox_stateChanged(int state);
    void on_cancelAction_triggered();
    void on_zoomInAction_triggered();
    void on_zoomOutAction_triggered();
    void on_pageSizeAction_triggered();
    void on_printAction_triggered();
    void on_printerSetupAction_triggered();
    void on_selectAllPagesAction_triggered();
    void on_deselectPagesAction_triggered();
    void on_fillEdit_valueChanged(double value);
    void on_previewArea_customContextMenuRequested(const QPoint& point);
    void checkBox_stateChanged(int state);

private:
    double dpiX() const;
    double dpiY() const;
    // A length in a unit (0 mm, 1 inch) as device pixels, and back.
    double toDevice(double value, int unit, double dpi) const;
    double fromDevice(double pixels, int unit, double dpi) const;
    int32_t borderPixels(double value) const;
    void heightFromWidth();
    void widthFromHeight();
    // An entered width (across) or height: the other side follows and its
    // field shows it, then the grid and the position.
    void sizeEntered(double value, bool across);
    // +10 % or -10 % of the width, at least one pixel; the height follows.
    void stepWidth(bool bigger);
    void borderChanged(double& border, double value);
    // The grid, the scroll ranges and the position after a size or border
    // change, then a repaint.
    void relayout();
    void setBorderField(QDoubleSpinBox* field, double& border, double value);
    void deletePageButtons();
    void updateControls();
    void refreshSizeFields();
    // Without a printer only the printer setup and closing are offered.
    void showDeviceState();
    void readSettings();
    void writeSettings() const;
};

} // namespace vdr
