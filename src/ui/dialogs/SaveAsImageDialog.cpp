#include "ui/dialogs/SaveAsImageDialog.h"

#include <algorithm>
#include <set>

#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "app/AppSettings.h"
#include "image/Helpers.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/DialogState.h"
#include "io/ImageMetadata.h"
#include "io/ImagePluginHost.h"
#include "io/RenderOutputSettings.h"
#include "panorama/PanoramaBase.h"
#include "ui/Prompt.h"
#include "ui/platform/FileDialogHost.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/PopUpNotifcation.h"
#include "ui/widgets/SvgIconTable.h"

namespace vdr {

SaveAsImageDialog* saveAsImageDialog = nullptr;

namespace {

constexpr int kSaveIcon = 4;
constexpr int kWarningIcon = 52;
// Past this many bytes a DNG no longer fits the 32-bit offsets many readers
// use.
constexpr int64_t kDngNoticeBytes = 4294967295LL;

ImagePluginHost* host()
{
    return imagePluginHost();
}

int32_t currentEntryOf(const QComboBox* box)
{
    if (!host() || box->currentIndex() < 0)
        return -1;
    return box->currentData().toInt();
}

void setItemEnabled(QComboBox* box, int item, bool enabled)
{
    if (auto* model = qobject_cast<QStandardItemModel*>(box->model()))
        if (QStandardItem* entry = model->item(item))
            entry->setEnabled(enabled);
}

bool itemEnabled(const QComboBox* box, int item)
{
    if (auto* model = qobject_cast<QStandardItemModel*>(box->model()))
        if (QStandardItem* entry = model->item(item))
            return entry->isEnabled();
    return false;
}

// The known extensions, lower-cased, built once the plug-in host exists.
const std::set<QString>* knownExtensions()
{
    static std::set<QString> extensions;
    static bool built = false;
    if (!built) {
        ImagePluginHost* h = host();
        if (!h)
            return nullptr;
        for (const std::string& extension : h->extensions)
            extensions.insert(QString::fromStdString(extension).toLower());
        for (const char* own : {"krv", "htm", "html"})
            extensions.insert(QLatin1String(own));
        built = true;
    }
    return &extensions;
}

struct SplitPath {
    QString folder; // without the last separator; "/" for the root
    QString fileName;
    bool hasFolder = false;
};

SplitPath splitPath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    SplitPath split;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        split.fileName = path;
        return split;
    }
    split.hasFolder = true;
    split.folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    split.fileName = path.mid(slash + 1);
    return split;
}

