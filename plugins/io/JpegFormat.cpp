// JPEG through libjpeg-turbo. Library errors leave through a jump back into
// the function that started the work, never through exit().

#include "CmykProfile.h"
#include "ExifGlue.h"
#include "Formats.h"

#include <cerrno>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace vdr::pio {

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated = false;
    // The library's text of the error or of the early end.
    char message[JMSG_LENGTH_MAX] = {};
};

void onJpegError(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

// The warnings by which the library says that scan data are missing or
// damaged. It decodes on with grey or garbled rows; for the caller that is
// a failed read. A few bytes skipped before the end-of-image marker are the
// padding some cameras write after complete data, and pass; more mean that
// the decoder lost its way in damaged data and finished early.
constexpr int kMostPaddingBytes = 16;

bool meansDamagedData(const jpeg_error_mgr& err)
{
    switch (err.msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
        return true;
    case JWRN_EXTRANEOUS_DATA:
        return err.msg_parm.i[1] != 0xD9 || err.msg_parm.i[0] > kMostPaddingBytes;
    default:
        return false;
    }
}

// A file that ends early or whose scan data are damaged decodes with only
// a warning: for the caller that is a failed read.
void onJpegMessage(j_common_ptr info, int level)
{
    if (level < 0 && meansDamagedData(*info->err)) {
        auto* error = reinterpret_cast<JpegError*>(info->err);
        if (!error->truncated)
            info->err->format_message(info, error->message);
        error->truncated = true;
    }
}

void installErrors(JpegError& error, jpeg_common_struct& info)
{
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    error.manager.emit_message = onJpegMessage;
}

constexpr char kXmpSignature[] = "http://ns.adobe.com/xap/1.0/"; // followed by a NUL
constexpr size_t kXmpSignatureSize = sizeof kXmpSignature;         // with the NUL

void collectMarkers(jpeg_decompress_struct& info, ReadCall& call)
{
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1)
            continue;
        if (m->data_length > 6 && std::memcmp(m->data, "Exif\0", 5) == 0 && call.meta.exif.empty())
            call.meta.exif.assign(m->data + 6, m->data + m->data_length);
        else if (m->data_length > kXmpSignatureSize && std::memcmp(m->data, kXmpSignature, kXmpSignatureSize) == 0)
            call.meta.xmp.assign(reinterpret_cast<const char*>(m->data) + kXmpSignatureSize,
                                 m->data_length - kXmpSignatureSize);
    }
    JOCTET* icc = nullptr;
    unsigned int iccSize = 0;
    if (jpeg_read_icc_profile(&info, &icc, &iccSize) && icc) {
        call.meta.icc.assign(icc, icc + iccSize);
        std::free(icc);
    }
    if (info.saw_JFIF_marker && info.X_density > 0 && info.density_unit != 0) {
        const double scale = info.density_unit == 2 ? 2.54 : 1.0;
        call.meta.xDpi = info.X_density * scale;
        call.meta.yDpi = (info.Y_density > 0 ? info.Y_density : info.X_density) * scale;
    }
}

// What the file's bytes say of its structure, told as they pass on their way
// to the decoder. The decoder walks any run of bytes between markers one
// byte at a time and decodes every scan whatever it holds, so a damaged file
// with gigabytes of zeros in a scan or between two markers (sparse on disk
// in a few kilobytes) would keep it busy for minutes; the walk looks at each
// byte once, before the decoder is handed it, and ends at the end-of-image
// marker: what follows it codes no pixel and is never read. The header
// read and the pixel read each go through the file once, the walk with them.
class StructureWalk {
public:
    // The next bytes of the file. False once they show the file damaged.
    bool feed(const uint8_t* bytes, size_t count);
    // The file ends here. False when that shows it damaged.
    bool end();
    bool damaged() const { return !damage_.empty(); }
    // Why the file is damaged, empty when it is not (or not yet seen to be).
    const std::string& damage() const { return damage_; }
    // True once the first scan has shown that it holds the least its
    // header's blocks need, or once the walk can tell nothing more: a header
    // read may stop there.
    bool headerBacked() const;

private:
    enum class State { Start, StartSecond, Between, Fill, LengthHigh, LengthLow, Segment, Scan, ScanFill, Done };

