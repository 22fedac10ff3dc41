#pragma once

// What the render panel's operations share: the document they act on and
// the text form of its numbers.

#include <cstdio>

#include <QByteArray>
#include <QString>

#include "platform/Locale.h"

namespace vdr {

class MDIChildWin;
class PanoramaBase;
class PanoramaMultiRow;
class ProjectDocument;
namespace singlerow {
class PanoramaSingleRow;
}

namespace renderpanel {

// The main window's current document window with its document and
// panorama; document and panorama are null without a panorama.
struct Current {
    MDIChildWin* window = nullptr;
    ProjectDocument* document = nullptr;
    PanoramaBase* panorama = nullptr;
};
Current current();

PanoramaMultiRow* multiRowOf(PanoramaBase* panorama);
singlerow::PanoramaSingleRow* singleRowOf(PanoramaBase* panorama);

// The output size at scale 1.0; the scale is left as it was.
void fullOutputSize(PanoramaBase& panorama, int& width, int& height);

// A translated printf format applied under the C numeric locale, so the
// panel's numbers read with a decimal point whatever the user's regional
// settings: the format goes through Latin-1, and so does the text that
// comes back.
template <class... Args>
QString formatC(const QString& format, Args... args)
{
    const QByteArray pattern = format.toLatin1();
    char buffer[512];
    {
        const platform::ScopedThreadLocale locale(platform::ScopedThreadLocale::Kind::C);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
        if (std::snprintf(buffer, sizeof buffer, pattern.constData(), args...) < 0)
            buffer[0] = '\0';
#pragma GCC diagnostic pop
    }
    return QString::fromLatin1(buffer);
}

} // namespace renderpanel

} // namespace vdr
