#pragma once

// The in-memory form of one open project: the panorama model with its
// state, options, metadata and render output settings. The document window
// holds one per window; the batch renderer builds one per job.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "io/DocumentModeController.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/RenderOutputSettings.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaState.h"

namespace vdr {

class ProjectDocument {
public:
    // Called by the multi-row panorama's live preview with 0 when a new
    // preview image is ready.
    using PreviewCallback = std::function<void(int32_t)>;

    // `name` is the project's name without folder and extension; the
    // panorama keeps it. Kind 2 builds a multi-row panorama, any other kind
    // a single-row one of that kind (1 a document). The mode controller
    // comes last, over the finished panorama.
    ProjectDocument(std::wstring name, int32_t documentNumber, int32_t kind, PreviewCallback previewCallback);
    ProjectDocument(const ProjectDocument&) = delete;
    ProjectDocument& operator=(const ProjectDocument&) = delete;
    // The panorama goes first (it still uses the options while it goes),
    // then the controller with its snapshot, then the settings, metadata
    // and options.
    ~ProjectDocument();

    std::unique_ptr<PanoramaBase> panorama;
    std::unique_ptr<DocumentModeController> modeController;
    PanoramaState state;
    PanoramaOptions options;
    PanoramaMetadata metadata;
    RenderOutputSettings outputSettings;
    // The output paths as the project file stored them when it was read,
    // cleared for each one the user chooses in a dialog: an output whose
    // path is still the stored one is the project's choice, not the user's,
    // and replaces only the program's own earlier output.
    RenderOutputSettings projectOutputs;
    // The render panel hands the document to the batch renderer instead of
    // rendering it now; not stored in the project.
    bool batchRender = false;
};

} // namespace vdr
