#pragma once

// The details tool's panel (single-row panoramas): moves the selected tiles
// of the current overlap pixel by pixel, steps the selection through the
// tiles in reading order, puts tiles back to zero or to the alignment's
// result, and switches the tiles' overlay between the average and the
// difference of the two images. Every change goes straight into the pair's
// record. The document window's keys reach the same operations.

#include <vector>

#include "ui/tools/ToolboxBase.h"

class AccordionButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vdr {

namespace singlerow {
class PairDetails;
struct DetailTile;
} // namespace singlerow

// The tile after `from` in reading order (the next in its row, else the
// first of the nearest row below), or -1; and the one before it.
int nextDetailTile(const std::vector<singlerow::DetailTile>& tiles, int from);
int previousDetailTile(const std::vector<singlerow::DetailTile>& tiles, int from);

class ToolboxDetails : public ToolboxBase {
    Q_OBJECT
public:
    explicit ToolboxDetails(ToolboxDialog* host);
    ~ToolboxDetails() override;

    // The arrow icons are drawn for a light background: the dark design
    // shows them inverted, once.
    void updateStyle(bool dark) override;
    QWidget* panelWidget() override;
    void loadFromCurrent(ProjectDocument* document) override;

    // Direction 0 up, 1 down, 2 left, 3 right: one pixel for every selected
    // tile.
    void moveTile(int direction);

    QWidget* widget = nullptr;
    AccordionButton* detailsAccordion = nullptr;
    QGroupBox* detailsContentWidget = nullptr;
    QLabel* label = nullptr;
    QPushButton* tileUpButton = nullptr;
    QPushButton* tileLeftButton = nullptr;
    QPushButton* tileResetButton = nullptr;
    QPushButton* tileRightButton = nullptr;
    QPushButton* tileDownButton = nullptr;
    QLabel* tileLabel2 = nullptr;
    QPushButton* tilePrevButton = nullptr;
    QPushButton* tileNextButton = nullptr;
    QLabel* tileLabel = nullptr;
    QPushButton* tilesNullButton = nullptr;
    QPushButton* tilesResetButton = nullptr;
    QCheckBox* tileDiffBox = nullptr;

public slots:
    void tileDiffBoxClicked();
    void tilesNullButtonClicked();
    void tilesResetButtonClicked();
    void tileNextButtonClicked();
    void tilePrevButtonClicked();
    void tileLeftButtonClicked();
    void tileRightButtonClicked();
    void tileUpButtonClicked();
    void tileDownButtonClicked();
    void tileResetButtonClicked();

private:
    void buildForm();
    // Moves (direction 0 to 3) or resets (-1) the selected tiles.
    void changeSelectedTiles(int direction);
    // Selects the tile `next` or previous of the first selected one.
    void stepSelection(bool next);
    // Every tile's overlay again, the refill, the view and the thumbnails.
    void afterAllTilesChanged(singlerow::PairDetails& pair);
};

} // namespace vdr
