#pragma once

// The control-point editor of a multi-row panorama's image links: both
// image lists with thumbnails, the links grouped by image, the two images
// of the opened link side by side and the control points of that link.
//
// The editor works on a private deep copy of the panorama's pairs; OK
// writes the copy back, Cancel and the window's close button throw it
// away.

#include <cstdint>
#include <memory>
#include <vector>

#include <QDialog>
#include <QFont>
#include <QItemSelectionModel>
#include <QString>

#include "image/Geometry.h"
#include "ui_KeypointEditorDialog.h"

class QKeyEvent;
class QStandardItemModel;
class QTableWidget;
class QTableWidgetItem;

namespace vdr {

class ControlPointModel;
class EditorRenderer;
class KeypointEditorDialog;
class MatchingImgPair;
class PanoImage;
class PanoramaMultiRow;

// One row of the link table: a group header (isLink false; only image is
// set) or a link listed under `image`.
struct LinkListEntry {
    bool isLink = false;
    int32_t image = -1;
    int32_t partner = -1;
    // The pair's deviation in percent, negative when unknown.
    double deviation = -1.0;
    int32_t pointCount = 0;
    int32_t pair = -1;
};

// One row of the point table: the positions in the pair's own order.
struct PointListEntry {
    int32_t pair = -1;
    int32_t point = -1;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double deviation = -1.0;
    // The point the views centre on (bit 0 of its flags).
    int32_t current = 0;
    // Chosen for deleting: its row is selected or it lay in the last area.
    // Kept here only: the point's flag bits say "added by hand" instead.
    int32_t marked = 0;
};

// The editor's colour of a deviation, 0xRRGGBB: green (0, 160, 0) below
// 0.4 or for no number, red above 2, between them from green to red.
uint32_t deviationColor(double deviation);

// The link table's selection: group header rows can never be selected.
class LinkSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    LinkSelectionModel(QAbstractItemModel* model, KeypointEditorDialog* editor);

    // The index form reaches the selection form below.
    using QItemSelectionModel::select;

public slots:
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    virtual void select(const QModelIndex& topLeft, const QModelIndex& bottomRight);

private:
    bool isLinkRow(int row) const;

    KeypointEditorDialog* editor_ = nullptr;
};

class KeypointEditorDialog : public QDialog, public Ui::KeypointEditorDialog {
    Q_OBJECT
public:
    // The images shown first (-1 for none). The panorama must outlive the
    // dialog.
    KeypointEditorDialog(QWidget* parent, PanoramaMultiRow* panorama, int leftImage, int rightImage);
    ~KeypointEditorDialog() override;

    // The base handling, then close, so that the close handling runs for
    // OK, Cancel and the close button alike.
    void done(int result) override;

    // The image list's item of one thumbnail: the icon at the table's icon
    // size with the number at the top left, the tool tip, no text.
    QTableWidgetItem* createThumbItem(const PanoImage* image, const QString& toolTip, QTableWidget* table,
                                      int32_t number) const;
    void fillImageLists();

    // The tables.
    void buildLinkList();
    void fillLinkTable();
    void selectLinkRow(int row);
    // The pair of the shown images in the copy, -1 for none; sets pairSwapped.
    int32_t findSelectedPair();
    void buildPointList();
    void fillPointRow(const PointListEntry& entry, int row);
    void fillPointTable();
    // Sorts each image's group of links by the header's column and order,
    // refills the table and selects the shown pair's row again.
    void sortLinkTable();

    // The views: shows the current images, loading their work images.
    void showImagePair();
    // Clears every entry's mark, and the point table's selection unless
    // keepTableSelection.
    void clearMarks(bool keepTableSelection);
    void markPoint(int32_t point, bool marked);
    // Makes the point the selected pair's current point (or clears its flag),
    // optionally centring both views on it and selecting its row.
    // scrollCode: 0 none, 1 the left view, 2 the right view, 3 both.
    void selectPoint(int32_t point, bool current, int32_t scrollCode, bool selectRow);
    void repaintViews();
    // Applies the zoom step (or the fit) to both renderers and writes the label.
    void updateZoomLabel();
    // The renderers' callback.
    int32_t onRendererEvent(EditorRenderer* renderer, int32_t code, const void* data);
    void addPointFromMarkers();
    // Marks the entries whose position in image `image` lies in the
    // rectangle and selects their rows.
    void markPointsInArea(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t image);
    void movePoint(int32_t point, int32_t image, double x, double y, bool fromLeftView);
    void nudgeWithKeys(const QKeyEvent* event, bool rightView);
    void deleteSelectedPoints();
    // Ascending point indices of the selected pair.
    void deletePoints(const std::vector<int32_t>& points);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The zoom factor (view pixels per image pixel) of a zoom step.
    static double zoomFactor(int32_t step);

