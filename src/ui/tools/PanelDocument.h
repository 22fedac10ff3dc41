#pragma once

// What a tool panel acts on: the main window's current document window with
// its document, panorama and mode controller. Panels keep no document of
// their own; every operation looks these up again and does nothing when
// one is missing.

#include <QString>

namespace vdr {

class DocumentModeController;
class MDIChildWin;
class PanoramaBase;
class PanoramaMultiRow;
class ProjectDocument;

namespace singlerow {
class PairDetails;
class PanoramaSingleRow;
} // namespace singlerow

struct PanelDocument {
    MDIChildWin* window = nullptr;
    ProjectDocument* document = nullptr;
    PanoramaBase* panorama = nullptr;
    DocumentModeController* controller = nullptr;

    // All four are there.
    explicit operator bool() const { return controller != nullptr; }
    // The panorama as its class, or null (planar documents are single-row
    // panoramas too).
    singlerow::PanoramaSingleRow* singleRow() const;
    PanoramaMultiRow* multiRow() const;
};

PanelDocument currentPanelDocument();

// The record of the document's current overlap (pair i joins images i and
// i + 1), or null: none for multi-row documents and outside the list.
singlerow::PairDetails* currentPairOf(const ProjectDocument* document);

// A panel text: the translated printf format, taken as Latin-1, filled under
// the C numeric locale. The C variadic call takes the format as its last
// named parameter, which must not be a reference.
QString formatLatinPanelText(const char* format, ...);
template <class... Args>
QString formatPanelText(const QString& format, Args... args)
{
    return formatLatinPanelText(format.toLatin1().constData(), args...);
}

} // namespace vdr
