#pragma once

// The picture information dialog "Bildinformation": one input image's file
// name, file type, size, bit depth, colour profile and Exif tags as a table
// of labels and values, built when the dialog is shown. Nothing changes.

#include <QDialog>

#include "ui_PicInfoDialog.h"

class QStandardItemModel;

namespace vdr {

class InputImage;
class PanoramaBase;

class PicInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit PicInfoDialog(QWidget* parent);
    // For an opener: the image of that index of the panorama (none for an
    // index outside its list).
    PicInfoDialog(QWidget* parent, PanoramaBase* panorama, int index);
    ~PicInfoDialog() override;

    Ui::PicInfoDialog ui;
    // The image described and the panorama it belongs to; set by the opener.
    InputImage* image = nullptr;
    PanoramaBase* panorama = nullptr;
    // The table: four rows from construction, more when it is built.
    QStandardItemModel* model = nullptr;

public slots:
    void on_OkButton_clicked();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace vdr
