#pragma once

// The BMP writers of the program's own cache and temporary images: the
// streaming BmpWriter through which resizes and crops pass their rows, and
// saveBmp for a whole image. Three channels (B, G, R) or four (the whole
// pixel), each channel as wide as in memory: 24/32 bits for 8-bit RGBA,
// 48/64 for 16-bit and half RGBA, 96/128 for float RGBA; rows padded to the
// image's bytes per pixel, the bottom row first. The first reserved word
// marks half and float files.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <QtGlobal>

namespace vdr {

class tbaseImageData;

class BmpWriter {
public:
    BmpWriter() = default;
    ~BmpWriter() { close(); }
    BmpWriter(const BmpWriter&) = delete;
    BmpWriter& operator=(const BmpWriter&) = delete;

    // Creates the file and writes both headers: "BM", file size, the
    // floating flag in the first reserved word, data offset 54; an info
    // header of 40 bytes with the width, a positive height, one plane, the
    // bits of the channel count, no compression. A stale file of that name is
    // removed first and the file is created exclusively (0600, no symbolic
    // link followed). False, with nothing left open (and no file left
    // behind for a refused depth), for a width or height of 0 or less, a
    // pixel size other than 4, 8 or 16, an image larger than the header's
    // 32-bit size field, or a file that cannot be created or written.
    bool open(int32_t width, int32_t height, const std::wstring& path, int32_t fourChannels, int32_t bytesPerPixel,
              bool floating);

    // Packs `count` pixels of bytesPerPixel bytes each into one padded row
    // and writes it. False, after a box on the GUI thread (the job log
    // elsewhere), when the write fails.
    bool writeRows(const void* pixels, int32_t count);

    // Frees the row buffer and closes the file.
    void close();

    bool isOpen() const { return fd >= 0; }

    int fd = -1;
    uint32_t rowLength = 0; // padded bytes of one file row
    int32_t pixelBytes = 0; // bytes per pixel in memory
    bool fourChannelRows = true;
    std::unique_ptr<uint8_t[]> rowBuffer;
    std::array<uint8_t, 14> fileHeader{};
    std::array<uint8_t, 40> infoHeader{};
};

// Writes the whole image (the bottom row first) with three or four
// channels. False, with the file removed, when the image has no storage or a
// pixel size outside 4, 8 and 16; false after a box (GUI thread; job log
// elsewhere) when the file cannot be created or written.
bool saveBmp(const tbaseImageData& image, const std::wstring& path, bool fourChannels);

// The texts reported when a write fails.
inline constexpr const char* kBmpWriteErrorText =
    QT_TRANSLATE_NOOP("QObject", "Fehler beim Speichern! Bild wurde nicht gespeichert!");
inline constexpr const char* kBmpSaveErrorText =
    QT_TRANSLATE_NOOP("QObject", "Fehler beim Speichern! Datenträger möglicherweise voll oder schreibgeschützt.");
inline constexpr const char* kBmpWriteErrorTitle = QT_TRANSLATE_NOOP("QObject", "Fehler!");

} // namespace vdr
