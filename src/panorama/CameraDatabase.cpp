#include "panorama/CameraDatabase.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/FileSystem.h"

namespace vdr {

namespace {

std::unique_ptr<CameraDatabase> globalDatabase;

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool containsNoCase(const std::string& text, const std::string& part)
{
    if (part.size() > text.size())
        return false;
    auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                          [](char x, char y) { return lower(x) == lower(y); });
    return it != text.end() || part.empty();
}

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    return true;
}

bool parseDouble(const std::string& field, double& out)
{
    const char* first = field.data();
    const char* last = first + field.size();
    while (first < last && *first == ' ')
        ++first;
    if (first < last && *first == '+')
        ++first;
    double v = 0.0;
    const auto result = std::from_chars(first, last, v);
    if (result.ec != std::errc())
        return false;
    out = v;
    return true;
}

bool parseInt(const std::string& field, int32_t& out)
{
    const char* first = field.data();
    const char* last = first + field.size();
    while (first < last && *first == ' ')
        ++first;
    int32_t v = 0;
    const auto result = std::from_chars(first, last, v);
    if (result.ec != std::errc())
        return false;
    out = v;
    return true;
}

// One line into an entry; false when it must be skipped.
bool parseLine(const std::string& line, CameraDatabaseEntry& e)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '\t') {
            if (i - start > CameraDatabase::maxFieldLength)
                return false;
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    // Characters after the last TAB are ignored.
    if (fields.size() < 8)
        return false;
    e.maker = fields[0];
    e.model = fields[1];
    e.exifMake = fields[2];
    e.exifModel = fields[3];
    if (!parseDouble(fields[4], e.minFocal) || !parseDouble(fields[5], e.maxFocal) ||
        !parseDouble(fields[6], e.minFocal35) || !parseDouble(fields[7], e.maxFocal35))
        return false;
    // Lines without crop factor or input type take 1.0 and 0.
    e.cropFactor = 1.0;
    e.inputType = 0;
    if (fields.size() > 8 && !parseDouble(fields[8], e.cropFactor))
        return false;
    if (e.cropFactor == 0.0)
        e.cropFactor = 1.0;
    if (fields.size() > 9 && !parseInt(fields[9], e.inputType))
        return false;
    if (e.inputType == 0 && (e.minFocal == 0.0 || e.minFocal35 == 0.0))
        return false;
    return true;
}

void appendNumber(std::string& out, double v)
{
    // Room for any double in fixed notation with two decimals (up to 309
    // digits before the point), so that the conversion never fails and
    // leaves the buffer unwritten.
    char buffer[320];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), v, std::chars_format::fixed, 2);
    out.append(buffer, result.ptr);
    out.push_back('\t');
}

std::string formatLine(const CameraDatabaseEntry& e)
{
    std::string line;
    for (const std::string* text : {&e.maker, &e.model, &e.exifMake, &e.exifModel}) {
        // A TAB or line break inside a text would break the record apart.
        for (char c : *text)
            line.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
        line.push_back('\t');
    }
    appendNumber(line, e.minFocal);
    appendNumber(line, e.maxFocal);
    appendNumber(line, e.minFocal35);
    appendNumber(line, e.maxFocal35);
    appendNumber(line, e.cropFactor);
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), e.inputType);
    line.append(buffer, result.ptr);
    line += "\t\t\r\n";
    return line;
}

bool sortsBefore(const CameraDatabaseEntry& a, const CameraDatabaseEntry& b)
{
    if (a.maker.empty())
        return false;
    if (b.maker.empty())
        return true;
    if (a.maker == b.maker) {
        if (a.model.empty() != b.model.empty())
            return !a.model.empty();
        return a.model < b.model;
    }
    return a.maker < b.maker;
}

} // namespace

std::string normaliseModel(const std::string& model, const std::string& make)
{
    if (make.size() >= 128 || model.size() >= 128)
        return model;
    std::string result = model;
    if (startsWithNoCase(result, make) && result.size() > make.size() && result[make.size()] == ' ')
        result.erase(0, make.size() + 1);
    if (result.rfind("FinePix ", 0) == 0)
        result.erase(0, 8);
    if (result.rfind("Digital Camera ", 0) == 0)
        result.erase(0, 15);
    if (startsWithNoCase(make, "Canon") && model.size() >= 7 && model.find("DIGITAL") != std::string::npos &&
        model.find("EOS") != std::string::npos && result.size() >= 8)
        result.erase(result.size() - 8);
    return result;
}

bool cameraMatches(const CameraDatabaseEntry& entry, const std::string& make, const std::string& model)
{
    return containsNoCase(entry.exifMake, make) &&
           equalNoCase(normaliseModel(entry.exifModel, make), normaliseModel(model, make));
}

