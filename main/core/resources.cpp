// The main program's resource tables: menus, accelerators, icons, strings
// (the version block is the program's own, in main.cpp).
#include "resource.h"

#include <windows.h>

// Has no effect when run; what counts is a reference to it. If this object file sits in a static
// library, the linker takes it in only when something else needs a symbol from it, and the tables
// below have internal linkage, so no other file can name them. Dropping the last reference could
// then leave the program without its menus, icons and strings, with no error from the linker.
void ZodovMDIResourcesLinked() {}

namespace {

// clang-format off
// The frame's own menu, shown while no document is open.
const qx::MenuEntry kMainMenu[] = {
    qx::Popup(u"&Fichier"),
        qx::Item(u"&Nouvelle trace\tCtrl+N", ID_FILE_NEW),
        qx::Item(u"&Ouvrir...\tCtrl+O", ID_FILE_OPEN),
        qx::Item(u"Ouvrir une &trace...", ID_FILE_OPEN_TRACE),
        qx::Item(u"Ouvrir un &protocole de mesure...", ID_FILE_OPEN_HMP),
        qx::Separator(),
        qx::Item(u"Gestion configuration Zodov", ID_CONFIG_MANAGEMENT),
        qx::Item(u"Configuration &hors ligne...", ID_OFFLINE_CONFIG),
        qx::Separator(),
        qx::Item(u"Enregistrer tous les protocoles", ID_SAVE_ALL_RESULTS),
        qx::Item(u"Fermer tous les protocoles", ID_CLOSE_ALL_RESULTS),
        qx::Separator(),
        qx::Item(u"Configuration de l'i&mpression...", ID_FILE_PRINT_SETUP),
        qx::Item(u"Fichier récent", ID_FILE_MRU_FILE1, MF_GRAYED),
        qx::Separator(),
        qx::Item(u"&Quitter", ID_APP_EXIT),
    qx::EndPopup(),
    qx::Popup(u"&Affichage"),
        qx::Item(u"&Barres d'outils", ID_VIEW_TOOLBAR),
        qx::Separator(),
        qx::Item(u"Barre d'outils &standard", ID_BAR_STANDARD),
        qx::Item(u"Barre d'outils &fenêtre", ID_BAR_WINDOW),
        qx::Item(u"Barre d'outils &décodeur", ID_BAR_DECODER),
        qx::Item(u"Barre de &protocole", ID_BAR_PROTOCOL),
        qx::Item(u"Contrôle des &appareils", ID_BAR_DEVICE),
        qx::Item(u"Barre &graphique", ID_BAR_GRAPH),
    qx::EndPopup(),
    qx::Popup(u"&Options"),
        qx::Item(u"Enregistrement &automatique...", ID_AUTOSAVE_SETTINGS),
        qx::Item(u"&Répertoires standard...", ID_STD_DIRECTORIES),
        qx::Item(u"Décodage sous le &tableau", ID_DECODE_HORIZONTAL),
        qx::Separator(),
        qx::Item(u"Enregistrer le jeu de fenêtres...", ID_SAVE_WINDOW_SET),
        qx::Item(u"Charger un jeu de fenêtres...", ID_LOAD_WINDOW_SET),
        qx::Item(u"Exporter les réglages des fenêtres...", ID_EXPORT_WINDOW_SET),
        qx::Item(u"Importer les réglages des fenêtres...", ID_IMPORT_WINDOW_SET),
        qx::Item(u"Adresse de l'&installateur...", ID_INSTALLER_ADDRESS),
    qx::EndPopup(),
    qx::Popup(u"&?"),
        qx::Item(u"&Manuel", ID_OPEN_MANUAL),
        qx::Item(u"À &propos de Quorix...", ID_APP_ABOUT),
    qx::EndPopup(),
};
// The array is flat: a Popup opens a menu that runs to its EndPopup, and the indent is for the
// reader only, so a missing EndPopup would put the next menu inside the one before. In a caption,
// & marks the letter that picks the item from the keyboard, and the text after \t is only shown;
// the key itself works through kMainAccel. The recent-file entry starts grayed, so it cannot be
// chosen until code enables it. Closing or saving a single document, printing, copying and
// searching stand only in kTraceMenu.
QX_MENU(IDR_MAINFRAME, kMainMenu);

// The menu of the trace windows (and of the result documents).
const qx::MenuEntry kTraceMenu[] = {
    qx::Popup(u"&Fichier"),
        qx::Item(u"&Nouvelle trace\tCtrl+N", ID_FILE_NEW),
        qx::Item(u"&Ouvrir...\tCtrl+O", ID_FILE_OPEN),
        qx::Item(u"Ouvrir une &trace...", ID_FILE_OPEN_TRACE),
        qx::Item(u"Ouvrir un &protocole de mesure...", ID_FILE_OPEN_HMP),
        qx::Item(u"&Fermer", ID_FILE_CLOSE),
        qx::Item(u"Fermer et &nouvelle trace", ID_CLOSE_AND_NEW),
        qx::Item(u"&Enregistrer\tCtrl+S", ID_FILE_SAVE),
        qx::Item(u"Enregistrer &sous...", ID_FILE_SAVE_AS),
        qx::Separator(),
        qx::Item(u"Gestion configuration Zodov", ID_CONFIG_MANAGEMENT),
        qx::Item(u"Configuration &hors ligne...", ID_OFFLINE_CONFIG),
        qx::Separator(),
        qx::Item(u"Enregistrer tous les protocoles", ID_SAVE_ALL_RESULTS),
        qx::Item(u"Fermer tous les protocoles", ID_CLOSE_ALL_RESULTS),
        qx::Item(u"Exporter le protocole en CSV...", ID_EXPORT_MP_CSV),
        qx::Item(u"Exporter plusieurs protocoles en CSV...", ID_EXPORT_MP_FOLDER),
        qx::Item(u"Exporter le graphique en CSV...", ID_EXPORT_GRAPH_CSV),
        qx::Separator(),
        qx::Item(u"&Imprimer...\tCtrl+P", ID_FILE_PRINT),
        qx::Item(u"Impression di&recte", ID_FILE_PRINT_DIRECT),
        qx::Item(u"Configuration de l'i&mpression...", ID_FILE_PRINT_SETUP),
        qx::Item(u"Fichier récent", ID_FILE_MRU_FILE1, MF_GRAYED),
        qx::Separator(),
        qx::Item(u"&Quitter", ID_APP_EXIT),
    qx::EndPopup(),
    qx::Popup(u"&Edition"),
        qx::Item(u"&Copier\tCtrl+C", ID_EDIT_COPY),
        qx::Separator(),
        qx::Item(u"C&hercher...\tCtrl+F", ID_EDIT_FIND),
        qx::Item(u"Chercher le &suivant\tF3", ID_EDIT_REPEAT),
    qx::EndPopup(),
    qx::Popup(u"&Affichage"),
        qx::Item(u"&Barres d'outils", ID_VIEW_TOOLBAR),
        qx::Separator(),
        qx::Item(u"Barre d'outils &standard", ID_BAR_STANDARD),
        qx::Item(u"Barre d'outils &fenêtre", ID_BAR_WINDOW),
        qx::Item(u"Barre d'outils &décodeur", ID_BAR_DECODER),
        qx::Item(u"Barre de &protocole", ID_BAR_PROTOCOL),
        qx::Item(u"Contrôle des &appareils", ID_BAR_DEVICE),
        qx::Item(u"Barre &graphique", ID_BAR_GRAPH),
        qx::Separator(),
        qx::Item(u"Canal D RNIS", ID_PROTOCOL_ISDN),
        qx::Item(u"Canal C V5.1/V5.2", ID_PROTOCOL_V5),
    qx::EndPopup(),
    qx::Popup(u"&Options"),
        qx::Item(u"Enregistrement &automatique...", ID_AUTOSAVE_SETTINGS),
        qx::Item(u"&Répertoires standard...", ID_STD_DIRECTORIES),
        qx::Item(u"Décodage sous le &tableau", ID_DECODE_HORIZONTAL),
        qx::Separator(),
        qx::Item(u"Enregistrer le jeu de fenêtres...", ID_SAVE_WINDOW_SET),
        qx::Item(u"Charger un jeu de fenêtres...", ID_LOAD_WINDOW_SET),
        qx::Item(u"Exporter les réglages des fenêtres...", ID_EXPORT_WINDOW_SET),
        qx::Item(u"Importer les réglages des fenêtres...", ID_IMPORT_WINDOW_SET),
        qx::Item(u"Adresse de l'&installateur...", ID_INSTALLER_ADDRESS),
    qx::EndPopup(),
    qx::Popup(u"Fe&nêtre"),
        qx::Item(u"&Nouvelle fenêtre de trace", ID_NEW_TRACE_WINDOW),
        qx::Item(u"&Cascade", ID_WINDOW_CASCADE),
        qx::Item(u"&Mosaïque", ID_WINDOW_TILE_HORZ),
        qx::Item(u"&Réorganiser les icônes", ID_WINDOW_ARRANGE),
    qx::EndPopup(),
    qx::Popup(u"&?"),
        qx::Item(u"&Manuel", ID_OPEN_MANUAL),
        qx::Item(u"À &propos de Quorix...", ID_APP_ABOUT),
    qx::EndPopup(),
};
// Holds every command of kMainMenu again with the same caption and id, so that one handler can
// serve both, and adds those that act on a document or its window. Nothing ties the two tables
// together: a shared entry has to be changed in both, or its wording would differ, or the command
// vanish, when the frame goes from one menu to the other. ID_PROTOCOL_ISDN and ID_PROTOCOL_V5 get
// no flags here, so a check mark that shows the chosen one has to be set at run time.
QX_MENU(IDR_TRACETYPE, kTraceMenu);
// clang-format on

const ACCEL kMainAccel[] = {
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
};
// FVIRTKEY makes Windows compare the key's virtual-key code, so Caps Lock makes no difference;
// without the flag the character code would be compared. The modifiers must agree exactly: with
// FSHIFT and FALT absent, Ctrl+Shift+N finds no entry here. These two keys are the ones kMainMenu
// shows in its captions.
QX_ACCELERATORS(IDR_MAINFRAME, kMainAccel);
// Repeats the two entries of kMainAccel with the same commands, so Ctrl+N and Ctrl+O do the same
// whichever table is in use. Letters must be written in upper case, because the virtual-key code
// of a letter is its upper-case ASCII code: 'S' is 0x53, the S key, while 's' is 0x73, which is
// VK_F4. F3 has no FCONTROL, so it works alone and not together with Ctrl.
const ACCEL kTraceAccel[] = {
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
    {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT},
    {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
    {FVIRTKEY | FCONTROL, 'F', ID_EDIT_FIND},
    {FVIRTKEY, VK_F3, ID_EDIT_REPEAT},
};
// Each of the seven keys is also named after a \t in kTraceMenu, from Ctrl+N to F3. The menu text
// does not create the key and this table does not change the text, so a new or moved shortcut
// needs both edits; otherwise the menu would show a key that does nothing or hide one that works.
QX_ACCELERATORS(IDR_TRACETYPE, kTraceAccel);

// The program's icon (a tester's display) and the trace windows' icon.
const char* const kFrameIconRows[] = {
    "................", "..BBBBBBBBBBBB..", "..BGGGGGGGGGGB..", "..BGDDGDDDGGGB..",
    "..BGGGGGGGGGGB..", "..BGDDDGDDGGGB..", "..BGGGGGGGGGGB..", "..BBBBBBBBBBBB..",
    "..BWWWWWWWWWWB..", "..BWKWKWKWKWWB..", "..BWWWWWWWWWWB..", "..BWKWKWKWKWWB..",
    "..BWWWWWWWWWWB..", "..BWWWRRRWWWWB..", "..BBBBBBBBBBBB..", "................",
};
// One string is one row of pixels, top row first, and one letter is one pixel; the strings read
// across each source line and then down, four to a line. The fourth, ".BWKKKWKKKKKKWB.", gives a
// clear pixel, the border, a white margin, three dark pixels, a white gap, six dark ones, then
// margin, border and clear pixel again: 16 in all. An edit must keep 16 strings of 16 letters and
// use only letters that kIconColors lists.
const char* const kTraceIconRows[] = {
    "................", ".BBBBBBBBBBBBBB.", ".BWWWWWWWWWWWWB.", ".BWKKKWKKKKKKWB.",
    ".BWWWWWWWWWWWWB.", ".BWKKWKKKKKWWWB.", ".BWWWWWWWWWWWWB.", ".BWKKKWKKKWKKWB.",
    ".BWWWWWWWWWWWWB.", ".BWKKWKKKKKKWWB.", ".BWWWWWWWWWWWWB.", ".BWKKKWKKWKKKWB.",
    ".BWWWWWWWWWWWWB.", ".BWWWWWWWWWWWWB.", ".BBBBBBBBBBBBBB.", "................",
};
// Maps the letters of both icons to colors, with alpha in the top byte: '.' has 0x00 and lets the
// background through, the others have 0xFF and are opaque. For 'R', 0xFFC81428 is red 0xC8, green
// 0x14, blue 0x28. 'G', 'D' and 'R' occur in the frame icon only; changing '.', 'B', 'W' or 'K'
// recolors both. The letters are case-sensitive keys and each stands here once.
const qx::PixelColor kIconColors[] = {{'.', 0x00000000}, {'B', 0xFF1C3C78}, {'G', 0xFF9CC89C},
                                      {'D', 0xFF204020}, {'W', 0xFFFFFFFF}, {'K', 0xFF404040},
                                      {'R', 0xFFC81428}};
// The sizes are written by hand and have to agree with the rows: kFrameIconRows holds four source
// lines of four strings, hence height 16, and each string has 16 letters, hence width 16.
// Designated initializers must follow the order in which the struct declares its fields, so these
// cannot be swaped around freely.
const qx::ImageResource kFrameIcon{.width = 16, .height = 16, .rows = kFrameIconRows, .palette = kIconColors};
// Shares the palette with the frame icon but not the rows, so its picture can be redrawn alone as
// long as it stays 16 by 16 or both numbers change with it.
const qx::ImageResource kTraceIcon{.width = 16, .height = 16, .rows = kTraceIconRows, .palette = kIconColors};
// IDR_MAINFRAME also names the frame's menu, its accelerators and its caption string. Windows
// tells resources apart by type as well as by id, so the one number serves all four without a
// clash, and a frame can find its whole set from a single id.
QX_ICON(IDR_MAINFRAME, kFrameIcon);
// The same pairing for the trace windows: menu, accelerators, icon and document string all go by
// IDR_TRACETYPE, so a new document type would need an entry of each kind under an id of its own.
QX_ICON(IDR_TRACETYPE, kTraceIcon);

// The \n in a text is often a separator, not a line break. The IDR_TRACETYPE string is an MFC
// document string whose parts count by position: window title (left empty), document name, name
// for File New, filter name, filter extension, registry type id and registry type name; dropping
// one shifts all after it. The filter strings pair a shown name with its patterns, as in
// "*.qtf;*.hmp", and end each part with \n. The command strings at the end of the table hold the
// status bar text, then the tooltip.
const qx::StringTableEntry kStrings[] = {
    {AFX_IDS_APP_TITLE, u"ZodovMDI"},
    // The caption placeholder; the frame puts the product name in its place.
    {IDR_MAINFRAME, u"%PRODUCT%"},
    {IDR_TRACETYPE, u"\nTrace\nTrace\nTrace files (*.qtf)\n.qtf\nZodovMDI.Document\nZodovMDI Trace"},
    {IDS_INSTALL_INCOMPLETE, u"Program installation incomplete!\nNe peut pas ouvrir le fichier [%s]"},
    {IDS_FILTER_HMP, u"Fichier test log (*.hmp)\n*.hmp\n"},
    {IDS_FILTER_HCN, u"Zodov Configuration (*.hcn)\n*.hcn\n"},
    {IDS_FILE_EXISTS, u"Le fichier existe déjà. Veuillez entrer un nouveau nom de fichier ou écraser le "
                      u"fichier existant."},
    {IDS_TMPFILE_REOPEN, u"The file \"%s\" wasn't closed during the last program run correctly!\nWould you "
                         u"like to open the saved traces now?"},
    {IDS_FILTER_QTF, u"Trace files (*.qtf)\n*.qtf\n"},
    {IDS_TMPFILE_DAMAGED,
     u"The file \"%s\" wasn't closed during the last program run correctly!\nBut it can "
     u"not be opened, because it was damaged since then!\n\nError message: [%d] %s\n\n"
     u"Should Quorix delete the file? (No: it is not offered again; the file is left where it is.)"},
    {IDS_TMPFILE_GONE, u"The file \"%s\" wasn't closed during the last program run correctly!\nBut it can "
                       u"not be opened, because it is no longer there.\n\nError message: [%d] %s"},
    {IDS_FOLDER_LIST_DAMAGED,
     u"The list of the folders recordings were put in,\n%s\ncannot be read whole: it is damaged, or "
     u"it is not a file. Recordings that did not end are looked for in the folders it still names."},
    {IDS_TMPFILE_DELETE_ASK,
     u"The file \"%s\" is not opened now.\nShould Quorix delete it? (No: it is kept and offered again at "
     u"the next program start.)"},
    {IDS_FOLDER_LIST_LONG,
     u"The list of the folders recordings were put in,\n%s\nnames more than %d folders: recordings that did "
     u"not end are looked for only in the last %d it names."},
    {IDS_TMPFILE_KEPT,
     u"The file \"%s\" wasn't closed during the last program run correctly!\nIt can not be opened "
     u"now; it is kept and offered again at the next program start.\n\nError message: [%d] %s\n\n"
     u"Keep offering it? (No: it is not offered again; the file is left where it is.)"},
    {IDS_FILTER_ALL_TYPES, u"Types de fichier ZODOV(*.qtf,*.hmp)\n*.qtf;*.hmp\n"},
    {IDS_SET_STANDARD, u"Standard"},
    {IDS_SET_USER_DEFINED, u"User defined %d"},
    {IDS_NO_MANUAL, u"Le manuel est introuvable :\n%s"},
    {IDS_TRACE_NOT_A_TRACE, u"%s\nCe fichier n'est pas un fichier de trace ; il n'a pas été ouvert."},
    {IDS_TRACE_OTHER_VERSION, u"%s\nCe fichier de trace est au format de la version %d ; ce programme ne lit "
                              u"que la version %d. Il n'a pas été ouvert."},
    {IDS_TRACE_DAMAGED, u"%s\nCe fichier de trace est endommagé ; il n'a pas été ouvert."},
    {IDS_TRACE_UNREADABLE, u"%s\nCe fichier ne peut être lu : %s"},
    {IDS_TRACE_IN_USE, u"%s\nCe fichier est utilisé par un autre programme ; il n'a pas été ouvert."},
    {IDS_FILE_IN_USE_NOT_WRITTEN,
     u"%s\nCe fichier est utilisé par un autre programme ; il n'a pas été enregistré."},
    {IDS_IN_USE_REASON, u"utilisé par un autre programme"},
    {IDS_REASON_DISK_FULL, u"disque plein"},
    {IDS_REASON_ACCESS_DENIED, u"accès refusé"},
    {IDS_REASON_WRITE_PROTECT, u"support protégé en écriture"},
    {IDS_REASON_FILE_NOT_FOUND, u"fichier introuvable"},
    {IDS_REASON_PATH_NOT_FOUND, u"dossier introuvable"},
    {IDS_REASON_FILE_TOO_LARGE, u"taille maximale permise aux fichiers de ce programme atteinte"},
    {IDS_REASON_FILE_DAMAGED, u"le fichier est endommagé derrière son dernier enregistrement entier"},
    {IDS_REASON_NO_MEMORY, u"mémoire insuffisante"},
    {IDS_REASON_DEVICE_GONE, u"le support n'est plus accessible"},
    {IDS_REASON_TIMEOUT, u"pas de réponse dans le délai prévu"},
    {IDS_REASON_EXISTS, u"le fichier existe déjà"},
    {IDS_REASON_TOO_MANY_FILES, u"trop de fichiers ouverts"},
    {IDS_REASON_IO, u"erreur d'entrée-sortie"},
    {IDS_REASON_OTHER, u"erreur système %u"},
    {IDS_NEW_TRACE_NO_FOLDER,
     u"Aucun dossier ne peut recevoir le fichier de la nouvelle trace :%s\nLes enregistrements de la "
     u"nouvelle trace sont conservés en mémoire et affichés ; ils sont écrits dans un fichier dès qu'un de "
     u"ces dossiers peut le recevoir, et avec la trace lorsque vous l'enregistrez."},
    {IDS_TMPFILE_NOW_HELD,
     u"Le fichier \"%s\" est maintenant utilisé par un autre programme : il n'a pas été supprimé, et il "
     u"est proposé de nouveau au prochain démarrage du programme."},
    {IDS_FILE_TOO_LARGE_NOT_WRITTEN, u"\nIl n'a pas été enregistré."},
    {IDS_TMPFILE_NOT_EXAMINED,
     u"The file \"%s\" could not be examined now (%s): it was not deleted, and it is offered again at the "
     u"next program start."},
    {IDS_HELD_LOST_NO_FILE,
     u"Lors de la dernière exécution du programme, une trace n'avait pas de fichier : aucun dossier n'avait "
     u"pu le recevoir. Ses %u enregistrements conservés en mémoire sont perdus."},
    {IDS_COPY_MISSED_KEPT, u"\nLe fichier de l'enregistrement est conservé : il est proposé de nouveau au "
                           u"prochain démarrage du programme."},
    {IDS_LOCK_FAILED_REASON, u"le système de fichiers n'a pas pu verrouiller le fichier"},
    {IDS_REASON_NAME_REFUSED, u"nom refusé par le système de fichiers"},
    {IDS_REASON_NAME_TOO_LONG, u"nom de fichier ou chemin trop long"},
    {IDS_REASON_LINK_LOOP, u"boucle de liens symboliques dans le chemin"},
    {IDS_FILE_NOT_TAKEN, u"Le fichier\n%s\nne peut recevoir les enregistrements : %s."},
    {IDS_AUTOSAVE_FOLDER_MISSING,
     u"Le dossier de sauvegarde automatique\n%s\nn'existe pas et n'a pas pu être "
     u"créé (%s).\nL'enregistrement est écrit dans\n%s"},
    {IDS_SETTINGS_SET_ASIDE,
     u"Les réglages enregistrés dans\n%s\nne peuvent être lus en entier (%s).\nCe qui a pu être lu "
     u"est conservé ; le fichier tel qu'il était est conservé dans\n%s"},
    {IDS_SETTINGS_NOT_SET_ASIDE,
     u"Les réglages enregistrés dans\n%s\nne peuvent être lus en entier (%s) et n'ont "
     u"pas pu être mis de côté.\nCe qui a pu être lu est conservé."},
    {IDS_SETTINGS_NOT_WRITTEN,
     u"Les réglages n'ont pas pu être enregistrés dans\n%s\n(%s).\nLes changements ne "
     u"sont pas conservés."},
    {IDS_RECORDING_ELSEWHERE, u"Le dossier de sauvegarde automatique\n%s\nne peut recevoir l'enregistrement "
                              u"(%s).\nL'enregistrement est écrit dans\n%s"},
    {IDS_COPY_MISSED_RECORDS,
     u"Le fichier de l'enregistrement\n%s\na été tronqué ou écrasé par un autre programme : %u "
     u"enregistrements n'ont pu y être lus.\nLa copie\n%s\ncontient tous les autres, dans l'ordre."},
    {IDS_HELD_IN_MEMORY, u"\n\n%u enregistrements n'existent qu'en mémoire : le fichier n'a pas pu les "
                         u"recevoir. Ils sont perdus si vous n'enregistrez pas la trace."},
    {IDS_HELD_ALSO_DROPPED, u" %u autres ont été abandonnés faute de mémoire."},
    {IDS_ASK_TO_SAVE_HELD, u"Voulez vous enregistrer les modifications de %s ?"},
    {IDS_FILE_SIZE_LIMIT, u"Le fichier\n%s\na atteint la taille maximale permise aux fichiers de ce "
                          u"programme (%s octets)."},
    {IDS_SIZE_LIMIT_HELD_TAIL,
     u"\nL'enregistrement %u et les suivants sont conservés en mémoire et affichés dans la trace, mais "
     u"aucun fichier de ce programme ne peut les recevoir tant que cette limite demeure."},
    {IDS_HELD_LOST_AT_END,
     u"L'enregistrement\n%s\nn'a pas été fermé lors de la dernière exécution du programme : %u "
     u"enregistrements conservés en mémoire, que le fichier n'avait pu recevoir, sont perdus. Une ligne "
     u"le signale à la fin de la trace."},
    {IDS_HELD_LINE_NOT_WRITTEN,
     u"L'enregistrement\n%s\nn'a pas été fermé lors de la dernière exécution du programme : %u "
     u"enregistrements conservés en mémoire, que le fichier n'avait pu recevoir, sont perdus.\nLa ligne "
     u"qui le signale n'a pas pu être écrite dans le fichier (%s) : elle termine la trace affichée, et "
     u"elle est écrite dans le fichier à une prochaine ouverture, dès qu'il peut la recevoir."},
    {IDS_NEW_TRACE_ELSEWHERE, u"Le fichier de la nouvelle trace\n%s\nn'a pas pu être créé (%s).\nLa "
                              u"nouvelle trace est enregistrée dans\n%s"},
    {IDS_NEW_TRACE_IN_MEMORY,
     u"Le fichier de la nouvelle trace\n%s\nn'a pas pu être créé (%s), ni aucun autre à sa place.\nLes "
     u"enregistrements de la nouvelle trace sont conservés en mémoire et affichés ; ils sont écrits dans "
     u"ce fichier dès qu'il peut être créé."},
    {IDS_RECORDING_UNREACHABLE,
     u"Le fichier de l'enregistrement\n%s\nn'est plus accessible (%s)."},
    {IDS_RECORDING_GOES_ON_OPEN,
     u"\nAucun fichier n'a pu être créé à sa place : l'enregistrement se poursuit dans le fichier tel qu'il "
     u"est ouvert, et l'enregistrement de la trace conserve tous les enregistrements."},
    {IDS_RECORDING_MOVED_TO, u"\nL'enregistrement, avec tous ses enregistrements jusqu'ici, se poursuit dans\n%s"},
    {IDS_HELD_DROPPED_TAIL,
     u"\nLes enregistrements conservés en mémoire occupent les %s qui leur sont réservés : l'enregistrement "
     u"%u et les suivants sont abandonnés, et leur nombre est écrit dans la trace, jusqu'à ce que le fichier "
     u"puisse de nouveau les recevoir."},
    {IDS_HELD_KEPT_TAIL,
     u"\nL'enregistrement %u et les suivants sont conservés et affichés dans la trace. Ils sont écrits dans "
     u"ce fichier dès qu'il peut les recevoir, et avec la trace lorsque vous l'enregistrez ailleurs."},
    {IDS_HOST_VERSION_PATH, u"\\StringFileInfo\\040704b0\\"},
    {ID_FILE_NEW, u"Nouvelle trace de tous les testeurs\nNouvelle trace"},
    {ID_FILE_OPEN, u"Ouvre un fichier\nOuvrir"},
    {ID_APP_EXIT, u"Quitte le programme\nQuitter"},
};
// Placeholders are filled by position, so their order and types are a contract with the code that
// formats them: IDS_TMPFILE_DAMAGED takes a text, a number and a text. The IDS_REASON texts start
// in lower case and have no full stop because they go inside other sentences: "disque plein" fits
// the "(%s)" of IDS_SETTINGS_NOT_WRITTEN. IDS_REASON_OTHER has a %u of its own and must be
// formatted first. Texts that begin with \n or a space continue a message already built. In
// IDS_NEW_TRACE_NO_FOLDER the %s touches the colon, so what goes in must bring its own separator.
QX_STRING_TABLE(kStrings);

} // namespace
