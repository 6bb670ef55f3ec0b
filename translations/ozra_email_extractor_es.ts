<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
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
</context>
</TS>
