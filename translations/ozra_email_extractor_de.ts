<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>drop_meaning</name>
    <message>
        <source>Extract From File(s) reads no hidden file, and %1 is one.</source>
        <translation>„Aus Datei(en)“ liest keine versteckten Dateien, und %1 ist eine.</translation>
    </message>
    <message>
        <source>Extract From File(s) reads * in a name as any characters, and %1 holds one.</source>
        <translation>„Aus Datei(en)“ liest * in einem Namen als beliebige Zeichen, und %1 enthält eines.</translation>
    </message>
    <message>
        <source>Extract From File(s) reads ? in a name as any one character, and %1 holds one.</source>
        <translation>„Aus Datei(en)“ liest ? in einem Namen als ein beliebiges Zeichen, und %1 enthält eines.</translation>
    </message>
    <message>
        <source>Extract From File(s) reads &quot;, &quot; in a name as a break between two names, and %1 holds one.</source>
        <translation>„Aus Datei(en)“ liest &quot;, &quot; in einem Namen als Grenze zwischen zwei Namen, und %1 enthält eine.</translation>
    </message>
    <message>
        <source>Extract From File(s) reads capitals and small letters alike, so %1 would also read %2.</source>
        <translation>„Aus Datei(en)“ unterscheidet nicht zwischen Groß- und Kleinbuchstaben, daher würde %1 auch %2 lesen.</translation>
    </message>
    <message>
        <source>Files from one folder at a time: the dropped files come from %1 folders.</source>
        <translation>Dateien nur aus einem Ordner auf einmal: Die abgelegten Dateien stammen aus %L1 Ordnern.</translation>
    </message>
    <message>
        <source>Only files and folders of this computer can be dropped, and %1 is none.</source>
        <translation>Nur Dateien und Ordner dieses Computers können abgelegt werden, und %1 ist nichts davon.</translation>
    </message>
    <message>
        <source>%1 is neither a file nor a folder.</source>
        <translation>%1 ist weder eine Datei noch ein Ordner.</translation>
    </message>
    <message>
        <source>A folder or the files of one folder, not both: the drop holds %1 and %2.</source>
        <translation>Ein Ordner oder die Dateien eines Ordners, nicht beides: Abgelegt wurden %1 und %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n folder</source>
        <translation>
            <numerusform>%Ln Ordner</numerusform>
            <numerusform>%Ln Ordner</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders</source>
        <translation>
            <numerusform>%Ln Ordner</numerusform>
            <numerusform>%Ln Ordner</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file</source>
        <translation>
            <numerusform>%Ln Datei</numerusform>
            <numerusform>%Ln Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%Ln Datei</numerusform>
            <numerusform>%Ln Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>One folder at a time: %1 folders were dropped.</source>
        <translation>Nur ein Ordner auf einmal: Es wurden %L1 Ordner abgelegt.</translation>
    </message>
    <message>
        <source>The file box holds %1 characters of names, and the %2 take %3: drop fewer files at a time.</source>
        <translation>Das Dateifeld fasst %L1 Zeichen an Namen, für %2 werden %L3 gebraucht: Legen Sie weniger Dateien auf einmal ab.</translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file</source>
        <translation>
            <numerusform>%Ln abgelegte Datei</numerusform>
            <numerusform>%Ln abgelegte Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dropped files</source>
        <translation>
            <numerusform>%Ln abgelegte Datei</numerusform>
            <numerusform>%Ln abgelegte Dateien</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>files_form</name>
    <message>
        <source>Files &amp; File Types</source>
        <translation>Dateien &amp; Dateitypen</translation>
    </message>
    <message>
        <source>Files In Current Folder:</source>
        <translation>Dateien im aktuellen Ordner:</translation>
    </message>
    <message>
        <source>Selected Files &amp;&amp; File Types:</source>
        <translation>Gewählte Dateien &amp;&amp; Typen:</translation>
    </message>
    <message>
        <source>File Types In Current Folder:</source>
        <translation>Dateitypen im aktuellen Ordner:</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>Datei wählen</translation>
    </message>
    <message>
        <source>Select File Type</source>
        <translation>Dateityp wählen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Folder path</source>
        <translation>Ordnerpfad</translation>
    </message>
    <message>
        <source>File pattern</source>
        <translation>Dateimuster</translation>
    </message>
    <message>
        <source>Files In Current Folder</source>
        <translation>Dateien im aktuellen Ordner</translation>
    </message>
    <message>
        <source>Selected Files &amp; File Types</source>
        <translation>Gewählte Dateien &amp; Typen</translation>
    </message>
    <message>
        <source>File Types In Current Folder</source>
        <translation>Dateitypen im aktuellen Ordner</translation>
    </message>
    <message>
        <source>g_folder_path is empty</source>
        <translation>g_folder_path ist leer</translation>
    </message>
