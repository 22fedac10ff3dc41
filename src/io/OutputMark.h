#pragma once

// The mark by which the program knows its own earlier outputs. Every image
// it writes names the writing software in its format's own place (a TIFF's
// Software tag, a PNG's "Software" text, a JPEG comment, an OpenEXR or
// Radiance header field, a Photoshop plug-in resource, a JPEG XL private
// box, a bitmap's reserved header bytes): an output a project stores may
// replace a file only when it carries that mark, so a received project can
// never choose a photograph of the user's to write over.

#include <cstdint>
#include <string>

namespace vdr {

// Whether the file is an image in the image plug-in host's format `format`
// that this program wrote: its format's signature and the program's mark,
// read from the file's structure (a few small reads, never the pixels).
// False for a file that does not open, another format, or a format whose
// files carry no mark.
bool carriesOutputMark(const std::wstring& path, int32_t format);

} // namespace vdr
