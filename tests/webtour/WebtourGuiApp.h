#pragma once

// The webtour tests run without the GUI tests' main; the widget cases make
// one offscreen application for the whole process.

#include <cstdlib>

#include <QApplication>

namespace webtour::test {

inline void ensureGuiApp()
{
    if (QCoreApplication::instance())
        return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "korvane_tests_webtour";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends
}

} // namespace webtour::test
