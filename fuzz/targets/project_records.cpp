// The small records of project files: the output settings, the geometry
// record and the counted strings. The first byte picks the record. A record
// that was read is written and must read back to the same stored bytes; a
// damaged output-settings record leaves the caller's record as it was.

#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>

#include "io/PanoramaGeometry.h"
#include "io/ProjectStream.h"
#include "io/RenderOutputSettings.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;

namespace {

template <class Record>
void roundTrip(std::istringstream& in, const char* name)
{
    Record record;
    const std::string before = korvane::fuzz::written(record, &Record::write);
    if (!record.read(in)) {
        if constexpr (std::is_same_v<Record, vdr::RenderOutputSettings>)
            korvane::fuzz::checkSame(before, korvane::fuzz::written(record, &Record::write),
                                     "a failed read changed the output settings");
        return;
    }
    const std::string first = korvane::fuzz::written(record, &Record::write);
    std::istringstream back(first);
    Record again;
    check(again.read(back), name);
    korvane::fuzz::checkSame(first, korvane::fuzz::written(again, &Record::write), name);
}

void strings(std::istringstream& in)
{
    // Read texts until one fails; each text that was read writes and reads
    // back to itself.
    for (int i = 0; i < 64; ++i) {
        const std::string text = vdr::readProjectString(in);
        if (!in)
            return;
        std::ostringstream out;
        check(vdr::writeProjectString(out, text), "a text that was read cannot be written");
        std::istringstream back(out.str());
        check(vdr::readProjectString(back) == text && back, "a written text reads back otherwise");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::istringstream in = korvane::fuzz::inputStream(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        roundTrip<vdr::RenderOutputSettings>(in, "the output settings do not read back the same");
        break;
    case 1:
        roundTrip<vdr::PanoramaGeometry>(in, "the geometry record does not read back the same");
        break;
    default:
        strings(in);
        break;
    }
    return 0;
}
