#include "support/PluginFuzz.h"

#include "platform/DynamicLibrary.h"
#include "support/FuzzSupport.h"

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

void readThroughEntry(vdr::PluginEntryFunction entry, const uint8_t* data, size_t size)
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
    exif = ExifSink{};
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
            target.pixels.assign(target.rowBytes() * size_t(target.height), 0);
            vdr::PluginParamBlock read;
            read.path = path.c_str();
            read.targetPixelType = target.type;
            read.width = read.auxWidth = target.width;
            read.height = read.auxHeight = target.height;
            read.targetRow = targetRow;
            read.targetImage = &target;
            fillCallbacks(read, exif, icc);
            if (vdr::pluginStatusSucceeded(run(entry, vdr::plugin_command::kRead, read)))
                check(read.width == probe.width && read.height == probe.height,
                      "the pixel read reports another size than the probe");
            std::free(exif.raw);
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
    vdr::PluginParamBlock query;
    run(entry, vdr::plugin_command::kCapabilities, query);
    const uint32_t types = query.capabilities.writePixelTypes;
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
        const std::u16string path = narrowPath(file.path());
        ExifSink exif;
        uint32_t icc = 0;
        vdr::PluginParamBlock write;
        fillCallbacks(write, exif, icc);
        write.hasIccHolder = 0;
        write.iccHolder = nullptr;
        write.path = path.c_str();
        write.filePixelType = write.targetPixelType = write.outputPixelType = type;
        write.width = source.width;
        write.height = source.height;
        write.horizontalResolution = write.verticalResolution = 0x480000;
        write.lockRow = sourceRow;
        write.releaseRow = releaseRow;
        write.sourceImage = &source;
        write.xmpText = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>"
                        "<?xpacket end=\"w\"?>";
        check(run(entry, vdr::plugin_command::kWrite, write) != 0, "a seed could not be written");
        sink("type-" + std::to_string(type), file.contents());
    }
}

} // namespace korvane::fuzz
