// Decoding of the GPON PON level check (record types 550, 575, 586, 602):
// the configuration row (the PON ID format) and the result rows, each with
// its CSV form, and the CSV block ("GPON;" then the configuration line and
// the result lines).
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponrows.h"

#pragma GCC visibility push(default)

struct PonLevelCheckView {
    PonRows config;
    PonRows result;
};

// Rows of a record of one of the four types; none for another type word
// (a record still flagged with bit 15 included).
PonLevelCheckView DecodeGponLevelCheck(const CMpRecordReader& record);
BOOL ExportGponLevelCheckCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
