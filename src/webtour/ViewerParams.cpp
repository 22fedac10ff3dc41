#include "webtour/ViewerParams.h"

namespace webtour {

// The parameter file's writer is not part of this build yet: every export
// reports its files as not written, and no page is written for them.
bool writeViewerParams(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                       const std::wstring&, const std::wstring&, const vdr::ExportParams&)
{
    return false;
}

} // namespace webtour
