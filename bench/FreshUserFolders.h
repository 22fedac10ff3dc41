#pragma once

// A fresh user for a benchmark of the program: HOME, the XDG folders and
// TMPDIR point into a new temporary folder (mode 0700) for the object's
// lifetime, and the platform is offscreen unless one is set.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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

} // namespace korvane::bench
