// The camera database text file. Any bytes load; the list is saved and the
// saved file must load into a list that saves to the same text.

#include <cstdint>

#include "panorama/CameraDatabase.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;
using korvane::fuzz::TemporaryFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vdr::CameraDatabase database;
    {
        const TemporaryFile file(data, size);
        check(database.load(file.path()), "an existing file did not load");
    }
    const TemporaryFile saved;
    check(database.save(saved.path()), "the list could not be saved");
    vdr::CameraDatabase again;
    check(again.load(saved.path()), "the saved file does not load");
    check(again.entries.size() == database.entries.size(), "the saved file loads another number of cameras");
    const TemporaryFile savedAgain;
    check(again.save(savedAgain.path()), "the reloaded list could not be saved");
    check(savedAgain.contents() == saved.contents(), "the saved file loads other values");
    return 0;
}
