#pragma once

// What a multi-row document shows in its "Einzelbilder" tab: every input
// image as a thumbnail, in a plain table before the optimised stage, in the
// rows and columns of the grid arrangement when it is on, and from the
// optimised stage on the largest connected group spread out by a
// force-directed placement of their aligned directions, with link lines
// between matched pairs, the images outside the group in a block above and
// a status line with the counts and the grade of the match.
//
// Thumbnails go into the overview's render buffer and reach the view image
// through the display transform; captions, labels, lines and frames are
// drawn on the view image afterwards. GUI thread only.
//
// Content coordinates are pixels of the whole overview; view coordinates
// are content coordinates minus the document canvas's scroll values.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/Geometry.h"
#include "view/OverviewLayout.h"

class QImage;
class QPainter;

namespace vdr {

class InputImage;
class LineDrawer;
class PanoramaBase;
class RenderBuffer;
class ViewState;

// A link's label box of the last paint, view coordinates, all four edges
// inclusive.
struct LinkLabel {
    int32_t first = -1;
    int32_t second = -1;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The colour (0xRRGGBB) of a control-point error: green below 0.4, red
// above 2.0, and from green to red between.
uint32_t overviewErrorColour(double error);

class ImageSetOverview {
public:
    ImageSetOverview(QImage* viewImage, double uiScale);
    ~ImageSetOverview();
    ImageSetOverview(const ImageSetOverview&) = delete;
    ImageSetOverview& operator=(const ImageSetOverview&) = delete;

    // Draws the dirty rectangle (view coordinates, right and bottom
    // exclusive) into the view image; image numbers need a line drawer.
    void paint(PanoramaBase* panorama, ViewState* view, QImage* target, const trect& rect, LineDrawer* drawer);
    void updateThumbnailScale(PanoramaBase* panorama);
    // Builds or reuses the optimised-stage placement and stores the
    // overview content size on the panorama.
    void layoutAligned(PanoramaBase* panorama);
    bool layoutIsCurrent(PanoramaBase* panorama);
    // The content rectangle of image `index`'s thumbnail, grown by inflate.
    trect thumbnailRect(PanoramaBase* panorama, int32_t index, int32_t inflate);
    // The panorama index of the image whose thumbnail holds the view point
    // (right and bottom edges excluded), or -1.
    int32_t thumbnailAt(int32_t x, int32_t y, PanoramaBase* panorama, ViewState* view);
    // The link whose label box holds the view point (edges included), with
    // the panorama indices of its two images; -1 (and -1, -1) for none.
    int32_t linkAt(int32_t x, int32_t y, PanoramaBase* panorama, int32_t& first, int32_t& second);

    // The grid caption and the caption of the images outside the grid.
    static std::wstring gridCaption(int32_t gridImages, int32_t rowsInUse, int32_t columnsInUse, bool brackets,
                                    int32_t perBracket);
    static std::wstring furtherImagesCaption(int32_t count);
    // "Mittlere Abweichung ..." with the grade of the mean deviation, the
    // number under the C locale; "-" and 0 without a group.
    std::wstring qualityText(bool hasGroup, double error) const;
    // The grade of a mean deviation.
    const std::wstring& grade(double error) const;
    // A link label's text, "%.2f%%" in the user's number format.
    static std::wstring linkLabelText(double error);

    // The thumbnail size T, the margin f and the caption line height L.
    int32_t thumbnailSize() const;
    int32_t margin() const;
    int32_t lineHeight() const;

    QImage* viewImage = nullptr;
    std::unique_ptr<RenderBuffer> buffer;
    std::vector<LayoutPoint> groupPositions;
    std::vector<LayoutPoint> layoutPositions;
    int32_t layoutImageCount = 0;
    std::vector<LayoutLink> links;
    int32_t linkCount = 0;
    std::vector<int32_t> unassignedImages;
    std::vector<int32_t> unassignedIndex;
    std::vector<LayoutPoint> unassignedPositions;
    int32_t unassignedCount = 0;
    std::vector<LinkLabel> linkLabels;
    int32_t linkLabelCount = 0;
    std::wstring unassignedFormat;
    std::wstring containedFormat;
    std::wstring qualityFormat;
    std::wstring gradeTexts[5];
    int32_t groupTop = 0;
    double thumbnailScale = 1.0;
    double uiScale = 1.0;
    int32_t hoveredLink = -1;
    int32_t hoveredImage = -1;

private:
    // The panorama indices of the largest group's images, ascending.
    std::vector<int32_t> containedImages(PanoramaBase* panorama) const;
    std::vector<LayoutLink> currentLinks(PanoramaBase* panorama, const std::vector<int32_t>& contained) const;
    trect thumbnailExtent(PanoramaBase* panorama, int32_t index) const;
    int32_t columns(PanoramaBase* panorama) const;
    int32_t stage(PanoramaBase* panorama) const;
    void drawThumbnail(PanoramaBase* panorama, int32_t index, int32_t scrollX, int32_t scrollY);
    void drawImageFrame(PanoramaBase* panorama, ViewState* view, QPainter& painter, LineDrawer* drawer,
                        int32_t index, uint32_t colour, bool full, int32_t scrollX, int32_t scrollY);
    void paintPlain(PanoramaBase* panorama, QPainter& painter, LineDrawer* drawer, const trect& rect,
                    int32_t scrollX, int32_t scrollY);
    // The number labels of the images in `order`, when the setting is on.
    void drawImageNumbers(PanoramaBase* panorama, QPainter& painter, LineDrawer* drawer,
                          const std::vector<int32_t>& order, int32_t scrollX, int32_t scrollY);
    void paintGrid(PanoramaBase* panorama, QPainter& painter, LineDrawer* drawer, const trect& rect,
                   int32_t scrollX, int32_t scrollY);
    void paintAligned(PanoramaBase* panorama, ViewState* view, QPainter& painter, LineDrawer* drawer,
                      const trect& rect, int32_t scrollX, int32_t scrollY);
    void drawLinkLabel(QPainter& painter, double cx, double cy, uint32_t colour, double error, int32_t link,
                       int32_t first, int32_t second);
};

} // namespace vdr
