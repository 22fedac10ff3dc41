#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/InstanceLock.h"

namespace {

using vdr::platform::InstanceLock;

// The marker's place: the runtime folder, else the user's private temp
// folder; never the settings folder while either serves, since the file
// outlives its lock and would stay there after every run.
TEST(InstanceLock, TheMarkerStaysOutOfTheSettingsFolder)
{
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime = savedRuntime ? savedRuntime : "";
    const std::wstring settings = L"/nonexistent/settings/";
    const struct {
        const char* name;
        const char* runtimeFolder; // null: unset
        const wchar_t* folder; // null: the user's temp folder
    } cases[] = {
        {"a runtime folder", "/run/user/4242", L"/run/user/4242/"},
        {"no runtime folder", nullptr, nullptr},
        {"an empty runtime folder", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtimeFolder)
            ::setenv("XDG_RUNTIME_DIR", c.runtimeFolder, 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        const std::wstring folder = c.folder ? std::wstring(c.folder) : vdr::platform::userTempFolder();
        ASSERT_FALSE(folder.empty());
        const InstanceLock lock(settings);
        const std::wstring path = lock.path();
        EXPECT_EQ(path.rfind(settings, 0), std::wstring::npos) << vdr::platform::toNativePath(path);
        EXPECT_EQ(path.substr(0, path.find_last_of(L'/') + 1), folder) << vdr::platform::toNativePath(path);
    }
    if (savedRuntime)
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
