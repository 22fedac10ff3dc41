#pragma once

// The tool a document window installs for each tool mode.

#include <cstdint>
#include <memory>

namespace vdr {

class BaseMouseHandler;
class MDIChildWin;
class PreviewRenderer;
class ProjectDocument;
class ViewState;

// The new tool for `mode`, or null when the window keeps its current tool
// (mode 7 without an imported panorama, unknown modes). Multi-row documents
// and mode 7 get the spherical view's tool.
std::unique_ptr<BaseMouseHandler> makeViewTool(int32_t mode, MDIChildWin* window, ProjectDocument* document,
                                               ViewState* view, PreviewRenderer* renderer);

} // namespace vdr
