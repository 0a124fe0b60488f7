/*
 * Sets up a read-only view and gives it the block's bytes behind the head, or no bytes for a null
 * block.
 */
#include "blockbytesview.h"

#include "structfile.h"

void ShowBlockBytesReadOnly(CHexEditBase& view, const tagSTF_RUBRIC* pBlock) {
    constexpr UINT kHeadBytes = 4;
    view.SetReadonly(TRUE, FALSE);
    view.SetAdrSize(4, FALSE);
    view.SetShowAddress(TRUE, FALSE);
    view.SetShowAscii(TRUE, FALSE);
    view.SetBytesPerRow(8, FALSE);
    // Without the length test, a wLength of 3 would wrap to a huge unsigned count.
    const UINT count = pBlock && pBlock->wLength > kHeadBytes ? UINT(pBlock->wLength - kHeadBytes) : 0;
    const BYTE* bytes = count ? reinterpret_cast<const BYTE*>(pBlock) + kHeadBytes : nullptr;
    view.SetData(bytes, count, TRUE);
}
