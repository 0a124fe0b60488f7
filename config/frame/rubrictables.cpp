// The five block-type tables, the texts of their fixed titles and the row lookup.
#include "rubricpagecreator.h"
#include "rubricregistry.h"
#include "rubrictitles.h"
#include "structfile.h"
#include "win/resources.h"

#include <iterator>

// Every creator the tables call.
#define RUBRIC_ROW(id, cls, title) HCFG_DECLARE_RUBRIC_CREATOR(cls);
#include "rubricadsltable.inc"
#include "rubricmaintable.inc"
#include "rubricrfctable.inc"
#include "rubricvltable.inc"
#include "rubricvoiptable.inc"
// RUBRIC_UNKNOWN_ROW names this class directly, so its creator is declared here whatever rows the
// lists hold.
HCFG_DECLARE_RUBRIC_CREATOR(CRubUnkDialog);
#undef RUBRIC_ROW

// The title function is chosen by the id alone; the text is dropped in this expansion and goes
// into kTitleStrings further down.
#define RUBRIC_TEXT(id, text) &RubricFixedTitle<id>
#define RUBRIC_NAME(offset, width) &RubricNameTitleAt<offset, width, true>
#define RUBRIC_NAME_UNTRIMMED(offset, width) &RubricNameTitleAt<offset, width, false>
// The same row lists are expanded four times: to declare creators, to build the tables, to name
// the classes and to collect the title texts. Each time RUBRIC_ROW is redefined, so a row is
// edited in one place only.
#define RUBRIC_ROW(id, cls, title) {id, &HCFG_RUBRIC_CREATOR(cls), title},
#define RUBRIC_UNKNOWN_ROW(id)                                                                               \
    { id, &HCFG_RUBRIC_CREATOR(CRubUnkDialog), &RubricUnknownTitle }

// The size counts both unknown rows, so the list must supply 209. A longer list does not compile;
// a shorter one would leave zeroed rows after the terminator, which the size checks below catch.
const RUBRIC_PAGE_ENTRY RubricPageTable[211] = {
    RUBRIC_UNKNOWN_ROW(0),
#include "rubricmaintable.inc"
    RUBRIC_UNKNOWN_ROW(RUBRIC_TERMINATOR),
};
const RUBRIC_PAGE_ENTRY AdslSubRubPageTable[181] = {
    RUBRIC_UNKNOWN_ROW(0),
#include "rubricadsltable.inc"
    RUBRIC_UNKNOWN_ROW(RUBRIC_TERMINATOR),
};
const RUBRIC_PAGE_ENTRY VoipSubRubPageTable[64] = {
    RUBRIC_UNKNOWN_ROW(0),
#include "rubricvoiptable.inc"
    RUBRIC_UNKNOWN_ROW(RUBRIC_TERMINATOR),
};
const RUBRIC_PAGE_ENTRY VLSubRubPageTable[33] = {
    RUBRIC_UNKNOWN_ROW(0),
#include "rubricvltable.inc"
    RUBRIC_UNKNOWN_ROW(RUBRIC_TERMINATOR),
};
const RUBRIC_PAGE_ENTRY RfcSubRubPageTable[28] = {
    RUBRIC_UNKNOWN_ROW(0),
#include "rubricrfctable.inc"
    RUBRIC_UNKNOWN_ROW(RUBRIC_TERMINATOR),
};
#undef RUBRIC_ROW
#undef RUBRIC_TEXT
#undef RUBRIC_NAME
#undef RUBRIC_NAME_UNTRIMMED
#undef RUBRIC_UNKNOWN_ROW

