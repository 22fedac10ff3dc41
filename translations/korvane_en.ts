<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Über</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Korvane</source>
        <translation>Korvane</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#&quot;&gt;&lt;span style=&quot;color:#0000ff;&quot;&gt;web&lt;/span&gt;&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;#&quot;&gt;&lt;span style=&quot;color:#0000ff;&quot;&gt;web&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;a href=&quot;third-party-licenses&quot;&gt;&lt;span style=&quot;text-decoration: underline;&quot;&gt;Drittanbieter-Lizenzinformation...&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;a href=&quot;third-party-licenses&quot;&gt;&lt;span style=&quot;text-decoration: underline;&quot;&gt;Third-party license information...&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 Die Korvane-Entwickler</source>
        <translation>Copyright (C) 2026 The Korvane developers</translation>
    </message>
</context>
<context>
    <name>BatchRenderEntry</name>
    <message>
        <source>Bild:</source>
        <translation>Image:</translation>
    </message>
    <message>
        <source>HDR-Bild:</source>
        <translation>HDR image:</translation>
    </message>
    <message>
        <source>HTML5-Panorama:</source>
        <translation>HTML5 panorama:</translation>
    </message>
    <message>
        <source>kein Fehler aufgetreten</source>
        <translation>no error occurred</translation>
    </message>
    <message>
        <source>Abbruch durch Nutzer!</source>
        <translation>Canceled by the user!</translation>
    </message>
    <message>
        <source>Datei nicht als gültiges Panorama-Projekt erkannt!</source>
        <translation>File not recognized as a valid panorama project!</translation>
    </message>
    <message>
        <source>Projekt enthält keine Ausgabeinformation!</source>
        <translation>Project contains no output information!</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben!</source>
        <translation>Error while writing!</translation>
    </message>
    <message>
        <source>Projekt noch nicht für die Berechnung vorbereitet!</source>
        <translation>Project not yet prepared for rendering!</translation>
    </message>
    <message>
        <source>Ein oder mehrere Einzelbilder nicht gefunden!</source>
        <translation>One or more source images not found!</translation>
    </message>
    <message>
        <source>unbestimmter Fehler!</source>
        <translation>unspecified error!</translation>
    </message>
    <message>
        <source>Projekt noch nicht berechnet.&lt;/b&gt;</source>
        <translation>Project not rendered yet.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Berechnung nicht möglich!</source>
        <translation>Rendering not possible!</translation>
    </message>
    <message>
        <source>Berechnung läuft!</source>
        <translation>Rendering in progress!</translation>
    </message>
    <message>
        <source>Fertig berechnet!</source>
        <translation>Rendering finished!</translation>
    </message>
    <message>
        <source>Fehler aufgetreten!</source>
        <translation>An error occurred!</translation>
    </message>
    <message>
        <source>Ausgabe:</source>
        <translation>Output:</translation>
    </message>
    <message>
        <source>Geplante Ausgabe:</source>
        <translation>Planned output:</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Geplante Ausgabe</source>
        <translation>Planned output</translation>
    </message>
    <message>
        <source>Größe:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Sichtfeld (FoV):</source>
        <translation>Field of view (FoV):</translation>
    </message>
    <message>
        <source>Projektion:</source>
        <translation>Projection:</translation>
    </message>
    <message>
        <source>Anzahl Bilder:</source>
        <translation>Number of images:</translation>
    </message>
    <message>
        <source>Perspektivisch (Rectilinear)</source>
        <translation>Rectilinear (perspective)</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrical</translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation>Spherical</translation>
    </message>
    <message>
        <source>Little Planet (Stereographisch)</source>
        <translation>Little Planet (stereographic)</translation>
    </message>
    <message>
        <source>Mercator</source>
        <translation>Mercator</translation>
    </message>
    <message>
        <source>Transversal Mercator</source>
        <translation>Transverse Mercator</translation>
    </message>
    <message>
        <source>Pannini</source>
        <translation>Pannini</translation>
    </message>
    <message>
        <source>Planar (Dokument)</source>
        <translation>Planar (document)</translation>
    </message>
    <message>
        <source>Miller</source>
        <translation>Miller</translation>
    </message>
    <message>
        <source>Gall (Stereographisch)</source>
        <translation>Gall (stereographic)</translation>
    </message>
    <message>
        <source>Transversal Sphärisch (Cassini)</source>
        <translation>Transverse spherical (Cassini)</translation>
    </message>
    <message>
        <source>Transversal Zylindrisch</source>
        <translation>Transverse cylindrical</translation>
    </message>
    <message>
        <source>Transversal Miller</source>
        <translation>Transverse Miller</translation>
    </message>
    <message>
        <source>Transversal Gall (Stereograpisch)</source>
        <translation>Transverse Gall (stereographic)</translation>
    </message>
    <message>
        <source>Fischauge (Equidistant)</source>
        <translation>Fisheye (equidistant)</translation>
    </message>
    <message>
        <source>Fischauge (Orthographisch)</source>
        <translation>Fisheye (orthographic)</translation>
    </message>
    <message>
        <source>%d x %d Pixel</source>
        <translation>%d x %d pixels</translation>
    </message>
    <message>
        <source>(%.2f Megapixel)</source>
        <translation>(%.2f megapixels)</translation>
    </message>
</context>
<context>
    <name>BatchRenderWindow</name>
    <message>
        <source>Batch-Renderer</source>
        <translation>Batch Renderer</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>Bestehende Panoramen überschreiben</source>
        <translation>Overwrite existing panoramas</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Projekte hinzufügen...</source>
        <translation>Add Projects...</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Projekt(e) entfernen</source>
        <translation>Remove Project(s)</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Projekt zum Bearbeiten öffnen</source>
        <translation>Open Project for Editing</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Berechnung starten</source>
        <translation>Start rendering</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Berechnung abbrechen</source>
        <translation>Cancel rendering</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Status aller Projekte aktualisieren</source>
        <translation>Refresh the status of all projects</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Batch-Renderer schließen</source>
        <translation>Close the batch renderer</translation>
    </message>
    <message>
        <source>Status zurücksetzen</source>
        <translation>Reset Status</translation>
    </message>
    <message>
        <source>Status zurücksetzen auf &quot;unterledigt&quot;</source>
        <translation>Reset status to &quot;pending&quot;</translation>
    </message>
    <message>
        <source>Ordner öffnen</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>Ordner öffnen, der das Projekt enthält</source>
        <translation>Open the folder containing the project</translation>
    </message>
</context>
<context>
    <name>CamEditDialog</name>
    <message>
        <source>Kameradaten bearbeiten</source>
        <translation>Edit Camera Data</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Hersteller:</source>
        <translation>Manufacturer:</translation>
    </message>
    <message>
        <source>Modell:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>Kameradaten</source>
        <translation>Camera data</translation>
    </message>
    <message>
        <source>Eingabe mittels:</source>
        <translation>Enter as:</translation>
    </message>
    <message>
        <source>Äquivalente Brennweite bei 35mm Kleinbild-Kamera</source>
        <translation>Equivalent focal length for a 35mm film camera</translation>
    </message>
    <message>
        <source>Min. Brennweite:</source>
        <translation>Min. focal length:</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Max. Brennweite:</source>
        <translation>Max. focal length:</translation>
    </message>
    <message>
        <source>Tatsächliche Brennweite der Digitalkamera</source>
        <translation>Actual focal length of the digital camera</translation>
    </message>
    <message>
        <source>Brennweitenverlängerungsfaktor der Kamera</source>
        <translation>Crop factor of the camera</translation>
    </message>
    <message>
        <source>Verlängerungsfaktor:</source>
        <translation>Crop factor:</translation>
    </message>
    <message>
        <source>Den Wert für das 35mm-Brennweiten-Äquivalent aus den Exif-Daten verwenden, falls vorhanden.</source>
        <translation>Use the 35mm-equivalent focal length from the Exif data, if available.</translation>
    </message>
    <message>
        <source>EXIF-Kennung der Kamera</source>
        <translation>Camera EXIF identification</translation>
    </message>
    <message>
        <source>MAKE:</source>
        <translation>MAKE:</translation>
    </message>
    <message>
        <source>MODEL:</source>
        <translation>MODEL:</translation>
    </message>
</context>
<context>
    <name>ColorManagement</name>
    <message>
        <source>keines (sRGB)</source>
        <translation>none (sRGB)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Aufruf: %ls [Option] ... [Datei(en)] ...

</source>
        <translation>Usage: %ls [option] ... [file(s)] ...

</translation>
    </message>
    <message>
        <source>
Korvane-Befehlszeilenoptionen:
</source>
        <translation>
Korvane command-line options:
</translation>
    </message>
    <message>
        <source>Optionen:
</source>
        <translation>options:
</translation>
    </message>
    <message>
        <source>-mm           Im Panoramamodus starten
</source>
        <translation>-mm           Start in panorama mode
</translation>
    </message>
    <message>
        <source>-ms           Im klassischen einreihigen Modus starten
</source>
        <translation>-ms           Start in classic single-row mode
</translation>
    </message>
    <message>
        <source>-md           Im Dokumentmodus starten
</source>
        <translation>-md           Start in document mode
</translation>
    </message>
    <message>
        <source>-i &lt;Pfad&gt;     Anfangsordner der Eingabedateien
</source>
        <translation>-i &lt;path&gt;     Initial path for input files
</translation>
    </message>
    <message>
        <source>-oi &lt;Datei&gt;   Berechnetes Panorama als interaktives HTML5-Panorama speichern
</source>
        <translation>-oi &lt;file&gt;    Save rendered panorama as interactive HTML5 panorama
</translation>
    </message>
    <message>
        <source>-o &lt;Datei&gt;    Berechnetes Panorama als JPG-Bild speichern
</source>
        <translation>-o &lt;file&gt;     Save rendered panorama as JPG image
</translation>
    </message>
    <message>
        <source>-x            Automatisch beenden

</source>
        <translation>-x            Quit automatically

</translation>
    </message>
    <message>
        <source>-P &lt;Datei&gt;    Alle Parameter aus einer Textdatei lesen

</source>
        <translation>-P &lt;file&gt;     Provide all parameters via text file

</translation>
    </message>
    <message>
        <source>Im Panoramamodus gibt es außerdem diese Optionen:
</source>
        <translation>The following options are available in the panorama mode:
</translation>
    </message>
    <message>
        <source>-pA           Einzelbilder ausrichten
</source>
        <translation>-pA           Align input images
</translation>
    </message>
    <message>
        <source>-pR           Panorama berechnen
</source>
        <translation>-pR           Render panorama
</translation>
    </message>
    <message>
        <source>-pf &lt;Zahl&gt;    Geschätzte Brennweite (sonst die Exif-Brennweite)
</source>
        <translation>-pf &lt;num&gt;     Estimated focal length (otherwise use Exif focal length)
</translation>
    </message>
    <message>
        <source>-pl [0-2]     Objektivtyp: 0(normal), 1(Vollformat-Fisheye), 2(Zirkular-Fisheye)
</source>
        <translation>-pl [0-2]     Lens Type: 0(regular), 1(fullframe fisheye), 2(circular fisheye)
</translation>
    </message>
    <message>
        <source>-pq [0-3]     Erkennungsqualität: 0(niedrigste), 1(normal(Standard)), 2(hoch), 3(höchste)
</source>
        <translation>-pq [0-3]     Detection quality: 0(lowest), 1(normal(default)), 2(high), 3(highest)
</translation>
    </message>
    <message>
        <source>-pi &lt;Typ&gt;     Interpolationsart
</source>
        <translation>-pi &lt;type&gt;    Interpolation type
</translation>
    </message>
    <message>
        <source>              Lin:linear,CNo:Bikubisch normal,CSh:Bikubisch schärfer,CSm:Bikubisch weicher,
</source>
        <translation>              Lin:linear,CNo:Cubic normal,CSh:Cubic sharper,CSm:Cubic smoother,
</translation>
    </message>
    <message>
        <source>              La3:Lanczos3,La4:Lanczos4,La8:Lanczos8,Non:Keine Interpolation
</source>
        <translation>              La3:Lanczos3,La4:Lanczos4,La8:Lanczos8,Non:No interpolation
</translation>
    </message>
    <message>
        <source>-pa           Adaptives Überblenden, sonst statisches Multiband-Überblenden
</source>
        <translation>-pa           Adaptive blending, static multiband blending otherwise
</translation>
    </message>
    <message>
        <source>-ps &lt;Zahl&gt;    Berechnungsmaßstab [0.1;1.0] (Standard = 1.0)
</source>
        <translation>-ps &lt;num&gt;     Render scale [0.1;1.0] (default = 1.0)
</translation>
    </message>
    <message>
        <source>-pF           Lücken mit einer Interpolation des Bildinhalts füllen
</source>
        <translation>-pF           Fill gaps with interpolation of image content
</translation>
    </message>
    <message>
        <source>-ph           Feste Ausrichtung, der automatische Horizontabgleich behält die Ausrichtung der Einzelbilder bei
</source>
        <translation>-ph           Fixed orientation, the automatic horizon adjustment keeps the orientation of the input images
</translation>
    </message>
    <message>
        <source>-pE           Den vollen equirektangularen Bereich 360x180 auch für ein Teilpanorama berechnen
</source>
        <translation>-pE           Render full 360x180 equirectangular section also for partial panorama
</translation>
    </message>
    <message>
        <source>%1: keine Option des Programms, nicht beachtet (eine Datei, deren Name mit &quot;-&quot; beginnt, als ./%1 angeben)</source>
        <translation>%1: not an option of the program, ignored (pass a file whose name begins with &quot;-&quot; as ./%1)</translation>
    </message>
    <message>
        <source>%1: gilt nur für eine Liste von Einzelbildern, mit einem Projekt nicht beachtet</source>
        <translation>%1: applies to a list of source images only, ignored with a project</translation>
    </message>
    <message>
        <source>%1: nicht beachtet, mit einem Projekt wird keine weitere Datei geöffnet</source>
        <translation>%1: ignored, no further file is opened with a project</translation>
    </message>
    <message>
        <source>%1: nicht beachtet, nach -P und seiner Datei gelten nur die Wörter der Datei</source>
        <translation>%1: ignored, after -P and its file only the file&apos;s words count</translation>
    </message>
    <message>
        <source>%1: nicht beachtet, die Hilfe gibt es nur als erstes Argument</source>
        <translation>%1: ignored, help is given only as the first argument</translation>
    </message>
    <message>
        <source>
Datei(en): eine Projektdatei oder eine Liste von Einzelbildern; für ein Projekt gelten -x, -o, -oi und die -p-Optionen (-pA richtet es neu aus, -pR berechnet es), -i, -mm, -ms, -md, -P und weitere Dateien werden nicht beachtet.
</source>
        <translation>
file(s): one project file or a list of input images; with a project, -x, -o, -oi and the -p options apply (-pA aligns it again, -pR renders it), while -i, -mm, -ms, -md, -P and further files are ignored.
</translation>
    </message>
    <message>
        <source>der Pfad der Bilddatei</source>
        <translation>the path of the image file</translation>
    </message>
    <message>
        <source>der Pfad der HTML5-Seite</source>
        <translation>the path of the HTML5 page</translation>
    </message>
    <message>
        <source>der Pfad eines Ordners</source>
        <translation>the path of a folder</translation>
    </message>
    <message>
        <source>der Pfad der Parameterdatei</source>
        <translation>the path of the parameter file</translation>
    </message>
    <message>
        <source>0 (normal), 1 (Vollformat-Fisheye) oder 2 (Zirkular-Fisheye)</source>
        <translation>0 (regular), 1 (fullframe fisheye) or 2 (circular fisheye)</translation>
    </message>
    <message>
        <source>0 (niedrigste), 1 (normal), 2 (hoch) oder 3 (höchste)</source>
        <translation>0 (lowest), 1 (normal), 2 (high) or 3 (highest)</translation>
    </message>
    <message>
        <source>einer der Codes Lin, CNo, CSh, CSm, La3, La4, La8, Non (Groß- und Kleinschreibung zählt)</source>
        <translation>one of the codes Lin, CNo, CSh, CSm, La3, La4, La8, Non (upper and lower case count)</translation>
    </message>
    <message>
        <source>%1: der Wert fehlt, erwartet wird %2</source>
        <translation>%1: the value is missing, expected is %2</translation>
    </message>
    <message>
        <source>%1 %2: kein bekannter Code, erwartet wird %3</source>
        <translation>%1 %2: not a known code, expected is %3</translation>
    </message>
    <message>
        <source>%1 %2: keine Zahl, erwartet wird %3</source>
        <translation>%1 %2: not a number, expected is %3</translation>
    </message>
    <message>
        <source>%1 %2: keine ganze Zahl, erwartet wird %3</source>
        <translation>%1 %2: not a whole number, expected is %3</translation>
    </message>
    <message>
        <source>%1 %2: außerhalb des Bereichs, erwartet wird %3</source>
        <translation>%1 %2: out of range, expected is %3</translation>
    </message>
    <message>
        <source>Die Befehlszeile meldet:</source>
        <translation>The command line reports:</translation>
    </message>
    <message>
        <source>%1: als %2 geschrieben, %3</source>
        <translation>%1: written as %2, %3</translation>
    </message>
    <message>
        <source>nicht geschrieben, der temporäre Ordner versagte</source>
        <translation>not written, the temp folder failed</translation>
    </message>
    <message>
        <source>ein Ordner, kein Bild</source>
        <translation>a folder, not an image</translation>
    </message>
    <message>
        <source>eine benannte Pipe (FIFO), keine Bilddatei</source>
        <translation>a named pipe (FIFO), not an image file</translation>
    </message>
    <message>
        <source>ein Gerät, keine Bilddatei</source>
        <translation>a device, not an image file</translation>
    </message>
    <message>
        <source>ein Socket, keine Bilddatei</source>
        <translation>a socket, not an image file</translation>
    </message>
    <message>
        <source>eine symbolische Verknüpfung, deren Ziel fehlt</source>
        <translation>a symbolic link whose target is missing</translation>
    </message>
    <message>
        <source>keine solche Datei</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>eine symbolische Verknüpfung auf %1</source>
        <translation>a symbolic link to %1</translation>
    </message>
    <message>
        <source>der mit -i angegebene Ordner existiert nicht</source>
        <translation>the folder given with -i does not exist</translation>
    </message>
    <message>
        <source>mit -i angegeben, aber kein Ordner</source>
        <translation>given with -i, but not a folder</translation>
    </message>
    <message>
        <source>kein Bild eines bekannten Formats</source>
        <translation>not an image of a known format</translation>
    </message>
    <message>
        <source>ließ sich nicht laden</source>
        <translation>could not be loaded</translation>
    </message>
    <message>
        <source>nicht verbunden: %1</source>
        <translation>not connected: %1</translation>
    </message>
    <message>
        <source>weniger als zwei Bilder hängen miteinander zusammen</source>
        <translation>fewer than two images connect to each other</translation>
    </message>
    <message>
        <source>die interaktive Seite ließ sich nicht vorbereiten</source>
        <translation>the interactive page could not be prepared</translation>
    </message>
    <message>
        <source>nichts wurde berechnet (-pR, und -pA für ein nicht ausgerichtetes Projekt)</source>
        <translation>nothing was rendered (-pR, and -pA for a project not aligned)</translation>
    </message>
    <message>
        <source>das Projekt nennt keine Ausgabe</source>
        <translation>the project names no output</translation>
    </message>
    <message>
        <source>dem Bildformat des Projekts</source>
        <translation>the project&apos;s image format</translation>
    </message>
    <message>
        <source>nichts wurde berechnet, der temporäre Ordner versagte</source>
        <translation>nothing was rendered, the temp folder failed</translation>
    </message>
    <message>
        <source>die Datei enthält mehr als 16 MB</source>
        <translation>the file holds more than 16 MB</translation>
    </message>
    <message>
        <source>Parameterdateien nennen einander mehr als 8 Stufen tief</source>
        <translation>parameter files name each other more than 8 deep</translation>
    </message>
    <message>
        <source>%1 öffnet die Bilder, ohne sie zusammenzufügen: -pA, -pR, -o und -oi wirken im Panoramamodus (-mm)</source>
        <translation>%1 opens the images without stitching: -pA, -pR, -o and -oi work in panorama mode (-mm)</translation>
    </message>
    <message>
        <source>wie -o immer schreibt</source>
        <translation>as -o always writes</translation>
    </message>
    <message>
        <source>kein Bild angegeben</source>
        <translation>no image named</translation>
    </message>
    <message>
        <source>die Bilder ließen sich nicht ausrichten</source>
        <translation>the images could not be aligned</translation>
    </message>
    <message>
        <source>nichts wurde berechnet (dazu braucht es -pA und -pR)</source>
        <translation>nothing was rendered (needs -pA and -pR)</translation>
    </message>
    <message>
        <source>Fehler beim Laden der Bilder</source>
        <translation>Error loading images</translation>
    </message>
    <message>
        <source>Fehler beim Laden des Projekts</source>
        <translation>Error loading project</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der Parameter</source>
        <translation>Error reading parameters</translation>
    </message>
    <message>
        <source>Fehler beim Zusammenfügen des Panoramas</source>
        <translation>Error stitching panorama</translation>
    </message>
    <message>
        <source>Fehler beim Speichern des Panoramas!</source>
        <translation>Error saving panorama!</translation>
    </message>
    <message>
        <source>Fehler: Der temporäre Ordner lässt sich nicht nutzen</source>
        <translation>Error: the temp folder cannot be used</translation>
    </message>
    <message>
        <source>eine Brennweite in Millimetern von 8 bis 1200, oder 0 für die Exif-Brennweite</source>
        <translation>a focal length in millimetres from 8 to 1200, or 0 for the Exif focal length</translation>
    </message>
    <message>
        <source>eine Zahl von %1 bis %2</source>
        <translation>a number from %1 to %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>CropDialog</name>
    <message>
        <source>Zuschneiden - Fischaugen-Bild</source>
        <translation>Crop - Fisheye Image</translation>
    </message>
    <message>
        <source>Kreisförmige Fischaugenbilder enthalten Bereiche, die vor der Verarbeitung entfernt werden sollten.
Sie können hier den automatisch ermittelten Zuschnitt bearbeiten.</source>
        <translation>Circular fisheye images contain areas that should be removed before processing.
You can edit the automatically detected crop here.</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Ansicht: 100%</source>
        <translation>View: 100%</translation>
    </message>
    <message>
        <source>Kreisförmiges Zuschneiden</source>
        <translation>Circular crop</translation>
    </message>
    <message>
        <source>Mittelpunkt</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Bildgröße:</source>
        <translation>Image size:</translation>
    </message>
    <message>
        <source>- x - Pixel</source>
        <translation>- x - pixels</translation>
    </message>
    <message>
        <source>Änderung nur auf dieses Bild anwenden</source>
        <translation>Apply the change to this image only</translation>
    </message>
    <message>
        <source>Nur dieses Bild</source>
        <translation>This image only</translation>
    </message>
    <message>
        <source>Alle zurücksetzen</source>
        <translation>Reset All</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>DConsoleDialog</name>
    <message>
        <source>DConsole</source>
        <translation>DConsole</translation>
    </message>
    <message>
        <source>Tests</source>
        <translation>Tests</translation>
    </message>
    <message>
        <source>gauss Test</source>
        <translation>Gauss test</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>color picker</source>
        <translation>Color picker</translation>
    </message>
    <message>
        <source>Fusion</source>
        <translation>Exposure fusion</translation>
    </message>
    <message>
        <source>exp </source>
        <translation>exp </translation>
    </message>
    <message>
        <source>sat </source>
        <translation>sat </translation>
    </message>
    <message>
        <source>con </source>
        <translation>con </translation>
    </message>
    <message>
        <source>sigma</source>
        <translation>sigma</translation>
    </message>
    <message>
        <source>Feather</source>
        <translation>Feather</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>Adaptive</translation>
    </message>
    <message>
        <source>feather </source>
        <translation>feather </translation>
    </message>
    <message>
        <source>factor </source>
        <translation>factor </translation>
    </message>
    <message>
        <source>limit </source>
        <translation>limit </translation>
    </message>
    <message>
        <source>EnergyImage</source>
        <translation>EnergyImage</translation>
    </message>
    <message>
        <source>alphaFactor  </source>
        <translation>alphaFactor  </translation>
    </message>
    <message>
        <source>alphaPower  </source>
        <translation>alphaPower  </translation>
    </message>
    <message>
        <source>alphaCap  </source>
        <translation>alphaCap  </translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation>PushButton</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>Effects</name>
    <message>
        <source>Punkte</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Punkt 1 Eingang</source>
        <translation>Point 1 input</translation>
    </message>
    <message>
        <source>Punkt 1 Ausgang</source>
        <translation>Point 1 output</translation>
    </message>
    <message>
        <source>Punkt 2 Eingang</source>
        <translation>Point 2 input</translation>
    </message>
    <message>
        <source>Punkt 2 Ausgang</source>
        <translation>Point 2 output</translation>
    </message>
    <message>
        <source>Punkt 3 Eingang</source>
        <translation>Point 3 input</translation>
    </message>
    <message>
        <source>Punkt 3 Ausgang</source>
        <translation>Point 3 output</translation>
    </message>
    <message>
        <source>Punkt 4 Eingang</source>
        <translation>Point 4 input</translation>
    </message>
    <message>
        <source>Punkt 4 Ausgang</source>
        <translation>Point 4 output</translation>
    </message>
    <message>
        <source>Punkt 5 Eingang</source>
        <translation>Point 5 input</translation>
    </message>
    <message>
        <source>Punkt 5 Ausgang</source>
        <translation>Point 5 output</translation>
    </message>
    <message>
        <source>Punkt 6 Eingang</source>
        <translation>Point 6 input</translation>
    </message>
    <message>
        <source>Punkt 6 Ausgang</source>
        <translation>Point 6 output</translation>
    </message>
    <message>
        <source>Punkt 7 Eingang</source>
        <translation>Point 7 input</translation>
    </message>
    <message>
        <source>Punkt 7 Ausgang</source>
        <translation>Point 7 output</translation>
    </message>
    <message>
        <source>Punkt 8 Eingang</source>
        <translation>Point 8 input</translation>
    </message>
    <message>
        <source>Punkt 8 Ausgang</source>
        <translation>Point 8 output</translation>
    </message>
    <message>
        <source>Punkt 9 Eingang</source>
        <translation>Point 9 input</translation>
    </message>
    <message>
        <source>Punkt 9 Ausgang</source>
        <translation>Point 9 output</translation>
    </message>
    <message>
        <source>Punkt 10 Eingang</source>
        <translation>Point 10 input</translation>
    </message>
    <message>
        <source>Punkt 10 Ausgang</source>
        <translation>Point 10 output</translation>
    </message>
    <message>
        <source>Punkt 11 Eingang</source>
        <translation>Point 11 input</translation>
    </message>
    <message>
        <source>Punkt 11 Ausgang</source>
        <translation>Point 11 output</translation>
    </message>
    <message>
        <source>Punkt 12 Eingang</source>
        <translation>Point 12 input</translation>
    </message>
    <message>
        <source>Punkt 12 Ausgang</source>
        <translation>Point 12 output</translation>
    </message>
    <message>
        <source>Punkt 13 Eingang</source>
        <translation>Point 13 input</translation>
    </message>
    <message>
        <source>Punkt 13 Ausgang</source>
        <translation>Point 13 output</translation>
    </message>
    <message>
        <source>Punkt 14 Eingang</source>
        <translation>Point 14 input</translation>
    </message>
    <message>
        <source>Punkt 14 Ausgang</source>
        <translation>Point 14 output</translation>
    </message>
    <message>
        <source>Punkt 15 Eingang</source>
        <translation>Point 15 input</translation>
    </message>
    <message>
        <source>Punkt 15 Ausgang</source>
        <translation>Point 15 output</translation>
    </message>
    <message>
        <source>Punkt 16 Eingang</source>
        <translation>Point 16 input</translation>
    </message>
    <message>
        <source>Punkt 16 Ausgang</source>
        <translation>Point 16 output</translation>
    </message>
    <message>
        <source>Tonwertkorrektur...</source>
        <translation>Levels...</translation>
    </message>
    <message>
        <source>Tonwertkorrektur</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Black point</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>White point</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>Gradationskurve...</source>
        <translation>Tone Curve...</translation>
    </message>
    <message>
        <source>Gradationskurve</source>
        <translation>Tone Curve</translation>
    </message>
    <message>
        <source>Farben...</source>
        <translation>Colors...</translation>
    </message>
    <message>
        <source>Farben</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Tonemapping...</source>
        <translation>Tone Mapping...</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tone Mapping</translation>
    </message>
    <message>
        <source>Belichtung (EV)</source>
        <translation>Exposure (EV)</translation>
    </message>
    <message>
        <source>Schärfen...</source>
        <translation>Sharpen...</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>Schwellwert</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Weichzeichnen...</source>
        <translation>Blur...</translation>
    </message>
    <message>
        <source>Weichzeichnen</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Graustufen...</source>
        <translation>Grayscale...</translation>
    </message>
    <message>
        <source>Graustufen</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>Verfahren (0 Luminanz, 1 Mittelwert, 2 Helligkeit)</source>
        <translation>Method (0 luminance, 1 average, 2 brightness)</translation>
    </message>
    <message>
        <source>Sepia...</source>
        <translation>Sepia...</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sepia</translation>
    </message>
</context>
<context>
    <name>ExportFiles</name>
    <message>
        <source>de</source>
        <comment>the exported page&apos;s language code</comment>
        <translation>en</translation>
    </message>
</context>
<context>
    <name>FocalSettingsDialog</name>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>GeoLocation</name>
    <message>
        <source>Norden</source>
        <translation>North</translation>
    </message>
    <message>
        <source>Nordost</source>
        <translation>Northeast</translation>
    </message>
    <message>
        <source>Osten</source>
        <translation>East</translation>
    </message>
    <message>
        <source>Südost</source>
        <translation>Southeast</translation>
    </message>
    <message>
        <source>Süden</source>
        <translation>South</translation>
    </message>
    <message>
        <source>Südwest</source>
        <translation>Southwest</translation>
    </message>
    <message>
        <source>Westen</source>
        <translation>West</translation>
    </message>
    <message>
        <source>Nordwest</source>
        <translation>Northwest</translation>
    </message>
</context>
<context>
    <name>GeotaggingDialog</name>
    <message>
        <source>Standort bearbeiten (Geotagging)</source>
        <translation>Edit Location (Geotagging)</translation>
    </message>
    <message>
        <source>Hier können Sie dem Panorama Ortsinformation hinzufügen oder bearbeiten.

Breiten- und Längengrad können in Dezimalschreibweise (z.B. -74,0445) oder Gradschreibweise (z.B. W74° 2&apos; 40,2&quot; oder 74° 2,670&apos; W) angegeben werden. Alternativ können Sie eine Url aus Google Maps, Bing Maps oder Yahoo Maps mit Ortsinformation in eines der Felder kopieren.</source>
        <translation>Here you can add or edit location information for the panorama.

Latitude and longitude can be entered in decimal notation (e.g. -74.0445) or in degrees (e.g. W74° 2&apos; 40.2&quot; or 74° 2.670&apos; W). Alternatively, you can copy a Google Maps, Bing Maps or Yahoo Maps URL containing location information into one of the fields.</translation>
    </message>
    <message>
        <source>GPS-Koordinaten</source>
        <translation>GPS coordinates</translation>
    </message>
    <message>
        <source>Breitengrad:</source>
        <translation>Latitude:</translation>
    </message>
    <message>
        <source>Längengrad:</source>
        <translation>Longitude:</translation>
    </message>
    <message>
        <source>Richtung Bildmitte (°):</source>
        <translation>Center heading (°):</translation>
    </message>
    <message>
        <source>Höhe (m):</source>
        <translation>Altitude (m):</translation>
    </message>
</context>
<context>
    <name>IMTreeModel</name>
    <message>
        <source>Bild/Gruppe</source>
        <translation>Image/group</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Bildeigenschaften</source>
        <translation>Image properties</translation>
    </message>
    <message>
        <source>Ausrichtung (yaw|pitch|roll)</source>
        <translation>Alignment (yaw|pitch|roll)</translation>
    </message>
    <message>
        <source>Viewpoint-Korrektur</source>
        <translation>Viewpoint correction</translation>
    </message>
    <message>
        <source>Belichtungs-Korrektur</source>
        <translation>Exposure correction</translation>
    </message>
</context>
<context>
    <name>ImageFormats</name>
    <message>
        <source>JPEG-Bild</source>
        <translation>JPEG Image</translation>
    </message>
    <message>
        <source>Windows-Bitmap</source>
        <translation>Windows Bitmap</translation>
    </message>
    <message>
        <source>Photoshop-Format für große Dokumente</source>
        <translation>Photoshop Large Document</translation>
    </message>
    <message>
        <source>DNG (Digitales Negativ)</source>
        <translation>DNG (Digital Negative)</translation>
    </message>
    <message>
        <source>Kamera-RAW-Datei</source>
        <translation>RAW Camera File</translation>
    </message>
</context>
<context>
    <name>ImageManageWidget</name>
    <message>
        <source> bei </source>
        <translation> at </translation>
    </message>
    <message>
        <source>%d Bit/Kanal (%s)</source>
        <translation>%d bits/channel (%s)</translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Name: </source>
        <translation>&lt;nobr&gt;Name: </translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Brennweite: </source>
        <translation>&lt;nobr&gt;Focal length: </translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Belichtung: </source>
        <translation>&lt;nobr&gt;Exposure: </translation>
    </message>
    <message>
        <source>&lt;nobr&gt;ISO: </source>
        <translation>&lt;nobr&gt;ISO: </translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Abmessungen: </source>
        <translation>&lt;nobr&gt;Dimensions: </translation>
    </message>
    <message>
        <source> Pixel </source>
        <translation> pixels </translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Farbtiefe: </source>
        <translation>&lt;nobr&gt;Color depth: </translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Aufnahmedatum: </source>
        <translation>&lt;nobr&gt;Date taken: </translation>
    </message>
    <message>
        <source>Name &amp;nbsp;</source>
        <translation>Name &amp;nbsp;</translation>
    </message>
    <message>
        <source>Aufnahmedatum &amp;nbsp;</source>
        <translation>Date taken &amp;nbsp;</translation>
    </message>
    <message>
        <source>Belichtung &amp;nbsp;</source>
        <translation>Exposure &amp;nbsp;</translation>
    </message>
    <message>
        <source>ISO &amp;nbsp;</source>
        <translation>ISO &amp;nbsp;</translation>
    </message>
    <message>
        <source>nicht zugeordnet</source>
        <translation>unmatched</translation>
    </message>
    <message>
        <source>bearbeiten</source>
        <translation>edit</translation>
    </message>
    <message>
        <source>vyaw|vpitch &amp;nbsp;</source>
        <translation>vyaw|vpitch &amp;nbsp;</translation>
    </message>
    <message>
        <source>vx|vy|vz &amp;nbsp;</source>
        <translation>vx|vy|vz &amp;nbsp;</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Weißabgleich (R/B)</source>
        <translation>White balance (R/B)</translation>
    </message>
    <message>
        <source>Brennweite &amp;nbsp;</source>
        <translation>Focal length &amp;nbsp;</translation>
    </message>
    <message>
        <source>Abmessungen &amp;nbsp;</source>
        <translation>Dimensions &amp;nbsp;</translation>
    </message>
    <message>
        <source>)</source>
        <translation>)</translation>
    </message>
    <message>
        <source>Brennweite (berechnet) &amp;nbsp;</source>
        <translation>Focal length (calculated) &amp;nbsp;</translation>
    </message>
    <message>
        <source>HFoV &amp;nbsp;</source>
        <translation>HFoV &amp;nbsp;</translation>
    </message>
    <message>
        <source>Objektiv-Parameter [a,b,c,d,x,y]...&amp;nbsp;</source>
        <translation>Lens parameters [a,b,c,d,x,y]...&amp;nbsp;</translation>
    </message>
    <message>
        <source>Vignettierung [v1,v2,v3]...&amp;nbsp;</source>
        <translation>Vignetting [v1,v2,v3]...&amp;nbsp;</translation>
    </message>
    <message>
        <source>1 Bild</source>
        <translation>1 image</translation>
    </message>
    <message>
        <source>%d Bilder</source>
        <translation>%d images</translation>
    </message>
    <message>
        <source>Vollbild-Fischauge (fullframe)</source>
        <translation>Full-frame fisheye</translation>
    </message>
    <message>
        <source>Rundbild-Fischauge (circular)</source>
        <translation>Circular fisheye</translation>
    </message>
    <message>
        <source>reguläres Objektiv</source>
        <translation>regular lens</translation>
    </message>
    <message>
        <source>variabel</source>
        <translation>variable</translation>
    </message>
    <message>
        <source> Pixel</source>
        <translation> pixels</translation>
    </message>
