#include "platform/IniFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"

namespace vdr::platform {
namespace {

// Larger files are not settings files; reading them would only cost memory.
constexpr size_t kMaxFileBytes = 64u << 20;

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view trim(std::wstring_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

wchar_t asciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

bool sameName(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// Strict UTF-8: no overlong forms, surrogates or values past U+10FFFF.
std::optional<std::wstring> decodeUtf8(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        size_t len = 0;
        uint32_t v = 0;
        if (b < 0x80) {
            out.push_back(static_cast<wchar_t>(b));
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0) {
            len = 2;
            v = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            v = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            v = b & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + len > n)
            return std::nullopt;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return std::nullopt;
            v = (v << 6) | (s[i + k] & 0x3F);
        }
        static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (v < minimum[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return std::nullopt;
        out.push_back(static_cast<wchar_t>(v));
        i += len;
    }
    return out;
}

std::wstring decodeUtf16Le(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size() / 2);
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t units = bytes.size() / 2; // a trailing odd byte is dropped
    auto unit = [&](size_t k) { return static_cast<uint32_t>(s[2 * k] | (s[2 * k + 1] << 8)); };
    for (size_t k = 0; k < units; ++k) {
        const uint32_t u = unit(k);
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const uint32_t low = unit(k + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
                ++k;
                continue;
            }
        }
        out.push_back(static_cast<wchar_t>((u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u));
    }
    return out;
}

void appendUtf16Le(std::string& out, const std::wstring& text)
{
    auto put = [&](uint32_t u) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    };
    for (wchar_t wc : text) {
        uint32_t c = static_cast<uint32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
}

std::wstring stripQuotes(std::wstring_view v)
{
    if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::wstring(v);
}

} // namespace

void IniDocument::addLine(std::wstring text, std::wstring end)
{
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    const std::wstring_view t = trim(line.text);
    if (!t.empty() && t.front() == L'[') {
        line.kind = 1;
        std::wstring_view name = t.substr(1);
        const size_t close = name.find(L']');
        if (close != std::wstring_view::npos)
            name = name.substr(0, close);
        line.name = std::wstring(trim(name));
    } else if (!t.empty() && t.front() != L';') {
        const size_t eq = t.find(L'=');
        if (eq != std::wstring_view::npos) {
            line.kind = 2;
            line.name = std::wstring(trim(t.substr(0, eq)));
            line.value = stripQuotes(trim(t.substr(eq + 1)));
        }
    }
    lines_.push_back(std::move(line));
}

IniDocument IniDocument::parse(std::string_view bytes)
{
    IniDocument doc;
    std::wstring text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        doc.encoding_ = Encoding::Utf16Le;
        text = decodeUtf16Le(bytes.substr(2));
    } else {
        if (auto utf8 = decodeUtf8(bytes)) {
            text = std::move(*utf8);
        } else {
            text.reserve(bytes.size());
            for (char c : bytes)
                text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        }
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r' && text[i] != L'\n')
            continue;
        const bool crlf = text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n';
        doc.addLine(text.substr(start, i - start), crlf ? L"\r\n" : std::wstring(1, text[i]));
        if (crlf)
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        doc.addLine(text.substr(start), L"");
    return doc;
}

std::string IniDocument::serialize() const
{
    std::wstring text;
    for (const Line& line : lines_) {
        text += line.text;
        text += line.end;
    }
    if (encoding_ == Encoding::Utf16Le) {
        std::string out = "\xFF\xFE";
        appendUtf16Le(out, text);
        return out;
    }
    return toNativePath(text);
}

const std::wstring* IniDocument::find(std::wstring_view section, std::wstring_view key) const
{
    bool inSection = false;
    bool seenSection = false;
    for (const Line& line : lines_) {
        if (line.kind == 1) {
            if (seenSection)
                return nullptr; // only the first section of the name counts
            inSection = sameName(line.name, section);
            seenSection = inSection;
        } else if (line.kind == 2 && inSection && sameName(line.name, key)) {
            return &line.value;
        }
    }
    return nullptr;
}

void IniDocument::insertLine(size_t at, std::wstring text)
{
    if (at > 0 && lines_[at - 1].end.empty())
        lines_[at - 1].end = L"\r\n";
    IniDocument one;
    one.addLine(std::move(text), L"\r\n");
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(one.lines_.front()));
}

bool IniDocument::set(std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    if (!isWritableEntry(section, key, value))
        return false;
    std::wstring line = std::wstring(key) + L"=" + std::wstring(value);
    size_t sectionLine = lines_.size();
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == 1 && sameName(lines_[i].name, section)) {
            sectionLine = i;
            break;
        }
    }
    if (sectionLine == lines_.size()) {
        insertLine(lines_.size(), L"[" + std::wstring(section) + L"]");
        insertLine(lines_.size(), std::move(line));
        return true;
    }
    size_t lastKey = sectionLine;
    for (size_t i = sectionLine + 1; i < lines_.size() && lines_[i].kind != 1; ++i) {
        if (lines_[i].kind != 2)
            continue;
        if (sameName(lines_[i].name, key)) {
            const std::wstring end = lines_[i].end;
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            IniDocument one;
            one.addLine(std::move(line), end);
            lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i), std::move(one.lines_.front()));
            return true;
        }
        lastKey = i;
    }
    insertLine(lastKey + 1, std::move(line));
    return true;
}

