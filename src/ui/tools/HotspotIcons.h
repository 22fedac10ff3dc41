#pragma once

// The built-in pictures a hotspot can show: 45 static icons, 10 animated
// icons (sprite sheets, cut by the hotspot model's animation list) and the
// seven lens-flare variants, each as the menu action the hotspot tool
// offers. An icon action's data is the JSON array [picture path, anchor x,
// anchor y] that a chosen icon leaves in its hotspot; -1, -1 is no anchor.

#include <cstdint>
#include <span>

#include <QList>
#include <QString>

class QAction;
class QObject;

namespace vdr {

struct HotspotIconRecord {
    const char* objectName;
    const char* imagePath; // for an animation its sprite sheet
    const char* text;      // translated in the "ToolboxHotspots" context
    const char* previewPath; // animations: a still picture; static icons: empty
    int32_t anchorX;
    int32_t anchorY;
};

struct LensFlareRecord {
    const char* text;
    const char* iconPath;
    int32_t kind; // hotspot kind 7 to 13
};

// In menu order: the normal and the large ("groß") variants interleave.
std::span<const HotspotIconRecord> hotspotStaticIcons();
std::span<const HotspotIconRecord> hotspotAnimatedIcons();
std::span<const LensFlareRecord> hotspotLensFlares();

// The rich-text tool tip that shows the picture at its own size.
QString hotspotIconToolTip(const QString& picturePath);

// One action per record, in table order, appended to the list; the parent
// owns them.
void appendHotspotIconActions(std::span<const HotspotIconRecord> records, QList<QAction*>& list, QObject* parent);
// The seven lens-flare actions ("Variante 1" to "Variante 7", the kinds 7
// to 13 in this order), without object names.
QList<QAction*> makeLensFlareActions(QObject* parent);

// The icon of the "picture from file" action when the theme offers none.
inline constexpr char kOpenFileIconPath[] = ":/icons/icons/KorvaIcons/png/open.png";

} // namespace vdr
