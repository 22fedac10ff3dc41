// What the image manager writes into its tree, on small fixture panoramas
// (image sizes, pixel types, groups, Exif values and stages chosen per
// case): the value texts, the merged group texts, the HTML cells with their
// links, the escaping of outside text, and the filled tree as a picture.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "app/AppSettings.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/ExifData.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "support/TestPanorama.h"
#include "support/TestScreens.h"
#include "ui/imagemanager/IMTreeWidget.h"
#include "ui/imagemanager/ImageManagerTexts.h"
#include "ui/widgets/Design.h"

namespace vdr {
namespace {

using Texts = ImageManagerTexts::Texts;

struct ImageChoice {
    int width = 400;
    int height = 300;
    uint32_t pixelType = kPixelRgba8;
    int group = 0;
    double focal = 0.0;   // Exif focal length, 0 for none
    double focal35 = 0.0; // Exif 35 mm equivalent, 0 for none
    std::wstring path = L"/photos/img.jpg";
};

// A pixel buffer of 1 x 1 with the geometry of the chosen size, so that
// large sizes cost nothing.
std::unique_ptr<PanoImage> headerImage(int width, int height, uint32_t pixelType)
{
    auto image = std::make_unique<PanoImage>(1, 1, pixelType);
    image->resetGeometry(width, height);
    return image;
}

InputImage* makeImage(const ImageChoice& choice)
{
    auto* image = new InputImage(headerImage(choice.width, choice.height, choice.pixelType));
    image->workImage = headerImage(choice.width / 4, choice.height / 4, choice.pixelType);
    image->workImage->sourceInfo.source.path = choice.path;
    image->lensGroup = choice.group;
    if (choice.focal > 0.0 || choice.focal35 > 0.0) {
        image->metadata.exif = std::make_unique<ExifData>();
        if (choice.focal > 0.0)
            image->metadata.exif->setTag(ExifData::tagFocalLength, "FocalLength", "",
                                         {uint32_t(choice.focal * 10), 10});
        if (choice.focal35 > 0.0)
            image->metadata.exif->setTag(ExifData::tagFocalLength35mm, "FocalLengthIn35mmFilm", "",
                                         {uint32_t(choice.focal35), 0});
    }
    return image;
}

struct MultiRowRecords {
    PanoramaState state;
    PanoramaOptions options;
    PanoramaMetadata metadata;
};

// A multi-row panorama of the given images at a stage; every image is in
// the aligned set unless listed in `outside`.
struct MultiRowFixture : MultiRowRecords {
    std::unique_ptr<PanoramaMultiRow> panorama;
    MultiRowFixture(const std::vector<ImageChoice>& choices, int stage, const std::vector<int>& outside = {})
    {
        panorama = std::make_unique<PanoramaMultiRow>(L"texts", 1, &state, &options, &metadata, nullptr);
        state.stage = stage;
        options.focalLength = 24.0;
        for (size_t k = 0; k < choices.size(); ++k) {
            InputImage* image = makeImage(choices[k]);
            panorama->images.append(image);
            if (std::find(outside.begin(), outside.end(), int(k)) == outside.end())
                panorama->selectedImages.append(image);
        }
    }
};

struct SingleRowFixture {
    korvane::test::TestPanorama panorama;
    SingleRowFixture(const std::vector<ImageChoice>& choices, int stage)
    {
        panorama.state->stage = stage;
        for (const ImageChoice& choice : choices)
            panorama.images.append(makeImage(choice));
    }
};

Texts imageTexts(PanoramaBase* panorama, int k, ImageOptimisationSummary* summaryOut = nullptr)
{
    Texts texts;
    ImageOptimisationSummary summary;
    ImageManagerTexts::imageValueTexts(panorama, k, texts, summary);
    if (summaryOut != nullptr)
        *summaryOut = summary;
    return texts;
}

// The links a cell's HTML forms once laid out, in order.
QStringList anchorsOf(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    QStringList anchors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                // A link with a bold part spans several fragments.
                const QString href = it.fragment().charFormat().anchorHref();
                if (anchors.isEmpty() || anchors.back() != href)
                    anchors << href;
            }
    return anchors;
}

QString plainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

TEST(ImageManagerTexts, FocalLengthsFromExif)
{
    const struct {
        double focal, focal35;
        const char* entry;
        const char* tooltipLine;
    } cases[] = {
        {18.0, 27.0, "27.00mm\n(18.00mm)", "Brennweite: 27.00mm (18.00mm)"},
        {18.0, 0.0, "??\n(18.00mm)", "Brennweite: ??  (18.00mm)"},
        {0.0, 27.0, "27.00mm\n", "Brennweite: 27.00mm"},
        {0.0, 0.0, "-", "Brennweite: -"},
    };
    for (const auto& c : cases) {
        ImageChoice choice;
        choice.focal = c.focal;
        choice.focal35 = c.focal35;
        SingleRowFixture fixture({choice}, 2);
        const Texts texts = imageTexts(&fixture.panorama, 0);
        ASSERT_EQ(texts.size(), 34u);
        EXPECT_EQ(texts[3], c.entry) << c.focal << " " << c.focal35;
        if (c.focal > 0.0 && c.focal35 == 0.0)
            EXPECT_TRUE(plainText(ImageManagerTexts::pictureInfoHtml(texts)).contains("Brennweite: ?? (18.00mm)"));
        else
            EXPECT_TRUE(plainText(ImageManagerTexts::pictureInfoHtml(texts)).contains(c.tooltipLine)) << c.entry;
    }
}

TEST(ImageManagerTexts, DepthAndSizeOfTheWorkImage)
{
    const struct {
        uint32_t type;
        const char* depth;
    } cases[] = {
        {kPixelRgba8, "8 Bit/Kanal (integer)"},
        {kPixelRgba16, "16 Bit/Kanal (integer)"},
        {kPixelRgbaHalf, "16 Bit/Kanal (float)"},
        {kPixelRgbaFloat, "32 Bit/Kanal (float)"},
    };
    for (const auto& c : cases) {
        ImageChoice choice;
        choice.pixelType = c.type;
        SingleRowFixture fixture({choice}, 2);
        const Texts texts = imageTexts(&fixture.panorama, 0);
        EXPECT_EQ(texts[2], c.depth);
        EXPECT_EQ(texts[1], "400 x 300");
    }
    // Without a second image nothing is filled.
    SingleRowFixture fixture({ImageChoice{}}, 2);
    fixture.panorama.images[0]->workImage.reset();
    const Texts empty = imageTexts(&fixture.panorama, 0);
    EXPECT_EQ(empty, Texts(34));
}

TEST(ImageManagerTexts, ExposureTextJoinsTimeAndFNumber)
{
    const struct {
        const char* time;
        const char* fNumber;
        const char* tooltip;
        const char* column2;
    } cases[] = {
        {"1/250 s", "f / 8", "Belichtung: 1/250 s bei f / 8", "1/250 s bei <i>f</i> / 8"},
        {"1/250 s", "-", "Belichtung: 1/250 s", "1/250 s</td>"},
        {"-", "f / 8", "Belichtung: f / 8", "><i>f</i> / 8</td>"},
    };
    for (const auto& c : cases) {
        Texts texts(34, "-");
        texts[17] = c.time;
        texts[18] = c.fNumber;
        EXPECT_TRUE(plainText(ImageManagerTexts::pictureInfoHtml(texts)).contains(c.tooltip)) << c.tooltip;
        EXPECT_TRUE(ImageManagerTexts::pictureExposureHtml(texts).contains(c.column2)) << c.column2;
    }
}

TEST(ImageManagerTexts, ExifValuesOfTheShot)
{
    const struct {
        const char* date;
        bool parses;
    } cases[] = {{"2024:06:01 12:30:00", true}, {"01.06.2024 12:30", false}};
    for (const auto& c : cases) {
        ImageChoice choice;
        choice.focal = 18.0;
        SingleRowFixture fixture({choice}, 2);
        ExifData& exif = *fixture.panorama.images[0]->metadata.exif;
        exif.setTag(ExifData::tagExposureTime, "ExposureTime", "", {1, 250});
        exif.setTag(ExifData::tagIso, "ISOSpeedRatings", "", {200, 0});
        exif.setTag(ExifData::tagDateTimeOriginal, "DateTimeOriginal", c.date);
        const Texts texts = imageTexts(&fixture.panorama, 0);
        EXPECT_EQ(texts[17], "1/250 s");
        EXPECT_EQ(texts[18], "-");
        EXPECT_EQ(texts[19], "200");
        const QString shown =
            QLocale::system().toString(QDateTime(QDate(2024, 6, 1), QTime(12, 30)), QLocale::ShortFormat);
        EXPECT_EQ(texts[20], c.parses ? shown.toStdString() : std::string("-")) << c.date;
    }
    // Without Exif data the shot's values read "-".
    SingleRowFixture plain({ImageChoice{}}, 2);
    const Texts texts = imageTexts(&plain.panorama, 0);
    for (int n : {3, 17, 18, 19, 20})
        EXPECT_EQ(texts[static_cast<size_t>(n)], "-") << n;
}

TEST(ImageManagerTexts, ExposureAndWhiteBalanceInEv)
{
    MultiRowFixture fixture({ImageChoice{}}, 5);
    InputImage& image = *fixture.panorama->images[0];
    ASSERT_NE(image.geometry.correction(), nullptr);
    image.geometry.correction()->colorBalance[0] = 0.5f;
    image.geometry.correction()->colorBalance[2] = 2.0f;
    const Texts texts = imageTexts(fixture.panorama.get(), 0);
    EXPECT_EQ(texts[32], "+1.00 EV");
    EXPECT_EQ(texts[33], "-1.00 EV");
    EXPECT_EQ(texts[21], "0.00 EV");
    image.geometry.correction()->exposure = 0.25f;
    EXPECT_EQ(imageTexts(fixture.panorama.get(), 0)[21], "+2.00 EV");

    SingleRowFixture single({ImageChoice{}}, 5);
    const Texts singleTexts = imageTexts(&single.panorama, 0);
    EXPECT_EQ(singleTexts[21], "0.00 EV");
    EXPECT_EQ(singleTexts[32], "-");
}

TEST(ImageManagerTexts, GroupSizesMergeIntoVariabel)
{
    ImageChoice landscape;
    landscape.width = 4000;
    landscape.height = 3000;
    ImageChoice portrait = landscape;
    portrait.width = 3000;
    portrait.height = 4000;
    ImageChoice otherGroup = landscape;
    otherGroup.group = 1;
    {
        MultiRowFixture fixture({landscape, portrait, otherGroup}, 2);
        Texts texts;
        EXPECT_EQ(ImageManagerTexts::groupValueTexts(fixture.panorama.get(), 0, texts), 2);
        ASSERT_EQ(texts.size(), 16u);
        EXPECT_EQ(texts[1], "variabel");
        EXPECT_EQ(texts[2], "8 Bit/Kanal (integer)");
        EXPECT_EQ(ImageManagerTexts::groupValueTexts(fixture.panorama.get(), 1, texts), 1);
        EXPECT_EQ(texts[1], "4000 x 3000 Pixel");
        EXPECT_EQ(ImageManagerTexts::groupValueTexts(fixture.panorama.get(), 7, texts), 0);
        EXPECT_EQ(texts[1], " Pixel");
    }
    MultiRowFixture fixture({landscape, landscape}, 2);
    Texts texts;
    EXPECT_EQ(ImageManagerTexts::groupValueTexts(fixture.panorama.get(), 0, texts), 2);
    EXPECT_EQ(texts[1], "4000 x 3000 Pixel");
}

TEST(ImageManagerTexts, LinksFollowTheStageAndTheAlignedSet)
{
    ImageManagerTexts view;
    // Multi-row before matching: three dashes, no links.
    MultiRowFixture before({ImageChoice{}}, 2);
    ImageOptimisationSummary summary;
    Texts texts = imageTexts(before.panorama.get(), 0, &summary);
    view.aligned = false;
    QString html = view.orientationHtml(texts, 2, summary);
    EXPECT_EQ(html.count(QStringLiteral(">-</td>")), 3) << html.toStdString();
    EXPECT_TRUE(anchorsOf(html).isEmpty());
    EXPECT_TRUE(anchorsOf(view.exposureHtml(texts, summary)).isEmpty());

    // Matched: links on images of the aligned set, a notice on the others.
    MultiRowFixture after({ImageChoice{}, ImageChoice{}}, 5, {1});
    view.aligned = true;
    texts = imageTexts(after.panorama.get(), 0, &summary);
    EXPECT_EQ(anchorsOf(view.orientationHtml(texts, 2, summary)), (QStringList{"yaw", "pitch", "roll"}));
    EXPECT_EQ(anchorsOf(view.viewpointHtml(texts, 2, summary)), QStringList{"vp"});
    EXPECT_EQ(anchorsOf(view.exposureHtml(texts, summary)), (QStringList{"exposure", "wbred", "wbblue"}));
    after.panorama->images[0]->geometry.shiftX = 0.5;
    texts = imageTexts(after.panorama.get(), 0, &summary);
    EXPECT_EQ(anchorsOf(view.viewpointHtml(texts, 2, summary)), (QStringList{"vp1", "vp2", "vp3", "vp4", "vp5"}));
    texts = imageTexts(after.panorama.get(), 1, &summary);
    EXPECT_FALSE(summary.inAlignedSet);
    EXPECT_TRUE(plainText(view.orientationHtml(texts, 2, summary)).contains("nicht zugeordnet"));

    // Single-row: the first image's offsets are never links.
    SingleRowFixture single({ImageChoice{}, ImageChoice{}}, 5);
    texts = imageTexts(&single.panorama, 0, &summary);
    EXPECT_TRUE(anchorsOf(view.orientationHtml(texts, 0, summary)).isEmpty());
    texts = imageTexts(&single.panorama, 1, &summary);
    EXPECT_EQ(anchorsOf(view.orientationHtml(texts, 0, summary)), (QStringList{"yaw", "pitch"}));
}

TEST(ImageManagerTexts, GroupRowShowsTheCategoriesAndTheImageCount)
{
    Texts texts(16, "-");
    ImageManagerTexts view;
    view.categories = kImageManagerExposure;
    view.aligned = false;
    EXPECT_TRUE(plainText(view.lensPropertiesHtml(texts, false, false, 2, 1)).contains("1 Bild"));
    EXPECT_TRUE(plainText(view.lensPropertiesHtml(texts, false, false, 2, 3)).contains("3 Bilder"));
    EXPECT_TRUE(anchorsOf(view.lensPropertiesHtml(texts, false, false, 2, 3)).isEmpty());

    view.categories = kImageManagerProperties | kImageManagerOrientation | kImageManagerExposure;
    view.aligned = true;
    EXPECT_EQ(anchorsOf(view.lensPropertiesHtml(texts, false, false, 2, 3)),
              (QStringList{"focal1", "focal2", "lens", "vign"}));
    EXPECT_EQ(anchorsOf(view.lensPropertiesHtml(texts, false, false, 0, 3)),
              (QStringList{"focal1", "focal2", "lens_sr", "vign_sr"}));
    texts[7] = "0.0100";
    EXPECT_TRUE(plainText(view.lensPropertiesHtml(texts, true, false, 2, 3)).contains("...[0.0100, -, -, -, -, -]"));
    // Before matching the group row holds no computed focal length or lens links.
    view.aligned = false;
    EXPECT_EQ(anchorsOf(view.lensPropertiesHtml(texts, false, false, 2, 3)), (QStringList{"focal1", "focal2"}));
    // The document mode shows neither focal lengths nor lens links.
    view.aligned = true;
    EXPECT_TRUE(anchorsOf(view.lensPropertiesHtml(texts, false, false, 1, 3)).isEmpty());
}

TEST(ImageManagerTexts, OutsideTextShowsLiterallyAndFormsNoLinks)
{
    ImageChoice choice;
    choice.path = L"/photos/a&b<c>%0.jpg";
    SingleRowFixture fixture({choice, choice}, 5);
    ImageManagerTexts view;
    view.panorama = &fixture.panorama;
    view.aligned = true;
    std::unique_ptr<IMTreeItem> item(view.createImageItem(1));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->text(1).contains(QStringLiteral("a&amp;b&lt;c&gt;&#37;0.jpg"))) << item->text(1).toStdString();
    EXPECT_TRUE(plainText(item->text(1)).contains(QStringLiteral("a&b<c>%0.jpg")));
    // The tooltip's width marker is still the only place marker.
    item->thumbnail = new QPixmap(100, 75);
    const QString tip = item->data(0, Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains(QStringLiteral("width=\"108\""))) << tip.left(120).toStdString();
    EXPECT_TRUE(plainText(tip).contains(QStringLiteral("Name: a&b<c>%0.jpg")));

