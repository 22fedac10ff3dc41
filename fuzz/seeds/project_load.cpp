// Project files of both bodies at every save level, of the current version
// and of older ones, written by the tests' project file builder.

#include <string>

#include "io/ProjectFileBuilder.h"
#include "support/Seeds.h"

namespace {

korvane::test::ProjectBuild project(bool multiRow, int version, int level)
{
    korvane::test::ProjectBuild b;
    b.multiRow = multiRow;
    b.version = static_cast<uint8_t>(version);
    b.saveLevel = static_cast<uint8_t>(level);
    for (int i = 0; i < 3; ++i) {
        korvane::test::BuiltImage image;
        image.storedName = std::string(1, static_cast<char>('a' + i)) + ".jpg";
        image.width = 8 + i;
        image.height = 6;
        b.images.push_back(image);
    }
    b.geometry.resize(3);
    b.geometry[1].hasDistortion = 1;
    b.resultEdited = level == 4 ? 1 : 0;
    korvane::test::OlderHotspot spot;
    spot.kind = 1;
    spot.x = 0.5;
    spot.title = "spot";
    b.hotspots = {spot};
    if (multiRow) {
        b.selected = {0, 1, 2};
    } else {
        b.pairTiles = {{{1, 2, 3, 4, 5, 6}}, {}};
    }
    return b;
}

} // namespace

KORVANE_FUZZ_SEEDS(project_load)
{
    for (bool multiRow : {false, true}) {
        const char* body = multiRow ? "multirow" : "singlerow";
        for (int level = 0; level <= 4; ++level)
            sink(std::string(body) + "-v53-level" + std::to_string(level),
                 korvane::test::buildProject(project(multiRow, 53, level)).bytes);
        for (int version : {50, 41, 21, 10})
            sink(std::string(body) + "-v" + std::to_string(version) + "-level2",
                 korvane::test::buildProject(project(multiRow, version, 2)).bytes);
    }
}
