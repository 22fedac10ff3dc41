// Files of every depth the cache writer makes: 32-bit, 64-bit with and
// without the float flag, 128-bit; one pixel and a few rows.

#include <cstdint>
#include <vector>

#include "io/BmpWriter.h"
#include "support/FuzzSupport.h"
#include "support/Seeds.h"

KORVANE_FUZZ_SEEDS(bmp)
{
    struct Shape {
        const char* label;
        int32_t width, height, bytesPerPixel;
        bool floating;
    };
    const Shape shapes[] = {{"rgba8-1x1", 1, 1, 4, false},   {"rgba8-5x3", 5, 3, 4, false},
                            {"rgba16-4x2", 4, 2, 8, false},  {"half-3x3", 3, 3, 8, true},
                            {"float-2x2", 2, 2, 16, true}};
    for (const Shape& s : shapes) {
        const korvane::fuzz::TemporaryFile file;
        {
            vdr::BmpWriter writer;
            korvane::fuzz::check(writer.open(s.width, s.height, file.path(), 1, s.bytesPerPixel, s.floating),
                                 "bmp seed");
            std::vector<uint8_t> row(size_t(s.width) * size_t(s.bytesPerPixel));
            for (int32_t y = 0; y < s.height; ++y) {
                for (size_t i = 0; i < row.size(); ++i)
                    row[i] = uint8_t(17 * y + 3 * i);
                writer.writeRows(row.data(), s.width);
            }
        }
        sink(s.label, file.contents());
    }
}