QString fileSuffixOf(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

void removeLast(QString& text, const QString& tag)
{
    const int at = text.lastIndexOf(tag);
    if (at >= 0)
        text.remove(at, tag.size());
}

QString joined(const SplitPath& split, const QString& fileName)
{
    if (!split.hasFolder)
        return fileName;
    QString folder = split.folder;
    if (folder.size() > 1 && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + fileName;
}

// The base, the dotted suffix and the folder of a path, for the output
// names.
struct NameParts {
    SplitPath split;
    QString base;
    QString dottedSuffix;
};

NameParts nameParts(const QString& path)
{
    NameParts parts;
    parts.split = splitPath(path);
    const QString suffix = fileSuffixOf(parts.split.fileName);
    parts.dottedSuffix = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    parts.base = knownExtensionBaseName(parts.split.fileName);
    return parts;
}

const QString kLdrTag = QStringLiteral("_ldr");
const QString kHdrTag = QStringLiteral("_hdr");

// The suffixes (lower-cased, without the dot) of the files a format box
// item writes, from its plug-in's patterns.
QStringList suffixesOfItem(const QComboBox* box, int item)
{
    QStringList suffixes;
    ImagePluginHost* h = host();
    if (!h || item < 0 || item >= box->count())
        return suffixes;
    const QString filter = QString::fromStdString(h->filterText(box->itemData(item).toInt()));
    const int bar = filter.indexOf(QLatin1Char('|'));
    for (QString pattern : filter.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        if (pattern.startsWith(QLatin1String("*.")))
            suffixes << pattern.mid(2).toLower();
    }
    return suffixes;
}

// The suffix of the file name at the end of a path; empty without one.
QString nameSuffix(const QString& path)
{
    return fileSuffixOf(splitPath(path).fileName);
}

// The enabled item of the box whose format writes files of the suffix: the
// current one when it does, else the first; -1 when none does.
int itemForSuffix(const QComboBox* box, const QString& suffix)
{
    if (suffix.isEmpty())
        return -1;
    const QString wanted = suffix.toLower();
    if (suffixesOfItem(box, box->currentIndex()).contains(wanted))
        return box->currentIndex();
    for (int item = 0; item < box->count(); ++item)
        if (itemEnabled(box, item) && suffixesOfItem(box, item).contains(wanted))
            return item;
    return -1;
}

// Gives the name in `edit` the extension (with its dot; empty removes it),
// unless it already ends in another suffix of the current format (".jpeg"
// for a JPEG). The file dialog asked about the name as it was: a changed
// name must be asked about at Save, so `chosen` is cleared.
void giveExtension(QLineEdit* edit, const QString& extension, bool& chosen, const QStringList& alsoTaken = {})
{
    const QString name = edit->text();
    if (name.isEmpty())
        return;
    if (!extension.isEmpty() && alsoTaken.contains(nameSuffix(name).toLower()))
        return;
    const QString renamed = QString::fromStdWString(replaceFileSuffix(name.toStdWString(), extension.toStdWString()));
    if (renamed != name)
        chosen = false;
    edit->setText(renamed);
}

void openAtOnce(AccordionButton* heading)
{
    // Without the toggled signal: no animation, no section slot.
    const QSignalBlocker quiet(heading);
    heading->expand(true);
    heading->setStateIcon(heading->openStateIcon);
}

void closeAtOnce(AccordionButton* heading)
{
    const QSignalBlocker quiet(heading);
    heading->collapse(true);
    heading->setStateIcon(heading->closedStateIcon);
}

} // namespace

QString knownExtensionBaseName(const QString& path)
{
    const QString fileName = splitPath(path).fileName;
    const QString suffix = fileSuffixOf(fileName);
    const std::set<QString>* known = knownExtensions();
    if (suffix.isEmpty() || !known || !known->count(suffix.toLower()))
        return fileName;
    return fileName.left(fileName.size() - suffix.size() - 1);
}

QString plainOutputName(const QString& path)
{
    NameParts parts = nameParts(path);
    // An unknown suffix stayed in the base: adding it again would turn
    // "pano.old" into "pano.old.old".
    const bool suffixInBase = parts.base == parts.split.fileName;
    removeLast(parts.base, kLdrTag);
    removeLast(parts.base, kHdrTag);
    return joined(parts.split, parts.base + (suffixInBase ? QString() : parts.dottedSuffix));
}

QString hdrOutputName(const QString& path)
{
    NameParts parts = nameParts(path);
    removeLast(parts.base, kLdrTag);
    return joined(parts.split, parts.base + kHdrTag + parts.dottedSuffix);
}

QString ldrOutputName(const QString& path)
{
    NameParts parts = nameParts(path);
    const int before = parts.base.size();
    removeLast(parts.base, kHdrTag);
    const bool hadTag = parts.base.size() != before;
    return joined(parts.split, parts.base + (hadTag ? QString() : kLdrTag) + parts.dottedSuffix);
}

QString extensionOfItemText(const QString& text)
{
    const int star = text.indexOf(QLatin1Char('*'));
    if (star < 0)
        return {};
    QString extension = text.mid(star + 1);
    const int second = extension.indexOf(QLatin1Char('*'));
    if (second >= 0)
        extension.truncate(second);
    extension = extension.section(QLatin1Char(';'), 0, 0);
    extension = extension.section(QLatin1Char(')'), 0, 0);
    return extension;
}

SaveAsImageDialog::SaveAsImageDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    scaleWidgetForDpi(this, false);

    ldrNotification = new PopUpNotifcation(ldrSaveBox);
    ldrNotification->setIcon(svgIconById(kWarningIcon));
    ldrNotification->hide();
    hdrNotification = new PopUpNotifcation(hdrSaveBox);
    hdrNotification->setIcon(svgIconById(kWarningIcon));
    hdrNotification->hide();

    ldrImgFileName->installEventFilter(this);
    hdrImgFileName->installEventFilter(this);
    ldrImgDlgButton->setIcon(svgIconById(kSaveIcon));
    hdrImgDlgButton->setIcon(svgIconById(kSaveIcon));

    for (AccordionButton* heading : {ldrAccordion, hdrAccordion, propertiesAccordion}) {
        hideToolButtonArrow(heading);
        heading->exclusive = false;
    }
    hdrAccordion->setChecked(false);
    const auto adjust = [this](int) { adjustSize(); };
    ldrAccordion->setContentWidget(ldrSaveBox, true, true, adjust);
    hdrAccordion->setContentWidget(hdrSaveBox, true, true, adjust);
    propertiesAccordion->setContentWidget(propertiesBox, false, true, adjust);
    closeAtOnce(hdrAccordion);

    connect(ldrAccordion, &QToolButton::toggled, this, &SaveAsImageDialog::onLdrAccordion_toggled);
    connect(hdrAccordion, &QToolButton::toggled, this, &SaveAsImageDialog::onHdrAccordion_toggled);
}

