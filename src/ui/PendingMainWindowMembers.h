#pragma once

// Main-window members and user-interface callbacks that later work builds:
// until then each body records its call here, in the form
// "name (argument, ...)", and does nothing else.

#include <string>
#include <vector>

#include <QString>

class QWidget;

namespace vdr {

// Every recorded call so far, oldest first (tests clear it).
extern std::vector<QString> pendingMemberCalls;
// Adds one call, already in that form.
void recordPendingCall(const QString& call);

} // namespace vdr
