#include "support/TestEnvironment.h"

#include "app/CoreUiCallbacks.h"
#include "color/PostProcessTonemap.h"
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
    vdr::stopThreadPools();
}

int startupWorkerSlotCount()
{
    return slotCountAfterStart;
}

} // namespace korvane::test
