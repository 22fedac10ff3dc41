#pragma once

// Helpers shared by the fuzz targets: the input as the stream or the file a
// reader is given in the program, and the check that turns a broken promise
// into a crash, which is what both libFuzzer and the replay program count.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace korvane::fuzz {

// The program's start-up that readers rely on (the processor feature flags,
// the callback table, the pools with kPoolWorkers workers), once per process;
// shut down again at exit. The support library runs it from
// LLVMFuzzerInitialize, before the first input of the fuzzer or the replay.
inline constexpr int kPoolWorkers = 2;
void startCore();

// A seekable stream over a copy of the bytes, as project readers see a file.
std::istringstream inputStream(const uint8_t* data, size_t size);


// A private file (0600 in the per-user temporary folder) that holds the
// input for readers that open a path; removed when the object goes.
class TemporaryFile {
public:
    TemporaryFile(const void* data, size_t size);
    // An empty name for a writer to create.
    TemporaryFile();
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::wstring& path() const { return path_; }
    // The file's bytes as they are now (empty when it cannot be read).
    std::string contents() const;

private:
    std::wstring path_;
};

// Aborts with the message when a reader broke its contract (a round trip
// that changed the record, a result that contradicts the input).
[[noreturn]] void fail(const char* what);
inline void check(bool ok, const char* what)
{
    if (!ok)
        fail(what);
}
// Aborts with the message and the first differing offset when the two
// stored forms differ.
void checkSame(const std::string& first, const std::string& second, const char* what);

// The stored form a record's writer makes; the writer must report success.
template <class Record>
std::string written(const Record& record, bool (Record::*write)(std::ostream&) const)
{
    std::ostringstream out;
    check((record.*write)(out), "the record could not be written");
    return out.str();
}

} // namespace korvane::fuzz
