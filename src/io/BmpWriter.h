#pragma once

// The uncompressed BMP writer through which in-place resizes and crops pass
// their rows: 32, 64 or 128 bits per pixel, rows stored exactly as they lie in
// memory, the first row written first (the file's bottom row in BMP terms).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vdr {

class BmpWriter {
public:
    BmpWriter() = default;
    ~BmpWriter() { close(); }
    BmpWriter(const BmpWriter&) = delete;
    BmpWriter& operator=(const BmpWriter&) = delete;

    // Creates the file and writes both headers: "BM", file size = image size
    // + 54, the floating flag in the first reserved field, data offset 54; an
    // info header of 40 bytes with the width, a positive height, one plane,
    // 32 x bytesPerPixel / 4 bits, no compression and the image size. A stale
    // file of that name is removed first and the file is created exclusively
    // (0600, no symbolic link followed). False, with nothing left open, for a
    // width or height of 0 or less, a pixel size other than 4, 8 or 16, an
    // image larger than the header's 32-bit size field, or a file that cannot
    // be created or whose headers cannot be written.
    bool open(int32_t width, int32_t height, const std::wstring& path, int32_t planes,
              int32_t bytesPerPixel, bool floating);

    // Appends `count` pixels (bytesPerPixel each, copied unchanged) as one
    // row. False, after a message to the job log, when the write fails.
    bool writeRows(const void* pixels, int32_t count);

    // Frees the row buffer and closes the file.
    void close();

    bool isOpen() const { return fd >= 0; }

    int fd = -1;
    uint32_t rowLength = 0;
    std::unique_ptr<uint8_t[]> rowBuffer;
    std::array<uint8_t, 14> fileHeader{};
    std::array<uint8_t, 40> infoHeader{};
};

// The text reported when a row cannot be written.
inline constexpr const char* kBmpWriteErrorText = "Fehler beim Speichern! Bild wurde nicht gespeichert!";
inline constexpr const char* kBmpWriteErrorTitle = "Fehler!";

} // namespace vdr
