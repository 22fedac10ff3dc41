#pragma once

// What the poster preview and the print run share: the sizes of the marks
// printing adds, measured in inches across the page, the conversion every
// poster length goes through on its way to whole pixels, and the context
// in which the code's own texts are translated.

#include <algorithm>
#include <cstdint>

#include <QCoreApplication>
#include <QString>

namespace vdr::poster {

// Cut mark 10 mm, its gap to the page corner 2 mm, the glue strip's inset
// 0.6 mm.
inline constexpr double kCutMarkInches = 0.39370078740157477;
inline constexpr double kCutGapInches = 0.07874015748031496;
inline constexpr double kGlueInsetInches = 0.023622047244094488;
inline constexpr uint32_t kGlueColour = 0xB0B0B0;

// Toward zero and within the int range; not a number gives 0.
inline int32_t truncated(double value)
{
    if (!(value == value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

inline QString trObject(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace vdr::poster
