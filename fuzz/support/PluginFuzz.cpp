#include "support/PluginFuzz.h"

#include "image/PixelTypes.h"
#include "platform/DynamicLibrary.h"
#include "support/FuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvane::fuzz {

namespace {

struct Target {
    int32_t width = 0, height = 0, type = 4;
    std::vector<uint8_t> pixels;
    size_t rowBytes() const { return size_t(width) * (type == 4 ? 4 : type == 0x400000 ? 16 : 8); }
};

extern "C" uint8_t* targetRow(void* image, int32_t row)
{
    Target* t = static_cast<Target*>(image);
    check(row >= 0 && row < t->height, "a row outside the target was asked for");
    return t->pixels.data() + size_t(row) * t->rowBytes();
}

extern "C" uint8_t* sourceRow(void* image, int32_t row, int32_t)
{
    Target* t = static_cast<Target*>(image);
    return row >= 0 && row < t->height ? t->pixels.data() + size_t(row) * t->rowBytes() : nullptr;
}

extern "C" void releaseRow(void*, int32_t) {}
extern "C" void* allocate(uint32_t size) { return std::malloc(size); }
extern "C" void release(void* p) { std::free(p); }

struct ExifSink {
    int tags = 0;
    uint8_t* raw = nullptr;
};

extern "C" int32_t setTag(void* exif, int32_t, const char* name, const char* text, int32_t, int32_t, int32_t,
                          int32_t, int32_t, int32_t)
{
    check(name && text, "a tag without name or text");
    ++static_cast<ExifSink*>(exif)->tags;
    return 1;
}

// The tag list the seeds carry: make, exposure and a GPS position.
extern "C" int32_t tagText(void*, int32_t tag, char* out, int32_t size, int32_t* values)
{
    const char* text = tag == 271 ? "Seed" : tag == 33434 ? "0.01" : tag == 1 ? "N" : tag == 2 ? "48, 0, 0" : nullptr;
    if (!text || int32_t(std::strlen(text)) >= size)
        return 0;
    std::strcpy(out, text);
    const int32_t v[6] = {tag == 33434 ? 1 : 48, tag == 33434 ? 100 : 1, 0, 1, 0, 1};
    std::memcpy(values, v, sizeof v);
    return 1;
}

extern "C" int32_t tagCount(void*) { return 4; }

extern "C" int32_t iccSet(void* holder, const uint8_t* bytes, uint32_t count)
{
    check(count == 0 || bytes, "a profile without bytes");
    *static_cast<uint32_t*>(holder) = count;
    return 0;
}

void fillCallbacks(vdr::PluginParamBlock& b, ExifSink& exif, uint32_t& icc)
{
    b.memAllocate = allocate;
    b.memFree = release;
    b.exif = &exif;
    b.exifRawBlock = &exif.raw;
    b.exifSetTag = setTag;
    b.exifTagText = tagText;
    b.exifTagCount = tagCount;
    b.hasIccHolder = 1;
    b.iccHolder = &icc;
    b.iccSet = iccSet;
    b.softwareText = "Korvane fuzz";
}

std::u16string narrowPath(const std::wstring& path) { return std::u16string(path.begin(), path.end()); }

vdr::PluginOutSlot run(vdr::PluginEntryFunction entry, uint32_t command, vdr::PluginParamBlock& block)
{
    vdr::PluginOutSlot out = 0;
    entry(command, &block, &out);
    return out;
}

// The pixels of the file at the target's size and type; false when the
// read fails.
bool readPixels(vdr::PluginEntryFunction entry, const std::u16string& path, Target& target)
{
    target.pixels.assign(target.rowBytes() * size_t(target.height), 0);
    ExifSink exif;
    uint32_t icc = 0;
    vdr::PluginParamBlock read;
    read.path = path.c_str();
    read.targetPixelType = target.type;
    read.width = read.auxWidth = target.width;
    read.height = read.auxHeight = target.height;
    read.targetRow = targetRow;
    read.targetImage = &target;
    fillCallbacks(read, exif, icc);
    const bool ok = vdr::pluginStatusSucceeded(run(entry, vdr::plugin_command::kRead, read));
    std::free(exif.raw);
    if (ok)
        check(read.width == target.width && read.height == target.height,
              "the pixel read reports another size than the probe");
    return ok;
}

// Writes the pixels in their own type, with Exif and the XMP packet; false
// when the writer reports a failure.
bool writePixels(vdr::PluginEntryFunction entry, const std::u16string& path, Target& source)
{
    ExifSink exif;
    uint32_t icc = 0;
    vdr::PluginParamBlock write;
    fillCallbacks(write, exif, icc);
    write.hasIccHolder = 0;
    write.iccHolder = nullptr;
    write.path = path.c_str();
    write.filePixelType = write.targetPixelType = write.outputPixelType = source.type;
    write.width = source.width;
    write.height = source.height;
    write.horizontalResolution = write.verticalResolution = 0x480000;
    write.lockRow = sourceRow;
    write.releaseRow = releaseRow;
    write.sourceImage = &source;
    write.xmpText = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>"
                    "<?xpacket end=\"w\"?>";
    return run(entry, vdr::plugin_command::kWrite, write) != 0;
}

uint32_t writableTypes(vdr::PluginEntryFunction entry)
{
    vdr::PluginParamBlock query;
    run(entry, vdr::plugin_command::kCapabilities, query);
    return query.capabilities.canWrite ? query.capabilities.writePixelTypes : 0;
}

// Channel c of pixel x as a number, whatever the type.
float channel(const Target& image, const uint8_t* row, int32_t x, int c)
{
    switch (image.type) {
    case 4:
        return row[4 * x + c];
    case 0x400000: {
        float f;
        std::memcpy(&f, row + 16 * x + 4 * c, 4);
        return f;
    }
    default: {
        uint16_t v;
        std::memcpy(&v, row + 8 * x + 2 * c, 2);
        return image.type == 0x100000 ? vdr::halfToFloatTable(v) : float(v);
    }
    }
}

bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void checkWrittenBack(const Target& first, const Target& second, Loss loss)
{
    if (loss == Loss::Lossy || (loss == Loss::LossyAt8BitsSubnormalHalves && first.type == 4))
        return;
    constexpr float kSmallestNormalHalf = 6.103515625e-05f;
    const bool subnormalsLoose = loss == Loss::LossyAt8BitsSubnormalHalves && first.type == 0x100000;
    for (int32_t y = 0; y < first.height; ++y) {
        const uint8_t* a = first.pixels.data() + size_t(y) * first.rowBytes();
        const uint8_t* b = second.pixels.data() + size_t(y) * second.rowBytes();
        for (int32_t x = 0; x < first.width; ++x) {
            float largest = 0.0f;
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::fabs(channel(first, a, x, c)));
            for (int c = 0; c < 4; ++c) {
                const float want = channel(first, a, x, c), got = channel(second, b, x, c);
                if (same(want, got))
                    continue;
                if (subnormalsLoose && std::fabs(want) < kSmallestNormalHalf && std::fabs(got) < kSmallestNormalHalf)
                    continue;
                if (subnormalsLoose && std::isnan(want) && !std::isfinite(got) &&
                    std::signbit(want) == std::signbit(got))
                    continue;
                // Halves add their own rounding to the shared exponent's.
                const float halfStep = first.type == 0x100000 ? std::max(std::fabs(want) / 1024.0f, 0x1p-24f) : 0.0f;
                if (loss == Loss::SharedExponent && c < 3 && std::isfinite(want) &&
                    (std::fabs(want - got) <= largest / 256.0f + halfStep || (largest < 1e-32f && got == 0.0f)))
                    continue;
                std::fprintf(stderr, "pixel %d,%d channel %d: %g read first, %g after the write-back\n", x, y, c,
                             double(want), double(got));
                fail("the pixels written back read differently");
            }
        }
    }
}

