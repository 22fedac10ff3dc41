#pragma once

// The codes by which the program knows its own projects and outputs: keyed
// by the secret of the user's installation (kept in the settings folder), so
// that a project or an image received from elsewhere, or one whose id was
// copied, never passes for one the user's program wrote. A project's id is
// public (every output's mark names it); its code proves it.

#include <array>
#include <cstdint>
#include <string>

#include "io/OutputMark.h"

namespace vdr {

using OwnershipCode = std::array<uint8_t, 16>;

// The code a saved project carries beside its id.
OwnershipCode projectCode(const ProjectId& project);
// The code an output's mark carries: over the project that wrote it (none
// for a command-line run of photographs) and the output's file name, so
// that the mark proves both.
OwnershipCode outputCode(const ProjectId& project, const std::wstring& outputPath);

// 32 lower-case hexadecimal digits.
std::string codeHex(const OwnershipCode& code);

} // namespace vdr
