#pragma once

// The first-instance marker: an exclusive advisory lock on a per-user file.
// The kernel drops the lock when its holder ends in any way, a crash
// included, so a stale marker never outlives the instance that made it.

#include <cstdint>
#include <string>

namespace vdr::platform {

class InstanceLock {
public:
    // The lock file: "Korvane-<GUID>.lock" in $XDG_RUNTIME_DIR, else in the
    // user's private temp folder (userTempFolder), else in the given
    // settings folder.
    explicit InstanceLock(const std::wstring& settingsFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the marker now (first instance); false
    // when another process holds it or the file cannot be opened.
    bool tryAcquire();
    bool held() const { return fd_ >= 0; }
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
    int fd_ = -1;
};

// The effective user id, which names the per-user folders.
uint32_t effectiveUserId();

} // namespace vdr::platform
