#include "color/ColorManagement.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace colormanagementtest {

namespace {

using vdr::ColorManagement;
using vdr::IccProfileData;

class ColorManagementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vdr::initColorManagement(); }
};

IccProfileData bytesOf(cmsHPROFILE profile)
{
    IccProfileData data;
    vdr::profileToBytes(profile, data);
    return data;
}

IccProfileData ownedBytesOf(cmsHPROFILE profile)
{
    IccProfileData data = bytesOf(profile);
    cmsCloseProfile(profile);
    return data;
}

bool sameBytes(const IccProfileData& a, const IccProfileData& b)
{
    return a.length == b.length && (a.length == 0 || std::memcmp(a.bytes, b.bytes, size_t(a.length)) == 0);
}

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = std::string(old);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string mluAscii(cmsHPROFILE profile, cmsTagSignature tag, char lang[3], char country[3])
{
    const auto* mlu = static_cast<const cmsMLU*>(cmsReadTag(profile, tag));
    if (!mlu)
        return "<none>";
    if (cmsMLUtranslationsCount(mlu) != 1)
        return "<count>";
    cmsMLUtranslationsCodes(mlu, 0, lang, country);
    lang[2] = country[2] = 0;
    char text[128] = {};
    cmsMLUgetASCII(mlu, lang, country, text, sizeof text);
    return text;
}

TEST_F(ColorManagementTest, BuiltinProfilesCarryTheirNameAndNoRightsTag)
{
    ASSERT_EQ(vdr::builtinProfileBytes.size(), 11u);
    ASSERT_EQ(vdr::linearBuiltinProfiles.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(vdr::builtinColorSpaces[i].name);
        const IccProfileData& bytes = vdr::builtinProfileBytes[i];
        ASSERT_GT(bytes.length, 128);
        cmsHPROFILE p = cmsOpenProfileFromMem(bytes.bytes, cmsUInt32Number(bytes.length));
        ASSERT_NE(p, nullptr);
        char lang[3], country[3];
        EXPECT_EQ(mluAscii(p, cmsSigProfileDescriptionTag, lang, country), vdr::builtinColorSpaces[i].name);
        EXPECT_STREQ(lang, "EN");
        EXPECT_STREQ(country, "us");
        EXPECT_FALSE(cmsIsTag(p, cmsSigCopyrightTag));
        cmsCloseProfile(p);
    }
}

// Profiles the program makes carry one fixed creation date, so that an image
// saved at another time embeds the same bytes.
TEST_F(ColorManagementTest, ProfilesTheProgramMakesCarryAFixedCreationDate)
{
    const struct {
        const char* name;
        cmsHPROFILE (*make)();
    } makers[] = {
        {"built-in sRGB", [] { return vdr::createBuiltinProfile(0, false); }},
        {"linear built-in", [] { return vdr::createBuiltinProfile(3, true); }},
        {"Adobe RGB", [] { return vdr::createAdobeRgbProfile(); }},
    };
    for (const auto& maker : makers) {
        const IccProfileData bytes = ownedBytesOf(maker.make());
        ASSERT_GE(bytes.length, 36) << maker.name;
        const uint8_t expected[12] = {0x07, 0xD0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}; // 2000-01-01 00:00:00
        EXPECT_EQ(std::memcmp(bytes.bytes + 24, expected, sizeof expected), 0) << maker.name;
        EXPECT_TRUE(sameBytes(bytes, ownedBytesOf(maker.make()))) << maker.name;
    }
    vdr::ColorManagement cm;
    ASSERT_GE(cm.profiles.embedded.length, 36);
    EXPECT_EQ(cm.profiles.embedded.bytes[24], 0x07);
    EXPECT_EQ(cm.profiles.embedded.bytes[25], 0xD0);
}

