#pragma once

// The webtour tests run without the GUI tests' main; the widget cases make
// one offscreen application for the whole process, with the guard that fails
// a case on a dialog nobody answers.

#include <cstdlib>

#include <QApplication>

#include "support/ModalGuard.h"

namespace webtour::test {

inline void ensureGuiApp()
{
    if (!QCoreApplication::instance()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "korvane_tests_webtour";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives until the process ends
    }
    korvane::test::installModalGuard();
}

} // namespace webtour::test
