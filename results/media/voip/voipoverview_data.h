// Decoding of the VoIP call overview (record type 378, 35 bytes): the
// result label, the Rx/Tx grid of the rated values and the QoS rows, and
// the CSV section.
#pragma once

#include "../../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr WORD MP_VOIP_OVERVIEW_TYPE = 378;

struct VoipOverviewView {
    bool hasResult = false; // the label leaves its "---" when false
    CString resultText;
    COLORREF resultBk = CLR_DEFAULT, resultFore = CLR_DEFAULT;
    IsdnGrid grid; // header row "", "Rx", "Tx", then the rows of a whole 378
};
VoipOverviewView DecodeVoipOverview(const CMpRecordReader& record);

BOOL ExportVoipOverviewCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