// Writes what was read back through the entry and reads it again.
void writeBack(vdr::PluginEntryFunction entry, Target& first, Loss loss)
{
    if (!(writableTypes(entry) & uint32_t(first.type)))
        return;
    const TemporaryFile file;
    const std::u16string path = narrowPath(file.path());
    check(writePixels(entry, path, first), "what was read could not be written back");
    Target second;
    second.width = first.width;
    second.height = first.height;
    second.type = first.type;
    check(readPixels(entry, path, second), "what was written back does not read");
    checkWrittenBack(first, second, loss);
}

} // namespace

vdr::PluginEntryFunction pluginEntry(const char* file, int index)
{
    auto& loader = vdr::platform::dynamicLibraryLoader();
    std::string error;
    void* library = loader.open(vdr::platform::programFolder() + L"io/" + std::wstring(file, file + std::strlen(file)),
                                error);
    if (!library)
        fail(("the plug-in does not load: " + error).c_str());
    const std::string name = index == 0 ? "IOEntry" : "IOEntry" + std::to_string(index + 1);
    auto entry = reinterpret_cast<vdr::PluginEntryFunction>(loader.symbol(library, name.c_str()));
    check(entry != nullptr, "the plug-in lacks the entry");
    vdr::PluginParamBlock init;
    run(entry, vdr::plugin_command::kInitialise, init);
    return entry;
}

