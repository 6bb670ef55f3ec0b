<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>address_rules_form</name>
    <message>
        <source>&amp;Modern user parts (keep + &apos; = as in mkt+promo@company.com)</source>
        <translation>&amp;Moderne Benutzerteile (+ &apos; = behalten, wie in mkt+promo@company.com)</translation>
    </message>
    <message>
        <source>Modern user parts</source>
        <translation>Moderne Benutzerteile</translation>
    </message>
    <message>
        <source>&amp;International addresses (letters beyond ASCII)</source>
        <translation>&amp;Internationale Adressen (Buchstaben über ASCII hinaus)</translation>
    </message>
    <message>
        <source>International addresses</source>
        <translation>Internationale Adressen</translation>
    </message>
    <message>
        <source>&amp;Real domains only (a public suffix, no a@b or logo@2x.png)</source>
        <translation>Nur &amp;echte Domains (ein öffentliches Suffix, kein a@b oder logo@2x.png)</translation>
    </message>
    <message>
        <source>Real domains only</source>
        <translation>Nur echte Domains</translation>
    </message>
    <message>
        <source>&amp;Trim dots and hyphens that end an address</source>
        <translation>Punkte und Bindestriche am Ende einer Adresse ab&amp;schneiden</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Abschneiden</translation>
    </message>
    <message>
        <source>Ignore letter &amp;case in the user part too</source>
        <translation>&amp;Groß-/Kleinschreibung auch im Benutzerteil ignorieren</translation>
    </message>
    <message>
        <source>Ignore letter case</source>
        <translation>Groß-/Kleinschreibung ignorieren</translation>
    </message>
    <message>
        <source>&amp;Written-out forms ([at], (at), &quot; at &quot; ... dot, &amp;&amp;#64;)</source>
        <translation>Ausgeschriebene &amp;Formen ([at], (at), &quot; at &quot; ... dot, &amp;&amp;#64;)</translation>
    </message>
    <message>
        <source>Written-out forms</source>
        <translation>Ausgeschriebene Formen</translation>
    </message>
    <message>
        <source>Address Rules</source>
        <translation>Adressregeln</translation>
    </message>
    <message>
        <source>&amp;Exclusions, one pattern a line (noreply@*, *@example.com):</source>
        <translation>A&amp;usschlüsse, ein Muster pro Zeile (noreply@*, *@example.com):</translation>
    </message>
    <message>
        <source>&amp;Apply to the List Now</source>
        <translation>Jetzt auf die &amp;Liste anwenden</translation>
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
        <source>Exclusions</source>
        <translation>Ausschlüsse</translation>
    </message>
    <message>
        <source>Apply to the List Now</source>
        <translation>Jetzt auf die Liste anwenden</translation>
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
    <name>command_line</name>
    <message numerus="yes">
        <source>%n files read. Reading %1</source>
        <translation>
            <numerusform>%Ln Datei gelesen. Lese %1</numerusform>
            <numerusform>%Ln Dateien gelesen. Lese %1</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>addresses were found</source>
        <translation>Adressen wurden gefunden</translation>
    </message>
    <message>
        <source>no address was found</source>
        <translation>keine Adresse wurde gefunden</translation>
    </message>
    <message>
        <source>an error: a bad option, a PATH that is not there or cannot be read,
a list that cannot be read or written, an output refused</source>
        <translation>ein Fehler: eine falsche Option, ein PATH, der fehlt oder nicht lesbar
ist, eine Liste, die nicht gelesen oder geschrieben werden kann, eine
abgelehnte Ausgabe</translation>
    </message>
    <message>
        <source>SIGINT (Ctrl+C) ended the run; what it had found was printed</source>
        <translation>SIGINT (Strg+C) hat den Lauf beendet; was er gefunden hatte, wurde
ausgegeben</translation>
    </message>
    <message>
        <source>standard output was closed before the list was written (as by SIGPIPE)</source>
        <translation>die Standardausgabe wurde geschlossen, bevor die Liste geschrieben war
(wie durch SIGPIPE)</translation>
    </message>
    <message>
        <source>SIGTERM ended the run; what it had found was printed</source>
        <translation>SIGTERM hat den Lauf beendet; was er gefunden hatte, wurde ausgegeben</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>Exit-Status:</translation>
    </message>
    <message>
        <source>Examples:</source>
        <translation>Beispiele:</translation>
    </message>
    <message>
        <source>See man %1</source>
        <translation>Siehe man %1</translation>
    </message>
    <message>
        <source>Collects the e-mail addresses in the files and folders named, keeps each once and prints the list.
Each PATH is a file or a folder; - reads standard input. Without arguments the window opens.</source>
        <translation>Sammelt die E-Mail-Adressen in den genannten Dateien und Ordnern, behält jede einmal und gibt die
Liste aus.
Jeder PATH ist eine Datei oder ein Ordner; - liest die Standardeingabe. Ohne Argumente öffnet sich
das Fenster.</translation>
    </message>
    <message>
        <source>Read the matching files of every sub-folder too.</source>
        <translation>Auch die passenden Dateien aller Unterordner lesen.</translation>
    </message>
    <message>
        <source>Which files of a folder to read: a name or a pattern with * and ?, letter case ignored; repeatable. Default *.* (every file).</source>
        <translation>Welche Dateien eines Ordners gelesen werden: ein Name oder ein Muster mit * und ?, ohne Unterscheidung von Groß- und Kleinschreibung; wiederholbar. Vorgabe *.* (jede Datei).</translation>
    </message>
    <message>
        <source>Sort the list by user or by mail server.</source>
        <translation>Die Liste nach Benutzer oder nach Mailserver sortieren.</translation>
    </message>
    <message>
        <source>Write the list to FILE, lines ended by CR LF, replacing it safely; - for standard output. A FILE the run reads, a read-only file or a device is refused.</source>
        <translation>Die Liste in FILE schreiben, Zeilen mit CR LF beendet, sicher ersetzt; - für die Standardausgabe. Ein FILE, das der Lauf liest, eine schreibgeschützte Datei oder ein Gerät wird abgelehnt.</translation>
    </message>
    <message>
        <source>Read the text inside documents, mail and archives (PDF, Office and Office 97-2003, OpenDocument, EPUB, mail, Outlook .pst, .ost, .msg and winmail.dat, RTF, HTML, vCard, iCalendar, picture metadata, zip, tar, 7z, gz, bz2, xz, zst, UTF-16), each recognised by its content.</source>
        <translation>Den Text in Dokumenten, Mails und Archiven lesen (PDF, Office und Office 97–2003, OpenDocument, EPUB, Mail, Outlook .pst, .ost, .msg und winmail.dat, RTF, HTML, vCard, iCalendar, Bild-Metadaten, zip, tar, 7z, gz, bz2, xz, zst, UTF-16), jeweils an ihrem Inhalt erkannt.</translation>
    </message>
    <message>
        <source>End the lines on standard output with CR LF.</source>
        <translation>Die Zeilen auf der Standardausgabe mit CR LF beenden.</translation>
    </message>
    <message>
        <source>Start from the list saved in FILE (one address a line) and write the grown list back to it; standard output lists only the addresses added. A FILE with a line that is no address is refused.</source>
        <translation>Mit der in FILE gespeicherten Liste beginnen (eine Adresse pro Zeile) und die gewachsene Liste dorthin zurückschreiben; die Standardausgabe nennt nur die hinzugefügten Adressen. Ein FILE mit einer Zeile, die keine Adresse ist, wird abgelehnt.</translation>
    </message>
    <message>
        <source>Print neither the summary nor the files that could not be read.</source>
        <translation>Weder die Zusammenfassung noch die nicht lesbaren Dateien ausgeben.</translation>
    </message>
    <message>
        <source>Read and scan with N threads; 1 reads one file at a time. Default: the environment variable OZRA_THREADS, else one per hardware thread, which read one file at a time from a real rotating disk whose first files are not in memory.</source>
        <translation>Mit N Threads lesen und durchsuchen; 1 liest eine Datei nach der anderen. Vorgabe: die Umgebungsvariable OZRA_THREADS, sonst einer pro Hardware-Thread; von einer echten rotierenden Festplatte, deren erste Dateien nicht im Speicher sind, lesen sie eine Datei nach der anderen.</translation>
    </message>
    <message>
        <source>Open the window instead, with the folder FOLDER in its folder box (a file: its folder and its name); as the first argument, FOLDER optional. Nothing remembered is changed.</source>
        <translation>Stattdessen das Fenster öffnen, mit dem Ordner FOLDER im Ordnerfeld (eine Datei: ihr Ordner und ihr Name); als erstes Argument, FOLDER optional. Nichts Gespeichertes wird geändert.</translation>
    </message>
    <message>
        <source>Show this help and end.</source>
        <translation>Diese Hilfe zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and end.</source>
        <translation>Die Version des Programms zeigen und beenden.</translation>
    </message>
    <message>
        <source>A file or a folder to read; - for standard input.</source>
        <translation>Eine Datei oder ein Ordner zum Lesen; - für die Standardeingabe.</translation>
    </message>
    <message>
        <source>--window comes first, with at most one FOLDER after it</source>
        <translation>--window steht an erster Stelle, mit höchstens einem FOLDER danach</translation>
    </message>
    <message>
        <source>--threads takes a number from 1 to 1024, not &apos;%1&apos;</source>
        <translation>--threads nimmt eine Zahl von 1 bis 1024, nicht &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--sort takes user or server, not &apos;%1&apos;</source>
        <translation>--sort nimmt user oder server, nicht &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--output needs a file name</source>
        <translation>--output braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>--append-to needs a file name</source>
        <translation>--append-to braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>--output and --append-to cannot be used together</source>
        <translation>--output und --append-to können nicht zusammen verwendet werden</translation>
    </message>
    <message>
        <source>no PATH given (try --help)</source>
        <translation>kein PATH angegeben (siehe --help)</translation>
    </message>
    <message>
        <source>standard input (-) can be read only once</source>
        <translation>die Standardeingabe (-) kann nur einmal gelesen werden</translation>
    </message>
    <message>
        <source>the run reads this file, and the list would take its place</source>
        <translation>der Lauf liest diese Datei, und die Liste würde an ihre Stelle treten</translation>
    </message>
    <message>
        <source>standard output: %1</source>
        <translation>Standardausgabe: %1</translation>
    </message>
    <message>
        <source>%1 (try --help)</source>
        <translation>%1 (siehe --help)</translation>
    </message>
    <message>
        <source>How to write the list: text, one address a line (the default); csv or jsonl, each address with how often it was found, in how many files and where first (CSV with a header line, or JSON lines), written once the run has ended.</source>
        <translation>Wie die Liste geschrieben wird: text, eine Adresse je Zeile (die Vorgabe); csv oder jsonl, jede Adresse damit, wie oft sie gefunden wurde, in wie vielen Dateien und wo zuerst (CSV mit einer Kopfzeile oder JSON Lines), geschrieben, wenn der Lauf beendet ist.</translation>
    </message>
    <message>
        <source>Instead of the list, its domains: each with how many of the addresses have it and how often they were found, the most addresses first.</source>
        <translation>Statt der Liste ihre Domains: jede damit, wie viele der Adressen sie haben und wie oft diese gefunden wurden, die mit den meisten Adressen zuerst.</translation>
    </message>
    <message>
        <source>Instead of the list, the number of its addresses (with --domains, of its domains) on one line.</source>
        <translation>Statt der Liste die Zahl ihrer Adressen (mit --domains: ihrer Domains) in einer Zeile.</translation>
    </message>
    <message>
        <source>--format takes text, csv or jsonl, not &apos;%1&apos;</source>
        <translation>--format nimmt text, csv oder jsonl, nicht &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--append-to grows a list of addresses and cannot be used with %1</source>
        <translation>--append-to erweitert eine Liste von Adressen und kann nicht mit %1 verwendet werden</translation>
    </message>
</context>
<context>
    <name>document_module</name>
    <message>
        <source>cannot read inside documents: %1</source>
        <translation>in Dokumenten kann nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>domains_form</name>
    <message>
        <source>Domains</source>
        <translation>Domänen</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Domäne</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <source>Occurrences</source>
        <translation>Vorkommen</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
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
    <name>list_file</name>
    <message>
        <source>line %1 is no address, so this is no list of addresses; it was left as it is</source>
        <translation>Zeile %L1 ist keine Adresse, also ist dies keine Adressliste; sie wurde gelassen, wie sie ist</translation>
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
    <message>
        <source>Address Rules...</source>
        <translation>Adressregeln...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportieren...</translation>
    </message>
    <message>
        <source>Domains</source>
        <translation>Domänen</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export to...</source>
        <translation>Exportieren nach...</translation>
    </message>
    <message>
        <source>JSON lines (*.jsonl)</source>
        <translation>JSON-Zeilen (*.jsonl)</translation>
    </message>
</context>
<context>
    <name>module_load</name>
    <message>
        <source>%1 is not there</source>
        <translation>%1 ist nicht vorhanden</translation>
    </message>
    <message>
        <source>the program&apos;s own path is unknown</source>
        <translation>der eigene Pfad des Programms ist unbekannt</translation>
    </message>
    <message>
        <source>the module has no %1</source>
        <translation>dem Modul fehlt %1</translation>
    </message>
</context>
<context>
    <name>no_display</name>
    <message>
        <source>no display to open the window on; start it on a desktop for the window, or give it PATHs to harvest on the command line (see %1 --help)</source>
        <translation>kein Display, auf dem sich das Fenster öffnen ließe; starten Sie es auf einem Desktop für das Fenster, oder geben Sie ihm auf der Kommandozeile PATHs zum Durchsuchen (siehe %1 --help)</translation>
    </message>
</context>
<context>
    <name>rule_options</name>
    <message>
        <source>Keep &quot;+&quot;, an apostrophe and &quot;=&quot; inside the user part (mkt+promo@company.com).</source>
        <translation>&quot;+&quot;, einen Apostroph und &quot;=&quot; im Benutzerteil behalten (mkt+promo@company.com).</translation>
    </message>
    <message>
        <source>Take letters beyond ASCII on either side of &quot;@&quot; (UTF-8); domains are compared in their ASCII form.</source>
        <translation>Buchstaben über ASCII hinaus auf beiden Seiten von &quot;@&quot; annehmen (UTF-8); Domains werden in ihrer ASCII-Form verglichen.</translation>
    </message>
    <message>
        <source>List only addresses whose domain ends in a public suffix (or is an address literal such as [192.0.2.1]).</source>
        <translation>Nur Adressen aufführen, deren Domain auf ein öffentliches Suffix endet (oder ein Adressliteral wie [192.0.2.1] ist).</translation>
    </message>
    <message>
        <source>No dot or hyphen ends an address, and what &quot;mailto%3A&quot; leaves before one is cut.</source>
        <translation>Kein Punkt und kein Bindestrich beendet eine Adresse, und was &quot;mailto%3A&quot; davor übrig lässt, wird abgeschnitten.</translation>
    </message>
    <message>
        <source>Compare the user part without letter case too (with any rule on, the domain always is); the first spelling is listed.</source>
        <translation>Auch den Benutzerteil ohne Groß- und Kleinschreibung vergleichen (ist eine Regel an, gilt das für die Domain immer); die erste Schreibweise wird aufgeführt.</translation>
    </message>
    <message>
        <source>Find written-out addresses: [at], (at), &quot; at &quot; with dot forms, &amp;#64;, %40.</source>
        <translation>Ausgeschriebene Adressen finden: [at], (at), &quot; at &quot; mit Punkt-Formen, &amp;#64;, %40.</translation>
    </message>
    <message>
        <source>Every rule above but --ignore-case.</source>
        <translation>Alle Regeln oben außer --ignore-case.</translation>
    </message>
    <message>
        <source>Never list an address (a pattern with &quot;@&quot;) or a domain (one without) that matches PATTERN, with * and ?, letter case ignored; repeatable.</source>
        <translation>Nie eine Adresse (ein Muster mit &quot;@&quot;) oder eine Domain (eines ohne) aufführen, auf die PATTERN passt, mit * und ?, ohne Unterscheidung von Groß- und Kleinschreibung; wiederholbar.</translation>
    </message>
    <message>
        <source>Read exclusion patterns from FILE, one a line; blank lines and lines starting with # are skipped; repeatable.</source>
        <translation>Ausschlussmuster aus FILE lesen, eines pro Zeile; leere Zeilen und Zeilen, die mit # beginnen, werden übersprungen; wiederholbar.</translation>
    </message>
    <message>
        <source>--exclude-from needs a file name</source>
        <translation>--exclude-from braucht einen Dateinamen</translation>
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
    <message>
        <source>%1 left out by the address rules.</source>
        <translation>%L1 von den Adressregeln ausgelassen.</translation>
    </message>
</context>
<context>
    <name>window_start</name>
    <message>
        <source>cannot open the window: %1</source>
        <translation>das Fenster kann nicht geöffnet werden: %1</translation>
    </message>
</context>
</TS>
