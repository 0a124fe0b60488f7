/*
 * Gathers records of one protocol as sub-pages of shared container pages. A protocol is known by
 * its CHmp5 pointer; the pointer's index in a key array is the slot that selects the matching
 * container cell and tab list. A creator takes a slot, makes the container if that cell is still
 * empty, then adds the sub-page that a table assigns to the record's type. The release functions
 * empty the cells when the pages go. The title functions read the pair or direction out of the
 * record's own bytes.
 */
#include "mppaircontainers.h"

#include "hmp5.h"
#include "mprecord.h"

#include <algorithm>
#include <iterator>

// A null key marks a free slot. Traces and line pairs keep separate key arrays, so one protocol
// may have different slot numbers in the two.
CHmp5* g_aTraceKey[MP_PAIR_PROTOCOL_SLOTS] = {};
CMDlgView* g_apTraceContainer[MP_PAIR_PROTOCOL_SLOTS] = {};
CArray<TABCTRL_TRACE_DLG_TYPE, TABCTRL_TRACE_DLG_TYPE&> g_aTraceTabs[MP_PAIR_PROTOCOL_SLOTS];

CHmp5* g_aLinePairKey[MP_PAIR_PROTOCOL_SLOTS] = {};
// The line pair comes first and the slot second, while the key array has the slot alone: one key
// serves all eight pairs of a protocol.
CMDlgView* g_apLinePairContainer[MP_LINE_PAIRS][MP_PAIR_PROTOCOL_SLOTS] = {};
CArray<TABCTRL_DLG_TYPE, TABCTRL_DLG_TYPE&> g_aLinePairTabs[MP_LINE_PAIRS][MP_PAIR_PROTOCOL_SLOTS];

