#pragma once

// What the browser checks of the exported pages share: the folder a suite
// exports into and serves, the images it exports, the export's parameters
// as the program hands them, and copies of a page with a script of the
// check's own.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QColor>

#include "support/Sanitizers.h"
#include "support/StreamImageTestSupport.h"

namespace KvRenderer {
class StreamImage;
}
namespace vdr {
struct ExportParams;
}

namespace webtour::testing {

// Whether the programs the checks run are there (chromium, python3 and
// coreutils' timeout): without them every case of a suite skips.
bool browserChecksAvailable();
inline constexpr const char* kBrowserChecksMissing = "chromium, python3 or timeout is not installed";
inline constexpr const char* kBrowserChecksInRelease = "the browsers load the exported pages in the release run";

// A new folder "webtour-<name>-XXXXXX/" in the user's temp folder, ending
// with "/"; empty when it cannot be made.
std::string makeServedFolder(const char* name);
// Removes it with everything in it, unless KORVANE_KEEP_VIEWER_PAGES is set
// (to look at the pages afterwards); `folder` is empty after.
void removeServedFolder(std::string& folder);

// A suite of browser checks: its pages exported into a folder of its own
// (Suite::exportPages(), public) and loaded once for all its cases
// (Suite::loadPages()), the folder made when the suite starts and removed
// when it ends. Without the programs the checks run, the pages are only
// exported and every case skips.
//
// Under the sanitizers the pages are exported, which runs the code they
// instrument, but not loaded: the browsers run the pages' scripts, the same
// files in every tree, and cost there a minute of processor time that the
// release run has already spent on the same checks.
template <class Suite>
class BrowserSuite : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        korvane::test::ensureImageSystem();
        served_ = makeServedFolder(Suite::kFolderName);
        ASSERT_FALSE(served_.empty());
        Suite::exportPages();
        available_ = browserChecksAvailable();
        if (available_ && !korvane::test::kSanitized)
            Suite::loadPages();
    }
    static void TearDownTestSuite() { removeServedFolder(served_); }

protected:
    void SetUp() override
    {
        if (korvane::test::kSanitized)
            GTEST_SKIP() << kBrowserChecksInRelease;
        if (!available_)
            GTEST_SKIP() << kBrowserChecksMissing;
    }

    // The served folder, ending with "/".
    static inline std::string served_;
    static inline bool available_ = false;
};

// A w x h image of colour(x, y), as the program's result holds it.
std::unique_ptr<KvRenderer::StreamImage> colourImage(int w, int h, const std::function<QColor(int, int)>& colour);

// The parameters of an export of the whole image, as the program hands
// them without its dialog: the real tiled export, the viewer script staged
// beside the test program, a full sphere or a flat zoom image. The page's
// path is for the caller to put into pagePathInOut.
void wholeImageParams(vdr::ExportParams& params, KvRenderer::StreamImage& pixels, bool flat);

// The page with a script element loading `script` (a file beside it) at
// the end of its body; empty when the page has no body's end.
std::string withScript(const std::string& html, const std::string& script);

} // namespace webtour::testing
