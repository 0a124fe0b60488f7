/*
 * Writes a MAC address block as two CSV lines; a null block writes nothing and still returns TRUE.
 */
#include "adslmac.h"

#include "../iptest/ethlink_data.h"
#include "csvline.h"

BOOL ExportAdslMacAddress(const BYTE* block, HANDLE file) {
    if (!block) return TRUE;
    const CString none;
    return WriteCsvLine(1, CString(u"MAC address type:"), MacAddressTypeText(block[0]), none, none, none, file,
                        TRUE) &&
           WriteCsvLine(1, CString(u"MAC address:"), MacAddressText(block + 1), none, none, none, file, TRUE);
}
