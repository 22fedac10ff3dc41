#include "webtour/Entry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

#include <QCoreApplication>

#include "platform/InstallationSecret.h"
#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "webtour/ExportOwnership.h"
#include "webtour/MainDlg.h"
#include "webtour/ViewerControls.h"

namespace webtour {

EntryState& entryState()
{
    static EntryState state;
    return state;
}

StartView defaultStartView()
{
    const vdr::ExportParams* p = entryState().params;
    StartView view;
    if (p && p->startHfov > 0.0) {
        view.pan = p->startPan;
        view.tilt = p->startTilt;
        view.hfov = p->startHfov;
        view.minHfov = p->startMinHfov;
        view.maxHfov = p->startMaxHfov;
        return view;
    }
    view.minHfov = 5.0;
    view.maxHfov = 140.0;
    const double h = p ? std::fabs(p->maxPan - p->minPan) : 0.0;
    const double v = p ? std::fabs(p->maxTilt - p->minTilt) : 0.0;
    view.hfov = std::min(90.0, 0.9 * std::min(h, v * 5.0 / 3.0));
    view.pan = (p ? p->minPan : 0.0) + h / 2.0;
    view.tilt = 0.0;
    return view;
}

namespace {

size_t lastSeparator(const std::wstring& path)
{
    return path.find_last_of(L"/\\");
}

bool full360()
{
    const vdr::ExportParams* p = entryState().params;
    return p && p->full360 != 0;
}

void setStartView(const intptr_t* inout)
{
    EntryState& state = entryState();
    state.view = defaultStartView();
    state.viewFromRecord = false;
    const auto* record = reinterpret_cast<const vdr::ViewRecord*>(*inout);
    if (!record)
        return;
    int64_t size;
    std::memcpy(&size, record, sizeof size);
    if (size != static_cast<int64_t>(sizeof(vdr::ViewRecord)))
        return;
    state.view.hfov = record->hfov;
    state.view.maxHfov = record->maxHfov;
    state.view.minHfov = record->minHfov;
    state.view.pan = record->pan;
    state.view.tilt = record->tilt;
    state.viewFromRecord = true;
}

} // namespace

std::wstring fileNameOf(const std::wstring& path)
{
    const size_t at = lastSeparator(path);
    if (at == std::wstring::npos || at == 0)
        return path;
    return path.substr(at + 1);
}

std::wstring folderOf(const std::wstring& path)
{
    const size_t at = lastSeparator(path);
    if (at == std::wstring::npos || at == 0)
        return {};
    std::wstring folder = path.substr(0, at);
    if (folder.back() != L'/' && folder.back() != L'\\')
        folder += L'/';
    return folder;
}

std::wstring baseNameOf(const std::wstring& path)
{
    std::wstring name = fileNameOf(path);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && name.size() - dot - 1 <= 5)
        name.resize(dot);
    return name;
}

void runExportDialog(intptr_t* inout)
{
    EntryState& state = entryState();
    vdr::ExportParams* p = state.params;
    *inout = 0;
    if (!state.settingsFromBlob)
        state.settings.reset(state.exportState, full360());
    if (!state.viewFromRecord)
        state.view = defaultStartView();
    state.settingsFromBlob = false;
    state.viewFromRecord = false;
    state.exportState.armed = false;
    if (!p)
        return;
    state.exportState.width = p->width;
    state.exportState.height = p->height;

    std::wstring pagePath;
    if (p->noDialog) {
        if (p->pagePathInOut)
            pagePath.assign(p->pagePathInOut, wcsnlen(p->pagePathInOut, vdr::kExportPathCapacity - 1));
    } else {
        std::wstring proposed;
        if (p->pagePathInOut)
            proposed.assign(p->pagePathInOut, wcsnlen(p->pagePathInOut, vdr::kExportPathCapacity - 1));
        MainDlg dialog(p->mainWindow, proposed, &state.settings);
        const bool accepted = vdr::runModal(dialog) == QDialog::Accepted;
        if (accepted)
            pagePath = dialog.fileName;
        // A page path the program's buffer cannot hold would come back cut
        // short, naming another file.
        const bool fits = pagePath.size() < vdr::kExportPathCapacity;
        if (accepted && !fits)
            vdr::criticalBox(p->mainWindow, QCoreApplication::translate("QObject", "Fehler"),
                             QCoreApplication::translate("QObject", "Die Datei %1 kann nicht geschrieben werden!")
                                 .arg(QString::fromStdWString(pagePath)));
        if (!accepted || !fits) {
            if (p->pagePathInOut)
                p->pagePathInOut[0] = L'\0';
            return;
        }
    }

    state.exportState.pagePath = pagePath;
    state.exportState.outputFolder = folderOf(pagePath);
    state.exportState.baseName = baseNameOf(pagePath);
    state.exportState.armed = true;
    if (p->pagePathOut)
        vdr::copyExportPath(p->pagePathOut, pagePath);
    if (p->pagePathInOut)
        p->pagePathInOut[0] = L'\0';
}

int64_t exportApplet(int32_t operation, vdr::ExportParams* params, intptr_t* inout)
{
    EntryState& state = entryState();
    state.params = params;
    // The output lists and the tiles' marks are proved with the secret the
    // program keeps in its settings folder.
    if (params && params->settingsFolder)
        vdr::platform::adoptInstallationFolder(params->settingsFolder);
    switch (operation) {
    case 0:
        if (inout)
            runExportDialog(inout);
        break;
    case 1:
        if (inout) {
            *inout = 0;
            if (state.exportState.armed) {
                state.exportState.armed = false;
                *inout = writeExportFiles();
            }
        }
        break;
    case 2:
        if (inout) {
            // The encoder and quality of this export go with the settings,
            // so that a later export of the project (the command line's,
            // the batch's) writes the images as the user chose.
            if (params)
                state.exportState.jpegQuality = params->jpegQuality;
            const std::vector<uint8_t> blob = state.settings.serialize(state.exportState);
            delete[] state.lastBlob;
            state.lastBlob = new uint8_t[blob.size()];
            std::memcpy(state.lastBlob, blob.data(), blob.size());
            *inout = reinterpret_cast<intptr_t>(state.lastBlob);
        }
        break;
    case 3:
        delete[] state.lastBlob;
        state.lastBlob = nullptr;
        break;
    case 4:
        if (inout) {
            delete state.lastView;
            state.lastView = new vdr::ViewRecord{48, state.view.hfov, state.view.maxHfov, state.view.minHfov,
                                                 state.view.pan, state.view.tilt};
            *inout = reinterpret_cast<intptr_t>(state.lastView);
        }
        break;
    case 5:
        delete state.lastView;
        state.lastView = nullptr;
        break;
    case 6:
        if (inout) {
            state.settingsFromBlob =
                state.settings.load(reinterpret_cast<const void*>(*inout), state.exportState, full360());
            // The project's own choice over the program's last one.
            if (params && state.exportState.jpegQualityStored)
                params->jpegQuality = state.exportState.jpegQuality;
        }
        break;
    case 7:
        if (inout)
            setStartView(inout);
        break;
    case 8:
        if (inout)
            *inout = armedExportIsForeign() ? 1 : 0;
        break;
    case 9:
        if (inout)
            *inout = ownScriptsOf(state.settings);
        break;
    case 10:
        // The map the settings ask for is left out for want of a key, as
        // the map element's builder leaves it.
        if (inout)
            *inout = state.settings.AddMap && !mapKeyUsable(state.settings) ? 1 : 0;
        break;
    default:
        if (inout)
            *inout = 0;
        break;
    }
    return 0;
}

} // namespace webtour
