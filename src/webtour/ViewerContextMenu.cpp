// The viewer's context menu.

#include <string>

#include "webtour/AppletSettings.h"
#include "webtour/ControlTables.h"
#include "webtour/ControlsJson.h"
#include "webtour/Text.h"
#include "webtour/ViewerControls.h"

// A build setting; the maker's page when the build names one.
#ifndef KORVANE_ABOUT_URL
#define KORVANE_ABOUT_URL "about:blank"
#endif

namespace webtour {

using namespace controls;
namespace t = tables;

QString aboutAddress() { return QStringLiteral(KORVANE_ABOUT_URL); }

void buildContextMenu(QJsonObject& controlsObject, QJsonArray& actions, QJsonObject& translations,
                      const AppletSettings& settings, bool gyro)
{
    QJsonObject menu;
    menu.insert(QStringLiteral("id"), QStringLiteral("menu"));
    put(menu, "style", t::kMenuStyle);
    QJsonArray items;
    std::string onshow = t::kMenuShowHead;
    // Set after a separator, so that two in a row give one.
    bool afterSeparator = false;
    for (const ContextMenuItem& item : settings.contextMenu) {
        // A gyroscope entry without a gyroscope leaves no trace, not even in
        // the separator rule.
        if (item.type == 4 && !gyro)
            continue;
        QJsonObject entry;
        if (item.type == 0) {
            if (!afterSeparator)
                put(entry, "caption", t::kMenuSeparator);
        } else if ((item.type >= 1 && item.type <= 5) || item.type == 7) {
            const t::MenuEntry& e = t::kMenuEntries[item.type];
            if (e.id)
                entry.insert(QStringLiteral("id"), QLatin1String(e.id));
            if (e.onclick)
                put(entry, "onclick", e.onclick);
            else if (item.type == 5)
                put(entry, "onclick",
                    t::kMenuAboutHead + quotedScriptString(aboutAddress().toStdWString()) + t::kMenuAboutTail);
            else
                // The project's own script, run only by the click.
                put(entry, "onclick", t::kMenuCustomHead + scriptRunOnClick(item.action) + t::kMenuCustomTail);
            if (e.oninit)
                put(entry, "oninit", e.oninit);
            if (item.type == 7)
                entry.insert(QStringLiteral("caption"), QString::fromStdWString(item.caption));
            if (e.english)
                put(translations, e.english, e.german);
            if (e.showPiece)
                onshow += e.showPiece;
            if (e.actionId)
                actions.append(action(e.actionId, e.actionFunc));
        }
        if (!entry.isEmpty())
            items.append(entry);
        afterSeparator = item.type == 0;
    }
    menu.insert(QStringLiteral("items"), items);
    put(menu, "onshow", onshow + t::kMenuShowTail);
    controlsObject.insert(QStringLiteral("contextmenu"), menu);
}

} // namespace webtour
