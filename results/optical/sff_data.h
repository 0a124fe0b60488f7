// Decoding of the SFP module records (type 349, and types 511 and 552 with
// their flags word and, in 552, the calibration date): identity, optics
// (wavelength, transceiver, encoding, medium, speed), link length,
// diagnostics and power rows, each with its CSV form, and the CSV block
// ("Ethernet;" then the lines).
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponrows.h"

#pragma GCC visibility push(default)

struct SffView {
    bool known = false;
    PonRows module; // identity rows (type 349: optics rows too), or the no-result row
    PonRows optics; // types 511 and 552
    PonRows links, diagnostics, power;
    bool powerHidden = false; // flag bits 0-3 (types 511 and 552)
    PonRows last;             // the CSV's last lines (the calibration date)
};

SffView DecodeSff(const CMpRecordReader& record);
BOOL ExportSffCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
