// The main window as a user meets it: the form's actions, menus and tool
// bars, the first show and closing, the workflow panel and the menu rules,
// each checked through the states a click, a key or a rule leaves.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "app/ProgramFolders.h"
#include "app/Version.h"
#include "io/ExifData.h"
#include "io/HotspotEntry.h"
#include "io/ImagePluginHost.h"
#include "io/ProjectDocument.h"
#include "io/ProjectReader.h"
#include "io/ProjectWriter.h"
#include "panorama/HotspotSet.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "support/DocumentFixtures.h"
#include "support/SphereJpegViews.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/PFilters.h"
#include "ui/PanoPreviewThumb.h"
#include "ui/ProbeCalls.h"
#include "ui/ProgressDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/Design.h"
#include "render/PreviewBuffer.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace {

// A window for a fresh form: the form connects its new-project action to
// the window's onNewProject, which a plain main window lacks.
class FormHost : public QMainWindow {
    Q_OBJECT
public slots:
    void onNewProject() {}
};


using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::MDIChildWin;
using korvane::test::probeCalls;

Ui::KorvaneQTClass& form()
{
    return *guiMainWindow().ui;
}

// An action as the lists below name it: its object name, its menu's for a
// menu entry, "-" for a separator, the member's name for an addition.
QString nameOf(QAction* action)
{
    vdr::KorvaneQT& w = guiMainWindow();
    const std::pair<QAction*, const char*> members[] = {
        {w.previewWidgetAction, "previewWidgetAction"}, {w.previewSeparator, "previewSeparator"},
        {w.imagesTBAction, "imagesTBAction"},           {w.stitchTBAction, "stitchTBAction"},
        {w.exportTBAction, "exportTBAction"},           {w.viewLabelAction, "viewLabel"},
        {w.viewBoxAction, "viewBox"},                   {w.viewSliderAction, "viewSlider"},
        {w.previewButtonAction, "previewButton"}};
    for (const auto& [member, name] : members)
        if (action == member)
            return QLatin1String(name);
    if (action->menu())
        return action->menu()->objectName();
    if (action->isSeparator())
        return QStringLiteral("-");
    if (auto* widget = qobject_cast<QWidgetAction*>(action))
        return widget->defaultWidget() ? widget->defaultWidget()->metaObject()->className() : QString();
    return action->objectName();
}

QStringList namesOf(const QList<QAction*>& actions)
{
    QStringList names;
    for (QAction* action : actions)
        names.append(nameOf(action));
    return names;
}

