#pragma once

// The webtour tests run without the GUI tests' main; the widget cases make
// one offscreen application for the whole process, with the guard that fails
// a case on a dialog nobody answers.

#include "support/ModalGuard.h"

namespace webtour::test {

inline void ensureGuiApp()
{
    korvane::test::ensureGuardedGuiApp("korvane_tests_webtour");
}

} // namespace webtour::test