</context>
<context>
    <name>ImageSetOverview</name>
    <message>
        <source>Nicht zugeordnete Bilder: %d</source>
        <translation>Unassigned images: %d</translation>
    </message>
    <message>
        <source>Im Panorama enthaltene Bilder: %d -  </source>
        <translation>Images in the panorama: %d -  </translation>
    </message>
    <message>
        <source>Mittlere Abweichung %.2f %% / Qualität der Übereinstimmung: %ls</source>
        <translation>Mean deviation %.2f %% / match quality: %ls</translation>
    </message>
    <message>
        <source>1 Bild in 1 Reihe und 1 Spalte</source>
        <translation>1 image in 1 row and 1 column</translation>
    </message>
    <message>
        <source>%d Belichtungsreihen (%d Bilder) in 1 Reihe und %d Spalten</source>
        <translation>%d exposure brackets (%d images) in 1 row and %d columns</translation>
    </message>
    <message>
        <source>%d Belichtungsreihen (%d Bilder) in %d Reihen und 1 Spalte</source>
        <translation>%d exposure brackets (%d images) in %d rows and 1 column</translation>
    </message>
    <message>
        <source>%d Belichtungsreihen (%d Bilder) in %d Reihen und %d Spalten</source>
        <translation>%d exposure brackets (%d images) in %d rows and %d columns</translation>
    </message>
    <message>
        <source>%d Bilder in 1 Reihe und %d Spalten</source>
        <translation>%d images in 1 row and %d columns</translation>
    </message>
    <message>
        <source>%d Bilder in %d Reihen und 1 Spalte</source>
        <translation>%d images in %d rows and 1 column</translation>
    </message>
    <message>
        <source>%d Bilder in %d Reihen und %d Spalten</source>
        <translation>%d images in %d rows and %d columns</translation>
    </message>
    <message>
        <source>1 weiteres Einzelbild</source>
        <translation>1 more source image</translation>
    </message>
    <message>
        <source>%d weitere Einzelbilder</source>
        <translation>%d more source images</translation>
    </message>
    <message>
        <source>Sehr gut</source>
        <translation>Very good</translation>
    </message>
    <message>
        <source>Gut</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>Relativ gut</source>
        <translation>Fairly good</translation>
    </message>
    <message>
        <source>Nicht gut</source>
        <translation>Not good</translation>
    </message>
    <message>
        <source>Schlecht</source>
        <translation>Poor</translation>
    </message>
</context>
<context>
    <name>KeypointEditorDialog</name>
    <message>
        <source>Kontrollpunkte bearbeiten</source>
        <translation>Edit Control Points</translation>
    </message>
    <message>
        <source>Es können hier die Kontrollpunkte bearbeitet werden, welche die Bilder verbinden.
Markieren Sie gemeinsame Elemente in zwei Bildern, um einen Kontrollpunkt einzufügen. Mit dem Flächen-Werkzeug können Sie gemeinsame Bereiche markieren, um Kontrollpunkte automatisch zu ergänzen.
Mit &quot;Entf&quot; können bestehende Kontrollpunkte gelöscht werden. Schlecht platzierte Kontrollpunkte können durch Verschieben mit der Maus korrigiert werden.</source>
        <translation>Here you can edit the control points that connect the images.
Mark common features in two images to add a control point. With the area tool you can mark common regions to add control points automatically.
Press &quot;Del&quot; to delete existing control points. Badly placed control points can be corrected by dragging them with the mouse.</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation>Zoom in on the view</translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation>Zoom out of the view</translation>
    </message>
    <message>
        <source>Punkte markieren, um einen neuen Kontrollpunkt hinzuzufügen oder zu selektieren</source>
        <translation>Mark points to add a new control point or to select one</translation>
    </message>
    <message>
        <source>Punkt-Werkzeug</source>
        <translation>Point Tool</translation>
    </message>
    <message>
        <source>Bereiche markieren, um Gruppen von Kontrollpunkten hinzuzufügen oder zu entfernen</source>
        <translation>Mark areas to add or remove groups of control points</translation>
    </message>
    <message>
        <source>Flächen-Werkzeug</source>
        <translation>Area Tool</translation>
    </message>
    <message>
        <source>Bild-Verknüpfungen</source>
        <translation>Image Links</translation>
    </message>
    <message>
        <source>Verknüpfungen zwischen den Bildern</source>
        <translation>Links between the images</translation>
    </message>
    <message>
        <source>Doppelklicken auf ein Bildpaar, um es im Editor zu öffnen</source>
        <translation>Double-click an image pair to open it in the editor</translation>
    </message>
    <message>
        <source>Verknüpfung löschen</source>
        <translation>Delete Link</translation>
    </message>
    <message>
        <source>Sucht anhand der aktuellen Ausrichtung weitere Bildverknüpfungen und ergänzt diese</source>
        <translation>Searches for further image links based on the current alignment and adds them</translation>
    </message>
    <message>
        <source>Weitere Bild-Verknüpfungen suchen</source>
        <translation>Find More Image Links</translation>
    </message>
    <message>
        <source>Kontrollpunkte in allen Verknüpfungen neu verteilen</source>
        <translation>Redistribute the control points in all links</translation>
    </message>
    <message>
        <source>Alle Kontrollpunkte neu verteilen</source>
        <translation>Redistribute All Control Points</translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte aus allen Bild-Verknüpfungen entfernen und Ausrichtung optimieren</source>
        <translation>Remove bad control points from all image links and optimize the alignment</translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte entfernen</source>
        <translation>Remove Bad Control Points</translation>
    </message>
    <message>
        <source>Kontrollpunkte</source>
        <translation>Control Points</translation>
    </message>
    <message>
        <source>Kontrollpunkte Bild 1 und 2</source>
        <translation>Control points of images 1 and 2</translation>
    </message>
    <message>
        <source>Ausgewählte Kontrollpunkte löschen</source>
        <translation>Delete the selected control points</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Ausrichtung aktualisieren</source>
        <translation>Update Alignment</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>KorvaneQT</name>
    <message>
        <source>Neues Panorama </source>
        <translation>New Panorama </translation>
    </message>
    <message>
        <source>Korvane Handbuch.pdf</source>
        <translation>Korvane Manual.pdf</translation>
    </message>
    <message>
        <source>KorvaneViewer</source>
        <translation>KorvaneViewer</translation>
    </message>
    <message>
        <source>Dokumentation.pdf</source>
        <translation>Documentation.pdf</translation>
    </message>
</context>
<context>
    <name>KorvaneQTClass</name>
    <message>
        <source>Korvane</source>
        <translation>Korvane</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Import/Export</source>
        <translation>Import/Export</translation>
    </message>
    <message>
        <source>Bestehende Panoramabilder importieren oder Einzelbilder exportieren</source>
        <translation>Import existing panorama images or export source images</translation>
    </message>
    <message>
        <source>Einzelbilder exportieren</source>
        <translation>Export Source Images</translation>
    </message>
    <message>
        <source>Einzelbilder des Panoramas zur Nachbearbeitung speichern</source>
        <translation>Save the panorama&apos;s source images for post-processing</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Arbeitsfläche</source>
        <translation>Workspace</translation>
    </message>
    <message>
        <source>Design</source>
        <translation>Theme</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Source Images</translation>
    </message>
    <message>
        <source>Einzelbilder bearbeiten</source>
        <translation>Edit source images</translation>
    </message>
    <message>
        <source>2. Schritt: Einzelbilder anordnen, drehen, vorbereiten...</source>
        <translation>Step 2: arrange, rotate and prepare the source images...</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Korrekturen am Panorama vornehmen</source>
        <translation>Make corrections to the panorama</translation>
    </message>
    <message>
        <source>Manuelles Bearbeiten des Panoramas</source>
        <translation>Edit the panorama manually</translation>
    </message>
    <message>
        <source>Nachbearbeiten</source>
        <translation>Post-Process</translation>
    </message>
    <message>
        <source>Darstellung des fertigen Bildes verfeinern und verbessern</source>
        <translation>Refine and enhance the display of the finished image</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Neues Projekt</source>
        <translation>New Project</translation>
    </message>
    <message>
        <source>Neues Panorama-Projekt erstellen</source>
        <translation>Create a new panorama project</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation>Open Project...</translation>
    </message>
    <message>
        <source>Vorhandenes Panorama-Projekt öffnen</source>
        <translation>Open an existing panorama project</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>Aktuelles Projekt speichern</source>
        <translation>Save the current project</translation>
    </message>
    <message>
        <source>Aktuelles Korvane-Projekt für spätere Bearbeitung speichern</source>
        <translation>Save the current Korvane project for later editing</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation>Save Project As...</translation>
    </message>
    <message>
        <source>Aktuelles Korvane-Projekt unter neuem Namen speichern</source>
        <translation>Save the current Korvane project under a new name</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Aktuelles Projekt schließen</source>
        <translation>Close the current project</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Bilder importieren...</source>
        <translation>Import Images...</translation>
    </message>
    <message>
        <source>Importieren...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Einzelbilder für das Panorama laden</source>
        <translation>Load the source images for the panorama</translation>
    </message>
    <message>
        <source>1. Schritt: Einzelbilder in das Panoramaprojekt laden</source>
        <translation>Step 1: load the source images into the panorama project</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>Als Bild speichern unter...</source>
        <translation>Save As Image...</translation>
    </message>
    <message>
        <source>Panorama als Bild speichern</source>
        <translation>Save the panorama as an image</translation>
    </message>
    <message>
        <source>Ctrl+J</source>
        <translation>Ctrl+J</translation>
    </message>
    <message>
        <source>Als interaktives Panorama/Zoom Bild speichern unter...</source>
        <translation>Save As Interactive Panorama/Zoom Image...</translation>
    </message>
    <message>
        <source>Bild zur interaktiven 2D- oder 3D-Darstellung mit dem &apos;Korvane Viewer&apos; speichern</source>
        <translation>Save the image for interactive 2D or 3D display with the &apos;Korvane Viewer&apos;</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Panorama drucken...</source>
        <translation>Print Panorama...</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Panorama drucken</source>
        <translation>Print panorama</translation>
    </message>
    <message>
        <source>Panoramabild auf einer oder mehreren Seiten drucken</source>
        <translation>Print the panorama image on one or more pages</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Preferences...</translation>
    </message>
    <message>
        <source>Programmeinstellungen ändern</source>
        <translation>Change the program preferences</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Programm beenden</source>
        <translation>Quit the program</translation>
    </message>
    <message>
        <source>Im PSD-Format mit Ebenen...</source>
        <translation>In PSD Format with Layers...</translation>
    </message>
    <message>
        <source>Als Folge von TIFF-Dateien...</source>
        <translation>As a Sequence of TIFF Files...</translation>
    </message>
    <message>
        <source>Als Multipage-TIFF...</source>
        <translation>As Multipage TIFF...</translation>
    </message>
    <message>
        <source>Panoramabild importieren...</source>
        <translation>Import Panorama Image...</translation>
    </message>
    <message>
        <source>Bestehendes Panoramabild öffnen</source>
        <translation>Open an existing panorama image</translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Verkleinern</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Original Size</translation>
    </message>
    <message>
        <source>Ansicht in Originalgröße</source>
        <translation>View at original size</translation>
    </message>
    <message>
        <source>F8</source>
        <translation>F8</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Übersicht anzeigen</source>
        <translation>Show overview</translation>
    </message>
    <message>
        <source>F10</source>
        <translation>F10</translation>
    </message>
    <message>
        <source>Kein Überblenden</source>
        <translation>No Blending</translation>
    </message>
    <message>
        <source>Lineares Überblenden</source>
        <translation>Linear Blending</translation>
    </message>
    <message>
        <source>Multiband-Überblenden</source>
        <translation>Multi-Band Blending</translation>
    </message>
    <message>
        <source>Bildnummern anzeigen</source>
        <translation>Show Image Numbers</translation>
    </message>
    <message>
        <source>Gitternetz anzeigen</source>
        <translation>Show Grid</translation>
    </message>
    <message>
        <source>Hotspots anzeigen</source>
        <translation>Show Hotspots</translation>
    </message>
    <message>
        <source>Hotspots permanent anzeigen</source>
        <translation>Show hotspots permanently</translation>
    </message>
    <message>
        <source>Einzelbilder-Verwaltung</source>
        <translation>Image Manager</translation>
    </message>
    <message>
        <source>Einzelbilder verwalten</source>
        <translation>Manage source images</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation>White</translation>
    </message>
    <message>
        <source>dunkelgrau</source>
        <translation>Dark Gray</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>Alle auswählen</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Alle Einzelbilder auswählen</source>
        <translation>Select all source images</translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation>Ctrl+A</translation>
    </message>
    <message>
        <source>Belichtungsreihe auswählen</source>
        <translation>Select Exposure Bracket</translation>
    </message>
    <message>
        <source>Alle Bilder dieser Belichtungsreihe auswählen</source>
        <translation>Select all images of this exposure bracket</translation>
    </message>
    <message>
        <source>Auswahl aufheben</source>
        <translation>Deselect All</translation>
    </message>
    <message>
        <source>Vorhandene Auswahl von Bildern aufheben</source>
        <translation>Deselect the currently selected images</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>Reihenfolge umkehren</source>
        <translation>Reverse Order</translation>
    </message>
    <message>
        <source>Reihenfolge der Bilder umkehren</source>
        <translation>Reverse the order of the images</translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation>Ctrl+T</translation>
    </message>
    <message>
        <source>Nach rechts drehen</source>
        <translation>Rotate Right</translation>
    </message>
    <message>
        <source>Ctrl+W</source>
        <translation>Ctrl+W</translation>
    </message>
    <message>
        <source>180° drehen</source>
        <translation>Rotate 180°</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Nach links drehen</source>
        <translation>Rotate Left</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Aktuelles Bild frei drehen...</source>
        <translation>Rotate Current Image Freely...</translation>
    </message>
    <message>
        <source>Aktuell ausgewähltes Bild um beliebigen Winkel drehen</source>
        <translation>Rotate the currently selected image by any angle</translation>
    </message>
    <message>
        <source>Aktuelles Bild beschneiden...</source>
        <translation>Crop Current Image...</translation>
    </message>
    <message>
        <source>Aktuell ausgewähltes Bild beschneiden</source>
        <translation>Crop the currently selected image</translation>
    </message>
    <message>
        <source>Aktuelles Bild maskieren...</source>
        <translation>Mask Current Image...</translation>
    </message>
    <message>
        <source>Mit einer Maskierung können Bereiche von Bildern vom Panorama ausgeschlossen werden</source>
        <translation>A mask lets you exclude areas of images from the panorama</translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation>Ctrl+G</translation>
    </message>
    <message>
        <source>Im Explorer zeigen</source>
        <translation>Show in File Manager</translation>
    </message>
    <message>
        <source>Enthaltenden Ordner öffnen</source>
        <translation>Open the containing folder</translation>
    </message>
    <message>
        <source>Eigenschaften aktuelles Bild</source>
        <translation>Current Image Properties</translation>
    </message>
    <message>
        <source>Informationen über aktuelles Bild anzeigen</source>
        <translation>Show information about the current image</translation>
    </message>
    <message>
        <source>Originale wiederherstellen</source>
        <translation>Restore Originals</translation>
    </message>
    <message>
        <source>Originale aller Einzelbilder nochmal laden</source>
        <translation>Reload the originals of all source images</translation>
    </message>
    <message>
        <source>Ausgewählte Bilder ersetzen...</source>
        <translation>Replace Selected Images...</translation>
    </message>
    <message>
        <source>Ersetzen</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Ausgewählte Bilder durch andere Bilder ersetzen unter Beibehaltung aller Parameter</source>
        <translation>Replace the selected images with other images, keeping all parameters</translation>
    </message>
    <message>
        <source>Ctrl+H</source>
        <translation>Ctrl+H</translation>
    </message>
    <message>
        <source>Ausgewählte Bilder entfernen</source>
        <translation>Remove Selected Images</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Ausgewählte Bilder aus Projekt entfernen</source>
        <translation>Remove the selected images from the project</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Vorgaben</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Kamerabrennweite und Horizont vorgeben</source>
        <translation>Set the camera focal length and horizon</translation>
    </message>
    <message>
        <source>3. Schritt: Angaben über die Kamera, die Brennweite und den Horizont in den Bildern vorgeben</source>
        <translation>Step 3: specify the camera, the focal length and the horizon of the images</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>(Teil-)Panorama ausrichten</source>
        <translation>Align (Partial) Panorama</translation>
    </message>
    <message>
        <source>Bilder eines einreihigen (Teil-)Panoramas ausrichten</source>
        <translation>Align the images of a single-row (partial) panorama</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>360°-Panorama ausrichten</source>
        <translation>Align 360° Panorama</translation>
    </message>
    <message>
        <source>Bilder eines einreihigen 360°-Panoramas ausrichten</source>
        <translation>Align the images of a single-row 360° panorama</translation>
    </message>
    <message>
        <source>F4</source>
        <translation>F4</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR / Tonemapping oder Exposure Fusion aktivieren und konfigurieren</source>
        <translation>Enable and configure HDR / tone mapping or exposure fusion</translation>
    </message>
    <message>
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message>
        <source>Berechnen/Zuschneiden</source>
        <translation>Render/Crop</translation>
    </message>
    <message>
        <source>Panoramabild in hoher Qualität berechnen</source>
        <translation>Render the panorama image in high quality</translation>
    </message>
    <message>
        <source>Panoramabild in hoher Qualität berechnen und zuschneiden</source>
        <translation>Render and crop the panorama image in high quality</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>Hotspots</source>
        <translation>Hotspots</translation>
    </message>
    <message>
        <source>Verknüpfungen ins Panorama einfügen</source>
        <translation>Insert links into the panorama</translation>
    </message>
    <message>
        <source>Verknüpfungen zu Internetseiten mit Informationen oder zu weiteren Panoramen einfügen</source>
        <translation>Insert links to web pages with information or to other panoramas</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>Weitere Projektionen erstellen...</source>
        <translation>Create More Projections...</translation>
    </message>
    <message>
        <source>Projektionen</source>
        <translation>Projections</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Weitere Projektionen des Panoramas erstellen.&lt;/p&gt;&lt;p&gt;Z.B. planare/perspektivische oder &amp;quot;Little Planet&amp;quot;-Projektionen.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create further projections of the panorama.&lt;/p&gt;&lt;p&gt;E.g. planar/perspective or &amp;quot;little planet&amp;quot; projections.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Weitere Projektionen des Panoramas erstellen</source>
        <translation>Create further projections of the panorama</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <source>Komplett zurücksetzen</source>
        <translation>Reset Completely</translation>
    </message>
    <message>
        <source>Panorama verwerfen und Einzelbilder wiederherstellen</source>
        <translation>Discard the panorama and restore the source images</translation>
    </message>
    <message>
        <source>Standort bearbeiten</source>
        <translation>Edit Location</translation>
    </message>
    <message>
        <source>Ortsinformation und Orientierung des Panoramas bearbeiten</source>
        <translation>Edit the panorama&apos;s location information and orientation</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Ctrl+L</translation>
    </message>
    <message>
        <source>Eigenschaften Panorama</source>
        <translation>Panorama Properties</translation>
    </message>
    <message>
        <source>Informationen über das Panoramabild anzeigen</source>
        <translation>Show information about the panorama image</translation>
    </message>
    <message>
        <source>Vorgaben/Brennweite ändern...</source>
        <translation>Change Presets/Focal Length...</translation>
    </message>
    <message>
        <source>Falls die Bilder falsch entzerrt oder fehlerhaft ausgerichtet sind</source>
        <translation>If the images are wrongly undistorted or misaligned</translation>
    </message>
    <message>
        <source>Ctrl+Shift+F</source>
        <translation>Ctrl+Shift+F</translation>
    </message>
    <message>
        <source>Maskierung bearbeiten...</source>
        <translation>Edit Masks...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+G</source>
        <translation>Ctrl+Shift+G</translation>
    </message>
    <message>
        <source>Kontrollpunkte bearbeiten...</source>
        <translation>Edit Control Points...</translation>
    </message>
    <message>
        <source>Bildverknüpfungen durch Ändern der Kontrollpunkte bearbeiten</source>
        <translation>Edit the connections between images by changing the control points</translation>
    </message>
    <message>
        <source>Ctrl+Shift+K</source>
        <translation>Ctrl+Shift+K</translation>
    </message>
    <message>
        <source>Bildausrichtung ändern...</source>
        <translation>Change Image Alignment...</translation>
    </message>
    <message>
        <source>Bildausrichtung ändern</source>
        <translation>Change Image Alignment</translation>
    </message>
    <message>
        <source>Falls die Lage von Bildern zueinander nicht korrekt ist</source>
        <translation>If the positions of the images relative to each other are not correct</translation>
    </message>
    <message>
        <source>Ctrl+Shift+A</source>
        <translation>Ctrl+Shift+A</translation>
    </message>
    <message>
        <source>Detailanpassungen ändern...</source>
        <translation>Change Detail Adjustments...</translation>
    </message>
    <message>
        <source>Falls Details im Überlappungsbereich nicht übereinstimmen</source>
        <translation>If details in the overlap area do not match</translation>
    </message>
    <message>
        <source>Überblendungen ändern...</source>
        <translation>Change Blending...</translation>
    </message>
    <message>
        <source>Überblendbereich zweier Bilder verändern</source>
        <translation>Change the blending area of two images</translation>
    </message>
    <message>
        <source>Belichtungskorrektur ändern...</source>
        <translation>Change Exposure Correction...</translation>
    </message>
    <message>
        <source>Belichtungskorrektur anpassen</source>
        <translation>Adjust the exposure correction</translation>
    </message>
    <message>
        <source>Ctrl+Shift+E</source>
        <translation>Ctrl+Shift+E</translation>
    </message>
    <message>
        <source>Horizont begradigen...</source>
        <translation>Straighten Horizon...</translation>
    </message>
    <message>
        <source>Lage der Bilder bearbeiten, falls der Horizont nicht waagerecht verläuft</source>
        <translation>Edit the position of the images if the horizon is not level</translation>
    </message>
    <message>
        <source>Ctrl+Shift+H</source>
        <translation>Ctrl+Shift+H</translation>
    </message>
    <message>
        <source>Grafik einfügen...</source>
        <translation>Insert Graphic...</translation>
    </message>
    <message>
        <source>Grafiken in das Panoramabild einfügen</source>
        <translation>Insert graphics into the panorama image</translation>
    </message>
    <message>
        <source>Ctrl+Shift+I</source>
        <translation>Ctrl+Shift+I</translation>
    </message>
    <message>
        <source>Tone Mapping</source>
        <translation>Tone Mapping</translation>
    </message>
    <message>
        <source>Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung</source>
        <translation>Compress the dynamic range of an HDR image for optimal display</translation>
    </message>
    <message>
        <source>Licht &amp;&amp; Farbe</source>
        <translation>Light &amp;&amp; Color</translation>
    </message>
    <message>
        <source>Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr</source>
        <translation>Refine highlights, shadows, contrast, white balance, saturation and more</translation>
    </message>
    <message>
        <source>Tonkurve</source>
        <translation>Tone Curve</translation>
    </message>
    <message>
        <source>Justiere präzise Helligkeit, Kontrast und Farbe durch Bearbeiten der Tonwerte des Bildes mithilfe einer grafischen Kurve.</source>
        <translation>Precisely adjust brightness, contrast and color by editing the image&apos;s tonal values with a graphical curve.</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Color Balance</translation>
    </message>
    <message>
        <source>Passe Farben von Lichtern, Schatten und Mitteltönen an</source>
        <translation>Adjust the colors of highlights, shadows and midtones</translation>
    </message>
    <message>
        <source>Skalieren</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>Größe des Panoramas ändern</source>
        <translation>Resize the panorama</translation>
    </message>
    <message>
        <source>Pixelgröße des Panoramabildes verändern</source>
        <translation>Change the pixel size of the panorama image</translation>
    </message>
    <message>
        <source>Batch-Renderer...</source>
        <translation>Batch Renderer...</translation>
    </message>
    <message>
        <source>Vorbereitete Projekte der Reihe nach Berechnen und die Ergebnisse automatisch ausgeben.</source>
        <translation>Render prepared projects one after another and output the results automatically.</translation>
    </message>
    <message>
        <source>Überlappend</source>
        <translation>Cascade</translation>
    </message>
    <message>
        <source>Zeigt Fenster überlappend an</source>
        <translation>Show windows overlapping</translation>
    </message>
    <message>
        <source>Nebeneinander</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>Ordnet Fenster nebeneinander an</source>
        <translation>Arrange windows side by side</translation>
    </message>
    <message>
        <source>Alle minimieren</source>
        <translation>Minimize All</translation>
    </message>
    <message>
        <source>Alle Fenster minimieren</source>
        <translation>Minimize all windows</translation>
    </message>
    <message>
        <source>Handbuch öffnen</source>
        <translation>Open Manual</translation>
    </message>
    <message>
        <source>PDF-Handbuch öffnen</source>
        <translation>Open the PDF manual</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>Dokumentation Korvane Viewer öffnen</source>
        <translation>Open Korvane Viewer Documentation</translation>
    </message>
    <message>
        <source>Dokumentation zum Korvane Viewer öffnen</source>
        <translation>Open the documentation for the Korvane Viewer</translation>
    </message>
    <message>
        <source>Technische Dokumentation zum Korvane Viewer öffnen</source>
        <translation>Open the technical documentation for the Korvane Viewer</translation>
    </message>
    <message>
        <source>Auf Updates prüfen...</source>
        <translation>Check for Updates...</translation>
    </message>
    <message>
        <source>Über...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Über</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Eigenschaften aktuelles Bild / Panorama</source>
        <translation>Current Image / Panorama Properties</translation>
    </message>
    <message>
        <source> Hell-/Dunkel-Modus umschalten</source>
        <translation> Toggle Light/Dark Mode</translation>
    </message>
    <message>
        <source>Hell-/Dunkel-Modus umschalten</source>
        <translation>Toggle light/dark mode</translation>
    </message>
    <message>
        <source>Nach links/oben verschieben</source>
        <translation>Move Left/Up</translation>
    </message>
    <message>
        <source>Nach oben</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Ausgewählte Bilder in der Anordnung nach oben/links verschieben</source>
        <translation>Move the selected images up/left in the arrangement</translation>
    </message>
    <message>
        <source>Nach rechts/unten verschieben</source>
        <translation>Move Right/Down</translation>
    </message>
    <message>
        <source>Nach unten</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Ausgewählte Bilder in der Anordnung nach unten/rechts verschieben</source>
        <translation>Move the selected images down/right in the arrangement</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Einzelbilder zum Panorama hinzufügen</source>
        <translation>Add source images to the panorama</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Ausrichten</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>Bilder ausrichten</source>
        <translation>Align Images</translation>
    </message>
    <message>
        <source>4. Schritt: Bilder ausrichten und angleichen</source>
        <translation>Step 4: align and match the images</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Panorama als Bild, interaktives 3D-Panorama oder Projektdatei ausgeben.</source>
        <translation>Output the panorama as an image, an interactive 3D panorama or a project file.</translation>
    </message>
    <message>
        <source>Aufgabe:</source>
        <translation>Task:</translation>
    </message>
    <message>
        <source>Ansicht:</source>
        <translation>View:</translation>
    </message>
    <message>
        <source>Optimale Höhe</source>
        <translation>Best Height</translation>
    </message>
    <message>
        <source>1:%d</source>
        <translation>1:%d</translation>
    </message>
    <message>
        <source>%d:1</source>
        <translation>%d:1</translation>
    </message>
    <message>
        <source>Übersicht - Bei gedrückter linker Maustaste im Bild navigieren</source>
        <translation>Overview - hold down the left mouse button to navigate in the image</translation>
    </message>
    <message>
        <source>Panorama ausrichten</source>
        <translation>Align Panorama</translation>
    </message>
    <message>
        <source>Bilder eines mehrreihigen Panoramas ausrichten</source>
        <translation>Align the images of a multi-row panorama</translation>
    </message>
    <message>
        <source>Dokument zusammenfügen</source>
        <translation>Stitch Document</translation>
    </message>
    <message>
        <source>Eine Reihe von Teilbildern eines Dokuments zusammenfügen</source>
        <translation>Stitch a series of partial images of a document</translation>
    </message>
    <message>
        <source>Tone Mapping (erfordert HDR-Bild)</source>
        <translation>Tone Mapping (requires an HDR image)</translation>
    </message>
    <message>
        <source>Tone Mapping (erfordert aktivierten HDR-Modus)</source>
        <translation>Tone Mapping (requires HDR mode to be enabled)</translation>
    </message>
    <message>
        <source>Bilder eines Panoramas ausrichten</source>
        <translation>Align the images of a panorama</translation>
    </message>
    <message>
        <source>Panorama erstellen</source>
        <translation>Create Panorama</translation>
    </message>
    <message>
        <source>2. Schritt: Einzelbilder kontrollieren, Infos abrufen...</source>
        <translation>Step 2: check the source images, view their information...</translation>
    </message>
    <message>
        <source>3. Schritt: Angaben über die Kamera und die Brennweite vorgeben</source>
        <translation>Step 3: enter the camera and focal length</translation>
    </message>
    <message>
        <source>Kamerabrennweite vorgeben</source>
        <translation>Set Camera Focal Length</translation>
    </message>
    <message>
        <source>Größe Miniaturbilder:</source>
        <translation>Thumbnail size:</translation>
    </message>
    <message>
        <source>Vorschau: </source>
        <translation>Preview: </translation>
    </message>
    <message>
        <source>Klassisches, einreihiges Panorama erstellen</source>
        <translation>Create Classic Single-Row Panorama</translation>
    </message>
</context>
<context>
    <name>LensDatabaseDialog</name>
    <message>
        <source>Objektiv-Datenbank</source>
        <translation>Lens Database</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Laden und Speichern von&lt;br/&gt;Brennweite, Objektiv- und Vignettierungsparametern&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Load and save&lt;br/&gt;focal length, lens and vignetting parameters&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Aktuelles Objektiv eintragen</source>
        <translation>Add current lens</translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>&lt;p&gt;Linsenparameter:&lt;br/&gt;-&lt;br/&gt;Vignettierung:&lt;br/&gt;-&lt;br/&gt;-&lt;br/&gt;-&lt;/p&gt;</source>
        <translation>&lt;p&gt;Lens parameters:&lt;br/&gt;-&lt;br/&gt;Vignetting:&lt;br/&gt;-&lt;br/&gt;-&lt;br/&gt;-&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Laden</source>
        <translation>Load</translation>
    </message>
</context>
<context>
    <name>LensParametersDialog</name>
    <message>
        <source>Objektiv-Parameter und Vignettierung</source>
        <translation>Lens Parameters and Vignetting</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Brennweite und Verzeichnung</source>
        <translation>Focal length and distortion</translation>
    </message>
    <message>
        <source>Automatisch ermitteln</source>
        <translation>Determine automatically</translation>
    </message>
    <message>
        <source>Brennweite:</source>
        <translation>Focal length:</translation>
    </message>
    <message>
        <source>35mm-Äquivalent bei Digitalkameras</source>
        <translation>35mm equivalent for digital cameras</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>HFoV:</source>
        <translation>HFoV:</translation>
    </message>
    <message>
        <source>Horizontales Sichtfeld (Field-of-View)</source>
        <translation>Horizontal field of view</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Objektiv-Typ:</source>
        <translation>Lens type:</translation>
    </message>
    <message>
        <source>Regulär (rectilinear)</source>
        <translation>Normal (rectilinear)</translation>
    </message>
    <message>
        <source>Vollbild-Fischauge</source>
        <translation>Full-frame fisheye</translation>
    </message>
    <message>
        <source>Rundbild-Fischauge</source>
        <translation>Circular fisheye</translation>
    </message>
    <message>
        <source>Verzeichnung bearbeiten</source>
        <translation>Edit distortion</translation>
    </message>
    <message>
        <source>a:</source>
        <translation>a:</translation>
    </message>
    <message>
        <source>b:</source>
        <translation>b:</translation>
    </message>
    <message>
        <source>c:</source>
        <translation>c:</translation>
    </message>
    <message>
        <source>d:</source>
        <translation>d:</translation>
    </message>
    <message>
        <source>x-Shift:</source>
        <translation>x shift:</translation>
    </message>
    <message>
        <source>y-Shift:</source>
        <translation>y shift:</translation>
    </message>
    <message>
        <source>Vignettierung</source>
        <translation>Vignetting</translation>
    </message>
    <message>
        <source>Vignettierung bearbeiten</source>
        <translation>Edit vignetting</translation>
    </message>
    <message>
        <source>v1:</source>
        <translation>v1:</translation>
    </message>
    <message>
        <source>v2:</source>
        <translation>v2:</translation>
    </message>
    <message>
        <source>v3:</source>
        <translation>v3:</translation>
    </message>
    <message>
        <source>Objektiv-Datenbank...</source>
        <translation>Lens Database...</translation>
    </message>
</context>
<context>
    <name>LicensesDialog</name>
    <message>
        <source>Drittanbieter-Lizenzinformation</source>
        <translation>Third-Party License Information</translation>
    </message>
</context>
<context>
    <name>MDIChildWin</name>
    <message>
        <source>Einzelbilder</source>
        <translation>Source Images</translation>
    </message>
    <message>
        <source>3D-Ansicht</source>
        <translation>3D View</translation>
    </message>
    <message>
        <source>2D-Ansicht</source>
        <translation>2D View</translation>
    </message>
    <message>
        <source>Änderungen am Projekt %ls speichern ?</source>
        <translation>Save changes to project %ls?</translation>
    </message>
    <message>
        <source>Auf Laufwerk %ls: ist möglicherweise nicht ausreichend Speicherplatz zum Zwischenspeichern von Panoramadaten verfügbar.
Es werden ungefähr %d MB benötigt, %d MB stehen zur Verfügung.
Möchten Sie ein temporäres Verzeichnis auf einem anderen Laufwerk zum Zwischenspeichern von Daten einstellen ?</source>
        <translation>Drive %ls: may not have enough space to hold the panorama&apos;s temporary data.
About %d MB are needed, %d MB are available.
Do you want to set a temporary folder on another drive for the temporary data?</translation>
    </message>
    <message>
        <source>%ls [%dx%d Pixel] &lt;%ls&gt;</source>
        <translation>%ls [%dx%d pixels] &lt;%ls&gt;</translation>
    </message>
    <message>
        <source>%ls [%dx%d Pixel] (Vorschau) &lt;%ls&gt;</source>
        <translation>%ls [%dx%d pixels] (preview) &lt;%ls&gt;</translation>
    </message>
    <message numerus="yes">
        <source>%n Einzelbild</source>
        <translation>
            <numerusform>%n source image</numerusform>
            <numerusform>%n source images</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Einzelbilder</source>
        <translation>
            <numerusform>%n source image</numerusform>
            <numerusform>%n source images</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MainDlg</name>
    <message>
        <source>Interaktives HTML5-Panorama/Zoom-Bild speichern...</source>
        <translation>Save Interactive HTML5 Panorama/Zoom Image...</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Darstellungs-Typ:</source>
        <translation>Display type:</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Output</translation>
    </message>
</context>
<context>
    <name>MaskDialog</name>
    <message>
        <source>Maskierung bearbeiten</source>
        <translation>Edit Masks</translation>
    </message>
    <message>
        <source>Mit einer Maske können Sie unerwünschte Bereiche von der Verwendung im Panorama ausschließen.
So lassen sich z.B. ein Stativ oder Personen und Objekte, die in einem Bild in den Überlappungsbereich ragen aus dem Panorama entfernen.
Sie können die Maske mit der Maus auftragen. Die linke Maustaste fügt Bereiche zur Maske hinzu, die rechte dient zum Löschen.
Ändern Sie die Pinselgröße mit [Alt]+[Linke Maustaste nach links/rechts].</source>
        <translation>With a mask you can exclude unwanted areas from use in the panorama.
