// Decoding of the optical fault finder (record type 498): one row per event
// (its code and its distance in km), led by a CSV-only column line, and the
// CSV block ("Ethernet;" then the lines).
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponrows.h"

#pragma GCC visibility push(default)

PonRows DecodeOptFaultFind(const CMpRecordReader& record);
BOOL ExportOptFaultFindCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