bool SaveAsImageDialog::ldrSectionOpen() const
{
    return ldrAccordion->open;
}

bool SaveAsImageDialog::hdrSectionOpen() const
{
    return hdrAccordion->open;
}

int32_t SaveAsImageDialog::ldrCurrentEntry() const
{
    return currentEntryOf(ldrFileTypeBox);
}

int32_t SaveAsImageDialog::hdrCurrentEntry() const
{
    return currentEntryOf(hdrFileTypeBox);
}

void SaveAsImageDialog::setOutputPath(const std::wstring& name, const std::wstring& folder)
{
    metadata = nullptr;
    outputName = name;
    outputFolder = folder;
    std::wstring path;
    if (name.find(L'/') != std::wstring::npos || name.find(L'\\') != std::wstring::npos) {
        path = name;
    } else {
        path = folder;
        if (!path.empty() && path.back() != L'/' && path.back() != L'\\')
            path += L'/';
        path += name;
    }
    outputPath = plainOutputName(QString::fromStdWString(path)).toStdWString();
}

void SaveAsImageDialog::setPresetPath(const std::wstring& ldrPath, const std::wstring& hdrPath)
{
    presetLdrPath = ldrPath;
    presetHdrPath = hdrPath;
}

void SaveAsImageDialog::fillFormatBoxes()
{
    ImagePluginHost* h = host();
    const SaveFormatLists* lists = h ? h->formatLists : nullptr;
    ldrFileTypeBox->clear();
    hdrFileTypeBox->clear();
    ldrFormatFilters.clear();
    hdrFormatFilters.clear();
    if (!lists)
        return;
    for (const FormatItem& item : lists->ldrFileTypeBox)
        ldrFileTypeBox->addItem(QString::fromStdString(item.text), item.entry);
    for (const FormatItem& item : lists->hdrFileTypeBox)
        hdrFileTypeBox->addItem(QString::fromStdString(item.text), item.entry);
    for (const std::string& filter : lists->ldrFormatFilters)
        ldrFormatFilters.push_back(QString::fromStdString(filter));
    for (const std::string& filter : lists->hdrFormatFilters)
        hdrFormatFilters.push_back(QString::fromStdString(filter));
}