This lets you remove, for example, a tripod or people and objects that reach into the overlap area in one image from the panorama.
You can paint the mask with the mouse. The left mouse button adds areas to the mask, the right one erases.
Change the brush size with [Alt]+[left mouse button to the left/right].</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Maske laden</source>
        <translation>Load mask</translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation>Save mask</translation>
    </message>
    <message>
        <source>Alles maskieren</source>
        <translation>Mask everything</translation>
    </message>
    <message>
        <source>Maske löschen</source>
        <translation>Delete mask</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation>Zoom in on the view</translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation>Zoom out of the view</translation>
    </message>
    <message>
        <source>Ansicht: 100%</source>
        <translation>View: 100%</translation>
    </message>
    <message>
        <source>Eine Ansicht</source>
        <translation>Single view</translation>
    </message>
    <message>
        <source>Geteilte Ansicht</source>
        <translation>Split view</translation>
    </message>
    <message>
        <source>Maskierungs-Werkzeug</source>
        <translation>Masking Tool</translation>
    </message>
    <message>
        <source>Pinselgröße:</source>
        <translation>Brush size:</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>small</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>large</translation>
    </message>
    <message>
        <source>Form:</source>
        <translation>Shape:</translation>
    </message>
    <message>
        <source>Rund</source>
        <translation>Round</translation>
    </message>
    <message>
        <source>Quadratisch</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>Vorschaufarbe:</source>
        <translation>Preview color:</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Es werden keine Kontrollpunkte in maskierten Bereichen angelegt. Vorhandene Kontrollpunkte werden gelöscht.</source>
        <translation>No control points are created in masked areas. Existing control points are deleted.</translation>
    </message>
    <message>
        <source>Keine Kontrollpunkte in maskierten Bereichen</source>
        <translation>No control points in masked areas</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PanoImportDialog</name>
    <message>
        <source>Bestehendes Panoramabild importieren</source>
        <translation>Import Existing Panorama Image</translation>
    </message>
    <message>
        <source>Panorama-Eigenschaften</source>
        <translation>Panorama properties</translation>
    </message>
    <message>
        <source>Typ:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>360°-Rundum-Panorama</source>
        <translation>Full 360° panorama</translation>
    </message>
    <message>
        <source>Weitwinkel-Panorama (nicht-360°)</source>
        <translation>Wide-angle panorama (not 360°)</translation>
    </message>
    <message>
        <source>Projektion:</source>
        <translation>Projection:</translation>
    </message>
    <message>
        <source>Horizontaler Bildwinkel (HFOV):</source>
        <translation>Horizontal angle of view (HFOV):</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Vertikaler Bildwinkel (VFOV):</source>
        <translation>Vertical angle of view (VFOV):</translation>
    </message>
    <message>
        <source>Bereich vertikales Sichtfeld:</source>
        <translation>Vertical field of view range:</translation>
    </message>
    <message>
        <source>bis</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Lage des Horizonts:</source>
        <translation>Horizon position:</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Fortfahren mit Horizont begradigen</source>
        <translation>Continue with Straighten Horizon</translation>
    </message>
    <message>
        <source>Fortfahren mit Zuschneiden</source>
        <translation>Continue with Crop</translation>
    </message>
</context>
<context>
    <name>PanoInfoDialog</name>
    <message>
        <source>Eigenschaften Panorama</source>
        <translation>Panorama Properties</translation>
    </message>
    <message>
        <source>In Zwischenablage kopieren</source>
        <translation>Copy to Clipboard</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Exposure Fusion</source>
        <translation>Exposure Fusion</translation>
    </message>
    <message>
        <source>(Belichtungsfusion der Belichtungsreihen, dann Panorama erstellen)</source>
        <translation>(exposure fusion of the exposure brackets, then create the panorama)</translation>
    </message>
    <message>
        <source>Echtes HDR</source>
        <translation>True HDR</translation>
    </message>
    <message>
        <source>(HDR-Merge der Belichtungsreihen, dann Panorama erstellen)</source>
        <translation>(HDR merge of the exposure brackets, then create the panorama)</translation>
    </message>
    <message>
        <source>Exposure Fusion aus einzelnen Belichtungen</source>
        <translation>Exposure Fusion from Single Exposures</translation>
    </message>
    <message>
        <source>(unterschiedliche Varianten eines Bildes zusammenführen)</source>
        <translation>(merge different variants of one image)</translation>
    </message>
    <message>
        <source>(jede Belichtung zusammenfügen, dann Belichtungsfusion)</source>
        <translation>(stitch each exposure, then exposure fusion)</translation>
    </message>
    <message>
        <source>(jede Belichtung zusammenfügen, dann HDR-Merge)</source>
        <translation>(stitch each exposure, then HDR merge)</translation>
    </message>
    <message>
        <source>nicht aktiv</source>
        <translation>not active</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nein</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrical</translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation>Spherical</translation>
    </message>
    <message>
        <source>konvertiert in internes HDR-Profil</source>
        <translation>converted to the internal HDR profile</translation>
    </message>
    <message>
        <source>Dateinamen Einzelbilder</source>
        <translation>Source image file names</translation>
    </message>
    <message>
        <source>Objektiv-Parameter [a,b,c,d,x,y]</source>
        <translation>Lens parameters [a,b,c,d,x,y]</translation>
    </message>
    <message>
        <source>Vignettierungsparameter [v1,v2,v3]</source>
        <translation>Vignetting parameters [v1,v2,v3]</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Name: </translation>
    </message>
    <message>
        <source>Panorama fertiggestellt</source>
        <translation>Panorama finished</translation>
    </message>
    <message>
        <source>Größe (Pixel)</source>
        <translation>Size (pixels)</translation>
    </message>
    <message>
        <source>Anzahl Pixel</source>
        <translation>Pixel count</translation>
    </message>
    <message>
        <source>Dateigröße unkomprimiert</source>
        <translation>Uncompressed file size</translation>
    </message>
    <message>
        <source>Brennweite</source>
        <translation>Focal length</translation>
    </message>
    <message>
        <source>Horizontaler Bildwinkel (HFOV)</source>
        <translation>Horizontal angle of view (HFOV)</translation>
    </message>
    <message>
        <source>Vertikaler Bildwinkel (VFOV)</source>
        <translation>Vertical angle of view (VFOV)</translation>
    </message>
    <message>
        <source>Bereich vertikales Sichtfeld</source>
        <translation>Vertical field of view range</translation>
    </message>
    <message>
        <source>Verwendete Bilder</source>
        <translation>Images used</translation>
    </message>
    <message>
        <source>HDR-Modus</source>
        <translation>HDR mode</translation>
    </message>
    <message>
        <source>Input-Farbtiefe</source>
        <translation>Input color depth</translation>
    </message>
    <message>
        <source>Projektion</source>
        <translation>Projection</translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation>Aspect ratio</translation>
    </message>
    <message>
        <source>Input-Farbprofil</source>
        <translation>Input color profile</translation>
    </message>
    <message>
        <source>%d Bit/Kanal (%s)</source>
        <translation>%d bits/channel (%s)</translation>
    </message>
    <message>
        <source>%.2f Mio</source>
        <translation>%.2f million</translation>
    </message>
    <message>
        <source>%.2f MB</source>
        <translation>%.2f MB</translation>
    </message>
    <message>
        <source>%.2f kB</source>
        <translation>%.2f kB</translation>
    </message>
    <message>
        <source>%.2f bis %.2f°</source>
        <translation>%.2f to %.2f°</translation>
    </message>
    <message>
        <source>%.2f mm</source>
        <translation>%.2f mm</translation>
    </message>
    <message>
        <source>  Bild %d</source>
        <translation>  Image %d</translation>
    </message>
</context>
<context>
    <name>PicInfoDialog</name>
    <message>
        <source>Bildinformation</source>
        <translation>Image Information</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Dateityp</source>
        <translation>File type</translation>
    </message>
    <message>
        <source>Bildgröße</source>
        <translation>Image size</translation>
    </message>
    <message>
        <source>Farbtiefe</source>
        <translation>Color depth</translation>
    </message>
    <message>
        <source>Farbprofil</source>
        <translation>Color profile</translation>
    </message>
    <message>
        <source>Internes HDR-Profil</source>
        <translation>Internal HDR profile</translation>
    </message>
    <message>
        <source>EXIF Daten</source>
        <translation>EXIF data</translation>
    </message>
    <message>
        <source>%d Bit/Kanal (%s)</source>
        <translation>%d bits/channel (%s)</translation>
    </message>
    <message>
        <source>%dx%d Pixel</source>
        <translation>%dx%d pixels</translation>
    </message>
</context>
<context>
    <name>PrefsDialog</name>
    <message>
        <source>Einstellungen</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Import/Export</source>
        <translation>Import/Export</translation>
    </message>
    <message>
        <source>Ausrichten</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>Berechnen/Zuschneiden</source>
        <translation>Render/Crop</translation>
    </message>
    <message>
        <source>Kameras</source>
        <translation>Cameras</translation>
    </message>
    <message>
        <source>Farbverwaltung</source>
        <translation>Color Management</translation>
    </message>
    <message>
        <source>Klassischer Modus</source>
        <translation>Classic Mode</translation>
    </message>
    <message>
        <source>Ordner zum Speichern temporärer Daten</source>
        <translation>Folder for temporary data</translation>
    </message>
    <message>
        <source>Temp-Ordner des Systems verwenden</source>
        <translation>Use the system&apos;s temp folder</translation>
    </message>
    <message>
        <source>Anderen Ordner verwenden</source>
        <translation>Use another folder</translation>
    </message>
    <message>
        <source>Ordner...</source>
        <translation>Folder...</translation>
    </message>
    <message>
        <source>Ordner:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Miscellaneous</translation>
    </message>
    <message>
        <source>Automatisch auf Updates prüfen</source>
        <translation>Check for updates automatically</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Zeige Hinweis, wenn:</source>
        <translation>Show a note when:</translation>
    </message>
    <message>
        <source>Das Projekt Polygon-Hotspots enthält</source>
        <translation>The project contains polygon hotspots</translation>
    </message>
    <message>
        <source>Das Panorama die Maximalgröße für manche Bildformate überschreitet</source>
        <translation>The panorama exceeds the maximum size of some image formats</translation>
    </message>
    <message>
        <source>Die Viewpoint-Korrektur aktiviert wird</source>
        <translation>Viewpoint correction is switched on</translation>
    </message>
    <message>
        <source>In den kontrollpunktgestützten Modus umgeschaltet wird</source>
        <translation>The control-point-based mode is switched on</translation>
    </message>
    <message>
        <source>Ein klassisches, einreihiges Panorama erstellt wird</source>
        <translation>A classic single-row panorama is created</translation>
    </message>
    <message>
        <source>Einzelbilder-Import</source>
        <translation>Source image import</translation>
    </message>
    <message>
        <source>Bilder anhand EXIF-Daten automatisch drehen</source>
        <translation>Rotate images automatically using EXIF data</translation>
    </message>
    <message>
        <source>Orientierung der Bilder (Hoch-/Querformat) erkennen und verarbeiten</source>
        <translation>Detect and apply the orientation of the images (portrait/landscape)</translation>
    </message>
    <message>
        <source>Speichern als Bild</source>
        <translation>Save as image</translation>
    </message>
    <message>
        <source>EXIF-Daten in Panorama übernehmen</source>
        <translation>Carry EXIF data over into the panorama</translation>
    </message>
    <message>
        <source>Metadaten für Google+™/Google Maps™ Views hinzufügen</source>
        <translation>Add metadata for Google+™/Google Maps™ Views</translation>
    </message>
    <message>
        <source>Fügt bei sphärischen (equirectanglar) Panoramen Metadaten für die Erkennung als Panorama in Google+/Google Maps Views hinzu.</source>
        <translation>For spherical (equirectangular) panoramas, adds metadata so that they are recognized as panoramas in Google+/Google Maps Views.</translation>
    </message>
    <message>
        <source>Namensvorschlag aus Einzelbild beim Speichern</source>
        <translation>Suggest a name from the source image when saving</translation>
    </message>
    <message>
        <source>Vorgeschlagene Ausgabe:</source>
        <translation>Suggested output:</translation>
    </message>
    <message>
        <source>Quellverzeichnis</source>
        <translation>Source directory</translation>
    </message>
    <message>
        <source>Zuletzt verwendetes Verzeichnis</source>
        <translation>Last used directory</translation>
    </message>
    <message>
        <source>Ausgabeformat SDR-Bilder:</source>
        <translation>SDR output format:</translation>
    </message>
    <message>
        <source>Wie Eingabe, wenn möglich</source>
        <translation>Same as input, if possible</translation>
    </message>
    <message>
        <source>JPG (.jpg)</source>
        <translation>JPG (.jpg)</translation>
    </message>
    <message>
        <source>TIFF/BigTIFF (*.tif)</source>
        <translation>TIFF/BigTIFF (*.tif)</translation>
    </message>
    <message>
        <source>Adobe Photoshop (*.psd;*.psb)</source>
        <translation>Adobe Photoshop (*.psd;*.psb)</translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation>PNG (*.png)</translation>
    </message>
    <message>
        <source>Farbtiefe SDR-Bilder:</source>
        <translation>SDR color depth:</translation>
    </message>
    <message>
        <source>8 Bit/Kanal</source>
        <translation>8 bits/channel</translation>
    </message>
    <message>
        <source>16 Bit/Kanal</source>
        <translation>16 bits/channel</translation>
    </message>
    <message>
        <source>Ausgabeformat HDR-Bilder:</source>
        <translation>HDR output format:</translation>
    </message>
    <message>
        <source>OpenEXR (.exr)</source>
        <translation>OpenEXR (.exr)</translation>
    </message>
    <message>
        <source>Radiance HDR (.hdr)</source>
        <translation>Radiance HDR (.hdr)</translation>
    </message>
    <message>
        <source>Export als interaktives Panorama</source>
        <translation>Export as interactive panorama</translation>
    </message>
    <message>
        <source>Ausrichten der Einzelbilder</source>
        <translation>Aligning the source images</translation>
    </message>
    <message>
        <source>Bild-Ausrichtung</source>
        <translation>Image alignment</translation>
    </message>
    <message>
        <source>&quot;Exif-Brennweite verwenden&quot; voreinstellen</source>
        <translation>Preselect &quot;Use Exif focal length&quot;</translation>
    </message>
    <message>
        <source>Qualität der Bilderkennung:</source>
        <translation>Image detection quality:</translation>
    </message>
    <message>
        <source>Qualität und Aufwand bei der automatischen Bildausrichtung für mehrreihige Panoramen.</source>
        <translation>Quality and effort of the automatic image alignment for multi-row panoramas.</translation>
    </message>
    <message>
        <source>Kontrollpunkte automatisch optimieren</source>
        <translation>Optimize control points automatically</translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte nach dem Ausrichten automatisch optimieren</source>
        <translation>Automatically optimize bad control points after aligning</translation>
    </message>
    <message>
        <source>Nicht zugeordnete Bilder anhand Metadaten platzieren</source>
        <translation>Place unmatched images using metadata</translation>
    </message>
    <message>
        <source>Falls Information zur Ausrichtung in den Metadaten der Bilder enthalten ist, wird diese genutzt, um nicht zugeordnete Bilder dennoch zu platzieren.</source>
        <translation>If the images&apos; metadata contains alignment information, it is used to place unmatched images anyway.</translation>
    </message>
    <message>
        <source>Aktion beim Optimieren für reguläre Objektive:</source>
        <translation>Action when optimizing for normal lenses:</translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte entfernen</source>
        <translation>Remove bad control points</translation>
    </message>
    <message>
        <source>Neuverteilung + schlechte Kontrollpunkte entfernen</source>
        <translation>Redistribute + remove bad control points</translation>
    </message>
    <message>
        <source>Aktion beim Optimieren für Fischaugen-Objektive:</source>
        <translation>Action when optimizing for fisheye lenses:</translation>
    </message>
    <message>
        <source>Automatisch starke Linsenentzerrung bei sehr kurzen Brennweiten (&lt;= 18mm)</source>
        <translation>Automatically apply strong lens distortion correction for very short focal lengths (&lt;= 18mm)</translation>
    </message>
    <message>
        <source>Automatisch starke Linsenentzerrung bei sehr kurzen Brennweiten (&lt; 16mm)</source>
        <translation>Automatically apply strong lens distortion correction for very short focal lengths (&lt; 16mm)</translation>
    </message>
    <message>
        <source>Belichtungskorrektur</source>
        <translation>Exposure correction</translation>
    </message>
    <message>
        <source>Belichtungskorrektur des Panoramas</source>
        <translation>Exposure correction of the panorama</translation>
    </message>
    <message>
        <source>Gesamthelligkeit verbessern</source>
        <translation>Improve the overall brightness</translation>
    </message>
    <message>
        <source>Belichtung der Einzelbilder angleichen</source>
        <translation>Match the exposure of the source images</translation>
    </message>
    <message>
        <source>Helligkeit der Einzelbilder einander angleichen</source>
        <translation>Match the brightness of the source images to each other</translation>
    </message>
    <message>
        <source>Weißabgleich der Einzelbilder angleichen</source>
        <translation>Match the white balance of the source images</translation>
    </message>
    <message>
        <source>Farbtemperatur der Einzelbilder einander angleichen</source>
        <translation>Match the color temperature of the source images to each other</translation>
    </message>
    <message>
        <source>Überblenden</source>
        <translation>Blending</translation>
    </message>
    <message>
        <source>Verfahren:</source>
        <translation>Method:</translation>
    </message>
    <message>
        <source>Adaptives Multiband-Blending (Anti-Ghost)</source>
        <translation>Adaptive multi-band blending (anti-ghost)</translation>
    </message>
    <message>
        <source>Das Standardverfahren bietet ein hochwertiges und schnelles Überblenden, das adaptive Verfahren analysiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation>The standard method offers high-quality, fast blending; the adaptive method analyzes the image content and avoids errors with moving objects (ghosting)</translation>
    </message>
    <message>
        <source>Adaptives Multiband bei Panoramen bis</source>
        <translation>Adaptive multi-band for panoramas up to</translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation>megapixels</translation>
    </message>
    <message>
        <source>Statisches Multiband-Blending (Standard)</source>
        <translation>Static multi-band blending (default)</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>Wenn Belichtungsreihen erkannt werden:</source>
        <translation>When exposure brackets are detected:</translation>
    </message>
    <message>
        <source>Exposure Fusion aktivieren</source>
        <translation>Enable exposure fusion</translation>
    </message>
    <message>
        <source>HDR/Tonemapping aktivieren</source>
        <translation>Enable HDR/tone mapping</translation>
    </message>
    <message>
        <source>Weiteres Vorgehen erfragen</source>
        <translation>Ask how to proceed</translation>
    </message>
    <message>
        <source>Ignorieren</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>Tone Mapping aktivieren für importierte HDR-Panoramabilder</source>
        <translation>Enable tone mapping for imported HDR panorama images</translation>
    </message>
    <message>
        <source>Limit für interne Nachbearbeitung</source>
        <translation>Limit for internal post-processing</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Es gibt keine Größenbegrenzung für Panoramen. Um die Hardware nicht zu überfordern, kann die interne Nachbearbeitung jedoch limitiert werden. &lt;br/&gt;Größere Panoramen werden dann direkt als Datei ausgebeben. Bei leistungsfähiger Hardware kann dieses Limit hier beliebig erhöht werden.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;There is no size limit for panoramas. To avoid overloading the hardware, however, internal post-processing can be limited. &lt;br/&gt;Larger panoramas are then written directly to a file. On powerful hardware, this limit can be raised as far as you like here.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Digitalkameras in Datenbank</source>
        <translation>Digital cameras in the database</translation>
    </message>
    <message>
        <source>Hinzufügen...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>Bearbeiten...</source>
        <translation>Edit...</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Farbverwaltung: aktiv (ICC-Farbprofile nutzen und übertragen)</source>
        <translation>Color management: active (use and pass on ICC color profiles)</translation>
    </message>
    <message>
        <source>Darstellung auf dem Bildschirm:</source>
        <translation>Display on screen:</translation>
    </message>
    <message>
        <source>Keine Farbkorrektur</source>
        <translation>No color correction</translation>
    </message>
    <message>
        <source>Farbkorrigierte Darstellung</source>
        <translation>Color-corrected display</translation>
    </message>
    <message>
        <source>System-Bildschirmprofil:</source>
        <translation>System monitor profile:</translation>
    </message>
    <message>
        <source>keines (sRGB)</source>
        <translation>none (sRGB)</translation>
    </message>
    <message>
        <source>Klassische, einreihige Panoramen</source>
        <translation>Classic single-row panoramas</translation>
    </message>
    <message>
        <source>Überlappungen der Einzelbilder</source>
        <translation>Overlaps of the source images</translation>
    </message>
    <message>
        <source>Minimale Überlappung:</source>
        <translation>Minimum overlap:</translation>
    </message>
    <message>
        <source>20%</source>
        <translation>20%</translation>
    </message>
    <message>
        <source>Maximale Überlappung:</source>
        <translation>Maximum overlap:</translation>
    </message>
    <message>
        <source>Max. vertikaler Versatz:</source>
        <translation>Max. vertical offset:</translation>
    </message>
    <message>
        <source>Detailanpassungen zwischen den Bildern</source>
        <translation>Detail adjustment between the images</translation>
    </message>
    <message>
        <source>Iterationstiefe:</source>
        <translation>Iteration depth:</translation>
    </message>
    <message>
        <source>Minimale Kachelgröße:</source>
        <translation>Minimum tile size:</translation>
    </message>
    <message>
        <source>Überblend-Verfahren:</source>
        <translation>Blending method:</translation>
    </message>
    <message>
        <source>Größe der Einzelbilder in Vorschau reduzieren auf:</source>
        <translation>Reduce the size of the source images in the preview to:</translation>
    </message>
    <message>
        <source>Automatisch auf Fischaugen-Linse einstellen bei kurzen Brennweiten (&lt; 16mm)</source>
        <translation>Switch to a fisheye lens automatically for short focal lengths (&lt; 16mm)</translation>
    </message>
    <message>
        <source>Niedrig (schnell)</source>
        <translation>Low (fast)</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Höchste (langsam)</source>
        <translation>Highest (slow)</translation>
    </message>
    <message>
        <source> Megapixel</source>
        <translation> megapixels</translation>
    </message>
    <message>
        <source>unbeschränkt</source>
        <translation>unlimited</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>automatic</translation>
    </message>
    <message>
        <source>Ordner: %ls
%d MB auf zugehörigem Laufwerk verfügbar.</source>
        <translation>Folder: %ls
%d MB available on its drive.</translation>
    </message>
    <message>
        <source>Fehler!
Im Ordner %ls
kann kein temporäres Verzeichnis erzeugt werden!</source>
        <translation>Error!
No temporary folder can be created
in the folder %ls!</translation>
    </message>
    <message>
        <source>Ordner auswählen:</source>
        <translation>Choose folder:</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Die geänderte Sprach-Einstellung wird erst beim nächsten Neustart der Anwendung angewandt.</source>
        <translation>The changed language setting takes effect the next time the program starts.</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Wechsel auf den eingestellten temporären Ordner fehlgeschlagen</source>
        <translation>Could not switch to the chosen temporary folder</translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen?</source>
        <translation>Reset settings?</translation>
    </message>
    <message>
        <source>Alle Einstellungen auf Werkseinstellungen zurücksetzen?</source>
        <translation>Reset all settings to their factory defaults?</translation>
    </message>
    <message>
        <source>Eine Kamera mit dieser EXIF-Kennung ist bereits eingetragen! Daten ersetzen?</source>
        <translation>A camera with this EXIF identifier is already listed! Replace its data?</translation>
    </message>
    <message>
        <source>Kamera wirklich aus der Liste entfernen?</source>
        <translation>Really remove the camera from the list?</translation>
    </message>
    <message>
        <source>Windows-Bitmap (*.bmp)</source>
        <translation>Windows Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Arbeitsspeicher für Bilder</source>
        <translation>Memory for images</translation>
    </message>
    <message>
        <source>Höchstens nutzen:</source>
        <translation>Use at most:</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Das Programm darf jetzt %1 MB nutzen, %2 MB sind frei.</source>
        <translation>The program may now use %1 MB; %2 MB are free.</translation>
    </message>
</context>
<context>
    <name>PreviewOverlay</name>
    <message>
        <source>Panorama - Einzelbilder importieren</source>
        <translation>Panorama - Import Source Images</translation>
    </message>
    <message>
        <source>Panorama - Bildausrichtung bearbeiten</source>
        <translation>Panorama - Edit Image Alignment</translation>
    </message>
    <message>
        <source>Panorama - Helligkeitskorrektur ändern</source>
        <translation>Panorama - Change Brightness Correction</translation>
    </message>
    <message>
        <source>Panorama - Horizont begradigen</source>
        <translation>Panorama - Straighten Horizon</translation>
    </message>
    <message>
        <source>Panorama - Grafiken einfügen</source>
        <translation>Panorama - Insert Graphics</translation>
    </message>
    <message>
        <source>Panorama - HDR-Berechnung konfigurieren</source>
        <translation>Panorama - Configure HDR Rendering</translation>
    </message>
    <message>
        <source>Panorama - Nachbearbeiten</source>
        <translation>Panorama - Post-Process</translation>
    </message>
    <message>
        <source>Panorama - Nachbearbeiten und ausgeben</source>
        <translation>Panorama - Post-Process and Output</translation>
    </message>
    <message>
        <source>Panorama - Bearbeiten und fertigstellen</source>
        <translation>Panorama - Edit and Finish</translation>
    </message>
    <message>
        <source>Dokument zusammenfügen - Einzelbilder importieren</source>
        <translation>Stitch Document - Import Source Images</translation>
    </message>
    <message>
        <source>Dokument zusammenfügen - Nachbearbeiten und ausgeben</source>
        <translation>Stitch Document - Post-Process and Output</translation>
    </message>
    <message>
        <source>Dokument zusammenfügen - Bearbeiten und fertigstellen</source>
        <translation>Stitch Document - Edit and Finish</translation>
    </message>
    <message>
        <source>Einreihiges Panorama - Einzelbilder importieren</source>
        <translation>Single-Row Panorama - Import Source Images</translation>
    </message>
    <message>
        <source>Panorama nachbearbeiten und ausgeben</source>
        <translation>Post-Process and Output Panorama</translation>
    </message>
    <message>
        <source>Einreihiges Panorama - Nachbearbeiten und ausgeben</source>
        <translation>Single-Row Panorama - Post-Process and Output</translation>
    </message>
    <message>
        <source>Panorama bearbeiten und fertigstellen</source>
        <translation>Edit and Finish Panorama</translation>
    </message>
    <message>
        <source>Einreihiges Panorama - Bearbeiten und fertigstellen</source>
        <translation>Single-Row Panorama - Edit and Finish</translation>
    </message>
    <message>
        <source>Das Panorama kann nun mit &apos;Speichern&apos; in verschiedenen Formaten ausgegeben oder ausgedruckt werden.

Sie können das Panoramabild noch mit &apos;Optimieren&apos; und &apos;Skalieren&apos; nachbearbeiten oder es mittels &apos;Hotspots&apos; zum Teil einer virtuellen Tour machen.

Ebenso können Sie mit &apos;Bearbeiten&apos; oder &apos;Berechnen/Zuschneiden&apos; nochmal zurückgehen und Korrekturen am Panorama vornehmen</source>
        <translation>The panorama can now be output in various formats or printed with &apos;Save&apos;.

You can still post-process the panorama image with &apos;Optimize&apos; and &apos;Resize&apos;, or make it part of a virtual tour with &apos;Hotspots&apos;.

You can also go back with &apos;Edit&apos; or &apos;Render/Crop&apos; and make corrections to the panorama</translation>
    </message>
    <message>
        <source>Mit &apos;Importieren...&apos; können die Einzelbilder für das Panorama geladen werden.

Die Bilder können in beliebiger Reihenfolge und Lage vorliegen.

Fahren Sie dann mit dem Einstellen der &apos;Vorgaben&apos; oder &apos;Ausrichten&apos; zum Panorama fort.</source>
        <translation>Use &apos;Import...&apos; to load the source images for the panorama.

The images can be in any order and orientation.

Then continue by setting the &apos;Presets&apos; or with &apos;Align&apos; for the panorama.</translation>
    </message>
    <message>
        <source>Übersicht über die Einzelbilder.

Sie können Korrekturen am Panorama mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Panorama mittels &apos;Berechnen/Zuschneiden&apos; fertigstellen.</source>
        <translation>Overview of the source images.

You can make corrections to the panorama with the functions under &apos;Edit&apos;, or finish the panorama with &apos;Render/Crop&apos;.</translation>
    </message>
    <message>
        <source>Steuerung der 3D-Ansicht:

-(A) Linke Maustaste:
Bild greifen und verschieben oder an der Ecke eines Bildes greifen und drehen
-(B) Rechte Maustaste: Kamera bewegen
- Mausrad: einzoomen/auszoomen</source>
        <translation>3D view controls:

-(A) Left mouse button:
Grab and move an image, or grab an image by a corner and rotate it
-(B) Right mouse button: move the camera
- Mouse wheel: zoom in/zoom out</translation>
    </message>
    <message>
        <source>Steuerung der 3D-Ansicht:

-(A) Linke Maustaste:
Grafik greifen und verschieben, an einer Ecke greifen und drehen oder an einer Kante greifen und die Größe ändern
-(B) Rechte Maustaste: Kamera bewegen
- Mausrad: einzoomen/auszoomen</source>
        <translation>3D view controls:

-(A) Left mouse button:
Grab and move a graphic, grab it by a corner and rotate it, or grab it by an edge and resize it
-(B) Right mouse button: move the camera
- Mouse wheel: zoom in/zoom out</translation>
    </message>
    <message>
        <source>Steuerung der 3D-Ansicht:

-(A) Linke Maustaste: Einzelbild auswählen
-(B) Rechte Maustaste: Kamera bewegen
- Mausrad: einzoomen/auszoomen</source>
        <translation>3D view controls:

-(A) Left mouse button: select a source image
-(B) Right mouse button: move the camera
- Mouse wheel: zoom in/zoom out</translation>
    </message>
    <message>
        <source>Steuerung der 3D-Ansicht:

-(A) Linke Maustaste: Kamera bewegen
-(B) Rechte Maustaste: Kamera bewegen
- Mausrad: einzoomen/auszoomen

Die Darstellung zeigt eine Vorschau des Panoramas.

Sie können Korrekturen am Panorama mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Panorama mittels &apos;Berechnen/Zuschneiden&apos; fertigstellen.</source>
        <translation>3D view controls:

-(A) Left mouse button: move the camera
-(B) Right mouse button: move the camera
- Mouse wheel: zoom in/zoom out

The display shows a preview of the panorama.

You can make corrections to the panorama with the functions under &apos;Edit&apos;, or finish the panorama with &apos;Render/Crop&apos;.</translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste:
Bild greifen und verschieben oder an der Ecke eines Bildes greifen und drehen
-(B) Rechte Maustaste: Ansicht scrollen</source>
        <translation>2D view controls:

-(A) Left mouse button:
Grab and move an image, or grab an image by a corner and rotate it
-(B) Right mouse button: scroll the view</translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste:
Grafik greifen und verschieben, an einer Ecke greifen und drehen oder an einer Kante greifen und die Größe ändern
-(B) Rechte Maustaste: Ansicht scrollen</source>
        <translation>2D view controls:

-(A) Left mouse button:
Grab and move a graphic, grab it by a corner and rotate it, or grab it by an edge and resize it
-(B) Right mouse button: scroll the view</translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste: Einzelbild auswählen
-(B) Rechte Maustaste: Ansicht scrollen</source>
        <translation>2D view controls:

-(A) Left mouse button: select a source image
-(B) Right mouse button: scroll the view</translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste: Panorama greifen und verschieben oder drehen
-(B) Rechte Maustaste: Ansicht scrollen</source>
        <translation>2D view controls:

-(A) Left mouse button: grab and move or rotate the panorama
-(B) Right mouse button: scroll the view</translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste: Ansicht scrollen
-(B) Rechte Maustaste: Ansicht scrollen

Die Darstellung zeigt eine Vorschau des Panoramas.

Sie können Korrekturen am Panorama mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Panorama mittels &apos;Berechnen/Zuschneiden&apos; fertigstellen.</source>
        <translation>2D view controls:

-(A) Left mouse button: scroll the view
-(B) Right mouse button: scroll the view

The display shows a preview of the panorama.

You can make corrections to the panorama with the functions under &apos;Edit&apos;, or finish the panorama with &apos;Render/Crop&apos;.</translation>
    </message>
    <message>
        <source>Mit &apos;Importieren...&apos; können die Teilbilder des Dokuments geladen werden.

Ordnen Sie die Bilder dann zunächst in der korrekten Reihenfolge an und drehen Sie die Bilder ggf. in die passende Lage.

Fahren Sie dann mit dem &apos;Ausrichten&apos; der Bilder fort.</source>
        <translation>Use &apos;Import...&apos; to load the partial images of the document.

First arrange the images in the correct order and, if necessary, rotate them into the right orientation.

Then continue with &apos;Align&apos; for the images.</translation>
    </message>
    <message>
        <source>Die Darstellung zeigt nun eine Vorschau des Dokuments.

Sie können Korrekturen mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Zusammenfügen mittels &apos;Berechnen/Zuschneiden&apos; abschließen.</source>
        <translation>The display now shows a preview of the document.

You can make corrections with the functions under &apos;Edit&apos;, or complete the stitching with &apos;Render/Crop&apos;.</translation>
    </message>
    <message>
        <source>Mit &apos;Importieren...&apos; können die Einzelbilder für das Panorama geladen werden.

Ordnen Sie die Bilder dann zunächst in der korrekten Reihenfolge an und drehen Sie die Bilder ggf. in die passende Lage.

Fahren Sie dann mit dem Einstellen der &apos;Vorgaben&apos; oder &apos;Ausrichten&apos; zum Panorama fort.</source>
        <translation>Use &apos;Import...&apos; to load the source images for the panorama.

First arrange the images in the correct order and, if necessary, rotate them into the right orientation.

Then continue by setting the &apos;Presets&apos; or with &apos;Align&apos; for the panorama.</translation>
    </message>
    <message>
        <source>Die Darstellung zeigt nun eine Vorschau des Panoramas.

Sie können Korrekturen am Panorama mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Panorama mittels &apos;Berechnen/Zuschneiden&apos; fertigstellen.</source>
        <translation>The display now shows a preview of the panorama.

You can make corrections to the panorama with the functions under &apos;Edit&apos;, or finish the panorama with &apos;Render/Crop&apos;.</translation>
    </message>
    <message>
        <source>Die Darstellung zeigt die ausgerichteten Bilder in reduzierter Auflösung, noch nicht die endgültige Qualität des Panoramas. Diese wird erst mit &apos;Berechnen/Zuschneiden&apos; erreicht.</source>
        <translation>The display shows the aligned images at reduced resolution, not yet the final quality of the panorama. That is only reached with &apos;Render/Crop&apos;.</translation>
    </message>
    <message>
        <source>Die Darstellung zeigt eine verkleinerte Vorschau und noch nicht die endgültige Qualität des Panoramas. Diese wird erst mit &apos;Berechnen/Zuschneiden&apos; erreicht.</source>
        <translation>The display shows a reduced preview, not yet the final quality of the panorama. That is only reached with &apos;Render/Crop&apos;.</translation>
    </message>
</context>
<context>
    <name>PreviewRenderer</name>
    <message>
        <source>Horizont</source>
        <translation>Horizon</translation>
    </message>
</context>
<context>
    <name>PrintPosterDialog</name>
    <message>
        <source>Druckvorschau</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Bild 10% vergrößern</source>
        <translation>Enlarge the image by 10%</translation>
    </message>
    <message>
        <source>+10 %</source>
        <translation>+10 %</translation>
    </message>
    <message>
        <source>Bild 10% verkleinern</source>
        <translation>Reduce the image by 10%</translation>
    </message>
    <message>
        <source>-10 %</source>
        <translation>-10 %</translation>
    </message>
    <message>
        <source>Seitenbreite komplett ausfüllen</source>
        <translation>Fill the whole page width</translation>
    </message>
    <message>
        <source>Auf Seitenbreite</source>
        <translation>Fit Width</translation>
    </message>
    <message>
        <source>Seitenhöhe komplett ausfüllen</source>
        <translation>Fill the whole page height</translation>
    </message>
    <message>
        <source>Auf Seitenhöhe</source>
        <translation>Fit Height</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Seitenzahl: 99 x 99 Seiten</source>
        <translation>Pages: 99 x 99 pages</translation>
    </message>
    <message>
        <source>0 Seite(n) ausgewählt</source>
        <translation>0 page(s) selected</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Seitenränder</source>
        <translation>Page margins</translation>
    </message>
    <message>
        <source>links:</source>
        <translation>left:</translation>
    </message>
    <message>
        <source>rechts:</source>
        <translation>right:</translation>
    </message>
    <message>
        <source>oben:</source>
        <translation>top:</translation>
    </message>
    <message>
        <source>unten:</source>
        <translation>bottom:</translation>
    </message>
    <message>
        <source>Markierungen</source>
        <translation>Marks</translation>
    </message>
    <message>
        <source>Schnittmarken</source>
        <translation>Crop marks</translation>
    </message>
    <message>
        <source>Kleberänder</source>
        <translation>Glue margins</translation>
    </message>
    <message>
        <source>Überfüllung</source>
        <translation>Bleed</translation>
    </message>
    <message>
        <source>links und oben:</source>
        <translation>left and top:</translation>
    </message>
    <message>
        <source>Mit überlappenden Bereichen an den Klebestellen drucken, um weiße Ränder nach Schneiden und Kleben zu vermeiden.</source>
        <translation>Print with overlapping areas at the glue joints to avoid white edges after cutting and gluing.</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Einrichten...</source>
        <translation>Setup...</translation>
    </message>
    <message>
        <source>Einpassen</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Ansicht einpassen</source>
        <translation>Fit view</translation>
    </message>
    <message>
        <source>zoomIn</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation>Zoom in on the view</translation>
    </message>
    <message>
        <source>zoomOut</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation>Zoom out of the view</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Druckvorschau schließen</source>
        <translation>Close the print preview</translation>
    </message>
    <message>
        <source>Alle Seiten zum Drucken auswählen</source>
        <translation>Select All Pages for Printing</translation>
    </message>
    <message>
        <source>Auswahl aufheben</source>
        <translation>Deselect All</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Fortschritt...</source>
        <translation>Progress...</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ProjectTypeDialog</name>
    <message>
        <source>Neues Projekt - Aufgabe auswählen</source>
        <translation>New Project - Choose a Task</translation>
    </message>
    <message>
        <source>Panorama erstellen</source>
        <translation>Create Panorama</translation>
    </message>
    <message>
        <source>Panoramabild importieren</source>
        <translation>Import Panorama Image</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Load Project</translation>
    </message>
    <message>
        <source>mehr:</source>
        <translation>More:</translation>
    </message>
    <message>
        <source>Klassisches, einreihiges Panorama erstellen</source>
        <translation>Create Classic Single-Row Panorama</translation>
    </message>
    <message>
        <source>Dokument zusammenfügen</source>
        <translation>Stitch Document</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Lesen/Schreiben in den temporären Ordner
 %ls nicht möglich!
 Bitte prüfen oder anderen Ordner auswählen!</source>
        <translation>Cannot read from or write to the temporary folder
 %ls!
 Please check it or choose another folder!</translation>
    </message>
    <message>
        <source>Fehler!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Bilder importieren...</source>
        <translation>Import Images...</translation>
    </message>
    <message>
        <source>Panorama Projekt (*.krv)|*.krv|Alle Dateien (*.*)|*.*</source>
        <translation>Panorama project (*.krv)|*.krv|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Panorama-Projekt öffnen...</source>
        <translation>Open Panorama Project...</translation>
    </message>
    <message>
        <source>Als Bild speichern unter...</source>
        <translation>Save As Image...</translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)|*.*</source>
        <translation>All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>Fehler beim Speichern!
