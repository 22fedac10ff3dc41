#pragma once

// Main-window members and user-interface callbacks that later work builds:
// until then each body records its call here, in the form
// "name (argument, ...)", and does nothing else (a chooser answers
// "cancelled").

#include <string>
#include <vector>

#include <QString>

class QWidget;

namespace vdr {

// Every recorded call so far, oldest first (tests clear it).
extern std::vector<QString> pendingMemberCalls;
// Adds one call, already in that form.
void recordPendingCall(const QString& call);

// Asks for the folder now holding a missing input image; empty: none.
void relocateMissingImage(QWidget* parent, const std::wstring& path, std::wstring& folder);
// The hotspot-bitmap and the graphic-file choosers: 1 with the path chosen,
// 0 when cancelled.
int chooseHotspotBitmap(std::wstring& path);
int chooseGraphicFile(std::wstring& path);

} // namespace vdr
