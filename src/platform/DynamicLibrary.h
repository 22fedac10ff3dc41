#pragma once

// Shared libraries loaded at run time (the image plug-ins), behind an
// interface so that tests can bind fake libraries, and the program folder
// they are found in.

#include <string>

namespace vdr::platform {

class DynamicLibraryLoader {
public:
    virtual ~DynamicLibraryLoader() = default;
    // Loads the library at an absolute path, binding every symbol now and
    // keeping them local to it. Null on failure, with the loader's text in
    // `error`. Libraries stay loaded for the rest of the run.
    virtual void* open(const std::wstring& path, std::string& error);
    // The address of an exported symbol, or null.
    virtual void* symbol(void* library, const char* name);
};

// The loader in use; the default one calls the operating system.
DynamicLibraryLoader& dynamicLibraryLoader();

// The folder of the running executable, ending in "/". Overridable before
// the plug-in host is built, which looks for its plug-ins below it; start-up
// code and tests use that, everything else only reads it.
std::wstring programFolder();
// An empty folder returns to the executable's own.
void setProgramFolder(const std::wstring& folder);

namespace testing {
// Test-only: replaces the loader (nullptr restores the default). The loader
// must outlive every use.
void setDynamicLibraryLoader(DynamicLibraryLoader* loader);
} // namespace testing

} // namespace vdr::platform