%ls konnte nicht nicht gespeichert werden.</source>
        <translation>Error while saving!
%ls could not be saved.</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Bild wurde nicht gespeichert.</source>
        <translation>Error while saving! The image was not saved.</translation>
    </message>
    <message>
        <source>Bilder exportieren</source>
        <translation>Exporting images</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Einzelbilder im Panorama zugeordnet werden.
Für %d von %d Bildern wurde keine Zuordnung gefunden!</source>
        <translation>Not all source images could be placed in the panorama.
No match was found for %d of %d images!</translation>
    </message>
    <message>
        <source>Bilder analysieren...</source>
        <translation>Analyzing images...</translation>
    </message>
    <message>
        <source>Bilder ausrichten...</source>
        <translation>Aligning images...</translation>
    </message>
    <message>
        <source>Belichtung angleichen...</source>
        <translation>Matching exposure...</translation>
    </message>
    <message>
        <source>&lt;font color=&apos;red&apos;&gt;Eine Verknüpfung sollte aus mindestens 3 Kontrollpunkten bestehen!&lt;/font&gt;</source>
        <translation>&lt;font color=&apos;red&apos;&gt;A link should consist of at least 3 control points!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Verknüpfungen</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Kontrollpunkte</source>
        <translation>Control Points</translation>
    </message>
    <message>
        <source>Abweichung</source>
        <translation>Deviation</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Position links</source>
        <translation>Left position</translation>
    </message>
    <message>
        <source>Position rechts</source>
        <translation>Right position</translation>
    </message>
    <message>
        <source>Es wurde eine Bildverknüpfung ergänzt.</source>
        <translation>One image link was added.</translation>
    </message>
    <message>
        <source>Es wurden %d Bildverknüpfungen ergänzt.</source>
        <translation>%d image links were added.</translation>
    </message>
    <message>
        <source>Es konnten keine weiteren Bilder verknüpft werden.</source>
        <translation>No further images could be linked.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Verknüpfungen Bild %d</source>
        <translation>Links of image %d</translation>
    </message>
    <message>
        <source>Kontrollpunkte Bild %ls und %ls</source>
        <translation>Control points of images %ls and %ls</translation>
    </message>
    <message>
        <source>Ansicht: %d%%</source>
        <translation>View: %d%%</translation>
    </message>
    <message>
        <source>Brennweiten-Äquivalent</source>
        <translation>Focal length equivalent</translation>
    </message>
    <message>
        <source>Brennweiten-Verlängerungsfaktor</source>
        <translation>Focal length multiplier</translation>
    </message>
    <message>
        <source>35mm-Brennweite aus Exif-Daten</source>
        <translation>35mm focal length from Exif data</translation>
    </message>
    <message>
        <source>Mit der EXIF-Kennung im Bild kann die verwendete Kamera erkannt werden. Mittels der Brennweiteninformation kann die Qualität und Geschwindigkeit bei der Berechnung eines Panoramas verbessert werden.
Information über die tatsächliche Brennweite und dem 35mm Kleinbild-Äquivalent bzw. dem Brennweitenverlängerungsfaktor können Sie meist dem Handbuch zur Kamera entnehmen.</source>
        <translation>The camera used can be recognized from the EXIF identifier in the image. The focal length information improves the quality and speed of a panorama&apos;s rendering.
You will usually find the actual focal length and the 35mm equivalent or the focal length multiplier in the camera&apos;s manual.</translation>
    </message>
    <message>
        <source>Das Feld für die Herstellerbezeichnung darf nicht leer sein!</source>
        <translation>The maker field must not be empty!</translation>
    </message>
    <message>
        <source>Das Feld für die Modellbezeichnung darf nicht leer sein!</source>
        <translation>The model field must not be empty!</translation>
    </message>
    <message>
        <source>Für das Brennweitenäquivalent der Kamera sind nur Werte zwischen 10 mm und 2000 mm erlaubt!</source>
        <translation>Only values between 10 mm and 2000 mm are allowed for the camera&apos;s focal length equivalent!</translation>
    </message>
    <message>
        <source>Für die Brennweite der Digitalkamera sind nur Werte zwischen 1 mm und 500 mm erlaubt!</source>
        <translation>Only values between 1 mm and 500 mm are allowed for the digital camera&apos;s focal length!</translation>
    </message>
    <message>
        <source>Die Felder für die EXIF-Kennung dürfen nicht leer sein!</source>
        <translation>The EXIF identifier fields must not be empty!</translation>
    </message>
    <message>
        <source>Bildinformation:</source>
        <translation>Image information:</translation>
    </message>
    <message>
        <source>RAW-Parameter</source>
        <translation>RAW Parameters</translation>
    </message>
    <message>
        <source>Komprimierung...</source>
        <translation>Compression...</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>%1 Bit/Kanal (%2)</source>
        <translation>%1 bits/channel (%2)</translation>
    </message>
    <message>
        <source> %1 x %2 Pixel
 ≈%3 Megapixel
 (%4)</source>
        <translation> %1 x %2 pixels
 ≈%3 megapixels
 (%4)</translation>
    </message>
    <message>
        <source>DNG-Parameter</source>
        <translation>DNG Parameters</translation>
    </message>
    <message>
        <source>Eintrag vorhanden</source>
        <translation>Entry Exists</translation>
    </message>
    <message>
        <source>Ein gleichnamiger Eintrag ist bereits vorhanden. Überschreiben?</source>
        <translation>An entry of the same name already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>Eintrag löschen</source>
        <translation>Delete Entry</translation>
    </message>
    <message>
        <source>Möchten Sie diesen Eintrag wirklich löschen?</source>
        <translation>Do you really want to delete this entry?</translation>
    </message>
    <message>
        <source>&lt;unbenannt&gt;</source>
        <translation>&lt;unnamed&gt;</translation>
    </message>
    <message>
        <source>Datenbank-Eintrag: </source>
        <translation>Database entry: </translation>
    </message>
    <message>
        <source>Neuer Eintrag: </source>
        <translation>New entry: </translation>
    </message>
    <message>
        <source>Brennweite:</source>
        <translation>Focal length:</translation>
    </message>
    <message>
        <source> mm&lt;/b&gt;,  (</source>
        <translation> mm&lt;/b&gt;,  (</translation>
    </message>
    <message>
        <source>Objektiv-Parameter [a, b, c, d, x-Shift, y-Shift]:</source>
        <translation>Lens parameters [a, b, c, d, x shift, y shift]:</translation>
    </message>
    <message>
        <source>Vignettierung [v1, v2, v3]:</source>
        <translation>Vignetting [v1, v2, v3]:</translation>
    </message>
    <message>
        <source>Ändern oder Laden/Speichern Sie Brennweite, Objektiv- und Vignettierungsparameter.&lt;br/&gt;&lt;b&gt;Vorsicht&lt;/b&gt;: Deaktivieren der Automatischen Ermittlung der Parameter verhindert, dass diese Parameter optimiert werden können.</source>
        <translation>Change, load or save the focal length, lens and vignetting parameters.&lt;br/&gt;&lt;b&gt;Caution&lt;/b&gt;: turning off the automatic detection of the parameters prevents them from being optimized.</translation>
    </message>
    <message>
        <source>Zum Beispiel:
-74,0445 oder
W74° 2&apos; 40,2&quot; oder
74° 2,670&apos; W oder
W 74 2 40,2</source>
        <translation>For example:
-74.0445 or
W74° 2&apos; 40.2&quot; or
74° 2.670&apos; W or
W 74 2 40.2</translation>
    </message>
    <message>
        <source>Zum Beispiel:
40,68925 oder
N40° 41&apos; 21,3&quot; oder
40° 41,355&apos; N oder
N 40 41 21,3</source>
        <translation>For example:
40.68925 or
N40° 41&apos; 21.3&quot; or
40° 41.355&apos; N or
N 40 41 21.3</translation>
    </message>
    <message>
        <source>Kein gültiger Wert für Längen-/Breitengrad.</source>
        <translation>Not a valid value for longitude/latitude.</translation>
    </message>
    <message>
        <source>Die Richtung muss eine Gradzahl zwischen 0 und 360 sein.</source>
        <translation>The direction must be a number of degrees between 0 and 360.</translation>
    </message>
    <message>
        <source>Die Höhe muss eine Zahl in Metern sein.</source>
        <translation>The altitude must be a number in meters.</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Die Änderung der Maskierung kann die Verteilung von Kontrollpunkten ändern. Panorama neu ausrichten?</source>
        <translation>Changing the mask can change the distribution of control points. Align the panorama again?</translation>
    </message>
    <message>
        <source>Unbekanntes oder ungeeignetes Bildformat für Maske in Datei %1 !</source>
        <translation>Unknown or unsuitable image format for a mask in file %1!</translation>
    </message>
    <message>
        <source>Hinweis!</source>
        <translation>Note!</translation>
    </message>
    <message>
        <source>Das Bild enthält keine Maske zum Speichern.</source>
        <translation>The image holds no mask to save.</translation>
    </message>
    <message>
        <source>Maske speichern...</source>
        <translation>Save Mask...</translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Datenträger voll oder schreibgeschützt!</source>
        <translation>Error while saving! Disk full or write-protected!</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrical</translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation>Spherical</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Der klassische Modus ist zur Bearbeitung alter Projekte weiter verfügbar.
Für alle neuen Panoramen ist in der Regel der herkömmliche Panorama-Modus besser geeignet.

Fortfahren?</source>
        <translation>The classic mode remains available for editing old projects.
For all new panoramas the regular panorama mode is usually better suited.

Continue?</translation>
    </message>
    <message>
        <source>Nicht mehr anzeigen.</source>
        <translation>Don&apos;t show again.</translation>
    </message>
    <message>
        <source>Klassischer Modus aus Korvane 1.
Erstellt einreihige Panoramen nach altem Verfahren.</source>
        <translation>Classic mode from Korvane 1.
Creates single-row panoramas the old way.</translation>
    </message>
    <message>
        <source>Eine Reihe von Teilbildern eines Dokuments zusammenfügen. Hilfreich um etwa gescannte Kartenteile zusammenzufügen.</source>
        <translation>Stitch a series of partial images of a document. Useful, for example, to stitch scanned parts of a map.</translation>
    </message>
    <message>
        <source>Bilder zu einem Panorama zusammenfügen. Bilder können in beliebiger Anordnung und Reihenfolge vorliegen. Ermöglicht komplette Kugel-Panoramen.</source>
        <translation>Stitch images into a panorama. The images may be in any arrangement and order. Allows complete spherical panoramas.</translation>
    </message>
    <message>
        <source>Ein bestehendes Panoramabild importieren - zur weiteren Bearbeitung oder zur Ausgabe etwa als interaktives Panorama.</source>
        <translation>Import an existing panorama image - for further editing or for output, for example as an interactive panorama.</translation>
    </message>
    <message>
        <source>Ein bestehendes Korvane-Projekt zur weiteren Bearbeitung öffnen.</source>
        <translation>Open an existing Korvane project for further editing.</translation>
    </message>
    <message>
        <source>Installation möglicherweise fehlerhaft. Viewer-Dateien nicht gefunden!</source>
        <translation>The installation may be faulty. Viewer files not found!</translation>
    </message>
    <message>
        <source>Bilder in Ebenen speichern...</source>
        <translation>Save Images as Layers...</translation>
    </message>
    <message>
        <source>Bilder in nummerierter Folge von TIFFs speichern...</source>
        <translation>Save Images as a Numbered Sequence of TIFFs...</translation>
    </message>
    <message>
        <source>Bilder in einem Multipage-TIFF speichern...</source>
        <translation>Save Images in a Multipage TIFF...</translation>
    </message>
    <message>
        <source>Adobe Photoshop (*.psd)|*.psd</source>
        <translation>Adobe Photoshop (*.psd)|*.psd</translation>
    </message>
    <message>
        <source>Multiple TIFFs (*.tif;*.tiff)|*.tif;*.tiff</source>
        <translation>Multiple TIFFs (*.tif;*.tiff)|*.tif;*.tiff</translation>
    </message>
    <message>
        <source>Multipage-TIFF (*.tif;*.tiff)|*.tif;*.tiff</source>
        <translation>Multipage TIFF (*.tif;*.tiff)|*.tif;*.tiff</translation>
    </message>
    <message>
        <source>Das Panoramabild überschreitet die Maximalgröße für einige Bildformate!
Daher stehen nicht alle Formate für die Ausgabe zur Verfügung.</source>
        <translation>The panorama image exceeds the maximum size of some image formats!
So not all formats are available for the output.</translation>
    </message>
    <message>
        <source>Die Größe der Datei überschreitet möglicherweise die Maximalgröße von 2 GB für herkömmliche PSD-Dateien!
Geben Sie als Alternative dieses Panorama als Folge von TIFF-Dateien aus.</source>
        <translation>The file size may exceed the 2 GB maximum of standard PSD files!
As an alternative, output this panorama as a series of TIFF files.</translation>
    </message>
    <message>
        <source>Die Größe der Datei überschreitet möglicherweise die Maximalgröße von 2 GB für herkömmliche TIFF-Dateien!
Geben Sie als Alternative dieses Panorama als Folge von TIFF-Dateien aus.</source>
        <translation>The file size may exceed the 2 GB maximum of standard TIFF files!
As an alternative, output this panorama as a series of TIFF files.</translation>
    </message>
    <message>
        <source>Korvane Handbuch.pdf</source>
        <translation>Korvane Manual.pdf</translation>
    </message>
    <message>
        <source>Handbuch öffnen (PDF-Reader nötig)</source>
        <translation>Open Manual (PDF Reader Needed)</translation>
    </message>
    <message>
        <source>Prüfung auf eine neue Version fehlgeschlagen! Webseite konnte nicht erreicht werden.</source>
        <translation>Checking for a new version failed! The web site could not be reached.</translation>
    </message>
    <message>
        <source>Prüfung auf eine neue Version fehlgeschlagen!</source>
        <translation>Checking for a new version failed!</translation>
    </message>
    <message>
        <source>Eine neue Version Korvane %1 ist verfügbar</source>
        <translation>A new version Korvane %1 is available</translation>
    </message>
    <message>
        <source>Ein kostenfreies Update auf Korvane %1 ist verfügbar</source>
        <translation>A free update to Korvane %1 is available</translation>
    </message>
    <message>
        <source>Neue Version %1 verfügbar (installiert ist %2)</source>
        <translation>New version %1 available (installed: %2)</translation>
    </message>
    <message>
        <source>Ihre Version von Korvane ist auf dem neuesten Stand!</source>
        <translation>Your version of Korvane is up to date!</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Beim Zurücksetzen auf Einzelbilder gehen alle Berechnungen am Panorama verloren! Fortfahren ?</source>
        <translation>Resetting to the source images discards all rendering of the panorama! Continue?</translation>
    </message>
    <message>
        <source>Panoramabild importieren...</source>
        <translation>Import Panorama Image...</translation>
    </message>
    <message>
        <source>%d Bild ersetzen...</source>
        <translation>Replace %d Image...</translation>
    </message>
    <message>
        <source>%d Bilder ersetzen...</source>
        <translation>Replace %d Images...</translation>
    </message>
    <message>
        <source>Mindestens ein zu ersetzendes Bild hat eine vom neuen Bild abweichende Größe.</source>
        <translation>At least one image to be replaced differs in size from the new image.</translation>
    </message>
    <message>
        <source>Mindestens eine Datei konnte nicht als Bild geladen werden.</source>
        <translation>At least one file could not be loaded as an image.</translation>
    </message>
    <message>
        <source>Hotspot-Bitmap öffnen</source>
        <translation>Open Hotspot Bitmap</translation>
    </message>
    <message>
        <source>Hotspot Bitmaps (*.png *.gif *.jpg *.webp)</source>
        <translation>Hotspot bitmaps (*.png *.gif *.jpg *.webp)</translation>
    </message>
    <message>
        <source>Bilddatei öffnen</source>
        <translation>Open Image File</translation>
    </message>
    <message>
        <source>Bitmaps (*.png *.gif *.jpg *.tif *.webp)</source>
        <translation>Bitmaps (*.png *.gif *.jpg *.tif *.webp)</translation>
    </message>
    <message>
        <source>Datei %ls nicht gefunden!</source>
        <translation>File %ls not found!</translation>
    </message>
    <message>
        <source>Kein gültiges Panorama-Projekt!</source>
        <translation>Not a valid panorama project!</translation>
    </message>
    <message>
        <source>Fehlerhaftes Panorama-Projekt!</source>
        <translation>Faulty panorama project!</translation>
    </message>
    <message>
        <source>Die Größe eines oder mehrerer Einzelbilder stimmt nicht mehr mit der ursprünglichen Größe überein!</source>
        <translation>The size of one or more source images no longer matches their original size!</translation>
    </message>
    <message>
        <source>Ein im Panorama enthaltenes Bild wurde nicht mehr an seinem ursprünglichen Speicherort gefunden: %ls
Sollen die Bilder in einem anderen Verzeichnis gesucht werden?</source>
        <translation>An image of the panorama was no longer found at its original location: %ls
Search for the images in another folder?</translation>
    </message>
    <message>
        <source>Ordner auswählen:</source>
        <translation>Choose folder:</translation>
    </message>
    <message>
        <source>Projekt laden...</source>
        <translation>Load Project...</translation>
    </message>
    <message>
        <source>Projekt speichern...</source>
        <translation>Save Project...</translation>
    </message>
    <message>
        <source>Panorama Projekt (*.krv);;Alle Dateien (*.*)</source>
        <translation>Panorama project (*.krv);;All files (*.*)</translation>
    </message>
    <message>
        <source>Ein Panorama muss aus mindestens zwei Bildern bestehen. Trotzdem fortfahren?</source>
        <translation>A panorama needs at least two images. Continue anyway?</translation>
    </message>
    <message>
        <source>Keine Vorgaben für Brennweite und Horizont eingestellt! Jetzt einstellen?</source>
        <translation>No presets set for the focal length and horizon! Set them now?</translation>
    </message>
    <message>
        <source>Keine Vorgaben für die Brennweite eingestellt! Jetzt einstellen?</source>
        <translation>No presets set for the focal length! Set them now?</translation>
    </message>
    <message>
        <source>Für einen Großteil der Gitterbilder konnte kein Zusammenhang hergestellt werden. Die Postion dieser Bilder wurde nur geschätzt.
Möglicherweise waren die Vorgaben im Gitter-Assistenten nicht passend oder zu streng.
Einstellungen ändern?</source>
        <translation>No connection could be established for most of the grid images. The position of these images was only estimated.
The grid assistant&apos;s presets may have been unsuitable or too strict.
Change the settings?</translation>
    </message>
    <message>
        <source>Für die Bilder im Gitter konnte kein Zusammenhang hergestellt werden.
Möglicherweise waren die Vorgaben im Gitter-Assistenten nicht passend oder zu streng.
Einstellungen ändern?</source>
        <translation>No connection could be established for the images in the grid.
The grid assistant&apos;s presets may have been unsuitable or too strict.
Change the settings?</translation>
    </message>
    <message>
        <source>Einstellungen ändern</source>
        <translation>Change Settings</translation>
    </message>
    <message>
        <source>Fortfahren</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Die Bilder im Panorama stimmen nur schlecht überein.
Mögliche Ursachen sind eine falsch bestimmte Brennweite, sehr große Linsenverzerrung
oder falsche Bildzuordnungen.

Sie sollten zunächst in der Bildübersicht prüfen, ob es sich nur um einzelne Bildverknüpfungen handelt,
diese können im Kontrollpunkteditor korrigiert werden,
oder ob unter &quot;Vorgaben&quot; die Brennweite oder Linsenkorrektur geändert werden muss.</source>
        <translation>The images in the panorama match only poorly.
Possible causes are a wrongly determined focal length, very strong lens distortion
or wrong image matches.

First check in the image overview whether only single image links are affected,
which can be corrected in the control point editor,
or whether the focal length or lens correction must be changed under &quot;Presets&quot;.</translation>
    </message>
    <message>
        <source>  a) Die Ausrichtung mit aufwändigerer Erkennung wiederholen
  b) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten
  c) Die fehlenden Bilder anhand ihrer Metadaten platzieren
  d) Fortfahren</source>
        <translation>  a) repeat the alignment with more thorough detection
  b) edit the matches in the control point editor
  c) place the missing images from their metadata
  d) continue</translation>
    </message>
    <message>
        <source>  a) Die Ausrichtung mit aufwändigerer Erkennung wiederholen
  b) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten
  c) Fortfahren</source>
        <translation>  a) repeat the alignment with more thorough detection
  b) edit the matches in the control point editor
  c) continue</translation>
    </message>
    <message>
        <source>  a) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten
  b) Die fehlenden Bilder anhand ihrer Metadaten platzieren
  c) Fortfahren</source>
        <translation>  a) edit the matches in the control point editor
  b) place the missing images from their metadata
  c) continue</translation>
    </message>
    <message>
        <source>  a) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten
  b) Fortfahren</source>
        <translation>  a) edit the matches in the control point editor
  b) continue</translation>
    </message>
    <message>
        <source>Metadaten nutzen</source>
        <translation>Use Metadata</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!
Fortfahren?</source>
        <translation>The panorama image already rendered is discarded by a change or a new rendering!
Continue?</translation>
    </message>
    <message>
        <source>Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!
Eingefügte Hotspots und Nachbearbeitungen gehen verloren.
Fortfahren?</source>
        <translation>The panorama image already rendered is discarded by a change or a new rendering!
Inserted hotspots and post-processing are lost.
Continue?</translation>
    </message>
    <message>
        <source>Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!
Eingefügte Hotspots gehen verloren.
Fortfahren?</source>
        <translation>The panorama image already rendered is discarded by a change or a new rendering!
Inserted hotspots are lost.
Continue?</translation>
    </message>
    <message>
        <source>Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!
Nachbearbeitungen gehen verloren.
Fortfahren?</source>
        <translation>The panorama image already rendered is discarded by a change or a new rendering!
Post-processing is lost.
Continue?</translation>
    </message>
    <message>
        <source>Die Bilder wurden offenbar mit unterschiedlicher Brennweite aufgenommen.
Korvane erwartet, dass alle Bilder mit gleicher Brennweite aufgenommen wurden,
ansonsten kann es zu Problemen beim Zusammenfügen kommen.
Fortfahren?</source>
        <translation>The images were apparently taken with different focal lengths.
Korvane expects all images to be taken with the same focal length,
otherwise stitching may run into problems.
Continue?</translation>
    </message>
    <message>
        <source>%1 ist bereits vorhanden.
Möchten Sie sie ersetzen?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Es ist keine Seite zum Drucken ausgewählt!</source>
        <translation>No page is selected for printing!</translation>
    </message>
    <message>
        <source>Panorama-Bild</source>
        <translation>Panorama image</translation>
    </message>
    <message>
        <source>Fehler beim Drucken</source>
        <translation>Printing error</translation>
    </message>
    <message>
        <source>Drucken...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>Millimeter</source>
        <translation>Millimeters</translation>
    </message>
    <message>
        <source>Zoll</source>
        <translation>inches</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Einrichten...</source>
        <translation>Setup...</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Diese Seite drucken</source>
        <translation>Print This Page</translation>
    </message>
    <message>
        <source>Berechnung wirklich abbrechen?</source>
        <translation>Really cancel the rendering?</translation>
    </message>
    <message>
        <source>Bei Abbruch werden die Einzelbilder wiederhergestellt.
Alle Berechnungen am Panorama gehen verloren !
Wirklich abbrechen?</source>
        <translation>If you cancel, the source images will be restored.
All rendering done on the panorama will be lost!
Really cancel?</translation>
    </message>
    <message>
        <source>Vorgang wird abgebrochen</source>
        <translation>Canceling the operation</translation>
    </message>
    <message>
        <source>Diesen Hinweis nicht mehr anzeigen</source>
        <translation>Don&apos;t show this message again</translation>
    </message>
    <message>
        <source>Bild %d und %d:</source>
        <translation>Images %d and %d:</translation>
    </message>
    <message>
        <source>Bild %d:</source>
        <translation>Image %d:</translation>
    </message>
    <message>
        <source>1 Bild in</source>
        <translation>1 image in</translation>
    </message>
    <message>
        <source>%d von insgesamt %d Belichtungsreihen in</source>
        <translation>%d of %d exposure brackets in</translation>
    </message>
    <message>
        <source>%d von insgesamt %d Bildern in</source>
        <translation>%d of %d images in</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht geschrieben werden!</source>
        <translation>The file %1 cannot be written!</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Save Settings</translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Die Einstellung &apos;%1&apos; überschreiben?</source>
        <translation>Overwrite the setting &apos;%1&apos;?</translation>
    </message>
    <message>
        <source>Einstellung konnte nicht gespeichert werden!
Die Bezeichnung enthielt möglicherweise ein ungültiges Zeichen.</source>
        <translation>The setting could not be saved!
The name may have contained an invalid character.</translation>
    </message>
    <message>
        <source>Diese Einstellung wirklich löschen?</source>
        <translation>Really delete this setting?</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelöscht werden!</source>
        <translation>The file %1 cannot be deleted!</translation>
    </message>
    <message>
        <source>Interaktives 3D-Panorama</source>
        <translation>Interactive 3D panorama</translation>
    </message>
    <message>
        <source>Flaches 2D-Zoom-Bild</source>
        <translation>Flat 2D zoom image</translation>
    </message>
    <message>
        <source>Der Ausgabe-Ordner „%1“ existiert nicht.
Bitte einen anderen Ordner wählen!</source>
        <translation>The output folder “%1” does not exist.
Please choose another folder!</translation>
    </message>
    <message>
        <source>%1 besteht bereits.
Möchten Sie sie ersetzen?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Interaktives Panorama/Zoom-Bild speichern...</source>
        <translation>Save Interactive Panorama/Zoom Image...</translation>
    </message>
    <message>
        <source>Webseite mit interaktivem Panorama/Zoom-Bild (*.html)</source>
        <translation>Web page with interactive panorama/zoom image (*.html)</translation>
    </message>
    <message>
        <source>JPEG-Optionen</source>
        <translation>JPEG Options</translation>
    </message>
    <message>
        <source>Qualität:</source>
        <translation>Quality:</translation>
    </message>
    <message>
        <source>PNG-Optionen</source>
        <translation>PNG Options</translation>
    </message>
    <message>
        <source>Kompression:</source>
        <translation>Compression:</translation>
    </message>
    <message>
        <source>TIFF-Optionen (HDR)</source>
        <translation>TIFF Options (HDR)</translation>
    </message>
    <message>
        <source>TIFF-Optionen</source>
        <translation>TIFF Options</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Ausrichtung optimieren...</source>
        <translation>Optimizing the alignment...</translation>
    </message>
    <message>
        <source>Bilder ausrichten - Bild </source>
        <translation>Aligning images - image </translation>
    </message>
    <message>
        <source>Bilder ausrichten - Optimierung...</source>
        <translation>Aligning images - optimization...</translation>
    </message>
    <message>
        <source>Brennweite abschätzen...</source>
        <translation>Estimating the focal length...</translation>
    </message>
    <message>
        <source>Vignettierung abschätzen...</source>
        <translation>Estimating the vignetting...</translation>
    </message>
    <message>
        <source>Details anpassen...</source>
        <translation>Adjusting details...</translation>
    </message>
    <message>
        <source>Überblenden...</source>
        <translation>Blending...</translation>
    </message>
    <message>
        <source>Bild %ls laden...</source>
        <translation>Loading image %ls...</translation>
    </message>
    <message>
        <source>Bild(er) drehen</source>
        <translation>Rotating image(s)</translation>
    </message>
    <message>
        <source>Skalieren</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>Überblenden/Rendern (1/2)...</source>
        <translation>Blending/rendering (1/2)...</translation>
    </message>
    <message>
        <source>Überblenden/Rendern (2/2)...</source>
        <translation>Blending/rendering (2/2)...</translation>
    </message>
    <message>
        <source>Überblenden/Rendern...</source>
        <translation>Blending/rendering...</translation>
    </message>
    <message>
        <source>Speichern als Bild...</source>
        <translation>Saving as image...</translation>
    </message>
    <message>
        <source>Speichern als HDR-Bild...</source>
        <translation>Saving as HDR image...</translation>
    </message>
    <message>
        <source>Speichern als interaktives Panorama...</source>
        <translation>Saving as interactive panorama...</translation>
    </message>
    <message>
        <source>Bilder verformen...</source>
        <translation>Warping images...</translation>
    </message>
    <message>
        <source>Bildüberlappungen ermitteln...</source>
        <translation>Finding image overlaps...</translation>
    </message>
    <message>
        <source>Bild %d verformen...</source>
        <translation>Warping image %d...</translation>
    </message>
    <message>
        <source>Überlappung Bild %d und %d suchen...</source>
        <translation>Finding overlap of images %d and %d...</translation>
    </message>
    <message>
        <source>Panoramabild berechnen</source>
        <translation>Rendering the panorama image</translation>
    </message>
    <message>
        <source>Zuschneiden</source>
        <translation>Cropping</translation>
    </message>
    <message>
        <source>Filter anwenden</source>
        <translation>Applying filters</translation>
    </message>
    <message>
        <source>Fehler beim Laden von %ls !</source>
        <translation>Error loading %ls!</translation>
    </message>
    <message>
        <source>Unbekanntes Bildformat in Datei %ls !</source>
        <translation>Unknown image format in file %ls!</translation>
    </message>
    <message>
        <source>Fehler beim Laden als Bild von %ls !</source>
        <translation>Error loading %ls as an image!</translation>
    </message>
    <message>
        <source>Hotspot-Bitmaps dürfen nur eine maximale Breite oder Höhe von %d Pixel aufweisen!</source>
        <translation>Hotspot bitmaps may be at most %d pixels wide or high!</translation>
    </message>
    <message>
        <source>Nur sehr kleine Überlappungen gefunden!
Trotzdem versuchen Brennweite zu bestimmen?</source>
        <translation>Only very small overlaps found!
Try to determine the focal length anyway?</translation>
    </message>
    <message>
        <source>Nicht ausreichend Speicher im System verfügbar!
Versuchen Sie das Panorama mit verkleinerten Ausgangsbildern neu zu erzeugen!</source>
        <translation>Not enough memory available in the system!
Try to create the panorama again from smaller source images!</translation>
    </message>
    <message>
        <source>Nicht ausreichend temporärer Speicher auf der Festplatte verfügbar!
Bitte ändern Sie das Laufwerk zum Speichern temporärer Dateien.</source>
        <translation>Not enough temporary space available on the hard disk!
Please change the drive for temporary files.</translation>
    </message>
    <message>
        <source>%d x %d Pixel</source>
        <translation>%d x %d pixels</translation>
    </message>
    <message>
        <source> Ansicht: %.2f%%</source>
        <translation> View: %.2f%%</translation>
    </message>
    <message>
        <source>Seitenzahl: %d x %d Seiten</source>
        <translation>Pages: %d x %d</translation>
    </message>
    <message>
        <source>%d Seite(n) ausgewählt</source>
        <translation>%d page(s) selected</translation>
    </message>
    <message>
        <source>Status: %ls</source>
        <translation>Status: %ls</translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Bild wurde nicht gespeichert!</source>
        <translation>Error while saving! The image was not saved!</translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Datenträger möglicherweise voll oder schreibgeschützt.</source>
        <translation>Error while saving! The disk may be full or write-protected.</translation>
    </message>
    <message>
        <source>Vollbild-Fischauge</source>
        <translation>Full-frame fisheye</translation>
    </message>
    <message>
        <source>Rundbild-Fischauge</source>
        <translation>Circular fisheye</translation>
    </message>
    <message>
        <source>reguläres Objektiv</source>
        <translation>regular lens</translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Datenträger voll oder schreibgeschützt?</source>
        <translation>Error while saving! Disk full or write-protected?</translation>
    </message>
    <message>
        <source>Links-oben</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>Links-Mitte</source>
        <translation>Middle left</translation>
    </message>
    <message>
        <source>Links-unten</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>Mitte-oben</source>
        <translation>Top center</translation>
    </message>
    <message>
        <source>Zentriert</source>
        <translation>Centered</translation>
    </message>
    <message>
        <source>Mitte-unten</source>
        <translation>Bottom center</translation>
    </message>
    <message>
        <source>Rechts-oben</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>Rechts-Mitte</source>
        <translation>Middle right</translation>
    </message>
    <message>
        <source>Rechts-unten</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>Die Dateien für das interaktive Panorama/Zoom-Bild wurden erfolgreich gespeichert!
Im Ordner %1 wurden folgende Dateien erstellt:
%2Gesamtgröße der Dateien: %3 KB

Jetzt im Browser anzeigen?</source>
        <translation>The files of the interactive panorama/zoom image were saved!
The following files were created in the folder %1:
%2Total size of the files: %3 KB

Show it in the browser now?</translation>
    </message>
    <message>
        <source>Die Datei %1 konnte nicht geöffnet werden.</source>
        <translation>The file %1 could not be opened.</translation>
    </message>
    <message>
        <source>Das Handbuch wurde nicht gefunden:
%1</source>
        <translation>The manual was not found:
%1</translation>
    </message>
    <message>
        <source>Die Dokumentation des Korvane Viewers wurde nicht gefunden:
%1</source>
        <translation>The Korvane Viewer documentation was not found:
%1</translation>
    </message>
    <message>
        <source>%1 ist eines der Einzelbilder des Panoramas und wird nicht überschrieben.</source>
        <translation>%1 is one of the panorama&apos;s source images and is not overwritten.</translation>
    </message>
    <message>
        <source>%1 ist die Projektdatei und wird nicht überschrieben.</source>
        <translation>%1 is the project file and is not overwritten.</translation>
    </message>
    <message>
        <source>%1 besteht bereits und ist keine früher ausgegebene HTML5-Seite: die im Projekt gespeicherte Ausgabe überschreibt sie nicht.</source>
        <translation>%1 already exists and is not an HTML5 page output earlier: the output stored in the project does not overwrite it.</translation>
    </message>
    <message>
        <source>%1 besteht bereits und ist kein früher ausgegebenes Bild dieses Formats: die im Projekt gespeicherte Ausgabe überschreibt es nicht.</source>
        <translation>%1 already exists and is not an image of this format output earlier: the output stored in the project does not overwrite it.</translation>
    </message>
    <message>
        <source>Es ist kein Drucker eingerichtet.

Mit &apos;Einrichten...&apos; können Sie einen Drucker oder die Ausgabe in eine PDF-Datei wählen; das Poster wird dann auf dessen Seiten verteilt.</source>
        <translation>No printer is set up.

Use &apos;Setup...&apos; to choose a printer or output to a PDF file; the poster is then laid out on its pages.</translation>
    </message>
    <message>
        <source>%1 besteht bereits und gehört nicht zu einer früheren Ausgabe dieser Seite: der Export überschreibt es nicht.</source>
        <translation>%1 already exists and does not belong to an earlier output of this page: the export does not overwrite it.</translation>
    </message>
    <message>
        <source>Ein im Panorama enthaltenes Bild ist an seinem Speicherort ein Ordner, keine Datei: %ls
Sollen die Bilder in einem anderen Verzeichnis gesucht werden?</source>
        <translation>Where an image of the panorama is stored there is a folder, not a file: %ls
Search for the images in another folder?</translation>
    </message>
    <message>
        <source>Ein im Panorama enthaltenes Bild ist an seinem Speicherort eine benannte Pipe (FIFO), keine Datei: %ls
