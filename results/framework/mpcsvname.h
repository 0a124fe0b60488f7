// The names of a protocol's CSV file. Header-only: the main program, which
// links none of the viewer, names the files the viewer writes by the same
// rule.
#pragma once

#include "afx.h"

// The default name of the save dialog: the document's path without a
// trailing ".hmp".
inline CString MpCsvDefaultName(const CString& documentPath) {
    if (documentPath.GetLength() >= 4 && documentPath.Right(4) == u".hmp")
        return documentPath.Left(documentPath.GetLength() - 4);
    return documentPath;
}

// The CSV file beside a protocol file: its path without a trailing ".hmp",
// with ".csv".
inline CString MpCsvPathOf(const CString& hmpPath) {
    return MpCsvDefaultName(hmpPath) + u".csv";
}
