#pragma once

// The messages of a render that ran out of memory or out of temporary disk
// space, shown by the panoramas' own saves and by the batch renderer.

namespace vdr {

inline constexpr const wchar_t* kMemoryMessage =
    L"Nicht ausreichend Speicher im System verfügbar!\nVersuchen Sie das Panorama mit verkleinerten "
    L"Ausgangsbildern neu zu erzeugen!";
inline constexpr const wchar_t* kDiskMessage =
    L"Nicht ausreichend temporärer Speicher auf der Festplatte verfügbar!\nBitte ändern Sie das Laufwerk zum "
    L"Speichern temporärer Dateien.";

} // namespace vdr
