// Decoding of the optical power by wavelength (record type 554): fibre mode
// and interface, up to four wavelength entries (received level, transmitted
// or reference level, attenuation), the detected light source, and the CSV
// block ("Ethernet;", "Opt. Power Meter;", the lines, and the test-error
// lines when there is no result).
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponrows.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

struct OpmFreqView {
    PonRows config;
    CString column2; // "Reference:" or "Tx"
    std::vector<std::array<CString, 4>> entries;
    PonRows source;
    bool known = false, hasResult = false;
};

OpmFreqView DecodeOpmFreqMeas(const CMpRecordReader& record);
BOOL ExportOpmFreqMeasCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