QStringList split(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

// Runs the menu the click opens for one pass of its own loop, records it
// and closes it.
QMenu* clickAndCloseMenu(QWidget* button)
{
    QMenu* shown = nullptr;
    QTimer::singleShot(0, [&shown] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown)
            shown->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    deliverPostedEvents();
    return shown;
}

// Points the main window's commands at no document window: one that is
// gone (the document area always keeps an empty document of its own).
void withoutDocument()
{
    vdr::KorvaneQT& w = guiMainWindow();
    auto* gone = new MDIChildWin(w.mdiArea, L"gone", 2);
    w.setCurrentDocumentWindowForTest(gone);
    delete gone;
    deliverPostedEvents();
    // The tone-mapping icon for no document, as the workflow panel the
    // document's going runs sets it (where the panel is probed away too).
    w.updateHdrIcon();
}

// ---- The form ---------------------------------------------------------------------

struct ActionRow {
    const char* name;
    const char* text;
    const char* shortcut;
    int iconId;
    const char* iconText;
    const char* toolTip;
    const char* statusTip;
    const char* whatsThis;
    bool checkable;
    bool checked;
    bool bold;
    QAction::MenuRole role;
};

const ActionRow kActionRows[] = {
    {"actionNewProject", "Neues Projekt", "Ctrl+N", 2, nullptr, "Neues Projekt", "Neues Panorama-Projekt erstellen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionOpenProject", "Projekt öffnen...", "Ctrl+O", 3, nullptr, "Vorhandenes Panorama-Projekt öffnen", "Vorhandenes Panorama-Projekt öffnen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionSaveProject", "Projekt speichern", "Ctrl+S", 4, nullptr, "Aktuelles Projekt speichern", "Aktuelles Korvane-Projekt für spätere Bearbeitung speichern", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionSaveProjectAs", "Projekt speichern unter...", "Ctrl+U", -1, nullptr, nullptr, "Aktuelles Korvane-Projekt unter neuem Namen speichern", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionCloseProject", "Schließen", "Ctrl+X", -1, nullptr, nullptr, "Aktuelles Projekt schließen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionImportImages", "Bilder importieren...", "Ctrl+I", 0, "Importieren...", "Einzelbilder für das Panorama laden", "1. Schritt: Einzelbilder in das Panoramaprojekt laden", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionSaveAsImage", "Als Bild speichern unter...", "Ctrl+J", 30, nullptr, "Panorama als Bild speichern", "Panorama als Bild speichern", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionSaveAsFlash", "Als interaktives Panorama/Zoom Bild speichern unter...", "Ctrl+D", -1, nullptr, "Bild zur interaktiven 2D- oder 3D-Darstellung mit dem 'Korvane Viewer' speichern", "Bild zur interaktiven 2D- oder 3D-Darstellung mit dem 'Korvane Viewer' speichern", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionPrintPanorama", "Panorama drucken...", "Ctrl+P", 8, "Drucken", "Panorama drucken", "Panoramabild auf einer oder mehreren Seiten drucken", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionPreferences", "Einstellungen...", "", -1, nullptr, "Programmeinstellungen ändern", "Programmeinstellungen ändern", nullptr, false, false, false, QAction::PreferencesRole},
    {"actionQuit", "Beenden", "", -1, nullptr, "Programm beenden", "Programm beenden", nullptr, false, false, false, QAction::QuitRole},
    {"action_exportPSDLayers", "Im PSD-Format mit Ebenen...", "", -1, nullptr, nullptr, nullptr, nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionExportTIFFSeries", "Als Folge von TIFF-Dateien...", "", -1, nullptr, nullptr, nullptr, nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionExportMultipageTIFF", "Als Multipage-TIFF...", "", -1, nullptr, nullptr, nullptr, nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionImportPanoImage", "Panoramabild importieren...", "", -1, nullptr, "Bestehendes Panoramabild öffnen", "Bestehendes Panoramabild öffnen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionZoomIn", "Vergrößern", "+", 37, nullptr, "Ansicht vergrößern", "Ansicht vergrößern", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionZoomOut", "Verkleinern", "-", 38, nullptr, "Ansicht verkleinern", "Ansicht verkleinern", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionZoomOriginal", "Originalgröße", "F8", 22, nullptr, "Ansicht in Originalgröße", "Ansicht in Originalgröße", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionOverview", "Übersicht", "F10", 36, nullptr, nullptr, "Übersicht anzeigen", nullptr, false, false, false, QAction::NoRole},
    {"previewNonBlendedImages", "Kein Überblenden", "", 10, nullptr, nullptr, nullptr, nullptr, true, true, false, QAction::TextHeuristicRole},
    {"previewBlendedImageLinear", "Lineares Überblenden", "", 11, nullptr, nullptr, nullptr, nullptr, true, false, false, QAction::TextHeuristicRole},
    {"previewBlendedImagesMB", "Multiband-Überblenden", "", 12, nullptr, nullptr, nullptr, nullptr, true, false, false, QAction::TextHeuristicRole},
    {"actionShowImgNumbers", "Bildnummern anzeigen", "", 14, nullptr, "Bildnummern anzeigen", "Bildnummern anzeigen", nullptr, true, false, false, QAction::TextHeuristicRole},
    {"actionShowGrid", "Gitternetz anzeigen", "", -1, nullptr, nullptr, nullptr, nullptr, true, true, false, QAction::TextHeuristicRole},
    {"actionShowHotspots", "Hotspots anzeigen", "", -1, nullptr, "Hotspots permanent anzeigen", "Hotspots permanent anzeigen", nullptr, true, false, false, QAction::TextHeuristicRole},
    {"actionImgManage", "Einzelbilder-Verwaltung", "Ctrl+M", -1, nullptr, "Einzelbilder verwalten", "Einzelbilder verwalten", nullptr, true, false, false, QAction::TextHeuristicRole},
    {"actionWAWhite", "weiß", "", -1, nullptr, nullptr, nullptr, nullptr, true, false, false, QAction::TextHeuristicRole},
    {"actionWADarkGray", "dunkelgrau", "", -1, nullptr, nullptr, nullptr, nullptr, true, false, false, QAction::TextHeuristicRole},
    {"actionWABlack", "schwarz", "", -1, nullptr, nullptr, nullptr, nullptr, true, false, false, QAction::TextHeuristicRole},
    {"actionDesignLight", "hell", "", -1, nullptr, nullptr, nullptr, nullptr, true, false, false, QAction::TextHeuristicRole},
    {"actionDesignDark", "dunkel", "", -1, nullptr, nullptr, nullptr, nullptr, true, false, false, QAction::TextHeuristicRole},
    {"actionImgSelectAll", "Alle auswählen", "Ctrl+A", -1, nullptr, "Alle Einzelbilder auswählen", "Alle Einzelbilder auswählen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionSelectedAllBracketed", "Belichtungsreihe auswählen", "", -1, nullptr, "Alle Bilder dieser Belichtungsreihe auswählen", "Alle Bilder dieser Belichtungsreihe auswählen", "Alle Bilder dieser Belichtungsreihe auswählen", false, false, false, QAction::TextHeuristicRole},
    {"actionDeselectAll", "Auswahl aufheben", "Ctrl+B", -1, nullptr, "Vorhandene Auswahl von Bildern aufheben", "Vorhandene Auswahl von Bildern aufheben", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionReverseOrder", "Reihenfolge umkehren", "Ctrl+T", 51, nullptr, "Reihenfolge der Bilder umkehren", "Reihenfolge der Bilder umkehren", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionRotate90", "Nach rechts drehen", "Ctrl+W", 32, nullptr, nullptr, "Nach rechts drehen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionRotate180", "180° drehen", "Ctrl+E", 33, nullptr, nullptr, "180° drehen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionRotate270", "Nach links drehen", "Ctrl+R", 31, nullptr, nullptr, "Nach links drehen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionRotateArb", "Aktuelles Bild frei drehen...", "", -1, nullptr, "Aktuell ausgewähltes Bild um beliebigen Winkel drehen", "Aktuell ausgewähltes Bild um beliebigen Winkel drehen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionImageCrop", "Aktuelles Bild beschneiden...", "", -1, nullptr, "Aktuell ausgewähltes Bild beschneiden", "Aktuell ausgewähltes Bild beschneiden", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionInputImageMask", "Aktuelles Bild maskieren...", "Ctrl+G", -1, nullptr, "Mit einer Maskierung können Bereiche von Bildern vom Panorama ausgeschlossen werden", "Mit einer Maskierung können Bereiche von Bildern vom Panorama ausgeschlossen werden", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionOpenContainingFolder", "Im Explorer zeigen", "", -1, nullptr, "Enthaltenden Ordner öffnen", "Enthaltenden Ordner öffnen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionImageProperties", "Eigenschaften aktuelles Bild", "", 7, nullptr, "Informationen über aktuelles Bild anzeigen", "Informationen über aktuelles Bild anzeigen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionRestoreOriginals", "Originale wiederherstellen", "", -1, nullptr, "Originale aller Einzelbilder nochmal laden", "Originale aller Einzelbilder nochmal laden", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionReplaceImages", "Ausgewählte Bilder ersetzen...", "Ctrl+H", 23, "Ersetzen", "Ausgewählte Bilder durch andere Bilder ersetzen unter Beibehaltung aller Parameter", "Ausgewählte Bilder durch andere Bilder ersetzen unter Beibehaltung aller Parameter", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionRemoveSelectedImages", "Ausgewählte Bilder entfernen", "Del", 24, "Entfernen", "Ausgewählte Bilder aus Projekt entfernen", "Ausgewählte Bilder aus Projekt entfernen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionPresets", "Vorgaben", "F2", 9, nullptr, "Kamerabrennweite und Horizont vorgeben", "3. Schritt: Angaben über die Kamera, die Brennweite und den Horizont in den Bildern vorgeben", nullptr, false, false, false, QAction::NoRole},
    {"actionStitchPartial", "(Teil-)Panorama ausrichten", "F3", 5, nullptr, "Bilder eines einreihigen (Teil-)Panoramas ausrichten", "Bilder eines einreihigen (Teil-)Panoramas ausrichten", nullptr, false, false, true, QAction::TextHeuristicRole},
    {"actionStitch360", "360°-Panorama ausrichten", "F4", 15, nullptr, "Bilder eines einreihigen 360°-Panoramas ausrichten", "Bilder eines einreihigen 360°-Panoramas ausrichten", nullptr, false, false, true, QAction::TextHeuristicRole},
    {"actionHDRTonemapping", "HDR", "F6", 17, nullptr, "HDR / Tonemapping oder Exposure Fusion aktivieren und konfigurieren", "HDR / Tonemapping oder Exposure Fusion aktivieren und konfigurieren", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionRender", "Berechnen/Zuschneiden", "F5", 19, nullptr, "Panoramabild in hoher Qualität berechnen", "Panoramabild in hoher Qualität berechnen und zuschneiden", nullptr, false, false, true, QAction::TextHeuristicRole},
    {"actionHotspots", "Hotspots", "F7", 35, nullptr, "Verknüpfungen ins Panorama einfügen", "Verknüpfungen zu Internetseiten mit Informationen oder zu weiteren Panoramen einfügen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionPerspectiveProjection", "Weitere Projektionen erstellen...", "Ctrl+Y", 55, "Projektionen", "<html><head/><body><p>Weitere Projektionen des Panoramas erstellen.</p><p>Z.B. planare/perspektivische oder &quot;Little Planet&quot;-Projektionen.</p></body></html>", "Weitere Projektionen des Panoramas erstellen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionResetPano", "Komplett zurücksetzen", "", -1, nullptr, "Panorama verwerfen und Einzelbilder wiederherstellen", "Panorama verwerfen und Einzelbilder wiederherstellen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionGeotag", "Standort bearbeiten", "Ctrl+L", 13, nullptr, "Ortsinformation und Orientierung des Panoramas bearbeiten", "Ortsinformation und Orientierung des Panoramas bearbeiten", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionPanoProps", "Eigenschaften Panorama", "", 7, nullptr, "Informationen über das Panoramabild anzeigen", "Informationen über das Panoramabild anzeigen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionEditFocal", "Vorgaben/Brennweite ändern...", "Ctrl+Shift+F", -1, "Vorgaben", "Falls die Bilder falsch entzerrt oder fehlerhaft ausgerichtet sind", "Falls die Bilder falsch entzerrt oder fehlerhaft ausgerichtet sind", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionEditMask", "Maskierung bearbeiten...", "Ctrl+Shift+G", -1, nullptr, "Mit einer Maskierung können Bereiche von Bildern vom Panorama ausgeschlossen werden", "Mit einer Maskierung können Bereiche von Bildern vom Panorama ausgeschlossen werden", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionEditKeyPoints", "Kontrollpunkte bearbeiten...", "Ctrl+Shift+K", -1, nullptr, "Bildverknüpfungen durch Ändern der Kontrollpunkte bearbeiten", "Bildverknüpfungen durch Ändern der Kontrollpunkte bearbeiten", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionEditImgAlignment", "Bildausrichtung ändern...", "Ctrl+Shift+A", -1, "Bildausrichtung ändern", "Falls die Lage von Bildern zueinander nicht korrekt ist", "Falls die Lage von Bildern zueinander nicht korrekt ist", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionEditDetails", "Detailanpassungen ändern...", "", -1, nullptr, "Falls Details im Überlappungsbereich nicht übereinstimmen", "Falls Details im Überlappungsbereich nicht übereinstimmen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionEditBlendings", "Überblendungen ändern...", "", -1, nullptr, "Überblendbereich zweier Bilder verändern", "Überblendbereich zweier Bilder verändern", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionEditExposure", "Belichtungskorrektur ändern...", "Ctrl+Shift+E", -1, nullptr, "Belichtungskorrektur anpassen", "Belichtungskorrektur anpassen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionEditMRHorizon", "Horizont begradigen...", "Ctrl+Shift+H", -1, nullptr, "Lage der Bilder bearbeiten, falls der Horizont nicht waagerecht verläuft", "Lage der Bilder bearbeiten, falls der Horizont nicht waagerecht verläuft", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionInsertGraphics", "Grafik einfügen...", "Ctrl+Shift+I", -1, nullptr, "Grafiken in das Panoramabild einfügen", "Grafiken in das Panoramabild einfügen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionPostProcessingTonemap", "Tone Mapping", "", -1, nullptr, "Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung", "Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionPostProcessingBasics", "Licht && Farbe", "", -1, nullptr, "Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr", "Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionPostProcessingCurves", "Tonkurve", "", -1, nullptr, "Justiere präzise Helligkeit, Kontrast und Farbe durch Bearbeiten der Tonwerte des Bildes mithilfe einer grafischen Kurve.", "Justiere präzise Helligkeit, Kontrast und Farbe durch Bearbeiten der Tonwerte des Bildes mithilfe einer grafischen Kurve.", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionPostProcessingColors", "Farbbalance", "", -1, nullptr, "Passe Farben von Lichtern, Schatten und Mitteltönen an", "Passe Farben von Lichtern, Schatten und Mitteltönen an", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionScalePano", "Skalieren", "", 20, nullptr, "Größe des Panoramas ändern", "Pixelgröße des Panoramabildes verändern", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionBatchRenderer", "Batch-Renderer...", "", -1, nullptr, "Vorbereitete Projekte der Reihe nach Berechnen und die Ergebnisse automatisch ausgeben.", "Vorbereitete Projekte der Reihe nach Berechnen und die Ergebnisse automatisch ausgeben.", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"windowCascadeAction", "Überlappend", "", -1, nullptr, "Zeigt Fenster überlappend an", "Zeigt Fenster überlappend an", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"windowTileAction", "Nebeneinander", "", -1, nullptr, "Ordnet Fenster nebeneinander an", "Ordnet Fenster nebeneinander an", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"windowMinimizeAction", "Alle minimieren", "", -1, nullptr, "Alle Fenster minimieren", "Alle Fenster minimieren", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionOpenManual", "Handbuch öffnen", "F1", 6, nullptr, "PDF-Handbuch öffnen", "PDF-Handbuch öffnen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionOpenViewerDocu", "Dokumentation Korvane Viewer öffnen", "", -1, "Dokumentation zum Korvane Viewer öffnen", "Technische Dokumentation zum Korvane Viewer öffnen", "Technische Dokumentation zum Korvane Viewer öffnen", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionCheckForUpdates", "Auf Updates prüfen...", "", -1, nullptr, nullptr, nullptr, nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionAbout", "Über...", "", -1, "Über", "Über", nullptr, nullptr, false, false, false, QAction::AboutRole},
    {"actionImgPanoInfo", "Eigenschaften aktuelles Bild", "", 7, nullptr, "Eigenschaften aktuelles Bild / Panorama", nullptr, nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionDesignMode", " Hell-/Dunkel-Modus umschalten", "", 54, nullptr, "Hell-/Dunkel-Modus umschalten", nullptr, nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionImgManage2", "", "", 27, nullptr, "Einzelbilder verwalten", "Einzelbilder verwalten", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionMoveLeft", "Nach links/oben verschieben", "", -1, "Nach oben", "Ausgewählte Bilder in der Anordnung nach oben/links verschieben", "Ausgewählte Bilder in der Anordnung nach oben/links verschieben", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionMoveRight", "Nach rechts/unten verschieben", "", -1, "Nach unten", "Ausgewählte Bilder in der Anordnung nach unten/rechts verschieben", "Ausgewählte Bilder in der Anordnung nach unten/rechts verschieben", nullptr, false, false, false, QAction::TextHeuristicRole},
    {"actionImportImages2", "Hinzufügen", "", 0, nullptr, "Einzelbilder zum Panorama hinzufügen", "Einzelbilder zum Panorama hinzufügen", nullptr, false, false, false, QAction::TextHeuristicRole},
};

QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

TEST(MainWindowForm, EveryActionAsTheTableGivesIt)
{
    vdr::KorvaneQT& w = guiMainWindow();
    // A fresh form holds the texts and checks; the window adds icons and
    // bold fonts and its rules change some texts and checks later.
    FormHost host;
    Ui::KorvaneQTClass fresh;
    fresh.setupUi(&host);
    withoutDocument();
    w.on_menuPanorama_aboutToShow();
    for (const ActionRow& row : kActionRows) {
        SCOPED_TRACE(row.name);
        auto* action = host.findChild<QAction*>(QLatin1String(row.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), text(row.text));
        EXPECT_EQ(action->shortcut(), QKeySequence(text(row.shortcut)));
        if (row.iconText) {
            EXPECT_EQ(action->iconText(), text(row.iconText));
        }
        if (row.toolTip) {
            EXPECT_EQ(action->toolTip(), text(row.toolTip));
        }
        EXPECT_EQ(action->statusTip(), text(row.statusTip));
        EXPECT_EQ(action->whatsThis(), text(row.whatsThis));
        EXPECT_EQ(action->isCheckable(), row.checkable);
        EXPECT_EQ(action->isChecked(), row.checked);
        EXPECT_EQ(action->menuRole(), row.role);

        auto* shown = w.findChild<QAction*>(QLatin1String(row.name));
        ASSERT_NE(shown, nullptr);
        if (std::string_view(row.name) != "actionDesignMode") {
            const QVariant id = shown->property("iconId");
            EXPECT_EQ(id.isValid() ? id.toInt() : -1, row.iconId);
        }
        EXPECT_EQ(shown->font().bold(), row.bold);
    }
    EXPECT_EQ(form().menuBearbeiten->menuAction()->property("iconId").toInt(), 16);
    EXPECT_EQ(form().menuOptimize->menuAction()->property("iconId").toInt(), 34);
    EXPECT_EQ(w.imagesTBAction->property("iconId").toInt(), 1);
    EXPECT_EQ(w.stitchTBAction->property("iconId").toInt(), 15);
    EXPECT_TRUE(w.stitchTBAction->font().bold());
    EXPECT_EQ(w.exportTBAction->property("iconId").toInt(), 4);
    EXPECT_FALSE(form().actionMoveLeft->icon().isNull());
    auto* images = host.findChild<QMenu*>(QStringLiteral("menuInputImages"));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->statusTip(), QStringLiteral("2. Schritt: Einzelbilder anordnen, drehen, vorbereiten..."));
    EXPECT_EQ(images->toolTip(), QStringLiteral("Einzelbilder bearbeiten"));
    w.setCurrentDocumentWindowForTest(nullptr);
    probeCalls.clear();
    EXPECT_EQ(w.locale(), QLocale::c());
    EXPECT_EQ(w.contextMenuPolicy(), Qt::NoContextMenu);
}

TEST(MainWindowForm, MenusInTheirOrderWithTheirSeparators)
{
    vdr::KorvaneQT& w = guiMainWindow();
    EXPECT_EQ(namesOf(w.menuBar()->actions()),
              split("menuFile menuView menuInputImages menuPanorama menuExtras menuWindow menuHelp"));
    const struct {
        QMenu* menu;
        const char* entries;
    } menus[] = {
        {form().menuFile, "actionNewProject actionOpenProject actionSaveProject actionSaveProjectAs actionCloseProject "
                          "- actionImportImages - actionSaveAsImage actionSaveAsFlash - menuImportExport - "
                          "actionPrintPanorama - actionPreferences - actionQuit"},
        {form().menuImportExport, "menuExportSingleImages actionImportPanoImage"},
        {form().menuExportSingleImages, "action_exportPSDLayers actionExportTIFFSeries actionExportMultipageTIFF"},
        {form().menuView, "actionZoomIn actionZoomOut actionZoomOriginal - actionOverview - menuArbeitsfl_che "
                          "menuDesign previewWidgetAction previewSeparator previewNonBlendedImages "
                          "previewBlendedImageLinear previewBlendedImagesMB - actionShowImgNumbers actionShowGrid "
                          "actionShowHotspots - actionImgManage"},
        {form().menuArbeitsfl_che, "actionWAWhite actionWADarkGray actionWABlack"},
        {form().menuDesign, "actionDesignLight actionDesignDark"},
        {form().menuInputImages, "actionImgSelectAll actionSelectedAllBracketed actionDeselectAll - "
                                 "actionReverseOrder actionRotate90 actionRotate180 actionRotate270 - actionRotateArb "
                                 "actionImageCrop actionInputImageMask - actionOpenContainingFolder "
                                 "actionImageProperties - actionRestoreOriginals - actionReplaceImages "
                                 "actionRemoveSelectedImages"},
        {form().menuPanorama, "actionPresets actionStitchPartial actionStitch360 menuBearbeiten actionHDRTonemapping "
                              "actionRender menuOptimize actionHotspots - actionPerspectiveProjection - "
                              "actionResetPano - actionGeotag actionPanoProps"},
        {form().menuBearbeiten, "actionEditFocal actionEditMask actionEditKeyPoints actionEditImgAlignment "
                                "actionEditDetails actionEditBlendings actionEditExposure actionEditMRHorizon - "
                                "actionInsertGraphics"},
        {form().menuExtras, "actionBatchRenderer"},
        {form().menuHelp, "actionOpenManual actionOpenViewerDocu - actionCheckForUpdates actionAbout"},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu->objectName().toStdString());
        EXPECT_EQ(namesOf(m.menu->actions()), split(m.entries));
    }
    EXPECT_EQ(form().menuFile->title(), QStringLiteral("Datei"));
    EXPECT_EQ(form().menuArbeitsfl_che->title(), QStringLiteral("Arbeitsfläche"));
    EXPECT_EQ(namesOf(w.stitchPopup->actions()), split("actionStitchPartial actionStitch360"));
    EXPECT_EQ(namesOf(w.savePopup->actions()), split("actionSaveAsImage actionSaveAsFlash - actionSaveProjectAs"));
    EXPECT_EQ(w.imagesTBAction->menu()->actions(), form().menuInputImages->actions());
}

TEST(MainWindowForm, TheFirstShowFillsThePostProcessingMenuAfterItsFourEntries)
{
    vdr::KorvaneQT& w = guiMainWindow();
    ASSERT_NE(w.effects, nullptr);
    const QStringList names = namesOf(form().menuOptimize->actions());
    ASSERT_GE(names.size(), 7);
    EXPECT_EQ(names.mid(0, 5), split("- actionPostProcessingTonemap actionPostProcessingBasics "
                                     "actionPostProcessingCurves actionPostProcessingColors"));
    EXPECT_EQ(names.mid(names.size() - 2), split("- actionScalePano"));
    // The effect entries in between, with the host's separator after the fourth.
    const int effects = w.effects->total;
    ASSERT_GT(effects, 0);
    EXPECT_EQ(names.size(), 5 + effects + (effects > 4 ? 1 : 0) + 2);
    EXPECT_EQ(form().menuOptimize->actions()[5], w.effects->firstActions.value(0));
    // The leading separator takes no room in the open menu, here over a
    // multi-row panorama, whose four entries show.
    EXPECT_TRUE(form().menuOptimize->separatorsCollapsible());
    korvane::test::TestDocuments documents;
    documents.open(vdr::kPanoramaMultiRow, 0, 0);
    QMenu* menu = form().menuOptimize;
    menu->popup(QPoint(0, 0));
    EXPECT_TRUE(menu->actionGeometry(menu->actions()[0]).isEmpty());
    EXPECT_FALSE(menu->actionGeometry(menu->actions()[1]).isEmpty());
    menu->hide();
    documents.closeAll();
}

TEST(MainWindowForm, ToolBarsInTheirOrder)
{
    vdr::KorvaneQT& w = guiMainWindow();
    const struct {
        QToolBar* bar;
        const char* entries;
    } bars[] = {
        {form().projectBar, "actionNewProject actionOpenProject actionSaveProject - actionImgPanoInfo actionOpenManual"},
        {form().arrangeToolBar, "actionReverseOrder actionRotate90 actionRotate180 actionRotate270"},
        {form().viewToolBar, "viewLabel viewBox viewSlider actionZoomIn actionZoomOut actionZoomOriginal "
                             "actionOverview actionShowImgNumbers previewButton"},
        {form().thumbnailToolBar, "QWidget"},
        {form().groupToolBar, "QMainWindow"},
        {form().taskToolBar, "QLabel QComboBox"},
        {form().mainToolBar, "actionImportImages imagesTBAction - actionPresets stitchTBAction menuBearbeiten "
                             "actionHDRTonemapping actionRender - menuOptimize actionHotspots "
                             "actionPerspectiveProjection exportTBAction actionPrintPanorama QWidget actionDesignMode "
                             "actionImgManage2"},
    };
    for (const auto& b : bars) {
        SCOPED_TRACE(b.bar->objectName().toStdString());
        EXPECT_EQ(namesOf(b.bar->actions()), split(b.entries));
    }
    // The first row: the group (project, arrangement, view) and the
    // thumbnail; below them the main tool bar; the task bar at the bottom.
    EXPECT_EQ(w.toolBarArea(form().groupToolBar), Qt::TopToolBarArea);
    EXPECT_EQ(w.toolBarArea(form().taskToolBar), Qt::BottomToolBarArea);
    EXPECT_TRUE(w.toolBarBreak(form().mainToolBar));
    EXPECT_FALSE(w.toolBarBreak(form().thumbnailToolBar));
    EXPECT_EQ(form().groupToolBar->widgetForAction(form().groupToolBar->actions()[0]), w.groupWindow);
    EXPECT_EQ(w.groupWindow->toolBarArea(form().viewToolBar), Qt::TopToolBarArea);
    EXPECT_TRUE(w.groupWindow->toolBarBreak(form().viewToolBar));
    EXPECT_EQ(form().thumbnailToolBar->widgetForAction(form().thumbnailToolBar->actions()[0]), w.thumbnailWidget);
    EXPECT_EQ(w.thumbnailWidget->size(), QSize(480, 64));
    EXPECT_EQ(w.modeBox->count(), 3);
    EXPECT_EQ(w.modeBox->itemText(2), QStringLiteral("Dokument zusammenfügen"));
    EXPECT_TRUE(w.modeBox->itemData(0, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(w.taskLabel->text(), QStringLiteral("Aufgabe:"));
    EXPECT_EQ(w.viewSlider->minimum(), 32);
    EXPECT_EQ(w.viewSlider->maximum(), 512);
    // The design and image-manager buttons show their icons only.
    auto* design = qobject_cast<QToolButton*>(form().mainToolBar->widgetForAction(form().actionDesignMode));
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST(MainWindowForm, TheZoomBoxHoldsTwentyFiveEntriesAndAZoomLevelSelectsEighteenMinusIt)
{
    vdr::KorvaneQT& w = guiMainWindow();
    ASSERT_EQ(w.viewBox->count(), 25);
    EXPECT_EQ(w.viewBox->itemText(0), QStringLiteral("Originalgröße"));
    EXPECT_EQ(w.viewBox->itemText(2), QStringLiteral("Übersicht"));
    auto* window = new MDIChildWin(w.mdiArea, L"Zoom", 0);
    window->show();
    w.setCurrentDocumentWindowForTest(window);
    const std::pair<int, const char*> cases[] = {{0, "1:1"}, {-6, "7:1"}, {15, "1:16"}, {3, "1:4"}};
    for (const auto& [level, text] : cases) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(window->zoomBy(level));
        EXPECT_EQ(w.viewBox->currentIndex(), 18 - level);
        EXPECT_EQ(w.viewBox->currentText(), QLatin1String(text));
    }
    w.setCurrentDocumentWindowForTest(nullptr);
    delete window;
    deliverPostedEvents();
    probeCalls.clear();
}

TEST(MainWindowForm, InnerToolBarPaddingsFollowTheFactor)
{
    EXPECT_EQ(vdr::toolBarPadding(1.0).sides, 3);
    EXPECT_EQ(vdr::toolBarPadding(1.0).topBottom, 4);
    EXPECT_EQ(vdr::toolBarPadding(1.5).sides, 5);
    EXPECT_EQ(vdr::toolBarPadding(1.5).topBottom, 6);
    // At 96 dpi the three inner tool bars carry 3 and 4.
    for (QToolBar* bar : {form().projectBar, form().arrangeToolBar, form().viewToolBar})
        EXPECT_EQ(bar->styleSheet(), QStringLiteral("QToolBar QToolButton{ padding-left: 3; padding-right: 3; "
                                                     "padding-top: 4; padding-bottom: 4;   }"));
}

// ---- With documents ---------------------------------------------------------------

// Document windows the main window's panel and rules act on, with the
// panel running for real.
class MainWindowDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        vdr::KorvaneQT& w = guiMainWindow();
        probe_ = std::exchange(w.workflowPanelProbe, nullptr);
        probeCalls.clear();
        guiRecorder().clear();
        saved_ = vdr::appSettings;
    }
    void TearDown() override
    {
        vdr::KorvaneQT& w = guiMainWindow();
        w.setCurrentDocumentWindowForTest(nullptr);
        w.closing = true; // the last window's going opens nothing
        for (QPointer<MDIChildWin>& window : windows_)
            delete window.data();
        w.closing = false;
        deliverPostedEvents();
        w.endBusy(true);
        vdr::appSettings = saved_;
        w.updateThemeIcons();
        w.workflowPanelProbe = probe_;
        probeCalls.clear();
        guiRecorder().clear();
    }

    // A shown window of the kind with `images` images at `stage` (1 when it
    // has images), current for the main window, the panel brought up to it.
    MDIChildWin& open(int32_t kind, int images = 0, int32_t stage = -1, const wchar_t* title = L"Reise")
    {
        vdr::KorvaneQT& w = guiMainWindow();
        auto* window = new MDIChildWin(w.mdiArea, title, kind);
        windows_.push_back(window);
        korvane::test::addTestImages(*window->panorama(), images);
        window->document()->state.stage = stage >= 0 ? stage : (images > 0 ? 1 : 0);
        window->show();
        w.setCurrentDocumentWindowForTest(window);
        QApplication::processEvents();
        w.updateWorkflowPanel(0);
        probeCalls.clear();
        return *window;
    }

    QToolButton* buttonOf(QAction* action)
    {
        return qobject_cast<QToolButton*>(form().mainToolBar->widgetForAction(action));
    }

    std::vector<QPointer<MDIChildWin>> windows_;
    vdr::AppSettings saved_;
    std::function<bool(int)> probe_;
};

// ---- Tool-bar buttons ------------------------------------------------------------------

TEST_F(MainWindowDocuments, TheMenuButtonsOpenTheirMenusAndTriggerNothing)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(0, 2, 12);
    ASSERT_EQ(w.stitchTBAction->menu(), w.stitchPopup);
    const std::pair<QAction*, QMenu*> buttons[] = {{w.imagesTBAction, w.imagesTBAction->menu()},
                                                   {w.exportTBAction, w.savePopup},
                                                   {form().menuBearbeiten->menuAction(), form().menuBearbeiten},
                                                   {form().menuOptimize->menuAction(), form().menuOptimize},
                                                   {w.stitchTBAction, w.stitchPopup}};
    window.document()->state.stage = 1; // the images and stitch buttons
    w.updateWorkflowPanel(0);
    window.document()->state.stage = 12; // the edit, post-processing and export buttons
    for (const auto& [action, menu] : buttons) {
        SCOPED_TRACE(action->text().toStdString());
        action->setEnabled(true);
        int triggered = 0;
        const QMetaObject::Connection counting =
            QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
        QToolButton* button = buttonOf(action);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(clickAndCloseMenu(button), menu);
        EXPECT_EQ(triggered, 0);
        QObject::disconnect(counting);
    }
    EXPECT_TRUE(korvane::test::callsWithout(probeCalls, "updateWorkflowPanel").empty());
}