TEST_F(ColorManagementTest, AdobeRgbProfileCarriesDescriptionAndRights)
{
    cmsHPROFILE p = vdr::createAdobeRgbProfile();
    ASSERT_NE(p, nullptr);
    const IccProfileData bytes = ownedBytesOf(p);
    p = cmsOpenProfileFromMem(bytes.bytes, cmsUInt32Number(bytes.length));
    ASSERT_NE(p, nullptr);
    char lang[3], country[3];
    EXPECT_EQ(mluAscii(p, cmsSigProfileDescriptionTag, lang, country), "compatible with Adobe RGB (1998)");
    EXPECT_STREQ(lang, "en");
    EXPECT_STREQ(country, "US");
    EXPECT_EQ(mluAscii(p, cmsSigCopyrightTag, lang, country), "No copyright, use freely");
    double score = 0;
    EXPECT_EQ(ColorManagement::identifyProfile(p, score), 6);
    cmsCloseProfile(p);
}

TEST_F(ColorManagementTest, OwnBuiltinProfileBytesIdentifyBackToTheirSpace)
{
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(vdr::builtinColorSpaces[i].name);
        const IccProfileData& bytes = vdr::builtinProfileBytes[i];
        cmsHPROFILE p = cmsOpenProfileFromMem(bytes.bytes, cmsUInt32Number(bytes.length));
        ASSERT_NE(p, nullptr);
        double score = -1;
        EXPECT_EQ(ColorManagement::identifyProfile(p, score), i);
        EXPECT_LT(score, 0.1);
        EXPECT_GE(score, 0.0);
        cmsCloseProfile(p);
    }
}

// The built-in spaces matched against are shared by every caller: matches
// made on several threads at once give what one thread gives, bit for bit.
TEST_F(ColorManagementTest, MatchesOnSeveralThreadsAgreeWithOneThread)
{
    std::vector<cmsHPROFILE> profiles;
    for (int i = 0; i < 11; i += 5) {
        const IccProfileData& bytes = vdr::builtinProfileBytes[i];
        profiles.push_back(cmsOpenProfileFromMem(bytes.bytes, cmsUInt32Number(bytes.length)));
    }
    profiles.push_back(vdr::createAdobeRgbProfile());
    std::vector<std::pair<int, double>> serial;
    for (cmsHPROFILE p : profiles) {
        double score = -1;
        const int index = ColorManagement::identifyProfile(p, score);
        serial.emplace_back(index, score);
    }
    std::vector<std::vector<std::pair<int, double>>> parallel(2, std::vector<std::pair<int, double>>(profiles.size()));
    std::vector<std::thread> threads;
    for (auto& results : parallel)
        threads.emplace_back([&profiles, &results] {
            for (size_t i = 0; i < profiles.size(); ++i)
                results[i].first = ColorManagement::identifyProfile(profiles[i], results[i].second);
        });
    for (std::thread& t : threads)
        t.join();
    for (const auto& results : parallel)
        EXPECT_EQ(results, serial);
    for (cmsHPROFILE p : profiles)
        cmsCloseProfile(p);
}

TEST_F(ColorManagementTest, IdentifyWithoutProfileGivesSrgbAndNoMatch)
{
    double score = 0;
    EXPECT_EQ(ColorManagement::identifyProfile(nullptr, score), 0);
    EXPECT_EQ(score, 1e14);
}

TEST_F(ColorManagementTest, MatchScoreIsMeanSquaredColourErrorIgnoringFourthByte)
{
    std::vector<uint8_t> a(4 * 4096, 10), b(4 * 4096, 10);
    b[0] = 13;      // one blue byte off by 3
    b[3] = 200;     // a fourth byte does not count
    b[4 * 7 + 2] = 8; // one red byte off by 2
    EXPECT_DOUBLE_EQ(vdr::profileMatchScore(a.data(), b.data()), (9.0 + 4.0) / 4096.0);
}

