#include "support/FuzzSupport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "image/ImageSystem.h"
#include "platform/CpuFeatures.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "render/Projection.h"
#include "threading/ThreadPool.h"

namespace korvane::fuzz {

namespace {

std::wstring freshPath()
{
    // One folder lookup per process: it creates and checks the folder.
    static const std::wstring folder = vdr::platform::userTempFolder();
    static std::atomic<uint64_t> counter{0};
    if (folder.empty())
        fail("no private temporary folder");
    return folder + L"fuzz-" + std::to_wstring(vdr::platform::processId()) + L"-" +
           std::to_wstring(counter.fetch_add(1));
}

void stopCore()
{
    vdr::stopThreadPools();
    if (vdr::isImageSystemInitialized())
        vdr::shutdownImageSystem();
    vdr::shutdownColorManagement();
    vdr::uiCallbacks = nullptr;
}

} // namespace

void startCore()
{
    static const bool started = [] {
        vdr::readCpuFeatureFlags();
        vdr::installCoreUiCallbacks();
        vdr::startThreadPools(kPoolWorkers);
        // The projection renderers' per-slot scratch, as the program's
        // start-up makes it once the pools have numbered their slots.
        vdr::initWorkerPointBuffers();
        std::atexit(stopCore);
        return true;
    }();
    (void)started;
}

std::istringstream inputStream(const uint8_t* data, size_t size)
{
    return std::istringstream(std::string(reinterpret_cast<const char*>(data), size));
}

TemporaryFile::TemporaryFile() : path_(freshPath()) {}

TemporaryFile::TemporaryFile(const void* data, size_t size) : path_(freshPath())
{
    vdr::platform::FileSystem& files = vdr::platform::fileSystem();
    files.remove(path_);
    const int fd = files.createExclusive(path_);
    check(fd >= 0, "cannot create the input file");
    const bool written = vdr::platform::writeFully(fd, data, size);
    files.close(fd);
    check(written, "cannot write the input file");
}

TemporaryFile::~TemporaryFile() { vdr::platform::fileSystem().remove(path_); }

std::string TemporaryFile::contents() const
{
    vdr::platform::FileSystem& files = vdr::platform::fileSystem();
    std::string bytes;
    const int fd = files.openRead(path_);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    for (int64_t n; (n = files.read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<size_t>(n));
    files.close(fd);
    return bytes;
}

void checkSame(const std::string& first, const std::string& second, const char* what)
{
    if (first == second)
        return;
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    std::fprintf(stderr, "stored forms of %zu and %zu bytes differ from offset %zu:\n", first.size(), second.size(),
                 at);
    for (const std::string* s : {&first, &second}) {
        for (size_t i = at; i < s->size() && i < at + 16; ++i)
            std::fprintf(stderr, " %02x", static_cast<unsigned>(static_cast<uint8_t>((*s)[i])));
        std::fprintf(stderr, "\n");
    }
    fail(what);
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace korvane::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    korvane::fuzz::startCore();
    return 0;
}