    bool fail(std::string why);
    bool marker(int code);
    bool segmentEnd();
    bool scanEnd();
    // The walk ends (end-of-image marker, end of file, or a structure the
    // decoder refuses by itself): the scans together must back the claim.
    bool conclude();
    std::string claimText() const;

    State state_ = State::Start;
    std::string damage_;
    int stray_ = 0;            // bytes since the last segment that are no marker
    int code_ = 0;             // the segment's marker
    int lengthHigh_ = 0;
    uint64_t remaining_ = 0;   // bytes of the segment still to come
    uint8_t kept_[2 + 3 * 255] = {}; // the start of a frame or scan header
    size_t keptCount_ = 0;
    size_t keepLimit_ = 0;

    // From the first frame header. mostScanBytes_ 0: no frame header yet.
    uint64_t mostScanBytes_ = 0;
    bool arithmetic_ = false;
    bool floorsKnown_ = false;
    uint64_t mostBlocks_ = 0, fewestBlocks_ = 0; // of the components: the largest and the smallest
    uint32_t width_ = 0, height_ = 0;

    int scans_ = 0;
    bool inFirstScan_ = false, firstScanDone_ = false;
    bool dcScan_ = false;    // the scan codes the DC coefficients: one code at least for each of its blocks
    uint64_t scanBytes_ = 0; // entropy-coded bytes of this scan (stuffed 0xFF counted, restarts not)
    uint64_t allScanBytes_ = 0;
};

// No encoder writes more scans: a progressive file has about ten, and each
// scan costs the decoder a pass over the image's coefficients.
constexpr int kMostScans = 1000;
// The most bytes one 8 x 8 block can take in a scan. Huffman coding: a DC
// code of 16 bits and 15 bits of value, 63 AC codes of 16 bits and 14 bits
// of value, every byte stuffed: 482 bytes. The arithmetic coder spends at
// most about 16 bits on a decision and a block needs some 2,200 decisions
// at the most.
constexpr uint64_t kMostHuffmanBlockBytes = 512;
constexpr uint64_t kMostArithmeticBlockBytes = 8192;

// The blocks of every component of a frame header's image.
uint64_t frameBlocks(const uint8_t* frame, size_t length)
{
    if (length < 6)
        return 0;
    const uint64_t height = uint64_t(frame[1]) << 8 | frame[2];
    const uint64_t width = uint64_t(frame[3]) << 8 | frame[4];
    const size_t count = frame[5];
    if (length < 6 + 3 * count || count == 0)
        return 0;
    uint64_t hMax = 1, vMax = 1;
    for (size_t c = 0; c < count; ++c) {
        hMax = std::max<uint64_t>(hMax, frame[6 + 3 * c + 1] >> 4);
        vMax = std::max<uint64_t>(vMax, frame[6 + 3 * c + 1] & 15);
    }
    uint64_t blocks = 0;
    for (size_t c = 0; c < count; ++c) {
        const uint64_t h = std::max(frame[6 + 3 * c + 1] >> 4, 1), v = std::max(frame[6 + 3 * c + 1] & 15, 1);
        // Whole MCUs: the encoder codes the padding blocks of a row too.
        const uint64_t w = (width * h + hMax * 8 - 1) / (hMax * 8) + h;
        const uint64_t r = (height * v + vMax * 8 - 1) / (vMax * 8) + v;
        blocks += w * r;
    }
    return blocks;
}

bool StructureWalk::fail(std::string why)
{
    damage_ = std::move(why);
    state_ = State::Done;
    return false;
}

std::string StructureWalk::claimText() const
{
    return "the header claims " + std::to_string(width_) + " x " + std::to_string(height_) +
           " pixels, more than the file's scan data can hold";
}