void SaveAsImageDialog::setSourceImage(KvRenderer::StreamImage* image, PanoramaBase* panorama, int32_t pixelType,
                                       ImageMetadata* meta, const RenderOutputSettings& settings,
                                       tSaveDialogInitState mode)
{
    const int32_t type = image ? int32_t(image->pixelType) : pixelType;
    hdrSource = isFloatPixelType(type);
    rangeMode = int(mode);
    if (settings.resolution >= 1)
        resolution = float(settings.resolution);
    else
        resolution = meta ? float(meta->resolution) : 300.0f;
    metadata = meta;

    int width = 0, height = 0;
    if (image) {
        width = image->width;
        height = image->height;
    } else if (panorama) {
        panorama->outputSize(width, height);
    }
    bool above1999 = false, above3999 = false, side30000 = false, side65500 = false;
    ImagePluginHost::sizeLimitFlags(width, height, uint32_t(type), above1999, above3999, side30000, side65500);
    if (ImagePluginHost* h = host()) {
        h->imageToSaveWidth = width;
        h->imageToSaveHeight = height;
        h->imageToSavePixelType = type;
        h->buildSaveFilters(above1999, above3999, side30000, side65500);
    }
    fillFormatBoxes();
}

void SaveAsImageDialog::selectFormats(int32_t ldrEntry, int32_t hdrEntry)
{
    ImagePluginHost* h = host();
    int ldrItem = ldrFileTypeBox->findData(ldrEntry);
    if (ldrItem < 0 && h) {
        int32_t e = ldrEntry;
        if (e == h->jpegIndex || e == h->bmpIndex || e == h->pngIndex) {
            e = h->tiffIndex;
            ldrItem = ldrFileTypeBox->findData(e);
        }
        if (ldrItem < 0 && e == h->tiffIndex)
            ldrItem = ldrFileTypeBox->findData(h->bigTiffIndex);
        if (ldrItem < 0 && e == h->psdIndex && h->psbIndex >= 0)
            ldrItem = ldrFileTypeBox->findData(h->psbIndex);
    }
    if (ldrItem < 0)
        ldrItem = 0;
    int hdrItem = hdrFileTypeBox->findData(hdrEntry);
    if (hdrItem < 0)
        hdrItem = 0;
    if (ldrFileTypeBox->count() > 0)
        ldrFileTypeBox->setCurrentIndex(ldrItem);
    if (hdrFileTypeBox->count() > 0)
        hdrFileTypeBox->setCurrentIndex(hdrItem);
}

void SaveAsImageDialog::selectColorSpaces(int32_t ldrId, int32_t hdrId)
{
    const auto itemOf = [](const int32_t* ids, int count, int32_t id) {
        const int32_t* found = std::find(ids, ids + count, id);
        return found == ids + count ? 0 : int(found - ids);
    };
    ldrColorspaceBox->setCurrentIndex(itemOf(kLdrColorSpaceIds, 12, ldrId));
    hdrColorspaceBox->setCurrentIndex(itemOf(kHdrColorSpaceIds, 8, hdrId));
}

void SaveAsImageDialog::selectLdrDepth(int32_t pixelType)
{
    const bool eight =
        !itemEnabled(ldrColorDepthBox, 1) || (itemEnabled(ldrColorDepthBox, 0) && pixelType == kPixelRgba8);
    ldrColorDepthBox->setCurrentIndex(eight ? 0 : 1);
}

void SaveAsImageDialog::selectHdrDepth(int32_t pixelType)
{
    ImagePluginHost* h = host();
    const int32_t e = hdrCurrentEntry();
    if (!h || e < 0)
        return;
    if (e == h->exrIndex || e == h->hdrIndex)
        hdrColorDepthBox->setCurrentIndex(0);
    else if (e == h->tiffIndex || e == h->bigTiffIndex || e == h->jpegXlIndex)
        hdrColorDepthBox->setCurrentIndex(pixelType == kPixelRgbaHalf ? 0 : 1);
}

