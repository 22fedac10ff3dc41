#pragma once

// The main program's side of the interactive web page export.
// Missing: the export parameters, the export dialog and the page writer
// (webtour's operations 0 and 1). Until then no page can be made: the
// parameters answer no page path, as a cancelled dialog would, and the
// direct export fails.

#include <cstdint>
#include <string>

#include "webtour/ExportApplet.h"

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

// Every call of webtour's entry goes through this pointer: it names
// export_applet of libwebtour.so, and tests point it at a recording fake.
using ExportAppletEntry = int64_t (*)(int32_t operation, ExportParams* params, intptr_t* inout);
extern ExportAppletEntry exportAppletEntry;

class PanoramaBase;
class ProjectDocument;

// Fills the export parameters for an image of width x height and proposes
// `pagePath`; the page path the export is to write, empty when none.
std::wstring fillExportParams(PanoramaBase& panorama, int32_t width, int32_t height, int32_t mode,
                              const std::wstring& pagePath);

// Writes the page named by the document's html5Path for the rendered image
// (kind 0 or 1) without a dialog: 0 written, 5 the viewer files are
// missing, any other value a write failure.
int exportInteractivePanoramaDirect(ProjectDocument& document, KvRenderer::StreamImage* image, int32_t kind,
                                    bool quiet);

} // namespace vdr
