// Decoding of the voltage page (record type 5): the signal level and the
// phantom feeding, each a five-character value and a valuation.
#pragma once

#include "afx.h"
#include "isdnbytes.h"

#pragma GCC visibility push(default)

class CMeasureProtocol;

constexpr WORD MP_LEVEL_TYPE = 5;
constexpr size_t kLevelBodySize = 13;

struct VoltageTexts {
    CString signalValue, signalValuation, phantomValue, phantomValuation;
};

// The n characters of the field (ending early at a NUL) and " V"; "0 V"
// for no field.
CString FormatVoltageText(const BYTE* characters, int count);
// The texts of a body; a field the body does not hold stays empty.
VoltageTexts DecodeVoltages(IsdnBytes body);
// The body of an older protocol: the header part as a body (in buffer, 13
// bytes) or the type data; empty when there is none.
IsdnBytes VoltageBodyFromProtocol(const CMeasureProtocol& protocol, BYTE* buffer);

BOOL ExportVoltagesCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
