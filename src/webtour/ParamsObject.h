#pragma once

// The layout helpers of the viewer's parameter and controls files.

#include <string>

#include <QJsonObject>
#include <QStringList>

namespace webtour {

// True for the keys the writer fills with function texts: every key
// beginning with "on", and "func", "restoreControls", "radarcontext",
// "gmarkeradvanced" and "gmarkeradvancedactive".
bool isFunctionValuedKey(std::string_view key);

// Turns every string value of a function-valued key that begins with
// "function(" into the bare function text (its escapes decoded). Other
// values, also ones holding such a text, stay strings.
void unquoteFunctionValues(std::string& text);

// Appends the members named in `keys`, in that order, one per line: "image"
// compact, every other one indented, "node" as a nested block whose lines
// begin with a tab. With `unquote` the function values are unquoted.
void writeParamsObject(std::string& out, const QStringList& keys, const QJsonObject& object, bool nested,
                       bool unquote);

// Pan and tilt in degrees of a position (fractions of the image's width and
// height) for an image of `hfov` degrees across, `minTilt` to `maxTilt`
// high and `width` pixels wide; `linear` for an equirectangular image,
// else a cylindrical one.
void pixelToViewAngles(double posX, double posY, bool linear, double& pan, double& tilt, double hfov,
                       double minTilt, double maxTilt, double width);

} // namespace webtour
