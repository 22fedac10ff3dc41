#pragma once

// The log that the tests' probes of the main window write into, in the
// form "name (argument, ...)": one list shows the order of everything a
// command reached. Tests clear it and read it.

#include <vector>

#include <QString>

namespace korvane::test {

// Every recorded call so far, oldest first.
inline std::vector<QString> probeCalls;

inline void recordProbeCall(const QString& call)
{
    probeCalls.push_back(call);
}

} // namespace korvane::test