Sollen die Bilder in einem anderen Verzeichnis gesucht werden?</source>
        <translation>Where an image of the panorama is stored there is a named pipe (FIFO), not a file: %ls
Search for the images in another folder?</translation>
    </message>
    <message>
        <source>Ein im Panorama enthaltenes Bild ist an seinem Speicherort ein Gerät, keine Datei: %ls
Sollen die Bilder in einem anderen Verzeichnis gesucht werden?</source>
        <translation>Where an image of the panorama is stored there is a device, not a file: %ls
Search for the images in another folder?</translation>
    </message>
    <message>
        <source>Ein im Panorama enthaltenes Bild ist an seinem Speicherort keine gewöhnliche Datei: %ls
Sollen die Bilder in einem anderen Verzeichnis gesucht werden?</source>
        <translation>Where an image of the panorama is stored there is no regular file: %ls
Search for the images in another folder?</translation>
    </message>
    <message>
        <source>float</source>
        <translation>float</translation>
    </message>
    <message>
        <source>integer</source>
        <translation>integer</translation>
    </message>
    <message>
        <source>Weitere %d Dateien konnten nicht geladen werden.</source>
        <translation>%d more files could not be loaded.</translation>
    </message>
    <message>
        <source>(%1 KB)</source>
        <translation>(%1 KB)</translation>
    </message>
    <message>
        <source>Bilddaten:</source>
        <translation>Image data:</translation>
    </message>
    <message>
        <source>Die Bilder %ls und %ls liegen nicht dort, wo ihre Kontrollpunkte sie hinlegen (im Mittel %.0f Pixel auseinander): die Ausrichtung ist fehlgeschlagen.</source>
        <translation>The images %ls and %ls are not where their control points place them (%.0f pixels apart on average): the alignment failed.</translation>
    </message>
    <message>
        <source>Die Bilder %ls und %ls liegen übereinander, doch keine Kontrollpunkte verbinden sie: die Ausrichtung ist fehlgeschlagen.</source>
        <translation>The images %ls and %ls lie on top of each other, but no control points join them: the alignment failed.</translation>
    </message>
    <message>
        <source>Zwischen den Bildern %ls und %ls bleibt im Panorama eine Lücke von %.0f Grad, die kein Bild abdeckt: die Ausrichtung ist fehlgeschlagen.</source>
        <translation>Between the images %ls and %ls the panorama has a gap of %.0f degrees that no image covers: the alignment failed.</translation>
    </message>
    <message>
        <source>Die Karte wurde nicht exportiert: Jede Kartenart, auch OpenStreetMap, wird über Google Maps geladen und braucht einen Google Maps API-Key (mindestens 10 Zeichen).</source>
        <translation>The map was not exported: every map type, OpenStreetMap too, is loaded through Google Maps and needs a Google Maps API key (at least 10 characters).</translation>
    </message>
    <message>
        <source>%1: keine Datei</source>
        <translation>%1: not a file</translation>
    </message>
    <message>
        <source>%1: kein Bild</source>
        <translation>%1: not an image</translation>
    </message>
    <message>
        <source>%1: keine Tondatei (MP3, Ogg, WAV, FLAC oder MP4)</source>
        <translation>%1: not a sound file (MP3, Ogg, WAV, FLAC or MP4)</translation>
    </message>
    <message>
        <source>%1 ist eine symbolische Verknüpfung: die im Projekt gespeicherte Ausgabe wird nicht durch sie hindurch geschrieben.</source>
        <translation>%1 is a symbolic link: the output stored in the project is not written through it.</translation>
    </message>
    <message>
        <source>%1 wurde von diesem Programm für ein anderes Projekt ausgegeben: die im Projekt gespeicherte Ausgabe überschreibt es nicht.</source>
        <translation>%1 was written by this program for another project: the output stored in the project does not replace it.</translation>
    </message>
    <message>
        <source>Die im Projekt gespeicherte Ausgabe %1 liegt außerhalb des Projektordners %2.</source>
        <translation>The output %1 stored in the project lies outside the project&apos;s folder %2.</translation>
    </message>
    <message>
        <source>Trotzdem dort speichern?</source>
        <translation>Save it there anyway?</translation>
    </message>
    <message>
        <source>Die Bilder %ls und %ls liegen übereinander, zeigen aber nicht dasselbe: die Ausrichtung ist fehlgeschlagen.</source>
        <translation>The images %ls and %ls lie on top of each other but do not show the same view: the alignment failed.</translation>
    </message>
    <message>
        <source>Das Bild von %1 x %2 Pixeln braucht zum Laden %3 MB Speicher, mehr als die %4 MB, die das Programm nutzen darf.</source>
        <translation>The image of %1 x %2 pixels needs %3 MB of memory to load, more than the %4 MB the program may use.</translation>
    </message>
    <message>
        <source>%1 wurde von diesem Programm ohne Projekt ausgegeben (etwa über die Befehlszeile): die im Projekt gespeicherte Ausgabe überschreibt es nicht.</source>
        <translation>%1 was written by this program without a project (a command-line run, for instance): the output the project stores does not replace it.</translation>
    </message>
    <message>
        <source>%1 ist ein Bitmap, dessen Kennzeichen kein Projekt nachweisen kann: die im Projekt gespeicherte Ausgabe überschreibt es nicht.</source>
        <translation>%1 is a bitmap, whose mark cannot prove a project: the output the project stores does not replace it.</translation>
    </message>
    <message>
        <source>%1 trägt ein Kennzeichen dieses Programms, das diese Installation nicht bestätigt (empfangen, umbenannt oder nachgemacht): die im Projekt gespeicherte Ausgabe überschreibt es nicht.</source>
        <translation>%1 carries a mark of this program that this installation does not confirm (received, renamed or forged): the output the project stores does not replace it.</translation>
    </message>
    <message>
        <source>Das Projekt speichert für %1 Bild(er) eine Streifendrehung außerhalb von ±45° oder ohne gültigen Wert: sie wird als keine Drehung gelesen.</source>
        <translation>The project stores a strip roll outside ±45° or without a valid value for %1 image(s): it is read as no roll.</translation>
    </message>
    <message>
        <source>Das Bild von %1 x %2 Pixeln braucht zum Laden %3 MB Speicher, mehr als die %4 MB, die jetzt frei sind (das Programm darf %5 MB nutzen).</source>
        <translation>The image of %1 x %2 pixels needs %3 MB of memory to load, more than the %4 MB that are free now (the program may use %5 MB).</translation>
    </message>
    <message>
        <source>Die Bilder %ls und %ls zeigen dieselbe Ansicht, liegen im Panorama aber %.0f Grad auseinander: die Ausrichtung ist fehlgeschlagen.</source>
        <translation>The images %ls and %ls show the same view but lie %.0f degrees apart in the panorama: the alignment has failed.</translation>
    </message>
    <message>
        <source>Bild %1</source>
        <translation>Image %1</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Einzelbilder im Panorama zugeordnet werden.
Für %1 von %2 Bildern wurde keine Zuordnung gefunden!
Ohne Zuordnung: %3

Sie können
</source>
        <translation>Not all source images could be placed in the panorama.
No match was found for %1 of %2 images!
Without a match: %3

You can
</translation>
    </message>
</context>
<context>
    <name>QTranslator</name>
    <message>
        <source>languageName</source>
        <translation>English</translation>
    </message>
    <message>
        <source>languageLocale</source>
        <translation>en-US</translation>
    </message>
    <message>
        <source>languageVersion</source>
        <translation>version4.2</translation>
    </message>
</context>
<context>
    <name>RawSettingsDialog</name>
    <message>
        <source>Einstellungen für das Importieren von RAW-Bildern</source>
        <translation>Settings for Importing RAW Images</translation>
    </message>
    <message>
        <source>Einstellungen:</source>
        <translation>Settings:</translation>
    </message>
    <message>
        <source>Farbtiefe:</source>
        <translation>Color depth:</translation>
    </message>
    <message>
        <source>Farbraum:</source>
        <translation>Color space:</translation>
    </message>
    <message>
        <source>RAW-Vorverarbeitung</source>
        <translation>RAW preprocessing</translation>
    </message>
    <message>
        <source>Anwenden auf:</source>
        <translation>Apply to:</translation>
    </message>
    <message>
        <source>Kamera-Weißabgleich, falls möglich</source>
        <translation>Camera white balance, if possible</translation>
    </message>
    <message>
        <source>Automatischer Weißabgleich</source>
        <translation>Automatic white balance</translation>
    </message>
    <message>
        <source>Belichtung:</source>
        <translation>Exposure:</translation>
    </message>
    <message>
        <source>Erhält bei der Raw-Entwicklung so weit wie möglich die hellsten Töne im Bild.</source>
        <translation>Preserves the brightest tones of the image as far as possible during RAW development.</translation>
    </message>
    <message>
        <source>Lichter rekonstruieren</source>
        <translation>Reconstruct highlights</translation>
    </message>
    <message>
        <source>Vorschau aktualisieren</source>
        <translation>Update Preview</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>RectilinearDialog</name>
    <message>
        <source>Projektion erstellen</source>
        <translation>Create Projection</translation>
    </message>
    <message>
        <source>Konfiguration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Projektion:</source>
        <translation>Projection:</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Horizontale Ausrichtung:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Horizontal direction:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Vertikale Ausrichtung:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Vertical direction:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Horz. Sichtfeld (HFoV):&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Horz. field of view (HFoV):&lt;/a&gt;</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Stürzende Linien vermeiden</source>
        <translation>Avoid converging verticals</translation>
    </message>
    <message>
        <source>Nur innerhalb gültigem Bereich</source>
        <translation>Only within the valid area</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Distanz (Kompression):&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Distance (compression):&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Kompression oben:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Top compression:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Kompression unten:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Bottom compression:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Sichtfeld (FoV):&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Field of view (FoV):&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Stärke des Fischaugen-Effekts. Bei 0 entspricht die Darstellung der rectilinearen Projektion. Der Bildwinkel reduziert sich dabei auf maximal 170°.</source>
        <translation>Strength of the fisheye effect. At 0 the display matches the rectilinear projection. The angle of view is then reduced to at most 170°.</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Fischaugen-Effekt:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Fisheye effect:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Vollbild-Fischauge</source>
        <translation>Full-frame fisheye</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Horizontale Mitte:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Horizontal center:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Vertikale Mitte:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Vertical center:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Nur gültigen Bereich</source>
        <translation>Valid Area Only</translation>
    </message>
    <message>
        <source>Ausschnitt für Panorama auf gültigen Bereich beschränken</source>
        <translation>Restrict the panorama section to the valid area</translation>
    </message>
    <message>
        <source>Maximales Sichtfeld</source>
        <translation>Maximum Field of View</translation>
    </message>
    <message>
        <source>Komplettes 360x180°-Panorama berechnen</source>
        <translation>Render the complete 360x180° panorama</translation>
    </message>
    <message>
        <source>Transformation</source>
        <translation>Transformation</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Yaw:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Yaw:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Pitch:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Pitch:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Roll:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Roll:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Ausgabegröße:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Output size:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Aktivieren um Ausgabegröße bei Änderungen der Projektion oder des Ausschnitts beizubehalten.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Enable to keep the output size when the projection or the section changes.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Max. Breite/Höhe:</source>
        <translation>Max. width/height:</translation>
    </message>
    <message>
        <source>&lt;p&gt;Die tatsächliche Breite oder Höhe kann geringer ausfallen, wenn das maximale Sichtfeld für die Projektion erreicht ist. Zum Beispiel, wenn das Sichtfeld bereits 180° oder 360° erreicht hat.&lt;/p&gt;</source>
        <translation>&lt;p&gt;The actual width or height may turn out smaller when the maximum field of view for the projection is reached, for example when the field of view has already reached 180° or 360°.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Aktivieren um Seitenverhältnis bei Änderungen von Breite oder Höhe beizubehalten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Enable to keep the aspect ratio when the width or height changes.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>&lt;p&gt;Aktivieren um Pixelgröße bei Änderungen der Projektion oder des Ausschnitts beizubehalten.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Enable to keep the pixel size when the projection or the section changes.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation>Interpolation:</translation>
    </message>
    <message>
        <source>Bikubische Interpolation bietet eine höhere Detailschärfe im Bild</source>
        <translation>Bicubic interpolation gives sharper detail in the image</translation>
    </message>
    <message>
        <source>Seitenverhältnis:</source>
        <translation>Aspect ratio:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;Ergebnis:&lt;/td&gt;&lt;td&gt; y Megapixel&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;/td&gt;&lt;td&gt;y Pixel&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot; font-size:7pt;&quot;&gt;(Originalbild: x Pixel)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;Result:&lt;/td&gt;&lt;td&gt; y megapixels&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;/td&gt;&lt;td&gt;y pixels&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot; font-size:7pt;&quot;&gt;(Original image: x pixels)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Beispiele:</source>
        <translation>Examples:</translation>
    </message>
    <message>
        <source>Zuletzt verwendet:</source>
        <translation>Last used:</translation>
    </message>
    <message>
        <source>Diese Ansicht in der eingestellten Ausgabegröße berechnen</source>
        <translation>Render this view at the set output size</translation>
    </message>
    <message>
        <source>Bild erstellen</source>
        <translation>Create Image</translation>
    </message>
    <message>
        <source>Ergebnis</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation>Zoom in on the view</translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation>Zoom out of the view</translation>
    </message>
    <message>
        <source>Ansicht: 1:1</source>
        <translation>View: 1:1</translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>Drucken...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>&lt;p&gt;Zurück zur Übersicht&lt;/p&gt;</source>
        <translation>&lt;p&gt;Back to the overview&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Vorherige Projektion&lt;/p&gt;</source>
        <translation>&lt;p&gt;Previous projection&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Nächste Projektion&lt;/p&gt;</source>
        <translation>&lt;p&gt;Next projection&lt;/p&gt;</translation>
    </message>
    <message>
        <source>aktuell</source>
        <translation>current</translation>
    </message>
    <message>
        <source>%1:%2</source>
        <translation>%1:%2</translation>
    </message>
    <message>
        <source>&lt;p&gt;Einstellungen auf Vorgaben zurücksetzen. Klicken Sie mit der rechten Maustaste auf die individuellen Bezeichnungen, um einzelne Werte zurückzusetzen.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Reset the settings to the presets. Right-click the individual labels to reset single values.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vert. Sichtfeld (VFoV):</source>
        <translation>Vert. field of view (VFoV):</translation>
    </message>
    <message>
        <source>Horz. Sichtfeld (HFoV):</source>
        <translation>Horz. field of view (HFoV):</translation>
    </message>
    <message>
        <source>Vert. Sichtfeld (VFoV): %1°</source>
        <translation>Vert. field of view (VFoV): %1°</translation>
    </message>
    <message>
        <source>Normale perspektivische Projektion</source>
        <translation>Normal perspective projection</translation>
    </message>
    <message>
        <source>Würfelseite, 90° quadratisch</source>
        <translation>Cube face, 90° square</translation>
    </message>
    <message>
        <source>180°-Pannini für Architektur und Skylines</source>
        <translation>180° Pannini for architecture and skylines</translation>
    </message>
    <message>
        <source>Little Planet-Panorama</source>
        <translation>Little planet panorama</translation>
    </message>
    <message>
        <source>180°-Fulldome Projektion</source>
        <translation>180° fulldome projection</translation>
    </message>
    <message>
        <source>Vollsphärisches 360°x180°-Panorama</source>
        <translation>Full spherical 360°x180° panorama</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Position (x/y):</source>
        <translation>Position (x/y):</translation>
    </message>
    <message>
        <source>Transformation (y/p/r):</source>
        <translation>Transformation (y/p/r):</translation>
    </message>
    <message>
        <source>Max. Größe:</source>
        <translation>Max. size:</translation>
    </message>
    <message>
        <source>Hinweis: Wählen Sie per Maus den gewünschten Bildausschnitt. Mit dem Mausrad kann im Bild gezoomt werden.</source>
        <translation>Note: select the image section you want with the mouse. Use the mouse wheel to zoom in the image.</translation>
    </message>
    <message>
        <source>Sichtfeld einstellen...</source>
        <translation>Set Field of View...</translation>
    </message>
    <message>
        <source>horizontalen Fluchtpunkt verschieben</source>
        <translation>move the horizontal vanishing point</translation>
    </message>
    <message>
        <source>vertikalen Fluchtpunkt verschieben</source>
        <translation>move the vertical vanishing point</translation>
    </message>
    <message>
        <source>Projektion erstellen...</source>
        <translation>Creating the projection...</translation>
    </message>
    <message>
        <source>%.2f Megapixel</source>
        <translation>%.2f megapixels</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style=&quot;font-weight:600;&quot;&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;Ergebnis: &amp;nbsp;&lt;/td&gt;&lt;td&gt;%1&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;/td&gt;&lt;td&gt;%2 x %3 Pixel&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot;font-size:%4pt;&quot;&gt;(Originalbild: %5 x %6 Pixel)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style=&quot;font-weight:600;&quot;&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;Result: &amp;nbsp;&lt;/td&gt;&lt;td&gt;%1&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;/td&gt;&lt;td&gt;%2 x %3 pixels&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot;font-size:%4pt;&quot;&gt;(Original image: %5 x %6 pixels)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Hinweis!</source>
        <translation>Note!</translation>
    </message>
    <message>
        <source>Größen über %1 Megapixel können nur direkt auf einen Datenträger ausgegeben werden! Fortfahren?</source>
        <translation>Sizes above %1 megapixels can only be output directly to disk! Continue?</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Fehler beim Erstellen der Projektion!</source>
        <translation>Error creating the projection!</translation>
    </message>
    <message>
        <source>Ansicht: 1:%1</source>
        <translation>View: 1:%1</translation>
    </message>
    <message>
        <source>Ansicht: %1:1</source>
        <translation>View: %1:1</translation>
    </message>
    <message>
        <source>unbenannt</source>
        <translation>unnamed</translation>
    </message>
    <message>
        <source>Fehler!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Datenträger voll oder schreibgeschützt?</source>
        <translation>Error while saving! Disk full or write-protected?</translation>
    </message>
    <message>
        <source>Wählen Sie per Maus den gewünschten Bildausschnitt. Mit dem Mausrad kann im Bild gezoomt werden.</source>
        <translation>Select the image section you want with the mouse. Use the mouse wheel to zoom in the image.</translation>
    </message>
    <message>
        <source>Übersicht über die verfügbaren Projektionen</source>
        <translation>Overview of the available projections</translation>
    </message>
    <message>
        <source>Perspektivisch (Rectilinear)</source>
        <translation>Rectilinear (perspective)</translation>
    </message>
    <message>
        <source>Perspektivische (rectilineare) Projektion</source>
        <translation>Rectilinear (perspective) projection</translation>
    </message>
    <message>
        <source>Diese Projektion ahmt ein normales Kameraobjektiv nach und zeigt gerade Linien als gerade an, ohne die Winkel zu verändern. Sie ist ideal für schmale Sichtfelder, kann aber bei Weitwinkelansichten Objekte in Randnähe verzerren.</source>
        <translation>This projection imitates a normal camera lens and shows straight lines as straight without changing the angles. It is ideal for narrow fields of view, but can distort objects near the edges in wide-angle views.</translation>
    </message>
    <message>
        <source>Pannini</source>
        <translation>Pannini</translation>
    </message>
    <message>
        <source>Pannini Projektion</source>
        <translation>Pannini projection</translation>
    </message>
    <message>
        <source>Ideal für eine natürlich wirkende Darstellung von Weitwinkelansichten weit über einen Winkel von 180° hinaus. Diese von klassischen Architekturzeichnungen inspirierte Projektion reduziert Verzerrungen in Weitwinkelansichten, indem sie gerade vertikale Linien als gerade erhält und eine Balance zwischen Perspektive und Kompression findet. Sie eignet sich hervorragend für Innenraum-, Architektur- und Stadtfotografie.</source>
        <translation>Ideal for a natural-looking display of wide-angle views well beyond 180°. Inspired by classical architectural drawings, this projection reduces distortion in wide-angle views by keeping vertical lines straight and balancing perspective and compression. It is excellent for interior, architecture and city photography.</translation>
    </message>
    <message>
        <source>Little Planet (Stereographisch)</source>
        <translation>Little Planet (stereographic)</translation>
    </message>
    <message>
        <source>Little Planet (stereographische) Projektion</source>
        <translation>Little Planet (stereographic) projection</translation>
    </message>
    <message>
        <source>Dieser Typ von Fischaugen-Projektion erzeugt einen kreisförmigen, planetenähnlichen Effekt, indem das Panorama als Kugel auf eine Ebene projiziert wird. Sie ist beliebt für kreative und künstlerische Darstellungen von Panoramabildern.</source>
        <translation>This kind of fisheye projection creates a circular, planet-like effect by projecting the panorama as a sphere onto a plane. It is popular for creative and artistic presentations of panorama images.</translation>
    </message>
    <message>
        <source>Fischauge (Equidistant)</source>
        <translation>Fisheye (equidistant)</translation>
    </message>
    <message>
        <source>Fischaugen-Projektion (equidistant)</source>
        <translation>Fisheye projection (equidistant)</translation>
    </message>
    <message>
        <source>Diese Projektion bildet eine Art von Fischaugen-Objektiv nach. Bei der äquidistanten Fischaugenprojektion bleiben die Entfernungen vom Bildmittelpunkt zu jedem anderen Punkt auf dem Bild erhalten, was zu geraden Linien führt, die nach außen strahlen. Projektionen von 180° und mehr, die senkrecht nach oben zeigen, werden in Planeterien als sog. Fulldome-Projektionen genutzt.</source>
        <translation>This projection imitates one kind of fisheye lens. The equidistant fisheye projection keeps the distances from the image center to every other point of the image, which gives straight lines radiating outwards. Projections of 180° and more pointing straight up are used in planetariums as so-called fulldome projections.</translation>
    </message>
    <message>
        <source>Fischauge (Orthographisch)</source>
        <translation>Fisheye (orthographic)</translation>
    </message>
    <message>
        <source>Fischaugen-Projektion (orthographisch)</source>
        <translation>Fisheye projection (orthographic)</translation>
    </message>
    <message>
        <source>Nachbildung einer weiteren Art von Fischaugen-Objektiv mit einem maximalen Sichtfeld von 180°. Das projizierte Bild erscheint dabei wie eine Kugel. Es ergeben sich starke Verzerrungen in der Nähe des Bildrandes, aber das Bild ist in der Mitte weniger gestaucht.</source>
        <translation>Imitates another kind of fisheye lens with a maximum field of view of 180°. The projected image looks like a sphere. There is strong distortion near the image edge, but the image is less compressed in the middle.</translation>
    </message>
    <message>
        <source>Sphärisch (Equirectangular)</source>
        <translation>Spherical (equirectangular)</translation>
    </message>
    <message>
        <source>Sphärische Projektion (equirectangular)</source>
        <translation>Spherical projection (equirectangular)</translation>
    </message>
    <message>
        <source>Diese Projektion bildet Längen- und Breitengrade direkt auf ein rechteckiges Bild ab. Sie ist der Standard für 360°-Panoramen und virtuelle Rundgänge, verursacht aber in der Nähe der Pole eine extreme Streckung.</source>
        <translation>This projection maps lines of longitude and latitude directly onto a rectangular image. It is the standard for 360° panoramas and virtual tours, but causes extreme stretching near the poles.</translation>
    </message>
    <message>
        <source>Miller</source>
        <translation>Miller</translation>
    </message>
    <message>
        <source>Miller-Projektion</source>
        <translation>Miller projection</translation>
    </message>
    <message>
        <source>Eine modifizierte Mercator-Projektion, die Verzerrungen in der Nähe der Pole reduziert. Sie kann visuell ansprechender sein als die standardmäßige equirektangulare Projektion, wobei ein zylindrisches Layout beibehalten wird.</source>
        <translation>A modified Mercator projection that reduces distortion near the poles. It can look more pleasing than the standard equirectangular projection while keeping a cylindrical layout.</translation>
    </message>
    <message>
        <source>Gall (Stereographisch)</source>
        <translation>Gall (stereographic)</translation>
    </message>
    <message>
        <source>Gall-Projektion (stereographisch)</source>
        <translation>Gall projection (stereographic)</translation>
    </message>
    <message>
        <source>Die stereografische Gall-Projektion ist eine Form der zylindrischen Projektion. Sie ist ein Kompromiss zwischen Form- und Flächenverzerrung. Sie bietet eine visuell ansprechende Möglichkeit zur Darstellung großer Sichtfelder mit minimaler Verzerrung im Bereich der Mitten.</source>
        <translation>The Gall stereographic projection is a kind of cylindrical projection. It is a compromise between shape and area distortion. It offers a pleasing way to show large fields of view with minimal distortion in the middle.</translation>
    </message>
    <message>
        <source>Mercator</source>
        <translation>Mercator</translation>
    </message>
    <message>
        <source>Mercator-Projektion</source>
        <translation>Mercator projection</translation>
    </message>
    <message>
        <source>Als eine Art der Zylinderprojektion erhält die Meractor-Projektion die lokalen Winkel, führt aber zu einer starken Verzerrung in der Nähe der Pole. Diese Projektion kann kreativ in Panoramabildern eingesetzt werden und ist ideal, wenn ein Seitenverhältnis von 1:1 erwünscht ist.</source>
        <translation>As a kind of cylindrical projection, the Mercator projection keeps local angles but causes strong distortion near the poles. This projection can be used creatively in panorama images and is ideal when an aspect ratio of 1:1 is wanted.</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrical</translation>
    </message>
    <message>
        <source>Zylindrische Projektion</source>
        <translation>Cylindrical projection</translation>
    </message>
    <message>
        <source>Bildet die 360°-Ansicht auf die Innenseite eines Zylinders ab, der wiederum als flaches Bild ausgerollt wird. Gerade, vertikale Linien bleiben wie bei allen Arten der Zylinderprojektion erhalten, alle horizontalen Linien mit Ausnahme der Horizontlinie sind gekrümmt. Vertikal ist der maximale Bildwinkel auf ca. 120° begrenzt. Darüber hinaus sind die Randbereiche stark verzerrt.</source>
        <translation>Maps the 360° view onto the inside of a cylinder, which is then unrolled into a flat image. As with all kinds of cylindrical projection, straight vertical lines are kept; all horizontal lines except the horizon are curved. The vertical angle of view is limited to about 120°. Beyond that, the edges are strongly distorted.</translation>
    </message>
    <message>
        <source>Transversal Sphärisch (Cassini)</source>
        <translation>Transverse spherical (Cassini)</translation>
    </message>
    <message>
        <source>Transversale sphärische Projektion (Cassini)</source>
        <translation>Transverse spherical projection (Cassini)</translation>
    </message>
    <message>
        <source>Entspricht der sphärischen Projektion, ist aber um 90 Grad gedreht. Auf diese Weise kann sie 360 Grad vertikal und 180 Grad horizontal darstellen. Gut geeignet für Panoramen mit Schwerpunkt auf einem großen vertikalen Sichtfeld.</source>
        <translation>Like the spherical projection, but turned by 90 degrees. This way it can show 360 degrees vertically and 180 degrees horizontally. Well suited to panoramas that focus on a large vertical field of view.</translation>
    </message>
    <message>
        <source>Transversal Miller</source>
        <translation>Transverse Miller</translation>
    </message>
    <message>
        <source>Transversale Miller-Projektion</source>
        <translation>Transverse Miller projection</translation>
    </message>
    <message>
        <source>Entspricht der Miller-Projektion, jedoch um 90 Grad gedreht.</source>
        <translation>Like the Miller projection, but turned by 90 degrees.</translation>
    </message>
    <message>
        <source>Transversal Gall (Stereograpisch)</source>
        <translation>Transverse Gall (stereographic)</translation>
    </message>
    <message>
        <source>Transversale Gall-Projektion (stereograpisch)</source>
        <translation>Transverse Gall projection (stereographic)</translation>
    </message>
    <message>
        <source>Entspricht der stereografischen Gall-Projektion, jedoch um 90 Grad gedreht.</source>
        <translation>Like the Gall stereographic projection, but turned by 90 degrees.</translation>
    </message>
    <message>
        <source>Transversal Mercator</source>
        <translation>Transverse Mercator</translation>
    </message>
    <message>
        <source>Transversale Mercator-Projektion</source>
        <translation>Transverse Mercator projection</translation>
    </message>
    <message>
        <source>Entspricht der Mercator-Projektion, jedoch um 90 Grad gedreht.</source>
        <translation>Like the Mercator projection, but turned by 90 degrees.</translation>
    </message>
    <message>
        <source>Transversal Zylindrisch</source>
        <translation>Transverse cylindrical</translation>
    </message>
    <message>
        <source>Transversale zylindrische Projektion</source>
        <translation>Transverse cylindrical projection</translation>
    </message>
    <message>
        <source>Äquivalent zur zylindrischen Projektion, jedoch um 90 Grad gedreht. Gut geeignet für schmale vertikale Panoramen.</source>
        <translation>Equivalent to the cylindrical projection, but turned by 90 degrees. Well suited to narrow vertical panoramas.</translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation>Bilinear</translation>
    </message>
    <message>
        <source>Bikubisch (normal)</source>
        <translation>Bicubic (normal)</translation>
    </message>
    <message>
        <source>Bikubisch (schärfer)</source>
        <translation>Bicubic (sharper)</translation>
    </message>
    <message>
        <source>Bikubisch (weicher)</source>
        <translation>Bicubic (softer)</translation>
    </message>
    <message>
        <source>Lanczos3 (Sinc36)</source>
        <translation>Lanczos3 (Sinc36)</translation>
    </message>
    <message>
        <source>Lanczos4 (Sinc64)</source>
        <translation>Lanczos4 (Sinc64)</translation>
    </message>
    <message>
        <source>Lanczos8 (Sinc256)</source>
        <translation>Lanczos8 (Sinc256)</translation>
    </message>
    <message>
        <source>Spline16</source>
        <translation>Spline16</translation>
    </message>
    <message>
        <source>Spline36</source>
        <translation>Spline36</translation>
    </message>
    <message>
        <source>Spline64</source>
        <translation>Spline64</translation>
    </message>
    <message>
        <source>Keine (NN)</source>
        <translation>None (NN)</translation>
    </message>
    <message>
        <source>Horizontale Ausrichtung:</source>
        <translation>Horizontal direction:</translation>
    </message>
    <message>
        <source>Vertikale Ausrichtung:</source>
        <translation>Vertical direction:</translation>
    </message>
    <message>
        <source>Yaw:</source>
        <translation>Yaw:</translation>
    </message>
    <message>
        <source>Pitch:</source>
        <translation>Pitch:</translation>
    </message>
    <message>
        <source>Roll:</source>
        <translation>Roll:</translation>
    </message>
    <message>
        <source>Distanz (Kompression):</source>
        <translation>Distance (compression):</translation>
    </message>
    <message>
        <source>Kompression oben:</source>
        <translation>Compression top:</translation>
    </message>
    <message>
        <source>Kompression unten:</source>
        <translation>Compression bottom:</translation>
    </message>
    <message>
        <source>Sichtfeld (FoV):</source>
        <translation>Field of view (FoV):</translation>
    </message>
    <message>
        <source>Fischaugen-Effekt:</source>
        <translation>Fisheye effect:</translation>
    </message>
    <message>
        <source>Horizontale Mitte:</source>
        <translation>Horizontal center:</translation>
    </message>
    <message>
        <source>Vertikale Mitte:</source>
        <translation>Vertical center:</translation>
    </message>
    <message>
        <source>Ausgabegröße:</source>
        <translation>Output size:</translation>
    </message>
</context>
<context>
    <name>Renderer3D</name>
    <message>
        <source>Vorschau mit geringer Qualität/niedriger Auflösung!</source>
        <translation>Low-quality/low-resolution preview!</translation>
    </message>
</context>
<context>
    <name>RotateDialog</name>
    <message>
        <source>Bild drehen</source>
        <translation>Rotate Image</translation>
    </message>
    <message>
        <source>Winkel:</source>
        <translation>Angle:</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Ränder automatisch beschneiden</source>
        <translation>Crop edges automatically</translation>
    </message>
    <message>
        <source>Raster einblenden</source>
        <translation>Show grid</translation>
    </message>
</context>
<context>
    <name>SaveAsImgDlg</name>
    <message>
        <source>Als Bild speichern...</source>
        <translation>Save As Image...</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Dateityp:</source>
        <translation>File type:</translation>
    </message>
    <message>
        <source>Komprimierung...</source>
        <translation>Compression...</translation>
    </message>
    <message>
        <source>Farbtiefe:</source>
        <translation>Color depth:</translation>
    </message>
    <message>
        <source>8 Bit/Kanal</source>
        <translation>8 bits/channel</translation>
    </message>
    <message>
        <source>16 Bit/Kanal</source>
        <translation>16 bits/channel</translation>
    </message>
    <message>
        <source>Farbraum:</source>
        <translation>Color space:</translation>
    </message>
    <message>
        <source>beibehalten, wenn möglich</source>
        <translation>keep if possible</translation>
    </message>
    <message>
        <source>sRGB</source>
        <translation>sRGB</translation>
    </message>
    <message>
        <source>ACEScg</source>
        <translation>ACEScg</translation>
    </message>
    <message>
        <source>ACES 2065-1</source>
        <translation>ACES 2065-1</translation>
    </message>
    <message>
        <source>compatible with Adobe RGB (1998)</source>
        <translation>compatible with Adobe RGB (1998)</translation>
    </message>
    <message>
        <source>DCI-P3</source>
        <translation>DCI-P3</translation>
    </message>
    <message>
        <source>Display P3 D50</source>
        <translation>Display P3 D50</translation>
    </message>
    <message>
        <source>Display P3 D65</source>
        <translation>Display P3 D65</translation>
    </message>
    <message>
        <source>ProPhotoRGB</source>
        <translation>ProPhotoRGB</translation>
    </message>
    <message>
        <source>ProPhotoRGB (gamma 2.4)</source>
        <translation>ProPhotoRGB (gamma 2.4)</translation>
    </message>
    <message>
        <source>Rec.2020</source>
        <translation>Rec.2020</translation>
    </message>
    <message>
        <source>Wide-gamut RGB</source>
        <translation>Wide-gamut RGB</translation>
    </message>
    <message>
        <source>HDR-Bild</source>
        <translation>HDR Image</translation>
    </message>
    <message>
        <source>16 Bit/Kanal (float)</source>
        <translation>16 bits/channel (float)</translation>
    </message>
    <message>
        <source>32 Bit/Kanal (float)</source>
        <translation>32 bits/channel (float)</translation>
    </message>
    <message>
        <source>Linear sRGB</source>
        <translation>Linear sRGB</translation>
    </message>
    <message>
        <source>Linear ACEScg</source>
        <translation>Linear ACEScg</translation>
    </message>
    <message>
        <source>Linear ACES2065-1</source>
        <translation>Linear ACES2065-1</translation>
    </message>
    <message>
        <source>Linear Adobe RGB (1998)</source>
        <translation>Linear Adobe RGB (1998)</translation>
    </message>
    <message>
        <source>Linear P3</source>
        <translation>Linear P3</translation>
    </message>
    <message>
        <source>Linear ProPhoto RGB</source>
        <translation>Linear ProPhoto RGB</translation>
    </message>
    <message>
        <source>Linear Rec.2020</source>
        <translation>Linear Rec.2020</translation>
    </message>
    <message>
        <source>Linear Wide-gamut</source>
        <translation>Linear Wide-gamut</translation>
    </message>
    <message>
        <source>Metadaten</source>
        <translation>Metadata</translation>
    </message>
    <message>
        <source>Exif-Daten übernehmen</source>
        <translation>Copy Exif data</translation>
    </message>
    <message>
        <source>Auflösung: </source>
        <translation>Resolution: </translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
</context>
<context>
    <name>SavePostProcessingDialog</name>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Save Settings</translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>HDR / Tone Mapping</source>
        <translation>HDR / tone mapping</translation>
    </message>
    <message>
        <source>Belichtungsfusion (Exposure Fusion)</source>
        <translation>Exposure fusion</translation>
    </message>
    <message>
        <source>Nachbearbeitung</source>
        <translation>Post-processing</translation>
    </message>
    <message>
        <source>Licht</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Klarheit</source>
        <translation>Clarity</translation>
    </message>
    <message>
        <source>Tonkurve</source>
        <translation>Tone curve</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Color balance</translation>
    </message>
    <message>
        <source>Alle auswählen</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Keine auswählen</source>
        <translation>Select None</translation>
    </message>
