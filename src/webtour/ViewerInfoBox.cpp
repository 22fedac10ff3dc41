// The information box: an HTML text over the panorama, closed by a click.

#include "webtour/ControlTables.h"
#include "webtour/SafeMarkup.h"
#include "webtour/ControlsJson.h"
#include "webtour/ViewerControls.h"

namespace webtour {

using namespace controls;
namespace t = tables;

void buildInfoBox(QJsonObject& box, int design, const QString& text, const QString& id)
{
    box.insert(QStringLiteral("id"), id);
    box.insert(QStringLiteral("captureMouse"), true);
    box.insert(QStringLiteral("checkHover"), true);
    box.insert(QStringLiteral("align"), QStringLiteral("center"));
    box.insert(QStringLiteral("xoff"), 0);
    box.insert(QStringLiteral("yoff"), -30);
    put(box, "maxwidth", t::kInfoBoxMaxWidth);
    put(box, "onclick", t::kInfoBoxClick);
    // A design outside the tables has no look of its own: the box keeps no
    // style and shows nothing rather than a text without its frame.
    if (!isDesign(design)) {
        box.insert(QStringLiteral("text"), QString());
        return;
    }
    const t::InfoBoxDesign& d = t::kInfoBoxDesigns[design];
    put(box, "style", d.style);
    // The text is HTML, but only its formatting reaches the page.
    box.insert(QStringLiteral("text"), qs(d.opening) + safeMarkup(text) + qs(t::kInfoBoxClose));
}

} // namespace webtour
