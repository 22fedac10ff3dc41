#include "platform/InstallationSecret.h"
#include "platform/MessageCode.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/FileSystem.h"

namespace {

namespace fs = std::filesystem;

std::string hex(const vdr::platform::Sha256Digest& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : digest) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// The published test vectors of SHA-256 and HMAC-SHA-256, a key longer
// than a block among them.
TEST(MessageCode, MatchesThePublishedVectors)
{
    const struct {
        const char* name;
        std::string key, message;
        bool keyed;
        const char* digest;
    } cases[] = {
        {"sha256 of nothing", "", "", false, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"sha256 of abc", "", "abc", false, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"sha256 of two blocks", "", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", false,
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"hmac, short key", std::string(20, '\x0b'), "Hi There", true,
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"hmac, text key", "Jefe", "what do ya want for nothing?", true,
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"hmac, key past a block", std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         true, "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hex(c.keyed ? vdr::platform::hmacSha256(c.key, c.message) : vdr::platform::sha256(c.message)),
                  c.digest);
    }
}

class InstallationSecret : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = vdr::platform::toNativePath(vdr::platform::userTempFolder()) + "secret-" +
                 std::to_string(::getpid()) + "/";
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string folder;
};

// Made once, private to the user, and the same on every later read; a
// link or a file of another size in its place is never taken for it.
TEST_F(InstallationSecret, IsMadeOncePrivateAndNeverReadThroughALink)
{
    const std::wstring at = vdr::platform::fromNativePath(folder);
    const std::string path = folder + vdr::platform::kInstallationSecretName;
    std::string first, second;
    ASSERT_TRUE(vdr::platform::installationSecret(at, first));
    EXPECT_EQ(first.size(), vdr::platform::kInstallationSecretBytes);
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(vdr::platform::installationSecret(at, second));
    EXPECT_EQ(first, second) << "read, not made anew";

    const struct {
        const char* name;
        bool link;
        std::string content;
    } cases[] = {
        {"a link to a file of the right size", true, std::string(vdr::platform::kInstallationSecretBytes, 'x')},
        {"a file of another size", false, "short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        const std::string elsewhere = folder + "elsewhere";
        std::ofstream(c.link ? elsewhere : path, std::ios::binary) << c.content;
        if (c.link)
            fs::create_symlink(elsewhere, path);
        std::string read;
        EXPECT_FALSE(vdr::platform::installationSecret(at, read) && read == c.content);
        std::ifstream kept(elsewhere, std::ios::binary);
        if (c.link) {
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.content) << "the link's target kept";
        }
    }
}

} // namespace
