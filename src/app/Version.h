#pragma once

// The program's version: every window title, the update check and the about
// box show it.

namespace vdr {

struct ProgramVersion {
    int major;
    int minor;
    int patch;
};

inline constexpr ProgramVersion kProgramVersion {4, 2, 6};

// "4.2.6".
inline constexpr const char* versionText()
{
    return "4.2.6";
}

} // namespace vdr
