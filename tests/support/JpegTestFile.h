#pragma once

// JPEG files made in code for the readers' tests, benchmarks and fuzz seeds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane::test {

struct JpegContent {
    int width = 0;
    int height = 0;
    int components = 3;          // 1 grey, 3 RGB, 4 CMYK
    std::vector<uint8_t> pixels; // interleaved as libjpeg takes them (R, G, B / grey / C, M, Y, K)
    int quality = 95;
    bool arithmetic = false; // arithmetic coding instead of Huffman coding
    // Payloads of APP1 (Exif, XMP) and then APP2 segments, written in this
    // order after the frame header.
    std::vector<std::vector<uint8_t>> app1;
    std::vector<std::vector<uint8_t>> app2;
};

std::vector<uint8_t> encodeJpeg(const JpegContent& content);

// An ICC profile cut into APP2 payloads of at most `chunk` profile bytes:
// "ICC_PROFILE\0", sequence number, chunk count, then the bytes.
std::vector<std::vector<uint8_t>> iccChunks(const uint8_t* profile, size_t size, size_t chunk);

// What a camera's Exif block tells the bracket detection and the Exif
// focal length: the exposure time as a fraction of seconds, the capture
// time (seconds into 10:00 of a fixed day; none when negative) and the 35 mm
// focal length.
struct ExifFields {
    uint32_t exposureNumerator = 1, exposureDenominator = 100;
    int32_t second = 0;
    uint32_t focal35 = 28;
};

// The APP1 payload of a little-endian Exif block: the exposure time,
// f/8, ISO 100, the capture time, the focal length and its 35 mm
// equivalent (both the same number of millimetres).
std::vector<uint8_t> exifPayload(const ExifFields& fields);

// Creates or replaces the file; false when it cannot be written.
bool writeBytes(const std::wstring& path, const std::vector<uint8_t>& bytes);

} // namespace korvane::test
