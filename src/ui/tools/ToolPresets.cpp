#include "ui/tools/ToolPresets.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QToolButton>

#include "app/ProgramFolders.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "io/ProjectPaths.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "platform/IniFile.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "ui/UiCallbacks.h"
#include "ui/dialogs/SavePostProcessingDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxFocal.h"
#include "ui/tools/ToolboxHDR.h"
#include "ui/tools/ToolboxPostProcessing.h"
#include "view/PreviewRenderer.h"

namespace vdr {

// ---- Files ---------------------------------------------------------------------------

QString presetFileName(const QString& name)
{
    QString file = name;
    file.replace(QLatin1Char('\\'), QLatin1Char('_'));
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    return file;
}

std::wstring presetFilePath(const wchar_t* folder, const QString& name)
{
    const std::wstring& settings = settingsFolderPath();
    if (settings.empty())
        return {};
    return settings + folder + L"/" + presetFileName(name).toStdWString() + L".ini";
}

bool ensurePresetFolder(const wchar_t* folder)
{
    const std::wstring& settings = settingsFolderPath();
    if (settings.empty())
        return false;
    const QString path = QString::fromStdWString(settings + folder);
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    // A file (or a dangling link) in the folder's place goes first.
    if (info.exists() || info.isSymLink())
        QFile::remove(path);
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

bool presetReadable(const std::wstring& path)
{
    return !path.empty() && QFileInfo(QString::fromStdWString(path)).isFile() && fileExists(path);
}

// ---- Keys ----------------------------------------------------------------------------

void PresetWriter::integer(std::wstring_view section, std::wstring_view key, int32_t value)
{
    ok_ = platform::writeIniInt(section, key, value, file_) && ok_;
}

void PresetWriter::real(std::wstring_view section, std::wstring_view key, double value)
{
    ok_ = platform::writeIniDouble(section, key, value, file_) && ok_;
}

void PresetWriter::text(std::wstring_view section, std::wstring_view key, const std::string& value)
{
    const std::wstring wide(value.begin(), value.end());
    ok_ = platform::writeProfileString(section, key, wide, file_) && ok_;
}

int32_t PresetReader::integer(std::wstring_view section, std::wstring_view key, int32_t defaultValue) const
{
    return platform::readIniInt(section, key, defaultValue, file_);
}

bool PresetReader::boolean(std::wstring_view section, std::wstring_view key, bool defaultValue) const
{
    return platform::readIniBool(section, key, defaultValue, file_);
}

double PresetReader::real(std::wstring_view section, std::wstring_view key, double defaultValue) const
{
    return platform::readIniDouble(section, key, defaultValue, file_);
}

double PresetReader::real(std::wstring_view section, std::wstring_view key, double defaultValue, double low,
                          double high) const
{
    return std::clamp(real(section, key, defaultValue), low, high);
}

void PresetReader::clampedInto(float& field, std::wstring_view section, std::wstring_view key, double low,
                               double high) const
{
    field = float(real(section, key, double(field), low, high));
}

std::string PresetReader::text(std::wstring_view section, std::wstring_view key,
                               const std::string& defaultValue) const
{
    const std::wstring wideDefault(defaultValue.begin(), defaultValue.end());
    const std::wstring value = platform::readIniString(section, key, wideDefault, file_);
    std::string narrow;
    narrow.reserve(value.size());
    // Curve texts are ASCII; anything else cannot be part of a number.
    for (wchar_t c : value)
        narrow.push_back(c >= 0 && c < 0x80 ? char(c) : '?');
    return narrow;
}

float normedWhitePoint(float whitepoint, float referenceWhite)
{
    return std::log2(std::exp2(0.04f * whitepoint) / referenceWhite);
}

float whitePointFromNormed(double normed, float referenceWhite)
{
    const double v = std::clamp(normed, -1000.0, 1000.0);
    return float(std::log(std::exp2(v) * double(referenceWhite)) * 36.067375);
}

int32_t storedLensKind(int32_t kind)
{
    if (kind == 128)
        return 2;
    return kind >= 2 ? kind + 1 : kind;
}

int32_t lensKindFromStored(int32_t stored)
{
    if (stored == 2)
        return 128;
    return stored >= 3 ? stored - 1 : stored;
}

namespace {

constexpr wchar_t kSettings[] = L"Settings";
constexpr wchar_t kFusion[] = L"Fusion";
constexpr wchar_t kPP[] = L"PP";
constexpr wchar_t kToneCurve[] = L"ToneCurve";
constexpr wchar_t kBalance[] = L"Balance";
constexpr wchar_t kTonemap[] = L"Tonemap";

// The tone-curve keys with their curve (0 RGB, 1 red, 2 green, 3 blue), in
// the order written.
constexpr struct {
    const wchar_t* key;
    int channel;
} kCurveKeys[] = {{L"Red", 1}, {L"Green", 2}, {L"Blue", 3}, {L"RGB", 0}};

constexpr const wchar_t* kBalanceKeys[9] = {L"LightsR",   L"LightsG",   L"LightsB",
                                            L"MidtonesR", L"MidtonesG", L"MidtonesB",
                                            L"ShadowsR",  L"ShadowsG",  L"ShadowsB"};

struct PresetDocument {
    MDIChildWin* window = nullptr;
    ProjectDocument* document = nullptr;
    PanoramaBase* panorama = nullptr;

    PanoramaOptions& options() const { return document->options; }
    TonemapSettings& tone() const { return document->options.tonemap; }
    PanoramaMultiRow* multiRow() const
    {
        return panorama && panorama->kind == kPanoramaMultiRow ? static_cast<PanoramaMultiRow*>(panorama)
                                                               : nullptr;
    }
};

PresetDocument currentPresetDocument()
{
    PresetDocument d;
    d.window = mainWindow ? mainWindow->currentDocumentWindow() : nullptr;
    d.document = d.window ? d.window->document() : nullptr;
    d.panorama = d.document ? d.document->panorama.get() : nullptr;
    if (d.panorama && d.panorama->options != &d.document->options)
        d.panorama = nullptr;
    return d;
}

QString panelText(const char* text)
{
    return QCoreApplication::translate("ToolPresets", text);
}

void reportLoadFailure(QWidget* parent)
{
    criticalBox(parent, panelText(QT_TRANSLATE_NOOP("ToolPresets", "Fehler!")),
                panelText(QT_TRANSLATE_NOOP("ToolPresets", "Einstellung konnte nicht geladen werden!")));
}

void reportSaveFailure(QWidget* parent)
{
    criticalBox(
        parent, panelText(QT_TRANSLATE_NOOP("ToolPresets", "Fehler")),
        panelText(QT_TRANSLATE_NOOP(
            "ToolPresets", "Einstellung konnte nicht gespeichert werden!\nDie Bezeichnung enthielt möglicherweise "
                           "ein ungültiges Zeichen.")));
}

// The overwrite question for an existing preset; true to go on.
bool mayWrite(QWidget* parent, const std::wstring& path)
{
    if (!fileExists(path))
        return true;
    return askYesNo(
               parent, QMessageBox::Question, panelText(QT_TRANSLATE_NOOP("ToolPresets", "Hinweis")),
               panelText(QT_TRANSLATE_NOOP(
                   "ToolPresets", "Eine Einstellung mit dieser Bezeichnung existiert bereits!\nÜberschreiben?"))) ==
           QMessageBox::Yes;
}

// The current document, when a preset of the folder can be written for it:
// the settings folder is set and the preset folder is a folder.
bool writableTarget(const wchar_t* folder, PresetDocument& d)
{
    d = currentPresetDocument();
    return d.panorama && !settingsFolderPath().empty() && ensurePresetFolder(folder);
}

// The name and the sections of an HDR or post-processing preset of the
// current document (`offered` gives the sections it may hold), then the
// preset written by `write`.
template <class Offered, class Write>
void saveSections(QWidget* parent, const wchar_t* folder, Offered offered, Write write)
{
    const PresetDocument d = currentPresetDocument();
    if (!d.panorama || settingsFolderPath().empty())
        return;
    int32_t chosen = 0;
    const QString name = SavePostProcessingDialog::getSettingsName(
        parent, panelText(QT_TRANSLATE_NOOP("ToolPresets", "Einstellungen speichern")), offered(d.panorama), chosen);
    if (name.isEmpty())
        return;
    if (!mayWrite(parent, presetFilePath(folder, name)))
        return;
    if (!write(name, chosen))
        reportSaveFailure(parent);
}

// The [PP] sections both tone panels write: light, clarity, colour.
void writePostProcessing(PresetWriter& out, const TonemapSettings& s, int32_t sections)
{
    if (sections & kPresetLight) {
        out.real(kPP, L"Contrast", s.contrast);
        out.real(kPP, L"Midtones", s.midtones);
        out.real(kPP, L"Shadows", s.shadows);
        out.real(kPP, L"Lights", s.lights);
    }
    if (sections & kPresetClarity)
        out.real(kPP, L"Clarity", s.clarity);
    if (sections & kPresetColour) {
        out.real(kPP, L"Saturation", s.saturation);
        out.real(kPP, L"Vibrance", s.vibrance);
        out.real(kPP, L"Temperature", s.temperature);
        out.real(kPP, L"Tint", s.tint);
    }
}

void writeToneMapping(PresetWriter& out, const TonemapSettings& s)
{
    out.real(kTonemap, L"Exposure", s.exposure);
    out.real(kTonemap, L"Compression", s.compression);
    out.real(kTonemap, L"Blackpoint", s.blackpoint);
    out.real(kTonemap, L"WhitepointNormed", normedWhitePoint(s.whitepoint, s.whiteScale));
}

// The [PP] keys both tone panels load, in their order.
void readPostProcessing(const PresetReader& in, TonemapSettings& s)
{
    in.clampedInto(s.contrast, kPP, L"Contrast", -1.0, 1.0);
    in.clampedInto(s.clarity, kPP, L"Clarity", -0.5, 0.5);
    in.clampedInto(s.midtones, kPP, L"Midtones", -100.0, 100.0);
    in.clampedInto(s.shadows, kPP, L"Shadows", -100.0, 100.0);
    in.clampedInto(s.lights, kPP, L"Lights", -100.0, 100.0);
    in.clampedInto(s.saturation, kPP, L"Saturation", 0.0, 2.0);
    in.clampedInto(s.vibrance, kPP, L"Vibrance", 0.0, 2.0);
    in.clampedInto(s.temperature, kPP, L"Temperature", -100.0, 100.0);
    in.clampedInto(s.tint, kPP, L"Tint", -100.0, 100.0);
}

// A missing white point reads as 0, the reference level itself.
void readToneMapping(const PresetReader& in, TonemapSettings& s)
{
    in.clampedInto(s.exposure, kTonemap, L"Exposure", -5.0, 5.0);
    in.clampedInto(s.compression, kTonemap, L"Compression", -1.0, 1.0);
    in.clampedInto(s.blackpoint, kTonemap, L"Blackpoint", -1.0, 1.0);
    s.whitepoint = whitePointFromNormed(in.real(kTonemap, L"WhitepointNormed", 0.0), s.whiteScale);
}

} // namespace

// ---- Focal-length presets --------------------------------------------------------------

void ToolboxFocal::saveSettings()
{
    if (settingsFolderPath().empty())
        return;
    auto dialog = std::make_unique<QInputDialog>(content);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setWindowTitle(tr("Einstellung speichern"));
    dialog->setLabelText(tr("Bezeichnung:"));
    dialog->setTextEchoMode(QLineEdit::Normal);
    dialog->setTextValue(QString());
    if (runModal(*dialog) != QDialog::Accepted)
        return;
    const QString name = dialog->textValue();
    dialog.reset();
    if (name.isEmpty())
        return;
    if (!mayWrite(content, presetFilePath(kFocalPresetFolder, name)))
        return;
    if (!writeSettings(name))
        reportSaveFailure(content);
}

bool ToolboxFocal::writeSettings(const QString& name)
{
    PresetDocument d;
    if (!writableTarget(kFocalPresetFolder, d))
        return false;
    const PanoramaOptions& o = d.options();
    const LayoutGroup& layout = o.layout;
    PresetWriter out(presetFilePath(kFocalPresetFolder, name));
    out.integer(kSettings, L"UseExif", layout.useExif ? 1 : 0);
    out.integer(kSettings, L"Search", o.focalMode);
    out.real(kSettings, L"FocalLength", o.focalLength);
    out.integer(kSettings, L"Range", layout.focalRange);
    out.integer(kSettings, L"Type", layout.focalType);
    out.real(kSettings, L"FilmWidth", layout.filmWidth);
    out.real(kSettings, L"FilmHeight", layout.filmHeight);
    out.integer(kSettings, L"UseConverter", layout.useConverter ? 1 : 0);
    out.real(kSettings, L"ConverterFactor", double(uint16_t(layout.converterFactor)));
    out.integer(kSettings, L"Spherical", layout.spherical ? 1 : 0);
    out.real(kSettings, L"BarrelDistortion", double(o.barrelDistortion));
    out.integer(kSettings, L"SRBarrelMode", storedLensKind(o.srBarrelMode));
    out.integer(kSettings, L"MRBarrelMode", o.mrBarrelMode);
    out.integer(kSettings, L"SRFalloffMode", o.srFalloffMode);
    out.integer(kSettings, L"MRFalloffMode", o.mrFalloffMode);
    out.integer(kSettings, L"DetectionQuality", o.detectionQuality);
    out.integer(kSettings, L"CPOptimize", o.cpOptimize ? 1 : 0);
    out.integer(kSettings, L"UseMetadata", d.panorama->gridAlign.useOrientationMetadata() ? 1 : 0);
    return out.ok();
}

bool ToolboxFocal::loadSettings(const QString& name)
{
    const PresetDocument d = currentPresetDocument();
    if (!d.panorama || settingsFolderPath().empty())
        return false;
    const std::wstring path = presetFilePath(kFocalPresetFolder, name);
    // A preset deleted since it was listed would read every key as its
    // default and so reset the document's settings.
    if (!presetReadable(path)) {
        reportLoadFailure(content);
        return false;
    }
    if (d.document->metadata.focalLength35mm != 0.0)
        exifButtonClicked();

    const PresetReader in(path);
    PanoramaOptions& o = d.options();
    LayoutGroup& layout = o.layout;
    // The working mode and the user's choice go together, as the panel sets them.
    const int32_t search = in.integer(kSettings, L"Search", 0);
    o.focalMode = layout.focalSearch = search >= 0 && search <= 2 ? search : 0;
    const bool useExif = in.boolean(kSettings, L"UseExif", false);
    layout.useExif = useExif ? 1 : 0;
    if (!useExif) {
        const double focal = in.real(kSettings, L"FocalLength", 40.0);
        o.focalLength = focal >= 1.0 ? std::min(focal, 4000.0) : 1.0;
    }
    layout.focalRange = std::clamp(in.integer(kSettings, L"Range", 30), 0, 100);
    const int32_t type = in.integer(kSettings, L"Type", 0);
    layout.focalType = type >= 0 && type <= 5 ? type : 0;
    layout.filmWidth = std::clamp(in.real(kSettings, L"FilmWidth", 36.0), 1.0, 100.0);
    layout.filmHeight = std::clamp(in.real(kSettings, L"FilmHeight", 24.0), 1.0, 100.0);
    layout.useConverter = in.boolean(kSettings, L"UseConverter", false) ? 1 : 0;
    const double factor = std::trunc(in.real(kSettings, L"ConverterFactor", 1000.0));
    layout.converterFactor = int16_t(uint16_t(factor >= 5.0 && factor <= 10000.0 ? int32_t(factor) : 1000));
    layout.spherical = in.boolean(kSettings, L"Spherical", false) ? 1 : 0;
    o.barrelDistortion =
        int32_t(std::clamp(std::trunc(in.real(kSettings, L"BarrelDistortion", 0.0)), -100.0, 100.0));
    o.srBarrelMode = lensKindFromStored(in.integer(kSettings, L"SRBarrelMode", 1));
    o.mrBarrelMode = in.integer(kSettings, L"MRBarrelMode", 1);
    o.correctionValue1 = 0.0;
    o.correctionValue2 = 0.0;
    const int32_t srFalloff = in.integer(kSettings, L"SRFalloffMode", 1);
    o.srFalloffMode = srFalloff == 2 ? 1 : srFalloff;
    o.mrFalloffMode = in.integer(kSettings, L"MRFalloffMode", 1);
    o.detectionQuality = std::clamp(in.integer(kSettings, L"DetectionQuality", o.detectionQuality), 0, 3);
    o.cpOptimize = in.boolean(kSettings, L"CPOptimize", o.cpOptimize != 0) ? 1 : 0;
    if (d.multiRow()) {
        MetadataOrGridAlign& grid = d.panorama->gridAlign;
        grid.setUseOrientationMetadata(in.boolean(kSettings, L"UseMetadata", grid.useOrientationMetadata()));
    }
    updateHostNavigation();
    return true;
}

// ---- HDR presets -----------------------------------------------------------------------

int32_t ToolboxHDR::offeredSections(PanoramaBase* panorama)
{
    if (!panorama || !panorama->options)
        return 0;
    int32_t bits = kPresetLight | kPresetColour;
    switch (panorama->options->hdrMode) {
    case 1:
    case 3:
    case 4: bits |= kPresetFusion; break;
    case 2:
    case 6: bits |= kPresetToneMapping; break;
    default: break;
    }
    if (!panorama->isPanoramaAngleSet())
        bits |= kPresetClarity;
    return bits;
}

void ToolboxHDR::saveSettings()
{
    saveSections(content, kHdrPresetFolder, &ToolboxHDR::offeredSections,
                 [this](const QString& name, int32_t bits) { return writeSettings(name, bits); });
}

bool ToolboxHDR::writeSettings(const QString& name, int32_t sections)
{
    PresetDocument d;
    if (!writableTarget(kHdrPresetFolder, d))
        return false;
    const TonemapSettings& s = d.tone();
    PresetWriter out(presetFilePath(kHdrPresetFolder, name));
    out.integer(kSettings, L"HdrMode", d.options().hdrMode);
    if (sections & kPresetFusion) {
        out.real(kFusion, L"Sigma", s.fusionSigma);
        out.real(kFusion, L"Shadows", s.fusionShadows);
        out.real(kFusion, L"Lights", s.fusionLights);
        out.real(kFusion, L"Brightness", s.fusionBrightness);
    }
    writePostProcessing(out, s, sections);
    if (sections & kPresetToneMapping)
        writeToneMapping(out, s);
    return out.ok();
}

bool ToolboxHDR::loadSettings(const QString& name)
{
    const PresetDocument d = currentPresetDocument();
    if (!d.panorama)
        return false;
    if (settingsFolderPath().empty()) {
        if (mainWindow)
            mainWindow->updateHdrIcon();
        return false;
    }
    const std::wstring path = presetFilePath(kHdrPresetFolder, name);
    if (!presetReadable(path)) {
        reportLoadFailure(content);
        return false;
    }
    const PresetReader in(path);
    PanoramaOptions& o = d.options();
    TonemapSettings& s = d.tone();

    int32_t brackets = 0;
    {
        hdr::PanoHdrProperties& record = d.multiRow() ? d.multiRow()->hdrProperties : defaultBrackets;
        const std::lock_guard<std::mutex> lock(record.mutex);
        brackets = record.bracketSetCount;
    }
    const int32_t before = o.hdrMode;
    const int32_t stored = in.integer(kSettings, L"HdrMode", 0);
    if (stored == 1 || stored == 3)
        o.hdrMode = brackets > 0 ? 1 : 3;
    else
        o.hdrMode = stored == 2 ? 2 : 0;

    in.clampedInto(s.fusionSigma, kFusion, L"Sigma", 0.01, 1.0);
    s.recomputeFusionFactors();
    in.clampedInto(s.fusionShadows, kFusion, L"Shadows", 0.0, 1.0);
    s.recomputeFusionFactors();
    in.clampedInto(s.fusionLights, kFusion, L"Lights", 0.0, 1.0);
    s.recomputeFusionFactors();
    in.clampedInto(s.fusionBrightness, kFusion, L"Brightness", 0.0, 1.0);
    readPostProcessing(in, s);
    readToneMapping(in, s);

    // Another mode needs another render pipeline, as a mode chosen in the
    // panel does.
    if (o.hdrMode != before) {
        if (PanoramaMultiRow* multi = d.multiRow())
            multi->renderPipeline.prepared = false;
    }
    d.panorama->tonemap.update();
    if (d.window->renderer)
        d.window->renderer->overview();
    d.window->invalidateView(3);
    loadFromCurrent(d.document);
    sendPreviewRefreshEvent();
    if (mainWindow)
        mainWindow->updateHdrIcon();
    return true;
}

// ---- Post-processing presets -------------------------------------------------------------

int32_t ToolboxPostProcessing::offeredSections(const PanoramaBase* panorama)
{
    int32_t bits = kPresetLight | kPresetColour | kPresetCurves | kPresetBalance;
    if (isTonemappingAvailable(panorama))
        bits |= kPresetToneMapping;
    return bits;
}

void ToolboxPostProcessing::saveSettings()
{
    saveSections(content, kPostProcessingPresetFolder, &ToolboxPostProcessing::offeredSections,
                 [this](const QString& name, int32_t bits) { return writeSettings(name, bits); });
}

bool ToolboxPostProcessing::writeSettings(const QString& name, int32_t sections)
{
    PresetDocument d;
    if (!writableTarget(kPostProcessingPresetFolder, d))
        return false;
    const TonemapSettings& s = d.tone();
    PresetWriter out(presetFilePath(kPostProcessingPresetFolder, name));
    writePostProcessing(out, s, sections);
    if (sections & kPresetCurves)
        for (const auto& curve : kCurveKeys)
            out.text(kToneCurve, curve.key, toneCurveToString(s.toneCurves[curve.channel]));
    if (sections & kPresetBalance)
        for (int i = 0; i < 9; ++i)
            out.real(kBalance, kBalanceKeys[i], s.balance[i]);
    if ((sections & kPresetToneMapping) && isTonemappingAvailable(d.panorama))
        writeToneMapping(out, s);
    return out.ok();
}

bool ToolboxPostProcessing::loadSettings(const QString& name)
{
    const PresetDocument d = currentPresetDocument();
    if (!d.panorama || settingsFolderPath().empty())
        return false;
    const std::wstring path = presetFilePath(kPostProcessingPresetFolder, name);
    if (!presetReadable(path)) {
        reportLoadFailure(content);
        return false;
    }
    const PresetReader in(path);
    TonemapSettings& s = d.tone();
    readPostProcessing(in, s);
    for (const auto& curve : kCurveKeys) {
        const std::string current = toneCurveToString(s.toneCurves[curve.channel]);
        const std::string text = in.text(kToneCurve, curve.key, current);
        // A curve the preset does not hold stays exactly as it is, not
        // rounded to the three decimals of its text.
        if (text == current)
            continue;
        CurvePoints points;
        toneCurveFromString(text, points);
        storeToneCurve(s, curve.channel, points);
    }
    for (int i = 0; i < 9; ++i)
        in.clampedInto(s.balance[i], kBalance, kBalanceKeys[i], -100.0, 100.0);
    if (isTonemappingAvailable(d.panorama))
        readToneMapping(in, s);

    d.panorama->tonemap.update();
    copyCurvesFrom(s);
    ui.curveChannelRGB->setChecked(true);
    curveChannel_toggled(true);
    if (d.window->renderer)
        d.window->renderer->overview();
    d.window->invalidateView(3);
    sendPreviewRefreshEvent();
    loadFromCurrent(d.document);
    return true;
}

} // namespace vdr
