#include "platform/DefaultApplication.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/XdgFolders.h"

namespace vdr::platform {

namespace {

// A list or desktop file larger than this is not one: it is skipped rather
// than read into memory.
constexpr std::streamoff kMaxKeyFileBytes = 4 << 20;
// Folders an ID's "-" may stand for, nested; deeper trees are not searched.
constexpr int kMaxIdDepth = 8;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string trimmed(const std::string& text)
{
    const auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && space(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && space(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isExecutableFile(const std::string& path)
{
    return isRegularFile(path) && ::access(path.c_str(), X_OK) == 0;
}

// Groups of an INI-like key file, each key's first value.
struct KeyFile {
    std::map<std::string, std::map<std::string, std::string>> groups;

    const std::string* value(const std::string& group, const std::string& key) const
    {
        const auto g = groups.find(group);
        if (g == groups.end())
            return nullptr;
        const auto k = g->second.find(key);
        return k == g->second.end() ? nullptr : &k->second;
    }
};

std::optional<KeyFile> readKeyFile(const std::string& path)
{
    if (!isRegularFile(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxKeyFileBytes)
        return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), size))
        return std::nullopt;

    KeyFile file;
    std::map<std::string, std::string>* group = nullptr;
    for (const std::string& raw : splitList(text, '\n')) {
        const std::string line = trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            group = close == std::string::npos ? nullptr : &file.groups[line.substr(1, close - 1)];
            continue;
        }
        const size_t equals = line.find('=');
        if (!group || equals == std::string::npos)
            continue;
        group->emplace(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
    return file;
}

// The desktop-file IDs of a list value ("a.desktop;b.desktop;").
std::vector<std::string> idsOf(const std::string* value)
{
    std::vector<std::string> ids;
    if (!value)
        return ids;
    for (const std::string& part : splitList(*value, ';')) {
        const std::string id = trimmed(part);
        if (!id.empty())
            ids.push_back(id);
    }
    return ids;
}

// The file of an ID inside one applications folder: the ID itself, or a
// "-" of it standing for a subfolder ("kde-okular.desktop" as
// "kde/okular.desktop").
std::string desktopFileIn(const std::string& folder, const std::string& id, int depth)
{
    const std::string direct = folder + '/' + id;
    if (isRegularFile(direct))
        return direct;
    if (depth >= kMaxIdDepth)
        return {};
    for (size_t dash = id.find('-'); dash != std::string::npos; dash = id.find('-', dash + 1)) {
        const std::string sub = folder + '/' + id.substr(0, dash);
        if (!isFolder(sub))
            continue;
        const std::string found = desktopFileIn(sub, id.substr(dash + 1), depth + 1);
        if (!found.empty())
            return found;
    }
    return {};
}

struct DesktopEntry {
    std::string file;
    std::string exec;
};

struct Folders {
    // Where the lists lie, in precedence order.
    std::vector<std::string> listFolders;
    // Where desktop files and the mimeinfo.cache files lie.
    std::vector<std::string> applicationFolders;
};

Folders xdgFolders()
{
    Folders f;
    const std::string configHome = xdgConfigHome();
    if (!configHome.empty())
        f.listFolders.push_back(configHome);
    for (const std::string& folder : xdgConfigDirs())
        f.listFolders.push_back(folder);
    const std::string dataHome = xdgDataHome();
    if (!dataHome.empty())
        f.applicationFolders.push_back(dataHome + "/applications");
    for (const std::string& folder : xdgDataDirs())
        f.applicationFolders.push_back(folder + "/applications");
    f.listFolders.insert(f.listFolders.end(), f.applicationFolders.begin(), f.applicationFolders.end());
    return f;
}

// The entry of an ID: the first applications folder holding it decides; a
// hidden entry there is a deleted one and hides those of later folders.
std::optional<DesktopEntry> desktopEntryOf(const Folders& folders, const std::string& id)
{
    // An ID names a file inside the folders, never a path out of them.
    if (id.find('/') != std::string::npos || id.front() == '.')
        return std::nullopt;
    for (const std::string& folder : folders.applicationFolders) {
        const std::string file = desktopFileIn(folder, id, 0);
        if (file.empty())
            continue;
        const std::optional<KeyFile> keys = readKeyFile(file);
        if (!keys)
            return std::nullopt;
        const std::string* hidden = keys->value("Desktop Entry", "Hidden");
        if (hidden && *hidden == "true")
            return std::nullopt;
        const std::string* exec = keys->value("Desktop Entry", "Exec");
        return DesktopEntry {file, exec ? *exec : std::string()};
    }
    return std::nullopt;
}

std::vector<std::string> desktopNames()
{
    std::vector<std::string> names;
    for (std::string name : splitList(environment("XDG_CURRENT_DESKTOP"), ':')) {
        if (name.empty())
            continue;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        names.push_back(name);
    }
    return names;
}

std::optional<DesktopEntry> chooseEntry(const Folders& folders, const std::string& mimeType)
{
    std::vector<KeyFile> lists;
    const std::vector<std::string> desktops = desktopNames();
    for (const std::string& folder : folders.listFolders) {
        for (const std::string& desktop : desktops)
            if (std::optional<KeyFile> list = readKeyFile(folder + '/' + desktop + "-mimeapps.list"))
                lists.push_back(std::move(*list));
        if (std::optional<KeyFile> list = readKeyFile(folder + "/mimeapps.list"))
            lists.push_back(std::move(*list));
    }

    for (const KeyFile& list : lists)
        for (const std::string& id : idsOf(list.value("Default Applications", mimeType)))
            if (std::optional<DesktopEntry> entry = desktopEntryOf(folders, id))
                return entry;

    std::set<std::string> removed;
    for (const KeyFile& list : lists)
        for (const std::string& id : idsOf(list.value("Removed Associations", mimeType)))
            removed.insert(id);
    const auto firstUsable = [&](const std::vector<std::string>& ids) -> std::optional<DesktopEntry> {
        for (const std::string& id : ids)
            if (!removed.count(id))
                if (std::optional<DesktopEntry> entry = desktopEntryOf(folders, id))
                    return entry;
        return std::nullopt;
    };
    for (const KeyFile& list : lists)
        if (std::optional<DesktopEntry> entry = firstUsable(idsOf(list.value("Added Associations", mimeType))))
            return entry;
    for (const std::string& folder : folders.applicationFolders)
        if (std::optional<KeyFile> cache = readKeyFile(folder + "/mimeinfo.cache"))
            if (std::optional<DesktopEntry> entry = firstUsable(idsOf(cache->value("MIME Cache", mimeType))))
                return entry;
    return std::nullopt;
}

// The Desktop Entry format's string escapes; any other backslash pair is
// left for the quoting rules of Exec.
std::string unescapeString(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[i + 1]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += value[i];
            out += value[i + 1];
            break;
        }
        ++i;
    }
    return out;
}

} // namespace

std::vector<std::string> desktopExecWords(const std::string& exec)
{
    const std::string text = unescapeString(exec);
    std::vector<std::string> raw;
    std::string current;
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < text.size() && std::strchr("\"`$\\", text[i + 1]))
                current += text[++i];
            else
                current += c;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                raw.push_back(current);
            current.clear();
            inWord = false;
        } else if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == '\\' && i + 1 < text.size()) {
            current += text[++i];
            inWord = true;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (quoted)
        return {};
    if (inWord)
        raw.push_back(current);

    std::vector<std::string> words;
    for (const std::string& word : raw) {
        std::string out;
        bool hadFieldCode = false;
        for (size_t i = 0; i < word.size(); ++i) {
            if (word[i] != '%' || i + 1 == word.size()) {
                out += word[i];
            } else if (word[i + 1] == '%') {
                out += '%';
                ++i;
            } else {
                hadFieldCode = true;
                ++i;
            }
        }
        if (!out.empty() || !hadFieldCode)
            words.push_back(out);
    }
    return words;
}

