// JPEG XL through libjxl. The library's worker threads decode and encode
// whole images in memory; rows reach the caller only from this thread,
// after the library is done.
//
// High-depth output (16-bit, half, float) is always written losslessly;
// 8-bit output follows the JPEG quality setting, lossless at 100.

#include "ExifGlue.h"
#include "Formats.h"

#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/resizable_parallel_runner.h>
#include <jxl/thread_parallel_runner.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "io/SoftwareTexts.h"

namespace vdr::pio {

namespace {

struct DecoderFree {
    void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};
struct EncoderFree {
    void operator()(JxlEncoder* e) const { JxlEncoderDestroy(e); }
};
struct RunnerFree {
    void operator()(void* r) const { JxlThreadParallelRunnerDestroy(r); }
};
using RunnerPtr = std::unique_ptr<void, RunnerFree>;
struct ResizableRunnerFree {
    void operator()(void* r) const { JxlResizableParallelRunnerDestroy(r); }
};
using ResizableRunnerPtr = std::unique_ptr<void, ResizableRunnerFree>;

// Worker threads for an image of the size: the library spreads its work
// over groups of 256 x 256 pixels, so a smaller image gains nothing from
// more than one group's thread, and the threads cost more to start than such
// an image takes to code. At most one for a single group or no pixels.
uint64_t threadsFor(uint64_t width, uint64_t height)
{
    const uint64_t groups = ((width + 255) / 256) * ((height + 255) / 256);
    // Asking for the machine's thread count costs more than a small image.
    return groups <= 1 ? groups : std::min<uint64_t>(groups, JxlThreadParallelRunnerDefaultNumWorkerThreads());
}

// None (and no runner) where one thread does.
RunnerPtr makeRunner(uint64_t width, uint64_t height)
{
    const uint64_t threads = threadsFor(width, height);
    if (threads <= 1)
        return nullptr;
    return RunnerPtr(JxlThreadParallelRunnerCreate(nullptr, size_t(threads)));
}

JxlDataType dataType(Sample s)
{
    switch (s) {
    case Sample::U8:
        return JXL_TYPE_UINT8;
    case Sample::U16:
        return JXL_TYPE_UINT16;
    case Sample::F16:
        return JXL_TYPE_FLOAT16;
    default:
        return JXL_TYPE_FLOAT;
    }
}

} // namespace

int32_t readJxl(ReadCall& call)
{
    // The signature from the file's first bytes: a file that is none is not
    // read into memory.
    std::vector<uint8_t> file;
    if (!readWholeFile(call.path, file, 12, true) || file.size() < 2)
        return kStatusFailed;
    const JxlSignature signature = JxlSignatureCheck(file.data(), file.size());
    if (signature != JXL_SIG_CODESTREAM && signature != JXL_SIG_CONTAINER) {
        call.failure = "the file does not begin with the JPEG XL signature";
        return kStatusFailed;
    }
    if (!readWholeFile(call.path, file))
        return kStatusFailed;
    const bool pixels = call.wantsPixels();
    // A probe or a metadata read decodes headers and boxes only: no threads.
    // A pixel read starts on this thread alone and gets its workers once the
    // basic information has told the image's size.
    ResizableRunnerPtr runner(pixels ? JxlResizableParallelRunnerCreate(nullptr) : nullptr);
    std::unique_ptr<JxlDecoder, DecoderFree> decoder(JxlDecoderCreate(nullptr));
    if (!decoder || (pixels && !runner) ||
        (runner &&
         JxlDecoderSetParallelRunner(decoder.get(), JxlResizableParallelRunner, runner.get()) != JXL_DEC_SUCCESS))
        return kStatusFailed;
    int events = JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_BOX;
    if (pixels)
        events |= JXL_DEC_FULL_IMAGE;
    if (JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS)
        return kStatusFailed;
    JxlDecoderSetDecompressBoxes(decoder.get(), JXL_TRUE);
    // Without pixels the frames matter only as the way to the boxes behind
    // them: the library then reads their headers alone.
    if (!pixels)
        JxlDecoderSkipFrames(decoder.get(), size_t(1) << 40);
    // The input stays open: at the end of a cut file the library then asks
    // for more instead of failing with a trace line of its own on standard
    // error, and the reason is ours.
    JxlDecoderSetInput(decoder.get(), file.data(), file.size());
    JxlBasicInfo info{};
    RowLayout layout;
    JxlPixelFormat format{};
    std::vector<uint8_t> image, box;
    std::string boxType;
    bool haveInfo = false, haveImage = false;
    auto finishBox = [&] {
        if (boxType.empty())
            return;
        box.resize(box.size() - JxlDecoderReleaseBoxBuffer(decoder.get()));
        // An Exif box starts with the offset of the TIFF header.
        if (boxType == "Exif" && box.size() > 4) {
            const size_t offset = size_t(box[0]) << 24 | box[1] << 16 | box[2] << 8 | box[3];
            if (4 + offset < box.size())
                call.meta.exif.assign(box.begin() + std::ptrdiff_t(4 + offset), box.end());
        } else if (boxType == "xml ") {
            call.meta.xmp.assign(box.begin(), box.end());
        }
        boxType.clear();
    };
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder.get());
        // The whole file is in: once what the read wants is there, the end
        // of the input is the end of the file's boxes.
        if (status == JXL_DEC_NEED_MORE_INPUT && haveInfo && (!pixels || haveImage))
            break;
        if (status == JXL_DEC_ERROR || status == JXL_DEC_NEED_MORE_INPUT) {
            call.failure = status == JXL_DEC_NEED_MORE_INPUT ? "the file ends before its image data"
                                                            : "the file's JPEG XL data are damaged or end early";
            return kStatusFailed;
        }
        if (status == JXL_DEC_SUCCESS)
            break;
        if (status == JXL_DEC_BASIC_INFO) {
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS || info.xsize == 0 ||
                info.ysize == 0 || info.xsize > 0x7FFFFFFF || info.ysize > 0x7FFFFFFF)
                return kStatusFailed;
            const bool alpha = info.alpha_bits > 0;
            const bool colour = info.num_color_channels >= 3;
            layout.channels = colour ? (alpha ? 4 : 3) : (alpha ? 2 : 1);
            layout.sample = info.exponent_bits_per_sample > 0 ? (info.bits_per_sample <= 16 ? Sample::F16 : Sample::F32)
                            : info.bits_per_sample <= 8 ? Sample::U8
                                                        : Sample::U16;
            format = JxlPixelFormat{uint32_t(layout.channels), dataType(layout.sample), JXL_NATIVE_ENDIAN, 0};
            if (!call.setFile(int32_t(info.xsize), int32_t(info.ysize), layout))
                return kStatusFailed;
            // The file in memory, the decoded image handed over whole, and
            // the library's own planes of 32-bit samples while it decodes.
            const uint64_t pixelCount = uint64_t(info.xsize) * info.ysize;
            call.setWorkingBytes(file.size() +
                                 pixelCount * (uint64_t(layout.bytesPerPixel()) + 4 * uint64_t(layout.channels)));
            haveInfo = true;
            const uint64_t threads = threadsFor(info.xsize, info.ysize);
            if (runner && threads > 1)
                JxlResizableParallelRunnerSetThreads(runner.get(), size_t(threads));
        } else if (status == JXL_DEC_COLOR_ENCODING) {
            size_t size = 0;
            if (JxlDecoderGetICCProfileSize(decoder.get(), &format, JXL_COLOR_PROFILE_TARGET_DATA, &size) ==
                    JXL_DEC_SUCCESS &&
                size >= 128 && size < (size_t(1) << 26)) {
                call.meta.icc.resize(size);
                if (JxlDecoderGetColorAsICCProfile(decoder.get(), &format, JXL_COLOR_PROFILE_TARGET_DATA,
                                                   call.meta.icc.data(), size) != JXL_DEC_SUCCESS)
                    call.meta.icc.clear();
            }
            // A bare codestream has no boxes: a read without pixels ends here.
            if (!pixels && (signature == JXL_SIG_CODESTREAM ||
                            (!call.wantsXmp() && call.meta.exif.empty() && !call.block.exif)))
                break;
        } else if (status == JXL_DEC_BOX) {
            finishBox();
            JxlBoxType type;
            if (JxlDecoderGetBoxType(decoder.get(), type, JXL_TRUE) == JXL_DEC_SUCCESS) {
                const std::string name(type, 4);
                if (name == "Exif" || name == "xml ") {
                    boxType = name;
                    // Most packets are small; a longer one grows the buffer.
                    box.assign(4096, 0);
                    JxlDecoderSetBoxBuffer(decoder.get(), box.data(), box.size());
                }
            }
        } else if (status == JXL_DEC_BOX_NEED_MORE_OUTPUT) {
            const size_t used = box.size() - JxlDecoderReleaseBoxBuffer(decoder.get());
            if (box.size() >= (size_t(1) << 26))
                return kStatusFailed;
            box.resize(box.size() * 2);
            JxlDecoderSetBoxBuffer(decoder.get(), box.data() + used, box.size() - used);
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            size_t size = 0;
            if (!haveInfo || JxlDecoderImageOutBufferSize(decoder.get(), &format, &size) != JXL_DEC_SUCCESS ||
                size != size_t(info.xsize) * info.ysize * size_t(layout.bytesPerPixel()))
                return kStatusFailed;
            image.resize(size);
            if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, image.data(), size) != JXL_DEC_SUCCESS)
                return kStatusFailed;
        } else if (status == JXL_DEC_FULL_IMAGE) {
            haveImage = true;
        }
    }
    finishBox();
    if (!haveInfo)
        return kStatusFailed;
    if (!pixels)
        return kStatusOk;
    if (!haveImage)
        return kStatusFailed;
    const size_t rowBytes = size_t(info.xsize) * size_t(layout.bytesPerPixel());
    for (uint32_t y = 0; y < info.ysize; ++y) {
        call.deliver(int32_t(y), image.data() + rowBytes * y, layout);
        call.progress(int32_t(y + 1), int32_t(info.ysize));
    }
    return kStatusOk;
}

