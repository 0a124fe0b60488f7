// The SHDSL line configuration of types 86, 157, 177, 195 (classic layout)
// and 284, 319, 369, 444 (extended layout) apart from its window: one list of
// parameter rows that both the "SHDSL Conf." page and its CSV export use,
// with the export's own forms chosen by ShdslOutput::Csv.
#pragma once

#include "shdslpair_data.h"

#include <vector>

#pragma GCC visibility push(default)

// A parameter row, or the place of the MAC block (its two rows are written by
// the MAC row writers shared with the other result pages).
struct ShdslConfItem {
    ShdslParamRow row;
    const BYTE* mac = nullptr; // 7 bytes: type, address
};

// The wire-pair text of a code.
CString GetWirePairText(BYTE code);

// False for a record of another type (a type still carrying bit 15
// included). Fields that the record does not hold give no row.
bool DecodeShdslConf(const tagMpRecord* record, BYTE version, ShdslOutput output,
                     std::vector<ShdslConfItem>* items);
// The title line "SHDSL Conf.;", then one line per parameter. FALSE at the
// first failed write.
BOOL WriteShdslConfCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
