#include "io/DialogState.h"

#include "io/Translate.h"

namespace vdr {

namespace {

// filterParts from the filter text (split at every "|"; a trailing "|" adds
// no part, an empty part between two bars stays), fileTypes from the parts.
int applyFilter(const std::wstring& filterText, std::vector<std::wstring>& parts,
                std::unique_ptr<FileTypePair[]>& types)
{
    if (filterText.empty())
        return kFileTypesUnchanged;
    // The pairs point into the parts, which are rebuilt now.
    types.reset();
    parts.clear();
    size_t start = 0;
    while (start < filterText.size()) {
        const size_t bar = filterText.find(L'|', start);
        if (bar == std::wstring::npos) {
            parts.push_back(filterText.substr(start));
            break;
        }
        parts.push_back(filterText.substr(start, bar - start));
        start = bar + 1;
    }
    if (parts.size() % 2 != 0)
        return 0;
    const size_t count = parts.size() / 2;
    types = std::make_unique<FileTypePair[]>(count);
    for (size_t i = 0; i < count; ++i)
        types[i] = FileTypePair(&parts[2 * i], &parts[2 * i + 1]);
    return int(count);
}

} // namespace

std::wstring importDialogTitle;
std::wstring importDialogFolder;
std::wstring projectDialogTitle;
std::wstring projectDialogFolder;

OpenDialogState makeImportDialogState()
{
    OpenDialogState state;
    state.multiSelect = true;
    importDialogTitle = translatedText(QT_TRANSLATE_NOOP("QObject", "Bilder importieren..."));
    return state;
}

OpenDialogState makeProjectDialogState()
{
    OpenDialogState state;
    state.multiSelect = false;
    state.filterText =
        translatedText(QT_TRANSLATE_NOOP("QObject", "Panorama Projekt (*.krv)|*.krv|Alle Dateien (*.*)|*.*"));
    projectDialogTitle = translatedText(QT_TRANSLATE_NOOP("QObject", "Panorama-Projekt öffnen..."));
    return state;
}

SaveImageDialogState::SaveImageDialogState(bool fixed, uintptr_t owner)
    : fixedEntry(fixed), title(translatedText(QT_TRANSLATE_NOOP("QObject", "Als Bild speichern unter..."))),
      ownerWindow(owner)
{
}

int OpenDialogState::applyFileTypes()
{
    return applyFilter(filterText, filterParts, fileTypes);
}

int SaveImageDialogState::applyFileTypes()
{
    return applyFilter(filterText, filterParts, fileTypes);
}

std::wstring SaveImageDialogState::defaultExtension(uint32_t index) const
{
    if (index == 0 || size_t(index) * 2 - 1 >= filterParts.size())
        return {};
    const std::wstring& patterns = filterParts[size_t(index) * 2 - 1];
    std::wstring extension;
    for (wchar_t c : patterns.substr(0, patterns.find(L';')))
        if (c != L'*' && c != L'.')
            extension += c;
    return extension;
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

namespace {

// The plug-ins' names that are words rather than a format's own name, with
// their German source texts.
const struct {
    const char* name;
    const char* source;
} kFormatNames[] = {
    {"JPEG Image", QT_TRANSLATE_NOOP("ImageFormats", "JPEG-Bild")},
    {"Windows Bitmap", QT_TRANSLATE_NOOP("ImageFormats", "Windows-Bitmap")},
    {"Photoshop Large Document", QT_TRANSLATE_NOOP("ImageFormats", "Photoshop-Format für große Dokumente")},
    {"DNG (Digital Negative)", QT_TRANSLATE_NOOP("ImageFormats", "DNG (Digitales Negativ)")},
    {"RAW Camera File", QT_TRANSLATE_NOOP("ImageFormats", "Kamera-RAW-Datei")},
};

} // namespace

std::string formatDisplayName(const std::string& name)
{
    for (const auto& format : kFormatNames)
        if (name == format.name)
            return QCoreApplication::translate("ImageFormats", format.source).toStdString();
    return name;
}

std::string displayFilterText(const std::string& filterText)
{
    // The name stands before the patterns' " (" and may hold brackets of its
    // own ("DNG (Digital Negative) (*.dng)").
    for (const auto& format : kFormatNames) {
        const std::string name = format.name;
        if (filterText.compare(0, name.size(), name) == 0 && filterText.compare(name.size(), 2, " (") == 0)
            return formatDisplayName(name) + filterText.substr(name.size());
    }
    return filterText;
}

} // namespace vdr
