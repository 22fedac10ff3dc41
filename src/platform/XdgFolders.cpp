#include "platform/XdgFolders.h"

#include <algorithm>
#include <cstdlib>

namespace vdr::platform {

namespace {

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The folder an XDG variable names (only an absolute one counts), else the
// default below the home folder.
std::string baseFolder(const char* variable, const char* belowHome)
{
    const std::string value = environmentValue(variable);
    if (!value.empty() && value.front() == '/')
        return value;
    const std::string home = environmentValue("HOME");
    return home.empty() ? std::string() : home + belowHome;
}

// The absolute folders of a ":"-separated XDG variable, else of its default.
std::vector<std::string> folderList(const char* variable, const char* fallback)
{
    std::string value = environmentValue(variable);
    if (value.empty())
        value = fallback;
    std::vector<std::string> folders;
    for (const std::string& folder : splitList(value, ':'))
        if (!folder.empty() && folder.front() == '/')
            folders.push_back(folder);
    return folders;
}

} // namespace

std::vector<std::string> splitList(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(separator, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string xdgConfigHome()
{
    return baseFolder("XDG_CONFIG_HOME", "/.config");
}

std::string xdgDataHome()
{
    return baseFolder("XDG_DATA_HOME", "/.local/share");
}

std::vector<std::string> xdgConfigDirs()
{
    return folderList("XDG_CONFIG_DIRS", "/etc/xdg");
}

std::vector<std::string> xdgDataDirs()
{
    return folderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

} // namespace vdr::platform
