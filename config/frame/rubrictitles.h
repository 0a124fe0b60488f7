// Title functions of the block-type tables. A fixed title loads one string
// resource (one function per string id, shared by the rows that show it);
// a name title shows the block's own name field (one function per field
// offset, width and trimming); the unknown title names the block by the id
// at offset 2.
#pragma once

#include <afxwin.h>

struct tagSTF_RUBRIC;

// "0x%.2X" of the 16-bit value at offset 2 (a sub-block's container id).
void RubricUnknownTitle(CString& title, const tagSTF_RUBRIC* pBlock);

// The width-byte field at offset: at most width - 1 characters, cut at the
// first zero and at the end of the block, 8-bit text in the thread's ANSI
// code page; trailing white space removed when trim is set.
void RubricNameTitle(CString& title, const tagSTF_RUBRIC* pBlock, int offset, int width, bool trim);

template <UINT StringId> void RubricFixedTitle(CString& title, const tagSTF_RUBRIC*) {
    title.LoadString(StringId);
}

template <int Offset, int Width, bool Trim>
void RubricNameTitleAt(CString& title, const tagSTF_RUBRIC* pBlock) {
    static_assert(Offset >= 0 && (Width == 16 || Width == 26));
    RubricNameTitle(title, pBlock, Offset, Width, Trim);
}
