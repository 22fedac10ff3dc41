#pragma once

// The alignment tool's panel for single-row documents: the horizontal
// overlap and the vertical offset, in pixels, of the current image pair
// (image i and image i + 1). The edits write straight into image i + 1's
// work image; their ranges are the ones the overlap search itself uses, so
// a value the search could have found is always reachable.

#include "ui/tools/ToolboxBase.h"

class AccordionButton;
class QGroupBox;
class QLabel;
class QSpinBox;

namespace vdr {

class ToolboxAlign : public ToolboxBase {
    Q_OBJECT
public:
    explicit ToolboxAlign(ToolboxDialog* host);

    QWidget* panelWidget() override;
    void loadFromCurrent(ProjectDocument* document) override;

    struct Ranges {
        int minOverlap = 0;
        int maxOverlap = 0;
        int minOffset = 0;
        int maxOffset = 0;
    };
    // The overlap and offset ranges of a pair of the given widths and
    // heights under the stitch settings' percentages.
    static Ranges pairRanges(int widthA, int heightA, int widthB, int heightB);

    bool loading = true;

    // The form.
    QWidget* widget = nullptr;
    AccordionButton* alignAccordion = nullptr;
    QGroupBox* alignContentWidget = nullptr;
    QLabel* ovStatus = nullptr;
    QSpinBox* ovXEdit = nullptr;
    QSpinBox* ovYEdit = nullptr;

public slots:
    void ovXEditValueChanged(int value);
    void ovYEditValueChanged(int value);

private:
    void store(bool overlap, int value);
};

} // namespace vdr
