#include "support/TestEnvironment.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/CoreStartup.h"
#include "app/CoreUiCallbacks.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "threading/ThreadPool.h"

namespace korvane::test {

namespace {
int slotCountAfterStart = 0;
std::wstring privateTempFolder;
}

void CoreEnvironment::SetUp()
{
    // A folder of this run alone, so that swap and cache files of parallel
    // test executables never meet. Folders that read files install the
    // image plug-in host over their own binary's folder.
    privateTempFolder = vdr::platform::userTempFolder() + L"tests-" +
                        std::to_wstring(vdr::platform::processId()) + L"/";
    vdr::platform::makePrivateFolder(privateTempFolder);
    vdr::coreStartup(privateTempFolder, std::wstring(), kPoolWorkers);
    slotCountAfterStart = vdr::nextWorkerSlot.load();
}

void CoreEnvironment::TearDown()
{
    vdr::coreShutdown();
    vdr::uiCallbacks = nullptr;
    std::error_code ignored; // a folder a test left files in stays for inspection
    std::filesystem::remove(vdr::platform::toNativePath(privateTempFolder), ignored);
}

int startupWorkerSlotCount()
{
    return slotCountAfterStart;
}

const std::wstring& testTempFolder()
{
    return privateTempFolder;
}

std::string fileBytes(const std::wstring& path)
{
    std::ifstream in(vdr::platform::toNativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace korvane::test
