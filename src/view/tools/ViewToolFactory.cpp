#include "view/tools/ViewToolFactory.h"

#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "view/MouseHandlers.h"

namespace vdr {

std::unique_ptr<BaseMouseHandler> makeViewTool(int32_t mode, MDIChildWin* window, ProjectDocument* document,
                                               ViewState* view, PreviewRenderer* renderer)
{
    PanoramaBase* panorama = document ? document->panorama.get() : nullptr;
    auto make = [&](auto* tag) -> std::unique_ptr<BaseMouseHandler> {
        using Tool = std::remove_pointer_t<decltype(tag)>;
        return std::make_unique<Tool>(window, document, view, renderer);
    };
    if (panorama && panorama->kind == kPanoramaMultiRow)
        return make((Mouse3DHandler*)nullptr);
    switch (mode) {
    case ToolMode::None:
    case ToolMode::HdrToneMapping:
    case ToolMode::PostProcessing:
        return make((ScrollMouseHandler*)nullptr);
    case ToolMode::ImageSelection:
        return make((ImgSelectMouseHandler*)nullptr);
    case ToolMode::FocalLength:
        return make((HorizonMouseHandler*)nullptr);
    case ToolMode::Alignment:
        return make((AlignMouseHandler*)nullptr);
    case ToolMode::Exposure:
        return make((BrightMouseHandler*)nullptr);
    case ToolMode::Render:
    case ToolMode::ImageCrop:
        return make((CropMouseHandler*)nullptr);
    case ToolMode::Hotspots:
        return make((HotspotsMouseHandler*)nullptr);
    case ToolMode::Horizon3D:
        if (panorama && panorama->isPanoramaAngleSet())
            return make((Mouse3DHandler*)nullptr);
        return nullptr;
    case ToolMode::Graphics:
        return make((GraphicsMouseHandler*)nullptr);
    case ToolMode::Details:
        return make((DetailsMouseHandler*)nullptr);
    case ToolMode::Blending:
        return make((BlendMouseHandler*)nullptr);
    default:
        return nullptr;
    }
}

} // namespace vdr
