#include "ui/dialogs/LensDatabase.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <QByteArray>
#include <QString>
#include <QTextCodec>

#include "app/ProgramFolders.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"

namespace vdr {

namespace {

constexpr size_t kFieldCount = 14;

void appendNumber(std::string& out, double value)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 12);
    out.append(buffer, result.ptr);
}

void appendNumber(std::string& out, int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// A tab and the number.
template <class T>
void appendField(std::string& out, T value)
{
    out += '\t';
    appendNumber(out, value);
}

// The name as it can stand between the quotes of one line.
std::wstring writableName(const std::wstring& name)
{
    std::wstring out;
    out.reserve(name.size());
    for (wchar_t c : name) {
        if (c == L'"')
            continue;
        out.push_back(c == L'\t' || c == L'\n' || c == L'\r' ? L' ' : c);
    }
    return out;
}

// The C library's blanks, which atoi and atof skip.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view afterBlanks(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return text.substr(i);
}

// An optional sign, then what from_chars takes (which has no '+').
template <class T, class Parse>
T parseSigned(std::string_view text, Parse parse)
{
    text = afterBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return T(0);
    return parse(text, negative);
}

int32_t parseInt(std::string_view text)
{
    return parseSigned<int32_t>(text, [](std::string_view digits, bool negative) {
        uint64_t value = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (result.ec == std::errc::result_out_of_range)
            value = std::numeric_limits<uint64_t>::max();
        else if (result.ec != std::errc())
            return int32_t(0);
        if (negative)
            return value >= uint64_t(1) << 31 ? std::numeric_limits<int32_t>::min() : -int32_t(value);
        return value > uint64_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                      : int32_t(value);
    });
}

double parseDouble(std::string_view text)
{
    return parseSigned<double>(text, [](std::string_view digits, bool negative) {
        double value = 0.0;
        const auto result =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
        // A value the images cannot take (not finite, or past the range)
        // would spread into every field of view it reaches.
        if (result.ec != std::errc() || !std::isfinite(value))
            return 0.0;
        return negative ? -value : value;
    });
}

// The file's text: in the encoding of its byte-order mark, else UTF-8 when
// valid, else Latin-1.
QString decodeText(std::string_view bytes)
{
    const QByteArray data = QByteArray::fromRawData(bytes.data(), int(bytes.size()));
    if (QTextCodec* marked = QTextCodec::codecForUtfText(data, nullptr)) {
        QTextCodec::ConverterState state;
        return marked->toUnicode(data.constData(), data.size(), &state);
    }
    QTextCodec::ConverterState state;
    const QString utf8 = QTextCodec::codecForName("UTF-8")->toUnicode(data.constData(), data.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return utf8;
    return QString::fromLatin1(data.constData(), data.size());
}

bool parseLine(const QString& line, LensEntry& entry)
{
    const QStringList fields = line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
    if (size_t(fields.size()) != kFieldCount)
        return false;
    QString name = fields[0];
    name.remove(QLatin1Char('"'));
    if (name.isEmpty())
        return false;
    // Numbers are ASCII; anything else stops their parse as it would atof's.
    std::string numbers[kFieldCount];
    for (size_t i = 1; i < kFieldCount; ++i)
        numbers[i] = fields[int(i)].toLatin1().toStdString();
    entry = LensEntry {};
    entry.name = name.toStdWString();
    entry.lensType = parseInt(numbers[1]);
    entry.focalLength = parseDouble(numbers[2]);
    entry.reserved1 = parseInt(numbers[3]);
    entry.a = parseDouble(numbers[4]);
    entry.b = parseDouble(numbers[5]);
    entry.c = parseDouble(numbers[6]);
    entry.d = parseDouble(numbers[7]);
    entry.reserved2 = parseInt(numbers[8]);
    entry.v1 = parseDouble(numbers[9]);
    entry.v2 = parseDouble(numbers[10]);
    entry.v3 = parseDouble(numbers[11]);
    entry.shiftX = parseDouble(numbers[12]);
    entry.shiftY = parseDouble(numbers[13]);
    return true;
}

wchar_t lowerAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
}

} // namespace

std::wstring lensDatabasePath()
{
    return settingsFolderPath() + L"lensdb.dat";
}

std::string formatLensDatabase(const std::vector<LensEntry>& entries)
{
    std::string out;
    for (const LensEntry& e : entries) {
        out += '"';
        out += QString::fromStdWString(writableName(e.name)).toUtf8().toStdString();
        out += "\"\t";
        // The file's field order: the shifts come last, after the vignetting.
        appendNumber(out, e.lensType);
        appendField(out, e.focalLength);
        appendField(out, e.reserved1);
        for (double value : {e.a, e.b, e.c, e.d})
            appendField(out, value);
        appendField(out, e.reserved2);
        for (double value : {e.v1, e.v2, e.v3, e.shiftX, e.shiftY})
            appendField(out, value);
        out += "\r\n";
    }
    return out;
}

std::vector<LensEntry> parseLensDatabase(std::string_view bytes)
{
    const QString text = decodeText(bytes);
    std::vector<LensEntry> entries;
    int start = 0;
    const int n = text.size();
    for (int i = 0; i <= n; ++i) {
        if (i < n && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
            continue;
        if (i > start) {
            LensEntry entry;
            if (parseLine(text.mid(start, i - start), entry))
                entries.push_back(std::move(entry));
        }
        if (i + 1 < n && text[i] == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return entries;
}

LensDatabaseRead readLensDatabase(const std::wstring& path, std::vector<LensEntry>& entries)
{
    entries.clear();
    platform::FileSystem& files = platform::fileSystem();
    const int fd = files.openRead(path);
    if (fd < 0)
        return errno == ENOENT ? LensDatabaseRead::Missing : LensDatabaseRead::Unreadable;
    std::string bytes;
    char buffer[65536];
    LensDatabaseRead status = LensDatabaseRead::Ok;
    for (;;) {
        const int64_t n = files.read(fd, buffer, sizeof buffer);
        if (n < 0) {
            status = LensDatabaseRead::Unreadable;
            break;
        }
        if (n == 0)
            break;
        if (bytes.size() + size_t(n) > kLensDatabaseMaxBytes) {
            status = LensDatabaseRead::TooLarge;
            break;
        }
        bytes.append(buffer, size_t(n));
    }
    files.close(fd);
    if (status == LensDatabaseRead::Ok)
        entries = parseLensDatabase(bytes);
    return status;
}

bool writeLensDatabase(const std::wstring& path, const std::vector<LensEntry>& entries, std::string* error)
{
    const std::string bytes = formatLensDatabase(entries);
    platform::ReplacingFile file;
    bool written = file.open(path) && platform::writeFully(file.fd(), bytes.data(), bytes.size());
    const int reason = written ? 0 : (file.error() ? file.error() : errno);
    written = written && file.commit();
    if (!written && error)
        *error = platform::errorText(file.error() ? file.error() : reason);
    return written;
}

bool lensEntryLess(const LensEntry& left, const LensEntry& right)
{
    const auto less = [](wchar_t x, wchar_t y) { return uint32_t(lowerAscii(x)) < uint32_t(lowerAscii(y)); };
    return std::lexicographical_compare(left.name.begin(), left.name.end(), right.name.begin(), right.name.end(),
                                        less);
}

} // namespace vdr
