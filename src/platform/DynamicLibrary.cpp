#include "platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "platform/FileSystem.h"

namespace vdr::platform {

namespace {

DynamicLibraryLoader defaultLoader;
std::atomic<DynamicLibraryLoader*> currentLoader{nullptr};

std::mutex folderMutex;
std::wstring folderOverride;

std::wstring executableFolder()
{
    std::string buffer(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return L"./";
    buffer.resize(size_t(n));
    const size_t slash = buffer.rfind('/');
    return fromNativePath(slash == std::string::npos ? std::string("./") : buffer.substr(0, slash + 1));
}

} // namespace

void* DynamicLibraryLoader::open(const std::wstring& path, std::string& error)
{
    error.clear();
    void* library = dlopen(toNativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* text = dlerror();
        error = text ? text : "unknown error";
    }
    return library;
}

void* DynamicLibraryLoader::symbol(void* library, const char* name)
{
    return library ? dlsym(library, name) : nullptr;
}

DynamicLibraryLoader& dynamicLibraryLoader()
{
    DynamicLibraryLoader* loader = currentLoader.load(std::memory_order_acquire);
    return loader ? *loader : defaultLoader;
}

std::wstring programFolder()
{
    std::lock_guard<std::mutex> lock(folderMutex);
    if (!folderOverride.empty())
        return folderOverride;
    static const std::wstring own = executableFolder();
    return own;
}

void setProgramFolder(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(folderMutex);
    folderOverride = folder;
    if (!folderOverride.empty() && folderOverride.back() != L'/')
        folderOverride += L'/';
}

namespace testing {

void setDynamicLibraryLoader(DynamicLibraryLoader* loader)
{
    currentLoader.store(loader, std::memory_order_release);
}

} // namespace testing

} // namespace vdr::platform
