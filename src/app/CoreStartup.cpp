#include "app/CoreStartup.h"

#include <memory>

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
#include "platform/ProcessWorkFolder.h"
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
platform::ProcessWorkFolder workFolder;

std::wstring withSlash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder;
}

// This process's work folder inside the shared temp folder, after the work
// folders of processes that are gone are removed; the shared folder itself
// when none can be made there (a folder that cannot be written fails later,
// where it is used, with its reason).
std::wstring openWorkFolder(const std::wstring& shared)
{
    workFolder.close();
    if (shared.empty())
        return shared;
    platform::removeAbandonedWorkFolders(shared);
    return workFolder.open(shared) ? workFolder.path() : shared;
}

} // namespace

const std::wstring& coreWorkFolder()
{
    return workFolder.path();
}

void coreStartupTables(const std::wstring& programFolder, const std::wstring& settingsFolder, int workerCount)
{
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

void startImageSystemIn(const std::wstring& tempFolder)
{
    const std::wstring temp = openWorkFolder(withSlash(tempFolder));
    initImageSystem(temp);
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
    workFolder.close();
}

} // namespace vdr
