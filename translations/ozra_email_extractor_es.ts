<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>address_rules_form</name>
    <message>
        <source>&amp;Modern user parts (keep + &apos; = as in mkt+promo@company.com)</source>
        <translation>Partes de usuario &amp;modernas (conservar + &apos; = como en mkt+promo@company.com)</translation>
    </message>
    <message>
        <source>Modern user parts</source>
        <translation>Partes de usuario modernas</translation>
    </message>
    <message>
        <source>&amp;International addresses (letters beyond ASCII)</source>
        <translation>Direcciones &amp;internacionales (letras más allá de ASCII)</translation>
    </message>
    <message>
        <source>International addresses</source>
        <translation>Direcciones internacionales</translation>
    </message>
    <message>
        <source>&amp;Real domains only (a public suffix, no a@b or logo@2x.png)</source>
        <translation>Solo dominios &amp;reales (un sufijo público, ni a@b ni logo@2x.png)</translation>
    </message>
    <message>
        <source>Real domains only</source>
        <translation>Solo dominios reales</translation>
    </message>
    <message>
        <source>&amp;Trim dots and hyphens that end an address</source>
        <translation>&amp;Quitar los puntos y guiones al final de una dirección</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Ignore letter &amp;case in the user part too</source>
        <translation>Ignorar mayúsculas y minúsculas también en la parte de &amp;usuario</translation>
    </message>
    <message>
        <source>Ignore letter case</source>
        <translation>Ignorar mayúsculas y minúsculas</translation>
    </message>
    <message>
        <source>&amp;Written-out forms ([at], (at), &quot; at &quot; ... dot, &amp;&amp;#64;)</source>
        <translation>Formas &amp;escritas con palabras ([at], (at), &quot; at &quot; ... dot, &amp;&amp;#64;)</translation>
    </message>
    <message>
        <source>Written-out forms</source>
        <translation>Formas escritas con palabras</translation>
    </message>
    <message>
        <source>Address Rules</source>
        <translation>Reglas de direcciones</translation>
    </message>
    <message>
        <source>&amp;Exclusions, one pattern a line (noreply@*, *@example.com):</source>
        <translation>E&amp;xclusiones, un patrón por línea (noreply@*, *@example.com):</translation>
    </message>
    <message>
        <source>&amp;Apply to the List Now</source>
        <translation>Aplicar a la &amp;lista ahora</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Exclusions</source>
        <translation>Exclusiones</translation>
    </message>
    <message>
        <source>Apply to the List Now</source>
        <translation>Aplicar a la lista ahora</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>command_line</name>
    <message numerus="yes">
        <source>%n files read. Reading %1</source>
        <translation>
            <numerusform>%Ln archivo leído. Leyendo %1</numerusform>
            <numerusform>%Ln archivos leídos. Leyendo %1</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>no se puede leer %1</translation>
    </message>
    <message>
        <source>addresses were found</source>
        <translation>se encontraron direcciones</translation>
    </message>
    <message>
        <source>no address was found</source>
        <translation>no se encontró ninguna dirección</translation>
    </message>
    <message>
        <source>an error: a bad option, a PATH that is not there or cannot be read,
a list that cannot be read or written, an output refused</source>
        <translation>un error: una opción incorrecta, un PATH que no existe o no se puede
leer, una lista que no se puede leer o escribir, una salida rechazada</translation>
    </message>
    <message>
        <source>SIGINT (Ctrl+C) ended the run; what it had found was printed</source>
        <translation>SIGINT (Ctrl+C) terminó la ejecución; lo que había encontrado se
imprimió</translation>
    </message>
    <message>
        <source>standard output was closed before the list was written (as by SIGPIPE)</source>
        <translation>la salida estándar se cerró antes de escribir la lista (como por
SIGPIPE)</translation>
    </message>
    <message>
        <source>SIGTERM ended the run; what it had found was printed</source>
        <translation>SIGTERM terminó la ejecución; lo que había encontrado se imprimió</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>Estado de salida:</translation>
    </message>
    <message>
        <source>Examples:</source>
        <translation>Ejemplos:</translation>
    </message>
    <message>
        <source>See man %1</source>
        <translation>Véase man %1</translation>
    </message>
    <message>
        <source>Collects the e-mail addresses in the files and folders named, keeps each once and prints the list.
Each PATH is a file or a folder; - reads standard input. Without arguments the window opens.</source>
        <translation>Reúne las direcciones de correo de los archivos y carpetas indicados, conserva cada una una sola
vez e imprime la lista.
Cada PATH es un archivo o una carpeta; - lee la entrada estándar. Sin argumentos se abre la
ventana.</translation>
    </message>
    <message>
        <source>Read the matching files of every sub-folder too.</source>
        <translation>Leer también los archivos coincidentes de cada subcarpeta.</translation>
    </message>
    <message>
        <source>Which files of a folder to read: a name or a pattern with * and ?, letter case ignored; repeatable. Default *.* (every file).</source>
        <translation>Qué archivos de una carpeta leer: un nombre o un patrón con * y ?, sin distinguir mayúsculas y minúsculas; repetible. Por omisión *.* (todos los archivos).</translation>
    </message>
    <message>
        <source>Sort the list by user or by mail server.</source>
        <translation>Ordenar la lista por usuario o por servidor de correo.</translation>
    </message>
    <message>
        <source>Write the list to FILE, lines ended by CR LF, replacing it safely; - for standard output. A FILE the run reads, a read-only file or a device is refused.</source>
        <translation>Escribir la lista en FILE, con líneas terminadas en CR LF, reemplazándolo de forma segura; - para la salida estándar. Se rechaza un FILE que la ejecución lee, un archivo de solo lectura o un dispositivo.</translation>
    </message>
    <message>
        <source>Read the text inside documents, mail and archives (PDF, Office and Office 97-2003, OpenDocument, EPUB, mail, Outlook .pst, .ost, .msg and winmail.dat, RTF, HTML, vCard, iCalendar, picture metadata, zip, tar, 7z, gz, bz2, xz, zst, UTF-16), each recognised by its content.</source>
        <translation>Leer el texto dentro de documentos, correos y archivos comprimidos (PDF, Office y Office 97–2003, OpenDocument, EPUB, correo, Outlook .pst, .ost, .msg y winmail.dat, RTF, HTML, vCard, iCalendar, metadatos de imágenes, zip, tar, 7z, gz, bz2, xz, zst, UTF-16), cada uno reconocido por su contenido.</translation>
    </message>
    <message>
        <source>End the lines on standard output with CR LF.</source>
        <translation>Terminar las líneas de la salida estándar con CR LF.</translation>
    </message>
    <message>
        <source>Start from the list saved in FILE (one address a line) and write the grown list back to it; standard output lists only the addresses added. A FILE with a line that is no address is refused.</source>
        <translation>Partir de la lista guardada en FILE (una dirección por línea) y volver a escribir en él la lista ampliada; la salida estándar muestra solo las direcciones añadidas. Se rechaza un FILE con una línea que no sea una dirección.</translation>
    </message>
    <message>
        <source>Print neither the summary nor the files that could not be read.</source>
        <translation>No imprimir ni el resumen ni los archivos que no se pudieron leer.</translation>
    </message>
    <message>
        <source>Read and scan with N threads; 1 reads one file at a time. Default: the environment variable OZRA_THREADS, else one per hardware thread, which read one file at a time from a real rotating disk whose first files are not in memory.</source>
        <translation>Leer y analizar con N hilos; 1 lee un archivo cada vez. Por omisión: la variable de entorno OZRA_THREADS, o uno por hilo de hardware, que leen un archivo cada vez de un disco giratorio real cuyos primeros archivos no están en memoria.</translation>
    </message>
    <message>
        <source>Open the window instead, with the folder FOLDER in its folder box (a file: its folder and its name); as the first argument, FOLDER optional. Nothing remembered is changed.</source>
        <translation>Abrir en su lugar la ventana, con la carpeta FOLDER en su cuadro de carpeta (un archivo: su carpeta y su nombre); como primer argumento, FOLDER opcional. No se cambia nada de lo recordado.</translation>
    </message>
    <message>
        <source>Show this help and end.</source>
        <translation>Mostrar esta ayuda y terminar.</translation>
    </message>
    <message>
        <source>Show the program&apos;s version and end.</source>
        <translation>Mostrar la versión del programa y terminar.</translation>
    </message>
    <message>
        <source>A file or a folder to read; - for standard input.</source>
        <translation>Un archivo o una carpeta que leer; - para la entrada estándar.</translation>
    </message>
    <message>
        <source>--window comes first, with at most one FOLDER after it</source>
        <translation>--window va primero, seguido como máximo de un FOLDER</translation>
    </message>
    <message>
        <source>--threads takes a number from 1 to 1024, not &apos;%1&apos;</source>
        <translation>--threads admite un número del 1 al 1024, no &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--sort takes user or server, not &apos;%1&apos;</source>
        <translation>--sort admite user o server, no &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--output needs a file name</source>
        <translation>--output necesita un nombre de archivo</translation>
    </message>
    <message>
        <source>--append-to needs a file name</source>
        <translation>--append-to necesita un nombre de archivo</translation>
    </message>
    <message>
        <source>--output and --append-to cannot be used together</source>
        <translation>--output y --append-to no se pueden usar juntos</translation>
    </message>
    <message>
        <source>no PATH given (try --help)</source>
        <translation>no se indicó ningún PATH (pruebe --help)</translation>
    </message>
    <message>
        <source>standard input (-) can be read only once</source>
        <translation>la entrada estándar (-) solo se puede leer una vez</translation>
    </message>
    <message>
        <source>the run reads this file, and the list would take its place</source>
        <translation>la ejecución lee este archivo, y la lista ocuparía su lugar</translation>
    </message>
    <message>
        <source>standard output: %1</source>
        <translation>salida estándar: %1</translation>
    </message>
    <message>
        <source>%1 (try --help)</source>
        <translation>%1 (pruebe --help)</translation>
    </message>
    <message>
        <source>How to write the list: text, one address a line (the default); csv or jsonl, each address with how often it was found, in how many files and where first (CSV with a header line, or JSON lines), written once the run has ended.</source>
        <translation>Cómo escribir la lista: text, una dirección por línea (por omisión); csv o jsonl, cada dirección con cuántas veces se encontró, en cuántos archivos y dónde primero (CSV con una línea de cabecera, o líneas JSON), escrita al terminar la ejecución.</translation>
    </message>
    <message>
        <source>Instead of the list, its domains: each with how many of the addresses have it and how often they were found, the most addresses first.</source>
        <translation>En lugar de la lista, sus dominios: cada uno con cuántas de las direcciones lo tienen y cuántas veces se encontraron, primero el que tiene más direcciones.</translation>
    </message>
    <message>
        <source>Instead of the list, the number of its addresses (with --domains, of its domains) on one line.</source>
        <translation>En lugar de la lista, el número de sus direcciones (con --domains, de sus dominios) en una línea.</translation>
    </message>
    <message>
        <source>--format takes text, csv or jsonl, not &apos;%1&apos;</source>
        <translation>--format admite text, csv o jsonl, no &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--append-to grows a list of addresses and cannot be used with %1</source>
        <translation>--append-to amplía una lista de direcciones y no se puede usar con %1</translation>
    </message>
</context>
<context>
    <name>document_module</name>
    <message>
        <source>cannot read inside documents: %1</source>
        <translation>no se puede leer dentro de los documentos: %1</translation>
    </message>
</context>
<context>
    <name>domains_form</name>
    <message>
        <source>Domains</source>
        <translation>Dominios</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Dominio</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Direcciones</translation>
    </message>
    <message>
        <source>Occurrences</source>
        <translation>Apariciones</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Actualizar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
</context>
<context>
    <name>drop_meaning</name>
    <message>
        <source>Extract From File(s) reads no hidden file, and %1 is one.</source>
        <translation>«De archivo(s)» no lee archivos ocultos, y %1 lo es.</translation>
    </message>
    <message>
        <source>Extract From File(s) reads * in a name as any characters, and %1 holds one.</source>
        <translation>«De archivo(s)» lee * en un nombre como cualesquiera caracteres, y %1 contiene uno.</translation>
    </message>
    <message>
        <source>Extract From File(s) reads ? in a name as any one character, and %1 holds one.</source>
        <translation>«De archivo(s)» lee ? en un nombre como un carácter cualquiera, y %1 contiene uno.</translation>
    </message>
    <message>
        <source>Extract From File(s) reads &quot;, &quot; in a name as a break between two names, and %1 holds one.</source>
        <translation>«De archivo(s)» lee &quot;, &quot; en un nombre como separación entre dos nombres, y %1 contiene una.</translation>
    </message>
    <message>
        <source>Extract From File(s) reads capitals and small letters alike, so %1 would also read %2.</source>
        <translation>«De archivo(s)» no distingue mayúsculas de minúsculas, así que %1 también leería %2.</translation>
    </message>
    <message>
        <source>Files from one folder at a time: the dropped files come from %1 folders.</source>
        <translation>Archivos de una sola carpeta cada vez: los archivos soltados vienen de %L1 carpetas.</translation>
    </message>
    <message>
        <source>Only files and folders of this computer can be dropped, and %1 is none.</source>
        <translation>Solo se pueden soltar archivos y carpetas de este equipo, y %1 no lo es.</translation>
    </message>
    <message>
        <source>%1 is neither a file nor a folder.</source>
        <translation>%1 no es ni un archivo ni una carpeta.</translation>
    </message>
    <message>
        <source>A folder or the files of one folder, not both: the drop holds %1 and %2.</source>
        <translation>Una carpeta o los archivos de una carpeta, no ambos: lo soltado contiene %1 y %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n folder</source>
        <translation>
            <numerusform>%Ln carpeta</numerusform>
            <numerusform>%Ln carpetas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders</source>
        <translation>
            <numerusform>%Ln carpeta</numerusform>
            <numerusform>%Ln carpetas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file</source>
        <translation>
            <numerusform>%Ln archivo</numerusform>
            <numerusform>%Ln archivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%Ln archivo</numerusform>
            <numerusform>%Ln archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>One folder at a time: %1 folders were dropped.</source>
        <translation>Una sola carpeta cada vez: se soltaron %L1 carpetas.</translation>
    </message>
    <message>
        <source>The file box holds %1 characters of names, and the %2 take %3: drop fewer files at a time.</source>
        <translation>El cuadro de archivos admite %L1 caracteres de nombres, y para %2 hacen falta %L3: suelte menos archivos a la vez.</translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file</source>
        <translation>
            <numerusform>%Ln archivo soltado</numerusform>
            <numerusform>%Ln archivos soltados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dropped files</source>
        <translation>
            <numerusform>%Ln archivo soltado</numerusform>
            <numerusform>%Ln archivos soltados</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>files_form</name>
    <message>
        <source>Files &amp; File Types</source>
        <translation>Archivos y tipos de archivo</translation>
    </message>
    <message>
        <source>Files In Current Folder:</source>
        <translation>Archivos de la carpeta actual:</translation>
    </message>
    <message>
        <source>Selected Files &amp;&amp; File Types:</source>
        <translation>Archivos y tipos elegidos:</translation>
    </message>
    <message>
        <source>File Types In Current Folder:</source>
        <translation>Tipos de la carpeta actual:</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>Elegir archivo</translation>
    </message>
    <message>
        <source>Select File Type</source>
        <translation>Elegir tipo</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Folder path</source>
        <translation>Ruta de la carpeta</translation>
    </message>
    <message>
        <source>File pattern</source>
        <translation>Patrón de archivo</translation>
    </message>
    <message>
        <source>Files In Current Folder</source>
        <translation>Archivos de la carpeta actual</translation>
    </message>
    <message>
        <source>Selected Files &amp; File Types</source>
        <translation>Archivos y tipos elegidos</translation>
    </message>
    <message>
        <source>File Types In Current Folder</source>
        <translation>Tipos de la carpeta actual</translation>
    </message>
    <message>
        <source>g_folder_path is empty</source>
        <translation>g_folder_path está vacío</translation>
    </message>
</context>
<context>
    <name>folder_form</name>
    <message>
        <source>Choose Folder</source>
        <translation>Elegir carpeta</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>list_file</name>
    <message>
        <source>line %1 is no address, so this is no list of addresses; it was left as it is</source>
        <translation>la línea %L1 no es una dirección, así que esto no es una lista de direcciones; se dejó como estaba</translation>
    </message>
</context>
<context>
    <name>main_form</name>
    <message>
        <source>Create a new Email address list</source>
        <translation>Crear una lista nueva de direcciones de correo</translation>
    </message>
    <message>
        <source>Save Email address to a file</source>
        <translation>Guardar las direcciones de correo en un archivo</translation>
    </message>
    <message>
        <source>Copy Email list to Clipboard</source>
        <translation>Copiar la lista de direcciones al portapapeles</translation>
    </message>
    <message>
        <source>Extract Email address from Clipboard</source>
        <translation>Extraer direcciones de correo del portapapeles</translation>
    </message>
    <message>
        <source>Sort Email list by user name</source>
        <translation>Ordenar la lista por nombre de usuario</translation>
    </message>
    <message>
        <source>Sort Email list by mail server name</source>
        <translation>Ordenar la lista por nombre del servidor de correo</translation>
    </message>
    <message>
        <source>Display author and version number</source>
        <translation>Mostrar el autor y el número de versión</translation>
    </message>
    <message>
        <source>Ozra Email Address Extractor</source>
        <translation>Ozra Email Address Extractor</translation>
    </message>
    <message>
        <source>Extraction Source(s):</source>
        <translation>Fuente(s) de extracción:</translation>
    </message>
    <message>
        <source>F&amp;older</source>
        <translation>&amp;Carpeta</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Archivos</translation>
    </message>
    <message>
        <source>look in &amp;sub-folders recursively</source>
        <translation>incluir &amp;subcarpetas</translation>
    </message>
    <message>
        <source>read inside &amp;documents</source>
        <translation>leer dentro de &amp;documentos</translation>
    </message>
    <message>
        <source>Start Extracting:</source>
        <translation>Iniciar la extracción:</translation>
    </message>
    <message>
        <source>&amp;Extract From Clipboard</source>
        <translation>Del &amp;portapapeles</translation>
    </message>
    <message>
        <source>E&amp;xtract From File(s)</source>
        <translation>De a&amp;rchivo(s)</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>New Email Address List</source>
        <translation>Nueva lista de direcciones de correo</translation>
    </message>
    <message>
        <source>Save Email Address</source>
        <translation>Guardar las direcciones de correo</translation>
    </message>
    <message>
        <source>Save Email Address As...</source>
        <translation>Guardar las direcciones de correo como...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edición</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Extract From Clipboard</source>
        <translation>Extraer del portapapeles</translation>
    </message>
    <message>
        <source>Sort By User</source>
        <translation>Ordenar por usuario</translation>
    </message>
    <message>
        <source>Sort By Server</source>
        <translation>Ordenar por servidor</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Negrita</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Tool Bar</source>
        <translation>Barra de herramientas</translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation>Barra de estado</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Índice</translation>
    </message>
    <message>
        <source>Using Help</source>
        <translation>Cómo usar la ayuda</translation>
    </message>
    <message>
        <source>About Ozra Email Extractor</source>
        <translation>Acerca de Ozra Email Extractor</translation>
    </message>
    <message>
        <source>Email address list</source>
        <translation>Lista de direcciones de correo</translation>
    </message>
    <message>
        <source>Folder path</source>
        <translation>Ruta de la carpeta</translation>
    </message>
    <message>
        <source>Files and file types</source>
        <translation>Archivos y tipos de archivo</translation>
    </message>
    <message>
        <source>Read inside documents</source>
        <translation>Leer dentro de documentos</translation>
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
        <translation>Este programa se escribió para competir con otro programa comercial
escrito en el año 1999. Lo hice idéntico a aquel a propósito, solo
por diversión. Sus funciones son sencillas: extrae direcciones de
correo electrónico de un conjunto de archivos o del portapapeles.
Después de pulsar Ctrl+C puede pulsar Ctrl+V en el programa para
extraer automáticamente las direcciones y ponerlas en el cuadro de
texto. Hay otras funciones ingeniosas; solo tiene que hacer clic
por ahí para descubrirlas.</translation>
    </message>
    <message>
        <source>Ozra Email Address Extractor, version %1</source>
        <translation>Ozra Email Address Extractor, versión %1</translation>
    </message>
    <message>
        <source>it&apos;s !!!</source>
        <translation>¡¡¡Es esto!!!</translation>
    </message>
    <message>
        <source>Save to...</source>
        <translation>Guardar en...</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Todos los archivos (*.*)</translation>
    </message>
    <message>
        <source>%1 exists, overwrite?</source>
        <translation>%1 ya existe. ¿Sobrescribirlo?</translation>
    </message>
    <message>
        <source>File Exists</source>
        <translation>El archivo existe</translation>
    </message>
    <message>
        <source>The list could not be saved to %1.<byte value="xd"/>
%2</source>
        <translation>No se pudo guardar la lista en %1.<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Thank you for using Ozra Email Address Extractor.</source>
        <translation>Gracias por usar Ozra Email Address Extractor.</translation>
    </message>
    <message>
        <source>Thank you</source>
        <translation>Gracias</translation>
    </message>
    <message>
        <source>Drop</source>
        <translation>Soltar</translation>
    </message>
    <message numerus="yes">
        <source>%n files read. Reading %1</source>
        <translation>
            <numerusform>%Ln archivo leído. Leyendo %1</numerusform>
            <numerusform>%Ln archivos leídos. Leyendo %1</numerusform>
        </translation>
    </message>
    <message>
        <source>You haven&apos;t entered a folder path yet.</source>
        <translation>Todavía no ha introducido la ruta de una carpeta.</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t exist.</source>
        <translation>%1 no existe.</translation>
    </message>
    <message>
        <source>Address Rules...</source>
        <translation>Reglas de direcciones...</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportar...</translation>
    </message>
    <message>
        <source>Domains</source>
        <translation>Dominios</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export to...</source>
        <translation>Exportar a...</translation>
    </message>
    <message>
        <source>JSON lines (*.jsonl)</source>
        <translation>Líneas JSON (*.jsonl)</translation>
    </message>
</context>
<context>
    <name>module_load</name>
    <message>
        <source>%1 is not there</source>
        <translation>%1 no existe</translation>
    </message>
    <message>
        <source>the program&apos;s own path is unknown</source>
        <translation>se desconoce la ruta del propio programa</translation>
    </message>
    <message>
        <source>the module has no %1</source>
        <translation>el módulo no tiene %1</translation>
    </message>
</context>
<context>
    <name>no_display</name>
    <message>
        <source>no display to open the window on; start it on a desktop for the window, or give it PATHs to harvest on the command line (see %1 --help)</source>
        <translation>no hay pantalla en la que abrir la ventana; inícielo en un escritorio para la ventana, o dele PATHs que recorrer en la línea de órdenes (véase %1 --help)</translation>
    </message>
</context>
<context>
    <name>rule_options</name>
    <message>
        <source>Keep &quot;+&quot;, an apostrophe and &quot;=&quot; inside the user part (mkt+promo@company.com).</source>
        <translation>Conservar &quot;+&quot;, un apóstrofo y &quot;=&quot; en la parte de usuario (mkt+promo@company.com).</translation>
    </message>
    <message>
        <source>Take letters beyond ASCII on either side of &quot;@&quot; (UTF-8); domains are compared in their ASCII form.</source>
        <translation>Aceptar letras más allá de ASCII a ambos lados de &quot;@&quot; (UTF-8); los dominios se comparan en su forma ASCII.</translation>
    </message>
    <message>
        <source>List only addresses whose domain ends in a public suffix (or is an address literal such as [192.0.2.1]).</source>
        <translation>Listar solo las direcciones cuyo dominio termina en un sufijo público (o es una dirección literal como [192.0.2.1]).</translation>
    </message>
    <message>
        <source>No dot or hyphen ends an address, and what &quot;mailto%3A&quot; leaves before one is cut.</source>
        <translation>Ningún punto ni guion termina una dirección, y se corta lo que &quot;mailto%3A&quot; deja delante de una.</translation>
    </message>
    <message>
        <source>Compare the user part without letter case too (with any rule on, the domain always is); the first spelling is listed.</source>
        <translation>Comparar también la parte de usuario sin distinguir mayúsculas y minúsculas (con cualquier regla activa, el dominio siempre se compara así); se lista la primera grafía.</translation>
    </message>
    <message>
        <source>Find written-out addresses: [at], (at), &quot; at &quot; with dot forms, &amp;#64;, %40.</source>
        <translation>Encontrar direcciones escritas con palabras: [at], (at), &quot; at &quot; con formas de punto, &amp;#64;, %40.</translation>
    </message>
    <message>
        <source>Every rule above but --ignore-case.</source>
        <translation>Todas las reglas anteriores salvo --ignore-case.</translation>
    </message>
    <message>
        <source>Never list an address (a pattern with &quot;@&quot;) or a domain (one without) that matches PATTERN, with * and ?, letter case ignored; repeatable.</source>
        <translation>No listar nunca una dirección (un patrón con &quot;@&quot;) ni un dominio (uno sin ella) que coincida con PATTERN, con * y ?, sin distinguir mayúsculas y minúsculas; repetible.</translation>
    </message>
    <message>
        <source>Read exclusion patterns from FILE, one a line; blank lines and lines starting with # are skipped; repeatable.</source>
        <translation>Leer patrones de exclusión de FILE, uno por línea; se omiten las líneas vacías y las que empiezan por #; repetible.</translation>
    </message>
    <message>
        <source>--exclude-from needs a file name</source>
        <translation>--exclude-from necesita un nombre de archivo</translation>
    </message>
</context>
<context>
    <name>run_progress_view</name>
    <message>
        <source>%1 of %2 files</source>
        <translation>%L1 de %L2 archivos</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Deteniendo...</translation>
    </message>
</context>
<context>
    <name>save_list</name>
    <message>
        <source>The file is a device.</source>
        <translation>El archivo es un dispositivo.</translation>
    </message>
    <message>
        <source>The file is not a regular file.</source>
        <translation>El archivo no es un archivo normal.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>El archivo es de solo lectura.</translation>
    </message>
</context>
<context>
    <name>status_text</name>
    <message>
        <source>%1 Email Address found, %2 added, %3 duplicated.        Total: %4</source>
        <translation>Direcciones de correo encontradas: %L1, añadidas: %L2, duplicadas: %L3.        Total: %L4</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Total: %L1</translation>
    </message>
    <message>
        <source>%1 left out by the address rules.</source>
        <translation>%L1 omitidas por las reglas de direcciones.</translation>
    </message>
</context>
<context>
    <name>window_start</name>
    <message>
        <source>cannot open the window: %1</source>
        <translation>no se puede abrir la ventana: %1</translation>
    </message>
</context>
</TS>