TEST_F(ColorManagementTest, NewObjectWorksInSrgb)
{
    ColorManagement cm;
    EXPECT_EQ(cm.cms.colorSpace, 0);
    EXPECT_FALSE(cm.profileReplaced);
    EXPECT_FALSE(cm.profiles.effective.empty());
    EXPECT_FALSE(cm.profiles.embedded.empty());
    EXPECT_NE(cm.displayTransform, nullptr);
    EXPECT_NE(cm.toSrgbTransform, nullptr);
    EXPECT_NE(cm.fromSrgbTransform, nullptr);
    EXPECT_EQ(ColorManagement::profileDescription(cm.profiles.effectiveHandle), L"sRGB built-in");
}

// A 4096-colour BGRA pattern through a transform.
std::vector<uint8_t> transformedPattern(cmsHTRANSFORM transform)
{
    std::vector<uint8_t> pixels(4 * 4096);
    for (size_t i = 0; i < 4096; ++i) {
        pixels[4 * i + 0] = uint8_t(16 * (i % 16));
        pixels[4 * i + 1] = uint8_t(16 * ((i / 16) % 16));
        pixels[4 * i + 2] = uint8_t(16 * (i / 256));
        pixels[4 * i + 3] = 0;
    }
    vdr::transformPixelsInPlace(transform, pixels.data(), 0, 4096);
    return pixels;
}

