#include "ui/export/WebExport.h"

namespace vdr {

ExportAppletEntry exportAppletEntry = &export_applet;

std::wstring fillExportParams(PanoramaBase&, int32_t, int32_t, int32_t, const std::wstring&)
{
    return {};
}

int exportInteractivePanoramaDirect(ProjectDocument&, KvRenderer::StreamImage*, int32_t, bool)
{
    return 1;
}

} // namespace vdr