</context>
<context>
    <name>folder_form</name>
    <message>
        <source>Choose Folder</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>main_form</name>
    <message>
        <source>Create a new Email address list</source>
        <translation>Eine neue E-Mail-Adressliste anlegen</translation>
    </message>
    <message>
        <source>Save Email address to a file</source>
        <translation>E-Mail-Adressen in einer Datei speichern</translation>
    </message>
    <message>
        <source>Copy Email list to Clipboard</source>
        <translation>E-Mail-Liste in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Extract Email address from Clipboard</source>
        <translation>E-Mail-Adressen aus der Zwischenablage extrahieren</translation>
    </message>
    <message>
        <source>Sort Email list by user name</source>
        <translation>E-Mail-Liste nach Benutzername sortieren</translation>
    </message>
    <message>
        <source>Sort Email list by mail server name</source>
        <translation>E-Mail-Liste nach Mailserver sortieren</translation>
    </message>
    <message>
        <source>Display author and version number</source>
        <translation>Autor und Versionsnummer anzeigen</translation>
    </message>
    <message>
        <source>Ozra Email Address Extractor</source>
        <translation>Ozra Email Address Extractor</translation>
    </message>
    <message>
        <source>Extraction Source(s):</source>
        <translation>Extraktionsquelle(n):</translation>
    </message>
    <message>
        <source>F&amp;older</source>
        <translation>&amp;Ordner</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Dateien</translation>
    </message>
    <message>
        <source>look in &amp;sub-folders recursively</source>
        <translation>&amp;Unterordner rekursiv durchsuchen</translation>
    </message>
    <message>
        <source>read inside &amp;documents</source>
        <translation>in Doku&amp;menten lesen</translation>
    </message>
    <message>
        <source>Start Extracting:</source>
        <translation>Extraktion starten:</translation>
    </message>
    <message>
        <source>&amp;Extract From Clipboard</source>
        <translation>Aus &amp;Zwischenablage</translation>
    </message>
    <message>
        <source>E&amp;xtract From File(s)</source>
        <translation>Aus Date&amp;i(en)</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>New Email Address List</source>
        <translation>Neue E-Mail-Adressliste</translation>
    </message>
    <message>
        <source>Save Email Address</source>
        <translation>E-Mail-Adressen speichern</translation>
    </message>
    <message>
        <source>Save Email Address As...</source>
        <translation>E-Mail-Adressen speichern unter...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Extract From Clipboard</source>
        <translation>Aus Zwischenablage extrahieren</translation>
    </message>
    <message>
        <source>Sort By User</source>
        <translation>Nach Benutzer sortieren</translation>
    </message>
    <message>
        <source>Sort By Server</source>
        <translation>Nach Server sortieren</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Tool Bar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Using Help</source>
        <translation>Hilfe verwenden</translation>
    </message>
    <message>
        <source>About Ozra Email Extractor</source>
        <translation>Über Ozra Email Extractor</translation>
    </message>
    <message>
        <source>Email address list</source>
        <translation>E-Mail-Adressliste</translation>
    </message>
    <message>
        <source>Folder path</source>
        <translation>Ordnerpfad</translation>
    </message>
    <message>
        <source>Files and file types</source>
        <translation>Dateien und Dateitypen</translation>
    </message>
    <message>
        <source>Read inside documents</source>
        <translation>In Dokumenten lesen</translation>
    </message>
    <message>
        <source>This program is written to rival another commercial program
