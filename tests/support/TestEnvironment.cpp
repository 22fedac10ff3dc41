#include "support/TestEnvironment.h"

#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "color/PostProcessTonemap.h"
#include "image/ImageSystem.h"
#include "platform/CpuFeatures.h"
#include "render/Projection.h"
#include "threading/ThreadPool.h"

namespace korvane::test {

namespace {
int slotCountAfterStart = 0;
}

void CoreEnvironment::SetUp()
{
    vdr::readCpuFeatureFlags();
    vdr::installCoreUiCallbacks();
    vdr::startThreadPools(kPoolWorkers);
    vdr::initWorkerPointBuffers();
    vdr::hdr::initHdrTables();
    slotCountAfterStart = vdr::nextWorkerSlot.load();
}

void CoreEnvironment::TearDown()
{
    // The reverse of the program's start-up. Colour management and the image
    // system are started by the tests that need them (before their first
    // image, as the program does before the pools run); both shutdowns do
    // nothing when nothing was started.
    vdr::stopThreadPools();
    if (vdr::isImageSystemInitialized())
        vdr::shutdownImageSystem();
    vdr::shutdownColorManagement();
    vdr::uiCallbacks = nullptr;
}

int startupWorkerSlotCount()
{
    return slotCountAfterStart;
}

} // namespace korvane::test
