// The effects plug-in host over the real "filters.dll" staged beside the
// test binaries: binding into a menu, the band run and its copy-back, the
// recorded step and its replay through the edit list's services and
// through the user-interface table.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QWidget>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/BaseImage.h"
#include "image/ImgHistory.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "platform/DynamicLibrary.h"
#include "support/TestEnvironment.h"
#include "ui/PFilters.h"

namespace {

using vdr::PFilters;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "korvane_tests_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qApp ? nullptr : new QApplication(argc, argv);
    return app ? *app : *static_cast<QApplication*>(QCoreApplication::instance());
}

std::vector<std::wstring> boxes;
std::vector<double> fractions;

// Pixels with a fourth channel that varies from pixel to pixel.
void fillPattern(uint8_t* row, int32_t y, int32_t width, uint32_t type)
{
    for (int32_t x = 0; x < width; ++x)
        for (int c = 0; c < 4; ++c) {
            const double v = c == 3 ? double((x + 2 * y) % 5) / 4.0
                                    : double((x * (c + 1) + y * (3 - c)) % 29) / 28.0 * 0.9 + 0.05;
            const size_t i = size_t(x) * 4 + size_t(c);
            if (type == 4) {
                row[i] = uint8_t(v * 255.0 + 0.5);
            } else if (type == 4096) {
                const uint16_t s = uint16_t(v * 65535.0 + 0.5);
                std::memcpy(row + 2 * i, &s, 2);
            } else if (type == 0x400000) {
                const float f = float(v);
                std::memcpy(row + 4 * i, &f, 4);
            } else { // half: 1 + k/64 spans [1, 2)
                const uint16_t h = uint16_t(0x3C00 | (uint16_t(v * 63.0) << 4));
                std::memcpy(row + 2 * i, &h, 2);
            }
        }
}

std::unique_ptr<vdr::tbaseImageData> patternImage(int32_t w, int32_t h, uint32_t type)
{
    auto image = std::make_unique<vdr::tbaseImageData>(w, h, type);
    for (int32_t y = 0; y < h; ++y)
        fillPattern(image->getRow(y), y, w, type);
    return image;
}

std::vector<uint8_t> pixelsOf(const vdr::tbaseImageData& image)
{
    std::vector<uint8_t> out;
    const size_t bytes = size_t(image.width) * size_t(image.bytesPerPixel);
    for (int32_t y = 0; y < image.height; ++y)
        out.insert(out.end(), image.getRow(y), image.getRow(y) + bytes);
    return out;
}

std::vector<uint8_t> pixelsOf(KvRenderer::StreamImage& image)
{
    std::vector<uint8_t> out;
    const size_t bytes = size_t(image.width) * size_t(image.bytesPerPixel);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.lockRow(y, true, 0);
        out.insert(out.end(), row, row + bytes);
        image.unlockRow(y);
    }
    return out;
}

// The fourth channel of every pixel, as bytes.
std::vector<uint8_t> fourthChannel(const std::vector<uint8_t>& pixels, size_t pixelBytes)
{
    std::vector<uint8_t> out;
    const size_t channel = pixelBytes / 4;
    for (size_t at = 0; at + pixelBytes <= pixels.size(); at += pixelBytes)
        out.insert(out.end(), pixels.begin() + std::ptrdiff_t(at + 3 * channel),
                   pixels.begin() + std::ptrdiff_t(at + pixelBytes));
    return out;
}

// A stand-in effect that records the band rows it was given and reports a
// settings record.
std::vector<std::pair<int32_t, int32_t>> bandsSeen;
extern "C" void recordingEffect(uint32_t command, vdr::EffectsHostRecord* host, void* inOut)
{
    static const uint8_t settings[4] = {1, 2, 3, 4};
    static const vdr::EffectInfoRecord info{77, 4, settings};
    if (command == vdr::effects_command::kApplyBand)
        bandsSeen.emplace_back(host->firstRow, host->lastRow);
    if (command == vdr::effects_command::kInfo)
        *static_cast<const vdr::EffectInfoRecord**>(inOut) = &info;
}

class EffectsHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        boxes.clear();
        fractions.clear();
        savedUi = vdr::uiCallbacks->ui;
        savedProgress = vdr::uiCallbacks->progress;
        vdr::uiCallbacks->ui.criticalBox = [](const wchar_t* text, const wchar_t* title) {
            boxes.emplace_back(std::wstring(title) + L": " + text);
            return 0;
        };
        vdr::uiCallbacks->progress.setProgressFraction = [](double f) { fractions.push_back(f); };
        owner = std::make_unique<QWidget>();
        menu = new QMenu(owner.get());
    }
    void TearDown() override
    {
        filters.reset();
        owner.reset();
        vdr::uiCallbacks->ui = savedUi;
        vdr::uiCallbacks->progress = savedProgress;
    }

    PFilters& bind()
    {
        vdr::PFiltersServices services;
        services.menu = menu;
        services.owner = owner.get();
        services.quit = [this](int code) { quitCodes.push_back(code); };
        filters = std::make_unique<PFilters>(services);
        return *filters;
    }

    std::unique_ptr<QWidget> owner;
    QMenu* menu = nullptr;
    std::unique_ptr<PFilters> filters;
    std::vector<int> quitCodes;
    vdr::UiInterfaceCallbacks savedUi;
    vdr::UiProgressCallbacks savedProgress;
};

// ---- Binding ----------------------------------------------------------------------

TEST_F(EffectsHost, BindsEveryEffectIntoTheMenuWithASeparatorAfterTheFourth)
{
    PFilters& f = bind();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(quitCodes.empty());
    ASSERT_GE(f.total, 5);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), f.total + 1);
    for (int i = 0; i < actions.size(); ++i)
        EXPECT_EQ(actions[i]->isSeparator(), i == 4) << i;
    EXPECT_EQ(f.firstActions.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.firstActions[i], actions[i]);
    EXPECT_EQ(actions[0]->data().toInt(), 1801);
    EXPECT_EQ(actions[5]->data().toInt(), 1801 + 4);
    EXPECT_FALSE(actions[0]->text().isEmpty());
    EXPECT_EQ(f.entries.at(0).menuText, actions[0]->text().toStdU16String());

    // The file bound a second time reports the same keys: each key maps to
    // the later action.
    vdr::EffectInfoRecord info;
    ASSERT_TRUE(f.effectInfo(1801, &info));
    const int32_t key = int32_t(info.key);
    EXPECT_EQ(f.effectActionForKey(key), 1801);
    const int32_t again =
        f.loadEffects(f.total, (std::filesystem::path(vdr::platform::programFolder()) / "filters.dll").wstring(), menu);
    EXPECT_EQ(again, f.total);
    EXPECT_EQ(f.effectActionForKey(key), 1801 + f.total);
    // An unknown key answers 0 and is entered with 0.
    EXPECT_EQ(f.effectActionForKey(65000), 0);
    EXPECT_EQ(f.keyActions.at(65000), 0);
    // The same through the table's entry.
    EXPECT_EQ(f.keyActions.count(65001), 0u);
    EXPECT_EQ(vdr::uiCallbacks->ui.effectActionForKey(65001), 0);
    EXPECT_EQ(f.keyActions.at(65001), 0);
    EXPECT_EQ(vdr::uiCallbacks->ui.effectActionForKey(key), 1801 + f.total);

    // The trigger callable receives the action.
    QAction* triggered = nullptr;
    vdr::PFiltersServices services;
    services.menu = menu;
    services.owner = owner.get();
    services.trigger = [&](QAction* a) { triggered = a; };
    filters = std::make_unique<PFilters>(services);
    menu->actions().last()->trigger();
    EXPECT_EQ(triggered, menu->actions().last());

    // Unbound, the entries answer as without effects; none is empty.
    filters.reset();
    ASSERT_TRUE(vdr::uiCallbacks->ui.effectActionForKey && vdr::uiCallbacks->ui.effectInfo &&
                vdr::uiCallbacks->ui.effectCommand);
    EXPECT_EQ(vdr::uiCallbacks->ui.effectActionForKey(key), 0);
    EXPECT_FALSE(vdr::uiCallbacks->ui.effectInfo(1801, &info));
    vdr::uiCallbacks->ui.effectCommand(&info);
}

