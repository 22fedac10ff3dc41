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
class QImage;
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

class ProgressDialog;

// One destination rectangle of a preview image filled from a stream image
// by nearest-neighbour sampling. Source positions are fixed point with 12
// fraction bits, in 64 bits so that panoramas of any width can be sampled.
struct _QtBitmapUpdateInfo {
    int64_t step = 0; // source pixels per image pixel, both directions
    int64_t srcX = 0; // left source column, shifted left by 12
    int64_t srcY = 0; // top source row, shifted left by 12
    QImage* image = nullptr;
    // First column and row (may be negative: the part left of or above the
    // image is skipped with its sampling phase kept); end column and row,
    // exclusive, already within the image.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    KvRenderer::StreamImage* source = nullptr;
};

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
    // Redraws the whole preview: sheets, outlines, marks, the image parts,
    // then places the page check boxes.
    void render(QImage* target, QRect* dirty) override;
    // Ranges for the whole grid; both bars go back to 0.
    void updateScrollRanges() override;

    // ---- Preview, in preview pixels -----------------------------------------

    // The grey ground and every visible sheet with its shadow.
    void drawPreview(QImage* target);
    // The dashed outline of each sheet's printable area.
    void drawBorderLines(QImage* target);
    void drawPreviewGlueStrips(QImage* target);
    void drawPreviewCutMarks(QImage* target);
    // Each sheet's part of the image, overlap included, as it prints.
    void drawPosterImage(QImage* target, const PosterPlacement& poster);
    // A device rectangle of a sheet in preview pixels, relative to the
    // sheet's corner; all 0 without a page size.
    trect previewRect(const trect& deviceRect) const;
    // The top-left corner of a sheet's page in the preview image.
    int32_t sheetX(int column) const;
    int32_t sheetY(int row) const;

    // ---- Printing -----------------------------------------------------------

    void printCutMarks(platform::PrintDevice* dc, int column, int row);
    void printGlueStrips(platform::PrintDevice* dc, int column, int row);
    // One page's part of the image; false when it could not be printed.
    bool printPageImage(const PosterPlacement& poster, platform::PrintDevice* dc, int column, int row);
    // The image rectangle in bands of bandHeight rows and chunks of at most
    // chunkWidth columns: 1 printed, 2 the device refused the first band
    // (nothing printed yet), 0 any other failure.
    int printImageBands(const PosterPlacement& poster, platform::PrintDevice* dc, const trect& imageRect,
                        const trect& pageRect, int bandHeight, int chunkWidth);
    // The smallest row count k >= 1 that the scale ratio turns into a
    // nearly whole number of device rows (within 0.01).
    static int wholeRowMultiple(double ratio);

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
    // Over the preview while there is no printer: where to choose one.
    QLabel* noPrinterHint = nullptr;
    std::wstring settingsFile;
    // What the dialog and its preview ask for where the screen has room,
    // and the height of the tabs holding the boxes whole.
    QSize naturalMinimum;
    QSize previewMinimum;
    int tabsHeight = 0;
    bool frameFitted = false;
    int frameFits = 0;
    bool pagesToRefit = false;
    // The progress window of the page being printed; none between pages.
    ProgressDialog* progressDialog = nullptr;
    // Task limit of the preview's row loop (0: all workers, 1: this thread).
    int32_t previewMaxTasks = 0;

protected:
    // Fills one destination rectangle from the stream image, rows in
    // parallel; every row is only read.
    void UpdatePreviewPic(_QtBitmapUpdateInfo* info, int32_t pixelType);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* event) override;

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
    // The boxes under the preview, placed by hand, grown to the rows of the
    // font (fitPlacedRows), and the tabs that hold them as tall as the
    // boxes need.
    void fitPlacedBoxes();
    // Each tab page inside a scroll area of its own: on a screen narrower
    // or lower than the boxes need, the settings scroll rather than being
    // cut.
    void makePagesScrollable();
    // The dialog's minimum and the wanted geometry bounded by the free area
    // of the screen it opens on, less the window frame; the preview gives
    // way first.
    void fitIntoScreen(QRect wanted, const QMargins& frame);
    void fitIntoFrame();
    // The tabs as tall as their boxes, and a scroll bar's height more while
    // the boxes need more width than the dialog has.
    void fitTabsHeight();
    void readSettings();
    void writeSettings() const;
    void closeProgress();
};

} // namespace vdr
