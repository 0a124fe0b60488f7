// Decoding of the access pages: the texts of CAccess (record type 3 with the
// numbers, system-date and configuration records beside it), the rows of
// CAccess02 (record type 99) and its CSV lines.
#pragma once

#include "afx.h"
#include "isdnbytes.h"

#include <utility>
#include <vector>

#pragma GCC visibility push(default)

class CHmp5;
class CMeasureProtocol;

enum : WORD {
    MP_NUMBER_TYPE = 2,
    MP_ACCESS_TYPE = 3,
    MP_SYSTEM_DATE_TYPE = 17,
    MP_CONFIG_S19_TYPE = 33,
    MP_ACCESS02_TYPE = 99,
};

struct AccessTexts {
    CString ownNumber, targetNumber, connection, simulation, protocol, selection, date;
    bool protocolLabelHidden = false; // the label of the protocol is hidden
    bool framingLabel = false;        // the label reads "Framing:"
    bool showSelectionLabel = false;
    bool showDateLabel = false;
};

// The steps of CAccess, each on the body of its record type.
void AccessFillAccess(AccessTexts& texts, IsdnBytes access);
void AccessFillNumbers(AccessTexts& texts, IsdnBytes numbers);
void AccessFillDate(AccessTexts& texts, IsdnBytes date);
// A configuration record (types 18, 21, 28, 33): its numbers and the
// selected service and B channel.
void AccessFillSelection(AccessTexts& texts, IsdnBytes config, int type);
// The three sources of the page.
void AccessFillFromOldHeader(AccessTexts& texts, const CMeasureProtocol& protocol);
void AccessFillFromProtocol(AccessTexts& texts, const CMeasureProtocol& protocol);
void AccessFillFromContainer(AccessTexts& texts, const tagMpRecord* record, const CHmp5& container);

// CAccess02: rows of (label, value) in the page's order.
using AccessRows = std::vector<std::pair<CString, CString>>;
void Access02AddAccessRows(AccessRows& rows, IsdnBytes access02);
void Access02AddNumberRows(AccessRows& rows, IsdnBytes numbers);
void Access02AddSelectionRows(AccessRows& rows, IsdnBytes config);
void Access02AddDateRow(AccessRows& rows, IsdnBytes date);
AccessRows Access02RowsFromContainer(const tagMpRecord* record, const CHmp5& container);

// The first record of a type on any line, as a body; empty when none.
IsdnBytes IsdnFirstBody(const CHmp5& container, WORD type);

BOOL ExportAccess02Csv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