</context>
<context>
    <name>SizeDialog</name>
    <message>
        <source>Panorama skalieren</source>
        <translation>Resize Panorama</translation>
    </message>
    <message>
        <source>Neue Größe</source>
        <translation>New size</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>x  Höhe</source>
        <translation>x  Height</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Seitenverhältnis beibehalten</source>
        <translation>Keep aspect ratio</translation>
    </message>
    <message>
        <source>Reale Abmessungen</source>
        <translation>Physical dimensions</translation>
    </message>
    <message>
        <source>Bei Auflösung von</source>
        <translation>At a resolution of</translation>
    </message>
    <message>
        <source>Dpi</source>
        <translation>Dpi</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>korvane: Das Fenster braucht eine Anzeige, und keine ist gesetzt (DISPLAY); ein Lauf mit -x braucht keine</source>
        <translation>korvane: the window needs a display, and none is set (DISPLAY); a run with -x needs none</translation>
    </message>
    <message>
        <source>korvane: Das Fenster braucht eine Anzeige, und DISPLAY=%1 lässt sich nicht öffnen; ein Lauf mit -x braucht keine</source>
        <translation>korvane: the window needs a display, and DISPLAY=%1 cannot be opened; a run with -x needs none</translation>
    </message>
    <message>
        <source>korvane: Das Fenster braucht eine Anzeige, und keine ließ sich öffnen; ein Lauf mit -x braucht keine</source>
        <translation>korvane: the window needs a display, and none could be opened; a run with -x needs none</translation>
    </message>
</context>
<context>
    <name>ToolPresets</name>
    <message>
        <source>Fehler!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Einstellung konnte nicht geladen werden!</source>
        <translation>The setting could not be loaded!</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Einstellung konnte nicht gespeichert werden!
Die Bezeichnung enthielt möglicherweise ein ungültiges Zeichen.</source>
        <translation>The setting could not be saved!
The name may have contained an invalid character.</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Eine Einstellung mit dieser Bezeichnung existiert bereits!
Überschreiben?</source>
        <translation>A setting with this name already exists!
Overwrite it?</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Save Settings</translation>
    </message>
</context>
<context>
    <name>ToolSettingsDialog</name>
    <message>
        <source>Möchten Sie &quot;%ls&quot; wirklich löschen?</source>
        <translation>Do you really want to delete &quot;%ls&quot;?</translation>
    </message>
</context>
<context>
    <name>ToolboxDialog</name>
    <message>
        <source>Werkzeuge</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <source>Vorheriges Bild/Vorherige Überlappung</source>
        <translation>Previous image/previous overlap</translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <source>Nächstes Bild/Nächste Überlappung</source>
        <translation>Next image/next overlap</translation>
    </message>
    <message>
        <source>Einstellung laden</source>
        <translation>Load settings</translation>
    </message>
    <message>
        <source>Diese Einstellung speichern</source>
        <translation>Save these settings</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Fertig!</source>
        <translation>Done!</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ToolboxHotspots</name>
    <message>
        <source>Pfeil</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>Pfeil, hoch</source>
        <translation>Arrow, up</translation>
    </message>
    <message>
        <source>Pfeil, hoch, groß</source>
        <translation>Arrow, up, large</translation>
    </message>
    <message>
        <source>Pfeil, links</source>
        <translation>Arrow, left</translation>
    </message>
    <message>
        <source>Pfeil, links, groß</source>
        <translation>Arrow, left, large</translation>
    </message>
    <message>
        <source>Pfeil, rechts</source>
        <translation>Arrow, right</translation>
    </message>
    <message>
        <source>Pfeil, rechts, groß</source>
        <translation>Arrow, right, large</translation>
    </message>
    <message>
        <source>Pfeil, runter</source>
        <translation>Arrow, down</translation>
    </message>
    <message>
        <source>Pfeil, runter, groß</source>
        <translation>Arrow, down, large</translation>
    </message>
    <message>
        <source>Pfeil, kreisförmig</source>
        <translation>Arrow, circular</translation>
    </message>
    <message>
        <source>Pfeil, kreisförmig, groß</source>
        <translation>Arrow, circular, large</translation>
    </message>
    <message>
        <source>Pfeil, hoch, kreisförmig</source>
        <translation>Arrow, up, circular</translation>
    </message>
    <message>
        <source>Pfeil, hoch, kreisförmig, groß</source>
        <translation>Arrow, up, circular, large</translation>
    </message>
    <message>
        <source>Pfeil, links, kreisförmig</source>
        <translation>Arrow, left, circular</translation>
    </message>
    <message>
        <source>Pfeil, links, kreisförmig, groß</source>
        <translation>Arrow, left, circular, large</translation>
    </message>
    <message>
        <source>Pfeil, rechts, kreisförmig</source>
        <translation>Arrow, right, circular</translation>
    </message>
    <message>
        <source>Pfeil, rechts, kreisförmig, groß</source>
        <translation>Arrow, right, circular, large</translation>
    </message>
    <message>
        <source>Pfeil, runter, kreisförmig</source>
        <translation>Arrow, down, circular</translation>
    </message>
    <message>
        <source>Pfeil, runter, kreisförmig, groß</source>
        <translation>Arrow, down, circular, large</translation>
    </message>
    <message>
        <source>Information, weiß</source>
        <translation>Information, white</translation>
    </message>
    <message>
        <source>Information, weiß, groß</source>
        <translation>Information, white, large</translation>
    </message>
    <message>
        <source>Information, blau</source>
        <translation>Information, blue</translation>
    </message>
    <message>
        <source>Information, blau, groß</source>
        <translation>Information, blue, large</translation>
    </message>
    <message>
        <source>Marker, weiß</source>
        <translation>Marker, white</translation>
    </message>
    <message>
        <source>Marker, weiß, groß</source>
        <translation>Marker, white, large</translation>
    </message>
    <message>
        <source>Marker, weiß mit Schatten</source>
        <translation>Marker, white with shadow</translation>
    </message>
    <message>
        <source>Marker, weiß mit Schatten, groß</source>
        <translation>Marker, white with shadow, large</translation>
    </message>
    <message>
        <source>Marker, rot</source>
        <translation>Marker, red</translation>
    </message>
    <message>
        <source>Marker, rot, groß</source>
        <translation>Marker, red, large</translation>
    </message>
    <message>
        <source>Marker, grün</source>
        <translation>Marker, green</translation>
    </message>
    <message>
        <source>Marker, grün, groß</source>
        <translation>Marker, green, large</translation>
    </message>
    <message>
        <source>Marker, blau</source>
        <translation>Marker, blue</translation>
    </message>
    <message>
        <source>Marker, blau, groß</source>
        <translation>Marker, blue, large</translation>
    </message>
    <message>
        <source>Marker, gelb</source>
        <translation>Marker, yellow</translation>
    </message>
    <message>
        <source>Marker, gelb, groß</source>
        <translation>Marker, yellow, large</translation>
    </message>
    <message>
        <source>Ziel, weiß</source>
        <translation>Target, white</translation>
    </message>
    <message>
        <source>Ziel, weiß, groß</source>
        <translation>Target, white, large</translation>
    </message>
    <message>
        <source>Ziel, rot</source>
        <translation>Target, red</translation>
    </message>
    <message>
        <source>Ziel, rot, groß</source>
        <translation>Target, red, large</translation>
    </message>
    <message>
        <source>Ziel, grün</source>
        <translation>Target, green</translation>
    </message>
    <message>
        <source>Ziel, grün, groß</source>
        <translation>Target, green, large</translation>
    </message>
    <message>
        <source>Ziel, blau</source>
        <translation>Target, blue</translation>
    </message>
    <message>
        <source>Ziel, blau, groß</source>
        <translation>Target, blue, large</translation>
    </message>
    <message>
        <source>Ziel, gelb</source>
        <translation>Target, yellow</translation>
    </message>
    <message>
        <source>Ziel, gelb, groß</source>
        <translation>Target, yellow, large</translation>
    </message>
    <message>
        <source>Kreis</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>Kreis, groß</source>
        <translation>Circle, large</translation>
    </message>
    <message>
        <source>Ring</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>Ring, groß</source>
        <translation>Ring, large</translation>
    </message>
    <message>
        <source>Pfeil, vorwärts</source>
        <translation>Arrow, forward</translation>
    </message>
    <message>
        <source>Pfeil, vorwärts, groß</source>
        <translation>Arrow, forward, large</translation>
    </message>
    <message>
        <source>Variante 1</source>
        <translation>Variant 1</translation>
    </message>
    <message>
        <source>Variante 2</source>
        <translation>Variant 2</translation>
    </message>
    <message>
        <source>Variante 3</source>
        <translation>Variant 3</translation>
    </message>
    <message>
        <source>Variante 4</source>
        <translation>Variant 4</translation>
    </message>
    <message>
        <source>Variante 5</source>
        <translation>Variant 5</translation>
    </message>
    <message>
        <source>Variante 6</source>
        <translation>Variant 6</translation>
    </message>
    <message>
        <source>Variante 7</source>
        <translation>Variant 7</translation>
    </message>
</context>
<context>
    <name>UpdateCheckDlg</name>
    <message>
        <source>Neue Version verfügbar</source>
        <translation>New Version Available</translation>
    </message>
    <message>
        <source>Ein kostenfreies Update auf Korvane ... ist verfügbar</source>
        <translation>A free update to Korvane ... is available</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;update&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Update-Information...&lt;/span&gt;&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;update&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Update information...&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;close&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Schließen&lt;/span&gt;&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;close&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Close&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;download&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Zur Download-Seite...&lt;/span&gt;&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;download&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Go to the download page...&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>ViewTools</name>
    <message>
        <source>Mit der Maus können Sie eine Überlappung markieren und die Lage korrigieren.</source>
        <translation>Use the mouse to mark an overlap and correct its position.</translation>
    </message>
    <message>
        <source>Ziehen Sie mit der Maus an den Rändern der Überlappungen, um den Überblendbereich zu ändern.</source>
        <translation>Drag the edges of the overlaps with the mouse to change the blending area.</translation>
    </message>
    <message>
        <source>Sie können mit der Maus einzelne Bilder markieren und im Einstellfenster deren Helligkeit korrigieren.</source>
        <translation>Use the mouse to mark single images and correct their brightness in the settings window.</translation>
    </message>
    <message>
        <source>Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern bzw. die Mitte verschieben.</source>
        <translation>Drag the edges to change the size of the area to crop, or move its center.</translation>
    </message>
    <message>
        <source>Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern und ihn an den Ecken drehen.</source>
        <translation>Drag the edges to change the size of the area to crop, and its corners to rotate it.</translation>
    </message>
    <message>
        <source>Mit der Maus können Sie einzelne Kachelpaare anwählen und gegeneinander verschieben. Strg-Taste für Mehrfachselektion.</source>
        <translation>Use the mouse to select tile pairs and shift them against each other. Ctrl key for multiple selection.</translation>
    </message>
    <message>
        <source>Markieren Sie den Horizont. Schätzen Sie die Lage, falls Gebäude oder Berge den Horizont verdecken.</source>
        <translation>Mark the horizon. Estimate its position if buildings or mountains hide the horizon.</translation>
    </message>
    <message>
        <source>Bearbeitung des Freiform-Hotspots kann mit einem Doppelklick beendet werden.</source>
        <translation>Double-click to finish editing the freeform hotspot.</translation>
    </message>
    <message>
        <source>Mehrere Bilder durch linke Maustaste + Umschalt- oder Strg-Taste markieren</source>
        <translation>Select several images with the left mouse button + Shift or Ctrl key</translation>
    </message>
    <message>
        <source>pan: %.2f, tilt: %.2f</source>
        <translation>pan: %.2f, tilt: %.2f</translation>
    </message>
    <message>
        <source>pan: %.2f°, tilt: %.2f°</source>
        <translation>pan: %.2f°, tilt: %.2f°</translation>
    </message>
    <message>
        <source>Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern.</source>
        <translation>Drag the edges to change the size of the area to crop.</translation>
    </message>
    <message>
        <source>Doppelklick auf ein Bild oder eine Bildverknüpfung zum Öffnen des Kontrollpunkt-Editors</source>
        <translation>Double-click an image or an image link to open the control point editor</translation>
    </message>
    <message>
        <source>Fügen Sie ein nicht zugeordnetes Bild mittels Drag&amp;Drop hinzu</source>
        <translation>Add an unassigned image by drag and drop</translation>
    </message>
    <message>
        <source>pan: -, tilt: -</source>
        <translation>pan: -, tilt: -</translation>
    </message>
</context>
<context>
    <name>alignMrWidget</name>
    <message>
        <source>Bildausrichtung bearbeiten</source>
        <translation>Edit Image Alignment</translation>
    </message>
    <message>
        <source>Aktuelles Bild</source>
        <translation>Current image</translation>
    </message>
    <message>
        <source>Bild x:</source>
        <translation>Image x:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Viewpoint-Korrektur:</source>
        <translation>Viewpoint correction:</translation>
    </message>
    <message>
        <source>Yaw:</source>
        <translation>Yaw:</translation>
    </message>
    <message>
        <source>Pitch:</source>
        <translation>Pitch:</translation>
    </message>
    <message>
        <source>Roll:</source>
        <translation>Roll:</translation>
    </message>
    <message>
        <source>VP-Yaw:</source>
        <translation>VP-Yaw:</translation>
    </message>
    <message>
        <source>VP-Pitch:</source>
        <translation>VP-Pitch:</translation>
    </message>
    <message>
        <source>VP-X:</source>
        <translation>VP-X:</translation>
    </message>
    <message>
        <source>VP-Y:</source>
        <translation>VP-Y:</translation>
    </message>
    <message>
        <source>VP-Z:</source>
        <translation>VP-Z:</translation>
    </message>
</context>
<context>
    <name>blendWidget</name>
    <message>
        <source>Überblendungen bearbeiten</source>
        <translation>Edit Blending</translation>
    </message>
    <message>
        <source>Aktuelle Überlappung</source>
        <translation>Current overlap</translation>
    </message>
    <message>
        <source>Bild x und y:</source>
        <translation>Images x and y:</translation>
    </message>
    <message>
        <source>Breite Überblendung (%):</source>
        <translation>Blending width (%):</translation>
    </message>
    <message>
        <source>Position Überblendung:</source>
        <translation>Blending position:</translation>
    </message>
    <message>
        <source>Überblenden:</source>
        <translation>Blending:</translation>
    </message>
    <message>
        <source>Das Standardvefahren bietet ein hochwertiges und sehr schnelles Überblenden, das adaptive Verfahren analysisiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation>The standard method offers high-quality, very fast blending; the adaptive method analyzes the image content and avoids errors with moving objects (ghosting)</translation>
    </message>
    <message>
        <source>Das Standardverfahren bietet ein hochwertiges und schnelles Überblenden, das adaptive Verfahren analysiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation>The standard method offers high-quality, fast blending; the adaptive method analyzes the image content and avoids errors with moving objects (ghosting)</translation>
    </message>
</context>
<context>
    <name>detailsWidget</name>
    <message>
        <source>Details bearbeiten</source>
        <translation>Edit Details</translation>
    </message>
    <message>
        <source>Kachel verschieben:</source>
        <translation>Move tile:</translation>
    </message>
    <message>
        <source>Kachelpaar vertikal zueinander verschieben</source>
        <translation>Move the tile pair vertically relative to each other</translation>
    </message>
    <message>
        <source>Kachelpaar horizontal zueinander verschieben</source>
        <translation>Move the tile pair horizontally relative to each other</translation>
    </message>
    <message>
        <source>Position des aktuellen Kachelpaares zurücksetzen</source>
        <translation>Reset the position of the current tile pair</translation>
    </message>
    <message>
        <source>Bild 1 und 2, Kachel 1</source>
        <translation>Images 1 and 2, tile 1</translation>
    </message>
    <message>
        <source>Vorherige</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Vorherige Kachel</source>
        <translation>Previous tile</translation>
    </message>
    <message>
        <source>Nächste</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Nächste Kachel</source>
        <translation>Next tile</translation>
    </message>
    <message>
        <source>Offset X: 0 Y: 0 Pixel</source>
        <translation>Offset X: 0 Y: 0 pixels</translation>
    </message>
    <message>
        <source>Alle Kacheln auf 0/0</source>
        <translation>All Tiles to 0/0</translation>
    </message>
    <message>
        <source>Alle Kacheln auf Nullstellung setzen</source>
        <translation>Set all tiles to the zero position</translation>
    </message>
    <message>
        <source>Kacheln zurücksetzen</source>
        <translation>Reset Tiles</translation>
    </message>
    <message>
        <source>Alle Kacheln in aktueller Überlappung auf Ausgangsposition zurücksetzen</source>
        <translation>Reset all tiles in the current overlap to their initial position</translation>
    </message>
    <message>
        <source>Differenz-Ansicht zeigen</source>
        <translation>Show difference view</translation>
    </message>
</context>
<context>
    <name>exposureWidget</name>
    <message>
        <source>Belichtung</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Belichtungskorrektur Panorama</source>
        <translation>Panorama exposure correction</translation>
    </message>
    <message>
        <source>Automatische Korrektur</source>
        <translation>Automatic correction</translation>
    </message>
    <message>
        <source>Korrekturstärke</source>
        <translation>Correction strength</translation>
    </message>
    <message>
        <source>Gesamthelligkeit</source>
        <translation>Overall brightness</translation>
    </message>
    <message>
        <source>Belichtungsabgleich der Einzelbilder</source>
        <translation>Source image exposure matching</translation>
    </message>
    <message>
        <source>Automatisches Abgleichen</source>
        <translation>Automatic matching</translation>
    </message>
    <message>
        <source>Helligkeit des Einzelbildes</source>
        <translation>Source image brightness</translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation>White balance</translation>
    </message>
    <message>
        <source>Weißabgleich Panorama</source>
        <translation>Panorama white balance</translation>
    </message>
    <message>
        <source>Rot:</source>
        <translation>Red:</translation>
    </message>
    <message>
        <source>Blau:</source>
        <translation>Blue:</translation>
    </message>
    <message>
        <source>Weißabgleich der Einzelbilder</source>
        <translation>White balance of the source images</translation>
    </message>
    <message>
        <source>Bildrahmen ausblenden</source>
        <translation>Hide image frames</translation>
    </message>
</context>
<context>
    <name>focalWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Kamera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Brennweite (35mm-Kleinbild-Äquivalent)</source>
        <translation>Focal length (35mm equivalent)</translation>
    </message>
    <message>
        <source>Brennweite unbekannt (Automatik)</source>
        <translation>Focal length unknown (automatic)</translation>
    </message>
    <message>
        <source>Brennweite geschätzt</source>
        <translation>Focal length estimated</translation>
    </message>
    <message>
        <source>Genaue Brennweite bekannt</source>
        <translation>Exact focal length known</translation>
    </message>
    <message>
        <source>Brennweite:</source>
        <translation>Focal length:</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>±</source>
        <translation>±</translation>
    </message>
    <message>
        <source>Suchbereich um geschätzte Brennweite</source>
        <translation>Search range around the estimated focal length</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Horizontales Sichtfeld (Field-of-View)</source>
        <translation>Horizontal field of view</translation>
    </message>
    <message>
        <source>( HFOV: - )</source>
        <translation>( HFOV: - )</translation>
    </message>
    <message>
        <source>Es wird die Brennweite aus den EXIF-Daten der Kamera verwendet.</source>
        <translation>The focal length from the camera&apos;s EXIF data is used.</translation>
    </message>
    <message>
        <source>Exif-Brennweite verwenden</source>
        <translation>Use Exif focal length</translation>
    </message>
    <message>
        <source>Kameratyp und Objektiv</source>
        <translation>Camera type and lens</translation>
    </message>
    <message>
        <source>Kamera:</source>
        <translation>Camera:</translation>
    </message>
    <message>
        <source>Kameratyp bzw. das Filmformat einstellen</source>
        <translation>Set the camera type or film format</translation>
    </message>
    <message>
        <source>Daten dieser Kamera in Datenbank eintragen. So kann zur Berechnung die EXIF-Brennweite verwendet werden.</source>
        <translation>Add this camera&apos;s data to the database, so that the EXIF focal length can be used for rendering.</translation>
    </message>
    <message>
        <source>Neue Kamera...</source>
        <translation>New Camera...</translation>
    </message>
    <message>
        <source>Filmgröße:</source>
        <translation>Film size:</translation>
    </message>
    <message>
        <source>Breite des Films</source>
        <translation>Film width</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Höhe des Films</source>
        <translation>Film height</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Objektiv:</source>
        <translation>Lens:</translation>
    </message>
    <message>
        <source>Korrigiert einen Helligkeitsabfall zum Rand der Bilder hin, den manche Objektive deutlich sichtbar aufweisen</source>
        <translation>Corrects the drop in brightness towards the edges of the images that some lenses show clearly</translation>
    </message>
    <message>
        <source>Vignettierungskorrektur</source>
        <translation>Vignetting correction</translation>
    </message>
    <message>
        <source>Kreisförmige Fischaugenbilder beschneiden</source>
        <translation>Crop circular fisheye images</translation>
    </message>
    <message>
        <source>Kreisförmig zuschneiden...</source>
        <translation>Circular Crop...</translation>
    </message>
    <message>
        <source>Faktor einer Zusatzlinse manuell eingeben. Markieren falls dies nicht in EXIF-Brennweite berücksichtigt wird.</source>
        <translation>Enter the factor of a converter lens manually. Check this if it is not included in the EXIF focal length.</translation>
    </message>
    <message>
        <source>Objektivvorsatz:</source>
        <translation>Lens converter:</translation>
    </message>
    <message>
        <source>Brennweitenfaktor der Zusatzlinse</source>
        <translation>Focal length factor of the converter lens</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Weitwinkel- oder Tele-Konverter</source>
        <translation>Wide-angle or telephoto converter</translation>
    </message>
    <message>
        <source>Schema der Projektion beim Erstellen und Betrachten</source>
        <translation>Projection scheme used for creating and viewing</translation>
    </message>
    <message>
        <source>Projektion</source>
        <translation>Projection</translation>
    </message>
    <message>
        <source>Panorama wird auf eine Zylinderform projiziert.</source>
        <translation>The panorama is projected onto a cylinder.</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrical</translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation>Spherical</translation>
    </message>
    <message>
        <source>Der Horizont ist die Linie an der sich bei flacher Ebene Himmel und Erde treffen. Die Lage abschätzen, falls er durch Erhebungen verdeckt ist.</source>
        <translation>The horizon is the line where sky and earth meet on flat ground. Estimate its position if it is hidden by hills.</translation>
    </message>
    <message>
        <source>Lage des Horizonts</source>
        <translation>Horizon position</translation>
    </message>
    <message>
        <source>% Bildhöhe</source>
        <translation>% of height</translation>
    </message>
    <message>
        <source>Erweiterte Einstellungen</source>
        <translation>Advanced settings</translation>
    </message>
    <message>
        <source>Qualität der Bilderkennung:</source>
        <translation>Image detection quality:</translation>
    </message>
    <message>
        <source>Qualität und Aufwand bei der automatischen Bildausrichtung für mehrreihige Panoramen.</source>
        <translation>Quality and effort of the automatic image alignment for multi-row panoramas.</translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte automatisch entfernen und Ausrichtung optimieren</source>
        <translation>Automatically remove bad control points and optimize the alignment</translation>
    </message>
    <message>
        <source>Kontrollpunkte automatisch optimieren</source>
        <translation>Optimize control points automatically</translation>
    </message>
    <message>
        <source>Nicht zugeordnete Bilder anhand Metadaten platzieren</source>
        <translation>Place unmatched images using metadata</translation>
    </message>
    <message>
        <source>Anordnung der Einzelbilder vorgeben.
Hilfreich insbesondere bei Gigapixel-Panoramen, die einer Gitter-Anordnung aufgenommen wurden oder einreihigen Panoramen aus vielen Einzelbildern.</source>
        <translation>Specify the arrangement of the source images.
Helpful especially for gigapixel panoramas shot in a grid arrangement, or single-row panoramas made of many source images.</translation>
    </message>
    <message>
        <source>Anordnung der Einzelbilder als Gitter, Reihe oder Spalte vorgeben.</source>
        <translation>Specify the arrangement of the source images as a grid, row or column.</translation>
    </message>
    <message>
        <source>Gitter-Assistent...</source>
        <translation>Grid Assistant...</translation>
    </message>
</context>
<context>
    <name>hdrModeDialog</name>
    <message>
        <source>HDR-Panorama</source>
        <translation>HDR Panorama</translation>
    </message>
    <message>
        <source>&lt;b&gt;Belichtungsreihen für ein HDR-Panorama gefunden.&lt;br&gt;HDR-Modus auswählen.&lt;/b&gt;&lt;hr&gt;Modus und Einstellungen können anschließend unter &apos;HDR&apos; noch geändert werden.</source>
        <translation>&lt;b&gt;Exposure brackets for an HDR panorama were found.&lt;br&gt;Choose the HDR mode.&lt;/b&gt;&lt;hr&gt;The mode and settings can still be changed later under &apos;HDR&apos;.</translation>
    </message>
    <message>
        <source>HDR-Modus</source>
        <translation>HDR mode</translation>
    </message>
    <message>
        <source>HDR/Tonemapping aktivieren</source>
        <translation>Enable HDR/tone mapping</translation>
    </message>
    <message>
        <source>Exposure Fusion aktivieren</source>
        <translation>Enable exposure fusion</translation>
    </message>
    <message>
        <source>kein HDR</source>
        <translation>No HDR</translation>
    </message>
    <message>
        <source>Immer diese Einstellung verwenden</source>
        <translation>Always use this setting</translation>
    </message>
</context>
<context>
    <name>hdrWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>HDR / Tone Mapping</source>
        <translation>HDR / tone mapping</translation>
    </message>
    <message>
        <source>Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung</source>
        <translation>Compress the dynamic range of an HDR image for optimal display</translation>
    </message>
    <message>
        <source>Exposure Fusion (Belichtungsfusion)</source>
        <translation>Exposure Fusion (exposure blending)</translation>
    </message>
    <message>
        <source>Vereint die am besten belichteten Bereiche einer Belichtungsreihe, so dass ein Bild mit erweitertem Dynamikbereich und ausgewogener Farbwiedergabe entsteht.</source>
        <translation>Combines the best-exposed areas of an exposure bracket into an image with extended dynamic range and balanced color rendition.</translation>
    </message>
    <message>
        <source>Nachbearbeitung — Grundlagen</source>
        <translation>Post-Processing — Basics</translation>
    </message>
    <message>
        <source>Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr</source>
        <translation>Refine highlights, shadows, contrast, white balance, saturation and more</translation>
    </message>
    <message>
        <source>Klarheit:</source>
        <translation>Clarity:</translation>
    </message>
    <message>
        <source>Divergenz:</source>
        <translation>Divergence:</translation>
    </message>
    <message>
        <source>Hohe Divergenz nutzt nur die besten Bereiche jeder Belichtung, geringe Divergenz mittelt die Bilder.</source>
        <translation>High divergence uses only the best areas of each exposure, low divergence averages the images.</translation>
    </message>
    <message>
        <source>Gewichtung:</source>
        <translation>Weighting:</translation>
    </message>
    <message>
        <source>Dunkle oder helle Bereiche der Bilder bei der Fusionierung stärker gewichten</source>
        <translation>Weight dark or bright areas of the images more strongly in the fusion</translation>
    </message>
    <message>
        <source>Trennung Lichter:</source>
        <translation>Highlight separation:</translation>
    </message>
    <message>
        <source>Helle Bereiche trennen oder angleichen. Kleinere Werte mitteln die hellen Bereiche aus allen Bildern.</source>
        <translation>Separate or even out bright areas. Lower values average the bright areas of all images.</translation>
    </message>
    <message>
        <source>Trennung Schatten:</source>
        <translation>Shadow separation:</translation>
    </message>
    <message>
        <source>Dunkle Bereiche trennen oder angleichen. Kleinere Werte mitteln die dunklen Bereiche aus allen Bildern.</source>
        <translation>Separate or even out dark areas. Lower values average the dark areas of all images.</translation>
    </message>
    <message>
        <source>Belichtung:</source>
        <translation>Exposure:</translation>
    </message>
    <message>
        <source>Kompression:</source>
        <translation>Compression:</translation>
    </message>
    <message>
        <source>Schwarzpunkt:</source>
        <translation>Black point:</translation>
    </message>
    <message>
        <source>Weißpunkt:</source>
        <translation>White point:</translation>
    </message>
    <message>
        <source>Licht</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Kontrast:</source>
        <translation>Contrast:</translation>
    </message>
    <message>
        <source>Lichter:</source>
        <translation>Highlights:</translation>
    </message>
    <message>
        <source>Mitteltöne:</source>
        <translation>Midtones:</translation>
    </message>
    <message>
        <source>Schatten:</source>
        <translation>Shadows:</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Dynamik:</source>
        <translation>Vibrance:</translation>
    </message>
    <message>
        <source>Sättigung:</source>
        <translation>Saturation:</translation>
    </message>
    <message>
        <source>Farbtemperatur:</source>
        <translation>Color temperature:</translation>
    </message>
    <message>
        <source>Tönung:</source>
        <translation>Tint:</translation>
    </message>
</context>
<context>
    <name>horizonWidget</name>
    <message>
        <source>Horizont begradigen</source>
        <translation>Straighten Horizon</translation>
    </message>
    <message>
        <source>Beschränke auf horizontales Verschieben</source>
        <translation>Restrict to horizontal shifting</translation>
    </message>
    <message>
        <source>90° nach Rechts Drehen</source>
        <translation>Rotate 90° Right</translation>
    </message>
    <message>
        <source>180° Drehen</source>
        <translation>Rotate 180°</translation>
    </message>
    <message>
        <source>90° nach Links Drehen</source>
        <translation>Rotate 90° Left</translation>
    </message>
    <message>
        <source>Automatischer Horizont</source>
        <translation>Automatic Horizon</translation>
    </message>
    <message>
        <source>An Metadaten ausrichten</source>
        <translation>Align to Metadata</translation>
    </message>
</context>
<context>
    <name>hsConfigPopup</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Hotspot-Eigenschaften</source>
        <translation>Hotspot properties</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Transparenz (regulär):&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Transparency (normal):&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Transparenz bei Mouseover:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Transparency on mouseover:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Grafik ist SpriteSheet</source>
        <translation>Graphic is a sprite sheet</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framewidth&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frame-Breite:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framewidth&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frame width:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frame-Höhe:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frame height:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frames:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frames:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Bildrate:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frame rate:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source> fps</source>
        <translation> fps</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Verzögerung:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Delay:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source> sek</source>
        <translation> sec</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Wiederholungen:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Repetitions:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>∞</source>
        <translation>∞</translation>
    </message>
    <message>
        <source>Animation neu starten</source>
        <translation>Restart the animation</translation>
    </message>
    <message>
        <source>Neu starten</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Animation bei Mouseover</source>
        <translation>Animate on mouseover</translation>
    </message>
</context>
<context>
    <name>imageManageWidget</name>
    <message>
        <source>Einzelbilder verwalten</source>
        <translation>Manage Source Images</translation>
    </message>
    <message>
        <source>Zeige: </source>
        <translation>Show: </translation>
    </message>
    <message>
        <source>Bildeigenschaften</source>
        <translation>Image properties</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Eigenschaften und Ausrichtung</source>
        <translation>Properties and alignment</translation>
    </message>
    <message>
        <source>Eigenschaften und Belichtung</source>
        <translation>Properties and exposure</translation>
    </message>
    <message>
        <source>Ausrichtung und Belichtung</source>
        <translation>Alignment and exposure</translation>
    </message>
    <message>
        <source>Alles</source>
        <translation>Everything</translation>
    </message>
    <message>
        <source>Größe Miniaturbilder</source>
        <translation>Thumbnail size</translation>
    </message>
    <message>
        <source>Ausrichtung optimieren</source>
        <translation>Optimize Alignment</translation>
    </message>
    <message>
        <source>Bild-Parameter</source>
        <translation>Image Parameters</translation>
    </message>
    <message>
        <source>Schnelle Optimierung</source>
        <translation>Quick Optimization</translation>
    </message>
    <message>
        <source>Standard-Optimierung</source>
        <translation>Standard Optimization</translation>
    </message>
    <message>
        <source>Erneut ausrichten</source>
        <translation>Realign</translation>
    </message>
</context>
<context>
    <name>insertGraphicsWidget</name>
    <message>
        <source>Grafiken einfügen</source>
        <translation>Insert Graphics</translation>
    </message>
    <message>
        <source>Grafikdatei laden...</source>
        <translation>Load Graphics File...</translation>
    </message>
    <message>
        <source>Eine Grafikdatei (PNG, GIF, TIF, JPEG) laden und in das Panorama einfügen...</source>
        <translation>Load a graphics file (PNG, GIF, TIF, JPEG) and insert it into the panorama...</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Grafik x:</source>
        <translation>Graphic x:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Grafik im Zenit platzieren, senkrecht nach oben</source>
        <translation>Place the graphic at the zenith, pointing straight up</translation>
    </message>
    <message>
        <source>Grafik im Nadir platzieren, senkrecht nach unten</source>
        <translation>Place the graphic at the nadir, pointing straight down</translation>
    </message>
    <message>
        <source>Art der Projektion:</source>
        <translation>Projection type:</translation>
    </message>
    <message>
        <source>Planar (2D)</source>
        <translation>Planar (2D)</translation>
    </message>
    <message>
        <source>Räumlich (3D)</source>
        <translation>Spatial (3D)</translation>
    </message>
    <message>
        <source>Panorama wird auf eine Zylinderform projiziert.</source>
        <translation>The panorama is projected onto a cylinder.</translation>
    </message>
    <message>
        <source>Ziel-Projektion des Panoramas</source>
        <translation>Target projection of the panorama</translation>
    </message>
    <message>
        <source>Schema der Projektion beim Erstellen und Betrachten</source>
        <translation>Projection scheme used for creating and viewing</translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation>Spherical</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrical</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Roll:</source>
        <translation>Roll:</translation>
    </message>
    <message>
        <source>Größe:</source>
        <translation>Size:</translation>
    </message>