namespace {

struct SubPage {
    WORD type;
    const char* pageClass;
    UINT title;     // the title, or the "Up" title when titleDown is set
    UINT titleDown; // 0: one title whatever the direction
};

const SubPage kTraceSubPages[] = {
    {36, "CADSLTrace", 59338, 0},      {74, "CADSLTrace", 59338, 0},      {348, "CADSLTrace", 6623, 0},
    {372, "CXDSLGraphTrace", 6111, 0}, {399, "CXDSLGraphTrace", 6111, 0}, {472, "CXDSLGraphTrace", 6111, 0},
};

// Type 348 is in this table and in the trace table, so the creator that is called decides which
// container its page joins. The first match wins in a search, so a type should appear once per
// table.
const SubPage kLinePairSubPages[] = {
    {339, "CVdslGraph", 452, 0},          {428, "CVdslGraph", 452, 0},
    {429, "CVdslGraph", 452, 0},          {519, "CVdslGraph", 452, 0},
    {340, "CVdslSnrGraph", 697, 0},       {430, "CVdslSnrGraph", 697, 0},
    {431, "CVdslSnrGraph", 697, 0},       {486, "CVdslSnrGraph", 697, 0},
    {520, "CVdslSnrGraph", 697, 0},       {341, "CVdslQlnGraph", 513, 0},
    {432, "CVdslQlnGraph", 513, 0},       {342, "CVdslHlogGraph", 812, 0},
    {433, "CVdslHlogGraph", 812, 0},      {343, "CVdslEx2PairResult", 699, 0},
    {367, "CVdslEx2PairResult", 699, 0},  {385, "CVdslEx2PairResult", 699, 0},
    {407, "CVdslEx2PairResult", 699, 0},  {408, "CVdslEx2PairResult", 699, 0},
    {509, "CVdslEx2PairResult", 699, 0},  {587, "CVdslEx2PairResult", 699, 0},
    {348, "CADSLTrace", 59338, 0},        {436, "CGfastBptGraph", 6703, 6707},
    {494, "CGfastBptGraph", 6703, 6707},  {437, "CGfastSnrGraph", 6704, 6708},
    {487, "CGfastSnrGraph", 6704, 6708},  {495, "CGfastSnrGraph", 6704, 6708},
    {438, "CGfastQlnGraph", 6705, 6709},  {496, "CGfastQlnGraph", 6705, 6709},
    {439, "CGfastHlogGraph", 6706, 6710}, {497, "CGfastHlogGraph", 6706, 6710},
    {479, "CVdslNoiseGraph", 7354, 0},
};

// Both offsets count from the start of the record, not of the body: byte 6 is body byte 0 in
// version 6 but body byte 2 in version 5.
constexpr size_t kPairByte = 6;      // record byte of the line pair
constexpr size_t kDirectionByte = 7; // record byte of the G.fast direction (1 up)

// The numbered pair titles.
constexpr UINT kShdslPairTitle = 7537;   // "Line Pair%d" of the SHDSL results
constexpr UINT kGraphicPairTitle = 6111; // "Graphic Pair %d"
// SHDSL results that name their pair in body byte 0.
constexpr WORD kShdslPairTypes[] = {88, 111, 130, 168, 288};
// The type whose body follows record byte 4 in every container version.
constexpr WORD kShortHeaderType = 88;
// Graphic traces that name their pair in body byte 1.
constexpr WORD kGraphicPairTypes[] = {372, 472};

WORD RecordLength(const tagMpRecord* record) {
    return MpGetWord(reinterpret_cast<const BYTE*>(record));
}

WORD RecordType(const tagMpRecord* record) {
    // Bit 15 is the byte-order flag; with it left in, a record that was not converted would match
    // no table row.
    return WORD(MpGetWord(reinterpret_cast<const BYTE*>(record) + 2) & MP_TYPE_MASK);
}

int TakeSlot(CHmp5** keys, CHmp5* key) {
    // Null stands for a free cell, so it can't serve as a key.
    if (!key) return -1;
    for (int i = 0; i < MP_PAIR_PROTOCOL_SLOTS; ++i) {
        if (keys[i] == key) return i;
        if (!keys[i]) {
            keys[i] = key;
            return i;
        }
    }
    return -1;
}

int FindSlot(CHmp5* const* keys, const CHmp5* key) {
    // Without this test a null key would match the first free cell and be reported as a slot.
    if (!key) return -1;
    for (int i = 0; i < MP_PAIR_PROTOCOL_SLOTS; ++i)
        if (keys[i] == key) return i;
    return -1;
}

template <size_t N> const SubPage* FindSubPage(const SubPage (&pages)[N], WORD type) {
    for (const SubPage& p : pages)
        if (p.type == type) return &p;
    return nullptr;
}

// The containers are found among the named creators only (their rows are
// bound to the creators here); a sub-page by its class, as printing does,
// so that a page bound to rows of its own needs no second registration.
CMDlgView* MakeContainer(const char* name, CWnd* parent, tagMpRecord* record, CHmp5* container,
                         MpGroupSlot groupSlot) {
    MpCreatePageFn create = MpFindCreator(name);
    return create ? create(parent, record, container, groupSlot) : nullptr;
}

CMDlgView* MakeSubPage(const char* name, CWnd* parent, tagMpRecord* record, CHmp5* container,
                       MpGroupSlot groupSlot) {
    MpCreatePageFn create = MpFindClassCreator(name);
    return create ? create(parent, record, container, groupSlot) : nullptr;
}

// The sub-page's tab title: the "Up" or "Down" one by the record's
// direction where the sub-page has both.
UINT SubPageTitle(const SubPage& sub, const tagMpRecord* record) {
    if (!sub.titleDown) return sub.title;
    // Type 436 with byte 7 equal to 1 gets title 6703. Any other value gets 6707, and so does a
    // record of 7 bytes or less, which has no direction byte.
    const bool up =
        RecordLength(record) > kDirectionByte && reinterpret_cast<const BYTE*>(record)[kDirectionByte] == 1;
    return up ? sub.title : sub.titleDown;
}

// Makes the record's sub-page inside the container and appends its entry.
void AddSubPage(const SubPage* sub, CMDlgView* owner, tagMpRecord* record, CHmp5* container,
                MpGroupSlot groupSlot, CArray<TABCTRL_DLG_TYPE, TABCTRL_DLG_TYPE&>& entries) {
    // A type without a table row, or a container that could not be made, adds nothing to the tab
    // list.
    if (!sub || !owner) return;
    CMDlgView* page = MakeSubPage(sub->pageClass, owner, record, container, groupSlot);
    if (!page) return;
    // The entry needs a name because this CArray takes its argument by non-const reference, which
    // a temporary can't bind to.
    TABCTRL_DLG_TYPE entry{SubPageTitle(*sub, record), page};
    entries.Add(entry);
}

} // namespace

const char* MpTracePageClass(WORD type) {
    const SubPage* sub = FindSubPage(kTraceSubPages, WORD(type & MP_TYPE_MASK));
    return sub ? sub->pageClass : nullptr;
}

UINT MpLinePairDirectionTitle(const tagMpRecord* record) {
    const SubPage* sub = record ? FindSubPage(kLinePairSubPages, RecordType(record)) : nullptr;
    // A sub-page with a single title also gives 0, so the result tells whether the title depends
    // on direction.
    return sub && sub->titleDown ? SubPageTitle(*sub, record) : 0;
}

const char* MpLinePairPageClass(WORD type) {
    const SubPage* sub = FindSubPage(kLinePairSubPages, WORD(type & MP_TYPE_MASK));
    return sub ? sub->pageClass : nullptr;
}

int MpFindTraceSlot(const CHmp5* key) {
    return FindSlot(g_aTraceKey, key);
}

int MpFindLinePairSlot(const CHmp5* key) {
    return FindSlot(g_aLinePairKey, key);
}

