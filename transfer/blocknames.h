// Display names of configuration blocks: one table for the blocks by block
// id and one for the sub-blocks of each profile container (xDSL 0xa5, VoIP
// 0xa0, virtual line 0xf9, RFC 2544 0x10d). The selection tree, its map
// list and the report of refused blocks name blocks through them.
//
// Records are read only as far as the bytes given: a field beyond them
// counts as zero.
#pragma once

#include <afx.h>
#include <windows.h>

#include <cstddef>

enum : WORD {
    kBlockVoipProfile = 0xa0,
    kBlockXdslProfile = 0xa5,
    kBlockVirtualLine = 0xf9,
    kBlockRfc2544 = 0x10d,
};

// The string id of a block id in the block table, 0 when it holds none.
UINT MainBlockNameId(WORD blockId);
// The string id of a sub-block of a container, 0 when its table holds none
// (or the id is no container).
UINT SubBlockNameId(WORD containerId, WORD subBlockId);
bool IsNamedContainer(WORD blockId);

// The name of a block record: containers by their sub-block id
// ("[0x00a5][0x74]" when unknown), other blocks by their id ("[0x0999]").
CString BlockDisplayName(const BYTE* record, size_t size);

// A name stored in a block: up to width characters from offset, ending at
// the first zero byte, in the thread's code page, trailing blanks removed.
CString StoredBlockName(const BYTE* record, size_t size, size_t offset, size_t width);

// The length word of a record (its first two bytes), 0 for none.
inline size_t RecordSize(const BYTE* record) {
    return record ? size_t(record[0] | record[1] << 8) : 0;
}

// Record fields within the bytes given (zero beyond them).
WORD RecordWord(const BYTE* record, size_t size, size_t offset);
BYTE RecordByte(const BYTE* record, size_t size, size_t offset);
