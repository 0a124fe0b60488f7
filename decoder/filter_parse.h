// What the filter evaluation needs to know of a trace record: a parse of
// the record through layer 1, the LAPD (or V5) layer 2 and the layer-3
// message header and element walk, writing no text. Every field that was
// read has its "decoded" flag; a record that ends early keeps what it got.
#pragma once

#include "win/types.h"

#include <cstddef>

struct FILTER_SETTINGS;

namespace qx {

// An information element noted while walking a message: the codeset in
// force for it and its filter code (identifier of a variable-length element;
// octet AND 0x70 or AND 0x7F of a single-octet element).
struct FilterNotedIe {
    BYTE codeset;
    BYTE value;
};

constexpr int kFilterNotedIeMax = 50; // further elements of a kind are not noted

struct FilterFrameInfo {
    int level = 0;        // 0 nothing parsed, 1 layer 1, 2 layer 2, 3 layer 3
    BYTE type = 0;        // record type; 0x52/0x62 with trailer read as 0x50/0x60
    bool isFrame = false; // a D-channel frame (0x50/0x60)
    bool crcError = false;

    // V5 envelope function
    bool efDecoded = false;
    WORD efAddress = 0;
    int efClass = 0; // V5EfClass of the filter settings

    // layer 2
    bool addressDecoded = false;
    BYTE sapi = 0;
    bool teiDecoded = false;
    BYTE tei = 0;
    bool typeDecoded = false;
    BYTE format = 0;    // 0 I, 1 S, 3 U
    BYTE frameType = 0; // I 0; S code; U code (control AND 0xEC) >> 2
    bool carriesLayer3 = false;

    // layer 3
    bool pdDecoded = false;
    BYTE pd = 0;
    bool crDecoded = false;
    BYTE crLength = 0;
    WORD crValue = 0;
    bool messageDecoded = false;
    BYTE messageType = 0;
    bool nationalDecoded = false;
    BYTE nationalType = 0;
    bool v5AddressDecoded = false;
    BYTE v5AddressType = 0; // PSTN and Control: 1 PSTN user port, 0 ISDN port or common control
    WORD v5Address = 0;

    int singleCount = 0;
    FilterNotedIe single[kFilterNotedIeMax];
    int variableCount = 0;
    FilterNotedIe variable[kFilterNotedIeMax];
};

// Parses a trace record (the 20-byte head, then its data), of which
// `recordBytes` bytes can be read; the data taken is the smaller of wLen,
// 2048 and what is there. protocol: 0 ISDN D channel, 1 V5.
void ParseRecordForFilter(const void* record, size_t recordBytes, int protocol, FilterFrameInfo* info);

// Judges a parsed record against the filter settings: 1 passes, 0 filtered
// out, -1 for a protocol other than 0 and 1 (nothing evaluated).
int EvaluateParsedFilter(const FILTER_SETTINGS& settings, const FilterFrameInfo& frame, int protocol);

} // namespace qx
