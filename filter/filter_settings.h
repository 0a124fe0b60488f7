// FILTER_SETTINGS: the record that says which trace records a trace view
// shows. One fixed layout of 63891 bytes, little-endian and byte-packed,
// shared by the filter library (editor, reset, filter files), the host's
// record filter and the decoder's protocol evaluation. A filter file is the
// record written byte for byte, so every offset here is a file format.
//
// Conventions: every word is an unsigned 32-bit value unless said otherwise;
// a flag is on when nonzero. Each node of the editor's tree owns an active
// word followed by a handle word (`...Item`) into which the editor writes the
// run-time handle of its tree item; a handle word means nothing in a file and
// no rule reads it. A pass flag is one word per code of a value list; nonzero
// means that frames with that code pass the level (pages in "hide selected"
// mode store the inverse of the user's selection, so the array is always the
// set of codes that pass).
#pragma once

#include "win/types.h"

#include <cstddef>

#include "../common/strace.h"

#pragma pack(push, 1)

// One source device of the trace (32 slots from offset 19).
struct FILTER_SOURCE {
    DWORD devId;     // DEVICE_ID; 0xFFFFFFFE marks an unused slot
    WCHAR name[128]; // "<device> \ <line>", NUL-terminated
    DWORD selected;  // nonzero: the source's records pass the device rule
};
static_assert(sizeof(FILTER_SOURCE) == 264);
static_assert(offsetof(FILTER_SOURCE, name) == 4 && offsetof(FILTER_SOURCE, selected) == 260);

// One call reference to match (4 entries from offset 10903).
struct FILTER_CR_ENTRY {
    DWORD on;
    DWORD reserved;
    DWORD length; // 1 or 2 octets
    DWORD value;  // 1..255 for length 1, 1..65535 for length 2
};
static_assert(sizeof(FILTER_CR_ENTRY) == 16);

// Message filter of one ISDN call-control protocol.
struct FILTER_MESSAGES {
    DWORD active;
    DWORD treeItem;
    DWORD mode; // 0 show selected, otherwise hide selected (pages only)
    DWORD standard[256];
    DWORD standardExtraOn;
    DWORD standardExtraType;
    DWORD national[256]; // by the national type that follows the escape
    DWORD nationalExtraOn;
    DWORD nationalExtraType;
};
static_assert(sizeof(FILTER_MESSAGES) == 2076);
static_assert(offsetof(FILTER_MESSAGES, standard) == 12 &&
              offsetof(FILTER_MESSAGES, standardExtraOn) == 1036 &&
              offsetof(FILTER_MESSAGES, standardExtraType) == 1040 &&
              offsetof(FILTER_MESSAGES, national) == 1044 &&
              offsetof(FILTER_MESSAGES, nationalExtraOn) == 2068 &&
              offsetof(FILTER_MESSAGES, nationalExtraType) == 2072);

// Information-element selection of one codeset.
struct FILTER_CODESET {
    DWORD singleOctet[128]; // by filter code (octet AND 0x70, or AND 0x7F, see the evaluation)
    DWORD singleOctetExtraOn;
    DWORD singleOctetExtraCode;
    DWORD variable[128]; // by identifier
    DWORD variableExtraOn;
    DWORD variableExtraCode;
};
static_assert(sizeof(FILTER_CODESET) == 1040);
static_assert(offsetof(FILTER_CODESET, singleOctetExtraOn) == 512 &&
              offsetof(FILTER_CODESET, variable) == 520 &&
              offsetof(FILTER_CODESET, variableExtraOn) == 1032 &&
              offsetof(FILTER_CODESET, variableExtraCode) == 1036);

// Information-element filter of one ISDN call-control protocol.
struct FILTER_INFO_ELEMENTS {
    DWORD active;
    DWORD treeItem;
    FILTER_CODESET codeset[8];
};
static_assert(sizeof(FILTER_INFO_ELEMENTS) == 8328);
static_assert(offsetof(FILTER_INFO_ELEMENTS, codeset) == 8);

// An address to match (V5 envelope-function and layer-3 addresses).
struct FILTER_ADDR_ENTRY {
    DWORD on;
    DWORD reserved;
    DWORD value;
};
static_assert(sizeof(FILTER_ADDR_ENTRY) == 12);

