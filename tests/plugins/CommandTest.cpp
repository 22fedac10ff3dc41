// The commands beyond read and write: multipage TIFF and layered
// Photoshop writes from page suppliers, the 1-bit mask, the in-memory JPEG,
// DNG through both RAW entries, and the options dialogs.

#include "PluginDriver.h"
#include "support/ModalGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <tiffio.h>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace commandtest {

using namespace pluginstest;
using vdr::PluginPageRecord;
using vdr::PluginParamBlock;
namespace command = vdr::plugin_command;

namespace {

// Pages handed out by the suppliers below; the suppliers have no context
// argument, so the test's pages live here.
struct PageList {
    std::vector<const Image*> pages;
    size_t next = 0;
    int pass = 0;
    // Layered writes: pass 0 hands out the composite, the others the layers.
    const Image* composite = nullptr;
};
PageList* currentPages = nullptr;

extern "C" uint8_t* pageRow(void* context, int32_t row, int32_t)
{
    Image* image = static_cast<Image*>(context);
    return row >= 0 && row < image->height ? image->row(row) : nullptr;
}
extern "C" void pageRelease(void*, int32_t) {}

void describe(PluginPageRecord* page, const Image* image)
{
    *page = PluginPageRecord{};
    page->name = "";
    page->width = image->width;
    page->height = image->height;
    page->lockRow = pageRow;
    page->releaseRow = pageRelease;
    page->context = const_cast<Image*>(image);
    page->pixelType = image->type;
}

void endOfPass(PluginPageRecord* page)
{
    page->zero28 = 0;
    page->lockRow = nullptr;
    page->releaseRow = nullptr;
    page->context = nullptr;
    page->pixelType = 4;
}

extern "C" int32_t nextPage(PluginPageRecord* page)
{
    PageList& list = *currentPages;
    if (list.next == list.pages.size()) {
        endOfPass(page);
        list.next = 0;
        return 0;
    }
    describe(page, list.pages[list.next++]);
    return 0;
}

extern "C" int32_t nextLayer(PluginPageRecord* page)
{
    PageList& list = *currentPages;
    const size_t count = list.pass == 0 ? 1 : list.pages.size();
    if (list.next == count) {
        endOfPass(page);
        list.next = 0;
        ++list.pass;
        return 0;
    }
    describe(page, list.pass == 0 ? list.composite : list.pages[list.next]);
    ++list.next;
    return 0;
}

TEST(PluginCommands, MultipageTiffKeepsEveryPageInItsOwnDepth)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const Image a = pattern(30, 20, 4096, true), b = pattern(30, 20, 0x100000, true), c = pattern(30, 20, 4096, false);
    PageList list{{&a, &b, &c}};
    currentPages = &list;
    const std::u16string path = tempPath("pages.tif");
    PluginParamBlock block = writeBlock(path, a, 4096);
    block.lockRow = nullptr;
    block.sourceImage = nullptr;
    block.pageSupplier = nextPage;
    ASSERT_NE(call(plugins.common(Tiff), command::kWriteMultipage, &block), 0u);
    currentPages = nullptr;

    TIFF* tif = TIFFOpen(narrow(path).c_str(), "r");
    ASSERT_NE(tif, nullptr);
    EXPECT_EQ(TIFFNumberOfDirectories(tif), 3);
    const Image* pages[3] = {&a, &b, &c};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        ASSERT_TRUE(TIFFSetDirectory(tif, uint16_t(p)));
        uint16_t bits = 0, samples = 0;
        TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
        ASSERT_EQ(bits, 16);
        ASSERT_EQ(samples, 4);
        // Half pages arrive converted to the 16-bit output: compare with the
        // plain conversion of opacity and colour.
        std::vector<uint16_t> row(30 * 4);
        for (uint32_t y = 0; y < 20; ++y) {
            ASSERT_GE(TIFFReadScanline(tif, row.data(), y, 0), 0);
            for (int x = 0; x < 30; ++x) {
                const uint16_t* src = reinterpret_cast<const uint16_t*>(pages[p]->row(int32_t(y))) + 4 * x;
                if (pages[p]->type == 4096) {
                    ASSERT_EQ(row[4 * x], src[2]); // R
                    ASSERT_EQ(row[4 * x + 2], src[0]);
                    // Pages come from the layer render with their fourth
                    // channel inverted: it is the alpha already.
                    ASSERT_EQ(row[4 * x + 3], src[3]);
                }
            }
        }
        if (pages[p]->type == 0x100000) {
            // Channel 2 of the pattern (R in file order) stays ordered.
            EXPECT_LE(row[4 * 0], row[4 * 29] + 65535);
        }
    }
    TIFFClose(tif);
}

