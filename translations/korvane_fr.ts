<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Über</source>
        <translation>À propos</translation>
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
        <translation>&lt;p&gt;&lt;a href=&quot;third-party-licenses&quot;&gt;&lt;span style=&quot;text-decoration: underline;&quot;&gt;Informations sur les licences tierces...&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 Die Korvane-Entwickler</source>
        <translation>Copyright (C) 2026 Les développeurs de Korvane</translation>
    </message>
</context>
<context>
    <name>BatchRenderEntry</name>
    <message>
        <source>Bild:</source>
        <translation>Image&#xa0;:</translation>
    </message>
    <message>
        <source>HDR-Bild:</source>
        <translation>Image HDR&#xa0;:</translation>
    </message>
    <message>
        <source>HTML5-Panorama:</source>
        <translation>Panorama HTML5&#xa0;:</translation>
    </message>
    <message>
        <source>kein Fehler aufgetreten</source>
        <translation>aucune erreur survenue</translation>
    </message>
    <message>
        <source>Abbruch durch Nutzer!</source>
        <translation>Annulé par l&apos;utilisateur&#xa0;!</translation>
    </message>
    <message>
        <source>Datei nicht als gültiges Panorama-Projekt erkannt!</source>
        <translation>Le fichier n&apos;est pas reconnu comme un projet de panorama valide&#xa0;!</translation>
    </message>
    <message>
        <source>Projekt enthält keine Ausgabeinformation!</source>
        <translation>Le projet ne contient aucune information de sortie&#xa0;!</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben!</source>
        <translation>Erreur lors de l&apos;écriture&#xa0;!</translation>
    </message>
    <message>
        <source>Projekt noch nicht für die Berechnung vorbereitet!</source>
        <translation>Le projet n&apos;est pas encore préparé pour le calcul&#xa0;!</translation>
    </message>
    <message>
        <source>Ein oder mehrere Einzelbilder nicht gefunden!</source>
        <translation>Une ou plusieurs images sources introuvables&#xa0;!</translation>
    </message>
    <message>
        <source>unbestimmter Fehler!</source>
        <translation>erreur indéterminée&#xa0;!</translation>
    </message>
    <message>
        <source>Projekt noch nicht berechnet.&lt;/b&gt;</source>
        <translation>Projet pas encore calculé.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Berechnung nicht möglich!</source>
        <translation>Calcul impossible&#xa0;!</translation>
    </message>
    <message>
        <source>Berechnung läuft!</source>
        <translation>Calcul en cours&#xa0;!</translation>
    </message>
    <message>
        <source>Fertig berechnet!</source>
        <translation>Calcul terminé&#xa0;!</translation>
    </message>
    <message>
        <source>Fehler aufgetreten!</source>
        <translation>Une erreur s&apos;est produite&#xa0;!</translation>
    </message>
    <message>
        <source>Ausgabe:</source>
        <translation>Sortie&#xa0;:</translation>
    </message>
    <message>
        <source>Geplante Ausgabe:</source>
        <translation>Sortie prévue&#xa0;:</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Geplante Ausgabe</source>
        <translation>Sortie prévue</translation>
    </message>
    <message>
        <source>Größe:</source>
        <translation>Taille&#xa0;:</translation>
    </message>
    <message>
        <source>Sichtfeld (FoV):</source>
        <translation>Champ de vision (FoV)&#xa0;:</translation>
    </message>
    <message>
        <source>Projektion:</source>
        <translation>Projection&#xa0;:</translation>
    </message>
    <message>
        <source>Anzahl Bilder:</source>
        <translation>Nombre d&apos;images&#xa0;:</translation>
    </message>
    <message>
        <source>Perspektivisch (Rectilinear)</source>
        <translation>Rectilinéaire (perspective)</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrique</translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation>Sphérique</translation>
    </message>
    <message>
        <source>Little Planet (Stereographisch)</source>
        <translation>Petite planète (stéréographique)</translation>
    </message>
    <message>
        <source>Mercator</source>
        <translation>Mercator</translation>
    </message>
    <message>
        <source>Transversal Mercator</source>
        <translation>Mercator transverse</translation>
    </message>
    <message>
        <source>Pannini</source>
        <translation>Pannini</translation>
    </message>
    <message>
        <source>Planar (Dokument)</source>
        <translation>Plane (document)</translation>
    </message>
    <message>
        <source>Miller</source>
        <translation>Miller</translation>
    </message>
    <message>
        <source>Gall (Stereographisch)</source>
        <translation>Gall (stéréographique)</translation>
    </message>
    <message>
        <source>Transversal Sphärisch (Cassini)</source>
        <translation>Sphérique transverse (Cassini)</translation>
    </message>
    <message>
        <source>Transversal Zylindrisch</source>
        <translation>Cylindrique transverse</translation>
    </message>
    <message>
        <source>Transversal Miller</source>
        <translation>Miller transverse</translation>
    </message>
    <message>
        <source>Transversal Gall (Stereograpisch)</source>
        <translation>Gall transverse (stéréographique)</translation>
    </message>
    <message>
        <source>Fischauge (Equidistant)</source>
        <translation>Fisheye (équidistant)</translation>
    </message>
    <message>
        <source>Fischauge (Orthographisch)</source>
        <translation>Fisheye (orthographique)</translation>
    </message>
    <message>
        <source>%d x %d Pixel</source>
        <translation>%d x %d pixels</translation>
    </message>
    <message>
        <source>(%.2f Megapixel)</source>
        <translation>(%.2f mégapixels)</translation>
    </message>
</context>
<context>
    <name>BatchRenderWindow</name>
    <message>
        <source>Batch-Renderer</source>
        <translation>Rendu par lots</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projets</translation>
    </message>
    <message>
        <source>Bestehende Panoramen überschreiben</source>
        <translation>Écraser les panoramas existants</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Projekte hinzufügen...</source>
        <translation>Ajouter des projets...</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Projekt(e) entfernen</source>
        <translation>Retirer le(s) projet(s)</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Projekt zum Bearbeiten öffnen</source>
        <translation>Ouvrir le projet pour le modifier</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Berechnung starten</source>
        <translation>Démarrer le calcul</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Berechnung abbrechen</source>
        <translation>Annuler le calcul</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Status aller Projekte aktualisieren</source>
        <translation>Actualiser l&apos;état de tous les projets</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Batch-Renderer schließen</source>
        <translation>Fermer le rendu par lots</translation>
    </message>
    <message>
        <source>Status zurücksetzen</source>
        <translation>Réinitialiser l&apos;état</translation>
    </message>
    <message>
        <source>Status zurücksetzen auf &quot;unterledigt&quot;</source>
        <translation>Réinitialiser l&apos;état à «&#xa0;en attente&#xa0;»</translation>
    </message>
    <message>
        <source>Ordner öffnen</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Ordner öffnen, der das Projekt enthält</source>
        <translation>Ouvrir le dossier qui contient le projet</translation>
    </message>
</context>
<context>
    <name>CamEditDialog</name>
    <message>
        <source>Kameradaten bearbeiten</source>
        <translation>Modifier les données de l&apos;appareil photo</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Hersteller:</source>
        <translation>Fabricant&#xa0;:</translation>
    </message>
    <message>
        <source>Modell:</source>
        <translation>Modèle&#xa0;:</translation>
    </message>
    <message>
        <source>Kameradaten</source>
        <translation>Données de l&apos;appareil photo</translation>
    </message>
    <message>
        <source>Eingabe mittels:</source>
        <translation>Saisie par&#xa0;:</translation>
    </message>
    <message>
        <source>Äquivalente Brennweite bei 35mm Kleinbild-Kamera</source>
        <translation>Focale équivalente en 35mm (petit format)</translation>
    </message>
    <message>
        <source>Min. Brennweite:</source>
        <translation>Focale min.&#xa0;:</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Max. Brennweite:</source>
        <translation>Focale max.&#xa0;:</translation>
    </message>
    <message>
        <source>Tatsächliche Brennweite der Digitalkamera</source>
        <translation>Focale réelle de l&apos;appareil numérique</translation>
    </message>
    <message>
        <source>Brennweitenverlängerungsfaktor der Kamera</source>
        <translation>Coefficient multiplicateur de l&apos;appareil</translation>
    </message>
    <message>
        <source>Verlängerungsfaktor:</source>
        <translation>Coefficient&#xa0;:</translation>
    </message>
    <message>
        <source>Den Wert für das 35mm-Brennweiten-Äquivalent aus den Exif-Daten verwenden, falls vorhanden.</source>
        <translation>Utiliser la focale équivalente 35mm des données Exif, si elle est disponible.</translation>
    </message>
    <message>
        <source>EXIF-Kennung der Kamera</source>
        <translation>Identification EXIF de l&apos;appareil</translation>
    </message>
    <message>
        <source>MAKE:</source>
        <translation>MAKE&#xa0;:</translation>
    </message>
    <message>
        <source>MODEL:</source>
        <translation>MODEL&#xa0;:</translation>
    </message>
</context>
<context>
    <name>ColorManagement</name>
    <message>
        <source>keines (sRGB)</source>
        <translation>aucun (sRGB)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Aufruf: %ls [Option] ... [Datei(en)] ...

</source>
        <translation>Utilisation : %ls [option] ... [fichier(s)] ...

</translation>
    </message>
    <message>
        <source>
Korvane-Befehlszeilenoptionen:
</source>
        <translation>
Options de ligne de commande de Korvane :
</translation>
    </message>
    <message>
        <source>Optionen:
</source>
        <translation>options :
</translation>
    </message>
    <message>
        <source>-mm           Im Panoramamodus starten
</source>
        <translation>-mm           Démarrer en mode panorama
</translation>
    </message>
    <message>
        <source>-ms           Im klassischen einreihigen Modus starten
</source>
        <translation>-ms           Démarrer en mode classique à une rangée
</translation>
    </message>
    <message>
        <source>-md           Im Dokumentmodus starten
</source>
        <translation>-md           Démarrer en mode document
</translation>
    </message>
    <message>
        <source>-i &lt;Pfad&gt;     Anfangsordner der Eingabedateien
</source>
        <translation>-i &lt;chemin&gt;   Dossier initial des fichiers d&apos;entrée
</translation>
    </message>
    <message>
        <source>-oi &lt;Datei&gt;   Berechnetes Panorama als interaktives HTML5-Panorama speichern
</source>
        <translation>-oi &lt;fichier&gt; Enregistrer le panorama calculé comme panorama interactif HTML5
</translation>
    </message>
    <message>
        <source>-o &lt;Datei&gt;    Berechnetes Panorama als JPG-Bild speichern
</source>
        <translation>-o &lt;fichier&gt;  Enregistrer le panorama calculé comme image JPG
</translation>
    </message>
    <message>
        <source>-x            Automatisch beenden

</source>
        <translation>-x            Quitter automatiquement

</translation>
    </message>
    <message>
        <source>-P &lt;Datei&gt;    Alle Parameter aus einer Textdatei lesen

</source>
        <translation>-P &lt;fichier&gt;  Lire tous les paramètres dans un fichier texte

</translation>
    </message>
    <message>
        <source>Im Panoramamodus gibt es außerdem diese Optionen:
</source>
        <translation>Les options suivantes sont disponibles en mode panorama :
</translation>
    </message>
    <message>
        <source>-pA           Einzelbilder ausrichten
</source>
        <translation>-pA           Aligner les images sources
</translation>
    </message>
    <message>
        <source>-pR           Panorama berechnen
</source>
        <translation>-pR           Calculer le panorama
</translation>
    </message>
    <message>
        <source>-pf &lt;Zahl&gt;    Geschätzte Brennweite (sonst die Exif-Brennweite)
</source>
        <translation>-pf &lt;nombre&gt;  Focale estimée (sinon la focale Exif)
</translation>
    </message>
    <message>
        <source>-pl [0-2]     Objektivtyp: 0(normal), 1(Vollformat-Fisheye), 2(Zirkular-Fisheye)
</source>
        <translation>-pl [0-2]     Type d&apos;objectif : 0(normal), 1(fisheye plein format), 2(fisheye circulaire)
</translation>
    </message>
    <message>
        <source>-pq [0-3]     Erkennungsqualität: 0(niedrigste), 1(normal(Standard)), 2(hoch), 3(höchste)
</source>
        <translation>-pq [0-3]     Qualité de détection : 0(la plus basse), 1(normale(par défaut)), 2(haute), 3(la plus haute)
</translation>
    </message>
    <message>
        <source>-pi &lt;Typ&gt;     Interpolationsart
</source>
        <translation>-pi &lt;type&gt;    Type d&apos;interpolation
</translation>
    </message>
    <message>
        <source>              Lin:linear,CNo:Bikubisch normal,CSh:Bikubisch schärfer,CSm:Bikubisch weicher,
</source>
        <translation>              Lin:linéaire,CNo:Bicubique normale,CSh:Bicubique plus nette,CSm:Bicubique plus douce,
</translation>
    </message>
    <message>
        <source>              La3:Lanczos3,La4:Lanczos4,La8:Lanczos8,Non:Keine Interpolation
</source>
        <translation>              La3:Lanczos3,La4:Lanczos4,La8:Lanczos8,Non:Aucune interpolation
</translation>
    </message>
    <message>
        <source>-pa           Adaptives Überblenden, sonst statisches Multiband-Überblenden
</source>
        <translation>-pa           Fusion des bords adaptative, sinon fusion multibande statique
</translation>
    </message>
    <message>
        <source>-ps &lt;Zahl&gt;    Berechnungsmaßstab [0.1;1.0] (Standard = 1.0)
</source>
        <translation>-ps &lt;nombre&gt;  Échelle de calcul [0,1;1,0] (par défaut = 1,0)
</translation>
    </message>
    <message>
        <source>-pF           Lücken mit einer Interpolation des Bildinhalts füllen
</source>
        <translation>-pF           Combler les vides par une interpolation du contenu de l&apos;image
</translation>
    </message>
    <message>
        <source>-ph           Feste Ausrichtung, der automatische Horizontabgleich behält die Ausrichtung der Einzelbilder bei
</source>
        <translation>-ph           Orientation fixe, le réglage automatique de l&apos;horizon garde l&apos;orientation des images sources
</translation>
    </message>
    <message>
        <source>-pE           Den vollen equirektangularen Bereich 360x180 auch für ein Teilpanorama berechnen
</source>
        <translation>-pE           Calculer la section équirectangulaire complète 360x180 aussi pour un panorama partiel
</translation>
    </message>
    <message>
        <source>%1: keine Option des Programms, nicht beachtet (eine Datei, deren Name mit &quot;-&quot; beginnt, als ./%1 angeben)</source>
        <translation>%1 : ce n&apos;est pas une option du programme, ignoré (indiquer un fichier dont le nom commence par « - » sous la forme ./%1)</translation>
    </message>
    <message>
        <source>%1: gilt nur für eine Liste von Einzelbildern, mit einem Projekt nicht beachtet</source>
        <translation>%1 : ne s&apos;applique qu&apos;à une liste d&apos;images sources, ignoré avec un projet</translation>
    </message>
    <message>
        <source>%1: nicht beachtet, mit einem Projekt wird keine weitere Datei geöffnet</source>
        <translation>%1 : ignoré, aucun autre fichier n&apos;est ouvert avec un projet</translation>
    </message>
    <message>
        <source>%1: nicht beachtet, nach -P und seiner Datei gelten nur die Wörter der Datei</source>
        <translation>%1 : ignoré, après -P et son fichier seuls les mots du fichier comptent</translation>
    </message>
    <message>
        <source>%1: nicht beachtet, die Hilfe gibt es nur als erstes Argument</source>
        <translation>%1 : ignoré, l&apos;aide n&apos;est donnée qu&apos;en premier argument</translation>
    </message>
    <message>
        <source>
Datei(en): eine Projektdatei oder eine Liste von Einzelbildern; für ein Projekt gelten -x, -o, -oi und die -p-Optionen (-pA richtet es neu aus, -pR berechnet es), -i, -mm, -ms, -md, -P und weitere Dateien werden nicht beachtet.
</source>
        <translation>
fichier(s) : un fichier de projet ou une liste d&apos;images sources ; pour un projet, -x, -o, -oi et les options -p s&apos;appliquent (-pA l&apos;aligne à nouveau, -pR le calcule), tandis que -i, -mm, -ms, -md, -P et les fichiers supplémentaires sont ignorés.
</translation>
    </message>
    <message>
        <source>der Pfad der Bilddatei</source>
        <translation>le chemin du fichier image</translation>
    </message>
    <message>
        <source>der Pfad der HTML5-Seite</source>
        <translation>le chemin de la page HTML5</translation>
    </message>
    <message>
        <source>der Pfad eines Ordners</source>
        <translation>le chemin d&apos;un dossier</translation>
    </message>
    <message>
        <source>der Pfad der Parameterdatei</source>
        <translation>le chemin du fichier de paramètres</translation>
    </message>
    <message>
        <source>0 (normal), 1 (Vollformat-Fisheye) oder 2 (Zirkular-Fisheye)</source>
        <translation>0 (normal), 1 (fisheye plein format) ou 2 (fisheye circulaire)</translation>
    </message>
    <message>
        <source>0 (niedrigste), 1 (normal), 2 (hoch) oder 3 (höchste)</source>
        <translation>0 (la plus basse), 1 (normale), 2 (haute) ou 3 (la plus haute)</translation>
    </message>
    <message>
        <source>einer der Codes Lin, CNo, CSh, CSm, La3, La4, La8, Non (Groß- und Kleinschreibung zählt)</source>
        <translation>l&apos;un des codes Lin, CNo, CSh, CSm, La3, La4, La8, Non (majuscules et minuscules comptent)</translation>
    </message>
    <message>
        <source>%1: der Wert fehlt, erwartet wird %2</source>
        <translation>%1 : la valeur manque, attendu : %2</translation>
    </message>
    <message>
        <source>%1 %2: kein bekannter Code, erwartet wird %3</source>
        <translation>%1 %2 : ce n&apos;est pas un code connu, attendu : %3</translation>
    </message>
    <message>
        <source>%1 %2: keine Zahl, erwartet wird %3</source>
        <translation>%1 %2 : ce n&apos;est pas un nombre, attendu : %3</translation>
    </message>
    <message>
        <source>%1 %2: keine ganze Zahl, erwartet wird %3</source>
        <translation>%1 %2 : ce n&apos;est pas un nombre entier, attendu : %3</translation>
    </message>
    <message>
        <source>%1 %2: außerhalb des Bereichs, erwartet wird %3</source>
        <translation>%1 %2 : hors de la plage, attendu : %3</translation>
    </message>
    <message>
        <source>Die Befehlszeile meldet:</source>
        <translation>La ligne de commande signale :</translation>
    </message>
    <message>
        <source>%1: als %2 geschrieben, %3</source>
        <translation>%1 : écrit en %2, %3</translation>
    </message>
    <message>
        <source>nicht geschrieben, der temporäre Ordner versagte</source>
        <translation>non écrit, le dossier temporaire a échoué</translation>
    </message>
    <message>
        <source>ein Ordner, kein Bild</source>
        <translation>un dossier, pas une image</translation>
    </message>
    <message>
        <source>eine benannte Pipe (FIFO), keine Bilddatei</source>
        <translation>un tube nommé (FIFO), pas un fichier image</translation>
    </message>
    <message>
        <source>ein Gerät, keine Bilddatei</source>
        <translation>un périphérique, pas un fichier image</translation>
    </message>
    <message>
        <source>ein Socket, keine Bilddatei</source>
        <translation>un socket, pas un fichier image</translation>
    </message>
    <message>
        <source>eine symbolische Verknüpfung, deren Ziel fehlt</source>
        <translation>un lien symbolique dont la cible manque</translation>
    </message>
    <message>
        <source>keine solche Datei</source>
        <translation>aucun fichier de ce nom</translation>
    </message>
    <message>
        <source>eine symbolische Verknüpfung auf %1</source>
        <translation>un lien symbolique vers %1</translation>
    </message>
    <message>
        <source>der mit -i angegebene Ordner existiert nicht</source>
        <translation>le dossier indiqué avec -i n&apos;existe pas</translation>
    </message>
    <message>
        <source>mit -i angegeben, aber kein Ordner</source>
        <translation>indiqué avec -i, mais ce n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>kein Bild eines bekannten Formats</source>
        <translation>pas une image d&apos;un format connu</translation>
    </message>
    <message>
        <source>ließ sich nicht laden</source>
        <translation>n&apos;a pas pu être chargé</translation>
    </message>
    <message>
        <source>nicht verbunden: %1</source>
        <translation>non relié : %1</translation>
    </message>
    <message>
        <source>weniger als zwei Bilder hängen miteinander zusammen</source>
        <translation>moins de deux images sont reliées entre elles</translation>
    </message>
    <message>
        <source>die interaktive Seite ließ sich nicht vorbereiten</source>
        <translation>la page interactive n&apos;a pas pu être préparée</translation>
    </message>
    <message>
        <source>nichts wurde berechnet (-pR, und -pA für ein nicht ausgerichtetes Projekt)</source>
        <translation>rien n&apos;a été calculé (-pR, et -pA pour un projet non aligné)</translation>
    </message>
    <message>
        <source>das Projekt nennt keine Ausgabe</source>
        <translation>le projet ne nomme aucune sortie</translation>
    </message>
    <message>
        <source>dem Bildformat des Projekts</source>
        <translation>le format d&apos;image du projet</translation>
    </message>
    <message>
        <source>nichts wurde berechnet, der temporäre Ordner versagte</source>
        <translation>rien n&apos;a été calculé, le dossier temporaire a échoué</translation>
    </message>
    <message>
        <source>die Datei enthält mehr als 16 MB</source>
        <translation>le fichier contient plus de 16 Mo</translation>
    </message>
    <message>
        <source>Parameterdateien nennen einander mehr als 8 Stufen tief</source>
        <translation>des fichiers de paramètres se nomment l&apos;un l&apos;autre sur plus de 8 niveaux</translation>
    </message>
    <message>
        <source>%1 öffnet die Bilder, ohne sie zusammenzufügen: -pA, -pR, -o und -oi wirken im Panoramamodus (-mm)</source>
        <translation>%1 ouvre les images sans les assembler : -pA, -pR, -o et -oi agissent en mode panorama (-mm)</translation>
    </message>
    <message>
        <source>wie -o immer schreibt</source>
        <translation>comme -o écrit toujours</translation>
    </message>
    <message>
        <source>kein Bild angegeben</source>
        <translation>aucune image indiquée</translation>
    </message>
    <message>
        <source>die Bilder ließen sich nicht ausrichten</source>
        <translation>les images n&apos;ont pas pu être alignées</translation>
    </message>
    <message>
        <source>nichts wurde berechnet (dazu braucht es -pA und -pR)</source>
        <translation>rien n&apos;a été calculé (il faut -pA et -pR)</translation>
    </message>
    <message>
        <source>Fehler beim Laden der Bilder</source>
        <translation>Erreur lors du chargement des images</translation>
    </message>
    <message>
        <source>Fehler beim Laden des Projekts</source>
        <translation>Erreur lors du chargement du projet</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der Parameter</source>
        <translation>Erreur lors de la lecture des paramètres</translation>
    </message>
    <message>
        <source>Fehler beim Zusammenfügen des Panoramas</source>
        <translation>Erreur lors de l&apos;assemblage du panorama</translation>
    </message>
    <message>
        <source>Fehler beim Speichern des Panoramas!</source>
        <translation>Erreur lors de l&apos;enregistrement du panorama&#xa0;!</translation>
    </message>
    <message>
        <source>Fehler: Der temporäre Ordner lässt sich nicht nutzen</source>
        <translation>Erreur : le dossier temporaire ne peut pas être utilisé</translation>
    </message>
    <message>
        <source>eine Brennweite in Millimetern von 8 bis 1200, oder 0 für die Exif-Brennweite</source>
        <translation>une focale en millimètres de 8 à 1200, ou 0 pour la focale Exif</translation>
    </message>
    <message>
        <source>eine Zahl von %1 bis %2</source>
        <translation>un nombre de %1 à %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
</context>
<context>
    <name>CropDialog</name>
    <message>
        <source>Zuschneiden - Fischaugen-Bild</source>
        <translation>Recadrer - image fisheye</translation>
    </message>
    <message>
        <source>Kreisförmige Fischaugenbilder enthalten Bereiche, die vor der Verarbeitung entfernt werden sollten.
Sie können hier den automatisch ermittelten Zuschnitt bearbeiten.</source>
        <translation>Les images fisheye circulaires contiennent des zones qu&apos;il faut retirer avant le traitement.
Vous pouvez modifier ici le recadrage détecté automatiquement.</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Vue d&apos;ensemble</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Taille d&apos;origine</translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation>Agrandir la vue</translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation>Réduire la vue</translation>
    </message>
    <message>
        <source>Ansicht: 100%</source>
        <translation>Vue&#xa0;: 100%</translation>
    </message>
    <message>
        <source>Kreisförmiges Zuschneiden</source>
        <translation>Recadrage circulaire</translation>
    </message>
    <message>
        <source>Mittelpunkt</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X&#xa0;:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y&#xa0;:</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Rayon</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Bildgröße:</source>
        <translation>Taille de l&apos;image&#xa0;:</translation>
    </message>
    <message>
        <source>- x - Pixel</source>
        <translation>- x - pixels</translation>
    </message>
    <message>
        <source>Änderung nur auf dieses Bild anwenden</source>
        <translation>Appliquer la modification à cette image uniquement</translation>
    </message>
    <message>
        <source>Nur dieses Bild</source>
        <translation>Cette image seulement</translation>
    </message>
    <message>
        <source>Alle zurücksetzen</source>
        <translation>Tout réinitialiser</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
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
        <translation>Test gaussien</translation>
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
        <translation>Pipette</translation>
    </message>
    <message>
        <source>Fusion</source>
        <translation>Fusion d&apos;expositions</translation>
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
        <translation>Adoucissement</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>Adaptatif</translation>
    </message>
    <message>
        <source>feather </source>
        <translation>adoucissement </translation>
    </message>
    <message>
        <source>factor </source>
        <translation>facteur </translation>
    </message>
    <message>
        <source>limit </source>
        <translation>limite </translation>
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
        <translation>Effacer</translation>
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
        <translation>Point 1 entrée</translation>
    </message>
    <message>
        <source>Punkt 1 Ausgang</source>
        <translation>Point 1 sortie</translation>
    </message>
    <message>
        <source>Punkt 2 Eingang</source>
        <translation>Point 2 entrée</translation>
    </message>
    <message>
        <source>Punkt 2 Ausgang</source>
        <translation>Point 2 sortie</translation>
    </message>
    <message>
        <source>Punkt 3 Eingang</source>
        <translation>Point 3 entrée</translation>
    </message>
    <message>
        <source>Punkt 3 Ausgang</source>
        <translation>Point 3 sortie</translation>
    </message>
    <message>
        <source>Punkt 4 Eingang</source>
        <translation>Point 4 entrée</translation>
    </message>
    <message>
        <source>Punkt 4 Ausgang</source>
        <translation>Point 4 sortie</translation>
    </message>
    <message>
        <source>Punkt 5 Eingang</source>
        <translation>Point 5 entrée</translation>
    </message>
    <message>
        <source>Punkt 5 Ausgang</source>
        <translation>Point 5 sortie</translation>
    </message>
    <message>
        <source>Punkt 6 Eingang</source>
        <translation>Point 6 entrée</translation>
    </message>
    <message>
        <source>Punkt 6 Ausgang</source>
        <translation>Point 6 sortie</translation>
    </message>
    <message>
        <source>Punkt 7 Eingang</source>
        <translation>Point 7 entrée</translation>
    </message>
    <message>
        <source>Punkt 7 Ausgang</source>
        <translation>Point 7 sortie</translation>
    </message>
    <message>
        <source>Punkt 8 Eingang</source>
        <translation>Point 8 entrée</translation>
    </message>
    <message>
        <source>Punkt 8 Ausgang</source>
        <translation>Point 8 sortie</translation>
    </message>
    <message>
        <source>Punkt 9 Eingang</source>
        <translation>Point 9 entrée</translation>
    </message>
    <message>
        <source>Punkt 9 Ausgang</source>
        <translation>Point 9 sortie</translation>
    </message>
    <message>
        <source>Punkt 10 Eingang</source>
        <translation>Point 10 entrée</translation>
    </message>
    <message>
        <source>Punkt 10 Ausgang</source>
        <translation>Point 10 sortie</translation>
    </message>
    <message>
        <source>Punkt 11 Eingang</source>
        <translation>Point 11 entrée</translation>
    </message>
    <message>
        <source>Punkt 11 Ausgang</source>
        <translation>Point 11 sortie</translation>
    </message>
    <message>
        <source>Punkt 12 Eingang</source>
        <translation>Point 12 entrée</translation>
    </message>
    <message>
        <source>Punkt 12 Ausgang</source>
        <translation>Point 12 sortie</translation>
    </message>
    <message>
        <source>Punkt 13 Eingang</source>
        <translation>Point 13 entrée</translation>
    </message>
    <message>
        <source>Punkt 13 Ausgang</source>
        <translation>Point 13 sortie</translation>
    </message>
    <message>
        <source>Punkt 14 Eingang</source>
        <translation>Point 14 entrée</translation>
    </message>
    <message>
        <source>Punkt 14 Ausgang</source>
        <translation>Point 14 sortie</translation>
    </message>
    <message>
        <source>Punkt 15 Eingang</source>
        <translation>Point 15 entrée</translation>
    </message>
    <message>
        <source>Punkt 15 Ausgang</source>
        <translation>Point 15 sortie</translation>
    </message>
    <message>
        <source>Punkt 16 Eingang</source>
        <translation>Point 16 entrée</translation>
    </message>
    <message>
        <source>Punkt 16 Ausgang</source>
        <translation>Point 16 sortie</translation>
    </message>
    <message>
        <source>Tonwertkorrektur...</source>
        <translation>Niveaux...</translation>
    </message>
    <message>
        <source>Tonwertkorrektur</source>
        <translation>Niveaux</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Point noir</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>Point blanc</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>Gradationskurve...</source>
        <translation>Courbe tonale...</translation>
    </message>
    <message>
        <source>Gradationskurve</source>
        <translation>Courbe tonale</translation>
    </message>
    <message>
        <source>Farben...</source>
        <translation>Couleurs...</translation>
    </message>
    <message>
        <source>Farben</source>
        <translation>Couleurs</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Tonemapping...</source>
        <translation>Mappage tonal...</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Mappage tonal</translation>
    </message>
    <message>
        <source>Belichtung (EV)</source>
        <translation>Exposition (IL)</translation>
    </message>
    <message>
        <source>Schärfen...</source>
        <translation>Netteté...</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Rayon</translation>
    </message>
    <message>
        <source>Schwellwert</source>
        <translation>Seuil</translation>
    </message>
    <message>
        <source>Weichzeichnen...</source>
        <translation>Flou...</translation>
    </message>
    <message>
        <source>Weichzeichnen</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>Graustufen...</source>
        <translation>Niveaux de gris...</translation>
    </message>
    <message>
        <source>Graustufen</source>
        <translation>Niveaux de gris</translation>
    </message>
    <message>
        <source>Verfahren (0 Luminanz, 1 Mittelwert, 2 Helligkeit)</source>
        <translation>Méthode (0 luminance, 1 moyenne, 2 luminosité)</translation>
    </message>
    <message>
        <source>Sepia...</source>
        <translation>Sépia...</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sépia</translation>
    </message>
</context>
<context>
    <name>ExportFiles</name>
    <message>
        <source>de</source>
        <comment>the exported page&apos;s language code</comment>
        <translation>fr</translation>
    </message>
</context>
<context>
    <name>FocalSettingsDialog</name>
    <message>
        <source>Einstellungen</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>GeoLocation</name>
    <message>
        <source>Norden</source>
        <translation>Nord</translation>
    </message>
    <message>
        <source>Nordost</source>
        <translation>Nord-est</translation>
    </message>
    <message>
        <source>Osten</source>
        <translation>Est</translation>
    </message>
    <message>
        <source>Südost</source>
        <translation>Sud-est</translation>
    </message>
    <message>
        <source>Süden</source>
        <translation>Sud</translation>
    </message>
    <message>
        <source>Südwest</source>
        <translation>Sud-ouest</translation>
    </message>
    <message>
        <source>Westen</source>
        <translation>Ouest</translation>
    </message>
    <message>
        <source>Nordwest</source>
        <translation>Nord-ouest</translation>
    </message>
</context>
<context>
    <name>GeotaggingDialog</name>
    <message>
        <source>Standort bearbeiten (Geotagging)</source>
        <translation>Modifier le lieu (géolocalisation)</translation>
    </message>
    <message>
        <source>Hier können Sie dem Panorama Ortsinformation hinzufügen oder bearbeiten.

Breiten- und Längengrad können in Dezimalschreibweise (z.B. -74,0445) oder Gradschreibweise (z.B. W74° 2&apos; 40,2&quot; oder 74° 2,670&apos; W) angegeben werden. Alternativ können Sie eine Url aus Google Maps, Bing Maps oder Yahoo Maps mit Ortsinformation in eines der Felder kopieren.</source>
        <translation>Vous pouvez ajouter ou modifier ici les informations de lieu du panorama.

La latitude et la longitude peuvent être saisies en notation décimale (par ex. -74,0445) ou en degrés (par ex. W74° 2&apos; 40,2&quot; ou 74° 2,670&apos; W). Vous pouvez aussi copier dans l&apos;un des champs une URL de Google Maps, Bing Maps ou Yahoo Maps contenant des informations de lieu.</translation>
    </message>
    <message>
        <source>GPS-Koordinaten</source>
        <translation>Coordonnées GPS</translation>
    </message>
    <message>
        <source>Breitengrad:</source>
        <translation>Latitude&#xa0;:</translation>
    </message>
    <message>
        <source>Längengrad:</source>
        <translation>Longitude&#xa0;:</translation>
    </message>
    <message>
        <source>Richtung Bildmitte (°):</source>
        <translation>Cap du centre (°)&#xa0;:</translation>
    </message>
    <message>
        <source>Höhe (m):</source>
        <translation>Altitude (m)&#xa0;:</translation>
    </message>
</context>
<context>
    <name>IMTreeModel</name>
    <message>
        <source>Bild/Gruppe</source>
        <translation>Image/groupe</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Bildeigenschaften</source>
        <translation>Propriétés de l&apos;image</translation>
    </message>
    <message>
        <source>Ausrichtung (yaw|pitch|roll)</source>
        <translation>Alignement (yaw|pitch|roll)</translation>
    </message>
    <message>
        <source>Viewpoint-Korrektur</source>
        <translation>Correction du point de vue</translation>
    </message>
    <message>
        <source>Belichtungs-Korrektur</source>
        <translation>Correction de l&apos;exposition</translation>
    </message>
</context>
<context>
    <name>ImageFormats</name>
    <message>
        <source>JPEG-Bild</source>
        <translation>Image JPEG</translation>
    </message>
    <message>
        <source>Windows-Bitmap</source>
        <translation>Bitmap Windows</translation>
    </message>
    <message>
        <source>Photoshop-Format für große Dokumente</source>
        <translation>Format de document volumineux Photoshop</translation>
    </message>
    <message>
        <source>DNG (Digitales Negativ)</source>
        <translation>DNG (négatif numérique)</translation>
    </message>
    <message>
        <source>Kamera-RAW-Datei</source>
        <translation>Fichier RAW d&apos;appareil photo</translation>
    </message>
</context>
<context>
    <name>ImageManageWidget</name>
    <message>
        <source> bei </source>
        <translation> à </translation>
    </message>
    <message>
        <source>%d Bit/Kanal (%s)</source>
        <translation>%d bits/canal (%s)</translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Name: </source>
        <translation>&lt;nobr&gt;Nom&#xa0;: </translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Brennweite: </source>
        <translation>&lt;nobr&gt;Focale&#xa0;: </translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Belichtung: </source>
        <translation>&lt;nobr&gt;Exposition&#xa0;: </translation>
    </message>
    <message>
        <source>&lt;nobr&gt;ISO: </source>
        <translation>&lt;nobr&gt;ISO&#xa0;: </translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Abmessungen: </source>
        <translation>&lt;nobr&gt;Dimensions&#xa0;: </translation>
    </message>
    <message>
        <source> Pixel </source>
        <translation> pixels </translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Farbtiefe: </source>
        <translation>&lt;nobr&gt;Profondeur de couleur&#xa0;: </translation>
    </message>
    <message>
        <source>&lt;nobr&gt;Aufnahmedatum: </source>
        <translation>&lt;nobr&gt;Date de prise de vue&#xa0;: </translation>
    </message>
    <message>
        <source>Name &amp;nbsp;</source>
        <translation>Nom &amp;nbsp;</translation>
    </message>
    <message>
        <source>Aufnahmedatum &amp;nbsp;</source>
        <translation>Date de prise de vue &amp;nbsp;</translation>
    </message>
    <message>
        <source>Belichtung &amp;nbsp;</source>
        <translation>Exposition &amp;nbsp;</translation>
    </message>
    <message>
        <source>ISO &amp;nbsp;</source>
        <translation>ISO &amp;nbsp;</translation>
    </message>
    <message>
        <source>nicht zugeordnet</source>
        <translation>non appariée</translation>
    </message>
    <message>
        <source>bearbeiten</source>
        <translation>modifier</translation>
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
        <translation>Exposition</translation>
    </message>
    <message>
        <source>Weißabgleich (R/B)</source>
        <translation>Balance des blancs (R/B)</translation>
    </message>
    <message>
        <source>Brennweite &amp;nbsp;</source>
        <translation>Focale &amp;nbsp;</translation>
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
        <translation>Focale (calculée) &amp;nbsp;</translation>
    </message>
    <message>
        <source>HFoV &amp;nbsp;</source>
        <translation>HFoV &amp;nbsp;</translation>
    </message>
    <message>
        <source>Objektiv-Parameter [a,b,c,d,x,y]...&amp;nbsp;</source>
        <translation>Paramètres d&apos;objectif [a,b,c,d,x,y]...&amp;nbsp;</translation>
    </message>
    <message>
        <source>Vignettierung [v1,v2,v3]...&amp;nbsp;</source>
        <translation>Vignetage [v1,v2,v3]...&amp;nbsp;</translation>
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
        <translation>Fisheye plein cadre</translation>
    </message>
    <message>
        <source>Rundbild-Fischauge (circular)</source>
        <translation>Fisheye circulaire</translation>
    </message>
    <message>
        <source>reguläres Objektiv</source>
        <translation>objectif standard</translation>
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
        <translation>Images non attribuées : %d</translation>
    </message>
    <message>
        <source>Im Panorama enthaltene Bilder: %d -  </source>
        <translation>Images dans le panorama : %d -  </translation>
    </message>
    <message>
        <source>Mittlere Abweichung %.2f %% / Qualität der Übereinstimmung: %ls</source>
        <translation>Écart moyen %.2f %% / qualité de la correspondance : %ls</translation>
    </message>
    <message>
        <source>1 Bild in 1 Reihe und 1 Spalte</source>
        <translation>1 image sur 1 rangée et 1 colonne</translation>
    </message>
    <message>
        <source>%d Belichtungsreihen (%d Bilder) in 1 Reihe und %d Spalten</source>
        <translation>%d séries d&apos;expositions (%d images) sur 1 rangée et %d colonnes</translation>
    </message>
    <message>
        <source>%d Belichtungsreihen (%d Bilder) in %d Reihen und 1 Spalte</source>
        <translation>%d séries d&apos;expositions (%d images) sur %d rangées et 1 colonne</translation>
    </message>
    <message>
        <source>%d Belichtungsreihen (%d Bilder) in %d Reihen und %d Spalten</source>
        <translation>%d séries d&apos;expositions (%d images) sur %d rangées et %d colonnes</translation>
    </message>
    <message>
        <source>%d Bilder in 1 Reihe und %d Spalten</source>
        <translation>%d images sur 1 rangée et %d colonnes</translation>
    </message>
    <message>
        <source>%d Bilder in %d Reihen und 1 Spalte</source>
        <translation>%d images sur %d rangées et 1 colonne</translation>
    </message>
    <message>
        <source>%d Bilder in %d Reihen und %d Spalten</source>
        <translation>%d images sur %d rangées et %d colonnes</translation>
    </message>
    <message>
        <source>1 weiteres Einzelbild</source>
        <translation>1 autre image source</translation>
    </message>
    <message>
        <source>%d weitere Einzelbilder</source>
        <translation>%d autres images sources</translation>
    </message>
    <message>
        <source>Sehr gut</source>
        <translation>Très bonne</translation>
    </message>
    <message>
        <source>Gut</source>
        <translation>Bonne</translation>
    </message>
    <message>
        <source>Relativ gut</source>
        <translation>Assez bonne</translation>
    </message>
    <message>
        <source>Nicht gut</source>
        <translation>Médiocre</translation>
    </message>
    <message>
        <source>Schlecht</source>
        <translation>Mauvaise</translation>
    </message>
</context>
<context>
    <name>KeypointEditorDialog</name>
    <message>
        <source>Kontrollpunkte bearbeiten</source>
        <translation>Modifier les points de contrôle</translation>
    </message>
    <message>
        <source>Es können hier die Kontrollpunkte bearbeitet werden, welche die Bilder verbinden.
Markieren Sie gemeinsame Elemente in zwei Bildern, um einen Kontrollpunkt einzufügen. Mit dem Flächen-Werkzeug können Sie gemeinsame Bereiche markieren, um Kontrollpunkte automatisch zu ergänzen.
Mit &quot;Entf&quot; können bestehende Kontrollpunkte gelöscht werden. Schlecht platzierte Kontrollpunkte können durch Verschieben mit der Maus korrigiert werden.</source>
        <translation>Vous pouvez modifier ici les points de contrôle qui relient les images.
Marquez des éléments communs dans deux images pour ajouter un point de contrôle. Avec l&apos;outil zone, vous pouvez marquer des régions communes pour compléter automatiquement les points de contrôle.
Appuyez sur «&#xa0;Suppr&#xa0;» pour supprimer des points de contrôle existants. Les points de contrôle mal placés peuvent être corrigés en les déplaçant avec la souris.</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Vue d&apos;ensemble</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Taille d&apos;origine</translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation>Agrandir la vue</translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation>Réduire la vue</translation>
    </message>
    <message>
        <source>Punkte markieren, um einen neuen Kontrollpunkt hinzuzufügen oder zu selektieren</source>
        <translation>Marquer des points pour ajouter un nouveau point de contrôle ou en sélectionner un</translation>
    </message>
    <message>
        <source>Punkt-Werkzeug</source>
        <translation>Outil point</translation>
    </message>
    <message>
        <source>Bereiche markieren, um Gruppen von Kontrollpunkten hinzuzufügen oder zu entfernen</source>
        <translation>Marquer des zones pour ajouter ou retirer des groupes de points de contrôle</translation>
    </message>
    <message>
        <source>Flächen-Werkzeug</source>
        <translation>Outil zone</translation>
    </message>
    <message>
        <source>Bild-Verknüpfungen</source>
        <translation>Liens entre images</translation>
    </message>
    <message>
        <source>Verknüpfungen zwischen den Bildern</source>
        <translation>Liens entre les images</translation>
    </message>
    <message>
        <source>Doppelklicken auf ein Bildpaar, um es im Editor zu öffnen</source>
        <translation>Double-cliquez sur une paire d&apos;images pour l&apos;ouvrir dans l&apos;éditeur</translation>
    </message>
    <message>
        <source>Verknüpfung löschen</source>
        <translation>Supprimer le lien</translation>
    </message>
    <message>
        <source>Sucht anhand der aktuellen Ausrichtung weitere Bildverknüpfungen und ergänzt diese</source>
        <translation>Recherche d&apos;autres liens entre images à partir de l&apos;alignement actuel et les ajoute</translation>
    </message>
    <message>
        <source>Weitere Bild-Verknüpfungen suchen</source>
        <translation>Chercher d&apos;autres liens entre images</translation>
    </message>
    <message>
        <source>Kontrollpunkte in allen Verknüpfungen neu verteilen</source>
        <translation>Redistribuer les points de contrôle dans tous les liens</translation>
    </message>
    <message>
        <source>Alle Kontrollpunkte neu verteilen</source>
        <translation>Redistribuer tous les points</translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte aus allen Bild-Verknüpfungen entfernen und Ausrichtung optimieren</source>
        <translation>Retirer les mauvais points de contrôle de tous les liens entre images et optimiser l&apos;alignement</translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte entfernen</source>
        <translation>Retirer les mauvais points de contrôle</translation>
    </message>
    <message>
        <source>Kontrollpunkte</source>
        <translation>Points de contrôle</translation>
    </message>
    <message>
        <source>Kontrollpunkte Bild 1 und 2</source>
        <translation>Points de contrôle des images 1 et 2</translation>
    </message>
    <message>
        <source>Ausgewählte Kontrollpunkte löschen</source>
        <translation>Supprimer les points de contrôle sélectionnés</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Ausrichtung aktualisieren</source>
        <translation>Mettre à jour l&apos;alignement</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>KorvaneQT</name>
    <message>
        <source>Neues Panorama </source>
        <translation>Nouveau panorama </translation>
    </message>
    <message>
        <source>Korvane Handbuch.pdf</source>
        <translation>Manuel Korvane.pdf</translation>
    </message>
    <message>
        <source>KorvaneViewer</source>
        <translation>KorvaneViewer</translation>
    </message>
    <message>
        <source>Dokumentation.pdf</source>
        <translation>Documentation française.pdf</translation>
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
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Import/Export</source>
        <translation>Import/Export</translation>
    </message>
    <message>
        <source>Bestehende Panoramabilder importieren oder Einzelbilder exportieren</source>
        <translation>Importer des images panoramiques existantes ou exporter les images sources</translation>
    </message>
    <message>
        <source>Einzelbilder exportieren</source>
        <translation>Exporter les images sources</translation>
    </message>
    <message>
        <source>Einzelbilder des Panoramas zur Nachbearbeitung speichern</source>
        <translation>Enregistrer les images sources du panorama pour le post-traitement</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Arbeitsfläche</source>
        <translation>Espace de travail</translation>
    </message>
    <message>
        <source>Design</source>
        <translation>Thème</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Images sources</translation>
    </message>
    <message>
        <source>Einzelbilder bearbeiten</source>
        <translation>Modifier les images sources</translation>
    </message>
    <message>
        <source>2. Schritt: Einzelbilder anordnen, drehen, vorbereiten...</source>
        <translation>Étape 2&#xa0;: organiser, faire pivoter et préparer les images sources...</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Korrekturen am Panorama vornehmen</source>
        <translation>Apporter des corrections au panorama</translation>
    </message>
    <message>
        <source>Manuelles Bearbeiten des Panoramas</source>
        <translation>Modifier le panorama manuellement</translation>
    </message>
    <message>
        <source>Nachbearbeiten</source>
        <translation>Post-traiter</translation>
    </message>
    <message>
        <source>Darstellung des fertigen Bildes verfeinern und verbessern</source>
        <translation>Affiner et améliorer l&apos;affichage de l&apos;image finale</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Neues Projekt</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>Neues Panorama-Projekt erstellen</source>
        <translation>Créer un nouveau projet de panorama</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation>Ouvrir un projet...</translation>
    </message>
    <message>
        <source>Vorhandenes Panorama-Projekt öffnen</source>
        <translation>Ouvrir un projet de panorama existant</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Enregistrer le projet</translation>
    </message>
    <message>
        <source>Aktuelles Projekt speichern</source>
        <translation>Enregistrer le projet actuel</translation>
    </message>
    <message>
        <source>Aktuelles Korvane-Projekt für spätere Bearbeitung speichern</source>
        <translation>Enregistrer le projet Korvane actuel pour le modifier ultérieurement</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation>Enregistrer le projet sous...</translation>
    </message>
    <message>
        <source>Aktuelles Korvane-Projekt unter neuem Namen speichern</source>
        <translation>Enregistrer le projet Korvane actuel sous un nouveau nom</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Aktuelles Projekt schließen</source>
        <translation>Fermer le projet actuel</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Bilder importieren...</source>
        <translation>Importer des images...</translation>
    </message>
    <message>
        <source>Importieren...</source>
        <translation>Importer...</translation>
    </message>
    <message>
        <source>Einzelbilder für das Panorama laden</source>
        <translation>Charger les images sources du panorama</translation>
    </message>
    <message>
        <source>1. Schritt: Einzelbilder in das Panoramaprojekt laden</source>
        <translation>Étape 1&#xa0;: charger les images sources dans le projet de panorama</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>Als Bild speichern unter...</source>
        <translation>Enregistrer comme image sous...</translation>
    </message>
    <message>
        <source>Panorama als Bild speichern</source>
        <translation>Enregistrer le panorama comme image</translation>
    </message>
    <message>
        <source>Ctrl+J</source>
        <translation>Ctrl+J</translation>
    </message>
    <message>
        <source>Als interaktives Panorama/Zoom Bild speichern unter...</source>
        <translation>Enregistrer comme panorama interactif/image zoomable sous...</translation>
    </message>
    <message>
        <source>Bild zur interaktiven 2D- oder 3D-Darstellung mit dem &apos;Korvane Viewer&apos; speichern</source>
        <translation>Enregistrer l&apos;image pour un affichage interactif en 2D ou en 3D avec le «&#xa0;Korvane Viewer&#xa0;»</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Panorama drucken...</source>
        <translation>Imprimer le panorama...</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Panorama drucken</source>
        <translation>Imprimer le panorama</translation>
    </message>
    <message>
        <source>Panoramabild auf einer oder mehreren Seiten drucken</source>
        <translation>Imprimer l&apos;image panoramique sur une ou plusieurs pages</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Préférences...</translation>
    </message>
    <message>
        <source>Programmeinstellungen ändern</source>
        <translation>Modifier les préférences du programme</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Programm beenden</source>
        <translation>Quitter le programme</translation>
    </message>
    <message>
        <source>Im PSD-Format mit Ebenen...</source>
        <translation>Au format PSD avec calques...</translation>
    </message>
    <message>
        <source>Als Folge von TIFF-Dateien...</source>
        <translation>En série de fichiers TIFF...</translation>
    </message>
    <message>
        <source>Als Multipage-TIFF...</source>
        <translation>En TIFF multipage...</translation>
    </message>
    <message>
        <source>Panoramabild importieren...</source>
        <translation>Importer une image panoramique...</translation>
    </message>
    <message>
        <source>Bestehendes Panoramabild öffnen</source>
        <translation>Ouvrir une image panoramique existante</translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation>Agrandir la vue</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Verkleinern</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation>Réduire la vue</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Taille d&apos;origine</translation>
    </message>
    <message>
        <source>Ansicht in Originalgröße</source>
        <translation>Afficher à la taille d&apos;origine</translation>
    </message>
    <message>
        <source>F8</source>
        <translation>F8</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Vue d&apos;ensemble</translation>
    </message>
    <message>
        <source>Übersicht anzeigen</source>
        <translation>Afficher la vue d&apos;ensemble</translation>
    </message>
    <message>
        <source>F10</source>
        <translation>F10</translation>
    </message>
    <message>
        <source>Kein Überblenden</source>
        <translation>Sans fusion des bords</translation>
    </message>
    <message>
        <source>Lineares Überblenden</source>
        <translation>Fusion des bords linéaire</translation>
    </message>
    <message>
        <source>Multiband-Überblenden</source>
        <translation>Fusion multibande</translation>
    </message>
    <message>
        <source>Bildnummern anzeigen</source>
        <translation>Afficher les numéros d&apos;image</translation>
    </message>
    <message>
        <source>Gitternetz anzeigen</source>
        <translation>Afficher la grille</translation>
    </message>
    <message>
        <source>Hotspots anzeigen</source>
        <translation>Afficher les hotspots</translation>
    </message>
    <message>
        <source>Hotspots permanent anzeigen</source>
        <translation>Afficher les hotspots en permanence</translation>
    </message>
    <message>
        <source>Einzelbilder-Verwaltung</source>
        <translation>Gestionnaire d&apos;images</translation>
    </message>
    <message>
        <source>Einzelbilder verwalten</source>
        <translation>Gérer les images sources</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>dunkelgrau</source>
        <translation>Gris foncé</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Alle auswählen</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Alle Einzelbilder auswählen</source>
        <translation>Sélectionner toutes les images sources</translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation>Ctrl+A</translation>
    </message>
    <message>
        <source>Belichtungsreihe auswählen</source>
        <translation>Sélectionner la série d&apos;expositions</translation>
    </message>
    <message>
        <source>Alle Bilder dieser Belichtungsreihe auswählen</source>
        <translation>Sélectionner toutes les images de cette série d&apos;expositions</translation>
    </message>
    <message>
        <source>Auswahl aufheben</source>
        <translation>Tout désélectionner</translation>
    </message>
    <message>
        <source>Vorhandene Auswahl von Bildern aufheben</source>
        <translation>Désélectionner les images actuellement sélectionnées</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>Reihenfolge umkehren</source>
        <translation>Inverser l&apos;ordre</translation>
    </message>
    <message>
        <source>Reihenfolge der Bilder umkehren</source>
        <translation>Inverser l&apos;ordre des images</translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation>Ctrl+T</translation>
    </message>
    <message>
        <source>Nach rechts drehen</source>
        <translation>Faire pivoter vers la droite</translation>
    </message>
    <message>
        <source>Ctrl+W</source>
        <translation>Ctrl+W</translation>
    </message>
    <message>
        <source>180° drehen</source>
        <translation>Faire pivoter de 180°</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Nach links drehen</source>
        <translation>Faire pivoter vers la gauche</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Aktuelles Bild frei drehen...</source>
        <translation>Rotation libre de l&apos;image actuelle...</translation>
    </message>
    <message>
        <source>Aktuell ausgewähltes Bild um beliebigen Winkel drehen</source>
        <translation>Faire pivoter l&apos;image sélectionnée d&apos;un angle quelconque</translation>
    </message>
    <message>
        <source>Aktuelles Bild beschneiden...</source>
        <translation>Recadrer l&apos;image actuelle...</translation>
    </message>
    <message>
        <source>Aktuell ausgewähltes Bild beschneiden</source>
        <translation>Recadrer l&apos;image sélectionnée</translation>
    </message>
    <message>
        <source>Aktuelles Bild maskieren...</source>
        <translation>Masque de l&apos;image actuelle...</translation>
    </message>
    <message>
        <source>Mit einer Maskierung können Bereiche von Bildern vom Panorama ausgeschlossen werden</source>
        <translation>Un masque permet d&apos;exclure des zones d&apos;images du panorama</translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation>Ctrl+G</translation>
    </message>
    <message>
        <source>Im Explorer zeigen</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Enthaltenden Ordner öffnen</source>
        <translation>Ouvrir le dossier contenant l&apos;image</translation>
    </message>
    <message>
        <source>Eigenschaften aktuelles Bild</source>
        <translation>Propriétés de l&apos;image actuelle</translation>
    </message>
    <message>
        <source>Informationen über aktuelles Bild anzeigen</source>
        <translation>Afficher les informations sur l&apos;image actuelle</translation>
    </message>
    <message>
        <source>Originale wiederherstellen</source>
        <translation>Restaurer les originaux</translation>
    </message>
    <message>
        <source>Originale aller Einzelbilder nochmal laden</source>
        <translation>Recharger les originaux de toutes les images sources</translation>
    </message>
    <message>
        <source>Ausgewählte Bilder ersetzen...</source>
        <translation>Remplacer les images sélectionnées...</translation>
    </message>
    <message>
        <source>Ersetzen</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Ausgewählte Bilder durch andere Bilder ersetzen unter Beibehaltung aller Parameter</source>
        <translation>Remplacer les images sélectionnées par d&apos;autres images en conservant tous les paramètres</translation>
    </message>
    <message>
        <source>Ctrl+H</source>
        <translation>Ctrl+H</translation>
    </message>
    <message>
        <source>Ausgewählte Bilder entfernen</source>
        <translation>Retirer les images sélectionnées</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Ausgewählte Bilder aus Projekt entfernen</source>
        <translation>Retirer les images sélectionnées du projet</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Vorgaben</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Kamerabrennweite und Horizont vorgeben</source>
        <translation>Définir la focale de l&apos;appareil et l&apos;horizon</translation>
    </message>
    <message>
        <source>3. Schritt: Angaben über die Kamera, die Brennweite und den Horizont in den Bildern vorgeben</source>
        <translation>Étape 3&#xa0;: indiquer l&apos;appareil photo, la focale et l&apos;horizon des images</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>(Teil-)Panorama ausrichten</source>
        <translation>Aligner le panorama (partiel)</translation>
    </message>
    <message>
        <source>Bilder eines einreihigen (Teil-)Panoramas ausrichten</source>
        <translation>Aligner les images d&apos;un panorama (partiel) à une rangée</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>360°-Panorama ausrichten</source>
        <translation>Aligner un panorama 360°</translation>
    </message>
    <message>
        <source>Bilder eines einreihigen 360°-Panoramas ausrichten</source>
        <translation>Aligner les images d&apos;un panorama 360° à une rangée</translation>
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
        <translation>Activer et configurer HDR / mappage tonal ou fusion d&apos;expositions</translation>
    </message>
    <message>
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message>
        <source>Berechnen/Zuschneiden</source>
        <translation>Calculer/Recadrer</translation>
    </message>
    <message>
        <source>Panoramabild in hoher Qualität berechnen</source>
        <translation>Calculer l&apos;image panoramique en haute qualité</translation>
    </message>
    <message>
        <source>Panoramabild in hoher Qualität berechnen und zuschneiden</source>
        <translation>Calculer et recadrer l&apos;image panoramique en haute qualité</translation>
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
        <translation>Insérer des liens dans le panorama</translation>
    </message>
    <message>
        <source>Verknüpfungen zu Internetseiten mit Informationen oder zu weiteren Panoramen einfügen</source>
        <translation>Insérer des liens vers des pages web d&apos;information ou vers d&apos;autres panoramas</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>Weitere Projektionen erstellen...</source>
        <translation>Créer d&apos;autres projections...</translation>
    </message>
    <message>
        <source>Projektionen</source>
        <translation>Projections</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Weitere Projektionen des Panoramas erstellen.&lt;/p&gt;&lt;p&gt;Z.B. planare/perspektivische oder &amp;quot;Little Planet&amp;quot;-Projektionen.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Créer d&apos;autres projections du panorama.&lt;/p&gt;&lt;p&gt;Par ex. des projections planes/perspectives ou &amp;quot;petite planète&amp;quot;.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Weitere Projektionen des Panoramas erstellen</source>
        <translation>Créer d&apos;autres projections du panorama</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <source>Komplett zurücksetzen</source>
        <translation>Réinitialiser entièrement</translation>
    </message>
    <message>
        <source>Panorama verwerfen und Einzelbilder wiederherstellen</source>
        <translation>Abandonner le panorama et restaurer les images sources</translation>
    </message>
    <message>
        <source>Standort bearbeiten</source>
        <translation>Modifier le lieu</translation>
    </message>
    <message>
        <source>Ortsinformation und Orientierung des Panoramas bearbeiten</source>
        <translation>Modifier les informations de lieu et l&apos;orientation du panorama</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Ctrl+L</translation>
    </message>
    <message>
        <source>Eigenschaften Panorama</source>
        <translation>Propriétés du panorama</translation>
    </message>
    <message>
        <source>Informationen über das Panoramabild anzeigen</source>
        <translation>Afficher les informations sur l&apos;image panoramique</translation>
    </message>
    <message>
        <source>Vorgaben/Brennweite ändern...</source>
        <translation>Modifier les préréglages/la focale...</translation>
    </message>
    <message>
        <source>Falls die Bilder falsch entzerrt oder fehlerhaft ausgerichtet sind</source>
        <translation>Si la distorsion des images est mal corrigée ou si elles sont mal alignées</translation>
    </message>
    <message>
        <source>Ctrl+Shift+F</source>
        <translation>Ctrl+Shift+F</translation>
    </message>
    <message>
        <source>Maskierung bearbeiten...</source>
        <translation>Modifier les masques...</translation>
    </message>
    <message>
        <source>Ctrl+Shift+G</source>
        <translation>Ctrl+Shift+G</translation>
    </message>
    <message>
        <source>Kontrollpunkte bearbeiten...</source>
        <translation>Modifier les points de contrôle...</translation>
    </message>
    <message>
        <source>Bildverknüpfungen durch Ändern der Kontrollpunkte bearbeiten</source>
        <translation>Modifier les liaisons entre les images en changeant les points de contrôle</translation>
    </message>
    <message>
        <source>Ctrl+Shift+K</source>
        <translation>Ctrl+Shift+K</translation>
    </message>
    <message>
        <source>Bildausrichtung ändern...</source>
        <translation>Modifier l&apos;alignement des images...</translation>
    </message>
    <message>
        <source>Bildausrichtung ändern</source>
        <translation>Modifier l&apos;alignement des images</translation>
    </message>
    <message>
        <source>Falls die Lage von Bildern zueinander nicht korrekt ist</source>
        <translation>Si la position relative des images n&apos;est pas correcte</translation>
    </message>
    <message>
        <source>Ctrl+Shift+A</source>
        <translation>Ctrl+Shift+A</translation>
    </message>
    <message>
        <source>Detailanpassungen ändern...</source>
        <translation>Modifier les ajustements de détail...</translation>
    </message>
    <message>
        <source>Falls Details im Überlappungsbereich nicht übereinstimmen</source>
        <translation>Si les détails de la zone de chevauchement ne concordent pas</translation>
    </message>
    <message>
        <source>Überblendungen ändern...</source>
        <translation>Modifier la fusion des bords...</translation>
    </message>
    <message>
        <source>Überblendbereich zweier Bilder verändern</source>
        <translation>Modifier la zone de fusion des bords entre deux images</translation>
    </message>
    <message>
        <source>Belichtungskorrektur ändern...</source>
        <translation>Modifier la correction de l&apos;exposition...</translation>
    </message>
    <message>
        <source>Belichtungskorrektur anpassen</source>
        <translation>Ajuster la correction de l&apos;exposition</translation>
    </message>
    <message>
        <source>Ctrl+Shift+E</source>
        <translation>Ctrl+Shift+E</translation>
    </message>
    <message>
        <source>Horizont begradigen...</source>
        <translation>Redresser l&apos;horizon...</translation>
    </message>
    <message>
        <source>Lage der Bilder bearbeiten, falls der Horizont nicht waagerecht verläuft</source>
        <translation>Modifier la position des images si l&apos;horizon n&apos;est pas droit</translation>
    </message>
    <message>
        <source>Ctrl+Shift+H</source>
        <translation>Ctrl+Shift+H</translation>
    </message>
    <message>
        <source>Grafik einfügen...</source>
        <translation>Insérer un élément graphique...</translation>
    </message>
    <message>
        <source>Grafiken in das Panoramabild einfügen</source>
        <translation>Insérer des éléments graphiques dans l&apos;image panoramique</translation>
    </message>
    <message>
        <source>Ctrl+Shift+I</source>
        <translation>Ctrl+Shift+I</translation>
    </message>
    <message>
        <source>Tone Mapping</source>
        <translation>Mappage tonal</translation>
    </message>
    <message>
        <source>Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung</source>
        <translation>Compresser la plage dynamique d&apos;une image HDR pour un affichage optimal</translation>
    </message>
    <message>
        <source>Licht &amp;&amp; Farbe</source>
        <translation>Lumière &amp;&amp; couleur</translation>
    </message>
    <message>
        <source>Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr</source>
        <translation>Affiner les hautes lumières, les ombres, le contraste, la balance des blancs, la saturation et plus encore</translation>
    </message>
    <message>
        <source>Tonkurve</source>
        <translation>Courbe tonale</translation>
    </message>
    <message>
        <source>Justiere präzise Helligkeit, Kontrast und Farbe durch Bearbeiten der Tonwerte des Bildes mithilfe einer grafischen Kurve.</source>
        <translation>Ajuster précisément la luminosité, le contraste et la couleur en modifiant les valeurs tonales de l&apos;image à l&apos;aide d&apos;une courbe graphique.</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Balance des couleurs</translation>
    </message>
    <message>
        <source>Passe Farben von Lichtern, Schatten und Mitteltönen an</source>
        <translation>Ajuster les couleurs des hautes lumières, des ombres et des tons moyens</translation>
    </message>
    <message>
        <source>Skalieren</source>
        <translation>Redimensionner</translation>
    </message>
    <message>
        <source>Größe des Panoramas ändern</source>
        <translation>Modifier la taille du panorama</translation>
    </message>
    <message>
        <source>Pixelgröße des Panoramabildes verändern</source>
        <translation>Modifier la taille en pixels de l&apos;image panoramique</translation>
    </message>
    <message>
        <source>Batch-Renderer...</source>
        <translation>Rendu par lots...</translation>
    </message>
    <message>
        <source>Vorbereitete Projekte der Reihe nach Berechnen und die Ergebnisse automatisch ausgeben.</source>
        <translation>Calculer les projets préparés l&apos;un après l&apos;autre et produire automatiquement les résultats.</translation>
    </message>
    <message>
        <source>Überlappend</source>
        <translation>En cascade</translation>
    </message>
    <message>
        <source>Zeigt Fenster überlappend an</source>
        <translation>Afficher les fenêtres en cascade</translation>
    </message>
    <message>
        <source>Nebeneinander</source>
        <translation>Mosaïque</translation>
    </message>
    <message>
        <source>Ordnet Fenster nebeneinander an</source>
        <translation>Disposer les fenêtres côte à côte</translation>
    </message>
    <message>
        <source>Alle minimieren</source>
        <translation>Tout réduire</translation>
    </message>
    <message>
        <source>Alle Fenster minimieren</source>
        <translation>Réduire toutes les fenêtres</translation>
    </message>
    <message>
        <source>Handbuch öffnen</source>
        <translation>Ouvrir le manuel</translation>
    </message>
    <message>
        <source>PDF-Handbuch öffnen</source>
        <translation>Ouvrir le manuel PDF</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>Dokumentation Korvane Viewer öffnen</source>
        <translation>Ouvrir la documentation du Korvane Viewer</translation>
    </message>
    <message>
        <source>Dokumentation zum Korvane Viewer öffnen</source>
        <translation>Ouvrir la documentation sur le Korvane Viewer</translation>
    </message>
    <message>
        <source>Technische Dokumentation zum Korvane Viewer öffnen</source>
        <translation>Ouvrir la documentation technique du Korvane Viewer</translation>
    </message>
    <message>
        <source>Auf Updates prüfen...</source>
        <translation>Rechercher des mises à jour...</translation>
    </message>
    <message>
        <source>Über...</source>
        <translation>À propos...</translation>
    </message>
    <message>
        <source>Über</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Eigenschaften aktuelles Bild / Panorama</source>
        <translation>Propriétés de l&apos;image actuelle / du panorama</translation>
    </message>
    <message>
        <source> Hell-/Dunkel-Modus umschalten</source>
        <translation> Basculer entre mode clair et sombre</translation>
    </message>
    <message>
        <source>Hell-/Dunkel-Modus umschalten</source>
        <translation>Basculer entre mode clair et sombre</translation>
    </message>
    <message>
        <source>Nach links/oben verschieben</source>
        <translation>Déplacer vers la gauche/le haut</translation>
    </message>
    <message>
        <source>Nach oben</source>
        <translation>Vers le haut</translation>
    </message>
    <message>
        <source>Ausgewählte Bilder in der Anordnung nach oben/links verschieben</source>
        <translation>Déplacer les images sélectionnées vers le haut/la gauche dans la disposition</translation>
    </message>
    <message>
        <source>Nach rechts/unten verschieben</source>
        <translation>Déplacer vers la droite/le bas</translation>
    </message>
    <message>
        <source>Nach unten</source>
        <translation>Vers le bas</translation>
    </message>
    <message>
        <source>Ausgewählte Bilder in der Anordnung nach unten/rechts verschieben</source>
        <translation>Déplacer les images sélectionnées vers le bas/la droite dans la disposition</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Einzelbilder zum Panorama hinzufügen</source>
        <translation>Ajouter des images sources au panorama</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Ausrichten</source>
        <translation>Aligner</translation>
    </message>
    <message>
        <source>Bilder ausrichten</source>
        <translation>Aligner les images</translation>
    </message>
    <message>
        <source>4. Schritt: Bilder ausrichten und angleichen</source>
        <translation>Étape 4 : aligner et harmoniser les images</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Panorama als Bild, interaktives 3D-Panorama oder Projektdatei ausgeben.</source>
        <translation>Exporter le panorama sous forme d&apos;image, de panorama 3D interactif ou de fichier de projet.</translation>
    </message>
    <message>
        <source>Aufgabe:</source>
        <translation>Tâche :</translation>
    </message>
    <message>
        <source>Ansicht:</source>
        <translation>Vue :</translation>
    </message>
    <message>
        <source>Optimale Höhe</source>
        <translation>Hauteur optimale</translation>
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
        <translation>Vue d&apos;ensemble - maintenez le bouton gauche de la souris enfoncé pour naviguer dans l&apos;image</translation>
    </message>
    <message>
        <source>Panorama ausrichten</source>
        <translation>Aligner le panorama</translation>
    </message>
    <message>
        <source>Bilder eines mehrreihigen Panoramas ausrichten</source>
        <translation>Aligner les images d&apos;un panorama à plusieurs rangées</translation>
    </message>
    <message>
        <source>Dokument zusammenfügen</source>
        <translation>Assembler un document</translation>
    </message>
    <message>
        <source>Eine Reihe von Teilbildern eines Dokuments zusammenfügen</source>
        <translation>Assembler une série d&apos;images partielles d&apos;un document</translation>
    </message>
    <message>
        <source>Tone Mapping (erfordert HDR-Bild)</source>
        <translation>Mappage tonal (nécessite une image HDR)</translation>
    </message>
    <message>
        <source>Tone Mapping (erfordert aktivierten HDR-Modus)</source>
        <translation>Mappage tonal (nécessite le mode HDR activé)</translation>
    </message>
    <message>
        <source>Bilder eines Panoramas ausrichten</source>
        <translation>Aligner les images d&apos;un panorama</translation>
    </message>
    <message>
        <source>Panorama erstellen</source>
        <translation>Créer un panorama</translation>
    </message>
    <message>
        <source>2. Schritt: Einzelbilder kontrollieren, Infos abrufen...</source>
        <translation>Étape 2 : contrôler les images sources, consulter les informations...</translation>
    </message>
    <message>
        <source>3. Schritt: Angaben über die Kamera und die Brennweite vorgeben</source>
        <translation>Étape 3 : indiquer l&apos;appareil photo et la focale</translation>
    </message>
    <message>
        <source>Kamerabrennweite vorgeben</source>
        <translation>Indiquer la focale de l&apos;appareil</translation>
    </message>
    <message>
        <source>Größe Miniaturbilder:</source>
        <translation>Taille des miniatures :</translation>
    </message>
    <message>
        <source>Vorschau: </source>
        <translation>Aperçu : </translation>
    </message>
    <message>
        <source>Klassisches, einreihiges Panorama erstellen</source>
        <translation>Créer un panorama classique à une rangée</translation>
    </message>
</context>
<context>
    <name>LensDatabaseDialog</name>
    <message>
        <source>Objektiv-Datenbank</source>
        <translation>Base de données d&apos;objectifs</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Laden und Speichern von&lt;br/&gt;Brennweite, Objektiv- und Vignettierungsparametern&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Charger et enregistrer la focale&lt;br/&gt;et les paramètres d&apos;objectif et de vignetage&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Aktuelles Objektiv eintragen</source>
        <translation>Ajouter l&apos;objectif actuel</translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation>Nom&#xa0;:</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>&lt;p&gt;Linsenparameter:&lt;br/&gt;-&lt;br/&gt;Vignettierung:&lt;br/&gt;-&lt;br/&gt;-&lt;br/&gt;-&lt;/p&gt;</source>
        <translation>&lt;p&gt;Paramètres d&apos;objectif&#xa0;:&lt;br/&gt;-&lt;br/&gt;Vignetage&#xa0;:&lt;br/&gt;-&lt;br/&gt;-&lt;br/&gt;-&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Laden</source>
        <translation>Charger</translation>
    </message>
</context>
<context>
    <name>LensParametersDialog</name>
    <message>
        <source>Objektiv-Parameter und Vignettierung</source>
        <translation>Paramètres d&apos;objectif et vignetage</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Brennweite und Verzeichnung</source>
        <translation>Focale et distorsion</translation>
    </message>
    <message>
        <source>Automatisch ermitteln</source>
        <translation>Déterminer automatiquement</translation>
    </message>
    <message>
        <source>Brennweite:</source>
        <translation>Focale&#xa0;:</translation>
    </message>
    <message>
        <source>35mm-Äquivalent bei Digitalkameras</source>
        <translation>Équivalent 35mm pour les appareils numériques</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>HFoV:</source>
        <translation>HFoV&#xa0;:</translation>
    </message>
    <message>
        <source>Horizontales Sichtfeld (Field-of-View)</source>
        <translation>Champ de vision horizontal</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Objektiv-Typ:</source>
        <translation>Type d&apos;objectif&#xa0;:</translation>
    </message>
    <message>
        <source>Regulär (rectilinear)</source>
        <translation>Normal (rectilinéaire)</translation>
    </message>
    <message>
        <source>Vollbild-Fischauge</source>
        <translation>Fisheye plein cadre</translation>
    </message>
    <message>
        <source>Rundbild-Fischauge</source>
        <translation>Fisheye circulaire</translation>
    </message>
    <message>
        <source>Verzeichnung bearbeiten</source>
        <translation>Modifier la distorsion</translation>
    </message>
    <message>
        <source>a:</source>
        <translation>a&#xa0;:</translation>
    </message>
    <message>
        <source>b:</source>
        <translation>b&#xa0;:</translation>
    </message>
    <message>
        <source>c:</source>
        <translation>c&#xa0;:</translation>
    </message>
    <message>
        <source>d:</source>
        <translation>d&#xa0;:</translation>
    </message>
    <message>
        <source>x-Shift:</source>
        <translation>Décalage x&#xa0;:</translation>
    </message>
    <message>
        <source>y-Shift:</source>
        <translation>Décalage y&#xa0;:</translation>
    </message>
    <message>
        <source>Vignettierung</source>
        <translation>Vignetage</translation>
    </message>
    <message>
        <source>Vignettierung bearbeiten</source>
        <translation>Modifier le vignetage</translation>
    </message>
    <message>
        <source>v1:</source>
        <translation>v1&#xa0;:</translation>
    </message>
    <message>
        <source>v2:</source>
        <translation>v2&#xa0;:</translation>
    </message>
    <message>
        <source>v3:</source>
        <translation>v3&#xa0;:</translation>
    </message>
    <message>
        <source>Objektiv-Datenbank...</source>
        <translation>Base de données d&apos;objectifs...</translation>
    </message>
</context>
<context>
    <name>LicensesDialog</name>
    <message>
        <source>Drittanbieter-Lizenzinformation</source>
        <translation>Informations sur les licences tierces</translation>
    </message>
</context>
<context>
    <name>MDIChildWin</name>
    <message>
        <source>Einzelbilder</source>
        <translation>Images sources</translation>
    </message>
    <message>
        <source>3D-Ansicht</source>
        <translation>Vue 3D</translation>
    </message>
    <message>
        <source>2D-Ansicht</source>
        <translation>Vue 2D</translation>
    </message>
    <message>
        <source>Änderungen am Projekt %ls speichern ?</source>
        <translation>Enregistrer les modifications du projet %ls&#xa0;?</translation>
    </message>
    <message>
        <source>Auf Laufwerk %ls: ist möglicherweise nicht ausreichend Speicherplatz zum Zwischenspeichern von Panoramadaten verfügbar.
Es werden ungefähr %d MB benötigt, %d MB stehen zur Verfügung.
Möchten Sie ein temporäres Verzeichnis auf einem anderen Laufwerk zum Zwischenspeichern von Daten einstellen ?</source>
        <translation>Le lecteur %ls: ne dispose peut-être pas d&apos;assez d&apos;espace pour les données temporaires du panorama.
Environ %d Mo sont nécessaires, %d Mo sont disponibles.
Voulez-vous choisir un dossier temporaire sur un autre lecteur pour ces données&#xa0;?</translation>
    </message>
    <message>
        <source>%ls [%dx%d Pixel] &lt;%ls&gt;</source>
        <translation>%ls [%dx%d pixels] &lt;%ls&gt;</translation>
    </message>
    <message>
        <source>%ls [%dx%d Pixel] (Vorschau) &lt;%ls&gt;</source>
        <translation>%ls [%dx%d pixels] (aperçu) &lt;%ls&gt;</translation>
    </message>
    <message numerus="yes">
        <source>%n Einzelbild</source>
        <translation>
            <numerusform>%n image source</numerusform>
            <numerusform>%n images sources</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Einzelbilder</source>
        <translation>
            <numerusform>%n image source</numerusform>
            <numerusform>%n images sources</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MainDlg</name>
    <message>
        <source>Interaktives HTML5-Panorama/Zoom-Bild speichern...</source>
        <translation>Enregistrer un panorama interactif/une image zoomable HTML5...</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>Nom du fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Darstellungs-Typ:</source>
        <translation>Type d&apos;affichage&#xa0;:</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Sortie</translation>
    </message>
</context>
<context>
    <name>MaskDialog</name>
    <message>
        <source>Maskierung bearbeiten</source>
        <translation>Modifier les masques</translation>
    </message>
    <message>
        <source>Mit einer Maske können Sie unerwünschte Bereiche von der Verwendung im Panorama ausschließen.
So lassen sich z.B. ein Stativ oder Personen und Objekte, die in einem Bild in den Überlappungsbereich ragen aus dem Panorama entfernen.
Sie können die Maske mit der Maus auftragen. Die linke Maustaste fügt Bereiche zur Maske hinzu, die rechte dient zum Löschen.
Ändern Sie die Pinselgröße mit [Alt]+[Linke Maustaste nach links/rechts].</source>
        <translation>Un masque vous permet d&apos;exclure du panorama des zones indésirables.
Vous pouvez ainsi retirer du panorama, par exemple, un trépied ou des personnes et des objets qui débordent sur la zone de chevauchement dans une image.
Vous pouvez peindre le masque avec la souris. Le bouton gauche ajoute des zones au masque, le bouton droit sert à effacer.
Modifiez la taille du pinceau avec [Alt]+[bouton gauche de la souris vers la gauche/droite].</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Maske laden</source>
        <translation>Charger le masque</translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation>Enregistrer le masque</translation>
    </message>
    <message>
        <source>Alles maskieren</source>
        <translation>Tout masquer</translation>
    </message>
    <message>
        <source>Maske löschen</source>
        <translation>Supprimer le masque</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Vue d&apos;ensemble</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Taille d&apos;origine</translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation>Agrandir la vue</translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation>Réduire la vue</translation>
    </message>
    <message>
        <source>Ansicht: 100%</source>
        <translation>Vue&#xa0;: 100%</translation>
    </message>
    <message>
        <source>Eine Ansicht</source>
        <translation>Vue unique</translation>
    </message>
    <message>
        <source>Geteilte Ansicht</source>
        <translation>Vue partagée</translation>
    </message>
    <message>
        <source>Maskierungs-Werkzeug</source>
        <translation>Outil de masquage</translation>
    </message>
    <message>
        <source>Pinselgröße:</source>
        <translation>Taille du pinceau&#xa0;:</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>petit</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>grand</translation>
    </message>
    <message>
        <source>Form:</source>
        <translation>Forme&#xa0;:</translation>
    </message>
    <message>
        <source>Rund</source>
        <translation>Rond</translation>
    </message>
    <message>
        <source>Quadratisch</source>
        <translation>Carré</translation>
    </message>
    <message>
        <source>Vorschaufarbe:</source>
        <translation>Couleur d&apos;aperçu&#xa0;:</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Es werden keine Kontrollpunkte in maskierten Bereichen angelegt. Vorhandene Kontrollpunkte werden gelöscht.</source>
        <translation>Aucun point de contrôle n&apos;est créé dans les zones masquées. Les points de contrôle existants sont supprimés.</translation>
    </message>
    <message>
        <source>Keine Kontrollpunkte in maskierten Bereichen</source>
        <translation>Aucun point de contrôle dans les zones masquées</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>PanoImportDialog</name>
    <message>
        <source>Bestehendes Panoramabild importieren</source>
        <translation>Importer une image panoramique existante</translation>
    </message>
    <message>
        <source>Panorama-Eigenschaften</source>
        <translation>Propriétés du panorama</translation>
    </message>
    <message>
        <source>Typ:</source>
        <translation>Type&#xa0;:</translation>
    </message>
    <message>
        <source>360°-Rundum-Panorama</source>
        <translation>Panorama 360° complet</translation>
    </message>
    <message>
        <source>Weitwinkel-Panorama (nicht-360°)</source>
        <translation>Panorama grand angle (non 360°)</translation>
    </message>
    <message>
        <source>Projektion:</source>
        <translation>Projection&#xa0;:</translation>
    </message>
    <message>
        <source>Horizontaler Bildwinkel (HFOV):</source>
        <translation>Angle de champ horizontal (HFOV)&#xa0;:</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Vertikaler Bildwinkel (VFOV):</source>
        <translation>Angle de champ vertical (VFOV)&#xa0;:</translation>
    </message>
    <message>
        <source>Bereich vertikales Sichtfeld:</source>
        <translation>Plage du champ de vision vertical&#xa0;:</translation>
    </message>
    <message>
        <source>bis</source>
        <translation>à</translation>
    </message>
    <message>
        <source>Lage des Horizonts:</source>
        <translation>Position de l&apos;horizon&#xa0;:</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Fortfahren mit Horizont begradigen</source>
        <translation>Continuer avec le redressement de l&apos;horizon</translation>
    </message>
    <message>
        <source>Fortfahren mit Zuschneiden</source>
        <translation>Continuer avec le recadrage</translation>
    </message>
</context>
<context>
    <name>PanoInfoDialog</name>
    <message>
        <source>Eigenschaften Panorama</source>
        <translation>Propriétés du panorama</translation>
    </message>
    <message>
        <source>In Zwischenablage kopieren</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Exposure Fusion</source>
        <translation>Fusion d&apos;expositions</translation>
    </message>
    <message>
        <source>(Belichtungsfusion der Belichtungsreihen, dann Panorama erstellen)</source>
        <translation>(fusion d&apos;expositions des séries d&apos;expositions, puis création du panorama)</translation>
    </message>
    <message>
        <source>Echtes HDR</source>
        <translation>HDR réel</translation>
    </message>
    <message>
        <source>(HDR-Merge der Belichtungsreihen, dann Panorama erstellen)</source>
        <translation>(fusion HDR des séries d&apos;expositions, puis création du panorama)</translation>
    </message>
    <message>
        <source>Exposure Fusion aus einzelnen Belichtungen</source>
        <translation>Fusion d&apos;expositions à partir d&apos;expositions uniques</translation>
    </message>
    <message>
        <source>(unterschiedliche Varianten eines Bildes zusammenführen)</source>
        <translation>(réunir différentes variantes d&apos;une même image)</translation>
    </message>
    <message>
        <source>(jede Belichtung zusammenfügen, dann Belichtungsfusion)</source>
        <translation>(assembler chaque exposition, puis fusion d&apos;expositions)</translation>
    </message>
    <message>
        <source>(jede Belichtung zusammenfügen, dann HDR-Merge)</source>
        <translation>(assembler chaque exposition, puis fusion HDR)</translation>
    </message>
    <message>
        <source>nicht aktiv</source>
        <translation>inactif</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>nein</source>
        <translation>non</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrique</translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation>Sphérique</translation>
    </message>
    <message>
        <source>konvertiert in internes HDR-Profil</source>
        <translation>converti dans le profil HDR interne</translation>
    </message>
    <message>
        <source>Dateinamen Einzelbilder</source>
        <translation>Noms de fichier des images sources</translation>
    </message>
    <message>
        <source>Objektiv-Parameter [a,b,c,d,x,y]</source>
        <translation>Paramètres d&apos;objectif [a,b,c,d,x,y]</translation>
    </message>
    <message>
        <source>Vignettierungsparameter [v1,v2,v3]</source>
        <translation>Paramètres de vignetage [v1,v2,v3]</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Nom : </translation>
    </message>
    <message>
        <source>Panorama fertiggestellt</source>
        <translation>Panorama terminé</translation>
    </message>
    <message>
        <source>Größe (Pixel)</source>
        <translation>Taille (pixels)</translation>
    </message>
    <message>
        <source>Anzahl Pixel</source>
        <translation>Nombre de pixels</translation>
    </message>
    <message>
        <source>Dateigröße unkomprimiert</source>
        <translation>Taille du fichier non compressé</translation>
    </message>
    <message>
        <source>Brennweite</source>
        <translation>Focale</translation>
    </message>
    <message>
        <source>Horizontaler Bildwinkel (HFOV)</source>
        <translation>Angle de champ horizontal (HFOV)</translation>
    </message>
    <message>
        <source>Vertikaler Bildwinkel (VFOV)</source>
        <translation>Angle de champ vertical (VFOV)</translation>
    </message>
    <message>
        <source>Bereich vertikales Sichtfeld</source>
        <translation>Plage du champ de vision vertical</translation>
    </message>
    <message>
        <source>Verwendete Bilder</source>
        <translation>Images utilisées</translation>
    </message>
    <message>
        <source>HDR-Modus</source>
        <translation>Mode HDR</translation>
    </message>
    <message>
        <source>Input-Farbtiefe</source>
        <translation>Profondeur de couleur d&apos;entrée</translation>
    </message>
    <message>
        <source>Projektion</source>
        <translation>Projection</translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation>Rapport d&apos;aspect</translation>
    </message>
    <message>
        <source>Input-Farbprofil</source>
        <translation>Profil de couleur d&apos;entrée</translation>
    </message>
    <message>
        <source>%d Bit/Kanal (%s)</source>
        <translation>%d bits/canal (%s)</translation>
    </message>
    <message>
        <source>%.2f Mio</source>
        <translation>%.2f millions</translation>
    </message>
    <message>
        <source>%.2f MB</source>
        <translation>%.2f Mo</translation>
    </message>
    <message>
        <source>%.2f kB</source>
        <translation>%.2f ko</translation>
    </message>
    <message>
        <source>%.2f bis %.2f°</source>
        <translation>%.2f à %.2f°</translation>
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
        <translation>Informations sur l&apos;image</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>Nom de fichier</translation>
    </message>
    <message>
        <source>Dateityp</source>
        <translation>Type de fichier</translation>
    </message>
    <message>
        <source>Bildgröße</source>
        <translation>Taille de l&apos;image</translation>
    </message>
    <message>
        <source>Farbtiefe</source>
        <translation>Profondeur de couleur</translation>
    </message>
    <message>
        <source>Farbprofil</source>
        <translation>Profil de couleur</translation>
    </message>
    <message>
        <source>Internes HDR-Profil</source>
        <translation>Profil HDR interne</translation>
    </message>
    <message>
        <source>EXIF Daten</source>
        <translation>Données EXIF</translation>
    </message>
    <message>
        <source>%d Bit/Kanal (%s)</source>
        <translation>%d bits/canal (%s)</translation>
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
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Import/Export</source>
        <translation>Import/Export</translation>
    </message>
    <message>
        <source>Ausrichten</source>
        <translation>Aligner</translation>
    </message>
    <message>
        <source>Berechnen/Zuschneiden</source>
        <translation>Calculer/Recadrer</translation>
    </message>
    <message>
        <source>Kameras</source>
        <translation>Appareils photo</translation>
    </message>
    <message>
        <source>Farbverwaltung</source>
        <translation>Gestion des couleurs</translation>
    </message>
    <message>
        <source>Klassischer Modus</source>
        <translation>Mode classique</translation>
    </message>
    <message>
        <source>Ordner zum Speichern temporärer Daten</source>
        <translation>Dossier des données temporaires</translation>
    </message>
    <message>
        <source>Temp-Ordner des Systems verwenden</source>
        <translation>Utiliser le dossier temporaire du système</translation>
    </message>
    <message>
        <source>Anderen Ordner verwenden</source>
        <translation>Utiliser un autre dossier</translation>
    </message>
    <message>
        <source>Ordner...</source>
        <translation>Dossier...</translation>
    </message>
    <message>
        <source>Ordner:</source>
        <translation>Dossier&#xa0;:</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Divers</translation>
    </message>
    <message>
        <source>Automatisch auf Updates prüfen</source>
        <translation>Rechercher automatiquement les mises à jour</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Langue&#xa0;:</translation>
    </message>
    <message>
        <source>Zeige Hinweis, wenn:</source>
        <translation>Afficher une remarque si&#xa0;:</translation>
    </message>
    <message>
        <source>Das Projekt Polygon-Hotspots enthält</source>
        <translation>Le projet contient des hotspots polygonaux</translation>
    </message>
    <message>
        <source>Das Panorama die Maximalgröße für manche Bildformate überschreitet</source>
        <translation>Le panorama dépasse la taille maximale de certains formats d&apos;image</translation>
    </message>
    <message>
        <source>Die Viewpoint-Korrektur aktiviert wird</source>
        <translation>La correction du point de vue est activée</translation>
    </message>
    <message>
        <source>In den kontrollpunktgestützten Modus umgeschaltet wird</source>
        <translation>Le mode basé sur les points de contrôle est activé</translation>
    </message>
    <message>
        <source>Ein klassisches, einreihiges Panorama erstellt wird</source>
        <translation>Un panorama classique à une rangée est créé</translation>
    </message>
    <message>
        <source>Einzelbilder-Import</source>
        <translation>Import des images sources</translation>
    </message>
    <message>
        <source>Bilder anhand EXIF-Daten automatisch drehen</source>
        <translation>Faire pivoter automatiquement les images selon les données EXIF</translation>
    </message>
    <message>
        <source>Orientierung der Bilder (Hoch-/Querformat) erkennen und verarbeiten</source>
        <translation>Détecter et appliquer l&apos;orientation des images (portrait/paysage)</translation>
    </message>
    <message>
        <source>Speichern als Bild</source>
        <translation>Enregistrer comme image</translation>
    </message>
    <message>
        <source>EXIF-Daten in Panorama übernehmen</source>
        <translation>Reprendre les données EXIF dans le panorama</translation>
    </message>
    <message>
        <source>Metadaten für Google+™/Google Maps™ Views hinzufügen</source>
        <translation>Ajouter des métadonnées pour Google+™/Google Maps™ Views</translation>
    </message>
    <message>
        <source>Fügt bei sphärischen (equirectanglar) Panoramen Metadaten für die Erkennung als Panorama in Google+/Google Maps Views hinzu.</source>
        <translation>Ajoute aux panoramas sphériques (équirectangulaires) des métadonnées pour qu&apos;ils soient reconnus comme panoramas dans Google+/Google Maps Views.</translation>
    </message>
    <message>
        <source>Namensvorschlag aus Einzelbild beim Speichern</source>
        <translation>Proposer un nom d&apos;après l&apos;image source à l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Vorgeschlagene Ausgabe:</source>
        <translation>Sortie proposée&#xa0;:</translation>
    </message>
    <message>
        <source>Quellverzeichnis</source>
        <translation>Répertoire source</translation>
    </message>
    <message>
        <source>Zuletzt verwendetes Verzeichnis</source>
        <translation>Dernier répertoire utilisé</translation>
    </message>
    <message>
        <source>Ausgabeformat SDR-Bilder:</source>
        <translation>Format de sortie SDR&#xa0;:</translation>
    </message>
    <message>
        <source>Wie Eingabe, wenn möglich</source>
        <translation>Comme l&apos;entrée, si possible</translation>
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
        <translation>Profondeur de couleur SDR&#xa0;:</translation>
    </message>
    <message>
        <source>8 Bit/Kanal</source>
        <translation>8 bits/canal</translation>
    </message>
    <message>
        <source>16 Bit/Kanal</source>
        <translation>16 bits/canal</translation>
    </message>
    <message>
        <source>Ausgabeformat HDR-Bilder:</source>
        <translation>Format de sortie HDR&#xa0;:</translation>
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
        <translation>Export en panorama interactif</translation>
    </message>
    <message>
        <source>Ausrichten der Einzelbilder</source>
        <translation>Alignement des images sources</translation>
    </message>
    <message>
        <source>Bild-Ausrichtung</source>
        <translation>Alignement des images</translation>
    </message>
    <message>
        <source>&quot;Exif-Brennweite verwenden&quot; voreinstellen</source>
        <translation>Présélectionner «&#xa0;Utiliser la focale Exif&#xa0;»</translation>
    </message>
    <message>
        <source>Qualität der Bilderkennung:</source>
        <translation>Qualité de détection&#xa0;:</translation>
    </message>
    <message>
        <source>Qualität und Aufwand bei der automatischen Bildausrichtung für mehrreihige Panoramen.</source>
        <translation>Qualité et effort de l&apos;alignement automatique des images pour les panoramas à plusieurs rangées.</translation>
    </message>
    <message>
        <source>Kontrollpunkte automatisch optimieren</source>
        <translation>Optimiser automatiquement les points de contrôle</translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte nach dem Ausrichten automatisch optimieren</source>
        <translation>Optimiser automatiquement les mauvais points de contrôle après l&apos;alignement</translation>
    </message>
    <message>
        <source>Nicht zugeordnete Bilder anhand Metadaten platzieren</source>
        <translation>Placer les images non appariées d&apos;après les métadonnées</translation>
    </message>
    <message>
        <source>Falls Information zur Ausrichtung in den Metadaten der Bilder enthalten ist, wird diese genutzt, um nicht zugeordnete Bilder dennoch zu platzieren.</source>
        <translation>Si les métadonnées des images contiennent des informations d&apos;alignement, elles servent à placer malgré tout les images non appariées.</translation>
    </message>
    <message>
        <source>Aktion beim Optimieren für reguläre Objektive:</source>
        <translation>Action lors de l&apos;optimisation pour les objectifs normaux&#xa0;:</translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte entfernen</source>
        <translation>Retirer les mauvais points de contrôle</translation>
    </message>
    <message>
        <source>Neuverteilung + schlechte Kontrollpunkte entfernen</source>
        <translation>Redistribuer + retirer les mauvais points de contrôle</translation>
    </message>
    <message>
        <source>Aktion beim Optimieren für Fischaugen-Objektive:</source>
        <translation>Action lors de l&apos;optimisation pour les objectifs fisheye&#xa0;:</translation>
    </message>
    <message>
        <source>Automatisch starke Linsenentzerrung bei sehr kurzen Brennweiten (&lt;= 18mm)</source>
        <translation>Correction forte et automatique de la distorsion pour les focales très courtes (&lt;= 18mm)</translation>
    </message>
    <message>
        <source>Automatisch starke Linsenentzerrung bei sehr kurzen Brennweiten (&lt; 16mm)</source>
        <translation>Correction forte et automatique de la distorsion pour les focales très courtes (&lt; 16mm)</translation>
    </message>
    <message>
        <source>Belichtungskorrektur</source>
        <translation>Correction de l&apos;exposition</translation>
    </message>
    <message>
        <source>Belichtungskorrektur des Panoramas</source>
        <translation>Correction de l&apos;exposition du panorama</translation>
    </message>
    <message>
        <source>Gesamthelligkeit verbessern</source>
        <translation>Améliorer la luminosité globale</translation>
    </message>
    <message>
        <source>Belichtung der Einzelbilder angleichen</source>
        <translation>Égaliser l&apos;exposition des images sources</translation>
    </message>
    <message>
        <source>Helligkeit der Einzelbilder einander angleichen</source>
        <translation>Égaliser la luminosité des images sources entre elles</translation>
    </message>
    <message>
        <source>Weißabgleich der Einzelbilder angleichen</source>
        <translation>Égaliser la balance des blancs des images sources</translation>
    </message>
    <message>
        <source>Farbtemperatur der Einzelbilder einander angleichen</source>
        <translation>Égaliser la température de couleur des images sources entre elles</translation>
    </message>
    <message>
        <source>Überblenden</source>
        <translation>Fusion des bords</translation>
    </message>
    <message>
        <source>Verfahren:</source>
        <translation>Méthode&#xa0;:</translation>
    </message>
    <message>
        <source>Adaptives Multiband-Blending (Anti-Ghost)</source>
        <translation>Fusion multibande adaptative (anti-fantômes)</translation>
    </message>
    <message>
        <source>Das Standardverfahren bietet ein hochwertiges und schnelles Überblenden, das adaptive Verfahren analysiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation>La méthode standard offre une fusion des bords rapide et de haute qualité&#xa0;; la méthode adaptative analyse le contenu de l&apos;image et évite les défauts dus aux objets en mouvement (images fantômes)</translation>
    </message>
    <message>
        <source>Adaptives Multiband bei Panoramen bis</source>
        <translation>Multibande adaptative pour les panoramas jusqu&apos;à</translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation>mégapixels</translation>
    </message>
    <message>
        <source>Statisches Multiband-Blending (Standard)</source>
        <translation>Fusion multibande statique (par défaut)</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>Wenn Belichtungsreihen erkannt werden:</source>
        <translation>Si des séries d&apos;expositions sont détectées&#xa0;:</translation>
    </message>
    <message>
        <source>Exposure Fusion aktivieren</source>
        <translation>Activer la fusion d&apos;expositions</translation>
    </message>
    <message>
        <source>HDR/Tonemapping aktivieren</source>
        <translation>Activer HDR/mappage tonal</translation>
    </message>
    <message>
        <source>Weiteres Vorgehen erfragen</source>
        <translation>Demander comment procéder</translation>
    </message>
    <message>
        <source>Ignorieren</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Tone Mapping aktivieren für importierte HDR-Panoramabilder</source>
        <translation>Activer le mappage tonal pour les images panoramiques HDR importées</translation>
    </message>
    <message>
        <source>Limit für interne Nachbearbeitung</source>
        <translation>Limite du post-traitement interne</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Es gibt keine Größenbegrenzung für Panoramen. Um die Hardware nicht zu überfordern, kann die interne Nachbearbeitung jedoch limitiert werden. &lt;br/&gt;Größere Panoramen werden dann direkt als Datei ausgebeben. Bei leistungsfähiger Hardware kann dieses Limit hier beliebig erhöht werden.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;La taille des panoramas n&apos;est pas limitée. Pour ne pas surcharger le matériel, le post-traitement interne peut toutefois être limité. &lt;br/&gt;Les panoramas plus grands sont alors écrits directement dans un fichier. Sur un matériel performant, vous pouvez augmenter librement cette limite ici.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Digitalkameras in Datenbank</source>
        <translation>Appareils photo numériques dans la base de données</translation>
    </message>
    <message>
        <source>Hinzufügen...</source>
        <translation>Ajouter...</translation>
    </message>
    <message>
        <source>Bearbeiten...</source>
        <translation>Modifier...</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Farbverwaltung: aktiv (ICC-Farbprofile nutzen und übertragen)</source>
        <translation>Gestion des couleurs&#xa0;: active (utiliser et transmettre les profils de couleur ICC)</translation>
    </message>
    <message>
        <source>Darstellung auf dem Bildschirm:</source>
        <translation>Affichage à l&apos;écran&#xa0;:</translation>
    </message>
    <message>
        <source>Keine Farbkorrektur</source>
        <translation>Aucune correction des couleurs</translation>
    </message>
    <message>
        <source>Farbkorrigierte Darstellung</source>
        <translation>Affichage avec correction des couleurs</translation>
    </message>
    <message>
        <source>System-Bildschirmprofil:</source>
        <translation>Profil d&apos;écran du système&#xa0;:</translation>
    </message>
    <message>
        <source>keines (sRGB)</source>
        <translation>aucun (sRGB)</translation>
    </message>
    <message>
        <source>Klassische, einreihige Panoramen</source>
        <translation>Panoramas classiques à une rangée</translation>
    </message>
    <message>
        <source>Überlappungen der Einzelbilder</source>
        <translation>Chevauchements des images sources</translation>
    </message>
    <message>
        <source>Minimale Überlappung:</source>
        <translation>Chevauchement minimal&#xa0;:</translation>
    </message>
    <message>
        <source>20%</source>
        <translation>20%</translation>
    </message>
    <message>
        <source>Maximale Überlappung:</source>
        <translation>Chevauchement maximal&#xa0;:</translation>
    </message>
    <message>
        <source>Max. vertikaler Versatz:</source>
        <translation>Décalage vertical max.&#xa0;:</translation>
    </message>
    <message>
        <source>Detailanpassungen zwischen den Bildern</source>
        <translation>Ajustement des détails entre les images</translation>
    </message>
    <message>
        <source>Iterationstiefe:</source>
        <translation>Profondeur d&apos;itération&#xa0;:</translation>
    </message>
    <message>
        <source>Minimale Kachelgröße:</source>
        <translation>Taille minimale des tuiles&#xa0;:</translation>
    </message>
    <message>
        <source>Überblend-Verfahren:</source>
        <translation>Méthode de fusion des bords&#xa0;:</translation>
    </message>
    <message>
        <source>Größe der Einzelbilder in Vorschau reduzieren auf:</source>
        <translation>Réduire la taille des images sources dans l&apos;aperçu à&#xa0;:</translation>
    </message>
    <message>
        <source>Automatisch auf Fischaugen-Linse einstellen bei kurzen Brennweiten (&lt; 16mm)</source>
        <translation>Passer automatiquement en objectif fisheye pour les focales courtes (&lt; 16mm)</translation>
    </message>
    <message>
        <source>Niedrig (schnell)</source>
        <translation>Faible (rapide)</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation>Élevée</translation>
    </message>
    <message>
        <source>Höchste (langsam)</source>
        <translation>La plus élevée (lente)</translation>
    </message>
    <message>
        <source> Megapixel</source>
        <translation> mégapixels</translation>
    </message>
    <message>
        <source>unbeschränkt</source>
        <translation>illimitée</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>automatique</translation>
    </message>
    <message>
        <source>Ordner: %ls
%d MB auf zugehörigem Laufwerk verfügbar.</source>
        <translation>Dossier : %ls
%d Mo disponibles sur le lecteur correspondant.</translation>
    </message>
    <message>
        <source>Fehler!
Im Ordner %ls
kann kein temporäres Verzeichnis erzeugt werden!</source>
        <translation>Erreur&#xa0;!
Impossible de créer un dossier temporaire
dans le dossier %ls&#xa0;!</translation>
    </message>
    <message>
        <source>Ordner auswählen:</source>
        <translation>Choisir un dossier :</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Die geänderte Sprach-Einstellung wird erst beim nächsten Neustart der Anwendung angewandt.</source>
        <translation>Le changement de langue prendra effet au prochain démarrage du programme.</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Wechsel auf den eingestellten temporären Ordner fehlgeschlagen</source>
        <translation>Impossible de passer au dossier temporaire choisi</translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen?</source>
        <translation>Réinitialiser les paramètres&#xa0;?</translation>
    </message>
    <message>
        <source>Alle Einstellungen auf Werkseinstellungen zurücksetzen?</source>
        <translation>Rétablir tous les paramètres d&apos;usine&#xa0;?</translation>
    </message>
    <message>
        <source>Eine Kamera mit dieser EXIF-Kennung ist bereits eingetragen! Daten ersetzen?</source>
        <translation>Un appareil avec cet identifiant EXIF figure déjà dans la liste&#xa0;! Remplacer ses données&#xa0;?</translation>
    </message>
    <message>
        <source>Kamera wirklich aus der Liste entfernen?</source>
        <translation>Retirer vraiment l&apos;appareil de la liste&#xa0;?</translation>
    </message>
    <message>
        <source>Windows-Bitmap (*.bmp)</source>
        <translation>Bitmap Windows (*.bmp)</translation>
    </message>
    <message>
        <source>Arbeitsspeicher für Bilder</source>
        <translation>Mémoire pour les images</translation>
    </message>
    <message>
        <source>Höchstens nutzen:</source>
        <translation>Utiliser au plus:</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Das Programm darf jetzt %1 MB nutzen, %2 MB sind frei.</source>
        <translation>Le programme peut utiliser %1 Mo ; %2 Mo sont libres.</translation>
    </message>
</context>
<context>
    <name>PreviewOverlay</name>
    <message>
        <source>Panorama - Einzelbilder importieren</source>
        <translation>Panorama - importer les images sources</translation>
    </message>
    <message>
        <source>Panorama - Bildausrichtung bearbeiten</source>
        <translation>Panorama - modifier l&apos;alignement des images</translation>
    </message>
    <message>
        <source>Panorama - Helligkeitskorrektur ändern</source>
        <translation>Panorama - modifier la correction de luminosité</translation>
    </message>
    <message>
        <source>Panorama - Horizont begradigen</source>
        <translation>Panorama - redresser l&apos;horizon</translation>
    </message>
    <message>
        <source>Panorama - Grafiken einfügen</source>
        <translation>Panorama - insérer des éléments graphiques</translation>
    </message>
    <message>
        <source>Panorama - HDR-Berechnung konfigurieren</source>
        <translation>Panorama - configurer le calcul HDR</translation>
    </message>
    <message>
        <source>Panorama - Nachbearbeiten</source>
        <translation>Panorama - post-traiter</translation>
    </message>
    <message>
        <source>Panorama - Nachbearbeiten und ausgeben</source>
        <translation>Panorama - post-traiter et exporter</translation>
    </message>
    <message>
        <source>Panorama - Bearbeiten und fertigstellen</source>
        <translation>Panorama - modifier et finaliser</translation>
    </message>
    <message>
        <source>Dokument zusammenfügen - Einzelbilder importieren</source>
        <translation>Assembler un document - importer les images sources</translation>
    </message>
    <message>
        <source>Dokument zusammenfügen - Nachbearbeiten und ausgeben</source>
        <translation>Assembler un document - post-traiter et exporter</translation>
    </message>
    <message>
        <source>Dokument zusammenfügen - Bearbeiten und fertigstellen</source>
        <translation>Assembler un document - modifier et finaliser</translation>
    </message>
    <message>
        <source>Einreihiges Panorama - Einzelbilder importieren</source>
        <translation>Panorama à une rangée - importer les images sources</translation>
    </message>
    <message>
        <source>Panorama nachbearbeiten und ausgeben</source>
        <translation>Post-traiter et exporter le panorama</translation>
    </message>
    <message>
        <source>Einreihiges Panorama - Nachbearbeiten und ausgeben</source>
        <translation>Panorama à une rangée - post-traiter et exporter</translation>
    </message>
    <message>
        <source>Panorama bearbeiten und fertigstellen</source>
        <translation>Modifier et finaliser le panorama</translation>
    </message>
    <message>
        <source>Einreihiges Panorama - Bearbeiten und fertigstellen</source>
        <translation>Panorama à une rangée - modifier et finaliser</translation>
    </message>
    <message>
        <source>Das Panorama kann nun mit &apos;Speichern&apos; in verschiedenen Formaten ausgegeben oder ausgedruckt werden.

Sie können das Panoramabild noch mit &apos;Optimieren&apos; und &apos;Skalieren&apos; nachbearbeiten oder es mittels &apos;Hotspots&apos; zum Teil einer virtuellen Tour machen.

Ebenso können Sie mit &apos;Bearbeiten&apos; oder &apos;Berechnen/Zuschneiden&apos; nochmal zurückgehen und Korrekturen am Panorama vornehmen</source>
        <translation>Le panorama peut maintenant être exporté dans différents formats ou imprimé avec «&#xa0;Enregistrer&#xa0;».

Vous pouvez encore post-traiter l&apos;image panoramique avec «&#xa0;Optimiser&#xa0;» et «&#xa0;Redimensionner&#xa0;», ou l&apos;intégrer à une visite virtuelle avec «&#xa0;Hotspots&#xa0;».

Vous pouvez également revenir en arrière avec «&#xa0;Édition&#xa0;» ou «&#xa0;Calculer/Recadrer&#xa0;» et apporter des corrections au panorama</translation>
    </message>
    <message>
        <source>Mit &apos;Importieren...&apos; können die Einzelbilder für das Panorama geladen werden.

Die Bilder können in beliebiger Reihenfolge und Lage vorliegen.

Fahren Sie dann mit dem Einstellen der &apos;Vorgaben&apos; oder &apos;Ausrichten&apos; zum Panorama fort.</source>
        <translation>Utilisez «&#xa0;Importer...&#xa0;» pour charger les images sources du panorama.

Les images peuvent se présenter dans n&apos;importe quel ordre et n&apos;importe quelle orientation.

Poursuivez ensuite avec le réglage des «&#xa0;Préréglages&#xa0;» ou avec «&#xa0;Aligner&#xa0;» pour le panorama.</translation>
    </message>
    <message>
        <source>Übersicht über die Einzelbilder.

Sie können Korrekturen am Panorama mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Panorama mittels &apos;Berechnen/Zuschneiden&apos; fertigstellen.</source>
        <translation>Vue d&apos;ensemble des images sources.

Vous pouvez apporter des corrections au panorama avec les fonctions sous «&#xa0;Édition&#xa0;» ou finaliser le panorama avec «&#xa0;Calculer/Recadrer&#xa0;».</translation>
    </message>
    <message>
        <source>Steuerung der 3D-Ansicht:

-(A) Linke Maustaste:
Bild greifen und verschieben oder an der Ecke eines Bildes greifen und drehen
-(B) Rechte Maustaste: Kamera bewegen
- Mausrad: einzoomen/auszoomen</source>
        <translation>Commandes de la vue 3D&#xa0;:

-(A) Bouton gauche de la souris&#xa0;:
Saisir et déplacer une image, ou saisir une image par un coin et la faire pivoter
-(B) Bouton droit de la souris&#xa0;: déplacer la caméra
- Molette de la souris&#xa0;: zoom avant/zoom arrière</translation>
    </message>
    <message>
        <source>Steuerung der 3D-Ansicht:

-(A) Linke Maustaste:
Grafik greifen und verschieben, an einer Ecke greifen und drehen oder an einer Kante greifen und die Größe ändern
-(B) Rechte Maustaste: Kamera bewegen
- Mausrad: einzoomen/auszoomen</source>
        <translation>Commandes de la vue 3D&#xa0;:

-(A) Bouton gauche de la souris&#xa0;:
Saisir et déplacer un élément graphique, le saisir par un coin et le faire pivoter, ou par un bord et le redimensionner
-(B) Bouton droit de la souris&#xa0;: déplacer la caméra
- Molette de la souris&#xa0;: zoom avant/zoom arrière</translation>
    </message>
    <message>
        <source>Steuerung der 3D-Ansicht:

-(A) Linke Maustaste: Einzelbild auswählen
-(B) Rechte Maustaste: Kamera bewegen
- Mausrad: einzoomen/auszoomen</source>
        <translation>Commandes de la vue 3D&#xa0;:

-(A) Bouton gauche de la souris&#xa0;: sélectionner une image source
-(B) Bouton droit de la souris&#xa0;: déplacer la caméra
- Molette de la souris&#xa0;: zoom avant/zoom arrière</translation>
    </message>
    <message>
        <source>Steuerung der 3D-Ansicht:

-(A) Linke Maustaste: Kamera bewegen
-(B) Rechte Maustaste: Kamera bewegen
- Mausrad: einzoomen/auszoomen

Die Darstellung zeigt eine Vorschau des Panoramas.

Sie können Korrekturen am Panorama mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Panorama mittels &apos;Berechnen/Zuschneiden&apos; fertigstellen.</source>
        <translation>Commandes de la vue 3D&#xa0;:

-(A) Bouton gauche de la souris&#xa0;: déplacer la caméra
-(B) Bouton droit de la souris&#xa0;: déplacer la caméra
- Molette de la souris&#xa0;: zoom avant/zoom arrière

L&apos;affichage montre un aperçu du panorama.

Vous pouvez apporter des corrections au panorama avec les fonctions sous «&#xa0;Édition&#xa0;» ou finaliser le panorama avec «&#xa0;Calculer/Recadrer&#xa0;».</translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste:
Bild greifen und verschieben oder an der Ecke eines Bildes greifen und drehen
-(B) Rechte Maustaste: Ansicht scrollen</source>
        <translation>Commandes de la vue 2D&#xa0;:

-(A) Bouton gauche de la souris&#xa0;:
Saisir et déplacer une image, ou saisir une image par un coin et la faire pivoter
-(B) Bouton droit de la souris&#xa0;: faire défiler la vue</translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste:
Grafik greifen und verschieben, an einer Ecke greifen und drehen oder an einer Kante greifen und die Größe ändern
-(B) Rechte Maustaste: Ansicht scrollen</source>
        <translation>Commandes de la vue 2D&#xa0;:

-(A) Bouton gauche de la souris&#xa0;:
Saisir et déplacer un élément graphique, le saisir par un coin et le faire pivoter, ou par un bord et le redimensionner
-(B) Bouton droit de la souris&#xa0;: faire défiler la vue</translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste: Einzelbild auswählen
-(B) Rechte Maustaste: Ansicht scrollen</source>
        <translation>Commandes de la vue 2D&#xa0;:

-(A) Bouton gauche de la souris&#xa0;: sélectionner une image source
-(B) Bouton droit de la souris&#xa0;: faire défiler la vue</translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste: Panorama greifen und verschieben oder drehen
-(B) Rechte Maustaste: Ansicht scrollen</source>
        <translation>Commandes de la vue 2D&#xa0;:

-(A) Bouton gauche de la souris&#xa0;: saisir et déplacer ou faire pivoter le panorama
-(B) Bouton droit de la souris&#xa0;: faire défiler la vue</translation>
    </message>
    <message>
        <source>Steuerung der 2D-Ansicht:

-(A) Linke Maustaste: Ansicht scrollen
-(B) Rechte Maustaste: Ansicht scrollen

Die Darstellung zeigt eine Vorschau des Panoramas.

Sie können Korrekturen am Panorama mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Panorama mittels &apos;Berechnen/Zuschneiden&apos; fertigstellen.</source>
        <translation>Commandes de la vue 2D&#xa0;:

-(A) Bouton gauche de la souris&#xa0;: faire défiler la vue
-(B) Bouton droit de la souris&#xa0;: faire défiler la vue

L&apos;affichage montre un aperçu du panorama.

Vous pouvez apporter des corrections au panorama avec les fonctions sous «&#xa0;Édition&#xa0;» ou finaliser le panorama avec «&#xa0;Calculer/Recadrer&#xa0;».</translation>
    </message>
    <message>
        <source>Mit &apos;Importieren...&apos; können die Teilbilder des Dokuments geladen werden.

Ordnen Sie die Bilder dann zunächst in der korrekten Reihenfolge an und drehen Sie die Bilder ggf. in die passende Lage.

Fahren Sie dann mit dem &apos;Ausrichten&apos; der Bilder fort.</source>
        <translation>Utilisez «&#xa0;Importer...&#xa0;» pour charger les différentes parties du document.

Disposez d&apos;abord les images dans le bon ordre et, si nécessaire, faites-les pivoter dans la bonne orientation.

Poursuivez ensuite avec «&#xa0;Aligner&#xa0;» pour les images.</translation>
    </message>
    <message>
        <source>Die Darstellung zeigt nun eine Vorschau des Dokuments.

Sie können Korrekturen mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Zusammenfügen mittels &apos;Berechnen/Zuschneiden&apos; abschließen.</source>
        <translation>L&apos;affichage montre maintenant un aperçu du document.

Vous pouvez apporter des corrections avec les fonctions sous «&#xa0;Édition&#xa0;» ou terminer l&apos;assemblage avec «&#xa0;Calculer/Recadrer&#xa0;».</translation>
    </message>
    <message>
        <source>Mit &apos;Importieren...&apos; können die Einzelbilder für das Panorama geladen werden.

Ordnen Sie die Bilder dann zunächst in der korrekten Reihenfolge an und drehen Sie die Bilder ggf. in die passende Lage.

Fahren Sie dann mit dem Einstellen der &apos;Vorgaben&apos; oder &apos;Ausrichten&apos; zum Panorama fort.</source>
        <translation>Utilisez «&#xa0;Importer...&#xa0;» pour charger les images sources du panorama.

Disposez d&apos;abord les images dans le bon ordre et, si nécessaire, faites-les pivoter dans la bonne orientation.

Poursuivez ensuite avec le réglage des «&#xa0;Préréglages&#xa0;» ou avec «&#xa0;Aligner&#xa0;» pour le panorama.</translation>
    </message>
    <message>
        <source>Die Darstellung zeigt nun eine Vorschau des Panoramas.

Sie können Korrekturen am Panorama mit den Funktionen unter &apos;Bearbeiten&apos; vornehmen oder das Panorama mittels &apos;Berechnen/Zuschneiden&apos; fertigstellen.</source>
        <translation>L&apos;affichage montre maintenant un aperçu du panorama.

Vous pouvez apporter des corrections au panorama avec les fonctions sous «&#xa0;Édition&#xa0;» ou finaliser le panorama avec «&#xa0;Calculer/Recadrer&#xa0;».</translation>
    </message>
    <message>
        <source>Die Darstellung zeigt die ausgerichteten Bilder in reduzierter Auflösung, noch nicht die endgültige Qualität des Panoramas. Diese wird erst mit &apos;Berechnen/Zuschneiden&apos; erreicht.</source>
        <translation>L&apos;affichage montre les images alignées en résolution réduite, et pas encore la qualité finale du panorama. Celle-ci n&apos;est atteinte qu&apos;avec «&#xa0;Calculer/Recadrer&#xa0;».</translation>
    </message>
    <message>
        <source>Die Darstellung zeigt eine verkleinerte Vorschau und noch nicht die endgültige Qualität des Panoramas. Diese wird erst mit &apos;Berechnen/Zuschneiden&apos; erreicht.</source>
        <translation>L&apos;affichage montre un aperçu réduit, et pas encore la qualité finale du panorama. Celle-ci n&apos;est atteinte qu&apos;avec «&#xa0;Calculer/Recadrer&#xa0;».</translation>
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
        <translation>Aperçu avant impression</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation>Largeur:</translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation>Hauteur:</translation>
    </message>
    <message>
        <source>Bild 10% vergrößern</source>
        <translation>Agrandir l&apos;image de 10%</translation>
    </message>
    <message>
        <source>+10 %</source>
        <translation>+10 %</translation>
    </message>
    <message>
        <source>Bild 10% verkleinern</source>
        <translation>Réduire l&apos;image de 10%</translation>
    </message>
    <message>
        <source>-10 %</source>
        <translation>-10 %</translation>
    </message>
    <message>
        <source>Seitenbreite komplett ausfüllen</source>
        <translation>Remplir toute la largeur de la page</translation>
    </message>
    <message>
        <source>Auf Seitenbreite</source>
        <translation>Pleine largeur</translation>
    </message>
    <message>
        <source>Seitenhöhe komplett ausfüllen</source>
        <translation>Remplir toute la hauteur de la page</translation>
    </message>
    <message>
        <source>Auf Seitenhöhe</source>
        <translation>Pleine hauteur</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Seitenzahl: 99 x 99 Seiten</source>
        <translation>Pages&#xa0;: 99 x 99 pages</translation>
    </message>
    <message>
        <source>0 Seite(n) ausgewählt</source>
        <translation>0 page(s) sélectionnée(s)</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Seitenränder</source>
        <translation>Marges de la page</translation>
    </message>
    <message>
        <source>links:</source>
        <translation>gauche&#xa0;:</translation>
    </message>
    <message>
        <source>rechts:</source>
        <translation>droite&#xa0;:</translation>
    </message>
    <message>
        <source>oben:</source>
        <translation>haut&#xa0;:</translation>
    </message>
    <message>
        <source>unten:</source>
        <translation>bas&#xa0;:</translation>
    </message>
    <message>
        <source>Markierungen</source>
        <translation>Repères</translation>
    </message>
    <message>
        <source>Schnittmarken</source>
        <translation>Traits de coupe</translation>
    </message>
    <message>
        <source>Kleberänder</source>
        <translation>Marges de collage</translation>
    </message>
    <message>
        <source>Überfüllung</source>
        <translation>Débord</translation>
    </message>
    <message>
        <source>links und oben:</source>
        <translation>gauche et haut&#xa0;:</translation>
    </message>
    <message>
        <source>Mit überlappenden Bereichen an den Klebestellen drucken, um weiße Ränder nach Schneiden und Kleben zu vermeiden.</source>
        <translation>Imprimer avec des zones de chevauchement aux raccords de collage pour éviter les bords blancs après la découpe et le collage.</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Einrichten...</source>
        <translation>Configurer...</translation>
    </message>
    <message>
        <source>Einpassen</source>
        <translation>Ajuster</translation>
    </message>
    <message>
        <source>Ansicht einpassen</source>
        <translation>Ajuster la vue</translation>
    </message>
    <message>
        <source>zoomIn</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation>Agrandir la vue</translation>
    </message>
    <message>
        <source>zoomOut</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation>Réduire la vue</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Druckvorschau schließen</source>
        <translation>Fermer l&apos;aperçu avant impression</translation>
    </message>
    <message>
        <source>Alle Seiten zum Drucken auswählen</source>
        <translation>Sélectionner toutes les pages à imprimer</translation>
    </message>
    <message>
        <source>Auswahl aufheben</source>
        <translation>Tout désélectionner</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Fortschritt...</source>
        <translation>Progression...</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>ProjectTypeDialog</name>
    <message>
        <source>Neues Projekt - Aufgabe auswählen</source>
        <translation>Nouveau projet - choisir une tâche</translation>
    </message>
    <message>
        <source>Panorama erstellen</source>
        <translation>Créer un panorama</translation>
    </message>
    <message>
        <source>Panoramabild importieren</source>
        <translation>Importer une image panoramique</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Charger un projet</translation>
    </message>
    <message>
        <source>mehr:</source>
        <translation>Plus&#xa0;:</translation>
    </message>
    <message>
        <source>Klassisches, einreihiges Panorama erstellen</source>
        <translation>Créer un panorama classique à une rangée</translation>
    </message>
    <message>
        <source>Dokument zusammenfügen</source>
        <translation>Assembler un document</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existe déjà.
Voulez-vous le remplacer&#xa0;?</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Lesen/Schreiben in den temporären Ordner
 %ls nicht möglich!
 Bitte prüfen oder anderen Ordner auswählen!</source>
        <translation>Impossible de lire ou d&apos;écrire dans le dossier temporaire
 %ls&#xa0;!
 Veuillez le vérifier ou choisir un autre dossier&#xa0;!</translation>
    </message>
    <message>
        <source>Fehler!</source>
        <translation>Erreur&#xa0;!</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Bilder importieren...</source>
        <translation>Importer des images...</translation>
    </message>
    <message>
        <source>Panorama Projekt (*.krv)|*.krv|Alle Dateien (*.*)|*.*</source>
        <translation>Projet de panorama (*.krv)|*.krv|Tous les fichiers (*.*)|*.*</translation>
    </message>
    <message>
        <source>Panorama-Projekt öffnen...</source>
        <translation>Ouvrir un projet de panorama...</translation>
    </message>
    <message>
        <source>Als Bild speichern unter...</source>
        <translation>Enregistrer comme image sous...</translation>
    </message>
    <message>
        <source>Alle Dateien (*.*)|*.*</source>
        <translation>Tous les fichiers (*.*)|*.*</translation>
    </message>
    <message>
        <source>Fehler beim Speichern!
%ls konnte nicht nicht gespeichert werden.</source>
        <translation>Erreur lors de l&apos;enregistrement&#xa0;!
%ls n&apos;a pas pu être enregistré.</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Bild wurde nicht gespeichert.</source>
        <translation>Erreur lors de l&apos;enregistrement&#xa0;! L&apos;image n&apos;a pas été enregistrée.</translation>
    </message>
    <message>
        <source>Bilder exportieren</source>
        <translation>Exportation des images</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Einzelbilder im Panorama zugeordnet werden.
Für %d von %d Bildern wurde keine Zuordnung gefunden!</source>
        <translation>Toutes les images sources n&apos;ont pas pu être placées dans le panorama.
Aucune correspondance trouvée pour %d images sur %d&#xa0;!</translation>
    </message>
    <message>
        <source>Bilder analysieren...</source>
        <translation>Analyse des images...</translation>
    </message>
    <message>
        <source>Bilder ausrichten...</source>
        <translation>Alignement des images...</translation>
    </message>
    <message>
        <source>Belichtung angleichen...</source>
        <translation>Égalisation de l&apos;exposition...</translation>
    </message>
    <message>
        <source>&lt;font color=&apos;red&apos;&gt;Eine Verknüpfung sollte aus mindestens 3 Kontrollpunkten bestehen!&lt;/font&gt;</source>
        <translation>&lt;font color=&apos;red&apos;&gt;Une liaison doit comporter au moins 3 points de contrôle&#xa0;!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Verknüpfungen</source>
        <translation>Liaisons</translation>
    </message>
    <message>
        <source>Kontrollpunkte</source>
        <translation>Points de contrôle</translation>
    </message>
    <message>
        <source>Abweichung</source>
        <translation>Écart</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Position links</source>
        <translation>Position gauche</translation>
    </message>
    <message>
        <source>Position rechts</source>
        <translation>Position droite</translation>
    </message>
    <message>
        <source>Es wurde eine Bildverknüpfung ergänzt.</source>
        <translation>Une liaison d&apos;images a été ajoutée.</translation>
    </message>
    <message>
        <source>Es wurden %d Bildverknüpfungen ergänzt.</source>
        <translation>%d liaisons d&apos;images ont été ajoutées.</translation>
    </message>
    <message>
        <source>Es konnten keine weiteren Bilder verknüpft werden.</source>
        <translation>Aucune autre image n&apos;a pu être liée.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Verknüpfungen Bild %d</source>
        <translation>Liaisons de l&apos;image %d</translation>
    </message>
    <message>
        <source>Kontrollpunkte Bild %ls und %ls</source>
        <translation>Points de contrôle des images %ls et %ls</translation>
    </message>
    <message>
        <source>Ansicht: %d%%</source>
        <translation>Vue : %d %%</translation>
    </message>
    <message>
        <source>Brennweiten-Äquivalent</source>
        <translation>Équivalent de focale</translation>
    </message>
    <message>
        <source>Brennweiten-Verlängerungsfaktor</source>
        <translation>Facteur de multiplication de focale</translation>
    </message>
    <message>
        <source>35mm-Brennweite aus Exif-Daten</source>
        <translation>Focale 35mm d&apos;après les données Exif</translation>
    </message>
    <message>
        <source>Mit der EXIF-Kennung im Bild kann die verwendete Kamera erkannt werden. Mittels der Brennweiteninformation kann die Qualität und Geschwindigkeit bei der Berechnung eines Panoramas verbessert werden.
Information über die tatsächliche Brennweite und dem 35mm Kleinbild-Äquivalent bzw. dem Brennweitenverlängerungsfaktor können Sie meist dem Handbuch zur Kamera entnehmen.</source>
        <translation>L&apos;identifiant EXIF de l&apos;image permet de reconnaître l&apos;appareil utilisé. L&apos;information de focale améliore la qualité et la vitesse du calcul d&apos;un panorama.
La focale réelle et l&apos;équivalent 35mm ou le facteur de multiplication de focale figurent généralement dans le manuel de l&apos;appareil.</translation>
    </message>
    <message>
        <source>Das Feld für die Herstellerbezeichnung darf nicht leer sein!</source>
        <translation>Le champ du fabricant ne doit pas être vide&#xa0;!</translation>
    </message>
    <message>
        <source>Das Feld für die Modellbezeichnung darf nicht leer sein!</source>
        <translation>Le champ du modèle ne doit pas être vide&#xa0;!</translation>
    </message>
    <message>
        <source>Für das Brennweitenäquivalent der Kamera sind nur Werte zwischen 10 mm und 2000 mm erlaubt!</source>
        <translation>Seules les valeurs entre 10 mm et 2000 mm sont autorisées pour l&apos;équivalent de focale de l&apos;appareil&#xa0;!</translation>
    </message>
    <message>
        <source>Für die Brennweite der Digitalkamera sind nur Werte zwischen 1 mm und 500 mm erlaubt!</source>
        <translation>Seules les valeurs entre 1 mm et 500 mm sont autorisées pour la focale de l&apos;appareil numérique&#xa0;!</translation>
    </message>
    <message>
        <source>Die Felder für die EXIF-Kennung dürfen nicht leer sein!</source>
        <translation>Les champs de l&apos;identifiant EXIF ne doivent pas être vides&#xa0;!</translation>
    </message>
    <message>
        <source>Bildinformation:</source>
        <translation>Informations sur l&apos;image&#xa0;:</translation>
    </message>
    <message>
        <source>RAW-Parameter</source>
        <translation>Paramètres RAW</translation>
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
        <translation>%1 bits/canal (%2)</translation>
    </message>
    <message>
        <source> %1 x %2 Pixel
 ≈%3 Megapixel
 (%4)</source>
        <translation> %1 x %2 pixels
 ≈%3 mégapixels
 (%4)</translation>
    </message>
    <message>
        <source>DNG-Parameter</source>
        <translation>Paramètres DNG</translation>
    </message>
    <message>
        <source>Eintrag vorhanden</source>
        <translation>Entrée existante</translation>
    </message>
    <message>
        <source>Ein gleichnamiger Eintrag ist bereits vorhanden. Überschreiben?</source>
        <translation>Une entrée du même nom existe déjà. L&apos;écraser&#xa0;?</translation>
    </message>
    <message>
        <source>Eintrag löschen</source>
        <translation>Supprimer l&apos;entrée</translation>
    </message>
    <message>
        <source>Möchten Sie diesen Eintrag wirklich löschen?</source>
        <translation>Voulez-vous vraiment supprimer cette entrée&#xa0;?</translation>
    </message>
    <message>
        <source>&lt;unbenannt&gt;</source>
        <translation>&lt;sans nom&gt;</translation>
    </message>
    <message>
        <source>Datenbank-Eintrag: </source>
        <translation>Entrée de la base de données : </translation>
    </message>
    <message>
        <source>Neuer Eintrag: </source>
        <translation>Nouvelle entrée : </translation>
    </message>
    <message>
        <source>Brennweite:</source>
        <translation>Focale&#xa0;:</translation>
    </message>
    <message>
        <source> mm&lt;/b&gt;,  (</source>
        <translation> mm&lt;/b&gt;,  (</translation>
    </message>
    <message>
        <source>Objektiv-Parameter [a, b, c, d, x-Shift, y-Shift]:</source>
        <translation>Paramètres d&apos;objectif [a, b, c, d, décalage x, décalage y] :</translation>
    </message>
    <message>
        <source>Vignettierung [v1, v2, v3]:</source>
        <translation>Vignetage [v1, v2, v3] :</translation>
    </message>
    <message>
        <source>Ändern oder Laden/Speichern Sie Brennweite, Objektiv- und Vignettierungsparameter.&lt;br/&gt;&lt;b&gt;Vorsicht&lt;/b&gt;: Deaktivieren der Automatischen Ermittlung der Parameter verhindert, dass diese Parameter optimiert werden können.</source>
        <translation>Modifiez, chargez ou enregistrez la focale et les paramètres d&apos;objectif et de vignetage.&lt;br/&gt;&lt;b&gt;Attention&lt;/b&gt; : désactiver la détermination automatique des paramètres empêche leur optimisation.</translation>
    </message>
    <message>
        <source>Zum Beispiel:
-74,0445 oder
W74° 2&apos; 40,2&quot; oder
74° 2,670&apos; W oder
W 74 2 40,2</source>
        <translation>Par exemple :
-74,0445 ou
W74° 2&apos; 40,2&quot; ou
74° 2,670&apos; W ou
W 74 2 40,2</translation>
    </message>
    <message>
        <source>Zum Beispiel:
40,68925 oder
N40° 41&apos; 21,3&quot; oder
40° 41,355&apos; N oder
N 40 41 21,3</source>
        <translation>Par exemple :
40,68925 ou
N40° 41&apos; 21,3&quot; ou
40° 41,355&apos; N ou
N 40 41 21,3</translation>
    </message>
    <message>
        <source>Kein gültiger Wert für Längen-/Breitengrad.</source>
        <translation>Valeur de longitude/latitude non valide.</translation>
    </message>
    <message>
        <source>Die Richtung muss eine Gradzahl zwischen 0 und 360 sein.</source>
        <translation>La direction doit être un nombre de degrés entre 0 et 360.</translation>
    </message>
    <message>
        <source>Die Höhe muss eine Zahl in Metern sein.</source>
        <translation>L&apos;altitude doit être un nombre en mètres.</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Die Änderung der Maskierung kann die Verteilung von Kontrollpunkten ändern. Panorama neu ausrichten?</source>
        <translation>La modification du masque peut changer la répartition des points de contrôle. Aligner à nouveau le panorama&#xa0;?</translation>
    </message>
    <message>
        <source>Unbekanntes oder ungeeignetes Bildformat für Maske in Datei %1 !</source>
        <translation>Format d&apos;image inconnu ou inadapté pour un masque dans le fichier %1&#xa0;!</translation>
    </message>
    <message>
        <source>Hinweis!</source>
        <translation>Remarque&#xa0;!</translation>
    </message>
    <message>
        <source>Das Bild enthält keine Maske zum Speichern.</source>
        <translation>L&apos;image ne contient aucun masque à enregistrer.</translation>
    </message>
    <message>
        <source>Maske speichern...</source>
        <translation>Enregistrer le masque...</translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Datenträger voll oder schreibgeschützt!</source>
        <translation>Erreur lors de l&apos;enregistrement&#xa0;! Disque plein ou protégé en écriture&#xa0;!</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrique</translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation>Sphérique</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Vue d&apos;ensemble</translation>
    </message>
    <message>
        <source>Der klassische Modus ist zur Bearbeitung alter Projekte weiter verfügbar.
Für alle neuen Panoramen ist in der Regel der herkömmliche Panorama-Modus besser geeignet.

Fortfahren?</source>
        <translation>Le mode classique reste disponible pour modifier d&apos;anciens projets.
Pour tous les nouveaux panoramas, le mode panorama habituel est en général mieux adapté.

Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Nicht mehr anzeigen.</source>
        <translation>Ne plus afficher.</translation>
    </message>
    <message>
        <source>Klassischer Modus aus Korvane 1.
Erstellt einreihige Panoramen nach altem Verfahren.</source>
        <translation>Mode classique de Korvane 1.
Crée des panoramas à une rangée selon l&apos;ancien procédé.</translation>
    </message>
    <message>
        <source>Eine Reihe von Teilbildern eines Dokuments zusammenfügen. Hilfreich um etwa gescannte Kartenteile zusammenzufügen.</source>
        <translation>Assembler une série d&apos;images partielles d&apos;un document. Utile par exemple pour assembler des parties de carte numérisées.</translation>
    </message>
    <message>
        <source>Bilder zu einem Panorama zusammenfügen. Bilder können in beliebiger Anordnung und Reihenfolge vorliegen. Ermöglicht komplette Kugel-Panoramen.</source>
        <translation>Assembler des images en un panorama. Les images peuvent être dans n&apos;importe quelle disposition et n&apos;importe quel ordre. Permet des panoramas sphériques complets.</translation>
    </message>
    <message>
        <source>Ein bestehendes Panoramabild importieren - zur weiteren Bearbeitung oder zur Ausgabe etwa als interaktives Panorama.</source>
        <translation>Importer une image panoramique existante - pour la retoucher ou l&apos;exporter, par exemple en panorama interactif.</translation>
    </message>
    <message>
        <source>Ein bestehendes Korvane-Projekt zur weiteren Bearbeitung öffnen.</source>
        <translation>Ouvrir un projet Korvane existant pour le modifier.</translation>
    </message>
    <message>
        <source>Installation möglicherweise fehlerhaft. Viewer-Dateien nicht gefunden!</source>
        <translation>L&apos;installation est peut-être défectueuse. Fichiers de la visionneuse introuvables&#xa0;!</translation>
    </message>
    <message>
        <source>Bilder in Ebenen speichern...</source>
        <translation>Enregistrer les images en calques...</translation>
    </message>
    <message>
        <source>Bilder in nummerierter Folge von TIFFs speichern...</source>
        <translation>Enregistrer les images en série numérotée de fichiers TIFF...</translation>
    </message>
    <message>
        <source>Bilder in einem Multipage-TIFF speichern...</source>
        <translation>Enregistrer les images dans un TIFF multipage...</translation>
    </message>
    <message>
        <source>Adobe Photoshop (*.psd)|*.psd</source>
        <translation>Adobe Photoshop (*.psd)|*.psd</translation>
    </message>
    <message>
        <source>Multiple TIFFs (*.tif;*.tiff)|*.tif;*.tiff</source>
        <translation>Plusieurs TIFF (*.tif;*.tiff)|*.tif;*.tiff</translation>
    </message>
    <message>
        <source>Multipage-TIFF (*.tif;*.tiff)|*.tif;*.tiff</source>
        <translation>TIFF multipage (*.tif;*.tiff)|*.tif;*.tiff</translation>
    </message>
    <message>
        <source>Das Panoramabild überschreitet die Maximalgröße für einige Bildformate!
Daher stehen nicht alle Formate für die Ausgabe zur Verfügung.</source>
        <translation>L&apos;image panoramique dépasse la taille maximale de certains formats d&apos;image&#xa0;!
Tous les formats ne sont donc pas disponibles pour la sortie.</translation>
    </message>
    <message>
        <source>Die Größe der Datei überschreitet möglicherweise die Maximalgröße von 2 GB für herkömmliche PSD-Dateien!
Geben Sie als Alternative dieses Panorama als Folge von TIFF-Dateien aus.</source>
        <translation>La taille du fichier risque de dépasser le maximum de 2 Go des fichiers PSD standard&#xa0;!
Exportez plutôt ce panorama sous forme de série de fichiers TIFF.</translation>
    </message>
    <message>
        <source>Die Größe der Datei überschreitet möglicherweise die Maximalgröße von 2 GB für herkömmliche TIFF-Dateien!
Geben Sie als Alternative dieses Panorama als Folge von TIFF-Dateien aus.</source>
        <translation>La taille du fichier risque de dépasser le maximum de 2 Go des fichiers TIFF standard&#xa0;!
Exportez plutôt ce panorama sous forme de série de fichiers TIFF.</translation>
    </message>
    <message>
        <source>Korvane Handbuch.pdf</source>
        <translation>Manuel Korvane.pdf</translation>
    </message>
    <message>
        <source>Handbuch öffnen (PDF-Reader nötig)</source>
        <translation>Ouvrir le manuel (lecteur PDF nécessaire)</translation>
    </message>
    <message>
        <source>Prüfung auf eine neue Version fehlgeschlagen! Webseite konnte nicht erreicht werden.</source>
        <translation>La recherche d&apos;une nouvelle version a échoué&#xa0;! Le site web n&apos;a pas pu être joint.</translation>
    </message>
    <message>
        <source>Prüfung auf eine neue Version fehlgeschlagen!</source>
        <translation>La recherche d&apos;une nouvelle version a échoué&#xa0;!</translation>
    </message>
    <message>
        <source>Eine neue Version Korvane %1 ist verfügbar</source>
        <translation>Une nouvelle version Korvane %1 est disponible</translation>
    </message>
    <message>
        <source>Ein kostenfreies Update auf Korvane %1 ist verfügbar</source>
        <translation>Une mise à jour gratuite vers Korvane %1 est disponible</translation>
    </message>
    <message>
        <source>Neue Version %1 verfügbar (installiert ist %2)</source>
        <translation>Nouvelle version %1 disponible (version installée : %2)</translation>
    </message>
    <message>
        <source>Ihre Version von Korvane ist auf dem neuesten Stand!</source>
        <translation>Votre version de Korvane est à jour&#xa0;!</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Beim Zurücksetzen auf Einzelbilder gehen alle Berechnungen am Panorama verloren! Fortfahren ?</source>
        <translation>Le retour aux images sources annule tous les calculs du panorama&#xa0;! Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Panoramabild importieren...</source>
        <translation>Importer une image panoramique...</translation>
    </message>
    <message>
        <source>%d Bild ersetzen...</source>
        <translation>Remplacer %d image...</translation>
    </message>
    <message>
        <source>%d Bilder ersetzen...</source>
        <translation>Remplacer %d images...</translation>
    </message>
    <message>
        <source>Mindestens ein zu ersetzendes Bild hat eine vom neuen Bild abweichende Größe.</source>
        <translation>Au moins une image à remplacer n&apos;a pas la même taille que la nouvelle image.</translation>
    </message>
    <message>
        <source>Mindestens eine Datei konnte nicht als Bild geladen werden.</source>
        <translation>Au moins un fichier n&apos;a pas pu être chargé comme image.</translation>
    </message>
    <message>
        <source>Hotspot-Bitmap öffnen</source>
        <translation>Ouvrir une image de hotspot</translation>
    </message>
    <message>
        <source>Hotspot Bitmaps (*.png *.gif *.jpg *.webp)</source>
        <translation>Images de hotspot (*.png *.gif *.jpg *.webp)</translation>
    </message>
    <message>
        <source>Bilddatei öffnen</source>
        <translation>Ouvrir un fichier image</translation>
    </message>
    <message>
        <source>Bitmaps (*.png *.gif *.jpg *.tif *.webp)</source>
        <translation>Images (*.png *.gif *.jpg *.tif *.webp)</translation>
    </message>
    <message>
        <source>Datei %ls nicht gefunden!</source>
        <translation>Fichier %ls introuvable&#xa0;!</translation>
    </message>
    <message>
        <source>Kein gültiges Panorama-Projekt!</source>
        <translation>Projet de panorama non valide&#xa0;!</translation>
    </message>
    <message>
        <source>Fehlerhaftes Panorama-Projekt!</source>
        <translation>Projet de panorama défectueux&#xa0;!</translation>
    </message>
    <message>
        <source>Die Größe eines oder mehrerer Einzelbilder stimmt nicht mehr mit der ursprünglichen Größe überein!</source>
        <translation>La taille d&apos;une ou plusieurs images sources ne correspond plus à leur taille d&apos;origine&#xa0;!</translation>
    </message>
    <message>
        <source>Ein im Panorama enthaltenes Bild wurde nicht mehr an seinem ursprünglichen Speicherort gefunden: %ls
Sollen die Bilder in einem anderen Verzeichnis gesucht werden?</source>
        <translation>Une image du panorama ne se trouve plus à son emplacement d&apos;origine : %ls
Chercher les images dans un autre dossier&#xa0;?</translation>
    </message>
    <message>
        <source>Ordner auswählen:</source>
        <translation>Choisir un dossier :</translation>
    </message>
    <message>
        <source>Projekt laden...</source>
        <translation>Charger un projet...</translation>
    </message>
    <message>
        <source>Projekt speichern...</source>
        <translation>Enregistrer le projet...</translation>
    </message>
    <message>
        <source>Panorama Projekt (*.krv);;Alle Dateien (*.*)</source>
        <translation>Projet de panorama (*.krv);;Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>Ein Panorama muss aus mindestens zwei Bildern bestehen. Trotzdem fortfahren?</source>
        <translation>Un panorama nécessite au moins deux images. Continuer quand même&#xa0;?</translation>
    </message>
    <message>
        <source>Keine Vorgaben für Brennweite und Horizont eingestellt! Jetzt einstellen?</source>
        <translation>Aucun préréglage défini pour la focale et l&apos;horizon&#xa0;! Les définir maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Keine Vorgaben für die Brennweite eingestellt! Jetzt einstellen?</source>
        <translation>Aucun préréglage défini pour la focale&#xa0;! Les définir maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Für einen Großteil der Gitterbilder konnte kein Zusammenhang hergestellt werden. Die Postion dieser Bilder wurde nur geschätzt.
Möglicherweise waren die Vorgaben im Gitter-Assistenten nicht passend oder zu streng.
Einstellungen ändern?</source>
        <translation>Aucun lien n&apos;a pu être établi pour la plupart des images de la grille. La position de ces images n&apos;a été qu&apos;estimée.
Les préréglages de l&apos;assistant de grille étaient peut-être inadaptés ou trop stricts.
Modifier les paramètres&#xa0;?</translation>
    </message>
    <message>
        <source>Für die Bilder im Gitter konnte kein Zusammenhang hergestellt werden.
Möglicherweise waren die Vorgaben im Gitter-Assistenten nicht passend oder zu streng.
Einstellungen ändern?</source>
        <translation>Aucun lien n&apos;a pu être établi pour les images de la grille.
Les préréglages de l&apos;assistant de grille étaient peut-être inadaptés ou trop stricts.
Modifier les paramètres&#xa0;?</translation>
    </message>
    <message>
        <source>Einstellungen ändern</source>
        <translation>Modifier les paramètres</translation>
    </message>
    <message>
        <source>Fortfahren</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Die Bilder im Panorama stimmen nur schlecht überein.
Mögliche Ursachen sind eine falsch bestimmte Brennweite, sehr große Linsenverzerrung
oder falsche Bildzuordnungen.

Sie sollten zunächst in der Bildübersicht prüfen, ob es sich nur um einzelne Bildverknüpfungen handelt,
diese können im Kontrollpunkteditor korrigiert werden,
oder ob unter &quot;Vorgaben&quot; die Brennweite oder Linsenkorrektur geändert werden muss.</source>
        <translation>Les images du panorama ne concordent que médiocrement.
Causes possibles : une focale mal déterminée, une très forte distorsion de l&apos;objectif
ou de mauvaises correspondances d&apos;images.

Vérifiez d&apos;abord dans la vue d&apos;ensemble des images s&apos;il ne s&apos;agit que de quelques liaisons d&apos;images,
qui peuvent être corrigées dans l&apos;éditeur de points de contrôle,
ou s&apos;il faut modifier la focale ou la correction d&apos;objectif sous &quot;Préréglages&quot;.</translation>
    </message>
    <message>
        <source>  a) Die Ausrichtung mit aufwändigerer Erkennung wiederholen
  b) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten
  c) Die fehlenden Bilder anhand ihrer Metadaten platzieren
  d) Fortfahren</source>
        <translation>  a) répéter l&apos;alignement avec une détection plus poussée
  b) modifier les correspondances dans l&apos;éditeur de points de contrôle
  c) placer les images manquantes d&apos;après leurs métadonnées
  d) continuer</translation>
    </message>
    <message>
        <source>  a) Die Ausrichtung mit aufwändigerer Erkennung wiederholen
  b) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten
  c) Fortfahren</source>
        <translation>  a) répéter l&apos;alignement avec une détection plus poussée
  b) modifier les correspondances dans l&apos;éditeur de points de contrôle
  c) continuer</translation>
    </message>
    <message>
        <source>  a) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten
  b) Die fehlenden Bilder anhand ihrer Metadaten platzieren
  c) Fortfahren</source>
        <translation>  a) modifier les correspondances dans l&apos;éditeur de points de contrôle
  b) placer les images manquantes d&apos;après leurs métadonnées
  c) continuer</translation>
    </message>
    <message>
        <source>  a) Die Zuordnung mit dem Kontrollpunkteditor bearbeiten
  b) Fortfahren</source>
        <translation>  a) modifier les correspondances dans l&apos;éditeur de points de contrôle
  b) continuer</translation>
    </message>
    <message>
        <source>Metadaten nutzen</source>
        <translation>Utiliser les métadonnées</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Répéter</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!
Fortfahren?</source>
        <translation>L&apos;image panoramique déjà calculée sera abandonnée en cas de modification ou de nouveau calcul&#xa0;!
Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!
Eingefügte Hotspots und Nachbearbeitungen gehen verloren.
Fortfahren?</source>
        <translation>L&apos;image panoramique déjà calculée sera abandonnée en cas de modification ou de nouveau calcul&#xa0;!
Les hotspots insérés et les post-traitements seront perdus.
Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!
Eingefügte Hotspots gehen verloren.
Fortfahren?</source>
        <translation>L&apos;image panoramique déjà calculée sera abandonnée en cas de modification ou de nouveau calcul&#xa0;!
Les hotspots insérés seront perdus.
Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!
Nachbearbeitungen gehen verloren.
Fortfahren?</source>
        <translation>L&apos;image panoramique déjà calculée sera abandonnée en cas de modification ou de nouveau calcul&#xa0;!
Les post-traitements seront perdus.
Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Die Bilder wurden offenbar mit unterschiedlicher Brennweite aufgenommen.
Korvane erwartet, dass alle Bilder mit gleicher Brennweite aufgenommen wurden,
ansonsten kann es zu Problemen beim Zusammenfügen kommen.
Fortfahren?</source>
        <translation>Les images ont apparemment été prises avec des focales différentes.
Korvane suppose que toutes les images ont été prises avec la même focale,
sinon l&apos;assemblage risque de poser des problèmes.
Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>%1 ist bereits vorhanden.
Möchten Sie sie ersetzen?</source>
        <translation>%1 existe déjà.
Voulez-vous le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Es ist keine Seite zum Drucken ausgewählt!</source>
        <translation>Aucune page n&apos;est sélectionnée pour l&apos;impression&#xa0;!</translation>
    </message>
    <message>
        <source>Panorama-Bild</source>
        <translation>Image panoramique</translation>
    </message>
    <message>
        <source>Fehler beim Drucken</source>
        <translation>Erreur d&apos;impression</translation>
    </message>
    <message>
        <source>Drucken...</source>
        <translation>Imprimer...</translation>
    </message>
    <message>
        <source>Millimeter</source>
        <translation>Millimètres</translation>
    </message>
    <message>
        <source>Zoll</source>
        <translation>pouces</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Einrichten...</source>
        <translation>Configurer...</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Diese Seite drucken</source>
        <translation>Imprimer cette page</translation>
    </message>
    <message>
        <source>Berechnung wirklich abbrechen?</source>
        <translation>Voulez-vous vraiment annuler le calcul&#xa0;?</translation>
    </message>
    <message>
        <source>Bei Abbruch werden die Einzelbilder wiederhergestellt.
Alle Berechnungen am Panorama gehen verloren !
Wirklich abbrechen?</source>
        <translation>En cas d&apos;annulation, les images sources seront restaurées.
Tous les calculs effectués sur le panorama seront perdus&#xa0;!
Vraiment annuler&#xa0;?</translation>
    </message>
    <message>
        <source>Vorgang wird abgebrochen</source>
        <translation>Annulation de l&apos;opération en cours</translation>
    </message>
    <message>
        <source>Diesen Hinweis nicht mehr anzeigen</source>
        <translation>Ne plus afficher ce message</translation>
    </message>
    <message>
        <source>Bild %d und %d:</source>
        <translation>Images %d et %d&#xa0;:</translation>
    </message>
    <message>
        <source>Bild %d:</source>
        <translation>Image %d&#xa0;:</translation>
    </message>
    <message>
        <source>1 Bild in</source>
        <translation>1 image en</translation>
    </message>
    <message>
        <source>%d von insgesamt %d Belichtungsreihen in</source>
        <translation>%d sur %d séries d&apos;expositions en</translation>
    </message>
    <message>
        <source>%d von insgesamt %d Bildern in</source>
        <translation>%d sur %d images en</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht geschrieben werden!</source>
        <translation>Impossible d&apos;écrire le fichier %1&#xa0;!</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Enregistrer les paramètres</translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation>Nom&#xa0;:</translation>
    </message>
    <message>
        <source>Die Einstellung &apos;%1&apos; überschreiben?</source>
        <translation>Écraser le réglage &apos;%1&apos;&#xa0;?</translation>
    </message>
    <message>
        <source>Einstellung konnte nicht gespeichert werden!
Die Bezeichnung enthielt möglicherweise ein ungültiges Zeichen.</source>
        <translation>Le réglage n&apos;a pas pu être enregistré&#xa0;!
Le nom contenait peut-être un caractère non valide.</translation>
    </message>
    <message>
        <source>Diese Einstellung wirklich löschen?</source>
        <translation>Supprimer vraiment ce réglage&#xa0;?</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelöscht werden!</source>
        <translation>Le fichier %1 ne peut pas être supprimé&#xa0;!</translation>
    </message>
    <message>
        <source>Interaktives 3D-Panorama</source>
        <translation>Panorama 3D interactif</translation>
    </message>
    <message>
        <source>Flaches 2D-Zoom-Bild</source>
        <translation>Image zoomable 2D à plat</translation>
    </message>
    <message>
        <source>Der Ausgabe-Ordner „%1“ existiert nicht.
Bitte einen anderen Ordner wählen!</source>
        <translation>Le dossier de sortie « %1 » n&apos;existe pas.
Veuillez choisir un autre dossier&#xa0;!</translation>
    </message>
    <message>
        <source>%1 besteht bereits.
Möchten Sie sie ersetzen?</source>
        <translation>%1 existe déjà.
Voulez-vous le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Interaktives Panorama/Zoom-Bild speichern...</source>
        <translation>Enregistrer le panorama interactif/l&apos;image zoomable...</translation>
    </message>
    <message>
        <source>Webseite mit interaktivem Panorama/Zoom-Bild (*.html)</source>
        <translation>Page web avec panorama interactif/image zoomable (*.html)</translation>
    </message>
    <message>
        <source>JPEG-Optionen</source>
        <translation>Options JPEG</translation>
    </message>
    <message>
        <source>Qualität:</source>
        <translation>Qualité&#xa0;:</translation>
    </message>
    <message>
        <source>PNG-Optionen</source>
        <translation>Options PNG</translation>
    </message>
    <message>
        <source>Kompression:</source>
        <translation>Compression&#xa0;:</translation>
    </message>
    <message>
        <source>TIFF-Optionen (HDR)</source>
        <translation>Options TIFF (HDR)</translation>
    </message>
    <message>
        <source>TIFF-Optionen</source>
        <translation>Options TIFF</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Ausrichtung optimieren...</source>
        <translation>Optimisation de l&apos;alignement...</translation>
    </message>
    <message>
        <source>Bilder ausrichten - Bild </source>
        <translation>Alignement des images - image </translation>
    </message>
    <message>
        <source>Bilder ausrichten - Optimierung...</source>
        <translation>Alignement des images - optimisation...</translation>
    </message>
    <message>
        <source>Brennweite abschätzen...</source>
        <translation>Estimation de la focale...</translation>
    </message>
    <message>
        <source>Vignettierung abschätzen...</source>
        <translation>Estimation du vignetage...</translation>
    </message>
    <message>
        <source>Details anpassen...</source>
        <translation>Ajustement des détails...</translation>
    </message>
    <message>
        <source>Überblenden...</source>
        <translation>Fusion des bords...</translation>
    </message>
    <message>
        <source>Bild %ls laden...</source>
        <translation>Chargement de l&apos;image %ls...</translation>
    </message>
    <message>
        <source>Bild(er) drehen</source>
        <translation>Rotation de l&apos;image ou des images</translation>
    </message>
    <message>
        <source>Skalieren</source>
        <translation>Redimensionner</translation>
    </message>
    <message>
        <source>Überblenden/Rendern (1/2)...</source>
        <translation>Fusion des bords/calcul (1/2)...</translation>
    </message>
    <message>
        <source>Überblenden/Rendern (2/2)...</source>
        <translation>Fusion des bords/calcul (2/2)...</translation>
    </message>
    <message>
        <source>Überblenden/Rendern...</source>
        <translation>Fusion des bords/calcul...</translation>
    </message>
    <message>
        <source>Speichern als Bild...</source>
        <translation>Enregistrement en tant qu&apos;image...</translation>
    </message>
    <message>
        <source>Speichern als HDR-Bild...</source>
        <translation>Enregistrement en tant qu&apos;image HDR...</translation>
    </message>
    <message>
        <source>Speichern als interaktives Panorama...</source>
        <translation>Enregistrement du panorama interactif...</translation>
    </message>
    <message>
        <source>Bilder verformen...</source>
        <translation>Déformation des images...</translation>
    </message>
    <message>
        <source>Bildüberlappungen ermitteln...</source>
        <translation>Recherche des chevauchements d&apos;images...</translation>
    </message>
    <message>
        <source>Bild %d verformen...</source>
        <translation>Déformation de l&apos;image %d...</translation>
    </message>
    <message>
        <source>Überlappung Bild %d und %d suchen...</source>
        <translation>Chevauchement des images %d et %d...</translation>
    </message>
    <message>
        <source>Panoramabild berechnen</source>
        <translation>Calcul de l&apos;image panoramique</translation>
    </message>
    <message>
        <source>Zuschneiden</source>
        <translation>Recadrage</translation>
    </message>
    <message>
        <source>Filter anwenden</source>
        <translation>Application des filtres</translation>
    </message>
    <message>
        <source>Fehler beim Laden von %ls !</source>
        <translation>Erreur lors du chargement de %ls&#xa0;!</translation>
    </message>
    <message>
        <source>Unbekanntes Bildformat in Datei %ls !</source>
        <translation>Format d&apos;image inconnu dans le fichier %ls&#xa0;!</translation>
    </message>
    <message>
        <source>Fehler beim Laden als Bild von %ls !</source>
        <translation>Erreur lors du chargement de %ls comme image&#xa0;!</translation>
    </message>
    <message>
        <source>Hotspot-Bitmaps dürfen nur eine maximale Breite oder Höhe von %d Pixel aufweisen!</source>
        <translation>Les images de hotspot ne doivent pas dépasser %d pixels de largeur ou de hauteur&#xa0;!</translation>
    </message>
    <message>
        <source>Nur sehr kleine Überlappungen gefunden!
Trotzdem versuchen Brennweite zu bestimmen?</source>
        <translation>Seuls de très petits chevauchements ont été trouvés&#xa0;!
Essayer quand même de déterminer la focale&#xa0;?</translation>
    </message>
    <message>
        <source>Nicht ausreichend Speicher im System verfügbar!
Versuchen Sie das Panorama mit verkleinerten Ausgangsbildern neu zu erzeugen!</source>
        <translation>Mémoire système insuffisante&#xa0;!
Essayez de recréer le panorama à partir d&apos;images sources réduites&#xa0;!</translation>
    </message>
    <message>
        <source>Nicht ausreichend temporärer Speicher auf der Festplatte verfügbar!
Bitte ändern Sie das Laufwerk zum Speichern temporärer Dateien.</source>
        <translation>Espace temporaire insuffisant sur le disque dur&#xa0;!
Veuillez changer le lecteur des fichiers temporaires.</translation>
    </message>
    <message>
        <source>%d x %d Pixel</source>
        <translation>%d x %d pixels</translation>
    </message>
    <message>
        <source> Ansicht: %.2f%%</source>
        <translation> Vue : %.2f %%</translation>
    </message>
    <message>
        <source>Seitenzahl: %d x %d Seiten</source>
        <translation>Pages : %d x %d</translation>
    </message>
    <message>
        <source>%d Seite(n) ausgewählt</source>
        <translation>%d page(s) sélectionnée(s)</translation>
    </message>
    <message>
        <source>Status: %ls</source>
        <translation>État : %ls</translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Bild wurde nicht gespeichert!</source>
        <translation>Erreur lors de l&apos;enregistrement&#xa0;! L&apos;image n&apos;a pas été enregistrée&#xa0;!</translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Datenträger möglicherweise voll oder schreibgeschützt.</source>
        <translation>Erreur lors de l&apos;enregistrement&#xa0;! Le disque est peut-être plein ou protégé en écriture.</translation>
    </message>
    <message>
        <source>Vollbild-Fischauge</source>
        <translation>Fisheye plein cadre</translation>
    </message>
    <message>
        <source>Rundbild-Fischauge</source>
        <translation>Fisheye circulaire</translation>
    </message>
    <message>
        <source>reguläres Objektiv</source>
        <translation>objectif standard</translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Datenträger voll oder schreibgeschützt?</source>
        <translation>Erreur lors de l&apos;enregistrement&#xa0;! Disque plein ou protégé en écriture&#xa0;?</translation>
    </message>
    <message>
        <source>Links-oben</source>
        <translation>En haut à gauche</translation>
    </message>
    <message>
        <source>Links-Mitte</source>
        <translation>Au milieu à gauche</translation>
    </message>
    <message>
        <source>Links-unten</source>
        <translation>En bas à gauche</translation>
    </message>
    <message>
        <source>Mitte-oben</source>
        <translation>En haut au centre</translation>
    </message>
    <message>
        <source>Zentriert</source>
        <translation>Centré</translation>
    </message>
    <message>
        <source>Mitte-unten</source>
        <translation>En bas au centre</translation>
    </message>
    <message>
        <source>Rechts-oben</source>
        <translation>En haut à droite</translation>
    </message>
    <message>
        <source>Rechts-Mitte</source>
        <translation>Au milieu à droite</translation>
    </message>
    <message>
        <source>Rechts-unten</source>
        <translation>En bas à droite</translation>
    </message>
    <message>
        <source>Die Dateien für das interaktive Panorama/Zoom-Bild wurden erfolgreich gespeichert!
Im Ordner %1 wurden folgende Dateien erstellt:
%2Gesamtgröße der Dateien: %3 KB

Jetzt im Browser anzeigen?</source>
        <translation>Les fichiers du panorama interactif/de l&apos;image zoomable ont été enregistrés&#xa0;!
Les fichiers suivants ont été créés dans le dossier %1 :
%2Taille totale des fichiers : %3 Ko

Afficher maintenant dans le navigateur&#xa0;?</translation>
    </message>
    <message>
        <source>Die Datei %1 konnte nicht geöffnet werden.</source>
        <translation>Impossible d&apos;ouvrir le fichier %1.</translation>
    </message>
    <message>
        <source>Das Handbuch wurde nicht gefunden:
%1</source>
        <translation>Le manuel est introuvable&#xa0;:
%1</translation>
    </message>
    <message>
        <source>Die Dokumentation des Korvane Viewers wurde nicht gefunden:
%1</source>
        <translation>La documentation du Korvane Viewer est introuvable&#xa0;:
%1</translation>
    </message>
    <message>
        <source>%1 ist eines der Einzelbilder des Panoramas und wird nicht überschrieben.</source>
        <translation>%1 est l&apos;une des images sources du panorama et n&apos;est pas écrasée.</translation>
    </message>
    <message>
        <source>%1 ist die Projektdatei und wird nicht überschrieben.</source>
        <translation>%1 est le fichier du projet et n&apos;est pas écrasé.</translation>
    </message>
    <message>
        <source>%1 besteht bereits und ist keine früher ausgegebene HTML5-Seite: die im Projekt gespeicherte Ausgabe überschreibt sie nicht.</source>
        <translation>%1 existe déjà et n&apos;est pas une page HTML5 produite auparavant&#xa0;: la sortie enregistrée dans le projet ne l&apos;écrase pas.</translation>
    </message>
    <message>
        <source>%1 besteht bereits und ist kein früher ausgegebenes Bild dieses Formats: die im Projekt gespeicherte Ausgabe überschreibt es nicht.</source>
        <translation>%1 existe déjà et n&apos;est pas une image de ce format produite auparavant&#xa0;: la sortie enregistrée dans le projet ne l&apos;écrase pas.</translation>
    </message>
    <message>
        <source>Es ist kein Drucker eingerichtet.

Mit &apos;Einrichten...&apos; können Sie einen Drucker oder die Ausgabe in eine PDF-Datei wählen; das Poster wird dann auf dessen Seiten verteilt.</source>
        <translation>Aucune imprimante n&apos;est configurée.

Utilisez «&#xa0;Configurer...&#xa0;» pour choisir une imprimante ou la sortie dans un fichier PDF&#xa0;; l&apos;affiche est alors répartie sur ses pages.</translation>
    </message>
    <message>
        <source>%1 besteht bereits und gehört nicht zu einer früheren Ausgabe dieser Seite: der Export überschreibt es nicht.</source>
        <translation>%1 existe déjà et n&apos;appartient pas à une sortie antérieure de cette page&#xa0;: l&apos;exportation ne l&apos;écrase pas.</translation>
    </message>
    <message>
        <source>Ein im Panorama enthaltenes Bild ist an seinem Speicherort ein Ordner, keine Datei: %ls
Sollen die Bilder in einem anderen Verzeichnis gesucht werden?</source>
        <translation>À l’emplacement d’une image du panorama se trouve un dossier, pas un fichier&#xa0;: %ls
Chercher les images dans un autre dossier&#xa0;?</translation>
    </message>
    <message>
        <source>Ein im Panorama enthaltenes Bild ist an seinem Speicherort eine benannte Pipe (FIFO), keine Datei: %ls
Sollen die Bilder in einem anderen Verzeichnis gesucht werden?</source>
        <translation>À l’emplacement d’une image du panorama se trouve un tube nommé (FIFO), pas un fichier&#xa0;: %ls
Chercher les images dans un autre dossier&#xa0;?</translation>
    </message>
    <message>
        <source>Ein im Panorama enthaltenes Bild ist an seinem Speicherort ein Gerät, keine Datei: %ls
Sollen die Bilder in einem anderen Verzeichnis gesucht werden?</source>
        <translation>À l’emplacement d’une image du panorama se trouve un périphérique, pas un fichier&#xa0;: %ls
Chercher les images dans un autre dossier&#xa0;?</translation>
    </message>
    <message>
        <source>Ein im Panorama enthaltenes Bild ist an seinem Speicherort keine gewöhnliche Datei: %ls
Sollen die Bilder in einem anderen Verzeichnis gesucht werden?</source>
        <translation>À l’emplacement d’une image du panorama, il n’y a pas de fichier ordinaire&#xa0;: %ls
Chercher les images dans un autre dossier&#xa0;?</translation>
    </message>
    <message>
        <source>float</source>
        <translation>flottant</translation>
    </message>
    <message>
        <source>integer</source>
        <translation>entier</translation>
    </message>
    <message>
        <source>Weitere %d Dateien konnten nicht geladen werden.</source>
        <translation>%d autres fichiers n&apos;ont pas pu être chargés.</translation>
    </message>
    <message>
        <source>(%1 KB)</source>
        <translation>(%1 Ko)</translation>
    </message>
    <message>
        <source>Bilddaten:</source>
        <translation>Données d&apos;image :</translation>
    </message>
    <message>
        <source>Die Bilder %ls und %ls liegen nicht dort, wo ihre Kontrollpunkte sie hinlegen (im Mittel %.0f Pixel auseinander): die Ausrichtung ist fehlgeschlagen.</source>
        <translation>Les images %ls et %ls ne sont pas là où leurs points de contrôle les placent (%.0f pixels d&apos;écart en moyenne) : l&apos;alignement a échoué.</translation>
    </message>
    <message>
        <source>Die Bilder %ls und %ls liegen übereinander, doch keine Kontrollpunkte verbinden sie: die Ausrichtung ist fehlgeschlagen.</source>
        <translation>Les images %ls et %ls sont superposées, mais aucun point de contrôle ne les relie : l&apos;alignement a échoué.</translation>
    </message>
    <message>
        <source>Zwischen den Bildern %ls und %ls bleibt im Panorama eine Lücke von %.0f Grad, die kein Bild abdeckt: die Ausrichtung ist fehlgeschlagen.</source>
        <translation>Entre les images %ls et %ls, le panorama présente un vide de %.0f degrés qu&apos;aucune image ne couvre : l&apos;alignement a échoué.</translation>
    </message>
    <message>
        <source>Die Karte wurde nicht exportiert: Jede Kartenart, auch OpenStreetMap, wird über Google Maps geladen und braucht einen Google Maps API-Key (mindestens 10 Zeichen).</source>
        <translation>La carte n’a pas été exportée&#xa0;: chaque type de carte, OpenStreetMap compris, est chargé par Google Maps et nécessite une clé API Google Maps (au moins 10 caractères).</translation>
    </message>
    <message>
        <source>%1: keine Datei</source>
        <translation>%1 : pas un fichier</translation>
    </message>
    <message>
        <source>%1: kein Bild</source>
        <translation>%1 : pas une image</translation>
    </message>
    <message>
        <source>%1: keine Tondatei (MP3, Ogg, WAV, FLAC oder MP4)</source>
        <translation>%1 : pas un fichier son (MP3, Ogg, WAV, FLAC ou MP4)</translation>
    </message>
    <message>
        <source>%1 ist eine symbolische Verknüpfung: die im Projekt gespeicherte Ausgabe wird nicht durch sie hindurch geschrieben.</source>
        <translation>%1 est un lien symbolique : la sortie enregistrée dans le projet n&apos;est pas écrite à travers lui.</translation>
    </message>
    <message>
        <source>%1 wurde von diesem Programm für ein anderes Projekt ausgegeben: die im Projekt gespeicherte Ausgabe überschreibt es nicht.</source>
        <translation>%1 a été écrit par ce programme pour un autre projet : la sortie enregistrée dans le projet ne le remplace pas.</translation>
    </message>
    <message>
        <source>Die im Projekt gespeicherte Ausgabe %1 liegt außerhalb des Projektordners %2.</source>
        <translation>La sortie %1 enregistrée dans le projet se trouve hors du dossier du projet %2.</translation>
    </message>
    <message>
        <source>Trotzdem dort speichern?</source>
        <translation>L&apos;enregistrer là quand même ?</translation>
    </message>
    <message>
        <source>Die Bilder %ls und %ls liegen übereinander, zeigen aber nicht dasselbe: die Ausrichtung ist fehlgeschlagen.</source>
        <translation>Les images %ls et %ls sont superposées mais ne montrent pas la même vue : l&apos;alignement a échoué.</translation>
    </message>
    <message>
        <source>Das Bild von %1 x %2 Pixeln braucht zum Laden %3 MB Speicher, mehr als die %4 MB, die das Programm nutzen darf.</source>
        <translation>L&apos;image de %1 x %2 pixels demande %3 Mo de mémoire pour être chargée, plus que les %4 Mo que le programme peut utiliser.</translation>
    </message>
    <message>
        <source>%1 wurde von diesem Programm ohne Projekt ausgegeben (etwa über die Befehlszeile): die im Projekt gespeicherte Ausgabe überschreibt es nicht.</source>
        <translation>%1 a été écrit par ce programme sans projet (par la ligne de commande, par exemple) : la sortie enregistrée dans le projet ne le remplace pas.</translation>
    </message>
    <message>
        <source>%1 ist ein Bitmap, dessen Kennzeichen kein Projekt nachweisen kann: die im Projekt gespeicherte Ausgabe überschreibt es nicht.</source>
        <translation>%1 est un bitmap, dont la marque ne peut attester aucun projet : la sortie enregistrée dans le projet ne le remplace pas.</translation>
    </message>
    <message>
        <source>%1 trägt ein Kennzeichen dieses Programms, das diese Installation nicht bestätigt (empfangen, umbenannt oder nachgemacht): die im Projekt gespeicherte Ausgabe überschreibt es nicht.</source>
        <translation>%1 porte une marque de ce programme que cette installation ne confirme pas (reçue, renommée ou contrefaite) : la sortie enregistrée dans le projet ne le remplace pas.</translation>
    </message>
    <message>
        <source>Das Projekt speichert für %1 Bild(er) eine Streifendrehung außerhalb von ±45° oder ohne gültigen Wert: sie wird als keine Drehung gelesen.</source>
        <translation>Le projet enregistre pour %1 image(s) une rotation de bande hors de ±45° ou sans valeur valable : elle est lue comme aucune rotation.</translation>
    </message>
    <message>
        <source>Das Bild von %1 x %2 Pixeln braucht zum Laden %3 MB Speicher, mehr als die %4 MB, die jetzt frei sind (das Programm darf %5 MB nutzen).</source>
        <translation>L&apos;image de %1 x %2 pixels demande %3 Mo de mémoire pour être chargée, plus que les %4 Mo libres en ce moment (le programme peut utiliser %5 Mo).</translation>
    </message>
    <message>
        <source>Die Bilder %ls und %ls zeigen dieselbe Ansicht, liegen im Panorama aber %.0f Grad auseinander: die Ausrichtung ist fehlgeschlagen.</source>
        <translation>Les images %ls et %ls montrent la même vue, mais se trouvent à %.0f degrés l&apos;une de l&apos;autre dans le panorama : l&apos;alignement a échoué.</translation>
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
        <translation>Toutes les images sources n&apos;ont pas pu être placées dans le panorama.
Aucune correspondance trouvée pour %1 images sur %2&#xa0;!
Sans correspondance&#xa0;: %3

Vous pouvez
</translation>
    </message>
</context>
<context>
    <name>QTranslator</name>
    <message>
        <source>languageName</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>languageLocale</source>
        <translation>fr-FR</translation>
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
        <translation>Paramètres d&apos;importation des images RAW</translation>
    </message>
    <message>
        <source>Einstellungen:</source>
        <translation>Paramètres&#xa0;:</translation>
    </message>
    <message>
        <source>Farbtiefe:</source>
        <translation>Profondeur de couleur&#xa0;:</translation>
    </message>
    <message>
        <source>Farbraum:</source>
        <translation>Espace colorimétrique&#xa0;:</translation>
    </message>
    <message>
        <source>RAW-Vorverarbeitung</source>
        <translation>Prétraitement RAW</translation>
    </message>
    <message>
        <source>Anwenden auf:</source>
        <translation>Appliquer à&#xa0;:</translation>
    </message>
    <message>
        <source>Kamera-Weißabgleich, falls möglich</source>
        <translation>Balance des blancs de l&apos;appareil, si possible</translation>
    </message>
    <message>
        <source>Automatischer Weißabgleich</source>
        <translation>Balance des blancs automatique</translation>
    </message>
    <message>
        <source>Belichtung:</source>
        <translation>Exposition&#xa0;:</translation>
    </message>
    <message>
        <source>Erhält bei der Raw-Entwicklung so weit wie möglich die hellsten Töne im Bild.</source>
        <translation>Préserve autant que possible les tons les plus clairs de l&apos;image lors du développement RAW.</translation>
    </message>
    <message>
        <source>Lichter rekonstruieren</source>
        <translation>Reconstruire les hautes lumières</translation>
    </message>
    <message>
        <source>Vorschau aktualisieren</source>
        <translation>Actualiser l&apos;aperçu</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>RectilinearDialog</name>
    <message>
        <source>Projektion erstellen</source>
        <translation>Créer une projection</translation>
    </message>
    <message>
        <source>Konfiguration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Projektion:</source>
        <translation>Projection&#xa0;:</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>Vue</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Horizontale Ausrichtung:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Direction horizontale&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Vertikale Ausrichtung:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Direction verticale&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Horz. Sichtfeld (HFoV):&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Champ de vision horiz. (HFoV)&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Stürzende Linien vermeiden</source>
        <translation>Éviter les lignes fuyantes</translation>
    </message>
    <message>
        <source>Nur innerhalb gültigem Bereich</source>
        <translation>Uniquement dans la zone valide</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Distanz (Kompression):&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Distance (compression)&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Kompression oben:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Compression en haut&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Kompression unten:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Compression en bas&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Sichtfeld (FoV):&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Champ de vision (FoV)&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Stärke des Fischaugen-Effekts. Bei 0 entspricht die Darstellung der rectilinearen Projektion. Der Bildwinkel reduziert sich dabei auf maximal 170°.</source>
        <translation>Intensité de l&apos;effet fisheye. À 0, l&apos;affichage correspond à la projection rectilinéaire. L&apos;angle de champ est alors limité à 170° au maximum.</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Fischaugen-Effekt:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Effet fisheye&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Vollbild-Fischauge</source>
        <translation>Fisheye plein cadre</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Horizontale Mitte:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Centre horizontal&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Vertikale Mitte:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Centre vertical&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Nur gültigen Bereich</source>
        <translation>Zone valide seule</translation>
    </message>
    <message>
        <source>Ausschnitt für Panorama auf gültigen Bereich beschränken</source>
        <translation>Limiter le cadrage du panorama à la zone valide</translation>
    </message>
    <message>
        <source>Maximales Sichtfeld</source>
        <translation>Champ de vision maximal</translation>
    </message>
    <message>
        <source>Komplettes 360x180°-Panorama berechnen</source>
        <translation>Calculer le panorama complet 360x180°</translation>
    </message>
    <message>
        <source>Transformation</source>
        <translation>Transformation</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Yaw:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Lacet&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Pitch:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Tangage&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Roll:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Roulis&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Ausgabegröße:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #000;&quot; href=&quot;#&quot;&gt;Taille de sortie&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Aktivieren um Ausgabegröße bei Änderungen der Projektion oder des Ausschnitts beizubehalten.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Activer pour conserver la taille de sortie quand la projection ou le cadrage change.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Max. Breite/Höhe:</source>
        <translation>Largeur/hauteur max.&#xa0;:</translation>
    </message>
    <message>
        <source>&lt;p&gt;Die tatsächliche Breite oder Höhe kann geringer ausfallen, wenn das maximale Sichtfeld für die Projektion erreicht ist. Zum Beispiel, wenn das Sichtfeld bereits 180° oder 360° erreicht hat.&lt;/p&gt;</source>
        <translation>&lt;p&gt;La largeur ou la hauteur réelle peut être inférieure lorsque le champ de vision maximal de la projection est atteint, par exemple lorsque le champ de vision a déjà atteint 180° ou 360°.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Aktivieren um Seitenverhältnis bei Änderungen von Breite oder Höhe beizubehalten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Activer pour conserver le rapport d&apos;aspect quand la largeur ou la hauteur change.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>&lt;p&gt;Aktivieren um Pixelgröße bei Änderungen der Projektion oder des Ausschnitts beizubehalten.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Activer pour conserver la taille en pixels quand la projection ou le cadrage change.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation>Interpolation&#xa0;:</translation>
    </message>
    <message>
        <source>Bikubische Interpolation bietet eine höhere Detailschärfe im Bild</source>
        <translation>L&apos;interpolation bicubique donne des détails plus nets dans l&apos;image</translation>
    </message>
    <message>
        <source>Seitenverhältnis:</source>
        <translation>Rapport d&apos;aspect&#xa0;:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;Ergebnis:&lt;/td&gt;&lt;td&gt; y Megapixel&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;/td&gt;&lt;td&gt;y Pixel&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot; font-size:7pt;&quot;&gt;(Originalbild: x Pixel)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;Résultat&#xa0;:&lt;/td&gt;&lt;td&gt; y mégapixels&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;/td&gt;&lt;td&gt;y pixels&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot; font-size:7pt;&quot;&gt;(Image d&apos;origine&#xa0;: x pixels)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Beispiele:</source>
        <translation>Exemples&#xa0;:</translation>
    </message>
    <message>
        <source>Zuletzt verwendet:</source>
        <translation>Récemment utilisés&#xa0;:</translation>
    </message>
    <message>
        <source>Diese Ansicht in der eingestellten Ausgabegröße berechnen</source>
        <translation>Calculer cette vue à la taille de sortie définie</translation>
    </message>
    <message>
        <source>Bild erstellen</source>
        <translation>Créer l&apos;image</translation>
    </message>
    <message>
        <source>Ergebnis</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Taille d&apos;origine</translation>
    </message>
    <message>
        <source>Ansicht vergrößern</source>
        <translation>Agrandir la vue</translation>
    </message>
    <message>
        <source>Ansicht verkleinern</source>
        <translation>Réduire la vue</translation>
    </message>
    <message>
        <source>Ansicht: 1:1</source>
        <translation>Vue&#xa0;: 1:1</translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation>Enregistrer sous...</translation>
    </message>
    <message>
        <source>Drucken...</source>
        <translation>Imprimer...</translation>
    </message>
    <message>
        <source>&lt;p&gt;Zurück zur Übersicht&lt;/p&gt;</source>
        <translation>&lt;p&gt;Retour à la vue d&apos;ensemble&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Vorherige Projektion&lt;/p&gt;</source>
        <translation>&lt;p&gt;Projection précédente&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Nächste Projektion&lt;/p&gt;</source>
        <translation>&lt;p&gt;Projection suivante&lt;/p&gt;</translation>
    </message>
    <message>
        <source>aktuell</source>
        <translation>actuel</translation>
    </message>
    <message>
        <source>%1:%2</source>
        <translation>%1:%2</translation>
    </message>
    <message>
        <source>&lt;p&gt;Einstellungen auf Vorgaben zurücksetzen. Klicken Sie mit der rechten Maustaste auf die individuellen Bezeichnungen, um einzelne Werte zurückzusetzen.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Rétablir les préréglages. Cliquez avec le bouton droit sur les libellés pour rétablir des valeurs individuelles.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vert. Sichtfeld (VFoV):</source>
        <translation>Champ de vision vert. (VFoV) :</translation>
    </message>
    <message>
        <source>Horz. Sichtfeld (HFoV):</source>
        <translation>Champ de vision horiz. (HFoV) :</translation>
    </message>
    <message>
        <source>Vert. Sichtfeld (VFoV): %1°</source>
        <translation>Champ de vision vert. (VFoV) : %1°</translation>
    </message>
    <message>
        <source>Normale perspektivische Projektion</source>
        <translation>Projection perspective normale</translation>
    </message>
    <message>
        <source>Würfelseite, 90° quadratisch</source>
        <translation>Face de cube, carré de 90°</translation>
    </message>
    <message>
        <source>180°-Pannini für Architektur und Skylines</source>
        <translation>Pannini 180° pour l&apos;architecture et les panoramas urbains</translation>
    </message>
    <message>
        <source>Little Planet-Panorama</source>
        <translation>Panorama petite planète</translation>
    </message>
    <message>
        <source>180°-Fulldome Projektion</source>
        <translation>Projection fulldome 180°</translation>
    </message>
    <message>
        <source>Vollsphärisches 360°x180°-Panorama</source>
        <translation>Panorama sphérique complet 360°x180°</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Vue d&apos;ensemble</translation>
    </message>
    <message>
        <source>Position (x/y):</source>
        <translation>Position (x/y) :</translation>
    </message>
    <message>
        <source>Transformation (y/p/r):</source>
        <translation>Transformation (l/t/r) :</translation>
    </message>
    <message>
        <source>Max. Größe:</source>
        <translation>Taille max. :</translation>
    </message>
    <message>
        <source>Hinweis: Wählen Sie per Maus den gewünschten Bildausschnitt. Mit dem Mausrad kann im Bild gezoomt werden.</source>
        <translation>Remarque : choisissez la portion d&apos;image voulue avec la souris. La molette permet de zoomer dans l&apos;image.</translation>
    </message>
    <message>
        <source>Sichtfeld einstellen...</source>
        <translation>Définir le champ de vision...</translation>
    </message>
    <message>
        <source>horizontalen Fluchtpunkt verschieben</source>
        <translation>déplacer le point de fuite horizontal</translation>
    </message>
    <message>
        <source>vertikalen Fluchtpunkt verschieben</source>
        <translation>déplacer le point de fuite vertical</translation>
    </message>
    <message>
        <source>Projektion erstellen...</source>
        <translation>Création de la projection...</translation>
    </message>
    <message>
        <source>%.2f Megapixel</source>
        <translation>%.2f mégapixels</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style=&quot;font-weight:600;&quot;&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;Ergebnis: &amp;nbsp;&lt;/td&gt;&lt;td&gt;%1&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;/td&gt;&lt;td&gt;%2 x %3 Pixel&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot;font-size:%4pt;&quot;&gt;(Originalbild: %5 x %6 Pixel)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style=&quot;font-weight:600;&quot;&gt;&lt;table&gt;&lt;tr&gt;&lt;td&gt;Résultat : &amp;nbsp;&lt;/td&gt;&lt;td&gt;%1&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;&lt;/td&gt;&lt;td&gt;%2 x %3 pixels&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;/span&gt;&lt;br/&gt;&lt;span style=&quot;font-size:%4pt;&quot;&gt;(Image d&apos;origine : %5 x %6 pixels)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Hinweis!</source>
        <translation>Remarque&#xa0;!</translation>
    </message>
    <message>
        <source>Größen über %1 Megapixel können nur direkt auf einen Datenträger ausgegeben werden! Fortfahren?</source>
        <translation>Les tailles supérieures à %1 mégapixels ne peuvent être exportées que directement sur disque&#xa0;! Continuer&#xa0;?</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Fehler beim Erstellen der Projektion!</source>
        <translation>Erreur lors de la création de la projection&#xa0;!</translation>
    </message>
    <message>
        <source>Ansicht: 1:%1</source>
        <translation>Vue : 1:%1</translation>
    </message>
    <message>
        <source>Ansicht: %1:1</source>
        <translation>Vue : %1:1</translation>
    </message>
    <message>
        <source>unbenannt</source>
        <translation>sans nom</translation>
    </message>
    <message>
        <source>Fehler!</source>
        <translation>Erreur&#xa0;!</translation>
    </message>
    <message>
        <source>Fehler beim Speichern! Datenträger voll oder schreibgeschützt?</source>
        <translation>Erreur lors de l&apos;enregistrement&#xa0;! Disque plein ou protégé en écriture&#xa0;?</translation>
    </message>
    <message>
        <source>Wählen Sie per Maus den gewünschten Bildausschnitt. Mit dem Mausrad kann im Bild gezoomt werden.</source>
        <translation>Choisissez la portion d&apos;image voulue avec la souris. La molette permet de zoomer dans l&apos;image.</translation>
    </message>
    <message>
        <source>Übersicht über die verfügbaren Projektionen</source>
        <translation>Vue d&apos;ensemble des projections disponibles</translation>
    </message>
    <message>
        <source>Perspektivisch (Rectilinear)</source>
        <translation>Rectilinéaire (perspective)</translation>
    </message>
    <message>
        <source>Perspektivische (rectilineare) Projektion</source>
        <translation>Projection rectilinéaire (perspective)</translation>
    </message>
    <message>
        <source>Diese Projektion ahmt ein normales Kameraobjektiv nach und zeigt gerade Linien als gerade an, ohne die Winkel zu verändern. Sie ist ideal für schmale Sichtfelder, kann aber bei Weitwinkelansichten Objekte in Randnähe verzerren.</source>
        <translation>Cette projection imite un objectif photo normal et rend les lignes droites droites sans modifier les angles. Elle est idéale pour les champs de vision étroits, mais peut déformer les objets proches des bords dans les vues grand angle.</translation>
    </message>
    <message>
        <source>Pannini</source>
        <translation>Pannini</translation>
    </message>
    <message>
        <source>Pannini Projektion</source>
        <translation>Projection Pannini</translation>
    </message>
    <message>
        <source>Ideal für eine natürlich wirkende Darstellung von Weitwinkelansichten weit über einen Winkel von 180° hinaus. Diese von klassischen Architekturzeichnungen inspirierte Projektion reduziert Verzerrungen in Weitwinkelansichten, indem sie gerade vertikale Linien als gerade erhält und eine Balance zwischen Perspektive und Kompression findet. Sie eignet sich hervorragend für Innenraum-, Architektur- und Stadtfotografie.</source>
        <translation>Idéale pour un rendu naturel des vues grand angle bien au-delà de 180°. Inspirée des dessins d&apos;architecture classiques, cette projection réduit les distorsions des vues grand angle en gardant droites les lignes verticales et en équilibrant perspective et compression. Elle convient parfaitement à la photographie d&apos;intérieur, d&apos;architecture et urbaine.</translation>
    </message>
    <message>
        <source>Little Planet (Stereographisch)</source>
        <translation>Petite planète (stéréographique)</translation>
    </message>
    <message>
        <source>Little Planet (stereographische) Projektion</source>
        <translation>Projection petite planète (stéréographique)</translation>
    </message>
    <message>
        <source>Dieser Typ von Fischaugen-Projektion erzeugt einen kreisförmigen, planetenähnlichen Effekt, indem das Panorama als Kugel auf eine Ebene projiziert wird. Sie ist beliebt für kreative und künstlerische Darstellungen von Panoramabildern.</source>
        <translation>Ce type de projection fisheye crée un effet circulaire, semblable à une planète, en projetant le panorama comme une sphère sur un plan. Elle est appréciée pour les présentations créatives et artistiques d&apos;images panoramiques.</translation>
    </message>
    <message>
        <source>Fischauge (Equidistant)</source>
        <translation>Fisheye (équidistant)</translation>
    </message>
    <message>
        <source>Fischaugen-Projektion (equidistant)</source>
        <translation>Projection fisheye (équidistante)</translation>
    </message>
    <message>
        <source>Diese Projektion bildet eine Art von Fischaugen-Objektiv nach. Bei der äquidistanten Fischaugenprojektion bleiben die Entfernungen vom Bildmittelpunkt zu jedem anderen Punkt auf dem Bild erhalten, was zu geraden Linien führt, die nach außen strahlen. Projektionen von 180° und mehr, die senkrecht nach oben zeigen, werden in Planeterien als sog. Fulldome-Projektionen genutzt.</source>
        <translation>Cette projection imite un type d&apos;objectif fisheye. La projection fisheye équidistante conserve les distances du centre de l&apos;image à tout autre point de l&apos;image, ce qui donne des lignes droites rayonnant vers l&apos;extérieur. Les projections de 180° et plus dirigées vers le haut sont utilisées dans les planétariums comme projections dites fulldome.</translation>
    </message>
    <message>
        <source>Fischauge (Orthographisch)</source>
        <translation>Fisheye (orthographique)</translation>
    </message>
    <message>
        <source>Fischaugen-Projektion (orthographisch)</source>
        <translation>Projection fisheye (orthographique)</translation>
    </message>
    <message>
        <source>Nachbildung einer weiteren Art von Fischaugen-Objektiv mit einem maximalen Sichtfeld von 180°. Das projizierte Bild erscheint dabei wie eine Kugel. Es ergeben sich starke Verzerrungen in der Nähe des Bildrandes, aber das Bild ist in der Mitte weniger gestaucht.</source>
        <translation>Imite un autre type d&apos;objectif fisheye avec un champ de vision maximal de 180°. L&apos;image projetée ressemble à une sphère. Les distorsions sont fortes près du bord de l&apos;image, mais l&apos;image est moins comprimée au centre.</translation>
    </message>
    <message>
        <source>Sphärisch (Equirectangular)</source>
        <translation>Sphérique (équirectangulaire)</translation>
    </message>
    <message>
        <source>Sphärische Projektion (equirectangular)</source>
        <translation>Projection sphérique (équirectangulaire)</translation>
    </message>
    <message>
        <source>Diese Projektion bildet Längen- und Breitengrade direkt auf ein rechteckiges Bild ab. Sie ist der Standard für 360°-Panoramen und virtuelle Rundgänge, verursacht aber in der Nähe der Pole eine extreme Streckung.</source>
        <translation>Cette projection reporte directement les méridiens et les parallèles sur une image rectangulaire. C&apos;est la norme pour les panoramas à 360° et les visites virtuelles, mais elle provoque un étirement extrême près des pôles.</translation>
    </message>
    <message>
        <source>Miller</source>
        <translation>Miller</translation>
    </message>
    <message>
        <source>Miller-Projektion</source>
        <translation>Projection de Miller</translation>
    </message>
    <message>
        <source>Eine modifizierte Mercator-Projektion, die Verzerrungen in der Nähe der Pole reduziert. Sie kann visuell ansprechender sein als die standardmäßige equirektangulare Projektion, wobei ein zylindrisches Layout beibehalten wird.</source>
        <translation>Une projection de Mercator modifiée qui réduit les distorsions près des pôles. Elle peut être plus agréable à l&apos;œil que la projection équirectangulaire standard tout en conservant une disposition cylindrique.</translation>
    </message>
    <message>
        <source>Gall (Stereographisch)</source>
        <translation>Gall (stéréographique)</translation>
    </message>
    <message>
        <source>Gall-Projektion (stereographisch)</source>
        <translation>Projection de Gall (stéréographique)</translation>
    </message>
    <message>
        <source>Die stereografische Gall-Projektion ist eine Form der zylindrischen Projektion. Sie ist ein Kompromiss zwischen Form- und Flächenverzerrung. Sie bietet eine visuell ansprechende Möglichkeit zur Darstellung großer Sichtfelder mit minimaler Verzerrung im Bereich der Mitten.</source>
        <translation>La projection stéréographique de Gall est une forme de projection cylindrique. C&apos;est un compromis entre la distorsion des formes et celle des surfaces. Elle permet de montrer agréablement de grands champs de vision avec une distorsion minimale au centre.</translation>
    </message>
    <message>
        <source>Mercator</source>
        <translation>Mercator</translation>
    </message>
    <message>
        <source>Mercator-Projektion</source>
        <translation>Projection de Mercator</translation>
    </message>
    <message>
        <source>Als eine Art der Zylinderprojektion erhält die Meractor-Projektion die lokalen Winkel, führt aber zu einer starken Verzerrung in der Nähe der Pole. Diese Projektion kann kreativ in Panoramabildern eingesetzt werden und ist ideal, wenn ein Seitenverhältnis von 1:1 erwünscht ist.</source>
        <translation>Forme de projection cylindrique, la projection de Mercator conserve les angles locaux mais provoque une forte distorsion près des pôles. Cette projection peut être utilisée de manière créative dans les images panoramiques et est idéale lorsqu&apos;un rapport d&apos;aspect de 1:1 est souhaité.</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrique</translation>
    </message>
    <message>
        <source>Zylindrische Projektion</source>
        <translation>Projection cylindrique</translation>
    </message>
    <message>
        <source>Bildet die 360°-Ansicht auf die Innenseite eines Zylinders ab, der wiederum als flaches Bild ausgerollt wird. Gerade, vertikale Linien bleiben wie bei allen Arten der Zylinderprojektion erhalten, alle horizontalen Linien mit Ausnahme der Horizontlinie sind gekrümmt. Vertikal ist der maximale Bildwinkel auf ca. 120° begrenzt. Darüber hinaus sind die Randbereiche stark verzerrt.</source>
        <translation>Reporte la vue à 360° sur l&apos;intérieur d&apos;un cylindre, qui est ensuite déroulé en une image plane. Comme pour toutes les projections cylindriques, les lignes verticales restent droites ; toutes les lignes horizontales sauf l&apos;horizon sont courbées. L&apos;angle de champ vertical est limité à environ 120°. Au-delà, les bords sont fortement déformés.</translation>
    </message>
    <message>
        <source>Transversal Sphärisch (Cassini)</source>
        <translation>Sphérique transverse (Cassini)</translation>
    </message>
    <message>
        <source>Transversale sphärische Projektion (Cassini)</source>
        <translation>Projection sphérique transverse (Cassini)</translation>
    </message>
    <message>
        <source>Entspricht der sphärischen Projektion, ist aber um 90 Grad gedreht. Auf diese Weise kann sie 360 Grad vertikal und 180 Grad horizontal darstellen. Gut geeignet für Panoramen mit Schwerpunkt auf einem großen vertikalen Sichtfeld.</source>
        <translation>Comme la projection sphérique, mais tournée de 90 degrés. Elle peut ainsi montrer 360 degrés verticalement et 180 degrés horizontalement. Bien adaptée aux panoramas axés sur un grand champ de vision vertical.</translation>
    </message>
    <message>
        <source>Transversal Miller</source>
        <translation>Miller transverse</translation>
    </message>
    <message>
        <source>Transversale Miller-Projektion</source>
        <translation>Projection de Miller transverse</translation>
    </message>
    <message>
        <source>Entspricht der Miller-Projektion, jedoch um 90 Grad gedreht.</source>
        <translation>Comme la projection de Miller, mais tournée de 90 degrés.</translation>
    </message>
    <message>
        <source>Transversal Gall (Stereograpisch)</source>
        <translation>Gall transverse (stéréographique)</translation>
    </message>
    <message>
        <source>Transversale Gall-Projektion (stereograpisch)</source>
        <translation>Projection de Gall transverse (stéréographique)</translation>
    </message>
    <message>
        <source>Entspricht der stereografischen Gall-Projektion, jedoch um 90 Grad gedreht.</source>
        <translation>Comme la projection stéréographique de Gall, mais tournée de 90 degrés.</translation>
    </message>
    <message>
        <source>Transversal Mercator</source>
        <translation>Mercator transverse</translation>
    </message>
    <message>
        <source>Transversale Mercator-Projektion</source>
        <translation>Projection de Mercator transverse</translation>
    </message>
    <message>
        <source>Entspricht der Mercator-Projektion, jedoch um 90 Grad gedreht.</source>
        <translation>Comme la projection de Mercator, mais tournée de 90 degrés.</translation>
    </message>
    <message>
        <source>Transversal Zylindrisch</source>
        <translation>Cylindrique transverse</translation>
    </message>
    <message>
        <source>Transversale zylindrische Projektion</source>
        <translation>Projection cylindrique transverse</translation>
    </message>
    <message>
        <source>Äquivalent zur zylindrischen Projektion, jedoch um 90 Grad gedreht. Gut geeignet für schmale vertikale Panoramen.</source>
        <translation>Équivalente à la projection cylindrique, mais tournée de 90 degrés. Bien adaptée aux panoramas verticaux étroits.</translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation>Bilinéaire</translation>
    </message>
    <message>
        <source>Bikubisch (normal)</source>
        <translation>Bicubique (normale)</translation>
    </message>
    <message>
        <source>Bikubisch (schärfer)</source>
        <translation>Bicubique (plus nette)</translation>
    </message>
    <message>
        <source>Bikubisch (weicher)</source>
        <translation>Bicubique (plus douce)</translation>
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
        <translation>Aucune (NN)</translation>
    </message>
    <message>
        <source>Horizontale Ausrichtung:</source>
        <translation>Direction horizontale :</translation>
    </message>
    <message>
        <source>Vertikale Ausrichtung:</source>
        <translation>Direction verticale :</translation>
    </message>
    <message>
        <source>Yaw:</source>
        <translation>Yaw&#xa0;:</translation>
    </message>
    <message>
        <source>Pitch:</source>
        <translation>Pitch&#xa0;:</translation>
    </message>
    <message>
        <source>Roll:</source>
        <translation>Roll&#xa0;:</translation>
    </message>
    <message>
        <source>Distanz (Kompression):</source>
        <translation>Distance (compression) :</translation>
    </message>
    <message>
        <source>Kompression oben:</source>
        <translation>Compression en haut :</translation>
    </message>
    <message>
        <source>Kompression unten:</source>
        <translation>Compression en bas :</translation>
    </message>
    <message>
        <source>Sichtfeld (FoV):</source>
        <translation>Champ de vision (FoV)&#xa0;:</translation>
    </message>
    <message>
        <source>Fischaugen-Effekt:</source>
        <translation>Effet fisheye :</translation>
    </message>
    <message>
        <source>Horizontale Mitte:</source>
        <translation>Centre horizontal :</translation>
    </message>
    <message>
        <source>Vertikale Mitte:</source>
        <translation>Centre vertical :</translation>
    </message>
    <message>
        <source>Ausgabegröße:</source>
        <translation>Taille de sortie :</translation>
    </message>
</context>
<context>
    <name>Renderer3D</name>
    <message>
        <source>Vorschau mit geringer Qualität/niedriger Auflösung!</source>
        <translation>Aperçu en basse qualité/basse résolution&#xa0;!</translation>
    </message>
</context>
<context>
    <name>RotateDialog</name>
    <message>
        <source>Bild drehen</source>
        <translation>Faire pivoter l&apos;image</translation>
    </message>
    <message>
        <source>Winkel:</source>
        <translation>Angle&#xa0;:</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>Ränder automatisch beschneiden</source>
        <translation>Recadrer les bords automatiquement</translation>
    </message>
    <message>
        <source>Raster einblenden</source>
        <translation>Afficher la grille</translation>
    </message>
</context>
<context>
    <name>SaveAsImgDlg</name>
    <message>
        <source>Als Bild speichern...</source>
        <translation>Enregistrer comme image...</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>Nom du fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Dateityp:</source>
        <translation>Type de fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Komprimierung...</source>
        <translation>Compression...</translation>
    </message>
    <message>
        <source>Farbtiefe:</source>
        <translation>Profondeur de couleur&#xa0;:</translation>
    </message>
    <message>
        <source>8 Bit/Kanal</source>
        <translation>8 bits/canal</translation>
    </message>
    <message>
        <source>16 Bit/Kanal</source>
        <translation>16 bits/canal</translation>
    </message>
    <message>
        <source>Farbraum:</source>
        <translation>Espace colorimétrique&#xa0;:</translation>
    </message>
    <message>
        <source>beibehalten, wenn möglich</source>
        <translation>conserver si possible</translation>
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
        <translation>compatible Adobe RGB (1998)</translation>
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
        <translation>Image HDR</translation>
    </message>
    <message>
        <source>16 Bit/Kanal (float)</source>
        <translation>16 bits/canal (flottant)</translation>
    </message>
    <message>
        <source>32 Bit/Kanal (float)</source>
        <translation>32 bits/canal (flottant)</translation>
    </message>
    <message>
        <source>Linear sRGB</source>
        <translation>sRGB linéaire</translation>
    </message>
    <message>
        <source>Linear ACEScg</source>
        <translation>ACEScg linéaire</translation>
    </message>
    <message>
        <source>Linear ACES2065-1</source>
        <translation>ACES2065-1 linéaire</translation>
    </message>
    <message>
        <source>Linear Adobe RGB (1998)</source>
        <translation>Adobe RGB (1998) linéaire</translation>
    </message>
    <message>
        <source>Linear P3</source>
        <translation>P3 linéaire</translation>
    </message>
    <message>
        <source>Linear ProPhoto RGB</source>
        <translation>ProPhoto RGB linéaire</translation>
    </message>
    <message>
        <source>Linear Rec.2020</source>
        <translation>Rec.2020 linéaire</translation>
    </message>
    <message>
        <source>Linear Wide-gamut</source>
        <translation>Wide-gamut linéaire</translation>
    </message>
    <message>
        <source>Metadaten</source>
        <translation>Métadonnées</translation>
    </message>
    <message>
        <source>Exif-Daten übernehmen</source>
        <translation>Reprendre les données Exif</translation>
    </message>
    <message>
        <source>Auflösung: </source>
        <translation>Résolution&#xa0;: </translation>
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
        <translation>Enregistrer les paramètres</translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation>Nom&#xa0;:</translation>
    </message>
    <message>
        <source>HDR / Tone Mapping</source>
        <translation>HDR / mappage tonal</translation>
    </message>
    <message>
        <source>Belichtungsfusion (Exposure Fusion)</source>
        <translation>Fusion d&apos;expositions</translation>
    </message>
    <message>
        <source>Nachbearbeitung</source>
        <translation>Post-traitement</translation>
    </message>
    <message>
        <source>Licht</source>
        <translation>Lumière</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Klarheit</source>
        <translation>Clarté</translation>
    </message>
    <message>
        <source>Tonkurve</source>
        <translation>Courbe tonale</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Balance des couleurs</translation>
    </message>
    <message>
        <source>Alle auswählen</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Keine auswählen</source>
        <translation>Tout désélectionner</translation>
    </message>
</context>
<context>
    <name>SizeDialog</name>
    <message>
        <source>Panorama skalieren</source>
        <translation>Redimensionner le panorama</translation>
    </message>
    <message>
        <source>Neue Größe</source>
        <translation>Nouvelle taille</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>x  Höhe</source>
        <translation>x  Hauteur</translation>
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
        <translation>Conserver le rapport d&apos;aspect</translation>
    </message>
    <message>
        <source>Reale Abmessungen</source>
        <translation>Dimensions réelles</translation>
    </message>
    <message>
        <source>Bei Auflösung von</source>
        <translation>À une résolution de</translation>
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
        <translation>korvane : la fenêtre a besoin d&apos;un affichage, et aucun n&apos;est défini (DISPLAY) ; une exécution avec -x n&apos;en a pas besoin</translation>
    </message>
    <message>
        <source>korvane: Das Fenster braucht eine Anzeige, und DISPLAY=%1 lässt sich nicht öffnen; ein Lauf mit -x braucht keine</source>
        <translation>korvane : la fenêtre a besoin d&apos;un affichage, et DISPLAY=%1 ne peut pas être ouvert ; une exécution avec -x n&apos;en a pas besoin</translation>
    </message>
    <message>
        <source>korvane: Das Fenster braucht eine Anzeige, und keine ließ sich öffnen; ein Lauf mit -x braucht keine</source>
        <translation>korvane : la fenêtre a besoin d&apos;un affichage, et aucun n&apos;a pu être ouvert ; une exécution avec -x n&apos;en a pas besoin</translation>
    </message>
</context>
<context>
    <name>ToolPresets</name>
    <message>
        <source>Fehler!</source>
        <translation>Erreur&#xa0;!</translation>
    </message>
    <message>
        <source>Einstellung konnte nicht geladen werden!</source>
        <translation>Le réglage n&apos;a pas pu être chargé&#xa0;!</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Einstellung konnte nicht gespeichert werden!
Die Bezeichnung enthielt möglicherweise ein ungültiges Zeichen.</source>
        <translation>Le réglage n&apos;a pas pu être enregistré&#xa0;!
Le nom contenait peut-être un caractère non valide.</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Eine Einstellung mit dieser Bezeichnung existiert bereits!
Überschreiben?</source>
        <translation>Un réglage portant ce nom existe déjà&#xa0;!
L&apos;écraser&#xa0;?</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Enregistrer les paramètres</translation>
    </message>
</context>
<context>
    <name>ToolSettingsDialog</name>
    <message>
        <source>Möchten Sie &quot;%ls&quot; wirklich löschen?</source>
        <translation>Voulez-vous vraiment supprimer &quot;%ls&quot;&#xa0;?</translation>
    </message>
</context>
<context>
    <name>ToolboxDialog</name>
    <message>
        <source>Werkzeuge</source>
        <translation>Outils</translation>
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
        <translation>Image précédente/chevauchement précédent</translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <source>Nächstes Bild/Nächste Überlappung</source>
        <translation>Image suivante/chevauchement suivant</translation>
    </message>
    <message>
        <source>Einstellung laden</source>
        <translation>Charger des paramètres</translation>
    </message>
    <message>
        <source>Diese Einstellung speichern</source>
        <translation>Enregistrer ces paramètres</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Fertig!</source>
        <translation>Terminé&#xa0;!</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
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
        <translation>Flèche</translation>
    </message>
    <message>
        <source>Pfeil, hoch</source>
        <translation>Flèche, haut</translation>
    </message>
    <message>
        <source>Pfeil, hoch, groß</source>
        <translation>Flèche, haut, grande</translation>
    </message>
    <message>
        <source>Pfeil, links</source>
        <translation>Flèche, gauche</translation>
    </message>
    <message>
        <source>Pfeil, links, groß</source>
        <translation>Flèche, gauche, grande</translation>
    </message>
    <message>
        <source>Pfeil, rechts</source>
        <translation>Flèche, droite</translation>
    </message>
    <message>
        <source>Pfeil, rechts, groß</source>
        <translation>Flèche, droite, grande</translation>
    </message>
    <message>
        <source>Pfeil, runter</source>
        <translation>Flèche, bas</translation>
    </message>
    <message>
        <source>Pfeil, runter, groß</source>
        <translation>Flèche, bas, grande</translation>
    </message>
    <message>
        <source>Pfeil, kreisförmig</source>
        <translation>Flèche, circulaire</translation>
    </message>
    <message>
        <source>Pfeil, kreisförmig, groß</source>
        <translation>Flèche, circulaire, grande</translation>
    </message>
    <message>
        <source>Pfeil, hoch, kreisförmig</source>
        <translation>Flèche, haut, circulaire</translation>
    </message>
    <message>
        <source>Pfeil, hoch, kreisförmig, groß</source>
        <translation>Flèche, haut, circulaire, grande</translation>
    </message>
    <message>
        <source>Pfeil, links, kreisförmig</source>
        <translation>Flèche, gauche, circulaire</translation>
    </message>
    <message>
        <source>Pfeil, links, kreisförmig, groß</source>
        <translation>Flèche, gauche, circulaire, grande</translation>
    </message>
    <message>
        <source>Pfeil, rechts, kreisförmig</source>
        <translation>Flèche, droite, circulaire</translation>
    </message>
    <message>
        <source>Pfeil, rechts, kreisförmig, groß</source>
        <translation>Flèche, droite, circulaire, grande</translation>
    </message>
    <message>
        <source>Pfeil, runter, kreisförmig</source>
        <translation>Flèche, bas, circulaire</translation>
    </message>
    <message>
        <source>Pfeil, runter, kreisförmig, groß</source>
        <translation>Flèche, bas, circulaire, grande</translation>
    </message>
    <message>
        <source>Information, weiß</source>
        <translation>Information, blanche</translation>
    </message>
    <message>
        <source>Information, weiß, groß</source>
        <translation>Information, blanche, grande</translation>
    </message>
    <message>
        <source>Information, blau</source>
        <translation>Information, bleue</translation>
    </message>
    <message>
        <source>Information, blau, groß</source>
        <translation>Information, bleue, grande</translation>
    </message>
    <message>
        <source>Marker, weiß</source>
        <translation>Marqueur, blanc</translation>
    </message>
    <message>
        <source>Marker, weiß, groß</source>
        <translation>Marqueur, blanc, grand</translation>
    </message>
    <message>
        <source>Marker, weiß mit Schatten</source>
        <translation>Marqueur, blanc avec ombre</translation>
    </message>
    <message>
        <source>Marker, weiß mit Schatten, groß</source>
        <translation>Marqueur, blanc avec ombre, grand</translation>
    </message>
    <message>
        <source>Marker, rot</source>
        <translation>Marqueur, rouge</translation>
    </message>
    <message>
        <source>Marker, rot, groß</source>
        <translation>Marqueur, rouge, grand</translation>
    </message>
    <message>
        <source>Marker, grün</source>
        <translation>Marqueur, vert</translation>
    </message>
    <message>
        <source>Marker, grün, groß</source>
        <translation>Marqueur, vert, grand</translation>
    </message>
    <message>
        <source>Marker, blau</source>
        <translation>Marqueur, bleu</translation>
    </message>
    <message>
        <source>Marker, blau, groß</source>
        <translation>Marqueur, bleu, grand</translation>
    </message>
    <message>
        <source>Marker, gelb</source>
        <translation>Marqueur, jaune</translation>
    </message>
    <message>
        <source>Marker, gelb, groß</source>
        <translation>Marqueur, jaune, grand</translation>
    </message>
    <message>
        <source>Ziel, weiß</source>
        <translation>Cible, blanche</translation>
    </message>
    <message>
        <source>Ziel, weiß, groß</source>
        <translation>Cible, blanche, grande</translation>
    </message>
    <message>
        <source>Ziel, rot</source>
        <translation>Cible, rouge</translation>
    </message>
    <message>
        <source>Ziel, rot, groß</source>
        <translation>Cible, rouge, grande</translation>
    </message>
    <message>
        <source>Ziel, grün</source>
        <translation>Cible, verte</translation>
    </message>
    <message>
        <source>Ziel, grün, groß</source>
        <translation>Cible, verte, grande</translation>
    </message>
    <message>
        <source>Ziel, blau</source>
        <translation>Cible, bleue</translation>
    </message>
    <message>
        <source>Ziel, blau, groß</source>
        <translation>Cible, bleue, grande</translation>
    </message>
    <message>
        <source>Ziel, gelb</source>
        <translation>Cible, jaune</translation>
    </message>
    <message>
        <source>Ziel, gelb, groß</source>
        <translation>Cible, jaune, grande</translation>
    </message>
    <message>
        <source>Kreis</source>
        <translation>Cercle</translation>
    </message>
    <message>
        <source>Kreis, groß</source>
        <translation>Cercle, grand</translation>
    </message>
    <message>
        <source>Ring</source>
        <translation>Anneau</translation>
    </message>
    <message>
        <source>Ring, groß</source>
        <translation>Anneau, grand</translation>
    </message>
    <message>
        <source>Pfeil, vorwärts</source>
        <translation>Flèche, avant</translation>
    </message>
    <message>
        <source>Pfeil, vorwärts, groß</source>
        <translation>Flèche, avant, grande</translation>
    </message>
    <message>
        <source>Variante 1</source>
        <translation>Variante 1</translation>
    </message>
    <message>
        <source>Variante 2</source>
        <translation>Variante 2</translation>
    </message>
    <message>
        <source>Variante 3</source>
        <translation>Variante 3</translation>
    </message>
    <message>
        <source>Variante 4</source>
        <translation>Variante 4</translation>
    </message>
    <message>
        <source>Variante 5</source>
        <translation>Variante 5</translation>
    </message>
    <message>
        <source>Variante 6</source>
        <translation>Variante 6</translation>
    </message>
    <message>
        <source>Variante 7</source>
        <translation>Variante 7</translation>
    </message>
</context>
<context>
    <name>UpdateCheckDlg</name>
    <message>
        <source>Neue Version verfügbar</source>
        <translation>Nouvelle version disponible</translation>
    </message>
    <message>
        <source>Ein kostenfreies Update auf Korvane ... ist verfügbar</source>
        <translation>Une mise à jour gratuite vers Korvane ... est disponible</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;update&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Update-Information...&lt;/span&gt;&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;update&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Informations sur la mise à jour...&lt;/span&gt;&lt;/a&gt;</translation>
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
        <translation>&lt;a href=&quot;close&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Fermer&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;download&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Zur Download-Seite...&lt;/span&gt;&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;download&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#0000ff;&quot;&gt;Page de téléchargement...&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>ViewTools</name>
    <message>
        <source>Mit der Maus können Sie eine Überlappung markieren und die Lage korrigieren.</source>
        <translation>Avec la souris, vous pouvez marquer un chevauchement et corriger sa position.</translation>
    </message>
    <message>
        <source>Ziehen Sie mit der Maus an den Rändern der Überlappungen, um den Überblendbereich zu ändern.</source>
        <translation>Faites glisser les bords des chevauchements avec la souris pour modifier la zone de fusion des bords.</translation>
    </message>
    <message>
        <source>Sie können mit der Maus einzelne Bilder markieren und im Einstellfenster deren Helligkeit korrigieren.</source>
        <translation>Avec la souris, vous pouvez marquer des images et corriger leur luminosité dans la fenêtre de réglage.</translation>
    </message>
    <message>
        <source>Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern bzw. die Mitte verschieben.</source>
        <translation>Faites glisser les bords pour modifier la taille de la zone à recadrer ou déplacez son centre.</translation>
    </message>
    <message>
        <source>Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern und ihn an den Ecken drehen.</source>
        <translation>Faites glisser les bords pour modifier la taille de la zone à recadrer et ses coins pour la faire pivoter.</translation>
    </message>
    <message>
        <source>Mit der Maus können Sie einzelne Kachelpaare anwählen und gegeneinander verschieben. Strg-Taste für Mehrfachselektion.</source>
        <translation>Avec la souris, vous pouvez choisir des paires de tuiles et les décaler l&apos;une par rapport à l&apos;autre. Touche Ctrl pour une sélection multiple.</translation>
    </message>
    <message>
        <source>Markieren Sie den Horizont. Schätzen Sie die Lage, falls Gebäude oder Berge den Horizont verdecken.</source>
        <translation>Marquez l&apos;horizon. Estimez sa position si des bâtiments ou des montagnes le cachent.</translation>
    </message>
    <message>
        <source>Bearbeitung des Freiform-Hotspots kann mit einem Doppelklick beendet werden.</source>
        <translation>Double-cliquez pour terminer la modification du hotspot à main levée.</translation>
    </message>
    <message>
        <source>Mehrere Bilder durch linke Maustaste + Umschalt- oder Strg-Taste markieren</source>
        <translation>Sélectionner plusieurs images avec le bouton gauche de la souris + touche Maj ou Ctrl</translation>
    </message>
    <message>
        <source>pan: %.2f, tilt: %.2f</source>
        <translation>pan : %.2f, tilt : %.2f</translation>
    </message>
    <message>
        <source>pan: %.2f°, tilt: %.2f°</source>
        <translation>pan : %.2f°, tilt : %.2f°</translation>
    </message>
    <message>
        <source>Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern.</source>
        <translation>Faites glisser les bords pour modifier la taille de la zone à recadrer.</translation>
    </message>
    <message>
        <source>Doppelklick auf ein Bild oder eine Bildverknüpfung zum Öffnen des Kontrollpunkt-Editors</source>
        <translation>Double-cliquez sur une image ou une liaison d&apos;images pour ouvrir l&apos;éditeur de points de contrôle</translation>
    </message>
    <message>
        <source>Fügen Sie ein nicht zugeordnetes Bild mittels Drag&amp;Drop hinzu</source>
        <translation>Ajoutez une image non attribuée par glisser-déposer</translation>
    </message>
    <message>
        <source>pan: -, tilt: -</source>
        <translation>pan : -, tilt : -</translation>
    </message>
</context>
<context>
    <name>alignMrWidget</name>
    <message>
        <source>Bildausrichtung bearbeiten</source>
        <translation>Modifier l&apos;alignement des images</translation>
    </message>
    <message>
        <source>Aktuelles Bild</source>
        <translation>Image actuelle</translation>
    </message>
    <message>
        <source>Bild x:</source>
        <translation>Image x :</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position :</translation>
    </message>
    <message>
        <source>Viewpoint-Korrektur:</source>
        <translation>Correction du point de vue :</translation>
    </message>
    <message>
        <source>Yaw:</source>
        <translation>Yaw&#xa0;:</translation>
    </message>
    <message>
        <source>Pitch:</source>
        <translation>Pitch&#xa0;:</translation>
    </message>
    <message>
        <source>Roll:</source>
        <translation>Roll&#xa0;:</translation>
    </message>
    <message>
        <source>VP-Yaw:</source>
        <translation>VP-Yaw&#xa0;:</translation>
    </message>
    <message>
        <source>VP-Pitch:</source>
        <translation>VP-Pitch&#xa0;:</translation>
    </message>
    <message>
        <source>VP-X:</source>
        <translation>VP-X&#xa0;:</translation>
    </message>
    <message>
        <source>VP-Y:</source>
        <translation>VP-Y&#xa0;:</translation>
    </message>
    <message>
        <source>VP-Z:</source>
        <translation>VP-Z&#xa0;:</translation>
    </message>
</context>
<context>
    <name>blendWidget</name>
    <message>
        <source>Überblendungen bearbeiten</source>
        <translation>Modifier la fusion des bords</translation>
    </message>
    <message>
        <source>Aktuelle Überlappung</source>
        <translation>Chevauchement actuel</translation>
    </message>
    <message>
        <source>Bild x und y:</source>
        <translation>Images x et y&#xa0;:</translation>
    </message>
    <message>
        <source>Breite Überblendung (%):</source>
        <translation>Largeur de la fusion (%)&#xa0;:</translation>
    </message>
    <message>
        <source>Position Überblendung:</source>
        <translation>Position de la fusion&#xa0;:</translation>
    </message>
    <message>
        <source>Überblenden:</source>
        <translation>Fusion des bords&#xa0;:</translation>
    </message>
    <message>
        <source>Das Standardvefahren bietet ein hochwertiges und sehr schnelles Überblenden, das adaptive Verfahren analysisiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation>La méthode standard offre une fusion des bords très rapide et de haute qualité&#xa0;; la méthode adaptative analyse le contenu de l&apos;image et évite les défauts dus aux objets en mouvement (images fantômes)</translation>
    </message>
    <message>
        <source>Das Standardverfahren bietet ein hochwertiges und schnelles Überblenden, das adaptive Verfahren analysiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation>La méthode standard offre une fusion des bords rapide et de haute qualité&#xa0;; la méthode adaptative analyse le contenu de l&apos;image et évite les défauts dus aux objets en mouvement (images fantômes)</translation>
    </message>
</context>
<context>
    <name>detailsWidget</name>
    <message>
        <source>Details bearbeiten</source>
        <translation>Modifier les détails</translation>
    </message>
    <message>
        <source>Kachel verschieben:</source>
        <translation>Déplacer la tuile&#xa0;:</translation>
    </message>
    <message>
        <source>Kachelpaar vertikal zueinander verschieben</source>
        <translation>Déplacer les deux tuiles verticalement l&apos;une par rapport à l&apos;autre</translation>
    </message>
    <message>
        <source>Kachelpaar horizontal zueinander verschieben</source>
        <translation>Déplacer les deux tuiles horizontalement l&apos;une par rapport à l&apos;autre</translation>
    </message>
    <message>
        <source>Position des aktuellen Kachelpaares zurücksetzen</source>
        <translation>Réinitialiser la position de la paire de tuiles actuelle</translation>
    </message>
    <message>
        <source>Bild 1 und 2, Kachel 1</source>
        <translation>Images 1 et 2, tuile 1</translation>
    </message>
    <message>
        <source>Vorherige</source>
        <translation>Précédente</translation>
    </message>
    <message>
        <source>Vorherige Kachel</source>
        <translation>Tuile précédente</translation>
    </message>
    <message>
        <source>Nächste</source>
        <translation>Suivante</translation>
    </message>
    <message>
        <source>Nächste Kachel</source>
        <translation>Tuile suivante</translation>
    </message>
    <message>
        <source>Offset X: 0 Y: 0 Pixel</source>
        <translation>Décalage X&#xa0;: 0 Y&#xa0;: 0 pixels</translation>
    </message>
    <message>
        <source>Alle Kacheln auf 0/0</source>
        <translation>Toutes les tuiles à 0/0</translation>
    </message>
    <message>
        <source>Alle Kacheln auf Nullstellung setzen</source>
        <translation>Remettre toutes les tuiles en position zéro</translation>
    </message>
    <message>
        <source>Kacheln zurücksetzen</source>
        <translation>Réinitialiser les tuiles</translation>
    </message>
    <message>
        <source>Alle Kacheln in aktueller Überlappung auf Ausgangsposition zurücksetzen</source>
        <translation>Remettre toutes les tuiles du chevauchement actuel dans leur position initiale</translation>
    </message>
    <message>
        <source>Differenz-Ansicht zeigen</source>
        <translation>Afficher la vue des différences</translation>
    </message>
</context>
<context>
    <name>exposureWidget</name>
    <message>
        <source>Belichtung</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>Belichtungskorrektur Panorama</source>
        <translation>Exposition du panorama</translation>
    </message>
    <message>
        <source>Automatische Korrektur</source>
        <translation>Correction automatique</translation>
    </message>
    <message>
        <source>Korrekturstärke</source>
        <translation>Force de correction</translation>
    </message>
    <message>
        <source>Gesamthelligkeit</source>
        <translation>Luminosité globale</translation>
    </message>
    <message>
        <source>Belichtungsabgleich der Einzelbilder</source>
        <translation>Égalisation des images sources</translation>
    </message>
    <message>
        <source>Automatisches Abgleichen</source>
        <translation>Égalisation automatique</translation>
    </message>
    <message>
        <source>Helligkeit des Einzelbildes</source>
        <translation>Luminosité de l&apos;image</translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation>Balance des blancs</translation>
    </message>
    <message>
        <source>Weißabgleich Panorama</source>
        <translation>Balance des blancs du panorama</translation>
    </message>
    <message>
        <source>Rot:</source>
        <translation>Rouge&#xa0;:</translation>
    </message>
    <message>
        <source>Blau:</source>
        <translation>Bleu&#xa0;:</translation>
    </message>
    <message>
        <source>Weißabgleich der Einzelbilder</source>
        <translation>Balance des blancs des sources</translation>
    </message>
    <message>
        <source>Bildrahmen ausblenden</source>
        <translation>Masquer les cadres des images</translation>
    </message>
</context>
<context>
    <name>focalWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Kamera</source>
        <translation>Appareil photo</translation>
    </message>
    <message>
        <source>Brennweite (35mm-Kleinbild-Äquivalent)</source>
        <translation>Focale (équivalent 35 mm)</translation>
    </message>
    <message>
        <source>Brennweite unbekannt (Automatik)</source>
        <translation>Focale inconnue (automatique)</translation>
    </message>
    <message>
        <source>Brennweite geschätzt</source>
        <translation>Focale estimée</translation>
    </message>
    <message>
        <source>Genaue Brennweite bekannt</source>
        <translation>Focale exacte connue</translation>
    </message>
    <message>
        <source>Brennweite:</source>
        <translation>Focale&#xa0;:</translation>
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
        <translation>Plage de recherche autour de la focale estimée</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Horizontales Sichtfeld (Field-of-View)</source>
        <translation>Champ de vision horizontal</translation>
    </message>
    <message>
        <source>( HFOV: - )</source>
        <translation>( HFOV&#xa0;: - )</translation>
    </message>
    <message>
        <source>Es wird die Brennweite aus den EXIF-Daten der Kamera verwendet.</source>
        <translation>La focale issue des données EXIF de l&apos;appareil est utilisée.</translation>
    </message>
    <message>
        <source>Exif-Brennweite verwenden</source>
        <translation>Utiliser la focale Exif</translation>
    </message>
    <message>
        <source>Kameratyp und Objektiv</source>
        <translation>Type d&apos;appareil et objectif</translation>
    </message>
    <message>
        <source>Kamera:</source>
        <translation>Appareil&#xa0;:</translation>
    </message>
    <message>
        <source>Kameratyp bzw. das Filmformat einstellen</source>
        <translation>Définir le type d&apos;appareil ou le format du film</translation>
    </message>
    <message>
        <source>Daten dieser Kamera in Datenbank eintragen. So kann zur Berechnung die EXIF-Brennweite verwendet werden.</source>
        <translation>Ajouter les données de cet appareil à la base de données, afin que la focale EXIF puisse être utilisée pour le calcul.</translation>
    </message>
    <message>
        <source>Neue Kamera...</source>
        <translation>Nouvel appareil...</translation>
    </message>
    <message>
        <source>Filmgröße:</source>
        <translation>Taille du film&#xa0;:</translation>
    </message>
    <message>
        <source>Breite des Films</source>
        <translation>Largeur du film</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Höhe des Films</source>
        <translation>Hauteur du film</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Objektiv:</source>
        <translation>Objectif&#xa0;:</translation>
    </message>
    <message>
        <source>Korrigiert einen Helligkeitsabfall zum Rand der Bilder hin, den manche Objektive deutlich sichtbar aufweisen</source>
        <translation>Corrige la baisse de luminosité vers les bords des images, nettement visible avec certains objectifs</translation>
    </message>
    <message>
        <source>Vignettierungskorrektur</source>
        <translation>Correction du vignetage</translation>
    </message>
    <message>
        <source>Kreisförmige Fischaugenbilder beschneiden</source>
        <translation>Recadrer les images fisheye circulaires</translation>
    </message>
    <message>
        <source>Kreisförmig zuschneiden...</source>
        <translation>Recadrage circulaire...</translation>
    </message>
    <message>
        <source>Faktor einer Zusatzlinse manuell eingeben. Markieren falls dies nicht in EXIF-Brennweite berücksichtigt wird.</source>
        <translation>Saisir manuellement le facteur d&apos;une lentille additionnelle. Cocher si celui-ci n&apos;est pas pris en compte dans la focale EXIF.</translation>
    </message>
    <message>
        <source>Objektivvorsatz:</source>
        <translation>Convertisseur&#xa0;:</translation>
    </message>
    <message>
        <source>Brennweitenfaktor der Zusatzlinse</source>
        <translation>Facteur de focale de la lentille additionnelle</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Weitwinkel- oder Tele-Konverter</source>
        <translation>Convertisseur grand-angle ou télé</translation>
    </message>
    <message>
        <source>Schema der Projektion beim Erstellen und Betrachten</source>
        <translation>Schéma de projection utilisé pour la création et la visualisation</translation>
    </message>
    <message>
        <source>Projektion</source>
        <translation>Projection</translation>
    </message>
    <message>
        <source>Panorama wird auf eine Zylinderform projiziert.</source>
        <translation>Le panorama est projeté sur un cylindre.</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrique</translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation>Sphérique</translation>
    </message>
    <message>
        <source>Der Horizont ist die Linie an der sich bei flacher Ebene Himmel und Erde treffen. Die Lage abschätzen, falls er durch Erhebungen verdeckt ist.</source>
        <translation>L&apos;horizon est la ligne où le ciel et la terre se rejoignent sur un terrain plat. Estimez sa position s&apos;il est masqué par des reliefs.</translation>
    </message>
    <message>
        <source>Lage des Horizonts</source>
        <translation>Position de l&apos;horizon</translation>
    </message>
    <message>
        <source>% Bildhöhe</source>
        <translation>% hauteur</translation>
    </message>
    <message>
        <source>Erweiterte Einstellungen</source>
        <translation>Paramètres avancés</translation>
    </message>
    <message>
        <source>Qualität der Bilderkennung:</source>
        <translation>Qualité de détection&#xa0;:</translation>
    </message>
    <message>
        <source>Qualität und Aufwand bei der automatischen Bildausrichtung für mehrreihige Panoramen.</source>
        <translation>Qualité et effort de l&apos;alignement automatique des images pour les panoramas à plusieurs rangées.</translation>
    </message>
    <message>
        <source>Schlechte Kontrollpunkte automatisch entfernen und Ausrichtung optimieren</source>
        <translation>Retirer automatiquement les mauvais points de contrôle et optimiser l&apos;alignement</translation>
    </message>
    <message>
        <source>Kontrollpunkte automatisch optimieren</source>
        <translation>Optimiser automatiquement les points de contrôle</translation>
    </message>
    <message>
        <source>Nicht zugeordnete Bilder anhand Metadaten platzieren</source>
        <translation>Placer les images non appariées d&apos;après les métadonnées</translation>
    </message>
    <message>
        <source>Anordnung der Einzelbilder vorgeben.
Hilfreich insbesondere bei Gigapixel-Panoramen, die einer Gitter-Anordnung aufgenommen wurden oder einreihigen Panoramen aus vielen Einzelbildern.</source>
        <translation>Définir la disposition des images sources.
Particulièrement utile pour les panoramas gigapixels pris selon une grille ou les panoramas à une rangée composés de nombreuses images sources.</translation>
    </message>
    <message>
        <source>Anordnung der Einzelbilder als Gitter, Reihe oder Spalte vorgeben.</source>
        <translation>Définir la disposition des images sources en grille, rangée ou colonne.</translation>
    </message>
    <message>
        <source>Gitter-Assistent...</source>
        <translation>Assistant de grille...</translation>
    </message>
</context>
<context>
    <name>hdrModeDialog</name>
    <message>
        <source>HDR-Panorama</source>
        <translation>Panorama HDR</translation>
    </message>
    <message>
        <source>&lt;b&gt;Belichtungsreihen für ein HDR-Panorama gefunden.&lt;br&gt;HDR-Modus auswählen.&lt;/b&gt;&lt;hr&gt;Modus und Einstellungen können anschließend unter &apos;HDR&apos; noch geändert werden.</source>
        <translation>&lt;b&gt;Des séries d&apos;expositions pour un panorama HDR ont été trouvées.&lt;br&gt;Choisissez le mode HDR.&lt;/b&gt;&lt;hr&gt;Le mode et les paramètres pourront encore être modifiés ensuite sous «&#xa0;HDR&#xa0;».</translation>
    </message>
    <message>
        <source>HDR-Modus</source>
        <translation>Mode HDR</translation>
    </message>
    <message>
        <source>HDR/Tonemapping aktivieren</source>
        <translation>Activer HDR/mappage tonal</translation>
    </message>
    <message>
        <source>Exposure Fusion aktivieren</source>
        <translation>Fusion d&apos;expositions</translation>
    </message>
    <message>
        <source>kein HDR</source>
        <translation>Pas de HDR</translation>
    </message>
    <message>
        <source>Immer diese Einstellung verwenden</source>
        <translation>Toujours utiliser ce paramètre</translation>
    </message>
</context>
<context>
    <name>hdrWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>État :</translation>
    </message>
    <message>
        <source>HDR / Tone Mapping</source>
        <translation>HDR / mappage tonal</translation>
    </message>
    <message>
        <source>Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung</source>
        <translation>Compresser la plage dynamique d&apos;une image HDR pour un affichage optimal</translation>
    </message>
    <message>
        <source>Exposure Fusion (Belichtungsfusion)</source>
        <translation>Fusion d&apos;expositions</translation>
    </message>
    <message>
        <source>Vereint die am besten belichteten Bereiche einer Belichtungsreihe, so dass ein Bild mit erweitertem Dynamikbereich und ausgewogener Farbwiedergabe entsteht.</source>
        <translation>Réunit les zones les mieux exposées d&apos;une série d&apos;expositions pour obtenir une image à plage dynamique étendue et au rendu des couleurs équilibré.</translation>
    </message>
    <message>
        <source>Nachbearbeitung — Grundlagen</source>
        <translation>Post-traitement — Notions de base</translation>
    </message>
    <message>
        <source>Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr</source>
        <translation>Affiner les hautes lumières, les ombres, le contraste, la balance des blancs, la saturation et plus encore</translation>
    </message>
    <message>
        <source>Klarheit:</source>
        <translation>Clarté :</translation>
    </message>
    <message>
        <source>Divergenz:</source>
        <translation>Divergence :</translation>
    </message>
    <message>
        <source>Hohe Divergenz nutzt nur die besten Bereiche jeder Belichtung, geringe Divergenz mittelt die Bilder.</source>
        <translation>Une divergence élevée n&apos;utilise que les meilleures zones de chaque exposition, une divergence faible fait la moyenne des images.</translation>
    </message>
    <message>
        <source>Gewichtung:</source>
        <translation>Pondération :</translation>
    </message>
    <message>
        <source>Dunkle oder helle Bereiche der Bilder bei der Fusionierung stärker gewichten</source>
        <translation>Pondérer plus fortement les zones sombres ou claires des images lors de la fusion</translation>
    </message>
    <message>
        <source>Trennung Lichter:</source>
        <translation>Séparer les lumières&#xa0;:</translation>
    </message>
    <message>
        <source>Helle Bereiche trennen oder angleichen. Kleinere Werte mitteln die hellen Bereiche aus allen Bildern.</source>
        <translation>Séparer ou égaliser les zones claires. Des valeurs plus faibles font la moyenne des zones claires de toutes les images.</translation>
    </message>
    <message>
        <source>Trennung Schatten:</source>
        <translation>Séparer les ombres&#xa0;:</translation>
    </message>
    <message>
        <source>Dunkle Bereiche trennen oder angleichen. Kleinere Werte mitteln die dunklen Bereiche aus allen Bildern.</source>
        <translation>Séparer ou égaliser les zones sombres. Des valeurs plus faibles font la moyenne des zones sombres de toutes les images.</translation>
    </message>
    <message>
        <source>Belichtung:</source>
        <translation>Exposition&#xa0;:</translation>
    </message>
    <message>
        <source>Kompression:</source>
        <translation>Compression&#xa0;:</translation>
    </message>
    <message>
        <source>Schwarzpunkt:</source>
        <translation>Point noir :</translation>
    </message>
    <message>
        <source>Weißpunkt:</source>
        <translation>Point blanc :</translation>
    </message>
    <message>
        <source>Licht</source>
        <translation>Lumière</translation>
    </message>
    <message>
        <source>Kontrast:</source>
        <translation>Contraste :</translation>
    </message>
    <message>
        <source>Lichter:</source>
        <translation>Hautes lumières :</translation>
    </message>
    <message>
        <source>Mitteltöne:</source>
        <translation>Tons moyens :</translation>
    </message>
    <message>
        <source>Schatten:</source>
        <translation>Ombres :</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Dynamik:</source>
        <translation>Vibrance :</translation>
    </message>
    <message>
        <source>Sättigung:</source>
        <translation>Saturation :</translation>
    </message>
    <message>
        <source>Farbtemperatur:</source>
        <translation>Température&#xa0;:</translation>
    </message>
    <message>
        <source>Tönung:</source>
        <translation>Teinte :</translation>
    </message>
</context>
<context>
    <name>horizonWidget</name>
    <message>
        <source>Horizont begradigen</source>
        <translation>Redresser l&apos;horizon</translation>
    </message>
    <message>
        <source>Beschränke auf horizontales Verschieben</source>
        <translation>Déplacement horizontal seul</translation>
    </message>
    <message>
        <source>90° nach Rechts Drehen</source>
        <translation>Pivoter de 90° à droite</translation>
    </message>
    <message>
        <source>180° Drehen</source>
        <translation>Pivoter de 180°</translation>
    </message>
    <message>
        <source>90° nach Links Drehen</source>
        <translation>Pivoter de 90° à gauche</translation>
    </message>
    <message>
        <source>Automatischer Horizont</source>
        <translation>Horizon automatique</translation>
    </message>
    <message>
        <source>An Metadaten ausrichten</source>
        <translation>Aligner d&apos;après les métadonnées</translation>
    </message>
</context>
<context>
    <name>hsConfigPopup</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Hotspot-Eigenschaften</source>
        <translation>Propriétés du hotspot</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Transparenz (regulär):&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Transparence (normale)&#xa0;:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Transparenz bei Mouseover:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Transparence au survol&#xa0;:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Grafik ist SpriteSheet</source>
        <translation>L&apos;élément graphique est une planche de sprites</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framewidth&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frame-Breite:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framewidth&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Largeur de frame&#xa0;:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frame-Höhe:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Hauteur de frame&#xa0;:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frames:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#frameheight&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Frames&#xa0;:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Bildrate:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Fréquence d&apos;images&#xa0;:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source> fps</source>
        <translation> fps</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Verzögerung:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Délai&#xa0;:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source> sek</source>
        <translation> s</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Wiederholungen:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;a href=&quot;#framerate&quot;&gt;&lt;span style=&quot; text-decoration: underline; color:#303030;&quot;&gt;Répétitions&#xa0;:&lt;/span&gt;&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>∞</source>
        <translation>∞</translation>
    </message>
    <message>
        <source>Animation neu starten</source>
        <translation>Redémarrer l&apos;animation</translation>
    </message>
    <message>
        <source>Neu starten</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <source>Animation bei Mouseover</source>
        <translation>Animation au survol</translation>
    </message>
</context>
<context>
    <name>imageManageWidget</name>
    <message>
        <source>Einzelbilder verwalten</source>
        <translation>Gérer les images sources</translation>
    </message>
    <message>
        <source>Zeige: </source>
        <translation>Afficher&#xa0;: </translation>
    </message>
    <message>
        <source>Bildeigenschaften</source>
        <translation>Propriétés de l&apos;image</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Alignement</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>Eigenschaften und Ausrichtung</source>
        <translation>Propriétés et alignement</translation>
    </message>
    <message>
        <source>Eigenschaften und Belichtung</source>
        <translation>Propriétés et exposition</translation>
    </message>
    <message>
        <source>Ausrichtung und Belichtung</source>
        <translation>Alignement et exposition</translation>
    </message>
    <message>
        <source>Alles</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>Größe Miniaturbilder</source>
        <translation>Taille des miniatures</translation>
    </message>
    <message>
        <source>Ausrichtung optimieren</source>
        <translation>Optimiser l&apos;alignement</translation>
    </message>
    <message>
        <source>Bild-Parameter</source>
        <translation>Paramètres d&apos;image</translation>
    </message>
    <message>
        <source>Schnelle Optimierung</source>
        <translation>Optimisation rapide</translation>
    </message>
    <message>
        <source>Standard-Optimierung</source>
        <translation>Optimisation standard</translation>
    </message>
    <message>
        <source>Erneut ausrichten</source>
        <translation>Réaligner</translation>
    </message>
</context>
<context>
    <name>insertGraphicsWidget</name>
    <message>
        <source>Grafiken einfügen</source>
        <translation>Insérer des éléments graphiques</translation>
    </message>
    <message>
        <source>Grafikdatei laden...</source>
        <translation>Charger un graphique...</translation>
    </message>
    <message>
        <source>Eine Grafikdatei (PNG, GIF, TIF, JPEG) laden und in das Panorama einfügen...</source>
        <translation>Charger un fichier graphique (PNG, GIF, TIF, JPEG) et l&apos;insérer dans le panorama...</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Grafik x:</source>
        <translation>Graphique x :</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position :</translation>
    </message>
    <message>
        <source>Grafik im Zenit platzieren, senkrecht nach oben</source>
        <translation>Placer le graphique au zénith, dirigé vers le haut</translation>
    </message>
    <message>
        <source>Grafik im Nadir platzieren, senkrecht nach unten</source>
        <translation>Placer le graphique au nadir, dirigé vers le bas</translation>
    </message>
    <message>
        <source>Art der Projektion:</source>
        <translation>Type de projection :</translation>
    </message>
    <message>
        <source>Planar (2D)</source>
        <translation>Plane (2D)</translation>
    </message>
    <message>
        <source>Räumlich (3D)</source>
        <translation>Spatiale (3D)</translation>
    </message>
    <message>
        <source>Panorama wird auf eine Zylinderform projiziert.</source>
        <translation>Le panorama est projeté sur un cylindre.</translation>
    </message>
    <message>
        <source>Ziel-Projektion des Panoramas</source>
        <translation>Projection cible du panorama</translation>
    </message>
    <message>
        <source>Schema der Projektion beim Erstellen und Betrachten</source>
        <translation>Schéma de projection utilisé pour la création et la visualisation</translation>
    </message>
    <message>
        <source>Sphärisch</source>
        <translation>Sphérique</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrique</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X&#xa0;:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y&#xa0;:</translation>
    </message>
    <message>
        <source>Roll:</source>
        <translation>Roll&#xa0;:</translation>
    </message>
    <message>
        <source>Größe:</source>
        <translation>Taille&#xa0;:</translation>
    </message>
</context>
<context>
    <name>interactivesettingswidget</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Größe und Qualität</source>
        <translation>Taille et qualité</translation>
    </message>
    <message>
        <source>Sichtfeld</source>
        <translation>Champ de vision</translation>
    </message>
    <message>
        <source>Bedienelemente</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Info-Box</source>
        <translation>Boîte d&apos;infos</translation>
    </message>
    <message>
        <source>Auto-Play</source>
        <translation>Lecture automatique</translation>
    </message>
    <message>
        <source>Steuerung</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Kontextmenü</source>
        <translation>Menu contextuel</translation>
    </message>
    <message>
        <source>Tour-Galerie</source>
        <translation>Galerie de la visite</translation>
    </message>
    <message>
        <source>Kompass/Radar</source>
        <translation>Boussole/radar</translation>
    </message>
    <message>
        <source>Karte</source>
        <translation>Carte</translation>
    </message>
    <message>
        <source>Grundriss</source>
        <translation>Plan d&apos;étage</translation>
    </message>
    <message>
        <source>VR-Modus (beta)</source>
        <translation>Mode VR (bêta)</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Farben</source>
        <translation>Couleurs</translation>
    </message>
    <message>
        <source>Textfarbe:</source>
        <translation>Couleur du texte&#xa0;:</translation>
    </message>
    <message>
        <source>Farbe des Textes</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Schattenfarbe:</source>
        <translation>Couleur de l&apos;ombre&#xa0;:</translation>
    </message>
    <message>
        <source>Schattenfarbe unter Text</source>
        <translation>Couleur de l&apos;ombre sous le texte</translation>
    </message>
    <message>
        <source>Hintergrundfarbe:</source>
        <translation>Couleur de fond&#xa0;:</translation>
    </message>
    <message>
        <source>Hintergrundfarbe außerhalb des sichtbaren Panoramas</source>
        <translation>Couleur de fond en dehors du panorama visible</translation>
    </message>
    <message>
        <source>Eigenes Logo</source>
        <translation>Logo personnalisé</translation>
    </message>
    <message>
        <source>Bild:</source>
        <translation>Image&#xa0;:</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL&#xa0;:</translation>
    </message>
    <message>
        <source>Kurzbeschreibung für Galerie</source>
        <translation>Description courte pour la galerie</translation>
    </message>
    <message>
        <source>Erweitert</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>Endung Parameterdateien:</source>
        <translation>Extension des fichiers de paramètres&#xa0;:</translation>
    </message>
    <message>
        <source>Sollte der Webserver *.json-Dateien nicht akzeptieren, kann die Dateiendung der Parameterdateien auf *.js geändert werden.</source>
        <translation>Si le serveur web n&apos;accepte pas les fichiers *.json, l&apos;extension des fichiers de paramètres peut être changée en *.js.</translation>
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
        <translation>Afficher l&apos;avertissement WebGL</translation>
    </message>
    <message>
        <source>WebGL-Warnung zeigen, wenn der Browser WebGL für lokale Panoramen blockiert oder nicht unterstützt</source>
        <translation>Afficher un avertissement WebGL si le navigateur bloque ou ne prend pas en charge WebGL pour les panoramas locaux</translation>
    </message>
    <message>
        <source>Hotspots sichtbar</source>
        <translation>Hotspots visibles</translation>
    </message>
    <message>
        <source>Darstellung im Browser</source>
        <translation>Affichage dans le navigateur</translation>
    </message>
    <message>
        <source>An Seitengröße angepasst</source>
        <translation>Adapté à la taille de la page</translation>
    </message>
    <message>
        <source>Dynamische Größe. Füllt das Browserfenster vollständig aus.</source>
        <translation>Taille dynamique. Remplit entièrement la fenêtre du navigateur.</translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation>Largeur&#xa0;:</translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation>Hauteur&#xa0;:</translation>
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
        <translation>Taille de sortie&#xa0;:</translation>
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
        <translation>Taille actuelle</translation>
    </message>
    <message>
        <source>Bildqualität/Dateigröße (JPEG):</source>
        <translation>Qualité/taille de fichier (JPEG)&#xa0;:</translation>
    </message>
    <message>
        <source>geringe Qualität / kleine Dateien</source>
        <translation>qualité faible / petits fichiers</translation>
    </message>
    <message>
        <source>normale Qualität (empfohlen)</source>
        <translation>qualité normale (recommandée)</translation>
    </message>
    <message>
        <source>hohe Qualität / große Dateien</source>
        <translation>haute qualité / gros fichiers</translation>
    </message>
    <message>
        <source>Sichtfeld und initiale Blickrichtung</source>
        <translation>Champ de vision et direction de vue initiale</translation>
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
        <translation>Panoramique horizontal</translation>
    </message>
    <message>
        <source>Horizontale Blickrichtung</source>
        <translation>Direction de vue horizontale</translation>
    </message>
    <message>
        <source>Tilt (°)</source>
        <translation>Tilt (°)</translation>
    </message>
    <message>
        <source>Neigung</source>
        <translation>Inclinaison</translation>
    </message>
    <message>
        <source>Vertikale Blickrichtung</source>
        <translation>Direction de vue verticale</translation>
    </message>
    <message>
        <source>HFov (°)</source>
        <translation>HFov (°)</translation>
    </message>
    <message>
        <source>Horizontales Sichtfeld</source>
        <translation>Champ de vision horizontal</translation>
    </message>
    <message>
        <source>Minimales Sichtfeld</source>
        <translation>Champ de vision minimal</translation>
    </message>
    <message>
        <source>Sichtfeld zu Beginn</source>
        <translation>Champ de vision initial</translation>
    </message>
    <message>
        <source>Maximales Sichtfeld</source>
        <translation>Champ de vision maximal</translation>
    </message>
    <message>
        <source>In Vorschau einstellen</source>
        <translation>Régler dans l&apos;aperçu</translation>
    </message>
    <message>
        <source>Bedienelemente integrieren</source>
        <translation>Intégrer les commandes</translation>
    </message>
    <message>
        <source>Beim Start ausgeblendet</source>
        <translation>Masquées au démarrage</translation>
    </message>
    <message>
        <source>Design:</source>
        <translation>Style&#xa0;:</translation>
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
        <translation>Position&#xa0;:</translation>
    </message>
    <message>
        <source>zentriert</source>
        <translation>centré</translation>
    </message>
    <message>
        <source>gesamte Breite</source>
        <translation>toute la largeur</translation>
    </message>
    <message>
        <source>links</source>
        <translation>gauche</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>droite</translation>
    </message>
    <message>
        <source>Schaltflächen</source>
        <translation>Boutons</translation>
    </message>
    <message>
        <source>&apos;Play&apos;-Schaltfläche anzeigen</source>
        <translation>Afficher le bouton «&#xa0;Lecture&#xa0;»</translation>
    </message>
    <message>
        <source>Vollbild-Schaltfläche anzeigen</source>
        <translation>Afficher le bouton plein écran</translation>
    </message>
    <message>
        <source>&apos;Information&apos; beim Start einblenden</source>
        <translation>Afficher «&#xa0;Information&#xa0;» au démarrage</translation>
    </message>
    <message>
        <source>Richtungspfeile anzeigen</source>
        <translation>Afficher les flèches de direction</translation>
    </message>
    <message>
        <source>Vergrößern/Verkleinern anzeigen</source>
        <translation>Afficher zoom avant/arrière</translation>
    </message>
    <message>
        <source>&apos;Audio an/aus&apos;-Schaltfläche anzeigen</source>
        <translation>Afficher le bouton «&#xa0;Audio activé/désactivé&#xa0;»</translation>
    </message>
    <message>
        <source>&apos;Gyroskop an/aus&apos;-Schaltfläche anzeigen</source>
        <translation>Afficher le bouton «&#xa0;Gyroscope activé/désactivé&#xa0;»</translation>
    </message>
    <message>
        <source>&apos;Hotspots an/aus&apos;-Schaltfläche anzeigen</source>
        <translation>Afficher le bouton «&#xa0;Hotspots activés/désactivés&#xa0;»</translation>
    </message>
    <message>
        <source>&apos;Schließen&apos;-Schaltfläche</source>
        <translation>Bouton «&#xa0;Fermer&#xa0;»</translation>
    </message>
    <message>
        <source>Schließen-Schaltfläche hinzufügen und eine Aktion zum Verlassen des Panoramas festlegen.</source>
        <translation>Ajouter un bouton Fermer et définir une action pour quitter le panorama.</translation>
    </message>
    <message>
        <source>Bei Klick:</source>
        <translation>Au clic&#xa0;:</translation>
    </message>
    <message>
        <source>Zurück zur letzten Seite</source>
        <translation>Retour à la page précédente</translation>
    </message>
    <message>
        <source>Url aufrufen</source>
        <translation>Ouvrir une URL</translation>
    </message>
    <message>
        <source>Eigenes JavaScript</source>
        <translation>JavaScript personnalisé</translation>
    </message>
    <message>
        <source>Der Button ist sichtbar, wenn ein Zurück im Browser möglich ist. Bei einem neuen Tab wird kein Button angezeigt.</source>
        <translation>Le bouton est visible lorsque le navigateur peut revenir en arrière. Dans un nouvel onglet, aucun bouton n&apos;est affiché.</translation>
    </message>
    <message>
        <source>Ziel-URL: Adresse der zu öffnenden Webseite oder die JSON-Parameterdatei eines anderen Panoramas</source>
        <translation>URL cible&#xa0;: adresse de la page web à ouvrir ou fichier de paramètres JSON d&apos;un autre panorama</translation>
    </message>
    <message>
        <source>Hintergrund-Musik/-Geräusche hinzufügen</source>
        <translation>Ajouter une musique/des sons d&apos;ambiance</translation>
    </message>
    <message>
        <source>Datei:</source>
        <translation>Fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Automatisch abspielen</source>
        <translation>Lire automatiquement</translation>
    </message>
    <message>
        <source>In Endlosschleife abspielen</source>
        <translation>Lire en boucle</translation>
    </message>
    <message>
        <source>Für alle Panoramen einer virtuellen Tour verwenden</source>
        <translation>Utiliser pour tous les panoramas d&apos;une visite virtuelle</translation>
    </message>
    <message>
        <source>Ist das Panorama Teil einer virtuellen Tour, dann dieses Audio-Element in allen Panoramen der Tour abspielen.</source>
        <translation>Si le panorama fait partie d&apos;une visite virtuelle, lire cet élément audio dans tous les panoramas de la visite.</translation>
    </message>
    <message>
        <source>Informations-Box</source>
        <translation>Boîte d&apos;informations</translation>
    </message>
    <message>
        <source>&lt;/&gt; HTML</source>
        <translation>&lt;/&gt; HTML</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Eine Info-Box kann neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Outre du texte brut, une boîte d&apos;infos peut contenir n&apos;importe quel contenu au format HTML, y compris des images.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Ist das Panorama Teil einer virtuellen Tour, dann diese Information in allen Panoramen der Tour einblenden.</source>
        <translation>Si le panorama fait partie d&apos;une visite virtuelle, afficher ces informations dans tous les panoramas de la visite.</translation>
    </message>
    <message>
        <source>Auto-Play aktivieren</source>
        <translation>Activer la lecture automatique</translation>
    </message>
    <message>
        <source>Neustart nach Nutzeraktion:</source>
        <translation>Reprise après une action de l&apos;utilisateur&#xa0;:</translation>
    </message>
    <message>
        <source>sek</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Bedienelemente während Auto-Play automatisch ausblenden</source>
        <translation>Masquer les commandes pendant la lecture automatique</translation>
    </message>
    <message>
        <source>Bei Inaktivität die Bedienelemente bis zur nächsten Nutzerinteraktion ausblenden.</source>
        <translation>En cas d&apos;inactivité, masquer les commandes jusqu&apos;à la prochaine interaction de l&apos;utilisateur.</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Referenz:</source>
        <translation>Référence&#xa0;:</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Bildschirm</source>
        <translation>Écran</translation>
    </message>
    <message>
        <source>Pan-Rate (°/sek):</source>
        <translation>Vitesse de pan (°/s)&#xa0;:</translation>
    </message>
    <message>
        <source>Horizontales Schwenken</source>
        <translation>Panoramique horizontal</translation>
    </message>
    <message>
        <source>Tilt-Rate (°/sek):</source>
        <translation>Vitesse de tilt (°/s)&#xa0;:</translation>
    </message>
    <message>
        <source>Vertikales Schwenken</source>
        <translation>Panoramique vertical</translation>
    </message>
    <message>
        <source>Zoom-Rate (/sek):</source>
        <translation>Vitesse de zoom (/s)&#xa0;:</translation>
    </message>
    <message>
        <source>Ein-/Auszoomen</source>
        <translation>Zoom avant/arrière</translation>
    </message>
    <message>
        <source>Zurück auf initiale Neigung schwenken</source>
        <translation>Revenir à l&apos;inclinaison initiale</translation>
    </message>
    <message>
        <source>Neigt die Kamera bei einem horizontalen Schwenk zurück auf das ursprüngliche Niveau, wenn sie zuvor nach oben oder unten geschwenkt wurde.</source>
        <translation>Lors d&apos;un panoramique horizontal, ramène la caméra à son niveau d&apos;origine si elle a été inclinée auparavant vers le haut ou le bas.</translation>
    </message>
    <message>
        <source>LittlePlanet-Intro</source>
        <translation>Intro petite planète</translation>
    </message>
    <message>
        <source>Maus-Steuerung:</source>
        <translation>Contrôle à la souris&#xa0;:</translation>
    </message>
    <message>
        <source>Kamera bewegen</source>
        <translation>Déplacer la caméra</translation>
    </message>
    <message>
        <source>Bild ziehen</source>
        <translation>Faire glisser l&apos;image</translation>
    </message>
    <message>
        <source>Touch-Steuerung:</source>
        <translation>Contrôle tactile&#xa0;:</translation>
    </message>
    <message>
        <source>Zoomen per Mausrad:</source>
        <translation>Zoom à la molette&#xa0;:</translation>
    </message>
    <message>
        <source>Auf Cursor-Position zoomen</source>
        <translation>Zoomer vers la position du curseur</translation>
    </message>
    <message>
        <source>Auf Bildmitte zoomen</source>
        <translation>Zoomer vers le centre de l&apos;image</translation>
    </message>
    <message>
        <source>Gyroskop-Steuerung hinzufügen</source>
        <translation>Ajouter le contrôle par gyroscope</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Auf Geräten mit Bewegungssensor und kompatiblen Browsern die Steuerung der Ansicht durch Bewegen des Gerätes anbieten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Sur les appareils dotés d&apos;un capteur de mouvement et avec un navigateur compatible, proposer de contrôler la vue en bougeant l&apos;appareil.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Auf Geräten mit Lagesensor und kompatiblen Browsern die Steuerung der Ansicht durch Bewegen des Gerätes anbieten.</source>
        <translation>Sur les appareils dotés d&apos;un capteur d&apos;orientation et avec un navigateur compatible, proposer de contrôler la vue en bougeant l&apos;appareil.</translation>
    </message>
    <message>
        <source>Gyroskop-Steuerung beim Start aktiv</source>
        <translation>Contrôle par gyroscope actif au démarrage</translation>
    </message>
    <message>
        <source>Kontextmenü hinzufügen</source>
        <translation>Ajouter un menu contextuel</translation>
    </message>
    <message>
        <source>Einträge</source>
        <translation>Entrées</translation>
    </message>
    <message>
        <source>QGroupBox#contextMenuEntriesBox { background: transparent; }</source>
        <translation>QGroupBox#contextMenuEntriesBox { background: transparent; }</translation>
    </message>
    <message>
        <source>&apos;Vollbild&apos;</source>
        <translation>«&#xa0;Plein écran&#xa0;»</translation>
    </message>
    <message>
        <source>&apos;Normale Ansicht&apos; / &apos;LittlePlanet-Ansicht&apos;</source>
        <translation>«&#xa0;Vue normale&#xa0;» / «&#xa0;Vue petite planète&#xa0;»</translation>
    </message>
    <message>
        <source>Für 360x180°-Panoramen. Ist WebGL verfügbar, dann kann ein Panorama in &apos;LittlePlanet&apos;-Ansicht dargestellt werden.</source>
        <translation>Pour les panoramas 360x180°. Si WebGL est disponible, un panorama peut être affiché en vue «&#xa0;petite planète&#xa0;».</translation>
    </message>
    <message>
        <source>&apos;Gyroskop-Steuerung&apos; an/aus</source>
        <translation>«&#xa0;Contrôle par gyroscope&#xa0;» activé/désactivé</translation>
    </message>
    <message>
        <source>Benutzerdefinierter Eintrag</source>
        <translation>Entrée personnalisée</translation>
    </message>
    <message>
        <source>Beschriftung:</source>
        <translation>Libellé&#xa0;:</translation>
    </message>
    <message>
        <source>Aktion (JavaScript):</source>
        <translation>Action (JavaScript)&#xa0;:</translation>
    </message>
    <message>
        <source>&apos;Über den Korvane Viewer&apos;</source>
        <translation>«&#xa0;À propos du Korvane Viewer&#xa0;»</translation>
    </message>
    <message>
        <source>Galerie hinzufügen</source>
        <translation>Ajouter une galerie</translation>
    </message>
    <message>
        <source>Schaltflächen für Navigation</source>
        <translation>Boutons de navigation</translation>
    </message>
    <message>
        <source>Darstellung:</source>
        <translation>Affichage&#xa0;:</translation>
    </message>
    <message>
        <source>Am linken und rechten Bildrand</source>
        <translation>Sur les bords gauche et droit de l&apos;image</translation>
    </message>
    <message>
        <source>In Bedienelemente integriert</source>
        <translation>Intégrés aux commandes</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Miniaturansichten</source>
        <translation>Miniatures</translation>
    </message>
    <message>
        <source>Oberhalb der Bedienelemente</source>
        <translation>Au-dessus des commandes</translation>
    </message>
    <message>
        <source>Unterhalb der Bedienelemente</source>
        <translation>Au-dessous des commandes</translation>
    </message>
    <message>
        <source>Beim Start eingeblendet</source>
        <translation>Afficher au démarrage</translation>
    </message>
    <message>
        <source>Als Diashow abspielen</source>
        <translation>Lire en diaporama</translation>
    </message>
    <message>
        <source>&lt;a style=&quot;color: #303030;&quot; href=&quot;#vpyaw&quot;&gt;Anzeige-Dauer:&lt;/a&gt;</source>
        <translation>&lt;a style=&quot;color: #303030;&quot; href=&quot;#vpyaw&quot;&gt;Durée d&apos;affichage&#xa0;:&lt;/a&gt;</translation>
    </message>
    <message>
        <source> sek</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Standort und Orientierung bearbeiten...</source>
        <translation>Modifier le lieu et l&apos;orientation...</translation>
    </message>
    <message>
        <source>Orientierung ausgeben (keine Daten vorhanden)</source>
        <translation>Afficher l&apos;orientation (aucune donnée disponible)</translation>
    </message>
    <message>
        <source>Kompass, mittel</source>
        <translation>Boussole, moyenne</translation>
    </message>
    <message>
        <source>Kompass, groß</source>
        <translation>Boussole, grande</translation>
    </message>
    <message>
        <source>Kompass, klein</source>
        <translation>Boussole, petite</translation>
    </message>
    <message>
        <source>Kompass, kompakt</source>
        <translation>Boussole, compacte</translation>
    </message>
    <message>
        <source>Kompass (drehende Scheibe), mittel</source>
        <translation>Boussole (cadran rotatif), moyenne</translation>
    </message>
    <message>
        <source>Kompass (drehende Scheibe), groß</source>
        <translation>Boussole (cadran rotatif), grande</translation>
    </message>
    <message>
        <source>Kompass (drehende Scheibe), klein</source>
        <translation>Boussole (cadran rotatif), petite</translation>
    </message>
    <message>
        <source>Radar, mittel</source>
        <translation>Radar, moyen</translation>
    </message>
    <message>
        <source>Radar, groß</source>
        <translation>Radar, grand</translation>
    </message>
    <message>
        <source>Radar, klein</source>
        <translation>Radar, petit</translation>
    </message>
    <message>
        <source>Kompass in Bedienelemente integriert</source>
        <translation>Boussole intégrée aux commandes</translation>
    </message>
    <message>
        <source>Radar in Bedienelemente integriert</source>
        <translation>Radar intégré aux commandes</translation>
    </message>
    <message>
        <source>In Ecke rechts-unten</source>
        <translation>Dans le coin inférieur droit</translation>
    </message>
    <message>
        <source>Am linken Bildrand</source>
        <translation>Sur le bord gauche de l&apos;image</translation>
    </message>
    <message>
        <source>Am rechten Bildrand</source>
        <translation>Sur le bord droit de l&apos;image</translation>
    </message>
    <message>
        <source>Bei Klick nach Norden ausrichten</source>
        <translation>Orienter vers le nord au clic</translation>
    </message>
    <message>
        <source>Standort in Karte anzeigen (keine Daten vorhanden)</source>
        <translation>Afficher le lieu sur la carte (aucune donnée disponible)</translation>
    </message>
    <message>
        <source>Karten-Typ:</source>
        <translation>Type de carte&#xa0;:</translation>
    </message>
    <message>
        <source>Hybrid (Satellit+Straßenkarte) | Google Maps</source>
        <translation>Hybride (satellite+plan) | Google Maps</translation>
    </message>
    <message>
        <source>Satellit | Google Maps</source>
        <translation>Satellite | Google Maps</translation>
    </message>
    <message>
        <source>Straßenkarte | Google Maps</source>
        <translation>Plan | Google Maps</translation>
    </message>
    <message>
        <source>Karte | OpenStreetMap</source>
        <translation>Carte | OpenStreetMap</translation>
    </message>
    <message>
        <source>Google Maps API-Key:</source>
        <translation>Clé API Google Maps&#xa0;:</translation>
    </message>
    <message>
        <source>Zoom beim Start (0-20):</source>
        <translation>Zoom au démarrage (0-20)&#xa0;:</translation>
    </message>
    <message>
        <source>Karte bei Klick auf ein Ziel ausblenden</source>
        <translation>Masquer la carte au clic sur une cible</translation>
    </message>
    <message>
        <source>Zeige Radar zum aktuellen Panorama, falls Orientierung vorhanden</source>
        <translation>Afficher le radar du panorama actuel, si l&apos;orientation est disponible</translation>
    </message>
    <message>
        <source>Zeige &quot;Zoom&quot;-Bedienelemente</source>
        <translation>Afficher les commandes «&#xa0;Zoom&#xa0;»</translation>
    </message>
    <message>
        <source>Zeige &quot;Karten-Typ&quot;-Bedienelemente</source>
        <translation>Afficher les commandes «&#xa0;Type de carte&#xa0;»</translation>
    </message>
    <message>
        <source>VR-Modus hinzufügen</source>
        <translation>Ajouter le mode VR</translation>
    </message>
    <message>
        <source>Gamepad/Controller nutzen, falls vorhanden</source>
        <translation>Utiliser une manette, si disponible</translation>
    </message>
    <message>
        <source>VR-Darstellung:</source>
        <translation>Affichage VR&#xa0;:</translation>
    </message>
    <message>
        <source>Automatisch | WebXR oder Split-Screen</source>
        <translation>Automatique | WebXR ou écran partagé</translation>
    </message>
    <message>
        <source>Nur Split-Screen | WebXR nicht verwenden</source>
        <translation>Écran partagé uniquement | ne pas utiliser WebXR</translation>
    </message>
    <message>
        <source>Vorgaben</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Einstellungen als Vorgabe speichern</source>
        <translation>Enregistrer les paramètres comme préréglage</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Vorgabe löschen</source>
        <translation>Supprimer le préréglage</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Höhere JPEG-Qualität (weniger Artefakte)</source>
        <translation>Qualité JPEG plus élevée (moins d&apos;artefacts)</translation>
    </message>
    <message>
        <source>Schreibt die Bilder mit einer um 3 höheren JPEG-Qualität als gewählt: weniger Kompressionsartefakte, etwas größere Dateien.</source>
        <translation>Enregistre les images avec une qualité JPEG supérieure de 3 à celle choisie : moins d&apos;artefacts de compression, des fichiers un peu plus gros.</translation>
    </message>
</context>
<context>
    <name>ppWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>HDR / Tone Mapping</source>
        <translation>HDR / mappage tonal</translation>
    </message>
    <message>
        <source>Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung</source>
        <translation>Compresser la plage dynamique d&apos;une image HDR pour un affichage optimal</translation>
    </message>
    <message>
        <source>Licht &amp;&amp; Farbe</source>
        <translation>Lumière &amp;&amp; couleur</translation>
    </message>
    <message>
        <source>Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr</source>
        <translation>Affiner les hautes lumières, les ombres, le contraste, la balance des blancs, la saturation et plus encore</translation>
    </message>
    <message>
        <source>Tonkurve</source>
        <translation>Courbe tonale</translation>
    </message>
    <message>
        <source>Justiere präzise Helligkeit, Kontrast und Farbe durch Bearbeiten der Tonwerte des Bildes mithilfe einer grafischen Kurve.</source>
        <translation>Ajuster précisément la luminosité, le contraste et la couleur en modifiant les valeurs tonales de l&apos;image à l&apos;aide d&apos;une courbe graphique.</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Balance des couleurs</translation>
    </message>
    <message>
        <source>Passe Farben von Lichtern, Schatten und Mitteltönen an</source>
        <translation>Ajuster les couleurs des hautes lumières, des ombres et des tons moyens</translation>
    </message>
    <message>
        <source>Belichtung:</source>
        <translation>Exposition&#xa0;:</translation>
    </message>
    <message>
        <source>Kompression:</source>
        <translation>Compression&#xa0;:</translation>
    </message>
    <message>
        <source>Schwarzpunkt:</source>
        <translation>Point noir :</translation>
    </message>
    <message>
        <source>Weißpunkt:</source>
        <translation>Point blanc :</translation>
    </message>
    <message>
        <source>Licht</source>
        <translation>Lumière</translation>
    </message>
    <message>
        <source>Kontrast:</source>
        <translation>Contraste :</translation>
    </message>
    <message>
        <source>Lichter:</source>
        <translation>Hautes lumières :</translation>
    </message>
    <message>
        <source>Mitteltöne:</source>
        <translation>Tons moyens :</translation>
    </message>
    <message>
        <source>Schatten:</source>
        <translation>Ombres :</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Dynamik:</source>
        <translation>Vibrance :</translation>
    </message>
    <message>
        <source>Sättigung:</source>
        <translation>Saturation :</translation>
    </message>
    <message>
        <source>Farbtemperatur:</source>
        <translation>Température&#xa0;:</translation>
    </message>
    <message>
        <source>Tönung:</source>
        <translation>Teinte :</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RVB</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Hautes lumières</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Tons moyens</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Ombres</translation>
    </message>
    <message>
        <source>Cyan - Rot:</source>
        <translation>Cyan - Rouge :</translation>
    </message>
    <message>
        <source>Magenta - Grün:</source>
        <translation>Magenta - Vert :</translation>
    </message>
    <message>
        <source>Gelb - Blau:</source>
        <translation>Jaune - Bleu :</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Bleu</translation>
    </message>
</context>
<context>
    <name>renderWidget</name>
    <message>
        <source>Form</source>
        <translation>Formulaire</translation>
    </message>
    <message>
        <source>Ausgabegröße</source>
        <translation>Taille de sortie</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>x    Höhe</source>
        <translation>x  Hauteur</translation>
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
        <translation>Calculer le panorama complet 360x180°</translation>
    </message>
    <message>
        <source>Automatisches Sichtfeld</source>
        <translation>Champ de vision automatique</translation>
    </message>
    <message>
        <source>Hinweis: Größen über 200 Megapixel können nur direkt auf Datenträger ausgegeben werden!</source>
        <translation>Remarque&#xa0;: les tailles supérieures à 200 mégapixels ne peuvent être écrites que directement sur disque&#xa0;!</translation>
    </message>
    <message>
        <source>Weitere Optionen</source>
        <translation>Autres options</translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation>Interpolation&#xa0;:</translation>
    </message>
    <message>
        <source>Bikubische Interpolation bietet eine höhere Detailschärfe im Bild</source>
        <translation>L&apos;interpolation bicubique donne des détails plus nets dans l&apos;image</translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation>Bilinéaire</translation>
    </message>
    <message>
        <source>Bikubisch (normal)</source>
        <translation>Bicubique (normale)</translation>
    </message>
    <message>
        <source>Bikubisch (schärfer)</source>
        <translation>Bicubique (plus nette)</translation>
    </message>
    <message>
        <source>Bikubisch (weicher)</source>
        <translation>Bicubique (plus douce)</translation>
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
        <translation>Aucune (NN)</translation>
    </message>
    <message>
        <source>Überblenden:</source>
        <translation>Fusion&#xa0;:</translation>
    </message>
    <message>
        <source>Das Standardvefahren bietet ein hochwertiges und sehr schnelles Überblenden, das adaptive Verfahren analysisiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation>La méthode standard offre une fusion des bords très rapide et de haute qualité&#xa0;; la méthode adaptative analyse le contenu de l&apos;image et évite les défauts dus aux objets en mouvement (images fantômes)</translation>
    </message>
    <message>
        <source>Das Standardverfahren bietet ein hochwertiges und schnelles Überblenden, das adaptive Verfahren analysiert den Bildinhalt und vermeidet Fehler bei bewegten Objekten (Geisterbilder)</source>
        <translation>La méthode standard offre une fusion des bords rapide et de haute qualité&#xa0;; la méthode adaptative analyse le contenu de l&apos;image et évite les défauts dus aux objets en mouvement (images fantômes)</translation>
    </message>
    <message>
        <source>Statisches Multiband (Standard)</source>
        <translation>Multibande statique (par défaut)</translation>
    </message>
    <message>
        <source>Adaptives Multiband (Anti-Ghost)</source>
        <translation>Multibande anti-fantômes</translation>
    </message>
    <message>
        <source>Projektion:</source>
        <translation>Projection&#xa0;:</translation>
    </message>
    <message>
        <source>Sphärisch (Equirectangular)</source>
        <translation>Sphérique (équirectangulaire)</translation>
    </message>
    <message>
        <source>Zylindrisch</source>
        <translation>Cylindrique</translation>
    </message>
    <message>
        <source>Seitenverhältnis:</source>
        <translation>Rapport d&apos;aspect&#xa0;:</translation>
    </message>
    <message>
        <source>Lücken füllen:</source>
        <translation>Combler&#xa0;:</translation>
    </message>
    <message>
        <source>Farbe ergänzen</source>
        <translation>Remplir avec une couleur</translation>
    </message>
    <message>
        <source>Umgebung interpolieren</source>
        <translation>Interpoler les alentours</translation>
    </message>
    <message>
        <source>HDR / Tone Mapping aktivieren</source>
        <translation>Activer HDR / mappage tonal</translation>
    </message>
    <message>
        <source>Zurück zu...</source>
        <translation>Retour à...</translation>
    </message>
    <message>
        <source>Für manuelle Korrekturen am Panorama in einen Bearbeitungsmodus wechseln</source>
        <translation>Passer à un mode d&apos;édition pour apporter des corrections manuelles au panorama</translation>
    </message>
    <message>
        <source>Batch-Renderer</source>
        <translation>Rendu par lots</translation>
    </message>
    <message>
        <source>Wenn aktiviert, kann das Panorama mit &apos;Hinzufügen&apos; für die spätere Berechnung an den Batch-Renderer übergeben werden.</source>
        <translation>Si cette option est activée, le panorama peut être transmis au rendu par lots avec «&#xa0;Ajouter&#xa0;» pour un calcul ultérieur.</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Bild:</source>
        <translation>Image&#xa0;:</translation>
    </message>
    <message>
        <source>HDR-Bild:</source>
        <translation>Image HDR&#xa0;:</translation>
    </message>
    <message>
        <source>Flash-Panorama:</source>
        <translation>Panorama Flash&#xa0;:</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>HDR / Tonemapping oder Exposure Fusion aktivieren und konfigurieren</source>
        <translation>Activer et configurer HDR / mappage tonal ou fusion d&apos;expositions</translation>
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
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Pausieren</source>
        <translation>Mettre en pause</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Log-Datei löschen</source>
        <translation>Supprimer le fichier journal</translation>
    </message>
    <message>
        <source>Es scheint bei %1 nicht um ein gültiges Panorama-Projekt zu handeln!</source>
        <translation>%1 ne semble pas être un projet de panorama valide&#xa0;!</translation>
    </message>
    <message>
        <source>Das Projekt  %1 enthält keine Ausgabeinformation!
Batch-Renderer schließen und Panorama bearbeiten?</source>
        <translation>Le projet %1 ne contient aucune information de sortie&#xa0;!
Fermer le rendu par lots et modifier le panorama&#xa0;?</translation>
    </message>
    <message>
        <source>Das Panorama %1 ist noch nicht bereit zum Berechnen/Zuschneiden.
Batch-Renderer schließen und Panorama bearbeiten?</source>
        <translation>Le panorama %1 n&apos;est pas encore prêt pour Calculer/Recadrer.
Fermer le rendu par lots et modifier le panorama&#xa0;?</translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten beim Verarbeiten von %1</source>
        <translation>Une erreur s&apos;est produite lors du traitement de %1</translation>
    </message>
    <message>
        <source>Projekt entfernen</source>
        <translation>Retirer le projet</translation>
    </message>
    <message>
        <source>Projekte entfernen</source>
        <translation>Retirer les projets</translation>
    </message>
    <message>
        <source>Bild:</source>
        <translation>Image&#xa0;:</translation>
    </message>
    <message>
        <source>HDR-Bild:</source>
        <translation>Image HDR&#xa0;:</translation>
    </message>
    <message>
        <source>HTML5-Panorama:</source>
        <translation>Panorama HTML5&#xa0;:</translation>
    </message>
    <message>
        <source>Schließen bestätigen</source>
        <translation>Confirmer la fermeture</translation>
    </message>
    <message>
        <source>Laufenden Batch-Prozess abbrechen?</source>
        <translation>Annuler le traitement par lots en cours&#xa0;?</translation>
    </message>
    <message>
        <source>Keine unerledigten Projekte!</source>
        <translation>Aucun projet en attente&#xa0;!</translation>
    </message>
    <message>
        <source>Alle neu berechnen</source>
        <translation>Tout recalculer</translation>
    </message>
    <message>
        <source>Fehlgeschlagene erneut berechnen</source>
        <translation>Recalculer les échecs</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Alle Projekte wurden bereits berechnet.
Möchten Sie alle Projekte neu berechnen?</source>
        <translation>Tous les projets ont déjà été calculés.
Voulez-vous recalculer tous les projets&#xa0;?</translation>
    </message>
    <message>
        <source>Alle Projekte wurden bereits berechnet und sind fehlgeschlagen.
Möchten Sie die Projekte erneut berechnen?</source>
        <translation>Tous les projets ont déjà été calculés et ont échoué.
Voulez-vous calculer à nouveau les projets&#xa0;?</translation>
    </message>
    <message>
        <source>Alle Projekte wurden bereits berechnet oder mit einem Fehler beendet.
Möchten Sie alle Projekte neu berechnen oder die gescheiterten Projekte erneut versuchen?</source>
        <translation>Tous les projets ont déjà été calculés ou se sont terminés par une erreur.
Voulez-vous recalculer tous les projets ou réessayer les projets en échec&#xa0;?</translation>
    </message>
    <message>
        <source>Datei %1 existiert bereits! Übersprungen.</source>
        <translation>Le fichier %1 existe déjà&#xa0;! Ignoré.</translation>
    </message>
    <message>
        <source>Keine Ausgabe generiert.</source>
        <translation>Aucune sortie générée.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Projekt erfolgreich berechnet!&lt;/b&gt;</source>
        <translation>&lt;b&gt;Projet calculé avec succès&#xa0;!&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Abbruch durch Nutzer!</source>
        <translation>Annulé par l&apos;utilisateur&#xa0;!</translation>
    </message>
    <message>
        <source>Berechnung fehlgeschlagen:</source>
        <translation>Échec du calcul&#xa0;:</translation>
    </message>
    <message>
        <source>Gesamtdauer:</source>
        <translation>Durée totale&#xa0;:</translation>
    </message>
    <message>
        <source>Initialisieren:</source>
        <translation>Initialisation&#xa0;:</translation>
    </message>
    <message>
        <source>Laden:</source>
        <translation>Chargement&#xa0;:</translation>
    </message>
    <message>
        <source>Rendern:</source>
        <translation>Calcul&#xa0;:</translation>
    </message>
    <message>
        <source>Speichern:</source>
        <translation>Enregistrement&#xa0;:</translation>
    </message>
    <message>
        <source>Pausiert!</source>
        <translation>En pause&#xa0;!</translation>
    </message>
    <message>
        <source>Berechnung fortgesetzt.</source>
        <translation>Calcul repris.</translation>
    </message>
    <message>
        <source>Starte Berechnung von %1</source>
        <translation>Début du calcul de %1</translation>
    </message>
    <message>
        <source>Wird abgebrochen!</source>
        <translation>Annulation en cours&#xa0;!</translation>
    </message>
    <message>
        <source> sek</source>
        <translation> s</translation>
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
        <translation>Transparence (normale)&#xa0;:</translation>
    </message>
    <message>
        <source>Transparenz (onhover):</source>
        <translation>Transparence (au survol)&#xa0;:</translation>
    </message>
    <message>
        <source>Frame-Breite:</source>
        <translation>Largeur de frame&#xa0;:</translation>
    </message>
    <message>
        <source>Frame-Höhe:</source>
        <translation>Hauteur de frame&#xa0;:</translation>
    </message>
    <message>
        <source>Frames:</source>
        <translation>Frames&#xa0;:</translation>
    </message>
    <message>
        <source>Bildrate:</source>
        <translation>Fréquence d&apos;images&#xa0;:</translation>
    </message>
    <message>
        <source>Verzögerung:</source>
        <translation>Délai&#xa0;:</translation>
    </message>
    <message>
        <source>Wiederholungen:</source>
        <translation>Répétitions&#xa0;:</translation>
    </message>
</context>
<context>
    <name>vdr::ImageManageWidget</name>
    <message>
        <source>Viewpoint-Korrektur</source>
        <translation>Correction du point de vue</translation>
    </message>
    <message>
        <source>Selektive Ausrichtung</source>
        <translation>Alignement sélectif</translation>
    </message>
    <message>
        <source>Die automatische Bild-Ausrichtung selektiv für einzelne Bilder aktivieren oder deaktivieren. So können z.B. einzelne Bilder von der automatischen Ausrichtung ausgeschlossen werden.</source>
        <translation>Activer ou désactiver l&apos;alignement automatique de manière sélective pour certaines images. Il est ainsi possible, par exemple, d&apos;exclure certaines images de l&apos;alignement automatique.</translation>
    </message>
    <message>
        <source>Selektive Belichtungskorrektur</source>
        <translation>Correction sélective de l&apos;exposition</translation>
    </message>
    <message>
        <source>Die automatische Belichtungskorrektur selektiv für einzelne Bilder aktivieren oder deaktivieren. So können z.B. einzelne Bilder von der automatischen Belichtungskorrektur ausgeschlossen werden.</source>
        <translation>Activer ou désactiver la correction automatique de l&apos;exposition de manière sélective pour certaines images. Il est ainsi possible, par exemple, d&apos;exclure certaines images de la correction automatique de l&apos;exposition.</translation>
    </message>
    <message>
        <source>Ausrichtung (x-Offset|y-Offset)</source>
        <translation>Alignement (décalage x|décalage y)</translation>
    </message>
    <message>
        <source>kleine Miniaturbilder</source>
        <translation>petites miniatures</translation>
    </message>
    <message>
        <source>mittlere Miniaturbilder</source>
        <translation>miniatures moyennes</translation>
    </message>
    <message>
        <source>große Miniaturbilder</source>
        <translation>grandes miniatures</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Die Viewpoint- oder Standpunkt-Korrektur ermöglicht es Bilder zu optimieren, die nicht exakt aus dem Mittelpunkt der Szene (Nodalpunkt) aufgenommen wurden.
Sie sollte nur für ausgewählte Bilder eines Panoramas aktiviert werden.
Insbesondere bei Aufnahmen mit Stativ lässt sich mit der Viewpoint-Korrektur ein weiteres, freihand aufgenommenes Nadirbild (Bodenbild) sehr gut ins Panorama einpassen.</source>
        <translation>La correction du point de vue (ou de la position de prise de vue) permet d&apos;optimiser des images qui n&apos;ont pas été prises exactement depuis le centre de la scène (point nodal).
Elle ne doit être activée que pour certaines images d&apos;un panorama.
En particulier pour les prises de vue sur trépied, la correction du point de vue permet d&apos;intégrer très bien au panorama une image supplémentaire du nadir (image du sol) prise à main levée.</translation>
    </message>
</context>
<context>
    <name>vdr::ItemTableModel</name>
    <message>
        <source>Projekt</source>
        <translation>Projet</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Sortie</translation>
    </message>
</context>
<context>
    <name>vdr::MDIChildWin</name>
    <message>
        <source>Warnung</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Unzureichender Speicherplatz</source>
        <translation>Espace disque insuffisant</translation>
    </message>
</context>
<context>
    <name>vdr::PanoImportDialog</name>
    <message>
        <source>Die folgenden Eingaben sind für die korrekte Darstellung als HTML5-Panorama nötig.
Wenn das Panorama nur als Bild oder für den Druck weiterverarbeitet werden soll, sind diese Daten nicht von Bedeutung.</source>
        <translation>Les informations suivantes sont nécessaires à un affichage correct en tant que panorama HTML5.
Si le panorama n&apos;est destiné qu&apos;à être traité comme image ou imprimé, ces données sont sans importance.</translation>
    </message>
</context>
<context>
    <name>vdr::RawSettingsDialog</name>
    <message>
        <source>Einstellungen für das Importieren von DNG-Bildern</source>
        <translation>Paramètres d&apos;importation des images DNG</translation>
    </message>
    <message>
        <source>DNG-Vorverarbeitung</source>
        <translation>Prétraitement DNG</translation>
    </message>
    <message>
        <source>wie Original</source>
        <translation>comme l&apos;original</translation>
    </message>
    <message>
        <source>8 Bit/Kanal (integer)</source>
        <translation>8 bits/canal (entier)</translation>
    </message>
    <message>
        <source>16 Bit/Kanal (integer)</source>
        <translation>16 bits/canal (entier)</translation>
    </message>
    <message>
        <source>16 Bit/Kanal (float)</source>
        <translation>16 bits/canal (flottant)</translation>
    </message>
    <message>
        <source>sRGB</source>
        <translation>sRGB</translation>
    </message>
    <message>
        <source>kompatibel zu AdobeRGB (1998)</source>
        <translation>compatible AdobeRGB (1998)</translation>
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
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Nur native DNG-Bilder</source>
        <translation>Images DNG natives uniquement</translation>
    </message>
    <message>
        <source>Alle DNG-Bilder</source>
        <translation>Toutes les images DNG</translation>
    </message>
    <message>
        <source>Alle RAW-Bilder</source>
        <translation>Toutes les images RAW</translation>
    </message>
    <message>
        <source> Ansicht: 100%</source>
        <translation> Vue&#xa0;: 100%</translation>
    </message>
    <message>
        <source>Nicht unterstütztes Format in Datei %ls !</source>
        <translation>Format non pris en charge dans le fichier %ls&#xa0;!</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>vdr::SaveAsImageDialog</name>
    <message>
        <source>Die DNG-Datei könnte größer als 4 GB werden. Viele Anwendungen sind nicht in der Lage solch große DNGs zu laden.</source>
        <translation>Le fichier DNG pourrait dépasser 4 Go. De nombreuses applications ne sont pas en mesure de charger des DNG aussi volumineux.</translation>
    </message>
    <message>
        <source>Als HDR-Bild speichern unter...</source>
        <translation>Enregistrer comme image HDR sous...</translation>
    </message>
    <message>
        <source>Als Bild speichern unter...</source>
        <translation>Enregistrer comme image sous...</translation>
    </message>
    <message>
        <source>Speichern als Bild bestätigen</source>
        <translation>Confirmer l&apos;enregistrement comme image</translation>
    </message>
    <message>
        <source>Speichern als HDR-Bild bestätigen</source>
        <translation>Confirmer l&apos;enregistrement comme image HDR</translation>
    </message>
</context>
<context>
    <name>vdr::SizeDialog</name>
    <message>
        <source>Zoll</source>
        <translation>pouces</translation>
    </message>
</context>
<context>
    <name>vdr::ToolSettingsDialog</name>
    <message>
        <source>Löschen?</source>
        <translation>Supprimer&#xa0;?</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxAlign</name>
    <message>
        <source>Bildausrichtung bearbeiten</source>
        <translation>Modifier l&apos;alignement des images</translation>
    </message>
    <message>
        <source>Aktuelle Überlappung</source>
        <translation>Chevauchement actuel</translation>
    </message>
    <message>
        <source>Bild x und y:</source>
        <translation>Images x et y&#xa0;:</translation>
    </message>
    <message>
        <source>Horizontal:</source>
        <translation>Horizontal&#xa0;:</translation>
    </message>
    <message>
        <source>Vertikal:</source>
        <translation>Vertical&#xa0;:</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxAlignMr</name>
    <message>
        <source>Yaw:</source>
        <translation>Yaw&#xa0;:</translation>
    </message>
    <message>
        <source>Pitch:</source>
        <translation>Pitch&#xa0;:</translation>
    </message>
    <message>
        <source>Roll:</source>
        <translation>Roll&#xa0;:</translation>
    </message>
    <message>
        <source>VP-Yaw:</source>
        <translation>VP-Yaw&#xa0;:</translation>
    </message>
    <message>
        <source>VP-Pitch:</source>
        <translation>VP-Pitch&#xa0;:</translation>
    </message>
    <message>
        <source>VP-X:</source>
        <translation>VP-X&#xa0;:</translation>
    </message>
    <message>
        <source>VP-Y:</source>
        <translation>VP-Y&#xa0;:</translation>
    </message>
    <message>
        <source>VP-Z:</source>
        <translation>VP-Z&#xa0;:</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxBlend</name>
    <message>
        <source>Statisches Multiband (Standard)</source>
        <translation>Multibande statique (par défaut)</translation>
    </message>
    <message>
        <source>Adaptives Multiband (Anti-Ghost)</source>
        <translation>Multibande anti-fantômes</translation>
    </message>
    <message>
        <source>Bild %d und %d:</source>
        <translation>Images %d et %d&#xa0;:</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Soll das Überblend-Verfahren für alle Bildüberlappungen geändert werden?</source>
        <translation>Modifier la méthode de fusion des bords pour tous les chevauchements d&apos;images&#xa0;?</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxDetails</name>
    <message>
        <source>Offset X: -  Y: - Pixel</source>
        <translation>Décalage X&#xa0;: -  Y&#xa0;: - pixels</translation>
    </message>
    <message>
        <source>Offset X: %d  Y: %d Pixel</source>
        <translation>Décalage X&#xa0;: %d  Y&#xa0;: %d pixels</translation>
    </message>
    <message>
        <source>Bild %d und %d, Kachel %d</source>
        <translation>Images %d et %d, tuile %d</translation>
    </message>
    <message>
        <source>Bild %d und %d</source>
        <translation>Images %d et %d</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxDialog</name>
    <message>
        <source>Hotspots werden in interaktive Panoramen eingebettet. Ein Hotspot ist eine Grafik mit einer Verknüpfung auf eine Webseite oder ein anderes Panorama. Geben Sie als URL die Ziel-Adresse und ggf. eine kurze Beschreibung an.</source>
        <translation>Les hotspots sont intégrés aux panoramas interactifs. Un hotspot est un élément graphique comportant un lien vers une page web ou vers un autre panorama. Indiquez l&apos;adresse cible comme URL et, si besoin, une courte description.</translation>
    </message>
    <message>
        <source>Brennweite und Horizont einstellen</source>
        <translation>Régler la focale et l&apos;horizon</translation>
    </message>
    <message>
        <source>Um Bilder korrekt zusammenzufügen, müssen die Kamera-Brennweite, evtl. vorhandene Linsenverzeichnung und die Lage des Horizonts beachtet werden.</source>
        <translation>Pour assembler correctement les images, il faut tenir compte de la focale de l&apos;appareil, de l&apos;éventuelle distorsion de l&apos;objectif et de la position de l&apos;horizon.</translation>
    </message>
    <message>
        <source>An Gitter ausrichten</source>
        <translation>Aligner sur une grille</translation>
    </message>
    <message>
        <source>Hier können Sie regelmäßige Anordnungen aus vielen Bildern vorsortieren, die z.B. mit einem (motorisierten) Panoramakopf erstellt wurden. Ermöglicht das Ausrichten auch dann, wenn einzelne Bilder keine Details für eine automatische Erkennung aufweisen. Hilfreich insbesondere bei Gigapixel-Panoramen.</source>
        <translation>Vous pouvez pré-trier ici des dispositions régulières de nombreuses images, prises par exemple avec une tête panoramique (motorisée). L&apos;alignement est ainsi possible même lorsque certaines images ne présentent pas de détails permettant une reconnaissance automatique. Particulièrement utile pour les panoramas gigapixels.</translation>
    </message>
    <message>
        <source>Vorgaben</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Um Bilder korrekt zusammenzufügen, müssen die Kamera-Brennweite und evtl. vorhandene Linsenverzeichnung beachtet werden.</source>
        <translation>Pour assembler correctement les images, il faut tenir compte de la focale de l&apos;appareil et de l&apos;éventuelle distorsion de l&apos;objectif.</translation>
    </message>
    <message>
        <source>Bildausrichtung bearbeiten</source>
        <translation>Modifier l&apos;alignement des images</translation>
    </message>
    <message>
        <source>Sie können durch einen Mausklick den Überlappungsbereich zweier Bilder auswählen und diesen durch Ziehen mit der Maus verschieben.</source>
        <translation>Vous pouvez sélectionner d&apos;un clic la zone de chevauchement de deux images et la déplacer en la faisant glisser avec la souris.</translation>
    </message>
    <message>
        <source>Sie können mit der Maus ein Bild greifen und verschieben oder an den Ecken drehen.</source>
        <translation>Vous pouvez saisir une image avec la souris pour la déplacer, ou la faire pivoter par ses coins.</translation>
    </message>
    <message>
        <source>Belichtung und Weißabgleich</source>
        <translation>Exposition et balance des blancs</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>Im oberen Teil des Fensters kann die automatische Korrektur sowie die Helligkeit des Gesamtbildes eingestellt werden. Das Gleiche ist im unteren Teil für die Einzelbilder möglich.</source>
        <translation>Dans la partie supérieure de la fenêtre, vous pouvez régler la correction automatique ainsi que la luminosité de l&apos;image globale. La partie inférieure permet de faire de même pour les images sources.</translation>
    </message>
    <message>
        <source>Bild beschneiden</source>
        <translation>Recadrer l&apos;image</translation>
    </message>
    <message>
        <source>An den Markierungslinien kann die Fläche des Bildes eingestellt werden. An den Ecken kann der Bereich gedreht werden.</source>
        <translation>Les lignes de repère permettent de définir la surface de l&apos;image. Les coins permettent de faire pivoter la zone.</translation>
    </message>
    <message>
        <source>Panorama fertigstellen</source>
        <translation>Finaliser le panorama</translation>
    </message>
    <message>
        <source>An den Markierungslinien kann die Fläche des Panoramas eingestellt werden.
Das Panoramabild wird dann in hoher Qualität berechnet.</source>
        <translation>Les lignes de repère permettent de définir la surface du panorama.
L&apos;image panoramique est ensuite calculée en haute qualité.</translation>
    </message>
    <message>
        <source>Fertigstellen</source>
        <translation>Finaliser</translation>
    </message>
    <message>
        <source>An den Markierungslinien kann die Fläche des Bildes eingestellt werden. An den Ecken kann der Bereich gedreht werden.
Das Bild wird dann in hoher Qualität berechnet.</source>
        <translation>Les lignes de repère permettent de définir la surface de l&apos;image. Les coins permettent de faire pivoter la zone.
L&apos;image est ensuite calculée en haute qualité.</translation>
    </message>
    <message>
        <source>An den Markierungslinien kann die Fläche des Panoramas eingestellt werden. An den Ecken kann der Bereich gedreht werden.
Das Panoramabild wird dann in hoher Qualität berechnet.</source>
        <translation>Les lignes de repère permettent de définir la surface du panorama. Les coins permettent de faire pivoter la zone.
L&apos;image panoramique est ensuite calculée en haute qualité.</translation>
    </message>
    <message>
        <source>Hotspots bearbeiten</source>
        <translation>Modifier les hotspots</translation>
    </message>
    <message>
        <source>Horizont begradigen</source>
        <translation>Redresser l&apos;horizon</translation>
    </message>
    <message>
        <source>Sie können mit der Maus das Panorama verschieben und drehen. Bringen Sie das Panorama in eine Position, bei der alle vertikalen Elemente im Bild senkrecht verlaufen und der Horizont auf der Markierung liegt.</source>
        <translation>Vous pouvez déplacer et faire pivoter le panorama avec la souris. Placez le panorama dans une position où tous les éléments verticaux de l&apos;image sont bien verticaux et où l&apos;horizon se trouve sur le repère.</translation>
    </message>
    <message>
        <source>Grafiken einfügen</source>
        <translation>Insérer des éléments graphiques</translation>
    </message>
    <message>
        <source>Sie können hier Bilddateien, wie z.B. Logos, in das Panoramabild einfügen. Die eingefügten Grafiken werden anschließend beim Berechnen/Zuschneiden in das Bild integriert.</source>
        <translation>Vous pouvez insérer ici des fichiers image, par exemple des logos, dans l&apos;image panoramique. Les éléments graphiques insérés sont ensuite intégrés à l&apos;image lors de l&apos;étape Calculer/Recadrer.</translation>
    </message>
    <message>
        <source>Detailanpassungen</source>
        <translation>Ajustements de détail</translation>
    </message>
    <message>
        <source>Korrigieren Sie Details, indem Sie eine Kachel im Überlappungsbereich markieren und die Bildteile mit der Maus zueinander verschieben. Alternativ kann mit dem Steuerkreuz im Dialog pixelgenau verschoben werden.</source>
        <translation>Corrigez les détails en marquant une tuile dans la zone de chevauchement et en déplaçant les parties d&apos;image l&apos;une par rapport à l&apos;autre avec la souris. Les flèches de direction de la boîte de dialogue permettent aussi un déplacement au pixel près.</translation>
    </message>
    <message>
        <source>Überblendungen bearbeiten</source>
        <translation>Modifier la fusion des bords</translation>
    </message>
    <message>
        <source>Sie können den Überblendbereich durch Ziehen der Markierungslinien verändern. Dadurch können z.B. Duplikate ausgeblendet werden, die etwa durch fahrende Autos oder laufende Personen entstehen.</source>
        <translation>Vous pouvez modifier la zone de fusion des bords en faisant glisser les lignes de repère. Cela permet par exemple de masquer les doublons dus à des voitures qui passent ou à des personnes qui marchent.</translation>
    </message>
    <message>
        <source>HDR-Einstellungen bearbeiten</source>
        <translation>Modifier les paramètres HDR</translation>
    </message>
    <message>
        <source>Erstelle hier HDR-Bilder mittels HDR/Tonemapping oder Exposure Fusion (Belichtungsfusion). Wähle den Modus und konfiguriere die Einstellungen für die ideale Darstellung.</source>
        <translation>Créez ici des images HDR par HDR/mappage tonal ou par fusion d&apos;expositions. Choisissez le mode et configurez les paramètres pour un affichage idéal.</translation>
    </message>
    <message>
        <source>Bild nachbearbeiten</source>
        <translation>Post-traiter l&apos;image</translation>
    </message>
    <message>
        <source>Verbessere und verfeinere die Darstellung des Bildes mit nicht-destruktiven Filtern, um den bestmöglichen visuellen Eindruck zu erzielen.</source>
        <translation>Améliorez et affinez l&apos;affichage de l&apos;image avec des filtres non destructifs pour obtenir le meilleur rendu visuel possible.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Projektion anwenden...</source>
        <translation>Appliquer la projection...</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxExposure</name>
    <message>
        <source>Bild %d: +%.2f EV</source>
        <translation>Image %d&#xa0;: +%.2f EV</translation>
    </message>
    <message>
        <source>Bild %d: %.2f EV</source>
        <translation>Image %d&#xa0;: %.2f EV</translation>
    </message>
    <message>
        <source>Bild %d: R/B %s %s</source>
        <translation>Image %d&#xa0;: R/B %s %s</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxFocal</name>
    <message>
        <source>Digitalkamera</source>
        <translation>Appareil numérique</translation>
    </message>
    <message>
        <source>Analog 35mm-Film</source>
        <translation>Film argentique 35 mm</translation>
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
        <translation>Autre taille de film</translation>
    </message>
    <message>
        <source>Regulär  (keine Verzeichnung)</source>
        <translation>Standard  (sans distorsion)</translation>
    </message>
    <message>
        <source>Regulär  (geringe Verzeichnung)</source>
        <translation>Standard  (faible distorsion)</translation>
    </message>
    <message>
        <source>Regulär  (starke Verzeichnung)</source>
        <translation>Standard  (forte distorsion)</translation>
    </message>
    <message>
        <source>Vollbild-Fischauge  (fullframe)</source>
        <translation>Fisheye plein cadre</translation>
    </message>
    <message>
        <source>Rundbild-Fischauge  (circular)</source>
        <translation>Fisheye circulaire</translation>
    </message>
    <message>
        <source>Niedrig (schnell)</source>
        <translation>Faible (rapide)</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation>Élevée</translation>
    </message>
    <message>
        <source>Sehr Hoch (langsam)</source>
        <translation>Très élevée (lente)</translation>
    </message>
    <message>
        <source>Brennweite (35mm-Kleinbild-Äquivalent)</source>
        <translation>Focale (équivalent 35 mm)</translation>
    </message>
    <message>
        <source>Brennweite</source>
        <translation>Focale</translation>
    </message>
    <message>
        <source>( HFOV: - )</source>
        <translation>( HFOV&#xa0;: - )</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Für Fischaugenbilder wird in den kontrollpunkt-gestützten Modus umgeschaltet!</source>
        <translation>Passage au mode basé sur les points de contrôle pour les images fisheye&#xa0;!</translation>
    </message>
    <message>
        <source>Frage</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Soll diese Auswahl künftig immer voreingestellt sein?</source>
        <translation>Faut-il toujours présélectionner ce choix à l&apos;avenir&#xa0;?</translation>
    </message>
    <message>
        <source>( HFoV: %.2f° )</source>
        <translation>( HFoV&#xa0;: %.2f° )</translation>
    </message>
    <message>
        <source>Kamera: %s %s</source>
        <translation>Appareil&#xa0;: %s %s</translation>
    </message>
    <message>
        <source>Brennweite: %.2fmm ( = %.2fmm im KB-Format)</source>
        <translation>Focale&#xa0;: %.2fmm ( = %.2fmm en format 35 mm)</translation>
    </message>
    <message>
        <source>Brennweite: %.2fmm ( = %.2fmm im 35mm-Format)</source>
        <translation>Focale&#xa0;: %.2fmm ( = %.2fmm en format 35 mm)</translation>
    </message>
    <message>
        <source>Brennweite: %.2fmm ( = ?? im 35mm-Format)</source>
        <translation>Focale&#xa0;: %.2fmm ( =&#xa0;?? en format 35 mm)</translation>
    </message>
    <message>
        <source>Unbekannte Kamera: %s; %s</source>
        <translation>Appareil inconnu&#xa0;: %s&#xa0;; %s</translation>
    </message>
    <message>
        <source>Keine EXIF-Information</source>
        <translation>Aucune information EXIF</translation>
    </message>
    <message>
        <source>Panorama wird auf eine Kugelform projiziert</source>
        <translation>Le panorama est projeté sur une sphère</translation>
    </message>
    <message>
        <source>Panorama wird auf eine Zylinderform projiziert</source>
        <translation>Le panorama est projeté sur un cylindre</translation>
    </message>
    <message>
        <source>Einstellung speichern</source>
        <translation>Enregistrer les paramètres</translation>
    </message>
    <message>
        <source>Bezeichnung:</source>
        <translation>Nom&#xa0;:</translation>
    </message>
    <message>
        <source>Unbekannte Kamera</source>
        <translation>Appareil photo inconnu</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxGraphics</name>
    <message>
        <source>zuletzt verwendet:</source>
        <translation>utilisés récemment&#xa0;:</translation>
    </message>
    <message>
        <source>Pan:</source>
        <translation>Pan&#xa0;:</translation>
    </message>
    <message>
        <source>Tilt:</source>
        <translation>Tilt&#xa0;:</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X&#xa0;:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y&#xa0;:</translation>
    </message>
    <message>
        <source>Grafik %d:</source>
        <translation>Élément graphique %d&#xa0;:</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxGridAlign</name>
    <message>
        <source>Gitter-Assistent</source>
        <translation>Assistant de grille</translation>
    </message>
    <message>
        <source>Gitter-Ausrichtung aktivieren</source>
        <translation>Activer l&apos;alignement sur grille</translation>
    </message>
    <message>
        <source>99999 Bilder in </source>
        <translation>99999 images en </translation>
    </message>
    <message>
        <source>Zeilen und</source>
        <translation>lignes et</translation>
    </message>
    <message>
        <source>Spalten </source>
        <translation>colonnes </translation>
    </message>
    <message>
        <source>Start-Bild:</source>
        <translation>Image de départ&#xa0;:</translation>
    </message>
    <message>
        <source>HDR-Belichtungsreihen</source>
        <translation>Séries d&apos;expositions HDR</translation>
    </message>
    <message>
        <source> Bilder/Stapel</source>
        <translation> images/pile</translation>
    </message>
    <message>
        <source>Überlappungen strikt nach Vorgabe</source>
        <translation>Chevauchements strictement conformes aux valeurs définies</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Konfiguriere, wie exakt die Vorgaben bezüglich der Bildüberlappungen sind.&lt;/p&gt;&lt;p&gt;Aktiviere die Option, wenn die horizontalen und vertikalen Bildüberlappungen ziemlich genau den Einstellungen in der Vorschau hier entsprechen (reduziert potenzielle Fehler).&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Indiquez la précision des valeurs définies pour les chevauchements d&apos;images.&lt;/p&gt;&lt;p&gt;Activez cette option si les chevauchements horizontaux et verticaux des images correspondent assez exactement aux réglages de l&apos;aperçu ci-contre (réduit les erreurs potentielles).&lt;br/&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>  Layout</source>
        <translation>  Agencement</translation>
    </message>
    <message>
        <source>Zeilen</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>Spalten</source>
        <translation>Colonnes</translation>
    </message>
    <message>
        <source>Links-oben</source>
        <translation>En haut à gauche</translation>
    </message>
    <message>
        <source>Links-unten</source>
        <translation>En bas à gauche</translation>
    </message>
    <message>
        <source>Rechts-oben</source>
        <translation>En haut à droite</translation>
    </message>
    <message>
        <source>Rechts-unten</source>
        <translation>En bas à droite</translation>
    </message>
    <message>
        <source>Konstant</source>
        <translation>Constant</translation>
    </message>
    <message>
        <source>Alternierend</source>
        <translation>Alterné</translation>
    </message>
    <message>
        <source>Anordnung:</source>
        <translation>Disposition&#xa0;:</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>Départ&#xa0;:</translation>
    </message>
    <message>
        <source>Richtung:</source>
        <translation>Sens&#xa0;:</translation>
    </message>
    <message>
        <source>  Überlappungen/Abstände</source>
        <translation>  Chevauchements/écarts</translation>
    </message>
    <message>
        <source>Überlappung (%)</source>
        <translation>Chevauchement (%)</translation>
    </message>
    <message>
        <source>Abstand (°)</source>
        <translation>Écart (°)</translation>
    </message>
    <message>
        <source>Auf 360° strecken</source>
        <translation>Étirer à 360°</translation>
    </message>
    <message>
        <source>Vorgaben (Brennweite)...</source>
        <translation>Préréglages (focale)...</translation>
    </message>
    <message>
        <source>Einstellungen für Brennweite und Kamera ändern.</source>
        <translation>Modifier les paramètres de focale et d&apos;appareil.</translation>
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
        <translation>Centrer&#xa0;:</translation>
    </message>
    <message>
        <source>Drehen:</source>
        <translation>Rotation&#xa0;:</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxHDR</name>
    <message>
        <source>Exposure Fusion aktiv</source>
        <translation>Fusion d&apos;expositions active</translation>
    </message>
    <message>
        <source>HDR/Tonemapping aktiv</source>
        <translation>HDR/mappage tonal actif</translation>
    </message>
    <message>
        <source>Exposure Fusion auf Einzelbildern aktiv</source>
        <translation>Fusion d&apos;expositions sur les images sources active</translation>
    </message>
    <message>
        <source>HDR deaktiviert</source>
        <translation>HDR désactivé</translation>
    </message>
    <message>
        <source>Importiertes HDR-Panorama</source>
        <translation>Panorama HDR importé</translation>
    </message>
    <message>
        <source>Tonemapping verfügbar</source>
        <translation>Mappage tonal disponible</translation>
    </message>
    <message>
        <source>Eine Belichtungsreihe aus %d Bildern</source>
        <translation>Une série d&apos;expositions de %d images</translation>
    </message>
    <message>
        <source>%d Belichtungsreihen aus bis zu %d Bildern</source>
        <translation>%d séries d&apos;expositions comptant jusqu&apos;à %d images</translation>
    </message>
    <message>
        <source>&lt;b&gt;Keine Belichtungsreihen gefunden&lt;/b&gt;</source>
        <translation>&lt;b&gt;Aucune série d&apos;expositions trouvée&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Keine Belichtungsreihen gefunden</source>
        <translation>Aucune série d&apos;expositions trouvée</translation>
    </message>
    <message>
        <source>Vereint die am besten belichteten Bereiche einer Belichtungsreihe, so dass ein Bild mit erweitertem Dynamikbereich und ausgewogener Farbwiedergabe entsteht.</source>
        <translation>Réunit les zones les mieux exposées d&apos;une série d&apos;expositions pour obtenir une image à plage dynamique étendue et au rendu des couleurs équilibré.</translation>
    </message>
    <message>
        <source>Erstellt mehrere Belichtungen aus jedem Bild und vereint die am besten belichteten Bereiche daraus, so dass ein Bild mit erweitertem Dynamikbereich und ausgewogener Farbwiedergabe entsteht.</source>
        <translation>Crée plusieurs expositions à partir de chaque image et en réunit les zones les mieux exposées pour obtenir une image à plage dynamique étendue et au rendu des couleurs équilibré.</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxHotspots</name>
    <message>
        <source>Keiner</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Einzoomen</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Überblenden</source>
        <translation>Fondu</translation>
    </message>
    <message>
        <source>Einzoomen und Überblenden</source>
        <translation>Zoom avant et fondu</translation>
    </message>
    <message>
        <source>Hotspots und Lens Flares bearbeiten</source>
        <translation>Modifier les hotspots et les flares</translation>
    </message>
    <message>
        <source>Neuer Hotspot...</source>
        <translation>Nouveau hotspot...</translation>
    </message>
    <message>
        <source>Eine Verknüpfung auf ein anderes Panorama oder Webseite einfügen</source>
        <translation>Insérer un lien vers un autre panorama ou une page web</translation>
    </message>
    <message>
        <source>Hotspot-Form ändern</source>
        <translation>Changer la forme du hotspot</translation>
    </message>
    <message>
        <source>Hotspot konfigurieren...</source>
        <translation>Configurer le hotspot...</translation>
    </message>
    <message>
        <source>Neues Lens Flare...</source>
        <translation>Nouveau flare...</translation>
    </message>
    <message>
        <source>Eine künstliche Linsenreflektion einfügen (im Korvane Viewer sichtbar)</source>
        <translation>Insérer un reflet d&apos;objectif artificiel (visible dans le Korvane Viewer)</translation>
    </message>
    <message>
        <source>Lens-Flare-Typ ändern</source>
        <translation>Changer le type de flare</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Hotspot-Eigenschaften</source>
        <translation>Propriétés du hotspot</translation>
    </message>
    <message>
        <source>Link-Hotspot</source>
        <translation>Hotspot lien</translation>
    </message>
    <message>
        <source>Info-Hotspot</source>
        <translation>Hotspot info</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL&#xa0;:</translation>
    </message>
    <message>
        <source>Ziel-URL: Adresse der zu öffnenden Webseite oder die JSON-Parameterdatei eines anderen Panoramas</source>
        <translation>URL cible&#xa0;: adresse de la page web à ouvrir ou fichier de paramètres JSON d&apos;un autre panorama</translation>
    </message>
    <message>
        <source>HTML-Target (Zielframe/neues Fenster):</source>
        <translation>Cible HTML (cadre cible/nouvelle fenêtre)&#xa0;:</translation>
    </message>
    <message>
        <source>Beim Öffnen einer Webseite das HTML-Target wie z.B. &apos;_blank&apos; eintragen. Ist das Ziel ein anderes Panorama &apos;myself&apos; eintragen.</source>
        <translation>Pour ouvrir une page web, saisissez la cible HTML, par ex. &apos;_blank&apos;. Si la cible est un autre panorama, saisissez &apos;myself&apos;.</translation>
    </message>
    <message>
        <source>Effekt beim Öffnen eines Panoramas:</source>
        <translation>Effet à l&apos;ouverture d&apos;un panorama&#xa0;:</translation>
    </message>
    <message>
        <source>Inhalt (&lt;/&gt; HTML):</source>
        <translation>Contenu (&lt;/&gt; HTML)&#xa0;:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Eine Info-Box kann neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Outre du texte brut, une boîte d&apos;infos peut contenir n&apos;importe quel contenu au format HTML, y compris des images.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Eine Info-Box kann neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.</source>
        <translation>Outre du texte brut, une boîte d&apos;infos peut contenir n&apos;importe quel contenu au format HTML, y compris des images.</translation>
    </message>
    <message>
        <source>Tooltip:</source>
        <translation>Info-bulle&#xa0;:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Tooltips zum Hotspot können neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Outre du texte brut, les info-bulles du hotspot peuvent contenir n&apos;importe quel contenu au format HTML, y compris des images.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Tooltips zum Hotspot können neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern enthalten.</source>
        <translation>Outre du texte brut, les info-bulles du hotspot peuvent contenir n&apos;importe quel contenu au format HTML, y compris des images.</translation>
    </message>
    <message>
        <source>Darstellung:</source>
        <translation>Affichage&#xa0;:</translation>
    </message>
    <message>
        <source>Schwebend</source>
        <translation>Flottant</translation>
    </message>
    <message>
        <source>Eingebettet</source>
        <translation>Intégré</translation>
    </message>
    <message>
        <source>Füllfarbe:</source>
        <translation>Couleur de remplissage&#xa0;:</translation>
    </message>
    <message>
        <source>Rahmenfarbe:</source>
        <translation>Couleur de bordure&#xa0;:</translation>
    </message>
    <message>
        <source>Statische Icons</source>
        <translation>Icônes statiques</translation>
    </message>
    <message>
        <source>Animierte Icons</source>
        <translation>Icônes animées</translation>
    </message>
    <message>
        <source>Grafik aus Datei...</source>
        <translation>Élément graphique depuis un fichier...</translation>
    </message>
    <message>
        <source>Grafik aus Datei als Hotspot einfügen</source>
        <translation>Insérer un élément graphique depuis un fichier comme hotspot</translation>
    </message>
    <message>
        <source>Zuletzt verwendete Dateien:</source>
        <translation>Fichiers récemment utilisés&#xa0;:</translation>
    </message>
    <message>
        <source>Zum Einfügen des Lens Flares an die gewünschte Stelle im Bild klicken.</source>
        <translation>Cliquez à l&apos;endroit souhaité dans l&apos;image pour insérer le flare.</translation>
    </message>
    <message>
        <source>Hinweis: Lens Flares sind im interaktiven Panorama nur dann sichtbar, wenn der Browser WebGL unterstützt und nicht blockiert.</source>
        <translation>Remarque&#xa0;: les flares ne sont visibles dans le panorama interactif que si le navigateur prend en charge WebGL et ne le bloque pas.</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Das Projekt enthält Polygon-Hotspots. Diese werden in der aktuellen HTML5-Ausgabe nicht unterstützt. Bitte verwenden Sie Bitmap-Hotspots (PNG-, JPG-, oder GIF-Dateien) als Hotspots.</source>
        <translation>Le projet contient des hotspots polygonaux. Ils ne sont pas pris en charge dans la sortie HTML5 actuelle. Veuillez utiliser des hotspots bitmap (fichiers PNG, JPG ou GIF).</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxPostProcessing</name>
    <message>
        <source>HDR / Tone Mapping</source>
        <translation>HDR / mappage tonal</translation>
    </message>
    <message>
        <source>HDR / Tone Mapping (erfordert HDR-Bild)</source>
        <translation>HDR / mappage tonal (nécessite une image HDR)</translation>
    </message>
    <message>
        <source>HDR / Tone Mapping (erfordert aktiven HDR-Modus)</source>
        <translation>HDR / mappage tonal (nécessite le mode HDR actif)</translation>
    </message>
</context>
<context>
    <name>vdr::ToolboxRender</name>
    <message>
        <source>aktuell</source>
        <translation>actuel</translation>
    </message>
    <message>
        <source>maximale Überdeckung</source>
        <translation>couverture maximale</translation>
    </message>
    <message>
        <source>HDR...</source>
        <translation>HDR...</translation>
    </message>
    <message>
        <source>Ausgabegröße:</source>
        <translation>Sortie&#xa0;:</translation>
    </message>
    <message>
        <source>%.2f Megapixel</source>
        <translation>%.2f mégapixels</translation>
    </message>
    <message>
        <source>Größen über %d Megapixel können nur direkt auf Festplatte ausgegeben werden!</source>
        <translation>Les tailles supérieures à %d mégapixels ne peuvent être écrites que directement sur disque&#xa0;!</translation>
    </message>
    <message>
        <source>Ausgabe - in Batch-Renderer</source>
        <translation>Sortie - vers le rendu par lots</translation>
    </message>
    <message>
        <source>Ausgabe - auf Datenträger</source>
        <translation>Sortie - sur disque</translation>
    </message>
    <message>
        <source>Sichtfeld: %.1f° x %.1f°</source>
        <translation>Champ&#xa0;: %.1f° x %.1f°</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Berechnen</source>
        <translation>Calculer</translation>
    </message>
    <message>
        <source>Panorama für spätere Berechnung zur Warteschlange des Batch-Renderers hinzufügen</source>
        <translation>Ajouter le panorama à la file d&apos;attente du rendu par lots pour un calcul ultérieur</translation>
    </message>
    <message>
        <source>Panorama jetzt in voller Qualität berechnen</source>
        <translation>Calculer le panorama maintenant en pleine qualité</translation>
    </message>
    <message>
        <source>Fehler!</source>
        <translation>Erreur&#xa0;!</translation>
    </message>
    <message>
        <source>Fehler beim Senden des Projekts an Batch-Renderer.
Schreiben von %1 nicht möglich!</source>
        <translation>Erreur lors de l&apos;envoi du projet au rendu par lots.
Impossible d&apos;écrire %1&#xa0;!</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Projekt für Batch-Renderer speichern...</source>
        <translation>Enregistrer le projet pour le rendu par lots...</translation>
    </message>
</context>
<context>
    <name>webtour::InteractiveSettingsWidget</name>
    <message>
        <source>Fügt Vorschaubilder und Navigation für den Wechsel zwischen verschiedenen Panoramen hinzu.</source>
        <translation>Ajoute des images d&apos;aperçu et une navigation pour passer d&apos;un panorama à l&apos;autre.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Beim Speichern erfasst Korvane alle weiteren Panoramen im gleichen Ausgabe-Ordner und erstellt daraus eine Galerie aller Panoramen in diesem Ordner.&lt;/p&gt;&lt;p&gt;Es werden Navigationsschaltflächen für den Wechsel in das vorherige/nächste Panorama sowie Vorschaubilder aller interaktiven Panoramen im Ausgabe-Ordner erstellt und zum Panorama hinzugefügt.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;hr&gt;À l&apos;enregistrement, Korvane recense tous les autres panoramas du même dossier de sortie et crée une galerie de tous les panoramas de ce dossier.&lt;/p&gt;&lt;p&gt;Des boutons de navigation pour passer au panorama précédent/suivant ainsi que des images d&apos;aperçu de tous les panoramas interactifs du dossier de sortie sont créés et ajoutés au panorama.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Optionales Feld für Hinweise, Informationen mit Text und Bildern.</source>
        <translation>Champ facultatif pour des remarques et des informations, avec texte et images.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Die Informations-Box wird optional beim Start oder beim Klick auf die Info-Schaltfläche eingeblendet.&lt;/p&gt;&lt;p&gt;Das Feld kann beliebigen HTML-formatierten Text und Bilder enthalten.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;hr&gt;La boîte d&apos;informations s&apos;affiche au choix au démarrage ou au clic sur le bouton Info.&lt;/p&gt;&lt;p&gt;Le champ peut contenir n&apos;importe quel texte au format HTML et des images.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Fügt einen &amp;quot;Virtual Reality&amp;quot;-Modus für 360x180°-Panoramen hinzu.</source>
        <translation>Ajoute un mode &amp;quot;réalité virtuelle&amp;quot; pour les panoramas 360x180°.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Bietet einen VR-Modus an, so dass Panoramen mit Mobilgeräten und VR-Headsets wie etwa Google Cardboard, GearVR oder Stand-Alone VR-Headsets wie Oculus Go betrachtet werden können.&lt;/p&gt;&lt;p&gt;Nutzt WebXR, wenn vom Browser unterstützt, ansonsten erfolgt die VR-Darstellung durch eine Emulation mittels Split-Screen, etwa für Smartphones, die mit Google Cardboard genutzt werden.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;hr&gt;Propose un mode VR permettant de regarder les panoramas avec des appareils mobiles et des casques VR comme Google Cardboard, GearVR ou des casques VR autonomes comme Oculus Go.&lt;/p&gt;&lt;p&gt;Utilise WebXR si le navigateur le prend en charge&#xa0;; sinon, l&apos;affichage VR est émulé par un écran partagé, par exemple pour les smartphones utilisés avec Google Cardboard.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Fügt eine Karte hinzu.</source>
        <translation>Ajoute une carte.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Beim Speichern erfasst Korvane alle weiteren Panoramen im gleichen Ausgabe-Ordner und zeigt deren Position in einer Karte an, wenn diese Ortsinformation enthalten.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;hr&gt;À l&apos;enregistrement, Korvane recense tous les autres panoramas du même dossier de sortie et affiche leur position sur une carte s&apos;ils contiennent des informations de lieu.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Sichtfeld und Blickrichtung einstellen.</source>
        <translation>Régler le champ de vision et la direction de vue.</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;hr&gt;Die Blickrichtung zu Beginn kann mittels &apos;Pan&apos; und &apos;Tilt&apos; eingestellt werden.&lt;/p&gt;&lt;p&gt;Das Sichtfeld zu Beginn sowie die minimalen und maximalen Werte für das Ein- und Auszoomen können über die Felder in der Zeile &apos;HFov&apos; eingestellt werden.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;hr&gt;La direction de vue initiale se règle avec &apos;Pan&apos; et &apos;Tilt&apos;.&lt;/p&gt;&lt;p&gt;Le champ de vision initial ainsi que les valeurs minimale et maximale du zoom avant et arrière se règlent dans les champs de la ligne &apos;HFov&apos;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Anzeige-Dauer:</source>
        <translation>Durée d&apos;affichage&#xa0;:</translation>
    </message>
    <message>
        <source> sek</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Ein Kugelpanorama zu Beginn von einer LittlePlanet - Ansicht auf das eingestellte Sichtfeld schwenken.</source>
        <translation>Au démarrage, faire pivoter un panorama sphérique d&apos;une vue petite planète vers le champ de vision défini.</translation>
    </message>
    <message>
        <source>Darstellung für VR-Headsets anbieten.</source>
        <translation>Proposer un affichage pour les casques VR.</translation>
    </message>
    <message>
        <source>nicht verfügbar bei einem 2D-Zoom-Bild</source>
        <translation>non disponible pour une image zoom 2D</translation>
    </message>
    <message>
        <source>Horizontal scrollen (%/sek):</source>
        <translation>Défilement horizontal (%/s)&#xa0;:</translation>
    </message>
    <message>
        <source>Vertikal scrollen (%/sek):</source>
        <translation>Défilement vertical (%/s)&#xa0;:</translation>
    </message>
    <message>
        <source>Pan-Rate (%/sek):</source>
        <translation>Vitesse de pan (%/s)&#xa0;:</translation>
    </message>
    <message>
        <source>Tilt-Rate (%/sek):</source>
        <translation>Vitesse de tilt (%/s)&#xa0;:</translation>
    </message>
    <message>
        <source>Pan-Rate (°/sek):</source>
        <translation>Vitesse de pan (°/s)&#xa0;:</translation>
    </message>
    <message>
        <source>Tilt-Rate (°/sek):</source>
        <translation>Vitesse de tilt (°/s)&#xa0;:</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Orientierung ausgeben</source>
        <translation>Afficher l&apos;orientation</translation>
    </message>
    <message>
        <source>Orientierung ausgeben (keine Daten vorhanden)</source>
        <translation>Afficher l&apos;orientation (aucune donnée disponible)</translation>
    </message>
    <message>
        <source>Standort in Karte anzeigen</source>
        <translation>Afficher le lieu sur la carte</translation>
    </message>
    <message>
        <source>Standort in Karte anzeigen (keine Daten vorhanden)</source>
        <translation>Afficher le lieu sur la carte (aucune donnée disponible)</translation>
    </message>
    <message>
        <source>%dx%d Pixel ≈ %.2f Megapixel</source>
        <translation>%dx%d pixels ≈ %.2f mégapixels</translation>
    </message>
    <message>
        <source>Audiodatei einfügen</source>
        <translation>Insérer un fichier audio</translation>
    </message>
    <message>
        <source>Audiodateien (*.mp3);;Alle Dateien (*)</source>
        <translation>Fichiers audio (*.mp3);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Bilddatei einfügen</source>
        <translation>Insérer un fichier image</translation>
    </message>
    <message>
        <source>Bilddateien (*.jpg *.gif *.png *.webp);;Alle Dateien (*)</source>
        <translation>Fichiers image (*.jpg *.gif *.png *.webp);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Farbauswahl</source>
        <translation>Choix de la couleur</translation>
    </message>
    <message>
        <source>Google Maps API Key</source>
        <translation>Clé API Google Maps</translation>
    </message>
    <message>
        <source>&lt;p&gt;Um Google Maps im Viewer zu zeigen, ist eine Authentifizierung bei Google nötig. Dazu benötigen Sie einen API-Schlüssel, den Sie kostenfrei bei Google erhalten können.&lt;/p&gt;&lt;p&gt;Informationen und Schlüssel können Sie hier erhalten:&lt;br&gt;</source>
        <translation>&lt;p&gt;Pour afficher Google Maps dans la visionneuse, une authentification auprès de Google est nécessaire. Il vous faut pour cela une clé API, que vous pouvez obtenir gratuitement auprès de Google.&lt;/p&gt;&lt;p&gt;Vous trouverez des informations et des clés ici&#xa0;:&lt;br&gt;</translation>
    </message>
    <message>
        <source>Nur für 360x180°-Kugelpanoramen verfügbar.</source>
        <translation>Disponible uniquement pour les panoramas sphériques 360x180°.</translation>
    </message>
    <message>
        <source>Steuerung mittels Bewegungssensor ein/aus</source>
        <translation>Activer/désactiver la commande par capteur de mouvement</translation>
    </message>
    <message>
        <source>Unter &quot;Steuerung&quot; zunächst die Gyroskop-Steuerung aktivieren</source>
        <translation>Activez d&apos;abord la commande par gyroscope sous &quot;Commandes&quot;</translation>
    </message>
    <message>
        <source>Die Karte wird nicht exportiert: Jede Kartenart, auch OpenStreetMap, wird über Google Maps geladen und braucht einen Google Maps API-Key (mindestens 10 Zeichen).</source>
        <translation>La carte ne sera pas exportée&#xa0;: chaque type de carte, OpenStreetMap compris, est chargé par Google Maps et nécessite une clé API Google Maps (au moins 10 caractères).</translation>
    </message>
</context>
</TS>
