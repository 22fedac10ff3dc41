#pragma once

// The secret of the user's installation: random bytes kept in the settings
// folder that key the codes by which the program knows its own projects and
// outputs. A file received from elsewhere was made under another secret, so
// no copied mark or id makes it pass for one of the user's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vdr::platform {

inline constexpr const char* kInstallationSecretName = "installation.key";
inline constexpr size_t kInstallationSecretBytes = 32;

// The secret in "installation.key" inside `settingsFolder` (ending with
// "/"), made on the first call of any process: created exclusively with
// mode 0600, never through a link, and put in place whole, so that two
// programs starting together agree on one. False when it can be neither
// read nor made.
bool installationSecret(const std::wstring& settingsFolder, std::string& secret);

// Where this copy of the file layer keeps the installation's secret (the
// settings folder); installationKey() reads or makes it there from then on.
void useInstallationFolder(const std::wstring& settingsFolder);
// The same when this copy has no folder yet: a library with its own copy of
// the file layer takes the program's folder from its caller once.
void adoptInstallationFolder(const std::wstring& settingsFolder);
// The installation's secret, read once per folder. Without a folder, or
// when its secret can be neither read nor made, a secret of this process
// alone: nothing from before or elsewhere then passes for the user's.
std::string installationKey();
// Sets the secret installationKey() answers for this process (a test's own
// user, or a tool whose files must be the same on every run); an empty one
// goes back to the folder's.
void setInstallationKey(const std::string& secret);

// The first 16 bytes of the installation's keyed code of an output's mark:
// over the 16 bytes of the project's id (all zero for none) and the
// output's file name in UTF-8.
std::array<uint8_t, 16> outputMarkCode(const uint8_t* projectId, std::string_view fileName);
// The code of a tile's mark. Not over its name: an export renames some of
// its tiles when it puts them in place.
std::array<uint8_t, 16> tileMarkCode();
// Whether the JPEG file at `path` (native) carries the program's mark in a
// comment ahead of its pixels, as the tiles of an export do: this
// installation's tile code, or an earlier version's mark that carries no
// code (a photograph carries neither). A few small reads.
bool carriesOwnJpegMark(const std::string& path);

// `count` random bytes from the kernel; false when it gives none.
bool randomBytes(void* into, size_t count);

} // namespace vdr::platform
