#include "ui/StandInCalls.h"

namespace vdr {

std::vector<QString> standInCalls;

void recordStandInCall(const QString& call)
{
    standInCalls.push_back(call);
}

} // namespace vdr
