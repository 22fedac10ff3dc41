#include "io/OwnershipCode.h"

#include <cstring>

#include <QString>

#include "platform/InstallationSecret.h"
#include "platform/MessageCode.h"

namespace vdr {

namespace {

OwnershipCode keyed(const std::string& message)
{
    const platform::Sha256Digest digest = platform::hmacSha256(platform::installationKey(), message);
    OwnershipCode code{};
    std::memcpy(code.data(), digest.data(), code.size());
    return code;
}

std::string idBytes(const ProjectId& project)
{
    return std::string(reinterpret_cast<const char*>(project.data()), project.size());
}

} // namespace

OwnershipCode projectCode(const ProjectId& project)
{
    return keyed(std::string("Korvane project", 16) + idBytes(project));
}

OwnershipCode outputCode(const ProjectId& project, const std::wstring& outputPath)
{
    const size_t slash = outputPath.find_last_of(L"/\\");
    const std::wstring name = slash == std::wstring::npos ? outputPath : outputPath.substr(slash + 1);
    return platform::outputMarkCode(project.data(), QString::fromStdWString(name).toStdString());
}

std::string codeHex(const OwnershipCode& code)
{
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : code) {
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text;
}

bool codeFromHex(const std::string& hex, OwnershipCode& code)
{
    if (hex.size() != 2 * code.size())
        return false;
    const auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    for (size_t i = 0; i < code.size(); ++i) {
        const int high = digit(hex[2 * i]), low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        code[i] = uint8_t(high * 16 + low);
    }
    return true;
}

} // namespace vdr
