#pragma once

// The user's-language form of a message of the image input/output code (the
// German texts are the source texts).

#include <QCoreApplication>

#include <string>

namespace vdr {

inline std::wstring translatedText(const char* text)
{
    return QCoreApplication::translate("QObject", text).toStdWString();
}

} // namespace vdr