// Every 8 x 8 block of a component costs at least one bit of Huffman-coded
// data in a scan of its DC coefficients (its DC code is one to sixteen bits
// long), sequential or progressive. A header that claims more blocks than
// its scans' bytes can code is not a picture of that size: decoding it
// would fill memory with grey rows for minutes. The bytes are those of the
// scans alone: a tail of zeros after the end of the image, or large
// metadata, code no block. Arithmetic coding has no such floor: its coder
// stacks the zero bytes of a flat image's data and drops them at the end,
// so that an encoder writes a blank image of a gigapixel in a few bytes.
bool StructureWalk::conclude()
{
    if (state_ == State::Done)
        return !damaged();
    if (state_ == State::Scan || state_ == State::ScanFill)
        allScanBytes_ += scanBytes_;
    state_ = State::Done;
    if (floorsKnown_ && !arithmetic_ && allScanBytes_ < (mostBlocks_ + 7) / 8)
        return fail(claimText());
    return true;
}

bool StructureWalk::scanEnd()
{
    allScanBytes_ += scanBytes_;
    const bool first = inFirstScan_;
    inFirstScan_ = false;
    firstScanDone_ = firstScanDone_ || first;
    // A scan of DC coefficients codes every block of its components: one
    // that ends before the fewest blocks of any component could be coded
    // does not hold the picture its header claims. Told here, at the scan's
    // end, the decoder never turns the missing rest into grey rows.
    if (floorsKnown_ && !arithmetic_ && dcScan_ && scanBytes_ < (fewestBlocks_ + 7) / 8)
        return fail(claimText());
    return true;
}

bool StructureWalk::headerBacked() const
{
    if (state_ == State::Done || firstScanDone_)
        return true;
    if (!inFirstScan_)
        return false;
    return !floorsKnown_ || arithmetic_ || !dcScan_ || scanBytes_ >= (fewestBlocks_ + 7) / 8;
}

bool StructureWalk::marker(int code)
{
    if (code == 0xD9)
        return conclude();
    if (code == 0x01 || code == 0x00 || (code >= 0xD0 && code <= 0xD8)) {
        state_ = State::Between; // no length
        stray_ = 0;
        return true;
    }
    code_ = code;
    state_ = State::LengthHigh;
    return true;
}

bool StructureWalk::segmentEnd()
{
    state_ = State::Between;
    stray_ = 0;
    const bool frame = code_ >= 0xC0 && code_ <= 0xCF && code_ != 0xC4 && code_ != 0xC8 && code_ != 0xCC;
    if (frame && mostScanBytes_ == 0) {
        arithmetic_ = code_ >= 0xC9;
        const uint64_t blockBytes = arithmetic_ ? kMostArithmeticBlockBytes : kMostHuffmanBlockBytes;
        mostScanBytes_ = frameBlocks(kept_, keptCount_) * blockBytes + 65536;
        const size_t count = keptCount_ >= 6 ? kept_[5] : 0;
        if (count > 0 && keptCount_ >= 6 + 3 * count) {
            height_ = uint32_t(kept_[1]) << 8 | kept_[2];
            width_ = uint32_t(kept_[3]) << 8 | kept_[4];
            uint64_t hMax = 1, vMax = 1;
            for (size_t c = 0; c < count; ++c) {
                hMax = std::max<uint64_t>(hMax, kept_[6 + 3 * c + 1] >> 4);
                vMax = std::max<uint64_t>(vMax, kept_[6 + 3 * c + 1] & 15);
            }
            for (size_t c = 0; c < count; ++c) {
                const uint64_t h = std::max(kept_[6 + 3 * c + 1] >> 4, 1), v = std::max(kept_[6 + 3 * c + 1] & 15, 1);
                const uint64_t w = (uint64_t(width_) * h + hMax - 1) / hMax;
                const uint64_t r = (uint64_t(height_) * v + vMax - 1) / vMax;
                const uint64_t blocks = ((w + 7) / 8) * ((r + 7) / 8);
                mostBlocks_ = std::max(mostBlocks_, blocks);
                fewestBlocks_ = c == 0 ? blocks : std::min(fewestBlocks_, blocks);
            }
            floorsKnown_ = true;
        }
        return true;
    }
    if (code_ != 0xDA)
        return true;
    if (mostScanBytes_ == 0) {
        // Without a frame the decoder refuses the scan itself.
        state_ = State::Done;
        return true;
    }
    if (++scans_ > kMostScans)
        return fail("the file has more than " + std::to_string(kMostScans) + " scans");
    // The scan header: its component count, their selectors, then the
    // first coefficient of the scan's band (0: the DC coefficients).
    const size_t components = keptCount_ > 0 ? kept_[0] : 0;
    dcScan_ = keptCount_ > 1 + 2 * components && kept_[1 + 2 * components] == 0;
    inFirstScan_ = scans_ == 1;
    scanBytes_ = 0;
    state_ = State::Scan;
    return true;
}

