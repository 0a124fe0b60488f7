/*
 * Builds CSV lines from single-cell writes, so a line can hold more cells than one WriteCsvLine
 * call takes; the line feed comes from a last, empty write.
 */
#include "coppercsv.h"

#include "csvline.h"
#include "kellabels.h"

BOOL WriteCopperCsvCells(HANDLE file, int indent, const std::vector<CString>& cells) {
    const CString none;
    // Needed only for a positive indent; the cells themselves are then written with indent 0.
    if (indent > 0 && !WriteCsvLine(indent, none, none, none, none, none, file, FALSE)) return FALSE;
    for (const CString& cell : cells)
        if (!WriteCsvLine(0, cell, none, none, none, none, file, FALSE)) return FALSE;
    return TRUE;
}

BOOL WriteCopperCsvLine(HANDLE file, int indent, const std::vector<CString>& cells) {
    const CString none;
    return WriteCopperCsvCells(file, indent, cells) &&
           WriteCsvLine(0, none, none, none, none, none, file, TRUE);
}

BOOL WriteCopperCsvTitle(HANDLE file, UINT titleId) {
    return WriteCopperCsvLine(file, 0, {CopperText(titleId)});
}