TEST_F(MainWindowDocuments, AlignWithoutItsMenuStartsTheStitch)
{
    vdr::KorvaneQT& w = guiMainWindow();
    open(2, 2);
    ASSERT_EQ(w.stitchTBAction->menu(), nullptr);
    ASSERT_TRUE(w.stitchTBAction->isEnabled());
    guiRecorder().clear();
    QTest::mouseClick(buttonOf(w.stitchTBAction), Qt::LeftButton);
    // The stitch of a new multi-row document first asks for the presets
    // (answered Yes here), which open the focal-length tool.
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].text,
              QStringLiteral("Keine Vorgaben für die Brennweite eingestellt! Jetzt einstellen?"));
    EXPECT_TRUE(w.currentDocumentWindow()->document()->options.layout.layoutValid);
    EXPECT_EQ(w.currentDocumentWindow()->toolMode, vdr::ToolMode::FocalLength);
    w.finishToolWindow(false);
}

TEST_F(MainWindowDocuments, TheLightDesignShowsTheWidgetHeadingTheDarkOneTheSeparator)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(2, 2, 5);
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        vdr::appSettings.form.winDarkMode4 = dark;
        w.updateViewToolBar(false, &window);
        EXPECT_EQ(w.previewWidgetAction->isVisible(), !dark);
        EXPECT_EQ(w.previewSeparator->isVisible(), dark);
        EXPECT_TRUE(w.previewButtonAction->isVisible());
        EXPECT_EQ(w.previewSeparator->text(), QStringLiteral("Vorschau"));
    }
    // Without previews neither shows.
    window.document()->state.stage = 12;
    w.updateViewToolBar(false, &window);
    EXPECT_FALSE(w.previewWidgetAction->isVisible());
    EXPECT_FALSE(w.previewSeparator->isVisible());
    EXPECT_FALSE(w.previewButtonAction->isVisible());
}

