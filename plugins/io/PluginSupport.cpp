#include "PluginSupport.h"

#include "ExifGlue.h"
#include "io/ImagePixelLimit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <thread>

namespace vdr::pio {

std::string utf8Path(const char16_t* path)
{
    std::string out;
    if (!path)
        return out;
    for (size_t i = 0; path[i]; ++i) {
        uint32_t c = path[i];
        if (c >= 0xD800 && c < 0xDC00 && path[i + 1] >= 0xDC00 && path[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(path[i + 1]) - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t limit, bool firstBytes)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bool ok = fseeko(f, 0, SEEK_END) == 0;
    const int64_t whole = ok ? int64_t(ftello(f)) : -1;
    const uint64_t size = firstBytes && whole >= 0 ? std::min<uint64_t>(uint64_t(whole), limit) : uint64_t(whole);
    ok = ok && whole >= 0 && size <= limit && fseeko(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok;
}

// ---------------------------------------------------------------------------

namespace {
// Per thread, but without thread-local storage: a thread-local object in
// a library loaded at run time lives in dynamic TLS, which the leak
// checker of this compiler's sanitizer runtime can misread and crash on.
// Each thread writes only its own entry; map nodes stay where they are.
std::mutex readFailureMutex;
std::map<std::thread::id, std::string> readFailures;

std::string& readFailureOfThisThread()
{
    const std::lock_guard<std::mutex> lock(readFailureMutex);
    return readFailures[std::this_thread::get_id()];
}
} // namespace

const char* lastReadFailure() { return readFailureOfThisThread().c_str(); }

ReadCall::ReadCall(PluginParamBlock& b)
    : block(b), path(utf8Path(b.path)), targetWidth_(b.width), targetHeight_(b.height),
      targetType_(b.targetPixelType)
{
}

bool ReadCall::setFileType(int32_t width, int32_t height, int32_t pixelType)
{
    if (exceedsPixelLimit(width, height)) {
        failure = pixelLimitReason(width, height);
        return false;
    }
    fileWidth_ = width;
    block.width = width;
    block.height = height;
    block.filePixelType = pixelType;
    return true;
}

bool ReadCall::setFile(int32_t width, int32_t height, const RowLayout& layout)
{
    return setFileType(width, height, filePixelType(layout));
}

bool ReadCall::wantsPixels() const
{
    return !probe() && !wantXmp_ && block.targetRow && isWorkingType(targetType_) && targetWidth_ > 0 &&
           targetHeight_ > 0;
}

uint8_t* ReadCall::targetRow(int32_t y)
{
    if (y < 0 || y >= targetHeight_ || !block.targetRow)
        return nullptr;
    return block.targetRow(block.targetImage, y);
}

void ReadCall::deliver(int32_t y, const void* fileRow, const RowLayout& layout)
{
    uint8_t* row = targetRow(y);
    if (row)
        fileRowToPixels(fileRow, layout, std::min(fileWidth_, targetWidth_), row, targetType_);
}

void ReadCall::deliverSpaced(int32_t y, const void* fileRow, const RowLayout& layout, int32_t count, int32_t first,
                             int32_t step)
{
    uint8_t* row = targetRow(y);
    if (!row || count <= 0 || step <= 0)
        return;
    const size_t bytes = size_t(workingTypeBytes(targetType_));
    spaced_.resize(size_t(count) * bytes);
    fileRowToPixels(fileRow, layout, count, spaced_.data(), targetType_);
    for (int32_t k = 0; k < count; ++k) {
        const int64_t x = int64_t(first) + int64_t(k) * step;
        if (x >= targetWidth_ || x >= fileWidth_)
            break;
        std::memcpy(row + size_t(x) * bytes, spaced_.data() + size_t(k) * bytes, bytes);
    }
}

void ReadCall::progress(int32_t done, int32_t total)
{
    if (block.progress && (done % 64 == 0 || done == total))
        block.progress(done, total);
}

// ---------------------------------------------------------------------------

RowSource::RowSource(const PluginParamBlock& block, PluginRowLockFn lock, PluginRowReleaseFn release,
                     void* context, int32_t rowType, int32_t width, int32_t outputType)
    : block_(&block), lock_(lock), release_(release), context_(context), rowType_(rowType),
      width_(std::max(width, 0)), outputType_(outputType)
{
    if (!isWorkingType(rowType_))
        rowType_ = outputType_;
    input_.resize(size_t(width_) * size_t(workingTypeBytes(rowType_)));
    output_.resize(size_t(width_) * size_t(workingTypeBytes(outputType_)));
}

RowSource RowSource::fromBlock(const PluginParamBlock& block, int32_t outputType)
{
    return RowSource(block, block.lockRow, block.releaseRow, block.sourceImage, block.targetPixelType,
                     block.width, outputType);
}

const uint8_t* RowSource::row(int32_t y)
{
    const uint8_t* source = lock_ ? lock_(context_, y, 0) : nullptr;
    if (!source) {
        fillEmpty(input_.data(), rowType_, width_);
        source = input_.data();
    }
    // The plain conversion first, so that a caller without conversion
    // tables still gets the numbers; the caller's conversion, when it has
    // one, then writes the colour-managed result over it.
    const bool converts = block_->convertRow && (block_->conversionTables || block_->toneMapping) && width_ > 0;
    const auto convert = [&](uint8_t* into) {
        block_->convertRow(source, rowType_, into, outputType_, 0, width_, 0, block_->conversionTables,
                           block_->toneMapping);
    };
    if (converts && conversionCovers_ < 0) {
        // Which bytes the caller's conversion writes depends on the types
        // and its tables, not on the pixels: when the first row comes out
        // the same over two different fillings, the plain conversion of
        // every row would only be overwritten, and is left out. In a
        // panorama's save it costs about a third of the write.
        std::vector<uint8_t> zeros(output_.size(), 0x00), ones(output_.size(), 0xFF);
        convert(zeros.data());
        convert(ones.data());
        conversionCovers_ = zeros == ones ? 1 : 0;
    }
    if (!converts || conversionCovers_ == 0)
        convertPixels(source, rowType_, width_, output_.data(), outputType_);
    if (converts)
        convert(output_.data());
    if (lock_ && release_)
        release_(context_, y);
    if (fourthInverted_)
        invertFourthChannel(output_.data(), outputType_, width_);
    if (block_->applyOutputTransform) {
        if (outputType_ == kRgba8 && block_->outputTransform8)
            block_->applyOutputTransform(block_->outputTransform8, kRgba8, output_.data(), width_);
        else if (outputType_ == kRgba16 && block_->outputTransform16)
            block_->applyOutputTransform(block_->outputTransform16, kRgba16, output_.data(), width_);
    }
    return output_.data();
}

void RowSource::fileRow(int32_t y, void* destination, const RowLayout& layout)
{
    pixelsToFileRow(row(y), outputType_, width_, destination, layout);
}

int32_t chooseOutputType(const PluginParamBlock& block, uint32_t accepted)
{
    int32_t wanted = block.outputPixelType;
    if (!isWorkingType(wanted) || wanted == kRgba15)
        wanted = isWorkingType(block.targetPixelType) && block.targetPixelType != kRgba15 ? block.targetPixelType
                                                                                           : kRgba8;
    if (accepted & uint32_t(wanted))
        return wanted;
    const bool floating = wanted == kRgbaHalf || wanted == kRgbaFloat;
    const int32_t order[4] = {floating ? kRgbaFloat : kRgba16, floating ? kRgbaHalf : kRgba8,
                              floating ? kRgba16 : kRgbaFloat, floating ? kRgba8 : kRgbaHalf};
    for (int32_t t : order)
        if (accepted & uint32_t(t))
            return t;
    return kRgba8;
}

std::vector<uint8_t> iccToEmbed(const PluginParamBlock& block)
{
    std::vector<uint8_t> icc;
    if (block.iccHolder && block.iccBytes && block.iccSize) {
        const uint8_t* bytes = block.iccBytes(block.iccHolder);
        const uint32_t size = block.iccSize(block.iccHolder);
        if (bytes && size >= 128)
            icc.assign(bytes, bytes + size);
    }
    return icc;
}

std::string_view xmpToEmbed(const PluginParamBlock& block)
{
    if (!block.xmpText)
        return {};
    std::string_view text(block.xmpText);
    if (text == "empty")
        return {};
    return text;
}

std::string_view softwareToEmbed(const PluginParamBlock& block)
{
    return block.softwareText ? std::string_view(block.softwareText) : std::string_view();
}

double dpiOf(int32_t fixed16) { return fixed16 > 0 ? double(fixed16) / 65536.0 : 0.0; }

int32_t fixedDpi(double dpi)
{
    if (!(dpi > 0.0) || dpi > 30000.0)
        return 0;
    return int32_t(dpi * 65536.0);
}

void deliverMetadata(PluginParamBlock& block, const FileMetadata& meta)
{
    if (meta.xDpi > 0.0) {
        block.horizontalResolution = fixedDpi(meta.xDpi);
        block.verticalResolution = fixedDpi(meta.yDpi > 0.0 ? meta.yDpi : meta.xDpi);
    }
    if (!meta.icc.empty() && block.iccHolder && block.iccSet)
        block.iccSet(block.iccHolder, meta.icc.data(), uint32_t(meta.icc.size()));
    if (!meta.exif.empty() && block.exif)
        deliverExif(block, meta.exif.data(), meta.exif.size());
}

PluginCapabilities makeCapabilities(bool write, uint32_t types, bool exif, bool resolution)
{
    PluginCapabilities caps;
    caps.canRead = 1;
    caps.canWrite = write ? 1 : 0;
    caps.writePixelTypes = write ? types : 0;
    caps.carriesExif = exif ? 1 : 0;
    caps.storesResolution = resolution ? 1 : 0;
    caps.threadSafeRead = 1;
    return caps;
}

// ---------------------------------------------------------------------------

namespace {

void runCommand(const FormatEntry& entry, uint32_t command, PluginParamBlock* block, PluginOutSlot* out)
{
    using namespace plugin_command;
    PluginOutSlot result = 0;
    switch (command) {
    case kInitialise:
        break;
    case kFilterText:
        result = reinterpret_cast<uintptr_t>(entry.filterText);
        break;
    case kDisplayName:
        result = reinterpret_cast<uintptr_t>(entry.displayName);
        break;
    case kCapabilities:
        if (block)
            block->capabilities = entry.capabilities;
        break;
    case kIsRawConverter:
        result = entry.rawConverter ? 1 : 0;
        break;
    case kHasOptionsDialog:
        result = entry.options != OptionsKind::None ? 1 : 0;
        break;
    case kShowOptionsDialog:
        if (block && entry.options != OptionsKind::None)
            result = showOptionsDialog(entry.options, block->parentWidget, block->filePixelType == kRgbaHalf) ? 1 : 0;
        break;
    case kRead:
        if (block && block->path && entry.read) {
            ReadCall call(*block);
            const int32_t status = entry.read(call);
            readFailureOfThisThread() = status == kStatusFailed ? call.failure : std::string();
            if (status != kStatusFailed) {
                deliverMetadata(*block, call.meta);
                if (block->progress)
                    block->progress(1, 1);
            }
            result = uint32_t(status);
        }
        break;
    case kReadXmp:
        if (block && block->path && entry.read && block->xmpBuffer && block->xmpBufferSize > 0) {
            ReadCall call(*block);
            call.setWantsXmp();
            block->xmpBuffer[0] = 0;
            if (entry.read(call) != kStatusFailed && !call.meta.xmp.empty()) {
                const size_t n = std::min(call.meta.xmp.size(), size_t(block->xmpBufferSize - 1));
                std::memcpy(block->xmpBuffer, call.meta.xmp.data(), n);
                block->xmpBuffer[n] = 0;
                result = kStatusOk;
            }
        }
        break;
    case kWrite:
        if (block && block->path && entry.write)
            result = entry.write(*block) ? 1 : 0;
        break;
    case kWriteMultipage:
        if (block && block->path && entry.writeMultipage)
            result = entry.writeMultipage(*block) ? 1 : 0;
        break;
    case kWriteMask:
        if (block && block->path && entry.writeMask)
            result = entry.writeMask(*block) ? 1 : 0;
        break;
    case kEncodeJpeg:
        if (block && entry.encodeMemory)
            result = entry.encodeMemory(*block) ? 1 : 0;
        break;
    case kFreeJpeg:
        if (block && entry.freeMemory)
            entry.freeMemory(*block);
        break;
    default:
        break;
    }
    if (out)
        *out = result;
}

} // namespace

void dispatch(const FormatEntry& entry, uint32_t command, PluginParamBlock* block, PluginOutSlot* out)
{
    try {
        runCommand(entry, command, block, out);
    } catch (const std::bad_alloc&) {
        // Memory ran out (a limit on the address space, or a machine too
        // small for the image): the command failed, and a read says why.
        if (command == plugin_command::kRead)
            readFailureOfThisThread() = "not enough memory to read the image";
        if (out)
            *out = 0;
    } catch (const std::exception& e) {
        // A library exception: the command failed with the library's words.
        if (command == plugin_command::kRead)
            readFailureOfThisThread() = e.what();
        if (out)
            *out = 0;
    } catch (...) {
        if (command == plugin_command::kRead)
            readFailureOfThisThread().clear();
        if (out)
            *out = 0;
    }
}

} // namespace vdr::pio
