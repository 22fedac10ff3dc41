#pragma once

// Where a render may write. An output never replaces one of the panorama's
// photographs or its project file, however its path reaches them: a
// symbolic link, "..", a path relative to another folder, another hard
// link. An output that a project file stores, rather than one the user
// named, is written only where no file is yet or over an earlier output of
// the same project (an image of the same format whose mark names the
// project and that output under a code of the user's installation, an
// interactive page), never through a symbolic link: a project received from
// someone else must not choose which of the user's files are replaced. A
// command-line run's output names no project, and a bitmap's mark has no
// room for the code: neither is ever replaced by a stored output. An image
// of an earlier version, whose mark carries no code, counts as the
// project's own when it names that project, or names none and lies in the
// project file's folder. Every writer of a render's outputs asks here
// before any work.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vdr {

class PanoramaBase;

enum class OutputRefusal : int32_t {
    none = 0,
    photograph = 1,  // one of the panorama's photographs
    project = 2,     // the project file
    foreignFile = 3, // a stored output over a file that is no earlier output of its kind (or has no mark)
    link = 4,         // a stored output at a symbolic link
    otherProject = 5, // a stored output over the program's output of another project
    noProject = 6,    // a stored output over an output written without a project (a command-line run)
    bitmap = 7,       // a stored output over a bitmap, whose mark cannot name the project
    unproven = 8,     // a stored output over a mark this installation's code does not prove
};

enum class OutputKind : int32_t {
    image = 0,
    page = 1,
};

class OutputGuard {
public:
    // The files to keep: the photographs and the project file (empty: none);
    // the project's identity decides whose earlier outputs are its own.
    OutputGuard(const std::vector<std::wstring>& photographs, const std::wstring& projectFile,
                const std::array<uint8_t, 16>& project = {});
    // The panorama's photographs and the project file; the panorama's
    // project identity decides whose earlier outputs are its own.
    OutputGuard(const PanoramaBase& panorama, const std::wstring& projectFile);

    // Why an output the user named may not be written at `path`; none when
    // it may.
    OutputRefusal check(const std::wstring& path) const;
    // The same for an output a project stores: an image in the image
    // plug-in host's format `format`, or a page.
    OutputRefusal checkStored(const std::wstring& path, OutputKind kind, int32_t format) const;

private:
    std::vector<std::wstring> kept_;
    std::wstring project_;
    std::array<uint8_t, 16> projectId_{};
};

// Gives a panorama without an identity (a window's document not saved yet)
// a new one before it writes an output: the project's first save stores
// it, and so owns the images written before.
void adoptOutputs(PanoramaBase& panorama);

// Whether the file holds, by its first bytes, an image as the host's format
// entry writes it; false for a format whose files it does not know.
bool isImageOfFormat(const std::wstring& path, int32_t format);
// Whether the file is an interactive page as the web export writes it.
bool isInteractivePage(const std::wstring& path);

// The user's-language message of a refusal, naming the path.
std::wstring outputRefusalText(OutputRefusal refusal, const std::wstring& path, OutputKind kind);

} // namespace vdr
