#include "io/DialogState.h"

#include "io/Translate.h"

namespace vdr {

std::wstring importDialogTitle;
std::wstring importDialogFolder;
std::wstring projectDialogTitle;
std::wstring projectDialogFolder;

OpenDialogState makeImportDialogState()
{
    OpenDialogState state;
    state.multiSelect = true;
    importDialogTitle = translatedText("Bilder importieren...");
    return state;
}

OpenDialogState makeProjectDialogState()
{
    OpenDialogState state;
    state.multiSelect = false;
    state.filterText = translatedText("Panorama Projekt (*.krv)|*.krv|Alle Dateien (*.*)|*.*");
    projectDialogTitle = translatedText("Panorama-Projekt öffnen...");
    return state;
}

SaveImageDialogState::SaveImageDialogState(bool fixed, uintptr_t owner)
    : fixedEntry(fixed), title(translatedText("Als Bild speichern unter...")), ownerWindow(owner)
{
}

void SaveFormatLists::clear()
{
    ldrFileTypeBox.clear();
    hdrFileTypeBox.clear();
    ldrFormatFilters.clear();
    hdrFormatFilters.clear();
}

std::string formatItemText(const std::string& filterText)
{
    std::string text = filterText.substr(0, filterText.find('|'));
    text = text.substr(0, text.find(';'));
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    text = text.substr(first, last - first + 1);
    if (text.back() != ')')
        text += ')';
    return text;
}

} // namespace vdr
