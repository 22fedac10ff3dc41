#include "app/SettingsFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QtGlobal>

#include "color/ColorManagement.h"
#include "io/RawImportSettings.h"
#include "platform/IniFile.h"

namespace vdr {
namespace {

using platform::readIniBool;
using platform::readIniDouble;
using platform::readIniInt;
using platform::readIniString;

SettingKey key(const wchar_t* section, const wchar_t* name, SettingType type, double defaultValue,
               SettingField (*field)(), ReadStage stage = ReadStage::Main)
{
    SettingKey k {section, name, type, stage};
    k.defaultValue = defaultValue;
    k.field = field;
    return k;
}

SettingKey text(const wchar_t* section, const wchar_t* name, DefaultFrom from, SettingField (*field)(),
                ReadStage stage = ReadStage::Main)
{
    SettingKey k = key(section, name, SettingType::String, 0.0, field, stage);
    k.defaultFrom = from;
    return k;
}

SettingKey range(SettingKey k, int32_t low, int32_t high)
{
    k.clamp = Clamp::Range;
    k.low = low;
    k.high = high;
    return k;
}

SettingKey outside(SettingKey k, int32_t low, int32_t high, int32_t replacement)
{
    k.clamp = Clamp::OutsideBecomes;
    k.low = low;
    k.high = high;
    k.replacement = replacement;
    return k;
}

SettingKey from(SettingKey k, DefaultFrom source)
{
    k.defaultFrom = source;
    return k;
}

SettingKey readOnly(SettingKey k)
{
    k.written = false;
    return k;
}

#define FIELD(expr) [] { return SettingField(&(expr)); }

using T = SettingType;
using S = ReadStage;

std::vector<SettingKey> makeTable()
{
    std::vector<SettingKey> t = {
        key(L"Form", L"WinDarkMode4", T::Bool, 1, FIELD(appSettings.form.winDarkMode4), S::Design),
        outside(key(L"Form", L"WorkSpaceProfile", T::Int, 1, FIELD(appSettings.form.workSpaceProfile), S::Scheme),
                0, 2, 0),
        key(L"Form", L"ShowProjectDialog", T::Bool, 1, FIELD(appSettings.form.showProjectDialog), S::Never),
        key(L"Form", L"AutoUpdateCheck", T::Bool, 1, FIELD(appSettings.form.autoUpdateCheck)),
        key(L"Form", L"ShowPolygonHotspotsNotice", T::Bool, 1, FIELD(appSettings.form.showPolygonHotspotsNotice)),
        key(L"Form", L"ShowViewpointNotice", T::Bool, 1, FIELD(appSettings.form.showViewpointNotice)),
        text(L"Form", L"GraphicsLastUsed1", DefaultFrom::Fixed, FIELD(graphicsLastUsed[0])),
        text(L"Form", L"GraphicsLastUsed2", DefaultFrom::Fixed, FIELD(graphicsLastUsed[1])),
        text(L"Form", L"GraphicsLastUsed3", DefaultFrom::Fixed, FIELD(graphicsLastUsed[2])),
        text(L"Form", L"GraphicsLastUsed4", DefaultFrom::Fixed, FIELD(graphicsLastUsed[3])),
        key(L"Form", L"RotShowRaster", T::Bool, 0, FIELD(appSettings.form.rotShowRaster)),
        key(L"Form", L"RotCrop", T::Bool, 0, FIELD(appSettings.form.rotCrop)),
        key(L"Form", L"OverlayTooltip", T::Bool, 1, FIELD(appSettings.form.overlayTooltip)),
        key(L"Form", L"EditorGrid", T::Bool, 0, FIELD(appSettings.form.editorGrid)),
        key(L"Form", L"ShowImgNumber", T::Bool, 0, FIELD(appSettings.form.showImgNumber)),
        key(L"Form", L"ShowHotspotsPermanently", T::Bool, 0, FIELD(appSettings.form.showHotspotsPermanently)),
        range(key(L"Form", L"ThumbnailSize", T::Int, 196, FIELD(appSettings.form.thumbnailSize)), 32, 512),

        text(L"RecentFiles", L"LoadProjDir", DefaultFrom::Documents, FIELD(appSettings.recentFiles.loadProjDir), S::Folders),
        text(L"RecentFiles", L"SaveProjDir", DefaultFrom::Documents, FIELD(appSettings.recentFiles.saveProjDir), S::Folders),
        text(L"RecentFiles", L"ImportDir", DefaultFrom::Documents, FIELD(appSettings.recentFiles.importDir), S::Folders),
        text(L"RecentFiles", L"SaveImgDir", DefaultFrom::Documents, FIELD(appSettings.recentFiles.saveImgDir), S::Folders),
        text(L"RecentFiles", L"QTVRSaveDir", DefaultFrom::Documents, FIELD(appSettings.recentFiles.qtvrSaveDir), S::Folders),
        text(L"RecentFiles", L"AppletSaveDir", DefaultFrom::Documents, FIELD(appSettings.recentFiles.appletSaveDir), S::Folders),
        text(L"RecentFiles", L"ScreenSaverSaveDir", DefaultFrom::Documents, FIELD(appSettings.recentFiles.screenSaverSaveDir), S::Folders),
        text(L"RecentFiles", L"SaveLayerDir", DefaultFrom::Documents, FIELD(appSettings.recentFiles.saveLayerDir), S::Folders),
        text(L"RecentFiles", L"BitmapHotspotsDir", DefaultFrom::Documents, FIELD(appSettings.recentFiles.bitmapHotspotsDir), S::Folders),
        text(L"RecentFiles", L"OverlayBitmapDir", DefaultFrom::Documents, FIELD(appSettings.recentFiles.overlayBitmapDir), S::Folders),
        text(L"RecentFiles", L"MaskSaveDir", DefaultFrom::Documents, FIELD(appSettings.recentFiles.maskSaveDir), S::Folders),

        key(L"Temp", L"UseWinTemp", T::Bool32, 1, FIELD(appSettings.temp.useWinTemp), S::Folders),
        text(L"Temp", L"TempDir", DefaultFrom::TempBase, FIELD(appSettings.temp.tempDir), S::Folders),

        key(L"Stitch", L"CropMessage", T::Bool32, 1, FIELD(appSettings.stitch.cropMessage)),
        key(L"Stitch", L"FormatsMessage", T::Bool32, 1, FIELD(appSettings.stitch.formatsMessage)),
        key(L"Stitch", L"FisheyeModeMessage", T::Bool, 1, FIELD(appSettings.stitch.fisheyeModeMessage)),
        key(L"Stitch", L"ClassicSingleRowMessage", T::Bool, 1, FIELD(appSettings.stitch.classicSingleRowMessage)),
        range(key(L"Stitch", L"MinOverlap", T::Int, 10, FIELD(appSettings.stitch.minOverlap)), 5, 40),
        range(key(L"Stitch", L"MaxOverlap", T::Int, 85, FIELD(appSettings.stitch.maxOverlap)), 40, 95),
        range(key(L"Stitch", L"MaxVertOffset", T::Int, 10, FIELD(appSettings.stitch.maxVertOffset)), 0, 30),
        key(L"Stitch", L"Adaptive", T::Bool32, 1, FIELD(appSettings.stitch.adaptive)),
        key(L"Stitch", L"AdaptiveBlendingMP", T::Int, 500, FIELD(appSettings.stitch.adaptiveBlendingMP)),
        // Read before Interpolation, which falls back on it.
        readOnly(key(L"Stitch", L"BicubicCrop", T::Bool, 0, FIELD(appSettings.stitch.bicubicCrop))),
        key(L"Stitch", L"Interpolation", T::Interpolation, -1, FIELD(appSettings.stitch.interpolation)),
        key(L"Stitch", L"ProjectionInterpolation", T::Int, 1, FIELD(appSettings.stitch.projectionInterpolation)),
        key(L"Stitch", L"ConvergingVerticals", T::Bool32, 0, FIELD(appSettings.stitch.convergingVerticals)),
        key(L"Stitch", L"CheckConstraints", T::Bool32, 1, FIELD(appSettings.stitch.checkConstraints)),
        key(L"Stitch", L"DefaultDPI", T::Int, 72, FIELD(appSettings.stitch.defaultDPI)),
        outside(key(L"Stitch", L"FillGaps", T::Int, 2, FIELD(appSettings.stitch.fillGaps)), 0, 2, 0),
        from(key(L"Stitch", L"CompletionColor", T::Int, 0, FIELD(appSettings.stitch.completionColor)),
             DefaultFrom::SchemeBackground),
        range(key(L"Stitch", L"ProposedRenderSize", T::Int, 250, FIELD(appSettings.stitch.proposedRenderSize)), 10,
              10000),
        range(key(L"Stitch", L"Detection", T::Int, 1, FIELD(appSettings.stitch.detection)), 0, 3),
        key(L"Stitch", L"autoOptimize", T::Bool, 1, FIELD(appSettings.stitch.autoOptimize)),
        key(L"Stitch", L"autoStrongDistortion", T::Bool, 1, FIELD(appSettings.stitch.autoStrongDistortion)),
        key(L"Stitch", L"optimizeModeR", T::Int8, 0, FIELD(appSettings.stitch.optimizeModeR)),
        key(L"Stitch", L"optimizeModeF", T::Int8, 1, FIELD(appSettings.stitch.optimizeModeF)),
        key(L"Stitch", L"useOrientationMetadata", T::Bool, 0, FIELD(appSettings.stitch.useOrientationMetadata)),
        range(key(L"Stitch", L"MinTileSize", T::Int, 16, FIELD(appSettings.stitch.minTileSize), S::Last), 8, 32),
        range(key(L"Stitch", L"Iterations", T::Int, 6, FIELD(appSettings.stitch.iterations), S::Last), 2, 8),

        range(key(L"HDR", L"hdrStrategy", T::Int, 3, FIELD(appSettings.hdr.hdrStrategy)), 0, 3),
        key(L"HDR", L"tonemapperOnImportedHDR", T::Bool, 1, FIELD(appSettings.hdr.tonemapperOnImportedHDR)),

        key(L"ExifAutoRotate", L"Enabled", T::Bool, 1, FIELD(appSettings.exifAutoRotate)),
        key(L"UseImportAsExportDir", L"Enabled", T::Bool, 0, FIELD(appSettings.useImportAsExportDir)),
        key(L"UseImportAsExportDirInteractive", L"Enabled", T::Bool, 0,
            FIELD(appSettings.useImportAsExportDirInteractive)),
        key(L"SuggestNameFromSrc", L"Enabled", T::Bool, 0, FIELD(appSettings.suggestNameFromSrc)),
        key(L"UseExifFocalLength", L"Enabled", T::Bool, 1, FIELD(appSettings.useExifFocalLength)),
        key(L"AskForExifFL", L"Enabled", T::Bool, 0, FIELD(appSettings.askForExifFL)),
        key(L"RIdoduvXMP", L"Enabled", T::Bool, 1, FIELD(appSettings.photoSphereXmp)),

        key(L"Export", L"KeepExif", T::Bool, 1, FIELD(appSettings.exportFormats.keepExif)),
        outside(key(L"Export", L"LdrOutputFormat", T::Int, 0, FIELD(appSettings.exportFormats.ldrOutputFormat)), 0,
                5, 0),
        [] {
            SettingKey k = key(L"Export", L"HdrOutputFormat", T::Int, 1, FIELD(appSettings.exportFormats.hdrOutputFormat));
            k.clamp = Clamp::HdrFormat;
            k.high = 3;
            k.replacement = 1;
            return k;
        }(),
        outside(key(L"Export", L"LdrOutputDepth", T::Int, 0, FIELD(appSettings.exportFormats.ldrOutputDepth)), 0, 2,
                0),
        key(L"Export", L"LdrOutputColorspace", T::Int, 11, FIELD(appSettings.exportFormats.ldrOutputColorspace)),
        key(L"Export", L"HdrOutputColorspace", T::Int, 0, FIELD(appSettings.exportFormats.hdrOutputColorspace)),
        key(L"Export", L"AlphaChannel", T::Bool, 0, FIELD(appSettings.exportFormats.alphaChannel)),

        key(L"Applet", L"WinX", T::Int, 1024, FIELD(appSettings.applet.winX)),
        key(L"Applet", L"WinY", T::Int, 540, FIELD(appSettings.applet.winY)),
        key(L"Applet", L"WinXPct", T::Int, 80, FIELD(appSettings.applet.winXPct)),
        key(L"Applet", L"WinYPct", T::Int, 80, FIELD(appSettings.applet.winYPct)),
        key(L"Applet", L"WinUnit", T::Int, 0, FIELD(appSettings.applet.winUnit)),
        key(L"Applet", L"WinAdjust", T::Int, 1, FIELD(appSettings.applet.winAdjust)),
        key(L"Applet", L"JPEG", T::JpegQuality, 80, FIELD(appSettings.applet.jpegWord)),
        key(L"Applet", L"JPEGType", T::JpegType, 0, FIELD(appSettings.applet.jpegWord)),
        key(L"Applet", L"HotspotColor", T::Int, 0xFFA040, FIELD(appSettings.applet.hotspotColor)),
        key(L"Applet", L"HotspotBorderColor", T::Int, 0xFFFF00, FIELD(appSettings.applet.hotspotBorderColor)),
        key(L"Applet", L"HotspotBlendFX", T::Int, 3, FIELD(appSettings.applet.hotspotBlendFX)),
        text(L"Applet", L"HotspotsLastUsedData1", DefaultFrom::Fixed, FIELD(hotspotsLastUsed[0])),
        text(L"Applet", L"HotspotsLastUsedData2", DefaultFrom::Fixed, FIELD(hotspotsLastUsed[1])),
        text(L"Applet", L"HotspotsLastUsedData3", DefaultFrom::Fixed, FIELD(hotspotsLastUsed[2])),
        text(L"Applet", L"HotspotsLastUsedData4", DefaultFrom::Fixed, FIELD(hotspotsLastUsed[3])),

        key(L"Projections", L"LastUsed1", T::LastUsedView, 0, FIELD(lastUsedViewSettings[0])),
        key(L"Projections", L"LastUsed2", T::LastUsedView, 0, FIELD(lastUsedViewSettings[1])),
        key(L"Projections", L"LastUsed3", T::LastUsedView, 0, FIELD(lastUsedViewSettings[2])),
        key(L"Projections", L"LastUsed4", T::LastUsedView, 0, FIELD(lastUsedViewSettings[3])),

        key(L"BatchRenderer", L"Overwrite", T::Bool, 1, FIELD(appSettings.other.batchOverwrite)),
        key(L"SCR", L"Quality", T::Int, 4, FIELD(appSettings.other.scrQuality)),
        key(L"SCR", L"D3D", T::Bool, 0, FIELD(appSettings.other.scrD3D)),
        key(L"SCR", L"Fullscreen", T::Bool, 0, FIELD(appSettings.other.scrFullscreen)),
        key(L"QT", L"HiQualityMotion", T::Bool, 1, FIELD(appSettings.other.qtHiQualityMotion)),
        key(L"Import", L"Preview", T::Bool, 1, FIELD(appSettings.other.importPreview)),

        key(L"Images", L"MPSR", T::Int, 3, FIELD(appSettings.images.mpsr)),
        range(key(L"Images", L"MaxInternalRenderSize", T::Int, 1000, FIELD(appSettings.images.maxInternalRenderSize)),
              1000, std::numeric_limits<int32_t>::max()),
        range(key(L"Images", L"MemoryLimitMB", T::Int, 0, FIELD(appSettings.images.memoryLimitMB)), 0,
              std::numeric_limits<int32_t>::max()),
        range(key(L"Images", L"PreviewSize42", T::Int, 1500000, FIELD(appSettings.images.previewSize42)), 200000,
              40000000),

        outside(key(L"Raw", L"16Bit", T::Int, 1, FIELD(rawSettings.rawDepth)), 0, 2, 1),
        outside(key(L"Dng", L"16Bit", T::Int, 1, FIELD(rawSettings.dngDepth)), 0, 2, 1),
        key(L"Raw", L"CameraWB", T::Bool32, 1, FIELD(rawSettings.cameraWB)),
        key(L"Raw", L"AutoWB", T::Bool32, 1, FIELD(rawSettings.autoWB)),
        key(L"Raw", L"Exposure", T::Float, 0.0, FIELD(rawSettings.exposure)),
        key(L"Raw", L"ColorProfile", T::Int, 1, FIELD(rawSettings.colorProfile)),
        range(key(L"Raw", L"RawReconstructHighlights", T::Int, 9, FIELD(rawSettings.rawReconstructHighlights)), 0, 9),
        range(key(L"Raw", L"DngReconstructHighlights", T::Int, 9, FIELD(rawSettings.dngReconstructHighlights)), 0, 9),
        key(L"Raw", L"Preprocessing", T::UInt8, 1, FIELD(rawSettings.preprocessing)),

        key(L"ImageManager", L"DockArea", T::Int, 2, FIELD(appSettings.imageManager.dockArea)),
        range(from(key(L"ImageManager", L"Width", T::Int, 332, FIELD(appSettings.imageManager.width)),
                   DefaultFrom::DpiWidth),
              8, 8192),
        range(from(key(L"ImageManager", L"Height", T::Int, 180, FIELD(appSettings.imageManager.height)),
                   DefaultFrom::DpiHeight),
              8, 8192),
        key(L"ImageManager", L"PCategories", T::Int, 1, FIELD(appSettings.imageManager.pCategories)),
        key(L"ImageManager", L"ACategories", T::Int, 7, FIELD(appSettings.imageManager.aCategories)),
        range(key(L"ImageManager", L"ThumbSize", T::Int, 0, FIELD(appSettings.imageManager.thumbSize)), 0, 2),

        key(L"Mask", L"BrushSize", T::Int, 50, FIELD(appSettings.mask.brushSize)),
        key(L"Mask", L"ColorIdx", T::Int, 0, FIELD(appSettings.mask.colorIdx)),
        key(L"Mask", L"BrushShape", T::Int, 0, FIELD(appSettings.mask.brushShape)),
        key(L"Mask", L"DualView", T::Bool, 1, FIELD(appSettings.mask.dualView)),
        key(L"Mask", L"MaskControlPoints", T::Bool, 1, FIELD(appSettings.mask.maskControlPoints)),
        key(L"Exposure", L"AutoMatch", T::Bool32, 1, FIELD(appSettings.exposure.autoMatch)),
        key(L"Exposure", L"AutoCorrect", T::Bool32, 1, FIELD(appSettings.exposure.autoCorrect)),
        key(L"WhiteBalance", L"AutoCorrect", T::Bool32, 1, FIELD(appSettings.whiteBalance.autoCorrect)),

        key(L"ColorManagement", L"cmsEnabled", T::AlwaysOne, 1, FIELD(appSettings.cmsEnabled), S::Never),
        key(L"ColorManagement", L"displayCMSEnabled", T::ByteBool, 1, FIELD(displayColorManagementEnabled), S::Last),
    };
    return t;
}

#undef FIELD

struct ReadSession {
    const std::wstring& file;
    const SettingsReadContext& context;
    int32_t schemeBackground = 0;
    int keysRead = 0;
};

double numericDefault(const SettingKey& k, const ReadSession& s)
{
    switch (k.defaultFrom) {
    case DefaultFrom::SchemeBackground:
        return s.schemeBackground;
    case DefaultFrom::DpiWidth:
    case DefaultFrom::DpiHeight: {
        const double v = std::trunc(k.defaultValue * s.context.dpiFactor);
        return std::isfinite(v) ? std::clamp(v, -2147483648.0, 2147483647.0) : k.defaultValue;
    }
    default:
        return k.defaultValue;
    }
}

std::wstring textDefault(const SettingKey& k, const ReadSession& s)
{
    switch (k.defaultFrom) {
    case DefaultFrom::Documents:
        return s.context.documentsFolder;
    case DefaultFrom::TempBase:
        return s.context.tempBase;
    default:
        return k.defaultText;
    }
}

int32_t clamped(const SettingKey& k, int32_t v)
{
    switch (k.clamp) {
    case Clamp::Range:
        return std::clamp(v, k.low, k.high);
    case Clamp::OutsideBecomes:
        return (v < k.low || v > k.high) ? k.replacement : v;
    case Clamp::HdrFormat:
        return v < 0 ? 0 : (v >= k.high ? k.replacement : v);
    case Clamp::None:
        break;
    }
    return v;
}

void readKey(const SettingKey& k, ReadSession& s)
{
    const SettingField field = k.field();
    const std::wstring& file = s.file;
    const int32_t intDefault = static_cast<int32_t>(numericDefault(k, s));
    switch (k.type) {
    case T::Bool:
        *std::get<bool*>(field) = readIniBool(k.section, k.key, intDefault != 0, file);
        break;
    case T::Bool32:
        *std::get<int32_t*>(field) = readIniBool(k.section, k.key, intDefault != 0, file) ? 1 : 0;
        break;
    case T::Int:
        *std::get<int32_t*>(field) = clamped(k, readIniInt(k.section, k.key, intDefault, file));
        break;
    case T::Int8:
        *std::get<int8_t*>(field) = static_cast<int8_t>(readIniInt(k.section, k.key, intDefault, file));
        break;
    case T::UInt8:
        *std::get<uint8_t*>(field) = static_cast<uint8_t>(readIniInt(k.section, k.key, intDefault, file) & 0xFF);
        break;
    case T::Float:
        *std::get<float*>(field) = static_cast<float>(readIniDouble(k.section, k.key, k.defaultValue, file));
        break;
    case T::Double:
        *std::get<double*>(field) = readIniDouble(k.section, k.key, k.defaultValue, file);
        break;
    case T::String:
        *std::get<std::wstring*>(field) = readIniString(k.section, k.key, textDefault(k, s), file);
        break;
    case T::ByteBool:
        std::get<std::atomic<bool>*>(field)->store((readIniInt(k.section, k.key, intDefault, file) & 0xFF) != 0);
        break;
    case T::JpegQuality:
        *std::get<int32_t*>(field) = readIniInt(k.section, k.key, intDefault, file) & 0xFFFF;
        break;
    case T::JpegType: {
        int32_t& word = *std::get<int32_t*>(field);
        word |= static_cast<int32_t>(static_cast<uint32_t>(readIniInt(k.section, k.key, intDefault, file)) << 16);
        break;
    }
    case T::Interpolation:
        *std::get<int32_t*>(field) = interpolationSetting(readIniInt(k.section, k.key, intDefault, file),
                                                          appSettings.stitch.bicubicCrop);
        break;
    case T::LastUsedView: {
        const std::wstring v = readIniString(k.section, k.key, L"", file);
        readLastUsedEntry(v, *std::get<ViewSettings*>(field));
        break;
    }
    case T::AlwaysOne:
        break;
    }
    ++s.keysRead;
    if (s.context.afterKey)
        s.context.afterKey(s.keysRead);
}

void readStage(ReadStage stage, ReadSession& s)
{
    for (const SettingKey& k : settingsTable())
        if (k.stage == stage)
            readKey(k, s);
}

bool writeKey(const SettingKey& k, const std::wstring& file)
{
    using platform::writeIniInt;
    const SettingField field = k.field();
    switch (k.type) {
    case T::Bool:
        return writeIniInt(k.section, k.key, *std::get<bool*>(field) ? 1 : 0, file);
    case T::Bool32:
    case T::Int:
    case T::Interpolation:
        return writeIniInt(k.section, k.key, *std::get<int32_t*>(field), file);
    case T::Int8:
        return writeIniInt(k.section, k.key, *std::get<int8_t*>(field), file);
    case T::UInt8:
        return writeIniInt(k.section, k.key, *std::get<uint8_t*>(field), file);
    case T::Float:
        return platform::writeIniDouble(k.section, k.key, *std::get<float*>(field), file);
    case T::Double:
        return platform::writeIniDouble(k.section, k.key, *std::get<double*>(field), file);
    case T::String:
        return platform::writeProfileString(k.section, k.key, *std::get<std::wstring*>(field), file);
    case T::ByteBool:
        return writeIniInt(k.section, k.key, std::get<std::atomic<bool>*>(field)->load() ? 1 : 0, file);
    case T::JpegQuality:
        return writeIniInt(k.section, k.key, *std::get<int32_t*>(field) & 0xFFFF, file);
    case T::JpegType:
        return writeIniInt(k.section, k.key,
                           (static_cast<uint32_t>(*std::get<int32_t*>(field)) >> 16) == 1 ? 1 : 0, file);
    case T::LastUsedView:
        return platform::writeProfileString(k.section, k.key, formatLastUsedEntry(*std::get<ViewSettings*>(field)),
                                            file);
    case T::AlwaysOne:
        return writeIniInt(k.section, k.key, 1, file);
    }
    return false;
}

} // namespace

const std::vector<SettingKey>& settingsTable()
{
    static const std::vector<SettingKey> table = makeTable();
    return table;
}

bool readAllSettings(const std::wstring& file, const SettingsReadContext& context)
{
    platform::ProfileBatch batch;
    ReadSession s {file, context};
    appSettings.readComplete = false;
    try {
        readStage(ReadStage::Design, s);
        appSettings.processId = QCoreApplication::applicationPid();
        readStage(ReadStage::Scheme, s);
        setViewColourScheme(appSettings.form.workSpaceProfile);
        s.schemeBackground = viewSchemeBackground(viewColourScheme());
        readStage(ReadStage::Folders, s);
        appSettings.form.showProjectDialog = true;
        if (context.afterFolders)
            context.afterFolders();
        readStage(ReadStage::Main, s);
        const AppSettings builtIn;
        appSettings.stitch.singleRowAlignment = builtIn.stitch.singleRowAlignment;
        appSettings.stitch.singleRowFocalLength = builtIn.stitch.singleRowFocalLength;
        appSettings.layoutDefaults = builtIn.layoutDefaults;
        if (context.startImageSystem)
            context.startImageSystem();
        readStage(ReadStage::Last, s);
        appSettings.stitch.singleRowDetail = builtIn.stitch.singleRowDetail;
    } catch (const std::bad_alloc&) {
        qWarning("Reading the settings stopped after %d keys: out of memory", s.keysRead);
        return false;
    }
    appSettings.readComplete = true;
    return true;
}

bool writeAllSettings(const std::wstring& file, const WindowPlacement& window, const std::wstring& languageLocale)
{
    if (!appSettings.readComplete) {
        qWarning("The settings are not saved: reading them did not finish, so most values are built-in ones");
        return false;
    }
    using platform::writeIniInt;
    platform::ProfileBatch batch;
    bool ok = platform::createUtf16ProfileIfMissing(file);
    ok = writeIniInt(L"Form", L"Top", std::max(window.top, 0), file) && ok;
    ok = writeIniInt(L"Form", L"Left", std::max(window.left, 0), file) && ok;
    ok = writeIniInt(L"Form", L"Width", window.width, file) && ok;
    ok = writeIniInt(L"Form", L"Height", window.height, file) && ok;
    ok = writeIniInt(L"Form", L"InitMax", window.maximised ? 1 : 0, file) && ok;
    ok = platform::writeProfileString(L"Form", L"LanguageLocale", languageLocale, file) && ok;
    for (const SettingKey& k : settingsTable()) {
        if (k.written && !writeKey(k, file)) {
            qWarning("The setting [%s] %s could not be written", qPrintable(QString::fromWCharArray(k.section)),
                     qPrintable(QString::fromWCharArray(k.key)));
            ok = false;
        }
    }
    ok = batch.commit() && ok;
    return ok;
}

WindowGeometry readWindowGeometry(const std::wstring& file)
{
    WindowGeometry g;
    QRect fallback(0, 0, 1024, 720);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty()) {
        const QRect first = screens.front()->geometry();
        const int w = first.width();
        const int h = first.height();
        if (w > 0 && h > 0) {
            fallback = QRect(0, 0, 4 * w / 5, 4 * h / 5);
            fallback.setLeft(w / 10);
            fallback.setTop(h / 10);
        }
    }
    platform::ProfileBatch batch;
    int32_t left = readIniInt(L"Form", L"Left", fallback.left(), file);
    int32_t top = readIniInt(L"Form", L"Top", fallback.top(), file);
    int32_t width = readIniInt(L"Form", L"Width", fallback.width(), file);
    int32_t height = readIniInt(L"Form", L"Height", fallback.height(), file);
    auto screenAt = [&](int64_t x, int64_t y) {
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
            return -1;
        for (int i = 0; i < screens.size(); ++i)
            if (screens[i]->geometry().contains(QPoint(static_cast<int>(x), static_cast<int>(y))))
                return i;
        return -1;
    };
    // 64-bit centre: stored sizes are outside input.
    auto centre = [&] {
        return screenAt(int64_t(left) + width / 2, int64_t(top) + height / 2);
    };
    if (screenAt(left, top) < 0 || centre() < 0) {
        left = fallback.left();
        top = fallback.top();
        width = fallback.width();
        height = fallback.height();
    }
    g.window = {left, top, width, height, readIniBool(L"Form", L"InitMax", true, file)};
    g.screen = std::max(centre(), 0);
    return g;
}

