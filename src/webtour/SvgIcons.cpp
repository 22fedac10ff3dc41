#include "webtour/SvgIcons.h"

#include <vector>

#include "ui/widgets/SvgIconEngine.h"
#include "webtour/Resources.h"

namespace webtour {

namespace {

struct IconEntry {
    int id;
    const char* path;
    // Colours 0xRRGGBB for the dark and the light design; -1: none (a
    // light colour of -1 takes the dark one).
    int primaryDark, primaryLight, secondaryDark, secondaryLight;
};

std::vector<IconEntry>& table()
{
    static std::vector<IconEntry> entries;
    return entries;
}

} // namespace

void initSvgIconTable()
{
    if (!table().empty())
        return;
    initResources();
    // The program's colours for the same ids.
    table() = {{3, ":/svgs/duotoneSvgs/open.svg", 0xe0ba56, 0x896b18, -1, -1},
               {4, ":/svgs/duotoneSvgs/save.svg", 0x009bd3, 0x004b66, -1, -1},
               {6, ":/svgs/duotoneSvgs/questionmark.svg", 0x3f96d5, 0x1782b4, -1, -1}};
}

QIcon svgIconById(int id)
{
    for (const IconEntry& e : table())
        if (e.id == id)
            return QIcon(new vdr::SvgIconEngine(QString::fromLatin1(e.path), true, e.primaryDark, e.primaryLight,
                                                e.secondaryDark, e.secondaryLight));
    return QIcon();
}

} // namespace webtour
