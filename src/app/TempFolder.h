#pragma once

// The folder of every temporary file of the program (work images, swap
// files, intermediate renders): "pano_temp/" inside a temp base folder that
// is private to the user, and the first-instance clean-up of files earlier
// runs left there.

#include <functional>
#include <string>

#include <QString>

#include "platform/InstanceLock.h"

namespace vdr {

struct TempFolders {
    std::wstring tempBase;   // ends with "/"
    std::wstring workFolder; // tempBase + "pano_temp/"
    bool checkDone = false;  // the read-write check ran in this run
    // Why the last setup could not make the folders: the folder and the
    // system's error number (0: it could).
    std::wstring failedFolder;
    int failure = 0;
};

// The process's paths, on the user-interface thread.
extern TempFolders tempFolders;

// The per-user default base: the system's temp folder (TMPDIR as it is
// named, else QDir::tempPath()) followed by "korvane-<uid>/". Also the
// default of [Temp] TempDir.
std::wstring defaultTempBase();

// Computes the base and the work folder from the [Temp] settings and
// creates them (0700, each a real folder of this user). When the chosen
// folder is unusable the default base is taken and *fallback set to 1 (left
// as it is otherwise). False when that fails too; the work folder then
// still names the default base + "pano_temp/", and the failure is noted in
// tempFolders. The system's temp folder itself is never made: one that is
// missing (a TMPDIR naming no folder) fails, it is not replaced by another.
bool setupTempFolder(int* fallback = nullptr);

// Removes the work folder when nothing is left in it, at a clean quit (the
// folders of other instances at work keep it). The base stays: it may be
// the user's own folder, and it holds the first-instance marker.
void removeEmptyWorkFolder();

// "<folder>: <the system's reason>" of the last setup that failed, empty
// after one that succeeded.
std::wstring tempFolderFailureText();

// Writes, reads back and deletes the probe file "KorvaneRW.txt" in the
// folder: 0 done, 1 not created, 2 not opened again, 3 read back other
// text, 4 not deleted.
int testTempFolderReadWrite(const std::wstring& folder);

// Marks the check done and probes the work folder; on failure passes the
// title and the message naming the work folder to showError, then, when
// openPrefs is set, calls openPrefsPage (which shows the preferences on
// their temp-folder page).
void checkTempFolderAccess(bool openPrefs, const std::function<void(const QString&, const QString&)>& showError,
                           const std::function<void()>& openPrefsPage);

// Takes the first-instance marker; the first instance deletes the "*.bmp"
// and "*.jpg" files left in the work folder. True when the marker was
// taken.
bool claimSingleInstance(platform::InstanceLock& marker);

} // namespace vdr