TEST_F(MainWindowDocuments, TheDesignActionTogglesBetweenMoonAndSun)
{
    vdr::KorvaneQT& w = guiMainWindow();
    const bool before = vdr::appSettings.form.winDarkMode4;
    for (int pass = 0; pass < 2; ++pass) {
        QTest::mouseClick(buttonOf(form().actionDesignMode), Qt::LeftButton);
        const bool dark = vdr::appSettings.form.winDarkMode4;
        EXPECT_NE(dark, pass == 0 ? before : !before);
        EXPECT_EQ(form().actionDesignMode->property("iconId").toInt(), dark ? 53 : 54);
        EXPECT_EQ(form().actionImgManage2->property("dark").toBool(), dark);
    }
    vdr::applyDesign(vdr::appSettings.form.winDarkMode4, &w, [] {});
}

// A window narrower than the main tool bar (a small screen, a longer
// translation): the actions past its end go behind the bar's extension
// button, which shows in either design, and a click on it brings them up.
TEST_F(MainWindowDocuments, TheToolBarsExtensionShowsAndReachesWhatTheWindowHasNoRoomFor)
{
    vdr::KorvaneQT& w = guiMainWindow();
    open(0, 2, 12);
    const QSize size = w.size();
    w.resize(900, size.height());
    QApplication::processEvents();
    QToolBar* bar = form().mainToolBar;
    auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(extension, nullptr);
    const bool before = vdr::appSettings.form.winDarkMode4;
    for (int pass = 0; pass < 2; ++pass) {
        const bool dark = vdr::appSettings.form.winDarkMode4;
        SCOPED_TRACE(dark ? "dark design" : "light design");
        ASSERT_TRUE(extension->isVisible());
        ASSERT_FALSE(buttonOf(w.exportTBAction)->isVisible()) << "the window leaves the export button no room";
        const QImage seen = extension->grab().toImage();
        const int ground = qGray(bar->palette().color(QPalette::Window).rgb());
        int ink = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                ink += std::abs(qGray(seen.pixel(x, y)) - ground) > 96 ? 1 : 0;
        EXPECT_GE(ink, 12) << "the button's arrows stand out from the bar";
        const int limit = bar->maximumHeight();
        QTest::mouseClick(extension, Qt::LeftButton);
        QToolButton* exportButton = buttonOf(w.exportTBAction);
        EXPECT_TRUE(QTest::qWaitFor([&] { return exportButton->isVisible(); }, 2000))
            << "the click shows the rest of the bar";
        EXPECT_TRUE(bar->rect().contains(exportButton->geometry()))
            << "in a further row the bar's height limit does not cut off";
        QTest::mouseClick(extension, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !exportButton->isVisible(); }, 2000)) << "folded again";
        EXPECT_EQ(bar->maximumHeight(), limit);
        // The design's own button is past the edge too: the View menu's
        // entries.
        (dark ? form().actionDesignLight : form().actionDesignDark)->trigger();
        QApplication::processEvents();
    }
    EXPECT_EQ(vdr::appSettings.form.winDarkMode4, before);
    w.resize(size);
    QApplication::processEvents();
}

