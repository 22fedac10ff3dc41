#pragma once

// A small caller of the image plug-ins for their tests: loads the staged
// plug-in files, fills parameter blocks the way the host does, and keeps
// images, Exif tags and ICC profiles in plain test objects.

#include "io/PluginProtocol.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pluginstest {

// Entry indices of the two plug-in files, in their fixed order.
enum CommonEntry { Jpeg, Tiff, BigTiff, JpegXl, Png, Psd, Psb, Bmp, Exr, Hdr, kCommonCount };
enum RawEntry { Dng, Raw, kRawCount };

struct Image {
    int32_t width = 0, height = 0, type = 4;
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int32_t w, int32_t h, int32_t t);
    size_t rowBytes() const;
    uint8_t* row(int32_t y) { return pixels.data() + size_t(y) * rowBytes(); }
    const uint8_t* row(int32_t y) const { return pixels.data() + size_t(y) * rowBytes(); }
};

// Test pattern: gradients in every channel, a fourth channel that runs
// through fully opaque, partly covered and empty pixels (when withAlpha).
Image pattern(int32_t width, int32_t height, int32_t type, bool withAlpha);

struct Tag {
    int32_t tag;
    std::string name, text;
    int32_t values[6];
};

struct Exif {
    std::vector<Tag> tags;
    uint8_t* rawBlock = nullptr;
    ~Exif();
    const Tag* find(int32_t tag) const;
    void set(int32_t tag, const std::string& text, std::initializer_list<int32_t> values = {});
};

struct Icc {
    std::vector<uint8_t> bytes;
};

// Parameter blocks as the host's initialisers fill them.
vdr::PluginParamBlock readBlock(const std::u16string& path, Image* target, int32_t probe);
vdr::PluginParamBlock writeBlock(const std::u16string& path, const Image& source, int32_t outputType);
void attach(vdr::PluginParamBlock& block, Exif* exif, Icc* icc);

class Plugins {
public:
    static Plugins& instance();
    vdr::PluginEntryFunction common(int index) const { return common_.at(size_t(index)); }
    vdr::PluginEntryFunction raw(int index) const { return raw_.at(size_t(index)); }
    std::filesystem::path folder() const { return folder_; }
    bool loaded() const { return common_.size() == kCommonCount && raw_.size() == kRawCount; }
    // The calling thread's reason of its last failed read through "common.pio".
    std::string commonReadFailure() const;

private:
    Plugins();
    std::filesystem::path folder_;
    std::vector<vdr::PluginEntryFunction> common_, raw_;
    vdr::PluginReadFailureFunction commonReadFailure_ = nullptr;
};

vdr::PluginOutSlot call(vdr::PluginEntryFunction entry, uint32_t command, vdr::PluginParamBlock* block);

// Read (probe first, then pixels into the given type) and write helpers.
struct ReadResult {
    bool ok = false;
    int32_t fileType = 0;
    Image image;
};
ReadResult readFile(vdr::PluginEntryFunction entry, const std::u16string& path, int32_t targetType,
                    Exif* exif = nullptr, Icc* icc = nullptr);
bool writeFile(vdr::PluginEntryFunction entry, const std::u16string& path, const Image& source, int32_t outputType,
               Exif* exif = nullptr, Icc* icc = nullptr, const char* xmp = "");

// The program folder of these tests: the plug-ins are in its "io".
std::filesystem::path programFolder();
// Installs the image plug-in host over those plug-ins (for a suite's
// SetUpTestSuite; setImagePluginHost(nullptr) removes it).
void installPluginHost();

// The offscreen application of the dialog cases, watched by the guard that
// fails a case on a dialog nobody answers.
void ensureGuiApp();

// A field of this process's status file in kilobytes (VmSize, VmRSS,
// VmHWM), -1 when it is missing.
int64_t statusKilobytes(const char* field);

// A fresh folder for the files of one test.
std::u16string tempPath(const std::string& name);
std::string narrow(const std::u16string& path);

} // namespace pluginstest