bool isWritableEntry(std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    auto breaksLine = [](std::wstring_view s) { return s.find_first_of(std::wstring_view(L"\r\n\0", 3)) != s.npos; };
    if (section.empty() || key.empty() || breaksLine(section) || breaksLine(key) || breaksLine(value))
        return false;
    if (section.find(L']') != section.npos || key.find(L'=') != key.npos)
        return false;
    return key.front() != L';' && key.front() != L'[';
}

// ---------------------------------------------------------------------------
// Files and batches

struct ProfileBatch::Entry {
    IniDocument doc;
    bool exists = false;
    bool readable = false; // false: reads give defaults, writes are refused
    bool dirty = false;
};

namespace {

thread_local ProfileBatch* activeBatch = nullptr;

ProfileBatch::Entry loadFile(const std::wstring& file)
{
    ProfileBatch::Entry entry;
    FileSystem& fs = fileSystem();
    errno = 0;
    const int fd = fs.openRead(file);
    if (fd < 0) {
        entry.readable = errno == ENOENT;
        return entry;
    }
    std::string bytes;
    char buffer[16384];
    bool ok = true;
    for (;;) {
        const int64_t n = fs.read(fd, buffer, sizeof buffer);
        if (n < 0 || bytes.size() + static_cast<size_t>(n) > kMaxFileBytes) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    fs.close(fd);
    if (!ok)
        return entry;
    entry.exists = true;
    entry.readable = true;
    entry.doc = IniDocument::parse(bytes);
    return entry;
}

// Writes the whole file through a private temporary file in the target's
// real folder, so that a failure at any point leaves the old file, and a
// symbolic link stays a link to the rewritten file.
bool storeFile(const std::wstring& file, const std::string& bytes)
{
    ReplacingFile replacing;
    if (!replacing.open(file))
        return false;
    if (!writeFully(replacing.fd(), bytes.data(), bytes.size()))
        return false; // the temporary file goes with `replacing`
    return replacing.commit();
}

} // namespace

struct BatchAccess {
    static ProfileBatch::Entry* entry(const std::wstring& file)
    {
        if (!activeBatch)
            return nullptr;
        auto& slot = activeBatch->files_[toNativePath(file)];
        if (!slot)
            slot = std::make_unique<ProfileBatch::Entry>(loadFile(file));
        return slot.get();
    }
    static bool commit(ProfileBatch& batch)
    {
        bool ok = true;
        for (auto& [path, entry] : batch.files_) {
            if (!entry->dirty)
                continue;
            // A file that failed stays changed, so that a later commit of
            // the same scope can try again.
            if (storeFile(fromNativePath(path), entry->doc.serialize()))
                entry->dirty = false;
            else
                ok = false;
        }
        return ok;
    }
};

namespace {

// Runs f over the file's document: the batch's copy, or one read now. A
// change f reports is written at once outside a batch.
template <class F>
bool changeDocument(const std::wstring& file, F f)
{
    ProfileBatch::Entry local;
    ProfileBatch::Entry* entry = BatchAccess::entry(file);
    if (!entry) {
        local = loadFile(file);
        entry = &local;
    }
    if (!entry->readable)
        return false;
    bool changed = false;
    if (!f(*entry, changed))
        return false;
    if (!changed)
        return true;
    if (entry != &local) {
        entry->dirty = true;
        entry->exists = true;
        return true;
    }
    return storeFile(file, entry->doc.serialize());
}

std::optional<std::wstring> lookup(std::wstring_view section, std::wstring_view key, const std::wstring& file)
{
    if (ProfileBatch::Entry* entry = BatchAccess::entry(file)) {
        const std::wstring* v = entry->doc.find(section, key);
        return v ? std::optional<std::wstring>(*v) : std::nullopt;
    }
    const ProfileBatch::Entry entry = loadFile(file);
    const std::wstring* v = entry.doc.find(section, key);
    return v ? std::optional<std::wstring>(*v) : std::nullopt;
}

} // namespace

ProfileBatch::ProfileBatch()
{
    if (!activeBatch) {
        activeBatch = this;
        outermost_ = true;
    }
}

ProfileBatch::~ProfileBatch()
{
    if (!outermost_)
        return;
    commit();
    activeBatch = nullptr;
}

bool ProfileBatch::commit()
{
    return outermost_ ? BatchAccess::commit(*this) : true;
}

std::wstring readProfileString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                               const std::wstring& file, size_t capacity)
{
    const std::optional<std::wstring> v = lookup(section, key, file);
    std::wstring text = v ? *v : std::wstring(defaultValue);
    const size_t limit = capacity == 0 ? 0 : capacity - 1;
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

int32_t parseProfileInt(std::wstring_view text)
{
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    int64_t v = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        v = v * 10 + (text[i] - L'0');
        if (v > int64_t(INT32_MAX) + 1)
            v = int64_t(INT32_MAX) + 1; // saturated; further digits change nothing
    }
    if (negative)
        v = -v;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t readProfileInt(std::wstring_view section, std::wstring_view key, int32_t defaultValue,
                       const std::wstring& file)
{
    const std::optional<std::wstring> v = lookup(section, key, file);
    if (!v || v->empty())
        return defaultValue;
    return parseProfileInt(*v);
}

bool writeProfileString(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                        const std::wstring& file)
{
    if (!isWritableEntry(section, key, value))
        return false;
    return changeDocument(file, [&](ProfileBatch::Entry& e, bool& changed) {
        changed = true;
        return e.doc.set(section, key, value);
    });
}

bool createUtf16ProfileIfMissing(const std::wstring& file)
{
    return changeDocument(file, [](ProfileBatch::Entry& e, bool& changed) {
        if (!e.exists) {
            e.doc = IniDocument();
            e.doc.setEncoding(IniDocument::Encoding::Utf16Le);
            changed = true;
        }
        return true;
    });
}

bool convertToUtf16(const std::wstring& file)
{
    return changeDocument(file, [](ProfileBatch::Entry& e, bool& changed) {
        changed = !e.exists || e.doc.encoding() != IniDocument::Encoding::Utf16Le;
        e.doc.setEncoding(IniDocument::Encoding::Utf16Le);
        return true;
    });
}

// ---------------------------------------------------------------------------
// The settings file's helpers

bool iniTextIsTrue(std::wstring_view text)
{
    return text.substr(0, 4) == L"TRUE" || (!text.empty() && text.front() == L'1');
}

std::wstring formatIniDouble(double value)
{
    char buffer[64];
    // to_chars is locale-independent and prints what "%.4f" prints in "C";
    // values too large for the buffer are not settings.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    if (r.ec != std::errc())
        return L"0.0000";
    return std::wstring(buffer, r.ptr);
}

double parseIniDouble(std::wstring_view text)
{
    std::string narrow;
    for (wchar_t c : trim(text)) {
        if (c > 0x7F)
            return 0.0;
        narrow.push_back(static_cast<char>(c));
    }
    const char* first = narrow.data();
    const char* last = first + narrow.size();
    if (first != last && *first == '+')
        ++first;
    double v = 0.0;
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v))
        return 0.0;
    return v;
}

bool readIniBool(std::wstring_view section, std::wstring_view key, bool defaultValue, const std::wstring& file)
{
    return iniTextIsTrue(readProfileString(section, key, defaultValue ? L"1" : L"0", file));
}

int32_t readIniInt(std::wstring_view section, std::wstring_view key, int32_t defaultValue, const std::wstring& file)
{
    return readProfileInt(section, key, defaultValue, file);
}

std::wstring readIniString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                           const std::wstring& file)
{
    return readProfileString(section, key, defaultValue, file);
}

double readIniDouble(std::wstring_view section, std::wstring_view key, double defaultValue, const std::wstring& file)
{
    const std::wstring text = readProfileString(section, key, formatIniDouble(defaultValue), file);
    if (text.empty())
        return defaultValue;
    return parseIniDouble(text);
}

bool writeIniDouble(std::wstring_view section, std::wstring_view key, double value, const std::wstring& file)
{
    return writeProfileString(section, key, formatIniDouble(value), file);
}

bool writeIniInt(std::wstring_view section, std::wstring_view key, int32_t value, const std::wstring& file)
{
    return writeProfileString(section, key, std::to_wstring(value), file);
}

} // namespace vdr::platform
