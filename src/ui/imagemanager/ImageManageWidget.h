#pragma once

// The image manager panel "Einzelbilder verwalten": a dock of the document
// window that lists the panorama's input images under one row per image
// group, with a tool bar (add, remove and replace images, the optimisation
// preferences), the choice of the column categories, the thumbnail size and
// the optimise button. The panel follows its document: it shows and hides
// with the edit mode, mirrors the document's selection and current image and
// reports the user's back. Clicks on links and check boxes act on the
// panorama and the main window.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QDockWidget>
#include <QModelIndex>
#include <QString>
#include <QVector>

#include "ui/imagemanager/IMTreeWidget.h"
#include "ui/imagemanager/ImageManagerTexts.h"
#include "ui_ImageManageWidget.h"

class QAction;
class QMainWindow;
class QMenu;

namespace vdr {

class MDIChildWin;
class PanoramaBase;

class ImageManageWidget : public QDockWidget {
    Q_OBJECT
public:
    // The dock starts without a parent (docking gives it one); the
    // panorama may be null.
    ImageManageWidget(QWidget* parent, PanoramaBase* panorama);
    ~ImageManageWidget() override;

    // Shown in the edit modes 0 and 1, hidden in 2 to 13; then refreshed.
    void setDocumentMode(int mode, bool rebuild);
    // State, texts and columns; rebuildTexts alone rebuilds the group texts.
    void refresh(bool rebuildAll, bool rebuildTexts);
    // Fills the tree once (the first show does it).
    void fillTree();
    // Group rows and image rows back in line with the panorama after images
    // were added, removed or regrouped.
    void updateGroups();
    void updateGroupImages(int group);
    void refreshItems(bool onlySelected);
    // Replaces the item at that place; a place without item is left alone.
    void updateImageItem(int groupRow, int childRow);
    // True when the selection changed.
    bool selectImages(const std::vector<int32_t>& images);
    // False when that image's row already was current; -1 clears the row.
    bool setCurrentImage(int32_t image);
    // The image of the current row; -1 while hidden or on a group row.
    int32_t currentImageRow() const;
    void storeDockSize();
    void applyThumbSize(bool rebuild);
    // Every image row selected (the main window's select-all).
    void selectAll();

    // The column categories in use: those after alignment once the stage
    // is 3 or more.
    int currentCategories() const;
    // The image listed at that group position, -1 for none. The last image
    // of a closed single-row circle is not listed from stageThreshold on.
    int listedImage(int group, int position, int stageThreshold) const;
    // The listed images of a group in panorama order.
    std::vector<int> listedImages(int group, int stageThreshold) const;
    // The panorama index of an item's image, -1 for a group row or none.
    int imageIndexOf(const IMTreeItem* item) const;
    // The row item of an image, null for none.
    IMTreeItem* imageItem(int image) const;
    // The nearest document window around the panel, null when undocked.
    MDIChildWin* documentWindow() const;

    IMTreeItem* createGroupItem(int group);
    IMTreeItem* createImageItem(int image);
    void setGroupItemTexts(int group, IMTreeItem* item);
    void setImageItemTexts(int image, IMTreeItem* item);

    std::unique_ptr<Ui::imageManageWidget> ui;
    IMTreeWidget* imageTree = nullptr;
    int categoriesBeforeAlignment = kImageManagerProperties;
    int categoriesAfterAlignment = 7;
    bool aligned = false;
    int thumbSize = 0;
    QMainWindow* toolBarHost = nullptr;
    QMenu* contextMenu = nullptr;
    QMenu* thumbMenu = nullptr;
    QMenu* prefsMenu = nullptr;
    QMenu* optimizeMenu = nullptr;
    QAction* smallThumbsAction = nullptr;
    QAction* mediumThumbsAction = nullptr;
    QAction* largeThumbsAction = nullptr;
    QAction* viewpointAction = nullptr;
    QAction* selectiveAlignmentAction = nullptr;
    QAction* selectiveExposureAction = nullptr;
    int dockArea = Qt::RightDockWidgetArea;
    bool populated = false;
    // Set while the panel changes the tree or its current row itself: the
    // tree's selection and current-item signals are then its own echo.
    bool updating = false;
    bool firstShow = true;
    PanoramaBase* panorama = nullptr;
    ImageManagerTexts texts;

    // Test-only: runs first in place of each call of the main window's
    // commands, as "name (argument, ...)"; true skips the call.
    std::function<bool(const QString&)> mainWindowProbe;

public slots:
    void on_imageTree_customContextMenuRequested(const QPoint& pos);
    void mDockLocationChanged(Qt::DockWidgetArea area);
    void on_imageTree_itemSelectionChanged();
    void on_imageTree_currentItemChanged(IMTreeItem* current, IMTreeItem* previous);
    void on_imageTree_collapsed(const QModelIndex& index);
    void on_imageTree_expanded(const QModelIndex& index);
    void on_columnsBox_currentIndexChanged(int index);
    void on_optimizeButton_clicked();
    void optimizeActionClicked();
    void optimizeMenu_aboutToShow();
    void tm_dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    void thumbSizeActionClicked();
    void thumbMenu_aboutToShow();
    void prefsMenuActionClicked();
    void prefsMenu_aboutToShow();
    void onItemLinkActivated(const QModelIndex& index, const QString& anchor);
    void onCheckStateChanged(IMTreeItem* item, int column);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupToolBar();
    void openLensParameters();
    // The texts' view of the panel before items are made or filled.
    void syncTexts();
    // The panel's settings change only for the current document's shown panel.
    bool ownsSettings() const;
    void markNeedsOptimisation(bool on);
    void setCheckedPropagated(IMTreeItem* item, int column, bool checked);
    bool mainWindowCall(const QString& call);
};

} // namespace vdr