// V5 envelope-function classes: the index of the EF pass flags and of the
// V5 protocol blocks.
enum V5EfClass : int {
    V5EF_PSTN = 0,       // address 8176
    V5EF_CONTROL = 1,    // 8177
    V5EF_BCC = 2,        // 8178
    V5EF_PROTECTION = 3, // 8179
    V5EF_LINK = 4,       // 8180
    V5EF_RESERVED = 5,   // 8181..8191
    V5EF_ISDN = 6,       // 0..8175, an ISDN user port
    V5EF_CLASSES = 7,
    V5_PROTOCOLS = 5, // classes with a protocol block
};

// Layer 2 envelope-function filter of V5 traces.
struct FILTER_EF_BLOCK {
    DWORD active;
    DWORD reserved;
    DWORD mode; // 0 show selected, 1 hide selected
    DWORD pass[V5EF_CLASSES];
    FILTER_ADDR_ENTRY isdnAddr[3];
};
static_assert(sizeof(FILTER_EF_BLOCK) == 76);
static_assert(offsetof(FILTER_EF_BLOCK, pass) == 12 && offsetof(FILTER_EF_BLOCK, isdnAddr) == 40);

// Layer 3 filter of one V5 protocol.
struct FILTER_V5_PROTOCOL {
    DWORD active;
    DWORD treeItem;
    DWORD addrActive;
    DWORD addrTreeItem;
    DWORD addrMode;
    DWORD isdnPorts;           // Control block: default for ISDN-type addresses
    DWORD pstnPorts;           // Control block: default for PSTN-type addresses
    DWORD commonControl;       // Control block: verdict for address 8177
    FILTER_ADDR_ENTRY addr[6]; // 0-2 the page's addresses; 3-5 Control's PSTN addresses
    DWORD msgActive;
    DWORD msgTreeItem;
    DWORD msgMode;
    DWORD standard[256];
    DWORD standardExtraOn;
    DWORD standardExtraType;
    DWORD ieActive;
    DWORD ieTreeItem;
    DWORD singleOctet[128];
    DWORD singleOctetExtraOn;
    DWORD singleOctetExtraCode;
    DWORD variable[128];
    DWORD variableExtraOn;
    DWORD variableExtraCode;
};
static_assert(sizeof(FILTER_V5_PROTOCOL) == 2196);
static_assert(offsetof(FILTER_V5_PROTOCOL, isdnPorts) == 20 && offsetof(FILTER_V5_PROTOCOL, addr) == 32 &&
              offsetof(FILTER_V5_PROTOCOL, msgActive) == 104 &&
              offsetof(FILTER_V5_PROTOCOL, standard) == 116 &&
              offsetof(FILTER_V5_PROTOCOL, standardExtraOn) == 1140 &&
              offsetof(FILTER_V5_PROTOCOL, ieActive) == 1148 &&
              offsetof(FILTER_V5_PROTOCOL, singleOctet) == 1156 &&
              offsetof(FILTER_V5_PROTOCOL, singleOctetExtraOn) == 1668 &&
              offsetof(FILTER_V5_PROTOCOL, variable) == 1676 &&
              offsetof(FILTER_V5_PROTOCOL, variableExtraOn) == 2188 &&
              offsetof(FILTER_V5_PROTOCOL, variableExtraCode) == 2192);

// The ISDN call-control protocols, in the order of their message blocks and
// information-element regions.
enum IsdnFilterProtocol : int {
    FILTER_PROT_Q931 = 0,    // discriminator 0x08
    FILTER_PROT_1TR6_N0 = 1, // 0x40
    FILTER_PROT_1TR6_N1 = 2, // 0x41
    FILTER_PROT_CORNET = 3,  // 0x0B and 0x0C
    FILTER_ISDN_PROTOCOLS = 4,
};