    // Outside text with an anchor and colour markers stays plain text.
    Texts texts(34, "-");
    texts[17] = "<a href=\"lens\">1/250 s</a>";
    texts[16] = "x\vrc\vy";
    EXPECT_TRUE(anchorsOf(ImageManagerTexts::pictureExposureHtml(texts)).isEmpty());
    EXPECT_TRUE(ImageManagerTexts::pictureNameDateHtml(texts).contains(QStringLiteral(">xrcy<")));

    // A click where the text stands activates nothing.
    IMTreeWidget tree;
    tree.addTopLevelItem(view.createGroupItem(0));
    auto* row = new IMTreeItem(true, nullptr, 0);
    row->setData(2, Qt::DisplayRole, ImageManagerTexts::pictureExposureHtml(texts));
    tree.insertChildItem(0, 0, row);
    tree.expandTopLevelItems();
    tree.resize(600, 300);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.viewport()->repaint();
    QSignalSpy activated(&tree, &IMTreeWidget::itemLinkActivated);
    const QRect cell = tree.visualRect(tree.model->indexFromItem(row, 2));
    for (int x = cell.left(); x < cell.right(); x += 3)
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
    EXPECT_EQ(activated.count(), 0);
}

TEST(ImageManagerTexts, ImageItemsCarryThumbnailsChecksAndCells)
{
    MultiRowFixture fixture({ImageChoice{}}, 5);
    InputImage& image = *fixture.panorama->images[0];
    image.thumbnail = std::make_unique<PanoImage>(40, 30, kPixelRgba8);
    for (int y = 0; y < 30; ++y)
        std::memset(image.thumbnail->getRow(y), 0x80, 40 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.thumbnail->getRow(y)[x * 4 + 3] = 0;
    image.optimizeFlags = 7 | 8;
    fixture.state.flags = 2;
    ImageManagerTexts view;
    view.panorama = fixture.panorama.get();
    view.aligned = true;
    view.iconSize = QSize(32, 24);
    std::unique_ptr<IMTreeItem> item(view.createImageItem(0));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isImage);
    EXPECT_EQ(item->data(0, Qt::UserRole).value<void*>(), &image);
    ASSERT_NE(item->thumbnail, nullptr);
    EXPECT_EQ(item->thumbnail->size(), QSize(40, 30));
    EXPECT_FALSE(item->data(0, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(item->checkState(4), 2);
    EXPECT_EQ(item->data(3, Qt::CheckStateRole), QVariant(2));
    EXPECT_FALSE(item->data(5, Qt::CheckStateRole).isValid());
    EXPECT_EQ(item->data(2, Qt::TextAlignmentRole), QVariant(36));
    EXPECT_FALSE(item->data(0, Qt::TextAlignmentRole).isValid());
    EXPECT_EQ(item->data(0, Qt::ToolTipRole), item->data(1, Qt::ToolTipRole));
    // A negative index leaves the texts as they are.
    const QString before = item->text(3);
    view.setImageItemTexts(-1, item.get());
    EXPECT_EQ(item->text(3), before);
    std::unique_ptr<IMTreeItem> group(view.createGroupItem(0));
    EXPECT_FALSE(group->isImage);
    EXPECT_EQ(group->data(5, Qt::TextAlignmentRole), QVariant(36));
    EXPECT_TRUE(group->text(0).contains(QStringLiteral("Abmessungen")));
    ImageManagerTexts none;
    EXPECT_EQ(none.createImageItem(0), nullptr);
    EXPECT_EQ(none.createGroupItem(0), nullptr);
}

// Two groups and five images as the panel would show them, with the pointer
// over the first group's lens link, grabbed in both designs into
// <name>-light.png and <name>-dark.png.
void grabFilledTree(const char* name)
{
    std::vector<ImageChoice> choices(5);
    for (int k = 0; k < 5; ++k) {
        choices[k].group = k < 2 ? 0 : 1;
        choices[k].focal = 18.0;
        choices[k].focal35 = 27.0;
        choices[k].path = L"/photos/IMG_00" + std::to_wstring(k + 1) + L".jpg";
    }
    MultiRowFixture fixture(choices, 5);
    fixture.state.flags = 2 | 4;
    for (InputImage* image : fixture.panorama->images) {
        image->geometry.yaw = 12.5;
        image->geometry.distortion = std::make_unique<KvRegistration::ImageDistortion>();
        image->thumbnail = std::make_unique<PanoImage>(64, 48, kPixelRgba8);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = image->thumbnail->getRow(y) + x * 4;
                p[0] = uint8_t(x * 4);
                p[1] = uint8_t(y * 5);
                p[2] = 160;
                p[3] = 0;
            }
    }
    // The dark style keeps the setting's address: the program's own setting
    // outlives the case.
    bool& setting = appSettings.form.winDarkMode4;
    const bool saved = setting;
    for (const bool dark : {false, true}) {
        setting = dark;
        applyDesign(setting, nullptr, nullptr);
        IMTreeWidget tree;
        tree.setIconSize(QSize(48, 36));
        ImageManagerTexts view;
        view.panorama = fixture.panorama.get();
        view.aligned = true;
        view.categories = kImageManagerOrientation | kImageManagerExposure;
        view.iconSize = tree.iconSize();
        view.background = tree.palette().color(QPalette::Base);
        for (int g = 0; g < 2; ++g)
            tree.addTopLevelItem(view.createGroupItem(g));
        for (int k = 0; k < 5; ++k)
            tree.insertChildItem(k < 2 ? 0 : 1, k < 2 ? k : k - 2, view.createImageItem(k));
        tree.expandTopLevelItems();
        tree.resize(600, 400);
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
        for (int c = 0; c < 6; ++c)
            tree.resizeColumnToContents(c);
        tree.viewport()->repaint();

        IMTreeItem* group = tree.model->root->child(0);
        const QRect rect = tree.visualRect(tree.model->indexFromItem(group, 0));
        QPoint lens(-1, -1);
        for (int y = rect.top(); y <= rect.bottom() && lens.x() < 0; ++y)
            for (int x = rect.left(); x <= rect.right() && lens.x() < 0; ++x)
                if (group->cells[0].document->documentLayout()->anchorAt(
                        QPointF(x - group->cells[0].textPos[0], y - group->cells[0].textPos[1])) == "lens")
                    lens = QPoint(x, y);
        ASSERT_GE(lens.x(), 0);
        QCursor::setPos(tree.viewport()->mapToGlobal(lens));
        QTest::mouseMove(tree.viewport(), lens);
        QMouseEvent move(QEvent::MouseMove, lens, tree.viewport()->mapToGlobal(lens), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &move);
        EXPECT_EQ(group->cells[0].hoveredLink, QStringLiteral("lens"));
        tree.viewport()->repaint();

        const QImage picture = tree.grab().toImage();
        EXPECT_EQ(picture.size(), QSize(600, 400));
        korvane::test::saveTestScreen(picture, (std::string(name) + (dark ? "-dark.png" : "-light.png")).c_str());
    }
    setting = saved;
    applyDesign(setting, nullptr, nullptr);
}

TEST(ImageManagerTexts, FilledTreeInBothDesigns)
{
    grabFilledTree("imagemanager-tree");
}

TEST(ImageManagerOnX, FilledTreeInBothDesignsIsGrabbed)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    grabFilledTree("imagemanager-tree-x");
}

} // namespace
} // namespace vdr
