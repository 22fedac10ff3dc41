#pragma once

// The stitching core reports its progress steps and messages as German wide
// texts, some with a file name or a number joined in. The GUI and the
// console show them in the user's language: a text the core sends is looked
// up in the table of the core's texts (context "QObject"), its file names
// and numbers carried over into the translation; any other text (one the
// GUI already translated, a path) stays as it is.

#include <string>

namespace vdr {

std::wstring coreText(const wchar_t* text);
std::wstring coreText(const std::wstring& text);

} // namespace vdr