bool StructureWalk::feed(const uint8_t* bytes, size_t count)
{
    const uint8_t* p = bytes;
    const uint8_t* const endOfBytes = bytes + count;
    while (p < endOfBytes) {
        switch (state_) {
        case State::Done:
            return !damaged();
        case State::Start:
            state_ = *p++ == 0xFF ? State::StartSecond : State::Done;
            break; // the decoder says what it is not at once
        case State::StartSecond:
            state_ = *p++ == 0xD8 ? State::Between : State::Done;
            stray_ = 0;
            break;
        case State::Between:
            // Between segments: find the next marker, skipping fill bytes.
            if (*p++ == 0xFF) {
                state_ = State::Fill;
            } else if (++stray_ > kMostPaddingBytes) {
                return fail("the file's data are damaged: more than " + std::to_string(kMostPaddingBytes) +
                            " bytes stand between two of its markers");
            }
            break;
        case State::Fill:
            if (const int c = *p++; c != 0xFF && !marker(c))
                return false;
            break;
        case State::LengthHigh:
            lengthHigh_ = *p++;
            state_ = State::LengthLow;
            break;
        case State::LengthLow: {
            const int length = lengthHigh_ << 8 | *p++;
            if (length < 2) {
                if (!conclude())
                    return false;
                break;
            }
            remaining_ = uint64_t(length) - 2;
            keptCount_ = 0;
            const bool frame = code_ >= 0xC0 && code_ <= 0xCF && code_ != 0xC4 && code_ != 0xC8 && code_ != 0xCC;
            keepLimit_ = (frame && mostScanBytes_ == 0) || code_ == 0xDA ? sizeof kept_ : 0;
            state_ = State::Segment;
            if (remaining_ == 0 && !segmentEnd())
                return false;
            break;
        }
        case State::Segment: {
            const size_t take = size_t(std::min<uint64_t>(remaining_, uint64_t(endOfBytes - p)));
            const size_t keep = std::min(take, keepLimit_ - std::min(keepLimit_, keptCount_));
            std::memcpy(kept_ + keptCount_, p, keep);
            keptCount_ += keep;
            p += take;
            remaining_ -= take;
            if (remaining_ == 0 && !segmentEnd())
                return false;
            break;
        }
        case State::Scan: {
            // The scan's data run to the first marker that is no restart.
            const auto* mark = static_cast<const uint8_t*>(std::memchr(p, 0xFF, size_t(endOfBytes - p)));
            const uint8_t* stop = mark ? mark : endOfBytes;
            scanBytes_ += uint64_t(stop - p);
            p = mark ? mark + 1 : endOfBytes;
            if (mark)
                state_ = State::ScanFill;
            if (scanBytes_ > mostScanBytes_)
                return fail("the file's data are damaged: a scan holds more bytes than its image can use");
            break;
        }
        case State::ScanFill: {
            const int c = *p++;
            if (c == 0xFF)
                break;
            if (c == 0x00) {
                state_ = State::Scan;
                if (++scanBytes_ > mostScanBytes_)
                    return fail("the file's data are damaged: a scan holds more bytes than its image can use");
            } else if (c >= 0xD0 && c <= 0xD7) {
                state_ = State::Scan;
            } else if (!scanEnd() || !marker(c)) {
                return false;
            }
            break;
        }
        }
    }
    return !damaged();
}

bool StructureWalk::end()
{
    return conclude();
}

