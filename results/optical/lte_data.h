// Decoding of the LTE connection results (record types 396 and 515): the
// configuration rows (radio spectrum, PIN masked), the result rows, the
// carrier rows (down and up) and the end-cause block, and the CSV block
// ("LTE;" then the lines). The signal and spectrum texts serve the LTE scan
// too.
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponrows.h"

#pragma GCC visibility push(default)

struct LteView {
    PonRows config, result, carrier;
    // The end-cause block's offset when its cause is 2 (an error), else -1.
    int endCause = -1;
    bool known = false;
};

LteView DecodeLte(const CMpRecordReader& record);
BOOL ExportLteCsv(HANDLE file, const tagMpRecord* record, BYTE version);

// Radio spectrum code text; RSRP ("%d dBm") and 0.1 dB values ("%.1f dB")
// with the signed sentinel texts; a global cell ID ("%lu") with the unsigned
// ones.
CString LteSpectrumText(BYTE code);
CString LteRsrpText(WORD value);
CString LteTenthsDbText(WORD value);
CString LteCellIdText(DWORD value);

#pragma GCC visibility pop
