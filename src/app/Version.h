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

// The version and its major number as literals, for the texts that name the
// program in the files it writes (joined at compile time).
#define KORVANE_VERSION_TEXT "4.2.6"
#define KORVANE_MAJOR_VERSION_TEXT "4"
static_assert(KORVANE_MAJOR_VERSION_TEXT[0] - '0' == kProgramVersion.major && KORVANE_MAJOR_VERSION_TEXT[1] == 0,
              "the major version text names kProgramVersion.major");

// "4.2.6".
inline constexpr const char* versionText()
{
    return KORVANE_VERSION_TEXT;
}

} // namespace vdr