// The decoder's source: the file, read once through a buffer of its own,
// each piece walked before the decoder sees it. While the header is read
// a damaged piece is still handed on (the decoder's work on one piece is
// bounded) and the next ones end the data, so that the size the header
// claims is checked against the readers' limit first; once the pixels are
// decoded, damage ends the read at once with its reason.
struct WalkedSource {
    jpeg_source_mgr manager; // first: the decoder's pointer to it is one to this
    FILE* file = nullptr;
    JpegError* error = nullptr;
    StructureWalk walk;
    bool decoding = false;
    size_t pieceBytes = 0;
    std::vector<JOCTET> buffer;
};

[[noreturn]] void endWithDamage(WalkedSource& source)
{
    std::snprintf(source.error->message, sizeof source.error->message, "%s", source.walk.damage().c_str());
    std::longjmp(source.error->jump, 1);
}

void initWalkedSource(j_decompress_ptr) {}

boolean fillWalkedSource(j_decompress_ptr info)
{
    auto& source = *reinterpret_cast<WalkedSource*>(info->src);
    size_t got = 0;
    if (!source.walk.damaged()) {
        got = std::fread(source.buffer.data(), 1, source.pieceBytes, source.file);
        if (got > 0)
            source.walk.feed(source.buffer.data(), got);
        else
            source.walk.end();
    }
    if (source.walk.damaged() && source.decoding)
        endWithDamage(source);
    if (got == 0) {
        // As the library's own file source does: the end of the file
        // counts as an end-of-image marker, with a warning.
        WARNMS(info, JWRN_JPEG_EOF);
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        got = 2;
    }
    source.manager.next_input_byte = source.buffer.data();
    source.manager.bytes_in_buffer = got;
    return TRUE;
}

void skipWalkedSource(j_decompress_ptr info, long count)
{
    // Skipped bytes are read all the same: the walk sees every byte, and
    // the segments the decoder skips are short.
    if (count <= 0)
        return;
    jpeg_source_mgr& manager = *info->src;
    while (count > long(manager.bytes_in_buffer)) {
        count -= long(manager.bytes_in_buffer);
        fillWalkedSource(info);
    }
    manager.next_input_byte += count;
    manager.bytes_in_buffer -= size_t(count);
}

void termWalkedSource(j_decompress_ptr) {}

void attachWalkedSource(jpeg_decompress_struct& info, WalkedSource& source)
{
    source.manager.init_source = initWalkedSource;
    source.manager.fill_input_buffer = fillWalkedSource;
    source.manager.skip_input_data = skipWalkedSource;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = termWalkedSource;
    source.manager.next_input_byte = nullptr;
    source.manager.bytes_in_buffer = 0;
    info.src = &source.manager;
}

// A header read reads on only as far as the first scan proves that the
// file holds the blocks its header claims.
bool backHeader(WalkedSource& source)
{
    while (!source.walk.damaged() && !source.walk.headerBacked()) {
        const size_t got = std::fread(source.buffer.data(), 1, source.pieceBytes, source.file);
        if (got == 0)
            source.walk.end();
        else
            source.walk.feed(source.buffer.data(), got);
    }
    return !source.walk.damaged();
}

// Everything of a decode that owns memory, kept by the caller: a library
// error jumps out of decode() past any destructor there.
struct JpegReadState {
    std::vector<uint8_t> row;
    std::vector<uint8_t> converted;
    std::unique_ptr<CmykToRgb> cmyk;
    WalkedSource source;
};

// The decoder's own memory for the pixels: a file of several scans
// (progressive, or sequential with a scan per component) keeps every
// block's 64 coefficients of two bytes until its last scan; one scan is
// decoded a row of blocks at a time.
uint64_t decoderWorkingBytes(const jpeg_decompress_struct& info)
{
    const uint64_t rows = uint64_t(info.image_width) * 64 * uint64_t(std::max(info.num_components, 1));
    if (!info.progressive_mode && info.comps_in_scan >= info.num_components)
        return rows;
    uint64_t coefficients = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const uint64_t h = uint64_t(std::max(component.h_samp_factor, 1));
        const uint64_t v = uint64_t(std::max(component.v_samp_factor, 1));
        coefficients += (uint64_t(component.width_in_blocks) + h - 1) / h * h *
                        ((uint64_t(component.height_in_blocks) + v - 1) / v * v) * DCTSIZE2 * sizeof(JCOEF);
    }
    return coefficients + rows;
}

