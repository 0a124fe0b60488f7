// The block view and the value cells of the row kinds.
#include "gridrows.h"

#include "structfile.h"

#include <algorithm>

// Gives the row kinds a view of a block's bytes and the common steps on grid cells. HcfgBlockBytes
// makes the view, and HcfgGetField and HcfgSetField move numbers in and out of it, low byte first,
// leaving alone what lies outside. HcfgTypedCell prepares the value cell in column 1, and
// HcfgShowText then fills it and remembers the text, against which later edits are judged.
HcfgBytes HcfgBytes::From(int offset) const {
    if (!pData || offset < 0 || offset > nLength) return {};
    return {pData + offset, nLength - offset};
}

// The view points into the block itself, so writing through it changes the block; its length is
// the one the block states.
HcfgBytes HcfgBlockBytes(tagSTF_RUBRIC* pBlock) {
    if (!pBlock) return {};
    return {reinterpret_cast<BYTE*>(pBlock), pBlock->wLength};
}

// A block too short for the number at offset 2 gets 4, like one with another number there.
int HcfgFormOffset(HcfgBytes bytes) {
    constexpr DWORD kAccessProfile = 0xa5;
    return bytes.Has(2, 2) && HcfgGetField(bytes, 2, 2) == kAccessProfile ? 7 : 4;
}

// The bytes 34 12 give 0x1234. A field outside the view reads as 0, just like a stored zero, so
// callers that must tell them apart ask Has first.
DWORD HcfgGetField(HcfgBytes bytes, int offset, int width) {
    if (width > 4 || !bytes.Has(offset, width)) return 0;
    DWORD value = 0;
    for (int i = 0; i < width; ++i)
        value |= DWORD(bytes.pData[offset + i]) << (8 * i);
    return value;
}

// Higher bytes of value are dropped: 0x1FF in one byte stores FF.
void HcfgSetField(HcfgBytes bytes, int offset, int width, DWORD value) {
    if (width > 4 || !bytes.Has(offset, width)) return;
    for (int i = 0; i < width; ++i)
        bytes.pData[offset + i] = BYTE(value >> (8 * i));
}

int HcfgHexDigit(WCHAR c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

void HcfgSetRowCount(CGridCtrl& grid, int rows) {
    if (grid.GetRowCount() != rows) grid.SetRowCount(rows);
}

void HcfgSetLabel(CGridCtrl& grid, int row, const CString& label) {
    grid.SetItemText(row, 0, label);
}

void HcfgPlainCell(CGridCtrl& grid, int row) {
    HcfgTypedCell(grid, row, RUNTIME_CLASS(CGridCell));
}

void HcfgTypedCell(CGridCtrl& grid, int row, CRuntimeClass* pClass) {
    const CGridCellBase* cell = grid.GetCell(row, 1);
    if (!cell) return;
    if (cell->GetRuntimeClass() != pClass) grid.SetCellType(row, 1, pClass);
    // Undoes an earlier HcfgSetReadOnly, so read-only state and colours have to be set after this
    // call.
    grid.SetItemState(row, 1, grid.GetItemState(row, 1) & ~GVIS_READONLY);
    grid.SetItemBkColour(row, 1, CLR_DEFAULT);
}

void HcfgSetReadOnly(CGridCtrl& grid, int row) {
    grid.SetItemState(row, 1, grid.GetItemState(row, 1) | GVIS_READONLY);
    grid.SetItemBkColour(row, 1, RGB(200, 200, 200));
}

void HcfgAbsentCell(CGridCtrl& grid, int row) {
    HcfgPlainCell(grid, row);
    HcfgShowText(grid, row, u"");
    // Comes last, since HcfgPlainCell clears the read-only state.
    HcfgSetReadOnly(grid, row);
}

COLORREF HcfgEntryColour(int entry) {
    return entry % 2 ? RGB(225, 250, 225) : RGB(225, 225, 250);
}

void HcfgColourGroups(CGridCtrl& grid, int firstRow, int rowsPerGroup, int groups) {
    if (rowsPerGroup <= 0 || firstRow < 1) return;
    // Entries count from 1: with firstRow 3 and two rows per group, rows 3 and 4 are entry 1, rows
    // 5 and 6 entry 2.
    for (int row = firstRow; row < grid.GetRowCount() && row < firstRow + rowsPerGroup * groups; ++row)
        grid.SetItemBkColour(row, 1, HcfgEntryColour((row - firstRow) / rowsPerGroup + 1));
}

CString HcfgCellText(CGridCtrl& grid, int row) {
    if (row < 0 || row >= grid.GetRowCount() || grid.GetColumnCount() < 2) return CString();
    return grid.GetItemText(row, 1);
}

void HcfgShowText(CGridCtrl& grid, int row, const CString& text) {
    if (row < 0 || row >= grid.GetRowCount()) return;
    grid.SetItemText(row, 1, text);
    HcfgRememberCell(grid, row);
}

// The text is not remembered, so a limit can correct an edited cell while the text from before the
// edit is kept.
void HcfgSetCellText(CGridCtrl& grid, int row, const CString& text) {
    if (row < 0 || row >= grid.GetRowCount()) return;
    grid.SetItemText(row, 1, text);
    grid.RedrawCell(row, 1);
}

void HcfgNoteBox(CGridCtrl& grid, const CString& message) {
    CWnd* owner = grid.GetSafeHwnd() ? grid.GetParent() : nullptr;
    ::MessageBoxW(owner ? owner->GetSafeHwnd() : nullptr, message, u"Please note",
                  MB_OK | MB_ICONEXCLAMATION);
}

std::string HcfgToAnsi(const CString& text, int maxChars) {
    const int n = std::clamp(text.GetLength(), 0, std::max(maxChars, 0));
    std::string out;
    for (int i = 0; i < n; ++i) {
        const WCHAR ch = text[i];
        char byte = '?';
        // Each character must fit one byte, so the result has as many bytes as characters read;
        // one that needs two becomes "?".
        if (WideCharToMultiByte(CP_THREAD_ACP, 0, &ch, 1, &byte, 1, nullptr, nullptr) != 1) byte = '?';
        out += byte;
    }
    return out;
}

CString HcfgFromAnsi(const BYTE* pBytes, int n) {
    CString out;
    // Stops at a zero byte or after n bytes, so a full field needs no terminator.
    for (int i = 0; i < n && pBytes[i]; ++i) {
        const char byte = char(pBytes[i]);
        WCHAR ch = u'?';
        MultiByteToWideChar(CP_THREAD_ACP, 0, &byte, 1, &ch, 1);
        out += ch;
    }
    return out;
}
