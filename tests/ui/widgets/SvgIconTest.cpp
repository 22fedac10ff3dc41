// The two-tone icon engines, the icon table, the shipped artwork and the
// bitmaps the build renders from it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QTextStream>

#include "ui/widgets/Base64SvgIconEngine.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SvgIconEngine.h"
#include "ui/widgets/SvgIconTable.h"

namespace {

// Runs a case under a palette whose WindowText is light (the dark design)
// or dark (the light design), and restores the palette after it.
class SvgIcons : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = QApplication::palette();
        QPixmapCache::clear();
    }
    void TearDown() override
    {
        QApplication::setPalette(saved);
        QPixmapCache::clear();
    }
    static void useText(const QColor& text)
    {
        QPalette p = QApplication::palette();
        p.setColor(QPalette::WindowText, text);
        QApplication::setPalette(p);
    }

    QPalette saved;
};

const QColor lightText(255, 255, 255);
const QColor darkText(0, 0, 0);

QImage render(const QIcon& icon, int side, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(QSize(side, side), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

TEST_F(SvgIcons, TheTableHoldsTheProgramsFiftySixIconsInIdOrder)
{
    const std::vector<vdr::SvgIconEntry>& table = vdr::svgIconTable();
    ASSERT_EQ(table.size(), 56u);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].id, int(i));
        EXPECT_TRUE(table[i].path.startsWith(QStringLiteral(":/svgs/duotoneSvgs/"))) << i;
    }
    const struct {
        int id;
        const char* file;
        bool recolour;
        int colours[4];
    } samples[] = {
        {0, "importImages2.svg", true, {0xf0c135, 0x896b18, 0xfff2c0, 0x4f3f11}},
        {1, "inputImages.svg", true, {0x81beff, 0x427a86, -1, -1}},
        {11, "b_linear.svg", false, {-1, -1, -1, -1}},
        {17, "hdr.svg", true, {0x000000, -1, -1, -1}},
        {34, "sliders.svg", true, {0x8e8ef0, 0x6363e3, 0x272142, 0xfbf8ff}},
        {55, "projection.svg", true, {0xe1dec4, 0x363306, 0xffffff, 0xffffff}},
    };
    for (const auto& s : samples) {
        const vdr::SvgIconEntry& e = table[size_t(s.id)];
        EXPECT_EQ(e.path, QStringLiteral(":/svgs/duotoneSvgs/") + QLatin1String(s.file));
        EXPECT_EQ(e.recolour, s.recolour);
        EXPECT_EQ((std::vector<int>{e.primaryDark, e.primaryLight, e.secondaryDark, e.secondaryLight}),
                  (std::vector<int>(std::begin(s.colours), std::end(s.colours))))
            << s.id;
    }
    // A light colour of none takes the dark one: id 17 is black in both.
    vdr::SvgIconEngine hdr(table[17].path, true, table[17].primaryDark, table[17].primaryLight);
    EXPECT_EQ(hdr.colours().primaryLight, 0x000000);
}

TEST_F(SvgIcons, UnknownIdsGiveANullIcon)
{
    for (int id : {56, -1, 1000})
        EXPECT_TRUE(vdr::svgIconById(id).isNull()) << id;
    EXPECT_FALSE(vdr::svgIconById(55).isNull());
}

TEST_F(SvgIcons, DimmingAndBoostingWorkOnTheHsvForm)
{
    const struct {
        QColor in;
        int dimS, dimV, boostS, boostV;
    } cases[] = {
        {QColor::fromHsv(100, 200, 255), 20, 128, 255, 255},
        {QColor::fromHsv(100, 99, 0), 9, 77, 148, 0},
        {QColor::fromHsv(100, 50, 140), 5, 105, 75, 146},
        {QColor::fromHsv(100, 180, 60), 18, 89, 255, 26},
    };
    for (const auto& c : cases) {
        const QColor dim = vdr::dimColour(c.in);
        const QColor boost = vdr::boostColour(c.in);
        EXPECT_EQ(dim.hsvSaturation(), c.dimS);
        EXPECT_EQ(dim.value(), c.dimV);
        EXPECT_EQ(boost.hsvSaturation(), c.boostS);
        EXPECT_EQ(boost.value(), c.boostV);
        EXPECT_EQ(dim.hsvHue(), 100);
    }
    EXPECT_FALSE(vdr::dimColour(QColor()).isValid());
    EXPECT_FALSE(vdr::boostColour(QColor()).isValid());
}

