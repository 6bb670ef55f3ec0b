<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>address_rules_form</name>
    <message>
        <source>&amp;Modern user parts (keep + &apos; = as in mkt+promo@company.com)</source>
        <translation>Parties utilisateur &amp;modernes (garder + &apos; = comme dans mkt+promo@company.com)</translation>
    </message>
    <message>
        <source>Modern user parts</source>
        <translation>Parties utilisateur modernes</translation>
    </message>
    <message>
        <source>&amp;International addresses (letters beyond ASCII)</source>
        <translation>Adresses &amp;internationales (lettres au-delà de l&apos;ASCII)</translation>
    </message>
    <message>
        <source>International addresses</source>
        <translation>Adresses internationales</translation>
    </message>
    <message>
        <source>&amp;Real domains only (a public suffix, no a@b or logo@2x.png)</source>
        <translation>Domaines &amp;réels seulement (un suffixe public, ni a@b ni logo@2x.png)</translation>
    </message>
    <message>
        <source>Real domains only</source>
        <translation>Domaines réels seulement</translation>
    </message>
    <message>
        <source>&amp;Trim dots and hyphens that end an address</source>
        <translation>Retirer les points et &amp;tirets en fin d&apos;adresse</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Ignore letter &amp;case in the user part too</source>
        <translation>Ignorer la &amp;casse dans la partie utilisateur aussi</translation>
    </message>
    <message>
        <source>Ignore letter case</source>
        <translation>Ignorer la casse</translation>
    </message>
    <message>
        <source>&amp;Written-out forms ([at], (at), &quot; at &quot; ... dot, &amp;&amp;#64;)</source>
        <translation>Formes écrites en toutes &amp;lettres ([at], (at), &quot; at &quot; ... dot, &amp;&amp;#64;)</translation>
    </message>
    <message>
        <source>Written-out forms</source>
        <translation>Formes écrites en toutes lettres</translation>
    </message>
    <message>
        <source>Address Rules</source>
        <translation>Règles d&apos;adresse</translation>
    </message>
    <message>
        <source>&amp;Exclusions, one pattern a line (noreply@*, *@example.com):</source>
        <translation>&amp;Exclusions, un motif par ligne (noreply@*, *@example.com)&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Apply to the List Now</source>
        <translation>&amp;Appliquer à la liste maintenant</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>Exclusions</source>
        <translation>Exclusions</translation>
    </message>
    <message>
        <source>Apply to the List Now</source>
        <translation>Appliquer à la liste maintenant</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>command_line</name>
    <message numerus="yes">
        <source>%n files read. Reading %1</source>
        <translation>
            <numerusform>%Ln fichier lu. Lecture de %1</numerusform>
            <numerusform>%Ln fichiers lus. Lecture de %1</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>impossible de lire %1</translation>
    </message>
    <message>
        <source>addresses were found</source>
        <translation>des adresses ont été trouvées</translation>
    </message>
    <message>
        <source>no address was found</source>
        <translation>aucune adresse n&apos;a été trouvée</translation>
    </message>
    <message>
        <source>an error: a bad option, a PATH that is not there or cannot be read,
a list that cannot be read or written, an output refused</source>
        <translation>une erreur&#xa0;: une option invalide, un PATH absent ou illisible, une liste
qui ne peut être lue ou écrite, une sortie refusée</translation>
    </message>
    <message>
        <source>SIGINT (Ctrl+C) ended the run; what it had found was printed</source>
        <translation>SIGINT (Ctrl+C) a mis fin à l&apos;exécution&#xa0;; ce qu&apos;elle avait trouvé a été
affiché</translation>
    </message>
    <message>
        <source>standard output was closed before the list was written (as by SIGPIPE)</source>
        <translation>la sortie standard a été fermée avant que la liste soit écrite (comme
par SIGPIPE)</translation>
    </message>
    <message>
        <source>SIGTERM ended the run; what it had found was printed</source>
        <translation>SIGTERM a mis fin à l&apos;exécution&#xa0;; ce qu&apos;elle avait trouvé a été affiché</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>Code de sortie&#xa0;:</translation>
    </message>
    <message>
        <source>Examples:</source>
        <translation>Exemples&#xa0;:</translation>
    </message>
    <message>
        <source>See man %1</source>
        <translation>Voir man %1</translation>
    </message>
    <message>
        <source>Collects the e-mail addresses in the files and folders named, keeps each once and prints the list.
Each PATH is a file or a folder; - reads standard input. Without arguments the window opens.</source>
        <translation>Recueille les adresses e-mail des fichiers et dossiers nommés, garde chacune une fois et affiche la
liste.
Chaque PATH est un fichier ou un dossier&#xa0;; - lit l&apos;entrée standard. Sans argument, la fenêtre
s&apos;ouvre.</translation>
    </message>
    <message>
        <source>Read the matching files of every sub-folder too.</source>
        <translation>Lire aussi les fichiers correspondants de chaque sous-dossier.</translation>
    </message>
    <message>
        <source>Which files of a folder to read: a name or a pattern with * and ?, letter case ignored; repeatable. Default *.* (every file).</source>
        <translation>Quels fichiers d&apos;un dossier lire&#xa0;: un nom ou un motif avec * et ?, sans tenir compte de la casse&#xa0;; répétable. Par défaut *.* (tous les fichiers).</translation>
    </message>
    <message>
        <source>Sort the list by user or by mail server.</source>
        <translation>Trier la liste par utilisateur ou par serveur de messagerie.</translation>
    </message>
    <message>
        <source>Write the list to FILE, lines ended by CR LF, replacing it safely; - for standard output. A FILE the run reads, a read-only file or a device is refused.</source>
        <translation>Écrire la liste dans FILE, lignes terminées par CR LF, en le remplaçant sans risque&#xa0;; - pour la sortie standard. Un FILE que l&apos;exécution lit, un fichier en lecture seule ou un périphérique est refusé.</translation>
    </message>
    <message>
        <source>Read the text inside documents, mail and archives (PDF, Office and Office 97-2003, OpenDocument, EPUB, mail, Outlook .pst, .ost, .msg and winmail.dat, RTF, HTML, vCard, iCalendar, picture metadata, zip, tar, 7z, gz, bz2, xz, zst, UTF-16), each recognised by its content.</source>
        <translation>Lire le texte des documents, courriels et archives (PDF, Office et Office 97–2003, OpenDocument, EPUB, courriel, Outlook .pst, .ost, .msg et winmail.dat, RTF, HTML, vCard, iCalendar, métadonnées des images, zip, tar, 7z, gz, bz2, xz, zst, UTF-16), chacun reconnu à son contenu.</translation>
    </message>
    <message>
        <source>End the lines on standard output with CR LF.</source>
        <translation>Terminer les lignes de la sortie standard par CR LF.</translation>
    </message>
    <message>
        <source>Start from the list saved in FILE (one address a line) and write the grown list back to it; standard output lists only the addresses added. A FILE with a line that is no address is refused.</source>
        <translation>Partir de la liste enregistrée dans FILE (une adresse par ligne) et y réécrire la liste agrandie&#xa0;; la sortie standard n&apos;affiche que les adresses ajoutées. Un FILE dont une ligne n&apos;est pas une adresse est refusé.</translation>
    </message>
    <message>
        <source>Print neither the summary nor the files that could not be read.</source>
        <translation>N&apos;afficher ni le résumé ni les fichiers qui n&apos;ont pu être lus.</translation>
    </message>
    <message>
        <source>Read and scan with N threads; 1 reads one file at a time. Default: the environment variable OZRA_THREADS, else one per hardware thread, which read one file at a time from a real rotating disk whose first files are not in memory.</source>
        <translation>Lire et analyser avec N threads&#xa0;; 1 lit un fichier à la fois. Par défaut&#xa0;: la variable d&apos;environnement OZRA_THREADS, sinon un par thread matériel, qui lisent un fichier à la fois sur un vrai disque rotatif dont les premiers fichiers ne sont pas en mémoire.</translation>
    </message>
    <message>
        <source>Open the window instead, with the folder FOLDER in its folder box (a file: its folder and its name); as the first argument, FOLDER optional. Nothing remembered is changed.</source>
        <translation>Ouvrir plutôt la fenêtre, avec le dossier FOLDER dans sa zone de dossier (un fichier&#xa0;: son dossier et son nom)&#xa0;; en premier argument, FOLDER facultatif. Rien de mémorisé n&apos;est modifié.</translation>
    </message>
    <message>
        <source>Show this help and end.</source>
        <translation>Afficher cette aide et terminer.</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and end.</source>
        <translation>Afficher la version du programme et terminer.</translation>
    </message>
    <message>
        <source>A file or a folder to read; - for standard input.</source>
        <translation>Un fichier ou un dossier à lire&#xa0;; - pour l&apos;entrée standard.</translation>
    </message>
    <message>
        <source>--window comes first, with at most one FOLDER after it</source>
        <translation>--window vient en premier, suivi d&apos;au plus un FOLDER</translation>
    </message>
    <message>
        <source>--threads takes a number from 1 to 1024, not &apos;%1&apos;</source>
        <translation>--threads prend un nombre de 1 à 1024, pas &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--sort takes user or server, not &apos;%1&apos;</source>
        <translation>--sort prend user ou server, pas &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--output needs a file name</source>
        <translation>--output demande un nom de fichier</translation>
    </message>
    <message>
        <source>--append-to needs a file name</source>
        <translation>--append-to demande un nom de fichier</translation>
    </message>
    <message>
        <source>--output and --append-to cannot be used together</source>
        <translation>--output et --append-to ne peuvent pas être utilisés ensemble</translation>
    </message>
    <message>
        <source>no PATH given (try --help)</source>
        <translation>aucun PATH donné (essayez --help)</translation>
    </message>
    <message>
        <source>standard input (-) can be read only once</source>
        <translation>l&apos;entrée standard (-) ne peut être lue qu&apos;une fois</translation>
    </message>
    <message>
        <source>the run reads this file, and the list would take its place</source>
        <translation>l&apos;exécution lit ce fichier, et la liste prendrait sa place</translation>
    </message>
    <message>
        <source>standard output: %1</source>
        <translation>sortie standard&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 (try --help)</source>
        <translation>%1 (essayez --help)</translation>
    </message>
    <message>
        <source>How to write the list: text, one address a line (the default); csv or jsonl, each address with how often it was found, in how many files and where first (CSV with a header line, or JSON lines), written once the run has ended.</source>
        <translation>Comment écrire la liste&#xa0;: text, une adresse par ligne (par défaut)&#xa0;; csv ou jsonl, chaque adresse avec le nombre de fois où elle a été trouvée, dans combien de fichiers et où d&apos;abord (CSV avec une ligne d&apos;en-tête, ou lignes JSON), écrite une fois l&apos;exécution terminée.</translation>
    </message>
    <message>
        <source>Instead of the list, its domains: each with how many of the addresses have it and how often they were found, the most addresses first.</source>
        <translation>Au lieu de la liste, ses domaines&#xa0;: chacun avec le nombre d&apos;adresses qui l&apos;ont et le nombre de fois où elles ont été trouvées, celui qui a le plus d&apos;adresses en premier.</translation>
    </message>
    <message>
        <source>Instead of the list, the number of its addresses (with --domains, of its domains) on one line.</source>
        <translation>Au lieu de la liste, le nombre de ses adresses (avec --domains, de ses domaines) sur une ligne.</translation>
    </message>
    <message>
        <source>--format takes text, csv or jsonl, not &apos;%1&apos;</source>
        <translation>--format prend text, csv ou jsonl, pas &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--append-to grows a list of addresses and cannot be used with %1</source>
        <translation>--append-to agrandit une liste d&apos;adresses et ne peut pas être utilisé avec %1</translation>
    </message>
</context>
<context>
    <name>document_module</name>
    <message>
        <source>cannot read inside documents: %1</source>
        <translation>impossible de lire dans les documents&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>domains_form</name>
    <message>
        <source>Domains</source>
        <translation>Domaines</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Domaine</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Adresses</translation>
    </message>
    <message>
        <source>Occurrences</source>
        <translation>Occurrences</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Actualiser</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
</context>
<context>
    <name>drop_meaning</name>
    <message>
        <source>Extract From File(s) reads no hidden file, and %1 is one.</source>
        <translation>«&#xa0;Depuis fichier(s)&#xa0;» ne lit aucun fichier caché, et %1 en est un.</translation>
    </message>
    <message>
        <source>Extract From File(s) reads * in a name as any characters, and %1 holds one.</source>
        <translation>«&#xa0;Depuis fichier(s)&#xa0;» lit * dans un nom comme des caractères quelconques, et %1 en contient un.</translation>
    </message>
    <message>
        <source>Extract From File(s) reads ? in a name as any one character, and %1 holds one.</source>
        <translation>«&#xa0;Depuis fichier(s)&#xa0;» lit ? dans un nom comme un caractère quelconque, et %1 en contient un.</translation>
    </message>
    <message>
        <source>Extract From File(s) reads &quot;, &quot; in a name as a break between two names, and %1 holds one.</source>
        <translation>«&#xa0;Depuis fichier(s)&#xa0;» lit &quot;, &quot; dans un nom comme une séparation entre deux noms, et %1 en contient une.</translation>
    </message>
    <message>
        <source>Extract From File(s) reads capitals and small letters alike, so %1 would also read %2.</source>
        <translation>«&#xa0;Depuis fichier(s)&#xa0;» ne distingue pas les majuscules des minuscules, donc %1 lirait aussi %2.</translation>
    </message>
    <message>
        <source>Files from one folder at a time: the dropped files come from %1 folders.</source>
        <translation>Les fichiers d&apos;un seul dossier à la fois&#xa0;: les fichiers déposés viennent de %L1 dossiers.</translation>
    </message>
    <message>
        <source>Only files and folders of this computer can be dropped, and %1 is none.</source>
        <translation>Seuls les fichiers et dossiers de cet ordinateur peuvent être déposés, et %1 n&apos;en est pas.</translation>
    </message>
    <message>
        <source>%1 is neither a file nor a folder.</source>
        <translation>%1 n&apos;est ni un fichier ni un dossier.</translation>
    </message>
    <message>
        <source>A folder or the files of one folder, not both: the drop holds %1 and %2.</source>
        <translation>Un dossier ou les fichiers d&apos;un dossier, pas les deux&#xa0;: le dépôt contient %1 et %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n folder</source>
        <translation>
            <numerusform>%Ln dossier</numerusform>
            <numerusform>%Ln dossiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders</source>
        <translation>
            <numerusform>%Ln dossier</numerusform>
            <numerusform>%Ln dossiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file</source>
        <translation>
            <numerusform>%Ln fichier</numerusform>
            <numerusform>%Ln fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%Ln fichier</numerusform>
            <numerusform>%Ln fichiers</numerusform>
        </translation>
    </message>
    <message>
        <source>One folder at a time: %1 folders were dropped.</source>
        <translation>Un seul dossier à la fois&#xa0;: %L1 dossiers ont été déposés.</translation>
    </message>
    <message>
        <source>The file box holds %1 characters of names, and the %2 take %3: drop fewer files at a time.</source>
        <translation>La zone des fichiers contient au plus %L1 caractères de noms, et il en faut %L3 pour %2&#xa0;: déposez moins de fichiers à la fois.</translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file</source>
        <translation>
            <numerusform>%Ln fichier déposé</numerusform>
            <numerusform>%Ln fichiers déposés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dropped files</source>
        <translation>
            <numerusform>%Ln fichier déposé</numerusform>
            <numerusform>%Ln fichiers déposés</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>files_form</name>
    <message>
        <source>Files &amp; File Types</source>
        <translation>Fichiers et types de fichiers</translation>
    </message>
    <message>
        <source>Files In Current Folder:</source>
        <translation>Fichiers du dossier courant&#xa0;:</translation>
    </message>
    <message>
        <source>Selected Files &amp;&amp; File Types:</source>
        <translation>Fichiers et types choisis&#xa0;:</translation>
    </message>
    <message>
        <source>File Types In Current Folder:</source>
        <translation>Types du dossier courant&#xa0;:</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>Choisir le fichier</translation>
    </message>
    <message>
        <source>Select File Type</source>
        <translation>Choisir le type</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Folder path</source>
        <translation>Chemin du dossier</translation>
    </message>
    <message>
        <source>File pattern</source>
        <translation>Motif de fichier</translation>
    </message>
    <message>
        <source>Files In Current Folder</source>
        <translation>Fichiers du dossier courant</translation>
    </message>
    <message>
        <source>Selected Files &amp; File Types</source>
        <translation>Fichiers et types choisis</translation>
    </message>
    <message>
        <source>File Types In Current Folder</source>
        <translation>Types du dossier courant</translation>
    </message>
    <message>
        <source>g_folder_path is empty</source>
        <translation>g_folder_path est vide</translation>
    </message>
</context>
<context>
    <name>folder_form</name>
    <message>
        <source>Choose Folder</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;nnuler</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>list_file</name>
    <message>
        <source>line %1 is no address, so this is no list of addresses; it was left as it is</source>
        <translation>la ligne %L1 n&apos;est pas une adresse, ce n&apos;est donc pas une liste d&apos;adresses&#xa0;; elle a été laissée telle quelle</translation>
    </message>
</context>
<context>
    <name>main_form</name>
    <message>
        <source>Create a new Email address list</source>
        <translation>Créer une nouvelle liste d&apos;adresses e-mail</translation>
    </message>
    <message>
        <source>Save Email address to a file</source>
        <translation>Enregistrer les adresses e-mail dans un fichier</translation>
    </message>
    <message>
        <source>Copy Email list to Clipboard</source>
        <translation>Copier la liste des adresses dans le presse-papiers</translation>
    </message>
    <message>
        <source>Extract Email address from Clipboard</source>
        <translation>Extraire les adresses e-mail du presse-papiers</translation>
    </message>
    <message>
        <source>Sort Email list by user name</source>
        <translation>Trier la liste par nom d&apos;utilisateur</translation>
    </message>
    <message>
        <source>Sort Email list by mail server name</source>
        <translation>Trier la liste par nom de serveur de messagerie</translation>
    </message>
    <message>
        <source>Display author and version number</source>
        <translation>Afficher l&apos;auteur et le numéro de version</translation>
    </message>
    <message>
        <source>Ozra Email Address Extractor</source>
        <translation>Ozra Email Address Extractor</translation>
    </message>
    <message>
        <source>Extraction Source(s):</source>
        <translation>Source(s) d&apos;extraction&#xa0;:</translation>
    </message>
    <message>
        <source>F&amp;older</source>
        <translation>D&amp;ossier</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Fichiers</translation>
    </message>
    <message>
        <source>look in &amp;sub-folders recursively</source>
        <translation>chercher dans les &amp;sous-dossiers</translation>
    </message>
    <message>
        <source>read inside &amp;documents</source>
        <translation>lire dans les &amp;documents</translation>
    </message>
    <message>
        <source>Start Extracting:</source>
        <translation>Lancer l&apos;extraction&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Extract From Clipboard</source>
        <translation>Du &amp;presse-papiers</translation>
    </message>
    <message>
        <source>E&amp;xtract From File(s)</source>
        <translation>Depuis fic&amp;hier(s)</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>New Email Address List</source>
        <translation>Nouvelle liste d&apos;adresses e-mail</translation>
    </message>
    <message>
        <source>Save Email Address</source>
        <translation>Enregistrer les adresses e-mail</translation>
    </message>
    <message>
        <source>Save Email Address As...</source>
        <translation>Enregistrer les adresses e-mail sous...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Extract From Clipboard</source>
        <translation>Extraire du presse-papiers</translation>
    </message>
    <message>
        <source>Sort By User</source>
        <translation>Trier par utilisateur</translation>
    </message>
    <message>
        <source>Sort By Server</source>
        <translation>Trier par serveur</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Tool Bar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation>Barre d&apos;état</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Using Help</source>
        <translation>Utiliser l&apos;aide</translation>
    </message>
    <message>
        <source>About Ozra Email Extractor</source>
        <translation>À propos d&apos;Ozra Email Extractor</translation>
    </message>
    <message>
        <source>Email address list</source>
        <translation>Liste d&apos;adresses e-mail</translation>
    </message>
    <message>
        <source>Folder path</source>
        <translation>Chemin du dossier</translation>
    </message>
    <message>
        <source>Files and file types</source>
        <translation>Fichiers et types de fichiers</translation>
    </message>
    <message>
        <source>Read inside documents</source>
        <translation>Lire dans les documents</translation>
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
        <translation>Ce programme a été écrit pour rivaliser avec un autre programme
commercial écrit en 1999. Je l&apos;ai volontairement fait ressembler
en tout point à celui-ci, juste pour le plaisir. Ses fonctions sont
simples&#xa0;: il extrait les adresses e-mail d&apos;un ensemble de fichiers
ou du presse-papiers. Après un Ctrl+C, faites Ctrl+V dans le
programme pour extraire automatiquement les adresses e-mail et
les placer dans la zone de texte. Il y a d&apos;autres fonctions
astucieuses&#xa0;; il suffit de cliquer un peu partout pour les découvrir.</translation>
    </message>
    <message>
        <source>Ozra Email Address Extractor, version %1</source>
        <translation>Ozra Email Address Extractor, version %1</translation>
    </message>
    <message>
        <source>it&apos;s !!!</source>
        <translation>C&apos;est ça&#xa0;!!!</translation>
    </message>
    <message>
        <source>Save to...</source>
        <translation>Enregistrer sous...</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>%1 exists, overwrite?</source>
        <translation>%1 existe déjà. L&apos;écraser&#xa0;?</translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation>Le fichier existe</translation>
    </message>
    <message>
        <source>The list could not be saved to %1.<byte value="xd"/>
%2</source>
        <translation>Impossible d&apos;enregistrer la liste dans %1.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Thank you for using Ozra Email Address Extractor.</source>
        <translation>Merci d&apos;avoir utilisé Ozra Email Address Extractor.</translation>
    </message>
    <message>
        <source>Thank you</source>
        <translation>Merci</translation>
    </message>
    <message>
        <source>Drop</source>
        <translation>Déposer</translation>
    </message>
    <message numerus="yes">
        <source>%n files read. Reading %1</source>
        <translation>
            <numerusform>%Ln fichier lu. Lecture de %1</numerusform>
            <numerusform>%Ln fichiers lus. Lecture de %1</numerusform>
        </translation>
    </message>
    <message>
        <source>You haven&apos;t entered a folder path yet.</source>
        <translation>Vous n&apos;avez pas encore saisi de chemin de dossier.</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t exist.</source>
        <translation>%1 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Address Rules...</source>
        <translation>Règles d&apos;adresse...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exporter...</translation>
    </message>
    <message>
        <source>Domains</source>
        <translation>Domaines</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export to...</source>
        <translation>Exporter vers...</translation>
    </message>
    <message>
        <source>JSON lines (*.jsonl)</source>
        <translation>Lignes JSON (*.jsonl)</translation>
    </message>
</context>
<context>
    <name>module_load</name>
    <message>
        <source>%1 is not there</source>
        <translation>%1 est absent</translation>
    </message>
    <message>
        <source>the program&apos;s own path is unknown</source>
        <translation>le chemin du programme lui-même est inconnu</translation>
    </message>
    <message>
        <source>the module has no %1</source>
        <translation>le module n&apos;a pas de %1</translation>
    </message>
</context>
<context>
    <name>no_display</name>
    <message>
        <source>no display to open the window on; start it on a desktop for the window, or give it PATHs to harvest on the command line (see %1 --help)</source>
        <translation>aucun écran où ouvrir la fenêtre&#xa0;; lancez-le sur un bureau pour la fenêtre, ou donnez-lui des PATH à explorer en ligne de commande (voir %1 --help)</translation>
    </message>
</context>
<context>
    <name>rule_options</name>
    <message>
        <source>Keep &quot;+&quot;, an apostrophe and &quot;=&quot; inside the user part (mkt+promo@company.com).</source>
        <translation>Garder &quot;+&quot;, une apostrophe et &quot;=&quot; dans la partie utilisateur (mkt+promo@company.com).</translation>
    </message>
    <message>
        <source>Take letters beyond ASCII on either side of &quot;@&quot; (UTF-8); domains are compared in their ASCII form.</source>
        <translation>Accepter les lettres au-delà de l&apos;ASCII de part et d&apos;autre de &quot;@&quot; (UTF-8)&#xa0;; les domaines sont comparés sous leur forme ASCII.</translation>
    </message>
    <message>
        <source>List only addresses whose domain ends in a public suffix (or is an address literal such as [192.0.2.1]).</source>
        <translation>Ne lister que les adresses dont le domaine se termine par un suffixe public (ou est une adresse littérale comme [192.0.2.1]).</translation>
    </message>
    <message>
        <source>No dot or hyphen ends an address, and what &quot;mailto%3A&quot; leaves before one is cut.</source>
        <translation>Aucun point ni tiret ne termine une adresse, et ce que &quot;mailto%3A&quot; laisse devant est retiré.</translation>
    </message>
    <message>
        <source>Compare the user part without letter case too (with any rule on, the domain always is); the first spelling is listed.</source>
        <translation>Comparer aussi la partie utilisateur sans tenir compte de la casse (avec une règle active, le domaine l&apos;est toujours)&#xa0;; la première graphie est listée.</translation>
    </message>
    <message>
        <source>Find written-out addresses: [at], (at), &quot; at &quot; with dot forms, &amp;#64;, %40.</source>
        <translation>Trouver les adresses écrites en toutes lettres&#xa0;: [at], (at), &quot; at &quot; avec les formes de point, &amp;#64;, %40.</translation>
    </message>
    <message>
        <source>Every rule above but --ignore-case.</source>
        <translation>Toutes les règles ci-dessus sauf --ignore-case.</translation>
    </message>
    <message>
        <source>Never list an address (a pattern with &quot;@&quot;) or a domain (one without) that matches PATTERN, with * and ?, letter case ignored; repeatable.</source>
        <translation>Ne jamais lister une adresse (un motif avec &quot;@&quot;) ou un domaine (un motif sans) qui correspond à PATTERN, avec * et ?, sans tenir compte de la casse&#xa0;; répétable.</translation>
    </message>
    <message>
        <source>Read exclusion patterns from FILE, one a line; blank lines and lines starting with # are skipped; repeatable.</source>
        <translation>Lire des motifs d&apos;exclusion dans FILE, un par ligne&#xa0;; les lignes vides et celles qui commencent par # sont ignorées&#xa0;; répétable.</translation>
    </message>
    <message>
        <source>--exclude-from needs a file name</source>
        <translation>--exclude-from demande un nom de fichier</translation>
    </message>
</context>
<context>
    <name>run_progress_view</name>
    <message>
        <source>%1 of %2 files</source>
        <translation>%L1 fichiers sur %L2</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Arrêt en cours...</translation>
    </message>
</context>
<context>
    <name>save_list</name>
    <message>
        <source>The file is a device.</source>
        <translation>Le fichier est un périphérique.</translation>
    </message>
    <message>
        <source>The file is not a regular file.</source>
        <translation>Le fichier n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>Le fichier est en lecture seule.</translation>
    </message>
</context>
<context>
    <name>status_text</name>
    <message>
        <source>%1 Email Address found, %2 added, %3 duplicated.        Total: %4</source>
        <translation>Adresses e-mail trouvées&#xa0;: %L1, ajoutées&#xa0;: %L2, en double&#xa0;: %L3.        Total&#xa0;: %L4</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Total&#xa0;: %L1</translation>
    </message>
    <message>
        <source>%1 left out by the address rules.</source>
        <translation>%L1 écartées par les règles d&apos;adresse.</translation>
    </message>
</context>
<context>
    <name>window_start</name>
    <message>
        <source>cannot open the window: %1</source>
        <translation>impossible d&apos;ouvrir la fenêtre&#xa0;: %1</translation>
    </message>
</context>
</TS>
