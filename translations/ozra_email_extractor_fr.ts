<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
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
</context>
</TS>
