#pragma once

// The lens dialog "Objektiv-Parameter und Vignettierung": focal length (or
// the horizontal field of view), lens type, distortion a to d with the
// centre shift, and vignetting v1 to v3 of the images of lens group 0. Every
// edit reaches those images at once while a document window is current; OK
// writes once more, Cancel puts back what the dialog found. The lens
// database stores and loads named lenses.
//
// The opener runs it, then calls applyToImages after an accepted run and
// restoreSnapshot after any other, and deletes it.

#include <cstdint>
#include <utility>
#include <vector>

#include <QDialog>

#include "ui/dialogs/LensEntry.h"
#include "ui_LensParametersDialog.h"

namespace vdr {

class InputImage;
class MDIChildWin;
class PanoramaBase;

// One image's lens as the dialog found it.
struct LensImageSnapshot {
    double fieldOfView = 0.0;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    double shiftX = 0.0;
    double shiftY = 0.0;
    float v1 = 0.0f;
    float v2 = 0.0f;
    float v3 = 0.0f;
    int32_t lensKind = 0;
};

class LensParametersDialog : public QDialog, public Ui::LensParametersDialog {
    Q_OBJECT
public:
    LensParametersDialog(QWidget* parent, PanoramaBase* panorama);

    // The first image of the group (in multi-row mode also selected) is the
    // sample; its lens and the options fill the current lens and the form.
    void readFromImages();
    // The current lens into the form (with the guard set).
    void showValues();
    // hfovEdit from the current focal length, the lens type box and the
    // sample's size.
    void updateFieldOfView();
    // The current lens into the options and the group's images, with the
    // view refreshed; only while a document window is current.
    void applyEdit();
    // The same in any case (OK); the view refresh only with a document window.
    void applyToImages();
    void takeSnapshot();
    void restoreSnapshot();

    // The lens kind of the panorama's current mode, and the kinds the lens
    // type stands for.
    int32_t currentLensKind() const;
    static int32_t lensTypeOfKind(int32_t kind);
    static int32_t lensKindOfType(int32_t type, int32_t currentKind);

    PanoramaBase* panorama = nullptr;
    InputImage* sampleImage = nullptr;
    int32_t imageGroup = 0;
    // Set while the dialog sets its own edits, so their handlers do nothing.
    bool updating = true;
    bool snapshotDistortionAuto = true;
    bool snapshotVignettingAuto = true;
    int32_t snapshotLensKind = 1;
    double snapshotFocalLength = 0.0;
    std::vector<LensImageSnapshot> snapshotImages;
    LensEntry currentLens;

public slots:
    void on_databaseButton_clicked();
    void on_distortionCheck_toggled(bool checked);
    void on_vignettingCheck_toggled(bool checked);
    void on_focalLength_valueChanged(double value);
    void on_hfovEdit_valueChanged(double value);
    void on_aEdit_valueChanged(double value);
    void on_bEdit_valueChanged(double value);
    void on_cEdit_valueChanged(double value);
    void on_dEdit_valueChanged(double value);
    void on_xShiftEdit_valueChanged(double value);
    void on_yShiftEdit_valueChanged(double value);
    void on_v1Edit_valueChanged(double value);
    void on_v2Edit_valueChanged(double value);
    void on_v3Edit_valueChanged(double value);
    void on_lensCombo_currentIndexChanged(int index);
    void distortionBox_toggled(bool open);
    void vignettingParametersBox_toggled(bool open);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setCurrentLensKind(int32_t kind);
    void distortionEdited(double LensEntry::*field, double value);
    void vignettingEdited(double LensEntry::*field, double value);
    // The write-back; the view refresh with `window` only.
    void writeToImages(MDIChildWin* window);
    // Reference image and render pipeline after a lens change, then the
    // view refresh with `window`.
    void finishLensChange(MDIChildWin* window);
    void adjustSizes(QWidget* box, QWidget* inner);
    // The form's minimum widths are made for its German texts at 96 dpi; a
    // longer translation or a larger font needs more, and a minimum below
    // what the contents need lets the layout cut their texts. Each widget's
    // minimum becomes the larger of the form's and its contents'.
    void fitMinimumWidths();

    // The widgets with a minimum width in the form, inner ones first, and
    // that width scaled for the screen.
    std::vector<std::pair<QWidget*, int>> formMinimumWidths;
};

} // namespace vdr
