#pragma once

// The developer console: two logs, the blend and seam tuning values, an
// editor of the icon table's colours and a test of the smoothing filters.
// Start-up creates one, hidden, with the main window as parent; nothing in
// the program shows it.

#include <QColorDialog>
#include <QDialog>

#include "ui_DConsoleDialog.h"

namespace vdr {

class KorvaneQT;

class DConsoleDialog : public QDialog, public Ui::DConsoleDialog {
    Q_OBJECT
public:
    explicit DConsoleDialog(QWidget* parent);

    QColorDialog* colorDialog = nullptr;

public slots:
    // Appends a paragraph to `text` for priority 0, else to `text2`.
    void synchronousPrint(const QString& txt, int prio);
    void on_colorButton_clicked();
    void on_clearButton_clicked();
    void on_gauss2p_Button_clicked();
    void on_sigmaSpinBox_valueChanged(double d);
    void on_exposureSpinBox_valueChanged(double d);
    void on_saturationSpinBox_valueChanged(double d);
    void on_contrastSpinBox_valueChanged(double d);
    void on_featherSpinBox_valueChanged(double d);
    void on_factorSpinBox_valueChanged(double d);
    void on_limitSpinBox_valueChanged(double d);
    void on_alphaFactor_valueChanged(double d);
    void on_alphaMaskPower_valueChanged(double d);
    void on_alphaCap_valueChanged(double d);
    void on_adaptiveFeather_stateChanged(int state);

    void pickerColorChanged(const QColor& color);

protected:
    void showEvent(QShowEvent* event) override;

private:
    KorvaneQT* mainWindow() const;
    // Refreshes the current document's preview after a feather value changed.
    void featherChanged();
    // The entry position and the colour slot the controls choose now, and
    // (in `shown`) the colour that slot paints with.
    int iconPosition() const;
    int* iconSlot(int position, int* shown) const;
    void refreshIcons(int id);
};

} // namespace vdr
