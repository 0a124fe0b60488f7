// Decoding of the PON installation records (types 541, 545, 549, 568, 593,
// 603, 605): the job block and PON ID settings as configuration rows, the
// measured fibers as result rows, and the CSV block ("GPON;" then the same
// rows as lines).
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponrows.h"

#pragma GCC visibility push(default)

struct PonInstallationView {
    PonRows config;
    PonRows result;
};

// Rows of a record of one of the seven types; none for another type word
// (a record still flagged with bit 15 included).
PonInstallationView DecodePonInstallation(const CMpRecordReader& record);
BOOL ExportPonInstallationCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
