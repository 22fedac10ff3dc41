// The effects plug-in through its commands, as the program's effects host
// sends them: binding and keys, band runs over the four pixel types, stored
// parameters handed out and taken back, hostile stored records, the dialog.

#include "EffectsDriver.h"
#include "PluginDriver.h"
#include "support/ModalGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>
#include <QTranslator>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace effectsplugintest {

namespace {

using effectstest::EffectsDriver;
using effectstest::Image;

// The stored parameter records, as projects hold them: a uint32 version 1,
// then 4-byte fields. Keys and layouts must never change.
struct FieldRange {
    bool real;
    double minimum, maximum;
};

struct EffectLayout {
    const char* name;
    uint16_t key;
    std::vector<FieldRange> fields;
    std::vector<double> sample; // valid values that change the picture
};

std::vector<FieldRange> curveRanges()
{
    std::vector<FieldRange> f{{false, 2, 16}};
    for (int i = 0; i < 32; ++i)
        f.push_back({true, 0, 1});
    return f;
}

std::vector<double> curveSample()
{
    std::vector<double> s{3, 0, 0.1, 0.5, 0.7, 1, 0.9};
    while (s.size() < 33)
        s.push_back(1);
    return s;
}

const std::vector<EffectLayout>& layouts()
{
    static const std::vector<EffectLayout> table = {
        {"Levels", 101, {{true, 0, 0.99}, {true, 0.01, 1}, {true, 0.1, 10}}, {0.1, 0.9, 1.5}},
        {"Curves", 102, curveRanges(), curveSample()},
        {"Colours", 103, {{true, -1, 1}, {true, -1, 1}, {true, -1, 1}}, {0.1, 0.3, -0.4}},
        {"ToneMapping", 104, {{true, -8, 8}, {true, 1, 1000}, {true, 0, 2}}, {1, 4, 0.8}},
        {"Sharpen", 105, {{true, 0, 5}, {false, 1, 16}, {true, 0, 1}}, {1.5, 16, 0}},
        {"Blur", 106, {{false, 1, 16}}, {16}},
        {"Greyscale", 107, {{false, 0, 2}}, {2}},
        {"Sepia", 108, {{true, 0, 1}}, {0.7}},
    };
    return table;
}

std::vector<uint8_t> record(const EffectLayout& layout, const std::vector<double>& values)
{
    std::vector<uint8_t> bytes(4 + 4 * values.size());
    const uint32_t version = 1;
    std::memcpy(bytes.data(), &version, 4);
    for (size_t i = 0; i < values.size(); ++i) {
        if (layout.fields[i].real) {
            const float f = float(values[i]);
            std::memcpy(bytes.data() + 4 + 4 * i, &f, 4);
        } else {
            const int32_t n = int32_t(values[i]);
            std::memcpy(bytes.data() + 4 + 4 * i, &n, 4);
        }
    }
    return bytes;
}

const std::vector<vdr::EffectsEntryFunction>& entries()
{
    static const std::vector<vdr::EffectsEntryFunction> bound =
        effectstest::bindEffects((pluginstest::programFolder() / "filters.dll").wstring());
    return bound;
}

// Sets an effect's parameters for one test and puts the defaults back after.
class ScopedParameters {
public:
    ScopedParameters(EffectsDriver& driver, uint16_t key, const std::vector<uint8_t>& bytes)
        : driver_(driver), key_(key), saved_(driver.parameters())
    {
        driver_.setParameters(key_, bytes);
    }
    ~ScopedParameters() { driver_.setParameters(key_, saved_); }

private:
    EffectsDriver& driver_;
    uint16_t key_;
    std::vector<uint8_t> saved_;
};

TEST(EffectsPlugin, BindsEightEffectsWithFixedUniqueKeys)
{
    ASSERT_EQ(entries().size(), layouts().size());
    std::set<int32_t> keys;
    for (size_t i = 0; i < entries().size(); ++i) {
        SCOPED_TRACE(layouts()[i].name);
        EffectsDriver driver(entries()[i]);
        const char16_t* text = driver.menuText();
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::u16string(text).size(), 0u);
        const int32_t key = driver.key();
        EXPECT_EQ(key, layouts()[i].key);
        keys.insert(key);
        const vdr::EffectInfoRecord* info = driver.info();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(int32_t(info->key), key);
        EXPECT_EQ(info->parameterLength, 4 + 4 * layouts()[i].fields.size());
        EXPECT_NE(info->parameters, nullptr);
    }
    EXPECT_EQ(keys.size(), layouts().size());
}

