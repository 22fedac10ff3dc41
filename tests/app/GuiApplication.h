#pragma once

#include <cstdlib>

#include <QGuiApplication>

namespace korvane::test {

// The application object of the app tests, made once on the offscreen
// platform (one 800 x 600 screen); screens and translators need it.
inline void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "korvane_tests_app";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        new QGuiApplication(argc, argv);
    }
}

} // namespace korvane::test
