// What the shared result blocks write to: a grid (label in column 0, value in
// column 1 of the row the caller's counter names) or a CSV file (one line
// ";label;value;" per row). Internal to the block sources.
#pragma once

#include "GridCtrl.h"
#include "afx.h"
#include "csvline.h"
#include "mprecord.h"

#include <cstddef>

enum : UINT { IDS_MP_UNKNOWN_VALUE = 59490 };

CString MpBlockString(UINT id);
// The text of ids[index], or the unknown-value text past the table's end.
CString MpBlockText(const UINT* ids, size_t count, size_t index);
template <size_t N> CString MpBlockText(const UINT (&ids)[N], size_t index) {
    return MpBlockText(ids, N, index);
}

struct MpBlockOut {
    CGridCtrl* grid = nullptr;
    int* row = nullptr;
    HANDLE file = nullptr;
    bool ok = true; // every CSV line was written

    static MpBlockOut Grid(CGridCtrl* g, int* r) { return MpBlockOut{g, r, nullptr, true}; }
    static MpBlockOut Csv(HANDLE f) { return MpBlockOut{nullptr, nullptr, f, true}; }
    bool IsGrid() const { return grid != nullptr; }
    // Grid only: adds rows at the end.
    void Grow(int rows);
    // Grid only: makes the counter's row the grid's last.
    void Cut();
    void Put(const CString& label, const CString& value);
    void Put(UINT label, const CString& value) { Put(MpBlockString(label), value); }
};

// Value texts shared by the blocks.
CString MpIpv4Text(const BYTE* p);                          // 32-bit LE number, most significant byte first
CString MpIpv6Text(const BYTE* p);                          // eight LE groups
CString MpNameText(const BYTE* p, size_t field);            // ANSI text up to a NUL or the field's end
CString MpBlockNumber(const char16_t* format, DWORD value); // the value through a printf format

// The block at offset when the record holds all of it, else null.
inline const BYTE* MpBlockAt(const CMpRecordReader& record, size_t offset, size_t size) {
    return record.GetBytes(offset, size);
}
