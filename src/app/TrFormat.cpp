#include "app/TrFormat.h"

#include <QCoreApplication>
#include <QString>

namespace vdr {

std::vector<std::string> formatConversions(const std::wstring& format)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%')
            continue;
        size_t j = i + 1;
        while (j < format.size() && std::wcschr(L"-+ #0123456789.*'", format[j]))
            ++j;
        std::string conversion;
        while (j < format.size() && std::wcschr(L"hlLqjzt", format[j]))
            conversion.push_back(char(format[j++]));
        if (j < format.size())
            conversion.push_back(char(format[j]));
        out.push_back(conversion);
        i = j;
    }
    return out;
}

FormatSplit splitFormat(const std::wstring& format)
{
    FormatSplit cut;
    std::wstring literal;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') {
            literal.push_back(format[i]);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            literal += L"%%";
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && std::wcschr(L"-+ #0123456789.*'hlLqjzt", format[j]))
            ++j;
        if (j >= format.size()) {
            cut.plain = false;
            break;
        }
        const std::wstring conversion = format.substr(i, j + 1 - i);
        cut.plain = cut.plain && conversion.find(L'*') == std::wstring::npos;
        cut.segments.push_back({literal, conversion, std::wcschr(L"fFeEgGaA", format[j]) != nullptr});
        literal.clear();
        i = j;
    }
    cut.rest = literal;
    return cut;
}

std::wstring translatedFormat(const char* context, const char* source)
{
    const std::wstring original = QString::fromUtf8(source).toStdWString();
    const std::wstring translated = QCoreApplication::translate(context, source).toStdWString();
    return formatConversions(translated) == formatConversions(original) ? translated : original;
}

std::string sampleKindText(bool floating)
{
    const char* word = floating ? QT_TRANSLATE_NOOP("QObject", "float") : QT_TRANSLATE_NOOP("QObject", "integer");
    return QCoreApplication::translate("QObject", word).toLatin1().toStdString();
}

} // namespace vdr
