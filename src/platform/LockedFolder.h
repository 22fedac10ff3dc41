#pragma once

// A folder this process made and marks live by an advisory lock on a file
// inside it: the kernel drops the lock when the process ends in any way, a
// kill included, so another process that finds the folder takes it for
// abandoned only once its maker is gone. The work folders and the export's
// staging folders are held so.

#include <string>

namespace vdr::platform {

// Creates the lock file (0600, exclusively, never through a link) and takes
// its lock: the descriptor, or -1 with errno set, nothing left open.
int createFolderLock(const std::string& lockPath);

// Whether the lock file is held by no process (also when it is missing).
bool folderLockFree(const std::string& lockPath);

// Removes a folder with everything in it; links inside are removed, never
// followed. A folder that is not there is no failure.
void removeTree(const std::string& nativePath);

class LockedFolder {
public:
    LockedFolder() = default;
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    // Removes a folder still held.
    ~LockedFolder();

    // Holds `path` (ending with "/") through the locked file's descriptor.
    void hold(std::wstring path, int lockFd);
    // Removes the folder with everything in it, then drops the lock: until
    // the folder is gone no other process may take it.
    void remove();
    // Drops the lock and leaves the folder as it is, for a later run to
    // finish or remove.
    void release();

    // The folder, ending with "/"; empty when none is held.
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
    int lockFd_ = -1;
};

} // namespace vdr::platform
