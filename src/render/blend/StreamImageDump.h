#pragma once

// Writes any stream image as an uncompressed BMP file for inspection (the
// developer console's filter tests use it). The fourth channel is not
// written.

#include <string>

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

// File names of the developer console's two filter-test dumps.
inline constexpr const wchar_t* kGaussTwoPassDump = L"gauss_2P.bmp";
inline constexpr const wchar_t* kGaussSmallDump = L"gauss_SM.bmp";

// `pattern` is formatted printf-style with the image's width, height and
// address (a pattern without conversions is the path itself; at most 255
// characters; a longer result writes nothing). The image's last row becomes the file's first. Types 4, 256,
// 4096, 8192, half and float; other types write black. A null image, an
// image without rows or columns, or a file that cannot be created writes
// nothing.
void saveStreamImageBmp(const std::wstring& pattern, KvRenderer::StreamImage* image);

// The path of a developer dump in the private "debug" folder below the
// per-user temp folder (made 0700 when missing); empty when that folder
// cannot be made. The result is a pattern for saveStreamImageBmp: every "%"
// of the folder is doubled, while `fileName` keeps its conversions.
std::wstring developerDumpPath(const std::wstring& fileName);

} // namespace vdr