void SaveAsImageDialog::outputSettings(RenderOutputSettings& settings) const
{
    settings.imagePath = ldrSectionOpen() ? ldrImgFileName->text().toStdWString() : std::wstring();
    settings.hdrImagePath = hdrSource && hdrSectionOpen() ? hdrImgFileName->text().toStdWString() : std::wstring();
    settings.ldrFormat = ldrCurrentEntry();
    settings.hdrFormat = hdrCurrentEntry();
    settings.ldrPixelType = ldrColorDepthBox->currentIndex() == 1 ? kPixelRgba16 : kPixelRgba8;
    settings.hdrPixelType = hdrColorDepthBox->currentIndex() == 1 ? kPixelRgbaFloat : kPixelRgbaHalf;
    const int ldrItem = ldrColorspaceBox->currentIndex();
    const int hdrItem = hdrColorspaceBox->currentIndex();
    settings.ldrColorSpace = ldrItem >= 0 && ldrItem < 12 ? kLdrColorSpaceIds[ldrItem] : 0;
    settings.hdrColorSpace = hdrItem >= 0 && hdrItem < 8 ? kHdrColorSpaceIds[hdrItem] : 0;
    settings.keepExif = keepExifBox->isChecked();
    settings.resolution = resolutionBox->value();
}

void SaveAsImageDialog::refreshControls()
{
    if (!host())
        return;
    ldrNameChosen = false;
    hdrNameChosen = false;
    ldrImgFileName->setText(QString::fromStdWString(presetLdrPath.empty() ? outputPath : presetLdrPath));
    if (hdrSource) {
        hdrAccordion->show();
        hdrSaveBox->show();
        if (rangeMode == 0) {
            closeAtOnce(hdrAccordion);
            openAtOnce(ldrAccordion);
        } else if (rangeMode == 1) {
            closeAtOnce(ldrAccordion);
            openAtOnce(hdrAccordion);
        } else {
            openAtOnce(ldrAccordion);
            openAtOnce(hdrAccordion);
        }
    } else {
        closeAtOnce(hdrAccordion);
        openAtOnce(ldrAccordion);
        hdrAccordion->hide();
        hdrSaveBox->hide();
    }
    ldrFormatChanged();
    hdrImgFileName->setText(presetHdrPath.empty() ? hdrOutputName(QString::fromStdWString(outputPath))
                                                  : QString::fromStdWString(presetHdrPath));
    hdrFormatChanged();
    updateLdrFormatControls();
    const int32_t depth = appSettings.exportFormats.ldrOutputDepth;
    selectLdrDepth(depth == 0 ? sourcePixelType : depth == 1 ? kPixelRgba8 : depth == 2 ? kPixelRgba16 : kPixelRgba8);
    updateHdrFormatControls();
    updateMetadataControls();
    adjustSize();
}

void SaveAsImageDialog::ldrFormatChanged()
{
    if (ldrFileTypeBox->currentIndex() < 0)
        return;
    updateLdrFormatControls();
    updateMetadataControls();
    giveExtension(ldrImgFileName, extensionOfItemText(ldrFileTypeBox->currentText()), ldrNameChosen,
                  suffixesOfItem(ldrFileTypeBox, ldrFileTypeBox->currentIndex()));
    checkDngSize(false);
}

void SaveAsImageDialog::hdrFormatChanged()
{
    updateHdrFormatControls();
    updateMetadataControls();
    giveExtension(hdrImgFileName,
                  hdrFileTypeBox->currentIndex() < 0 ? QString() : extensionOfItemText(hdrFileTypeBox->currentText()),
                  hdrNameChosen, suffixesOfItem(hdrFileTypeBox, hdrFileTypeBox->currentIndex()));
    checkDngSize(true);
}

void SaveAsImageDialog::updateLdrFormatControls()
{
    ImagePluginHost* h = host();
    if (!h)
        return;
    const int32_t e = ldrCurrentEntry();
    ldrCompressionButton->setEnabled(h->hasOptionsDialog(e));
    PluginCapabilities caps;
    if (h->capabilities(e, caps)) {
        const bool writes16 = (caps.writePixelTypes & uint32_t(kPixelRgba16)) != 0;
        const bool writes8 = (caps.writePixelTypes & uint32_t(kPixelRgba8)) != 0;
        if (!writes16 && ldrColorDepthBox->currentIndex() == 1)
            ldrColorDepthBox->setCurrentIndex(0);
        if (!writes8 && ldrColorDepthBox->currentIndex() == 0)
            ldrColorDepthBox->setCurrentIndex(1);
        setItemEnabled(ldrColorDepthBox, 1, writes16);
        setItemEnabled(ldrColorDepthBox, 0, writes8);
    }
    const bool colourSpace = e != h->bmpIndex && e != h->dngIndex;
    ldrColorspaceBox->setVisible(colourSpace);
    ldrColorspaceLabel->setVisible(colourSpace);
}

