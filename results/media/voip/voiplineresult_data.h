// Decoding of the VoIP line results (types 78, 98, 108, 136): the result
// grid (result, error, time, registration rows) and the SIP message log grid
// (untimed for the older types, timed for 136), the attention line, the CSV
// lines of type 136 and the converters of the older types.
#pragma once

#include "../mediarows.h"
#include "afx.h"
#include "mprecord.h"
#include "siplog_data.h"

#pragma GCC visibility push(default)

constexpr WORD MP_VOIP_LINE_78_TYPE = 78, MP_VOIP_LINE_98_TYPE = 98, MP_VOIP_LINE_108_TYPE = 108,
               MP_VOIP_LINE_136_TYPE = 136;

// The log reference of the line result pages and their export.
SipLogReference& VoipLineResultReference();

// The record as the page reads it: 78, 98 and 108 from record byte 4 in
// either container, 136 by the container's version.
CMpRecordReader VoipLineRecord(const BYTE* record, BYTE version);

struct VoipLineResult {
    MediaGrids grids;    // the result grid, then the log grid
    CString attention;   // the attention line's text
    bool attentionShown; // hidden only for a log shown whole
};
VoipLineResult DecodeVoipLineResult(const CMpRecordReader& record, SipLogReference& reference);

// Type 136: result, time and registration lines, then the log lines.
BOOL ExportVoipLineResultCsv(HANDLE file, const tagMpRecord* record, BYTE version);

// The hours and the log's message codes (at most 100) to the host's order;
// the bytes given start at record byte 4.
void SwapVoipLineRecord78(CMpByteSwapper& body);
void SwapVoipLineRecord98(CMpByteSwapper& body);
void SwapVoipLineRecord108(CMpByteSwapper& body);

#pragma GCC visibility pop
