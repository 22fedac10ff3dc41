#include "view/ViewFonts.h"

#include <memory>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>

#include "render/CaptionLineHeight.h"

namespace vdr {

namespace {

std::unique_ptr<QFont> normalFont;
std::unique_ptr<QFont> boldFont;

std::unique_ptr<QFont> makeFont(int weight, int pixelSize)
{
    auto font = std::make_unique<QFont>(QStringLiteral("Tahoma"), 7, weight);
    font->setPixelSize(pixelSize);
    return font;
}

// The fonts go with the application, before its font caches.
void releaseFonts()
{
    normalFont.reset();
    boldFont.reset();
}

} // namespace

void initViewFonts(double scale)
{
    if (normalFont)
        return;
    const int pixelSize = int(scale * 11.0 + 0.5);
    normalFont = makeFont(QFont::Normal, pixelSize);
    boldFont = makeFont(75, pixelSize);
    static bool releaseAdded = false;
    if (!releaseAdded && QCoreApplication::instance()) {
        qAddPostRoutine(releaseFonts);
        releaseAdded = true;
    }
    setCaptionLineHeight(QFontMetrics(*boldFont).lineSpacing());
}

const QFont& viewFont()
{
    initViewFonts(1.0);
    return *normalFont;
}

const QFont& viewBoldFont()
{
    initViewFonts(1.0);
    return *boldFont;
}

namespace testing {

void resetViewFonts()
{
    releaseFonts();
    setCaptionLineHeight(10);
}

} // namespace testing

} // namespace vdr
