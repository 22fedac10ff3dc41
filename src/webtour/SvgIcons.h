#pragma once

// webtour's own copy of the program's icon table: the few two-tone file
// icons its dialogs show, by the program's numbers, drawn from the SVGs in
// webtour's own resources and recoloured for the palette as the program's
// are.

#include <QIcon>

namespace webtour {

// Fills the table when it is empty (the open, save and help icons, ids 3,
// 4 and 6). Safe to call more than once.
void initSvgIconTable();

// The icon of that id; a null icon for an id the table lacks.
QIcon svgIconById(int id);

} // namespace webtour
