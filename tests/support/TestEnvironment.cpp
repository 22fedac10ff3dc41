#include "support/TestEnvironment.h"

#include <fstream>
#include <iterator>
#include <string>

#include "app/CoreStartup.h"
#include "app/CoreUiCallbacks.h"
#include "platform/FileSystem.h"
#include "platform/InstallationSecret.h"
#include "platform/SystemInfo.h"
#include "threading/ThreadPool.h"

namespace korvane::test {

namespace {
int slotCountAfterStart = 0;
std::wstring privateTempFolder;
}

void CoreEnvironment::SetUp()
{
    restartCore();
    slotCountAfterStart = vdr::nextWorkerSlot.load();
}

void CoreEnvironment::TearDown()
{
    vdr::coreShutdown();
    vdr::uiCallbacks = nullptr;
}

void restartCore()
{
    // Every test executable works in a folder of its own inside one shared
    // folder, so that swap and cache files of parallel executables never
    // meet and the start-up of each removes what killed runs left. Folders
    // that read files install the image plug-in host over their own
    // binary's folder.
    const std::wstring shared = sharedTestTempFolder();
    vdr::platform::makePrivateFolder(shared);
    // One installation for the test executables and the children they
    // start, as one user's programs share their settings folder: what one
    // writes, the other knows for the program's own.
    vdr::platform::makePrivateFolder(shared + L"installation/");
    vdr::platform::adoptInstallationFolder(shared + L"installation/");
    vdr::coreStartup(shared, std::wstring(), kPoolWorkers);
    privateTempFolder = vdr::coreWorkFolder().empty() ? shared : vdr::coreWorkFolder();
}

std::wstring sharedTestTempFolder()
{
    return vdr::platform::userTempFolder() + L"tests/";
}

int startupWorkerSlotCount()
{
    return slotCountAfterStart;
}

const std::wstring& testTempFolder()
{
    return privateTempFolder;
}

std::filesystem::path testTempPath(const std::string& name)
{
    // The GUI test programs start the core as the program does, without
    // restartCore: their folder is the program's work folder.
    const std::wstring& folder = privateTempFolder.empty() ? vdr::coreWorkFolder() : privateTempFolder;
    return std::filesystem::path(vdr::platform::toNativePath(folder)) / name;
}

std::string fileBytes(const std::wstring& path)
{
    std::ifstream in(vdr::platform::toNativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace korvane::test
