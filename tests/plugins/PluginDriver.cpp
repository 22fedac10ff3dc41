#include "PluginDriver.h"

#include "io/ImagePluginHost.h"
#include "platform/DynamicLibrary.h"
#include "support/ModalGuard.h"
#include "support/TestEnvironment.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace pluginstest {

Image::Image(int32_t w, int32_t h, int32_t t) : width(w), height(h), type(t)
{
    pixels.assign(rowBytes() * size_t(h), 0);
}

size_t Image::rowBytes() const
{
    const size_t bytes = type == 4 ? 4 : type == 0x400000 ? 16 : 8;
    return bytes * size_t(width);
}

namespace {

uint16_t halfOf(float f)
{
    // Exact for the values the pattern uses (multiples of 1/1024 in [0, 1]).
    if (f <= 0.0f)
        return 0;
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    const int exponent = int((bits >> 23) & 0xFF) - 127 + 15;
    if (exponent <= 0)
        return 0;
    return uint16_t(exponent << 10 | ((bits & 0x7FFFFF) >> 13));
}

} // namespace

Image pattern(int32_t width, int32_t height, int32_t type, bool withAlpha)
{
    Image image(width, height, type);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.row(y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t v[3] = {uint32_t(x * 7 + y * 3) % 256, uint32_t(x * 13) % 256, uint32_t(y * 11) % 256};
            // Fourth channel: opaque, partly covered and empty pixels.
            const uint32_t cover = !withAlpha ? 0 : (x + y) % 5 == 0 ? 255 : (x + y) % 5 == 1 ? 0 : (x * y) % 255;
            switch (type) {
            case 4:
                for (int c = 0; c < 3; ++c)
                    row[4 * x + c] = uint8_t(v[c]);
                row[4 * x + 3] = uint8_t(cover);
                break;
            case 4096: {
                uint16_t* p = reinterpret_cast<uint16_t*>(row) + 4 * x;
                for (int c = 0; c < 3; ++c)
                    p[c] = uint16_t(v[c] * 257 + (x % 7));
                p[3] = uint16_t(cover * 257);
                break;
            }
            case 0x100000: {
                uint16_t* p = reinterpret_cast<uint16_t*>(row) + 4 * x;
                for (int c = 0; c < 3; ++c)
                    p[c] = halfOf(float(v[c]) / 256.0f * (c == 0 ? 4.0f : 1.0f));
                p[3] = halfOf(1.0f - float(cover) / 256.0f);
                break;
            }
            default: {
                float* p = reinterpret_cast<float*>(row) + 4 * x;
                for (int c = 0; c < 3; ++c)
                    p[c] = float(v[c]) / 255.0f * (c == 0 ? 8.0f : 1.0f) + 1e-5f * float(x % 3);
                p[3] = 1.0f - float(cover) / 255.0f;
                break;
            }
            }
        }
    }
    return image;
}

Exif::~Exif() { std::free(rawBlock); }

const Tag* Exif::find(int32_t tag) const
{
    for (const Tag& t : tags)
        if (t.tag == tag)
            return &t;
    return nullptr;
}

void Exif::set(int32_t tag, const std::string& text, std::initializer_list<int32_t> values)
{
    Tag t{tag, "", text, {0, 0, 0, 0, 0, 0}};
    int i = 0;
    for (int32_t v : values)
        if (i < 6)
            t.values[i++] = v;
    for (Tag& existing : tags)
        if (existing.tag == tag) {
            existing = t;
            return;
        }
    tags.push_back(t);
}