// ---------------------------------------------------------------------------
// Last-used views

namespace {

enum class ViewField { Int, Decimal, Size, Flag };

struct ViewFieldRule {
    ViewField kind;
    int32_t ViewSettings::*intMember;
    double ViewSettings::*doubleMember;
    bool ViewSettings::*flagMember;
    double low;
    double high;
};

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

const ViewFieldRule kViewFields[25] = {
    {ViewField::Int, &ViewSettings::projection, nullptr, nullptr, -kNoLimit, kNoLimit},
    {ViewField::Decimal, nullptr, &ViewSettings::pan, nullptr, 0, 360},
    {ViewField::Decimal, nullptr, &ViewSettings::tilt, nullptr, -90, 90},
    {ViewField::Decimal, nullptr, &ViewSettings::hfov, nullptr, 1, 160},
    {ViewField::Decimal, nullptr, &ViewSettings::planetTilt, nullptr, -90, 90},
    {ViewField::Decimal, nullptr, &ViewSettings::fisheyeEffect, nullptr, 0, 1},
    {ViewField::Int, &ViewSettings::interpolation, nullptr, nullptr, 0, 12},
    {ViewField::Size, nullptr, &ViewSettings::outputWidth, nullptr, 10, 300000},
    {ViewField::Size, nullptr, &ViewSettings::outputHeight, nullptr, 10, 300000},
    {ViewField::Flag, nullptr, nullptr, &ViewSettings::validArea, 0, 0},
    {ViewField::Decimal, nullptr, &ViewSettings::centreX, nullptr, -360, 360},
    {ViewField::Decimal, nullptr, &ViewSettings::centreY, nullptr, -360, 360},
    {ViewField::Decimal, nullptr, &ViewSettings::mapFov, nullptr, 0, 360},
    {ViewField::Decimal, nullptr, &ViewSettings::yaw, nullptr, -360, 360},
    {ViewField::Decimal, nullptr, &ViewSettings::pitch, nullptr, -360, 360},
    {ViewField::Decimal, nullptr, &ViewSettings::roll, nullptr, -360, 360},
    {ViewField::Decimal, nullptr, &ViewSettings::fisheyeFov, nullptr, 1, 360},
    {ViewField::Decimal, nullptr, &ViewSettings::planetFov, nullptr, 1, 359},
    {ViewField::Flag, nullptr, nullptr, &ViewSettings::fisheyeFullFrame, 0, 0},
    {ViewField::Decimal, nullptr, &ViewSettings::paniniDistance, nullptr, 0, 100},
    {ViewField::Decimal, nullptr, &ViewSettings::paniniTopCompression, nullptr, -1, 1},
    {ViewField::Decimal, nullptr, &ViewSettings::paniniBottomCompression, nullptr, -1, 1},
    {ViewField::Decimal, nullptr, &ViewSettings::paniniSpare, nullptr, -1, 1},
    {ViewField::Decimal, nullptr, &ViewSettings::paniniShiftX, nullptr, 0, 2},
    {ViewField::Decimal, nullptr, &ViewSettings::paniniShiftY, nullptr, 0, 2},
};

// The leading number of a field in the C locale (0 when there is none).
double leadingNumber(std::wstring_view text)
{
    std::string narrow;
    for (wchar_t c : text) {
        if (c > 0x7F)
            break;
        narrow.push_back(static_cast<char>(c));
    }
    const char* first = narrow.data();
    const char* last = first + narrow.size();
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    if (first != last && *first == '+')
        ++first;
    double v = 0.0;
    const auto r = std::from_chars(first, last, v, std::chars_format::fixed);
    return (r.ec == std::errc() && std::isfinite(v)) ? v : 0.0;
}

} // namespace

