#include "io/ProjectDocument.h"

#include <utility>

#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"

namespace vdr {

ProjectDocument::ProjectDocument(std::wstring name, int32_t documentNumber, int32_t kind,
                                 PreviewCallback previewCallback)
{
    if (kind == kPanoramaMultiRow) {
        auto preview = [callback = std::move(previewCallback)] {
            if (callback)
                callback(0);
        };
        panorama = std::make_unique<PanoramaMultiRow>(std::move(name), documentNumber, &state, &options, &metadata,
                                                      std::move(preview));
    } else {
        panorama = std::make_unique<singlerow::PanoramaSingleRow>(std::move(name), documentNumber, &state,
                                                                  &options, &metadata);
        panorama->kind = kind == kPanoramaPlanar ? kPanoramaPlanar : kPanoramaSingleRow;
    }
    modeController = std::make_unique<DocumentModeController>(panorama.get(), &state, &options);
}

ProjectDocument::~ProjectDocument()
{
    panorama.reset();
    if (modeController)
        modeController->snapshot.clear();
    modeController.reset();
}

} // namespace vdr
