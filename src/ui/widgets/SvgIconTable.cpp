#include "ui/widgets/SvgIconTable.h"

#include "ui/widgets/SvgIconEngine.h"

// The widgets' resources live in a static library: register them by hand.
static void initWidgetResources()
{
    Q_INIT_RESOURCE(korvane_art);
}

namespace vdr {

namespace {

std::vector<SvgIconEntry> table;

struct TableRow {
    int id;
    const char* file;
    bool recolour;
    int primaryDark;
    int primaryLight;
    int secondaryDark;
    int secondaryLight;
};

} // namespace

void initSvgIconTable()
{
    static const bool resourcesRegistered = (initWidgetResources(), true);
    (void)resourcesRegistered;
    // Colours 0xRRGGBB; −1: none (a light colour of −1 takes the dark one).
    static constexpr TableRow rows[] = {
        {0, "importImages2.svg", true, 0xf0c135, 0x896b18, 0xfff2c0, 0x4f3f11},
        {1, "inputImages.svg", true, 0x81beff, 0x427a86, -1, -1},
        {2, "fileNew2.svg", true, 0xdddddd, 0x222222, 0xffffff, 0xffffff},
        {3, "open.svg", true, 0xe0ba56, 0x896b18, -1, -1},
        {4, "save.svg", true, 0x009bd3, 0x004b66, -1, -1},
        {5, "align.svg", true, 0x6fd133, 0x477e2f, 0x34657f, 0x7bcaec},
        {6, "questionmark.svg", true, 0x3f96d5, 0x1782b4, -1, -1},
        {7, "exclamationmark.svg", true, 0x3987c1, 0x3176a7, -1, -1},
        {8, "printer2.svg", true, 0xcacbbf, 0x222222, 0x00ff15, 0x00ff15},
        {9, "lens.svg", true, 0xcacbbf, 0x222222, 0x5f9ebd, 0x80d3ff},
        {10, "b_overlap.svg", false, -1, -1, -1, -1},
        {11, "b_linear.svg", false, -1, -1, -1, -1},
        {12, "b_multiband.svg", false, -1, -1, -1, -1},
        {13, "gps.svg", true, 0x87c1ff, 0x354c64, -1, -1},
        {14, "hashNumber.svg", true, 0xdddddd, 0x000000, -1, -1},
        {15, "stitch360.svg", true, 0x6fd133, 0x477e2f, 0x34657f, 0x7bcaec},
        {16, "edit2.svg", true, 0xfec430, 0x9d782d, 0xdd3ac9, 0xf10004},
        {17, "hdr.svg", true, 0x000000, -1, -1, -1},
        {18, "hdr_active.svg", true, 0x000000, -1, -1, -1},
        {19, "crop.svg", true, 0xef3838, 0xef4336, -1, -1},
        {20, "resize.svg", true, 0xdddddd, 0x000000, -1, -1},
        {21, "nut.svg", true, 0xdddddd, 0x000000, -1, -1},
        {22, "fullsize.svg", true, 0xdddddd, 0x000000, -1, -1},
        {23, "replace.svg", true, 0x198a00, 0x1faa00, 0xff4245, 0xde0007},
        {24, "trash.svg", true, 0xa8befc, 0x354c64, -1, -1},
        {25, "filemagnify.svg", true, 0xdddddd, 0x222222, 0xffffff, 0xffffff},
        {26, "squaresFour.svg", true, 0xdddddd, 0x000000, -1, -1},
        {27, "list.svg", true, 0xdddddd, 0x000000, -1, -1},
        {28, "close.svg", true, 0xdddddd, 0x000000, -1, -1},
        {29, "printerSetup.svg", true, 0xdddddd, 0x222222, 0xffffff, 0xffffff},
        {30, "saveImage.svg", true, 0x00a1dc, 0x004b66, 0xa3c3cc, 0x4a595d},
        {31, "rotateLeft2.svg", true, 0xa0ddb4, 0x043900, 0x2ee371, 0x098d00},
        {32, "rotateRight2.svg", true, 0xa0ddb4, 0x043900, 0x2ee371, 0x098d00},
        {33, "rotate180.svg", true, 0xa0ddb4, 0x043900, 0x2ee371, 0x098d00},
        {34, "sliders.svg", true, 0x8e8ef0, 0x6363e3, 0x272142, 0xfbf8ff},
        {35, "hotspot.svg", true, 0xf93c68, 0xf33487, -1, -1},
        {36, "fitWindow.svg", true, 0xdddddd, 0x000000, -1, -1},
        {37, "zoomin2.svg", true, 0xdddddd, 0x000000, -1, -1},
        {38, "zoomout2.svg", true, 0xdddddd, 0x000000, -1, -1},
        {39, "copy.svg", true, 0x9dc7ff, 0x263b9d, -1, -1},
        {40, "paste.svg", true, 0xf19364, 0x9d7144, -1, -1},
        {41, "erase.svg", true, 0xff498f, 0xc62852, -1, -1},
        {42, "fill.svg", true, 0x42dd59, 0x278434, -1, -1},
        {43, "window.svg", true, 0xdddddd, 0x000000, -1, -1},
        {44, "splitWindow.svg", true, 0xdddddd, 0x000000, -1, -1},
        {45, "arrow-up.svg", true, 0xdddddd, 0x000000, -1, -1},
        {46, "arrow-down.svg", true, 0xdddddd, 0x000000, -1, -1},
        {47, "circleCrop.svg", true, 0xef3838, 0xef4336, -1, -1},
        {48, "hourglass.svg", true, 0xdddddd, 0x000000, -1, -1},
        {49, "flare.svg", true, 0xeada00, 0xd59d19, 0xff8f0f, 0xffb908},
        {50, "horizon.svg", true, 0xa0ddb4, 0x0b8200, 0x2ee371, 0x075600},
        {51, "reverseOrder.svg", true, 0xa0ddb4, 0x043900, 0x2ee371, 0x098d00},
        {52, "warning.svg", true, 0xe0ba56, 0x896b18, -1, -1},
        {53, "sun.svg", true, 0xdddddd, 0x222222, 0xffffff, 0xffffff},
        {54, "moon.svg", true, 0xdddddd, 0x222222, 0xffffff, 0xffffff},
        {55, "projection.svg", true, 0xe1dec4, 0x363306, 0xffffff, 0xffffff},
    };
    table.clear();
    for (const TableRow& row : rows)
        table.push_back({row.id, QStringLiteral(":/svgs/duotoneSvgs/") + QLatin1String(row.file), row.recolour,
                         row.primaryDark, row.primaryLight, row.secondaryDark, row.secondaryLight});
}

const std::vector<SvgIconEntry>& svgIconTable()
{
    return table;
}

std::vector<SvgIconEntry>& editableSvgIconTable()
{
    return table;
}

QIcon svgIconById(int id)
{
    const SvgIconEntry* entry = nullptr;
    if (id >= 0 && size_t(id) < table.size() && table[size_t(id)].id == id) {
        entry = &table[size_t(id)];
    } else {
        for (const SvgIconEntry& e : table)
            if (e.id == id) {
                entry = &e;
                break;
            }
    }
    if (!entry || entry->path.isEmpty())
        return QIcon();
    return QIcon(new SvgIconEngine(entry->path, entry->recolour, entry->primaryDark, entry->primaryLight,
                                   entry->secondaryDark, entry->secondaryLight));
}

} // namespace vdr
