// Small JPEG files of every kind the reader converts: grey, RGB and CMYK,
// baseline and progressive, with an ICC profile over several APP2 segments
// and with a short APP2 segment.

#include <cstdint>
#include <string>
#include <vector>

#include "support/Seeds.h"

#include "../../tests/support/JpegTestFile.cpp"

KORVANE_FUZZ_SEEDS(jpeg)
{
    const std::vector<uint8_t> profile(600, 0x5A);
    for (int components : {1, 3, 4}) {
        korvane::test::JpegContent content;
        content.width = 16;
        content.height = 8;
        content.components = components;
        for (int i = 0; i < content.width * content.height * components; ++i)
            content.pixels.push_back(uint8_t(i * 5));
        const std::string name = components == 1 ? "grey" : components == 3 ? "rgb" : "cmyk";
        const std::vector<uint8_t> plain = korvane::test::encodeJpeg(content);
        sink(name, std::string(plain.begin(), plain.end()));
        content.app2 = korvane::test::iccChunks(profile.data(), profile.size(), 250);
        content.app2.push_back({'S', 'H', 'O', 'R', 'T', 0, 1, 2});
        const std::vector<uint8_t> icc = korvane::test::encodeJpeg(content);
        sink(name + "-icc", std::string(icc.begin(), icc.end()));
    }
    // Arithmetic coding, and a header that claims 60000 x 60000 pixels of
    // a few hundred bytes of scan data followed by zeros after the end.
    korvane::test::JpegContent content;
    content.width = 16;
    content.height = 8;
    for (int i = 0; i < content.width * content.height * 3; ++i)
        content.pixels.push_back(uint8_t(i * 5));
    content.arithmetic = true;
    const std::vector<uint8_t> arithmetic = korvane::test::encodeJpeg(content);
    sink("rgb-arithmetic", std::string(arithmetic.begin(), arithmetic.end()));
    content.arithmetic = false;
    std::vector<uint8_t> claim = korvane::test::encodeJpeg(content);
    for (size_t i = 2; i + 9 < claim.size(); ++i)
        if (claim[i] == 0xFF && claim[i + 1] == 0xC0) {
            claim[i + 5] = claim[i + 7] = 0xEA; // 60000 = 0xEA60
            claim[i + 6] = claim[i + 8] = 0x60;
            break;
        }
    claim.resize(claim.size() + 1024, 0);
    sink("claims-60000-square-tailed", std::string(claim.begin(), claim.end()));
}
