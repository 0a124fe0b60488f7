/*
 * Keeps the transfer's Spanish user texts in a string table compiled into this code, and reads and
 * shows them. XferString fetches a text by its id with the system's string lookup, in the module
 * that contains this code, and XferMessage makes a message box from two such lookups, one for the
 * text and one for the caption. XferLastErrorReason does not use the table: it turns the thread's
 * last error into text, so its result depends on when it is called.
 */
#include "xfertexts.h"

#include "win/errors_reason.h"
#include "win/modules.h"
#include "win/resources.h"

namespace {

// Texts with %s or %d are patterns. XferMessage shows them unformatted, so a caller has to fetch
// them with XferString and fill them in, with arguments of the kinds and in the order written
// here. The table's address also tells XferString which module to search, so the table must stay
// in the same binary as that function.
const qx::StringTableEntry kStrings[] = {
    {IDS_XFER_CONVERTED, u"Configuración convertida"},
    {IDS_XFER_SEND_CAPTION, u"Enviar configuración a ZODOV"},
    {IDS_XFER_NOTHING_SELECTED, u"No hay nada seleccionado para escribir en el ZODOV."},
    {IDS_XFER_SAVE_AS_CAPTION, u"Guardar config. en nuevo archivo"},
    {IDS_XFER_SAVE_AS_NOTHING, u"No se seleccionó nada para escribir en nuevo archivo."},
    {IDS_XFER_UNKNOWN_BLOCKS,
     u"En la configuración de archivo seleccionada hay rúbricas desconocidas. Por favor "
     u"actualiza tu versión de Quorix. ¿Carga en cualquier caso?"},
    {IDS_XFER_NO_EDITOR, u"¡No se puede cargar 'Hcfg.dll'!\nNo es posible la configuración del Zodov."},
    {IDS_XFER_NO_CONVERTER, u"Fichero 'Hcfg_conv.dll' no se puede cargar!\nAsi que no puede convertir las "
                            u"configuraciones de Zodov!"},
    {IDS_XFER_NOT_READY, u"La configuración de Zodov no se puede cargar, Zodov no está listo."},
    {IDS_XFER_NOT_READY_CAPTION, u"Cargar configuración de ZODOV"},
    {IDS_XFER_CONVERTING, u"Convirtiendo"},
    {IDS_XFER_CONVERT_FAILED, u"Error!\nFichero no se puede convertir. Posiblemente erroneo!"},
    {IDS_XFER_SAVING, u"Guardando"},
    {IDS_XFER_SAVE_FAILED, u"Error!\nFichero no se puede guardar. Posiblemente la carpeta no existe."},
    {IDS_XFER_DAMAGED, u"Error!\nLa configuración recibida está dañada y no se ha guardado."},
    {IDS_XFER_DAMAGED_CAPTION, u"Recibiendo configuración"},
    {IDS_XFER_TITLE, u"HxCtrl"},
    {IDS_XFER_DOWNGRADE_REFUSED,
     u"Descarga no posible!\nFirmware ZODOV más antiguo que el firmware del archivo de config."},
    {IDS_XFER_CONVERT_ALLOWED,
     u"El archivo seleccionado debe ser convertido antes de su descarga. (la conversión está habilitada)"},
    {IDS_XFER_CONVERT_FIRST, u"Hay que convertir el fichero seleccionado antes de bajarlo."},
    {IDS_XFER_VERSION_CONFLICT, u"¡Hay un conflicto de versión entre el software de Zodov y el PC!"},
    {IDS_XFER_FILES_CAPTION, u"Ficheros de configuración"},
    {IDS_XFER_RENAME_NONE, u"Seleccione fichero a renombrar."},
    {IDS_XFER_OTHER_FAMILY,
     u"El fichero es de otra familia de equipos ZODOV y no se puede abrir con este programa."},
    {IDS_XFER_GRID_NAME, u"Nombre del fichero:"},
    {IDS_XFER_GRID_TIME, u"A cerca de..."},
    {IDS_XFER_DIR_CAPTION, u"Directorio de Configuraciones de ZODOV"},
    {IDS_XFER_DIR_PROMPT,
     u"Por favor, seleccione el directorio para los ficheros de configuración de ZODOV."},
    {IDS_XFER_FILE_EXISTS, u"¡El fichero ya existe!\n¿Quiere sobreescribirlo?"},
    {IDS_XFER_DELETE_QUESTION, u"¿Realmente desea borrar este fichero?"},
    {IDS_XFER_DELETE_FAILED,
     u"¡El fichero no se puede borrar!\nPosiblemente está protegido contra escritura."},
    {IDS_XFER_DELETE_NONE, u"Por favor, seleccione el fichero que quiere borrar."},
    {IDS_XFER_OVERWRITE_TESTER,
     u"¡Ahora se sobreescribe la configuración actual del ZODOV con el fichero '%s'!"},
    {IDS_XFER_WRITE_NONE, u"¡Por favor, seleccione una configuración para descargar!"},
    {IDS_XFER_WARNING, u"A d v e r t e n c i a !"},
    {IDS_XFER_REPLACE_BACKUP,
     u"¿Quieres remplazar el backup de las configuraciones en el ZODOV?\n\n Nota: ¡Los "
     u"ajustes actuales serán también remplazados!"},
    {IDS_XFER_RECEIVING, u"Guardando configuración de ZODOV. Espere ..."},
    {IDS_XFER_SENDING, u"Enviando configuracion al ZODOV, espere!"},
    {IDS_XFER_AWAITING, u"Esperando confirmacion de ZODOV..."},
    {IDS_XFER_NAME_SEPARATOR,
     u"El nombre '%s' no es válido: no puede contener '/' ni '\\'.\nEscriba solo el nombre del fichero."},
    {IDS_XFER_NAME_TOO_LONG,
     u"El nombre es demasiado largo: ocupa %d bytes y el sistema admite %d como máximo."},
    {IDS_XFER_SAVE_AS_FAILED, u"¡El fichero '%s' no se puede guardar!\n%s"},
    {IDS_XFER_RENAME_FAILED, u"¡El fichero '%s' no se puede renombrar a '%s'!\n%s"},
};
QX_STRING_TABLE(kStrings);

} // namespace

CString XferString(UINT id) {
    // This code's own module: the same for as long as the code is loaded.
    static const HMODULE module = qx::ModuleFromAddress(kStrings);
    const WCHAR* text = nullptr;
    // With a buffer size of 0, LoadStringW copies nothing and stores the address of the text
    // itself in the variable passed as the buffer; hence the cast of a pointer to a pointer.
    const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    // The stored text need not end in a null, so the returned length decides how much is copied.
    return length > 0 && text ? CString(text, length) : CString();
}

// Call this directly after the failing function: a system call in between, even one made to load a
// text, may replace the error code.
CString XferLastErrorReason() {
    return CString(qx::Win32ErrorReason(GetLastError()).c_str());
}

// Returns the button pressed, or 0 when the box could not be shown. Both temporary strings live
// until MessageBoxW returns, so their buffers stay valid while the box is open.
int XferMessage(HWND owner, UINT textId, UINT captionId, UINT style) {
    return MessageBoxW(owner, XferString(textId), XferString(captionId), style);
}
