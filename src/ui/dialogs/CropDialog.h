#pragma once

// The fisheye crop dialog: shows every input image's image circle and lets
// the user correct it by dragging on the canvas or by typing centre and
// radius in pixels, for one image or for all images of the same size. The
// circles are edited in place; after a cancelled run the opener calls
// restoreSavedCircles.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QDialog>
#include <QStringList>

#include "ui_CropDialog.h"
#include "view/renderers/CropRenderer.h"

class QTableWidget;
class QTableWidgetItem;

namespace vdr {

class PanoImage;
class PanoramaBase;

class CropDialog : public QDialog, public Ui::CropDialog, public CropDialogHooks {
    Q_OBJECT
public:
    CropDialog(QWidget* parent, PanoramaBase* panorama);
    ~CropDialog() override;

    // The row's item of one image: its thumbnail on the view's work-area
    // colour with its number; `unused` has no effect here.
    static QTableWidgetItem* createThumbItem(ColorManagement* colour, const PanoImage* source,
                                             const QString& entryText, QTableWidget* table, int32_t number,
                                             bool unused);
    // The zoom level's magnification (view pixels per image pixel).
    static double levelMagnification(int32_t level);

    void updateCropInfo() override;
    bool imgCheckBoxChecked() const override;
    void restoreSavedCircles();
    // Makes the image at `index` the shown one (-1: none).
    void selectImage(int32_t index);
    void fillImageRow();
    void updateZoom();
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    PanoramaBase* panorama = nullptr;
    std::vector<std::array<double, 3>> savedCircles;
    std::unique_ptr<CropRenderer> renderer;
    int32_t zoomLevel = 15;
    bool fit = false;
    int32_t wheelAccumulator = 0;
    int32_t startIndex = 0;
    QStringList entryTexts;
    std::unique_ptr<PanoImage> workingCopy;
    int32_t currentIndex = -1;

public slots:
    void on_imgRow_currentCellChanged(int row, int column, int previousRow, int previousColumn);
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_resetAllButton_clicked();
    void on_removeButton_clicked();
    void on_zoomInButton_clicked();
    void on_zoomOutButton_clicked();
    void on_rSizeButton_clicked();
    void on_fitButton_clicked();
    void on_cxEdit_valueChanged(double value);
    void on_cyEdit_valueChanged(double value);
    void on_radiusEdit_valueChanged(double value);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The current image's circle becomes (cx, cy, r), spread to every image
    // of the same size unless "Nur dieses Bild" is ticked.
    void setCurrentCircle(double cx, double cy, double r);
    bool editable() const;
    void repaintCanvas();
};

} // namespace vdr
