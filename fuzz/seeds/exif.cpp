// Raw Exif blocks as the plug-ins hand them over, in both byte orders, with
// Software and resolution entries for the patches, and one with a directory
// chain that loops.

#include <cstdint>
#include <string>
#include <vector>

#include "support/Seeds.h"

#include "../../tests/io/TiffBlockBuilder.h"

KORVANE_FUZZ_SEEDS(exif)
{
    using vdr::testing::TiffBlockBuilder;
    for (bool bigEndian : {false, true}) {
        TiffBlockBuilder b(bigEndian);
        b.ascii(305, std::string(40, 'o'));
        b.rational(282, 72, 1);
        b.rational(283, 72, 1);
        b.ascii(271, "Acme");
        std::vector<uint8_t> tiff = b.build();
        const std::vector<uint8_t> block = TiffBlockBuilder::exifBlock(tiff);
        sink(bigEndian ? "mm" : "ii", std::string(block.begin(), block.end()));
        b.setNextDirectory(tiff, 8);
        const std::vector<uint8_t> loop = TiffBlockBuilder::exifBlock(tiff);
        sink(bigEndian ? "mm-cycle" : "ii-cycle", std::string(loop.begin(), loop.end()));
    }
}
