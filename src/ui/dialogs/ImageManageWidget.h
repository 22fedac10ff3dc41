#pragma once

// The image manager: a dock of the document window with the images in a
// tree, grouped by lens group.
// Missing: the groups' items, thumbnails, categories and alignment
// settings (image-manager work); until then the operations keep the
// selection and the current image and record their calls in the
// stand-in log (ui/StandInCalls.h).

#include <cstdint>
#include <vector>

#include <QDockWidget>

class QTreeWidget;

namespace vdr {

class MDIChildWin;
class PanoramaBase;

class ImageManageWidget : public QDockWidget {
public:
    ImageManageWidget(MDIChildWin* window, PanoramaBase* panorama);

    // Shows the manager only in the modes 0 and 1 and refreshes its items.
    void setDocumentMode(int32_t mode, int32_t flag);
    // True when the selection changed.
    bool selectImages(const std::vector<int32_t>& images);
    bool setCurrentImage(int32_t image);
    void updateGroups();
    void updateImageItem(int32_t group, int32_t position);
    void refreshItems(bool flag);
    // Writes the dock's size into [ImageManager] Width and Height.
    void storeDockSize();
    void selectAll();
    // The current row of the tree, -1 while the dock is hidden.
    int32_t currentImageRow() const;

    MDIChildWin* window = nullptr;
    PanoramaBase* panorama = nullptr;
    QTreeWidget* imageTree = nullptr;
    std::vector<int32_t> selected;
    int32_t currentImage = -1;
};

} // namespace vdr
