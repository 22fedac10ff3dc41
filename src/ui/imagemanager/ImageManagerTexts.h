#pragma once

// What the image manager shows in its tree: per image and per group, the
// values as short texts, then small HTML cells built from them. The cells
// carry colour markers that the tree's delegate replaces when it paints and
// named links the panel acts on. Every text that comes from outside (file
// names, Exif values) is escaped when it goes into a cell, so it always
// shows as written and never forms a link.

#include <string>
#include <vector>

#include <QColor>
#include <QSize>
#include <QString>

namespace vdr {

class IMTreeItem;
class PanoImage;
class PanoramaBase;

// Column categories of the panel: bits of ImageManagerTexts::categories.
inline constexpr int kImageManagerProperties = 1;
inline constexpr int kImageManagerOrientation = 2;
inline constexpr int kImageManagerExposure = 4;

// How an image takes part in the optimisation, filled with its value texts.
struct ImageOptimisationSummary {
    const PanoImage* image = nullptr; // the second image
    int index = -1;
    bool inAlignedSet = false;
    bool viewpointOptimised = false;
    bool orientationOptimised = false;
    bool exposureOptimised = false;
    bool noViewpointValues = false;
};

// The panel's text part: the state of the panel the texts depend on, and
// the routines that fill the tree's items. Nothing here changes the
// panorama or tells the model about a change.
struct ImageManagerTexts {
    using Texts = std::vector<std::string>;

    PanoramaBase* panorama = nullptr;
    // The panorama's stage was 3 or more at the panel's last refresh.
    bool aligned = false;
    // The shown column categories (kImageManager... bits).
    int categories = kImageManagerProperties;
    // The tree's icon size and its palette's Base colour.
    QSize iconSize = QSize(64, 48);
    QColor background = QColor(0x30, 0x30, 0x30);

    IMTreeItem* createGroupItem(int group) const;
    IMTreeItem* createImageItem(int image) const;
    void setGroupItemTexts(int group, IMTreeItem* item) const;
    void setImageItemTexts(int image, IMTreeItem* item) const;

    // 34 entries (8-bit, UTF-8), "-" for every entry that stays empty.
    static void imageValueTexts(PanoramaBase* panorama, int image, Texts& texts, ImageOptimisationSummary& summary);
    // 16 entries merged over the group's images ("variabel" where they
    // differ); returns how many images were merged.
    static int groupValueTexts(PanoramaBase* panorama, int group, Texts& texts);

    static QString pictureInfoHtml(const Texts& texts);
    static QString pictureNameDateHtml(const Texts& texts);
    static QString pictureExposureHtml(const Texts& texts);
    QString orientationHtml(const Texts& texts, int mode, const ImageOptimisationSummary& summary) const;
    QString viewpointHtml(const Texts& texts, int mode, const ImageOptimisationSummary& summary) const;
    QString exposureHtml(const Texts& texts, const ImageOptimisationSummary& summary) const;
    QString lensPropertiesHtml(const Texts& texts, bool lensHover, bool vignHover, int mode, int count) const;
};

} // namespace vdr