TEST_F(SvgIcons, TheCacheKeyNamesSourceSizeColoursAndTag)
{
    const vdr::SvgIconEntry& e = vdr::svgIconTable()[0];
    const vdr::SvgIconColours colours{e.primaryDark, e.primaryLight, e.secondaryDark, e.secondaryLight};
    const QSize size(16, 16);
    const auto key = [&](QIcon::Mode mode) {
        return vdr::svgCacheKey(e.path, size, vdr::svgPaintColours(colours, mode), mode).toStdString();
    };
    useText(lightText);
    EXPECT_EQ(key(QIcon::Normal), ":/svgs/duotoneSvgs/importImages2.svg-16-16-#f0c135-#fff2c0-norm");
    EXPECT_EQ(key(QIcon::Selected), key(QIcon::Normal));
    EXPECT_NE(key(QIcon::Active), key(QIcon::Normal));
    EXPECT_EQ(key(QIcon::Disabled).substr(key(QIcon::Disabled).size() - 4), "-dis");
    useText(darkText);
    EXPECT_EQ(key(QIcon::Normal), ":/svgs/duotoneSvgs/importImages2.svg-16-16-#896b18-#4f3f11-norm");
    // Painting fills the cache under that key.
    render(vdr::svgIconById(0), 16);
    QPixmap cached;
    EXPECT_TRUE(QPixmapCache::find(QString::fromStdString(key(QIcon::Normal)), &cached));
}

TEST_F(SvgIcons, WithoutAColourThePaletteDecidesByMode)
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::WindowText, QColor(10, 20, 30));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(1, 2, 3));
    p.setColor(QPalette::HighlightedText, QColor(4, 5, 6));
    QApplication::setPalette(p);
    const vdr::SvgIconColours none;
    EXPECT_EQ(vdr::svgPaintColours(none, QIcon::Normal).primary, QColor(10, 20, 30));
    EXPECT_EQ(vdr::svgPaintColours(none, QIcon::Active).primary, QColor(10, 20, 30));
    EXPECT_EQ(vdr::svgPaintColours(none, QIcon::Disabled).primary, QColor(1, 2, 3));
    EXPECT_EQ(vdr::svgPaintColours(none, QIcon::Selected).primary, QColor(4, 5, 6));
    EXPECT_FALSE(vdr::svgPaintColours(none, QIcon::Normal).secondary.isValid());
}

