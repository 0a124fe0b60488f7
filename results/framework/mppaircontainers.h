// The two creators that gather several records of one protocol into one
// container page: the trace container (CTraceEx, one per protocol) and the
// line-pair container (CVdslEx2, one per protocol and line pair 0 to 7).
//
// Each keeps program-wide registries: 32 protocol keys (the record container
// passed to the creators; a key's index is the protocol's slot), the
// container page made per slot (and pair), and per container the entries
// {title id, page} of its sub-pages in the order the records came. A 33rd
// protocol, or a line pair of 8 or more, gets no container and no sub-page.
//
// The container and sub-page classes belong to the page families and are
// found by name (MpFindClassCreator); until they are bound the creators make
// nothing. The families bind the rows:
//
//   MP_PAGE_CLASS(CTraceEx, CreateTracePage, MpPlainFilter, ExportTraceCsv);
//   MP_PAGE_CLASS(CVdslEx2, CreateLinePairPage, MpPlainFilter, ExportVdslEx2Csv);
#pragma once

#include "mptypes.h"

#include <afxtempl.h>

#pragma GCC visibility push(default)

struct TABCTRL_DLG_TYPE {
    UINT nTitle;
    CMDlgView* pPage;
};
typedef TABCTRL_DLG_TYPE TABCTRL_TRACE_DLG_TYPE;

constexpr int MP_PAIR_PROTOCOL_SLOTS = 32;
constexpr int MP_LINE_PAIRS = 8;

extern CHmp5* g_aTraceKey[MP_PAIR_PROTOCOL_SLOTS];
extern CMDlgView* g_apTraceContainer[MP_PAIR_PROTOCOL_SLOTS];
extern CArray<TABCTRL_TRACE_DLG_TYPE, TABCTRL_TRACE_DLG_TYPE&> g_aTraceTabs[MP_PAIR_PROTOCOL_SLOTS];

extern CHmp5* g_aLinePairKey[MP_PAIR_PROTOCOL_SLOTS];
extern CMDlgView* g_apLinePairContainer[MP_LINE_PAIRS][MP_PAIR_PROTOCOL_SLOTS];
extern CArray<TABCTRL_DLG_TYPE, TABCTRL_DLG_TYPE&> g_aLinePairTabs[MP_LINE_PAIRS][MP_PAIR_PROTOCOL_SLOTS];

// Creators of the "Trace" rows (36, 74, 348, 372, 399, 472) and of the 30
// "Line Pair%d" rows: the new container for the protocol (and pair), or null
// when it exists already; the record's sub-page goes into the entries.
CMDlgView* CreateTracePage(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot groupSlot);
CMDlgView* CreateLinePairPage(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot groupSlot);

// The class of the sub-page a record type gets inside the container, or null.
const char* MpTracePageClass(WORD type);
const char* MpLinePairPageClass(WORD type);

// The tab title of a line-pair sub-page that names its direction (the
// G.fast per-tone pages: "SNR/Tone Up", "SNR/Tone Down"...), or 0.
UINT MpLinePairDirectionTitle(const tagMpRecord* record);

// The slot of a protocol key, or -1.
int MpFindTraceSlot(const CHmp5* key);
int MpFindLinePairSlot(const CHmp5* key);
// The line pair of a line-pair record (record byte 6, 255 counting as 0), or
// -1 when the record has no such byte or the pair is 8 or more.
int MpLinePairOf(const tagMpRecord* record);

// The number a numbered pair title gives a record's tab: "Line Pair%d"
// (7537) the pair in body byte 0 of the SHDSL results that hold it,
// "Line Pair%d" (5557) the line pair of record byte 6, "Graphic Pair %d"
// (6111) body byte 1 of the graphic traces; other records take `next`,
// which then grows by one. -1 for any other title (not numbered).
int MpPairTabNumber(UINT titleId, const tagMpRecord* record, const CHmp5* container, int& next);

// Forgets a protocol: its key cells, container cells and entry lists are
// emptied (the pages are not deleted; their owners do that). The container
// pages call it when they go, so that slots come free again.
void MpReleaseTraceSlots(const CHmp5* key);
void MpReleaseLinePairSlots(const CHmp5* key);

#pragma GCC visibility pop