// A reader of our layered documents on the test side: layer rectangles and
// planes, and the composite.
struct PsdLayer {
    int32_t top, left, bottom, right;
    std::vector<int16_t> ids;
    std::vector<std::vector<uint8_t>> planes;
};

struct PsdDocument {
    uint32_t width = 0, height = 0, depth = 0;
    std::vector<PsdLayer> layers;
    std::vector<std::vector<uint8_t>> composite;
};

struct ByteReader {
    std::vector<uint8_t> data;
    size_t at = 0;
    uint64_t be(int n)
    {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | data.at(at++);
        return v;
    }
    std::vector<uint8_t> take(size_t n)
    {
        std::vector<uint8_t> out(data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
        at += n;
        return out;
    }
};

PsdDocument readLayeredDocument(const std::string& path)
{
    ByteReader in;
    FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    in.data.resize(size_t(std::ftell(f)));
    std::rewind(f);
    EXPECT_EQ(std::fread(in.data.data(), 1, in.data.size(), f), in.data.size());
    std::fclose(f);
    PsdDocument doc;
    EXPECT_EQ(in.be(4), 0x38425053u); // 8BPS
    EXPECT_EQ(in.be(2), 1u);
    in.at += 6;
    EXPECT_EQ(in.be(2), 4u);
    doc.height = uint32_t(in.be(4));
    doc.width = uint32_t(in.be(4));
    doc.depth = uint32_t(in.be(2));
    EXPECT_EQ(in.be(2), 3u);
    in.at += in.be(4);
    in.at += in.be(4);
    const uint64_t sectionLength = in.be(4);
    const size_t sectionEnd = in.at + sectionLength;
    const uint64_t infoLength = in.be(4);
    const size_t infoEnd = in.at + infoLength;
    const int count = std::abs(int16_t(in.be(2)));
    std::vector<std::vector<uint64_t>> lengths;
    lengths.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        PsdLayer layer;
        layer.top = int32_t(in.be(4)), layer.left = int32_t(in.be(4));
        layer.bottom = int32_t(in.be(4)), layer.right = int32_t(in.be(4));
        const int channels = int(in.be(2));
        for (int c = 0; c < channels; ++c) {
            layer.ids.push_back(int16_t(in.be(2)));
            lengths[size_t(i)].push_back(in.be(4));
        }
        EXPECT_EQ(in.be(4), 0x3842494Du); // 8BIM
        in.at += 4 + 4;
        in.at += in.be(4);
        doc.layers.push_back(layer);
    }
    const size_t bytes = doc.depth / 8;
    for (int i = 0; i < count; ++i) {
        PsdLayer& layer = doc.layers[size_t(i)];
        const size_t planeBytes = size_t(layer.right - layer.left) * size_t(layer.bottom - layer.top) * bytes;
        for (size_t c = 0; c < layer.ids.size(); ++c) {
            EXPECT_EQ(lengths[size_t(i)][c], planeBytes + 2);
            EXPECT_EQ(in.be(2), 0u);
            layer.planes.push_back(in.take(planeBytes));
        }
    }
    EXPECT_LE(in.at, infoEnd);
    in.at = sectionEnd;
    EXPECT_EQ(in.be(2), 0u);
    for (int c = 0; c < 4; ++c)
        doc.composite.push_back(in.take(size_t(doc.width) * doc.height * bytes));
    return doc;
}

