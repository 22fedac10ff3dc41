#pragma once

// What the benchmarks of the program share: a fresh user (HOME, the XDG
// folders and TMPDIR in a new temporary folder of mode 0700, removed at the
// end; offscreen unless a platform is set), one application, modal dialogs
// answered at once, and the program started until its start-up
// continuation has run.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDialog>

#include "app/AppStartup.h"
#include "app/PanoApplication.h"
#include "ui/KorvaneQT.h"
#include "ui/ModalRun.h"
#include "ui/MyMDIArea.h"

namespace korvane::bench {

class FreshUserFolders {
public:
    explicit FreshUserFolders(const char* name)
    {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            return;
        root_ = pattern;
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            const fs::path folder = root_ / variable;
            fs::create_directory(folder);
            fs::permissions(folder, fs::perms::owner_all);
            ::setenv(variable, folder.c_str(), 1);
        }
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    ~FreshUserFolders()
    {
        std::error_code ignored;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ignored);
    }
    FreshUserFolders(const FreshUserFolders&) = delete;
    FreshUserFolders& operator=(const FreshUserFolders&) = delete;

    bool ready() const { return !root_.empty(); }

private:
    std::filesystem::path root_;
};

// appStartup, then the start-up continuation delivered.
inline vdr::KorvaneQT& startProgram(vdr::PanoApplication& application, int workerCount)
{
    vdr::KorvaneQT& window = vdr::appStartup(application, workerCount);
    vdr::postStartupContinuation(window);
    while (window.startPending || window.mdiArea->subWindowList().isEmpty())
        QCoreApplication::processEvents();
    return window;
}

// Runs the benchmarks the command line names inside the application;
// `started` runs before them, `stopping` after.
inline int runProgramBenchmarks(const char* name, int argc, char** argv,
                                const std::function<void(vdr::PanoApplication&)>& started,
                                const std::function<void()>& stopping)
{
    const FreshUserFolders user(name);
    if (!user.ready())
        return 1;
    vdr::setModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    vdr::appPrepare();
    int status = 0;
    {
        vdr::PanoApplication app(argc, argv);
        if (started)
            started(app);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            status = 1;
        else
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        if (stopping)
            stopping();
    }
    return status;
}

} // namespace korvane::bench
