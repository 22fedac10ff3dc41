#pragma once

// The chooser a new, empty document offers: create a panorama, import a
// finished panorama image, open a project, create a classic single-row
// panorama or join the parts of a document. It never touches the document:
// each choice posts one event to the main window and closes the chooser.

#include <QDialog>

#include "ui_ProjectTypeDialog.h"

class QTimer;

namespace vdr {

class ProjectTypeDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProjectTypeDialog(QWidget* parent);

    // How long after showing the buttons stay disabled, so that a key
    // still held from before cannot choose.
    static constexpr int kEnableDelayMs = 300;

    Ui::ProjectTypeDialog form;

    bool isReady() const { return ready; }

public slots:
    void on_singleRowButton_clicked();
    void on_panoramaButton_clicked();
    void on_documentButton_clicked();
    void on_importPanoImageButton_clicked();
    void on_projectButton_clicked();
    void onTimer();

protected:
    void showEvent(QShowEvent* event) override;
    // A button text wider than the fixed width leaves takes a second line;
    // the dialog grows in height.
    void fitButtonTexts();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int eventType);

    QTimer* timer = nullptr;
    bool ready = false;
    bool done = false;
};

} // namespace vdr
