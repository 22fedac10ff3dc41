#pragma once

// The modeless dialog that describes a finished panorama image being
// imported: full circle or wide angle, cylindrical or spherical, the fields
// of view, the vertical range and the horizon. Every change goes into the
// panorama at once; the dialog ends by continuing with cropping (the render
// stage) or with horizon straightening.

#include <QDialog>
#include <QPointer>

#include "ui_PanoImportDialog.h"

class QAbstractSpinBox;

namespace vdr {

class MDIChildWin;
namespace singlerow {
class PanoramaSingleRow;
}

class PanoImportDialog : public QDialog, public Ui::PanoImportDialog {
    Q_OBJECT
public:
    explicit PanoImportDialog(QWidget* parent);

    // The document of the import, before each show. The dialog follows the
    // window's life: once it is gone the panorama counts as absent.
    void setDocument(MDIChildWin* window, singlerow::PanoramaSingleRow* pano);
    MDIChildWin* documentWindow() const { return window_.data(); }
    // Null once the document window is gone.
    singlerow::PanoramaSingleRow* panorama() const { return window_ ? panorama_ : nullptr; }

    // Writes the panorama's values into the controls but the one that
    // caused the update (null: all).
    void updateControls(QAbstractSpinBox* cause = nullptr);

    // Set by the horizon button; cleared at every show.
    bool continueWithHorizon = false;

public slots:
    void on_closeButton_clicked();
    void on_typeButton1_clicked();
    void on_typeButton2_clicked();
    void on_projectionBox_currentIndexChanged(int index);
    void on_hfovEdit_valueChanged(double value);
    void on_vfovEdit_valueChanged(double value);
    void on_minTiltEdit_valueChanged(double value);
    void on_maxTiltEdit_valueChanged(double value);
    void on_horizonEdit_valueChanged(int value);
    void on_horizonButton_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The panorama when it is an imported image with at least one image.
    singlerow::PanoramaSingleRow* editable() const;
    void refit(singlerow::PanoramaSingleRow& pano);
    void fitTilts(singlerow::PanoramaSingleRow& pano);
    void changed(QAbstractSpinBox* cause, int level);
    // The steps both ends share: the busy state ended, the first image
    // centred, the tool mode left; true when a panorama was there.
    bool finish();
    void documentDestroyed();

    QPointer<MDIChildWin> window_;
    singlerow::PanoramaSingleRow* panorama_ = nullptr;
    bool busy_ = false;
};

} // namespace vdr