bool writeJxl(PluginParamBlock& block)
{
    const int32_t width = block.width, height = block.height;
    if (width <= 0 || height <= 0)
        return false;
    const int32_t outputType = chooseOutputType(block, kRgba8 | kRgba16 | kRgbaHalf | kRgbaFloat);
    const Sample sample = outputType == kRgba8 ? Sample::U8
                          : outputType == kRgba16 ? Sample::U16
                          : outputType == kRgbaHalf ? Sample::F16
                                                    : Sample::F32;
    const RowLayout layout{4, sample};
    const int quality = currentOptions().jpegQuality;
    const bool lossless = sample != Sample::U8 || quality >= 100;

    const size_t rowBytes = size_t(width) * size_t(layout.bytesPerPixel());
    std::vector<uint8_t> image(rowBytes * size_t(height));
    RowSource source = RowSource::fromBlock(block, outputType);
    for (int32_t y = 0; y < height; ++y)
        source.fileRow(y, image.data() + rowBytes * size_t(y), layout);

    RunnerPtr runner = makeRunner(uint64_t(width), uint64_t(height));
    std::unique_ptr<JxlEncoder, EncoderFree> encoder(JxlEncoderCreate(nullptr));
    if (!encoder ||
        (runner && JxlEncoderSetParallelRunner(encoder.get(), JxlThreadParallelRunner, runner.get()) != JXL_ENC_SUCCESS))
        return false;
    const std::vector<uint8_t> exif = exifToEmbed(block);
    const std::string_view xmp = xmpToEmbed(block);
    const std::vector<uint8_t> icc = iccToEmbed(block);
    const std::string_view software = softwareToEmbed(block);
    const bool boxes = !exif.empty() || !xmp.empty() || !software.empty();
    if (boxes && (JxlEncoderUseContainer(encoder.get(), JXL_TRUE) != JXL_ENC_SUCCESS ||
                  JxlEncoderUseBoxes(encoder.get()) != JXL_ENC_SUCCESS))
        return false;
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(width);
    info.ysize = uint32_t(height);
    info.bits_per_sample = uint32_t(layout.bytesPerSample() * 8);
    info.exponent_bits_per_sample = sample == Sample::F16 ? 5 : sample == Sample::F32 ? 8 : 0;
    info.num_color_channels = 3;
    info.num_extra_channels = 1;
    info.alpha_bits = info.bits_per_sample;
    info.alpha_exponent_bits = info.exponent_bits_per_sample;
    info.uses_original_profile = lossless ? JXL_TRUE : JXL_FALSE;
    if (JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS)
        return false;
    bool colourSet = false;
    if (!icc.empty())
        colourSet = JxlEncoderSetICCProfile(encoder.get(), icc.data(), icc.size()) == JXL_ENC_SUCCESS;
    if (!colourSet) {
        JxlColorEncoding colour;
        if (sample == Sample::F16 || sample == Sample::F32)
            JxlColorEncodingSetToLinearSRGB(&colour, JXL_FALSE);
        else
            JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
        if (JxlEncoderSetColorEncoding(encoder.get(), &colour) != JXL_ENC_SUCCESS)
            return false;
    }
    if (!exif.empty()) {
        std::vector<uint8_t> content(4, 0); // the TIFF header follows at once
        content.insert(content.end(), exif.begin(), exif.end());
        JxlEncoderAddBox(encoder.get(), "Exif", content.data(), content.size(), JXL_FALSE);
    }
    if (!xmp.empty())
        JxlEncoderAddBox(encoder.get(), "xml ", reinterpret_cast<const uint8_t*>(xmp.data()), xmp.size(), JXL_FALSE);
    if (!software.empty()) {
        // The writing software, in the container's box for private data.
        std::vector<uint8_t> content(kJxlWriterUuid, kJxlWriterUuid + 16);
        content.insert(content.end(), software.begin(), software.end());
        JxlEncoderAddBox(encoder.get(), "uuid", content.data(), content.size(), JXL_FALSE);
    }
    if (boxes)
        JxlEncoderCloseBoxes(encoder.get());
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    if (!settings)
        return false;
    JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, 3);
    if (lossless) {
        JxlEncoderSetFrameLossless(settings, JXL_TRUE);
    } else {
        // The usual mapping of a JPEG-style quality onto a distance.
        const float distance = quality >= 30 ? 0.1f + float(100 - quality) * 0.09f
                                             : 6.4f + float(30 - quality) * 0.25f;
        JxlEncoderSetFrameDistance(settings, distance);
    }
    const JxlPixelFormat format{4, dataType(sample), JXL_NATIVE_ENDIAN, 0};
    if (JxlEncoderAddImageFrame(settings, &format, image.data(), image.size()) != JXL_ENC_SUCCESS)
        return false;
    JxlEncoderCloseInput(encoder.get());
    // A coded image rarely outgrows its pixels and metadata; a larger one
    // grows the buffer.
    std::vector<uint8_t> encoded(
        std::min<size_t>(image.size() + icc.size() + exif.size() + xmp.size() + 4096, size_t(1) << 20));
    uint8_t* next = encoded.data();
    size_t available = encoded.size();
    for (;;) {
        const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder.get(), &next, &available);
        if (status == JXL_ENC_SUCCESS)
            break;
        if (status != JXL_ENC_NEED_MORE_OUTPUT)
            return false;
        const size_t used = size_t(next - encoded.data());
        encoded.resize(encoded.size() * 2);
        next = encoded.data() + used;
        available = encoded.size() - used;
    }
    encoded.resize(size_t(next - encoded.data()));
    FILE* file = std::fopen(utf8Path(block.path).c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
    ok = std::fclose(file) == 0 && ok;
    if (block.progress)
        block.progress(height, height);
    return ok;
}

} // namespace vdr::pio
