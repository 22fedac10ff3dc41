#pragma once

// The hotspot tool's panel as far as it stands: its built-in icon actions
// and the list of the four picture files given to hotspots last, kept in
// [Applet] HotspotsLastUsedData1 to 4 (newest first). Each entry is the
// compact JSON array [path, anchor x, anchor y]; built-in pictures (paths
// beginning with ":") never enter it.

#include <array>
#include <string>

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include "ui/tools/ToolboxBase.h"

class QAction;

namespace vdr {

struct HotspotEntry;

class ToolboxHotspots : public ToolboxBase {
    Q_OBJECT
public:
    using ToolboxBase::ToolboxBase;
    void delHSButtonClicked();

    // One action per static (buildIconActions) or animated
    // (buildIconActions2) built-in icon, in menu order, appended to the
    // list; the panel's widget (the panel without one) is their parent.
    void buildIconActions(QList<QAction*>& list);
    void buildIconActions2(QList<QAction*>& list);

    // Puts the item's picture file in front, unless the item has no bitmap,
    // the path is empty or built in, or the file is in the list already
    // (which keeps its place). The fourth entry drops out.
    static void addLastUsed(const HotspotEntry* item);
    // Empties every entry of the path; the others move up in their order.
    static void removeLastUsed(const std::wstring& path);
    // The entry's array: a path and two 32-bit integers, else empty. Line
    // breaks inside the text are ignored.
    static QJsonArray parseLastUsedEntry(const QString& text);
    // Element 0 of the entry's array; the string "" for an empty one.
    static QJsonValue lastUsedEntryPath(const QString& text);

    // Fills a menu action from a parsed entry: a built-in picture takes the
    // text, tool tip and icon of its icon action; a file its name, a tool
    // tip with the picture and its icon (only when the path names a regular
    // file). An empty entry empties the action.
    void updatePopupMenu(QAction* action, const QJsonArray& entry);
    // The four actions of "Zuletzt verwendete Dateien:" from the list: each
    // filled, its data the parsed entry, shown only with a text.
    void fillLastUsedActions(const std::array<QAction*, 4>& actions);

    QList<QAction*> staticIconActions;
    QList<QAction*> animatedIconActions;
};

} // namespace vdr
