#pragma once

// The main window's document area.
// Missing: the area's own painting and drop handling (document-window
// work); until then a plain QMdiArea.

#include <QMdiArea>

namespace vdr {

class MyMDIArea : public QMdiArea {
    Q_OBJECT
public:
    using QMdiArea::QMdiArea;
};

} // namespace vdr