int32_t decode(ReadCall& call, FILE* file, JpegReadState& state)
{
    jpeg_decompress_struct info;
    JpegError error;
    WalkedSource& source = state.source;
    source.file = file;
    source.error = &error;
    // A header read needs the markers and the first scan's start; a pixel
    // read takes the whole file in large pieces.
    source.pieceBytes = call.wantsPixels() ? 262144 : 16384;
    source.buffer.resize(source.pieceBytes);
    installErrors(error, *reinterpret_cast<jpeg_common_struct*>(&info));
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        call.failure = source.walk.damaged() ? source.walk.damage() : std::string(error.message);
        return kStatusFailed;
    }
    jpeg_create_decompress(&info);
    attachWalkedSource(info, source);
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const RowLayout layout{grey ? 1 : 3, Sample::U8};
    if (!call.setFile(int32_t(info.image_width), int32_t(info.image_height), layout)) {
        jpeg_destroy_decompress(&info);
        return kStatusFailed;
    }
    if (!call.wantsPixels() ? !backHeader(source) : source.walk.damaged()) {
        call.failure = source.walk.damage();
        jpeg_destroy_decompress(&info);
        return kStatusFailed;
    }
    call.setWorkingBytes(decoderWorkingBytes(info));
    collectMarkers(info, call);
    if (!call.wantsPixels()) {
        jpeg_destroy_decompress(&info);
        return kStatusOk;
    }
    source.decoding = true;
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_RGB;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    state.row.resize(size_t(info.output_width) * size_t(info.output_components));
    state.converted.resize(size_t(info.output_width) * 3);
    // Files of this kind store inverted CMYK. With its CMYK profile the
    // pixels go to sRGB through it, and the profile stays behind.
    if (cmyk)
        state.cmyk = cmykThroughProfile(call.meta.icc, true);
    // Damaged data make the read a failure whatever follows: the rows after
    // the damage are not decoded.
    while (info.output_scanline < info.output_height && !error.truncated) {
        JSAMPROW rows[1] = {state.row.data()};
        const int32_t y = int32_t(info.output_scanline);
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            break;
        const uint8_t* pixels = state.row.data();
        if (state.cmyk) {
            state.cmyk->convert(state.row.data(), state.converted.data(), info.output_width);
            pixels = state.converted.data();
        } else if (cmyk) {
            for (size_t x = 0; x < info.output_width; ++x) {
                const uint8_t* p = &state.row[4 * x];
                for (int c = 0; c < 3; ++c)
                    state.converted[3 * x + c] = uint8_t((p[c] * p[3] + 127) / 255);
            }
            pixels = state.converted.data();
        }
        call.deliver(y, pixels, layout);
        call.progress(y + 1, int32_t(info.output_height));
    }
    if (error.truncated) {
        jpeg_destroy_decompress(&info);
        call.failure = error.message;
        return kStatusFailed;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (error.truncated)
        call.failure = error.message;
    return error.truncated ? kStatusFailed : kStatusOk;
}

struct Markers {
    std::vector<uint8_t> exif; // with its "Exif" header
    std::vector<uint8_t> icc;
    std::vector<uint8_t> xmp; // with its signature
    std::string software;     // the comment naming the writer
};

Markers markersToWrite(const PluginParamBlock& block)
{
    Markers m;
    const std::vector<uint8_t> tiff = exifToEmbed(block);
    if (!tiff.empty() && tiff.size() + 6 <= 65533) {
        m.exif.assign(reinterpret_cast<const uint8_t*>("Exif\0\0"), reinterpret_cast<const uint8_t*>("Exif\0\0") + 6);
        m.exif.insert(m.exif.end(), tiff.begin(), tiff.end());
    }
    m.icc = iccToEmbed(block);
    const std::string_view xmp = xmpToEmbed(block);
    if (!xmp.empty() && xmp.size() + kXmpSignatureSize <= 65533) {
        m.xmp.assign(kXmpSignature, kXmpSignature + kXmpSignatureSize);
        m.xmp.insert(m.xmp.end(), xmp.begin(), xmp.end());
    }
    m.software = std::string(softwareToEmbed(block).substr(0, 65533));
    return m;
}

