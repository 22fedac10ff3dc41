#include "webtour/Entry.h"

namespace webtour {

// The page and its files are not written by this build yet: an armed
// export answers as one whose viewer files are missing, and nothing is
// written.
int32_t writeExportFiles()
{
    return 5;
}

} // namespace webtour