struct FILTER_SETTINGS {
    DWORD filterActive;                              // 0     root "Filter" (read by no rule)
    DWORD filterItem;                                // 4
    WORD version;                                    // 8     layout version, 2
    BYTE protocol;                                   // 10    0 ISDN, 1 V5
    DWORD deviceActive;                              // 11
    DWORD deviceItem;                                // 15
    FILTER_SOURCE sources[32];                       // 19
    DWORD rangeActive;                               // 8467  (read by no rule)
    DWORD rangeItem;                                 // 8471
    DWORD timeActive;                                // 8475
    DWORD timeItem;                                  // 8479
    TRACE_TIME timeFrom;                             // 8483
    TRACE_TIME timeTo;                               // 8491
    TRACE_TIME traceFirst;                           // 8499  written by the host
    TRACE_TIME traceLast;                            // 8507  written by the host
    DWORD frameNoActive;                             // 8515
    DWORD frameNoItem;                               // 8519
    DWORD firstRecord;                               // 8523  counted from 1
    DWORD lastRecord;                                // 8527  counted from 1, inclusive
    DWORD recordCount;                               // 8531  written by the host
    DWORD dataActive;                                // 8535  (read by no rule)
    DWORD dataItem;                                  // 8539
    DWORD protocolActive;                            // 8543  "Protocol oriented"
    DWORD protocolItem;                              // 8547
    DWORD frameActive;                               // 8551  "Frame oriented"
    DWORD frameItem;                                 // 8555
    DWORD layer1Active;                              // 8559
    DWORD layer1Item;                                // 8563
    DWORD layer1StatusPass;                          // 8567 types 0xF1, 0x66, 0x67
    DWORD crcOkPass;                                 // 8571
    DWORD crcErrorPass;                              // 8575
    FILTER_EF_BLOCK ef;                              // 8579  V5 traces only
    DWORD layer2Active;                              // 8655  "Layer 2 DL"
    DWORD layer2Item;                                // 8659
    DWORD sapiActive;                                // 8663
    DWORD sapiItem;                                  // 8667
    DWORD sapiMode;                                  // 8671
    DWORD sapiPass[64];                              // 8675
    DWORD sapiExtraOn[4];                            // 8931
    DWORD sapiExtraValue[4];                         // 8947
    DWORD teiActive;                                 // 8963
    DWORD teiItem;                                   // 8967
    DWORD teiMode;                                   // 8971
    DWORD teiPass[128];                              // 8975
    DWORD teiBroadcastCheck;                         // 9487
    DWORD teiChecks[10];                             // 9491
    DWORD typeActive;                                // 9531
    DWORD typeItem;                                  // 9535
    DWORD typeReserved;                              // 9539
    DWORD iPass[2];                                  // 9543
    DWORD sPass[4];                                  // 9551
    DWORD uPass[64];                                 // 9567
    DWORD layer3Active;                              // 9823  ISDN layer 3; "ISDN protocol" in a V5 trace
    DWORD layer3Item;                                // 9827
    DWORD basicCallActive;                           // 9831
    DWORD basicCallItem;                             // 9835
    DWORD pdActive;                                  // 9839
    DWORD pdItem;                                    // 9843
    DWORD pdMode;                                    // 9847
    DWORD pdPass[256];                               // 9851
    DWORD pdExtraOn;                                 // 10875
    DWORD pdExtraValue;                              // 10879
    DWORD crActive;                                  // 10883
    DWORD crItem;                                    // 10887
    DWORD crMode;                                    // 10891 0 show matching, 1 hide matching
    DWORD crDummy;                                   // 10895
    DWORD crGlobal;                                  // 10899
    FILTER_CR_ENTRY crEntries[4];                    // 10903
    DWORD messagesActive;                            // 10967
    DWORD messagesItem;                              // 10971
    FILTER_MESSAGES messages[FILTER_ISDN_PROTOCOLS]; // 10975
    DWORD infoElementsActive;                        // 19279
    DWORD infoElementsItem;                          // 19283
    FILTER_INFO_ELEMENTS infoElements[FILTER_ISDN_PROTOCOLS]; // 19287
    DWORD v5Layer3Active;                                     // 52599
    DWORD v5Layer3Item;                                       // 52603
    FILTER_V5_PROTOCOL v5[V5_PROTOCOLS];                      // 52607
    DWORD textActive;                                         // 63587
    DWORD textItem;                                           // 63591
    WCHAR text[128];                                          // 63595 NUL-terminated, at most 127 characters
    DWORD textMatchCase;                                      // 63851
    DWORD textVisibleOnly;                                    // 63855
    DWORD otherActive;                                        // 63859
    DWORD otherItem;                                          // 63863
    DWORD userToNetPass;                                      // 63867 types 0x50, 0x52
    DWORD netToUserPass;                                      // 63871 types 0x60, 0x62
    DWORD testerPass;       // 63875 types 0x51, 0xF0, 0xF2, 0x66, 0x67, 0xFD, 0xFE
    DWORD sarnicStartPass;  // 63879 type 0xCC, data byte 2 = 0
    DWORD sarnicResultPass; // 63883 ... = 1
    DWORD sarnicStopPass;   // 63887 ... = 2
};