int MpLinePairOf(const tagMpRecord* record) {
    // Byte 6 exists only from length 7 on; a record of exactly 6 bytes is refused.
    if (!record || RecordLength(record) <= kPairByte) return -1;
    BYTE pair = reinterpret_cast<const BYTE*>(record)[kPairByte];
    if (pair == 255) return 0;
    return pair < MP_LINE_PAIRS ? pair : -1;
}

int MpPairTabNumber(UINT titleId, const tagMpRecord* record, const CHmp5* container, int& next) {
    // Type 0 is in neither type list, so for the SHDSL and graphic titles a null record takes the
    // running number.
    const WORD type = record ? RecordType(record) : 0;
    auto oneOf = [type](const auto& types) {
        return std::find(std::begin(types), std::end(types), type) != std::end(types);
    };
    size_t length = 0;
    // The short-header type keeps its body at record byte 4 in every
    // version, as its pages read it.
    const int version = type == kShortHeaderType ? 5 : (container ? container->GetVersion() : 6);
    const BYTE* body = record ? MpRecordBody(record, version, &length) : nullptr;
    switch (titleId) {
    case kShdslPairTitle:
        // The length test matters because the body pointer is set even when the body is empty. The
        // stored pair counts from 0 and the tab from 1, so a byte of 2 gives tab 3.
        if (oneOf(kShdslPairTypes) && body && length >= 1) return body[0] + 1;
        return next++;
    case MP_TITLE_LINE_PAIR: {
        // Unlike MpLinePairOf, this refuses no pair: a missing byte counts as 0 and gives 1, and a
        // byte of 9 gives 10.
        const BYTE pair =
            record && RecordLength(record) > kPairByte ? reinterpret_cast<const BYTE*>(record)[kPairByte] : 0;
        return (pair == 255 ? 0 : pair) + 1;
    }
    case kGraphicPairTitle:
        // Body byte 1 is record byte 7 in version 6 and record byte 5 in version 5.
        if (oneOf(kGraphicPairTypes) && body && length >= 2) return body[1] + 1;
        return next++;
    default:
        return -1;
    }
}

CMDlgView* CreateTracePage(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot groupSlot) {
    if (!record) return nullptr;
    // The slot is claimed before a container exists and stays claimed until MpReleaseTraceSlots is
    // called with this key.
    int slot = TakeSlot(g_aTraceKey, container);
    if (slot < 0) return nullptr; // no room for another protocol
    CMDlgView* result = nullptr;
    if (!g_apTraceContainer[slot]) {
        result = MakeContainer("CTraceEx", parent, record, container, groupSlot);
        // If no container could be made, the cell stays null and the next record of the protocol
        // tries again.
        g_apTraceContainer[slot] = result;
    }
    // The owner is read from the cell, not from the result, which is null whenever the container
    // existed before this call.
    AddSubPage(FindSubPage(kTraceSubPages, RecordType(record)), g_apTraceContainer[slot], record, container,
               groupSlot, g_aTraceTabs[slot]);
    return result;
}

CMDlgView* CreateLinePairPage(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot groupSlot) {
    // The pair is checked before a slot is taken, so a record with a refused pair uses up none.
    int pair = MpLinePairOf(record);
    if (pair < 0) return nullptr; // no place for this pair
    int slot = TakeSlot(g_aLinePairKey, container);
    if (slot < 0) return nullptr;
    CMDlgView* result = nullptr;
    if (!g_apLinePairContainer[pair][slot]) {
        result = MakeContainer("CVdslEx2", parent, record, container, groupSlot);
        g_apLinePairContainer[pair][slot] = result;
    }
    AddSubPage(FindSubPage(kLinePairSubPages, RecordType(record)), g_apLinePairContainer[pair][slot], record,
               container, groupSlot, g_aLinePairTabs[pair][slot]);
    return result;
}

void MpReleaseTraceSlots(const CHmp5* key) {
    for (int slot = 0; slot < MP_PAIR_PROTOCOL_SLOTS; ++slot) {
        // The key is only compared, never followed. If it stayed behind, a later CHmp5 at the same
        // address would match it and have its pages added to a container that is gone.
        if (!key || g_aTraceKey[slot] != key) continue;
        g_aTraceKey[slot] = nullptr;
        g_apTraceContainer[slot] = nullptr;
        g_aTraceTabs[slot].RemoveAll();
    }
}

void MpReleaseLinePairSlots(const CHmp5* key) {
    for (int slot = 0; slot < MP_PAIR_PROTOCOL_SLOTS; ++slot) {
        if (!key || g_aLinePairKey[slot] != key) continue;
        g_aLinePairKey[slot] = nullptr;
        // The key covers every pair, so releasing it clears the cells and lists of all eight
        // together.
        for (int pair = 0; pair < MP_LINE_PAIRS; ++pair) {
            g_apLinePairContainer[pair][slot] = nullptr;
            g_aLinePairTabs[pair][slot].RemoveAll();
        }
    }
}
