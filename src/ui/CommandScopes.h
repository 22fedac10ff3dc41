#pragma once

// What a long command of the main window sets up and must undo on every way
// out, an exception included: the wait cursor, the progress window, the
// busy state of the document window and the one image load of the process;
// and the little the file commands share besides.

#include <QApplication>
#include <QCoreApplication>

#include "ui/KorvaneQT.h"
#include "ui/ProgressDialog.h"

namespace vdr {

class MDIChildWin;

// A text of the commands, translated in the context "QObject".
inline QString commandText(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// Offers the view's help box again (a command that left the document
// empty) and repaints.
void offerHelpBox(MDIChildWin& window);

// Set while a command loads images; a second load asked for meanwhile (a
// queued shell request, a drop onto another window) is refused.
extern bool imageLoadRunning;

class ImageLoadScope {
public:
    ImageLoadScope() : previous_(imageLoadRunning) { imageLoadRunning = true; }
    ~ImageLoadScope() { imageLoadRunning = previous_; }
    ImageLoadScope(const ImageLoadScope&) = delete;
    ImageLoadScope& operator=(const ImageLoadScope&) = delete;

private:
    bool previous_;
};

class OverrideCursorScope {
public:
    OverrideCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~OverrideCursorScope() { QApplication::restoreOverrideCursor(); }
    OverrideCursorScope(const OverrideCursorScope&) = delete;
    OverrideCursorScope& operator=(const OverrideCursorScope&) = delete;
};

// Opens the progress window; closes whatever progress window is open at
// the end.
class ProgressScope {
public:
    ProgressScope(int cancellable, QWidget* parent) { beginProgress(cancellable, parent); }
    ~ProgressScope()
    {
        if (progressWindow())
            endProgress();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
};

class BusyScope {
public:
    explicit BusyScope(KorvaneQT& window) : window_(window) { window_.beginBusy(); }
    ~BusyScope() { window_.endBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    KorvaneQT& window_;
};

// The whole bracket of a command that loads images: the load, the wait
// cursor, the busy state and the progress window, undone in reverse.
class ImageLoadCommandScope {
public:
    explicit ImageLoadCommandScope(KorvaneQT& window) : busy_(window) {}

private:
    ImageLoadScope load_;
    OverrideCursorScope cursor_;
    BusyScope busy_;
    ProgressScope progress_ {0, nullptr};
};

} // namespace vdr