TEST_F(ColorManagementTest, NewObjectsShareTheDefaultTransformsAndKeepTheirOwnProfiles)
{
    auto first = std::make_unique<ColorManagement>();
    ColorManagement second;
    // The sRGB working profile's transforms are made once and shared; each
    // object opens its own handles of the same bytes.
    EXPECT_EQ(first->displayTransform, second.displayTransform);
    EXPECT_EQ(first->toSrgbTransform, second.toSrgbTransform);
    EXPECT_EQ(first->fromSrgbTransform, second.fromSrgbTransform);
    EXPECT_NE(first->profiles.effectiveHandle, second.profiles.effectiveHandle);
    EXPECT_NE(first->profiles.effectiveHandle, first->profiles.embeddedHandle);
    EXPECT_TRUE(sameBytes(first->profiles.effective, second.profiles.embedded));
    EXPECT_TRUE(sameBytes(bytesOf(first->profiles.effectiveHandle), first->profiles.effective));

    // They convert as transforms made from the object's own profiles would.
    const auto own = [&](cmsHPROFILE from, cmsHPROFILE to) {
        cmsHPROFILE list[2] = {from, to};
        return cmsCreateMultiprofileTransform(list, 2, TYPE_BGRA_8, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    };
    cmsHTRANSFORM display = own(second.profiles.effectiveHandle, second.displayProfile);
    cmsHTRANSFORM toSrgb = own(second.profiles.effectiveHandle, vdr::builtinSrgbProfile);
    cmsHTRANSFORM fromSrgb = own(vdr::builtinSrgbProfile, second.profiles.effectiveHandle);
    EXPECT_EQ(transformedPattern(second.displayTransform), transformedPattern(display));
    EXPECT_EQ(transformedPattern(second.toSrgbTransform), transformedPattern(toSrgb));
    EXPECT_EQ(transformedPattern(second.fromSrgbTransform), transformedPattern(fromSrgb));

    // Another working profile gives an object transforms of its own; the
    // other object's stay, also after the first is gone, and sRGB again
    // takes the shared ones back.
    const IccProfileData adobe = ownedBytesOf(vdr::createAdobeRgbProfile());
    first->setWorkingProfile(adobe.bytes, adobe.length);
    EXPECT_NE(first->displayTransform, second.displayTransform);
    first->setWorkingProfile(nullptr, 0);
    EXPECT_EQ(first->displayTransform, second.displayTransform);
    first->setWorkingProfile(adobe.bytes, adobe.length);
    first.reset();
    EXPECT_EQ(transformedPattern(second.displayTransform), transformedPattern(display));
    EXPECT_EQ(transformedPattern(second.fromSrgbTransform), transformedPattern(fromSrgb));
    // A transform handed in over the shared one becomes the object's own
    // and goes with it; the shared one stays for the others.
    {
        ColorManagement third;
        third.displayTransform = own(third.profiles.effectiveHandle, vdr::builtinSrgbProfile);
        ASSERT_NE(third.displayTransform, nullptr);
        EXPECT_NE(third.displayTransform, second.displayTransform);
    }
    ColorManagement fourth;
    EXPECT_EQ(fourth.displayTransform, second.displayTransform);
    EXPECT_EQ(transformedPattern(fourth.displayTransform), transformedPattern(display));
    cmsDeleteTransform(display);
    cmsDeleteTransform(toSrgb);
    cmsDeleteTransform(fromSrgb);
}

TEST_F(ColorManagementTest, UnusableProfileBytesEndInSrgbWithProfileReplaced)
{
    std::vector<uint8_t> garbage(600);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = uint8_t(i * 37 + 11);
    const IccProfileData lab = ownedBytesOf(cmsCreateLab4Profile(nullptr));
    IccProfileData truncated = ownedBytesOf(cmsCreate_sRGBProfile());
    truncated.length = 100;

    struct Case {
        const char* name;
        const uint8_t* bytes;
        int32_t length;
    } cases[] = {
        {"garbage", garbage.data(), int32_t(garbage.size())},
        {"Lab profile", lab.bytes, lab.length},
        {"truncated sRGB", truncated.bytes, truncated.length},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorManagement cm;
        cm.cms.selectColorSpace(3);
        EXPECT_TRUE(cm.setWorkingProfile(c.bytes, c.length));
        EXPECT_TRUE(cm.profileReplaced);
        EXPECT_EQ(cm.cms.colorSpace, 0);
        ASSERT_EQ(cm.profiles.embedded.length, c.length);
        EXPECT_EQ(std::memcmp(cm.profiles.embedded.bytes, c.bytes, size_t(c.length)), 0);
        ASSERT_NE(cm.profiles.effectiveHandle, nullptr);
        EXPECT_EQ(ColorManagement::profileDescription(cm.profiles.effectiveHandle), L"sRGB");
        EXPECT_NE(cm.displayTransform, nullptr);
        EXPECT_NE(cm.toSrgbTransform, nullptr);
    }
}

TEST_F(ColorManagementTest, ExactSrgbStaysUnlessItsDescriptionLooksGenerated)
{
    {
        ColorManagement cm;
        const IccProfileData srgb = ownedBytesOf(cmsCreate_sRGBProfile());
        cm.setWorkingProfile(srgb.bytes, srgb.length);
        EXPECT_FALSE(cm.profileReplaced);
        EXPECT_EQ(cm.cms.colorSpace, 0);
        EXPECT_TRUE(sameBytes(cm.profiles.effective, srgb));
        EXPECT_TRUE(sameBytes(cm.profiles.embedded, srgb));
    }
    {
        ColorManagement cm;
        cmsHPROFILE p = cmsCreate_sRGBProfile();
        cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(mlu, "en", "US", "sRGB_v4_ICC_preference");
        cmsWriteTag(p, cmsSigProfileDescriptionTag, mlu);
        cmsMLUfree(mlu);
        const IccProfileData named = ownedBytesOf(p);
        cm.setWorkingProfile(named.bytes, named.length);
        EXPECT_FALSE(cm.profileReplaced);
        EXPECT_EQ(cm.cms.colorSpace, 0);
        EXPECT_FALSE(sameBytes(cm.profiles.embedded, named));
        EXPECT_EQ(ColorManagement::profileDescription(cm.profiles.effectiveHandle), L"sRGB");
        EXPECT_EQ(ColorManagement::profileDescription(cm.profiles.embeddedHandle), L"sRGB");
    }
}

TEST_F(ColorManagementTest, CloseProfileIsKeptAndFollowedByItsSpace)
{
    ColorManagement cm;
    const IccProfileData adobe = ownedBytesOf(vdr::createAdobeRgbProfile());
    cm.setWorkingProfile(adobe.bytes, adobe.length);
    EXPECT_FALSE(cm.profileReplaced);
    EXPECT_EQ(cm.cms.colorSpace, 6);
    EXPECT_TRUE(sameBytes(cm.profiles.effective, adobe));
    // Back to sRGB with no bytes.
    cm.setWorkingProfile(nullptr, 0);
    EXPECT_EQ(cm.cms.colorSpace, 0);
    EXPECT_FALSE(cm.profileReplaced);
}

TEST_F(ColorManagementTest, ReapplyingItsOwnProfileBytesIsSafe)
{
    ColorManagement cm;
    const IccProfileData adobe = ownedBytesOf(vdr::createAdobeRgbProfile());
    cm.setWorkingProfile(adobe.bytes, adobe.length);
    cm.setWorkingProfile(cm.profiles.embedded.bytes, cm.profiles.embedded.length);
    EXPECT_EQ(cm.cms.colorSpace, 6);
    EXPECT_TRUE(sameBytes(cm.profiles.effective, adobe));
}

void fillRgba8(vdr::tbaseImageData& image)
{
    for (int y = 0; y < image.getHeight(); ++y) {
        uint8_t* row = image.getRow(y);
        for (int x = 0; x < image.getWidth(); ++x) {
            row[4 * x + 0] = uint8_t(20 + 3 * x);
            row[4 * x + 1] = uint8_t(200 - 5 * y);
            row[4 * x + 2] = uint8_t(250 - x);
            row[4 * x + 3] = uint8_t(x + y);
        }
    }
}

std::vector<uint8_t> pixelsOf(const vdr::tbaseImageData& image)
{
    std::vector<uint8_t> out;
    const size_t rowBytes = size_t(image.getWidth()) * size_t(image.bytesPerPixel);
    for (int y = 0; y < image.getHeight(); ++y)
        out.insert(out.end(), image.getRow(y), image.getRow(y) + rowBytes);
    return out;
}

TEST_F(ColorManagementTest, FloatingPointAndUnformattedImagesPassUntouched)
{
    ColorManagement cm;
    const IccProfileData adobe = ownedBytesOf(vdr::createAdobeRgbProfile());
    cm.setWorkingProfile(adobe.bytes, adobe.length);
    const uint32_t types[] = {0x100000, 0x400000, 0x4000000, 8192, 256};
    for (uint32_t type : types) {
        SCOPED_TRACE(type);
        vdr::BaseImage image(7, 5, type);
        const size_t rowBytes = size_t(image.getWidth()) * size_t(image.bytesPerPixel);
        for (int y = 0; y < image.getHeight(); ++y)
            for (size_t b = 0; b < rowBytes; ++b)
                image.getRow(y)[b] = uint8_t(b * 7 + y);
        const std::vector<uint8_t> before = pixelsOf(image);
        image.iccProfile.assign("not a profile", 13);
        cm.convertToWorkingProfile(image.iccProfile, image);
        EXPECT_EQ(pixelsOf(image), before);
        ASSERT_EQ(image.iccProfile.length, 13);
        EXPECT_EQ(std::memcmp(image.iccProfile.bytes, "not a profile", 13), 0);
    }
}

TEST_F(ColorManagementTest, ImageInWorkingProfileIsNotConverted)
{
    ColorManagement cm;
    const IccProfileData adobe = ownedBytesOf(vdr::createAdobeRgbProfile());
    cm.setWorkingProfile(adobe.bytes, adobe.length);
    vdr::BaseImage image(9, 4, vdr::kPixelRgba8);
    fillRgba8(image);
    image.iccProfile.assign(adobe);
    const std::vector<uint8_t> before = pixelsOf(image);
    cm.convertToWorkingProfile(image.iccProfile, image);
    EXPECT_EQ(pixelsOf(image), before);
    EXPECT_TRUE(sameBytes(image.iccProfile, cm.profiles.effective));
}

TEST_F(ColorManagementTest, SrgbImageIsConvertedIntoTheWorkingProfile)
{
    ColorManagement cm;
    const IccProfileData adobe = ownedBytesOf(vdr::createAdobeRgbProfile());
    cm.setWorkingProfile(adobe.bytes, adobe.length);
    for (uint32_t type : {uint32_t(vdr::kPixelRgba8), uint32_t(vdr::kPixelRgba16)}) {
        SCOPED_TRACE(type);
        vdr::BaseImage image(300, 70, type); // enough rows for several tasks
        for (int y = 0; y < image.getHeight(); ++y) {
            uint8_t* row = image.getRow(y);
            for (int x = 0; x < image.getWidth(); ++x) {
                if (type == vdr::kPixelRgba8) {
                    row[4 * x + 0] = 0; row[4 * x + 1] = 255; row[4 * x + 2] = 0; row[4 * x + 3] = 77;
                } else {
                    const uint16_t px[4] = {0, 65535, 0, 777};
                    std::memcpy(row + 8 * x, px, 8);
                }
            }
        }
        cm.convertToWorkingProfile(image.iccProfile, image);
        EXPECT_TRUE(sameBytes(image.iccProfile, cm.profiles.effective));
        for (int y = 0; y < image.getHeight(); ++y) {
            const uint8_t* row = image.getRow(y);
            for (int x = 0; x < image.getWidth(); x += 37) {
                // sRGB green lies inside Adobe RGB: red and blue appear, the fourth channel stays.
                if (type == vdr::kPixelRgba8) {
                    ASSERT_GT(row[4 * x + 2], 0) << x << "," << y;
                    ASSERT_GT(row[4 * x + 0], 0) << x << "," << y;
                    ASSERT_EQ(row[4 * x + 3], 77) << x << "," << y;
                } else {
                    uint16_t px[4];
                    std::memcpy(px, row + 8 * x, 8);
                    ASSERT_GT(px[2], 0) << x << "," << y;
                    ASSERT_GT(px[0], 0) << x << "," << y;
                    ASSERT_EQ(px[3], 777) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(ColorManagementTest, UnreadableImageProfileLeavesPixelsButLabelsImage)
{
    ColorManagement cm;
    const IccProfileData adobe = ownedBytesOf(vdr::createAdobeRgbProfile());
    cm.setWorkingProfile(adobe.bytes, adobe.length);
    vdr::BaseImage image(9, 4, vdr::kPixelRgba8);
    fillRgba8(image);
    image.iccProfile.assign("garbage garbage garbage", 23);
    const std::vector<uint8_t> before = pixelsOf(image);
    cm.convertToWorkingProfile(image.iccProfile, image);
    EXPECT_EQ(pixelsOf(image), before);
    EXPECT_TRUE(sameBytes(image.iccProfile, cm.profiles.effective));
}

// A transform that visibly changes colours: sRGB to Adobe RGB.
struct VisibleTransform {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE adobe = vdr::createAdobeRgbProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_BGRA_8, adobe, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    ~VisibleTransform()
    {
        cmsDeleteTransform(transform);
        cmsCloseProfile(srgb);
        cmsCloseProfile(adobe);
    }
};

QImage redImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0, 255));
    return image;
}

TEST_F(ColorManagementTest, QImageTransformConvertsOnlyTheClampedRectangle)
{
    VisibleTransform t;
    ASSERT_NE(t.transform, nullptr);
    QImage image = redImage(40, 30);
    ColorManagement::applyToQImageLocked(t.transform, &image, 10, -5, 20, 8);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 10 && x < 20 && y < 8;
            ASSERT_EQ(image.pixel(x, y) != qRgba(255, 0, 0, 255), inside) << x << "," << y;
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 255);
        }
}

TEST_F(ColorManagementTest, DisplayTransformDoesNothingOutsideOrWhenSwitchedOff)
{
    VisibleTransform t;
    struct Case {
        const char* name;
        bool enabled;
        int x0, y0, x1, y1;
    } cases[] = {
        {"switched off", false, 0, 0, 40, 30},
        {"right of the image", true, 40, 0, 60, 30},
        {"empty width", true, 12, 0, 12, 30},
        {"x1 before x0", true, 20, 0, 10, 30},
        {"below the image", true, 0, 30, 40, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vdr::displayColorManagementEnabled = c.enabled;
        QImage image = redImage(40, 30);
        const QImage before = image.copy();
        ColorManagement::applyToQImageLocked(t.transform, &image, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(image, before);
    }
    vdr::displayColorManagementEnabled = true;
}

TEST_F(ColorManagementTest, RenderDestinationDisplayTransformHonoursTheFlag)
{
    ColorManagement cm;
    // A working profile other than the display's (sRGB here) makes the
    // display transform change colours.
    const IccProfileData adobe = ownedBytesOf(vdr::createAdobeRgbProfile());
    cm.setWorkingProfile(adobe.bytes, adobe.length);
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        vdr::displayColorManagementEnabled = enabled;
        vdr::BaseImage image(50, 20, vdr::kPixelRgba8);
        fillRgba8(image);
        const std::vector<uint8_t> before = pixelsOf(image);
        vdr::RenderInImgData destination(&image);
        cm.applyRGBA8iDisplayTransform(&destination, 50, 20, 0, 0, 50, 20, false);
        EXPECT_EQ(pixelsOf(image) == before, !enabled);
    }
    vdr::displayColorManagementEnabled = true;
}

TEST_F(ColorManagementTest, TransformPixelsInPlaceCoversOnlyItsRange)
{
    VisibleTransform t;
    std::vector<uint8_t> row(4 * 10);
    for (int i = 0; i < 10; ++i) {
        row[4 * i + 2] = 255;
        row[4 * i + 3] = 9;
    }
    const std::vector<uint8_t> before = row;
    vdr::transformPixelsInPlace(nullptr, row.data(), 0, 10);
    EXPECT_EQ(row, before);
    vdr::transformPixelsInPlace(t.transform, row.data(), 3, 6);
    for (int i = 0; i < 10; ++i) {
        const bool inside = i >= 3 && i < 6;
        EXPECT_EQ(std::memcmp(&row[4 * i], &before[4 * i], 4) != 0, inside) << i;
        EXPECT_EQ(row[4 * i + 3], 9) << i;
    }
}

cmsHPROFILE profileWithDescriptions()
{
    cmsHPROFILE p = cmsCreate_sRGBProfile();
    cmsMLU* mlu = cmsMLUalloc(nullptr, 3);
    cmsMLUsetWide(mlu, "en", "US", L"Monitor");
    cmsMLUsetWide(mlu, "de", "DE", L"Bildschirm");
    cmsMLUsetWide(mlu, "de", "AT", L"Bildschirm (AT)");
    cmsWriteTag(p, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
    return p;
}

TEST_F(ColorManagementTest, ProfileDescriptionFollowsTheUserLocale)
{
    cmsHPROFILE p = profileWithDescriptions();
    struct Case {
        const char* locale;
        const wchar_t* expected;
    } cases[] = {
        {"de_DE.UTF-8", L"Bildschirm"},
        {"de_AT", L"Bildschirm (AT)"},
        {"de_CH.UTF-8@euro", L"Bildschirm"}, // same language, other country: the first German entry
        {"C", L"Monitor"},                   // no "_": en/US
        {"fr_FR", L"Monitor"},               // no French entry: the first entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedEnv all("LC_ALL", c.locale);
        EXPECT_EQ(ColorManagement::profileDescription(p), c.expected);
    }
    cmsCloseProfile(p);
}

TEST_F(ColorManagementTest, ProfileDescriptionOfNoProfileOrNoText)
{
    EXPECT_EQ(ColorManagement::profileDescription(nullptr), L"keines (sRGB)");
    cmsHPROFILE p = cmsCreate_sRGBProfile();
    cmsWriteTag(p, cmsSigProfileDescriptionTag, nullptr);
    EXPECT_EQ(ColorManagement::profileDescription(p), L"");
    cmsCloseProfile(p);
}

} // namespace

} // namespace colormanagementtest