</context>
<context>
    <name>interactivesettingswidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Größe und Qualität</source>
        <translation>Size and Quality</translation>
    </message>
    <message>
        <source>Sichtfeld</source>
        <translation>Field of View</translation>
    </message>
    <message>
        <source>Bedienelemente</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Info-Box</source>
        <translation>Info Box</translation>
    </message>
    <message>
        <source>Auto-Play</source>
        <translation>Auto-Play</translation>
    </message>
    <message>
        <source>Steuerung</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Kontextmenü</source>
        <translation>Context Menu</translation>
    </message>
    <message>
        <source>Tour-Galerie</source>
        <translation>Tour Gallery</translation>
    </message>
    <message>
        <source>Kompass/Radar</source>
        <translation>Compass/Radar</translation>
    </message>
    <message>
        <source>Karte</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>Grundriss</source>
        <translation>Floor Plan</translation>
    </message>
    <message>
        <source>VR-Modus (beta)</source>
        <translation>VR Mode (beta)</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Farben</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>Textfarbe:</source>
        <translation>Text color:</translation>
    </message>
    <message>
        <source>Farbe des Textes</source>
        <translation>Color of the text</translation>
    </message>
    <message>
        <source>Schattenfarbe:</source>
        <translation>Shadow color:</translation>
    </message>
    <message>
        <source>Schattenfarbe unter Text</source>
        <translation>Color of the shadow under the text</translation>
    </message>
    <message>
        <source>Hintergrundfarbe:</source>
        <translation>Background color:</translation>
    </message>
    <message>
        <source>Hintergrundfarbe außerhalb des sichtbaren Panoramas</source>
        <translation>Background color outside the visible panorama</translation>
    </message>
    <message>
        <source>Eigenes Logo</source>
        <translation>Custom logo</translation>
    </message>
    <message>
        <source>Bild:</source>
        <translation>Image:</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Kurzbeschreibung für Galerie</source>
        <translation>Short description for the gallery</translation>
    </message>
    <message>
        <source>Erweitert</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Endung Parameterdateien:</source>
        <translation>Parameter file extension:</translation>
    </message>
    <message>
        <source>Sollte der Webserver *.json-Dateien nicht akzeptieren, kann die Dateiendung der Parameterdateien auf *.js geändert werden.</source>
        <translation>If the web server does not accept *.json files, the file extension of the parameter files can be changed to *.js.</translation>
    </message>
    <message>
        <source>*.js</source>
        <translation>*.js</translation>
    </message>
    <message>
        <source>*.json</source>
        <translation>*.json</translation>
    </message>
    <message>
        <source>WebGL-Warnung zeigen</source>
        <translation>Show WebGL warning</translation>
    </message>
    <message>
        <source>WebGL-Warnung zeigen, wenn der Browser WebGL für lokale Panoramen blockiert oder nicht unterstützt</source>
        <translation>Show a WebGL warning when the browser blocks or does not support WebGL for local panoramas</translation>
    </message>
    <message>
        <source>Hotspots sichtbar</source>
        <translation>Hotspots visible</translation>
    </message>
    <message>
        <source>Darstellung im Browser</source>
        <translation>Display in the browser</translation>
    </message>
    <message>
        <source>An Seitengröße angepasst</source>
        <translation>Fit to page size</translation>
    </message>
    <message>
        <source>Dynamische Größe. Füllt das Browserfenster vollständig aus.</source>
        <translation>Dynamic size. Fills the browser window completely.</translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source> Panorama</source>
        <translation> Panorama</translation>
    </message>
    <message>
        <source>Ausgabegröße:</source>
        <translation>Output size:</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>95%</source>
        <translation>95%</translation>
    </message>
    <message>
        <source>90%</source>
        <translation>90%</translation>
    </message>
    <message>
        <source>85%</source>
        <translation>85%</translation>
    </message>
    <message>
        <source>80%</source>
        <translation>80%</translation>
    </message>
    <message>
        <source>75%</source>
        <translation>75%</translation>
    </message>
    <message>
        <source>70%</source>
        <translation>70%</translation>
    </message>
    <message>
        <source>65%</source>
        <translation>65%</translation>
    </message>
    <message>
        <source>60%</source>
        <translation>60%</translation>
    </message>
    <message>
        <source>55%</source>
        <translation>55%</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50%</translation>
    </message>
    <message>
        <source>45%</source>
        <translation>45%</translation>
    </message>
    <message>
        <source>40%</source>
        <translation>40%</translation>
    </message>
    <message>
        <source>35%</source>
        <translation>35%</translation>
    </message>
    <message>
        <source>30%</source>
        <translation>30%</translation>
    </message>
    <message>
        <source>25%</source>
        <translation>25%</translation>
    </message>
    <message>
        <source>20%</source>
        <translation>20%</translation>
    </message>
    <message>
        <source>15%</source>
        <translation>15%</translation>
    </message>
    <message>
        <source>10%</source>
        <translation>10%</translation>
    </message>
    <message>
        <source>Aktuelle Größe</source>
        <translation>Current size</translation>
    </message>
    <message>
        <source>Bildqualität/Dateigröße (JPEG):</source>
        <translation>Image quality/file size (JPEG):</translation>
    </message>
    <message>
        <source>geringe Qualität / kleine Dateien</source>
        <translation>low quality / small files</translation>
    </message>
    <message>
        <source>normale Qualität (empfohlen)</source>
        <translation>normal quality (recommended)</translation>
    </message>
    <message>
        <source>hohe Qualität / große Dateien</source>
        <translation>high quality / large files</translation>
    </message>
    <message>
        <source>Sichtfeld und initiale Blickrichtung</source>
        <translation>Field of view and initial viewing direction</translation>
    </message>
    <message>
        <source>Min.</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>Max.</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Pan (°)</source>
        <translation>Pan (°)</translation>
    </message>
    <message>
        <source>Horizontaler Schwenk</source>
        <translation>Horizontal pan</translation>
    </message>
    <message>
        <source>Horizontale Blickrichtung</source>
        <translation>Horizontal viewing direction</translation>
    </message>
    <message>
        <source>Tilt (°)</source>
        <translation>Tilt (°)</translation>
    </message>
    <message>
        <source>Neigung</source>
        <translation>Tilt</translation>
    </message>
    <message>
        <source>Vertikale Blickrichtung</source>
        <translation>Vertical viewing direction</translation>
    </message>
    <message>
        <source>HFov (°)</source>
        <translation>HFov (°)</translation>
    </message>
    <message>
        <source>Horizontales Sichtfeld</source>
        <translation>Horizontal field of view</translation>
    </message>
    <message>
        <source>Minimales Sichtfeld</source>
        <translation>Minimum field of view</translation>
    </message>
    <message>
        <source>Sichtfeld zu Beginn</source>
        <translation>Initial field of view</translation>
    </message>
    <message>
        <source>Maximales Sichtfeld</source>
        <translation>Maximum field of view</translation>
    </message>
    <message>
        <source>In Vorschau einstellen</source>
        <translation>Set in Preview</translation>
    </message>
    <message>
        <source>Bedienelemente integrieren</source>
        <translation>Include controls</translation>
    </message>
    <message>
        <source>Beim Start ausgeblendet</source>
        <translation>Hidden at start</translation>
    </message>
    <message>
        <source>Design:</source>
        <translation>Design:</translation>
    </message>
    <message>
        <source>Typ 1</source>
        <translation>Type 1</translation>
    </message>
    <message>
        <source>Typ 2</source>
        <translation>Type 2</translation>
    </message>
    <message>
        <source>Typ 3</source>
        <translation>Type 3</translation>
    </message>
    <message>
        <source>Typ 4</source>
        <translation>Type 4</translation>
    </message>
    <message>
        <source>Typ 5</source>
        <translation>Type 5</translation>
    </message>
    <message>
        <source>Typ 6</source>
        <translation>Type 6</translation>
    </message>
    <message>
        <source>Typ 7</source>
        <translation>Type 7</translation>
    </message>
    <message>
        <source>Typ 8</source>
        <translation>Type 8</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>zentriert</source>
        <translation>centered</translation>
    </message>
    <message>
        <source>gesamte Breite</source>
        <translation>full width</translation>
    </message>
    <message>
        <source>links</source>
        <translation>left</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>right</translation>
    </message>
    <message>
        <source>Schaltflächen</source>
        <translation>Buttons</translation>
    </message>
    <message>
        <source>&apos;Play&apos;-Schaltfläche anzeigen</source>
        <translation>Show &apos;Play&apos; button</translation>
    </message>
    <message>
        <source>Vollbild-Schaltfläche anzeigen</source>
        <translation>Show full-screen button</translation>
    </message>
    <message>
        <source>&apos;Information&apos; beim Start einblenden</source>
        <translation>Show &apos;Information&apos; at start</translation>
    </message>
    <message>
        <source>Richtungspfeile anzeigen</source>
        <translation>Show direction arrows</translation>
    </message>
    <message>
        <source>Vergrößern/Verkleinern anzeigen</source>
        <translation>Show zoom in/out</translation>
    </message>
    <message>
        <source>&apos;Audio an/aus&apos;-Schaltfläche anzeigen</source>
        <translation>Show &apos;Audio on/off&apos; button</translation>
    </message>
    <message>
        <source>&apos;Gyroskop an/aus&apos;-Schaltfläche anzeigen</source>
        <translation>Show &apos;Gyroscope on/off&apos; button</translation>
    </message>
    <message>
        <source>&apos;Hotspots an/aus&apos;-Schaltfläche anzeigen</source>
        <translation>Show &apos;Hotspots on/off&apos; button</translation>
    </message>
    <message>
        <source>&apos;Schließen&apos;-Schaltfläche</source>
        <translation>&apos;Close&apos; button</translation>
    </message>
    <message>
        <source>Schließen-Schaltfläche hinzufügen und eine Aktion zum Verlassen des Panoramas festlegen.</source>
        <translation>Add a close button and define an action for leaving the panorama.</translation>
    </message>
    <message>
        <source>Bei Klick:</source>
        <translation>On click:</translation>
    </message>
    <message>
        <source>Zurück zur letzten Seite</source>
        <translation>Back to the previous page</translation>
    </message>
    <message>
        <source>Url aufrufen</source>
        <translation>Open URL</translation>
    </message>
    <message>
        <source>Eigenes JavaScript</source>
        <translation>Custom JavaScript</translation>
    </message>
    <message>
        <source>Der Button ist sichtbar, wenn ein Zurück im Browser möglich ist. Bei einem neuen Tab wird kein Button angezeigt.</source>
        <translation>The button is visible when the browser can go back. In a new tab, no button is shown.</translation>
    </message>
    <message>
        <source>Ziel-URL: Adresse der zu öffnenden Webseite oder die JSON-Parameterdatei eines anderen Panoramas</source>
        <translation>Target URL: address of the web page to open or the JSON parameter file of another panorama</translation>
    </message>
    <message>
        <source>Hintergrund-Musik/-Geräusche hinzufügen</source>
        <translation>Add background music/sounds</translation>
    </message>
    <message>
        <source>Datei:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Automatisch abspielen</source>
        <translation>Play automatically</translation>
    </message>
    <message>
        <source>In Endlosschleife abspielen</source>
        <translation>Play in a loop</translation>
    </message>
    <message>
        <source>Für alle Panoramen einer virtuellen Tour verwenden</source>
        <translation>Use for all panoramas of a virtual tour</translation>
    </message>
    <message>
        <source>Ist das Panorama Teil einer virtuellen Tour, dann dieses Audio-Element in allen Panoramen der Tour abspielen.</source>
        <translation>If the panorama is part of a virtual tour, play this audio element in all panoramas of the tour.</translation>
    </message>
    <message>
        <source>Informations-Box</source>
        <translation>Information Box</translation>
    </message>
    <message>
        <source>&lt;/&gt; HTML</source>
        <translation>&lt;/&gt; HTML</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Eine Info-Box kann neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Besides plain text, an info box can contain any HTML-formatted content, including images.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Ist das Panorama Teil einer virtuellen Tour, dann diese Information in allen Panoramen der Tour einblenden.</source>
        <translation>If the panorama is part of a virtual tour, show this information in all panoramas of the tour.</translation>
    </message>
    <message>
        <source>Auto-Play aktivieren</source>
        <translation>Enable auto-play</translation>
    </message>
    <message>
        <source>Neustart nach Nutzeraktion:</source>
        <translation>Restart after user action:</translation>
    </message>
    <message>
        <source>sek</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>Bedienelemente während Auto-Play automatisch ausblenden</source>
        <translation>Automatically hide the controls during auto-play</translation>
    </message>
    <message>
        <source>Bei Inaktivität die Bedienelemente bis zur nächsten Nutzerinteraktion ausblenden.</source>
        <translation>When inactive, hide the controls until the next user interaction.</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Referenz:</source>
        <translation>Reference:</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Bildschirm</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Pan-Rate (°/sek):</source>
        <translation>Pan rate (°/sec):</translation>
    </message>
    <message>
        <source>Horizontales Schwenken</source>
        <translation>Horizontal panning</translation>
    </message>
    <message>
        <source>Tilt-Rate (°/sek):</source>
        <translation>Tilt rate (°/sec):</translation>
    </message>
    <message>
        <source>Vertikales Schwenken</source>
        <translation>Vertical panning</translation>
    </message>
    <message>
        <source>Zoom-Rate (/sek):</source>
        <translation>Zoom rate (/sec):</translation>
    </message>
    <message>
        <source>Ein-/Auszoomen</source>
        <translation>Zoom in/out</translation>
    </message>
    <message>
        <source>Zurück auf initiale Neigung schwenken</source>
        <translation>Return to the initial tilt</translation>
    </message>
    <message>
        <source>Neigt die Kamera bei einem horizontalen Schwenk zurück auf das ursprüngliche Niveau, wenn sie zuvor nach oben oder unten geschwenkt wurde.</source>
        <translation>During a horizontal pan, tilts the camera back to its original level if it was previously tilted up or down.</translation>
    </message>
    <message>
        <source>LittlePlanet-Intro</source>
        <translation>Little planet intro</translation>
    </message>
    <message>
        <source>Maus-Steuerung:</source>
        <translation>Mouse control:</translation>
    </message>
    <message>
        <source>Kamera bewegen</source>
        <translation>Move the camera</translation>
    </message>
    <message>
        <source>Bild ziehen</source>
        <translation>Drag the image</translation>
    </message>
    <message>
        <source>Touch-Steuerung:</source>
        <translation>Touch control:</translation>
    </message>
    <message>
        <source>Zoomen per Mausrad:</source>
        <translation>Zoom with mouse wheel:</translation>
    </message>
    <message>
        <source>Auf Cursor-Position zoomen</source>
        <translation>Zoom to cursor position</translation>
    </message>
    <message>
        <source>Auf Bildmitte zoomen</source>
        <translation>Zoom to image center</translation>
    </message>
    <message>
        <source>Gyroskop-Steuerung hinzufügen</source>
        <translation>Add gyroscope control</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Auf Geräten mit Bewegungssensor und kompatiblen Browsern die Steuerung der Ansicht durch Bewegen des Gerätes anbieten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;On devices with a motion sensor and compatible browsers, offer control of the view by moving the device.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Auf Geräten mit Lagesensor und kompatiblen Browsern die Steuerung der Ansicht durch Bewegen des Gerätes anbieten.</source>
        <translation>On devices with an orientation sensor and compatible browsers, offer control of the view by moving the device.</translation>
    </message>
    <message>
        <source>Gyroskop-Steuerung beim Start aktiv</source>
        <translation>Gyroscope control active at start</translation>
    </message>
    <message>
        <source>Kontextmenü hinzufügen</source>
        <translation>Add context menu</translation>
    </message>
    <message>
        <source>Einträge</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>QGroupBox#contextMenuEntriesBox { background: transparent; }</source>
        <translation>QGroupBox#contextMenuEntriesBox { background: transparent; }</translation>
    </message>
    <message>
        <source>&apos;Vollbild&apos;</source>
        <translation>&apos;Full screen&apos;</translation>
    </message>
    <message>
        <source>&apos;Normale Ansicht&apos; / &apos;LittlePlanet-Ansicht&apos;</source>
        <translation>&apos;Normal view&apos; / &apos;Little planet view&apos;</translation>
    </message>
    <message>
        <source>Für 360x180°-Panoramen. Ist WebGL verfügbar, dann kann ein Panorama in &apos;LittlePlanet&apos;-Ansicht dargestellt werden.</source>
        <translation>For 360x180° panoramas. If WebGL is available, a panorama can be shown in &apos;little planet&apos; view.</translation>
    </message>
    <message>
        <source>&apos;Gyroskop-Steuerung&apos; an/aus</source>
        <translation>&apos;Gyroscope control&apos; on/off</translation>
    </message>
    <message>
        <source>Benutzerdefinierter Eintrag</source>
        <translation>Custom entry</translation>
    </message>
    <message>
        <source>Beschriftung:</source>
        <translation>Caption:</translation>
    </message>
    <message>
        <source>Aktion (JavaScript):</source>
        <translation>Action (JavaScript):</translation>
    </message>
    <message>
        <source>&apos;Über den Korvane Viewer&apos;</source>
        <translation>&apos;About the Korvane Viewer&apos;</translation>
    </message>
    <message>
        <source>Galerie hinzufügen</source>
        <translation>Add gallery</translation>
    </message>
    <message>
        <source>Schaltflächen für Navigation</source>
        <translation>Navigation buttons</translation>
    </message>
    <message>
        <source>Darstellung:</source>
        <translation>Display:</translation>
    </message>
    <message>
        <source>Am linken und rechten Bildrand</source>
        <translation>At the left and right image edges</translation>
    </message>
    <message>
        <source>In Bedienelemente integriert</source>
        <translation>Integrated into the controls</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Miniaturansichten</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>Oberhalb der Bedienelemente</source>
        <translation>Above the controls</translation>
    </message>
    <message>
        <source>Unterhalb der Bedienelemente</source>
        <translation>Below the controls</translation>
    </message>
    <message>
        <source>Beim Start eingeblendet</source>
        <translation>Shown at start</translation>
    </message>
    <message>
        <source>Als Diashow abspielen</source>
        <translation>Play as slideshow</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #303030;&quot; href=&quot;#vpyaw&quot;&gt;Anzeige-Dauer:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #303030;&quot; href=&quot;#vpyaw&quot;&gt;Display duration:&lt;/a&gt;</translation>
    </message>
    <message>
        <source> sek</source>
        <translation> sec</translation>
    </message>
    <message>
        <source>Standort und Orientierung bearbeiten...</source>
        <translation>Edit Location and Orientation...</translation>
    </message>
    <message>
        <source>Orientierung ausgeben (keine Daten vorhanden)</source>
        <translation>Show orientation (no data available)</translation>
    </message>
    <message>
        <source>Kompass, mittel</source>
        <translation>Compass, medium</translation>
    </message>
    <message>
        <source>Kompass, groß</source>
        <translation>Compass, large</translation>
    </message>
    <message>
        <source>Kompass, klein</source>
        <translation>Compass, small</translation>
    </message>
    <message>
        <source>Kompass, kompakt</source>
        <translation>Compass, compact</translation>
    </message>
    <message>
        <source>Kompass (drehende Scheibe), mittel</source>
        <translation>Compass (rotating dial), medium</translation>
    </message>
    <message>
        <source>Kompass (drehende Scheibe), groß</source>
        <translation>Compass (rotating dial), large</translation>
    </message>
    <message>
        <source>Kompass (drehende Scheibe), klein</source>
        <translation>Compass (rotating dial), small</translation>
    </message>
    <message>
        <source>Radar, mittel</source>
        <translation>Radar, medium</translation>
    </message>
    <message>
        <source>Radar, groß</source>
        <translation>Radar, large</translation>
    </message>
    <message>
        <source>Radar, klein</source>
        <translation>Radar, small</translation>
    </message>
    <message>
        <source>Kompass in Bedienelemente integriert</source>
        <translation>Compass integrated into the controls</translation>
    </message>
    <message>
        <source>Radar in Bedienelemente integriert</source>
        <translation>Radar integrated into the controls</translation>
    </message>
    <message>
        <source>In Ecke rechts-unten</source>
        <translation>In the bottom-right corner</translation>
    </message>
    <message>
        <source>Am linken Bildrand</source>
        <translation>At the left image edge</translation>
    </message>
    <message>
        <source>Am rechten Bildrand</source>
        <translation>At the right image edge</translation>
    </message>
    <message>
        <source>Bei Klick nach Norden ausrichten</source>
        <translation>Point north on click</translation>
    </message>
    <message>
        <source>Standort in Karte anzeigen (keine Daten vorhanden)</source>
        <translation>Show location on map (no data available)</translation>
    </message>
    <message>
        <source>Karten-Typ:</source>
        <translation>Map type:</translation>
    </message>
    <message>
        <source>Hybrid (Satellit+Straßenkarte) | Google Maps</source>
        <translation>Hybrid (satellite+road map) | Google Maps</translation>
    </message>
    <message>
        <source>Satellit | Google Maps</source>
        <translation>Satellite | Google Maps</translation>
    </message>
    <message>
        <source>Straßenkarte | Google Maps</source>
        <translation>Road map | Google Maps</translation>
    </message>
    <message>
        <source>Karte | OpenStreetMap</source>
        <translation>Map | OpenStreetMap</translation>
    </message>
    <message>
        <source>Google Maps API-Key:</source>
        <translation>Google Maps API key:</translation>
    </message>
    <message>
        <source>Zoom beim Start (0-20):</source>
        <translation>Initial zoom (0-20):</translation>
    </message>
    <message>
        <source>Karte bei Klick auf ein Ziel ausblenden</source>
        <translation>Hide the map on clicking a target</translation>
    </message>
    <message>
        <source>Zeige Radar zum aktuellen Panorama, falls Orientierung vorhanden</source>
        <translation>Show radar for the current panorama, if orientation is available</translation>
    </message>
    <message>
        <source>Zeige &quot;Zoom&quot;-Bedienelemente</source>
        <translation>Show &quot;Zoom&quot; controls</translation>
    </message>
    <message>
        <source>Zeige &quot;Karten-Typ&quot;-Bedienelemente</source>
        <translation>Show &quot;Map type&quot; controls</translation>
    </message>
    <message>
        <source>VR-Modus hinzufügen</source>
        <translation>Add VR mode</translation>
    </message>
    <message>
        <source>Gamepad/Controller nutzen, falls vorhanden</source>
        <translation>Use gamepad/controller, if available</translation>
    </message>
    <message>
        <source>VR-Darstellung:</source>
        <translation>VR display:</translation>
    </message>
    <message>
        <source>Automatisch | WebXR oder Split-Screen</source>
        <translation>Automatic | WebXR or split screen</translation>
    </message>
    <message>
        <source>Nur Split-Screen | WebXR nicht verwenden</source>
        <translation>Split screen only | do not use WebXR</translation>
    </message>
    <message>
        <source>Vorgaben</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Einstellungen als Vorgabe speichern</source>
        <translation>Save settings as preset</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Vorgabe löschen</source>
        <translation>Delete preset</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Höhere JPEG-Qualität (weniger Artefakte)</source>
        <translation>Higher JPEG quality (fewer artefacts)</translation>
    </message>
    <message>
        <source>Schreibt die Bilder mit einer um 3 höheren JPEG-Qualität als gewählt: weniger Kompressionsartefakte, etwas größere Dateien.</source>
        <translation>Writes the images at a JPEG quality 3 above the one chosen: fewer compression artefacts, somewhat larger files.</translation>
    </message>
</context>
<context>
    <name>ppWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>HDR / Tone Mapping</source>
        <translation>HDR / tone mapping</translation>
    </message>
    <message>
        <source>Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung</source>
        <translation>Compress the dynamic range of an HDR image for optimal display</translation>
    </message>
    <message>
        <source>Licht &amp;&amp; Farbe</source>
        <translation>Light &amp;&amp; Color</translation>
    </message>
    <message>
        <source>Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr</source>
        <translation>Refine highlights, shadows, contrast, white balance, saturation and more</translation>
    </message>
    <message>
        <source>Tonkurve</source>
        <translation>Tone curve</translation>
    </message>
    <message>
        <source>Justiere präzise Helligkeit, Kontrast und Farbe durch Bearbeiten der Tonwerte des Bildes mithilfe einer grafischen Kurve.</source>
        <translation>Precisely adjust brightness, contrast and color by editing the image&apos;s tonal values with a graphical curve.</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Color balance</translation>
    </message>
    <message>
        <source>Passe Farben von Lichtern, Schatten und Mitteltönen an</source>
        <translation>Adjust the colors of highlights, shadows and midtones</translation>
    </message>
    <message>
        <source>Belichtung:</source>
        <translation>Exposure:</translation>
    </message>
    <message>
        <source>Kompression:</source>
        <translation>Compression:</translation>
    </message>
    <message>
        <source>Schwarzpunkt:</source>
        <translation>Black point:</translation>
    </message>
    <message>
        <source>Weißpunkt:</source>
        <translation>White point:</translation>
    </message>
    <message>
        <source>Licht</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Kontrast:</source>
        <translation>Contrast:</translation>
    </message>
    <message>
        <source>Lichter:</source>
        <translation>Highlights:</translation>
    </message>
    <message>
        <source>Mitteltöne:</source>
        <translation>Midtones:</translation>
    </message>
    <message>
        <source>Schatten:</source>
        <translation>Shadows:</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Dynamik:</source>
        <translation>Vibrance:</translation>
    </message>
    <message>
        <source>Sättigung:</source>
        <translation>Saturation:</translation>
    </message>
    <message>
        <source>Farbtemperatur:</source>
        <translation>Color temperature:</translation>
    </message>
    <message>
        <source>Tönung:</source>
        <translation>Tint:</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Midtones</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <source>Cyan - Rot:</source>
        <translation>Cyan - Red:</translation>
    </message>
    <message>
        <source>Magenta - Grün:</source>
        <translation>Magenta - Green:</translation>
    </message>
    <message>
        <source>Gelb - Blau:</source>
        <translation>Yellow - Blue:</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
</context>
<context>
    <name>renderWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Ausgabegröße</source>
        <translation>Output size</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>x    Höhe</source>
        <translation>x    Height</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>360° x 180 °</source>
        <translation>360° x 180 °</translation>
    </message>
    <message>
        <source>360°x180°</source>
        <translation>360°x180°</translation>
    </message>
    <message>
        <source>Komplettes 360x180°-Panorama berechnen</source>
        <translation>Render the complete 360x180° panorama</translation>
    </message>
    <message>
        <source>Automatisches Sichtfeld</source>
        <translation>Automatic field of view</translation>
    </message>
    <message>
        <source>Hinweis: Größen über 200 Megapixel können nur direkt auf Datenträger ausgegeben werden!</source>
        <translation>Note: sizes above 200 megapixels can only be output directly to disk!</translation>
    </message>
    <message>
        <source>Weitere Optionen</source>
        <translation>More options</translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation>Interpolation:</translation>
    </message>
    <message>
        <source>Bikubische Interpolation bietet eine höhere Detailschärfe im Bild</source>
        <translation>Bicubic interpolation gives sharper detail in the image</translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation>Bilinear</translation>
    </message>
    <message>
        <source>Bikubisch (normal)</source>
        <translation>Bicubic (normal)</translation>
    </message>
    <message>
        <source>Bikubisch (schärfer)</source>
        <translation>Bicubic (sharper)</translation>
    </message>
    <message>
        <source>Bikubisch (weicher)</source>
        <translation>Bicubic (softer)</translation>
    </message>
    <message>
        <source>Lanczos3 (Sinc36)</source>
        <translation>Lanczos3 (Sinc36)</translation>
    </message>
    <message>
        <source>Lanczos4 (Sinc64)</source>
        <translation>Lanczos4 (Sinc64)</translation>
    </message>
    <message>
        <source>Lanczos8 (Sinc256)</source>
        <translation>Lanczos8 (Sinc256)</translation>
    </message>
    <message>
        <source>Spline16</source>
        <translation>Spline16</translation>
    </message>
    <message>
        <source>Spline36</source>
        <translation>Spline36</translation>
    </message>
    <message>
        <source>Spline64</source>
        <translation>Spline64</translation>
    </message>
    <message>
        <source>Keine (NN)</source>
        <translation>None (NN)</translation>
    </message>
    <message>
        <source>Überblenden:</source>
        <translation>Blending:</translation>
    </message>
    <message>
        <source>Das Standardvefahren bietet ein hochwertiges und sehr schnelles Überblenden, das adaptive Verfahren analysisiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation>The standard method offers high-quality, very fast blending; the adaptive method analyzes the image content and avoids errors with moving objects (ghosting)</translation>
    </message>
    <message>
        <source>Das Standardverfahren bietet ein hochwertiges und schnelles Überblenden, das adaptive Verfahren analysiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation>The standard method offers high-quality, fast blending; the adaptive method analyzes the image content and avoids errors with moving objects (ghosting)</translation>
    </message>
    <message>
        <source>Statisches Multiband (Standard)</source>
        <translation>Static multi-band (default)</translation>
    </message>
    <message>
        <source>Adaptives Multiband (Anti-Ghost)</source>
        <translation>Adaptive multi-band (anti-ghost)</translation>
    </message>
    <message>
        <source>Projektion:</source>
        <translation>Projection:</translation>
    </message>
    <message>
        <source>Sphärisch (Equirectangular)</source>
        <translation>Spherical (equirectangular)</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrical</translation>
    </message>
    <message>
        <source>Seitenverhältnis:</source>
        <translation>Aspect ratio:</translation>
    </message>
    <message>
        <source>Lücken füllen:</source>
        <translation>Fill gaps:</translation>
    </message>
    <message>
        <source>Farbe ergänzen</source>
        <translation>Fill with color</translation>
    </message>
    <message>
        <source>Umgebung interpolieren</source>
        <translation>Interpolate surroundings</translation>
    </message>
    <message>
        <source>HDR / Tone Mapping aktivieren</source>
        <translation>Enable HDR / tone mapping</translation>
    </message>
    <message>
        <source>Zurück zu...</source>
        <translation>Back to...</translation>
    </message>
    <message>
        <source>Für manuelle Korrekturen am Panorama in einen Bearbeitungsmodus wechseln</source>
        <translation>Switch to an editing mode for manual corrections to the panorama</translation>
    </message>
    <message>
        <source>Batch-Renderer</source>
        <translation>Batch Renderer</translation>
    </message>
    <message>
        <source>Wenn aktiviert, kann das Panorama mit &apos;Hinzufügen&apos; für die spätere Berechnung an den Batch-Renderer übergeben werden.</source>
        <translation>When enabled, the panorama can be handed to the batch renderer with &apos;Add&apos; for rendering later.</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Bild:</source>
        <translation>Image:</translation>
    </message>
    <message>
        <source>HDR-Bild:</source>
        <translation>HDR image:</translation>
    </message>
    <message>
        <source>Flash-Panorama:</source>
        <translation>Flash panorama:</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR / Tonemapping oder Exposure Fusion aktivieren und konfigurieren</source>
        <translation>Enable and configure HDR / tone mapping or exposure fusion</translation>
    </message>
    <message>
        <source>Ctrl+Shift+D</source>
        <translation>Ctrl+Shift+D</translation>
    </message>
</context>
<context>
    <name>vdr::BatchRenderDialog</name>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Pausieren</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Log-Datei löschen</source>
        <translation>Delete log file</translation>
    </message>
    <message>
        <source>Es scheint bei %1 nicht um ein gültiges Panorama-Projekt zu handeln!</source>
        <translation>%1 does not seem to be a valid panorama project!</translation>
    </message>
    <message>
        <source>Das Projekt  %1 enthält keine Ausgabeinformation!
Batch-Renderer schließen und Panorama bearbeiten?</source>
        <translation>The project %1 contains no output information!
Close the batch renderer and edit the panorama?</translation>
    </message>
    <message>
        <source>Das Panorama %1 ist noch nicht bereit zum Berechnen/Zuschneiden.
Batch-Renderer schließen und Panorama bearbeiten?</source>
        <translation>The panorama %1 is not ready for Render/Crop yet.
Close the batch renderer and edit the panorama?</translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten beim Verarbeiten von %1</source>
        <translation>An error occurred while processing %1</translation>
    </message>
    <message>
        <source>Projekt entfernen</source>
        <translation>Remove Project</translation>
    </message>
    <message>
        <source>Projekte entfernen</source>
        <translation>Remove Projects</translation>
    </message>
    <message>
        <source>Bild:</source>
        <translation>Image:</translation>
    </message>
    <message>
        <source>HDR-Bild:</source>
        <translation>HDR image:</translation>
    </message>
    <message>
        <source>HTML5-Panorama:</source>
        <translation>HTML5 panorama:</translation>
    </message>
    <message>
        <source>Schließen bestätigen</source>
        <translation>Confirm Close</translation>
    </message>
    <message>
        <source>Laufenden Batch-Prozess abbrechen?</source>
        <translation>Cancel the running batch process?</translation>
    </message>
    <message>
        <source>Keine unerledigten Projekte!</source>
        <translation>No Pending Projects!</translation>
    </message>
    <message>
        <source>Alle neu berechnen</source>
        <translation>Re-render All</translation>
    </message>
    <message>
        <source>Fehlgeschlagene erneut berechnen</source>
        <translation>Re-render Failed</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Alle Projekte wurden bereits berechnet.
Möchten Sie alle Projekte neu berechnen?</source>
        <translation>All projects have already been rendered.
Do you want to render all projects again?</translation>
    </message>
    <message>
        <source>Alle Projekte wurden bereits berechnet und sind fehlgeschlagen.
Möchten Sie die Projekte erneut berechnen?</source>
        <translation>All projects have already been rendered and have failed.
Do you want to render the projects again?</translation>
    </message>
    <message>
        <source>Alle Projekte wurden bereits berechnet oder mit einem Fehler beendet.
Möchten Sie alle Projekte neu berechnen oder die gescheiterten Projekte erneut versuchen?</source>
        <translation>All projects have already been rendered or ended with an error.
Do you want to render all projects again or retry the failed projects?</translation>
    </message>
    <message>
        <source>Datei %1 existiert bereits! Übersprungen.</source>
        <translation>File %1 already exists! Skipped.</translation>
    </message>
    <message>
        <source>Keine Ausgabe generiert.</source>
        <translation>No output generated.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Projekt erfolgreich berechnet!&lt;/b&gt;</source>
        <translation>&lt;b&gt;Project rendered successfully!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Abbruch durch Nutzer!</source>
        <translation>Canceled by the user!</translation>
    </message>
    <message>
        <source>Berechnung fehlgeschlagen:</source>
        <translation>Rendering failed:</translation>
    </message>
    <message>
        <source>Gesamtdauer:</source>
        <translation>Total time:</translation>
    </message>
    <message>
        <source>Initialisieren:</source>
        <translation>Initializing:</translation>
    </message>
    <message>
        <source>Laden:</source>
        <translation>Loading:</translation>
    </message>
    <message>
        <source>Rendern:</source>
        <translation>Rendering:</translation>
    </message>
    <message>
        <source>Speichern:</source>
        <translation>Saving:</translation>
    </message>
    <message>
        <source>Pausiert!</source>
        <translation>Paused!</translation>
    </message>
    <message>
        <source>Berechnung fortgesetzt.</source>
        <translation>Rendering resumed.</translation>
    </message>
    <message>
        <source>Starte Berechnung von %1</source>
        <translation>Starting rendering of %1</translation>
    </message>
    <message>
        <source>Wird abgebrochen!</source>
        <translation>Canceling!</translation>
    </message>
    <message>
        <source> sek</source>
        <translation> sec</translation>
    </message>
</context>
<context>
    <name>vdr::CropDialog</name>
    <message>
        <source>- x - Pixel</source>
        <translation>- x - pixels</translation>
    </message>
</context>
<context>
    <name>vdr::HsConfigWidget</name>
    <message>
        <source>Transparenz (regulär):</source>
        <translation>Transparency (normal):</translation>
    </message>
    <message>
        <source>Transparenz (onhover):</source>
        <translation>Transparency (on hover):</translation>
    </message>
    <message>
        <source>Frame-Breite:</source>
        <translation>Frame width:</translation>
    </message>
    <message>
        <source>Frame-Höhe:</source>
        <translation>Frame height:</translation>
    </message>
    <message>
        <source>Frames:</source>
        <translation>Frames:</translation>
    </message>
    <message>
        <source>Bildrate:</source>
        <translation>Frame rate:</translation>
    </message>
    <message>
        <source>Verzögerung:</source>
        <translation>Delay:</translation>
    </message>
    <message>
        <source>Wiederholungen:</source>
        <translation>Repetitions:</translation>
    </message>
</context>
<context>
    <name>vdr::ImageManageWidget</name>
    <message>
        <source>Viewpoint-Korrektur</source>
        <translation>Viewpoint correction</translation>
    </message>
    <message>
        <source>Selektive Ausrichtung</source>
        <translation>Selective alignment</translation>
    </message>
    <message>
        <source>Die automatische Bild-Ausrichtung selektiv für einzelne Bilder aktivieren oder deaktivieren. So können z.B. einzelne Bilder von der automatischen Ausrichtung ausgeschlossen werden.</source>
        <translation>Enable or disable the automatic image alignment selectively for individual images. This lets you, for example, exclude individual images from the automatic alignment.</translation>
    </message>
    <message>
        <source>Selektive Belichtungskorrektur</source>
        <translation>Selective exposure correction</translation>
    </message>
    <message>
        <source>Die automatische Belichtungskorrektur selektiv für einzelne Bilder aktivieren oder deaktivieren. So können z.B. einzelne Bilder von der automatischen Belichtungskorrektur ausgeschlossen werden.</source>
        <translation>Enable or disable the automatic exposure correction selectively for individual images. This lets you, for example, exclude individual images from the automatic exposure correction.</translation>
    </message>
    <message>
        <source>Ausrichtung (x-Offset|y-Offset)</source>
        <translation>Alignment (x offset|y offset)</translation>
    </message>
    <message>
        <source>kleine Miniaturbilder</source>
        <translation>small thumbnails</translation>
    </message>
    <message>
        <source>mittlere Miniaturbilder</source>
        <translation>medium thumbnails</translation>
    </message>
    <message>
        <source>große Miniaturbilder</source>
        <translation>large thumbnails</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Die Viewpoint- oder Standpunkt-Korrektur ermöglicht es Bilder zu optimieren, die nicht exakt aus dem Mittelpunkt der Szene (Nodalpunkt) aufgenommen wurden.
Sie sollte nur für ausgewählte Bilder eines Panoramas aktiviert werden.
Insbesondere bei Aufnahmen mit Stativ lässt sich mit der Viewpoint-Korrektur ein weiteres, freihand aufgenommenes Nadirbild (Bodenbild) sehr gut ins Panorama einpassen.</source>
        <translation>Viewpoint (or standpoint) correction makes it possible to optimize images that were not taken exactly from the center of the scene (nodal point).
It should only be enabled for selected images of a panorama.
Especially with tripod shots, viewpoint correction lets you fit an additional handheld nadir image (ground image) into the panorama very well.</translation>
    </message>
</context>
<context>
    <name>vdr::ItemTableModel</name>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Output</translation>
    </message>
</context>
<context>
    <name>vdr::MDIChildWin</name>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Unzureichender Speicherplatz</source>
        <translation>Insufficient Disk Space</translation>
    </message>
</context>
<context>
    <name>vdr::PanoImportDialog</name>
    <message>
        <source>Die folgenden Eingaben sind für die korrekte Darstellung als HTML5-Panorama nötig.
Wenn das Panorama nur als Bild oder für den Druck weiterverarbeitet werden soll, sind diese Daten nicht von Bedeutung.</source>
        <translation>The following entries are required for correct display as an HTML5 panorama.
If the panorama is only to be processed further as an image or for printing, this data is not relevant.</translation>
    </message>
