#pragma once

// The preferences window: the in-memory settings on seven category pages.
// OK copies the controls back into the settings, sets the temporary work
// folder up again, saves the user camera list and points out a changed
// language; Restore Defaults puts a fixed set of settings back to factory
// values at once. The settings file itself is written when the main window
// closes.

#include <memory>

// The slot's argument type named here rather than only through the form's
// generated header: the meta-object code then registers it in every build,
// not only where that header happened to exist when the code was generated.
#include <QAbstractButton>
#include <QDialog>

#include "ui_PrefsDialog.h"

class QStandardItemModel;

namespace vdr {

class CameraDatabase;

class PrefsDialog : public QDialog, public Ui::PrefsDialog {
    Q_OBJECT
public:
    // Builds and finishes the form; the controls are filled when it shows.
    explicit PrefsDialog(QWidget* parent);
    ~PrefsDialog() override;

    // Settings to controls; takes a fresh working copy of the camera list.
    void fillFromSettings();
    // Rebuilds the camera list from workingCameras and makes `row` current.
    void fillCameraList(int row);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The user camera list being edited; OK copies it back.
    std::unique_ptr<CameraDatabase> workingCameras;
    // The camera list's model: maker and model name.
    QStandardItemModel* cameraModel = nullptr;

public slots:
    void on_buttonBox_accepted();
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_monitorCMSBox_currentIndexChanged(int index);
    void on_mrBlendAdaptiveBox_toggled(bool checked);
    void on_mrBlendAdaptiveMPBox_toggled(bool checked);
    void on_mrBlendStaticBox_toggled(bool checked);
    void on_addCamButton_clicked();
    void on_editCamButton_clicked();
    void on_deleteCamButton_clicked();
    void on_winTempRadio_clicked();
    void on_userTempRadio_clicked();
    void on_dirButton_clicked();
    void on_minOverlapBar_valueChanged(int value);
    void on_maxOverlapBar_valueChanged(int value);
    void on_vertOffsetBar_valueChanged(int value);
    void on_minTileBar_valueChanged(int value);
    void on_iterBar_valueChanged(int value);
    // The folder check: creates a missing folder and shows its free space.
    void on_dirEdit_editingFinished();
    void on_tabWidget_currentChanged(int index);
    void on_autoStrongDistortionLabel_clicked();
    void on_catList_currentRowChanged(int row);
    // Opens or closes the notices section.
    void showDialogsBox_toggled(bool open);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHeaderStyle();
    void followTempRadios();
    void enableBlendMegapixels();
    void storeControls();
    void storeTempFolder();
    void storeCameras();
    // The image memory's limit: the box, the budget and the free memory.
    void fillMemoryLimit();
    void storeMemoryLimit();
    void showMemoryStatus();
    void factoryReset();
};

} // namespace vdr
