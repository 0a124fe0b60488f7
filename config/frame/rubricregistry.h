// The block-type registry: five constant tables that give every block of a
// configuration image the page that edits it and the text of its tree node.
// The main table serves top-level blocks (keyed by the 16-bit id at offset
// 2); four sub tables serve the blocks nested in profile containers (keyed
// by the 16-bit sub id at offset 5). Row 0 of each table and its last row
// (id 0xFFFF) stand for a block type the table does not know: the
// hexadecimal page and the title "0x%.2X" of the id at offset 2.
//
// A tree node chooses the table by the block's id, finds its row once when
// it is made, and later calls the row's title function and creator.
#pragma once

#include <afxwin.h>

struct tagSTF_RUBRIC;
class CHxcfgConfigWrap;
struct CONFIG_FEATURE_FLAGS;
class CHcfgRbrcNodeDialog;

// Creates the page of a block as a child of pParent, its three references
// set; null when no page could be made. The page belongs to the caller.
using RubricCreatePageFn = CHcfgRbrcNodeDialog* (*)(CWnd* pParent, tagSTF_RUBRIC* pBlock,
                                                    CHxcfgConfigWrap* pConfig, CONFIG_FEATURE_FLAGS* pFlags);
// Writes the node text of a block.
using RubricTitleFn = void (*)(CString& title, const tagSTF_RUBRIC* pBlock);

struct RUBRIC_PAGE_ENTRY {
    DWORD dwRubricId; // only the low 16 bits are compared
    RubricCreatePageFn pfnCreatePage;
    RubricTitleFn pfnGetTitle;
};

// The head of a block nested in a profile container; its data follows at offset 7.
#pragma pack(push, 1)
struct tagPROFILE_SUB_RUBRIC {
    WORD wLength;       // the whole block
    WORD wBlockId;      // the container id
    BYTE bProfileIndex; // which profile of its kind
    WORD wSubRubricId;  // the block type inside the container
};
#pragma pack(pop)
static_assert(sizeof(tagPROFILE_SUB_RUBRIC) == 7);

// Ids of the profile containers.
enum : WORD {
    RUBRIC_VOIP_PROFILE = 0xa0,
    RUBRIC_ACCESS_PROFILE = 0xa5,
    RUBRIC_VIRTUAL_LINE = 0xf9,
    RUBRIC_RFC2544_PROFILE = 0x10d,
    RUBRIC_TERMINATOR = 0xFFFF,
};

extern const RUBRIC_PAGE_ENTRY RubricPageTable[211];
extern const RUBRIC_PAGE_ENTRY AdslSubRubPageTable[181];
extern const RUBRIC_PAGE_ENTRY VoipSubRubPageTable[64];
extern const RUBRIC_PAGE_ENTRY VLSubRubPageTable[33];
extern const RUBRIC_PAGE_ENTRY RfcSubRubPageTable[28];

// One table with what a lookup needs, and the page class name of each row
// (for diagnostics and tests).
struct RUBRIC_TABLE {
    const RUBRIC_PAGE_ENTRY* pRows;
    int nRows;         // the terminator included
    int nKeyOffset;    // 2 for the main table, 5 for a sub table
    WORD wContainerId; // 0 for the main table
    const char* const* ppszPageClass;
};
extern const RUBRIC_TABLE RubricTables[5]; // main, access, VoIP, virtual line, RFC 2544

// The table that serves a block: a sub table for a container id, else the main table.
const RUBRIC_TABLE& ChooseRubricTable(const tagSTF_RUBRIC* pBlock);
// The index of the first row from row 1 on (the terminator included) whose
// id matches the block's key; 0 when none does. Reads only inside the block.
int FindRubricRow(const RUBRIC_TABLE& table, const tagSTF_RUBRIC* pBlock);

// The 16-bit little-endian value at an offset of a block; bytes beyond the
// block's length read as 0.
WORD RubricBlockWord(const tagSTF_RUBRIC* pBlock, int offset);
// The block's profile index (its fifth byte); 0 for a block of four bytes,
// which has none.
inline BYTE RubricInstance(const tagSTF_RUBRIC* pBlock) {
    return (BYTE)RubricBlockWord(pBlock, 4);
}