void readLastUsedEntry(const std::wstring& text, ViewSettings& view)
{
    if (text.empty())
        return;
    size_t count = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L';', start);
        const std::wstring_view field =
            std::wstring_view(text).substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (count < 25) {
            const ViewFieldRule& rule = kViewFields[count];
            switch (rule.kind) {
            case ViewField::Int: {
                const int32_t v = platform::parseProfileInt(field);
                view.*rule.intMember =
                    rule.low == -kNoLimit ? v : std::clamp(v, int32_t(rule.low), int32_t(rule.high));
                break;
            }
            case ViewField::Decimal: {
                // The Pannini edit offers views up to 360 degrees wide; the
                // projection is the first field, so it is known here.
                const double high = rule.doubleMember == &ViewSettings::hfov && view.projection == 64 ? 360.0
                                                                                                     : rule.high;
                view.*rule.doubleMember = std::clamp(leadingNumber(field), rule.low, high);
                break;
            }
            case ViewField::Size:
                view.*rule.doubleMember =
                    std::clamp(platform::parseProfileInt(field), int32_t(rule.low), int32_t(rule.high));
                break;
            case ViewField::Flag:
                view.*rule.flagMember = platform::parseProfileInt(field) != 0;
                break;
            }
        }
        ++count;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    if (count == 25)
        view.isSet = true;
}

std::wstring formatLastUsedEntry(const ViewSettings& view)
{
    if (!view.isSet)
        return {};
    std::wstring out;
    for (const ViewFieldRule& rule : kViewFields) {
        if (!out.empty())
            out += L';';
        switch (rule.kind) {
        case ViewField::Int:
            out += std::to_wstring(view.*rule.intMember);
            break;
        case ViewField::Decimal:
            out += platform::formatIniDouble(view.*rule.doubleMember);
            break;
        case ViewField::Size: {
            const double v = view.*rule.doubleMember;
            out += std::to_wstring(std::isfinite(v) ? static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0))
                                                    : 0);
            break;
        }
        case ViewField::Flag:
            out += view.*rule.flagMember ? L"1" : L"0";
            break;
        }
    }
    return out;
}

} // namespace vdr
