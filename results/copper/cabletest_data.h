// Decoding of the cable test (record types 419 and 455): the wire map's
// wires, its group markers on both sides, the far-end label, the date
// caption of a multi-cable record and the error text.
#pragma once

#include "afx.h"
#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

constexpr WORD MP_CABLE_TEST_TYPE = 419;
constexpr WORD MP_MULTI_CABLE_TYPE = 455;
constexpr UINT kCablePins = 9; // pins 1 to 8 and the shield
constexpr size_t kMultiCableNameSize = 26;

struct CableWire {
    UINT nearPin, farPin;
};
// A marker joining two pin rows in a group (lane) of one side.
struct CableMarker {
    UINT group, pinA, pinB;
    bool nearSide;
};

struct CableMap {
    bool filled = false; // a record of type 419 or 455 as stored
    bool hasFarLabel = false;
    CString farLabel;
    bool hasCaption = false;
    CString caption;
    std::vector<CableWire> wires;
    std::vector<CableMarker> markers; // in the order they are added
    bool hasError = false;
    CString errorText;
};

// "LAN Probe [07]"; " [--]" for probe number 0xFFFF.
CString CableProbeName(WORD probe);
// The text of a non-zero error code.
CString CableErrorText(WORD code);
// The map of a record; a field the record does not hold adds nothing.
CableMap DecodeCableTest(const CMpRecordReader& record);

#pragma GCC visibility pop