#pragma pack(pop)

// Sizes of the current and the two older layouts of the record and of a
// filter file.
constexpr UINT kFilterSettingsSize = 63891;
constexpr UINT kFilterLayout1Size = 72327; // version 1: 64 source slots
constexpr UINT kFilterLayout0Size = 61260; // no version, no EF and V5 blocks
constexpr WORD kFilterSettingsVersion = 2;
constexpr DWORD kFilterUnusedSource = 0xFFFFFFFE;

static_assert(sizeof(FILTER_SETTINGS) == kFilterSettingsSize);

#define QX_FILTER_AT(field, offset) static_assert(offsetof(FILTER_SETTINGS, field) == (offset), #field)
QX_FILTER_AT(version, 8);
QX_FILTER_AT(protocol, 10);
QX_FILTER_AT(deviceActive, 11);
QX_FILTER_AT(sources, 19);
QX_FILTER_AT(rangeActive, 8467);
QX_FILTER_AT(timeActive, 8475);
QX_FILTER_AT(timeFrom, 8483);
QX_FILTER_AT(timeTo, 8491);
QX_FILTER_AT(traceFirst, 8499);
QX_FILTER_AT(traceLast, 8507);
QX_FILTER_AT(frameNoActive, 8515);
QX_FILTER_AT(firstRecord, 8523);
QX_FILTER_AT(lastRecord, 8527);
QX_FILTER_AT(recordCount, 8531);
QX_FILTER_AT(dataActive, 8535);
QX_FILTER_AT(protocolActive, 8543);
QX_FILTER_AT(frameActive, 8551);
QX_FILTER_AT(layer1Active, 8559);
QX_FILTER_AT(layer1StatusPass, 8567);
QX_FILTER_AT(crcOkPass, 8571);
QX_FILTER_AT(crcErrorPass, 8575);
QX_FILTER_AT(ef, 8579);
QX_FILTER_AT(ef.pass, 8591);
QX_FILTER_AT(ef.isdnAddr, 8619);
QX_FILTER_AT(layer2Active, 8655);
QX_FILTER_AT(sapiActive, 8663);
QX_FILTER_AT(sapiMode, 8671);
QX_FILTER_AT(sapiPass, 8675);
QX_FILTER_AT(sapiExtraOn, 8931);
QX_FILTER_AT(sapiExtraValue, 8947);
QX_FILTER_AT(teiActive, 8963);
QX_FILTER_AT(teiMode, 8971);
QX_FILTER_AT(teiPass, 8975);
QX_FILTER_AT(teiBroadcastCheck, 9487);
QX_FILTER_AT(teiChecks, 9491);
QX_FILTER_AT(typeActive, 9531);
QX_FILTER_AT(typeReserved, 9539);
QX_FILTER_AT(iPass, 9543);
QX_FILTER_AT(sPass, 9551);
QX_FILTER_AT(uPass, 9567);
QX_FILTER_AT(layer3Active, 9823);
QX_FILTER_AT(basicCallActive, 9831);
QX_FILTER_AT(pdActive, 9839);
QX_FILTER_AT(pdMode, 9847);
QX_FILTER_AT(pdPass, 9851);
QX_FILTER_AT(pdExtraOn, 10875);
QX_FILTER_AT(pdExtraValue, 10879);
QX_FILTER_AT(crActive, 10883);
QX_FILTER_AT(crMode, 10891);
QX_FILTER_AT(crDummy, 10895);
QX_FILTER_AT(crGlobal, 10899);
QX_FILTER_AT(crEntries, 10903);
QX_FILTER_AT(messagesActive, 10967);
QX_FILTER_AT(messages, 10975);
QX_FILTER_AT(messages[FILTER_PROT_1TR6_N0], 13051);
QX_FILTER_AT(messages[FILTER_PROT_1TR6_N1], 15127);
QX_FILTER_AT(messages[FILTER_PROT_CORNET], 17203);
QX_FILTER_AT(infoElementsActive, 19279);
QX_FILTER_AT(infoElements, 19287);
QX_FILTER_AT(infoElements[FILTER_PROT_1TR6_N0], 27615);
QX_FILTER_AT(infoElements[FILTER_PROT_1TR6_N1], 35943);
QX_FILTER_AT(infoElements[FILTER_PROT_CORNET], 44271);
QX_FILTER_AT(infoElements[FILTER_PROT_1TR6_N0].codeset[0], 27623);
QX_FILTER_AT(infoElements[FILTER_PROT_CORNET].codeset[7], 51559);
QX_FILTER_AT(v5Layer3Active, 52599);
QX_FILTER_AT(v5, 52607);
QX_FILTER_AT(v5[V5EF_CONTROL], 54803);
QX_FILTER_AT(v5[V5EF_BCC], 56999);
QX_FILTER_AT(v5[V5EF_PROTECTION], 59195);
QX_FILTER_AT(v5[V5EF_LINK], 61391);
QX_FILTER_AT(v5[V5EF_PSTN].addrActive, 52615);
QX_FILTER_AT(v5[V5EF_PSTN].msgActive, 52711);
QX_FILTER_AT(v5[V5EF_PSTN].ieActive, 53755);
QX_FILTER_AT(v5[V5EF_LINK].ieActive, 62539);
QX_FILTER_AT(textActive, 63587);
QX_FILTER_AT(text, 63595);
QX_FILTER_AT(textMatchCase, 63851);
QX_FILTER_AT(textVisibleOnly, 63855);
QX_FILTER_AT(otherActive, 63859);
QX_FILTER_AT(userToNetPass, 63867);
QX_FILTER_AT(netToUserPass, 63871);
QX_FILTER_AT(testerPass, 63875);
QX_FILTER_AT(sarnicStartPass, 63879);
QX_FILTER_AT(sarnicResultPass, 63883);
QX_FILTER_AT(sarnicStopPass, 63887);
#undef QX_FILTER_AT

