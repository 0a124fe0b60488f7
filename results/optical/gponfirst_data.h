// Decoding of the first GPON physical-layer layouts (record types 382, 417,
// 426, 445): configuration and result rows, the VLAN filter table numbered
// by managed entity, the end-cause block, and the CSV block ("GPON;" then
// the same content as lines).
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponblocks.h"
#include "ponrows.h"

#include <vector>

#pragma GCC visibility push(default)

struct GponFirstView {
    PonRows config, result;
    std::vector<PonVlanRow> vlan;
    // The end-cause block's offset when its cause is 2 (an error), else -1.
    int endCause = -1;
    bool known = false; // the record is of one of the types
};

// The content of a record of one of the four types; nothing for another
// type word (a record still flagged with bit 15 included).
GponFirstView DecodeGponFirst(const CMpRecordReader& record);
BOOL ExportGponFirstCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
