#pragma once

// The program's table of two-tone file icons by number (0 to 55), which the
// windows and dialogs take their action and button icons from.

#include <QIcon>
#include <QString>
#include <vector>

namespace vdr {

struct SvgIconEntry {
    int id = -1;
    QString path;
    bool recolour = true;
    int primaryDark = -1;
    int primaryLight = -1; // −1: the same as primaryDark
    int secondaryDark = -1;
    int secondaryLight = -1; // −1: the same as secondaryDark
};

// Empties the table and fills it with the program's 56 icons in id order.
void initSvgIconTable();

// The table as it stands.
const std::vector<SvgIconEntry>& svgIconTable();

// The same table for its one editor, the developer console, which changes
// colours for the rest of the run (icons built later take them).
std::vector<SvgIconEntry>& editableSvgIconTable();

// An icon of the entry with this id; a null icon when no entry carries it or
// its path is empty.
QIcon svgIconById(int id);

} // namespace vdr