// Rows come from `rowOf`; markers, density and quality from the block; the
// destination is set on the fresh compressor by `setDestination`.
template <class SetDestination, class RowOf>
bool compress(const PluginParamBlock& block, const Markers& markers, int32_t width, int32_t height,
              SetDestination&& setDestination, RowOf&& rowOf)
{
    jpeg_compress_struct info;
    JpegError error;
    installErrors(error, *reinterpret_cast<jpeg_common_struct*>(&info));
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    setDestination(info);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, currentOptions().jpegQuality, TRUE);
    info.dct_method = JDCT_ISLOW;
    const double xDpi = dpiOf(block.horizontalResolution), yDpi = dpiOf(block.verticalResolution);
    if (xDpi > 0 && xDpi < 65535) {
        info.density_unit = 1;
        info.X_density = uint16_t(xDpi + 0.5);
        info.Y_density = uint16_t((yDpi > 0 && yDpi < 65535 ? yDpi : xDpi) + 0.5);
    }
    jpeg_start_compress(&info, TRUE);
    if (!markers.exif.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, markers.exif.data(), unsigned(markers.exif.size()));
    if (!markers.icc.empty())
        jpeg_write_icc_profile(&info, markers.icc.data(), unsigned(markers.icc.size()));
    if (!markers.xmp.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, markers.xmp.data(), unsigned(markers.xmp.size()));
    if (!markers.software.empty())
        jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(markers.software.data()),
                          unsigned(markers.software.size()));
    for (int32_t y = 0; y < height; ++y) {
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(rowOf(y))};
        jpeg_write_scanlines(&info, rows, 1);
        if (block.progress && (y % 64 == 0 || y + 1 == height))
            block.progress(y + 1, height);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

struct MemoryResult {
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
};

} // namespace

int32_t readJpeg(ReadCall& call)
{
    FILE* file = std::fopen(call.path.c_str(), "rb");
    if (!file) {
        call.failure = std::generic_category().message(errno);
        return kStatusFailed;
    }
    JpegReadState state;
    const int32_t status = decode(call, file, state);
    std::fclose(file);
    return status;
}

bool writeJpeg(PluginParamBlock& block)
{
    if (block.width <= 0 || block.height <= 0 || block.width > 65500 || block.height > 65500)
        return false;
    const Markers markers = markersToWrite(block);
    RowSource source = RowSource::fromBlock(block, kRgba8);
    FILE* file = std::fopen(utf8Path(block.path).c_str(), "wb");
    if (!file)
        return false;
    bool ok = compress(
        block, markers, block.width, block.height, [&](jpeg_compress_struct& info) { jpeg_stdio_dest(&info, file); },
        [&](int32_t y) { return source.row(y); });
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

bool encodeJpegMemory(PluginParamBlock& block)
{
    if (!block.auxData || block.auxWidth <= 0 || block.auxHeight <= 0 || block.auxWidth > 65500 ||
        block.auxHeight > 65500)
        return false;
    MemoryResult result;
    const uint8_t* pixels = static_cast<const uint8_t*>(block.auxData);
    const size_t rowBytes = size_t(block.auxWidth) * 4;
    const PluginParamBlock plain; // no density, no progress
    const bool ok = compress(
        plain, Markers{}, block.auxWidth, block.auxHeight,
        [&](jpeg_compress_struct& info) { jpeg_mem_dest(&info, &result.bytes, &result.size); },
        [&](int32_t y) { return pixels + size_t(y) * rowBytes; });
    if (!ok || !result.bytes || result.size == 0 || result.size > 0x7FFFFFFF) {
        std::free(result.bytes);
        return false;
    }
    block.auxData = result.bytes;
    block.auxWidth = int32_t(result.size);
    return true;
}

void freeJpegMemory(PluginParamBlock& block)
{
    std::free(block.auxData);
    block.auxData = nullptr;
}

} // namespace vdr::pio