// The page class of each row, in the same order.
namespace {
// Framed by the unknown page's name at both ends like the tables, so the same index fits a row and
// its class name.
#define RUBRIC_ROW(id, cls, title) #cls,
const char* const kMainClasses[] = {"CRubUnkDialog",
#include "rubricmaintable.inc"
                                    "CRubUnkDialog"};
const char* const kAdslClasses[] = {"CRubUnkDialog",
#include "rubricadsltable.inc"
                                    "CRubUnkDialog"};
const char* const kVoipClasses[] = {"CRubUnkDialog",
#include "rubricvoiptable.inc"
                                    "CRubUnkDialog"};
const char* const kVLClasses[] = {"CRubUnkDialog",
#include "rubricvltable.inc"
                                  "CRubUnkDialog"};
const char* const kRfcClasses[] = {"CRubUnkDialog",
#include "rubricrfctable.inc"
                                   "CRubUnkDialog"};
#undef RUBRIC_ROW

// The name arrays take their size from their contents while the tables have a declared one, so a
// row added or removed without changing the declared size stops the build here.
static_assert(std::size(kMainClasses) == std::size(RubricPageTable));
static_assert(std::size(kAdslClasses) == std::size(AdslSubRubPageTable));
static_assert(std::size(kVoipClasses) == std::size(VoipSubRubPageTable));
static_assert(std::size(kVLClasses) == std::size(VLSubRubPageTable));
static_assert(std::size(kRfcClasses) == std::size(RfcSubRubPageTable));

// The texts of the fixed titles (a string shared by several rows stands
// once per row, always the same text).
#define RUBRIC_TEXT(id, text) {id, u"" text},
// Titles read from the block have no fixed text, so these rows expand to nothing and add no entry.
#define RUBRIC_NAME(offset, width)
#define RUBRIC_NAME_UNTRIMMED(offset, width)
#define RUBRIC_ROW(id, cls, title) title
const qx::StringTableEntry kTitleStrings[] = {
#include "rubricadsltable.inc"
#include "rubricmaintable.inc"
#include "rubricrfctable.inc"
#include "rubricvltable.inc"
#include "rubricvoiptable.inc"
};
#undef RUBRIC_ROW
#undef RUBRIC_TEXT
#undef RUBRIC_NAME
#undef RUBRIC_NAME_UNTRIMMED
QX_STRING_TABLE(kTitleStrings);

// The row count is deduced from the array, so it cannot drift from the table and includes both
// unknown rows.
template <size_t N>
constexpr RUBRIC_TABLE Table(const RUBRIC_PAGE_ENTRY (&rows)[N], int keyOffset, WORD container,
                             const char* const* classes) {
    return {rows, (int)N, keyOffset, container, classes};
}
} // namespace

// The main table must stay first: ChooseRubricTable falls back to element 0.
const RUBRIC_TABLE RubricTables[5] = {
    Table(RubricPageTable, 2, 0, kMainClasses),
    Table(AdslSubRubPageTable, 5, RUBRIC_ACCESS_PROFILE, kAdslClasses),
    Table(VoipSubRubPageTable, 5, RUBRIC_VOIP_PROFILE, kVoipClasses),
    Table(VLSubRubPageTable, 5, RUBRIC_VIRTUAL_LINE, kVLClasses),
    Table(RfcSubRubPageTable, 5, RUBRIC_RFC2544_PROFILE, kRfcClasses),
};

WORD RubricBlockWord(const tagSTF_RUBRIC* pBlock, int offset) {
    if (!pBlock || offset < 0) return 0;
    const auto* bytes = reinterpret_cast<const BYTE*>(pBlock);
    // The length field itself is always there.
    const int length = offset < 2 ? 2 : pBlock->wLength;
    // Each byte is checked by itself, so a value cut by the block's end keeps its low byte: at
    // offset 5 of a 6-byte block the result is byte 5 with a high byte of 0.
    const WORD low = offset < length ? bytes[offset] : 0;
    const WORD high = offset + 1 < length ? bytes[offset + 1] : 0;
    return (WORD)(low | high << 8);
}

// A null block or one too short to hold an id reads as id 0 and gets the main table. The test for
// a nonzero container id keeps the main table out of the comparison.
const RUBRIC_TABLE& ChooseRubricTable(const tagSTF_RUBRIC* pBlock) {
    const WORD id = RubricBlockWord(pBlock, 2);
    for (const RUBRIC_TABLE& table : RubricTables)
        if (table.wContainerId && table.wContainerId == id) return table;
    return RubricTables[0];
}

// A linear search in which the first of several equal ids wins. A key of 0xFFFF ends at the last
// row or an earlier equal one, and any other unmatched key gives row 0; both of those rows lead to
// the unknown page.
int FindRubricRow(const RUBRIC_TABLE& table, const tagSTF_RUBRIC* pBlock) {
    const WORD key = RubricBlockWord(pBlock, table.nKeyOffset);
    // Starting at 1 keeps row 0 from being compared, so it is returned only as the fallback.
    for (int row = 1; row < table.nRows; ++row)
        if ((WORD)table.pRows[row].dwRubricId == key) return row;
    return 0;
}
