// Decoding of the PON level checks, GPON (record types 550, 575, 586, 602)
// and XPON (591, 607): the configuration rows (access type, PON ID format)
// and the result rows, each with its CSV form, and the CSV block ("GPON;"
// then the configuration lines and the result lines).
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponrows.h"

#pragma GCC visibility push(default)

struct PonLevelCheckView {
    PonRows config;
    PonRows result;
};

// Rows of a record of one of the six types; none for another type word
// (a record still flagged with bit 15 included).
PonLevelCheckView DecodePonLevelCheck(const CMpRecordReader& record);
BOOL ExportPonLevelCheckCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