void SaveAsImageDialog::updateHdrFormatControls()
{
    ImagePluginHost* h = host();
    if (!h || !hdrSource)
        return;
    const int32_t e = hdrCurrentEntry();
    if (e >= 0 && e == h->exrIndex) {
        hdrColorDepthBox->setVisible(true);
        hdrColorDepthLabel->setVisible(true);
        setItemEnabled(hdrColorDepthBox, 0, true);
        setItemEnabled(hdrColorDepthBox, 1, false);
        if (hdrColorDepthBox->currentIndex() == 1)
            hdrColorDepthBox->setCurrentIndex(0);
    } else if (e >= 0 && e == h->hdrIndex) {
        hdrColorDepthBox->setVisible(false);
        hdrColorDepthLabel->setVisible(false);
        setItemEnabled(hdrColorDepthBox, 0, true);
        setItemEnabled(hdrColorDepthBox, 1, true);
        if (hdrColorDepthBox->currentIndex() == 1)
            hdrColorDepthBox->setCurrentIndex(0);
    } else if (e >= 0 && (e == h->tiffIndex || e == h->bigTiffIndex || e == h->jpegXlIndex)) {
        hdrColorDepthBox->setVisible(true);
        hdrColorDepthLabel->setVisible(true);
        setItemEnabled(hdrColorDepthBox, 0, true);
        setItemEnabled(hdrColorDepthBox, 1, true);
    } else if (e >= 0 && e == h->dngIndex) {
        hdrColorDepthBox->setVisible(true);
        hdrColorDepthLabel->setVisible(true);
        setItemEnabled(hdrColorDepthBox, 0, false);
        setItemEnabled(hdrColorDepthBox, 1, true);
        if (hdrColorDepthBox->currentIndex() == 0)
            hdrColorDepthBox->setCurrentIndex(1);
    }
    hdrCompressionButton->setEnabled(h->hasOptionsDialog(e));
    const bool colourSpace = e != h->dngIndex;
    hdrColorspaceBox->setVisible(colourSpace);
    hdrColorspaceLabel->setVisible(colourSpace);
}

void SaveAsImageDialog::updateMetadataControls()
{
    ImagePluginHost* h = host();
    if (!h)
        return;
    bool writesExif = false;
    bool writesResolution = false;
    const auto count = [&](int32_t entry) {
        PluginCapabilities caps;
        if (!h->capabilities(entry, caps))
            return;
        writesExif = writesExif || caps.carriesExif != 0;
        writesResolution = writesResolution || caps.storesResolution != 0;
    };
    if (ldrSectionOpen())
        count(ldrCurrentEntry());
    if (hdrSource && hdrSectionOpen())
        count(hdrCurrentEntry());
    const bool hasExif =
        metadata && metadata->exif && (!metadata->exif->tags.empty() || !metadata->exif->rawBlock.empty());
    const bool exifPossible = hasExif && writesExif;
    keepExifBox->setEnabled(exifPossible);
    keepExifBox->setChecked(exifPossible && appSettings.exportFormats.keepExif);
    resolutionBox->setEnabled(writesResolution);
    resolutionLabel->setEnabled(writesResolution);
    resolutionSuffix->setEnabled(writesResolution);
    const QSignalBlocker quiet(resolutionBox);
    resolutionBox->setValue(int(resolution));
}

