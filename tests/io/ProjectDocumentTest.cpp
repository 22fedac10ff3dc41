#include "io/ProjectDocument.h"

#include <gtest/gtest.h>

#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"

namespace {

TEST(ProjectDocument, BuildsThePanoramaOfItsKindOverItsOwnRecords)
{
    const struct {
        int32_t kind;
        int32_t panoramaKind;
        bool multiRow;
    } cases[] = {{0, vdr::kPanoramaSingleRow, false},
                 {1, vdr::kPanoramaPlanar, false},
                 {2, vdr::kPanoramaMultiRow, true},
                 {7, vdr::kPanoramaSingleRow, false}};
    for (const auto& c : cases) {
        vdr::ProjectDocument doc(L"alps", 3, c.kind, nullptr);
        ASSERT_NE(doc.panorama, nullptr) << c.kind;
        EXPECT_EQ(doc.panorama->kind, c.panoramaKind) << c.kind;
        EXPECT_EQ(dynamic_cast<vdr::PanoramaMultiRow*>(doc.panorama.get()) != nullptr, c.multiRow) << c.kind;
        EXPECT_EQ(dynamic_cast<vdr::singlerow::PanoramaSingleRow*>(doc.panorama.get()) != nullptr, !c.multiRow);
        EXPECT_EQ(doc.panorama->name, L"alps");
        EXPECT_EQ(doc.panorama->state, &doc.state);
        EXPECT_EQ(doc.panorama->options, &doc.options);
        EXPECT_EQ(doc.panorama->metadata, &doc.metadata);
        EXPECT_EQ(doc.state.documentNumber, 3);
        ASSERT_NE(doc.modeController, nullptr);
        EXPECT_EQ(doc.modeController->panorama, doc.panorama.get());
        EXPECT_EQ(doc.modeController->state, &doc.state);
        EXPECT_EQ(doc.modeController->mode, 0);
        EXPECT_EQ(doc.modeController->currentIndex, 0);
        EXPECT_EQ(doc.modeController->enabled, 1);
        EXPECT_EQ(doc.modeController->dragging, 0);
        EXPECT_EQ(doc.modeController->snapshot.pairs != nullptr, !c.multiRow);
        EXPECT_EQ(doc.state.hasProjectFile, 0);
        EXPECT_EQ(doc.state.modified, 0);
    }
}

} // namespace
