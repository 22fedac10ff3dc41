// The main program's side of the web viewer export: the parameter record
// both deliverables share and webtour's entry.

#include <gtest/gtest.h>

#include <string>

#include "webtour/ExportApplet.h"
#include "ui/export/WebExport.h"
#include "webtour/ExportParams.h"

namespace vdr {
namespace {

TEST(ExportParams, PathCopyRefusesWhatDoesNotFitAndNeverCuts)
{
    std::wstring buffer(kExportPathCapacity, L'x');
    const struct {
        std::size_t length;
        bool fits;
    } cases[] = {{0, true}, {5, true}, {kExportPathCapacity - 1, true}, {kExportPathCapacity, false},
                 {kExportPathCapacity + 10, false}};
    for (const auto& c : cases) {
        buffer.assign(kExportPathCapacity, L'x');
        buffer[0] = L'\0';
        const std::wstring path(c.length, L'p');
        EXPECT_EQ(copyExportPath(buffer.data(), path), c.fits) << c.length;
        if (c.fits)
            EXPECT_EQ(std::wstring(buffer.c_str()), path) << c.length;
        else
            EXPECT_EQ(buffer[0], L'\0') << "a refused path leaves the buffer alone: " << c.length;
    }
    EXPECT_FALSE(copyExportPath(nullptr, L"/a"));
}

TEST(ExportParams, ViewPickerPlaceholderAcceptsNothingAndChangesNothing)
{
    ExportParams params;
    ASSERT_NE(params.pickView, nullptr);
    double pan = 10, tilt = -5, hfov = 70;
    EXPECT_EQ(params.pickView(&params, &pan, &tilt, &hfov, 1600, 900, 5, 140, nullptr, nullptr), 0);
    EXPECT_EQ(pan, 10);
    EXPECT_EQ(tilt, -5);
    EXPECT_EQ(hfov, 70);
    EXPECT_EQ(ViewRecord{}.size, 48);
}

TEST(ExportApplet, UnknownOperationsAndAnUnarmedWriteClearTheSlot)
{
    ExportParams params;
    for (int32_t operation : {1, 8, -1}) {
        intptr_t slot = 1234;
        EXPECT_EQ(export_applet(operation, &params, &slot), 0) << operation;
        EXPECT_EQ(slot, 0) << operation;
    }
    EXPECT_EQ(export_applet(1, &params, nullptr), 0);
    EXPECT_EQ(exportAppletEntry, &export_applet) << "the program calls webtour's entry";
}

} // namespace
} // namespace vdr
