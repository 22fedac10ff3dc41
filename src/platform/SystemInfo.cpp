#include "platform/SystemInfo.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/FileSystem.h"

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <time.h>
#include <unistd.h>

namespace vdr::platform {

namespace {

std::string readSmallFile(const char* path)
{
    std::ifstream in(path);
    if (!in)
        return {};
    std::string text;
    std::getline(in, text);
    return text;
}

int64_t cgroupLimit()
{
    // cgroup v2 first, then v1.
    int64_t limit = parseCgroupMemoryLimit(readSmallFile("/sys/fs/cgroup/memory.max"));
    if (limit > 0)
        return limit;
    return parseCgroupMemoryLimit(readSmallFile("/sys/fs/cgroup/memory/memory.limit_in_bytes"));
}

// A field of the process's status file that counts kilobytes, in bytes; 0
// when it is missing or not positive.
int64_t statusFieldBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = field + ":";
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        std::istringstream fields(line.substr(prefix.size()));
        int64_t kib = 0;
        return fields >> kib && kib > 0 ? kib * 1024 : 0;
    }
    return 0;
}

} // namespace

int64_t parseCgroupMemoryLimit(const std::string& text)
{
    size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos)
        return 0;
    const std::string_view value(text.data(), end + 1);
    if (value == "max")
        return 0;
    uint64_t bytes = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), bytes);
    if (ec != std::errc() || ptr != value.data() + value.size())
        return 0;
    // cgroup v1 reports "no limit" as a huge page-aligned number.
    if (bytes == 0 || bytes >= static_cast<uint64_t>(std::numeric_limits<int64_t>::max() / 2))
        return 0;
    return static_cast<int64_t>(bytes);
}

MemoryStatus queryMemoryStatus()
{
    MemoryStatus status;
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        const unsigned __int128 total = static_cast<unsigned __int128>(info.totalram) * info.mem_unit;
        status.totalPhysical = total > static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max())
                                   ? std::numeric_limits<int64_t>::max()
                                   : static_cast<int64_t>(total);
    }
    const int64_t limit = cgroupLimit();
    if (limit > 0 && (status.totalPhysical == 0 || limit < status.totalPhysical))
        status.totalPhysical = limit;

    struct rlimit rl {};
    if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) {
        status.availableVirtual = rl.rlim_cur > static_cast<rlim_t>(std::numeric_limits<int64_t>::max())
                                      ? std::numeric_limits<int64_t>::max()
                                      : static_cast<int64_t>(rl.rlim_cur);
    }
    return status;
}

int64_t parseMemAvailable(const std::string& text)
{
    const std::string key = "MemAvailable:";
    size_t at = 0;
    while (at < text.size() && text.compare(at, key.size(), key) != 0) {
        at = text.find('\n', at);
        if (at == std::string::npos)
            return 0;
        ++at;
    }
    if (at >= text.size())
        return 0;
    std::istringstream fields(text.substr(at + key.size(), 64));
    int64_t kib = 0;
    std::string unit;
    if (!(fields >> kib >> unit) || kib <= 0 || unit != "kB" ||
        kib > std::numeric_limits<int64_t>::max() / 1024)
        return 0;
    return kib * 1024;
}

int64_t availablePhysicalMemory()
{
    std::ifstream in("/proc/meminfo");
    std::ostringstream text;
    text << in.rdbuf();
    int64_t available = parseMemAvailable(text.str());
    // Under a control-group limit the group's own use counts against it,
    // whatever the machine has free.
    const int64_t limit = cgroupLimit();
    if (limit > 0) {
        int64_t used = parseCgroupMemoryLimit(readSmallFile("/sys/fs/cgroup/memory.current"));
        if (used == 0)
            used = parseCgroupMemoryLimit(readSmallFile("/sys/fs/cgroup/memory/memory.usage_in_bytes"));
        const int64_t left = std::max<int64_t>(limit - used, 0);
        available = available > 0 ? std::min(available, left) : left;
    }
    return available;
}

int processorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

int64_t performanceCounter()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int64_t performanceFrequency()
{
    return 1000000000LL;
}

uint64_t processId()
{
    return static_cast<uint64_t>(getpid());
}

int64_t freeDiskBytes(const std::wstring& folder)
{
    struct statvfs info {};
    if (folder.empty() || statvfs(toNativePath(folder).c_str(), &info) != 0)
        return 0;
    const unsigned __int128 bytes = static_cast<unsigned __int128>(info.f_bavail) * info.f_frsize;
    const auto most = static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(bytes > most ? most : bytes);
}

int64_t addressSpaceBytes()
{
    return statusFieldBytes("VmSize");
}

int64_t peakResidentBytes()
{
    // The status file's high-water mark follows a reset; the resource
    // usage's does not.
    if (const int64_t peak = statusFieldBytes("VmHWM"); peak > 0)
        return peak;
    struct rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

void returnLargeAllocationsToSystem()
{
    // A fixed threshold also ends the allocator's own raising of it.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

void releaseFreeHeap()
{
    malloc_trim(0);
}

bool resetPeakResidentBytes()
{
    // What the allocator keeps of earlier work would count towards the next
    // peak: it goes back first.
    releaseFreeHeap();
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

} // namespace vdr::platform