// The blocks of the record by owner: who edits and who reads which bytes.
struct FilterBlockRange {
    UINT from; // first byte
    UINT to;   // first byte after the block
    const char* name;
};
inline constexpr FilterBlockRange kFilterBlockMap[] = {
    {0, 19, "header, root and device switch"},
    {19, 8467, "source-device slots"},
    {8467, 8535, "range: date/time and record numbers"},
    {8535, 8579, "data, protocol-oriented and frame-oriented switches, layer 1"},
    {8579, 8655, "Layer 2 EF"},
    {8655, 9823, "layer 2 DL: SAPI, TEI, frame type"},
    {9823, 10975, "ISDN layer 3 switches, PD, CR, Messages switch"},
    {10975, 19279, "ISDN message blocks"},
    {19279, 19287, "Info elements switch"},
    {19287, 52599, "ISDN information-element regions"},
    {52599, 52607, "V5 layer 3 switch"},
    {52607, 63587, "V5 protocol blocks"},
    {63587, 63859, "text"},
    {63859, 63891, "other record kinds"},
};
static_assert(offsetof(FILTER_SETTINGS, ef) == kFilterBlockMap[4].from &&
              offsetof(FILTER_SETTINGS, layer2Active) == kFilterBlockMap[4].to &&
              offsetof(FILTER_SETTINGS, messages) == kFilterBlockMap[7].from &&
              offsetof(FILTER_SETTINGS, infoElements) == kFilterBlockMap[9].from &&
              offsetof(FILTER_SETTINGS, v5) == kFilterBlockMap[11].from &&
              offsetof(FILTER_SETTINGS, textActive) == kFilterBlockMap[12].from &&
              kFilterBlockMap[13].to == kFilterSettingsSize);

// The ISDN protocol whose message block and information-element region
// judge a message of this protocol discriminator, or -1 for a discriminator
// that no block judges.
constexpr int FilterProtocolOfDiscriminator(unsigned pd) {
    switch (pd) {
    case 0x08:
        return FILTER_PROT_Q931;
    case 0x40:
        return FILTER_PROT_1TR6_N0;
    case 0x41:
        return FILTER_PROT_1TR6_N1;
    case 0x0B:
    case 0x0C:
        return FILTER_PROT_CORNET;
    default:
        return -1;
    }
}

// The defaults: every level off, pass flags from the decoder's value lists
// (`info` is the decoder's `tFilterInfo`, an array of 11 list pointers, see
// filter_info.h; it may be null, and so may any of its lists: those flags
// then stay 0), the V5 defaults,
// all source slots selected, the date/time window and the record range set
// to the trace's extent. Handle words, version, protocol, the slots' ids and
// names, the trace's extent and record count, and reserved words are kept.
void ResetSettings(FILTER_SETTINGS* settings, const void* const* info);