CameraDatabase::CameraDatabase(const std::wstring& program, const std::wstring& user)
    : programPath(program), userPath(user)
{
    // The user copy first: the first occurrence of a camera wins, and where
    // the program folder cannot be written (an installed program) only the
    // user copy carries the user's edits of the shipped cameras.
    load(userPath);
    load(programPath);
    invalidateCache();
}

bool CameraDatabase::load(const std::wstring& path)
{
    std::ifstream in(platform::toNativePath(path), std::ios::binary);
    if (!in)
        return false;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        const size_t next = end == std::string::npos ? content.size() : end + 1;
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = next;
        CameraDatabaseEntry e;
        if (!parseLine(line, e))
            continue;
        if (e.maker.empty() || e.exifMake.empty() || e.exifModel.empty())
            continue;
        if (indexOf(e.exifMake, e.exifModel) >= 0)
            continue; // the first occurrence of a camera wins
        entries.push_back(std::move(e));
    }
    sort();
    invalidateCache();
    return true;
}

void CameraDatabase::sort()
{
    std::stable_sort(entries.begin(), entries.end(), sortsBefore);
}

void CameraDatabase::invalidateCache()
{
    std::lock_guard lock(cacheMutex);
    cacheValid = false;
}

int32_t CameraDatabase::indexOf(const std::string& make, const std::string& model) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (cameraMatches(entries[i], make, model))
            return static_cast<int32_t>(i);
    return -1;
}

bool CameraDatabase::lookupFocalLength(const std::string& make, const std::string& model, double* focal,
                                       double* focal35, double exifFocal35)
{
    if (make.empty() || model.empty() || !focal || !focal35)
        return false;
    // Outcome of one entry: 0 go on, 1 success, 2 stop with the Exif value.
    auto tryEntry = [&](const CameraDatabaseEntry& e) -> int {
        if (e.inputType == 2) {
            *focal35 = exifFocal35;
            return 2;
        }
        if (*focal != 0.0) {
            *focal35 = *focal * ((e.inputType == 1 && e.cropFactor != 0.0) ? e.cropFactor : e.minFocal35 / e.minFocal);
            return 1;
        }
        if (e.inputType == 0 && e.minFocal35 == e.maxFocal35 && e.minFocal != 0.0) {
            *focal35 = e.minFocal35;
            *focal = e.minFocal;
            return 1;
        }
        return 0;
    };
    std::lock_guard lock(cacheMutex);
    if (cacheValid && cameraMatches(cached, make, model)) {
        const int r = tryEntry(cached);
        if (r == 1)
            return true;
        if (r == 2)
            return exifFocal35 != 0.0;
    }
    for (const CameraDatabaseEntry& e : entries) {
        if (!cameraMatches(e, make, model))
            continue;
        const int r = tryEntry(e);
        if (r == 2)
            return exifFocal35 != 0.0;
        if (r == 1) {
            cached = e;
            cacheValid = true;
            return true;
        }
    }
    return false;
}

bool CameraDatabase::findModel(const std::string& make, const std::string& model, std::string* maker,
                               std::string* modelOut) const
{
    if (make.empty() || model.empty())
        return false;
    for (const CameraDatabaseEntry& e : entries)
        if (cameraMatches(e, make, model)) {
            if (maker)
                *maker = e.maker;
            if (modelOut)
                *modelOut = e.model;
            return true;
        }
    return false;
}

bool CameraDatabase::save(const std::wstring& path)
{
    invalidateCache();
    const CameraDatabase* global = globalCameraDatabase();
    const std::vector<CameraDatabaseEntry>& list = global ? global->entries : entries;
    std::string text;
    for (const CameraDatabaseEntry& e : list)
        text += formatLine(e);

    const std::wstring temporary = path + L"2";
    platform::FileSystem& files = platform::fileSystem();
    const int fd = files.createTruncate(temporary);
    if (fd < 0)
        return false;
    const bool written = platform::writeFully(fd, text.data(), text.size());
    const bool closed = files.close(fd);
    if (!written || !closed) {
        files.remove(temporary);
        return false;
    }
    // rename replaces the old file in one step, so a crash never leaves
    // neither copy behind.
    std::error_code error;
    std::filesystem::rename(platform::toNativePath(temporary), platform::toNativePath(path), error);
    if (error) {
        files.remove(temporary);
        return false;
    }
    return true;
}

std::unique_ptr<CameraDatabase> CameraDatabase::copyUserList() const
{
    auto copy = std::make_unique<CameraDatabase>();
    copy->programPath = programPath;
    copy->userPath = userPath;
    copy->entries = entries;
    return copy;
}

CameraDatabase* globalCameraDatabase()
{
    return globalDatabase.get();
}

void setGlobalCameraDatabase(std::unique_ptr<CameraDatabase> database)
{
    globalDatabase = std::move(database);
}

} // namespace vdr
