#pragma once

// What the control-point editor's view and operation tests share: a
// multi-row panorama of small test images, pairs put in by hand, and the
// editor shown on two of them.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "support/DocumentFixtures.h"
#include "ui/GuiTestSupport.h"
#include "ui/cpeditor/KeypointEditorDialog.h"

namespace korvane::test {

struct KeypointEditorRecords {
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
};

// What the editor keeps for the run of the program (the tables' sort
// orders, the tool chosen last) as a case found it, put back when the case
// ends: a case that sorts leaves the next case the order it found.
class KeptEditorMemory {
public:
    KeptEditorMemory()
        : linkColumn_(vdr::KeypointEditorDialog::linkSortColumn),
          pointColumn_(vdr::KeypointEditorDialog::pointSortColumn),
          linkAscending_(vdr::KeypointEditorDialog::linkSortAscending),
          pointAscending_(vdr::KeypointEditorDialog::pointSortAscending),
          areaTool_(vdr::KeypointEditorDialog::rememberedAreaTool)
    {
    }
    ~KeptEditorMemory()
    {
        vdr::KeypointEditorDialog::linkSortColumn = linkColumn_;
        vdr::KeypointEditorDialog::pointSortColumn = pointColumn_;
        vdr::KeypointEditorDialog::linkSortAscending = linkAscending_;
        vdr::KeypointEditorDialog::pointSortAscending = pointAscending_;
        vdr::KeypointEditorDialog::rememberedAreaTool = areaTool_;
    }
    KeptEditorMemory(const KeptEditorMemory&) = delete;
    KeptEditorMemory& operator=(const KeptEditorMemory&) = delete;

private:
    int linkColumn_, pointColumn_;
    bool linkAscending_, pointAscending_, areaTool_;
};

class KeypointEditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = vdr::appSettings;
        savedDisplay_ = vdr::displayColorManagementEnabled.exchange(false);
        vdr::KeypointEditorDialog::rememberedAreaTool = false;
        guiRecorder().clear();
    }
    void TearDown() override
    {
        vdr::appSettings = saved_;
        vdr::displayColorManagementEnabled.store(savedDisplay_);
        vdr::KeypointEditorDialog::rememberedAreaTool = false;
        guiRecorder().clear();
    }

    // n grey images of w x h whose keypoints were looked for already.
    vdr::PanoramaMultiRow& panoramaOf(int n, int32_t w = 24, int32_t h = 16)
    {
        multi = std::make_unique<vdr::PanoramaMultiRow>(L"editor", 1, &records.state, &records.options,
                                                        &records.metadata, vdr::PanoramaMultiRow::PreviewCallback{});
        addTestImages(*multi, n, w, h);
        for (vdr::InputImage* image : multi->images) {
            image->thumbnail = std::make_unique<vdr::PanoImage>(*image->workImage);
            image->keypoints.valid = true;
        }
        return *multi;
    }

    // Points (x1, y1, x2, y2) between images a and b, all automatic.
    void addPair(int a, int b, std::initializer_list<std::array<double, 4>> points)
    {
        auto pair = std::make_unique<vdr::MatchingImgPair>();
        pair->index1 = a;
        pair->index2 = b;
        pair->rmsError = 0.5;
        for (const auto& p : points)
            pair->addControlPoint(p[0], p[1], p[2], p[3], false, 0);
        multi->imageMatch.pairs.append(std::move(pair));
    }

    std::unique_ptr<vdr::KeypointEditorDialog> shown(int left, int right)
    {
        auto dialog = std::make_unique<vdr::KeypointEditorDialog>(nullptr, multi.get(), left, right);
        dialog->resize(916, 537);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    // Two w x h images of one blotchy texture, the second showing the first
    // `shift` pixels further right: a point (x, y) of image 0 is (x - shift, y)
    // in image 1.
    vdr::PanoramaMultiRow& texturedPair(int32_t w, int32_t h, int32_t shift)
    {
        multi = std::make_unique<vdr::PanoramaMultiRow>(L"textured", 1, &records.state, &records.options,
                                                        &records.metadata, vdr::PanoramaMultiRow::PreviewCallback{});
        const int32_t wide = w + shift;
        std::vector<uint8_t> texture(size_t(wide) * size_t(h));
        uint32_t seed = 12345u;
        for (int32_t by = 0; by < h; by += 6)
            for (int32_t bx = 0; bx < wide; bx += 6) {
                seed = seed * 1664525u + 1013904223u;
                const uint8_t grey = uint8_t(30 + (seed >> 24) % 200);
                for (int32_t y = by; y < std::min(by + 6, h); ++y)
                    for (int32_t x = bx; x < std::min(bx + 6, wide); ++x)
                        texture[size_t(y) * size_t(wide) + size_t(x)] = grey;
            }
        for (int32_t i = 0; i < 2; ++i) {
            auto image = std::make_unique<vdr::PanoImage>(w, h, vdr::kPixelRgba8);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    uint8_t* p = image->getRow(y) + size_t(x) * 4;
                    p[0] = p[1] = p[2] = texture[size_t(y) * size_t(wide) + size_t(x + i * shift)];
                    p[3] = 0;
                }
            auto* input = new vdr::InputImage(std::move(image));
            input->workImage = std::make_unique<vdr::PanoImage>(*input->image);
            input->thumbnail = std::make_unique<vdr::PanoImage>(*input->image);
            input->geometry.fieldOfView = 50.0;
            multi->images.append(input);
        }
        return *multi;
    }

    KeypointEditorRecords records;
    std::unique_ptr<vdr::PanoramaMultiRow> multi;

private:
    KeptEditorMemory memory_;
    vdr::AppSettings saved_;
    bool savedDisplay_ = false;
};

} // namespace korvane::test
