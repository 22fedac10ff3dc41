#include "platform/InstallationSecret.h"

#include <cerrno>
#include <cstdint>
#include <mutex>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace vdr::platform {

namespace {

// The secret as stored: a regular file of the user's of the exact size.
bool readSecret(const std::string& path, std::string& secret)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              size_t(st.st_size) == kInstallationSecretBytes;
    std::string bytes(kInstallationSecretBytes, '\0');
    ok = ok && readFully(fd, bytes.data(), bytes.size());
    // Nobody else may read what proves the user's files.
    if (ok && (st.st_mode & 077) != 0)
        ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (ok)
        secret = std::move(bytes);
    return ok;
}

struct KeyState {
    std::mutex lock;
    std::wstring folder;
    std::string key, forTesting;
};

KeyState& keyState()
{
    static KeyState state;
    return state;
}

} // namespace

void useInstallationFolder(const std::wstring& settingsFolder)
{
    KeyState& state = keyState();
    std::lock_guard<std::mutex> hold(state.lock);
    if (settingsFolder == state.folder)
        return;
    state.folder = settingsFolder;
    state.key.clear();
}

std::string installationKey()
{
    KeyState& state = keyState();
    std::lock_guard<std::mutex> hold(state.lock);
    if (!state.forTesting.empty())
        return state.forTesting;
    if (state.key.empty() && !installationSecret(state.folder, state.key)) {
        state.key.assign(kInstallationSecretBytes, '\0');
        if (!randomBytes(state.key.data(), state.key.size()))
            state.key = std::to_string(::getpid()) + "-" + std::to_string(uintptr_t(&state));
    }
    return state.key;
}

void setInstallationKeyForTesting(const std::string& secret)
{
    KeyState& state = keyState();
    std::lock_guard<std::mutex> hold(state.lock);
    state.forTesting = secret;
}

bool randomBytes(void* into, size_t count)
{
    auto* at = static_cast<unsigned char*>(into);
    while (count > 0) {
        const ssize_t n = ::getrandom(at, count, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        count -= size_t(n);
    }
    return true;
}

bool installationSecret(const std::wstring& settingsFolder, std::string& secret)
{
    if (settingsFolder.empty())
        return false;
    std::string folder = toNativePath(settingsFolder);
    if (folder.back() != '/')
        folder.push_back('/');
    const std::string path = folder + kInstallationSecretName;
    if (readSecret(path, secret))
        return true;
    std::string fresh(kInstallationSecretBytes, '\0');
    if (!randomBytes(fresh.data(), fresh.size()))
        return false;
    // Written whole under a name of this process's, then linked into place:
    // a second program never reads half a secret, and the first one made wins.
    const std::string draft = path + ".new-" + std::to_string(::getpid());
    ::unlink(draft.c_str());
    const int fd = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = writeFully(fd, fresh.data(), fresh.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::link(draft.c_str(), path.c_str()) == 0;
    ::unlink(draft.c_str());
    if (ok) {
        secret = std::move(fresh);
        return true;
    }
    return readSecret(path, secret);
}

} // namespace vdr::platform
