#pragma once

// The small file and folder questions other parts of the program ask
// through the main window: the folder that now holds a moved input image,
// and one hotspot bitmap, graphic or mask file. Each remembers the folder
// of a choice in its [RecentFiles] setting. GUI thread only.

#include <string>

class QWidget;

namespace vdr {

// Asks whether to look for the images elsewhere and for that folder;
// `folder` ends empty when the user gives none.
void relocateMissingImage(QWidget* parent, const std::wstring& path, std::wstring& folder);
// 1 with the chosen path in `path`, 0 (and `path` untouched) when
// cancelled.
int chooseHotspotBitmap(std::wstring& path);
int chooseGraphicFile(std::wstring& path);
bool loadMaskImage(QWidget* parent, std::wstring& path);

} // namespace vdr
