#pragma once

// Asks for a preset's name and the sections of the settings that go into
// it. The caller offers the sections its panel has; only those are shown.

#include <array>
#include <cstdint>

#include <QDialog>
#include <QString>

#include "ui_SavePostProcessingDialog.h"

class QCheckBox;

namespace vdr {

// Section bits of a saved preset.
inline constexpr int32_t kPresetToneMapping = 0x1;
inline constexpr int32_t kPresetFusion = 0x2;
inline constexpr int32_t kPresetLight = 0x4;
inline constexpr int32_t kPresetColour = 0x8;
inline constexpr int32_t kPresetClarity = 0x10;
inline constexpr int32_t kPresetCurves = 0x20;
inline constexpr int32_t kPresetBalance = 0x40;
// The sections grouped under "Nachbearbeitung".
inline constexpr int32_t kPresetPostProcessing = 0x7c;

class SavePostProcessingDialog : public QDialog, public Ui::SavePostProcessingDialog {
    Q_OBJECT
public:
    explicit SavePostProcessingDialog(QWidget* parent);

    // Runs the dialog over `parent` with the sections of `available`; the
    // entered name and, in `chosen`, the ticked sections. An empty name
    // when the dialog was cancelled (then `chosen` is left alone). The
    // title is the form's.
    static QString getSettingsName(QWidget* parent, const QString& title, int32_t available, int32_t& chosen);

    // Shows the sections of `bits` only and ticks nothing; what
    // getSettingsName does before it runs the dialog.
    void offerSections(int32_t bits);
    // Recomputes the chosen bits from the boxes and the parent box's state.
    void updateSectionFlags();

    int32_t available = 0;
    int32_t chosen = 0;
    bool updating = false;

public slots:
    void on_selectAllButton_clicked();
    void on_selectNoneButton_clicked();
    void on_postProcessingBox_stateChanged(int state);
    void on_lightBox_toggled(bool checked);
    void on_colorBox_toggled(bool checked);
    void on_clarityBox_toggled(bool checked);
    void on_curvesBox_toggled(bool checked);
    void on_balanceBox_toggled(bool checked);
    void on_nameEdit_textChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Section {
        QCheckBox* box;
        int32_t bit;
    };
    // The seven section boxes with their bits.
    std::array<Section, 7> sections() const;
    void tickAvailable(bool ticked);
};

} // namespace vdr
