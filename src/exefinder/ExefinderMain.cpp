#include "exefinder/ExefinderMain.h"

#include <climits>
#include <string>

#include <unistd.h>

#include "platform/DefaultApplication.h"
#include "platform/FileSystem.h"
#include "platform/MimeGlobs.h"
#include "platform/ReplacingFile.h"

namespace vdr::exefinder {

namespace {

// The callers read the answer into a buffer of this many characters, the
// terminating zero included: a longer path is no answer.
constexpr size_t kPathBuffer = 1024;

// The file name whose type is asked: the extension alone, in capitals, as
// callers name it; the type's globs match it without regard to case.
constexpr const char* kProjectName = ".KRV";

// The caller reads the path from wherever it runs: a program found through
// a relative folder of $PATH is named from the current folder.
std::wstring absolute(const std::wstring& path)
{
    if (!path.empty() && path.front() == L'/')
        return path;
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder))
        return {};
    std::wstring base = platform::fromNativePath(folder);
    if (base.empty() || base.back() != L'/')
        base += L'/';
    return base + path;
}

} // namespace

int exefinderMain(int argc, char** argv)
{
    if (argc < 2 || !argv[1])
        return 1;
    const std::string type = platform::mimeTypeForFileName(kProjectName);
    if (type.empty())
        return 1;
    const platform::DefaultApplication application = platform::defaultApplicationForType(type);
    if (application.status != platform::DefaultApplicationStatus::found)
        return 1;
    const std::wstring program = absolute(application.program);
    if (program.empty() || program.size() >= kPathBuffer)
        return 1;

    // The answer replaces the file in one step, so a caller never reads half
    // a path and a failed write leaves an older answer as it was.
    const std::string text = platform::toNativePath(program);
    platform::ReplacingFile output;
    if (!output.open(platform::fromNativePath(argv[1])))
        return 1;
    if (!platform::writeFully(output.fd(), text.data(), text.size()))
        return 1;
    return output.commit() ? 0 : 1;
}

} // namespace vdr::exefinder
