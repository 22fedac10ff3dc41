#pragma once

// The question how exposure brackets found while loading are merged: no
// HDR, exposure fusion or HDR with tone mapping, and whether the choice
// holds from now on.

#include <cstdint>

#include <QDialog>

#include "ui_HdrModeDialog.h"

namespace vdr {

class HdrModeDialog : public QDialog, public Ui::hdrModeDialog {
    Q_OBJECT
public:
    explicit HdrModeDialog(QWidget* parent, Qt::WindowFlags flags = {});

    // 2 tone mapping, 1 exposure fusion, 0 no HDR, by the radio buttons.
    int32_t chosenMode() const;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace vdr

// Runs the dialog over the main window; its answer, stored as [HDR]
// hdrStrategy when "Immer diese Einstellung verwenden" is ticked. How the
// dialog was closed does not matter.
int32_t askHdrMode();