void SaveAsImageDialog::checkDngSize(bool hdrSection)
{
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return;
    QComboBox* depth = hdrSection ? hdrColorDepthBox : ldrColorDepthBox;
    const int64_t factor = hdrSection ? (depth->currentIndex() == 1 ? 12 : 6) : (depth->currentIndex() == 1 ? 6 : 3);
    const int64_t bytes = int64_t(sourceWidth) * int64_t(sourceHeight) * factor + 65535;
    ImagePluginHost* h = host();
    const int32_t e = hdrSection ? hdrCurrentEntry() : ldrCurrentEntry();
    PopUpNotifcation* notification = hdrSection ? hdrNotification : ldrNotification;
    if (h && e >= 0 && e == h->dngIndex && bytes > kDngNoticeBytes) {
        notification->setPopupText(tr("Die DNG-Datei könnte größer als 4 GB werden. Viele Anwendungen sind nicht in "
                                      "der Lage solch große DNGs zu laden."));
        notification->show();
    } else {
        notification->hide();
    }
}

void SaveAsImageDialog::chooseFileName(bool hdrSection)
{
    QLineEdit* name = hdrSection ? hdrImgFileName : ldrImgFileName;
    QComboBox* types = hdrSection ? hdrFileTypeBox : ldrFileTypeBox;
    const QStringList& filters = hdrSection ? hdrFormatFilters : ldrFormatFilters;

    // Each format's item text names the type; its extension is the pattern.
    std::vector<std::wstring> parts;
    for (const QString& filter : filters) {
        parts.push_back(filter.toStdWString());
        parts.push_back((QLatin1Char('*') + extensionOfItemText(filter)).toStdWString());
    }
    std::vector<FileTypePair> pairs;
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        pairs.emplace_back(&parts[i], &parts[i + 1]);

    FileDialogHost dialog(this, FileDialogHost::Mode::save);
    dialog.setTitle((hdrSection ? tr("Als HDR-Bild speichern unter...") : tr("Als Bild speichern unter..."))
                        .toStdWString());
    const SplitPath start = splitPath(name->text());
    if (start.hasFolder)
        dialog.setFolder(start.folder.toStdWString());
    dialog.setFileTypes(pairs.data(), int(pairs.size()));
    const int current = types->currentIndex();
    if (current >= 0 && current < filters.size())
        dialog.setFileTypeIndex(uint32_t(current + 1));
    dialog.setFileName(start.fileName.toStdWString());
    bool named = false;
    if (dialog.show()) {
        const std::vector<std::wstring> files = dialog.selectedFiles();
        if (!files.empty()) {
            name->setText(QString::fromStdWString(files.front()).replace(QLatin1Char('\\'), QLatin1Char('/')));
            (hdrSection ? hdrNameChosen : ldrNameChosen) = true;
            named = true;
        }
    }
    // A name typed with a format's suffix chooses that format; one without
    // takes the type chosen in the file dialog and its extension.
    if (named && itemForSuffix(types, nameSuffix(name->text())) >= 0) {
        typeFollowsName(hdrSection);
        return;
    }
    // Otherwise the name takes the extension of the format it is written
    // in, so that what is written is what the name says.
    const uint32_t chosenType = dialog.fileTypeIndex();
    if (chosenType >= 1 && int(chosenType) <= types->count())
        types->setCurrentIndex(int(chosenType) - 1);
    if (named)
        hdrSection ? hdrFormatChanged() : ldrFormatChanged();
}

void SaveAsImageDialog::typeFollowsName(bool hdrSection)
{
    QLineEdit* name = hdrSection ? hdrImgFileName : ldrImgFileName;
    QComboBox* types = hdrSection ? hdrFileTypeBox : ldrFileTypeBox;
    const int item = itemForSuffix(types, nameSuffix(name->text()));
    if (item >= 0 && item != types->currentIndex())
        types->setCurrentIndex(item);
}

void SaveAsImageDialog::on_buttonBox_accepted() {}