written in the year 1999. I purposely wrote this program to
look identical to theirs just for kicks. The functions are
simple: It extracts email addresses from a set of files
or from Clipboard. After you do Ctrl-C you can do Ctrl-V
in the program to automatically extract email addresses
and put them in the text box. There are some other nifty
functions; you just need to click around to find out.</source>
        <translation>Dieses Programm wurde geschrieben, um mit einem anderen kommerziellen
Programm aus dem Jahr 1999 zu wetteifern. Ich habe es absichtlich
genauso aussehen lassen wie jenes, einfach aus Spaß. Die Funktionen
sind einfach: Es extrahiert E-Mail-Adressen aus einer Reihe von
Dateien oder aus der Zwischenablage. Nach Strg+C können Sie im
Programm Strg+V drücken, um E-Mail-Adressen automatisch zu
extrahieren und in das Textfeld zu übernehmen. Es gibt noch einige
weitere nette Funktionen; klicken Sie einfach herum, um sie zu finden.</translation>
    </message>
    <message>
        <source>Ozra Email Address Extractor, version %1</source>
        <translation>Ozra Email Address Extractor, Version %1</translation>
    </message>
    <message>
        <source>it&apos;s !!!</source>
        <translation>Das ist es !!!</translation>
    </message>
    <message>
        <source>Save to...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>%1 exists, overwrite?</source>
        <translation>%1 ist bereits vorhanden. Überschreiben?</translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation>Datei vorhanden</translation>
    </message>
    <message>
        <source>The list could not be saved to %1.<byte value="xd"/>
%2</source>
        <translation>Die Liste konnte nicht in %1 gespeichert werden.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Thank you for using Ozra Email Address Extractor.</source>
        <translation>Danke, dass Sie Ozra Email Address Extractor verwenden.</translation>
    </message>
    <message>
        <source>Thank you</source>
        <translation>Danke</translation>
    </message>
    <message>
        <source>Drop</source>
        <translation>Ablegen</translation>
    </message>
    <message numerus="yes">
        <source>%n files read. Reading %1</source>
        <translation>
            <numerusform>%Ln Datei gelesen. Lese %1</numerusform>
            <numerusform>%Ln Dateien gelesen. Lese %1</numerusform>
        </translation>
    </message>
    <message>
        <source>You haven&apos;t entered a folder path yet.</source>
        <translation>Sie haben noch keinen Ordnerpfad eingegeben.</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t exist.</source>
        <translation>%1 existiert nicht.</translation>
    </message>
</context>
<context>
    <name>run_progress_view</name>
    <message>
        <source>%1 of %2 files</source>
        <translation>%L1 von %L2 Dateien</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Wird angehalten...</translation>
    </message>
</context>
<context>
    <name>save_list</name>
    <message>
        <source>The file is a device.</source>
        <translation>Die Datei ist ein Gerät.</translation>
    </message>
    <message>
        <source>The file is not a regular file.</source>
        <translation>Die Datei ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>Die Datei ist schreibgeschützt.</translation>
    </message>
</context>
<context>
    <name>status_text</name>
    <message>
        <source>%1 Email Address found, %2 added, %3 duplicated.        Total: %4</source>
        <translation>Gefundene E-Mail-Adressen: %L1, hinzugefügt: %L2, doppelt: %L3.        Gesamt: %L4</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Gesamt: %L1</translation>
    </message>
</context>
</TS>