struct BandCase {
    size_t effect;
    int32_t type;
};

class EffectBands : public ::testing::TestWithParam<BandCase> {};

// Every pixel of every band is written (two runs with different band-buffer
// fillings agree), only rows of the image are read and never for writing,
// no more than 16 rows above a band, and cutting the image into bands gives
// the same picture as one band over all of it.
TEST_P(EffectBands, WritesEveryPixelAndIgnoresTheBandCut)
{
    const EffectLayout& layout = layouts()[GetParam().effect];
    ASSERT_EQ(entries().size(), layouts().size());
    EffectsDriver driver(entries()[GetParam().effect]);
    ScopedParameters scoped(driver, layout.key, record(layout, layout.sample));
    ASSERT_EQ(driver.parameters(), record(layout, layout.sample));

    const Image original = effectstest::pattern(45, 50, GetParam().type);
    Image zeros = original, ones = original, whole = original;
    const effectstest::RunLog log = driver.apply(zeros, 16, 0x00);
    EXPECT_FALSE(log.readOutside);
    EXPECT_FALSE(log.askedToWrite);
    EXPECT_LE(log.mostRowsAbove, 16);
    driver.apply(ones, 16, 0xFF);
    EXPECT_EQ(zeros.pixels, ones.pixels) << "a pixel of a band was left unwritten";
    driver.apply(whole, original.height, 0x5A);
    EXPECT_EQ(zeros.pixels, whole.pixels) << "the band cut shows in the result";
    EXPECT_NE(zeros.pixels, original.pixels) << "the effect changed nothing";
}

std::vector<BandCase> bandCases()
{
    std::vector<BandCase> cases;
    for (size_t e = 0; e < layouts().size(); ++e)
        for (int32_t type : {4, 4096, 0x100000, 0x400000})
            cases.push_back({e, type});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllEffectsAndTypes, EffectBands, ::testing::ValuesIn(bandCases()),
                         [](const ::testing::TestParamInfo<BandCase>& info) {
                             return std::string(layouts()[info.param.effect].name) + "_" +
                                    std::to_string(info.param.type);
                         });

TEST(EffectsPlugin, HundredRowImageRunsInBandsFromZeroToNinetySix)
{
    ASSERT_FALSE(entries().empty());
    EffectsDriver driver(entries()[4]);
    Image image = effectstest::pattern(9, 100, 4);
    const effectstest::RunLog log = driver.apply(image);
    const std::vector<int32_t> firsts{0, 16, 32, 48, 64, 80, 96};
    const std::vector<int32_t> lasts{15, 31, 47, 63, 79, 95, 99};
    EXPECT_EQ(log.firstRows, firsts);
    EXPECT_EQ(log.lastRows, lasts);
}

