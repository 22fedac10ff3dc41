#pragma once

// The image plug-in host over dialog states of its own, installed for as
// long as it lives. Suites that read or write images through the plug-ins
// hold one from SetUpTestSuite to TearDownTestSuite.

#include <memory>

#include "io/DialogState.h"
#include "io/ImagePluginHost.h"

namespace korvane::test {

class InstalledPluginHost {
public:
    InstalledPluginHost()
    {
        vdr::setImagePluginHost(std::make_unique<vdr::ImagePluginHost>(&save_, &import_, &formats_));
    }
    ~InstalledPluginHost() { vdr::setImagePluginHost(nullptr); }
    // A suite's own host where none is installed (the GUI tests' main
    // installs the program's); null where one is.
    static std::unique_ptr<InstalledPluginHost> unlessInstalled()
    {
        return vdr::imagePluginHost() ? nullptr : std::make_unique<InstalledPluginHost>();
    }
    InstalledPluginHost(const InstalledPluginHost&) = delete;
    InstalledPluginHost& operator=(const InstalledPluginHost&) = delete;

private:
    vdr::SaveImageDialogState save_{false};
    vdr::OpenDialogState import_ = vdr::makeImportDialogState();
    vdr::SaveFormatLists formats_;
};

} // namespace korvane::test