// ---- The window -----------------------------------------------------------------------

TEST(MainWindowShow, TheFirstShowMadeEachObjectOnceInOrderAndASecondShowNothing)
{
    vdr::KorvaneQT& w = guiMainWindow();
    const std::vector<QString> order = {
        "ToolboxDialog",     "PopupOverviewDialog", "SaveAsImageDialog",      "ImportDialogState",
        "SaveImageDialogState 0", "ProjectDialogState", "SaveImageDialogState 1", "ImagePluginHost",
        "InteractiveExport", "PFilters"};
    EXPECT_EQ(w.firstShowObjects, order);
    // A maximised document adds " - [its title]".
    EXPECT_EQ(QLatin1String(vdr::versionText()), QLatin1String("4.2.6"));
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Korvane 4.2.6"))) << w.windowTitle().toStdString();
    EXPECT_NE(vdr::toolWindow, nullptr);
    EXPECT_NE(vdr::imagePluginHost(), nullptr);
    EXPECT_EQ(vdr::effectsHost(), w.effects.get());
    EXPECT_EQ(w.thumbnailWidget->image.size(), QSize(480, 64));

    const vdr::ToolboxDialog* tool = vdr::toolWindow;
    const vdr::PFilters* effects = w.effects.get();
    const vdr::ImportDialogState* import = w.importState.get();
    w.showMinimized();
    w.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(w.firstShowObjects, order);
    EXPECT_EQ(vdr::toolWindow, tool);
    EXPECT_EQ(w.effects.get(), effects);
    EXPECT_EQ(w.importState.get(), import);
    probeCalls.clear();
}

