#pragma once

// The settings page of the interactive web viewer export: a category list
// on the left picks one page of settings, a preset bar runs along the
// bottom. The widget fills its controls from the viewer settings and
// stores them back.

#include <QWidget>

#include "ui_interactivesettingswidget.h"

namespace webtour {

struct AppletSettings;

class InteractiveSettingsWidget : public QWidget {
    Q_OBJECT
public:
    explicit InteractiveSettingsWidget(QWidget* parent = nullptr);

    // The controls, by their object names.
    Ui_interactivesettingswidget ui;
};

} // namespace webtour