namespace {

extern "C" uint8_t* targetRowOf(void* image, int32_t row)
{
    Image* i = static_cast<Image*>(image);
    return row >= 0 && row < i->height ? i->row(row) : nullptr;
}

extern "C" uint8_t* lockRowOf(void* image, int32_t row, int32_t)
{
    Image* i = static_cast<Image*>(image);
    return row >= 0 && row < i->height ? i->row(row) : nullptr;
}

extern "C" void releaseRowOf(void*, int32_t) {}
extern "C" void* allocate(uint32_t size) { return std::malloc(size); }
extern "C" void* replace(void* block, uint32_t size)
{
    std::free(block);
    return std::malloc(size);
}
extern "C" void release(void* block) { std::free(block); }

extern "C" int32_t setTag(void* exif, int32_t tag, const char* name, const char* text, int32_t n1, int32_t d1,
                          int32_t n2, int32_t d2, int32_t n3, int32_t d3)
{
    if (!exif)
        return 0;
    Exif* e = static_cast<Exif*>(exif);
    e->set(tag, text ? text : "", {n1, d1, n2, d2, n3, d3});
    for (Tag& t : e->tags)
        if (t.tag == tag && t.name.empty())
            t.name = name ? name : "";
    return 1;
}

extern "C" int32_t tagText(void* exif, int32_t tag, char* out, int32_t size, int32_t* values)
{
    if (!exif || !out || size <= 0)
        return 0;
    if (tag == 305) {
        const char* software = "Korvane test";
        if (int32_t(std::strlen(software)) + 1 > size)
            return 0;
        std::strcpy(out, software);
        return 1;
    }
    const Tag* t = static_cast<Exif*>(exif)->find(tag);
    if (!t || int32_t(t->text.size()) >= size)
        return 0;
    std::strcpy(out, t->text.c_str());
    std::memcpy(values, t->values, sizeof t->values);
    return 1;
}

extern "C" int32_t tagCount(void* exif) { return exif ? int32_t(static_cast<Exif*>(exif)->tags.size()) : 0; }

extern "C" int32_t iccSet(void* holder, const uint8_t* bytes, uint32_t count)
{
    Icc* icc = static_cast<Icc*>(holder);
    icc->bytes.clear();
    if (bytes && count)
        icc->bytes.assign(bytes, bytes + count);
    return 0;
}
extern "C" uint8_t* iccBytes(void* holder) { return static_cast<Icc*>(holder)->bytes.data(); }
extern "C" uint32_t iccSize(void* holder) { return uint32_t(static_cast<Icc*>(holder)->bytes.size()); }

extern "C" int32_t noPage(vdr::PluginPageRecord* page)
{
    page->zero28 = 0;
    page->lockRow = nullptr;
    page->releaseRow = nullptr;
    return 0;
}

void fillCommon(vdr::PluginParamBlock& b)
{
    b.memAllocate = allocate;
    b.memReplace = replace;
    b.memFree = release;
    b.exifSetTag = setTag;
    b.softwareText = "Korvane test";
    b.settingsFolder = u"/tmp/";
}

} // namespace

void attach(vdr::PluginParamBlock& b, Exif* exif, Icc* icc)
{
    if (exif) {
        b.exif = exif;
        b.exifRawBlock = &exif->rawBlock;
        b.exifTagText = tagText;
        b.exifTagCount = tagCount;
    }
    if (icc) {
        b.hasIccHolder = 1;
        b.iccHolder = icc;
        b.iccSet = iccSet;
        b.iccBytes = iccBytes;
        b.iccSize = iccSize;
    }
}

vdr::PluginParamBlock readBlock(const std::u16string& path, Image* target, int32_t probe)
{
    vdr::PluginParamBlock b;
    fillCommon(b);
    b.path = path.c_str();
    b.probe = probe;
    if (target) {
        b.targetPixelType = target->type;
        b.width = b.auxWidth = target->width;
        b.height = b.auxHeight = target->height;
        b.targetRow = targetRowOf;
        b.targetImage = target;
    }
    return b;
}

vdr::PluginParamBlock writeBlock(const std::u16string& path, const Image& source, int32_t outputType)
{
    vdr::PluginParamBlock b;
    fillCommon(b);
    b.path = path.c_str();
    b.filePixelType = source.type;
    b.targetPixelType = source.type;
    b.width = source.width;
    b.height = source.height;
    b.horizontalResolution = b.verticalResolution = 300 << 16;
    b.probe = 1;
    b.lockRow = b.lockRowSerialised = lockRowOf;
    b.releaseRow = b.releaseRowSerialised = releaseRowOf;
    b.sourceImage = const_cast<Image*>(&source);
    b.pageSupplier = b.secondPageSupplier = noPage;
    b.xmpText = "";
    b.outputPixelType = outputType;
    return b;
}