QByteArray settingsFileBytes(bool& exists)
{
    QFile file(QString::fromStdWString(vdr::settingsFolderPath()) + QStringLiteral("Korvane.INI"));
    exists = file.exists();
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(MainWindowDocuments, ARefusedCloseKeepsTheWindowAndTheSettingsFile)
{
    vdr::KorvaneQT& w = guiMainWindow();
    // The close goes through the windows the case found too: they come
    // back as an empty document after it.
    korvane::test::KeptMainWindow kept;
    kept.keep();
    const auto restore = qScopeGuard([&kept] { kept.restore(); });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::wstring base = folder.path().toStdWString() + L"/";
    ASSERT_NE(vdr::imagePluginHost(), nullptr);
    std::vector<std::wstring> views =
        korvane::test::writeSphereJpegViews({{0.0, 0.0, 0.0, 60.0}, {40.0, 0.0, 0.0, 60.0}}, 48, 32, 4, base);
    MDIChildWin& earlier = open(0, 0, -1, L"Erstes");
    MDIChildWin& later = open(0, 0, -1, L"Zweites");
    for (MDIChildWin* window : {&earlier, &later}) {
        std::vector<std::wstring> files = views;
        ASSERT_TRUE(window->panorama()->loadImages(files, false, nullptr, -1, true));
        window->document()->state.modified = 1;
    }
    // The earlier one has its project file: a Yes saves it there.
    const std::wstring project = base + L"Erstes.krv";
    ASSERT_TRUE(vdr::saveProject(project, earlier.document()));
    earlier.panorama()->name = project;
    earlier.document()->state.modified = 1;
    QFile::remove(QString::fromStdWString(project));
    QPointer<MDIChildWin> first = &earlier;
    QPointer<MDIChildWin> second = &later;
    w.setCurrentDocumentWindowForTest(nullptr);
    bool existed = false;
    const QByteArray before = settingsFileBytes(existed);
    // Last to first: Cancel on the later one, then save the earlier one.
    guiRecorder().promptAnswers = {{QMessageBox::Cancel}, {QMessageBox::Yes}};
    EXPECT_FALSE(w.close());
    deliverPostedEvents();
    ASSERT_EQ(guiRecorder().prompts.size(), 2u);
    EXPECT_TRUE(guiRecorder().prompts[0].text.contains(QStringLiteral("Zweites")));
    EXPECT_TRUE(guiRecorder().prompts[1].text.contains(QStringLiteral("Erstes")));
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(vdr::isProjectFile(project));
    vdr::ProjectDocument back(L"back", 1, 0, nullptr);
    int level = 0;
    EXPECT_EQ(vdr::loadProject(project, &back, level, nullptr, {}, true), vdr::kProjectLoaded);
    EXPECT_EQ(back.panorama->images.size(), 2u);
    EXPECT_FALSE(second.isNull());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.closing);
    bool exists = false;
    EXPECT_EQ(settingsFileBytes(exists), before);
    EXPECT_EQ(exists, existed);
    second->document()->state.modified = 0;
}

// ---- The workflow panel ---------------------------------------------------------------

TEST_F(MainWindowDocuments, ANewEmptyMultiRowDocumentOffersTheTaskAndTheThumbnailSlider)
{
    vdr::KorvaneQT& w = guiMainWindow();
    open(2);
    EXPECT_EQ(w.modeBox->currentIndex(), 0);
    EXPECT_TRUE(w.modeBox->isEnabled());
    EXPECT_TRUE(form().taskToolBar->isVisible());
    EXPECT_FALSE(w.imagesTBAction->isEnabled());
    EXPECT_FALSE(form().actionPresets->isEnabled());
    EXPECT_FALSE(w.stitchTBAction->isEnabled());
    EXPECT_TRUE(w.viewSliderAction->isVisible());
    EXPECT_FALSE(w.viewBoxAction->isVisible());
    EXPECT_EQ(w.viewLabel->text(), QStringLiteral("Größe Miniaturbilder: "));
    EXPECT_EQ(w.modeBox->toolTip(), QStringLiteral("Panorama erstellen"));
}

// The program's icon at its two sizes on the window, and on a document
// window too: the toolkit's own icon shows nowhere.
TEST_F(MainWindowDocuments, TheWindowAndItsDocumentsShowTheProgramsIcon)
{
    const QIcon icon = guiMainWindow().windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    const QImage own = icon.pixmap(QSize(32, 32)).toImage();
    EXPECT_EQ(open(2).windowIcon().pixmap(QSize(32, 32)).toImage(), own);
    EXPECT_EQ(QApplication::windowIcon().pixmap(QSize(32, 32)).toImage(), own);
}

TEST_F(MainWindowDocuments, OneImageHidesTheTaskBarAndTwoEnableThePresets)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(2, 1);
    EXPECT_FALSE(form().taskToolBar->isVisible());
    EXPECT_TRUE(w.stitchTBAction->isEnabled());
    EXPECT_FALSE(form().actionPresets->isEnabled());
    EXPECT_TRUE(w.imagesTBAction->isEnabled());
    korvane::test::addTestImages(*window.panorama(), 1);
    w.updateWorkflowPanel(0);
    EXPECT_TRUE(form().actionPresets->isEnabled());
    EXPECT_EQ(form().actionPresets->toolTip(), QStringLiteral("Kamerabrennweite vorgeben"));
    EXPECT_EQ(form().menuInputImages->toolTip(), QStringLiteral("Einzelbilder"));
}

TEST_F(MainWindowDocuments, ABusyWindowLocksTheWorkflowButtonsAndKeepsTheZoom)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(0, 2);
    ASSERT_TRUE(form().actionPresets->isEnabled());
    w.beginBusy();
    EXPECT_EQ(window.busy, 1);
    EXPECT_FALSE(form().menuFile->menuAction()->isEnabled());
    EXPECT_FALSE(form().actionNewProject->isEnabled());
    EXPECT_TRUE(form().actionOpenManual->isEnabled());
    w.updateWorkflowPanel(0);
    for (QAction* action : {w.imagesTBAction, form().actionPresets, w.stitchTBAction, form().actionImportImages,
                            form().actionRender, w.exportTBAction, form().actionSaveProject})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_TRUE(w.viewBox->isEnabled());
    EXPECT_TRUE(form().actionZoomIn->isEnabled());
    EXPECT_FALSE(form().taskToolBar->isVisible());
    w.endBusy();
    EXPECT_EQ(window.busy, 0);
    EXPECT_TRUE(form().menuFile->menuAction()->isEnabled());
    EXPECT_TRUE(form().actionNewProject->isEnabled());
    EXPECT_TRUE(form().actionPresets->isEnabled());
    EXPECT_TRUE(w.stitchTBAction->isEnabled());
}

TEST_F(MainWindowDocuments, TheDocumentTaskReplacesThe3DViewByTheFlatOne)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(2);
    ASSERT_NE(window.renderer3D(), nullptr);
    const std::wstring name = window.panorama()->name;
    w.modeBox->setCurrentIndex(2);
    EXPECT_EQ(window.panorama()->kind, vdr::kPanoramaPlanar);
    EXPECT_EQ(window.panorama()->name, name);
    EXPECT_EQ(window.renderer3D(), nullptr);
    ASSERT_NE(window.renderer, nullptr);
    EXPECT_EQ(window.ui->DisplayModeTab->height(), 0);
    EXPECT_EQ(w.modeBox->currentIndex(), 2);
    EXPECT_EQ(window.lastInvalidateLevel, 6);
    // And back to the multi-row panorama.
    w.modeBox->setCurrentIndex(0);
    EXPECT_EQ(window.panorama()->kind, vdr::kPanoramaMultiRow);
    EXPECT_NE(window.renderer3D(), nullptr);
}

