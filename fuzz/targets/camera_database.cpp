// The camera database text file. Any bytes load. The stored numbers have two
// decimals, so the first save may round values (and a value that rounds to
// 0 makes its line one the reader skips); the saved file must then load into
// a list that saves to the same text again.

#include <cstdint>
#include <string>

#include "panorama/CameraDatabase.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;
using korvane::fuzz::TemporaryFile;

namespace {

std::string saved(vdr::CameraDatabase& database)
{
    const TemporaryFile file;
    check(database.save(file.path()), "the list could not be saved");
    return file.contents();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vdr::CameraDatabase database;
    {
        const TemporaryFile file(data, size);
        check(database.load(file.path()), "an existing file did not load");
    }
    const std::string first = saved(database);
    vdr::CameraDatabase again;
    {
        const TemporaryFile file(first.data(), first.size());
        check(again.load(file.path()), "the saved file does not load");
    }
    check(again.entries.size() <= database.entries.size(), "the saved file loads more cameras");
    const std::string second = saved(again);
    vdr::CameraDatabase third;
    {
        const TemporaryFile file(second.data(), second.size());
        check(third.load(file.path()), "the saved file does not load");
    }
    korvane::fuzz::checkSame(second, saved(third), "the saved file loads other values");
    return 0;
}