void readThroughEntry(vdr::PluginEntryFunction entry, const uint8_t* data, size_t size, Loss loss)
{
    const TemporaryFile file(data, size);
    const std::u16string path = narrowPath(file.path());
    ExifSink exif;
    uint32_t icc = 0;
    vdr::PluginParamBlock probe;
    probe.path = path.c_str();
    probe.probe = 1;
    fillCallbacks(probe, exif, icc);
    const bool probed = vdr::pluginStatusSucceeded(run(entry, vdr::plugin_command::kRead, probe));
    std::free(exif.raw);
    if (probed) {
        check(probe.width > 0 && probe.height > 0, "a successful probe without a size");
        // Pixels only for small images: the fuzzer is after the decoders,
        // not the allocator.
        if (int64_t(probe.width) * probe.height <= 512 * 512) {
            Target target;
            target.width = probe.width;
            target.height = probe.height;
            const int32_t types[4] = {4, 4096, 0x100000, 0x400000};
            target.type = types[size % 4];
            if (readPixels(entry, path, target))
                writeBack(entry, target, loss);
        }
    }
    std::vector<char> xmp(vdr::kPluginXmpBufferSize);
    vdr::PluginParamBlock meta;
    meta.path = path.c_str();
    meta.probe = 1;
    meta.xmpBuffer = xmp.data();
    meta.xmpBufferSize = int32_t(xmp.size());
    if (vdr::pluginStatusSucceeded(run(entry, vdr::plugin_command::kReadXmp, meta)))
        check(std::memchr(xmp.data(), 0, xmp.size()) != nullptr, "an XMP text without its end");
}

void pluginSeeds(const SeedSink& sink, const char* fileName, int index)
{
    const vdr::PluginEntryFunction entry = pluginEntry(fileName, index);
    const uint32_t types = writableTypes(entry);
    for (int32_t type : {4, 4096, 0x100000, 0x400000}) {
        if (!(types & uint32_t(type)))
            continue;
        Target source;
        source.width = 13;
        source.height = 7;
        source.type = type;
        source.pixels.resize(source.rowBytes() * 7);
        for (size_t i = 0; i < source.pixels.size(); ++i)
            source.pixels[i] = uint8_t(i * 37 + i / 13);
        if (type == 0x100000) // halves in [0, 2)
            for (size_t i = 1; i < source.pixels.size(); i += 2)
                source.pixels[i] &= 0x3F;
        if (type == 0x400000) // floats in [0, 1]
            for (size_t i = 0; i < source.pixels.size(); i += 4) {
                const float f = float(i % 97) / 97.0f;
                std::memcpy(&source.pixels[i], &f, 4);
            }
        const TemporaryFile file;
        check(writePixels(entry, narrowPath(file.path()), source), "a seed could not be written");
        sink("type-" + std::to_string(type), file.contents());
    }
}

} // namespace korvane::fuzz
