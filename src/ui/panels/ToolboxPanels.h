#pragma once

// The tool panels the document window reaches directly: the details
// panel's tile keys, the hotspot panel's delete, the exposure panel's
// flat-view widget.
// Missing: the panels themselves (panel work); until then the operations
// record their calls in the pending-member list.

#include <QWidget>

namespace vdr {

class ToolboxDetails : public QWidget {
public:
    using QWidget::QWidget;
    // Direction 0 up, 1 down, 2 left, 3 right.
    void moveTile(int direction);
    void tileResetButtonClicked();
    void tileNextButtonClicked();
    void tilePrevButtonClicked();
};

class ToolboxHotspots : public QWidget {
public:
    using QWidget::QWidget;
    void delHSButtonClicked();
};

class ToolboxExposure : public QWidget {
public:
    explicit ToolboxExposure(QWidget* parent = nullptr);
    // Shown with the flat renderer, hidden with the 3D one.
    QWidget* flatViewWidget = nullptr;
};

} // namespace vdr
