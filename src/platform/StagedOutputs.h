#pragma once

// The outputs of one export (files and folders) made in a staging folder
// beside where they belong and put in place together only when the whole
// export succeeded: an export that fails or is killed leaves the earlier
// outputs as they were.
//
// The staging folder ".<label>.staging-<process id>-<number>" lives inside
// the target folder, so that every entry moves into place by a rename on
// the same file system. It is marked live by an advisory lock, which the
// kernel drops when the process ends in any way. Before the first entry
// moves, the list of entries is written and synced into the staging folder;
// a later run that finds an abandoned staging folder finishes the moves of
// one that holds such a list and removes any other. Only the staged
// entries are touched in the target folder: every other file there stays.

#include <string>
#include <vector>

#include "platform/LockedFolder.h"

namespace vdr::platform {

// A folder among the outputs keeps the list of the files the program put in
// it (".korvane-outputs" inside it, written with every commit, with the
// installation's code of its names): only files on that list that still
// carry the program's mark are ever replaced or removed, whatever they are
// named, so a folder of the user's that happens to carry an output's name,
// a list someone else wrote, and any file the user adds to an output folder
// leave the user's files as they are. A folder whose every file carries the
// program's mark (an earlier version's, or one whose list was lost) is the
// program's too.
inline constexpr const char* kOutputListName = ".korvane-outputs";

struct StagedEntry {
    std::wstring name; // a file or a folder directly inside the staging folder
    // For a folder: where an earlier folder of its name is, its entries move
    // into that one, each replacing the entry of its name there, so that the
    // folder itself is never missing and files of new names appear beside
    // the earlier ones; once every entry of the commit is in place, the
    // earlier folder's listed files that are none of the new ones are
    // removed. Without it an earlier folder is replaced whole, its entries
    // that its list does not name moving into the new one. Without an
    // earlier folder it moves in whole either way.
    bool merge = false;
};

// The names of the folder's files the program may replace (its own list's,
// or every file of a folder whose every file carries the mark); false when
// the folder is not the program's (a folder the program did not make, or
// one whose list this installation did not write and whose files are not
// all the program's).
bool readOutputList(const std::wstring& folder, std::vector<std::wstring>& names);
// The entries of an output folder that are not the program's: all its
// files the mark does not prove when it has no list of this installation's
// (none when every one is the program's), else the listed files that no
// longer carry the mark. For naming them to the user.
std::vector<std::wstring> unownedOutputEntries(const std::wstring& folder);
// Removes the files the folder's list names (regular files only, never
// through a link) and the list itself; every other entry stays. False when
// the folder holds no list.
bool removeListedOutputs(const std::wstring& folder);

class StagedOutputs {
public:
    StagedOutputs() = default;
    StagedOutputs(const StagedOutputs&) = delete;
    StagedOutputs& operator=(const StagedOutputs&) = delete;
    // Removes a staging folder that was not committed.
    ~StagedOutputs();

    // Reclaims the abandoned staging folders in `folder` (empty: the current
    // one), then makes a new one and takes its lock. False, with error(),
    // when it cannot be made.
    bool open(const std::wstring& folder, const std::wstring& label);
    // The staging folder, ending with "/"; empty when none is open.
    const std::wstring& path() const { return staging_.path(); }
    // The names of the entries made in the staging folder so far, sorted.
    std::vector<std::wstring> stagedNames() const;

    // Puts the entries in place in their order, each replacing the entry of
    // its name in the target folder, then removes the staging folder. An
    // entry whose earlier counterpart is of the other kind (a folder where a
    // file goes or the other way round), or whose earlier folder holds an
    // entry that cannot move into the new one, fails the commit before
    // anything moves, the staging folder removed. So does an earlier folder
    // that keeps no output list, or a file in it that a new entry would
    // replace and that its list does not name: conflict() then names it.
    // Each folder's new list names its new files and the earlier listed
    // files still there. False with error().
    bool commit(const std::vector<StagedEntry>& entries);
    // The earlier folder or file that refused the last commit because the
    // program did not write it (empty when none did).
    const std::wstring& conflict() const { return conflict_; }
    // Removes the staging folder with everything in it.
    void discard();

    // The system's error number of the last failure (0 when none).
    int error() const { return error_; }

private:
    std::wstring target_;
    std::wstring conflict_;
    LockedFolder staging_;
    int error_ = 0;
};

// Finishes or removes the staging folders in `folder` that no live process
// holds; the number reclaimed. Every other entry of `folder` stays.
int reclaimStagedOutputs(const std::wstring& folder);

// The process id of the staging folder whose lock file is at `lockPath`
// (native), 0 when the path is no staging folder's lock.
int stagingLockOwner(const std::string& lockPath);
// Whether the staging folder (native, ending with "/") has begun to put its
// entries in place: it is then to be finished, never removed.
bool stagingCommitBegun(const std::string& stagingFolder);
// Puts the entries of a staging folder this process holds in place as far
// as its list goes (none when the list was cut short, so the moves never
// began), then removes the folder: what an interrupted commit leaves for
// no later run to find. True when the folder is gone.
bool finishStagedCommit(const std::string& stagingFolder);

} // namespace vdr::platform