</context>
<context>
    <name>vdr::RawSettingsDialog</name>
    <message>
        <source>Einstellungen für das Importieren von DNG-Bildern</source>
        <translation>Settings for Importing DNG Images</translation>
    </message>
    <message>
        <source>DNG-Vorverarbeitung</source>
        <translation>DNG preprocessing</translation>
    </message>
    <message>
        <source>wie Original</source>
        <translation>as original</translation>
    </message>
    <message>
        <source>8 Bit/Kanal (integer)</source>
        <translation>8 bits/channel (integer)</translation>
    </message>
    <message>
        <source>16 Bit/Kanal (integer)</source>
        <translation>16 bits/channel (integer)</translation>
    </message>
    <message>
        <source>16 Bit/Kanal (float)</source>
        <translation>16 bits/channel (float)</translation>
    </message>
    <message>
        <source>sRGB</source>
        <translation>sRGB</translation>
    </message>
    <message>
        <source>kompatibel zu AdobeRGB (1998)</source>
        <translation>compatible with AdobeRGB (1998)</translation>
    </message>
    <message>
        <source>ProPhoto RGB</source>
        <translation>ProPhoto RGB</translation>
    </message>
    <message>
        <source>DCI-P3 D65</source>
        <translation>DCI-P3 D65</translation>
    </message>
    <message>
        <source>Rec. 2020</source>
        <translation>Rec. 2020</translation>
    </message>
    <message>
        <source>Wide-gamut RGB</source>
        <translation>Wide-gamut RGB</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Nur native DNG-Bilder</source>
        <translation>Native DNG images only</translation>
    </message>
    <message>
        <source>Alle DNG-Bilder</source>
        <translation>All DNG images</translation>
    </message>
    <message>
        <source>Alle RAW-Bilder</source>
        <translation>All RAW images</translation>
    </message>
    <message>
        <source> Ansicht: 100%</source>
        <translation> View: 100%</translation>
    </message>
    <message>
        <source>Nicht unterstütztes Format in Datei %ls !</source>
        <translation>Unsupported format in file %ls!</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>vdr::SaveAsImageDialog</name>
    <message>
        <source>Die DNG-Datei könnte größer als 4 GB werden. Viele Anwendungen sind nicht in der Lage solch große DNGs zu laden.</source>
        <translation>The DNG file could become larger than 4 GB. Many applications are unable to load such large DNGs.</translation>
    </message>
    <message>
        <source>Als HDR-Bild speichern unter...</source>
        <translation>Save As HDR Image...</translation>
    </message>
    <message>
        <source>Als Bild speichern unter...</source>
        <translation>Save As Image...</translation>
    </message>
    <message>
        <source>Speichern als Bild bestätigen</source>
        <translation>Confirm Save As Image</translation>
    </message>
    <message>
        <source>Speichern als HDR-Bild bestätigen</source>
        <translation>Confirm Save As HDR Image</translation>
    </message>
</context>
<context>
    <name>vdr::SizeDialog</name>
    <message>
        <source>Zoll</source>
        <translation>inches</translation>
    </message>
</context>
<context>
    <name>vdr::ToolSettingsDialog</name>
    <message>
        <source>Löschen?</source>
        <translation>Delete?</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxAlign</name>
    <message>
        <source>Bildausrichtung bearbeiten</source>
        <translation>Edit Image Alignment</translation>
    </message>
    <message>
        <source>Aktuelle Überlappung</source>
        <translation>Current overlap</translation>
    </message>
    <message>
        <source>Bild x und y:</source>
        <translation>Images x and y:</translation>
    </message>
    <message>
        <source>Horizontal:</source>
        <translation>Horizontal:</translation>
    </message>
    <message>
        <source>Vertikal:</source>
        <translation>Vertical:</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxAlignMr</name>
    <message>
        <source>Yaw:</source>
        <translation>Yaw:</translation>
    </message>
    <message>
        <source>Pitch:</source>
        <translation>Pitch:</translation>
    </message>
    <message>
        <source>Roll:</source>
        <translation>Roll:</translation>
    </message>
    <message>
        <source>VP-Yaw:</source>
        <translation>VP-Yaw:</translation>
    </message>
    <message>
        <source>VP-Pitch:</source>
        <translation>VP-Pitch:</translation>
    </message>
    <message>
        <source>VP-X:</source>
        <translation>VP-X:</translation>
    </message>
    <message>
        <source>VP-Y:</source>
        <translation>VP-Y:</translation>
    </message>
    <message>
        <source>VP-Z:</source>
        <translation>VP-Z:</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxBlend</name>
    <message>
        <source>Statisches Multiband (Standard)</source>
        <translation>Static multi-band (default)</translation>
    </message>
    <message>
        <source>Adaptives Multiband (Anti-Ghost)</source>
        <translation>Adaptive multi-band (anti-ghost)</translation>
    </message>
    <message>
        <source>Bild %d und %d:</source>
        <translation>Images %d and %d:</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Soll das Überblend-Verfahren für alle Bildüberlappungen geändert werden?</source>
        <translation>Change the blending method for all image overlaps?</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxDetails</name>
    <message>
        <source>Offset X: -  Y: - Pixel</source>
        <translation>Offset X: -  Y: - pixels</translation>
    </message>
    <message>
        <source>Offset X: %d  Y: %d Pixel</source>
        <translation>Offset X: %d  Y: %d pixels</translation>
    </message>
    <message>
        <source>Bild %d und %d, Kachel %d</source>
        <translation>Images %d and %d, tile %d</translation>
    </message>
    <message>
        <source>Bild %d und %d</source>
        <translation>Images %d and %d</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxDialog</name>
    <message>
        <source>Hotspots werden in interaktive Panoramen eingebettet. Ein Hotspot ist eine Grafik mit einer Verknüpfung auf eine Webseite oder ein anderes Panorama. Geben Sie als URL die Ziel-Adresse und ggf. eine kurze Beschreibung an.</source>
        <translation>Hotspots are embedded in interactive panoramas. A hotspot is a graphic with a link to a web page or another panorama. Enter the target address as the URL and, if needed, a short description.</translation>
    </message>
    <message>
        <source>Brennweite und Horizont einstellen</source>
        <translation>Set Focal Length and Horizon</translation>
    </message>
    <message>
        <source>Um Bilder korrekt zusammenzufügen, müssen die Kamera-Brennweite, evtl. vorhandene Linsenverzeichnung und die Lage des Horizonts beachtet werden.</source>
        <translation>To stitch images correctly, the camera&apos;s focal length, any lens distortion and the position of the horizon must be taken into account.</translation>
    </message>
    <message>
        <source>An Gitter ausrichten</source>
        <translation>Align to Grid</translation>
    </message>
    <message>
        <source>Hier können Sie regelmäßige Anordnungen aus vielen Bildern vorsortieren, die z.B. mit einem (motorisierten) Panoramakopf erstellt wurden. Ermöglicht das Ausrichten auch dann, wenn einzelne Bilder keine Details für eine automatische Erkennung aufweisen. Hilfreich insbesondere bei Gigapixel-Panoramen.</source>
        <translation>Here you can pre-sort regular arrangements of many images, taken for example with a (motorized) panoramic head. This allows alignment even when individual images have no details for automatic detection. Helpful especially for gigapixel panoramas.</translation>
    </message>
    <message>
        <source>Vorgaben</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Um Bilder korrekt zusammenzufügen, müssen die Kamera-Brennweite und evtl. vorhandene Linsenverzeichnung beachtet werden.</source>
        <translation>To stitch images correctly, the camera&apos;s focal length and any lens distortion must be taken into account.</translation>
    </message>
    <message>
        <source>Bildausrichtung bearbeiten</source>
        <translation>Edit Image Alignment</translation>
    </message>
    <message>
        <source>Sie können durch einen Mausklick den Überlappungsbereich zweier Bilder auswählen und diesen durch Ziehen mit der Maus verschieben.</source>
        <translation>You can select the overlap area of two images with a mouse click and move it by dragging with the mouse.</translation>
    </message>
    <message>
        <source>Sie können mit der Maus ein Bild greifen und verschieben oder an den Ecken drehen.</source>
        <translation>You can grab and move an image with the mouse, or rotate it by its corners.</translation>
    </message>
    <message>
        <source>Belichtung und Weißabgleich</source>
        <translation>Exposure and White Balance</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Im oberen Teil des Fensters kann die automatische Korrektur sowie die Helligkeit des Gesamtbildes eingestellt werden. Das Gleiche ist im unteren Teil für die Einzelbilder möglich.</source>
        <translation>In the upper part of the window you can set the automatic correction and the brightness of the overall image. The same is possible for the source images in the lower part.</translation>
    </message>
    <message>
        <source>Bild beschneiden</source>
        <translation>Crop Image</translation>
    </message>
    <message>
        <source>An den Markierungslinien kann die Fläche des Bildes eingestellt werden. An den Ecken kann der Bereich gedreht werden.</source>
        <translation>The marker lines let you set the area of the image. The area can be rotated at the corners.</translation>
    </message>
    <message>
        <source>Panorama fertigstellen</source>
        <translation>Finish Panorama</translation>
    </message>
    <message>
        <source>An den Markierungslinien kann die Fläche des Panoramas eingestellt werden.
Das Panoramabild wird dann in hoher Qualität berechnet.</source>
        <translation>The marker lines let you set the area of the panorama.
The panorama image is then rendered in high quality.</translation>
    </message>
    <message>
        <source>Fertigstellen</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>An den Markierungslinien kann die Fläche des Bildes eingestellt werden. An den Ecken kann der Bereich gedreht werden.
Das Bild wird dann in hoher Qualität berechnet.</source>
        <translation>The marker lines let you set the area of the image. The area can be rotated at the corners.
The image is then rendered in high quality.</translation>
    </message>
    <message>
        <source>An den Markierungslinien kann die Fläche des Panoramas eingestellt werden. An den Ecken kann der Bereich gedreht werden.
Das Panoramabild wird dann in hoher Qualität berechnet.</source>
        <translation>The marker lines let you set the area of the panorama. The area can be rotated at the corners.
The panorama image is then rendered in high quality.</translation>
    </message>
    <message>
        <source>Hotspots bearbeiten</source>
        <translation>Edit Hotspots</translation>
    </message>
    <message>
        <source>Horizont begradigen</source>
        <translation>Straighten Horizon</translation>
    </message>
    <message>
        <source>Sie können mit der Maus das Panorama verschieben und drehen. Bringen Sie das Panorama in eine Position, bei der alle vertikalen Elemente im Bild senkrecht verlaufen und der Horizont auf der Markierung liegt.</source>
        <translation>You can move and rotate the panorama with the mouse. Bring the panorama into a position where all vertical elements in the image run vertically and the horizon lies on the marker.</translation>
    </message>
    <message>
        <source>Grafiken einfügen</source>
        <translation>Insert Graphics</translation>
    </message>
    <message>
        <source>Sie können hier Bilddateien, wie z.B. Logos, in das Panoramabild einfügen. Die eingefügten Grafiken werden anschließend beim Berechnen/Zuschneiden in das Bild integriert.</source>
        <translation>Here you can insert image files, such as logos, into the panorama image. The inserted graphics are then integrated into the image during Render/Crop.</translation>
    </message>
    <message>
        <source>Detailanpassungen</source>
        <translation>Detail Adjustments</translation>
    </message>
    <message>
        <source>Korrigieren Sie Details, indem Sie eine Kachel im Überlappungsbereich markieren und die Bildteile mit der Maus zueinander verschieben. Alternativ kann mit dem Steuerkreuz im Dialog pixelgenau verschoben werden.</source>
        <translation>Correct details by marking a tile in the overlap area and moving the image parts relative to each other with the mouse. Alternatively, the direction pad in the dialog moves them with pixel precision.</translation>
    </message>
    <message>
        <source>Überblendungen bearbeiten</source>
        <translation>Edit Blending</translation>
    </message>
    <message>
        <source>Sie können den Überblendbereich durch Ziehen der Markierungslinien verändern. Dadurch können z.B. Duplikate ausgeblendet werden, die etwa durch fahrende Autos oder laufende Personen entstehen.</source>
        <translation>You can change the blending area by dragging the marker lines. This lets you hide duplicates caused, for example, by passing cars or walking people.</translation>
    </message>
    <message>
        <source>HDR-Einstellungen bearbeiten</source>
        <translation>Edit HDR Settings</translation>
    </message>
    <message>
        <source>Erstelle hier HDR-Bilder mittels HDR/Tonemapping oder Exposure Fusion (Belichtungsfusion). Wähle den Modus und konfiguriere die Einstellungen für die ideale Darstellung.</source>
        <translation>Create HDR images here using HDR/tone mapping or exposure fusion. Choose the mode and configure the settings for the ideal display.</translation>
    </message>
    <message>
        <source>Bild nachbearbeiten</source>
        <translation>Post-Process Image</translation>
    </message>
    <message>
        <source>Verbessere und verfeinere die Darstellung des Bildes mit nicht-destruktiven Filtern, um den bestmöglichen visuellen Eindruck zu erzielen.</source>
        <translation>Improve and refine the display of the image with non-destructive filters to achieve the best possible visual impression.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Projektion anwenden...</source>
        <translation>Apply Projection...</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxExposure</name>
    <message>
        <source>Bild %d: +%.2f EV</source>
        <translation>Image %d: +%.2f EV</translation>
    </message>
    <message>
        <source>Bild %d: %.2f EV</source>
        <translation>Image %d: %.2f EV</translation>
    </message>
    <message>
        <source>Bild %d: R/B %s %s</source>
        <translation>Image %d: R/B %s %s</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxFocal</name>
    <message>
        <source>Digitalkamera</source>
        <translation>Digital camera</translation>
    </message>
    <message>
        <source>Analog 35mm-Film</source>
        <translation>Analog 35mm film</translation>
    </message>
    <message>
        <source>APS Panorama</source>
        <translation>APS Panorama</translation>
    </message>
    <message>
        <source>APS HD</source>
        <translation>APS HD</translation>
    </message>
    <message>
        <source>APS Classic</source>
        <translation>APS Classic</translation>
    </message>
    <message>
        <source>Andere Filmgröße</source>
        <translation>Other film size</translation>
    </message>
    <message>
        <source>Regulär  (keine Verzeichnung)</source>
        <translation>Regular  (no distortion)</translation>
    </message>
    <message>
        <source>Regulär  (geringe Verzeichnung)</source>
        <translation>Regular  (slight distortion)</translation>
    </message>
    <message>
        <source>Regulär  (starke Verzeichnung)</source>
        <translation>Regular  (strong distortion)</translation>
    </message>
    <message>
        <source>Vollbild-Fischauge  (fullframe)</source>
        <translation>Full-frame fisheye</translation>
    </message>
    <message>
        <source>Rundbild-Fischauge  (circular)</source>
        <translation>Circular fisheye</translation>
    </message>
    <message>
        <source>Niedrig (schnell)</source>
        <translation>Low (fast)</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Sehr Hoch (langsam)</source>
        <translation>Very high (slow)</translation>
    </message>
    <message>
        <source>Brennweite (35mm-Kleinbild-Äquivalent)</source>
        <translation>Focal length (35mm equivalent)</translation>
    </message>
    <message>
        <source>Brennweite</source>
        <translation>Focal length</translation>
    </message>
    <message>
        <source>( HFOV: - )</source>
        <translation>( HFOV: - )</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Für Fischaugenbilder wird in den kontrollpunkt-gestützten Modus umgeschaltet!</source>
        <translation>Switching to control-point-based mode for fisheye images!</translation>
    </message>
    <message>
        <source>Frage</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Soll diese Auswahl künftig immer voreingestellt sein?</source>
        <translation>Should this choice always be preset in future?</translation>
    </message>
    <message>
        <source>( HFoV: %.2f° )</source>
        <translation>( HFoV: %.2f° )</translation>
    </message>
    <message>
        <source>Kamera: %s %s</source>
        <translation>Camera: %s %s</translation>
    </message>
    <message>
        <source>Brennweite: %.2fmm ( = %.2fmm im KB-Format)</source>
        <translation>Focal length: %.2fmm ( = %.2fmm in 35mm format)</translation>
    </message>
    <message>
        <source>Brennweite: %.2fmm ( = %.2fmm im 35mm-Format)</source>
        <translation>Focal length: %.2fmm ( = %.2fmm in 35mm format)</translation>
    </message>
    <message>
        <source>Brennweite: %.2fmm ( = ?? im 35mm-Format)</source>
        <translation>Focal length: %.2fmm ( = ?? in 35mm format)</translation>
    </message>
    <message>
        <source>Unbekannte Kamera: %s; %s</source>
        <translation>Unknown camera: %s; %s</translation>
    </message>
    <message>
        <source>Keine EXIF-Information</source>
        <translation>No EXIF information</translation>
    </message>
    <message>
        <source>Panorama wird auf eine Kugelform projiziert</source>
        <translation>The panorama is projected onto a sphere</translation>
    </message>
    <message>
        <source>Panorama wird auf eine Zylinderform projiziert</source>
        <translation>The panorama is projected onto a cylinder</translation>
    </message>
    <message>
        <source>Einstellung speichern</source>
        <translation>Save Settings</translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Unbekannte Kamera</source>
        <translation>Unknown camera</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxGraphics</name>
    <message>
        <source>zuletzt verwendet:</source>
        <translation>recently used:</translation>
    </message>
    <message>
        <source>Pan:</source>
        <translation>Pan:</translation>
    </message>
    <message>
        <source>Tilt:</source>
        <translation>Tilt:</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Grafik %d:</source>
        <translation>Graphic %d:</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxGridAlign</name>
    <message>
        <source>Gitter-Assistent</source>
        <translation>Grid Assistant</translation>
    </message>
    <message>
        <source>Gitter-Ausrichtung aktivieren</source>
        <translation>Enable grid alignment</translation>
    </message>
    <message>
        <source>99999 Bilder in </source>
        <translation>99999 images in </translation>
    </message>
    <message>
        <source>Zeilen und</source>
        <translation>rows and</translation>
    </message>
    <message>
        <source>Spalten </source>
        <translation>columns </translation>
    </message>
    <message>
        <source>Start-Bild:</source>
        <translation>Start image:</translation>
    </message>
    <message>
        <source>HDR-Belichtungsreihen</source>
        <translation>HDR exposure brackets</translation>
    </message>
    <message>
        <source> Bilder/Stapel</source>
        <translation> images/stack</translation>
    </message>
    <message>
        <source>Überlappungen strikt nach Vorgabe</source>
        <translation>Overlaps strictly as specified</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Konfiguriere, wie exakt die Vorgaben bezüglich der Bildüberlappungen sind.&lt;/p&gt;&lt;p&gt;Aktiviere die Option, wenn die horizontalen und vertikalen Bildüberlappungen ziemlich genau den Einstellungen in der Vorschau hier entsprechen (reduziert potenzielle Fehler).&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Configure how exact the specified image overlaps are.&lt;/p&gt;&lt;p&gt;Enable this option when the horizontal and vertical image overlaps match the settings in the preview here quite closely (reduces potential errors).&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>  Layout</source>
        <translation>  Layout</translation>
    </message>
    <message>
        <source>Zeilen</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>Spalten</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>Links-oben</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>Links-unten</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>Rechts-oben</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>Rechts-unten</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>Konstant</source>
        <translation>Constant</translation>
    </message>
    <message>
        <source>Alternierend</source>
        <translation>Alternating</translation>
    </message>
    <message>
        <source>Anordnung:</source>
        <translation>Arrangement:</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Richtung:</source>
        <translation>Direction:</translation>
    </message>
    <message>
        <source>  Überlappungen/Abstände</source>
        <translation>  Overlaps/spacing</translation>
    </message>
    <message>
        <source>Überlappung (%)</source>
        <translation>Overlap (%)</translation>
    </message>
    <message>
        <source>Abstand (°)</source>
        <translation>Spacing (°)</translation>
    </message>
    <message>
        <source>Auf 360° strecken</source>
        <translation>Stretch to 360°</translation>
    </message>
    <message>
        <source>Vorgaben (Brennweite)...</source>
        <translation>Presets (Focal Length)...</translation>
    </message>
    <message>
        <source>Einstellungen für Brennweite und Kamera ändern.</source>
        <translation>Change the focal length and camera settings.</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Zentrieren:</source>
        <translation>Center:</translation>
    </message>
    <message>
        <source>Drehen:</source>
        <translation>Rotate:</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxHDR</name>
    <message>
        <source>Exposure Fusion aktiv</source>
        <translation>Exposure fusion active</translation>
    </message>
    <message>
        <source>HDR/Tonemapping aktiv</source>
        <translation>HDR/tone mapping active</translation>
    </message>
    <message>
        <source>Exposure Fusion auf Einzelbildern aktiv</source>
        <translation>Exposure fusion on source images active</translation>
    </message>
    <message>
        <source>HDR deaktiviert</source>
        <translation>HDR disabled</translation>
    </message>
    <message>
        <source>Importiertes HDR-Panorama</source>
        <translation>Imported HDR panorama</translation>
    </message>
    <message>
        <source>Tonemapping verfügbar</source>
        <translation>Tone mapping available</translation>
    </message>
    <message>
        <source>Eine Belichtungsreihe aus %d Bildern</source>
        <translation>One exposure bracket of %d images</translation>
    </message>
    <message>
        <source>%d Belichtungsreihen aus bis zu %d Bildern</source>
        <translation>%d exposure brackets of up to %d images</translation>
    </message>
    <message>
        <source>&lt;b&gt;Keine Belichtungsreihen gefunden&lt;/b&gt;</source>
        <translation>&lt;b&gt;No exposure brackets found&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Keine Belichtungsreihen gefunden</source>
        <translation>No exposure brackets found</translation>
    </message>
    <message>
        <source>Vereint die am besten belichteten Bereiche einer Belichtungsreihe, so dass ein Bild mit erweitertem Dynamikbereich und ausgewogener Farbwiedergabe entsteht.</source>
        <translation>Combines the best-exposed areas of an exposure bracket into an image with extended dynamic range and balanced color rendition.</translation>
    </message>
    <message>
        <source>Erstellt mehrere Belichtungen aus jedem Bild und vereint die am besten belichteten Bereiche daraus, so dass ein Bild mit erweitertem Dynamikbereich und ausgewogener Farbwiedergabe entsteht.</source>
        <translation>Creates several exposures from each image and combines their best-exposed areas into an image with extended dynamic range and balanced color rendition.</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxHotspots</name>
    <message>
        <source>Keiner</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Einzoomen</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Überblenden</source>
        <translation>Blend</translation>
    </message>
    <message>
        <source>Einzoomen und Überblenden</source>
        <translation>Zoom in and blend</translation>
    </message>
    <message>
        <source>Hotspots und Lens Flares bearbeiten</source>
        <translation>Edit Hotspots and Lens Flares</translation>
    </message>
    <message>
        <source>Neuer Hotspot...</source>
        <translation>New Hotspot...</translation>
    </message>
    <message>
        <source>Eine Verknüpfung auf ein anderes Panorama oder Webseite einfügen</source>
        <translation>Insert a link to another panorama or a web page</translation>
    </message>
    <message>
        <source>Hotspot-Form ändern</source>
        <translation>Change hotspot shape</translation>
    </message>
    <message>
        <source>Hotspot konfigurieren...</source>
        <translation>Configure hotspot...</translation>
    </message>
    <message>
        <source>Neues Lens Flare...</source>
        <translation>New Lens Flare...</translation>
    </message>
    <message>
        <source>Eine künstliche Linsenreflektion einfügen (im Korvane Viewer sichtbar)</source>
        <translation>Insert an artificial lens reflection (visible in the Korvane Viewer)</translation>
    </message>
    <message>
        <source>Lens-Flare-Typ ändern</source>
        <translation>Change lens flare type</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Hotspot-Eigenschaften</source>
        <translation>Hotspot properties</translation>
    </message>
    <message>
        <source>Link-Hotspot</source>
        <translation>Link hotspot</translation>
    </message>
    <message>
        <source>Info-Hotspot</source>
        <translation>Info hotspot</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Ziel-URL: Adresse der zu öffnenden Webseite oder die JSON-Parameterdatei eines anderen Panoramas</source>
        <translation>Target URL: address of the web page to open or the JSON parameter file of another panorama</translation>
    </message>
    <message>
        <source>HTML-Target (Zielframe/neues Fenster):</source>
        <translation>HTML target (target frame/new window):</translation>
    </message>
    <message>
        <source>Beim Öffnen einer Webseite das HTML-Target wie z.B. &apos;_blank&apos; eintragen. Ist das Ziel ein anderes Panorama &apos;myself&apos; eintragen.</source>
        <translation>When opening a web page, enter the HTML target, e.g. &apos;_blank&apos;. If the target is another panorama, enter &apos;myself&apos;.</translation>
    </message>
    <message>
        <source>Effekt beim Öffnen eines Panoramas:</source>
        <translation>Effect when opening a panorama:</translation>
    </message>
    <message>
        <source>Inhalt (&lt;/&gt; HTML):</source>
        <translation>Content (&lt;/&gt; HTML):</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Eine Info-Box kann neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Besides plain text, an info box can contain any HTML-formatted content, including images.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Eine Info-Box kann neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.</source>
        <translation>Besides plain text, an info box can contain any HTML-formatted content, including images.</translation>
    </message>
    <message>
        <source>Tooltip:</source>
        <translation>Tooltip:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Tooltips zum Hotspot können neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Besides plain text, hotspot tooltips can contain any HTML-formatted content, including images.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Tooltips zum Hotspot können neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.</source>
        <translation>Besides plain text, hotspot tooltips can contain any HTML-formatted content, including images.</translation>
    </message>
    <message>
        <source>Darstellung:</source>
        <translation>Display:</translation>
    </message>
    <message>
        <source>Schwebend</source>
        <translation>Floating</translation>
    </message>
    <message>
        <source>Eingebettet</source>
        <translation>Embedded</translation>
    </message>
    <message>
        <source>Füllfarbe:</source>
        <translation>Fill color:</translation>
    </message>
    <message>
        <source>Rahmenfarbe:</source>
        <translation>Border color:</translation>
    </message>
    <message>
        <source>Statische Icons</source>
        <translation>Static Icons</translation>
    </message>
    <message>
        <source>Animierte Icons</source>
        <translation>Animated Icons</translation>
    </message>
    <message>
        <source>Grafik aus Datei...</source>
        <translation>Graphic from File...</translation>
    </message>
    <message>
        <source>Grafik aus Datei als Hotspot einfügen</source>
        <translation>Insert a graphic from a file as a hotspot</translation>
    </message>
    <message>
        <source>Zuletzt verwendete Dateien:</source>
        <translation>Recently Used Files:</translation>
    </message>
    <message>
        <source>Zum Einfügen des Lens Flares an die gewünschte Stelle im Bild klicken.</source>
        <translation>Click the desired spot in the image to insert the lens flare.</translation>
    </message>
    <message>
        <source>Hinweis: Lens Flares sind im interaktiven Panorama nur dann sichtbar, wenn der Browser WebGL unterstützt und nicht blockiert.</source>
        <translation>Note: lens flares are only visible in the interactive panorama if the browser supports WebGL and does not block it.</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Das Projekt enthält Polygon-Hotspots. Diese werden in der aktuellen HTML5-Ausgabe nicht unterstützt. Bitte verwenden Sie Bitmap-Hotspots (PNG-, JPG-, oder GIF-Dateien) als Hotspots.</source>
        <translation>The project contains polygon hotspots. These are not supported in the current HTML5 output. Please use bitmap hotspots (PNG, JPG or GIF files) as hotspots.</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxPostProcessing</name>
    <message>
        <source>HDR / Tone Mapping</source>
        <translation>HDR / tone mapping</translation>
    </message>
    <message>
        <source>HDR / Tone Mapping (erfordert HDR-Bild)</source>
        <translation>HDR / tone mapping (requires an HDR image)</translation>
    </message>
    <message>
        <source>HDR / Tone Mapping (erfordert aktiven HDR-Modus)</source>
        <translation>HDR / tone mapping (requires active HDR mode)</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxRender</name>
    <message>
        <source>aktuell</source>
        <translation>current</translation>
    </message>
    <message>
        <source>maximale Überdeckung</source>
        <translation>maximum coverage</translation>
    </message>
    <message>
        <source>HDR...</source>
        <translation>HDR...</translation>
    </message>
    <message>
        <source>Ausgabegröße:</source>
        <translation>Output size:</translation>
    </message>
    <message>
        <source>%.2f Megapixel</source>
        <translation>%.2f megapixels</translation>
    </message>
    <message>
        <source>Größen über %d Megapixel können nur direkt auf Festplatte ausgegeben werden!</source>
        <translation>Sizes above %d megapixels can only be output directly to disk!</translation>
    </message>
    <message>
        <source>Ausgabe - in Batch-Renderer</source>
        <translation>Output - to Batch Renderer</translation>
    </message>
    <message>
        <source>Ausgabe - auf Datenträger</source>
        <translation>Output - to Disk</translation>
    </message>
    <message>
        <source>Sichtfeld: %.1f° x %.1f°</source>
        <translation>Field of view: %.1f° x %.1f°</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Berechnen</source>
        <translation>Render</translation>
    </message>
    <message>
        <source>Panorama für spätere Berechnung zur Warteschlange des Batch-Renderers hinzufügen</source>
        <translation>Add the panorama to the batch renderer&apos;s queue for rendering later</translation>
    </message>
    <message>
        <source>Panorama jetzt in voller Qualität berechnen</source>
        <translation>Render the panorama now in full quality</translation>
    </message>
    <message>
        <source>Fehler!</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>Fehler beim Senden des Projekts an Batch-Renderer.
Schreiben von %1 nicht möglich!</source>
        <translation>Error sending the project to the batch renderer.
Cannot write %1!</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Projekt für Batch-Renderer speichern...</source>
        <translation>Save Project for Batch Renderer...</translation>
    </message>
</context>
<context>
    <name>webtour::InteractiveSettingsWidget</name>
    <message>
        <source>Fügt Vorschaubilder und Navigation für den Wechsel zwischen verschiedenen Panoramen hinzu.</source>
        <translation>Adds preview images and navigation for switching between different panoramas.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Beim Speichern erfasst Korvane alle weiteren Panoramen im gleichen Ausgabe-Ordner und erstellt daraus eine Galerie aller Panoramen in diesem Ordner.&lt;/p&gt;&lt;p&gt;Es werden Navigationsschaltflächen für den Wechsel in das vorherige/nächste Panorama sowie Vorschaubilder aller interaktiven Panoramen im Ausgabe-Ordner erstellt und zum Panorama hinzugefügt.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;hr&gt;When saving, Korvane collects all other panoramas in the same output folder and creates a gallery of all panoramas in this folder.&lt;/p&gt;&lt;p&gt;Navigation buttons for switching to the previous/next panorama and preview images of all interactive panoramas in the output folder are created and added to the panorama.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Optionales Feld für Hinweise, Informationen mit Text und Bildern.</source>
        <translation>Optional box for notes and information with text and images.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Die Informations-Box wird optional beim Start oder beim Klick auf die Info-Schaltfläche eingeblendet.&lt;/p&gt;&lt;p&gt;Das Feld kann beliebigen HTML-formatierten Text und Bilder enthalten.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;hr&gt;The information box is shown optionally at start or when the info button is clicked.&lt;/p&gt;&lt;p&gt;The box can contain any HTML-formatted text and images.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Fügt einen &amp;quot;Virtual Reality&amp;quot;-Modus für 360x180°-Panoramen hinzu.</source>
        <translation>Adds a &amp;quot;Virtual Reality&amp;quot; mode for 360x180° panoramas.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Bietet einen VR-Modus an, so dass Panoramen mit Mobilgeräten und VR-Headsets wie etwa Google Cardboard, GearVR oder Stand-Alone VR-Headsets wie Oculus Go betrachtet werden können.&lt;/p&gt;&lt;p&gt;Nutzt WebXR, wenn vom Browser unterstützt, ansonsten erfolgt die VR-Darstellung durch eine Emulation mittels Split-Screen, etwa für Smartphones, die mit Google Cardboard genutzt werden.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;hr&gt;Offers a VR mode so that panoramas can be viewed with mobile devices and VR headsets such as Google Cardboard, GearVR or stand-alone VR headsets such as Oculus Go.&lt;/p&gt;&lt;p&gt;Uses WebXR if the browser supports it; otherwise the VR display is emulated with a split screen, for example for smartphones used with Google Cardboard.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Fügt eine Karte hinzu.</source>
        <translation>Adds a map.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Beim Speichern erfasst Korvane alle weiteren Panoramen im gleichen Ausgabe-Ordner und zeigt deren Position in einer Karte an, wenn diese Ortsinformation enthalten.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;hr&gt;When saving, Korvane collects all other panoramas in the same output folder and shows their positions on a map if they contain location information.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Sichtfeld und Blickrichtung einstellen.</source>
        <translation>Set the field of view and viewing direction.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Die Blickrichtung zu Beginn kann mittels &apos;Pan&apos; und &apos;Tilt&apos; eingestellt werden.&lt;/p&gt;&lt;p&gt;Das Sichtfeld zu Beginn sowie die minimalen und maximalen Werte für das Ein- und Auszoomen können über die Felder in der Zeile &apos;HFov&apos; eingestellt werden.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;hr&gt;The initial viewing direction can be set with &apos;Pan&apos; and &apos;Tilt&apos;.&lt;/p&gt;&lt;p&gt;The initial field of view and the minimum and maximum values for zooming in and out can be set in the fields of the &apos;HFov&apos; row.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Anzeige-Dauer:</source>
        <translation>Display duration:</translation>
    </message>
    <message>
        <source> sek</source>
        <translation> sec</translation>
    </message>
    <message>
        <source>Ein Kugelpanorama zu Beginn von einer LittlePlanet - Ansicht auf das eingestellte Sichtfeld schwenken.</source>
        <translation>At start, swing a spherical panorama from a little planet view to the set field of view.</translation>
    </message>
    <message>
        <source>Darstellung für VR-Headsets anbieten.</source>
        <translation>Offer a display for VR headsets.</translation>
    </message>
    <message>
        <source>nicht verfügbar bei einem 2D-Zoom-Bild</source>
        <translation>not available for a 2D zoom image</translation>
    </message>
    <message>
        <source>Horizontal scrollen (%/sek):</source>
        <translation>Horizontal scrolling (%/sec):</translation>
    </message>
    <message>
        <source>Vertikal scrollen (%/sek):</source>
        <translation>Vertical scrolling (%/sec):</translation>
    </message>
    <message>
        <source>Pan-Rate (%/sek):</source>
        <translation>Pan rate (%/sec):</translation>
    </message>
    <message>
        <source>Tilt-Rate (%/sek):</source>
        <translation>Tilt rate (%/sec):</translation>
    </message>
    <message>
        <source>Pan-Rate (°/sek):</source>
        <translation>Pan rate (°/sec):</translation>
    </message>
    <message>
        <source>Tilt-Rate (°/sek):</source>
        <translation>Tilt rate (°/sec):</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Orientierung ausgeben</source>
        <translation>Show orientation</translation>
    </message>
    <message>
        <source>Orientierung ausgeben (keine Daten vorhanden)</source>
        <translation>Show orientation (no data available)</translation>
    </message>
    <message>
        <source>Standort in Karte anzeigen</source>
        <translation>Show location on map</translation>
    </message>
    <message>
        <source>Standort in Karte anzeigen (keine Daten vorhanden)</source>
        <translation>Show location on map (no data available)</translation>
    </message>
    <message>
        <source>%dx%d Pixel ≈ %.2f Megapixel</source>
        <translation>%dx%d pixels ≈ %.2f megapixels</translation>
    </message>
    <message>
        <source>Audiodatei einfügen</source>
        <translation>Insert Audio File</translation>
    </message>
    <message>
        <source>Audiodateien (*.mp3);;Alle Dateien (*)</source>
        <translation>Audio files (*.mp3);;All files (*)</translation>
    </message>
    <message>
        <source>Bilddatei einfügen</source>
        <translation>Insert Image File</translation>
    </message>
    <message>
        <source>Bilddateien (*.jpg *.gif *.png *.webp);;Alle Dateien (*)</source>
        <translation>Image files (*.jpg *.gif *.png *.webp);;All files (*)</translation>
    </message>
    <message>
        <source>Farbauswahl</source>
        <translation>Select Color</translation>
    </message>
    <message>
        <source>Google Maps API Key</source>
        <translation>Google Maps API Key</translation>
    </message>
    <message>
        <source>&lt;p&gt;Um Google Maps im Viewer zu zeigen, ist eine Authentifizierung bei Google nötig. Dazu benötigen Sie einen API-Schlüssel, den Sie kostenfrei bei Google erhalten können.&lt;/p&gt;&lt;p&gt;Informationen und Schlüssel können Sie hier erhalten:&lt;br&gt;</source>
        <translation>&lt;p&gt;To show Google Maps in the viewer, authentication with Google is required. For this you need an API key, which you can get from Google free of charge.&lt;/p&gt;&lt;p&gt;You can get information and keys here:&lt;br&gt;</translation>
    </message>
    <message>
        <source>Nur für 360x180°-Kugelpanoramen verfügbar.</source>
        <translation>Only available for 360x180° spherical panoramas.</translation>
    </message>
    <message>
        <source>Steuerung mittels Bewegungssensor ein/aus</source>
        <translation>Turn motion sensor control on/off</translation>
    </message>
    <message>
        <source>Unter &quot;Steuerung&quot; zunächst die Gyroskop-Steuerung aktivieren</source>
        <translation>First enable the gyroscope control under &quot;Controls&quot;</translation>
    </message>
    <message>
        <source>Die Karte wird nicht exportiert: Jede Kartenart, auch OpenStreetMap, wird über Google Maps geladen und braucht einen Google Maps API-Key (mindestens 10 Zeichen).</source>
        <translation>The map will not be exported: every map type, OpenStreetMap too, is loaded through Google Maps and needs a Google Maps API key (at least 10 characters).</translation>
    </message>
</context>
</TS>