void SaveAsImageDialog::on_buttonBox_clicked(QAbstractButton* button)
{
    const QDialogButtonBox::StandardButton which = buttonBox->standardButton(button);
    if (which == QDialogButtonBox::Cancel) {
        reject();
        return;
    }
    if (which != QDialogButtonBox::Save)
        return;
    // A name given otherwise (a document's remembered one) decides the
    // format as one chosen in the file dialog does, when a format writes
    // files of its suffix.
    if (ldrSectionOpen() && !ldrImgFileName->text().isEmpty())
        typeFollowsName(false);
    if (hdrSource && hdrSectionOpen() && !hdrImgFileName->text().isEmpty())
        typeFollowsName(true);
    const QString ldrName = ldrImgFileName->text();
    const QString hdrName = hdrImgFileName->text();
    if (ldrName.isEmpty() && !(hdrSource && !hdrName.isEmpty()))
        return;
    bool replace = true;
    const auto ask = [&](const QString& path, const QString& title) {
        if (askYesNo(this, QMessageBox::Warning, title, replaceQuestionText(QFileInfo(path).fileName())) !=
            QMessageBox::Yes)
            replace = false;
    };
    if (ldrSectionOpen() && !ldrNameChosen && !ldrName.isEmpty() && QFileInfo::exists(ldrName))
        ask(ldrName, tr("Speichern als Bild bestätigen"));
    if (hdrSource && hdrSectionOpen() && !hdrNameChosen && !hdrName.isEmpty() && QFileInfo::exists(hdrName))
        ask(hdrName, tr("Speichern als HDR-Bild bestätigen"));
    if (replace)
        accept();
}

void SaveAsImageDialog::on_ldrFileTypeBox_currentIndexChanged(int)
{
    ldrFormatChanged();
}

void SaveAsImageDialog::on_hdrFileTypeBox_currentIndexChanged(int)
{
    hdrFormatChanged();
}

void SaveAsImageDialog::on_ldrColorDepthBox_currentIndexChanged(int)
{
    checkDngSize(false);
}

void SaveAsImageDialog::on_hdrColorDepthBox_currentIndexChanged(int)
{
    checkDngSize(true);
}

void SaveAsImageDialog::on_ldrCompressionButton_clicked()
{
    if (ImagePluginHost* h = host())
        h->showTargetOptions(ldrCurrentEntry(), false, this);
}

void SaveAsImageDialog::on_hdrCompressionButton_clicked()
{
    if (ImagePluginHost* h = host())
        h->showTargetOptions(hdrCurrentEntry(), true, this);
}

void SaveAsImageDialog::on_ldrImgDlgButton_clicked()
{
    chooseFileName(false);
}

void SaveAsImageDialog::on_hdrImgDlgButton_clicked()
{
    chooseFileName(true);
}

void SaveAsImageDialog::on_resolutionBox_valueChanged(int value)
{
    resolution = float(value);
}

void SaveAsImageDialog::onLdrAccordion_toggled(bool)
{
    if (ldrSectionOpen()) {
        if (hdrSectionOpen()) {
            const QString name = ldrOutputName(hdrImgFileName->text());
            if (name != ldrImgFileName->text())
                ldrNameChosen = false;
            ldrImgFileName->setText(name);
        }
        ldrFormatChanged();
        updateLdrFormatControls();
        updateMetadataControls();
        return;
    }
    if (hdrSource && !hdrSectionOpen())
        hdrAccordion->click();
    updateMetadataControls();
}

void SaveAsImageDialog::onHdrAccordion_toggled(bool)
{
    if (!hdrSource)
        return;
    if (hdrSectionOpen()) {
        const QString name = hdrOutputName(ldrImgFileName->text());
        if (name != hdrImgFileName->text())
            hdrNameChosen = false;
        hdrImgFileName->setText(name);
        hdrFormatChanged();
        updateHdrFormatControls();
        updateMetadataControls();
        return;
    }
    if (!ldrSectionOpen())
        ldrAccordion->click();
    updateMetadataControls();
}

void SaveAsImageDialog::showEvent(QShowEvent* event)
{
    refreshControls();
    QDialog::showEvent(event);
}

bool SaveAsImageDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ldrImgFileName)
            on_ldrImgDlgButton_clicked();
        else if (watched == hdrImgFileName && hdrSource)
            on_hdrImgDlgButton_clicked();
    }
    return QDialog::eventFilter(watched, event);
}

void SaveAsImageDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
}

} // namespace vdr
