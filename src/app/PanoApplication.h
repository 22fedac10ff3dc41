#pragma once

// The application object: a QApplication that turns the shell's file-open
// request into a project for the main window.

#include <string>

#include <QApplication>
#include <QEvent>

#include "ui/CustomEvents.h"

namespace vdr {

// A project file the shell asked the program to open.
class OpenProjectEvent : public QEvent {
public:
    explicit OpenProjectEvent(std::wstring path) : QEvent(eventType(kOpenProjectEvent)), path(std::move(path)) {}

    std::wstring path;
};

class PanoApplication : public QApplication {
    Q_OBJECT
public:
    PanoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // A file-open request clears the main window's start flag and posts an
    // OpenProjectEvent to it; one that comes before the main window exists
    // is accepted and dropped.
    bool event(QEvent* event) override;
};

} // namespace vdr
