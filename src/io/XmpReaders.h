#pragma once

// Readers of numbers in an image's XMP packet text. They do not parse XML:
// each searches the text for fixed element and attribute spellings and
// reads the number that follows (white space skipped, decimal point, text
// that holds no number reads as 0). An output is written only when its
// value was found; a false result leaves the values found so far written.

#include <string>
#include <vector>

namespace vdr {

// The program's own property text ("-minpan 0.0000 -maxpan 360.0000 ...")
// in element or attribute form. Pans are held to 0 ... 360 and tilts to
// -90 ... 90; projection 0 spherical, 1 cylindrical, -1 for any other word.
// True only when all five were found (a projection of another word does
// not count). An option given twice: the later value stands.
bool parseXmpProperties(const std::wstring& xmp, double& minpan, double& maxpan, double& mintilt, double& maxtilt,
                        int& projection);

// The GPano pose angles of a photo sphere; true when roll and pitch were
// found (the heading is optional).
bool readGPanoPose(const std::wstring& xmp, double& heading, double& pitch, double& roll);

// The gimbal angles drone cameras write; true only when all three were
// found. A gimbal pointing straight down or up (pitch 90, 270 or -90)
// reads roll 0, since roll and yaw coincide there.
bool readDroneAttitude(const std::wstring& xmp, double& yaw, double& pitch, double& roll);

// The word splitter of the property text: blanks outside double quotes
// separate words; each word but the last loses one leading and one trailing
// double quote. A separator at the start or right after another one is kept
// as a line break at the start of the next word, and the last word comes
// unchanged.
std::vector<std::wstring> splitProperties(const std::wstring& text);

} // namespace vdr
