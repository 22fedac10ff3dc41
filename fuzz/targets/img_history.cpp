// The stored edit-step list of project files. A failed read must leave the
// list empty as it found it; a list that was read is written and must read
// back to the same steps.

#include <cstdint>
#include <sstream>

#include "image/ImgHistory.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in = korvane::fuzz::inputStream(data, size);
    vdr::ImgHistory list;
    if (!list.read(in)) {
        check(list.empty(), "a failed read changed the list");
        return 0;
    }
    std::ostringstream out;
    check(list.write(&out), "the list could not be written");
    std::istringstream back(out.str());
    vdr::ImgHistory again;
    check(again.read(back), "the written list does not read back");
    check(again.size() == list.size(), "the written list reads back another number of steps");
    for (size_t i = 0; i < list.size(); ++i)
        check(again.step(i) == list.step(i), "the written list reads back other steps");
    return 0;
}
