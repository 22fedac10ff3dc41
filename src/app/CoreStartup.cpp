#include "app/CoreStartup.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "color/PostProcessTonemap.h"
#include "image/ImageSystem.h"
#include "image/ImgHistory.h"
#include "image/PixelTypes.h"
#include "interpolation/RenderImage.h"
#include "io/DialogState.h"
#include "io/ImagePluginHost.h"
#include "panorama/CameraDatabase.h"
#include "panorama/RegistrationConfig.h"
#include "platform/CpuFeatures.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "platform/ProcessWorkFolder.h"
#include "platform/SystemInfo.h"
#include "render/Projection.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

// The dialog-state records the host fills with its filter texts; they live
// as long as the host.
struct HostDialogStates {
    SaveImageDialogState save{false};
    OpenDialogState import = makeImportDialogState();
    SaveFormatLists formats;
};

std::unique_ptr<HostDialogStates> hostStates;
std::unique_ptr<platform::ProcessWorkFolder> workFolder = std::make_unique<platform::ProcessWorkFolder>();
// Work folders this process moved away from that still held files: open
// documents may name files there (work backups, source caches, swap files
// of images made before the move), so they stay, locked, until shutdown.
std::vector<std::unique_ptr<platform::ProcessWorkFolder>> formerWorkFolders;

std::wstring withSlash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder;
}

// The parent folder of a work folder, "/" at the end.
std::wstring parentOf(const std::wstring& folder)
{
    const size_t end = folder.size() > 1 && folder.back() == L'/' ? folder.size() - 1 : folder.size();
    const size_t slash = folder.rfind(L'/', end == 0 ? 0 : end - 1);
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

// This process's work folder inside the shared temp folder, after the work
// folders of processes that are gone are removed; the shared folder itself
// when none can be made there (a folder that cannot be written fails later,
// where it is used, with its reason).
std::wstring openWorkFolder(const std::wstring& shared)
{
    workFolder->close();
    if (shared.empty())
        return shared;
    platform::removeAbandonedWorkFolders(shared);
    if (workFolder->open(shared))
        return workFolder->path();
    // An instance that quits removes the shared folder when it is empty,
    // which may fall between this one's making it and opening its own
    // folder there: it is made again once, but only itself, never a missing
    // folder above it (a temp folder that is not there is reported).
    const std::wstring parent = parentOf(shared);
    if (!parent.empty() && platform::folderError(parent) == 0 && platform::makePrivateFolder(shared) &&
        workFolder->open(shared))
        return workFolder->path();
    return shared;
}

// Whether the folder holds nothing but its lock file.
bool onlyLockInside(const std::wstring& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(platform::toNativePath(folder), error))
        if (entry.path().filename() != "lock")
            return false;
    return !error;
}

void retire(std::unique_ptr<platform::ProcessWorkFolder> folder)
{
    if (folder->path().empty())
        return;
    if (onlyLockInside(folder->path()))
        folder->close();
    else
        formerWorkFolders.push_back(std::move(folder));
}

} // namespace

const std::wstring& coreWorkFolder()
{
    return workFolder->path();
}

bool moveWorkFolderTo(const std::wstring& tempFolder)
{
    const std::wstring shared = withSlash(tempFolder);
    if (shared.empty())
        return false;
    if (!workFolder->path().empty() && parentOf(workFolder->path()) == shared)
        return true;
    platform::removeAbandonedWorkFolders(shared);
    auto next = std::make_unique<platform::ProcessWorkFolder>();
    if (!next->open(shared))
        return false;
    setSwapFolder(next->path());
    setUiTempFolder(next->path());
    std::swap(workFolder, next);
    retire(std::move(next));
    return true;
}

void coreStartupTables(const std::wstring& programFolder, const std::wstring& settingsFolder, int workerCount)
{
    platform::returnLargeAllocationsToSystem();
    initColorManagement();
    // The core locks are built on first use; touching them here builds them
    // before any worker can race for them.
    (void)renderImageLoadLock();
    (void)renderImageCreationLock();
    (void)renderStateLock();
    startThreadPools(workerCount);
    // Per-slot scratch of the projection renderers, sized by the slots the
    // pools just numbered.
    vdr::initWorkerPointBuffers();
    defaultRegistrationConfig().setDefaults();
    initLookupTables();
    const std::wstring program = withSlash(programFolder);
    const std::wstring settings = withSlash(settingsFolder);
    setGlobalCameraDatabase(std::make_unique<CameraDatabase>(program.empty() ? std::wstring() : program + L"camdb.dat",
                                                             settings.empty() ? std::wstring() : settings + L"camdb.dat"));
}

void applyMemoryLimit()
{
    setMemoryBudgetLimit(int64_t(std::max(appSettings.images.memoryLimitMB, 0)) << 20);
    updateMemoryBudget();
}

void startImageSystemIn(const std::wstring& tempFolder)
{
    const std::wstring temp = openWorkFolder(withSlash(tempFolder));
    initImageSystem(temp);
    applyMemoryLimit();
    setUiTempFolder(temp);
    imgHistoryServices().tempFolder = [] { return uiTempFolder(); };
}

void coreStartup(const std::wstring& tempFolder, const std::wstring& programFolder, int workerCount,
                 const std::wstring& settingsFolder)
{
    readCpuFeatureFlags();
    captureMemoryStatus();
    hdr::initHdrTables();
    coreStartupTables(programFolder, settingsFolder, workerCount);
    initSettingsGlobals();
    installCoreUiCallbacks();
    startImageSystemIn(tempFolder);

    const std::wstring program = withSlash(programFolder);
    if (!program.empty()) {
        platform::setProgramFolder(program);
        hostStates = std::make_unique<HostDialogStates>();
        setImagePluginHost(
            std::make_unique<ImagePluginHost>(&hostStates->save, &hostStates->import, &hostStates->formats));
    }
}

void coreShutdown()
{
    setImagePluginHost(nullptr);
    hostStates.reset();
    setGlobalCameraDatabase(nullptr);
    if (isImageSystemInitialized())
        shutdownImageSystem();
    shutdownColorManagement();
    stopThreadPools();
    setUiTempFolder({});
    imgHistoryServices().tempFolder = nullptr;
    workFolder->close();
    formerWorkFolders.clear();
}

} // namespace vdr
