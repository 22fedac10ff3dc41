#pragma once

// How the input images were shot as a regular grid: rows and columns, the
// order the camera ran through them, serpentine runs, the start corner,
// exposure brackets per cell, leading images outside the grid and the cell
// spacing. Gives each image its cell and each cell its image, lists a cell's
// neighbours, and places the grid images at their nominal orientations.
//
// Only the thread that runs alignment or the grid panel touches it.

#include <array>
#include <cstdint>
#include <vector>

namespace vdr {

class InputImage;
class InputImages;

struct GridPosition {
    int32_t row = -1;
    int32_t column = -1;
};

struct GridGeometry {
    double startYaw = 0.0;
    double startPitch = 0.0;
    double horizontalStep = 0.0;
    double verticalStep = 0.0;
};

// Yaw, pitch, roll and field of view of one image, in degrees.
struct OrientationBlock {
    double yaw = 0.0;
    double pitch = 0.0;
    double roll = 0.0;
    double fieldOfView = 0.0;
};

// The grid's settings fields, from `enabled` to the reserved words: what
// the tool window keeps while the focal tool is open and Cancel puts back.
struct GridSettings {
    bool enabled = false;
    int32_t rows = 1;
    int32_t columns = 1;
    // 0 from the overlap, 1 fixed angle, 2 the columns spread over 360 degrees.
    int32_t horizontalMode = 0;
    // 0 from the overlap, other values fixed angle.
    int32_t verticalMode = 0;
    double horizontalOverlap = 50.0; // percent
    double horizontalAngle = 1.0;
    double verticalOverlap = 50.0;
    double verticalAngle = 1.0;
    double centreYaw = 180.0;
    double centrePitch = 0.0;
    double rollAngle = 0.0;
    int32_t firstImage = 0;
    // 0 row by row, 1 column by column.
    int32_t order = 0;
    int32_t serpentine = 0;
    // Bit 0 bottom, bit 1 right.
    int32_t startCorner = 0;
    bool useOrientationMetadataFlag = false;
    bool metadataApplied = false;
    int32_t bracketed = 0;
    int32_t imagesPerCell = 2;
    int32_t strictOverlaps = 0;
    int64_t reserved1 = 0;
    int32_t reserved2 = 0;
};

class GridAlign : public GridSettings {
public:
    GridAlign() { reset(); }
    virtual ~GridAlign() = default;

    virtual bool useOrientationMetadata() const { return useOrientationMetadataFlag; }
    virtual void setUseOrientationMetadata(bool value) { useOrientationMetadataFlag = value; }

    // The reset values of every field; clears the saved lists and marks
    // them as not taken. The metadata switch keeps its value: it follows a
    // setting, not the document.
    void reset();

    GridSettings settings() const { return *this; }
    void applySettings(const GridSettings& values) { static_cast<GridSettings&>(*this) = values; }
    // Copies the settings into the settings backup, every image's
    // orientation of the image list into the saved orientations and the
    // arranged list into the saved arranged list (a missing list saves
    // nothing of its own); the saved lists count as taken until the next
    // reset.
    void takeBackups();
    // The saved arranged list may be put back: taken, not reset since, and
    // every image in it still in the image list (an image removed since
    // may be gone).
    bool savedArrangementUsable() const;

    int32_t imagesPerCellInUse() const { return bracketed ? imagesPerCell : 1; }
    int32_t slotCount() const { return rows * columns * imagesPerCellInUse(); }
    bool isGridImage(int32_t index) const;
    int32_t gridImageCount(int32_t imageCount) const;
    int32_t rowCount(int32_t imageCount) const;
    int32_t columnCount(int32_t imageCount) const;

    GridPosition gridPosition(int32_t index, int32_t imageCount) const;
    int32_t cellIndex(int32_t imageCount, int32_t row, int32_t column) const;
    // Left, right, upper, lower; -1 where there is none.
    std::array<int32_t, 4> adjacentCells(int32_t index, int32_t imageCount) const;
    // Left, right, upper, lower, upper left, upper right, lower left, lower
    // right, with the columns wrapping around.
    std::array<int32_t, 8> surroundingCells(int32_t index, int32_t imageCount) const;
    // Place inside the cell's bracket for grid images, else -1.
    int32_t stackPosition(int32_t index) const;
    // The index itself before the grid or with the grid off; -1 inside the
    // grid; the position after the grid's last slot beyond it.
    int32_t indexOutsideGrid(int32_t index) const;

    double horizontalStep(double hfov, double vfov, int32_t imageCount) const;
    double verticalStep(double hfov, double vfov) const;
    GridGeometry gridGeometry(double hfov, double vfov, int32_t imageCount) const;
    // Folds into -180..180 and stores.
    void setRollAngle(double degrees);

    // Nominal placement of every grid image; with the grid off and
    // restoreSaved, puts back the orientations and the arranged list saved
    // when the grid panel opened (nothing while no backups are taken).
    void placeImages(InputImages& images, InputImages* placed, double hfov, double vfov, bool restoreSaved);
    // Proposes rows and columns for n images (only when enabled).
    void autoChooseLayout(int32_t imageCount, double hfov, double vfov);

    double measuredHorizontalStep = 0.0;
    double measuredVerticalStep = 0.0;
    double imageFov = -1.0;
    double imageVFov = -1.0;

    GridSettings settingsBackup;
    std::vector<InputImage*> savedArranged;
    std::vector<OrientationBlock> savedOrientations;
    // Set by takeBackups, cleared by reset (panorama reset, project load,
    // the last image removed), which empties the saved lists: the arranged
    // list must not then be replaced by the emptied one.
    bool backupsTaken = false;
    InputImages* imageList = nullptr;
    InputImages* arrangedList = nullptr;
    InputImage* referenceImage = nullptr;
    // Three doubles per image each; filled by placeImages, read by nobody here.
    std::vector<double> perImageLow;
    std::vector<double> perImageHigh;
    std::vector<double> perImageMark;
};

// The object the multi-row panorama owns: the grid plus the cache of the
// orientation-metadata check.
class MetadataOrGridAlign : public GridAlign {
public:
    ~MetadataOrGridAlign() override = default;

    int32_t metadataHash = 0;
    bool metadataResult = false;
};

} // namespace vdr
