#pragma once

// The browser checks of exported web pages: headless Chromium runs that
// take a page's DOM or its screenshot once the page's own state says it is
// done (its viewer ready, the tiles it asked for come, a driver through),
// never after a fixed budget of time. A page that does not get there in a
// generous real time fails its check, naming the state it waited for.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/BrowserProcess.h"
#include "support/DevToolsPage.h"

namespace korvane::test {

// The page's viewer is ready and every tile its view asked for has come
// (or failed, and will not come).
inline constexpr const char* kViewerDone =
    "!!document.body && document.body.dataset.korvaViewerState === 'ready' && "
    "document.body.dataset.korvaTiles === 'loaded'";
// The same, and the page's driver got through.
inline constexpr const char* kDrivenDone =
    "!!document.body && document.body.dataset.korvaViewerState === 'ready' && "
    "document.body.dataset.korvaTiles === 'loaded' && document.body.dataset.korvaDriven === 'done'";
// The same as kViewerDone, and nothing moves any more: no animation, no
// pan, no transition (what a screenshot shows stays).
inline constexpr const char* kViewerStill =
    "!!document.body && document.body.dataset.korvaViewerState === 'ready' && "
    "document.body.dataset.korvaTiles === 'loaded' && !!window.korvaViewer && "
    "korvaViewer.viewers.every(function(v){ return !v.tweens.length && !v.panAnimation && !v.transition; })";
// A suite page collected its frames.
inline constexpr const char* kSuiteDone = "!!document.body && !!document.body.dataset.suite";

// One headless Chromium run: "dump" writes the page's DOM into `output`
// once `doneWhen` (a JavaScript expression) holds in the page; "screenshot"
// writes a PNG of its 1280 x 800 window there. `pixelRatio` is the window's
// device pixels per CSS pixel: a page that is checked by the marks its
// scripts leave rather than by its pixels may be drawn at a fraction of
// them. Software WebGL draws every frame of a 1280 x 800 canvas on the
// processor: at the full ratio a page of several viewers can cost a minute
// of processor time, more on a loaded machine.
struct BrowserRun {
    std::string url;
    std::string output;
    bool screenshot = false;
    // Empty: kViewerStill for a screenshot, kViewerDone for a dump.
    std::string doneWhen = {};
    double pixelRatio = 1.0;
};

namespace detail {

inline const char* const kNotDone = "not done within ";

struct RunningBrowser {
    size_t run;
    std::unique_ptr<DevToolsPage> page;
    bool done = false;
};

// Starts the given runs at once, each in a profile folder of its own below
// `scratch`, and waits for each page's state; writes what each run takes
// and returns the runs that did not get there, each with the reason.
inline std::vector<std::pair<size_t, std::string>> runAtOnce(const std::vector<BrowserRun>& runs,
                                                             const std::vector<size_t>& which,
                                                             const std::string& scratch, int timeoutSeconds)
{
    std::vector<std::pair<size_t, std::string>> failed;
    std::vector<RunningBrowser> browsers;
    for (size_t i : which) {
        const BrowserRun& r = runs[i];
        auto page = std::make_unique<DevToolsPage>(scratch, 1280, 800, timeoutSeconds + 10,
                                                   "profile" + std::to_string(i), r.pixelRatio);
        if (!page->ok()) {
            failed.push_back({i, "the browser did not start"});
            continue;
        }
        page->navigate(r.url);
        browsers.push_back({i, std::move(page)});
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    size_t left = browsers.size();
    while (left > 0 && std::chrono::steady_clock::now() < deadline) {
        for (RunningBrowser& b : browsers) {
            if (b.done)
                continue;
            const BrowserRun& r = runs[b.run];
            const std::string state = r.doneWhen.empty() ? (r.screenshot ? kViewerStill : kViewerDone) : r.doneWhen;
            if (!b.page->evaluate("!!(" + state + ")").toBool())
                continue;
            b.done = true;
            --left;
            if (r.screenshot) {
                if (!b.page->screenshot(r.output))
                    failed.push_back({b.run, "the browser gave no screenshot"});
            } else {
                std::ofstream(r.output, std::ios::binary | std::ios::trunc) << b.page->document();
            }
            b.page.reset();
        }
        if (left > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (RunningBrowser& b : browsers) {
        if (b.done)
            continue;
        const BrowserRun& r = runs[b.run];
        // What the page got to, for the failure's message.
        if (!r.screenshot)
            std::ofstream(r.output, std::ios::binary | std::ios::trunc) << b.page->document();
        failed.push_back({b.run, kNotDone + std::to_string(timeoutSeconds) + " s: " +
                                     (r.doneWhen.empty() ? (r.screenshot ? kViewerStill : kViewerDone) : r.doneWhen)});
    }
    return failed;
}

} // namespace detail

// Runs every browser run at once and waits for each page's state. On a
// loaded machine a browser now and then does not start or gives no
// picture: such a run starts once more, with fewer browsers beside it. A
// page that does not reach its state in the time given fails at once: a
// page whose scripts fail still reaches its state (its marks tell the
// failure), so only the browser's trouble is given a second chance.
inline ::testing::AssertionResult runBrowsers(const std::vector<BrowserRun>& runs, const std::string& scratch,
                                              int timeoutSeconds = 100)
{
    std::vector<size_t> all(runs.size());
    for (size_t i = 0; i < runs.size(); ++i)
        all[i] = i;
    std::vector<size_t> again;
    std::vector<std::pair<size_t, std::string>> failed;
    for (auto& f : detail::runAtOnce(runs, all, scratch, timeoutSeconds)) {
        if (f.second.rfind(detail::kNotDone, 0) == 0)
            failed.push_back(std::move(f));
        else
            again.push_back(f.first);
    }
    if (!again.empty())
        for (auto& f : detail::runAtOnce(runs, again, scratch, timeoutSeconds))
            failed.push_back(std::move(f));
    if (failed.empty())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    for (const auto& [i, reason] : failed)
        result << runs[i].url << ": " << reason << "\n";
    return result;
}

} // namespace korvane::test
