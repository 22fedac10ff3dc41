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
#include "platform/LockedFolder.h"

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

bool endsWithIgnoringCase(const std::string& name, const std::string& suffix)
{
    if (suffix.empty() || name.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - std::ptrdiff_t(suffix.size()), [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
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
    std::string suffix;
    bool merge = false;
    // A merged folder's entries, as staged: once every move is done, the
    // earlier folder's files of the suffix that are none of them go.
    std::vector<std::string> entries;
};

// In the list a merged folder's suffix and each of its entries begin with
// this byte, which no name of the export holds.
constexpr char kMergeMark = '\x01';

// The entries of an earlier folder that are no output of the export, so
// that they move into the folder replacing it.
std::vector<std::string> keptEntries(const std::string& earlier, const std::string& suffix)
{
    std::vector<std::string> kept;
    if (suffix.empty())
        return kept;
    for (const std::string& name : namesIn(earlier)) {
        struct stat st {};
        if (::lstat((earlier + name).c_str(), &st) == 0 && S_ISREG(st.st_mode) && endsWithIgnoringCase(name, suffix))
            continue;
        kept.push_back(name);
    }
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
        // The earlier export's files of the suffix, now named by nothing.
        const std::string folder = target + move.name + "/";
        for (const std::string& name : namesIn(folder)) {
            struct stat there {};
            if (endsWithIgnoringCase(name, move.suffix) &&
                std::find(move.entries.begin(), move.entries.end(), name) == move.entries.end() &&
                ::lstat((folder + name).c_str(), &there) == 0 && S_ISREG(there.st_mode))
                fileSystem().remove(fromNativePath(folder + name));
        }
        return true;
    }
    if (move.suffix.empty() || ::lstat(earlier.c_str(), &st) != 0)
        return true;
    bool all = true;
    const std::string into = target + move.name + "/";
    for (const std::string& name : keptEntries(earlier, move.suffix)) {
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
        text += m.suffix;
        for (const std::string& entry : m.entries) {
            text += kMergeMark;
            text += entry;
        }
        text += '\0';
    }
    const std::string path = staging + kListName;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = writeFully(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(path.c_str());
        return false;
    }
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
        Move move{parts[i], parts[i + 1], false, {}};
        if (!move.suffix.empty() && move.suffix[0] == kMergeMark) {
            move.merge = true;
            std::vector<std::string> fields;
            size_t from = 1;
            while (true) {
                const size_t mark = move.suffix.find(kMergeMark, from);
                fields.push_back(move.suffix.substr(from, mark == std::string::npos ? std::string::npos : mark - from));
                if (mark == std::string::npos)
                    break;
                from = mark + 1;
            }
            move.suffix = fields[0];
            move.entries.assign(fields.begin() + 1, fields.end());
        }
        moves.push_back(std::move(move));
    }
    return true;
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
        if (::lstat((target + name).c_str(), &earlier) == 0) {
            if (S_ISDIR(staged.st_mode) != S_ISDIR(earlier.st_mode))
                return fail(S_ISDIR(earlier.st_mode) ? EISDIR : ENOTDIR);
            if (S_ISREG(earlier.st_mode)) {
                // A write-protected file stays protected, and a replaced one
                // keeps its mode, as a file rewritten in place would.
                if (::faccessat(AT_FDCWD, (target + name).c_str(), W_OK, AT_EACCESS) != 0)
                    return fail(errno);
                ::chmod((staging + name).c_str(), earlier.st_mode & 07777);
            }
            if (S_ISDIR(staged.st_mode) && !e.merge) {
                for (const std::string& kept : keptEntries(target + name + "/", toNativePath(e.earlierOutputSuffix))) {
                    struct stat there {};
                    if (::lstat((staging + name + "/" + kept).c_str(), &there) == 0)
                        return fail(EEXIST);
                }
            }
        }
        Move move{name, toNativePath(e.earlierOutputSuffix), e.merge, {}};
        if (e.merge && S_ISDIR(staged.st_mode)) {
            move.entries = namesIn(staging + name + "/");
            for (const std::string& entry : move.entries)
                if (entry.find(kMergeMark) != std::string::npos)
                    return fail(EINVAL);
        }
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

} // namespace vdr::platform
