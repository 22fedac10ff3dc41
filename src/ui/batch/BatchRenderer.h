#pragma once

// Renders one batch job without a window: the job's project is read into a
// document of its own that no window shows, rendered once at full size and
// written to every output the project names, with the time of each phase.
// Its two halves serve the render panel too, on documents open in a window:
// prepareOutputs readies a panorama and its outputs, saveOutputs renders a
// document and writes its outputs. All feedback goes through the
// user-interface callbacks. GUI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "io/BatchRenderEntry.h"
#include "ui/dialogs/SaveDialogInitState.h"

namespace vdr {

class PanoramaBase;
class ProjectDocument;
struct RenderOutputSettings;

// The phase of saveOutputs that has just ended.
enum class tRenderState : int32_t {
    rendered = 1,
    imageSaved = 2,
    hdrImageSaved = 3,
    html5Saved = 4,
    cleanedUp = 5,
};

// The phase times of one render, in milliseconds: slot s (1 to 5) gets the
// time from the previous mark to the report of state s, and the mark moves
// on, so a phase that is not reported adds its time to the next reported
// one. Slot 0 stays 0.
struct RenderPhaseTimes {
    explicit RenderPhaseTimes(int64_t startNs) : markNs(startNs) {}
    void report(tRenderState state, int64_t nowNs);
    // Render and clean-up; the three outputs.
    double renderingMs() const { return ms[1] + ms[5]; }
    double savingMs() const { return ms[2] + ms[3] + ms[4]; }

    int64_t markNs;
    std::array<double, 6> ms{};
};

class BatchRenderer {
public:
    // true: render anyway; false: give up.
    using FormatCheck = std::function<bool(tSaveDialogInitState)>;
    using RenderStateReport = std::function<void(tRenderState)>;

    // Renders the job's project to its stored outputs. Rewrites the job's
    // outputs and geometry from the file, nothing else of it. stageCounter
    // grows by 3 for a single-row project and by 1 for a multi-row one with
    // adaptive blending (the run's progress weights). The four times are in
    // milliseconds. skipExisting leaves outputs whose file exists alone.
    static tRenderError render(BatchRenderEntry& job, int& stageCounter, double& initialisationMs,
                               double& loadingMs, double& renderingMs, double& savingMs, bool skipExisting);

    // Puts the Exif and resolution choices into the first image, answers
    // the output size and, for a multi-row panorama, the XMP angle record;
    // when a wanted output's format cannot hold that size, the format check
    // decides. true: render.
    static bool prepareOutputs(PanoramaBase& panorama, int& width, int& height, const RenderOutputSettings& outputs,
                               const FormatCheck& formatCheck);

    // Renders the document once and writes each output its settings name;
    // the panorama is returned to its state before. Before the render every
    // output goes through the output guard: one that is the project file or
    // one of the photographs fails the whole call with saveError, told in a
    // message box even when quiet (a batch run logs it). projectFile, when
    // given, is the project whose stored outputs these are: they may then
    // replace only earlier outputs of their kind (images the program wrote,
    // its pages). Without it the document's own project file is kept, and
    // so is the rule for each output whose path is still the one the
    // project file stored. A page whose export would replace a file of
    // another's beside it fails the call the same way. quiet shows no other
    // message box.
    static tRenderError saveOutputs(ProjectDocument& document, int width, int height, const FormatCheck& formatCheck,
                                    const RenderStateReport& renderState, bool quiet, bool skipExisting,
                                    const std::wstring& projectFile = {});
};

} // namespace vdr