// Neutral settings leave the colour channels as they were, in every pixel
// type; greyscale makes them equal.
TEST(EffectsPlugin, NeutralSettingsKeepPixels)
{
    ASSERT_EQ(entries().size(), layouts().size());
    EffectsDriver sepia(entries()[7]);
    ScopedParameters none(sepia, 108, record(layouts()[7], {0}));
    for (int32_t type : {4, 4096, 0x100000, 0x400000}) {
        const Image original = effectstest::pattern(20, 20, type);
        // The defaults of levels and curves; colours' only where rounding to
        // integers hides the arithmetic; sepia of strength 0.
        for (size_t e : {size_t(0), size_t(1), size_t(2), size_t(7)}) {
            if (e == 2 && (type == 0x100000 || type == 0x400000))
                continue;
            SCOPED_TRACE(std::string(layouts()[e].name) + " " + std::to_string(type));
            EffectsDriver driver(entries()[e]);
            Image image = original;
            driver.apply(image);
            EXPECT_EQ(image.pixels, original.pixels);
        }
    }

    // Every half that is not negative or NaN, subnormals and infinity
    // included, converts to float and back unchanged.
    Image halves(256, 125, 0x100000);
    for (size_t i = 0; i < size_t(halves.width) * size_t(halves.height); ++i) {
        const uint16_t h = uint16_t(std::min<size_t>(i, 0x7c00));
        for (int c = 0; c < 4; ++c)
            std::memcpy(halves.pixels.data() + 8 * i + 2 * size_t(c), &h, 2);
    }
    const Image allHalves = halves;
    EffectsDriver levels(entries()[0]);
    levels.apply(halves);
    EXPECT_EQ(halves.pixels, allHalves.pixels);

    EffectsDriver grey(entries()[6]);
    Image image = effectstest::pattern(20, 20, 4);
    grey.apply(image);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        EXPECT_EQ(image.pixels[i], image.pixels[i + 1]);
        EXPECT_EQ(image.pixels[i], image.pixels[i + 2]);
    }
}

// Curve points may sit on top of each other (the dialog raises the count
// that way); such a curve is taken and gives finite values.
TEST(EffectsPlugin, CurvePointsOnTopOfEachOtherAreTaken)
{
    ASSERT_EQ(entries().size(), layouts().size());
    const EffectLayout& layout = layouts()[1];
    std::vector<double> values{4, 0, 0, 0.5, 0.2, 0.5, 0.8, 1, 1};
    while (values.size() < 33)
        values.push_back(1);
    EffectsDriver driver(entries()[1]);
    ScopedParameters scoped(driver, layout.key, record(layout, values));
    ASSERT_EQ(driver.parameters(), record(layout, values));
    Image image = effectstest::pattern(30, 20, 0x400000);
    driver.apply(image);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        float v;
        std::memcpy(&v, image.pixels.data() + i, 4);
        ASSERT_TRUE(std::isfinite(v)) << i;
    }
}

TEST(EffectsPlugin, StoredParametersRestoreTheEffect)
{
    ASSERT_EQ(entries().size(), layouts().size());
    for (size_t e = 0; e < layouts().size(); ++e) {
        const EffectLayout& layout = layouts()[e];
        SCOPED_TRACE(layout.name);
        EffectsDriver driver(entries()[e]);
        const std::vector<uint8_t> before = driver.parameters();
        Image reference = effectstest::pattern(17, 20, 4);
        driver.apply(reference);

        driver.setParameters(layout.key, record(layout, layout.sample));
        EXPECT_EQ(driver.parameters(), record(layout, layout.sample));
        driver.setParameters(layout.key, before);
        EXPECT_EQ(driver.parameters(), before);
        Image again = effectstest::pattern(17, 20, 4);
        driver.apply(again);
        EXPECT_EQ(again.pixels, reference.pixels);
    }
}