TEST_F(MainWindowDocuments, TheDiscardQuestionNamesWhatIsLost)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(2, 2, 12);
    vdr::PanoramaBase& pano = *window.panorama();
    pano.hotspots = std::make_unique<vdr::HotspotSet>();
    pano.hotspots->items.push_back(std::make_unique<vdr::HotspotEntry>());
    guiRecorder().promptAnswers = {{QMessageBox::Yes}};
    window.lastInvalidateLevel = -1;
    EXPECT_FALSE(w.confirmDiscardRenderedPanorama(&w, &pano));
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    const vdr::PromptRequest& asked = guiRecorder().prompts[0];
    EXPECT_EQ(asked.title, QStringLiteral("Hinweis"));
    EXPECT_EQ(asked.text, QStringLiteral("Das bereits erstellte Panoramabild wird bei einer Änderung oder "
                                         "Neuberechung verworfen!\nEingefügte Hotspots gehen verloren.\nFortfahren?"));
    EXPECT_EQ(asked.defaultButton, QMessageBox::Yes);
    // Yes: the next preview is computed anew.
    EXPECT_EQ(window.lastInvalidateLevel, 0);
    auto& multiRow = dynamic_cast<vdr::PanoramaMultiRow&>(pano);
    ASSERT_NE(multiRow.previewBuffer, nullptr);
    EXPECT_FALSE(multiRow.previewBuffer->livePreview.cancelling());
    // No stops the command; below stage 12 the plain text.
    guiRecorder().clear();
    guiRecorder().promptAnswers = {{QMessageBox::No}};
    window.document()->state.stage = 11;
    EXPECT_TRUE(w.confirmDiscardRenderedPanorama(&w, &pano));
    EXPECT_EQ(guiRecorder().prompts.at(0).text,
              QStringLiteral("Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung "
                             "verworfen!\nFortfahren?"));
}

TEST_F(MainWindowDocuments, MixedFocalLengthsWarnOnceAboveTenPercent)
{
    vdr::KorvaneQT& w = guiMainWindow();
    struct Case {
        uint32_t focal[3];
        bool warns;
    };
    const Case cases[] = {{{24, 24, 27}, false}, {{24, 24, 28}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focal[2]);
        MDIChildWin& window = open(0, 3);
        for (size_t i = 0; i < 3; ++i) {
            auto exif = std::make_unique<vdr::ExifData>();
            exif->setTag(vdr::ExifData::tagFocalLength, "FocalLength", "", {c.focal[i], 1});
            window.panorama()->images[i]->metadata.exif = std::move(exif);
        }
        guiRecorder().clear();
        guiRecorder().promptAnswers = {{QMessageBox::Yes}};
        EXPECT_TRUE(w.warnMixedFocalLengths(&w, &window));
        EXPECT_EQ(guiRecorder().prompts.size(), c.warns ? 1u : 0u);
        EXPECT_EQ(window.document()->options.focalNoticeShown, c.warns ? 1 : 0);
        // Accepted once, never asked again.
        guiRecorder().clear();
        EXPECT_TRUE(w.warnMixedFocalLengths(&w, &window));
        EXPECT_TRUE(guiRecorder().prompts.empty());
        if (c.warns) {
            window.document()->options.focalNoticeShown = 0;
            guiRecorder().promptAnswers = {{QMessageBox::No}};
            EXPECT_FALSE(w.warnMixedFocalLengths(&w, &window));
        }
    }
}

TEST_F(MainWindowDocuments, ACallWhileThePanelRunsReturnsAtOnce)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(0);
    {
        const QSignalBlocker blocker(w.modeBox);
        w.modeBox->setCurrentIndex(2);
    }
    // The panel sets the box back to the single-row entry; a full run from
    // inside would see the new stage and enable the render action.
    const QMetaObject::Connection nested =
        QObject::connect(w.modeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), [&] {
            window.document()->state.stage = 12;
            w.updateWorkflowPanel(0);
        });
    w.updateWorkflowPanel(0);
    QObject::disconnect(nested);
    EXPECT_EQ(w.modeBox->currentIndex(), 1);
    EXPECT_FALSE(form().actionRender->isEnabled());
    w.updateWorkflowPanel(0);
    EXPECT_TRUE(form().actionRender->isEnabled());
}

TEST_F(MainWindowDocuments, TheMenusRunTheirRulesWhenTheyOpenAndClose)
{
    MDIChildWin& window = open(0, 2, 12);
    (void)window;
    // Set against the rules; opening and closing puts them right.
    form().actionSaveAsImage->setEnabled(false);
    form().actionCloseProject->setEnabled(false);
    form().menuFile->popup(QPoint(0, 0));
    EXPECT_TRUE(form().actionSaveAsImage->isEnabled());
    form().menuFile->hide();
    EXPECT_TRUE(form().actionCloseProject->isEnabled());
    form().actionPerspectiveProjection->setEnabled(false);
    form().menuPanorama->popup(QPoint(0, 0));
    form().menuPanorama->hide();
    EXPECT_TRUE(form().actionPerspectiveProjection->isEnabled());
    form().menuBearbeiten->popup(QPoint(0, 0));
    EXPECT_FALSE(form().actionEditMRHorizon->isVisible()); // own images: the single-row entries
    EXPECT_TRUE(form().actionEditDetails->isVisible());
    form().actionEditFocal->setEnabled(false);
    form().menuBearbeiten->hide();
    EXPECT_TRUE(form().actionEditFocal->isEnabled());
    deliverPostedEvents();
}

TEST_F(MainWindowDocuments, TheMenuCommandsGetNotStartedByTheProjectTypeDialog)
{
    open(0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notAnImage = folder.filePath(QStringLiteral("kein.jpg"));
    QFile(notAnImage).open(QIODevice::WriteOnly);
    // Even a checked action hands the commands "from the menu": the open
    // command loads with that flag, and the failed panorama import does not
    // bring the project-type dialog back.
    const bool showDialog = vdr::appSettings.form.showProjectDialog;
    vdr::appSettings.form.showProjectDialog = true;
    for (QAction* action : {form().actionOpenProject, form().actionImportPanoImage}) {
        probeCalls.clear();
        guiRecorder().clear();
        guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(notAnImage);
            return int(QDialog::Accepted);
        });
        action->setCheckable(true);
        action->setChecked(false);
        action->setEnabled(true);
        action->trigger();
        action->setCheckable(false);
        deliverPostedEvents();
        EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("QFileDialog")});
        if (action == form().actionOpenProject) {
            EXPECT_EQ(korvane::test::callsWithout(probeCalls, "updateWorkflowPanel"),
                      std::vector<QString>{QStringLiteral("loadProject (%1, 0, false)").arg(notAnImage)});
        }
    }
    vdr::appSettings.form.showProjectDialog = showDialog;
}

// ---- The menu rules -------------------------------------------------------------------

struct RuleCase {
    const char* name;
    int32_t kind;
    int32_t stage;
    int images;
    int32_t mode;
    int selected;
    bool fixedAngle;
    bool floatImage;
    int32_t hdrMode;
    bool busy;
    // Entries enabled (+name), disabled (-name), shown (^name) or hidden
    // (_name) after the rules ran; "=text" after a name checks its text.
    const char* states;
};

