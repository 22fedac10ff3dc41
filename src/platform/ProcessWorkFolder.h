#pragma once

// The folder of one process's work files (swap files, intermediate renders)
// inside a temp folder that several processes share. The folder is marked
// live by an advisory lock on its file "lock", which the kernel drops when
// the process ends in any way, a kill included; so a later start can tell
// the folders of processes that are gone from those of processes still at
// work, and remove only the former.

#include <string>

#include "platform/LockedFolder.h"

namespace vdr::platform {

class ProcessWorkFolder {
public:
    ProcessWorkFolder() = default;
    ProcessWorkFolder(const ProcessWorkFolder&) = delete;
    ProcessWorkFolder& operator=(const ProcessWorkFolder&) = delete;
    // Removes the folder with everything in it.
    ~ProcessWorkFolder();

    // Makes "work-<process id>-<number>/" (0700) inside `parent` and takes
    // its lock. False, leaving nothing behind, when that fails.
    bool open(const std::wstring& parent);
    // Removes the folder with everything in it and drops the lock.
    void close();

    // The folder, ending with "/"; empty when none is open.
    const std::wstring& path() const { return folder_.path(); }

private:
    LockedFolder folder_;
};

// Removes the work folders inside `parent` that no live process holds (their
// lock is free, or a folder without a lock file belongs to a process that is
// gone); the number removed. Every other file in `parent` is left alone.
int removeAbandonedWorkFolders(const std::wstring& parent);

// The process id of the work folder (also one still being made) whose lock
// file is at `lockPath` (native), 0 when the path is no work folder's lock.
int workFolderLockOwner(const std::string& lockPath);

} // namespace vdr::platform
