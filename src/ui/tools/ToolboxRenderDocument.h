#pragma once

// What the render panel's operations share: the document they act on and
// the text form of its numbers.

#include <QLocale>
#include <QString>

#include "app/TrFormat.h"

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

// A translated printf format whose numbers read as the locale the widgets
// show (QLocale's default: "1,50" in French), whatever the process's C
// locale.
template <class... Args>
QString formatC(const QString& format, Args... args)
{
    return QString::fromStdWString(
        formatWithDecimalPoint(512, wchar_t(QLocale().decimalPoint().unicode()), format.toStdWString(), args...));
}

} // namespace renderpanel

} // namespace vdr
