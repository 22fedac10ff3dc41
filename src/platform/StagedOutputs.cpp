#include "platform/StagedOutputs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/InstallationSecret.h"
#include "platform/LockedFolder.h"
#include "platform/MessageCode.h"

namespace vdr::platform {

namespace {

constexpr const char* kMark = ".staging-";
// The staging folder's own entries; no output of an export is named so.
constexpr const char* kLockName = ".staging-lock";
constexpr const char* kListName = ".staging-list";
constexpr const char* kReplacedName = ".staging-replaced";

std::string withSlash(std::string folder)
{
    if (folder.empty())
        return "./";
    if (folder.back() != '/')
        folder.push_back('/');
    return folder;
}

bool isOwnEntry(const std::string& name)
{
    return name == "." || name == ".." || name == kLockName || name == kListName || name == kReplacedName;
}

// The process id of a staging folder's name ".<label>.staging-<pid>-<n>",
// 0 for any other name.
int ownerOf(const std::string& name)
{
    if (name.size() < 2 || name[0] != '.')
        return 0;
    const size_t mark = name.rfind(kMark);
    if (mark == std::string::npos || mark == 0)
        return 0;
    return processIdInName(name.substr(mark + std::char_traits<char>::length(kMark)));
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

struct Move {
    std::string name;
    bool merge = false;
    // A merged folder's earlier listed files that no new entry replaces:
    // they go once every move is done.
    std::vector<std::string> entries;
};

// In the list a merged folder's mark and each of its entries begin with
// this byte, which no name of the export holds.
constexpr char kMergeMark = '\x01';

// The most a folder's output list may hold: a pyramid of the largest
// panorama has some hundred thousand tiles.
constexpr size_t kMostListBytes = size_t(64) << 20;
constexpr const char* kListHeader = "Korvane output list 2\n";

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The installation's code of a list's names (sorted, each ended by a NUL),
// in 64 hexadecimal digits: a list that someone else wrote, or one edited
// since, does not carry it.
std::string listCode(const std::string& names)
{
    const Sha256Digest digest = hmacSha256(installationKey(), std::string("Korvane output list", 20) + names);
    return hexDigits(digest.data(), digest.size());
}

// The folder's list as it stands (folder native, ending with "/"): the
// names of a list this installation wrote, every name a plain name inside
// the folder. False when there is none, or it is damaged, of an earlier
// kind or another installation's.
bool readTrustedList(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    // Without blocking: a pipe of that name is no list.
    const int fd = ::open((folder + kOutputListName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    std::string text;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= kMostListBytes;
    if (ok) {
        text.resize(size_t(st.st_size));
        ok = readFully(fd, text.data(), text.size());
    }
    ::close(fd);
    const std::string header = kListHeader;
    constexpr size_t kCodeDigits = 64;
    if (!ok || text.compare(0, header.size(), header) != 0 || text.size() < header.size() + kCodeDigits + 1 ||
        text[header.size() + kCodeDigits] != '\n')
        return false;
    const size_t first = header.size() + kCodeDigits + 1;
    if (text.compare(header.size(), kCodeDigits, listCode(text.substr(first))) != 0)
        return false;
    size_t start = first;
    while (start < text.size()) {
        const size_t end = text.find('\0', start);
        if (end == std::string::npos)
            return false;
        std::string name = text.substr(start, end - start);
        if (name.empty() || name == "." || name == ".." || name == kOutputListName ||
            name.find('/') != std::string::npos)
            return false;
        names.push_back(std::move(name));
        start = end + 1;
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return true;
}

// The files of the folder the program may replace or remove (folder
// native, ending with "/"). Those its own list names, but only where the
// file still carries the program's mark for its name: a file the user put
// there under a listed name stays. A folder without such a list (an earlier
// version's, or one whose list was lost or forged) is the program's only
// when it holds files and every one carries the mark; it is then taken
// over whole. False when the folder is not the program's.
bool readListIn(const std::string& folder, std::vector<std::string>& names)
{
    std::vector<std::string> listed;
    if (readTrustedList(folder, listed)) {
        names.clear();
        for (const std::string& name : listed)
            if (!isRegularFile(folder + name) || carriesOwnJpegMark(folder + name))
                names.push_back(name);
        return true;
    }
    names.clear();
    for (const std::string& name : namesIn(folder)) {
        if (name == kOutputListName)
            continue;
        if (!isRegularFile(folder + name) || !carriesOwnJpegMark(folder + name)) {
            names.clear();
            return false;
        }
        names.push_back(name);
    }
    return !names.empty();
}

// Writes the folder's list anew (folder native, ending with "/").
bool writeListIn(const std::string& folder, const std::vector<std::string>& given)
{
    // Sorted and once each, as the code is checked over the stored bytes.
    std::vector<std::string> names = given;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string listed;
    for (const std::string& name : names) {
        listed += name;
        listed += '\0';
    }
    const std::string text = kListHeader + listCode(listed) + "\n" + listed;
    // Written beside and renamed over the earlier list, so that a list is
    // always whole.
    const std::string path = folder + kOutputListName;
    const std::string fresh = path + ".new";
    ::unlink(fresh.c_str());
    if (!writeNewFile(fresh, text.data(), text.size(), 0644))
        return false;
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

bool contains(const std::vector<std::string>& sorted, const std::string& name)
{
    return std::binary_search(sorted.begin(), sorted.end(), name);
}

// The entries of an earlier folder that its list does not name, so that
// they move into the folder replacing it. A folder without a list keeps
// everything.
std::vector<std::string> keptEntries(const std::string& earlier)
{
    std::vector<std::string> listed, kept;
    readListIn(earlier, listed);
    for (const std::string& name : namesIn(earlier))
        if (name != kOutputListName && !(contains(listed, name) && isRegularFile(earlier + name)))
            kept.push_back(name);
    return kept;
}

// One entry into place; true when it is there (also when an earlier
// attempt already put it there).
bool moveIntoPlace(const std::string& staging, const std::string& target, const std::string& name,
                   bool merge = false)
{
    FileSystem& fs = fileSystem();
    struct stat staged {};
    if (::lstat((staging + name).c_str(), &staged) != 0)
        return errno == ENOENT;
    struct stat earlier {};
    if (merge && S_ISDIR(staged.st_mode) && ::lstat((target + name).c_str(), &earlier) == 0 &&
        S_ISDIR(earlier.st_mode)) {
        // Entry by entry into the earlier folder; an entry already moved by
        // an earlier attempt is no longer in the staging folder.
        for (const std::string& entry : namesIn(staging + name + "/"))
            if (!fs.rename(fromNativePath(staging + name + "/" + entry), fromNativePath(target + name + "/" + entry)))
                return false;
        return ::rmdir((staging + name).c_str()) == 0 || errno == ENOENT;
    }
    if (S_ISDIR(staged.st_mode) && ::lstat((target + name).c_str(), &earlier) == 0) {
        // Only an earlier folder steps aside: anything else of that name is
        // someone's, and the move waits.
        if (!S_ISDIR(earlier.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
        // A folder cannot be renamed over a folder that holds anything: the
        // earlier one steps aside into the staging folder first.
        const std::string replaced = staging + kReplacedName + "/";
        if (::mkdir(replaced.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (!fs.rename(fromNativePath(target + name), fromNativePath(replaced + name)))
            return false;
    }
    return fs.rename(fromNativePath(staging + name), fromNativePath(target + name));
}

// Moves what the earlier folder held besides the export's own files into
// the new one; true when nothing is left behind.
bool carryOver(const std::string& staging, const std::string& target, const Move& move)
{
    const std::string earlier = staging + kReplacedName + "/" + move.name + "/";
    struct stat st {};
    if (move.merge) {
        // The earlier export's listed files that no new one replaced.
        // The list names them until they are gone, so that a run cut short
        // leaves none unlisted; then it loses them, so that a file the user
        // puts under one of those names later is not taken for an output.
        const std::string folder = target + move.name + "/";
        if (move.entries.empty())
            return true;
        for (const std::string& name : move.entries)
            if (isRegularFile(folder + name))
                fileSystem().remove(fromNativePath(folder + name));
        std::vector<std::string> listed, kept;
        if (readListIn(folder, listed)) {
            for (const std::string& name : listed)
                if (isRegularFile(folder + name))
                    kept.push_back(name);
            if (kept.size() != listed.size())
                writeListIn(folder, kept);
        }
        return true;
    }
    if (::lstat(earlier.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return true;
    bool all = true;
    const std::string into = target + move.name + "/";
    for (const std::string& name : keptEntries(earlier)) {
        struct stat there {};
        if (::lstat((into + name).c_str(), &there) == 0 ||
            !fileSystem().rename(fromNativePath(earlier + name), fromNativePath(into + name)))
            all = false;
    }
    return all;
}

// Every move in order, then the earlier folders' other entries; true when
// nothing of the user's is left in the staging folder.
bool finish(const std::string& staging, const std::string& target, const std::vector<Move>& moves, int& error)
{
    for (const Move& m : moves) {
        if (!moveIntoPlace(staging, target, m.name, m.merge)) {
            error = errno != 0 ? errno : EIO;
            return false;
        }
    }
    bool all = true;
    for (const Move& m : moves)
        all = carryOver(staging, target, m) && all;
    fileSystem().syncFolder(fromNativePath(target));
    return all;
}

bool writeList(const std::string& staging, const std::vector<Move>& moves)
{
    std::string text;
    for (const Move& m : moves) {
        // Names hold no NUL: it separates them.
        text += m.name;
        text += '\0';
        if (m.merge)
            text += kMergeMark;
        for (const std::string& entry : m.entries) {
            text += kMergeMark;
            text += entry;
        }
        text += '\0';
    }
    const std::string path = staging + kListName;
    if (!writeNewFile(path, text.data(), text.size(), 0600))
        return false;
    fileSystem().syncFolder(fromNativePath(staging));
    return true;
}

bool readList(const std::string& staging, std::vector<Move>& moves)
{
    const int fd = ::open((staging + kListName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            text.append(buffer, size_t(n));
    ::close(fd);
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // A list cut short by a kill was never synced: its moves never began.
    if (start != text.size() || parts.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < parts.size(); i += 2) {
        if (parts[i].empty() || parts[i].find('/') != std::string::npos || isOwnEntry(parts[i]))
            return false;
        Move move{parts[i], false, {}};
        const std::string& marks = parts[i + 1];
        if (!marks.empty() && marks[0] == kMergeMark) {
            move.merge = true;
            size_t from = 1;
            while (from < marks.size()) {
                if (marks[from] != kMergeMark)
                    return false;
                const size_t mark = marks.find(kMergeMark, from + 1);
                const std::string entry = marks.substr(from + 1, mark == std::string::npos ? std::string::npos
                                                                                             : mark - from - 1);
                if (entry.empty() || entry.find('/') != std::string::npos)
                    return false;
                move.entries.push_back(entry);
                from = mark == std::string::npos ? marks.size() : mark;
            }
        } else if (!marks.empty()) {
            return false;
        }
        moves.push_back(std::move(move));
    }
    return true;
}

// Writes the new list of a staged folder over its earlier folder (both
// native, ending with "/") and notes in `move` the earlier listed files to
// remove. False, with `conflict` naming it, when the earlier folder or a
// file in it that a new one would replace is not the program's; false with
// an empty `conflict` when the list could not be written.
bool listFolder(const std::string& staged, const std::string& earlier, bool earlierFolder, Move& move,
                std::wstring& conflict)
{
    std::vector<std::string> fresh;
    for (const std::string& entry : namesIn(staged))
        if (entry != kOutputListName)
            fresh.push_back(entry);
    std::vector<std::string> listed;
    if (earlierFolder && !readListIn(earlier, listed)) {
        // Not the program's folder: nothing in it is replaced or removed.
        conflict = fromNativePath(earlier.substr(0, earlier.size() - 1));
        return false;
    }
    for (const std::string& entry : fresh) {
        struct stat there {};
        if (earlierFolder && ::lstat((earlier + entry).c_str(), &there) == 0 &&
            !(contains(listed, entry) && S_ISREG(there.st_mode))) {
            conflict = fromNativePath(earlier + entry);
            return false;
        }
    }
    // The earlier listed files still there stay on the list until a later
    // commit removes them, so that a commit cut short leaves none unlisted.
    // A folder replaced whole drops them at once.
    std::vector<std::string> names = fresh;
    for (const std::string& entry : listed) {
        if (!move.merge || contains(fresh, entry) || !isRegularFile(earlier + entry))
            continue;
        names.push_back(entry);
        move.entries.push_back(entry);
    }
    std::sort(names.begin(), names.end());
    return writeListIn(staged, names);
}

} // namespace

StagedOutputs::~StagedOutputs()
{
    discard();
}

bool StagedOutputs::open(const std::wstring& folder, const std::wstring& label)
{
    discard();
    error_ = 0;
    const std::string target = withSlash(toNativePath(folder));
    reclaimStagedOutputs(fromNativePath(target));
    std::string base = toNativePath(label);
    std::replace(base.begin(), base.end(), '/', '_');
    // Room for the mark and the numbers within a file name's 255 bytes.
    if (base.size() > 200)
        base.resize(200);
    static std::atomic<unsigned> counter {0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string staging =
            target + "." + base + kMark + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        if (::mkdir(staging.c_str(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            error_ = errno;
            return false;
        }
        const int fd = createFolderLock(staging + "/" + kLockName);
        if (fd < 0) {
            error_ = errno;
            removeTree(staging);
            return false;
        }
        target_ = fromNativePath(target);
        staging_.hold(fromNativePath(staging + "/"), fd);
        return true;
    }
    error_ = EEXIST;
    return false;
}

std::vector<std::wstring> StagedOutputs::stagedNames() const
{
    std::vector<std::wstring> names;
    if (path().empty())
        return names;
    for (const std::string& name : namesIn(toNativePath(path())))
        if (!isOwnEntry(name))
            names.push_back(fromNativePath(name));
    return names;
}

bool StagedOutputs::commit(const std::vector<StagedEntry>& entries)
{
    if (path().empty())
        return false;
    error_ = 0;
    conflict_.clear();
    const std::string staging = toNativePath(path());
    const std::string target = toNativePath(target_);
    std::vector<Move> moves;
    const auto fail = [this](int error) {
        error_ = error;
        discard();
        return false;
    };
    for (const StagedEntry& e : entries) {
        const std::string name = toNativePath(e.name);
        if (name.empty() || name.find('/') != std::string::npos || isOwnEntry(name))
            return fail(EINVAL);
        struct stat staged {}, earlier {};
        if (::lstat((staging + name).c_str(), &staged) != 0)
            return fail(errno);
        Move move{name, e.merge, {}};
        const bool earlierExists = ::lstat((target + name).c_str(), &earlier) == 0;
        if (S_ISDIR(staged.st_mode) && !listFolder(staging + name + "/", target + name + "/",
                                                   earlierExists && S_ISDIR(earlier.st_mode), move, conflict_))
            return fail(conflict_.empty() ? (errno != 0 ? errno : EIO) : EEXIST);
        if (earlierExists) {
            if (S_ISDIR(staged.st_mode) != S_ISDIR(earlier.st_mode))
                return fail(S_ISDIR(earlier.st_mode) ? EISDIR : ENOTDIR);
            if (S_ISREG(earlier.st_mode)) {
                // A write-protected file stays protected, and a replaced one
                // keeps its mode, as a file rewritten in place would.
                if (::faccessat(AT_FDCWD, (target + name).c_str(), W_OK, AT_EACCESS) != 0)
                    return fail(errno);
                ::chmod((staging + name).c_str(), earlier.st_mode & 07777);
            }
        }
        for (const std::string& entry : move.entries)
            if (entry.find(kMergeMark) != std::string::npos)
                return fail(EINVAL);
        moves.push_back(std::move(move));
    }
    if (!writeList(staging, moves))
        return fail(errno != 0 ? errno : EIO);
    int error = 0;
    const bool whole = finish(staging, target, moves, error);
    if (error != 0) {
        // A move that failed halfway (the disk cannot refuse a rename in one
        // folder for want of space, so this is rare): the list stays, and the
        // next run into the folder finishes what this one began.
        error_ = error;
        staging_.release();
        return false;
    }
    if (whole)
        staging_.remove();
    else
        staging_.release();
    return true;
}

void StagedOutputs::discard()
{
    staging_.remove();
}

int reclaimStagedOutputs(const std::wstring& folder)
{
    const std::string target = withSlash(toNativePath(folder));
    int reclaimed = 0;
    for (const std::string& name : namesIn(target)) {
        const int owner = ownerOf(name);
        if (owner == 0)
            continue;
        const std::string staging = target + name + "/";
        struct stat st {};
        if (::lstat((target + name).c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        const int fd = ::open((staging + kLockName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // Its maker was stopped between making the folder and its lock.
            if (errno != ENOENT || !processGone(owner))
                continue;
        } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd); // a live export's
            continue;
        }
        std::vector<Move> moves;
        bool whole = true;
        if (readList(staging, moves)) {
            int error = 0;
            whole = finish(staging, target, moves, error) && error == 0;
        }
        if (whole)
            removeTree(staging);
        if (fd >= 0)
            ::close(fd);
        ++reclaimed;
    }
    return reclaimed;
}

int stagingLockOwner(const std::string& lockPath)
{
    const size_t slash = lockPath.rfind('/');
    if (slash == std::string::npos || slash == 0 || lockPath.compare(slash + 1, std::string::npos, kLockName) != 0)
        return 0;
    const size_t start = lockPath.rfind('/', slash - 1);
    return ownerOf(lockPath.substr(start == std::string::npos ? 0 : start + 1,
                                   start == std::string::npos ? slash : slash - start - 1));
}

bool stagingCommitBegun(const std::string& stagingFolder)
{
    struct stat st {};
    return ::lstat((stagingFolder + kListName).c_str(), &st) == 0;
}

bool finishStagedCommit(const std::string& stagingFolder)
{
    const std::string staging = withSlash(stagingFolder);
    const std::string folder = staging.substr(0, staging.size() - 1);
    const size_t slash = folder.rfind('/');
    const std::string target = slash == std::string::npos ? std::string("./") : folder.substr(0, slash + 1);
    std::vector<Move> moves;
    if (readList(staging, moves)) {
        int error = 0;
        if (!finish(staging, target, moves, error) || error != 0)
            return false;
    }
    removeTree(folder);
    struct stat st {};
    return ::lstat(folder.c_str(), &st) != 0;
}

} // namespace vdr::platform

namespace vdr::platform {

bool readOutputList(const std::wstring& folder, std::vector<std::wstring>& names)
{
    names.clear();
    std::vector<std::string> listed;
    if (!readListIn(withSlash(toNativePath(folder)), listed))
        return false;
    for (const std::string& name : listed)
        names.push_back(fromNativePath(name));
    return true;
}

std::vector<std::wstring> unownedOutputEntries(const std::wstring& folder)
{
    const std::string at = withSlash(toNativePath(folder));
    std::vector<std::wstring> unowned;
    std::vector<std::string> listed;
    const bool trusted = readTrustedList(at, listed);
    if (!trusted && readListIn(at, listed))
        return unowned;
    for (const std::string& name : namesIn(at)) {
        if (name == kOutputListName)
            continue;
        const bool own = isRegularFile(at + name) && carriesOwnJpegMark(at + name) &&
                         (!trusted || contains(listed, name));
        if (!own && (!trusted || contains(listed, name)))
            unowned.push_back(fromNativePath(at + name));
    }
    return unowned;
}

bool removeListedOutputs(const std::wstring& folder)
{
    const std::string at = withSlash(toNativePath(folder));
    std::vector<std::string> listed;
    if (!readListIn(at, listed))
        return false;
    for (const std::string& name : listed)
        if (isRegularFile(at + name))
            fileSystem().remove(fromNativePath(at + name));
    ::unlink((at + kOutputListName).c_str());
    return true;
}

} // namespace vdr::platform
