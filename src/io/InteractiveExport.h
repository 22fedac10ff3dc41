#pragma once

// The web viewer export's object: made on the main window's first show,
// deleted when it closes. It holds no data.
// Missing: saveInteractivePanorama (tiled-export work).

namespace vdr {

class InteractiveExport {
};

} // namespace vdr