// The fixed-colour icons are rendered as drawn; disabled only fades them.
TEST_F(SvgIcons, IconsWithoutRecolouringRenderAsDrawn)
{
    for (int id : {10, 11, 12}) {
        const vdr::SvgIconEntry& e = vdr::svgIconTable()[size_t(id)];
        QFile file(e.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << id;
        QSvgRenderer renderer(file.readAll());
        const auto plain = [&](double opacity) {
            QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setOpacity(opacity);
            renderer.setAspectRatioMode(Qt::KeepAspectRatio);
            renderer.render(&painter, QRectF(0, 0, 24, 24));
            painter.end();
            return image.convertToFormat(QImage::Format_ARGB32);
        };
        for (const QColor& text : {lightText, darkText}) {
            useText(text);
            const QIcon icon = vdr::svgIconById(id);
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
                EXPECT_EQ(render(icon, 24, mode), plain(1.0)) << id << " mode " << int(mode);
            EXPECT_EQ(render(icon, 24, QIcon::Disabled), plain(0.7)) << id;
        }
    }
}

TEST_F(SvgIcons, RecolouringReplacesTheColourWordsOnly)
{
    const QByteArray drawing = "<svg fill=\"black\"><path fill=\"white\"/><path stroke=\"currentColor\"/></svg>";
    const struct {
        QColor secondary;
        QByteArray expected;
    } cases[] = {
        {QColor(0x12, 0x34, 0x56), "<svg fill=\"#abcdef\"><path fill=\"#123456\"/><path stroke=\"#abcdef\"/></svg>"},
        {QColor(), "<svg fill=\"#abcdef\"><path fill=\"white\"/><path stroke=\"#abcdef\"/></svg>"},
    };
    for (const auto& c : cases) {
        QByteArray svg = drawing;
        vdr::recolourSvg(svg, {QColor(0xab, 0xcd, 0xef), c.secondary});
        EXPECT_EQ(svg, c.expected);
    }
}

TEST_F(SvgIcons, ACloneKeepsTheCurrentColours)
{
    vdr::SvgIconEngine engine(QStringLiteral(":/svgs/duotoneSvgs/close.svg"), true, 0x111111, -1, 0x222222, 0x333333);
    std::unique_ptr<QIconEngine> copy(engine.clone());
    const auto& c = static_cast<vdr::SvgIconEngine&>(*copy).colours();
    EXPECT_EQ(c.primaryDark, 0x111111);
    EXPECT_EQ(c.primaryLight, 0x111111);
    EXPECT_EQ(c.secondaryDark, 0x222222);
    EXPECT_EQ(c.secondaryLight, 0x333333);
    EXPECT_EQ(static_cast<vdr::SvgIconEngine&>(*copy).path(), engine.path());
}

TEST_F(SvgIcons, TheBase64EngineKeysByTheDataHashAndFadesFurtherWhenDisabled)
{
    const QByteArray drawing = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\" fill=\"black\">"
                               "<rect width=\"8\" height=\"8\"/></svg>";
    const QString data = QString::fromLatin1(drawing.toBase64());
    auto* engine = new vdr::Base64SvgIconEngine(data, true, 0x00ff00);
    EXPECT_EQ(engine->cacheKey(), QString::number(uint32_t(qHash(data, 0))));
    const QIcon icon(engine);
    useText(lightText);
    const QImage normal = render(icon, 8);
    EXPECT_EQ(QColor(normal.pixel(4, 4)), QColor(0, 255, 0));
    const QImage disabled = render(icon, 8, QIcon::Disabled);
    EXPECT_NEAR(qAlpha(disabled.pixel(4, 4)), 102, 1);
    QPixmap cached;
    EXPECT_TRUE(QPixmapCache::find(engine->cacheKey() + QStringLiteral("-8-8-#00ff00-") + QColor().name() +
                                       QStringLiteral("-norm"),
                                   &cached));
    // The file engine's disabled opacity is 0.7.
    vdr::SvgIconEngine file(QStringLiteral(":/svgs/duotoneSvgs/squaresFour.svg"), true, 0x00ff00);
    const QImage fileDisabled = file.pixmap(QSize(32, 32), QIcon::Disabled, QIcon::Off).toImage();
    EXPECT_NEAR(qAlpha(fileDisabled.convertToFormat(QImage::Format_ARGB32).pixel(8, 8)), 178, 1);
}

TEST_F(SvgIcons, EveryShippedDrawingIsValidRendersAndRecoloursCompletely)
{
    for (const vdr::SvgIconEntry& e : vdr::svgIconTable()) {
        SCOPED_TRACE(e.path.toStdString());
        QFile file(e.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        EXPECT_TRUE(QSvgRenderer(svg).isValid());
        if (e.recolour) {
            EXPECT_TRUE(svg.contains("fill=\"black\""));
        }
        for (const QColor& text : {lightText, darkText}) {
            useText(text);
            for (int side : {16, 32})
                EXPECT_TRUE(hasInk(render(vdr::svgIconById(e.id), side)));
            if (!e.recolour)
                continue;
            const vdr::SvgPaintColours paint = vdr::svgPaintColours(
                {e.primaryDark, e.primaryLight == -1 ? e.primaryDark : e.primaryLight, e.secondaryDark,
                 e.secondaryLight == -1 ? e.secondaryDark : e.secondaryLight},
                QIcon::Normal);
            QByteArray recoloured = svg;
            vdr::recolourSvg(recoloured, paint);
            EXPECT_FALSE(recoloured.contains("black"));
            EXPECT_FALSE(recoloured.contains("currentColor"));
            if (paint.secondary.isValid()) {
                EXPECT_FALSE(recoloured.contains("white"));
            }
        }
    }
}

// Each line of the art list: source, resource name, width, height, "@2x".
TEST(ArtResources, EveryListedBitmapIsBuiltAtItsSizeWithItsTwin)
{
    QFile list(QStringLiteral(KORVANE_ART_LIST));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream lines(&list);
    int checked = 0;
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")));
        ASSERT_GE(f.size(), 4) << line.toStdString();
        const QString name = QStringLiteral(":/") + f[1];
        const QSize size(f[2].toInt(), f[3].toInt());
        EXPECT_EQ(QImage(name).size(), size) << name.toStdString();
        if (f.size() > 4 && f[4] == QLatin1String("@2x")) {
            EXPECT_EQ(QImage(vdr::highResolutionVariant(name)).size(), size * 2) << name.toStdString();
        }
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

} // namespace
