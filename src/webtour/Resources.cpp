#include "webtour/Resources.h"

#include <QtGlobal>

static void initWebtourArt()
{
    Q_INIT_RESOURCE(webtour_art);
}

namespace webtour {

void initResources()
{
    static const bool once = (initWebtourArt(), true);
    (void)once;
}

} // namespace webtour
