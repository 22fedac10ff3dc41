#pragma once

// The panorama information dialog "Eigenschaften Panorama": the properties
// of the current document's panorama as a table of labels and values
// (state, size, lens, images used, HDR mode, projection, aspect ratio,
// colour profile and the input files), built afresh at every show, and a
// button that copies the table to the clipboard as text. Nothing in the
// panorama changes.

#include <QDialog>
#include <QPointer>

#include "ui_PanoInfoDialog.h"

class QStandardItemModel;

namespace vdr {

class MDIChildWin;
class PanoramaBase;

class PanoInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit PanoInfoDialog(QWidget* parent);
    ~PanoInfoDialog() override;

    // Rows row and row + 1: the lens and the vignetting parameters of input
    // image 0. Returns row + 2.
    int addLensRows(PanoramaBase* panorama, int row);

    Ui::PanoInfoDialog ui;
    // The table shown; null until the first show.
    QStandardItemModel* model = nullptr;
    // The row of the input-file heading; -1 until the table is built.
    int fileListRow = -1;
    // The window whose panorama is described; null until shown.
    QPointer<MDIChildWin> documentWindow;

public slots:
    void on_OkButton_clicked();
    void on_ClipboardButton_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildTable(PanoramaBase& panorama, int32_t stage);
};

} // namespace vdr