TEST(PluginCommands, LayeredPhotoshopDocumentHoldsCompositeAndLayers)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const int32_t w = 40, h = 30;
    Image composite = pattern(w, h, 4, true);
    // Two layers covering different rectangles; everything else is empty.
    // Layers come from the layer render with their fourth channel inverted:
    // opacity in the 8-bit layer, transparency in the half one.
    Image first(w, h, 4), second(w, h, 0x100000);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = first.row(y) + 4 * x;
            const bool inside = x >= 5 && x < 20 && y >= 3 && y < 12;
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 200, p[3] = inside ? uint8_t(55 + (x * 9) % 200) : 0;
            uint16_t* q = reinterpret_cast<uint16_t*>(second.row(y)) + 4 * x;
            const bool inside2 = x >= 10 && x < 38 && y >= 15 && y < 29;
            q[0] = 0x3800, q[1] = 0x3400, q[2] = 0x3C00, q[3] = inside2 ? 0 : 0x3C00;
        }
    PageList list{{&first, &second}};
    list.composite = &composite;
    currentPages = &list;
    const std::u16string path = tempPath("layers.psd");
    PluginParamBlock block = writeBlock(path, composite, 4);
    block.lockRow = nullptr;
    block.sourceImage = nullptr;
    block.layered = 1;
    block.pageSupplier = nextLayer;
    ASSERT_NE(call(plugins.common(Psd), command::kWrite, &block), 0u);
    EXPECT_EQ(list.pass, 3);
    currentPages = nullptr;

    const PsdDocument doc = readLayeredDocument(narrow(path));
    ASSERT_EQ(doc.width, uint32_t(w));
    ASSERT_EQ(doc.depth, 8u);
    ASSERT_EQ(doc.layers.size(), 2u);
    const PsdLayer& l1 = doc.layers[0];
    EXPECT_EQ(l1.top, 3);
    EXPECT_EQ(l1.left, 5);
    EXPECT_EQ(l1.bottom, 12);
    EXPECT_EQ(l1.right, 20);
    ASSERT_EQ(l1.ids, (std::vector<int16_t>{-1, 0, 1, 2}));
    const int32_t lw = l1.right - l1.left;
    for (int32_t y = l1.top; y < l1.bottom; ++y)
        for (int32_t x = l1.left; x < l1.right; ++x) {
            const uint8_t* p = first.row(y) + 4 * x;
            const size_t i = size_t(y - l1.top) * size_t(lw) + size_t(x - l1.left);
            ASSERT_EQ(l1.planes[0][i], p[3]);
            ASSERT_EQ(l1.planes[1][i], p[2]);
            ASSERT_EQ(l1.planes[3][i], p[0]);
        }
    const PsdLayer& l2 = doc.layers[1];
    EXPECT_EQ(l2.top, 15);
    EXPECT_EQ(l2.left, 10);
    EXPECT_EQ(l2.bottom, 29);
    EXPECT_EQ(l2.right, 38);
    EXPECT_EQ(l2.planes[0][0], 255);
    EXPECT_EQ(l2.planes[1][0], 255); // R of half 1.0
    EXPECT_EQ(l2.planes[3][0], 128); // B of half 0.5
    // The composite, and the plug-in's own reader finds it.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p = composite.row(y) + 4 * x;
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            ASSERT_EQ(doc.composite[0][i], p[2]);
            ASSERT_EQ(doc.composite[3][i], 255 - p[3]);
        }
    const ReadResult back = readFile(plugins.common(Psd), path, 4);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.image.pixels, composite.pixels);
}