    // The operations on links. Writes the copy into the panorama, aligns it
    // (registration flag, keep distortion, skip the round that links
    // images outside the largest group) and starts a fresh copy.
    void commitAndRealign(bool registration, bool keepDistortion, bool skipLinkRound);
    // Re-estimation from the current alignment is trusted while the largest
    // group has a link and fits with an RMS error below 1.5.
    bool geometricMatching() const;
    // What the search for further links tells: n links more in the largest group.
    static QString furtherLinksMessage(int32_t n);
    // The progress of the redistribution: the current pair's share.
    void redistributionProgress(double fraction);
    // Matches the two areas drawn in the views.
    void matchAreaRequest();
    // Rectangles in image pixels, ordered.
    void matchArea(int32_t leftImage, int32_t rightImage, const trect& leftRect, const trect& rightRect);
    // The matches of two areas (none when nothing fitted), first positions
    // in the left image.
    std::unique_ptr<MatchingImgPair> findAreaMatches(int32_t leftImage, int32_t rightImage, const trect& leftRect,
                                                     const trect& rightRect);
    // Adds the found points (first positions in the shown left image) that
    // do not fall on a listed point's pixel in either image.
    void mergeAreaPoints(const MatchingImgPair& found);

    PanoramaMultiRow* panorama = nullptr;
    // For the opener: closed with OK and the copy was modified since the
    // last commit.
    bool changed = false;
    // For the opener: open the editor again (after a realignment).
    bool reopen = false;
    bool showing = false;
    bool toolGuard = false;
    int32_t zoomStep = 15;
    bool fitToView = false;
    int32_t wheelAccumulator = 0;
    int32_t currentLeftImage = -1;
    int32_t currentRightImage = -1;
    QFont numberFont;
    int32_t selectedPair = -1;
    int32_t shownLeftImage = -1;
    int32_t shownRightImage = -1;
    std::vector<LinkListEntry> linkList;
    std::vector<PointListEntry> pointList;
    int32_t removeBadCount = 0;
    // The pair the redistribution matches now, of how many.
    int32_t redistributionPair = 0;
    int32_t redistributionCount = 1;
    PanoImage* leftWorkImage = nullptr;
    PanoImage* rightWorkImage = nullptr;
    std::unique_ptr<EditorRenderer> leftRenderer;
    std::unique_ptr<EditorRenderer> rightRenderer;
    std::unique_ptr<ControlPointModel> copy;
    bool pairSwapped = false;
    // The images to show first; after the run the images shown last.
    int32_t imageA = -1;
    int32_t imageB = -1;
    int32_t openedLink = -1;
    int32_t selectedLink = -1;
    QStandardItemModel* linkModel = nullptr;
    QStandardItemModel* pointModel = nullptr;
    QFont headerFont;

    // Sort state of the tables, kept for the run of the program.
    static int linkSortColumn;
    static bool linkSortAscending;
    static int pointSortColumn;
    static bool pointSortAscending;
    // The tool chosen last, which the next editor starts with.
    static bool rememberedAreaTool;

public slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_leftImgRow_currentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void on_rightImgRow_currentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void on_tabWidget_currentChanged(int index);
    void on_linkView_doubleClicked(const QModelIndex& idx);
    void onlinkView_sortIndicatorChanged(int logicalIndex, Qt::SortOrder order);
    void onkpView_sortIndicatorChanged(int logicalIndex, Qt::SortOrder order);
    void onkpView_selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onkpView_currentChanged(const QModelIndex& current, const QModelIndex& previous);
    void on_zoomInButton_clicked();
    void on_zoomOutButton_clicked();
    void on_rSizeButton_clicked();
    void on_fitButton_clicked();
    void on_pointButton_toggled(bool checked);
    void on_areaButton_toggled(bool checked);
    void on_delCPButton_clicked();
    void onkpView_DEL();
    void on_delLinkButton_clicked();
    void on_removeBadButton_clicked();
    void on_alignButton_clicked();
    void on_newControlPointsButton_clicked();
    void on_addImgLinksButton_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyLabelPaletteStyle();
    void imageListChanged(QTableWidget* list, int32_t& current, int row, int column, int previousRow,
                          int previousColumn);
    // The row of the link of the shown pair listed under the shown left
    // image; -1 for none.
    int findShownLinkRow() const;
    // Step 4 of the link sort: open and select the shown pair's row or
    // clear the selection.
    void reselectShownLink();
    // The point-table row showing `point`; -1 for none.
    int pointRow(int32_t point) const;
    PointListEntry* pointEntry(int32_t point);
    void releaseShownImages();
    // Writes the copy into the panorama (the pipeline redoes the alignment
    // when it was modified) and drops it; startFreshCopy copies it anew.
    void commitCopy();
    void startFreshCopy();
    // Runs both image-list handlers again, re-selecting the shown link.
    void reselectShownImages();
    // After a commit and realignment: a fresh copy, the tables rebuilt, the
    // progress window closed, the shown link selected again, the dialog shown.
    void restartAfterCommit();
    std::vector<QObject*> watchedWidgets() const;
    // Detects the keypoints of all images when a shown one has none yet.
    void detectMissingKeypoints();

    bool shownOnce_ = false;
    bool ending_ = false;
    int endResult_ = QDialog::Rejected;
    bool closed_ = false;
    // Set while the point table is refilled: the row changes that brings
    // are not the user's.
    bool fillingPoints_ = false;
};

} // namespace vdr
