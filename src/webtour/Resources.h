#pragma once

namespace webtour {

// Registers webtour's built-in pictures (the static library's resource file
// is only linked in through this call). Safe to call more than once.
void initResources();

} // namespace webtour
