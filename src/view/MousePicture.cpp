#include "view/MousePicture.h"

#include <cstddef>

namespace vdr {

namespace {

// The picture, one character per pixel: "." transparent, "#" outline, "w"
// body, "b" button, "k" letter.
constexpr const char* kMouseRows[kMousePictureSize] = {
    "...............................##...............................",
    "................................##..............................",
    ".................................##.............................",
    ".................................##.............................",
    "..................................##............................",
    "..................................##............................",
    "..................................##............................",
    "..................................##............................",
    ".................................##.............................",
    "................................##..............................",
    "................................##..............................",
    "...............................##...............................",
    "..............................##................................",
    ".............................##.................................",
    ".............................##.................................",
    "............................##..................................",
    "............................########............................",
    "..........................############..........................",
    "........................###bbbb##bbbb###........................",
    ".......................###bbbbb##bbbbb###.......................",
    "......................##bbbbbbb##bbbbbbb##......................",
    ".....................##bbbbbbbb##bbbbbbbb##.....................",
    "....................##bkbbbbbbb##bbbkkkkkb##....................",
    "...................##bkbkbbbbbb##bbbkbbbbkb##...................",
    "...................#bbkbkbbbbbb##bbbkbbbbkbb#...................",
    "..................##bkbbbkbbbbb##bbbkbbbbkbb##..................",
    ".................##bbkbbbkbbbbb##bbbkkkkkbbbb##.................",
    ".................##bbkkkkkbbbbb##bbbkbbbbkbbb##.................",
    ".................#bbkbbbbbkbbbb##bbbkbbbbkbbbb#.................",
    "................##bbkbbbbbkbbbb##bbbkbbbbkbbbb##................",
    "................##bbkbbbbbkbbbb##bbbkkkkkbbbbb##................",
    "................#bbbbbbbbbbbbbb##bbbbbbbbbbbbbb#................",
    "...............##bbbbbbbbbbbbbb##bbbbbbbbbbbbbb##...............",
    "...............##bbbbbbbbbbbbbb##bbbbbbbbbbbbbb##...............",
    "...............##bbbbbbbbbbbbbb##bbbbbbbbbbbbbb##...............",
    "...............##################################...............",
    "...............#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#...............",
    "...............#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#...............",
    "...............#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#...............",
    "..............##wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww##..............",
    "...............#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#...............",
    "...............#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#...............",
    "...............#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#...............",
    "...............#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#...............",
    "...............##wwwwwwwwwwwwwwwwwwwwwwwwwwwwww##...............",
    "...............##wwwwwwwwwwwwwwwwwwwwwwwwwwwwww##...............",
    "...............##wwwwwwwwwwwwwwwwwwwwwwwwwwwwww##...............",
    "................#wwwwwwwwwwwwwwwwwwwwwwwwwwwwww#................",
    "................##wwwwwwwwwwwwwwwwwwwwwwwwwwww##................",
    "................##wwwwwwwwwwwwwwwwwwwwwwwwwwww##................",
    ".................#wwwwwwwwwwwwwwwwwwwwwwwwwwww#.................",
    ".................##wwwwwwwwwwwwwwwwwwwwwwwwww##.................",
    ".................##wwwwwwwwwwwwwwwwwwwwwwwwww##.................",
    "..................##wwwwwwwwwwwwwwwwwwwwwwww##..................",
    "...................#wwwwwwwwwwwwwwwwwwwwwwww#...................",
    "...................##wwwwwwwwwwwwwwwwwwwwww##...................",
    "....................##wwwwwwwwwwwwwwwwwwww##....................",
    ".....................##wwwwwwwwwwwwwwwwww##.....................",
    "......................##wwwwwwwwwwwwwwww##......................",
    ".......................###wwwwwwwwwwww###.......................",
    "........................###wwwwwwwwww###........................",
    "..........................############..........................",
    "............................########............................",
    "................................................................",
};

struct PaletteEntry {
    char key;
    uint8_t red, green, blue, opacity;
};

constexpr PaletteEntry kPalette[] = {
    {'.', 0, 0, 0, 0},
    {'#', 0x2C, 0x2C, 0x30, 255},
    {'w', 0xE8, 0xE8, 0xEC, 255},
    {'b', 0xA8, 0xC0, 0xE0, 255},
    {'k', 0x10, 0x10, 0x10, 255},
};

} // namespace

const std::array<uint8_t, kMousePictureBytes>& mousePicture()
{
    static const std::array<uint8_t, kMousePictureBytes> pixels = [] {
        std::array<uint8_t, kMousePictureBytes> out{};
        for (int32_t y = 0; y < kMousePictureSize; ++y)
            for (int32_t x = 0; x < kMousePictureSize; ++x) {
                const char key = kMouseRows[y][x];
                uint8_t* p = out.data() + (std::size_t(y) * kMousePictureSize + std::size_t(x)) * 4;
                for (const PaletteEntry& entry : kPalette)
                    if (entry.key == key) {
                        p[0] = entry.red;
                        p[1] = entry.green;
                        p[2] = entry.blue;
                        p[3] = entry.opacity;
                    }
            }
        return out;
    }();
    return pixels;
}

} // namespace vdr
