#include "io/ProjectPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <QCoreApplication>
#include <QString>

#include "app/CoreUiCallbacks.h"
#include "platform/FileSystem.h"

namespace vdr {

std::wstring projectImageFolder;

namespace {

constexpr const wchar_t* kSeparators = L"/\\";

// Everything up to and including the last separator; empty without one.
std::wstring folderPart(const std::wstring& path)
{
    const size_t last = path.find_last_of(kSeparators);
    std::wstring folder = last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
    std::replace(folder.begin(), folder.end(), L'\\', L'/');
    return folder;
}

// What follows the last separator; the whole path without one.
std::wstring namePart(const std::wstring& path)
{
    const size_t last = path.find_last_of(kSeparators);
    return last == std::wstring::npos ? path : path.substr(last + 1);
}

std::wstring asFolder(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder;
}

// Rooted at "/" or "\", or at a drive letter of a Windows-made path.
bool isAbsolute(const std::wstring& path)
{
    if (path.empty())
        return false;
    if (path[0] == L'/' || path[0] == L'\\')
        return true;
    const bool driveLetter = (path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z');
    return path.size() >= 2 && driveLetter && path[1] == L':';
}

} // namespace

bool fileExists(const std::wstring& path)
{
    if (path.empty())
        return false;
    const std::string native = platform::toNativePath(path);
    // Tested first, so that opening never blocks on a pipe or device.
    std::error_code error;
    if (!std::filesystem::is_regular_file(native, error))
        return false;
    std::ifstream file(native, std::ios::binary);
    return file.is_open();
}

NonFileKind nonFileKind(const std::wstring& path)
{
    if (path.empty())
        return NonFileKind::None;
    std::error_code error;
    // The link's target: a link to a folder is a folder to the user.
    switch (std::filesystem::status(platform::toNativePath(path), error).type()) {
    case std::filesystem::file_type::directory:
        return NonFileKind::Folder;
    case std::filesystem::file_type::fifo:
        return NonFileKind::Pipe;
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
        return NonFileKind::Device;
    case std::filesystem::file_type::socket:
    case std::filesystem::file_type::unknown:
        return NonFileKind::Other;
    default:
        return NonFileKind::None; // a regular file, or nothing there
    }
}

std::wstring projectRelativePath(const std::wstring& projectFile, const std::wstring& file)
{
    return folderPart(projectFile) == folderPart(file) ? namePart(file) : file;
}

std::wstring resolveProjectFilePath(const std::wstring& stored, const std::wstring& projectFolder)
{
    if (stored.empty())
        return {};
    if (fileExists(stored))
        return stored;
    std::wstring path = stored;
    std::replace(path.begin(), path.end(), L'\\', L'/');
    if (path != stored && fileExists(path))
        return path;

    const std::wstring name = namePart(path);
    if (name.empty())
        return {};
    if (!projectFolder.empty()) {
        path = asFolder(projectFolder) + name;
        if (fileExists(path))
            return path;
    }
    // The user is shown the last path looked at and asked until a folder
    // holds the file or no folder comes back; the GUI can always cancel.
    for (;;) {
        std::wstring folder;
        if (uiCallbacks && uiCallbacks->ui.relocateMissingImage)
            uiCallbacks->ui.relocateMissingImage(path, folder);
        if (folder.empty())
            return {};
        folder = asFolder(folder);
        const std::wstring candidate = folder + name;
        if (fileExists(candidate)) {
            projectImageFolder = folder;
            return candidate;
        }
    }
}

std::wstring storedOutputPath(const std::wstring& stored, const std::wstring& projectFile)
{
    if (stored.empty() || isAbsolute(stored))
        return stored;
    std::wstring path = stored;
    std::replace(path.begin(), path.end(), L'\\', L'/');
    const std::wstring folder = folderPart(projectFile);
    return folder.empty() ? path : folder + path;
}

namespace {

// The path with its links and ".." resolved, also for a file not yet there.
std::filesystem::path resolvedPath(const std::wstring& file, std::error_code& error)
{
    return std::filesystem::weakly_canonical(std::filesystem::absolute(platform::toNativePath(file), error), error);
}

std::wstring resolvedText(const std::wstring& file)
{
    std::error_code error;
    const std::filesystem::path resolved = resolvedPath(file, error);
    return error ? file : platform::fromNativePath(resolved.string());
}

} // namespace

bool outsideProjectFolder(const std::wstring& path, const std::wstring& projectFile)
{
    if (path.empty() || projectFile.empty())
        return false;
    std::error_code error;
    const std::filesystem::path folder = resolvedPath(projectFile, error).parent_path();
    const std::filesystem::path target = resolvedPath(path, error);
    if (error)
        return true;
    // Inside when the folder is a leading part of the target's folder.
    const std::filesystem::path relative = target.parent_path().lexically_relative(folder);
    return relative.empty() || *relative.begin() == "..";
}

std::wstring outsideProjectFolderText(const std::wstring& path, const std::wstring& projectFile)
{
    return QCoreApplication::translate("QObject", "Die im Projekt gespeicherte Ausgabe %1 liegt außerhalb des "
                                                  "Projektordners %2.")
        .arg(QString::fromStdWString(resolvedText(path)),
             QString::fromStdWString(folderPart(resolvedText(projectFile))))
        .toStdWString();
}

std::wstring outsideProjectFolderNote(const std::wstring& path, const std::wstring& projectFile)
{
    return resolvedText(path) + L": the output the project stores lies outside the project's folder " +
           folderPart(resolvedText(projectFile));
}

void completeImagePaths(std::vector<std::wstring>& paths, const std::wstring& folder)
{
    if (folder.empty())
        return;
    const std::wstring prefix = asFolder(folder);
    for (std::wstring& path : paths)
        if (!path.empty() && !isAbsolute(path))
            path = prefix + path;
}

} // namespace vdr
