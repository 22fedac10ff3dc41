#pragma once

// The program's own event types, all delivered to the main window, and the
// event that carries a project to load.

#include <string>

#include <QChildEvent>
#include <QEvent>
#include <QPointer>

namespace vdr {

enum CustomEventType : int {
    kSingleRowModeEvent = 1704,     // posted: classic single-row mode
    kDocumentModeEvent = 1705,      // posted: document mode
    kPanoramaModeEvent = 1706,      // posted: multi-row panorama mode
    kImportPanoImageEvent = 1707,   // posted: import a finished panorama image
    kOpenProjectDialogEvent = 1708, // posted: open a project
    kThumbnailViewEvent = 1710,     // sent: move the thumbnails' view rectangle
    kThumbnailRenderEvent = 1711,   // sent (posted by the workflow panel): render the thumbnails
    kProjectTypeEvent = 1712,       // posted QChildEvent: the project-type dialog again
    kStartupContinueEvent = 1713,   // posted QChildEvent: the start-up continuation
    kCommandLineDoneEvent = 1714,   // sent QChildEvent: after the command-line mode
    kOpenProjectEvent = 1752,       // posted OpenProjectEvent: a project from the shell
    kLoadProjectEvent = 1753,       // posted LoadProjectEvent
    kGridAlignEvent = 1754,         // posted: the focal-length tool and grid alignment
};

inline QEvent::Type eventType(CustomEventType type)
{
    return static_cast<QEvent::Type>(type);
}

// Events 1712, 1713 and 1714: a QChildEvent naming a document window, which
// may close before the event is delivered; the handlers read `window`,
// which is null by then.
class DocumentWindowEvent : public QChildEvent {
public:
    DocumentWindowEvent(CustomEventType type, QObject* documentWindow)
        : QChildEvent(eventType(type), documentWindow), window(documentWindow)
    {
    }

    QPointer<QObject> window;
};

// The document window an event names, null for none (or for an event that
// is not a DocumentWindowEvent).
inline QObject* documentWindowOf(QEvent* event)
{
    auto* windowEvent = dynamic_cast<DocumentWindowEvent*>(event);
    return windowEvent ? windowEvent->window.data() : nullptr;
}

// A project to load with the flag the project reader gets unchanged.
class LoadProjectEvent : public QEvent {
public:
    LoadProjectEvent(std::wstring path, bool readerFlag)
        : QEvent(eventType(kLoadProjectEvent)), path(std::move(path)), readerFlag(readerFlag)
    {
    }

    std::wstring path;
    bool readerFlag;
};

} // namespace vdr
