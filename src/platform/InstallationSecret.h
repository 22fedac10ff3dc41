#pragma once

// The secret of the user's installation: random bytes kept in the settings
// folder that key the codes by which the program knows its own projects and
// outputs. A file received from elsewhere was made under another secret, so
// no copied mark or id makes it pass for one of the user's.

#include <cstddef>
#include <string>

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
// The installation's secret, read once per folder. Without a folder, or
// when its secret can be neither read nor made, a secret of this process
// alone: nothing from before or elsewhere then passes for the user's.
std::string installationKey();
// Sets the secret installationKey() answers (a test's own user); an empty
// one goes back to the folder's.
void setInstallationKeyForTesting(const std::string& secret);

// `count` random bytes from the kernel; false when it gives none.
bool randomBytes(void* into, size_t count);

} // namespace vdr::platform
