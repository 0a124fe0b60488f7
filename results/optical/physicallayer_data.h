// Decoding of the GPON (record types 539, 542, 567, 582, 601) and XPON
// (594) physical-layer results: the rows of the configuration, result, OLT,
// ONT and cable grids, the VLAN filter table and the end-cause block, and
// the CSV block ("GPON;" then the same content as lines).
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponblocks.h"
#include "ponrows.h"

#include <vector>

#pragma GCC visibility push(default)

struct PonPhysicalView {
    PonRows config, result, olt, ont, cable;
    std::vector<PonVlanRow> vlan;
    // The end-cause block's offset when its cause is 2 (an error), else -1.
    int endCause = -1;
    bool known = false; // the record is of one of the types
};

// The content of a record of one of the six types; nothing for another
// type word (a record still flagged with bit 15 included).
PonPhysicalView DecodePonPhysical(const CMpRecordReader& record);
BOOL ExportPonPhysicalCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
