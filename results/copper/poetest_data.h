// Decoding of the PoE test (record type 421): the requested power class for
// the grid, the drawing's texts and wire states, and the CSV lines.
#pragma once

#include "../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr WORD MP_POE_TEST_TYPE = 421;
constexpr UINT kPoeWires = 8;

CString PoeSettingText(BYTE code);
CString PoeClassText(BYTE code);
CString PoeModeText(BYTE code);
// The error text; "%d" takes the class number (class-found code - 1).
CString PoeErrorText(BYTE code, BYTE classCode);
// The reserved code's text, else the thousandths with one decimal.
CString PoeValueText(WORD value);

struct PoeView {
    bool filled = false; // a record of type 421 as stored
    IsdnGrid grid;       // header "Configuration", "Value", then "Power class:"
    // Drawing texts; empty keeps the drawing's own.
    CString classText, modeText, voltageText, powerText;
    int wireStates[kPoeWires]; // -1: the record ends before the wire's byte
    bool hasError = false;
    CString errorText;
};
PoeView DecodePoeTest(const CMpRecordReader& record);

BOOL ExportPoeTestCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
