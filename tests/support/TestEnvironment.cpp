#include "support/TestEnvironment.h"

#include "platform/CpuFeatures.h"

namespace korvane::test {

void CoreEnvironment::SetUp()
{
    vdr::readCpuFeatureFlags();
}

void CoreEnvironment::TearDown()
{
}

} // namespace korvane::test
