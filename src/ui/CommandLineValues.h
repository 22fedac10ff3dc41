#pragma once

// The values the command line's options take: whether one follows an
// option, and whether it is one the option accepts. A run whose line holds
// a missing, malformed or out-of-range value ends before any work, naming
// each such value with what the option expects, rather than putting a
// default in its place without a word.

#include <QString>
#include <QStringList>

namespace vdr {

// The whole text as a number an option takes: digits, a sign before them
// and, unless an integer is asked for, one decimal point ("." in every
// language, "," too where the user's locale writes its decimals so). No
// exponent, no hexadecimal, no blanks; false for anything else.
bool readCommandLineNumber(const QString& text, bool integer, double& value);

// Whether the argument after `index` is there to be the option's value: an
// argument that begins with "-" is the next option, unless the option asks
// for a number and it is one ("-3").
bool commandLineValueFollows(const QStringList& arguments, int index, bool numeric);

// Checks the value of the option at `index` (one that takes no value, or is
// not the program's, passes); a missing value, one that is no number, one
// outside the option's range or an unknown code is named on standard error
// in the user's language, with the range or the codes, and false returned.
// A project's line checks only the panorama options' values: it ignores -i
// and -P, and its -o or -oi without a path writes the stored outputs.
bool commandLineValueAccepted(const QStringList& arguments, int index, bool projectMode);

} // namespace vdr