std::string findProgram(const std::string& program, const std::string& searchPath)
{
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return isExecutableFile(program) ? program : std::string();
    for (const std::string& folder : splitList(searchPath, ':')) {
        if (folder.empty())
            continue;
        const std::string candidate = folder.back() == '/' ? folder + program : folder + '/' + program;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

DefaultApplication defaultApplicationForType(const std::string& mimeType)
{
    DefaultApplication answer;
    if (mimeType.empty())
        return answer;
    const std::optional<DesktopEntry> entry = chooseEntry(xdgFolders(), mimeType);
    if (!entry)
        return answer;
    answer.desktopEntry = fromNativePath(entry->file);
    const std::vector<std::string> words = desktopExecWords(entry->exec);
    if (words.empty())
        return answer;
    const std::string program = findProgram(words.front(), environment("PATH"));
    if (program.empty())
        return answer;
    answer.program = fromNativePath(program);
    answer.status = DefaultApplicationStatus::found;
    return answer;
}

DefaultApplication defaultApplicationFor(const std::wstring& path, const MimeTypeOfFile& mimeTypeOf)
{
    struct stat st {};
    if (path.empty() || ::stat(toNativePath(path).c_str(), &st) != 0) {
        DefaultApplication missing;
        missing.status = DefaultApplicationStatus::fileNotFound;
        return missing;
    }
    return defaultApplicationForType(mimeTypeOf ? mimeTypeOf(path) : std::string());
}

} // namespace vdr::platform
