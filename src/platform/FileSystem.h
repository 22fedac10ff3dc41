#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vdr::platform {

// UTF-8 form of a wide path for the operating system, and back. Invalid code
// points become U+FFFD.
std::string toNativePath(const std::wstring& path);
std::wstring fromNativePath(const std::string& path);

// Low-level file access for swap and work files, behind an interface so that
// tests can inject failures. Descriptors are plain ints; -1 means failure.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Creates a new file exclusively: O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC, 0600.
    virtual int createExclusive(const std::wstring& path);
    // Opens an existing file for reading and writing without truncating it and
    // without following a symbolic link.
    virtual int openReadWrite(const std::wstring& path);
    // Opens an existing file for reading.
    virtual int openRead(const std::wstring& path);
    // Creates or truncates a file for writing (0600, no symbolic link followed).
    virtual int createTruncate(const std::wstring& path);
    // Seeks to an absolute offset; returns the new offset or -1.
    virtual int64_t seek(int fd, int64_t offset);
    // One read or write call (EINTR retried); returns bytes moved or -1.
    virtual int64_t read(int fd, void* buffer, size_t size);
    virtual int64_t write(int fd, const void* buffer, size_t size);
    virtual bool close(int fd);
    // Deletes a file; true when it was deleted.
    virtual bool remove(const std::wstring& path);
    // Sets the permission bits of an open file (fchmod).
    virtual bool setMode(int fd, uint32_t mode);
    // Writes the file's data through to the disk (fsync).
    virtual bool sync(int fd);
    // Moves `from` over `to` in one step (rename); both in one folder.
    virtual bool rename(const std::wstring& from, const std::wstring& to);
    // Writes a folder's entries through to the disk, so that a rename in it
    // survives a power cut.
    virtual bool syncFolder(const std::wstring& folder);
};

// The system's text for an error number ("No space left on device"), in the
// system's language; never changes the caller's errno.
std::string errorText(int error);

// Why a new file could not be written at `path`, as an error number, 0
// when it could: EISDIR when `path` is a folder, ENOENT or ENOTDIR when its
// folder is missing or no folder, EACCES or EROFS when this user may not
// write there. Nothing is created; a writer may still fail later (a full
// disk), but not for these reasons.
int writableFileError(const std::wstring& path);

// 0 when `folder` is an existing folder, else the system's error number
// (ENOENT, ENOTDIR for a file, or why it could not be looked at).
int folderError(const std::wstring& folder);

// True when the file system holding `folder` has no block left for this
// user: the reason of a writer's failure that gave none.
bool noSpaceLeft(const std::wstring& folder);

// Names of work and temporary files carry "<process id>-<number>": the
// process id of such a rest of a name, or 0 when it is not of that form.
int processIdInName(const std::string& rest);
// True when no process of that id exists any more.
bool processGone(int pid);

// The file layer in use; the default one calls the operating system.
FileSystem& fileSystem();

// Reads or writes exactly size bytes, retrying short transfers. False when
// the layer failed or reached the end of the file first.
bool readFully(int fd, void* buffer, size_t size);
bool writeFully(int fd, const void* buffer, size_t size);

// Creates the file exclusively, following no link, with the given mode;
// writes the bytes and flushes them to the disk. False when a step failed:
// a file it created and could not fill is removed, one that stood there
// already is left alone.
bool writeNewFile(const std::string& nativePath, const void* data, size_t size, unsigned mode);

// Makes a folder (and its parents) private to the user: mode 0700. True when
// it exists afterwards as a folder owned by this user, not a symbolic link.
bool makePrivateFolder(const std::wstring& path);

// The per-user folder for temporary and swap files: $XDG_RUNTIME_DIR or
// $TMPDIR or /tmp, then "korvane-<uid>", created 0700. Ends with "/".
// Empty when it cannot be made safely.
std::wstring userTempFolder();

namespace testing {
// Test-only: replaces the file layer (nullptr restores the default). The
// layer must outlive every use; call only while no image does file work.
void setFileSystem(FileSystem* layer);
} // namespace testing

} // namespace vdr::platform