TEST_F(EffectsHost, WithoutTheEffectsFileTheBoxAndExitCodeTwo)
{
    const std::wstring empty = QDir::tempPath().toStdWString() + L"/no-effects/";
    std::filesystem::create_directories(std::filesystem::path(empty));
    vdr::platform::setProgramFolder(empty);
    PFilters& f = bind();
    vdr::platform::setProgramFolder(L"");
    EXPECT_EQ(f.total, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Error: filters not found!");
    EXPECT_EQ(quitCodes, std::vector<int>{vdr::kEffectsMissingExitCode});
    EXPECT_TRUE(menu->actions().isEmpty());
}

// ---- Bands ------------------------------------------------------------------------

TEST_F(EffectsHost, BandsOfSixteenRowsAndTheirProgress)
{
    PFilters& f = bind();
    f.entries[500] = vdr::EffectEntry{1, &recordingEffect, u"record"};
    const int32_t action = 1801 + 500;
    struct Case {
        int32_t height;
        std::vector<std::pair<int32_t, int32_t>> bands;
        std::vector<double> fractions;
    };
    Case hundred{100, {}, {}};
    for (int32_t s = 0; s < 100; s += 16) {
        hundred.bands.emplace_back(s, std::min(s + 15, 99));
        hundred.fractions.push_back(s / 100.0);
    }
    const Case cases[] = {
        hundred,
        {16, {{0, 15}}, {0.0}},
        {5, {{0, 4}}, {0.0}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        bandsSeen.clear();
        fractions.clear();
        auto image = patternImage(12, c.height, 4);
        vdr::ImgHistory steps;
        EXPECT_TRUE(f.applyFilter(nullptr, nullptr, image.get(), &steps, action));
        EXPECT_EQ(bandsSeen, c.bands);
        ASSERT_EQ(fractions.size(), c.fractions.size());
        for (size_t i = 0; i < fractions.size(); ++i)
            EXPECT_DOUBLE_EQ(fractions[i], c.fractions[i]);
        // The step is appended also when no band ran.
        ASSERT_EQ(steps.size(), 1u);
        // An effect that writes nothing into its bands leaves the image as
        // it was: the bands start out with the image's own pixels.
        EXPECT_EQ(pixelsOf(*image), pixelsOf(*patternImage(12, c.height, 4)));
    }
}

TEST_F(EffectsHost, AnActionWithoutAnEffectChangesAndRecordsNothing)
{
    PFilters& f = bind();
    auto image = patternImage(20, 40, 4);
    vdr::ImgHistory steps;
    bandsSeen.clear();
    EXPECT_TRUE(f.applyFilter(nullptr, nullptr, image.get(), &steps, 2700));
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(pixelsOf(*image), pixelsOf(*patternImage(20, 40, 4)));
    EXPECT_TRUE(fractions.empty());
}

// ---- The fourth channel -------------------------------------------------------------

// Every effect in turn over the same image.
TEST_F(EffectsHost, FourthChannelStaysForEveryPixelTypeOnStreamAndInMemoryImages)
{
    PFilters& f = bind();
    const uint32_t types[] = {4, 4096, 0x100000, 0x400000};
    for (uint32_t type : types) {
        for (bool stream : {false, true}) {
            SCOPED_TRACE(::testing::Message() << std::hex << type << (stream ? " stream" : " memory"));
            auto reference = patternImage(23, 37, type);
            const std::vector<uint8_t> before = pixelsOf(*reference);
            const size_t pixelBytes = size_t(reference->bytesPerPixel);
            std::vector<uint8_t> after;
            if (stream) {
                KvRenderer::StreamImage image(23, 37, type, true, 0);
                for (int32_t y = 0; y < 37; ++y) {
                    fillPattern(image.lockRow(y, false, 0), y, 23, type);
                    image.unlockRow(y);
                }
                for (int32_t a = 1801; a < 1801 + f.total; ++a)
                    EXPECT_TRUE(f.applyFilter(nullptr, &image, nullptr, nullptr, a));
                after = pixelsOf(image);
            } else {
                for (int32_t a = 1801; a < 1801 + f.total; ++a)
                    EXPECT_TRUE(f.applyFilter(nullptr, nullptr, reference.get(), nullptr, a));
                after = pixelsOf(*reference);
            }
            EXPECT_EQ(fourthChannel(after, pixelBytes), fourthChannel(before, pixelBytes));
            EXPECT_NE(after, before) << "the effects change the colours";
        }
    }
}

// ---- Replay ---------------------------------------------------------------------------

TEST_F(EffectsHost, RecordedStepReplaysToTheSamePixelsThroughBothPaths)
{
    PFilters& f = bind();
    const int32_t action = 1801;
    vdr::EffectInfoRecord info;
    ASSERT_TRUE(f.effectInfo(action, &info));
    const std::vector<uint8_t> defaults(info.parameters, info.parameters + info.parameterLength);
    const uint32_t key = info.key;
    const auto parametersNow = [&] {
        vdr::EffectInfoRecord now;
        EXPECT_TRUE(f.effectInfo(action, &now));
        return std::vector<uint8_t>(now.parameters, now.parameters + now.parameterLength);
    };

    // Recorded with settings of its own (a version and three levels)...
    std::vector<uint8_t> chosen(16);
    const uint32_t version = 1;
    const float levels[3] = {0.1f, 0.9f, 1.5f};
    std::memcpy(chosen.data(), &version, 4);
    std::memcpy(chosen.data() + 4, levels, 12);
    ASSERT_EQ(chosen.size(), defaults.size());
    const vdr::EffectInfoRecord chosenRecord{key, uint32_t(chosen.size()), chosen.data()};
    f.effectCommand(&chosenRecord);
    ASSERT_EQ(parametersNow(), chosen);
    auto applied = patternImage(31, 45, 4);
    vdr::ImgHistory recorded;
    ASSERT_TRUE(f.applyFilter(nullptr, nullptr, applied.get(), &recorded, action));
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_NE(pixelsOf(*applied), pixelsOf(*patternImage(31, 45, 4)));
    // ...then the effect goes back to its defaults.
    const vdr::EffectInfoRecord defaultRecord{key, uint32_t(defaults.size()), defaults.data()};
    f.effectCommand(&defaultRecord);
    ASSERT_EQ(parametersNow(), defaults);

    std::stringstream stored;
    ASSERT_TRUE(recorded.write(&stored));
    vdr::ImgHistory steps;
    ASSERT_TRUE(steps.read(stored));
    ASSERT_EQ(steps.size(), 1u);

    auto replayed = patternImage(31, 45, 4);
    ASSERT_TRUE(steps.applyToImage(replayed.get(), nullptr, 1.0));
    EXPECT_EQ(pixelsOf(*replayed), pixelsOf(*applied));
    EXPECT_EQ(parametersNow(), defaults);

    // The same replay through the user-interface table's three entries.
    vdr::ImgHistoryServices& services = vdr::imgHistoryServices();
    const vdr::ImgHistoryServices saved = services;
    services.effectActionForKey = [](int32_t key) { return vdr::uiCallbacks->ui.effectActionForKey(key); };
    services.effectInfo = [](int32_t a, vdr::EffectSettings& s) {
        vdr::EffectInfoRecord r;
        if (!vdr::uiCallbacks->ui.effectInfo(a, &r))
            return false;
        s = vdr::EffectSettings{int32_t(r.key), int32_t(r.parameterLength), r.parameters};
        return true;
    };
    services.effectCommand33 = [](const vdr::EffectSettings& s) {
        const vdr::EffectInfoRecord r{uint32_t(s.key), uint32_t(s.length), s.bytes};
        vdr::uiCallbacks->ui.effectCommand(&r);
    };
    auto throughTable = patternImage(31, 45, 4);
    const bool ok = steps.applyToImage(throughTable.get(), nullptr, 1.0);
    services = saved;
    ASSERT_TRUE(ok);
    EXPECT_EQ(pixelsOf(*throughTable), pixelsOf(*applied));
    EXPECT_EQ(parametersNow(), defaults);

    // Released, the host leaves the replay without effects and the
    // table's entries answering as without them.
    f.releaseEntries();
    EXPECT_FALSE(static_cast<bool>(vdr::imgHistoryServices().applyFilter));
    ASSERT_TRUE(static_cast<bool>(vdr::uiCallbacks->ui.effectInfo));
    EXPECT_FALSE(vdr::uiCallbacks->ui.effectInfo(1801, &info));
}

} // namespace

// ---- Scale callbacks at 144 dpi ---------------------------------------------------

// An effect that asks the host for its scale factor and has a dialog scaled
// (with its position) while it works on a band.
double factorSeen = 0;
QWidget* dialogToScale = nullptr;
extern "C" void scalingEffect(uint32_t command, vdr::EffectsHostRecord* host, void*)
{
    if (command != vdr::effects_command::kApplyBand)
        return;
    factorSeen = host->uiScaleFactor();
    host->scaleDialog(dialogToScale, 1);
}

class EffectsHostAt144Dpi : public EffectsHost {};

TEST_F(EffectsHostAt144Dpi, EmptyScaleServicesAnswerTheOwnersDpiFactorAndScaleTheDialog)
{
    struct Case {
        std::function<double()> injected;
        double factor;
        QRect dialog;
    };
    const Case cases[] = {
        {nullptr, 1.5, QRect(15, 30, 300, 150)},
        {[] { return 2.0; }, 2.0, QRect(10, 20, 200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        vdr::PFiltersServices services;
        services.menu = menu;
        services.owner = owner.get();
        services.scaleFactor = c.injected;
        if (c.injected)
            services.scaleWidget = [](void*, int32_t) {};
        filters = std::make_unique<PFilters>(services);
        filters->entries[500] = vdr::EffectEntry{1, &scalingEffect, u"scale"};
        QWidget dialog(owner.get());
        dialog.setGeometry(10, 20, 200, 100);
        dialogToScale = &dialog;
        factorSeen = 0;
        auto image = patternImage(4, 4, 4);
        vdr::ImgHistory steps;
        EXPECT_TRUE(filters->applyFilter(nullptr, nullptr, image.get(), &steps, 1801 + 500));
        EXPECT_EQ(factorSeen, c.factor);
        EXPECT_EQ(dialog.geometry(), c.dialog);
        filters.reset();
    }
}