Plugins& Plugins::instance()
{
    static Plugins plugins;
    return plugins;
}

Plugins::Plugins()
{
    folder_ = programFolder() / "io";
    auto bind = [&](const char* file, std::vector<vdr::PluginEntryFunction>& entries) {
        std::string error;
        vdr::platform::DynamicLibraryLoader& loader = vdr::platform::dynamicLibraryLoader();
        void* library = loader.open((folder_ / file).wstring(), error);
        if (!library)
            return library;
        for (int n = 1;; ++n) {
            const std::string name = n == 1 ? "IOEntry" : "IOEntry" + std::to_string(n);
            void* symbol = loader.symbol(library, name.c_str());
            if (!symbol)
                break;
            entries.push_back(reinterpret_cast<vdr::PluginEntryFunction>(symbol));
        }
        return library;
    };
    if (void* library = bind("common.pio", common_))
        commonReadFailure_ = reinterpret_cast<vdr::PluginReadFailureFunction>(
            vdr::platform::dynamicLibraryLoader().symbol(library, vdr::kPluginReadFailureName));
    bind("rawdll.pio", raw_);
    for (auto* list : {&common_, &raw_})
        for (vdr::PluginEntryFunction e : *list) {
            vdr::PluginParamBlock b;
            fillCommon(b);
            call(e, vdr::plugin_command::kInitialise, &b);
        }
}

std::string Plugins::commonReadFailure() const
{
    const char* why = commonReadFailure_ ? commonReadFailure_() : nullptr;
    return why ? why : "";
}

vdr::PluginOutSlot call(vdr::PluginEntryFunction entry, uint32_t command, vdr::PluginParamBlock* block)
{
    vdr::PluginOutSlot out = 0;
    entry(command, block, &out);
    return out;
}

ReadResult readFile(vdr::PluginEntryFunction entry, const std::u16string& path, int32_t targetType, Exif* exif,
                    Icc* icc)
{
    ReadResult result;
    vdr::PluginParamBlock probe = readBlock(path, nullptr, 1);
    if (!vdr::pluginStatusSucceeded(call(entry, vdr::plugin_command::kRead, &probe)))
        return result;
    result.fileType = probe.filePixelType;
    result.image = Image(probe.width, probe.height, targetType);
    vdr::PluginParamBlock read = readBlock(path, &result.image, 0);
    attach(read, exif, icc);
    result.ok = vdr::pluginStatusSucceeded(call(entry, vdr::plugin_command::kRead, &read));
    return result;
}

bool writeFile(vdr::PluginEntryFunction entry, const std::u16string& path, const Image& source, int32_t outputType,
               Exif* exif, Icc* icc, const char* xmp)
{
    vdr::PluginParamBlock b = writeBlock(path, source, outputType);
    attach(b, exif, icc);
    b.xmpText = xmp;
    return call(entry, vdr::plugin_command::kWrite, &b) != 0;
}

std::filesystem::path programFolder()
{
    return std::filesystem::path(vdr::platform::programFolder());
}

void installPluginHost()
{
    vdr::platform::setProgramFolder(programFolder().wstring() + L"/");
    vdr::setImagePluginHost(std::make_unique<vdr::ImagePluginHost>(nullptr, nullptr, nullptr));
    vdr::platform::setProgramFolder(L"");
}

void ensureGuiApp()
{
    korvane::test::ensureGuardedGuiApp("korvane_tests_plugins");
}

std::u16string tempPath(const std::string& name)
{
    // The run's own private folder, removed when the tests end: another
    // run of the same tree, or another user's, never meets its files.
    return korvane::test::testTempPath(name).u16string();
}

int64_t statusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atoll(line.c_str() + prefix.size());
    return -1;
}

std::string narrow(const std::u16string& path) { return std::filesystem::path(path).string(); }

} // namespace pluginstest