// Stored records come from project files: anything but a complete record of
// valid values for this effect is refused and changes nothing.
TEST(EffectsPlugin, HostileStoredRecordsAreRefused)
{
    ASSERT_EQ(entries().size(), layouts().size());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (size_t e = 0; e < layouts().size(); ++e) {
        const EffectLayout& layout = layouts()[e];
        SCOPED_TRACE(layout.name);
        EffectsDriver driver(entries()[e]);
        const std::vector<uint8_t> good = record(layout, layout.sample);
        ScopedParameters scoped(driver, layout.key, good);
        ASSERT_EQ(driver.parameters(), good);

        struct Hostile {
            std::string what;
            uint32_t key;
            std::vector<uint8_t> bytes;
            uint32_t length;
            bool nullBytes = false;
        };
        std::vector<Hostile> cases;
        std::vector<uint8_t> longer = good;
        longer.push_back(0);
        cases.push_back({"short", layout.key, good, uint32_t(good.size() - 1)});
        cases.push_back({"long", layout.key, longer, uint32_t(longer.size())});
        cases.push_back({"empty", layout.key, {}, 0});
        cases.push_back({"version only", layout.key, {1, 0, 0, 0}, 4});
        cases.push_back({"no bytes", layout.key, good, uint32_t(good.size()), true});
        cases.push_back({"another key", uint32_t(layout.key == 101 ? 102 : 101), good, uint32_t(good.size())});
        cases.push_back({"wide key", layout.key + 0x10000u, good, uint32_t(good.size())});
        for (uint32_t version : {0u, 2u, 0xffffffffu}) {
            std::vector<uint8_t> v = good;
            std::memcpy(v.data(), &version, 4);
            cases.push_back({"version " + std::to_string(version), layout.key, v, uint32_t(v.size())});
        }
        for (size_t f = 0; f < layout.fields.size(); ++f) {
            const FieldRange& range = layout.fields[f];
            std::vector<double> bad{range.minimum - (range.real ? 0.001 : 1), range.maximum + (range.real ? 0.001 : 1)};
            if (range.real) {
                bad.push_back(nan);
                bad.push_back(inf);
                bad.push_back(-inf);
            } else {
                bad.push_back(-2147483648.0);
            }
            for (double value : bad) {
                std::vector<double> values = layout.sample;
                values[f] = value;
                const std::vector<uint8_t> v = record(layout, values);
                cases.push_back({"field " + std::to_string(f) + " = " + std::to_string(value), layout.key, v,
                                 uint32_t(v.size())});
            }
        }
        if (layout.key == 101) { // white point not above the black point
            const std::vector<uint8_t> v = record(layout, {0.5, 0.5, 1});
            cases.push_back({"white at black", layout.key, v, uint32_t(v.size())});
        }
        if (layout.key == 102) { // inputs of the points in use must not fall
            std::vector<double> values = layout.sample;
            values[5] = 0.4; // the third point's input below the second's
            const std::vector<uint8_t> v = record(layout, values);
            cases.push_back({"inputs falling", layout.key, v, uint32_t(v.size())});
        }
        for (const Hostile& c : cases) {
            driver.setParameters(c.key, c.nullBytes ? nullptr : c.bytes.data(), c.length);
            EXPECT_EQ(driver.parameters(), good) << c.what;
        }
        // No record at all.
        const vdr::EffectInfoRecord* none = nullptr;
        entries()[e](vdr::effects_command::kSetParameters, nullptr, &none);
        entries()[e](vdr::effects_command::kSetParameters, nullptr, nullptr);
        EXPECT_EQ(driver.parameters(), good);
    }
}

// Runs `act` on the effect dialog once it is shown.
template <typename Act>
void whenDialogShows(Act act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                act(dialog);
    });
}

