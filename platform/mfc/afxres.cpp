// The framework's own strings, in English, as a string table of the
// platform library.
#include "mfc/afxres.h"
#include "mfc/settings_told.h"

#include "win/resources.h"

namespace {

// A row's text follows the conventions of its use, and new wording must keep them. A newline parts
// two texts in one string: a command row holds a long prompt and then a short tip, so ID_FILE_SAVE
// gives "Save the active document" and "Save". The numbered marks %1, %2 and %3 are filled by
// position and may move within the sentence, while %s and %u are printf forms, taken in order with
// matching argument types; AFX_IDP_DLL_BAD_VERSION therefore needs the export's name first and the
// file's name after it. An & marks the next letter as the mnemonic.
const qx::StringTableEntry kFrameworkStrings[] = {
    {AFX_IDS_OPENFILE, u"Open"},
    {AFX_IDS_SAVEFILE, u"Save As"},
    {AFX_IDS_ALLFILTER, u"All Files (*.*)"},
    {AFX_IDS_UNTITLED, u"Untitled"},
    {AFX_IDS_SAVEFILECOPY, u"Save As"},
    {AFX_IDS_PREVIEW_CLOSE, u"Close print preview mode\nCancel Preview"},
    {AFX_IDS_UNNAMED_FILE, u"an unnamed file"},
    {AFX_IDS_HIDE, u"&Hide"},
    {AFX_IDP_NO_ERROR_AVAILABLE, u"No error message is available."},
    {AFX_IDS_NOT_SUPPORTED_EXCEPTION, u"An unsupported operation was attempted."},
    {AFX_IDS_RESOURCE_EXCEPTION, u"A required resource was unavailable."},
    {AFX_IDS_MEMORY_EXCEPTION, u"Out of memory."},
    {AFX_IDS_USER_EXCEPTION, u"An unknown error has occurred."},
    {AFX_IDS_INVALID_ARG_EXCEPTION, u"Encountered an improper argument."},
    {AFX_IDS_PRINTONPORT, u"on %1"},
    {AFX_IDS_ONEPAGE, u"&One Page"},
    {AFX_IDS_TWOPAGE, u"&Two Page"},
    {AFX_IDS_PRINTPAGENUM, u"Page %u"},
    {AFX_IDS_PREVIEWPAGEDESC, u"Page %u\nPages %u-%u\n"},
    {AFX_IDS_PRINTDEFAULTEXT, u"prn"},
    {AFX_IDS_PRINTDEFAULT, u"Output.prn"},
    {AFX_IDS_PRINTFILTER, u"Printer Files (*.prn)|*.prn|All Files (*.*)|*.*||"},
    {AFX_IDS_PRINTCAPTION, u"Print to File"},
    {AFX_IDS_PRINTTOFILE, u"to %1"},

    {AFX_IDS_SCSIZE, u"Change the window size"},
    {AFX_IDS_SCMOVE, u"Change the window position"},
    {AFX_IDS_SCMINIMIZE, u"Reduce the window to an icon"},
    {AFX_IDS_SCMAXIMIZE, u"Enlarge the window to full size"},
    {AFX_IDS_SCNEXTWINDOW, u"Switch to the next document window"},
    {AFX_IDS_SCPREVWINDOW, u"Switch to the previous document window"},
    {AFX_IDS_SCCLOSE, u"Close the active window and prompts to save the documents"},
    {AFX_IDS_SCRESTORE, u"Restore the window to normal size"},
    {AFX_IDS_SCTASKLIST, u"Activate Task List"},
    {AFX_IDS_MDICHILD, u"Activate this window"},

    // Prompts and tips of the standard commands.
    {ID_FILE_SAVE, u"Save the active document\nSave"},
    {ID_FILE_PRINT, u"Print the active document\nPrint"},
    {ID_WINDOW_CASCADE, u"Arrange windows so they overlap\nCascade Windows"},
    {ID_WINDOW_TILE_HORZ, u"Arrange windows as non-overlapping tiles\nTile Windows"},

    {ID_INDICATOR_EXT, u"EXT"},
    {ID_INDICATOR_CAPS, u"CAP"},
    {ID_INDICATOR_NUM, u"NUM"},
    {ID_INDICATOR_SCRL, u"SCRL"},
    {ID_INDICATOR_OVR, u"OVR"},
    {ID_INDICATOR_REC, u"REC"},
    {ID_INDICATOR_KANA, u"KANA"},

    {AFX_IDP_INVALID_FILENAME, u"Invalid filename."},
    {AFX_IDP_FAILED_TO_OPEN_DOC, u"Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, u"Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, u"Save changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, u"Failed to create empty document."},
    {AFX_IDP_FILE_TOO_LARGE, u"The file is too large to open."},
    {AFX_IDP_FAILED_TO_START_PRINT, u"Could not start print job."},
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, u"Failed to launch help."},
    {AFX_IDP_INTERNAL_FAILURE, u"Internal application error."},
    {AFX_IDP_COMMAND_FAILURE, u"Command failed."},
    {AFX_IDP_FAILED_MEMORY_ALLOC, u"Insufficient memory to perform operation."},
    {AFX_IDP_UNREG_DONE, u"System registry entries have been removed and the INI file (if any) was deleted."},
    {AFX_IDP_UNREG_FAILURE, u"Not all of the system registry entries (or INI file) were removed."},
    {AFX_IDP_DLL_LOAD_FAILED, u"This program requires the file %s, which was not found on this system."},
    {AFX_IDP_DLL_BAD_VERSION,
     u"This program is linked to the missing export %s in the file %s. This machine may have an incompatible "
     u"version of %s."},
    {AFX_IDP_PARSE_INT, u"Please enter an integer."},
    {AFX_IDP_PARSE_REAL, u"Please enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, u"Please enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_REAL_RANGE, u"Please enter a number between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, u"Please enter no more than %1 characters."},
    {AFX_IDP_PARSE_RADIO_BUTTON, u"Please select a button."},
    {AFX_IDP_PARSE_BYTE, u"Please enter an integer between 0 and 255."},
    {AFX_IDP_PARSE_UINT, u"Please enter a positive integer."},
    {AFX_IDP_PARSE_DATETIME, u"Please enter a date and/or time."},
    {AFX_IDP_PARSE_CURRENCY, u"Please enter a currency."},
    {AFX_IDP_FAILED_INVALID_FORMAT, u"Unexpected file format."},
    {AFX_IDP_FAILED_INVALID_PATH,
     u"%1\nCannot find this file.\nPlease verify that the correct path and file name are given."},
    {AFX_IDP_FAILED_DISK_FULL, u"Destination disk drive is full."},
    {AFX_IDP_FAILED_ACCESS_READ, u"Unable to read from %1, it is opened by someone else."},
    {AFX_IDP_FAILED_ACCESS_WRITE, u"Unable to write to %1, it is read-only or opened by someone else."},
    {AFX_IDP_FAILED_IO_ERROR_READ, u"An unexpected error occurred while reading %1."},
    {AFX_IDP_FAILED_IO_ERROR_WRITE, u"An unexpected error occurred while writing %1."},
    {AFX_IDP_SETTINGS_NOT_WRITTEN, u"The settings could not be written to\n%1\n(%2).\nThe changes are not kept."},
    {AFX_IDP_SETTINGS_SET_ASIDE,
     u"The settings in\n%1\ncould not be read whole (%2).\nWhat could be read is kept; the file as it was is "
     u"kept in\n%3"},
    {AFX_IDP_SETTINGS_NOT_SET_ASIDE,
     u"The settings in\n%1\ncould not be read whole (%2) and could not be kept aside.\nWhat could be read is "
     u"kept."},
    {AFX_IDS_SETTINGS_IN_USE, u"another program keeps the file"},
    {AFX_IDS_SETTINGS_DISK_FULL, u"the disk is full"},
    {AFX_IDS_SETTINGS_ACCESS_DENIED, u"access is denied"},
    {AFX_IDS_SETTINGS_NO_LOCKS, u"the file system gives no locks"},
};

// Hands the array to the string resources of the win library. The array sits in an unnamed
// namespace, so no other source can name it, and this line is its sole use here. The two "Save As"
// rows have separate ids and can be reworded apart. In the printer filter, descriptions and
// patterns alternate between bars and a double bar ends the list, so a new file type goes in as a
// pair before it. Long messages are split into adjacent literals, which join without a space, so
// the space that ends a piece has to stay.
QX_STRING_TABLE(kFrameworkStrings);

} // namespace
