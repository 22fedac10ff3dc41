#pragma once

// Files of the web export's tests: whole-file reads and writes, and a
// private folder per test case, removed with its files afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/FileSystem.h"
#include "webtour/Text.h"

namespace webtour::testing {

inline std::wstring wide(const std::string& text) { return fromUtf8(text); }

inline bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = vdr::platform::toNativePath(vdr::platform::userTempFolder()) + "webtour-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        folder_ = tmpl + "/";
    }
    void TearDown() override { std::system(("chmod -R u+w '" + folder_ + "'; rm -rf '" + folder_ + "'").c_str()); }

    std::string folder_;
};

} // namespace webtour::testing
