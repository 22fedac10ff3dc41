#pragma once

// Acting on a modal window another library runs in a loop of its own (a
// file dialog, a message box, a dialog of the web export), where no modal
// runner's answer reaches it: a timer of the event loop looks for it.

#include <functional>
#include <utility>

#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <QWidget>

#include "support/ModalGuard.h"

namespace korvane::test {

// Once a modal window whose class name ends in `className` shows, `act`
// gets it; when none has shown within a minute, `missing` is called
// instead. Either happens once, from the event loop that runs then. Until
// then the modal guard leaves windows of the class alone, and the window
// handed to `act` for good.
inline void whenModalShows(const char* className, std::function<void(QWidget&)> act, std::function<void()> missing)
{
    constexpr int kIntervalMs = 50;
    constexpr int kChecks = 60 * 1000 / kIntervalMs;
    claimModalClass(className);
    auto* timer = new QTimer;
    auto* checks = new int(0);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, checks, className, act = std::move(act), missing = std::move(missing)] {
                         QWidget* modal = QApplication::activeModalWidget();
                         const bool found =
                             modal && QByteArray(modal->metaObject()->className()).endsWith(className);
                         if (!found && ++*checks < kChecks)
                             return;
                         timer->stop();
                         timer->deleteLater();
                         delete checks;
                         releaseModalClass(className);
                         if (found) {
                             claimModalWindow(*modal);
                             act(*modal);
                         } else if (missing) {
                             missing();
                         }
                     });
    timer->start(kIntervalMs);
}

} // namespace korvane::test
