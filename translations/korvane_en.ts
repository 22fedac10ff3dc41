<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Über</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&quot;#&quot;&gt;&lt;span style=&quot;color:#0000ff;&quot;&gt;web&lt;/span&gt;&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright (C) 2026 The Korvane developers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;a href=&quot;third-party-licenses&quot;&gt;&lt;span style=&quot;text-decoration: underline;&quot;&gt;Drittanbieter-Lizenzinformation...&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatchRenderEntry</name>
    <message>
        <source>Bild:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Bild:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML5-Panorama:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kein Fehler aufgetreten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbruch durch Nutzer!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei nicht als gültiges Panorama-Projekt erkannt!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt enthält keine Ausgabeinformation!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Schreiben!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt noch nicht für die Berechnung vorbereitet!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein oder mehrere Einzelbilder nicht gefunden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unbestimmter Fehler!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt noch nicht berechnet.&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnung nicht möglich!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnung läuft!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fertig berechnet!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler aufgetreten!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geplante Ausgabe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geplante Ausgabe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sichtfeld (FoV):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektion:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anzahl Bilder:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatchRenderWindow</name>
    <message>
        <source>Batch-Renderer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bestehende Panoramen überschreiben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekte hinzufügen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt(e) entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt zum Bearbeiten öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnung starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnung abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status aller Projekte aktualisieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch-Renderer schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status zurücksetzen auf &quot;unterledigt&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordner öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordner öffnen, der das Projekt enthält</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CamEditDialog</name>
    <message>
        <source>Kameradaten bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hersteller:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modell:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kameradaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eingabe mittels:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Äquivalente Brennweite bei 35mm Kleinbild-Kamera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min. Brennweite:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max. Brennweite:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tatsächliche Brennweite der Digitalkamera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweitenverlängerungsfaktor der Kamera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verlängerungsfaktor:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Den Wert für das 35mm-Brennweiten-Äquivalent aus den Exif-Daten verwenden, falls vorhanden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXIF-Kennung der Kamera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAKE:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MODEL:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorManagement</name>
    <message>
        <source>keines (sRGB)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CropDialog</name>
    <message>
        <source>Zuschneiden - Fischaugen-Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kreisförmige Fischaugenbilder enthalten Bereiche, die vor der Verarbeitung entfernt werden sollten.
Sie können hier den automatisch ermittelten Zuschnitt bearbeiten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht: 100%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kreisförmiges Zuschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mittelpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildgröße:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- x - Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Änderung nur auf dieses Bild anwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nur dieses Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DConsoleDialog</name>
    <message>
        <source>DConsole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gauss Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color picker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>exp </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sat </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>con </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sigma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feather</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>feather </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>factor </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>limit </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EnergyImage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alphaFactor  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alphaPower  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alphaCap  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PushButton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>clear</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FocalSettingsDialog</name>
    <message>
        <source>Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeotaggingDialog</name>
    <message>
        <source>Standort bearbeiten (Geotagging)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hier können Sie dem Panorama Ortsinformation hinzufügen oder bearbeiten.

