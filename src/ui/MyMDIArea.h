#pragma once

// The main window's document area: a document area of its own type, with
// no behaviour of its own.

#include <QMdiArea>

namespace vdr {

class MyMDIArea : public QMdiArea {
    Q_OBJECT
public:
    using QMdiArea::QMdiArea;
};

} // namespace vdr
