#pragma once

// webtour's one entry point. The program calls it with an operation, the
// parameter record it filled and one pointer-sized in/out slot:
//   0  runs the export dialog (or takes the proposed page path when
//      `noDialog` is set) and arms operation 1; the slot becomes 0;
//   1  writes the page and its files when armed; the slot receives the
//      result: 0 written or nothing armed, 1 the page cannot be written,
//      2 another file cannot be written, 3 a file or folder under one of
//      the export's names is no earlier export's (its path goes into
//      `failureOut`, nothing is written), 5 the viewer files are missing;
//   2  hands out the export settings as a new blob (its first int32 is its
//      length in bytes), 3 frees that blob;
//   4  hands out the start view as a new ViewRecord, 5 frees it;
//   6  loads the settings from the blob in the slot (null: defaults);
//   7  sets the start view from the ViewRecord in the slot (null: default);
//   8  checks the armed export's names without writing: the slot receives
//      1 and `failureOut` the path when operation 1 would answer 3, else 0;
//   9  the slot receives which of the project's own scripts the page
//      carries: 1 the close button's, 2 a custom menu entry's (a sum).
//  10  the slot receives 1 when the settings ask for the map but it is left
//      out for want of a key (fewer than 10 characters), else 0.
// Any other operation stores 0 in the slot. The result is always 0. Blobs
// and records handed out stay webtour's until freed through 3 and 5; those
// handed in stay the caller's. Calls run on the GUI thread and must not
// overlap: webtour keeps its state between them.

#include <cstdint>

#include "webtour/ExportParams.h"

extern "C" __attribute__((visibility("default"))) int64_t export_applet(int32_t operation,
                                                                         vdr::ExportParams* params,
                                                                         intptr_t* inout);