Breiten- und Längengrad können in Dezimalschreibweise (z.B. -74,0445) oder Gradschreibweise (z.B. W74° 2&apos; 40,2&quot; oder 74° 2,670&apos; W) angegeben werden. Alternativ können Sie eine Url aus Google Maps, Bing Maps oder Yahoo Maps mit Ortsinformation in eines der Felder kopieren.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPS-Koordinaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breitengrad:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Längengrad:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtung Bildmitte (°):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe (m):</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IMTreeModel</name>
    <message>
        <source>Bild/Gruppe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildeigenschaften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausrichtung (yaw|pitch|roll)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Viewpoint-Korrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungs-Korrektur</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageManageWidget</name>
    <message>
        <source> bei </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Bit/Kanal (%s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Name: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Brennweite: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Belichtung: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;nobr&gt;ISO: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Abmessungen: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Pixel </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Farbtiefe: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Aufnahmedatum: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name &amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aufnahmedatum &amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung &amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISO &amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht zugeordnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vyaw|vpitch &amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vx|vy|vz &amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißabgleich (R/B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite &amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abmessungen &amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite (berechnet) &amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HFoV &amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objektiv-Parameter [a,b,c,d,x,y]...&amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vignettierung [v1,v2,v3]...&amp;nbsp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Bilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vollbild-Fischauge (fullframe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rundbild-Fischauge (circular)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reguläres Objektiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>variabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Pixel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageSetOverview</name>
    <message>
        <source>Nicht zugeordnete Bilder: %d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Im Panorama enthaltene Bilder: %d -  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mittlere Abweichung %.2f %% / Qualität der Übereinstimmung: %ls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Bild in 1 Reihe und 1 Spalte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Belichtungsreihen (%d Bilder) in 1 Reihe und %d Spalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Belichtungsreihen (%d Bilder) in %d Reihen und 1 Spalte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Belichtungsreihen (%d Bilder) in %d Reihen und %d Spalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Bilder in 1 Reihe und %d Spalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Bilder in %d Reihen und 1 Spalte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Bilder in %d Reihen und %d Spalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 weiteres Einzelbild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d weitere Einzelbilder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeypointEditorDialog</name>
    <message>
        <source>Kontrollpunkte bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es können hier die Kontrollpunkte bearbeitet werden, welche die Bilder verbinden.
Markieren Sie gemeinsame Elemente in zwei Bildern, um einen Kontrollpunkt einzufügen. Mit dem Flächen-Werkzeug können Sie gemeinsame Bereiche markieren, um Kontrollpunkte automatisch zu ergänzen.
Mit &quot;Entf&quot; können bestehende Kontrollpunkte gelöscht werden. Schlecht platzierte Kontrollpunkte können durch Verschieben mit der Maus korrigiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Punkte markieren, um einen neuen Kontrollpunkt hinzuzufügen oder zu selektieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Punkt-Werkzeug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bereiche markieren, um Gruppen von Kontrollpunkten hinzuzufügen oder zu entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flächen-Werkzeug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild-Verknüpfungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verknüpfungen zwischen den Bildern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Doppelklicken auf ein Bildpaar, um es im Editor zu öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verknüpfung löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sucht anhand der aktuellen Ausrichtung weitere Bildverknüpfungen und ergänzt diese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weitere Bild-Verknüpfungen suchen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrollpunkte in allen Verknüpfungen neu verteilen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Kontrollpunkte neu verteilen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte aus allen Bild-Verknüpfungen entfernen und Ausrichtung optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrollpunkte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrollpunkte Bild 1 und 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgewählte Kontrollpunkte löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausrichtung aktualisieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KorvaneQT</name>
    <message>
        <source>Neues Panorama </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korvane Handbuch.pdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KorvaneViewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumentation.pdf</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KorvaneQTClass</name>
    <message>
        <source>Korvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import/Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bestehende Panoramabilder importieren oder Einzelbilder exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder des Panoramas zur Nachbearbeitung speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arbeitsfläche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Design</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Schritt: Einzelbilder anordnen, drehen, vorbereiten...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korrekturen am Panorama vornehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manuelles Bearbeiten des Panoramas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nachbearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Darstellung des fertigen Bildes verfeinern und verbessern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neues Projekt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neues Panorama-Projekt erstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorhandenes Panorama-Projekt öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelles Projekt speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelles Korvane-Projekt für spätere Bearbeitung speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelles Korvane-Projekt unter neuem Namen speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelles Projekt schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder importieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder für das Panorama laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Schritt: Einzelbilder in das Panoramaprojekt laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Als Bild speichern unter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama als Bild speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+J</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Als interaktives Panorama/Zoom Bild speichern unter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild zur interaktiven 2D- oder 3D-Darstellung mit dem &apos;Korvane Viewer&apos; speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama drucken...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panoramabild auf einer oder mehreren Seiten drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programmeinstellungen ändern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programm beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Im PSD-Format mit Ebenen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Als Folge von TIFF-Dateien...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Als Multipage-TIFF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panoramabild importieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bestehendes Panoramabild öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verkleinern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht in Originalgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übersicht anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Überblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lineares Überblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multiband-Überblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildnummern anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gitternetz anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspots anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspots permanent anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder-Verwaltung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder verwalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkelgrau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Einzelbilder auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Bilder dieser Belichtungsreihe auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auswahl aufheben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorhandene Auswahl von Bildern aufheben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reihenfolge umkehren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reihenfolge der Bilder umkehren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nach rechts drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+W</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>180° drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nach links drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelles Bild frei drehen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuell ausgewähltes Bild um beliebigen Winkel drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelles Bild beschneiden...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuell ausgewähltes Bild beschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelles Bild maskieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mit einer Maskierung können Bereiche von Bildern vom Panorama ausgeschlossen werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Im Explorer zeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enthaltenden Ordner öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften aktuelles Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informationen über aktuelles Bild anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Originale wiederherstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Originale aller Einzelbilder nochmal laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgewählte Bilder ersetzen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgewählte Bilder durch andere Bilder ersetzen unter Beibehaltung aller Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgewählte Bilder entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgewählte Bilder aus Projekt entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorgaben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kamerabrennweite und Horizont vorgeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Schritt: Angaben über die Kamera, die Brennweite und den Horizont in den Bildern vorgeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Teil-)Panorama ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder eines einreihigen (Teil-)Panoramas ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>360°-Panorama ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder eines einreihigen 360°-Panoramas ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR / Tonemapping oder Exposure Fusion aktivieren und konfigurieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnen/Zuschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panoramabild in hoher Qualität berechnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panoramabild in hoher Qualität berechnen und zuschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verknüpfungen ins Panorama einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verknüpfungen zu Internetseiten mit Informationen oder zu weiteren Panoramen einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weitere Projektionen erstellen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Weitere Projektionen des Panoramas erstellen.&lt;/p&gt;&lt;p&gt;Z.B. planare/perspektivische oder &amp;quot;Little Planet&amp;quot;-Projektionen.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weitere Projektionen des Panoramas erstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komplett zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama verwerfen und Einzelbilder wiederherstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standort bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ortsinformation und Orientierung des Panoramas bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informationen über das Panoramabild anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorgaben/Brennweite ändern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falls die Bilder falsch entzerrt oder fehlerhaft ausgerichtet sind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maskierung bearbeiten...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrollpunkte bearbeiten...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildverknüpfungen durch Ändern der Kontrollpunkte bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildausrichtung ändern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildausrichtung ändern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falls die Lage von Bildern zueinander nicht korrekt ist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detailanpassungen ändern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falls Details im Überlappungsbereich nicht übereinstimmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblendungen ändern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblendbereich zweier Bilder verändern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungskorrektur ändern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungskorrektur anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizont begradigen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lage der Bilder bearbeiten, falls der Horizont nicht waagerecht verläuft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafik einfügen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafiken in das Panoramabild einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht &amp;&amp; Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonkurve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Justiere präzise Helligkeit, Kontrast und Farbe durch Bearbeiten der Tonwerte des Bildes mithilfe einer grafischen Kurve.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passe Farben von Lichtern, Schatten und Mitteltönen an</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skalieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe des Panoramas ändern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixelgröße des Panoramabildes verändern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch-Renderer...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorbereitete Projekte der Reihe nach Berechnen und die Ergebnisse automatisch ausgeben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überlappend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeigt Fenster überlappend an</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nebeneinander</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordnet Fenster nebeneinander an</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle minimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Fenster minimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handbuch öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF-Handbuch öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumentation Korvane Viewer öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokumentation zum Korvane Viewer öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Technische Dokumentation zum Korvane Viewer öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auf Updates prüfen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Über...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Über</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften aktuelles Bild / Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Hell-/Dunkel-Modus umschalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hell-/Dunkel-Modus umschalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nach links/oben verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nach oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgewählte Bilder in der Anordnung nach oben/links verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nach rechts/unten verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nach unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgewählte Bilder in der Anordnung nach unten/rechts verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder zum Panorama hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4. Schritt: Bilder ausrichten und angleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama als Bild, interaktives 3D-Panorama oder Projektdatei ausgeben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aufgabe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimale Höhe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1:%d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übersicht - Bei gedrückter linker Maustaste im Bild navigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder eines mehrreihigen Panoramas ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument zusammenfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Reihe von Teilbildern eines Dokuments zusammenfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Mapping (erfordert HDR-Bild)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Mapping (erfordert aktivierten HDR-Modus)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder eines Panoramas ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama erstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Schritt: Einzelbilder kontrollieren, Infos abrufen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Schritt: Angaben über die Kamera und die Brennweite vorgeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kamerabrennweite vorgeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe Miniaturbilder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschau: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LensDatabaseDialog</name>
    <message>
        <source>Objektiv-Datenbank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Laden und Speichern von&lt;br/&gt;Brennweite, Objektiv- und Vignettierungsparametern&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelles Objektiv eintragen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Linsenparameter:&lt;br/&gt;-&lt;br/&gt;Vignettierung:&lt;br/&gt;-&lt;br/&gt;-&lt;br/&gt;-&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laden</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LensParametersDialog</name>
    <message>
        <source>Objektiv-Parameter und Vignettierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite und Verzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatisch ermitteln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>35mm-Äquivalent bei Digitalkameras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HFoV:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontales Sichtfeld (Field-of-View)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objektiv-Typ:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regulär (rectilinear)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vollbild-Fischauge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rundbild-Fischauge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verzeichnung bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>b:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>c:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>d:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x-Shift:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>y-Shift:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vignettierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vignettierung bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>v1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>v2:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>v3:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objektiv-Datenbank...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LicensesDialog</name>
    <message>
        <source>Drittanbieter-Lizenzinformation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MDIChildWin</name>
    <message>
        <source>Einzelbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D-Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2D-Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Änderungen am Projekt %ls speichern ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auf Laufwerk %ls: ist möglicherweise nicht ausreichend Speicherplatz zum Zwischenspeichern von Panoramadaten verfügbar.
Es werden ungefähr %d MB benötigt, %d MB stehen zur Verfügung.
Möchten Sie ein temporäres Verzeichnis auf einem anderen Laufwerk zum Zwischenspeichern von Daten einstellen ?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainDlg</name>
    <message>
        <source>Interaktives HTML5-Panorama/Zoom-Bild speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Darstellungs-Typ:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MaskDialog</name>
    <message>
        <source>Maskierung bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mit einer Maske können Sie unerwünschte Bereiche von der Verwendung im Panorama ausschließen.
So lassen sich z.B. ein Stativ oder Personen und Objekte, die in einem Bild in den Überlappungsbereich ragen aus dem Panorama entfernen.
Sie können die Maske mit der Maus auftragen. Die linke Maustaste fügt Bereiche zur Maske hinzu, die rechte dient zum Löschen.
Ändern Sie die Pinselgröße mit [Alt]+[Linke Maustaste nach links/rechts].</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alles maskieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht: 100%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geteilte Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maskierungs-Werkzeug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinselgröße:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>klein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Form:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rund</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quadratisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschaufarbe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es werden keine Kontrollpunkte in maskierten Bereichen angelegt. Vorhandene Kontrollpunkte werden gelöscht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Kontrollpunkte in maskierten Bereichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PanoImportDialog</name>
    <message>
        <source>Bestehendes Panoramabild importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama-Eigenschaften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>360°-Rundum-Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weitwinkel-Panorama (nicht-360°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektion:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontaler Bildwinkel (HFOV):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertikaler Bildwinkel (VFOV):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bereich vertikales Sichtfeld:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lage des Horizonts:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fortfahren mit Horizont begradigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fortfahren mit Zuschneiden</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PanoInfoDialog</name>
    <message>
        <source>Eigenschaften Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In Zwischenablage kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exposure Fusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Belichtungsfusion der Belichtungsreihen, dann Panorama erstellen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Echtes HDR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(HDR-Merge der Belichtungsreihen, dann Panorama erstellen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exposure Fusion aus einzelnen Belichtungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(unterschiedliche Varianten eines Bildes zusammenführen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(jede Belichtung zusammenfügen, dann Belichtungsfusion)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(jede Belichtung zusammenfügen, dann HDR-Merge)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>konvertiert in internes HDR-Profil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateinamen Einzelbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objektiv-Parameter [a,b,c,d,x,y]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vignettierungsparameter [v1,v2,v3]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PicInfoDialog</name>
    <message>
        <source>Bildinformation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateityp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtiefe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbprofil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internes HDR-Profil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXIF Daten</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrefsDialog</name>
    <message>
        <source>Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import/Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnen/Zuschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kameras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbverwaltung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klassischer Modus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordner zum Speichern temporärer Daten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temp-Ordner des Systems verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anderen Ordner verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordner...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordner:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatisch auf Updates prüfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeige Hinweis, wenn:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Projekt Polygon-Hotspots enthält</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Panorama die Maximalgröße für manche Bildformate überschreitet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Viewpoint-Korrektur aktiviert wird</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In den kontrollpunktgestützten Modus umgeschaltet wird</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein klassisches, einreihiges Panorama erstellt wird</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder-Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder anhand EXIF-Daten automatisch drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientierung der Bilder (Hoch-/Querformat) erkennen und verarbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern als Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXIF-Daten in Panorama übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metadaten für Google+™/Google Maps™ Views hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fügt bei sphärischen (equirectanglar) Panoramen Metadaten für die Erkennung als Panorama in Google+/Google Maps Views hinzu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Namensvorschlag aus Einzelbild beim Speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorgeschlagene Ausgabe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quellverzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuletzt verwendetes Verzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabeformat SDR-Bilder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie Eingabe, wenn möglich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPG (.jpg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF/BigTIFF (*.tif)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adobe Photoshop (*.psd;*.psb)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows Bitmap (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtiefe SDR-Bilder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8 Bit/Kanal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16 Bit/Kanal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabeformat HDR-Bilder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenEXR (.exr)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radiance HDR (.hdr)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export als interaktives Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausrichten der Einzelbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild-Ausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;Exif-Brennweite verwenden&quot; voreinstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qualität der Bilderkennung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qualität und Aufwand bei der automatischen Bildausrichtung für mehrreihige Panoramen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrollpunkte automatisch optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte nach dem Ausrichten automatisch optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht zugeordnete Bilder anhand Metadaten platzieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falls Information zur Ausrichtung in den Metadaten der Bilder enthalten ist, wird diese genutzt, um nicht zugeordnete Bilder dennoch zu platzieren.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktion beim Optimieren für reguläre Objektive:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neuverteilung + schlechte Kontrollpunkte entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktion beim Optimieren für Fischaugen-Objektive:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatisch starke Linsenentzerrung bei sehr kurzen Brennweiten (&lt;= 18mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatisch starke Linsenentzerrung bei sehr kurzen Brennweiten (&lt; 16mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungskorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungskorrektur des Panoramas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gesamthelligkeit verbessern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung der Einzelbilder angleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit der Einzelbilder einander angleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißabgleich der Einzelbilder angleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtemperatur der Einzelbilder einander angleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verfahren:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adaptives Multiband-Blending (Anti-Ghost)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Standardverfahren bietet ein hochwertiges und schnelles Überblenden, das adaptive Verfahren analysiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adaptives Multiband bei Panoramen bis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statisches Multiband-Blending (Standard)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wenn Belichtungsreihen erkannt werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exposure Fusion aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR/Tonemapping aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiteres Vorgehen erfragen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignorieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Mapping aktivieren für importierte HDR-Panoramabilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit für interne Nachbearbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Es gibt keine Größenbegrenzung für Panoramen. Um die Hardware nicht zu überfordern, kann die interne Nachbearbeitung jedoch limitiert werden. &lt;br/&gt;Größere Panoramen werden dann direkt als Datei ausgebeben. Bei leistungsfähiger Hardware kann dieses Limit hier beliebig erhöht werden.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digitalkameras in Datenbank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinzufügen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearbeiten...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbverwaltung: aktiv (ICC-Farbprofile nutzen und übertragen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Darstellung auf dem Bildschirm:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Farbkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkorrigierte Darstellung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System-Bildschirmprofil:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keines (sRGB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klassische, einreihige Panoramen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überlappungen der Einzelbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimale Überlappung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximale Überlappung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max. vertikaler Versatz:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detailanpassungen zwischen den Bildern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iterationstiefe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimale Kachelgröße:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblend-Verfahren:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe der Einzelbilder in Vorschau reduzieren auf:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatisch auf Fischaugen-Linse einstellen bei kurzen Brennweiten (&lt; 16mm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niedrig (schnell)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höchste (langsam)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Megapixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unbeschränkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordner: %ls
%d MB auf zugehörigem Laufwerk verfügbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler!
Im Ordner %ls
kann kein temporäres Verzeichnis erzeugt werden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordner auswählen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die geänderte Sprach-Einstellung wird erst beim nächsten Neustart der Anwendung angewandt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wechsel auf den eingestellten temporären Ordner fehlgeschlagen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Einstellungen auf Werkseinstellungen zurücksetzen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Kamera mit dieser EXIF-Kennung ist bereits eingetragen! Daten ersetzen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kamera wirklich aus der Liste entfernen?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewOverlay</name>
    <message>
        <source>Panorama - Einzelbilder importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama - Bildausrichtung bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama - Helligkeitskorrektur ändern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama - Horizont begradigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama - Grafiken einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama - HDR-Berechnung konfigurieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama - Nachbearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama - Nachbearbeiten und ausgeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama - Bearbeiten und fertigstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument zusammenfügen - Einzelbilder importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument zusammenfügen - Nachbearbeiten und ausgeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument zusammenfügen - Bearbeiten und fertigstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einreihiges Panorama - Einzelbilder importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama nachbearbeiten und ausgeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einreihiges Panorama - Nachbearbeiten und ausgeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama bearbeiten und fertigstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einreihiges Panorama - Bearbeiten und fertigstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Panorama kann nun mit &apos;Speichern&apos; in verschiedenen Formaten ausgegeben oder ausgedruckt werden.

Sie können das Panoramabild noch mit &apos;Optimieren&apos; und &apos;Skalieren&apos; nachbearbeiten oder es mittels &apos;Hotspots&apos; zum Teil einer virtuellen Tour machen.

Ebenso können Sie mit &apos;Bearbeiten&apos; oder &apos;Berechnen/Zuschneiden&apos; nochmal zurückgehen und Korrekturen am Panorama vornehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mit &apos;Importieren...&apos; können die Einzelbilder für das Panorama geladen werden.

Die Bilder können in beliebiger Reihenfolge und Lage vorliegen.

Fahren Sie dann mit dem Einstellen der &apos;Vorgaben&apos; oder &apos;Ausrichten&apos; zum Panorama fort.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übersicht über die Einzelbilder.

Sie können Korrekturen am Panorama mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Panorama mittels &apos;Berechnen/Zuschneiden&apos; fertigstellen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steuerung der 3D-Ansicht:

-(A) Linke Maustaste:
Bild greifen und verschieben oder an der Ecke eines Bildes greifen und drehen
-(B) Rechte Maustaste: Kamera bewegen
- Mausrad: einzoomen/auszoomen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steuerung der 3D-Ansicht:

-(A) Linke Maustaste:
Grafik greifen und verschieben, an einer Ecke greifen und drehen oder an einer Kante greifen und die Größe ändern
-(B) Rechte Maustaste: Kamera bewegen
- Mausrad: einzoomen/auszoomen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steuerung der 3D-Ansicht:

-(A) Linke Maustaste: Einzelbild auswählen
-(B) Rechte Maustaste: Kamera bewegen
- Mausrad: einzoomen/auszoomen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steuerung der 3D-Ansicht:

-(A) Linke Maustaste: Kamera bewegen
-(B) Rechte Maustaste: Kamera bewegen
- Mausrad: einzoomen/auszoomen

Die Darstellung zeigt eine Vorschau des Panoramas.

Sie können Korrekturen am Panorama mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Panorama mittels &apos;Berechnen/Zuschneiden&apos; fertigstellen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste:
Bild greifen und verschieben oder an der Ecke eines Bildes greifen und drehen
-(B) Rechte Maustaste: Ansicht scrollen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste:
Grafik greifen und verschieben, an einer Ecke greifen und drehen oder an einer Kante greifen und die Größe ändern
-(B) Rechte Maustaste: Ansicht scrollen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste: Einzelbild auswählen
-(B) Rechte Maustaste: Ansicht scrollen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste: Panorama greifen und verschieben oder drehen
-(B) Rechte Maustaste: Ansicht scrollen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste: Ansicht scrollen
-(B) Rechte Maustaste: Ansicht scrollen

Die Darstellung zeigt eine Vorschau des Panoramas.

Sie können Korrekturen am Panorama mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Panorama mittels &apos;Berechnen/Zuschneiden&apos; fertigstellen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mit &apos;Importieren...&apos; können die Teilbilder des Dokuments geladen werden.

Ordnen Sie die Bilder dann zunächst in der korrekten Reihenfolge an und drehen Sie die Bilder ggf. in die passende Lage.

Fahren Sie dann mit dem &apos;Ausrichten&apos; der Bilder fort.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Darstellung zeigt nun eine Vorschau des Dokuments.

Sie können Korrekturen mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Zusammenfügen mittels &apos;Berechnen/Zuschneiden&apos; abschließen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mit &apos;Importieren...&apos; können die Einzelbilder für das Panorama geladen werden.

Ordnen Sie die Bilder dann zunächst in der korrekten Reihenfolge an und drehen Sie die Bilder ggf. in die passende Lage.

Fahren Sie dann mit dem Einstellen der &apos;Vorgaben&apos; oder &apos;Ausrichten&apos; zum Panorama fort.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Darstellung zeigt nun eine Vorschau des Panoramas.

Sie können Korrekturen am Panorama mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Panorama mittels &apos;Berechnen/Zuschneiden&apos; fertigstellen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Darstellung zeigt die ausgerichteten Bilder in reduzierter Auflösung, noch nicht die endgültige Qualität des Panoramas. Diese wird erst mit &apos;Berechnen/Zuschneiden&apos; erreicht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Darstellung zeigt eine verkleinerte Vorschau und noch nicht die endgültige Qualität des Panoramas. Diese wird erst mit &apos;Berechnen/Zuschneiden&apos; erreicht.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewRenderer</name>
    <message>
        <source>Horizont</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrintPosterDialog</name>
    <message>
        <source>Druckvorschau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild 10% vergrößern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+10 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild 10% verkleinern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-10 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seitenbreite komplett ausfüllen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auf Seitenbreite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seitenhöhe komplett ausfüllen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auf Seitenhöhe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seitenzahl: 99 x 99 Seiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 Seite(n) ausgewählt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seitenränder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>links:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechts:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oben:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unten:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Markierungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schnittmarken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kleberänder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überfüllung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>links und oben:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mit überlappenden Bereichen an den Klebestellen drucken, um weiße Ränder nach Schneiden und Kleben zu vermeiden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einrichten...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht einpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zoomIn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zoomOut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Druckvorschau schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Seiten zum Drucken auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auswahl aufheben</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Fortschritt...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProjectTypeDialog</name>
    <message>
        <source>Neues Projekt - Aufgabe auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama erstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panoramabild importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mehr:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klassisches, einreihiges Panorama erstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dokument zusammenfügen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Lesen/Schreiben in den temporären Ordner
 %ls nicht möglich!
 Bitte prüfen oder anderen Ordner auswählen!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder importieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama Projekt (*.krv)|*.krv|Alle Dateien (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama-Projekt öffnen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Als Bild speichern unter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Speichern!
%ls konnte nicht nicht gespeichert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Bild wurde nicht gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es konnten nicht alle Einzelbilder im Panorama zugeordnet werden.
Für %d von %d Bildern wurde keine Zuordnung gefunden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder analysieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder ausrichten...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung angleichen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&apos;red&apos;&gt;Eine Verknüpfung sollte aus mindestens 3 Kontrollpunkten bestehen!&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verknüpfungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrollpunkte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abweichung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es wurde eine Bildverknüpfung ergänzt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es wurden %d Bildverknüpfungen ergänzt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es konnten keine weiteren Bilder verknüpft werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verknüpfungen Bild %d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrollpunkte Bild %ls und %ls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht: %d%%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweiten-Äquivalent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweiten-Verlängerungsfaktor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>35mm-Brennweite aus Exif-Daten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mit der EXIF-Kennung im Bild kann die verwendete Kamera erkannt werden. Mittels der Brennweiteninformation kann die Qualität und Geschwindigkeit bei der Berechnung eines Panoramas verbessert werden.
Information über die tatsächliche Brennweite und dem 35mm Kleinbild-Äquivalent bzw. dem Brennweitenverlängerungsfaktor können Sie meist dem Handbuch zur Kamera entnehmen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Feld für die Herstellerbezeichnung darf nicht leer sein!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Feld für die Modellbezeichnung darf nicht leer sein!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für das Brennweitenäquivalent der Kamera sind nur Werte zwischen 10 mm und 2000 mm erlaubt!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für die Brennweite der Digitalkamera sind nur Werte zwischen 1 mm und 500 mm erlaubt!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Felder für die EXIF-Kennung dürfen nicht leer sein!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildinformation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW-Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komprimierung...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Bit/Kanal (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 x %2 Pixel
 ≈%3 Megapixel
 (%4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNG-Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eintrag vorhanden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein gleichnamiger Eintrag ist bereits vorhanden. Überschreiben?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eintrag löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie diesen Eintrag wirklich löschen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;unbenannt&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenbank-Eintrag: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neuer Eintrag: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> mm&lt;/b&gt;,  (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objektiv-Parameter [a, b, c, d, x-Shift, y-Shift]:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vignettierung [v1, v2, v3]:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ändern oder Laden/Speichern Sie Brennweite, Objektiv- und Vignettierungsparameter.&lt;br/&gt;&lt;b&gt;Vorsicht&lt;/b&gt;: Deaktivieren der Automatischen Ermittlung der Parameter verhindert, dass diese Parameter optimiert werden können.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zum Beispiel:
-74,0445 oder
W74° 2&apos; 40,2&quot; oder
74° 2,670&apos; W oder
W 74 2 40,2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zum Beispiel:
40,68925 oder
N40° 41&apos; 21,3&quot; oder
40° 41,355&apos; N oder
N 40 41 21,3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein gültiger Wert für Längen-/Breitengrad.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Richtung muss eine Gradzahl zwischen 0 und 360 sein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Höhe muss eine Zahl in Metern sein.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Änderung der Maskierung kann die Verteilung von Kontrollpunkten ändern. Panorama neu ausrichten?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unbekanntes oder ungeeignetes Bildformat für Maske in Datei %1 !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Bild enthält keine Maske zum Speichern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Datenträger voll oder schreibgeschützt!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der klassische Modus ist zur Bearbeitung alter Projekte weiter verfügbar.
Für alle neuen Panoramen ist in der Regel der herkömmliche Panorama-Modus besser geeignet.

Fortfahren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht mehr anzeigen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klassischer Modus aus Korvane 1.
Erstellt einreihige Panoramen nach altem Verfahren.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Reihe von Teilbildern eines Dokuments zusammenfügen. Hilfreich um etwa gescannte Kartenteile zusammenzufügen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder zu einem Panorama zusammenfügen. Bilder können in beliebiger Anordnung und Reihenfolge vorliegen. Ermöglicht komplette Kugel-Panoramen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein bestehendes Panoramabild importieren - zur weiteren Bearbeitung oder zur Ausgabe etwa als interaktives Panorama.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein bestehendes Korvane-Projekt zur weiteren Bearbeitung öffnen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installation möglicherweise fehlerhaft. Viewer-Dateien nicht gefunden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder in Ebenen speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder in nummerierter Folge von TIFFs speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder in einem Multipage-TIFF speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adobe Photoshop (*.psd)|*.psd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multiple TIFFs (*.tif;*.tiff)|*.tif;*.tiff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multipage-TIFF (*.tif;*.tiff)|*.tif;*.tiff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Panoramabild überschreitet die Maximalgröße für einige Bildformate!
Daher stehen nicht alle Formate für die Ausgabe zur Verfügung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Größe der Datei überschreitet möglicherweise die Maximalgröße von 2 GB für herkömmliche PSD-Dateien!
Geben Sie als Alternative dieses Panorama als Folge von TIFF-Dateien aus.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Größe der Datei überschreitet möglicherweise die Maximalgröße von 2 GB für herkömmliche TIFF-Dateien!
Geben Sie als Alternative dieses Panorama als Folge von TIFF-Dateien aus.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korvane Handbuch.pdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handbuch öffnen (PDF-Reader nötig)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prüfung auf eine neue Version fehlgeschlagen! Webseite konnte nicht erreicht werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prüfung auf eine neue Version fehlgeschlagen!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine neue Version Korvane %1 ist verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein kostenfreies Update auf Korvane %1 ist verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neue Version %1 verfügbar (installiert ist %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ihre Version von Korvane ist auf dem neuesten Stand!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beim Zurücksetzen auf Einzelbilder gehen alle Berechnungen am Panorama verloren! Fortfahren ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panoramabild importieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Bild ersetzen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Bilder ersetzen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mindestens ein zu ersetzendes Bild hat eine vom neuen Bild abweichende Größe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mindestens eine Datei konnte nicht als Bild geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspot-Bitmap öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspot Bitmaps (*.png *.gif *.jpg *.webp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilddatei öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitmaps (*.png *.gif *.jpg *.tif *.webp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei %ls nicht gefunden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein gültiges Panorama-Projekt!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehlerhaftes Panorama-Projekt!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Größe eines oder mehrerer Einzelbilder stimmt nicht mehr mit der ursprünglichen Größe überein!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein im Panorama enthaltenes Bild wurde nicht mehr an seinem ursprünglichen Speicherort gefunden: %ls
Sollen die Bilder in einem anderen Verzeichnis gesucht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordner auswählen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt laden...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama Projekt (*.krv);;Alle Dateien (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein Panorama muss aus mindestens zwei Bildern bestehen. Trotzdem fortfahren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Vorgaben für Brennweite und Horizont eingestellt! Jetzt einstellen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Vorgaben für die Brennweite eingestellt! Jetzt einstellen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für einen Großteil der Gitterbilder konnte kein Zusammenhang hergestellt werden. Die Postion dieser Bilder wurde nur geschätzt.
Möglicherweise waren die Vorgaben im Gitter-Assistenten nicht passend oder zu streng.
Einstellungen ändern?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für die Bilder im Gitter konnte kein Zusammenhang hergestellt werden.
Möglicherweise waren die Vorgaben im Gitter-Assistenten nicht passend oder zu streng.
Einstellungen ändern?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen ändern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fortfahren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Bilder im Panorama stimmen nur schlecht überein.
Mögliche Ursachen sind eine falsch bestimmte Brennweite, sehr große Linsenverzerrung
oder falsche Bildzuordnungen.

Sie sollten zunächst in der Bildübersicht prüfen, ob es sich nur um einzelne Bildverknüpfungen handelt,
diese können im Kontrollpunkteditor korrigiert werden,
oder ob unter &quot;Vorgaben&quot; die Brennweite oder Linsenkorrektur geändert werden muss.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es konnten nicht alle Einzelbilder im Panorama zugeordnet werden.
Für %1 von %2 Bildern wurde keine Zuordnung gefunden!

Sie können
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  a) Die Ausrichtung mit aufwändigerer Erkennung wiederholen
  b) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten
  c) Die fehlenden Bilder anhand ihrer Metadaten platzieren
  d) Fortfahren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  a) Die Ausrichtung mit aufwändigerer Erkennung wiederholen
  b) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten
  c) Fortfahren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  a) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten
  b) Die fehlenden Bilder anhand ihrer Metadaten platzieren
  c) Fortfahren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  a) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten
  b) Fortfahren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metadaten nutzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!
Fortfahren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!
Eingefügte Hotspots und Nachbearbeitungen gehen verloren.
Fortfahren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!
Eingefügte Hotspots gehen verloren.
Fortfahren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!
Nachbearbeitungen gehen verloren.
Fortfahren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Bilder wurden offenbar mit unterschiedlicher Brennweite aufgenommen.
Korvane erwartet, dass alle Bilder mit gleicher Brennweite aufgenommen wurden,
ansonsten kann es zu Problemen beim Zusammenfügen kommen.
Fortfahren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ist bereits vorhanden.
Möchten Sie sie ersetzen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es ist keine Seite zum Drucken ausgewählt!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama-Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drucken...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Millimeter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoll</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einrichten...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Seite drucken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnung wirklich abbrechen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bei Abbruch werden die Einzelbilder wiederhergestellt.
Alle Berechnungen am Panorama gehen verloren !
Wirklich abbrechen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorgang wird abgebrochen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diesen Hinweis nicht mehr anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild %d und %d:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild %d:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Bild in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d von insgesamt %d Belichtungsreihen in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d von insgesamt %d Bildern in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht geschrieben werden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Einstellung &apos;%1&apos; überschreiben?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellung konnte nicht gespeichert werden!
Die Bezeichnung enthielt möglicherweise ein ungültiges Zeichen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Einstellung wirklich löschen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelöscht werden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interaktives 3D-Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flaches 2D-Zoom-Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ausgabe-Ordner „%1“ existiert nicht.
Bitte einen anderen Ordner wählen!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 besteht bereits.
Möchten Sie sie ersetzen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interaktives Panorama/Zoom-Bild speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Webseite mit interaktivem Panorama/Zoom-Bild (*.html)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG-Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qualität:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG-Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompression:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF-Optionen (HDR)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF-Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausrichtung optimieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder ausrichten - Bild </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder ausrichten - Optimierung...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite abschätzen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vignettierung abschätzen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details anpassen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblenden...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild %ls laden...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild(er) drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skalieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblenden/Rendern (1/2)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblenden/Rendern (2/2)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblenden/Rendern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern als Bild...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern als HDR-Bild...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern als interaktives Panorama...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder verformen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildüberlappungen ermitteln...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild %d verformen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überlappung Bild %d und %d suchen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panoramabild berechnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter anwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Laden von %ls !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unbekanntes Bildformat in Datei %ls !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Laden als Bild von %ls !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspot-Bitmaps dürfen nur eine maximale Breite oder Höhe von %d Pixel aufweisen!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nur sehr kleine Überlappungen gefunden!
Trotzdem versuchen Brennweite zu bestimmen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht ausreichend Speicher im System verfügbar!
Versuchen Sie das Panorama mit verkleinerten Ausgangsbildern neu zu erzeugen!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht ausreichend temporärer Speicher auf der Festplatte verfügbar!
Bitte ändern Sie das Laufwerk zum Speichern temporärer Dateien.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d x %d Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Ansicht: %.2f%%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seitenzahl: %d x %d Seiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Seite(n) ausgewählt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status: %ls</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtiefe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbraum:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW-Vorverarbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anwenden auf:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kamera-Weißabgleich, falls möglich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatischer Weißabgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erhält bei der Raw-Entwicklung so weit wie möglich die hellsten Töne im Bild.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichter rekonstruieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschau aktualisieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RectilinearDialog</name>
    <message>
        <source>Projektion erstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektion:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Horizontale Ausrichtung:&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Vertikale Ausrichtung:&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Horz. Sichtfeld (HFoV):&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stürzende Linien vermeiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nur innerhalb gültigem Bereich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Distanz (Kompression):&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Kompression oben:&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Kompression unten:&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Sichtfeld (FoV):&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke des Fischaugen-Effekts. Bei 0 entspricht die Darstellung der rectilinearen Projektion. Der Bildwinkel reduziert sich dabei auf maximal 170°.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Fischaugen-Effekt:&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vollbild-Fischauge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Horizontale Mitte:&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Vertikale Mitte:&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nur gültigen Bereich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausschnitt für Panorama auf gültigen Bereich beschränken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximales Sichtfeld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komplettes 360x180°-Panorama berechnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transformation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Yaw:&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Pitch:&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Roll:&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Ausgabegröße:&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Aktivieren um Ausgabegröße bei Änderungen der Projektion oder des Ausschnitts beizubehalten.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max. Breite/Höhe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Die tatsächliche Breite oder Höhe kann geringer ausfallen, wenn das maximale Sichtfeld für die Projektion erreicht ist. Zum Beispiel, wenn das Sichtfeld bereits 180° oder 360° erreicht hat.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Aktivieren um Seitenverhältnis bei Änderungen von Breite oder Höhe beizubehalten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Aktivieren um Pixelgröße bei Änderungen der Projektion oder des Ausschnitts beizubehalten.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bikubische Interpolation bietet eine höhere Detailschärfe im Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seitenverhältnis:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;Ergebnis:&lt;/td&gt;&lt;td&gt; y Megapixel&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;/td&gt;&lt;td&gt;y Pixel&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot; font-size:7pt;&quot;&gt;(Originalbild: x Pixel)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beispiele:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuletzt verwendet:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Ansicht in der eingestellten Ausgabegröße berechnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild erstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht: 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drucken...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Zurück zur Übersicht&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Vorherige Projektion&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Nächste Projektion&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aktuell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Einstellungen auf Vorgaben zurücksetzen. Klicken Sie mit der rechten Maustaste auf die individuellen Bezeichnungen, um einzelne Werte zurückzusetzen.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vert. Sichtfeld (VFoV):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horz. Sichtfeld (HFoV):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vert. Sichtfeld (VFoV): %1°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normale perspektivische Projektion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Würfelseite, 90° quadratisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>180°-Pannini für Architektur und Skylines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Little Planet-Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>180°-Fulldome Projektion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vollsphärisches 360°x180°-Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position (x/y):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transformation (y/p/r):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max. Größe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis: Wählen Sie per Maus den gewünschten Bildausschnitt. Mit dem Mausrad kann im Bild gezoomt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sichtfeld einstellen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>horizontalen Fluchtpunkt verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vertikalen Fluchtpunkt verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektion erstellen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2f Megapixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style=&quot;font-weight:600;&quot;&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;Ergebnis: &amp;nbsp;&lt;/td&gt;&lt;td&gt;%1&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;/td&gt;&lt;td&gt;%2 x %3 Pixel&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot;font-size:%4pt;&quot;&gt;(Originalbild: %5 x %6 Pixel)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größen über %1 Megapixel können nur direkt auf einen Datenträger ausgegeben werden! Fortfahren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Erstellen der Projektion!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht: 1:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht: %1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unbenannt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Datenträger voll oder schreibgeschützt?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wählen Sie per Maus den gewünschten Bildausschnitt. Mit dem Mausrad kann im Bild gezoomt werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Renderer3D</name>
    <message>
        <source>Vorschau mit geringer Qualität/niedriger Auflösung!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RotateDialog</name>
    <message>
        <source>Bild drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Winkel:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ränder automatisch beschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raster einblenden</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveAsImgDlg</name>
    <message>
        <source>Als Bild speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateityp:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komprimierung...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtiefe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8 Bit/Kanal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16 Bit/Kanal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbraum:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>beibehalten, wenn möglich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sRGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ACEScg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ACES 2065-1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>compatible with Adobe RGB (1998)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCI-P3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display P3 D50</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display P3 D65</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ProPhotoRGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ProPhotoRGB (gamma 2.4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rec.2020</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wide-gamut RGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16 Bit/Kanal (float)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>32 Bit/Kanal (float)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear sRGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear ACEScg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear ACES2065-1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear Adobe RGB (1998)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear P3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear ProPhoto RGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear Rec.2020</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear Wide-gamut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metadaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exif-Daten übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auflösung: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DPI</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SavePostProcessingDialog</name>
    <message>
        <source>Einstellungen speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR / Tone Mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsfusion (Exposure Fusion)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nachbearbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klarheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonkurve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine auswählen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SizeDialog</name>
    <message>
        <source>Panorama skalieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neue Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x  Höhe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seitenverhältnis beibehalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reale Abmessungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bei Auflösung von</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dpi</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolPresets</name>
    <message>
        <source>Fehler!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellung konnte nicht geladen werden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellung konnte nicht gespeichert werden!
Die Bezeichnung enthielt möglicherweise ein ungültiges Zeichen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Einstellung mit dieser Bezeichnung existiert bereits!
Überschreiben?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolSettingsDialog</name>
    <message>
        <source>Möchten Sie &quot;%ls&quot; wirklich löschen?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolboxDialog</name>
    <message>
        <source>Werkzeuge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorheriges Bild/Vorherige Überlappung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nächstes Bild/Nächste Überlappung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellung laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Einstellung speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fertig!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolboxHotspots</name>
    <message>
        <source>Pfeil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, hoch, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, links, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, rechts, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, runter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, runter, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, kreisförmig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, kreisförmig, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, hoch, kreisförmig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, hoch, kreisförmig, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, links, kreisförmig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, links, kreisförmig, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, rechts, kreisförmig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, rechts, kreisförmig, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, runter, kreisförmig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, runter, kreisförmig, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information, weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information, weiß, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information, blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information, blau, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker, weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker, weiß, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker, weiß mit Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker, weiß mit Schatten, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker, rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker, rot, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker, grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker, grün, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker, blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker, blau, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker, gelb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker, gelb, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel, weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel, weiß, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel, rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel, rot, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel, grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel, grün, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel, blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel, blau, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel, gelb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel, gelb, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kreis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kreis, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ring, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, vorwärts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfeil, vorwärts, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variante 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variante 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variante 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variante 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variante 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variante 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variante 7</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateCheckDlg</name>
    <message>
        <source>Neue Version verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein kostenfreies Update auf Korvane ... ist verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&quot;update&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Update-Information...&lt;/span&gt;&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body&gt;
&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&quot;close&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Schließen&lt;/span&gt;&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&quot;download&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Zur Download-Seite...&lt;/span&gt;&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ViewTools</name>
    <message>
        <source>Mit der Maus können Sie eine Überlappung markieren und die Lage korrigieren.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziehen Sie mit der Maus an den Rändern der Überlappungen, um den Überblendbereich zu ändern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie können mit der Maus einzelne Bilder markieren und im Einstellfenster deren Helligkeit korrigieren.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern bzw. die Mitte verschieben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern und ihn an den Ecken drehen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mit der Maus können Sie einzelne Kachelpaare anwählen und gegeneinander verschieben. Strg-Taste für Mehrfachselektion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Markieren Sie den Horizont. Schätzen Sie die Lage, falls Gebäude oder Berge den Horizont verdecken.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearbeitung des Freiform-Hotspots kann mit einem Doppelklick beendet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mehrere Bilder durch linke Maustaste + Umschalt- oder Strg-Taste markieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pan: %.2f, tilt: %.2f</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pan: %.2f°, tilt: %.2f°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Doppelklick auf ein Bild oder eine Bildverknüpfung zum Öffnen des Kontrollpunkt-Editors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fügen Sie ein nicht zugeordnetes Bild mittels Drag&amp;Drop hinzu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pan: -, tilt: -</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>alignMrWidget</name>
    <message>
        <source>Bildausrichtung bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelles Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild x:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Viewpoint-Korrektur:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>blendWidget</name>
    <message>
        <source>Überblendungen bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelle Überlappung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild x und y:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite Überblendung (%):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position Überblendung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblenden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Standardvefahren bietet ein hochwertiges und sehr schnelles Überblenden, das adaptive Verfahren analysisiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Standardverfahren bietet ein hochwertiges und schnelles Überblenden, das adaptive Verfahren analysiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>detailsWidget</name>
    <message>
        <source>Details bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kachel verschieben:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kachelpaar vertikal zueinander verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kachelpaar horizontal zueinander verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position des aktuellen Kachelpaares zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild 1 und 2, Kachel 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorherige</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorherige Kachel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nächste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nächste Kachel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offset X: 0 Y: 0 Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Kacheln auf 0/0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Kacheln auf Nullstellung setzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kacheln zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Kacheln in aktueller Überlappung auf Ausgangsposition zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Differenz-Ansicht zeigen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>exposureWidget</name>
    <message>
        <source>Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungskorrektur Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatische Korrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korrekturstärke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gesamthelligkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsabgleich der Einzelbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatisches Abgleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit des Einzelbildes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißabgleich Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blau:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißabgleich der Einzelbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildrahmen ausblenden</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>focalWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kamera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite (35mm-Kleinbild-Äquivalent)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite unbekannt (Automatik)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite geschätzt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Genaue Brennweite bekannt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>±</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suchbereich um geschätzte Brennweite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontales Sichtfeld (Field-of-View)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>( HFOV: - )</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es wird die Brennweite aus den EXIF-Daten der Kamera verwendet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exif-Brennweite verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kameratyp und Objektiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kamera:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kameratyp bzw. das Filmformat einstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daten dieser Kamera in Datenbank eintragen. So kann zur Berechnung die EXIF-Brennweite verwendet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neue Kamera...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filmgröße:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite des Films</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe des Films</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objektiv:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korrigiert einen Helligkeitsabfall zum Rand der Bilder hin, den manche Objektive deutlich sichtbar aufweisen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vignettierungskorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kreisförmige Fischaugenbilder beschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kreisförmig zuschneiden...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faktor einer Zusatzlinse manuell eingeben. Markieren falls dies nicht in EXIF-Brennweite berücksichtigt wird.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objektivvorsatz:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweitenfaktor der Zusatzlinse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weitwinkel- oder Tele-Konverter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schema der Projektion beim Erstellen und Betrachten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama wird auf eine Zylinderform projiziert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Horizont ist die Linie an der sich bei flacher Ebene Himmel und Erde treffen. Die Lage abschätzen, falls er durch Erhebungen verdeckt ist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lage des Horizonts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>% Bildhöhe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erweiterte Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qualität der Bilderkennung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qualität und Aufwand bei der automatischen Bildausrichtung für mehrreihige Panoramen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte automatisch entfernen und Ausrichtung optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrollpunkte automatisch optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht zugeordnete Bilder anhand Metadaten platzieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anordnung der Einzelbilder vorgeben.
Hilfreich insbesondere bei Gigapixel-Panoramen, die einer Gitter-Anordnung aufgenommen wurden oder einreihigen Panoramen aus vielen Einzelbildern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anordnung der Einzelbilder als Gitter, Reihe oder Spalte vorgeben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gitter-Assistent...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>hdrModeDialog</name>
    <message>
        <source>HDR-Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Belichtungsreihen für ein HDR-Panorama gefunden.&lt;br&gt;HDR-Modus auswählen.&lt;/b&gt;&lt;hr&gt;Modus und Einstellungen können anschließend unter &apos;HDR&apos; noch geändert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Modus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR/Tonemapping aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exposure Fusion aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kein HDR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Immer diese Einstellung verwenden</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>hdrWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR / Tone Mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exposure Fusion (Belichtungsfusion)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vereint die am besten belichteten Bereiche einer Belichtungsreihe, so dass ein Bild mit erweitertem Dynamikbereich und ausgewogener Farbwiedergabe entsteht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nachbearbeitung — Grundlagen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klarheit:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>horizonWidget</name>
    <message>
        <source>Horizont begradigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beschränke auf horizontales Verschieben</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>hsConfigPopup</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspot-Eigenschaften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Transparenz (regulär):&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Transparenz bei Mouseover:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafik ist SpriteSheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framewidth&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frame-Breite:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frame-Höhe:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frames:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Bildrate:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> fps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Verzögerung:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> sek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Wiederholungen:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>∞</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animation neu starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neu starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animation bei Mouseover</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>imageManageWidget</name>
    <message>
        <source>Einzelbilder verwalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeige: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildeigenschaften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften und Ausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenschaften und Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausrichtung und Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe Miniaturbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausrichtung optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild-Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schnelle Optimierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard-Optimierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erneut ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>insertGraphicsWidget</name>
    <message>
        <source>Grafiken einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafikdatei laden...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Grafikdatei (PNG, GIF, TIF, JPEG) laden und in das Panorama einfügen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafik x:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafik im Zenit platzieren, senkrecht nach oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafik im Nadir platzieren, senkrecht nach unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Art der Projektion:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Planar (2D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Räumlich (3D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama wird auf eine Zylinderform projiziert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel-Projektion des Panoramas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schema der Projektion beim Erstellen und Betrachten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>interactivesettingswidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe und Qualität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sichtfeld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bedienelemente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info-Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steuerung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontextmenü</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tour-Galerie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompass/Radar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Karte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grundriss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VR-Modus (beta)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Textfarbe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe des Textes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schattenfarbe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schattenfarbe unter Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hintergrundfarbe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hintergrundfarbe außerhalb des sichtbaren Panoramas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenes Logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kurzbeschreibung für Galerie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erweitert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Endung Parameterdateien:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollte der Webserver *.json-Dateien nicht akzeptieren, kann die Dateiendung der Parameterdateien auf *.js geändert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*.js</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*.json</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebGL-Warnung zeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebGL-Warnung zeigen, wenn der Browser WebGL für lokale Panoramen blockiert oder nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspots sichtbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Darstellung im Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An Seitengröße angepasst</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dynamische Größe. Füllt das Browserfenster vollständig aus.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabegröße:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>95%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>90%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>85%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>80%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>75%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>70%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>65%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>60%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>55%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>50%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>45%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>40%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>35%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>25%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>15%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelle Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildqualität/Dateigröße (JPEG):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>geringe Qualität / kleine Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normale Qualität (empfohlen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hohe Qualität / große Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jpegli verwenden (noch effizientere Komprimierung)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein moderner JPEG-Encoder von Google, der Bilder um bis zu 25 % effizienter komprimiert – für schnellere Ladezeiten bei voller Kompatibilität mit allen Browsern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sichtfeld und initiale Blickrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontaler Schwenk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontale Blickrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tilt (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neigung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertikale Blickrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HFov (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontales Sichtfeld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimales Sichtfeld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sichtfeld zu Beginn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximales Sichtfeld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In Vorschau einstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bedienelemente integrieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beim Start ausgeblendet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Design:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zentriert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gesamte Breite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schaltflächen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Play&apos;-Schaltfläche anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vollbild-Schaltfläche anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Information&apos; beim Start einblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtungspfeile anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergrößern/Verkleinern anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Audio an/aus&apos;-Schaltfläche anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Gyroskop an/aus&apos;-Schaltfläche anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Hotspots an/aus&apos;-Schaltfläche anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Schließen&apos;-Schaltfläche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schließen-Schaltfläche hinzufügen und eine Aktion zum Verlassen des Panoramas festlegen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bei Klick:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zurück zur letzten Seite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Url aufrufen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eigenes JavaScript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Button ist sichtbar, wenn ein Zurück im Browser möglich ist. Bei einem neuen Tab wird kein Button angezeigt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel-URL: Adresse der zu öffnenden Webseite oder die JSON-Parameterdatei eines anderen Panoramas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hintergrund-Musik/-Geräusche hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatisch abspielen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In Endlosschleife abspielen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für alle Panoramen einer virtuellen Tour verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ist das Panorama Teil einer virtuellen Tour, dann dieses Audio-Element in allen Panoramen der Tour abspielen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informations-Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;/&gt; HTML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Eine Info-Box kann neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ist das Panorama Teil einer virtuellen Tour, dann diese Information in allen Panoramen der Tour einblenden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-Play aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neustart nach Nutzeraktion:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bedienelemente während Auto-Play automatisch ausblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bei Inaktivität die Bedienelemente bis zur nächsten Nutzerinteraktion ausblenden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Referenz:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildschirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan-Rate (°/sek):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontales Schwenken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tilt-Rate (°/sek):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertikales Schwenken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom-Rate (/sek):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein-/Auszoomen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zurück auf initiale Neigung schwenken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neigt die Kamera bei einem horizontalen Schwenk zurück auf das ursprüngliche Niveau, wenn sie zuvor nach oben oder unten geschwenkt wurde.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LittlePlanet-Intro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maus-Steuerung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kamera bewegen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild ziehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Touch-Steuerung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoomen per Mausrad:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auf Cursor-Position zoomen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auf Bildmitte zoomen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gyroskop-Steuerung hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Auf Geräten mit Bewegungssensor und kompatiblen Browsern die Steuerung der Ansicht durch Bewegen des Gerätes anbieten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auf Geräten mit Lagesensor und kompatiblen Browsern die Steuerung der Ansicht durch Bewegen des Gerätes anbieten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gyroskop-Steuerung beim Start aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontextmenü hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einträge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QGroupBox#contextMenuEntriesBox { background: transparent; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Vollbild&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Normale Ansicht&apos; / &apos;LittlePlanet-Ansicht&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für 360x180°-Panoramen. Ist WebGL verfügbar, dann kann ein Panorama in &apos;LittlePlanet&apos;-Ansicht dargestellt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Gyroskop-Steuerung&apos; an/aus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Benutzerdefinierter Eintrag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beschriftung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktion (JavaScript):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Über den Korvane Viewer&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Galerie hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schaltflächen für Navigation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Darstellung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Am linken und rechten Bildrand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In Bedienelemente integriert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Miniaturansichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oberhalb der Bedienelemente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unterhalb der Bedienelemente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beim Start eingeblendet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Als Diashow abspielen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #303030;&quot; href=&quot;#vpyaw&quot;&gt;Anzeige-Dauer:&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> sek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standort und Orientierung bearbeiten...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientierung ausgeben (keine Daten vorhanden)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompass, mittel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompass, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompass, klein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompass, kompakt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompass (drehende Scheibe), mittel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompass (drehende Scheibe), groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompass (drehende Scheibe), klein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radar, mittel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radar, groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radar, klein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompass in Bedienelemente integriert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radar in Bedienelemente integriert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In Ecke rechts-unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Am linken Bildrand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Am rechten Bildrand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bei Klick nach Norden ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standort in Karte anzeigen (keine Daten vorhanden)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Karten-Typ:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hybrid (Satellit+Straßenkarte) | Google Maps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Satellit | Google Maps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Straßenkarte | Google Maps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Karte | OpenStreetMap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Google Maps API-Key:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom beim Start (0-20):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Karte bei Klick auf ein Ziel ausblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeige Radar zum aktuellen Panorama, falls Orientierung vorhanden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeige &quot;Zoom&quot;-Bedienelemente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeige &quot;Karten-Typ&quot;-Bedienelemente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VR-Modus hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamepad/Controller nutzen, falls vorhanden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VR-Darstellung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatisch | WebXR oder Split-Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nur Split-Screen | WebXR nicht verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorgaben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen als Vorgabe speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorgabe löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ppWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR / Tone Mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht &amp;&amp; Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonkurve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Justiere präzise Helligkeit, Kontrast und Farbe durch Bearbeiten der Tonwerte des Bildes mithilfe einer grafischen Kurve.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passe Farben von Lichtern, Schatten und Mitteltönen an</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>renderWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabegröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x    Höhe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>360° x 180 °</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>360°x180°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komplettes 360x180°-Panorama berechnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatisches Sichtfeld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis: Größen über 200 Megapixel können nur direkt auf Datenträger ausgegeben werden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weitere Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bikubische Interpolation bietet eine höhere Detailschärfe im Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bikubisch (normal)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bikubisch (schärfer)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bikubisch (weicher)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lanczos3 (Sinc36)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lanczos4 (Sinc64)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lanczos8 (Sinc256)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spline16</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spline36</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spline64</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine (NN)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblenden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Standardvefahren bietet ein hochwertiges und sehr schnelles Überblenden, das adaptive Verfahren analysisiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Standardverfahren bietet ein hochwertiges und schnelles Überblenden, das adaptive Verfahren analysiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statisches Multiband (Standard)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adaptives Multiband (Anti-Ghost)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektion:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sphärisch (Equirectangular)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seitenverhältnis:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lücken füllen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe ergänzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Umgebung interpolieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR / Tone Mapping aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zurück zu...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für manuelle Korrekturen am Panorama in einen Bearbeitungsmodus wechseln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch-Renderer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wenn aktiviert, kann das Panorama mit &apos;Hinzufügen&apos; für die spätere Berechnung an den Batch-Renderer übergeben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Bild:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash-Panorama:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR / Tonemapping oder Exposure Fusion aktivieren und konfigurieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+D</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::BatchRenderDialog</name>
    <message>
        <source>Starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pausieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log-Datei löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es scheint bei %1 nicht um ein gültiges Panorama-Projekt zu handeln!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Projekt  %1 enthält keine Ausgabeinformation!
Batch-Renderer schließen und Panorama bearbeiten?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Panorama %1 ist noch nicht bereit zum Berechnen/Zuschneiden.
Batch-Renderer schließen und Panorama bearbeiten?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten beim Verarbeiten von %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekte entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Bild:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML5-Panorama:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schließen bestätigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laufenden Batch-Prozess abbrechen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine unerledigten Projekte!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle neu berechnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehlgeschlagene erneut berechnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Projekte wurden bereits berechnet.
Möchten Sie alle Projekte neu berechnen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Projekte wurden bereits berechnet und sind fehlgeschlagen.
Möchten Sie die Projekte erneut berechnen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Projekte wurden bereits berechnet oder mit einem Fehler beendet.
Möchten Sie alle Projekte neu berechnen oder die gescheiterten Projekte erneut versuchen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei %1 existiert bereits! Übersprungen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Ausgabe generiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Projekt erfolgreich berechnet!&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbruch durch Nutzer!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnung fehlgeschlagen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gesamtdauer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialisieren:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rendern:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pausiert!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnung fortgesetzt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starte Berechnung von %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wird abgebrochen!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::CropDialog</name>
    <message>
        <source>- x - Pixel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::HsConfigWidget</name>
    <message>
        <source>Transparenz (regulär):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparenz (onhover):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame-Breite:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame-Höhe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frames:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildrate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verzögerung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wiederholungen:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ImageManageWidget</name>
    <message>
        <source>Viewpoint-Korrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selektive Ausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die automatische Bild-Ausrichtung selektiv für einzelne Bilder aktivieren oder deaktivieren. So können z.B. einzelne Bilder von der automatischen Ausrichtung ausgeschlossen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selektive Belichtungskorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die automatische Belichtungskorrektur selektiv für einzelne Bilder aktivieren oder deaktivieren. So können z.B. einzelne Bilder von der automatischen Belichtungskorrektur ausgeschlossen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausrichtung (x-Offset|y-Offset)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kleine Miniaturbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mittlere Miniaturbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>große Miniaturbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Viewpoint- oder Standpunkt-Korrektur ermöglicht es Bilder zu optimieren, die nicht exakt aus dem Mittelpunkt der Szene (Nodalpunkt) aufgenommen wurden.
Sie sollte nur für ausgewählte Bilder eines Panoramas aktiviert werden.
Insbesondere bei Aufnahmen mit Stativ lässt sich mit der Viewpoint-Korrektur ein weiteres, freihand aufgenommenes Nadirbild (Bodenbild) sehr gut ins Panorama einpassen.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ItemTableModel</name>
    <message>
        <source>Projekt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::MDIChildWin</name>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unzureichender Speicherplatz</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::PanoImportDialog</name>
    <message>
        <source>Die folgenden Eingaben sind für die korrekte Darstellung als HTML5-Panorama nötig.
Wenn das Panorama nur als Bild oder für den Druck weiterverarbeitet werden soll, sind diese Daten nicht von Bedeutung.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::RawSettingsDialog</name>
    <message>
        <source>Einstellungen für das Importieren von DNG-Bildern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNG-Vorverarbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wie Original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8 Bit/Kanal (integer)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16 Bit/Kanal (integer)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16 Bit/Kanal (float)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sRGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kompatibel zu AdobeRGB (1998)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ProPhoto RGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCI-P3 D65</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rec. 2020</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wide-gamut RGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nur native DNG-Bilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle DNG-Bilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle RAW-Bilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Ansicht: 100%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht unterstütztes Format in Datei %ls !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::SaveAsImageDialog</name>
    <message>
        <source>Die DNG-Datei könnte größer als 4 GB werden. Viele Anwendungen sind nicht in der Lage solch große DNGs zu laden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Als HDR-Bild speichern unter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Als Bild speichern unter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern als Bild bestätigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern als HDR-Bild bestätigen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::SizeDialog</name>
    <message>
        <source>Zoll</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolSettingsDialog</name>
    <message>
        <source>Löschen?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxAlign</name>
    <message>
        <source>Bildausrichtung bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelle Überlappung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild x und y:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertikal:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxAlignMr</name>
    <message>
        <source>Yaw:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pitch:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roll:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VP-Yaw:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VP-Pitch:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VP-X:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VP-Y:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VP-Z:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxBlend</name>
    <message>
        <source>Statisches Multiband (Standard)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adaptives Multiband (Anti-Ghost)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild %d und %d:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll das Überblend-Verfahren für alle Bildüberlappungen geändert werden?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxDetails</name>
    <message>
        <source>Offset X: -  Y: - Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offset X: %d  Y: %d Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild %d und %d, Kachel %d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild %d und %d</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxDialog</name>
    <message>
        <source>Hotspots werden in interaktive Panoramen eingebettet. Ein Hotspot ist eine Grafik mit einer Verknüpfung auf eine Webseite oder ein anderes Panorama. Geben Sie als URL die Ziel-Adresse und ggf. eine kurze Beschreibung an.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite und Horizont einstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Um Bilder korrekt zusammenzufügen, müssen die Kamera-Brennweite, evtl. vorhandene Linsenverzeichnung und die Lage des Horizonts beachtet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An Gitter ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hier können Sie regelmäßige Anordnungen aus vielen Bildern vorsortieren, die z.B. mit einem (motorisierten) Panoramakopf erstellt wurden. Ermöglicht das Ausrichten auch dann, wenn einzelne Bilder keine Details für eine automatische Erkennung aufweisen. Hilfreich insbesondere bei Gigapixel-Panoramen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorgaben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Um Bilder korrekt zusammenzufügen, müssen die Kamera-Brennweite und evtl. vorhandene Linsenverzeichnung beachtet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildausrichtung bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie können durch einen Mausklick den Überlappungsbereich zweier Bilder auswählen und diesen durch Ziehen mit der Maus verschieben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie können mit der Maus ein Bild greifen und verschieben oder an den Ecken drehen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung und Weißabgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Im oberen Teil des Fensters kann die automatische Korrektur sowie die Helligkeit des Gesamtbildes eingestellt werden. Das Gleiche ist im unteren Teil für die Einzelbilder möglich.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild beschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An den Markierungslinien kann die Fläche des Bildes eingestellt werden. An den Ecken kann der Bereich gedreht werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama fertigstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An den Markierungslinien kann die Fläche des Panoramas eingestellt werden.
Das Panoramabild wird dann in hoher Qualität berechnet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fertigstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An den Markierungslinien kann die Fläche des Bildes eingestellt werden. An den Ecken kann der Bereich gedreht werden.
Das Bild wird dann in hoher Qualität berechnet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An den Markierungslinien kann die Fläche des Panoramas eingestellt werden. An den Ecken kann der Bereich gedreht werden.
Das Panoramabild wird dann in hoher Qualität berechnet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspots bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizont begradigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie können mit der Maus das Panorama verschieben und drehen. Bringen Sie das Panorama in eine Position, bei der alle vertikalen Elemente im Bild senkrecht verlaufen und der Horizont auf der Markierung liegt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafiken einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie können hier Bilddateien, wie z.B. Logos, in das Panoramabild einfügen. Die eingefügten Grafiken werden anschließend beim Berechnen/Zuschneiden in das Bild integriert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detailanpassungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korrigieren Sie Details, indem Sie eine Kachel im Überlappungsbereich markieren und die Bildteile mit der Maus zueinander verschieben. Alternativ kann mit dem Steuerkreuz im Dialog pixelgenau verschoben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblendungen bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie können den Überblendbereich durch Ziehen der Markierungslinien verändern. Dadurch können z.B. Duplikate ausgeblendet werden, die etwa durch fahrende Autos oder laufende Personen entstehen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Einstellungen bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erstelle hier HDR-Bilder mittels HDR/Tonemapping oder Exposure Fusion (Belichtungsfusion). Wähle den Modus und konfiguriere die Einstellungen für die ideale Darstellung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild nachbearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verbessere und verfeinere die Darstellung des Bildes mit nicht-destruktiven Filtern, um den bestmöglichen visuellen Eindruck zu erzielen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektion anwenden...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxExposure</name>
    <message>
        <source>Bild %d: +%.2f EV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild %d: %.2f EV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild %d: R/B %s %s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxFocal</name>
    <message>
        <source>Digitalkamera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analog 35mm-Film</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>APS Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>APS HD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>APS Classic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Andere Filmgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regulär  (keine Verzeichnung)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regulär  (geringe Verzeichnung)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regulär  (starke Verzeichnung)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vollbild-Fischauge  (fullframe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rundbild-Fischauge  (circular)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niedrig (schnell)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sehr Hoch (langsam)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite (35mm-Kleinbild-Äquivalent)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>( HFOV: - )</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für Fischaugenbilder wird in den kontrollpunkt-gestützten Modus umgeschaltet!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll diese Auswahl künftig immer voreingestellt sein?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>( HFoV: %.2f° )</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kamera: %s %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite: %.2fmm ( = %.2fmm im KB-Format)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite: %.2fmm ( = %.2fmm im 35mm-Format)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite: %.2fmm ( = ?? im 35mm-Format)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unbekannte Kamera: %s; %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine EXIF-Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama wird auf eine Kugelform projiziert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama wird auf eine Zylinderform projiziert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellung speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxGraphics</name>
    <message>
        <source>zuletzt verwendet:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tilt:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafik %d:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxGridAlign</name>
    <message>
        <source>Gitter-Assistent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gitter-Ausrichtung aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>99999 Bilder in </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeilen und</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spalten </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start-Bild:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Belichtungsreihen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Bilder/Stapel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überlappungen strikt nach Vorgabe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Konfiguriere, wie exakt die Vorgaben bezüglich der Bildüberlappungen sind.&lt;/p&gt;&lt;p&gt;Aktiviere die Option, wenn die horizontalen und vertikalen Bildüberlappungen ziemlich genau den Einstellungen in der Vorschau hier entsprechen (reduziert potenzielle Fehler).&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeilen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Links-oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Links-unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechts-oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechts-unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konstant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternierend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anordnung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Überlappungen/Abstände</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überlappung (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abstand (°)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auf 360° strecken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorgaben (Brennweite)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen für Brennweite und Kamera ändern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zentrieren:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drehen:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxHDR</name>
    <message>
        <source>Exposure Fusion aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR/Tonemapping aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exposure Fusion auf Einzelbildern aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR deaktiviert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importiertes HDR-Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Belichtungsreihe aus %d Bildern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d Belichtungsreihen aus bis zu %d Bildern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Keine Belichtungsreihen gefunden&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Belichtungsreihen gefunden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vereint die am besten belichteten Bereiche einer Belichtungsreihe, so dass ein Bild mit erweitertem Dynamikbereich und ausgewogener Farbwiedergabe entsteht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erstellt mehrere Belichtungen aus jedem Bild und vereint die am besten belichteten Bereiche daraus, so dass ein Bild mit erweitertem Dynamikbereich und ausgewogener Farbwiedergabe entsteht.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxHotspots</name>
    <message>
        <source>Keiner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzoomen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzoomen und Überblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspots und Lens Flares bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neuer Hotspot...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Verknüpfung auf ein anderes Panorama oder Webseite einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspot-Form ändern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspot konfigurieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neues Lens Flare...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine künstliche Linsenreflektion einfügen (im Korvane Viewer sichtbar)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lens-Flare-Typ ändern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotspot-Eigenschaften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link-Hotspot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info-Hotspot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ziel-URL: Adresse der zu öffnenden Webseite oder die JSON-Parameterdatei eines anderen Panoramas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML-Target (Zielframe/neues Fenster):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beim Öffnen einer Webseite das HTML-Target wie z.B. &apos;_blank&apos; eintragen. Ist das Ziel ein anderes Panorama &apos;myself&apos; eintragen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effekt beim Öffnen eines Panoramas:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inhalt (&lt;/&gt; HTML):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Eine Info-Box kann neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Info-Box kann neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Tooltips zum Hotspot können neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltips zum Hotspot können neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Darstellung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwebend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eingebettet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Füllfarbe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rahmenfarbe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statische Icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Animierte Icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafik aus Datei...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grafik aus Datei als Hotspot einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuletzt verwendete Dateien:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zum Einfügen des Lens Flares an die gewünschte Stelle im Bild klicken.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis: Lens Flares sind im interaktiven Panorama nur dann sichtbar, wenn der Browser WebGL unterstützt und nicht blockiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Projekt enthält Polygon-Hotspots. Diese werden in der aktuellen HTML5-Ausgabe nicht unterstützt. Bitte verwenden Sie Bitmap-Hotspots (PNG-, JPG-, oder GIF-Dateien) als Hotspots.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxPostProcessing</name>
    <message>
        <source>HDR / Tone Mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR / Tone Mapping (erfordert HDR-Bild)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR / Tone Mapping (erfordert aktiven HDR-Modus)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxRender</name>
    <message>
        <source>aktuell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>maximale Überdeckung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabegröße:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2f Megapixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größen über %d Megapixel können nur direkt auf Festplatte ausgegeben werden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe - in Batch-Renderer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe - auf Datenträger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sichtfeld: %.1f° x %.1f°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama für spätere Berechnung zur Warteschlange des Batch-Renderers hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama jetzt in voller Qualität berechnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Senden des Projekts an Batch-Renderer.
Schreiben von %1 nicht möglich!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt für Batch-Renderer speichern...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>webtour::InteractiveSettingsWidget</name>
    <message>
        <source>Fügt Vorschaubilder und Navigation für den Wechsel zwischen verschiedenen Panoramen hinzu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Beim Speichern erfasst Korvane alle weiteren Panoramen im gleichen Ausgabe-Ordner und erstellt daraus eine Galerie aller Panoramen in diesem Ordner.&lt;/p&gt;&lt;p&gt;Es werden Navigationsschaltflächen für den Wechsel in das vorherige/nächste Panorama sowie Vorschaubilder aller interaktiven Panoramen im Ausgabe-Ordner erstellt und zum Panorama hinzugefügt.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optionales Feld für Hinweise, Informationen mit Text und Bildern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Die Informations-Box wird optional beim Start oder beim Klick auf die Info-Schaltfläche eingeblendet.&lt;/p&gt;&lt;p&gt;Das Feld kann beliebigen HTML-formatierten Text und Bilder enthalten.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fügt einen &amp;quot;Virtual Reality&amp;quot;-Modus für 360x180°-Panoramen hinzu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Bietet einen VR-Modus an, so dass Panoramen mit Mobilgeräten und VR-Headsets wie etwa Google Cardboard, GearVR oder Stand-Alone VR-Headsets wie Oculus Go betrachtet werden können.&lt;/p&gt;&lt;p&gt;Nutzt WebXR, wenn vom Browser unterstützt, ansonsten erfolgt die VR-Darstellung durch eine Emulation mittels Split-Screen, etwa für Smartphones, die mit Google Cardboard genutzt werden.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fügt eine Karte hinzu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Beim Speichern erfasst Korvane alle weiteren Panoramen im gleichen Ausgabe-Ordner und zeigt deren Position in einer Karte an, wenn diese Ortsinformation enthalten.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sichtfeld und Blickrichtung einstellen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Die Blickrichtung zu Beginn kann mittels &apos;Pan&apos; und &apos;Tilt&apos; eingestellt werden.&lt;/p&gt;&lt;p&gt;Das Sichtfeld zu Beginn sowie die minimalen und maximalen Werte für das Ein- und Auszoomen können über die Felder in der Zeile &apos;HFov&apos; eingestellt werden.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anzeige-Dauer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> sek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein Kugelpanorama zu Beginn von einer LittlePlanet - Ansicht auf das eingestellte Sichtfeld schwenken.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Darstellung für VR-Headsets anbieten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht verfügbar bei einem 2D-Zoom-Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal scrollen (%/sek):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertikal scrollen (%/sek):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan-Rate (%/sek):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tilt-Rate (%/sek):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan-Rate (°/sek):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tilt-Rate (°/sek):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Google Maps kann nur im Viewer dargestellt werden, wenn ein Google Maps API-Key eingetragen ist!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientierung ausgeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientierung ausgeben (keine Daten vorhanden)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standort in Karte anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standort in Karte anzeigen (keine Daten vorhanden)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%dx%d Pixel ≈ %.2f Megapixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audiodatei einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audiodateien (*.mp3);;Alle Dateien (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilddatei einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilddateien (*.jpg *.gif *.png *.webp);;Alle Dateien (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbauswahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Google Maps API Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Um Google Maps im Viewer zu zeigen, ist eine Authentifizierung bei Google nötig. Dazu benötigen Sie einen API-Schlüssel, den Sie kostenfrei bei Google erhalten können.&lt;/p&gt;&lt;p&gt;Informationen und Schlüssel können Sie hier erhalten:&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
