// Decoding of the optical power meter records (types 219, 221, 226, 235):
// the configuration rows (fibre mode, interface, wavelength), the result
// rows (level, reference level, attenuation), each with its CSV form (the
// unit in a column of its own), and the CSV block ("Ethernet;", "Opt. Power
// Meter;", the lines, and the test-error lines when there is no result).
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponrows.h"

#pragma GCC visibility push(default)

struct OptPowerMeterView {
    PonRows config;
    PonRows result;
    bool known = false;     // one of the four types
    bool hasResult = false; // the result-present byte is set
};

OptPowerMeterView DecodeOptPowerMeter(const CMpRecordReader& record);
BOOL ExportOptPowerMeterCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