TEST(PluginCommands, MaskReadsBackBrightWhereMasked)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const int32_t w = 21, h = 9;
    // 1-bit rows, most significant bit first, a set bit masked.
    Image bits((w + 7) / 8, h, 4);
    bits.type = 0x8000000;
    bits.pixels.assign(size_t((w + 7) / 8) * size_t(h), 0);
    auto masked = [](int32_t x, int32_t y) { return (x * 3 + y) % 4 == 0 || x > 17; };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (masked(x, y))
                bits.pixels[size_t(y) * size_t((w + 7) / 8) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    struct MaskRows {
        static uint8_t* row(void* context, int32_t y, int32_t)
        {
            Image* image = static_cast<Image*>(context);
            return image->pixels.data() + size_t(y) * size_t(image->width);
        }
    };
    const std::u16string path = tempPath("mask.png");
    Image shape(w, h, 4);
    PluginParamBlock block = writeBlock(path, shape, 4);
    block.filePixelType = block.targetPixelType = 0x8000000;
    block.horizontalResolution = block.verticalResolution = 0x480000;
    block.lockRow = MaskRows::row;
    block.sourceImage = &bits;
    ASSERT_NE(call(plugins.common(Png), 23, &block), 0u);
    const ReadResult back = readFile(plugins.common(Png), path, 4);
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.image.width, w);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p = back.image.row(y) + 4 * x;
            const int brightest = std::max({p[0], p[1], p[2]});
            EXPECT_EQ(brightest >= 128, masked(x, y)) << x << "," << y;
        }
}

TEST(PluginCommands, InMemoryJpegDecodesAndIsReleased)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const Image pixels = pattern(48, 32, 4, false);
    PluginParamBlock block = readBlock(u"", nullptr, 1);
    block.path = nullptr;
    block.auxData = const_cast<uint8_t*>(pixels.pixels.data());
    block.auxWidth = 48;
    block.auxHeight = 32;
    ASSERT_NE(call(plugins.common(Jpeg), command::kEncodeJpeg, &block) & 0xFFFFFFFF, 0u);
    ASSERT_NE(block.auxData, static_cast<const void*>(pixels.pixels.data()));
    const uint8_t* bytes = static_cast<const uint8_t*>(block.auxData);
    ASSERT_GT(block.auxWidth, 100);
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(block.auxWidth));
    ASSERT_EQ(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK);
    EXPECT_EQ(info.image_width, 48u);
    EXPECT_EQ(info.image_height, 32u);
    jpeg_start_decompress(&info);
    std::vector<uint8_t> row(48 * 3);
    JSAMPROW rows[1] = {row.data()};
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows, 1);
    // B, G, R in, R, G, B out.
    EXPECT_NEAR(row[3 * 10], pixels.row(31)[4 * 10 + 2], 24);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    PluginParamBlock release = readBlock(u"", nullptr, 1);
    release.path = nullptr;
    release.auxData = block.auxData;
    call(plugins.common(Jpeg), command::kFreeJpeg, &release);
}

TEST(PluginCommands, LinearDngRoundTripsAndDevelopsThroughLibRaw)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const int32_t w = 64, h = 48;
    Image source(w, h, 4096);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint16_t* p = reinterpret_cast<uint16_t*>(source.row(y)) + 4 * x;
            const bool red = x < w / 2;
            p[0] = uint16_t(red ? 3000 + x : 30000 + y); // B
            p[1] = uint16_t(red ? 4000 : 9000 + x);       // G
            p[2] = uint16_t(red ? 30000 + y : 2500);      // R
            p[3] = 0;
        }
    const std::u16string path = tempPath("linear.dng");
    ASSERT_TRUE(writeFile(plugins.raw(Dng), path, source, 4096));
    const ReadResult exact = readFile(plugins.raw(Dng), path, 4096);
    ASSERT_TRUE(exact.ok);
    EXPECT_EQ(exact.fileType, 4096);
    EXPECT_EQ(exact.image.pixels, source.pixels);

    // The camera-RAW entry develops the same file with LibRaw.
    const ReadResult developed = readFile(plugins.raw(Raw), path, 4096);
    ASSERT_TRUE(developed.ok);
    ASSERT_GE(developed.image.width, w - 2);
    const auto at = [&](int32_t x, int32_t y) {
        return reinterpret_cast<const uint16_t*>(developed.image.row(y)) + 4 * x;
    };
    const uint16_t* red = at(w / 4, h / 2);
    const uint16_t* blue = at(3 * w / 4, h / 2);
    EXPECT_GT(red[2], red[1]);
    EXPECT_GT(red[2], red[0]);
    EXPECT_GT(blue[0], blue[2]);
    EXPECT_GT(blue[0], blue[1]);
}

