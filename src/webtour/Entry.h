#pragma once

// The web export's operations behind the library's one entry, and the
// state they keep between calls (see webtour/ExportApplet.h for the
// operations as the program sees them).

#include <cstdint>
#include <string>

#include "webtour/AppletSettings.h"
#include "webtour/ExportParams.h"
#include "webtour/ExportState.h"

namespace webtour {

struct StartView {
    double pan = 0.0;
    double tilt = 0.0;
    double hfov = 0.0;
    double minHfov = 0.0;
    double maxHfov = 0.0;
};

struct EntryState {
    vdr::ExportParams* params = nullptr; // the record of the latest call
    StartView view;
    bool viewFromRecord = false;  // the start view came from a view record
    bool settingsFromBlob = false; // the settings came from a blob
    AppletSettings settings;
    ExportState exportState;
    uint8_t* lastBlob = nullptr;          // handed out by operation 2
    vdr::ViewRecord* lastView = nullptr;  // handed out by operation 4
    // The size lines of the latest successful write and their total.
    std::wstring lastReport;
    int64_t lastReportTotalKb = 0;
    // While operation 1 writes: the staging folder its files go into and
    // the output folder they are put into at the end.
    std::wstring stagingFolder;
    std::wstring stagedFor;
    // The system's error number of the export's first failed write.
    int writeError = 0;
    // Why the export failed where no error number says it: a logo that is
    // no image, a sound that is no sound file ("path: reason").
    std::wstring failureReason;
    // While operation 1 writes: the base of the names of its tiles and
    // preview, the page's own or its other generation's (tileGenerationFor);
    // empty: the page's own.
    std::wstring tileBase;
};

// The library's one state, from load to unload.
EntryState& entryState();

int64_t exportApplet(int32_t operation, vdr::ExportParams* params, intptr_t* inout);

// The stored start view of the current record when it holds one (hfov
// above 0), else one that shows the image's middle.
StartView defaultStartView();

// Operation 0: the export dialog, or with `noDialog` the proposed page
// path, then the names of the export. The slot becomes 0.
void runExportDialog(intptr_t* inout);

// Path parts; "/" and "\" both separate.
// The text after the last separator; the whole path when there is none or
// the only one is its first character.
std::wstring fileNameOf(const std::wstring& path);
// The text before the last separator with "/" appended, empty when there
// is no separator after the first character.
std::wstring folderOf(const std::wstring& path);
// The file name without an extension of at most five characters.
std::wstring baseNameOf(const std::wstring& path);

// Writes the export files of the armed export (operation 1); the result
// code of the operation.
int32_t writeExportFiles();
// Operation 8: whether operation 1 would find a file of another's under one
// of the armed export's names; its path then goes into `failureOut`.
bool armedExportIsForeign();

} // namespace webtour
