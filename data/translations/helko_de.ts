<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>FrmHelko</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Holes diameter :</source>
        <translation>Lochdurchmesser :</translation>
    </message>
    <message>
        <source>Plate thickness :</source>
        <translation>Blechdicke :</translation>
    </message>
    <message>
        <source>Materials :</source>
        <translation>Materialien :</translation>
    </message>
    <message>
        <source>Spiral staircase</source>
        <translation>Wendeltreppe</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Steps</source>
        <translation>Stufen</translation>
    </message>
    <message>
        <source>Base plate</source>
        <translation>Fußplatte</translation>
    </message>
    <message>
        <source>Railing</source>
        <translation>Geländer</translation>
    </message>
    <message>
        <source>Save as template</source>
        <translation>Als Vorlage speichern</translation>
    </message>
    <message>
        <source>Use template :</source>
        <translation>Vorlage verwenden :</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Drehrichtung</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Construction tube</source>
        <translation>Mittelrohr</translation>
    </message>
    <message>
        <source>Profiles :</source>
        <translation>Profile :</translation>
    </message>
    <message>
        <source>Families</source>
        <translation>Familien</translation>
    </message>
    <message>
        <source>Materials:</source>
        <translation>Materialien:</translation>
    </message>
    <message>
        <source>Step definition</source>
        <translation>Stufendefinition</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Steps distribution</source>
        <translation>Stufenverteilung</translation>
    </message>
    <message>
        <source>Number of steps</source>
        <translation>Anzahl der Stufen</translation>
    </message>
    <message>
        <source>Last step on upper level</source>
        <translation>Letzte Stufe auf oberer Ebene</translation>
    </message>
    <message>
        <source>Number of coils</source>
        <translation>Anzahl der Windungen</translation>
    </message>
    <message>
        <source>Total rotation angle</source>
        <translation>Gesamtdrehwinkel</translation>
    </message>
    <message>
        <source>Generate base plate</source>
        <translation>Fußplatte erzeugen</translation>
    </message>
    <message>
        <source>Generate railing</source>
        <translation>Geländer erzeugen</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Posts:</source>
        <translation>Pfosten:</translation>
    </message>
    <message>
        <source>Handrail:</source>
        <translation>Handlauf:</translation>
    </message>
    <message>
        <source>Middle Rail</source>
        <translation>Mittelholm</translation>
    </message>
    <message>
        <source>Lower Rail</source>
        <translation>Unterer Holm</translation>
    </message>
    <message>
        <source>Post every </source>
        <translation>Pfosten alle </translation>
    </message>
    <message>
        <source>step.</source>
        <translation>Stufen.</translation>
    </message>
    <message>
        <source>Number of steps to first post:</source>
        <translation>Anzahl Stufen bis zum ersten Pfosten:</translation>
    </message>
    <message>
        <source>Additional post on end of railing</source>
        <translation>Zusätzlicher Pfosten am Geländerende</translation>
    </message>
    <message>
        <source>More ...</source>
        <translation>Mehr ...</translation>
    </message>
    <message>
        <source>Handrail/Post Weld Th =</source>
        <translation>Schweißnaht Handlauf/Pfosten a =</translation>
    </message>
</context>
<context>
    <name>FrmRailing</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Holes diameter :</source>
        <translation>Lochdurchmesser :</translation>
    </message>
    <message>
        <source>Plate thickness :</source>
        <translation>Blechdicke :</translation>
    </message>
    <message>
        <source>Materials :</source>
        <translation>Materialien :</translation>
    </message>
    <message>
        <source>Details of railing</source>
        <translation>Geländerdetails</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Fixings</source>
        <translation>Befestigung</translation>
    </message>
    <message>
        <source>Holes/Bolts</source>
        <translation>Löcher/Schrauben</translation>
    </message>
    <message>
        <source>Settings ...</source>
        <translation>Einstellungen ...</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>Festigkeit</translation>
    </message>
    <message>
        <source>Bolt diam.</source>
        <translation>Schraubendurchm.</translation>
    </message>
</context>
<context>
    <name>FrmErrors</name>
    <message>
        <source>Selected points do not meet criteria of spiral staircase construction!</source>
        <translation>Die gewählten Punkte erfüllen die Bedingungen für eine Wendeltreppe nicht!</translation>
    </message>
    <message>
        <source>Incorrect data.</source>
        <translation>Ungültige Daten.</translation>
    </message>
    <message>
        <source>The step angle must be greater than 0 and less than 90 degrees. The step distribution was not changed.</source>
        <translation>Der Stufenwinkel muss größer als 0 und kleiner als 90 Grad sein. Die Stufenverteilung wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The level difference must be greater than 0. The step distribution was not changed.</source>
        <translation>Der Höhenunterschied muss größer als 0 sein. Die Stufenverteilung wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The level difference needs more than 32767 steps. The step distribution was not changed.</source>
        <translation>Der Höhenunterschied braucht mehr als 32767 Stufen. Die Stufenverteilung wurde nicht geändert.</translation>
    </message>
    <message>
        <source>The level difference is too small for one step. The step distribution was not changed.</source>
        <translation>Der Höhenunterschied ist zu klein für eine Stufe. Die Stufenverteilung wurde nicht geändert.</translation>
    </message>
</context>
<context>
    <name>FrmString</name>
    <message>
        <source>Specify insertion point on lower level :</source>
        <translation>Einfügepunkt auf der unteren Ebene angeben :</translation>
    </message>
    <message>
        <source>Specify point on upper level :</source>
        <translation>Punkt auf der oberen Ebene angeben :</translation>
    </message>
    <message>
        <source>Press Escape to return to the spiral staircase form:</source>
        <translation>Escape drücken, um zum Wendeltreppen-Dialog zurückzukehren:</translation>
    </message>
</context>
</TS>
