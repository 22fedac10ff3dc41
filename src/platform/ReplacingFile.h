#pragma once

// Writes a file so that a failure at any point leaves the old file as it
// was: the new contents go into a temporary file created exclusively in the
// target's real folder, which gets the old file's mode (or the mode a new
// file gets), is synced and then renamed over the target in one step. A
// target that is a symbolic link is resolved, so the link stays a link to
// the rewritten file. Every step that touches the file goes through the
// injectable file layer (fileSystem()).
//
// The temporary is named ".<name>.tmp-<process id>-<number>", so that a
// leftover of a process that was killed says what it is; the next open in
// the same folder removes the leftovers of processes that are gone, whatever
// file they were for.

#include <cstdint>
#include <string>

namespace vdr::platform {

// The permission bits a newly created file gets: 0666 less the umask.
uint32_t newFileMode();

// The process id in the name of a temporary, ".<name>.tmp-<pid>-<number>";
// 0 for any other name.
int temporaryOwner(const std::string& name);

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Discards a file that was not committed.
    ~ReplacingFile();

    // Resolves `target`, notes the mode the file is to get and creates the
    // temporary file. False, leaving nothing behind, when the target is no
    // regular file, it is write-protected, its folder does not exist or the
    // file cannot be made.
    bool open(const std::wstring& target);
    // For a writer that opens the file by its name: the temporary file stays
    // open here (its data are synced through this descriptor on commit) and
    // the writer writes to temporaryPath().
    // The temporary file's descriptor while open, else -1.
    int fd() const { return fd_; }
    // The temporary file's path (empty before open).
    const std::wstring& temporaryPath() const { return temporary_; }
    // The file that is replaced: the target, or where its links lead.
    const std::wstring& resolvedTarget() const { return target_; }

    // Sets the mode, syncs, closes and renames the temporary file over the
    // target. On any failure the temporary file is removed and the target
    // keeps its old contents.
    bool commit();
    // Closes and removes the temporary file; nothing when none is open.
    void discard();

    // The system's error number of the last failed open or commit (0 when
    // none, or when the failure had no system reason).
    int error() const { return error_; }

    // Whether a file could be written at `target` as open and commit write
    // it: 0, or the system's error number. The temporary is made and removed
    // again; the target is not touched.
    static int probe(const std::wstring& target);

private:
    void removeLeftovers(const std::string& folder) const;

    int fd_ = -1;
    int error_ = 0;
    uint32_t mode_ = 0;
    std::wstring target_;
    std::wstring temporary_;
};

} // namespace vdr::platform
