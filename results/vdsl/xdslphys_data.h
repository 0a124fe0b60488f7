// The xDSL physical-layer configuration records (types 530, 532, 443 and
// 535 to 592): the field table that turns one configuration byte into one
// labelled row, and the blocks of every layout in the order the page shows
// them, built once as grid rows or as CSV lines.
#pragma once

#include "../iptest/iptestcommon.h"

#include <vector>

#pragma GCC visibility push(default)

// The one-byte configuration fields. The retransmission mode of a VDSL
// block has a CSV label of its own.
enum class XdslField {
    AdslMode,
    InpSnrm,
    AnnexFirmware,
    Retransmission,
    VdslRetransmission,
    Chipset,
    GratuitousArp,
    VlanMode,
    VtuMode,
    VtuCProfile,
    FeatureSet,
    Firmware,
    Vectoring,
    SuppressProfile30a,
    LongReach,
    FtuMode,
    FtuCProfile,
    OperatorSelection,
    AutoDetection,
};

// The field's row for that code: none when the field is left out for 251.
void AddXdslField(IpItems& items, XdslField field, BYTE code);
// The value text of a code ("!!! Unknown value !!!" outside the field's
// table).
CString XdslFieldText(XdslField field, BYTE code);
// The DSL operator selection's text.
CString XdslOperatorName(BYTE code);

// The rows of a record under one heading (none above the first block of
// types 530, 532, 443; the CSV writes no headings).
struct XdslPhysSection {
    CString heading;
    IpItems items;
};

// The sections of a body of that whole type word (bit 15 included); none
// for any other type. A field the body does not hold leaves its rows out, a
// block whose presence byte it does not hold is absent.
std::vector<XdslPhysSection> DecodeXdslPhysConfig(IpBytes body, WORD wholeType, IpOut out);
bool IsXdslPhysConfigType(WORD wholeType);

// "Config;" and the record's lines; nothing for a type outside the nine.
// FALSE at the first failed write.
BOOL WriteXdslPhysConfigCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