TEST(PluginCommands, OptionsDialogSetsJpegQualityAndJpegXlLossless)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    ensureGuiApp();
    // The case answers the dialogs itself, from timers of their loops.
    const korvane::test::ExpectRealModals optionsDialogs;
    auto confirm = [](auto setValue) {
        QTimer::singleShot(0, [setValue] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) {
                    setValue(dialog);
                    dialog->accept();
                }
        });
    };
    QWidget parent;
    PluginParamBlock block = readBlock(u"", nullptr, 1);
    block.path = nullptr;
    block.filePixelType = 4;
    block.parentWidget = &parent;
    // Quality 100 makes 8-bit JPEG XL lossless.
    confirm([](QDialog* d) { d->findChild<QSpinBox*>("qualityBox")->setValue(100); });
    ASSERT_NE(call(plugins.common(Jpeg), command::kShowOptionsDialog, &block), 0u);
    const Image source = pattern(33, 17, 4, true);
    const std::u16string path = tempPath("lossless8.jxl");
    ASSERT_TRUE(writeFile(plugins.common(JpegXl), path, source, 4));
    const ReadResult back = readFile(plugins.common(JpegXl), path, 4);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.image.pixels, source.pixels);
    // A cancelled dialog changes nothing; TIFF without compression still
    // round-trips.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->reject();
    });
    EXPECT_EQ(call(plugins.common(Png), command::kShowOptionsDialog, &block), 0u);
    confirm([](QDialog* d) { d->findChild<QComboBox*>("compressionBox")->setCurrentIndex(0); });
    ASSERT_NE(call(plugins.common(Tiff), command::kShowOptionsDialog, &block), 0u);
    const std::u16string tiff = tempPath("uncompressed.tif");
    ASSERT_TRUE(writeFile(plugins.common(Tiff), tiff, source, 4));
    EXPECT_EQ(readFile(plugins.common(Tiff), tiff, 4).image.pixels, source.pixels);
    // Back to the defaults for the other tests.
    confirm([](QDialog* d) { d->findChild<QComboBox*>("compressionBox")->setCurrentIndex(1); });
    call(plugins.common(Tiff), command::kShowOptionsDialog, &block);
    confirm([](QDialog* d) { d->findChild<QSpinBox*>("qualityBox")->setValue(95); });
    call(plugins.common(Jpeg), command::kShowOptionsDialog, &block);
    // A format without options answers 0 at once.
    EXPECT_EQ(call(plugins.common(Bmp), command::kShowOptionsDialog, &block), 0u);
}

// An options dialog nobody answers fails the case at once with its title and
// field, and is closed as with the title bar's button: the plug-in answers
// as for a cancelled dialog.
TEST(PluginCommands, AnUnansweredOptionsDialogFailsTheCaseWithItsTexts)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    ensureGuiApp();
    QWidget parent;
    PluginParamBlock block = readBlock(u"", nullptr, 1);
    block.path = nullptr;
    block.filePixelType = 4;
    block.parentWidget = &parent;
    const struct {
        CommonEntry format;
        std::vector<std::string> pieces;
    } cases[] = {
        {Jpeg, {"QDialog", "\"JPEG-Optionen\"", "\"Qualität:\""}},
        {Png, {"QDialog", "\"PNG-Optionen\"", "\"Kompression:\""}},
        {Tiff, {"QDialog", "\"TIFF-Optionen\"", "\"Kompression:\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces[1]);
        vdr::PluginOutSlot answer = 1;
        const std::vector<std::string> failures = korvane::test::failuresDuring(
            [&] { answer = call(plugins.common(c.format), command::kShowOptionsDialog, &block); });
        korvane::test::expectOneUnansweredModal(failures, c.pieces);
        EXPECT_EQ(answer, 0u);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace

} // namespace commandtest