TEST(EffectsPlugin, DialogPreviewsAndAppliesOrCancels)
{
    ASSERT_EQ(entries().size(), layouts().size());
    pluginstest::ensureGuiApp();
    // The case answers the dialog itself, from a timer of its loop.
    const korvane::test::ExpectRealModals effectDialog;
    EffectsDriver driver(entries()[4]); // sharpen
    const std::vector<uint8_t> before = driver.parameters();
    Image image = effectstest::pattern(300, 200, 0x100000);

    bool previewShown = false;
    whenDialogShows([&previewShown](QDialog* d) {
        const QLabel* preview = d->findChild<QLabel*>("preview");
        previewShown = preview && !preview->pixmap(Qt::ReturnByValue).isNull();
        d->findChild<QDoubleSpinBox*>("field0")->setValue(2.5);
        d->reject();
    });
    EXPECT_EQ(driver.runDialog(image), 0);
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(driver.parameters(), before);

    whenDialogShows([](QDialog* d) {
        d->findChild<QDoubleSpinBox*>("field0")->setValue(2.5);
        d->accept();
    });
    EXPECT_EQ(driver.runDialog(image), 1);
    EXPECT_GE(driver.log().dialogScaled, 0);
    const std::vector<uint8_t> after = driver.parameters();
    ASSERT_EQ(after.size(), before.size());
    float amount;
    std::memcpy(&amount, after.data() + 4, 4);
    EXPECT_FLOAT_EQ(amount, 2.5f);
    driver.setParameters(105, before);
}

// The preview shows what the screen shows of the image: an 8-bit grey of
// 128 and the linear light that a screen shows as 128 both as 128.
TEST(EffectsPlugin, ThePreviewShowsLinearPixelsEncoded)
{
    ASSERT_EQ(entries().size(), layouts().size());
    pluginstest::ensureGuiApp();
    const korvane::test::ExpectRealModals effectDialog;
    EffectsDriver driver(entries()[5]); // blur, which keeps a flat image
    const float linear = 0.2158605f;    // sRGB 128 / 255
    struct Case {
        int32_t type;
    } cases[] = {{4}, {0x400000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Image image(40, 30, c.type);
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                for (int ch = 0; ch < 4; ++ch) {
                    if (c.type == 4) {
                        image.row(y)[4 * x + ch] = 128;
                    } else {
                        const float v = ch == 3 ? 1.0f : linear;
                        std::memcpy(image.row(y) + 16 * x + 4 * ch, &v, 4);
                    }
                }
        QImage shown;
        whenDialogShows([&shown](QDialog* d) {
            if (const QLabel* preview = d->findChild<QLabel*>("preview"))
                shown = preview->pixmap(Qt::ReturnByValue).toImage();
            d->reject();
        });
        EXPECT_EQ(driver.runDialog(image), 0);
        ASSERT_FALSE(shown.isNull());
        const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        for (int channel : {centre.red(), centre.green(), centre.blue()})
            EXPECT_NEAR(channel, 128, 1);
    }
}

// Marks every text of the context "Effects" it is asked for.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return qstrcmp(context, "Effects") == 0 ? QStringLiteral("[") + QString::fromUtf8(source) + "]" : QString();
    }
};

// The menu text, the dialog's title and its labels go through the
// program's translation: the host asks again for each language.
TEST(EffectsPlugin, ItsTextsGoThroughTranslation)
{
    ASSERT_EQ(entries().size(), layouts().size());
    pluginstest::ensureGuiApp();
    const korvane::test::ExpectRealModals effectDialog;
    EffectsDriver driver(entries()[4]); // sharpen
    EXPECT_EQ(std::u16string(driver.menuText()), u"Schärfen...");
    MarkingTranslator marking;
    QCoreApplication::installTranslator(&marking);
    EXPECT_EQ(std::u16string(driver.menuText()), u"[Schärfen...]");
    Image image = effectstest::pattern(60, 40, 4);
    QString title, label;
    whenDialogShows([&](QDialog* d) {
        title = d->windowTitle();
        const auto* form = d->findChild<QFormLayout*>();
        if (form && form->rowCount() > 0)
            if (auto* l = qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget()))
                label = l->text();
        d->reject();
    });
    EXPECT_EQ(driver.runDialog(image), 0);
    QCoreApplication::removeTranslator(&marking);
    EXPECT_EQ(title, QStringLiteral("[Schärfen]"));
    EXPECT_EQ(label, QStringLiteral("[Stärke]"));
    EXPECT_EQ(std::u16string(driver.menuText()), u"Schärfen...");
}

} // namespace

} // namespace effectsplugintest
