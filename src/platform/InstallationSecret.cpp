#include "platform/InstallationSecret.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/MessageCode.h"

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

void adoptInstallationFolder(const std::wstring& settingsFolder)
{
    KeyState& state = keyState();
    std::lock_guard<std::mutex> hold(state.lock);
    if (state.folder.empty() && !settingsFolder.empty()) {
        state.folder = settingsFolder;
        state.key.clear();
    }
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

void setInstallationKey(const std::string& secret)
{
    KeyState& state = keyState();
    std::lock_guard<std::mutex> hold(state.lock);
    state.forTesting = secret;
}

std::array<uint8_t, 16> outputMarkCode(const uint8_t* projectId, std::string_view fileName)
{
    std::string message("Korvane output", 15);
    message.append(reinterpret_cast<const char*>(projectId), 16);
    message.append(fileName);
    const Sha256Digest digest = hmacSha256(installationKey(), message);
    std::array<uint8_t, 16> code{};
    std::copy(digest.begin(), digest.begin() + 16, code.begin());
    return code;
}

std::array<uint8_t, 16> tileMarkCode()
{
    const Sha256Digest digest = hmacSha256(installationKey(), std::string("Korvane tile", 13));
    std::array<uint8_t, 16> code{};
    std::copy(digest.begin(), digest.begin() + 16, code.begin());
    return code;
}

namespace {

// Whether a comment is the program's mark of a tile: "Korvane <version>
// Studio..." with " (code <32 digits>)" of this installation's, or an
// earlier version's without a code. Only a file that carries such a text
// passes, which no photograph of the user's does.
bool ownMarkText(std::string_view text)
{
    constexpr std::string_view product("Korvane ");
    if (text.substr(0, product.size()) != product)
        return false;
    size_t at = product.size();
    while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.'))
        ++at;
    const std::string_view version = text.substr(product.size(), at - product.size());
    if (version.empty() || text.substr(at, 7) != " Studio")
        return false;
    constexpr std::string_view codePart(" (code ");
    const size_t code = text.find(codePart);
    if (code == std::string_view::npos)
        return true;
    const std::string_view hex = text.substr(code + codePart.size());
    if (hex.size() < 33 || hex[32] != ')')
        return false;
    std::array<uint8_t, 16> stored{};
    return readHexDigits(hex, stored.data(), stored.size()) && stored == tileMarkCode();
}

} // namespace

bool carriesOwnJpegMark(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    // The writer puts the comment right after the JFIF header: a short
    // read, since a folder's every tile may be looked at.
    std::string head(1024, '\0');
    ssize_t got = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ssize_t n;
        while (size_t(got) < head.size() && ((n = ::read(fd, head.data() + got, head.size() - size_t(got))) > 0 ||
                                             (n < 0 && errno == EINTR)))
            if (n > 0)
                got += n;
    }
    ::close(fd);
    head.resize(size_t(std::max<ssize_t>(got, 0)));
    const auto byte = [&](size_t at) { return uint8_t(head[at]); };
    if (head.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return false;
    size_t at = 2;
    for (int item = 0; item < 64 && at + 4 <= head.size(); ++item) {
        if (byte(at) != 0xFF)
            return false;
        const uint8_t marker = byte(at + 1);
        if (marker == 0xDA || marker == 0xD9)
            return false;
        const size_t length = size_t(byte(at + 2)) << 8 | byte(at + 3);
        if (length < 2 || at + 2 + length > head.size())
            return false;
        if (marker == 0xFE &&
            ownMarkText(std::string_view(head).substr(at + 4, length - 2)))
            return true;
        at += 2 + length;
    }
    return false;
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
    if (!writeNewFile(draft, fresh.data(), fresh.size(), 0600))
        return false;
    const bool ok = ::link(draft.c_str(), path.c_str()) == 0;
    ::unlink(draft.c_str());
    if (ok) {
        secret = std::move(fresh);
        return true;
    }
    return readSecret(path, secret);
}

} // namespace vdr::platform