const RuleCase kRuleCases[] = {
    {"single-row, stage 0, no images", 0, 0, 0, 0, 0, false, false, 0, false,
     "+actionImportImages +actionImportPanoImage -actionSaveProject -actionSaveProjectAs -actionSaveAsImage "
     "-actionPresets -actionStitchPartial -menuBearbeiten -actionRender -actionHotspots -actionResetPano "
     "+actionImgManage2 ^actionRotate90 -actionRotate90 ^actionReverseOrder -actionReverseOrder ^actionStitch360 "
     "+actionBatchRenderer"},
    {"single-row in the selection tool", 0, 0, 0, 1, 0, false, false, 0, false,
     "+actionRotate90 +actionRotate270 +actionReverseOrder"},
    {"multi-row", 2, 1, 3, 1, 0, false, false, 0, false,
     "_actionReverseOrder _actionRotate90 _actionRotate180 _actionRotate270 _actionRotateArb _actionImageCrop "
     "_actionRestoreOriginals _actionStitch360 ^actionEditKeyPoints ^actionEditMRHorizon _actionEditDetails "
     "_actionEditBlendings ^actionPostProcessingBasics ^actionPostProcessingTonemap"},
    {"multi-row, aligned", 2, 10, 3, 0, 0, false, false, 0, false,
     "+menuBearbeiten +actionEditKeyPoints +actionEditFocal -actionEditImgAlignment"},
    {"single-row, aligned", 0, 10, 3, 0, 0, false, false, 0, false,
     "^actionEditDetails ^actionEditBlendings +actionEditDetails _actionEditKeyPoints _actionEditMRHorizon "
     "_actionPostProcessingBasics"},
    {"fixed angle, 8-bit", 0, 12, 1, 0, 0, true, false, 1, false,
     "-actionImgManage -actionResetPano -actionEditMask -actionImgManage2 "
     "-actionPostProcessingTonemap=Tone Mapping (erfordert HDR-Bild)"},
    {"fixed angle, float, HDR on", 0, 12, 1, 0, 0, true, true, 1, false,
     "+actionPostProcessingTonemap=Tone Mapping"},
    {"fixed angle, float, HDR off", 0, 12, 1, 0, 0, true, true, 0, false,
     "-actionPostProcessingTonemap=Tone Mapping (erfordert aktivierten HDR-Modus)"},
    {"tone-mapping HDR mode", 2, 12, 2, 0, 0, false, false, 2, false,
     "+actionPostProcessingTonemap=Tone Mapping +actionSaveAsImage +actionPerspectiveProjection"},
    {"one image selected", 0, 1, 3, 1, 1, false, false, 0, false, "-actionReverseOrder +actionRemoveSelectedImages"},
    {"none selected", 0, 1, 3, 1, 0, false, false, 0, false, "+actionReverseOrder -actionRemoveSelectedImages"},
    {"stage exactly 1", 0, 1, 2, 0, 0, false, false, 0, false, "+actionRestoreOriginals +actionSaveProject"},
    {"stage 0", 0, 0, 2, 0, 0, false, false, 0, false, "-actionRestoreOriginals"},
    {"stage 2", 0, 2, 2, 0, 0, false, false, 0, false, "-actionRestoreOriginals -actionImportImages +actionResetPano"},
    {"document kind", 1, 12, 2, 0, 0, false, false, 0, false,
     "-actionPerspectiveProjection -actionImportPanoImage -actionPresets"},
    {"busy", 0, 1, 2, 1, 0, false, false, 0, true,
     "-actionImportImages -actionSaveProject -actionPresets -actionStitchPartial -actionImgSelectAll "
     "-menuBearbeiten"},
};

QAction* actionNamed(const QString& name)
{
    vdr::KorvaneQT& w = guiMainWindow();
    if (auto* menu = w.findChild<QMenu*>(name))
        return menu->menuAction();
    return w.findChild<QAction*>(name);
}

void runEveryRule()
{
    vdr::KorvaneQT& w = guiMainWindow();
    w.on_menuFile_aboutToShow();
    w.on_menuView_aboutToShow();
    w.on_menuInputImages_aboutToShow();
    w.on_menuPanorama_aboutToShow();
    w.on_menuBearbeiten_aboutToShow();
    w.on_menuOptimize_aboutToShow();
    w.on_menuExtras_aboutToShow();
    w.savePopup_aboutToShow();
}

void expectStates(const char* states)
{
    // Items may carry texts with blanks: split at " +", " -", " ^", " _".
    QString all = QString::fromUtf8(states);
    QStringList items;
    int start = 0;
    for (int i = 1; i <= all.size(); ++i)
        if (i == all.size() || (all[i - 1] == QLatin1Char(' ') && QStringLiteral("+-^_").contains(all[i]))) {
            items.append(all.mid(start, i - start).trimmed());
            start = i;
        }
    for (const QString& item : items) {
        const QChar kind = item[0];
        QString name = item.mid(1);
        QString text;
        if (const int eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            text = name.mid(eq + 1);
            name = name.left(eq);
        }
        QAction* action = actionNamed(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        if (kind == QLatin1Char('+'))
            EXPECT_TRUE(action->isEnabled()) << item.toStdString();
        else if (kind == QLatin1Char('-'))
            EXPECT_FALSE(action->isEnabled()) << item.toStdString();
        else if (kind == QLatin1Char('^'))
            EXPECT_TRUE(action->isVisible()) << item.toStdString();
        else
            EXPECT_FALSE(action->isVisible()) << item.toStdString();
        if (!text.isEmpty()) {
            EXPECT_EQ(action->text(), text);
        }
    }
}

TEST_F(MainWindowDocuments, TheMenuRulesByKindStageToolSelectionAngleHdrAndBusy)
{
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(c.name);
        MDIChildWin& window = open(c.kind, c.images, c.stage);
        vdr::ProjectDocument& document = *window.document();
        vdr::PanoramaBase& pano = *window.panorama();
        if (c.mode)
            document.modeController->mode = c.mode;
        for (int i = 0; i < c.selected; ++i)
            pano.images[size_t(i)]->selected = true;
        if (c.fixedAngle)
            dynamic_cast<vdr::singlerow::PanoramaSingleRow&>(pano).importedPanorama = true;
        if (c.floatImage)
            pano.images[0]->workImage->pixelType = 0x100000;
        document.options.hdrMode = c.hdrMode;
        window.busy = c.busy ? 1 : 0;
        runEveryRule();
        expectStates(c.states);
        window.busy = 0;
    }
}

TEST_F(MainWindowDocuments, TheMultiRowStitchEntryAndTheFirstEffectsFollowTheKind)
{
    vdr::KorvaneQT& w = guiMainWindow();
    open(2, 2, 12);
    runEveryRule();
    EXPECT_EQ(form().actionStitchPartial->text(), QStringLiteral("Panorama ausrichten"));
    EXPECT_EQ(form().actionStitchPartial->property("iconId").toInt(), 15);
    for (QAction* effect : w.effects->firstActions)
        EXPECT_FALSE(effect->isVisible());
    open(0, 2, 12);
    runEveryRule();
    EXPECT_EQ(form().actionStitchPartial->text(), QStringLiteral("(Teil-)Panorama ausrichten"));
    EXPECT_EQ(form().actionStitchPartial->property("iconId").toInt(), 5);
    for (QAction* effect : w.effects->firstActions)
        EXPECT_TRUE(effect->isVisible());
}

TEST_F(MainWindowDocuments, WhileTheProgressWindowIsUpTheDocumentEntriesAreOff)
{
    vdr::KorvaneQT& w = guiMainWindow();
    open(0, 2, 12);
    beginProgress(0, &w);
    ASSERT_NE(vdr::progressWindow(), nullptr);
    ASSERT_TRUE(vdr::progressWindow()->isVisible());
    runEveryRule();
    expectStates("-actionSaveAsImage -actionSaveProject -actionImgSelectAll -actionRender -menuBearbeiten "
                 "-actionEditExposure +actionZoomIn");
    endProgress();
    deliverPostedEvents();
    runEveryRule();
    expectStates("+actionSaveAsImage +actionSaveProject +actionRender +menuBearbeiten +actionEditExposure");
}

TEST_F(MainWindowDocuments, WithoutADocumentTheToneMappingEntryAsksForHdr)
{
    withoutDocument();
    runEveryRule();
    expectStates("-actionPostProcessingTonemap=Tone Mapping (erfordert aktivierten HDR-Modus) -actionImportImages "
                 "-actionPresets -actionZoomIn -actionBatchRenderer");
}

TEST_F(MainWindowDocuments, TheWindowListNumbersEveryWindowAndTheTenthHasNoAccelerator)
{
    vdr::KorvaneQT& w = guiMainWindow();
    const int before = w.mdiArea->subWindowList().size();
    for (int i = 0; i < 10; ++i)
        open(0, 0, 0, (L"Fenster" + std::to_wstring(i)).c_str());
    w.on_menuWindow_aboutToShow();
    const QList<QAction*> entries = form().menuWindow->actions();
    ASSERT_EQ(entries.size(), 3 + 1 + before + 10);
    EXPECT_EQ(namesOf(entries.mid(0, 4)), split("windowCascadeAction windowTileAction windowMinimizeAction -"));
    // Sub-window i is entry 4 + i; the ninth still has its digit.
    EXPECT_TRUE(entries[4]->text().startsWith(QStringLiteral("&1 ")));
    EXPECT_TRUE(entries[4 + 8]->text().startsWith(QStringLiteral("&9 ")));
    EXPECT_TRUE(entries[4 + 9]->text().startsWith(QStringLiteral("10 ")));
    EXPECT_EQ(entries.last()->text(), QStringLiteral("%1 Fenster9").arg(before + 10));
    EXPECT_TRUE(entries.last()->isCheckable());
    EXPECT_TRUE(entries.last()->isChecked()); // the current window
    EXPECT_FALSE(entries[4]->isChecked());
    // Choosing an entry activates its window.
    w.setCurrentDocumentWindowForTest(nullptr);
    entries[4 + before]->trigger();
    EXPECT_EQ(w.mdiArea->activeSubWindow(), windows_.front().data());
}

} // namespace

#include "MainWindowTest.moc"
