#pragma once

// The mark by which the program knows its own earlier outputs. Every image
// it writes names the writing software in its format's own place (a TIFF's
// Software tag, a PNG's "Software" text, a JPEG comment, an OpenEXR or
// Radiance header field, a Photoshop plug-in resource, a JPEG XL private
// box, a bitmap's reserved header bytes): an output a project stores may
// replace a file only when it carries that mark, so a received project can
// never choose a photograph of the user's to write over. The text also
// names the project that rendered the image and carries the code that
// proves it ("Korvane 4.2.6 Studio Edition (project 0f1e..., code 9a3c...)";
// "(code ...)" alone for a run that has no project), so that a project
// replaces only its own outputs and no received file passes for one.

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

// The software text of the image at `outputPath` that the project
// `project` renders (none: a run without a project).
std::string outputSoftwareText(const ProjectId& project, const std::wstring& outputPath);

// What a file's mark says.
struct OutputMarkInfo {
    ProjectId project{};            // the project it names; all zero for none
    bool hasCode = false;           // it carries a code (this version's marks all do)
    std::array<uint8_t, 16> code{}; // the code, when it has one
    std::string version;            // the version the mark names ("4.2.6"); empty for a bitmap's
};
// Whether the mark names this version of the program.
bool markOfThisVersion(const OutputMarkInfo& mark);
// The mark of the file: as carriesOutputMark, with everything it says.
bool readOutputMark(const std::wstring& path, int32_t format, OutputMarkInfo& mark);

// Whether the file is an image in the image plug-in host's format `format`
// that this program wrote: its format's signature and the program's mark,
// read from the file's structure (a few small reads, never the pixels).
// False for a file that does not open, another format, or a format whose
// files carry no mark. `project` receives the project its mark names (all
// zero when it names none: an earlier version's output, or a bitmap).
bool carriesOutputMark(const std::wstring& path, int32_t format, ProjectId* project = nullptr);

} // namespace vdr
