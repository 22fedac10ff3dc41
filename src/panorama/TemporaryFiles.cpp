#include "panorama/TemporaryFiles.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "app/CoreUiCallbacks.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "io/BmpWriter.h"
#include "platform/FileSystem.h"

namespace vdr {

namespace {

std::mutex createdMutex;
std::set<std::wstring> createdFiles;

std::filesystem::path lexical(const std::wstring& path)
{
    return std::filesystem::path(platform::toNativePath(path)).lexically_normal();
}

// The key of a path in the set of created files.
std::wstring createdKey(const std::wstring& path)
{
    return platform::fromNativePath(lexical(path).native());
}

bool insideTempFolder(const std::wstring& path)
{
    const std::wstring folder = uiTempFolder();
    if (folder.empty())
        return false;
    std::filesystem::path parent = lexical(folder);
    if (!parent.has_filename())
        parent = parent.parent_path(); // the trailing "/" leaves an empty last element
    std::error_code error;
    if (std::filesystem::is_symlink(parent, error))
        return false;
    return lexical(path).parent_path() == parent;
}

} // namespace

void noteCreatedTemporaryFile(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(createdMutex);
    createdFiles.insert(createdKey(path));
}

bool isOwnTemporaryFile(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(createdMutex);
    return createdFiles.count(createdKey(path)) != 0;
}

bool saveTemporaryBmp(const tbaseImageData& image, const std::wstring& path, bool fourChannels)
{
    if (!saveBmp(image, path, fourChannels))
        return false;
    noteCreatedTemporaryFile(path);
    return true;
}

bool removeTemporaryFile(const std::wstring& path)
{
    if (path.empty())
        return false;
    if (!insideTempFolder(path) || !isOwnTemporaryFile(path)) {
        jobLogAnyThread("work file not removed (not made here): %s", platform::toNativePath(path).c_str());
        return false;
    }
    const bool removed = platform::fileSystem().remove(path); // a file that cannot go is left behind
    std::lock_guard<std::mutex> lock(createdMutex);
    createdFiles.erase(createdKey(path));
    return removed;
}

void deleteTemporaryFile(LinkedFileRef& ref)
{
    if (ref.keepFile || ref.path.empty())
        return;
    removeTemporaryFile(ref.path);
    ref.path.clear();
}

} // namespace vdr
