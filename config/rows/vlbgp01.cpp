/*
 * Fills, saves and limits the BGP rows from one table of rows and one of limits. The static
 * methods work on any grid and record, and the page calls them with its own block. After an edit
 * the cell is limited first and then all rows are saved, so the block receives the corrected
 * value.
 */
#include "vlbgp01.h"

#include "rowtable.h"

#include <iterator>

namespace {

const HcfgOption kMode[] = {{u"Off", 0}, {u"On", 1}};
const HcfgOption kIpType[] = {{u"IPv4 number", 0}, {u"IPv6 number", 1}};

// The order here is the order on the grid, not in the record: the second row reads offset 22.
// Filling and saving share the table, so both meet the same field in the same row.
const HcfgRow kBgpRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Mode:", .nOffset = 0, .options = kMode},
    {.kind = HcfgRowKind::Number, .pszLabel = u"AS number ZODOV:", .nOffset = 22, .nWidth = 4},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"IP type neighbor router:", .nOffset = 1, .options = kIpType},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"IPv4 address neighbor router:", .nOffset = 2},
    {.kind = HcfgRowKind::Ipv6, .pszLabel = u"IPv6 address neighbor router:", .nOffset = 6},
    {.kind = HcfgRowKind::Number, .pszLabel = u"AS number neighbor router:", .nOffset = 26, .nWidth = 4},
    {.kind = HcfgRowKind::Number, .pszLabel = u"TTL:", .nOffset = 30},
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"Connect timeout:",
     .nOffset = 31,
     .nWidth = 2,
     .pszFormat = u"%d s"},
};

// Matching on a part of the label lets these limits also work on pages that put a prefix in front.
const HcfgLimit kBgpLimits[] = {
    {HcfgLimitMatch::LabelContains, 0, u"AS number ZODOV:", 1, 65534},
    {HcfgLimitMatch::LabelContains, 0, u"AS number neighbor router:", 1, 65534},
    {HcfgLimitMatch::LabelContains, 0, u"TTL:", 1, 255},
    {HcfgLimitMatch::LabelContains, 0, u"Connect timeout:", 1, 300, u" s"},
};

// The cast serves the filling side, which takes a const record; HcfgBytes has one pointer type for
// reading and writing.
HcfgBytes WholeRecord(const tagBGP_CFG_TYPE* pRecord) {
    return {reinterpret_cast<BYTE*>(const_cast<tagBGP_CFG_TYPE*>(pRecord)), int(sizeof(tagBGP_CFG_TYPE))};
}

} // namespace

CVLBgp01::CVLBgp01(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

void CVLBgp01::FillBgpRows(HcfgBytes record, LPCWSTR pszPrefix, int* pRow, CGridCtrl* pGrid) {
    // A null prefix counts as an empty one.
    HcfgFillRows({*pGrid, record, nullptr, pszPrefix ? pszPrefix : u""}, kBgpRows, pRow);
}

void CVLBgp01::ReadBgpRows(HcfgBytes record, int* pRow, CGridCtrl* pGrid) {
    HcfgSaveRows({*pGrid, record, nullptr, CString()}, kBgpRows, pRow);
}

void CVLBgp01::FillBgpRows(const tagBGP_CFG_TYPE* pRecord, LPCWSTR pszPrefix, int* pRow, CGridCtrl* pGrid) {
    FillBgpRows(WholeRecord(pRecord), pszPrefix, pRow, pGrid);
}

void CVLBgp01::ReadBgpRows(tagBGP_CFG_TYPE* pRecord, int* pRow, CGridCtrl* pGrid) {
    ReadBgpRows(WholeRecord(pRecord), pRow, pGrid);
}

void CVLBgp01::LimitBgpRow(int* pRow, int*, CGridCtrl* pGrid) {
    for (const HcfgLimit& limit : kBgpLimits)
        if (HcfgLimitApplies(*pGrid, *pRow, limit)) HcfgApplyLimit(*pGrid, *pRow, limit);
}

// The record starts at block offset 7.
void CVLBgp01::FillGrid() {
    // One header row and the eight BGP rows. They must exist before FillBgpRows, which does not
    // grow the grid.
    HcfgSetRowCount(m_Grid, 1 + int(std::size(kBgpRows)));
    int row = 1;
    FillBgpRows(HcfgBlockBytes(m_pBlock).From(7), u"", &row, &m_Grid);
}

void CVLBgp01::SaveGrid() {
    int row = 1;
    ReadBgpRows(HcfgBlockBytes(m_pBlock).From(7), &row, &m_Grid);
}

void CVLBgp01::OnEndEditCell(int nRow, int nCol) {
    LimitBgpRow(&nRow, &nCol, &m_Grid);
    SaveGrid();
}
