// Default and filled output settings, the default geometry record, and a few
// counted strings, each behind the byte that picks its record.

#include <sstream>
#include <string>

#include "io/PanoramaGeometry.h"
#include "io/ProjectStream.h"
#include "io/RenderOutputSettings.h"
#include "support/Seeds.h"

namespace {

template <class Record>
std::string stored(char selector, const Record& record)
{
    std::ostringstream out;
    out.put(selector);
    record.write(out);
    return out.str();
}

} // namespace

KORVANE_FUZZ_SEEDS(project_records)
{
    vdr::RenderOutputSettings settings;
    sink("output-defaults", stored(0, settings));
    settings.resolution = 300;
    settings.keepExif = false;
    sink("output-filled", stored(0, settings));
    sink("geometry-defaults", stored(1, vdr::PanoramaGeometry()));
    std::ostringstream texts;
    texts.put(2);
    vdr::writeProjectString(texts, std::string());
    vdr::writeProjectString(texts, std::string("IMG_0001.JPG"));
    vdr::writeProjectString(texts, std::wstring(L"/photos/Gr\u00fcnwald/IMG_2.tif"));
    sink("strings", texts.str());
}
