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
    return platform::hexDigits(code.data(), code.size());
}

} // namespace vdr
