#pragma once

// The mark by which the program knows its own earlier outputs. Every image
// it writes names the writing software in its format's own place (a TIFF's
// Software tag, a PNG's "Software" text, a JPEG comment, an OpenEXR or
// Radiance header field, a Photoshop plug-in resource, a JPEG XL private
// box, a bitmap's reserved header bytes): an output a project stores may
// replace a file only when it carries that mark, so a received project can
// never choose a photograph of the user's to write over. The text also
// names the project that rendered the image ("Korvane 4.2.6 Studio Edition
// (project 0f1e...)"), so that a project replaces only its own outputs.

#include <array>
#include <cstdint>
#include <string>

namespace vdr {

// A project's identity; all zero is none.
using ProjectId = std::array<uint8_t, 16>;
inline bool isNoProjectId(const ProjectId& id)
{
    for (uint8_t byte : id)
        if (byte != 0)
            return false;
    return true;
}

// The software text of an image that the project `project` renders (the
// program's text alone for none).
std::string outputSoftwareText(const ProjectId& project);

// Whether the file is an image in the image plug-in host's format `format`
// that this program wrote: its format's signature and the program's mark,
// read from the file's structure (a few small reads, never the pixels).
// False for a file that does not open, another format, or a format whose
// files carry no mark. `project` receives the project its mark names (all
// zero when it names none: an earlier version's output, or a bitmap).
bool carriesOutputMark(const std::wstring& path, int32_t format, ProjectId* project = nullptr);

} // namespace vdr
